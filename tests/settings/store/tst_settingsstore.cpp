/*
 * Tests SettingsStore, the reader and writer of the INI settings file, through its public calls.
 * Each test works on a fresh temporary folder holding Trv.ini and keys/secret.key. Results are
 * checked against the raw bytes of the file and against QSettings reading the same file. Cases
 * that need a second process (two writers at once, or file modes that only bite on another user)
 * run this same program again in the --child or --writer mode handled by runChild, which main
 * dispatches to before Qt Test starts.
 */
#include "settings/store/SettingsStore.h"
#include "settings/store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// the same.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the permission bits together with the setuid, setgid and sticky bits, so 0600 compares
// directly; gives -1 when stat fails, for example when the path does not exist.
int modeOf(const QString& path)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// QVERIFY and QCOMPARE return from this helper on failure, not from the calling test, which
// therefore goes on running.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// Runs one store operation and prints its outcome, for the tests that need another process.
//   --child FILE KEYFILE read SECTION NAME
//   --child FILE KEYFILE write SECTION NAME VALUE   (prints the outcome, then the value read back)
//   --child FILE KEYFILE delete SECTION NAME x      (deletes the section, then reads NAME from it)
//   --writer FILE KEYFILE PREFIX COUNT
int runChild(const QStringList& args)
{
    // args.at(1) is the mode, at(2) the settings file and at(3) the key file, as on the command
    // line built by the parent.
    SettingsStore store(args.at(2), args.at(3));
    // Each outcome is one line on stdout; runChildOn splits the output on line breaks and compares
    // the lines as a list.
    auto print = [](const QString& line) { std::fputs(qPrintable(line + u'\n'), stdout); };
    // Writer mode stores COUNT values named PREFIX0, PREFIX1, … in section Race and stops at the
    // first error.
    if (args.at(1) == QLatin1String("--writer")) {
        const QString prefix = args.at(4);
        const int count = args.at(5).toInt();
        try {
            for (int i = 0; i < count; ++i)
                store.WriteValue(QStringLiteral("Race"), prefix + QString::number(i),
                                 QStringLiteral("value %1 %2").arg(prefix).arg(i));
        } catch (const StoreError& error) {
            print(QStringLiteral("ERROR:") + error.text());
            // The exit code 1 makes the parent's check fail, and the parent then shows this ERROR
            // line from stdout.
            return 1;
        }
        return 0;
    }
    // Any other operation, such as "read", does neither branch below and only prints the value
    // read.
    const QString op = args.at(4);
    const QString section = args.at(5);
    const QString name = args.at(6);
    // A failed write or delete is printed but not returned, so the read below still shows what the
    // store sees afterwards.
    try {
        if (op == QLatin1String("write")) {
            store.WriteValue(section, name, args.at(7));
            print(QStringLiteral("OK"));
        } else if (op == QLatin1String("delete")) {
            store.DeleteSection(section);
            print(QStringLiteral("OK"));
        }
    } catch (const StoreError& error) {
        print(QStringLiteral("ERROR:") + error.text());
    }
    try {
        // "<absent>" marks a missing value, so an empty stored value can be told apart from none.
        print(QStringLiteral("VALUE:") + store.ReadValue(section, name, QStringLiteral("<absent>")));
    } catch (const StoreError& error) {
        print(QStringLiteral("ERROR:") + error.text());
    }
    return 0;
}

} // namespace

// Qt Test calls init before every test function, so each test starts with an empty folder.
class SettingsStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void roundTripsEveryText_data();
    void roundTripsEveryText();
    void namesMatchWithoutRegardToCase();
    void readsHandEditedFiles_data();
    void readsHandEditedFiles();
    void absentValuesGiveTheDefault();
    void readsIntegersAndFlags_data();
    void readsIntegersAndFlags();
    void writesIntegersAndFlags();
    void seesWhatAnotherWriterStored();
    void twoProcessesWritingAtOnceLoseNothing();
    void failedWriteKeepsEverythingStored_data();
    void failedWriteKeepsEverythingStored();
    void unreadableFileFailsTheRead();
    void passwordsNeverAppearInClear_data();
    void passwordsNeverAppearInClear();
    void passwordThatCannotBeOpenedFailsTheRead_data();
    void passwordThatCannotBeOpenedFailsTheRead();
    void plainPasswordIsReadUnchanged();
    void deletesSections();
    void defaultPathsFollowTheUsersFolders();

