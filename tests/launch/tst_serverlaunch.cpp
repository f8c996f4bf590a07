#include "MessageBoxWatcher.h"
#include "NamedControl.h"
#include "StartedProgram.h"
#include "TempSettings.h"
#include "TmuxTestServer.h"

#include "launch/ServerLaunch.h"
#include "platform/ScriptLocation.h"
#include "settings/BanIpList.h"
#include "settings/ScriptText.h"
#include "settings/store/SettingsStore.h"
#include "shell/TCmdLineForm.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVariantMap>

#include <sys/stat.h>

namespace {

// Session name the tests query on the test tmux server; its presence is how a test tells that a
// server was started.
const QString kSession = QStringLiteral("Q3WinConsole");
// Exact message box text expected when the Quake directory holds no server program; compared
// whole, so any change to the program's wording breaks these checks.
const QString kNotStarted =
    QStringLiteral("Error: Quake3.exe not found!  In Properties, be sure to specify your Quake 3 Directory.");

// Returns an empty array when the file cannot be opened, so a missing file makes later contains or
// compare checks fail rather than stop the run.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stand-in for the server program that notes its working folder and arguments there and then
// keeps running.
bool writeStandInEngine(const QString& path)
{
    QFile program(path);
    if (!program.open(QIODevice::WriteOnly))
        return false;
    // The script prints its working folder, then each argument on a line of its own, into
    // started.tmp and renames it to started.txt only when complete, so a test waiting for
    // started.txt never reads half a file; exec sleep keeps the process running afterwards.
    program.write("#!/bin/sh\npwd > started.tmp\nprintf '%s\\n' \"$@\" >> started.tmp\n"
                  "mv started.tmp started.txt\nexec sleep 600\n");
    program.close();
    // Owner read, write and execute only; a failure to set them is returned as false, like a
    // failure to open.
    return program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A Quake directory of the test's own under `root`: a baseq3 folder and, when asked, a stand-in
// for the server program.
QString makeQuakeDir(const QString& root, bool withServerProgram)
{
    const QString quakeDir = root + QStringLiteral("/quake");
    // mkpath creates both the quake folder and its baseq3 folder in one call.
    if (!QDir().mkpath(quakeDir + QStringLiteral("/baseq3")))
        return {};
    if (withServerProgram && !writeStandInEngine(quakeDir + QStringLiteral("/ioq3ded")))
        return {};
    return quakeDir;
}

// Every value a launch reads, by name, so a test can see which ones a change moved.
QVariantMap launchFields(const ServerLaunchSettings& s)
{
    // Bots are reduced to two name lists, all names and ticked names, so ticking one bot moves
    // only tickedBots.
    QStringList botNames;
    QStringList tickedBots;
    for (const BotChoice& bot : s.bots) {
        botNames << bot.name;
        if (bot.ticked)
            tickedBots << bot.name;
    }
    // The keys are the field names that eachControlFeedsItsOwnValue compares before and after a
    // control changes; a launch value left out here could change unseen.
    return {
        {QStringLiteral("serverName"), s.serverName},
        {QStringLiteral("gameTypeIndex"), s.gameTypeIndex},
        {QStringLiteral("maxPlayers"), s.maxPlayers},
        {QStringLiteral("fragLimit"), s.fragLimit},
        {QStringLiteral("timeLimit"), s.timeLimit},
        {QStringLiteral("motd"), s.motd},
        {QStringLiteral("startMapText"), s.startMapText},
        {QStringLiteral("botChat"), s.botChat},
        {QStringLiteral("botNames"), botNames},
        {QStringLiteral("tickedBots"), tickedBots},
        {QStringLiteral("botLevel"), s.botLevel},
        {QStringLiteral("autoKickBots"), s.autoKickBots},
        {QStringLiteral("botMinPlayers"), s.botMinPlayers},
        {QStringLiteral("netPortText"), s.netPortText},
        {QStringLiteral("gameDir"), s.gameDir},
        {QStringLiteral("serverTypeText"), s.serverTypeText},
        {QStringLiteral("serverTypeIndex"), s.serverTypeIndex},
        {QStringLiteral("memory"), s.memory},
        {QStringLiteral("rotation"), s.rotation},
        {QStringLiteral("pure"), s.pure},
        {QStringLiteral("cheats"), s.cheats},
        {QStringLiteral("serverPassword"), s.serverPassword},
        {QStringLiteral("maxRate"), s.maxRate},
        {QStringLiteral("quadFactor"), s.quadFactor},
        {QStringLiteral("forceRespawn"), s.forceRespawn},
        {QStringLiteral("weaponRespawn"), s.weaponRespawn},
        {QStringLiteral("gravity"), s.gravity},
        {QStringLiteral("speed"), s.speed},
        {QStringLiteral("knockback"), s.knockback},
        {QStringLiteral("allowDownloads"), s.allowDownloads},
        {QStringLiteral("teamAutoJoin"), s.teamAutoJoin},
        {QStringLiteral("teamForceBalance"), s.teamForceBalance},
        {QStringLiteral("allowVote"), s.allowVote},
        {QStringLiteral("synchronousClients"), s.synchronousClients},
        {QStringLiteral("banListEnabled"), s.banListEnabled},
        {QStringLiteral("banList"), s.banList},
        {QStringLiteral("allowRcon"), s.allowRcon},
        {QStringLiteral("rconPassword"), s.rconPassword},
        {QStringLiteral("quakeDir"), s.quakeDir},
        {QStringLiteral("addCmdLine"), s.addCmdLine},
    };
}

// Returns only the permission bits of the path, or 0 if stat fails; stat follows a symbolic link
// to its target.
unsigned fileMode(const QString& path)
{
    struct stat info = {};
    // The 07777 mask drops the file type bits, e.g. a regular file with st_mode 0100600 gives
    // 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

} // namespace

// Each private slot is one test case run by QTest between init and cleanup; slots ending in _data
// supply rows to the slot of the same name without it.
class ServerLaunchTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyRotationShowsTheMapRotationPage();
    void quakeDirectoryThatCannotBeEntered_data();
    void quakeDirectoryThatCannotBeEntered();
    void scriptIsWrittenForTheOwnerOnlyAndTheServerStarts();
    void scriptThatCannotBeCreatedStartsNothing();
    void systemEngineRunsAGameItCannotWrite();
    void commandLineOverTheLimitStartsNothing();
    void missingServerProgramIsReported();
    void relativeQuakeDirectoryFollowsTheLastOneEntered();
    void unwritableValueStartsNothing_data();
    void unwritableValueStartsNothing();
    void plantedLinkIsReplacedNotFollowed_data();
    void plantedLinkIsReplacedNotFollowed();
    void banNoticeNamesWhatTheServerWillNotSee();
    void eachControlFeedsItsOwnValue_data();
    void eachControlFeedsItsOwnValue();

private:
    // Looks up a control of the started program by object name and type.
    template <typename T> T* find(const QString& name) const { return m_program->find<T>(name); }
    void setRotation(const QStringList& maps) const;
    // Only sets the Quake Directory field's text; nothing is launched or checked here.
    void setQuakeDir(const QString& dir) const { find<QLineEdit>(QStringLiteral("Q3DirEdit"))->setText(dir); }
    // Engines only where the test puts them: never the machine's own.
    void useSystemEngine(const QString& path) const
    {
        // Replaces the launch window's planner on each call; the second list names a no-bin folder
        // under the temporary root that no test creates.
        m_program->windows->launch()->setPlanner(
            LaunchPlanner(GameInstallFinder({path}, {m_root->filePath(QStringLiteral("no-bin"))})));
    }
    // launchServer must return true even in tests where the launch is refused, so the tests judge
    // the outcome from boxes, memo, files and the tmux session, not from this result.
    void launch() const { QVERIFY(m_program->launchServer()); }
    // Text of the hidden SrvFileMemo field; tests expect it empty when a launch is refused before
    // a script is built.
    QString memo() const { return find<QPlainTextEdit>(QStringLiteral("SrvFileMemo"))->toPlainText(); }

    // Temporary settings; its path is where the program's default server home must lie.
    std::unique_ptr<TempSettings> m_settings;
    // Tmux server the launched server sessions run in.
    std::unique_ptr<TmuxTestServer> m_tmux;
    // Temporary root holding every Quake directory, engine and outside file a test makes.
    std::unique_ptr<QTemporaryDir> m_root;
    // Records the texts of message boxes the program shows.
    std::unique_ptr<MessageBoxWatcher> m_boxes;
    // The running program under test, with its windows and controls.
    std::unique_ptr<StartedProgram> m_program;
};

void ServerLaunchTest::init()
{
    // Made before the program starts, so the program's server home falls under this settings path,
    // as scriptThatCannotBeCreatedStartsNothing checks.
    m_settings = std::make_unique<TempSettings>();
    m_tmux = std::make_unique<TmuxTestServer>();
    m_root = std::make_unique<QTemporaryDir>();
    // Without a tmux server or a temporary root no test can judge its result, so the test stops
    // here.
    QVERIFY(m_tmux->isValid() && m_root->isValid());
    m_boxes = std::make_unique<MessageBoxWatcher>();
    m_program = std::make_unique<StartedProgram>();
    // The watcher is cleared only after loading, so boxes shown during start-up are not counted as
    // launch messages.
    QVERIFY(m_program->waitUntilLoaded());
    m_boxes->clear();
    // Every test starts with no engine outside its Quake directory unless it calls useSystemEngine
    // itself.
    useSystemEngine(m_root->filePath(QStringLiteral("no-system-engine")));
    // The script checks for "set maps1 \"map q3dm7; ...\"" and the rotation row's expected list
    // rely on this two-map default.
    setRotation({QStringLiteral("q3dm1"), QStringLiteral("q3dm7")});
}

void ServerLaunchTest::cleanup()
{
    // The program goes first, before the tmux server and the temporary folders it uses are
    // removed.
    m_program.reset();
    m_boxes.reset();
    m_tmux.reset(); // ends the stand-in servers with its tmux server
    m_root.reset();
    m_settings.reset();
}

// Replaces the whole rotation list; an empty list leaves no map to rotate.
void ServerLaunchTest::setRotation(const QStringList& maps) const
{
    auto* rotation = find<QListWidget>(QStringLiteral("RotateMapListBox"));
    rotation->clear();
    rotation->addItems(maps);
}

// Selecting the Advanced page first lets the test see the refused launch switch to the Map
// Rotation page.
void ServerLaunchTest::emptyRotationShowsTheMapRotationPage()
{
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    setQuakeDir(quakeDir);
    setRotation({});
    m_program->main()->selectPage(QStringLiteral("Advanced"));

    launch();

    QCOMPARE(m_boxes->texts(),
             QStringList{QStringLiteral("You musts first select at least one map to use.")});
    QCOMPARE(m_program->main()->activePageCaption(), QStringLiteral("Map Rotation"));
    // An empty baseq3 folder shows no script was written for the refused launch.
    QVERIFY(QDir(quakeDir + QStringLiteral("/baseq3")).isEmpty());
    QVERIFY(memo().isEmpty());
    QVERIFY(!m_tmux->hasSession(kSession));
}

void ServerLaunchTest::quakeDirectoryThatCannotBeEntered_data()
{
    QTest::addColumn<QString>("quakeDir");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QString() << QStringLiteral("No such file or directory");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("No such file or directory");
    QTest::newRow("a file") << QStringLiteral("quake/ioq3ded") << QStringLiteral("Not a directory");
}

void ServerLaunchTest::quakeDirectoryThatCannotBeEntered()
{
    QFETCH(QString, quakeDir);
    QFETCH(QString, reason);
    // Makes quake/ioq3ded exist for the "a file" row and gives a real baseq3 folder that must stay
    // empty.
    const QString goodDir = makeQuakeDir(m_root->path(), true);
    // An empty entry is kept empty: joining it to the root would name the existing root folder.
    const QString typed = quakeDir.isEmpty() ? quakeDir : m_root->filePath(quakeDir);
    setQuakeDir(typed);

    launch();

    QCOMPARE(m_boxes->texts().size(), 1);
    const QString text = m_boxes->texts().constFirst();
    // The single box must start with "I/O error" and carry both the system reason and the path as
    // typed.
    QVERIFY2(text.startsWith(QStringLiteral("I/O error")) && text.contains(reason) && text.contains(typed),
             qPrintable(text));
    QVERIFY(QDir(goodDir + QStringLiteral("/baseq3")).isEmpty());
    QVERIFY(memo().isEmpty());
    QVERIFY(!m_tmux->hasSession(kSession));
}

void ServerLaunchTest::scriptIsWrittenForTheOwnerOnlyAndTheServerStarts()
{
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    const QString scriptPath = quakeDir + QStringLiteral("/baseq3/trv2data.cfg");
    // An older script readable by everyone must not keep its mode.
    QFile old(scriptPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
    old.close();
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    setQuakeDir(quakeDir);
    // é has a Latin-1 byte and Ω has none, so the file is expected to hold byte 0xE9 for é and a
    // question mark for Ω.
    find<QLineEdit>(QStringLiteral("ServerNameEdit"))->setText(QStringLiteral("Caf\u00e9 \u03a9 night"));
    find<QCheckBox>(QStringLiteral("AllowRCON_CB"))->setChecked(true);
    find<QLineEdit>(QStringLiteral("RCONEdit"))->setText(QStringLiteral("s3cret"));
    auto* serverType = find<QComboBox>(QStringLiteral("ServerTypeBox"));
    // Typed with a small d: not the "Dedicated" entry.
    serverType->lineEdit()->selectAll();
    QTest::keyClicks(serverType->lineEdit(), QStringLiteral("dedicated"));
    // The typed text reaches the settings store as soon as it is typed, before any launch.
    QCOMPARE(
        SettingsStore().ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerType"), QString()),
        QStringLiteral("dedicated"));

    launch();

    QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(QLatin1Char('\n'))));
    QCOMPARE(fileMode(scriptPath), 0600u);
    const QByteArray bytes = readFile(scriptPath);
    // With the two counts below, every line break in the file is a CRLF pair and the last line
    // ends in a blank and CRLF.
    QVERIFY(bytes.endsWith(" \r\n"));
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    QCOMPARE(bytes.count("\r"), bytes.count("\r\n"));
    QVERIFY(bytes.contains("\r\nsv_hostname \"Caf\xe9 ? night\"\r\n"));
    QVERIFY(bytes.contains("\r\nrconpassword s3cret\r\n"));
    // With init's rotation of q3dm1 and q3dm7, maps1 loads q3dm7 and names maps2 next, and the
    // script starts the chain with vstr maps0.
    QVERIFY(bytes.contains("\r\nset maps1 \"map q3dm7; set nextmap vstr maps2\"\r\nvstr maps0\r\n"));

