// The server manager started against a damaged settings file: it must reach the end of its load,
// say what is wrong, show every value it could read and keep every readable value in the file.
#include "ListTexts.h"
#include "MessageBoxWatcher.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stored value, the control it loads into, what that control then shows and what it shows when
// the value could not be read.
struct Setting
{
    const char* section;
    const char* name;
    QString stored;
    const char* control;
    QString shown;
    QString builtIn;
};

// Values of every loader stage, stored in this order. The passwords are sealed; a value stored
// after each password shows whether its stage went on past a password it could not open.
const QList<Setting>& storedSettings()
{
    static const QList<Setting> settings = {
        {"General", "RestoreFlags", "2", nullptr, {}, {}},
        {"ProgramSettings", "InstallDir", "/opt/tarvo", nullptr, {}, {}},
        {"SrvCmdLine", "CmdLine", "+set sv_fps 30", "AddCmdLine", "+set sv_fps 30", ""},
        {"BotSettings", "MinBots", "3", "SpinBotMin", "3", "0"},
        {"BotSettings", "NoBotChat", "1", "BotChatBox", "1", "0"},
        {"ServerSettings", "ServerName", "Rail Only", "ServerNameEdit", "Rail Only",
         "Tarvo - Beastly Server"},
        // Shown clipped to 1024, which the loader writes back.
        {"ServerSettings", "Memory", "2000", "memtouse", "1024", "56"},
        {"ServerSettings", "MaxPlayers", "12", "MaxPlayers", "12", "32"},
        {"ServerSettings", "RConPW", "rc0n pw", "RCONEdit", "rc0n pw", ""},
        {"ServerSettings", "TarvoClients", "1", "TarvoClientCheckBox", "1", "0"},
        {"MapSettings", "MapRotation", JoinList({"q3dm1", "my map"}), "RotateMapListBox",
         JoinList({"q3dm1", "my map"}), ""},
        {"ServerTools", "LPBMinPing", "50", "SpinMinPing", "50", "100"},
        {"ServerTools", "LPBRCon", "kick3r", "LPBRcon", "kick3r", ""},
        {"ServerTools", "LPBPort2", "27962", "LPBPort2", "27962", "0"},
        {"AdvancedSettings", "Password", "join me", "SrvPWEdit", "join me", ""},
        {"AdvancedSettings", "Gravity", "600", "SpinGravity", "600", "800"},
        {"AdvancedSettings", "BanIPList", JoinList({"10.0.0.1", "10.0.0.2"}), "BanListBox",
         JoinList({"10.0.0.1", "10.0.0.2"}), ""},
    };
    return settings;
}

const QByteArray memoryStored = "Memory=2000";
const QByteArray memoryWrittenBack = "Memory=1024";
const QString mapsMessage =
    QStringLiteral("Please select your Quake 3 Maps Directory in Settings | Properties.");

QString keyFile(const TempSettings& settings)
{
    return settings.path() + QStringLiteral("/data/Trv/secret.key");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray storeEverySetting()
{
    SettingsStore store;
    for (const Setting& setting : storedSettings())
        store.WriteValue(setting.section, setting.name, setting.stored);
    return readFile(store.filePath());
}

// Random bytes of every value from 0 to 255, NUL included, the same in every run. A quote or a
// backslash can make a line run on into the next; without them what follows stays readable.
QByteArray binaryGarbage(qsizetype size, bool joinsLines)
{
    QRandomGenerator random(20240611);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        byte = char(random.bounded(256));
        if (!joinsLines && (byte == '"' || byte == '\\'))
            byte = '\0';
    }
    return bytes;
}

// About 4 MiB of values in a section that nothing reads, as a long-used file might gather.
QByteArray severalMegabytes()
{
    QByteArray block = "[Played]\n";
    for (int i = 0; block.size() < 4 * 1024 * 1024; ++i)
        block += "Round" + QByteArray::number(i) + "=q3dm" + QByteArray::number(i % 19) + "," +
                 QByteArray::number(i * 7 % 1000) + " frags by \"^1Player " + QByteArray::number(i) + "\"\n";
    return block + '\n';
}

