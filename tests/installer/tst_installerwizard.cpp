/*
 * Drives the installer wizard window through its pages by clicking its named buttons and typing
 * into its fields. It then checks the pages reached, the message boxes raised, the statuses
 * emitted, the files installed and the values left in the settings store. Each test builds a fresh
 * TempUser from the fixture, whose source folder holds the data files. It wraps the window in a
 * Run, which adds a box watcher, a status recorder, a folder opener that only records, and a spy
 * on ended. stored() reads values back and gives "<absent>" for anything never written, while
 * storedNames() parses the settings file to check which names exist and in what order.
 */
#include "InstallerFixture.h"
#include "MessageBoxWatcher.h"
#include "NamedControl.h"

#include "installer/DriveSelector.h"
#include "installer/FolderList.h"
#include "settings/store/SettingsStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

using installer::TForm1;

namespace {
// The values the first-run step leaves in the store, in the order they are written.
const QList<std::pair<QString, QString>> kFirstRunTable = {
    {"PlayerSettings/LoadName", "0"},
    {"PlayerSettings/LoadConsole", "0"},
    {"PlayerSettings/MaxFPS", "100"},
    {"PlayerSettings/FOV", "90"},
    {"PlayerSettings/ZoomFOV", "22.5"},
    {"PlayerSettings/PicMipScale", "1"},
    {"PlayerSettings/DispFrameRate", "0"},
    {"PlayerSettings/DispWep", "1"},
    {"PlayerSettings/DetailTex", "1"},
    {"PlayerSettings/DispShadows", "1"},
    {"PlayerSettings/ViewLag", "1"},
    {"PlayerSettings/UseSimpleItems", "0"},
    {"PlayerSettings/FastSky", "0"},
    {"PlayerSettings/MaxPackets", "30"},
    {"ServerSettings/ServerName", "Tarvo - Beastly Server"},
    {"ServerSettings/MOTD", "Welcome to the Beastly Server! Play fair and have fun."},
    {"ServerSettings/ServerType", "Dedicated"},
    {"ServerSettings/Memory", "56"},
    {"ServerSettings/StartMap", "<none>"},
    {"ServerSettings/MaxPlayers", "32"},
    {"ServerSettings/TimeLimit", "20"},
    {"ServerSettings/FragLimit", "20"},
    {"ServerSettings/AllowBots", "0"},
    {"ServerSettings/PureServer", "0"},
    {"ServerSettings/MinPing", "0"},
    {"ServerSettings/MaxPing", "0"},
    {"ServerSettings/RConPW", ""},
    {"ServerSettings/EnhConsole", "1"},
    {"ServerSettings/TarvoClients", "0"},
};

// Every section/value named in the settings file, in file order.
QStringList storedNames(const QByteArray& contents)
{
    // Names are kept in file order, so a name written twice appears twice and breaks the exact
    // list comparison in fullInstallationByClicks.
    QStringList names;
    QString section;
    for (const QByteArray& rawLine : contents.split('\n')) {
        // Each line is trimmed, so blank lines and indentation do not matter, and a line with no
        // '=' adds nothing.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        // A header drops its first and last characters, so "[ServerSettings]" sets the section to
        // "ServerSettings"; a later "MOTD = Welcome" gives "ServerSettings/MOTD". A '=' at
        // position 0 is skipped, and names before any header get an empty section, as "/Name".
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals > 0)
            names << section + QLatin1Char('/') + line.left(equals).trimmed();
    }
    return names;
}

// Reads one store value named as "Section/Name".
QString stored(const QString& sectionAndName)
{
    // Only the first two parts are used, so the argument must hold at least one '/', and text
    // after a second '/' is dropped.
    const QStringList parts = sectionAndName.split(QLatin1Char('/'));
    // The "<absent>" default lets tests tell a value never written from one written empty, such as
    // ServerSettings/RConPW.
    return SettingsStore().ReadValue(parts.at(0), parts.at(1), QStringLiteral("<absent>"));
}

// Members are built in declaration order, so the spy on ended is set up only after window exists.
struct Run
{
    TForm1 window;
    // Records the texts of boxes raised while the Run lives; tests call clear() to look only at
    // boxes from a later step.
    MessageBoxWatcher boxes;
    // Every text emitted by statusChanged, in order and with repeats.
    QStringList statuses;
    // Folders handed to the folder opener, which the wizard calls when finishing.
    QStringList opened;
    QSignalSpy ended{&window, &TForm1::ended};