    // The hidden field holds the same script, with the text as typed.
    const QStringList fileLines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    QStringList memoLines = memo().split(QLatin1Char('\n'));
    QCOMPARE(memoLines.size() + 1, fileLines.size());
    QVERIFY(memoLines.contains(QStringLiteral("sv_hostname \"Caf\u00e9 \u03a9 night\"")));
    // Turning Ω into ? makes the memo lines match what the Latin-1 file could hold.
    memoLines.replaceInStrings(QStringLiteral("\u03a9"), QStringLiteral("?"));
    QCOMPARE(memoLines, fileLines.mid(0, fileLines.size() - 1));

    // The box now shows the normalised choice; the stored type is left alone.
    QCOMPARE(serverType->currentIndex(), 0);
    QCOMPARE(serverType->currentText(), QStringLiteral("Listen"));
    QCOMPARE(
        SettingsStore().ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerType"), QString()),
        QStringLiteral("dedicated"));

    // The server program ran in the Quake directory with the command line's arguments.
    QVERIFY(m_tmux->hasSession(kSession));
    QTRY_VERIFY(QFile::exists(quakeDir + QStringLiteral("/started.txt")));
    const QStringList started =
        QString::fromLocal8Bit(readFile(quakeDir + QStringLiteral("/started.txt"))).split(QLatin1Char('\n'));
    // Compared by canonical path, since pwd may print another spelling of the same folder, such as
    // one through a linked temporary folder.
    QCOMPARE(QDir(started.value(0)).canonicalPath(), QDir(quakeDir).canonicalPath());
    // dedicated 0 follows the box's normalised Listen choice, not the stored "dedicated" text.
    QCOMPARE(started.mid(1, 10),
             (QStringList{QStringLiteral("+set"), QStringLiteral("net_port"), QStringLiteral("27960"),
                          QStringLiteral("+set"), QStringLiteral("fs_game"), QStringLiteral("baseq3"),
                          QStringLiteral("+set"), QStringLiteral("dedicated"), QStringLiteral("0"),
                          QStringLiteral("+set")}));
}