// Where the text of the named value begins and ends.
std::pair<qsizetype, qsizetype> valueSpan(const QByteArray& file, const QByteArray& name)
{
    const qsizetype start = file.indexOf('\n' + name + '=') + name.size() + 2;
    return {start, file.indexOf('\n', start)};
}

// Gives the named value other stored text, as an outside edit could.
void setStored(QByteArray& file, const QByteArray& name, const QByteArray& stored)
{
    const auto [start, end] = valueSpan(file, name);
    file.replace(start, end - start, stored);
}

// The damaged file made from a complete one. The key file or the settings path may be damaged too.
const QString goneQuake = QStringLiteral("/no such folder/quake3");

void makeDamage(const QString& kind, const TempSettings& settings, const QByteArray& complete)
{
    const QString path = settings.settingsFile();
    QByteArray file = complete;
    if (kind == QLatin1String("cut in a sealed password")) {
        const auto [start, end] = valueSpan(complete, "LPBRCon");
        file = complete.left((start + end) / 2);
    } else if (kind == QLatin1String("cut in a section header")) {
        file = complete.left(complete.indexOf("[AdvancedSettings]") + 5);
    } else if (kind == QLatin1String("emptied")) {
        file.clear();
    } else if (kind == QLatin1String("garbage between sections")) {
        file.insert(complete.indexOf("[MapSettings]"), binaryGarbage(4096, false) + "\n");
    } else if (kind == QLatin1String("garbage only")) {
        file = binaryGarbage(64 * 1024, true);
    } else if (kind == QLatin1String("several megabytes")) {
        file.insert(complete.indexOf("[ServerTools]"), severalMegabytes());
    } else if (kind == QLatin1String("values of other types")) {
        setStored(file, "ServerName", "@ByteArray(Rail Only)");
        setStored(file, "Password", "@ByteArray(join me)");
        setStored(file, "Gravity", "@Rect(0 0 600 600)");
    } else if (kind == QLatin1String("key file missing")) {
        QFile::remove(keyFile(settings));
    } else if (kind == QLatin1String("key file cut short")) {
        writeFile(keyFile(settings), readFile(keyFile(settings)).left(7));
    } else if (kind == QLatin1String("key file open to others")) {
        QFile::setPermissions(keyFile(settings),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (kind == QLatin1String("key file is a link")) {
        const QString target = settings.path() + QStringLiteral("/planted.key");
        QFile::rename(keyFile(settings), target);
        QFile::link(target, keyFile(settings));
    } else if (kind == QLatin1String("Quake directory gone")) {
        file.replace("[ProgramSettings]\n",
                     "[ProgramSettings]\nQuakeDir=" + QFile::encodeName(goneQuake) + '\n');
    } else if (kind == QLatin1String("settings file is a folder")) {
        QFile::remove(path);
        QDir().mkpath(path);
        return;
    }
    writeFile(path, file);
}

// What each loaded control shows: texts as they are, numbers in decimal, check boxes and radio
// buttons as "1" or "0", lists in their stored form.
QMap<QString, QString> shownValues(const StartedProgram& program)
{
    QMap<QString, QString> shown;
    for (const Setting& setting : storedSettings()) {
        if (!setting.control)
            continue;
        auto* control = program.find<QWidget>(setting.control);
        QString text = QStringLiteral("<no control>");
        if (auto* spin = qobject_cast<SpinField*>(control))
            text = QString::number(spin->value());
        else if (auto* field = qobject_cast<QLineEdit*>(control))
            text = field->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            text = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            text = combo->currentText();
        else if (auto* list = qobject_cast<QListWidget*>(control))
            text = JoinList(listTexts(list));
        shown.insert(QString::fromLatin1(setting.control), text);
    }
    return shown;
}

// What the controls should show when the named values could not be read ("*": none could).
QMap<QString, QString> expectedValues(const QStringList& unreadable)
{
    QMap<QString, QString> expected;
    for (const Setting& setting : storedSettings()) {
        if (!setting.control)
            continue;
        const bool readable = !unreadable.contains(QLatin1String("*")) &&
                              !unreadable.contains(QString::fromLatin1(setting.name));
        expected.insert(QString::fromLatin1(setting.control), readable ? setting.shown : setting.builtIn);
    }
    return expected;
}

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// The program loaded in this process, reported line by line for the test that started it:
// "BOX <text>" for each message box, "SHOWN <control>=<text>" for each control.
int reportLoadedProgram()
{
    MessageBoxWatcher boxes;
    StartedProgram program;
    if (!program.waitUntilLoaded(60000)) {
        std::puts(qPrintable(QStringLiteral("NOT LOADED, the status line showed: ") +
                             program.statusTexts.join(QStringLiteral(" | "))));
        return 1;
    }
    // One keystroke into a text field: its handler writes at once.
    QTest::keyClick(program.find<QLineEdit>(QStringLiteral("ServerNameEdit")), Qt::Key_X);
    boxes.waitForBoxes(2);
    for (const QString& text : boxes.texts())
        std::puts(qPrintable(QStringLiteral("BOX ") + text));
    const QMap<QString, QString> shown = shownValues(program);
    for (auto it = shown.begin(); it != shown.end(); ++it)
        std::puts(qPrintable(QStringLiteral("SHOWN %1=%2").arg(it.key(), it.value())));
    return 0;
}

int giveTo(const char* path, const struct stat*, int, struct FTW*)
{
    return ::chown(path, 65534, 65534);
}

} // namespace

class DamagedSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void startsAndKeepsWhatWasReadable_data();
    void startsAndKeepsWhatWasReadable();
    void readOnlyFileLoadsAndReportsFailedWrites();
};