    explicit Run(const QString& source) : window(source)
    {
        // Connected before show, so every status from then on is caught.
        QObject::connect(&window, &TForm1::statusChanged, [this](const QString& text) { statuses << text; });
        // Replaces the real opener so nothing outside the test is started; returning true reports
        // success, unlike helperProgramsThatCannotStart, which returns false.
        window.setFolderOpener([this](const QString& folder) {
            opened << folder;
            return true;
        });
        window.show();
    }
};
} // namespace

// Qt Test runs the private slots in declaration order, and each _data slot feeds rows to the slot
// of the same name without the suffix.
class InstallerWizardTest : public QObject
{
    Q_OBJECT
private slots:
    void fullInstallationByClicks();
    void installingAgainResetsTheFirstRunValues();
    void exitBeforeDone_data();
    void exitBeforeDone();
    void serverManagerNotCopied_data();
    void serverManagerNotCopied();
    void helperProgramsThatCannotStart();
    void storeFailureEndsTheStep_data();
    void storeFailureEndsTheStep();
    void emptyDirectoryIsRefused_data();
    void emptyDirectoryIsRefused();
    void installsFromItsOwnFolder_data();
    void installsFromItsOwnFolder();
    void folderNamesShowAsTheyAre();
    void folderListsAndDrives();
    void dotsColoursAndIcons();
};

// Walks Welcome, Setup, Q3Directory and Complete with the default install directory, steps Back
// and Next once, then finishes and checks the whole store.
void InstallerWizardTest::fullInstallationByClicks()
{
    TempUser user;
    Run run(user.source);
    QWidget* form = &run.window;
    QCOMPARE(run.window.windowTitle(), QString("Tarvo Install v2.10"));
    QCOMPARE(pageName(run.window), QString("Welcome"));
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
             QString("Select Next to begin the Install..."));
    QVERIFY(control<QPlainTextEdit>(form, QStringLiteral("Memo1"))
                ->toPlainText()
                .contains("Copyright (c) 2026 the Tarvo developers"));
    // The install field starts at the fixture's directory and the game field at a fixed default,
    // which later tests expect to find stored when they leave it alone.
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), user.installDir());
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit2"))->text(), QString("/usr/local/games/quake3"));

    // Button5 leaves Welcome; Button1 is Next on Setup, which creates the install directory and
    // its Maps folder and writes InstallDir and MapsDir.
    click(control<QPushButton>(form, QStringLiteral("Button5")));
    QCOMPARE(pageName(run.window), QString("Setup"));
    click(control<QPushButton>(form, QStringLiteral("Button1")));
    QCOMPARE(pageName(run.window), QString("Q3Directory"));
    QCOMPARE(run.boxes.texts(), QStringList{"Directory " + user.installDir() + " was Created Successfully"});
    QVERIFY(QFileInfo(user.installDir() + "/Maps").isDir());
    QCOMPARE(stored("ProgramSettings/InstallDir"), user.installDir());
    QCOMPARE(stored("ProgramSettings/MapsDir"), user.installDir() + "/Maps");

    // Back and Next again: the folder exists now, so no message, and the status line stays.
    click(control<QPushButton>(form, QStringLiteral("Button3")));
    QCOMPARE(pageName(run.window), QString("Setup"));
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
             QString("Locate your Quake III Arena directory, and click Done."));
    // The second Next still emits the creating status but finds the folder present, so the box
    // count stays at one.
    click(control<QPushButton>(form, QStringLiteral("Button1")));
    QCOMPARE(run.boxes.texts().size(), 1);

    // Spaces and double quotes in the game path check that it is stored exactly as typed.
    const QString quake = user.home + "/games/quake 3 \"arena\"";
    control<QLineEdit>(form, QStringLiteral("Edit2"))->clear();
    QTest::keyClicks(control<QLineEdit>(form, QStringLiteral("Edit2")), quake);
    // Button4 is Done: it stores the game directory, copies the server file with owner execute
    // permission and hides Exit.
    click(control<QPushButton>(form, QStringLiteral("Button4")));
    QCOMPARE(pageName(run.window), QString("Complete"));
    QVERIFY(control<QPushButton>(form, QStringLiteral("Button2"))->isHidden());
    QCOMPARE(stored("ProgramSettings/QuakeDir"), quake);
    QFile installed(user.installDir() + "/TarvoSrv");
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), user.serverManager);
    QVERIFY(installed.permissions() & QFileDevice::ExeOwner);
    // QDir::count includes "." and "..", so 2u + 3u means the three map pictures; it is polled
    // because the pictures may arrive after Done returns.
    QVERIFY(QTest::qWaitFor([&] { return QDir(user.installDir() + "/Maps").count() == 2u + 3u; }));
    QCOMPARE(QDir(user.installDir() + "/Maps").entryList(QDir::Files, QDir::Name),
             (QStringList{"q3ctf1.bmp", "q3dm1.bmp", "q3dm17.bmp"}));

    const QString created = "Creating directory: " + user.installDir();
    const QString locate = "Locate your Quake III Arena directory, and click Done.";
    // The creating and locate statuses appear twice because Next ran twice; the tail pins the
    // order of Done's steps, store writes before copying.
    QCOMPARE(run.statuses, (QStringList{"Select a directory to install Tarvo to, and click Next.", created,
                                        locate, created, locate, "Making writes to the Registry...",
                                        "Installing Tarvo...", "Installing Dynamic Librarys...",
                                        "Registuring Dynamic Librarys...", "Installation was Successful!"}));

    // Button6 finishes: ended fires once, the window hides and the install directory goes to the
    // opener, with no further box.
    click(control<QPushButton>(form, QStringLiteral("Button6")));
    QCOMPARE(run.ended.count(), 1);
    QVERIFY(!run.window.isVisible());
    QCOMPARE(run.opened, QStringList{user.installDir()});
    QCOMPARE(run.boxes.texts().size(), 1);

    // The file must hold exactly the four program values followed by the first-run table, in table
    // order and nothing else.
    QStringList expectedNames{"ProgramSettings/InstallDir", "ProgramSettings/MapsDir",
                              "ProgramSettings/QuakeDir", "ProgramSettings/ServerFileLoc"};
    for (const auto& [name, value] : kFirstRunTable) {
        expectedNames << name;
        QCOMPARE(stored(name), value);
    }
    QCOMPARE(storedNames(user.settings.fileContents()), expectedNames);
    QCOMPARE(stored("ProgramSettings/ServerFileLoc"), user.installDir() + "/default.cfg");
}