private:
    // Both paths are rebuilt from the current m_dir, so they always point into the folder of the
    // running test.
    QString filePath() const { return m_dir->filePath(QStringLiteral("Trv.ini")); }
    QString keyPath() const { return m_dir->filePath(QStringLiteral("keys/secret.key")); }
    // Returns a new store object on each call; tests that call store() twice check what a separate
    // reader sees.
    SettingsStore store() const { return SettingsStore(filePath(), keyPath()); }
    // Runs this test program as a child doing one store operation, as another user when the
    // test runs as root (root may write any file, whatever its mode).
    QStringList runChildOn(const QStringList& operation);

    // Destroying the previous QTemporaryDir when init replaces it removes that folder and its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SettingsStoreTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QStringList SettingsStoreTest::runChildOn(const QStringList& operation)
{
    QStringList args{QStringLiteral("--child"), filePath(), keyPath()};
    args += operation;
    QProcess child;
    // A child running as root would write past the read-only modes, so setpriv drops it to uid and
    // gid 65534 with no extra groups before running this program.
    if (::geteuid() == 0) {
        args.prepend(QCoreApplication::applicationFilePath());
        args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups")} +
               args;
        child.start(QStringLiteral("setpriv"), args);
    } else {
        child.start(QCoreApplication::applicationFilePath(), args);
    }
    // A crash or timeout comes back as one line holding stderr, so the test's QCOMPARE on the
    // lines prints the cause.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit)
        return {QStringLiteral("child failed: ") + QString::fromUtf8(child.readAllStandardError())};
    if (child.exitCode() != 0)
        return {QStringLiteral("child exit %1: ").arg(child.exitCode()) +
                QString::fromUtf8(child.readAllStandardError())};
    // SkipEmptyParts drops the empty piece after the final line break.
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

void SettingsStoreTest::roundTripsEveryText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << "Tarvo - Beastly Server";
    QTest::newRow("empty") << "";
    QTest::newRow("comma") << "a,b";
    QTest::newRow("comma and blank") << "a, b";
    QTest::newRow("double quotes") << "say \"hi\" \"";
    QTest::newRow("leading and trailing blanks") << "  padded  ";
    QTest::newRow("only a blank") << " ";
    QTest::newRow("backslashes") << "C:\\Games\\Quake III Arena\\";
    QTest::newRow("leading @") << "@home";
    QTest::newRow("leading @@") << "@@x";
    QTest::newRow("looks typed") << "@ByteArray(abc)";
    QTest::newRow("looks like a string form") << "@String(x)";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("trailing tab") << "a\t";
    QTest::newRow("newlines") << "line one\nline two\r\n";
    // The literal is split in two so that F is not read as part of the \x01 hex escape.
    QTest::newRow("control character before hex digit") << QStringLiteral("\x01"
                                                                          "F");
    // The NUL is added as a QChar because a string literal would end at it.
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("1");
    QTest::newRow("semicolon and equals") << "; not=a comment";
    QTest::newRow("brackets") << "[Section]";
    QTest::newRow("escape-like text") << "\\x41\\n";
    QTest::newRow("percent") << "100%U0041";
    QTest::newRow("non-ASCII") << "Pelaaja ÄÖ – 玩家 🎮";
    QTest::newRow("sealed-looking text in a plain value") << "$trv1$AAAA";
    QTest::newRow("colour codes") << "^1Red ^7White";
}

void SettingsStoreTest::roundTripsEveryText()
{
    QFETCH(QString, text);

    // Writing "earlier" first means each text overwrites an existing value rather than only
    // creating one.
    SettingsStore writer = store();
    writer.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"), QStringLiteral("earlier"));
    writer.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"), text);
    // A value written after the text shows that the text did not spill into the following line, as
    // a line break or an "=" could.
    writer.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("After"), QStringLiteral("next"));

    QCOMPARE(store().ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"),
                               QStringLiteral("<default>")),
             text);
    QCOMPARE(store().ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("After"), QString()),
             QStringLiteral("next"));
    // The file stays one that QSettings reads the same way.
    QSettings reference(filePath(), QSettings::IniFormat);
    // Besides SettingsStore reading its own output, the written escaping must mean the same text
    // to QSettings.
    QCOMPARE(reference.value(QStringLiteral("ServerSettings/MOTD")), QVariant(text));
}

