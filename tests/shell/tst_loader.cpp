/*
 * Drives the program's staged start-up loader against prepared settings and checks what reaches
 * each control, found by object name. Each test writes values through SettingsStore into a fresh
 * TempSettings before StartedProgram starts, waits with waitUntilLoaded, then compares control
 * states, the stage list, stage texts and message box texts. Some tests also snapshot the settings
 * file to prove that loading or switching pages writes back nothing beyond known changes. The last
 * two tests check how GameTypeBox's text and index are saved and restored.
 */
#include "ListTexts.h"
#include "MessageBoxWatcher.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
// The file as section/value -> stored text, so two versions can be compared line by line.
QMap<QString, QString> iniEntries(const QByteArray& contents)
{
    // A section line gives the bracketed text, lowercased. A line with '=' after its first
    // character gives the key 'section/name', both lowercased, and the raw text after '=' as the
    // value. Example: '[ServerSettings]' then 'Memory=1024' yields 'serversettings/memory' ->
    // '1024'. Other lines are skipped, a later duplicate key overwrites the earlier one, and keys
    // before any section start with '/'.
    QMap<QString, QString> entries;
    QString section;
    for (const QByteArray& rawLine : contents.split('\n')) {
        // Whole-line trimming also drops a value's trailing spaces; both snapshots go through it
        // alike, so they still compare fairly.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2).toLower();
        else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals > 0)
            entries.insert(section + QLatin1Char('/') + line.left(equals).trimmed().toLower(),
                           line.mid(equals + 1));
    }
    return entries;
}

} // namespace

class LoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void loadsEveryStoredSetting();
    void firstStartAfterInstallation();
    void remoteAndLocalFlags_data();
    void remoteAndLocalFlags();
    void badBotNumberSkipsRestOfPropertiesStage();
    void switchingPagesWritesNothing();
    void allowRConRestoredWithoutRestoreFlags();
    void safeTimerFiringFirstRunsTwoStagesAgain();
    void typedGameTypeSurvivesSaveAndRestart();
    void pickingTheTypedGameTypeStoresItsIndex();
};