// Installs twice into the same folder and changes two first-run values in between, to check that a
// second install writes the table again over them.
void InstallerWizardTest::installingAgainResetsTheFirstRunValues()
{
    TempUser user;
    // Each call builds its own Run, so window, watcher and spy are gone when it returns and only
    // the store and files carry over.
    const auto installOnce = [&](const QString& directory) {
        Run run(user.source);
        click(control<QPushButton>(&run.window, QStringLiteral("Button5")));
        control<QLineEdit>(&run.window, QStringLiteral("Edit1"))->setText(directory);
        click(control<QPushButton>(&run.window, QStringLiteral("Button1")));
        click(control<QPushButton>(&run.window, QStringLiteral("Button4")));
        click(control<QPushButton>(&run.window, QStringLiteral("Button6")));
        return run.boxes.texts();
    };
    // A trailing separator is kept as typed.
    const QString directory = user.installDir() + "/";
    QCOMPARE(installOnce(directory), QStringList{"Directory " + directory + " was Created Successfully"});
    SettingsStore().WriteValue("ServerSettings", "ServerName", "Someone's own server");
    SettingsStore().WriteInt("PlayerSettings", "FOV", 110);
    // The folder exists on the second run, so no creation box appears.
    QCOMPARE(installOnce(directory), QStringList{});
    QCOMPARE(stored("ServerSettings/ServerName"), QString("Tarvo - Beastly Server"));
    QCOMPARE(stored("PlayerSettings/FOV"), QString("90"));
    // ServerFileLoc appends "/default.cfg" to the typed text without collapsing separators, giving
    // "//" after a trailing slash.
    QCOMPARE(stored("ProgramSettings/ServerFileLoc"), user.installDir() + "//default.cfg");
}

// Each row lists the buttons clicked before Exit and whether they reached Next on Setup, the step
// that creates the directory and writes InstallDir.
void InstallerWizardTest::exitBeforeDone_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("directoryMade");
    QTest::newRow("welcome") << QStringList{} << false;
    QTest::newRow("setup") << QStringList{"Button5"} << false;
    QTest::newRow("quake directory") << QStringList{"Button5", "Button1"} << true;
    QTest::newRow("back to setup") << QStringList{"Button5", "Button1", "Button3"} << true;
}

