/*
 * Drives the running Tarvo shell from the outside and checks what a user would see: window titles,
 * menu and toolbar states, the Properties, Command Line and About dialogs, Restore Defaults, the
 * status line, centring and minimizing to the notification area. Each test builds a TempSettings
 * first, optionally seeds settings through SettingsStore, then starts the program with
 * StartedProgram and waits for it to load. Settings are read back through fresh SettingsStore
 * objects to see what the program stored. MessageBoxWatcher is created before the action under
 * test so that it collects the texts of the boxes that action raises.
 */
#include "MessageBoxWatcher.h"
#include "NamedControl.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "settings/store/SettingsStore.h"
#include "shell/TAboutForm.h"
#include "shell/TCmdLineForm.h"
#include "shell/TPropForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {
// The ten sections the Restore Defaults tests track. The order matters: presentSections returns
// hits in this order, and restoreDefaults compares that list directly against a copy of this one
// with entries removed.
const QStringList kAllSections = {"General",        "ProgramSettings", "SrvCmdLine",       "AutoSave",
                                  "PlayerSettings", "BotSettings",     "AdvancedSettings", "MapSettings",
                                  "ServerSettings", "ServerTools"};

// Writes a "Marker" key into every tracked section, holding the section's own name, so
// presentSections can later tell which sections survived. InstallDir is written too, as most tests
// do before starting the program; minimizeToTrayAndRestore skips it and expects the
// installation-folder box at startup.
void fillEverySection()
{
    SettingsStore store;
    for (const QString& section : kAllSections)
        store.WriteValue(section, "Marker", section);
    store.WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
}

// Returns the tracked sections whose Marker still reads back as the section's own name. A missing
// key yields the empty default and never matches, so a deleted section drops out. For example,
// after only MapSettings is removed, the result has nine entries, in kAllSections order.
QStringList presentSections()
{
    QStringList present;
    for (const QString& section : kAllSections) {
        if (SettingsStore().ReadValue(section, "Marker", QString()) == section)
            present << section;
    }
    return present;
}

// A stand-in for the program that Restore Defaults starts: it leaves a mark that it ran.
QString writeRestartScript(const QTemporaryDir& dir)
{
    // The script is written into the scratch folder it receives, so the "restarted" mark is
    // created inside that same folder.
    const QString script = dir.filePath("restart.sh");
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    // The path is single-quoted in the script so that a temporary folder containing spaces still
    // works with touch.
    file.write(QString("#!/bin/sh\ntouch '%1'\n").arg(dir.filePath("restarted")).toUtf8());
    file.close();
    // The owner execute bit lets the program run the script directly through its shebang line.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}
} // namespace

// QTest runs the private slots in declaration order. Each slot ending in _data supplies rows to
// the test of the same name without that suffix.
class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void windowsAndCaptions();
    void menuAndToolbarStates();
    void restoreDefaults_data();
    void restoreDefaults();
    void restoreDefaultsKeepsRunningWhenRestartFails();
    void saveSettingsWritesStartupValues();
    void propertiesOkAndCancel();
    void propertiesBrowseRefusesAMissingPath_data();
    void propertiesBrowseRefusesAMissingPath();
    void commandLineOkAndTypingLimit();
    void aboutWebPageFailureMessage();
    void aboutWebLineOpensOnlyOnAClick_data();
    void aboutWebLineOpensOnlyOnAClick();
    void aboutInGameLineKeepsItsTwoBlanks();
    void statusLineSurvivesMenuHover();
    void mainWindowIsCentred();
    void minimizeWithoutTrayStaysMinimized();
    void minimizeToTrayAndRestore();
};