void ServerLaunchTest::scriptThatCannotBeCreatedStartsNothing()
{
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    // No baseq3 folder to write, and a file where the program's own server home belongs.
    QVERIFY(QDir(quakeDir + QStringLiteral("/baseq3")).removeRecursively());
    // With no baseq3 folder the script is expected under this default home, so a plain file at
    // that path makes creating the script folder fail.
    const QString home = ScriptLocation::defaultHome();
    QVERIFY(home.startsWith(m_settings->path()));
    QVERIFY(QDir().mkpath(QFileInfo(home).absolutePath()));
    QFile blocker(home);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setQuakeDir(quakeDir);

    launch();

    QCOMPARE(m_boxes->texts().size(), 1);
    const QString text = m_boxes->texts().constFirst();
    QVERIFY2(text.startsWith(QStringLiteral("Cannot create file \"") + home +
                             QStringLiteral("/baseq3/trv2data.cfg\"")),
             qPrintable(text));
    // The memo holds the script even though the file could not be created, so the script text is
    // built before the write is tried.
    QVERIFY(memo().contains(QStringLiteral("\nvstr maps0\n")));
    QVERIFY(!m_tmux->hasSession(kSession));
    QVERIFY(!QFile::exists(quakeDir + QStringLiteral("/started.txt")));
}