void InstallerWizardTest::exitBeforeDone()
{
    QFETCH(QStringList, buttons);
    QFETCH(bool, directoryMade);
    TempUser user;
    Run run(user.source);
    // The names come from the row, so the buttons are looked up by object name.
    for (const QString& button : buttons)
        click(run.window.findChild<QWidget*>(button));
    // Clearing here leaves only the box raised by Exit.
    run.boxes.clear();
    // Button2 is Exit: it shows the cancel message, emits ended once and hides the window.
    click(control<QPushButton>(&run.window, QStringLiteral("Button2")));
    QCOMPARE(run.boxes.texts(), QStringList{"Installation canceled by User."});
    QCOMPARE(run.ended.count(), 1);
    QVERIFY(!run.window.isVisible());
    // Nothing done before is undone, and nothing of the later steps happens.
    QCOMPARE(QFileInfo(user.installDir()).isDir(), directoryMade);
    QCOMPARE(stored("ProgramSettings/InstallDir"), directoryMade ? user.installDir() : QString("<absent>"));
    QCOMPARE(stored("ServerSettings/ServerName"), QString("<absent>"));
    QVERIFY(run.opened.isEmpty());
}

// The first row names an install directory under a missing parent, so it cannot be made. The
// second keeps the default directory but deletes the data file the server file is copied from, and
// its empty installDir is replaced by the fixture's directory.
void InstallerWizardTest::serverManagerNotCopied_data()
{
    QTest::addColumn<QString>("installDir");
    QTest::addColumn<bool>("removeData");
    QTest::addColumn<QStringList>("setupBoxes");
    QTest::newRow("parent folder missing")
        << "/no such folder/Tarvo" << false << QStringList{"Cannot find directory"};
    QTest::newRow("data file missing") << "" << true << QStringList{"Directory %1 was Created Successfully"};
}

void InstallerWizardTest::serverManagerNotCopied()
{
    QFETCH(QString, installDir);
    QFETCH(bool, removeData);
    QFETCH(QStringList, setupBoxes);
    TempUser user;
    if (installDir.isEmpty())
        installDir = user.installDir();
    if (removeData)
        QVERIFY(QFile::remove(user.source + "/data00.vrk"));
    Run run(user.source);
    QWidget* form = &run.window;
    click(control<QPushButton>(form, QStringLiteral("Button5")));
    control<QLineEdit>(form, QStringLiteral("Edit1"))->setText(installDir);
    click(control<QPushButton>(form, QStringLiteral("Button1")));
    // replaceInStrings changes setupBoxes in place and returns it; only the second row holds %1.
    QCOMPARE(run.boxes.texts(), setupBoxes.replaceInStrings("%1", installDir));
    // Next moves on to the game directory page even when the folder could not be made, and
    // InstallDir is still stored.
    QCOMPARE(pageName(run.window), QString("Q3Directory"));
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
             QString("Locate your Quake III Arena directory, and click Done."));
    QCOMPARE(stored("ProgramSettings/InstallDir"), installDir);

    run.boxes.clear();
    // Done now fails at the copy: one error box, a failure status and no success status.
    click(control<QPushButton>(form, QStringLiteral("Button4")));
    QCOMPARE(run.boxes.texts().size(), 1);
    QVERIFY2(run.boxes.texts().at(0).startsWith("Error: TarvoSrv could not be installed!"),
             qPrintable(run.boxes.texts().at(0)));
    QVERIFY(!run.statuses.contains("Installation was Successful!"));
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
             QString("Installation failed: TarvoSrv could not be installed."));
    // The user can still correct it: the wizard waits on the same page with Exit.
    QCOMPARE(pageName(run.window), QString("Q3Directory"));
    QVERIFY(!control<QPushButton>(form, QStringLiteral("Button2"))->isHidden());
    // QuakeDir equals the untouched default field, so Done writes the store before it tries the
    // copy.
    QCOMPARE(stored("ProgramSettings/QuakeDir"), QString("/usr/local/games/quake3"));

    // With the data file restored, Done pressed again on the same page completes the install, so a
    // failed copy leaves the wizard able to retry.
    if (removeData) {
        QFile data(user.source + "/data00.vrk");
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(user.serverManager);
        data.close();
        click(control<QPushButton>(form, QStringLiteral("Button4")));
        QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
                 QString("Installation was Successful!"));
        QCOMPARE(pageName(run.window), QString("Complete"));
    }
}