void LoaderTest::loadsEveryStoredSetting()
{
    TempSettings settings;
    QTemporaryDir quake;
    // The expected choices list 'Zeta' after 'missionpack', so subfolders are listed without
    // regard to case.
    for (const char* folder : {"baseq3", "Zeta", "alpha", "missionpack"})
        QDir(quake.path()).mkpath(QString::fromLatin1(folder));

    SettingsStore store;
    // With RestoreFlags 2 the Startup page's stored values are loaded; the tests that leave it
    // unset see the defaults instead.
    store.WriteInt("General", "RestoreFlags", 2);
    store.WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    store.WriteValue("ProgramSettings", "MapsDir", "/srv/pictures");
    store.WriteValue("ProgramSettings", "QuakeDir", quake.path());
    store.WriteFlag("ProgramSettings", "ShowMap", false);
    store.WriteFlag("ProgramSettings", "Systray", false);
    store.WriteValue("SrvCmdLine", "CmdLine", "+set sv_fps 30");
    store.WriteValue("ServerSettings", "ServerName", "Rail Only, \"Pros\"");
    store.WriteValue("ServerSettings", "MOTD", "  be nice  ");
    store.WriteValue("ServerSettings", "GameTypeText", "Team Play - TDM");
    store.WriteInt("ServerSettings", "GameType", 3);
    store.WriteValue("ServerSettings", "ServerType", "Listen");
    // Above what the memory control holds; it comes back as 1024, and that clipped value is
    // written back.
    store.WriteInt("ServerSettings", "Memory", 2000);
    store.WriteValue("ServerSettings", "StartMap", "q3dm7");
    store.WriteInt("ServerSettings", "MaxPlayers", 12);
    store.WriteInt("ServerSettings", "TimeLimit", 15);
    store.WriteInt("ServerSettings", "FragLimit", 50);
    store.WriteFlag("ServerSettings", "PureServer", true);
    store.WriteValue("ServerSettings", "RConPW", "rc0n pw");
    store.WriteFlag("ServerSettings", "TarvoClients", true);
    store.WriteFlag("ServerSettings", "AllowRCon", false);
    store.WriteValue("MapSettings", "MapRotation", JoinList({"q3dm1", "my map", "q3dm17"}));
    // The two '1' characters sit at positions 1 and 24, the only rows expected to be checked in
    // BotListBox1.
    store.WriteValue("BotSettings", "BotList", "0100000000000000000000001");
    store.WriteInt("BotSettings", "MinBots", 3);
    store.WriteFlag("BotSettings", "AutoKick", false);
    store.WriteFlag("BotSettings", "KeepBots", true);
    store.WriteInt("BotSettings", "Botlevel", 2);
    store.WriteFlag("BotSettings", "NoBotChat", true);
    store.WriteValue("AdvancedSettings", "Password", "join me");
    store.WriteInt("AdvancedSettings", "MaxRate", 25000);
    store.WriteInt("AdvancedSettings", "QuadFactor", 4);
    store.WriteInt("AdvancedSettings", "ForceRespawn", 10);
    store.WriteInt("AdvancedSettings", "WeaponRespawn", 2);
    store.WriteInt("AdvancedSettings", "Gravity", 600);
    store.WriteInt("AdvancedSettings", "Speed", 400);
    store.WriteInt("AdvancedSettings", "Knockback", 900);
    // Stored off while PureServer is on; after loading, PS is written back as '1'.
    store.WriteFlag("AdvancedSettings", "PS", false);
    for (const char* on : {"CD", "FA", "FB", "ADR", "EC"})
        store.WriteFlag("AdvancedSettings", on, true);
    for (const char* off : {"downloads", "AV", "EB"})
        store.WriteFlag("AdvancedSettings", off, false);
    store.WriteValue("AdvancedSettings", "BanIPList", JoinList({"10.0.0.1", "10.0.0.2"}));
    store.WriteFlag("ServerTools", "RemoteHost", true);
    store.WriteFlag("ServerTools", "LocalHost", false);
    store.WriteValue("ServerTools", "RemoteHostAddress", "game.example.org");
    store.WriteInt("ServerTools", "LPBRemotePort", 27961);
    store.WriteInt("ServerTools", "LPBMinPing", 50);
    store.WriteInt("ServerTools", "LPBCheckRate", 5);
    store.WriteValue("ServerTools", "LPBMsg1", "Hey ");
    store.WriteValue("ServerTools", "LPBMsg2", " ^1bye");
    store.WriteValue("ServerTools", "LPBRCon", "kick3r");
    store.WriteFlag("ServerTools", "LPBMsg", false);
    store.WriteFlag("ServerTools", "KickLPB", false);
    store.WriteFlag("ServerTools", "BanIP", true);
    store.WriteFlag("ServerTools", "LogLPBs", false);
    store.WriteInt("ServerTools", "LPBPort2", 27962);
    store.WriteInt("ServerTools", "LPBPort3", 27963);
    store.WriteInt("ServerTools", "LPBPort4", 27964);
    // Snapshot of the file before the program runs, for the write-back check at the end.
    const QByteArray before = settings.fileContents();
    // None of the three secrets appears verbatim in the file, though each loads back unchanged
    // into its edit below.
    QVERIFY(!before.contains("rc0n pw") && !before.contains("join me") && !before.contains("kick3r"));

    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    // No box is expected when every setting is present.
    QCOMPARE(boxes.texts(), QStringList());
    // Every stage including 20 is reported here, while a first start reports no 20.
    QCOMPARE(program.stages(), (QList<int>{10, 20, 40, 60, 80, 100}));
    QVERIFY(program.ticksAddOne());
    QVERIFY(!program.windows->opening()->isVisible());

    // Each helper finds a control by object name; QAbstractButton covers both the check boxes and
    // the radio buttons read below.
    auto text = [&](const char* name) { return program.find<QLineEdit>(name)->text(); };
    auto spin = [&](const char* name) { return program.find<SpinField>(name)->value(); };
    auto checked = [&](const char* name) { return program.find<QAbstractButton>(name)->isChecked(); };
    QCOMPARE(text("Q3DirEdit"), quake.path());
    QCOMPARE(text("Q3Maps"), QString("/srv/pictures"));
    QVERIFY(!checked("MapPrevCB"));
    QVERIFY(!checked("SystrayCB"));
    QCOMPARE(text("AddCmdLine"), QString("+set sv_fps 30"));
    QCOMPARE(text("ServerNameEdit"), QString("Rail Only, \"Pros\""));
    QCOMPARE(text("MotdEdit"), QString("  be nice  "));
    QCOMPARE(program.find<QComboBox>("GameTypeBox")->currentText(), QString("Team Play - TDM"));
    // GameTypeText and GameType 3 agree here, so both the text and the index are checked.
    QCOMPARE(program.find<QComboBox>("GameTypeBox")->currentIndex(), 3);
    QCOMPARE(program.find<QComboBox>("ServerTypeBox")->currentText(), QString("Listen"));
    QCOMPARE(spin("memtouse"), 1024);
    QCOMPARE(program.find<QComboBox>("StartMapBox")->currentText(), QString("q3dm7"));
    QCOMPARE(spin("MaxPlayers"), 12);
    QCOMPARE(spin("TimeLimit"), 15);
    QCOMPARE(spin("Fraglimit"), 50);
    QVERIFY(checked("PureCB"));
    QCOMPARE(text("RCONEdit"), QString("rc0n pw"));
    QVERIFY(checked("TarvoClientCheckBox"));
    QVERIFY(!checked("AllowRCON_CB"));
    QCOMPARE(listTexts(program.find<QListWidget>("RotateMapListBox")),
             (QStringList{"q3dm1", "my map", "q3dm17"}));
    auto* bots = program.find<QListWidget>("BotListBox1");
    for (int row = 0; row < bots->count(); ++row)
        QCOMPARE(bots->item(row)->checkState() == Qt::Checked, row == 1 || row == 24);
    QCOMPARE(spin("SpinBotMin"), 3);
    // AutoKick off with KeepBots on selects BotRB2; a first start selects BotRB1 instead.
    QVERIFY(!checked("BotRB1"));
    QVERIFY(checked("BotRB2"));
    QCOMPARE(spin("SpinBotLevel"), 2);
    QVERIFY(checked("BotChatBox"));
    QCOMPARE(text("SrvPWEdit"), QString("join me"));
    QCOMPARE(spin("SpinMaxRate"), 25000);
    QCOMPARE(spin("SpinQuad"), 4);
    QCOMPARE(spin("SpinForRespawn"), 10);
    QCOMPARE(spin("SpinWepRespawn"), 2);
    QCOMPARE(spin("SpinGravity"), 600);
    QCOMPARE(spin("SpinSpeed"), 400);
    QCOMPARE(spin("SpinKnockback"), 900);
    for (const char* on : {"ConDB", "faCB", "fbCB", "adrCB", "ecCB"})
        QVERIFY2(checked(on), on);
    for (const char* off : {"downloadsCB", "avCB", "ebCB"})
        QVERIFY2(!checked(off), off);
    QCOMPARE(listTexts(program.find<QListWidget>("BanListBox")), (QStringList{"10.0.0.1", "10.0.0.2"}));
    QVERIFY(checked("LPBRadio2"));
    QVERIFY(!checked("LPBRadio1"));
    QCOMPARE(text("LPBServerEdit"), QString("game.example.org"));
    // RemoteHost on with LocalHost off leaves the address edit enabled.
    QVERIFY(program.find<QLineEdit>("LPBServerEdit")->isEnabled());
    QCOMPARE(spin("LPBPortSpin"), 27961);
    QCOMPARE(spin("SpinMinPing"), 50);
    QCOMPARE(spin("SpinCheckLPB"), 5);
    QCOMPARE(text("msg1"), QString("Hey "));
    QCOMPARE(text("msg2"), QString(" ^1bye"));
    QCOMPARE(text("LPBRcon"), QString("kick3r"));
    QVERIFY(!checked("LPBMsg"));
    QVERIFY(!checked("KickCB"));
    QVERIFY(checked("BanIPCB"));
    QVERIFY(!checked("LogLPBsCB"));
    QCOMPARE(spin("LPBPort2"), 27962);
    QCOMPARE(spin("LPBPort3"), 27963);
    QCOMPARE(spin("LPBPort4"), 27964);
    // The choices of the game directory: the path from its second folder on, then its subfolders.
    auto* gameDir = program.find<QComboBox>("GameDirCombo");
    QCOMPARE(gameDir->currentText(), QString("baseq3"));
    // For a root of '/tmp/abc' the split gives 'tmp' and 'abc', and mid(1) keeps 'abc', followed
    // by the four subfolders.
    QStringList expectedChoices = quake.path().split('/', Qt::SkipEmptyParts).mid(1);
    expectedChoices << "alpha"
                    << "baseq3"
                    << "missionpack"
                    << "Zeta";
    QStringList choices;
    for (int i = 0; i < gameDir->count(); ++i)
        choices << gameDir->itemText(i);
    // Only the last entries are compared, as many as expected, so anything the combo lists before
    // them doesn't affect the check.
    QCOMPARE(choices.mid(choices.size() - expectedChoices.size()), expectedChoices);

    // Loading wrote back only what the controls changed: the clipped memory and PS after PureServer.
    QMap<QString, QString> changed = iniEntries(settings.fileContents());
    const QMap<QString, QString> original = iniEntries(before);
    // take removes each expected change from the new snapshot, so the loop below sees only the
    // remaining keys.
    QCOMPARE(changed.take("serversettings/memory"), QString("1024"));
    QCOMPARE(changed.take("advancedsettings/ps"), QString("1"));
    QMap<QString, QString> unchanged = original;
    unchanged.remove("serversettings/memory");
    unchanged.remove("advancedsettings/ps");
    QStringList differing;
    // Keys from both maps are walked, so an entry added or dropped by loading counts as well as a
    // changed value; each differing key is listed once.
    for (const QString& key : changed.keys() + unchanged.keys()) {
        if (changed.value(key) != unchanged.value(key) && !differing.contains(key))
            differing << key;
    }
    QCOMPARE(differing, QStringList());
}

