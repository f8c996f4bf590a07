#include "platform/SecretBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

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

private:
    QString keyPath() const { return m_dir->filePath(QStringLiteral("Trv/secret.key")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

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
    QVERIFY(clear.isEmpty() || !sealed->contains(clear));
    QCOMPARE(box.open(*sealed), std::optional<QString>(clear));
    // A fresh nonce every time: the same password never gives the same text twice.
    QVERIFY(box.seal(clear) != sealed);
}

void SecretBoxTest::createsThePrivateKeyOnFirstSeal()
{
    const SecretBox box(keyPath());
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
    QVERIFY(!other.open(*sealed));
    QVERIFY(QFile::remove(keyPath()));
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
    QString text = *box.seal(QStringLiteral("secret password"));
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

    QVERIFY(!SecretBox(keyPath()).seal(QStringLiteral("x")));
    QFile check(keyPath());
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("too short"));
}

QTEST_GUILESS_MAIN(SecretBoxTest)
#include "tst_secretbox.moc"