// Installs with PATH pointing at an empty folder, so no helper program can be found, and with an
// opener that reports failure. Both errors only raise boxes while the install still finishes.
void InstallerWizardTest::helperProgramsThatCannotStart()
{
    TempUser user;
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    // QTemporaryDir removes the folder when the test ends.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    Run run(user.source);
    run.window.setFolderOpener([](const QString&) { return false; });
    click(control<QPushButton>(&run.window, QStringLiteral("Button5")));
    click(control<QPushButton>(&run.window, QStringLiteral("Button1")));
    click(control<QPushButton>(&run.window, QStringLiteral("Button4")));
    // PATH is restored before the first check, because a failing QCOMPARE returns from the test
    // and would leave it changed for later tests.
    qputenv("PATH", oldPath);
    QCOMPARE(control<QLabel>(&run.window, QStringLiteral("StatusLabel"))->text(),
             QString("Installation was Successful!"));
    click(control<QPushButton>(&run.window, QStringLiteral("Button6")));
    // The map pictures fail with their own box, and the failed opener adds a second at finishing,
    // which still ends the wizard.
    QCOMPARE(run.boxes.texts(), (QStringList{"Directory " + user.installDir() + " was Created Successfully",
                                             "Error: BMP Map files could not be installed!",
                                             "A error just happened! but its minor, have fun! =P"}));
    QCOMPARE(run.ended.count(), 1);
    // The first-run values are written despite both failures.
    QCOMPARE(stored("ServerSettings/ServerName"), QString("Tarvo - Beastly Server"));
}

// Each row gives the buttons clicked before the settings file is broken, the button pressed after
// it, the page that must still show and the statuses that must appear.
void InstallerWizardTest::storeFailureEndsTheStep_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("statuses");
    QTest::newRow("Next") << QStringList{"Button5"} << "Button1"
                          << "Setup" << QStringList{};
    // Done emits its store status before the write fails; Next and Finish write before emitting
    // anything.
    QTest::newRow("Done") << QStringList{"Button5", "Button1"} << "Button4"
                          << "Q3Directory" << QStringList{"Making writes to the Registry..."};
    QTest::newRow("Click to Finish") << QStringList{"Button5", "Button1", "Button4"} << "Button6"
                                     << "Complete" << QStringList{};
}

// The store's message is shown and the step goes no further.
void InstallerWizardTest::storeFailureEndsTheStep()
{
    QFETCH(QStringList, before);
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(QStringList, statuses);
    TempUser user;
    Run run(user.source);
    for (const QString& earlier : before)
        click(run.window.findChild<QWidget*>(earlier));
    // Not even root can write a settings file that is a folder.
    QFile::remove(user.settings.settingsFile());
    // mkpath turns the settings path into a folder, so every store write fails.
    QVERIFY(QDir().mkpath(user.settings.settingsFile()));
    // Clearing both lists leaves only what the pressed button produces.
    run.boxes.clear();
    run.statuses.clear();
    click(run.window.findChild<QWidget*>(button));

    QCOMPARE(run.boxes.texts(), QStringList{"Failed to create key ProgramSettings"});
    QCOMPARE(pageName(run.window), page);
    QCOMPARE(run.statuses, statuses);
    // A failed write on Finish neither ends the wizard nor opens the folder.
    QCOMPARE(run.ended.count(), 0);
    QVERIFY(run.opened.isEmpty());
    // The install directory exists only when an earlier Next made it, so the Next row shows the
    // write fails before the folder is created. The server file exists only in the Finish row,
    // where Done ran before the break.
    QCOMPARE(QFileInfo::exists(user.installDir()), button != "Button1");
    QCOMPARE(QFileInfo::exists(user.installDir() + "/TarvoSrv"), button == "Button6");
}

// The first row empties the install field and presses Next on Setup; the second empties the game
// field and presses Done on the game directory page.
void InstallerWizardTest::emptyDirectoryIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("installation directory") << "Edit1"
                                            << "Please type the directory to install Tarvo to.";
    QTest::newRow("Quake directory") << "Edit2"
                                     << "Please type your Quake III Arena directory.";
}

// An empty folder name would have put the Maps folder and the program at the root.
void InstallerWizardTest::emptyDirectoryIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    TempUser user;
    Run run(user.source);
    QWidget* form = &run.window;
    click(control<QPushButton>(form, QStringLiteral("Button5")));
    const bool quakeField = field == "Edit2";
    if (quakeField) {
        click(control<QPushButton>(form, QStringLiteral("Button1")));
        QCOMPARE(pageName(run.window), QString("Q3Directory"));
    }
    run.boxes.clear();
    run.statuses.clear();
    // The status before the click is kept to show the refusal leaves it unchanged.
    const QString status = control<QLabel>(form, QStringLiteral("StatusLabel"))->text();
    run.window.findChild<QLineEdit*>(field)->clear();
    click(quakeField ? control<QPushButton>(form, QStringLiteral("Button4"))
                     : control<QPushButton>(form, QStringLiteral("Button1")));

    QCOMPARE(run.boxes.texts(), QStringList{message});
    QCOMPARE(pageName(run.window), quakeField ? QString("Q3Directory") : QString("Setup"));
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(), status);
    // No status is emitted and Exit stays visible, so the step stops before any of its work.
    QCOMPARE(run.statuses, QStringList{});
    QVERIFY(!control<QPushButton>(form, QStringLiteral("Button2"))->isHidden());
    // QuakeDir is absent in both rows, and InstallDir is present only from the second row's
    // earlier Next, so the empty check comes before every store write of its step.
    QCOMPARE(stored("ProgramSettings/QuakeDir"), QString("<absent>"));
    QCOMPARE(stored("ProgramSettings/InstallDir"), quakeField ? user.installDir() : QString("<absent>"));
    QVERIFY(!QFile::exists(user.installDir() + "/TarvoSrv"));

    // Typed again, the step goes on as usual.
    run.window.findChild<QLineEdit*>(field)->setText(quakeField ? user.home + "/quake3" : user.installDir());
    click(quakeField ? control<QPushButton>(form, QStringLiteral("Button4"))
                     : control<QPushButton>(form, QStringLiteral("Button1")));
    QCOMPARE(pageName(run.window), quakeField ? QString("Complete") : QString("Q3Directory"));
}