void DamagedSettingsTest::startsAndKeepsWhatWasReadable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("unreadable");

    const QStringList none;
    const QStringList passwordBoxes = {"Failed to get data for 'RConPW'", "Failed to get data for 'LPBRCon'",
                                       "Failed to get data for 'Password'"};
    const QStringList passwords = {"RConPW", "LPBRCon", "Password"};
    QTest::newRow("cut in a sealed password")
        << "cut in a sealed password" << QStringList{"Failed to get data for 'LPBRCon'"}
        << QStringList{"LPBRCon", "LPBPort2", "Password", "Gravity", "BanIPList"};
    QTest::newRow("cut in a section header")
        << "cut in a section header" << none << QStringList{"Password", "Gravity", "BanIPList"};
    QTest::newRow("emptied") << "emptied" << QStringList{mapsMessage} << QStringList{"*"};
    QTest::newRow("binary garbage between sections") << "garbage between sections" << none << none;
    QTest::newRow("binary garbage only") << "garbage only" << QStringList{mapsMessage} << QStringList{"*"};
    QTest::newRow("several megabytes") << "several megabytes" << none << none;
    QTest::newRow("values of other types")
        << "values of other types"
        << QStringList{"Invalid data type for 'ServerName'",
                       "Invalid data type for 'Password'\nInvalid data type for 'Gravity'"}
        << QStringList{"ServerName", "Password", "Gravity"};
    QTest::newRow("key file missing") << "key file missing" << passwordBoxes << passwords;
    QTest::newRow("key file cut short") << "key file cut short" << passwordBoxes << passwords;
    // The reason stands under each failure; %key is the key file's path.
    const auto withReason = [&](const QString& reason) {
        QStringList texts;
        for (const QString& box : passwordBoxes)
            texts << box + "\n" + reason;
        return texts;
    };
    QTest::newRow("key file open to others")
        << "key file open to others"
        << withReason("Other users may read or change the key file %key (mode 0644); only its owner may "
                      "(mode 0600).")
        << passwords;
    QTest::newRow("key file is a link")
        << "key file is a link"
        << withReason("The key file %key is a symbolic link; it must be a file of its own.") << passwords;
    // Its error box, and the rest of its stage (bots, command line) still loads.
    QTest::newRow("Quake directory gone")
        << "Quake directory gone" << QStringList{"I/O error: cannot list the directory " + goneQuake} << none;
    QTest::newRow("settings file is a folder")
        << "settings file is a folder"
        << QStringList{"Failed to get data for 'InstallDir'",   "Failed to get data for 'QuakeDir'",
                       "Failed to get data for 'RestoreFlags'", "Failed to get data for 'MapRotation'",
                       "Failed to get data for 'AllowRCon'",    "Failed to get data for 'Password'"}
        << QStringList{"*"};
}