// The distribution's layout: the engine outside the Quake directory, OpenArena's data only, and a
// Quake directory the user may not write (here: one without a baseq3 folder).
void ServerLaunchTest::systemEngineRunsAGameItCannotWrite()
{
    // An engine outside the Quake directory, under a folder tree made inside the temporary root.
    const QString engine = m_root->filePath(QStringLiteral("usr/lib/ioquake3/ioq3ded"));
    QVERIFY(QDir().mkpath(QFileInfo(engine).absolutePath()));
    QVERIFY(writeStandInEngine(engine));
    useSystemEngine(engine);
    // The folder name holds a blank, a semicolon and "+set x", so the checks below show it is
    // passed as one argument and never split into commands.
    const QString quakeDir = m_root->filePath(QStringLiteral("open arena; +set x"));
    // Only baseoa is made; the missing baseq3 stands for a Quake directory the user may not write.
    QVERIFY(QDir().mkpath(quakeDir + QStringLiteral("/baseoa")));
    setQuakeDir(quakeDir);
    const QString typedCommandLine = QStringLiteral("+set sv_fps 30");
    find<QLineEdit>(QStringLiteral("AddCmdLine"))->setText(typedCommandLine);

    launch();

    QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(QLatin1Char('\n'))));
    // The server home expected under the temporary settings path when the Quake directory cannot
    // take the script.
    const QString home = m_settings->path() + QStringLiteral("/data/Trv/server");
    const QString scriptPath = home + QStringLiteral("/baseq3/trv2data.cfg");
    QVERIFY(readFile(scriptPath).contains("vstr maps0\r\n"));
    QCOMPARE(fileMode(scriptPath), 0600u);
    // The home and its baseq3 folder are owner-only, like the script inside them.
    QCOMPARE(fileMode(home), 0700u);
    QCOMPARE(fileMode(home + QStringLiteral("/baseq3")), 0700u);
    QVERIFY(!QFileInfo::exists(quakeDir + QStringLiteral("/baseq3")));
    QVERIFY(QDir(quakeDir + QStringLiteral("/baseoa")).isEmpty());
    // The status line names where the script went, since it is not in the Quake directory.
    QCOMPARE(m_program->main()->statusText(), QStringLiteral("Server script written to ") + scriptPath);

    // Each addition is an argument of its own, ahead of the command line's words.
    QTRY_VERIFY(QFile::exists(quakeDir + QStringLiteral("/started.txt")));
    const QStringList started =
        QString::fromLocal8Bit(readFile(quakeDir + QStringLiteral("/started.txt"))).split(QLatin1Char('\n'));
    // Nine words: three +set pairs naming the base path as one argument, the base game and the
    // home, followed by the usual net_port arguments.
    const QStringList additions{
        QStringLiteral("+set"), QStringLiteral("fs_basepath"),  quakeDir,
        QStringLiteral("+set"), QStringLiteral("com_basegame"), QStringLiteral("baseoa"),
        QStringLiteral("+set"), QStringLiteral("fs_homepath"),  home};
    QCOMPARE(started.mid(1, 12), additions + QStringList({QStringLiteral("+set"), QStringLiteral("net_port"),
                                                          QStringLiteral("27960")}));
    // The typed +set sv_fps 30 still reaches the server, after the additions.
    QVERIFY(started.contains(QStringLiteral("sv_fps")));

    // The Command Line window shows the additions; its own text and the stored one stay as they were.
    TCmdLineForm* commandLine = m_program->windows->commandLine();
    commandLine->show();
    QVERIFY(control<QLineEdit>(commandLine, QStringLiteral("LaunchAdditionsEdit"))->isVisible());
    // The Quake directory is shown in quotes because its name holds blanks and a semicolon; the
    // home is shown without them.
    QCOMPARE(control<QLineEdit>(commandLine, QStringLiteral("LaunchAdditionsEdit"))->text(),
             QStringLiteral("+set fs_basepath \"%1\" +set com_basegame baseoa +set fs_homepath %2")
                 .arg(quakeDir, home));
    QCOMPARE(commandLine->commandLineText(), typedCommandLine);
    QCOMPARE(SettingsStore().ReadValue(QStringLiteral("SrvCmdLine"), QStringLiteral("CmdLine"),
                                       QStringLiteral("absent")),
             QStringLiteral("absent"));
    commandLine->hide();

    // A Quake directory of its own needs nothing added.
    const QString ownDir = makeQuakeDir(m_root->path(), true);
    // Changing the Quake directory alone, with no new launch, is enough to hide the additions
    // field and its label.
    setQuakeDir(ownDir);
    commandLine->show();
    QVERIFY(!control<QLineEdit>(commandLine, QStringLiteral("LaunchAdditionsEdit"))->isVisible());
    QVERIFY(!control<QLabel>(commandLine, QStringLiteral("LaunchAdditionsLabel"))->isVisible());
    commandLine->hide();
}