// ownHoldsData says whether the installer's own folder keeps data00.vrk; startingHoldsData says
// whether the working folder holds a different one.
void InstallerWizardTest::installsFromItsOwnFolder_data()
{
    QTest::addColumn<bool>("ownHoldsData");
    QTest::addColumn<bool>("startingHoldsData");
    QTest::newRow("another file in the starting folder") << true << true;
    QTest::newRow("nothing in the starting folder") << true << false;
    QTest::newRow("own folder without the files") << false << true;
}

// Started from a folder where someone left a data00.vrk, it still installs the file beside it.
void InstallerWizardTest::installsFromItsOwnFolder()
{
    QFETCH(bool, ownHoldsData);
    QFETCH(bool, startingHoldsData);
    TempUser user;
    const QString starting = user.settings.path() + "/somewhere else";
    QVERIFY(QDir().mkpath(starting));
    // The decoy differs from serverManager, so the installed file shows which folder it came from.
    const QByteArray decoy = "#!/bin/sh\necho planted\n";
    if (startingHoldsData) {
        QFile planted(starting + "/data00.vrk");
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write(decoy);
    }
    if (!ownHoldsData)
        QVERIFY(QFile::remove(user.source + "/data00.vrk"));
    // The working directory becomes the starting folder, as if the installer were started there.
    QVERIFY(QDir::setCurrent(starting));

    // find takes the own folder whenever it holds the data file and falls back to the starting
    // folder otherwise, as the three rows show.
    const installer::InstallSource source = installer::InstallSource::find(user.source, starting);
    QCOMPARE(source.folder, ownHoldsData ? user.source : starting);
    QCOMPARE(source.ownFolder, ownHoldsData);
    // Built without Run, because the window is given the InstallSource found here.
    TForm1 window(source);
    MessageBoxWatcher boxes;
    window.setFolderOpener([](const QString&) { return true; });
    window.show();
    QWidget* form = &window;
    // The folder it installs from is named when it is not the installer's own.
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
             ownHoldsData ? QString("Select Next to begin the Install...")
                          : "Select Next to begin the Install... (installing from " + starting + ")");
    // The folder lists still start where the installer was started.
    QCOMPARE(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->directory(),
             starting);
    click(control<QPushButton>(form, QStringLiteral("Button5")));
    click(control<QPushButton>(form, QStringLiteral("Button1")));
    click(control<QPushButton>(form, QStringLiteral("Button4")));
    QCOMPARE(pageName(window), QString("Complete"));
    QFile installed(user.installDir() + "/TarvoSrv");
    QVERIFY(installed.open(QIODevice::ReadOnly));
    // Row three installs the decoy, since only the starting folder holds the data file.
    QCOMPARE(installed.readAll(), ownHoldsData ? user.serverManager : decoy);
    // The pictures come from the same folder as the program.
    if (ownHoldsData)
        QVERIFY(QTest::qWaitFor([&] { return QDir(user.installDir() + "/Maps").count() == 2u + 3u; }));
    else
        QCOMPARE(QDir(user.installDir() + "/Maps").count(), 2u);
}