// With an empty store, one box asks for the maps directory and stage 20 is not reported. The
// defaults fill the controls, and RestoreFlags is left unwritten.
void LoaderTest::firstStartAfterInstallation()
{
    TempSettings settings;
    MessageBoxWatcher boxes;
    StartedProgram program;
    QStringList stageTexts;
    // Connected before waiting so every stage text from the start is recorded.
    QObject::connect(program.windows->opening(), &TOpeningForm::stageTextChanged,
                     [&](const QString& text) { stageTexts << text; });
    QVERIFY(program.waitUntilLoaded());
    QCOMPARE(boxes.texts(),
             QStringList{"Please select your Quake 3 Maps Directory in Settings | Properties."});
    QCOMPARE(program.stages(), (QList<int>{10, 40, 60, 80, 100}));
    QVERIFY(program.ticksAddOne());
    QVERIFY(stageTexts.contains("Initlizing Registry..."));
    // It stays until the next stage replaces it.
    QCOMPARE(stageTexts.mid(0, 5),
             (QStringList{"Loading Properties...", "Loading Properties...Bot Info...", "Loading Startup...",
                          "Initlizing Registry...", "Loading Maps..."}));
    QCOMPARE(program.find<QLineEdit>("Q3Maps")->text(), QString("./Maps"));
    QCOMPARE(program.find<QLineEdit>("ServerNameEdit")->text(), QString("Tarvo - Beastly Server"));
    QCOMPARE(program.find<SpinField>("memtouse")->value(), 56);
    QVERIFY(program.find<QRadioButton>("BotRB1")->isChecked());
    QVERIFY(!program.find<QRadioButton>("BotRB2")->isChecked());
    QVERIFY(!program.find<QCheckBox>("BotChatBox")->isChecked());
    // Loading alone doesn't create RestoreFlags; SaveSettings1Click sets it to 2, as
    // typedGameTypeSurvivesSaveAndRestart shows.
    QCOMPARE(SettingsStore().ReadValue("General", "RestoreFlags", "absent"), QString("absent"));
}