void SettingsStoreTest::namesMatchWithoutRegardToCase()
{
    SettingsStore s = store();
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("first"));
    // The second and third writes use other spellings of the same section and name, so they must
    // update the existing entries.
    s.WriteValue(QStringLiteral("SERVERSETTINGS"), QStringLiteral("servername"), QStringLiteral("second"));
    s.WriteValue(QStringLiteral("serversettings"), QStringLiteral("NewValue"), QStringLiteral("third"));
    s.WriteValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"), QStringLiteral("q3dm1"));

    QCOMPARE(s.ReadValue(QStringLiteral("serverSETTINGS"), QStringLiteral("SERVERNAME"), QString()),
             QStringLiteral("second"));
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("newvalue"), QString()),
             QStringLiteral("third"));
    // One section and one value, in the spelling first stored; a new value as it was given.
    QCOMPARE(readFile(filePath()), QByteArray("[ServerSettings]\nServerName=second\nNewValue=third\n\n"
                                              "[MapSettings]\nMapRotation=q3dm1\n"));
}

void SettingsStoreTest::readsHandEditedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected"); // or "ERROR:" and the message

    // Hand-written values are taken as text: commas and quotes inside are not split into lists,
    // except that one value wholly in quotes loses them.
    QTest::newRow("unquoted comma") << QByteArray("[MapSettings]\nMapRotation=a,b\n") << "a,b";
    QTest::newRow("unquoted comma and blank") << QByteArray("[MapSettings]\nMapRotation=a, b\n") << "a, b";
    QTest::newRow("quoted items") << QByteArray("[MapSettings]\nMapRotation=\"my map\", q3dm1\n")
                                  << "\"my map\", q3dm1";
    QTest::newRow("quoted comma") << QByteArray("[MapSettings]\nMapRotation=\"a,b\"\n") << "a,b";
    QTest::newRow("empty value") << QByteArray("[MapSettings]\nMapRotation=\n") << "";
    // Blanks around the name and around the value are dropped.
    QTest::newRow("blanks around") << QByteArray("[MapSettings]\n  MapRotation  =  q3dm1  \n") << "q3dm1";
    QTest::newRow("other case and CRLF") << QByteArray("[mapsettings]\r\nMAPROTATION=q3dm1\r\n") << "q3dm1";
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[MapSettings]\nMapRotation=q3dm1\n")
                                     << "q3dm1";
    QTest::newRow("comment and another section")
        << QByteArray("; mine\n[Other]\nMapRotation=no\n[MapSettings]\n;MapRotation=no\nMapRotation=yes\n")
        << "yes";
    QTest::newRow("section split in two")
        << QByteArray("[MapSettings]\nA=1\n[Other]\nB=2\n[MapSettings]\nMapRotation=q3dm7\n") << "q3dm7";
    // Values in QSettings' @Type(...) form other than @String are refused with an error naming the
    // value; any other text starting with @ is read as written.
    QTest::newRow("byte array") << QByteArray("[MapSettings]\nMapRotation=@ByteArray(q3dm1)\n")
                                << "ERROR:Invalid data type for 'MapRotation'";
    QTest::newRow("variant") << QByteArray(
                                    "[MapSettings]\nMapRotation=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n")
                             << "ERROR:Invalid data type for 'MapRotation'";
    QTest::newRow("rect") << QByteArray("[MapSettings]\nMapRotation=@Rect(1 2 3 4)\n")
                          << "ERROR:Invalid data type for 'MapRotation'";
    QTest::newRow("invalid") << QByteArray("[MapSettings]\nMapRotation=@Invalid()\n")
                             << "ERROR:Invalid data type for 'MapRotation'";
    QTest::newRow("string form") << QByteArray("[MapSettings]\nMapRotation=@String(q3dm1)\n") << "q3dm1";
    QTest::newRow("other @ text") << QByteArray("[MapSettings]\nMapRotation=@q3dm1\n") << "@q3dm1";
}

void SettingsStoreTest::readsHandEditedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    writeFile(filePath(), file);

    QString read;
    try {
        read = store().ReadValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"),
                                 QStringLiteral("<default>"));
    } catch (const StoreError& error) {
        read = QStringLiteral("ERROR:") + error.text();
    }
    QCOMPARE(read, expected);

    // Writing another value keeps everything written by hand.
    store().WriteValue(QStringLiteral("MapSettings"), QStringLiteral("Added"), QStringLiteral("x"));
    // The hand-written bytes must survive as the start of the file; trimmed() drops the final line
    // break so only the content, not its ending, has to match.
    QVERIFY(readFile(filePath()).startsWith(file.trimmed()));
    QCOMPARE(store().ReadValue(QStringLiteral("MapSettings"), QStringLiteral("Added"), QString()),
             QStringLiteral("x"));
}