void ServerLaunchTest::commandLineOverTheLimitStartsNothing()
{
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    setQuakeDir(quakeDir);
    // A 420-character game folder pushes the command line past the 512 limit, so the launch is
    // refused before anything starts.
    find<QComboBox>(QStringLiteral("GameDirCombo"))->setEditText(QString(420, QLatin1Char('g')));

    launch();

    QCOMPARE(m_boxes->texts().size(), 1);
    const QString text = m_boxes->texts().constFirst();
    QVERIFY2(text.contains(QStringLiteral("512")) && text.contains(QStringLiteral("not started")),
             qPrintable(text));
    QVERIFY(!m_tmux->hasSession(kSession));
    QVERIFY(!QFile::exists(quakeDir + QStringLiteral("/started.txt")));
}

void ServerLaunchTest::missingServerProgramIsReported()
{
    const QString quakeDir = makeQuakeDir(m_root->path(), false);
    setQuakeDir(quakeDir);

    launch();

    QCOMPARE(m_boxes->texts(), QStringList{kNotStarted});
    QVERIFY(!m_tmux->hasSession(kSession));
    // The script stays written.
    QVERIFY(readFile(quakeDir + QStringLiteral("/baseq3/trv2data.cfg")).contains("vstr maps0\r\n"));
}