// Checks every window's caption. It then checks that the three dialogs start hidden and stay on
// top, and that a dialog reopened by another route still holds unsaved typing.
void MainWindowTest::windowsAndCaptions()
{
    TempSettings settings;
    fillEverySection();
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    QCOMPARE(program.main()->windowTitle(), QString("Tarvo Server v2.5B Standard Edition"));
    QCOMPARE(program.windows->properties()->windowTitle(), QString("Properties"));
    QCOMPARE(program.windows->about()->windowTitle(), QString("About"));
    QCOMPARE(program.windows->opening()->windowTitle(), QString("Tarvo  v2.5 - More Beastlier than Ever!!!"));
    QCOMPARE(program.windows->commandLine()->windowTitle(), QString("Command Line"));
    QCOMPARE(static_cast<QWidget*>(program.windows->form7())->windowTitle(), QString("Command Line"));
    // The opening window is left out of this loop, so its visibility and flags are not checked
    // here.
    for (QWidget* dialog : {static_cast<QWidget*>(program.windows->properties()),
                            static_cast<QWidget*>(program.windows->about()),
                            static_cast<QWidget*>(program.windows->commandLine())}) {
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    }
    // Dialogs open without blocking and hide on close, keeping what was typed.
    program.main()->findChild<QAction*>("Properties1")->trigger();
    QVERIFY(program.windows->properties()->isVisible());
    program.find<QLineEdit>("Q3DirEdit")->setText("/typed/but/not/saved");
    program.windows->properties()->close();
    QVERIFY(!program.windows->properties()->isVisible());
    // The Properties tool button reopens the same form instance as the Properties1 menu action, so
    // the typed text must still be there.
    program.main()->toolButton("ToolButton5")->click();
    QVERIFY(program.windows->properties()->isVisible());
    QCOMPARE(program.find<QLineEdit>("Q3DirEdit")->text(), QString("/typed/but/not/saved"));
    // The "absent" default proves that closing the dialog wrote nothing; an empty stored value
    // would not match it.
    QCOMPARE(SettingsStore().ReadValue("ProgramSettings", "QuakeDir", "absent"), QString("absent"));
    // The seventh notebook page must hold exactly one label, the notice compared below.
    auto* servers = program.find<QTabWidget>("TabbedNotebook1")->widget(6);
    const QList<QLabel*> notices = servers->findChildren<QLabel*>();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first()->text(),
             QString("For now, this page will be unavaliable until Tarvo Enterprise Server v3.0"));
}

// With no document open, Save, Generate, Open and the second tool button are disabled, while
// Properties and Launch are enabled.
void MainWindowTest::menuAndToolbarStates()
{
    TempSettings settings;
    fillEverySection();
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    auto action = [&](const char* name) { return program.main()->findChild<QAction*>(name); };
    QVERIFY(!action("SaveSettings1")->isEnabled());
    QVERIFY(!program.main()->findChild<QMenu*>("Generate1")->isEnabled());
    QVERIFY(!program.main()->toolButton("ToolButton2")->isEnabled());
    QVERIFY(!program.main()->toolButton("ToolButton1")->isEnabled());
    QVERIFY(program.main()->toolButton("ToolButton5")->isEnabled());
    QVERIFY(program.main()->toolButton("ToolButton7")->isEnabled());
    QCOMPARE(program.main()->toolButton("ToolButton7")->toolTip(), QString("Launch Quake 3 Server"));
    QCOMPARE(program.main()->toolButton("ToolButton2")->toolTip(), QString("Open"));
    QCOMPARE(program.main()->toolButton("ToolButton5")->toolTip(), QString("Properties..."));
    // The second button has no tool tip at all, not even its action's name.
    QCOMPARE(program.main()->toolButton("ToolButton1")->toolTip(), QString());
    QCOMPARE(action("Exit1")->text(), QString("E&xit"));
    // Revert Settings and Open... can be chosen and change nothing, the status line included.
    const QByteArray before = settings.fileContents();
    action("RevertSettings1")->trigger();
    action("Open1")->trigger();
    // A short wait lets any queued work from the two actions run before the file and the status
    // line are checked.
    QTest::qWait(20);
    QCOMPARE(settings.fileContents(), before);
    QCOMPARE(program.main()->statusText(), QString("Tarvo Loaded Successfully."));
    QVERIFY(program.main()->isVisible());
}