void SettingsStoreTest::absentValuesGiveTheDefault()
{
    const QString dflt = QStringLiteral("<default>");
    QCOMPARE(store().ReadValue(QStringLiteral("S"), QStringLiteral("V"), dflt), dflt);
    // A read of an absent value does not create the file.
    QVERIFY(!QFile::exists(filePath()));
    // Once the file exists, an absent name in an existing section and an absent section both still
    // give the default.
    store().WriteValue(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("x"));
    QCOMPARE(store().ReadValue(QStringLiteral("S"), QStringLiteral("V"), dflt), dflt);
    QCOMPARE(store().ReadValue(QStringLiteral("T"), QStringLiteral("Other"), dflt), dflt);
    QCOMPARE(store().ReadInt(QStringLiteral("S"), QStringLiteral("V"), 27960), 27960);
    QCOMPARE(store().ReadFlag(QStringLiteral("S"), QStringLiteral("V"), true), true);
}

void SettingsStoreTest::readsIntegersAndFlags_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("integer");  // read with default 99
    QTest::addColumn<bool>("flagOn");  // read with default on
    QTest::addColumn<bool>("flagOff"); // read with default off

    // "$10" is read as hex like "0x10", so both give 16 and are on as flags.
    QTest::newRow("0x10") << "0x10" << 16 << true << true;
    QTest::newRow("$10") << "$10" << 16 << true << true;
    // A trailing blank makes the text no integer: ReadInt gives the default 99 and ReadFlag gives
    // its own default, on or off.
    QTest::newRow("16 and a blank") << "16 " << 99 << true << false;
    QTest::newRow("negative") << "-5" << -5 << true << true;
    // Any nonzero integer is on as a flag; only 0 is off. Text that is no integer, such as "yes"
    // or "", gives the flag's default.
    QTest::newRow("flag 2") << "2" << 2 << true << true;
    QTest::newRow("flag 0") << "0" << 0 << false << false;
    QTest::newRow("word") << "yes" << 99 << true << false;
    QTest::newRow("empty") << "" << 99 << true << false;
}

void SettingsStoreTest::readsIntegersAndFlags()
{
    QFETCH(QString, stored);
    QFETCH(int, integer);
    QFETCH(bool, flagOn);
    QFETCH(bool, flagOff);

    SettingsStore s = store();
    s.WriteValue(QStringLiteral("AdvancedSettings"), QStringLiteral("Value"), stored);
    QCOMPARE(s.ReadInt(QStringLiteral("AdvancedSettings"), QStringLiteral("Value"), 99), integer);
    QCOMPARE(s.ReadFlag(QStringLiteral("AdvancedSettings"), QStringLiteral("Value"), true), flagOn);
    QCOMPARE(s.ReadFlag(QStringLiteral("AdvancedSettings"), QStringLiteral("Value"), false), flagOff);
}

void SettingsStoreTest::writesIntegersAndFlags()
{
    SettingsStore s = store();
    s.WriteInt(QStringLiteral("ServerTools"), QStringLiteral("LPBRemotePort"), 27960);
    // Written as -2147483647 - 1 because 2147483648 does not fit an int literal; the smallest int
    // must print and read back exactly.
    s.WriteInt(QStringLiteral("ServerTools"), QStringLiteral("Negative"), -2147483647 - 1);
    s.WriteFlag(QStringLiteral("ServerTools"), QStringLiteral("KickLPB"), true);
    s.WriteFlag(QStringLiteral("ServerTools"), QStringLiteral("BanIP"), false);
    // Flags are stored as 1 and 0.
    QCOMPARE(readFile(filePath()), QByteArray("[ServerTools]\nLPBRemotePort=27960\nNegative=-2147483648\n"
                                              "KickLPB=1\nBanIP=0\n"));
    QCOMPARE(s.ReadInt(QStringLiteral("ServerTools"), QStringLiteral("Negative"), 0), -2147483647 - 1);
}