void DamagedSettingsTest::startsAndKeepsWhatWasReadable()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, unreadable);

    TempSettings settings;
    const QByteArray complete = storeEverySetting();
    makeDamage(damage, settings, complete);
    const QByteArray damaged = readFile(settings.settingsFile());
    const QByteArray key = readFile(keyFile(settings));

    MessageBoxWatcher watcher;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded(30000));
    QCOMPARE(sorted(watcher.texts()), sorted(boxes.replaceInStrings("%key", keyFile(settings))));
    QCOMPARE(shownValues(program), expectedValues(unreadable));

    // Nothing lost: the file holds what it held, but for the one value the loader writes back.
    QByteArray expectedFile = damaged;
    if (damaged.contains(memoryStored) && !unreadable.contains("*"))
        expectedFile.replace(memoryStored, memoryWrittenBack);
    const QByteArray after = readFile(settings.settingsFile());
    QCOMPARE(after.size(), expectedFile.size());
    QVERIFY(after == expectedFile);
    // A key that cannot be used is left for the user to restore, never replaced.
    QCOMPARE(readFile(keyFile(settings)), key);
    QCOMPARE(QFileInfo(settings.settingsFile()).isDir(),
             damage == QLatin1String("settings file is a folder"));
}

void DamagedSettingsTest::readOnlyFileLoadsAndReportsFailedWrites()
{
    TempSettings settings;
    const QByteArray complete = storeEverySetting();
    const QString configDir = QFileInfo(settings.settingsFile()).absolutePath();
    // Root writes whatever the modes say, so the program then runs as another user who owns the
    // files but has no right to write them.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot)
        QCOMPARE(::nftw(QFile::encodeName(settings.path()).constData(), giveTo, 16, FTW_PHYS), 0);
    QVERIFY(QFile::setPermissions(settings.settingsFile(), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QFile::setPermissions(configDir, QFile::ReadOwner | QFile::ExeOwner));
    auto restoreModes = qScopeGuard(
        [&] { QFile::setPermissions(configDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), settings.path());
    child.setProcessEnvironment(environment);
    const QStringList programArgs = {QCoreApplication::applicationFilePath(),
                                     QStringLiteral("--loaded-program")};
    if (asRoot)
        child.start(QStringLiteral("setpriv"),
                    QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + programArgs);
    else
        child.start(programArgs.first(), programArgs.mid(1));
    // The child waits up to 60 s for its load: a sanitizer build under a full test run is slow.
    QVERIFY2(child.waitForFinished(120000), "the program did not finish loading");
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output + QString::fromUtf8(child.readAllStandardError())));

    QStringList boxes;
    QMap<QString, QString> shown;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("BOX ")))
            boxes << line.mid(4);
        else if (line.startsWith(QLatin1String("SHOWN ")))
            shown.insert(line.mid(6).section(u'=', 0, 0), line.mid(6).section(u'=', 1));
    }
    // Only the clipped value the loader writes back fails, and then the user's own edit.
    QCOMPARE(boxes, (QStringList{"Failed to set data for 'Memory'", "Failed to set data for 'ServerName'"}));
    QMap<QString, QString> expected = expectedValues({});
    expected.insert(QStringLiteral("ServerNameEdit"), QStringLiteral("Rail Onlyx"));
    QCOMPARE(shown, expected);
    QVERIFY(readFile(settings.settingsFile()) == complete);
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--loaded-program") == 0)
        return reportLoadedProgram();
    DamagedSettingsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_damagedsettings.moc"