// Each row names the page to select, whether "To all Tarvo values" is used instead of "To this
// page only", and which tracked sections must be gone afterwards. The all-pages row still selects
// a page, to show the choice ignores it. It spares General, ProgramSettings, SrvCmdLine, AutoSave
// and PlayerSettings.
void MainWindowTest::restoreDefaults_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("allPages");
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("Startup") << "Startup" << false << QStringList{"ServerSettings", "BotSettings"};
    QTest::newRow("Map Rotation") << "Map Rotation" << false << QStringList{"MapSettings"};
    QTest::newRow("Advanced") << "Advanced" << false << QStringList{"AdvancedSettings"};
    QTest::newRow("Remote Access") << "Remote Access" << false << QStringList{};
    QTest::newRow("LPB Kicker") << "LPB Kicker" << false << QStringList{"ServerTools"};
    QTest::newRow("Enhanced Console") << "Enhanced Console" << false << QStringList{};
    QTest::newRow("Servers") << "Servers" << false << QStringList{};
    QTest::newRow("all pages") << "Remote Access" << true
                               << QStringList{"BotSettings", "AdvancedSettings", "MapSettings",
                                              "ServerSettings", "ServerTools"};
}

// Selects a page and triggers Restore Defaults. It then expects exactly one confirmation box, the
// listed sections deleted, the restart script run and the main window hidden.
void MainWindowTest::restoreDefaults()
{
    QFETCH(QString, caption);
    QFETCH(bool, allPages);
    QFETCH(QStringList, deleted);
    TempSettings settings;
    fillEverySection();
    // Declared before program, so it is destroyed after it; the restart script writes its mark
    // into this folder.
    QTemporaryDir scratch;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    // The restart target must be set before the action fires, because the action starts that
    // program after deleting sections.
    program.main()->setRestartProgram(writeRestartScript(scratch));
    program.main()->selectPage(caption);
    QCOMPARE(program.main()->activePageCaption(), caption);

    MessageBoxWatcher boxes;
    program.main()->findChild<QAction*>(allPages ? "ToAllTarvoValues1" : "Tothispageonly1")->trigger();
    QCOMPARE(boxes.texts(), QStringList{"Click OK to reload Tarvo Server."});
    // Worked example for the Startup row: removing ServerSettings and BotSettings from the ten
    // leaves eight sections. They are General, ProgramSettings, SrvCmdLine, AutoSave,
    // PlayerSettings, AdvancedSettings, MapSettings and ServerTools.
    QStringList kept = kAllSections;
    for (const QString& section : deleted)
        kept.removeAll(section);
    QCOMPARE(presentSections(), kept);
    // The restart runs as a separate process, so the test polls for its mark for up to five
    // seconds. It then allows one more second for the window to hide.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(scratch.filePath("restarted")); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return !program.main()->isVisible(); }, 1000));
}

// When the restart target cannot be started, a second box reports it and the window stays open.
// The page's section is still deleted.
void MainWindowTest::restoreDefaultsKeepsRunningWhenRestartFails()
{
    TempSettings settings;
    fillEverySection();
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    // A path under the settings folder that nothing creates, so starting it must fail.
    program.main()->setRestartProgram(settings.path() + "/no-such-program");
    program.main()->selectPage("Advanced");
    MessageBoxWatcher boxes;
    program.main()->findChild<QAction*>("Tothispageonly1")->trigger();
    QVERIFY(boxes.waitForBoxes(2));
    QCOMPARE(boxes.texts().first(), QString("Click OK to reload Tarvo Server."));
    QVERIFY(boxes.texts().at(1).contains("could not be started again"));
    // Gives a pending hide time to happen, so the visibility check below would catch one.
    QTest::qWait(20);
    QVERIFY(program.main()->isVisible());
    QVERIFY(!presentSections().contains("AdvancedSettings"));
}