void SettingsStoreTest::seesWhatAnotherWriterStored()
{
    SettingsStore s = store();
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("one"));
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QString()),
             QStringLiteral("one"));

    // Another program replaces the file with one of the same size and the same time stamp.
    const QDateTime stamp = QFileInfo(filePath()).lastModified();
    QByteArray changed = readFile(filePath());
    changed.replace("=one", "=two");
    writeFile(filePath(), changed);
    {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QString()),
             QStringLiteral("two"));

    // A write by QSettings, which lays the file out its own way, must be seen as well.
    QSettings other(filePath(), QSettings::IniFormat);
    other.setValue(QStringLiteral("ServerSettings/ServerName"), QStringLiteral("three"));
    other.sync();
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QString()),
             QStringLiteral("three"));
}

void SettingsStoreTest::twoProcessesWritingAtOnceLoseNothing()
{
    // Each of the two writers stores 150 values in the same section while the other runs.
    const int count = 150;
    const QStringList prefixes{QStringLiteral("a"), QStringLiteral("b")};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& prefix : prefixes) {
        auto writer = std::make_unique<QProcess>();
        // The writers are all started before any is waited on, so their writes overlap.
        writer->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--writer"), filePath(), keyPath(), prefix, QString::number(count)});
        writers.push_back(std::move(writer));
    }
    for (auto& writer : writers) {
        QVERIFY(writer->waitForFinished(120000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        // On failure the writer's stdout, holding its ERROR line, is shown.
        QVERIFY2(writer->exitCode() == 0, writer->readAllStandardOutput().constData());
    }

    SettingsStore s = store();
    QStringList missing;
    for (const QString& prefix : prefixes) {
        for (int i = 0; i < count; ++i) {
            const QString name = prefix + QString::number(i);
            // A value missing or holding another writer's text is collected, so one failure lists
            // every lost name.
            if (s.ReadValue(QStringLiteral("Race"), name, QString()) !=
                QStringLiteral("value %1 %2").arg(prefix).arg(i))
                missing.append(name);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

void SettingsStoreTest::failedWriteKeepsEverythingStored_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("existing value") << "write"
                                    << "ServerSettings"
                                    << "ServerName"
                                    << "Failed to set data for 'ServerName'";
    QTest::newRow("new value") << "write"
                               << "ServerSettings"
                               << "Memory"
                               << "Failed to set data for 'Memory'";
    // A write into a section that does not exist yet reports the section, not the value.
    QTest::newRow("new section") << "write"
                                 << "MapSettings"
                                 << "MapRotation"
                                 << "Failed to create key MapSettings";
    // A failed section delete reports the section name; MOTD is the value read afterwards to show
    // it is still there.
    QTest::newRow("delete section") << "delete"
                                    << "ServerSettings"
                                    << "MOTD"
                                    << "Failed to set data for 'ServerSettings'";
}

void SettingsStoreTest::failedWriteKeepsEverythingStored()
{
    QFETCH(QString, operation);
    QFETCH(QString, section);
    QFETCH(QString, name);
    QFETCH(QString, message);

    SettingsStore s = store();
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("kept name"));
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"), QStringLiteral("kept, motd"));
    s.WriteInt(QStringLiteral("ServerTools"), QStringLiteral("LPBMinPing"), 100);
    const QByteArray before = readFile(filePath());
    // The value as it is before the failure is what the child must still read after it.
    const QString earlier = s.ReadValue(section, name, QStringLiteral("<absent>"));

    // Neither the file nor its folder can be written by the child.
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // With the file and its folder both read-only, a write can neither change the file in place
    // nor replace it with a new file in the folder.
    QVERIFY(QFile::setPermissions(filePath(), readOnly));
    QVERIFY(
        QFile::setPermissions(m_dir->path(), readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    const QStringList out = runChildOn({operation, section, name, QStringLiteral("lost")});
    // Write access to the folder is given back so the rest of the test and the folder's removal
    // can go on; the file itself stays read-only.
    QVERIFY(QFile::setPermissions(m_dir->path(), readOnly | QFile::WriteOwner | QFile::ExeOwner));

    // The failure is reported, and the same program still reads what is stored.
    QCOMPARE(out, (QStringList{QStringLiteral("ERROR:") + message, QStringLiteral("VALUE:") + earlier}));
    // The failed write must leave the file's bytes as they were, not just the values readable.
    QCOMPARE(readFile(filePath()), before);
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QString()),
             QStringLiteral("kept name"));
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"), QString()),
             QStringLiteral("kept, motd"));
    QCOMPARE(s.ReadInt(QStringLiteral("ServerTools"), QStringLiteral("LPBMinPing"), 0), 100);
}

void SettingsStoreTest::unreadableFileFailsTheRead()
{
    store().WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("x"));
    // The file can only be written by its owner and read by nobody; the folder stays searchable by
    // others so the child reaches the file and fails on reading it.
    QVERIFY(QFile::setPermissions(filePath(), QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
    const QStringList out =
        runChildOn({QStringLiteral("read"), QStringLiteral("ServerSettings"), QStringLiteral("ServerName")});
    // Only one line is expected: the read's error takes the place of the VALUE line.
    QCOMPARE(out, QStringList{QStringLiteral("ERROR:Failed to get data for 'ServerName'")});
}

void SettingsStoreTest::passwordsNeverAppearInClear_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");

    QTest::newRow("rcon") << "ServerSettings"
                          << "RConPW"
                          << "rcon-secret-1";
    QTest::newRow("server password") << "AdvancedSettings"
                                     << "Password"
                                     << "join me, \"friend\"";
    // Names matching a password setting in another case are sealed as well.
    QTest::newRow("kicker rcon, other case") << "servertools"
                                             << "lpbrcon"
                                             << "Ääkköset-salasana";
    // An empty password is still stored sealed rather than as an empty value.
    QTest::newRow("empty") << "ServerSettings"
                           << "RConPW"
                           << "";
}

void SettingsStoreTest::passwordsNeverAppearInClear()
{
    QFETCH(QString, section);
    QFETCH(QString, name);
    QFETCH(QString, password);

    SettingsStore s = store();
    s.WriteValue(section, name, password);
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("in clear"));

    QCOMPARE(s.ReadValue(section, name, QStringLiteral("<default>")), password);
    const QByteArray raw = readFile(filePath());
    // The other value stays readable in the file, so only the password is sealed.
    QVERIFY(raw.contains("ServerName=in clear"));
    const QSettings reference(filePath(), QSettings::IniFormat);
    const QString stored = reference.value(section + u'/' + name).toString();
    QVERIFY2(stored.startsWith(QLatin1String("$trv1$")), qPrintable(stored));
    // Only a non-empty password is searched for, since any text contains the empty one.
    if (!password.isEmpty()) {
        QVERIFY(!raw.contains(password.toUtf8()));
        QVERIFY(!stored.contains(password));
    }
    // The key file is made readable and writable by its owner only.
    QCOMPARE(modeOf(keyPath()), 0600);
}