void ServerLaunchTest::relativeQuakeDirectoryFollowsTheLastOneEntered()
{
    // The inner folder lets the second launch's relative "inner" resolve under the first one
    // entered.
    const QString quakeDir = makeQuakeDir(m_root->path(), false);
    QVERIFY(QDir().mkpath(quakeDir + QStringLiteral("/inner/baseq3")));
    const QString startedIn = QDir::currentPath();
    // The program is restarted with the root as current folder so the relative "quake" resolves
    // under the root.
    QVERIFY(QDir::setCurrent(m_root->path()));
    // The launch learns the starting folder when it is made.
    m_program.reset();
    m_program = std::make_unique<StartedProgram>();
    // The result is kept and the current folder restored before checking it, so a failed load does
    // not leave the test run in the root folder.
    const bool loaded = m_program->waitUntilLoaded();
    QDir::setCurrent(startedIn);
    QVERIFY(loaded);
    // Redoes init's setup for the new program, with a one-map rotation.
    useSystemEngine(m_root->filePath(QStringLiteral("no-system-engine")));
    setRotation({QStringLiteral("q3dm1")});
    m_boxes->clear();

    setQuakeDir(QStringLiteral("quake"));
    launch();
    // "inner" resolves under the previous directory, quake, so the second script lands in
    // quake/inner/baseq3.
    setQuakeDir(QStringLiteral("inner"));
    launch();

    // Neither folder holds a server program, so each launch shows the not-found text once.
    QCOMPARE(m_boxes->texts(), (QStringList{kNotStarted, kNotStarted}));
    QVERIFY(QFile::exists(quakeDir + QStringLiteral("/baseq3/trv2data.cfg")));
    QVERIFY(QFile::exists(quakeDir + QStringLiteral("/inner/baseq3/trv2data.cfg")));
}

// Each row gives a control, a value with a line break, quote, blank or plus, and the setting name
// the refusal must quote.
void ServerLaunchTest::unwritableValueStartsNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("setting");
    QTest::newRow("server name with a line break") << "ServerNameEdit"
                                                   << "a\nquit"
                                                   << "Server Name";
    QTest::newRow("message with a quote") << "MotdEdit"
                                          << "a\";quit;\""
                                          << "Msg of The Day";
    QTest::newRow("password with a quote") << "SrvPWEdit"
                                           << "pw\"x"
                                           << "Password";
    QTest::newRow("rcon password with a line break") << "RCONEdit"
                                                     << "ab\necho INJ"
                                                     << "RCON Password";
    QTest::newRow("rotation entry with a quote") << "RotateMapListBox"
                                                 << "q3dm17\"; echo INJ; \""
                                                 << "Map Rotation";
    QTest::newRow("rotation entry with a blank") << "RotateMapListBox"
                                                 << "my map"
                                                 << "Map Rotation";
    QTest::newRow("game directory with a quote") << "GameDirCombo"
                                                 << "my\"mod"
                                                 << "Game Directory";
    QTest::newRow("game directory with a blank") << "GameDirCombo"
                                                 << "my mod"
                                                 << "Game Directory";
    QTest::newRow("game directory with a plus") << "GameDirCombo"
                                                << "mod+exec"
                                                << "Game Directory";
}

void ServerLaunchTest::unwritableValueStartsNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, setting);
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    setQuakeDir(quakeDir);
    find<QCheckBox>(QStringLiteral("AllowRCON_CB"))->setChecked(true);
    // As the loader puts a stored value there.
    if (control == QLatin1String("RotateMapListBox"))
        setRotation({QStringLiteral("q3dm1"), value});
    else if (control == QLatin1String("GameDirCombo"))
        find<QComboBox>(control)->setEditText(value);
    else
        find<QLineEdit>(control)->setText(value);

    launch();

    QCOMPARE(m_boxes->texts().size(), 1);
    const QString text = m_boxes->texts().constFirst();
    // The box quotes the setting name in double quotes and says that nothing was started.
    QVERIFY2(text.contains(QLatin1Char('"') + setting + QLatin1Char('"')) &&
                 text.contains(QStringLiteral("nothing was started")),
             qPrintable(text));
    // A password is named, never shown.
    QCOMPARE(text.contains(VisibleText(value)), !setting.contains(QLatin1String("Password")));
    // A refused value leaves no script, no memo, no session and no started.txt.
    QVERIFY(QDir(quakeDir + QStringLiteral("/baseq3")).isEmpty());
    QVERIFY(memo().isEmpty());
    QVERIFY(!m_tmux->hasSession(kSession));
    QVERIFY(!QFile::exists(quakeDir + QStringLiteral("/started.txt")));
}

// The planted link points either at an existing file of someone else's or at a path that does not
// exist yet.
void ServerLaunchTest::plantedLinkIsReplacedNotFollowed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to another file") << true;
    QTest::newRow("link to nothing yet") << false;
}