// Deleting ServerSettings after loading means the values read back below can only come from the
// window's own startup values. They cannot be leftovers in the file.
void MainWindowTest::saveSettingsWritesStartupValues()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    SettingsStore().DeleteSection("ServerSettings");
    // Save Settings is disabled in the menu, so its slot is called by name. invokeMethod returns
    // false, failing the test, if no such invokable method exists.
    QVERIFY(QMetaObject::invokeMethod(program.main(), "SaveSettings1Click"));
    SettingsStore store;
    QCOMPARE(store.ReadValue("ServerSettings", "ServerName", {}), QString("Tarvo - Beastly Server"));
    QCOMPARE(store.ReadValue("ServerSettings", "GameTypeText", {}), QString("Free for All - DM"));
    QCOMPARE(store.ReadValue("ServerSettings", "GameType", {}), QString("2"));
    QCOMPARE(store.ReadValue("ServerSettings", "ServerType", {}), QString("Dedicated"));
    QCOMPARE(store.ReadValue("ServerSettings", "Memory", {}), QString("56"));
    QCOMPARE(store.ReadValue("ServerSettings", "StartMap", {}), QString("<none>"));
    QCOMPARE(store.ReadValue("ServerSettings", "MaxPlayers", {}), QString("32"));
    QCOMPARE(store.ReadValue("ServerSettings", "TimeLimit", {}), QString("0"));
    QCOMPARE(store.ReadValue("ServerSettings", "FragLimit", {}), QString("20"));
    QCOMPARE(store.ReadValue("ServerSettings", "PureServer", {}), QString("0"));
    // The "absent" default coming back as an empty string proves the key was written with an empty
    // value rather than skipped.
    QCOMPARE(store.ReadValue("ServerSettings", "RConPW", "absent"), QString());
    QCOMPARE(store.ReadValue("ServerSettings", "TarvoClients", {}), QString("0"));
    QCOMPARE(store.ReadValue("General", "RestoreFlags", {}), QString("2"));
    QCOMPARE(program.main()->statusText(), QString("Settings Saved!"));
}

// An empty probe list gives the form no installed game to propose. Button2 hides the form without
// storing anything, while Button1 stores the fields and sets the form's status to "Settings
// Saved!".
void MainWindowTest::propertiesOkAndCancel()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    // No installed game to propose: the status line starts empty.
    StartedProgram program(std::make_unique<KnownGameProbe>(QStringList{}));
    QVERIFY(program.waitUntilLoaded());
    TPropForm* properties = program.windows->properties();
    QWidget* form = properties;
    properties->show();
    QCOMPARE(properties->statusText(), QString());
    control<QLineEdit>(form, QStringLiteral("Q3DirEdit"))->setText("/games/q3");
    QTest::mouseClick(control<QPushButton>(form, QStringLiteral("Button2")), Qt::LeftButton);
    QVERIFY(!properties->isVisible());
    QCOMPARE(SettingsStore().ReadValue("ProgramSettings", "QuakeDir", "absent"), QString("absent"));

    properties->show();
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Q3DirEdit"))->text(), QString("/games/q3"));
    control<QLineEdit>(form, QStringLiteral("Q3Maps"))->setText("/games/pictures");
    // The click toggles the map preview box, and the stored "0" after Ok shows it was ticked
    // before.
    QTest::mouseClick(control<QCheckBox>(form, QStringLiteral("MapPrevCB")), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(!properties->isVisible());
    SettingsStore store;
    QCOMPARE(store.ReadValue("ProgramSettings", "QuakeDir", {}), QString("/games/q3"));
    QCOMPARE(store.ReadValue("ProgramSettings", "ShowMap", {}), QString("0"));
    QCOMPARE(store.ReadValue("ProgramSettings", "Systray", {}), QString("1"));
    QCOMPARE(store.ReadValue("ProgramSettings", "AutoRestart", {}), QString("0"));
    QCOMPARE(store.ReadValue("ProgramSettings", "MapsDir", {}), QString("/games/pictures"));
    properties->show();
    QCOMPARE(properties->statusText(), QString("Settings Saved!"));

    // Browsing puts the folder of the chosen file, without a trailing separator.
    QTemporaryDir quake;
    // Named with a trailing underscore only to avoid clashing with the StartedProgram above. An
    // empty file is enough for the dialog to select.
    QFile program_(quake.filePath("ioq3ded"));
    QVERIFY(program_.open(QIODevice::WriteOnly));
    program_.close();
    QTest::mouseClick(control<QToolButton>(form, QStringLiteral("SpeedButton1")), Qt::LeftButton);
    QVERIFY(properties->openDialog()->isVisible());
    properties->openDialog()->selectFile(quake.filePath("ioq3ded"));
    // accept is a QDialog slot, so the dialog closes as if the user had confirmed the selection.
    QMetaObject::invokeMethod(properties->openDialog(), "accept");
    // QTemporaryDir::path() has no trailing separator, which is the form the field must show.
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Q3DirEdit"))->text(), quake.path());
}