// Both flags get the same stored value, and the rows check how the loader settles the conflict.
void LoaderTest::remoteAndLocalFlags_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("remoteOn");
    QTest::addColumn<bool>("localOn");
    QTest::addColumn<bool>("addressEnabled");
    // With "1" for both, remote wins, local is cleared and the address edit shows the stored
    // address.
    QTest::newRow("both on") << "1" << true << false << true;
    // With "0" for both, neither radio is on, and the address edit is disabled and empty despite
    // the stored address.
    QTest::newRow("both off") << "0" << false << false << false;
}

void LoaderTest::remoteAndLocalFlags()
{
    QFETCH(QString, stored);
    QFETCH(bool, remoteOn);
    QFETCH(bool, localOn);
    QFETCH(bool, addressEnabled);
    TempSettings settings;
    SettingsStore store;
    store.WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    store.WriteValue("ServerTools", "RemoteHost", stored);
    store.WriteValue("ServerTools", "LocalHost", stored);
    store.WriteValue("ServerTools", "RemoteHostAddress", "10.1.2.3");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    QCOMPARE(program.find<QRadioButton>("LPBRadio2")->isChecked(), remoteOn);
    QCOMPARE(program.find<QRadioButton>("LPBRadio1")->isChecked(), localOn);
    auto* address = program.find<QLineEdit>("LPBServerEdit");
    QCOMPARE(address->isEnabled(), addressEnabled);
    QCOMPARE(address->text(), addressEnabled ? QString("10.1.2.3") : QString());
    // When remote wins, the loader also rewrites LocalHost as '0' in the store.
    if (remoteOn)
        QCOMPARE(store.ReadValue("ServerTools", "LocalHost", {}), QString("0"));
}