void ServerLaunchTest::plantedLinkIsReplacedNotFollowed()
{
    QFETCH(bool, targetExists);
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    const QString scriptPath = quakeDir + QStringLiteral("/baseq3/trv2data.cfg");
    const QString outside = m_root->filePath(QStringLiteral("outside.txt"));
    if (targetExists) {
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone else's file\n");
        file.close();
        QVERIFY(
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Plants a symbolic link at the path where the launch writes the script.
    QVERIFY(QFile::link(outside, scriptPath));
    setQuakeDir(quakeDir);

    launch();

    QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(QLatin1Char('\n'))));
    if (targetExists) {
        // The link's target keeps its content and its 0644 mode, and a missing target is never
        // created.
        QCOMPARE(readFile(outside), QByteArray("someone else's file\n"));
        QCOMPARE(fileMode(outside), 0644u);
    } else {
        QVERIFY(!QFile::exists(outside));
    }
    const QFileInfo script(scriptPath);
    // The link has been replaced by a regular owner-only file holding the script.
    QVERIFY(!script.isSymLink());
    QVERIFY(script.isFile());
    QCOMPARE(fileMode(scriptPath), 0600u);
    QVERIFY(readFile(scriptPath).contains("\r\nvstr maps0\r\n"));
    // Nothing but the script is left in the folder.
    QCOMPARE(QDir(quakeDir + QStringLiteral("/baseq3"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"trv2data.cfg"});
    QVERIFY(m_tmux->hasSession(kSession));
}

void ServerLaunchTest::banNoticeNamesWhatTheServerWillNotSee()
{
    const QString quakeDir = makeQuakeDir(m_root->path(), true);
    setQuakeDir(quakeDir);
    QStringList bans{QStringLiteral("1.2.3.4\";rconpassword\"pwn"), QStringLiteral("5.6.7.8;quit")};
    // 10.0.0.100 to 10.0.0.139: 23 of these fit in what the game reads.
    for (int i = 100; i < 140; ++i)
        bans << QStringLiteral("10.0.0.%1").arg(i);
    bans << QStringLiteral("10.0.0.100");
    BanIpList* list = m_program->windows->banList();
    QVERIFY(list->entries().isEmpty());
    for (const QString& entry : bans)
        list->append(entry);
    // Turns the ban list on so the launch writes g_banIPs.
    find<QCheckBox>(QStringLiteral("ebCB"))->setChecked(true);

    launch();

    QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(QLatin1Char('\n'))));
    const QString status = m_program->main()->statusText();
    QVERIFY2(status.contains(QStringLiteral("\"1.2.3.4\";rconpassword\"pwn\"")) &&
                 status.contains(QStringLiteral("\"5.6.7.8;quit\"")) &&
                 status.contains(QStringLiteral("17 banned addresses")),
             qPrintable(status));
    const QByteArray script = readFile(quakeDir + QStringLiteral("/baseq3/trv2data.cfg"));
    const qsizetype at = script.indexOf("\r\ng_banIPs \"");
    QVERIFY(at > 0);
    // Takes the g_banIPs line alone, skipping the CRLF found before it.
    const QByteArray line = script.mid(at + 2, script.indexOf("\r\n", at + 2) - at - 2);
    QCOMPARE(line.count('"'), 2);
    QVERIFY(line.startsWith("g_banIPs \"10.0.0.100 10.0.0.101 ") && line.endsWith(" 10.0.0.122 \""));
    // The list itself keeps every entry.
    QCOMPARE(list->entries().size(), bans.size());
}

void ServerLaunchTest::eachControlFeedsItsOwnValue_data()
{
    // The control changed, what it is set to, and every launch value that must follow (no other may).
    QTest::addColumn<QString>("control");
    // What the control is set to: an int picks a combo index, a bool ticks a box, a string is
    // typed or added.
    QTest::addColumn<QVariant>("setting");
    // The launch fields that must change, with their new values.
    QTest::addColumn<QVariantMap>("expected");
    // Builds a row with one expected field; ServerTypeBox needs two fields and is added without
    // it.
    auto row = [](const char* control, const QVariant& setting, const QString& field, const QVariant& value) {
        QTest::newRow(control) << QString::fromLatin1(control) << setting << QVariantMap{{field, value}};
    };
    row("ServerNameEdit", QStringLiteral("Night games"), QStringLiteral("serverName"),
        QStringLiteral("Night games"));
    row("MotdEdit", QStringLiteral("Be nice"), QStringLiteral("motd"), QStringLiteral("Be nice"));
    row("GameTypeBox", 4, QStringLiteral("gameTypeIndex"), 4);
    // Index 2 of the start map box is q3ctf2 in the program's list.
    row("StartMapBox", 2, QStringLiteral("startMapText"), QStringLiteral("q3ctf2"));
    row("GameDirCombo", QStringLiteral("mymod"), QStringLiteral("gameDir"), QStringLiteral("mymod"));
    row("memtouse", QStringLiteral("97"), QStringLiteral("memory"), 97);
    row("NetPort", QStringLiteral("27999"), QStringLiteral("netPortText"), QStringLiteral("27999"));
    row("MaxPlayers", QStringLiteral("7"), QStringLiteral("maxPlayers"), 7);
    row("TimeLimit", QStringLiteral("13"), QStringLiteral("timeLimit"), 13);
    row("Fraglimit", QStringLiteral("11"), QStringLiteral("fragLimit"), 11);
    row("BotListBox1", QStringLiteral("Sarge"), QStringLiteral("tickedBots"),
        QStringList{QStringLiteral("Sarge")});
    row("SpinBotMin", QStringLiteral("3"), QStringLiteral("botMinPlayers"), 3);
    row("SpinBotLevel", QStringLiteral("2"), QStringLiteral("botLevel"), 2);
    // Choosing the BotRB2 radio button turns autoKickBots off.
    row("BotRB2", true, QStringLiteral("autoKickBots"), false);
    row("BotChatBox", true, QStringLiteral("botChat"), true);
    // The new map is added after init's q3dm1 and q3dm7.
    row("RotateMapListBox", QStringLiteral("q3tourney2"), QStringLiteral("rotation"),
        QStringList{QStringLiteral("q3dm1"), QStringLiteral("q3dm7"), QStringLiteral("q3tourney2")});
    row("SrvPWEdit", QStringLiteral("joinme"), QStringLiteral("serverPassword"), QStringLiteral("joinme"));
    row("SpinMaxRate", QStringLiteral("8001"), QStringLiteral("maxRate"), 8001);
    row("SpinQuad", QStringLiteral("5"), QStringLiteral("quadFactor"), 5);
    row("SpinForRespawn", QStringLiteral("17"), QStringLiteral("forceRespawn"), 17);
    row("SpinWepRespawn", QStringLiteral("19"), QStringLiteral("weaponRespawn"), 19);
    row("SpinGravity", QStringLiteral("555"), QStringLiteral("gravity"), 555);
    row("SpinSpeed", QStringLiteral("333"), QStringLiteral("speed"), 333);
    row("SpinKnockback", QStringLiteral("1111"), QStringLiteral("knockback"), 1111);
    row("PureCB", true, QStringLiteral("pure"), true);
    row("downloadsCB", false, QStringLiteral("allowDownloads"), false);
    row("faCB", true, QStringLiteral("teamAutoJoin"), true);
    row("fbCB", true, QStringLiteral("teamForceBalance"), true);
    row("avCB", false, QStringLiteral("allowVote"), false);
    row("adrCB", true, QStringLiteral("synchronousClients"), true);
    row("ecCB", true, QStringLiteral("cheats"), true);
    row("ebCB", false, QStringLiteral("banListEnabled"), false);
    row("BanListBox", QStringLiteral("10.1.2.3"), QStringLiteral("banList"),
        QStringList{QStringLiteral("10.1.2.3")});
    row("AllowRCON_CB", false, QStringLiteral("allowRcon"), false);
    row("RCONEdit", QStringLiteral("s3cret"), QStringLiteral("rconPassword"), QStringLiteral("s3cret"));
    row("Q3DirEdit", QStringLiteral("/games/q3"), QStringLiteral("quakeDir"), QStringLiteral("/games/q3"));
    row("AddCmdLine", QStringLiteral("+set g_log 0"), QStringLiteral("addCmdLine"),
        QStringLiteral("+set g_log 0"));
    // Index 0 must move both the server type text and index, so the box must start on another
    // entry.
    QTest::newRow("ServerTypeBox") << QStringLiteral("ServerTypeBox") << QVariant(0)
                                   << QVariantMap{
                                          {QStringLiteral("serverTypeText"), QStringLiteral("Listen")},
                                          {QStringLiteral("serverTypeIndex"), 0}};
}