// Folder names come from the disk: the lists, their tool tips, the status line and the messages
// show every character, never markup.
void InstallerWizardTest::folderNamesShowAsTheyAre()
{
    TempUser user;
    // The name mixes a tag, an entity and two spaces, all of which would change if shown as rich
    // text.
    const QString odd = "<img src=x>  &amp; <b>bold";
    QVERIFY(QDir(user.source).mkpath(odd));
    Run run(user.source);
    QWidget* form = &run.window;
    click(control<QPushButton>(form, QStringLiteral("Button5")));
    QListWidgetItem* entry = nullptr;
    // Scans every row for the entry whose stored path is the odd folder instead of relying on its
    // position.
    for (int row = 0;
         row < control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->count(); ++row) {
        if (installer::FolderList::pathOf(
                control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->item(row)) ==
            user.source + "/" + odd)
            entry = control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->item(row);
    }
    QVERIFY(entry);
    // The visible text ends with the raw name; the tool tip is parsed as HTML and must still give
    // the plain path, so the tip carries the name escaped.
    QVERIFY(entry->text().endsWith(odd));
    QTextDocument tip;
    tip.setHtml(entry->toolTip());
    QCOMPARE(tip.toPlainText(), user.source + "/" + odd);

    const QString directory = user.source + "/" + odd + "/Tarvo";
    control<QLineEdit>(form, QStringLiteral("Edit1"))->setText(directory);
    click(control<QPushButton>(form, QStringLiteral("Button1")));
    QCOMPARE(run.boxes.texts(), QStringList{"Directory " + directory + " was Created Successfully"});
    // The plain text format keeps the creating status, which holds the odd name, from rendering as
    // markup.
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->textFormat(), Qt::PlainText);
    QCOMPARE(control<QLabel>(form, QStringLiteral("StatusLabel"))->text(),
             QString("Locate your Quake III Arena directory, and click Done."));
    QVERIFY(run.statuses.contains("Creating directory: " + directory));
}

// Checks that double-click and Enter in the first folder list set the install field, that the
// second page keeps its own list and field, and that picking a volume moves the list.
void InstallerWizardTest::folderListsAndDrives()
{
    TempUser user;
    QVERIFY(QDir(user.source).mkpath("maps pack/extra"));
    Run run(user.source);
    QWidget* form = &run.window;
    click(control<QPushButton>(form, QStringLiteral("Button5")));
    QCOMPARE(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->directory(),
             user.source);
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), user.installDir());

    // Clicks and then double-clicks the entry with the given path; false when no row holds it,
    // which fails the QVERIFY.
    const auto openEntry = [](installer::FolderList* list, const QString& path) {
        for (int row = 0; row < list->count(); ++row) {
            if (installer::FolderList::pathOf(list->item(row)) == path) {
                const QRect rect = list->visualItemRect(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                return true;
            }
        }
        return false;
    };
    QVERIFY(openEntry(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1")),
                      user.source + "/maps pack"));
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), user.source + "/maps pack");
    // The list also holds entries outside the current folder, so the settings path can be opened
    // from "maps pack".
    QVERIFY(openEntry(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1")),
                      user.settings.path()));
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), user.settings.path());
    // The other page's list and field are its own.
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit2"))->text(), QString("/usr/local/games/quake3"));
    QCOMPARE(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox2"))->directory(),
             user.source);

    // Enter opens the focused entry and does not press Next.
    control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->setFocus();
    // Row 0 is the root entry, so Return on it sets the field to "/" and the page stays Setup.
    control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->setCurrentRow(0);
    QTest::keyClick(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1")),
                    Qt::Key_Return);
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), QString("/"));
    QCOMPARE(pageName(run.window), QString("Setup"));

    // Choosing a volume moves the list to its root and the field follows.
    installer::DriveSelector* drives =
        control<installer::DriveSelector>(form, QStringLiteral("DriveComboBox1"));
    QVERIFY(drives->count() >= 1);
    // The volume selector starts on the volume that holds the source folder.
    QCOMPARE(drives->rootPathAt(drives->currentIndex()), QStorageInfo(user.source).rootPath());
    // The list is moved back to the source folder so the change to the other root can be seen.
    control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->setDirectory(user.source);
    // With a single volume other is 1, out of range, and the check is skipped.
    const int other = drives->currentIndex() == 0 ? 1 : 0;
    if (other < drives->count()) {
        drives->setCurrentIndex(other);
        QCOMPARE(control<installer::FolderList>(form, QStringLiteral("DirectoryListBox1"))->directory(),
                 drives->rootPathAt(other));
        QCOMPARE(control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), drives->rootPathAt(other));
    }
    QCOMPARE(run.boxes.texts(), QStringList{});
}