// A MinBots that isn't a number raises one box and ends the Properties stage there. NoBotChat and
// CmdLine, read later in that stage, stay unloaded, while LPBMinPing from a later stage still
// arrives.
void LoaderTest::badBotNumberSkipsRestOfPropertiesStage()
{
    TempSettings settings;
    SettingsStore store;
    store.WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    store.WriteValue("BotSettings", "MinBots", "three");
    store.WriteFlag("BotSettings", "NoBotChat", true);
    store.WriteValue("SrvCmdLine", "CmdLine", "+set g_log 0");
    store.WriteInt("ServerTools", "LPBMinPing", 77);
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    QCOMPARE(boxes.texts(), QStringList{"'three' is not a valid integer value"});
    // The rest of that stage is skipped; the later stages still run.
    QVERIFY(!program.find<QCheckBox>("BotChatBox")->isChecked());
    QCOMPARE(program.find<QLineEdit>("AddCmdLine")->text(), QString());
    QCOMPARE(program.find<SpinField>("SpinMinPing")->value(), 77);
}

// Visiting every notebook page must leave the settings file byte for byte as it was after loading.
void LoaderTest::switchingPagesWritesNothing()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    const QByteArray before = settings.fileContents();
    auto* notebook = program.find<QTabWidget>("TabbedNotebook1");
    QStringList captions;
    for (int page = 0; page < notebook->count(); ++page) {
        captions << notebook->tabText(page);
        notebook->setCurrentIndex(page);
        // A short wait lets queued page-change handling run before the next switch and the final
        // comparison.
        QTest::qWait(5);
    }
    QCOMPARE(captions, (QStringList{"Startup", "Map Rotation", "Advanced", "Remote Access", "LPB Kicker",
                                    "Enhanced Console", "Servers"}));
    QCOMPARE(settings.fileContents(), before);
}

// Stage RemAccess reads it whatever RestoreFlags holds, unlike the Startup page's values.
void LoaderTest::allowRConRestoredWithoutRestoreFlags()
{
    TempSettings settings;
    SettingsStore store;
    store.WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    store.WriteFlag("ServerSettings", "AllowRCon", false);
    store.WriteValue("ServerSettings", "ServerName", "Not loaded");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    QVERIFY(!program.find<QCheckBox>("AllowRCON_CB")->isChecked());
    // The default name shows that the Startup values were skipped without RestoreFlags.
    QCOMPARE(program.find<QLineEdit>("ServerNameEdit")->text(), QString("Tarvo - Beastly Server"));
    // Loading neither rewrites AllowRCon nor creates RestoreFlags.
    QCOMPARE(store.ReadValue("ServerSettings", "AllowRCon", {}), QString("0"));
    QCOMPARE(store.ReadValue("General", "RestoreFlags", "absent"), QString("absent"));
}

