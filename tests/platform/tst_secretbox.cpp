/*
 * Checks SecretBox against a key file kept in a fresh temporary folder. Sealing must give text
 * that isSealed accepts, that hides the clear text and that the same key opens again. Damaged
 * text, a different or missing key, and a key file with loose permissions, a symbolic link or
 * another owner must all be refused. Opening never creates the key; the first seal does, as a
 * 32-byte file with mode 0600 in a 0700 folder. An unusable key file is left exactly as found, and
 * each refusal reports a reason that names the key path.
 */
#include "platform/SecretBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the permission bits of path, including the setuid, setgid and sticky bits kept by the
// 07777 mask, or -1 when stat fails, so a missing file never compares equal to a mode such as
// 0600.
int modeOf(const QString& path)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class SecretBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void sealsAndOpens_data();
    void sealsAndOpens();
    void createsThePrivateKeyOnFirstSeal();
    void openNeedsTheSameKey();
    void damagedTextDoesNotOpen_data();
    void damagedTextDoesNotOpen();
    void neverReplacesAnUnusableKeyFile();
    void refusesAKeyFileOthersCouldPlantOrRead_data();
    void refusesAKeyFileOthersCouldPlantOrRead();

private:
    // The key sits one folder below the temporary directory, so the first seal must also create
    // the Trv folder, whose mode is checked as 0700.
    QString keyPath() const { return m_dir->filePath(QStringLiteral("Trv/secret.key")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt runs init before every test function, so each test starts with its own empty directory and no
// key; replacing the pointer destroys the previous QTemporaryDir, which removes its folder.
void SecretBoxTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SecretBoxTest::sealsAndOpens_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("empty") << "";
    QTest::newRow("ascii") << "rcon-password";
    QTest::newRow("non-ASCII and quotes") << "sala\"sana, Ää 🎮";
    QTest::newRow("long") << QString(1000, u'x');
}

void SecretBoxTest::sealsAndOpens()
{
    QFETCH(QString, clear);
    const SecretBox box(keyPath());

    const std::optional<QString> sealed = box.seal(clear);
    QVERIFY(sealed);
    QVERIFY(SecretBox::isSealed(*sealed));
    // The sealed text must not carry the clear text verbatim; only the empty row is exempt,
    // because every string contains the empty string.
    QVERIFY(clear.isEmpty() || !sealed->contains(clear));
    QCOMPARE(box.open(*sealed), std::optional<QString>(clear));
    // A fresh nonce every time: the same password never gives the same text twice.
    QVERIFY(box.seal(clear) != sealed);
}

void SecretBoxTest::createsThePrivateKeyOnFirstSeal()
{
    const SecretBox box(keyPath());
    // Opening a well-formed but unknown text fails before any key exists, and must not create the
    // key file as a side effect.
    QVERIFY(!box.open(QStringLiteral("$trv1$AAAA")));
    QVERIFY(!QFile::exists(keyPath()));

    QVERIFY(box.seal(QStringLiteral("x")));
    QCOMPARE(modeOf(keyPath()), 0600);
    QCOMPARE(modeOf(m_dir->filePath(QStringLiteral("Trv"))), 0700);
    QCOMPARE(QFileInfo(keyPath()).size(), 32);
}

void SecretBoxTest::openNeedsTheSameKey()
{
    const std::optional<QString> sealed = SecretBox(keyPath()).seal(QStringLiteral("secret"));
    QVERIFY(sealed);
    // Another box on the same key file opens it; one with its own key does not.
    QCOMPARE(SecretBox(keyPath()).open(*sealed), std::optional<QString>(QStringLiteral("secret")));
    const SecretBox other(m_dir->filePath(QStringLiteral("other/secret.key")));
    QVERIFY(other.seal(QStringLiteral("y")));
    // other seals first so that its own key file exists; its refusal then comes from a wrong key,
    // not a missing one.
    QVERIFY(!other.open(*sealed));
    QVERIFY(QFile::remove(keyPath()));
    // After removal no key exists and open does not make one, so a new box on the same path cannot
    // open the text.
    QVERIFY(!SecretBox(keyPath()).open(*sealed));
}

void SecretBoxTest::damagedTextDoesNotOpen_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("one character changed") << "flip";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("not base64") << "bad base64";
    QTest::newRow("prefix only") << "prefix only";
    QTest::newRow("no prefix") << "no prefix";
}