// Paths in both columns are relative to a temporary root that holds game/ioq3ded. When a row is
// refused, the field keeps its earlier text, so the folder column is unused there.
void MainWindowTest::propertiesBrowseRefusesAMissingPath_data()
{
    QTest::addColumn<QString>("typed");  // under a temporary folder
    QTest::addColumn<QString>("folder"); // what the field then shows, under that folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("file in a missing folder") << "missing/quake3.exe"
                                              << "" << true;
    QTest::newRow("missing folder under a missing folder") << "gone/missing/ioq3ded"
                                                           << "" << true;
    // The chosen name need not exist; its folder must.
    QTest::newRow("missing file in an existing folder") << "quake3.exe"
                                                        << "." << false;
    QTest::newRow("existing file") << "game/ioq3ded"
                                   << "game" << false;
}

void MainWindowTest::propertiesBrowseRefusesAMissingPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(bool, refused);
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("game"));
    QFile engine(root.filePath("game/ioq3ded"));
    QVERIFY(engine.open(QIODevice::WriteOnly));
    engine.close();
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    TPropForm* properties = program.windows->properties();
    QWidget* form = properties;
    properties->show();
    // A known value that a refused choice must leave untouched.
    control<QLineEdit>(form, QStringLiteral("Q3DirEdit"))->setText("/kept/as/typed");
    MessageBoxWatcher boxes;

    QTest::mouseClick(control<QToolButton>(form, QStringLiteral("SpeedButton1")), Qt::LeftButton);
    QFileDialog* dialog = properties->openDialog();
    QVERIFY(dialog->isVisible());
    // The file name field is found by object name; the QVERIFY stops the row if the dialog has no
    // such child.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name);
    const QString path = root.filePath(typed);
    name->setText(path);
    // Return accepts exactly the typed text, including paths that do not exist. QTRY_VERIFY then
    // polls until the dialog has closed.
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());

    if (refused) {
        QVERIFY(boxes.waitForBoxes(1));
        // The refusal box appends the full typed path to its fixed message.
        QCOMPARE(boxes.texts(), QStringList{"The system cannot find the path specified: " + path});
        QCOMPARE(control<QLineEdit>(form, QStringLiteral("Q3DirEdit"))->text(), QString("/kept/as/typed"));
    } else {
        QCOMPARE(control<QLineEdit>(form, QStringLiteral("Q3DirEdit"))->text(),
                 QDir::cleanPath(root.filePath(folder)));
        QCOMPARE(boxes.texts(), QStringList());
    }
    // Nothing is stored until "Ok".
    QCOMPARE(SettingsStore().ReadValue("ProgramSettings", "QuakeDir", "absent"), QString("absent"));
}

// Typing 210 characters leaves 200 in the field, so 10 are dropped at the limit. Closing the form
// stores nothing, and only Button1 stores the line and hides the form.
void MainWindowTest::commandLineOkAndTypingLimit()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    TCmdLineForm* form = program.windows->commandLine();
    program.main()->findChild<QAction*>("CommandLine1")->trigger();
    QVERIFY(form->isVisible());
    QLineEdit* field = control<QLineEdit>(form, QStringLiteral("AddCmdLine"));
    QTest::keyClicks(field, QString(210, 'x'));
    QCOMPARE(field->text().size(), 200);
    form->close();
    QCOMPARE(SettingsStore().ReadValue("SrvCmdLine", "CmdLine", "absent"), QString("absent"));
    form->show();
    field->setText("+set sv_fps 20");
    QTest::mouseClick(control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(SettingsStore().ReadValue("SrvCmdLine", "CmdLine", {}), QString("+set sv_fps 20"));
}