// Checks the two dot labels, their colours and the alternating images over two Timer1 ticks.
void InstallerWizardTest::dotsColoursAndIcons()
{
    TempUser user;
    Run run(user.source);
    QWidget* form = &run.window;
    QCOMPARE(run.window.dotColour(), 255u);
    QCOMPARE(run.window.dotColour2(), 65280u);
    // Image1 and Image3 start shown and their partners hidden; each Timer1 tick swaps them, as
    // ticks 0 and 1 show.
    QVERIFY(!control<QLabel>(form, QStringLiteral("Image1"))->isHidden() &&
            control<QLabel>(form, QStringLiteral("Image2"))->isHidden());
    QVERIFY(!control<QLabel>(form, QStringLiteral("Image3"))->isHidden() &&
            control<QLabel>(form, QStringLiteral("Image4"))->isHidden());

    // Watch each tick right after the window has handled it.
    auto* dotTimer = run.window.findChild<QTimer*>("DotTimer");
    auto* timer1 = run.window.findChild<QTimer*>("Timer1");
    QVERIFY(dotTimer && timer1);
    QCOMPARE(dotTimer->interval(), 50);
    QCOMPARE(timer1->interval(), 1000);
    qsizetype lastLength = control<QLabel>(form, QStringLiteral("DotLabel"))->text().size();
    bool dotsGrewByOne = true;
    int dotTicks = 0;
    // Connected after the window's own connection, so Qt runs this after the window's handler for
    // the same timeout.
    QObject::connect(dotTimer, &QTimer::timeout, [&] {
        const QString dots = control<QLabel>(form, QStringLiteral("DotLabel"))->text();
        // Each dot tick must add exactly one dot to DotLabel, and DotLabel2 must match it.
        dotsGrewByOne = dotsGrewByOne && dots == QString(lastLength + 1, '.') &&
                        control<QLabel>(form, QStringLiteral("DotLabel2"))->text() == dots;
        lastLength = dots.size();
        ++dotTicks;
    });
    struct Tick
    {
        quint32 colour, colour2;
        QColor shown, shown2;
        QString dots, dots2;
        bool image1Hidden, image2Hidden, image3Hidden, image4Hidden;
    };
    QList<Tick> ticks;
    // Takes a snapshot of the colours, dots and images at each one-second tick.
    QObject::connect(timer1, &QTimer::timeout, [&] {
        ticks << Tick{
            run.window.dotColour(),
            run.window.dotColour2(),
            control<QLabel>(form, QStringLiteral("DotLabel"))->palette().color(QPalette::WindowText),
            control<QLabel>(form, QStringLiteral("DotLabel2"))->palette().color(QPalette::WindowText),
            control<QLabel>(form, QStringLiteral("DotLabel"))->text(),
            control<QLabel>(form, QStringLiteral("DotLabel2"))->text(),
            control<QLabel>(form, QStringLiteral("Image1"))->isHidden(),
            control<QLabel>(form, QStringLiteral("Image2"))->isHidden(),
            control<QLabel>(form, QStringLiteral("Image3"))->isHidden(),
            control<QLabel>(form, QStringLiteral("Image4"))->isHidden()};
        // Timer1 empties both dot labels, as the snapshots show, so the next dot tick starts again
        // from one dot.
        lastLength = 0;
    });
    // Waits up to five seconds for two one-second ticks.
    QVERIFY(QTest::qWaitFor([&] { return ticks.size() >= 2; }, 5000));
    QVERIFY(dotsGrewByOne);
    QVERIFY(dotTicks > 0);

    // 65380 is 255 * 256 + 100 and shows as (100, 255, 0); 355 is 1 * 256 + 99 and shows as (99,
    // 1, 0). So the low byte appears as red and the next byte as green.
    QCOMPARE(ticks[0].colour, 65380u);
    QCOMPARE(ticks[0].colour2, 355u);
    QCOMPARE(ticks[0].shown, QColor(100, 255, 0));
    QCOMPARE(ticks[0].shown2, QColor(99, 1, 0));
    QCOMPARE(ticks[1].colour, 455u);
    QCOMPARE(ticks[1].colour2, 65480u);
    QCOMPARE(ticks[1].shown, QColor(199, 1, 0));
    QCOMPARE(ticks[1].shown2, QColor(200, 255, 0));
    // The dots are empty in every snapshot because Timer1 clears them on the tick itself.
    for (const Tick& tick : ticks) {
        QCOMPARE(tick.dots, QString());
        QCOMPARE(tick.dots2, QString());
    }
    QVERIFY(ticks[0].image1Hidden && !ticks[0].image2Hidden && ticks[0].image3Hidden &&
            !ticks[0].image4Hidden);
    QVERIFY(!ticks[1].image1Hidden && ticks[1].image2Hidden && !ticks[1].image3Hidden &&
            ticks[1].image4Hidden);
}

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(InstallerWizardTest)
#include "tst_installerwizard.moc"