void SettingsStoreTest::passwordThatCannotBeOpenedFailsTheRead_data()
{
    QTest::addColumn<QString>("damage");

    QTest::newRow("key file removed") << "remove key";
    QTest::newRow("another key") << "other key";
    QTest::newRow("text changed") << "flip";
    QTest::newRow("text cut short") << "cut";
}

void SettingsStoreTest::passwordThatCannotBeOpenedFailsTheRead()
{
    QFETCH(QString, damage);

    SettingsStore s = store();
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("RConPW"), QStringLiteral("secret"));
    if (damage == QLatin1String("remove key")) {
        QVERIFY(QFile::remove(keyPath()));
    } else if (damage == QLatin1String("other key")) {
        QVERIFY(QFile::remove(keyPath()));
        // After the key file is removed, writing another password leaves RConPW sealed under a key
        // that is no longer the one on disk.
        s.WriteValue(QStringLiteral("AdvancedSettings"), QStringLiteral("Password"),
                     QStringLiteral("new key"));
    } else {
        QSettings edit(filePath(), QSettings::IniFormat);
        QString stored = edit.value(QStringLiteral("ServerSettings/RConPW")).toString();
        // Index 10 lies past the six characters of "$trv1$", so the change hits the sealed part;
        // chop(8) cuts the last 8 characters off instead.
        if (damage == QLatin1String("flip"))
            stored[10] = stored[10] == u'A' ? u'B' : u'A';
        else
            stored.chop(8);
        // QSettings writes the damaged text back when edit is destroyed at the end of this block,
        // before the read below.
        edit.setValue(QStringLiteral("ServerSettings/RConPW"), stored);
    }

    try {
        const QString read =
            s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("RConPW"), QString());
        // A read that returns any text, even an empty one, fails the test; it must throw.
        QFAIL(qPrintable(QStringLiteral("read gave '%1'").arg(read)));
    } catch (const StoreError& error) {
        QCOMPARE(error.text(), QStringLiteral("Failed to get data for 'RConPW'"));
    }
}