// The injected page opener records each address and returns canStart. A true result raises no box
// and a false one raises the browser error box, and Button1 closes the form.
void MainWindowTest::aboutWebPageFailureMessage()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    TAboutForm* about = program.windows->about();
    QStringList opened;
    bool canStart = true;
    about->setPageOpener([&](const QString& address) {
        opened << address;
        return canStart;
    });
    program.main()->findChild<QAction*>("About1")->trigger();
    QVERIFY(about->isVisible());
    MessageBoxWatcher boxes;
    QTest::mouseClick(control<QLabel>(about, QStringLiteral("Label7")), Qt::LeftButton);
    QCOMPARE(opened, QStringList{TAboutForm::webAddress()});
    QCOMPARE(boxes.texts(), QStringList());
    canStart = false;
    QTest::mouseClick(control<QLabel>(about, QStringLiteral("Label7")), Qt::LeftButton);
    QCOMPARE(boxes.texts(),
             QStringList{"Error: file iexplore.exe not found!  Please reinstall Internet Explorer."});
    QTest::mouseClick(control<QPushButton>(about, QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(!about->isVisible());
}

// The button is stored as an int column and cast back to Qt::MouseButton in the test. The rows
// cover the non-left buttons, a press without a matching release, and a release without a press.
void MainWindowTest::aboutWebLineOpensOnlyOnAClick_data()
{
    QTest::addColumn<int>("pressButton");
    QTest::addColumn<bool>("releaseOnLine");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left click") << int(Qt::LeftButton) << true << true << true;
    QTest::newRow("right click") << int(Qt::RightButton) << true << true << false;
    QTest::newRow("middle click") << int(Qt::MiddleButton) << true << true << false;
    QTest::newRow("pressed on it, released off it") << int(Qt::LeftButton) << false << true << false;
    QTest::newRow("released on it only") << int(Qt::LeftButton) << true << false << false;
}

void MainWindowTest::aboutWebLineOpensOnlyOnAClick()
{
    QFETCH(int, pressButton);
    QFETCH(bool, releaseOnLine);
    QFETCH(bool, pressed);
    QFETCH(bool, opens);
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    TAboutForm* about = program.windows->about();
    QStringList opened;
    about->setPageOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    about->show();
    QLabel* line = control<QLabel>(about, QStringLiteral("Label7"));
    const auto button = Qt::MouseButton(pressButton);
    // A row with pressed false sends only the release, which must not count as a click.
    if (pressed)
        QTest::mousePress(line, button, {}, line->rect().center());
    // (-5, -5) lies above and left of the label's rectangle, so the release happens off the line.
    QTest::mouseRelease(line, button, {}, releaseOnLine ? line->rect().center() : QPoint(-5, -5));
    QCOMPARE(opened, opens ? QStringList{TAboutForm::webAddress()} : QStringList{});
}

// Built directly, without starting the program. Rendering the label's HTML through QTextDocument
// checks the text as displayed, where plain consecutive spaces would collapse into one.
void MainWindowTest::aboutInGameLineKeepsItsTwoBlanks()
{
    TAboutForm about;
    QTextDocument shown;
    shown.setHtml(control<QLabel>(&about, QStringLiteral("InGameLabel"))->text());
    QCOMPARE(shown.toPlainText(), QString("Looking for me in Q3?  Search for TarvoDev"));
}

// Only the program writes the status line: hovering menus and their items leaves it alone.
void MainWindowTest::statusLineSurvivesMenuHover()
{
    // Qt sends status-tip events when menu items are hovered, which can overwrite a status bar
    // message. The test hovers every menu and every enabled item and checks that the loaded
    // message stays.
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    QVERIFY(QTest::qWaitForWindowExposed(program.main()));
    const QString loaded = "Tarvo Loaded Successfully.";
    QCOMPARE(program.main()->statusText(), loaded);

    auto* bar = program.main()->findChild<QMenuBar*>("MainMenu1");
    for (const char* menuName : {"File1", "Settings1", "Help1"}) {
        auto* menu = program.main()->findChild<QMenu*>(menuName);
        QTest::mouseMove(bar, bar->actionGeometry(menu->menuAction()).center());
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (QAction* item : menu->actions()) {
            // Separators and disabled items never become the active action, so waiting for them
            // would only time out.
            if (item->isSeparator() || !item->isEnabled())
                continue;
            QTest::mouseMove(menu, menu->actionGeometry(item).center());
            QVERIFY(QTest::qWaitFor([&] { return menu->activeAction() == item; }, 1000));
            QCOMPARE(program.main()->statusText(), loaded);
        }
        menu->hide();
    }
    QCOMPARE(program.main()->statusText(), loaded);
}

// Uses the frame geometry, which includes decorations, against the screen's available area. A
// difference of up to 2 pixels allows for rounding when halving odd sizes.
void MainWindowTest::mainWindowIsCentred()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(QTest::qWaitForWindowExposed(program.main()));
    const QPoint middle = program.main()->screen()->availableGeometry().center();
    const QPoint centre = program.main()->frameGeometry().center();
    QVERIFY2((centre - middle).manhattanLength() <= 2,
             qPrintable(QString("window centre %1,%2; screen centre %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(middle.x())
                            .arg(middle.y())));
}

// Without setTrayCheck, minimizing leaves the tray icon hidden and the window still visible,
// though minimized.
void MainWindowTest::minimizeWithoutTrayStaysMinimized()
{
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    program.main()->showMinimized();
    QTest::qWait(20);
    QVERIFY(!program.main()->trayIcon()->isVisible());
    QVERIFY(program.main()->isVisible());
}

// With a notification area: hidden behind one icon, and back with the show handler run again.
void MainWindowTest::minimizeToTrayAndRestore()
{
    // The watcher exists before the program starts, to catch the startup box raised when no
    // InstallDir is stored. setTrayCheck is set before loading finishes, so the program sees a
    // notification area.
    TempSettings settings;
    MessageBoxWatcher boxes;
    StartedProgram program;
    program.main()->setTrayCheck([] { return true; });
    QVERIFY(program.waitUntilLoaded());
    const QString installMessage = "Please select your Quake 3 Maps Directory in Settings | Properties.";
    QCOMPARE(boxes.texts(), QStringList{installMessage});
    QLineEdit* maps = control<QLineEdit>(program.windows->properties(), QStringLiteral("Q3Maps"));
    QSystemTrayIcon* icon = program.main()->trayIcon();
    QVERIFY(!icon->isVisible());

    // Round 0 restores through Trigger and round 1 through Context, so both activation reasons are
    // covered. Each round also checks that re-minimizing does not create a second icon.
    for (int round = 0; round < 2; ++round) {
        boxes.clear();
        program.main()->showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return !program.main()->isVisible(); }, 2000));
        QVERIFY(icon->isVisible());
        QCOMPARE(program.main()->findChildren<QSystemTrayIcon*>().size(), 1);
        // Text typed while hidden must be replaced by "./Maps" when the window returns. This shows
        // that the show handler ran again.
        maps->setText("/typed/meanwhile");
        // Signals are public, so the test can emit activated itself instead of clicking a real
        // tray icon.
        emit icon->activated(round == 0 ? QSystemTrayIcon::Trigger : QSystemTrayIcon::Context);
        QVERIFY(program.main()->isVisible());
        QVERIFY(!(program.main()->windowState() & Qt::WindowMinimized));
        // The show handler ran again: its check of the installation folder and the maps folder reset.
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{installMessage});
        QCOMPARE(maps->text(), QString("./Maps"));
        QVERIFY(icon->isVisible());
    }

    // With the box off, minimizing is an ordinary minimize; the icon stays.
    control<QCheckBox>(program.windows->properties(), QStringLiteral("SystrayCB"))->setChecked(false);
    program.main()->showMinimized();
    QTest::qWait(50);
    QVERIFY(program.main()->isVisible());
    QVERIFY(icon->isVisible());
}

// QTEST_MAIN supplies main() and runs the slots. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