void ServerLaunchTest::eachControlFeedsItsOwnValue()
{
    QFETCH(QString, control);
    QFETCH(QVariant, setting);
    QFETCH(QVariantMap, expected);
    const ServerLaunch* serverLaunch = m_program->windows->launch();
    // Snapshot of every launch value before the control is touched.
    const QVariantMap before = launchFields(serverLaunch->currentSettings());

    QWidget* widget = find<QWidget>(control);
    QVERIFY2(widget, qPrintable(control));
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(setting.toBool());
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(setting.toBool());
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(setting.toString());
    } else if (auto* spin = qobject_cast<SpinField*>(widget)) {
        spin->setText(setting.toString());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An int setting chooses an index; any other setting sets the box's text.
        if (setting.typeId() == QMetaType::Int)
            combo->setCurrentIndex(setting.toInt());
        else
            combo->setCurrentText(setting.toString());
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // Matches the whole item text only, so "Sarge" must appear exactly once among the bots.
        const QList<QListWidgetItem*> found = list->findItems(setting.toString(), Qt::MatchExactly);
        if (list->objectName() == QLatin1String("BotListBox1")) {
            QCOMPARE(found.size(), 1);
            found.constFirst()->setCheckState(Qt::Checked);
        } else if (list->objectName() == QLatin1String("BanListBox")) {
            // The banned list grows through its field and Add, as the user fills it.
            find<QLineEdit>(QStringLiteral("AddBanEdit"))->setText(setting.toString());
            find<QPushButton>(QStringLiteral("AddBan"))->click();
        } else {
            // Any other list, such as the rotation, gets the value as a new item.
            list->addItem(setting.toString());
        }
    } else {
        // A control of a type this test cannot set fails the row instead of passing with no
        // change.
        QFAIL(qPrintable(QStringLiteral("no way to set %1").arg(control)));
    }

    const QVariantMap after = launchFields(serverLaunch->currentSettings());
    QStringList moved;
    // Both maps come from launchFields and share the same keys, so every field is checked for a
    // change.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() != before.value(it.key()))
            moved << it.key();
    }
    // QVariantMap keeps keys sorted, and moved is built in that same order, so a row with two
    // fields compares equal in order.
    QCOMPARE(moved, expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
}

// Creates the application, runs each private slot with init and cleanup around it, and the moc
// include supplies the Q_OBJECT code for the class in this file.
QTEST_MAIN(ServerLaunchTest)
#include "tst_serverlaunch.moc"