void SecretBoxTest::damagedTextDoesNotOpen()
{
    QFETCH(QString, damage);
    const SecretBox box(keyPath());
    // Each row damages a freshly sealed text; "no prefix" strips the first six characters, the
    // length of "$trv1$", and "prefix only" keeps nothing but that prefix.
    QString text = *box.seal(QStringLiteral("secret password"));
    // Index 12 lies past the six-character prefix, so the flip alters the encoded body, and
    // swapping A and B guarantees a change; "bad base64" inserts '*', which base64 never uses.
    if (damage == QLatin1String("flip"))
        text[12] = text[12] == u'A' ? u'B' : u'A';
    else if (damage == QLatin1String("cut"))
        text.chop(4);
    else if (damage == QLatin1String("bad base64"))
        text.insert(8, u'*');
    else if (damage == QLatin1String("prefix only"))
        text = QStringLiteral("$trv1$");
    else
        text.remove(0, 6);
    QVERIFY(!box.open(text));
}

void SecretBoxTest::neverReplacesAnUnusableKeyFile()
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Trv"))));
    QFile file(keyPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("too short");
    file.close();

    // "too short" is nine bytes, not the 32 a key needs, so seal must fail rather than write a new
    // key over it.
    QVERIFY(!SecretBox(keyPath()).seal(QStringLiteral("x")));
    QFile check(keyPath());
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("too short"));
}

void SecretBoxTest::refusesAKeyFileOthersCouldPlantOrRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each row gives a kind of damage and a phrase that the reported problem must contain.
    QTest::newRow("symbolic link") << "link"
                                   << "is a symbolic link";
    QTest::newRow("readable by all (0644)") << "0644"
                                            << "(mode 0644)";
    QTest::newRow("readable by the group (0640)") << "0640"
                                                  << "(mode 0640)";
    QTest::newRow("writable by others (0602)") << "0602"
                                               << "(mode 0602)";
    QTest::newRow("another user's") << "owner"
                                    << "belongs to another user";
}

void SecretBoxTest::refusesAKeyFileOthersCouldPlantOrRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const SecretBox box(keyPath());
    // Seal first so that a valid key exists, then keep its bytes to prove later that the refusal
    // left them untouched.
    const std::optional<QString> sealed = box.seal(QStringLiteral("secret"));
    QVERIFY(sealed);
    QFile original(keyPath());
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray key = original.readAll();
    original.close();

    const QByteArray native = QFile::encodeName(keyPath());
    const QString elsewhere = m_dir->filePath(QStringLiteral("planted.key"));
    if (kind == QLatin1String("link")) {
        // The same key, reached through a link that anyone able to write the folder could plant.
        QVERIFY(QFile::rename(keyPath(), elsewhere));
        QVERIFY(QFile::link(elsewhere, keyPath()));
    } else if (kind == QLatin1String("owner")) {
        // chown to a uid other than the test's own needs root, so this row is skipped otherwise.
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
    } else {
        // The mode rows name their mode in octal, so toInt with base 8 turns "0644" into 0644 for
        // chmod.
        QCOMPARE(::chmod(native.constData(), mode_t(kind.toInt(nullptr, 8))), 0);
    }

    QString problem;
    // Both open and seal must refuse the key; open's message must name the key path as well as the
    // reason.
    QVERIFY(!box.open(*sealed, &problem));
    QVERIFY2(problem.contains(reason) && problem.contains(keyPath()), qPrintable(problem));
    problem.clear();
    // problem is cleared between the calls, so the seal check cannot pass on open's message.
    QVERIFY(!box.seal(QStringLiteral("new"), &problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    // Refused, never replaced: the key stays for the user to mend.
    QCOMPARE(QFileInfo(keyPath()).isSymLink(), kind == QLatin1String("link"));
    QFile after(keyPath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), key);
    after.close();

    // Mended, the same key opens the same text again.
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::remove(keyPath()));
        QVERIFY(QFile::rename(elsewhere, keyPath()));
    } else if (kind == QLatin1String("owner")) {
        QCOMPARE(::chown(native.constData(), ::geteuid(), ::getegid()), 0);
    } else {
        QCOMPARE(::chmod(native.constData(), 0600), 0);
    }
    problem.clear();
    // Once mended (the link replaced by the moved-back key, or owner or mode 0600 restored), open
    // succeeds and leaves problem empty.
    QCOMPARE(box.open(*sealed, &problem), std::optional<QString>(QStringLiteral("secret")));
    QCOMPARE(problem, QString());
}

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(SecretBoxTest)
#include "tst_secretbox.moc"