// When the event loop is held up past two seconds, SafeTimer comes before HideTimer: stages
// Properties and Startup run once more and the game directory names arrive a second time.
void LoaderTest::safeTimerFiringFirstRunsTwoStagesAgain()
{
    TempSettings settings;
    QTemporaryDir quake;
    for (const char* folder : {"baseq3", "mymod"})
        QVERIFY(QDir(quake.path()).mkpath(QString::fromLatin1(folder)));
    SettingsStore store;
    // RestoreFlags 2 makes the Startup stage load ServerName, which the second run must load
    // again.
    store.WriteInt("General", "RestoreFlags", 2);
    store.WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    store.WriteValue("ProgramSettings", "QuakeDir", quake.path());
    store.WriteValue("ServerSettings", "ServerName", "Stored name");

    StartedProgram program;
    TOpeningForm* opening = program.windows->opening();
    // HideTimer held back: SafeTimer is first to come due.
    QTimer* hide = opening->timer("HideTimer");
    // Stopped before the event loop runs, so it can't end loading before SafeTimer fires.
    hide->stop();
    QStringList stageTexts;
    // Connected before waiting so both rounds of stage texts are counted.
    QObject::connect(opening, &TOpeningForm::stageTextChanged,
                     [&](const QString& text) { stageTexts << text; });
    int safeTicks = 0;
    // Typed after the first load: the second Startup stage loads the stored name over it.
    QObject::connect(opening->timer("SafeTimer"), &QTimer::timeout, [&] {
        // Acts on the first SafeTimer tick only.
        if (++safeTicks > 1)
            return;
        program.find<QLineEdit>("ServerNameEdit")->setText("Typed meanwhile");
        // The store holds 'Stored name' when the second Startup stage reads it, so the typed text
        // must be overwritten.
        SettingsStore().WriteValue("ServerSettings", "ServerName", "Stored name");
    });
    // Waits up to five seconds for SafeTimer, then one more second for the second Startup stage
    // text.
    QVERIFY(QTest::qWaitFor([&] { return safeTicks >= 1; }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return stageTexts.count("Loading Startup...") == 2; }, 1000));
    QCOMPARE(stageTexts.count("Loading Properties..."), 2);
    QCOMPARE(program.find<QLineEdit>("ServerNameEdit")->text(), QString("Stored name"));

    auto* gameDirs = program.find<QComboBox>("GameDirCombo");
    QStringList names;
    for (int i = 0; i < gameDirs->count(); ++i)
        names << gameDirs->itemText(i);
    // Each game folder is added once per Properties run, so it appears twice here.
    QCOMPARE(names.count("mymod"), 2);
    QCOMPARE(names.count("baseq3"), 2);

    // Restarting HideTimer with no delay lets loading finish; afterwards SafeTimer must not be
    // left running.
    hide->start(0);
    QVERIFY(program.waitUntilLoaded());
    QVERIFY(!opening->timer("SafeTimer")->isActive());
}

// A game type typed rather than picked is stored with index -1 and comes back as typed.
void LoaderTest::typedGameTypeSurvivesSaveAndRestart()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    const QString typed = "Rocket Arena";
    {
        // The first program lives only in this block, so it is gone before the second one starts
        // from the saved store.
        StartedProgram program;
        QVERIFY(program.waitUntilLoaded());
        auto* gameType = program.find<QComboBox>("GameTypeBox");
        // selectAll makes the typed keys replace the current text instead of adding to it.
        gameType->lineEdit()->selectAll();
        QTest::keyClicks(gameType->lineEdit(), typed);
        QCOMPARE(gameType->currentIndex(), -1);
        // Calls the save slot by name; it also writes RestoreFlags 2, which lets the next start
        // restore the game type.
        QVERIFY(QMetaObject::invokeMethod(program.main(), "SaveSettings1Click"));
        QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameTypeText", {}), typed);
        QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameType", {}), QString("-1"));
        QCOMPARE(SettingsStore().ReadValue("General", "RestoreFlags", {}), QString("2"));
    }
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    auto* gameType = program.find<QComboBox>("GameTypeBox");
    // The text comes back from GameTypeText even though the index is -1.
    QCOMPARE(gameType->currentText(), typed);
    QCOMPARE(gameType->currentIndex(), -1);
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameTypeText", {}), typed);
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameType", {}), QString("-1"));
}

// Typing an item's text stores -1; picking that item then changes only the index, which must be
// stored too, or the launch and the store disagree.
void LoaderTest::pickingTheTypedGameTypeStoresItsIndex()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    auto* gameType = program.find<QComboBox>("GameTypeBox");
    gameType->lineEdit()->selectAll();
    // The same text as item 1, yet typing leaves the index at -1, and -1 is stored at once without
    // a save.
    QTest::keyClicks(gameType->lineEdit(), "Tourney - 1v1");
    QCOMPARE(gameType->currentIndex(), -1);
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameType", {}), QString("-1"));

    gameType->showPopup();
    QAbstractItemView* list = gameType->view();
    // Waits for the popup to be shown so that visualRect gives the row's real place.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect item = list->visualRect(list->model()->index(1, 0));
    // Clicks the centre of row 1, which picks it as a user would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(gameType->currentIndex(), 1);
    QCOMPARE(gameType->currentText(), QString("Tourney - 1v1"));
    // The store now holds index 1 next to the unchanged text.
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameType", {}), QString("1"));
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "GameTypeText", {}), QString("Tourney - 1v1"));
}

QTEST_MAIN(LoaderTest)
#include "tst_loader.moc"