void SettingsStoreTest::plainPasswordIsReadUnchanged()
{
    // Password values that are not sealed, here an empty one and one typed by hand, are read as
    // written.
    writeFile(filePath(), "[ServerSettings]\nRConPW=\n\n[ServerTools]\nLPBRCon=typed by hand\n");
    QCOMPARE(
        store().ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("RConPW"), QStringLiteral("<d>")),
        QString());
    QCOMPARE(store().ReadValue(QStringLiteral("ServerTools"), QStringLiteral("LPBRCon"), QString()),
             QStringLiteral("typed by hand"));
    // Reading plain passwords does not create a key file.
    QVERIFY(!QFile::exists(keyPath()));
}

void SettingsStoreTest::deletesSections()
{
    SettingsStore s = store();
    s.WriteValue(QStringLiteral("General"), QStringLiteral("RestoreFlags"), QStringLiteral("2"));
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("x"));
    s.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"), QStringLiteral("y"));
    s.WriteValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"), QStringLiteral("q3dm1"));

    const QByteArray before = readFile(filePath());
    // Deleting a section that does not exist leaves the file byte for byte as it was.
    s.DeleteSection(QStringLiteral("NoSuchSection"));
    QCOMPARE(readFile(filePath()), before);

    // The section is found whatever the case of the name given.
    s.DeleteSection(QStringLiteral("serverSettings"));
    QCOMPARE(
        s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QStringLiteral("<d>")),
        QStringLiteral("<d>"));
    QCOMPARE(s.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"), QStringLiteral("<d>")),
             QStringLiteral("<d>"));
    QCOMPARE(s.ReadInt(QStringLiteral("General"), QStringLiteral("RestoreFlags"), 0), 2);
    QCOMPARE(s.ReadValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"), QString()),
             QStringLiteral("q3dm1"));
    // The group named General is written as [%General], the spelling QSettings uses so it is not
    // taken for keys outside any group.
    QCOMPARE(readFile(filePath()),
             QByteArray("[%General]\nRestoreFlags=2\n\n[MapSettings]\nMapRotation=q3dm1\n"));

    s.DeleteSection(QStringLiteral("MapSettings"));
    s.DeleteSection(QStringLiteral("General"));
    // After the last sections go, QSettings finds no keys left.
    QCOMPARE(QSettings(filePath(), QSettings::IniFormat).allKeys(), QStringList());

    // Deleting from a file that does not exist does not create it.
    SettingsStore(m_dir->filePath(QStringLiteral("none.ini")), keyPath()).DeleteSection(QStringLiteral("X"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("none.ini"))));
}

void SettingsStoreTest::defaultPathsFollowTheUsersFolders()
{
    const QString config = m_dir->filePath(QStringLiteral("config"));
    const QString data = m_dir->filePath(QStringLiteral("data"));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The guard puts back the old values even when a check below returns early.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("XDG_DATA_HOME", oldData);
    });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // The settings file lies in the XDG config folder and the key file in a Trv folder under the
    // XDG data folder.
    QCOMPARE(SettingsStore::defaultFilePath(), config + QStringLiteral("/Trv.ini"));
    QCOMPARE(SettingsStore::defaultKeyFilePath(), data + QStringLiteral("/Trv/secret.key"));

    // Default-built stores use those paths; a second one reads back what the first sealed, so both
    // find the same key file.
    SettingsStore installer;
    installer.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("RConPW"), QStringLiteral("pw"));
    QCOMPARE(SettingsStore().ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("RConPW"), QString()),
             QStringLiteral("pw"));
    QVERIFY(QFile::exists(config + QStringLiteral("/Trv.ini")));
    // The key folder is private to its owner, and so is the key file in it.
    QCOMPARE(modeOf(data + QStringLiteral("/Trv")), 0700);
    QCOMPARE(modeOf(data + QStringLiteral("/Trv/secret.key")), 0600);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child modes are handled before QTest::qExec, so a child run by runChildOn or a writer
    // does its one operation and exits without running the tests.
    if (args.size() > 1 &&
        (args.at(1) == QLatin1String("--child") || args.at(1) == QLatin1String("--writer")))
        return runChild(args);
    SettingsStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
