/*
 * Runs GUI-less tests of installer::Deployment against a TempUser's temporary home and source
 * folders. Each test builds a Deployment from a source folder and an installation folder, calls
 * one step method, and reads the returned DeploymentResult through trace(), which turns every step
 * into "action ok" or "action failed", with ", stopped" on the last step when the call stopped.
 * The helpers read back the settings store, file contents and folder listings to check each call's
 * side effects. mainPath runs every call in the window's order. The data-driven tests each change
 * the file system before a single call to cover existing folders, links, missing files, read-only
 * folders and a failing settings store.
 */
#include "TempUser.h"

#include "installer/Deployment.h"
#include "settings/store/SettingsStore.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using installer::Deployment;
using installer::DeploymentResult;
using installer::DeploymentStep;
using Action = DeploymentStep::Action;

namespace {
// Gives each action the short word used in traces; "?" covers any value the switch does not name.
QString actionName(Action action)
{
    switch (action) {
    case Action::StoreSettings:
        return QStringLiteral("store");
    case Action::CreateFolder:
        return QStringLiteral("create");
    case Action::CreateMapsFolder:
        return QStringLiteral("create Maps");
    case Action::EnterFolder:
        return QStringLiteral("enter");
    case Action::CopyProgram:
        return QStringLiteral("copy program");
    case Action::StartPictureCopy:
        return QStringLiteral("start picture copy");
    }
    return QStringLiteral("?");
}

// The steps of a result in order, each with how it went; a stop is marked on the last one.
QStringList trace(const DeploymentResult& result)
{
    QStringList steps;
    for (const DeploymentStep& step : result.steps)
        steps << actionName(step.action) + (step.done ? QStringLiteral(" ok") : QStringLiteral(" failed"));
    // The stop is put on the last step because a stop ends the list; an empty result gives an
    // empty list with no mark, e.g. a failed enter reads "enter failed, stopped".
    if (result.stopped && !steps.isEmpty())
        steps.last() += QStringLiteral(", stopped");
    return steps;
}

QString stored(const QString& section, const QString& name)
{
    // "<absent>" as default tells a missing key apart from one stored empty.
    return SettingsStore().ReadValue(section, name, QStringLiteral("<absent>"));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // The "<unreadable>" marker makes a missing file fail comparisons visibly instead of matching
    // empty contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QStringList filesIn(const QString& folder)
{
    // Files only, sorted by name, so comparisons do not depend on the order copies land in.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
} // namespace

class DeploymentTest : public QObject
{
    Q_OBJECT
private slots:
    void mainPath();
    void createFolders_data();
    void createFolders();
    void enterSourceDirectory_data();
    void enterSourceDirectory();
    void installServerManager_data();
    void installServerManager();
    void startPictureCopy_data();
    void startPictureCopy();
    void storeFailureStopsTheCall_data();
    void storeFailureStopsTheCall();
};

// Every call of a full installation, in the window's order, against a temporary folder.
void DeploymentTest::mainPath()
{
    TempUser user;
    const Deployment deploy(user.source, user.installDir());
    // The maps folder is the installation folder plus "/Maps".
    QCOMPARE(deploy.mapsDirectory(), user.installDir() + "/Maps");

    QCOMPARE(trace(deploy.rememberInstallation()), QStringList{"store ok"});
    QCOMPARE(stored("ProgramSettings", "InstallDir"), user.installDir());
    QCOMPARE(stored("ProgramSettings", "MapsDir"), user.installDir() + "/Maps");

    const DeploymentResult folders = deploy.createFolders();
    QCOMPARE(trace(folders), (QStringList{"create ok", "create Maps ok"}));
    QCOMPARE(folders.step(Action::CreateFolder)->target, user.installDir());
    QCOMPARE(folders.step(Action::CreateMapsFolder)->target, user.installDir() + "/Maps");
    QVERIFY(QFileInfo(user.installDir() + "/Maps").isDir());

    // Spaces and quotes in the path check that the Quake folder is stored exactly as given.
    const QString quake = user.home + "/games/quake 3 \"arena\"";
    QCOMPARE(trace(deploy.rememberQuakeDirectory(quake)), QStringList{"store ok"});
    QCOMPARE(stored("ProgramSettings", "QuakeDir"), quake);

    // A folder list moved the current directory away meanwhile.
    QVERIFY(QDir::setCurrent(user.home));
    // The call must bring the current directory back to the source folder from wherever it was.
    QCOMPARE(trace(deploy.enterSourceDirectory()), QStringList{"enter ok"});
    QCOMPARE(QDir::currentPath(), user.source);

    const DeploymentResult program = deploy.installServerManager();
    QCOMPARE(trace(program), QStringList{"copy program ok"});
    QCOMPARE(program.step(Action::CopyProgram)->target, user.installDir() + "/TarvoSrv");
    // The program comes from the source's data00.vrk and is installed as TarvoSrv with the owner's
    // execute bit set.
    QCOMPARE(program.step(Action::CopyProgram)->sources, QStringList{user.source + "/data00.vrk"});
    QCOMPARE(contents(user.installDir() + "/TarvoSrv"), user.serverManager);
    QVERIFY(QFileInfo(user.installDir() + "/TarvoSrv").permissions() & QFileDevice::ExeOwner);

    const DeploymentResult pictures = deploy.startPictureCopy();
    QCOMPARE(trace(pictures), QStringList{"start picture copy ok"});
    // Sources come sorted by name (q3ctf1 before q3dm1 before q3dm17), and readme.txt is left out.
    QCOMPARE(
        pictures.step(Action::StartPictureCopy)->sources,
        (QStringList{user.source + "/q3ctf1.bmp", user.source + "/q3dm1.bmp", user.source + "/q3dm17.bmp"}));
    // The copy runs on after the call returns, so the test waits, by default up to 5 s, for all
    // three files.
    QVERIFY(QTest::qWaitFor([&] { return filesIn(user.installDir() + "/Maps").size() == 3; }));
    QCOMPARE(filesIn(user.installDir() + "/Maps"), (QStringList{"q3ctf1.bmp", "q3dm1.bmp", "q3dm17.bmp"}));
    QCOMPARE(contents(user.installDir() + "/Maps/q3dm1.bmp"), contents(user.source + "/q3dm1.bmp"));

    QCOMPARE(trace(deploy.writeFirstRunSettings()), QStringList{"store ok"});
    QCOMPARE(stored("ProgramSettings", "ServerFileLoc"), user.installDir() + "/default.cfg");
    QCOMPARE(stored("ServerSettings", "ServerName"), QString("Tarvo - Beastly Server"));
    QCOMPARE(stored("PlayerSettings", "MaxPackets"), QString("30"));
}

void DeploymentTest::createFolders_data()
{
    // directory uses "<root>" for the temporary home; before names the setup; steps is the
    // expected trace; entered says whether the call must leave the current directory in the new
    // folder.
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("entered");

    // A new folder is created with its Maps folder and never entered, so the current directory
    // stays at root.
    QTest::newRow("new folder") << "<root>/Tarvo"
                                << "" << QStringList{"create ok", "create Maps ok"} << false;
    QTest::newRow("relative name, under the current directory")
        << "Tarvo"
        << "" << QStringList{"create ok", "create Maps ok"} << false;
    // An existing folder fails to be created, yet Maps is made inside it and the folder is
    // entered.
    QTest::newRow("existing folder") << "<root>/Tarvo"
                                     << "folder" << QStringList{"create failed", "create Maps ok", "enter ok"}
                                     << true;
    QTest::newRow("existing folder and Maps")
        << "<root>/Tarvo"
        << "folder and Maps" << QStringList{"create failed", "create Maps failed", "enter ok"} << true;
    // The three rows from here fail every step, since the folder neither exists nor can be made.
    QTest::newRow("parent missing") << "<root>/no such folder/Tarvo"
                                    << ""
                                    << QStringList{"create failed", "create Maps failed", "enter failed"}
                                    << false;
    QTest::newRow("parent is a file")
        << "<root>/a file/Tarvo"
        << "parent is a file" << QStringList{"create failed", "create Maps failed", "enter failed"} << false;
    QTest::newRow("read-only parent")
        << "<root>/locked/Tarvo"
        << "read-only parent" << QStringList{"create failed", "create Maps failed", "enter failed"} << false;
}

// A folder that cannot be made is entered instead; only one that neither exists nor can be made
// fails both, and none of it stops the call.
void DeploymentTest::createFolders()
{
    QFETCH(QString, directory);
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(bool, entered);
    TempUser user;
    const QString root = user.home;
    // The current directory is root, so the relative row resolves under it and rows that do not
    // enter still compare equal to root.
    QVERIFY(QDir::setCurrent(root));
    // Strips "<root>/" and resolves under root: "Tarvo" and "<root>/Tarvo" both become
    // "<home>/Tarvo".
    const QString absolute = QDir(root).absoluteFilePath(QString(directory).replace("<root>/", ""));
    // The name given to Deployment keeps its relative form in the relative row.
    directory.replace("<root>", root);

    // startsWith covers both the "folder" and the "folder and Maps" rows.
    if (before.startsWith("folder"))
        QVERIFY(QDir().mkpath(absolute));
    if (before == "folder and Maps")
        QVERIFY(QDir().mkpath(absolute + "/Maps"));
    if (before == "parent is a file")
        QVERIFY(write(root + "/a file", "not a folder"));
    if (before == "read-only parent") {
        // Root ignores the missing write bit, so the row cannot fail as intended and is skipped.
        if (::geteuid() == 0)
            QSKIP("root makes folders in read-only folders");
        QVERIFY(QDir().mkpath(root + "/locked"));
        // Read and search only, no write, so nothing can be made inside.
        QVERIFY(QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::ExeOwner));
    }
    // Puts write permission back so the temporary folder can be removed; in rows without the
    // locked folder the call simply fails.
    auto unlock = qScopeGuard([&] {
        QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    const DeploymentResult result = Deployment(user.source, directory).createFolders();
    QCOMPARE(trace(result), steps);
    QVERIFY(!result.stopped);
    // Maps exists exactly when this call made it or it was there before.
    QCOMPARE(QFileInfo(absolute + "/Maps").isDir(),
             steps.contains("create Maps ok") || before == "folder and Maps");
    QCOMPARE(QDir::currentPath(), entered ? absolute : root);
    // A failed enter's message starts with the directory as given, followed by ": ".
    if (const DeploymentStep* enter = result.step(Action::EnterFolder); enter && !enter->done)
        QVERIFY2(enter->error.startsWith(directory + ": "), qPrintable(enter->error));
}

void DeploymentTest::enterSourceDirectory_data()
{
    QTest::addColumn<bool>("sourceGone");
    QTest::newRow("source present") << false;
    QTest::newRow("source gone") << true;
}

void DeploymentTest::enterSourceDirectory()
{
    QFETCH(bool, sourceGone);
    TempUser user;
    QVERIFY(QDir::setCurrent(user.home));
    if (sourceGone)
        QVERIFY(QDir(user.source).removeRecursively());

    const DeploymentResult result = Deployment(user.source, user.installDir()).enterSourceDirectory();
    // A missing source stops the call and leaves the current directory at home.
    QCOMPARE(trace(result), QStringList{sourceGone ? "enter failed, stopped" : "enter ok"});
    QCOMPARE(QDir::currentPath(), sourceGone ? user.home : user.source);
    if (sourceGone)
        QVERIFY2(result.stoppedAt()->error.startsWith(user.source + ": "),
                 qPrintable(result.stoppedAt()->error));
}

void DeploymentTest::installServerManager_data()
{
    QTest::addColumn<QString>("change");
    // The path the failure names, or empty when the copy works.
    QTest::addColumn<QString>("failureNames");

    QTest::newRow("fresh installation") << ""
                                        << "";
    QTest::newRow("earlier copy is replaced") << "earlier copy"
                                              << "";
    QTest::newRow("program through a link") << "program through a link"
                                            << "";
    QTest::newRow("program missing from the source") << "program missing"
                                                     << "source";
    QTest::newRow("installation folder missing") << "no installation folder"
                                                 << "target";
}

void DeploymentTest::installServerManager()
{
    QFETCH(QString, change);
    QFETCH(QString, failureNames);
    TempUser user;
    const QString source = user.source + "/data00.vrk";
    const QString target = user.installDir() + "/TarvoSrv";
    // Every row but one has the installation folder ready.
    if (change != "no installation folder")
        QVERIFY(QDir().mkpath(user.installDir()));
    if (change == "earlier copy") {
        QVERIFY(write(target, "an earlier server manager"));
        // The earlier copy has no execute bit, so an executable result shows the install sets
        // permissions and does not keep the old file's.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }
    if (change == "program through a link") {
        // The source name becomes a symbolic link to the real program kept elsewhere.
        const QString elsewhere = user.home + "/built/TarvoSrv";
        QVERIFY(QDir().mkpath(user.home + "/built"));
        QVERIFY(QFile::rename(source, elsewhere));
        QVERIFY(QFile::link(elsewhere, source));
    }
    if (change == "program missing")
        QVERIFY(QFile::remove(source));

    const DeploymentResult result = Deployment(user.source, user.installDir()).installServerManager();
    // An empty failureNames row expects the copy to succeed.
    const bool installed = failureNames.isEmpty();
    QCOMPARE(trace(result), QStringList{installed ? "copy program ok" : "copy program failed, stopped"});
    if (installed) {
        // The program itself, never a link to where it came from.
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(contents(target), user.serverManager);
        QVERIFY(QFileInfo(target).permissions() & QFileDevice::ExeOwner);
    } else {
        // A failed copy leaves no target behind, and its message starts with the named path and ":
        // ".
        QVERIFY(!QFileInfo::exists(target));
        const QString error = result.stoppedAt()->error;
        QVERIFY2(error.startsWith((failureNames == "source" ? source : target) + ": "), qPrintable(error));
    }
}

void DeploymentTest::startPictureCopy_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("arriving");

    const QStringList all{"q3ctf1.bmp", "q3dm1.bmp", "q3dm17.bmp"};
    QTest::newRow("pictures") << "" << true << all;
    QTest::newRow("picture through a link") << "picture through a link" << true << all;
    // With no pictures the step still reports ok, lists no sources, and no file arrives.
    QTest::newRow("no pictures") << "no pictures" << true << QStringList{};
    // With no copy program on PATH the step fails, but trace shows it does not stop the call.
    QTest::newRow("copy program cannot start") << "no copy program" << false << QStringList{};
}

// Only the pictures are copied, each as a file of its own; with none, nothing is started.
void DeploymentTest::startPictureCopy()
{
    QFETCH(QString, change);
    QFETCH(bool, started);
    QFETCH(QStringList, arriving);
    TempUser user;
    const QString maps = user.installDir() + "/Maps";
    QVERIFY(QDir().mkpath(maps));
    if (change == "picture through a link") {
        // The source picture becomes a link to a file in home, so the copy must hold the contents,
        // not the link.
        QVERIFY(QFile::rename(user.source + "/q3dm1.bmp", user.home + "/q3dm1 original.bmp"));
        QVERIFY(QFile::link(user.home + "/q3dm1 original.bmp", user.source + "/q3dm1.bmp"));
    }
    if (change == "no pictures") {
        for (const QString& picture : user.pictures)
            QVERIFY(QFile::remove(user.source + "/" + picture));
    }
    // An empty temporary folder serves as PATH for the row that must not find a copy program.
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    if (change == "no copy program")
        qputenv("PATH", QFile::encodeName(emptyPath.path()));
    const DeploymentResult result = Deployment(user.source, user.installDir()).startPictureCopy();
    // PATH is put back right after the call, before any check that could end the test early.
    qputenv("PATH", oldPath);

    QCOMPARE(trace(result), QStringList{started ? "start picture copy ok" : "start picture copy failed"});
    // The target is the Maps folder in every row, started or not.
    QCOMPARE(result.step(Action::StartPictureCopy)->target, maps);
    QStringList sources;
    for (const QString& name : arriving)
        sources << user.source + "/" + name;
    // Sources are compared only when the copy started.
    if (started)
        QCOMPARE(result.step(Action::StartPictureCopy)->sources, sources);
    // Waits for the expected number of files, which is met at once when none are expected, then
    // checks the exact names.
    QVERIFY(QTest::qWaitFor([&] { return filesIn(maps).size() == arriving.size(); }));
    QCOMPARE(filesIn(maps), arriving);
    for (const QString& name : arriving) {
        // Each arrived picture is a regular file with the source's contents.
        QVERIFY(!QFileInfo(maps + "/" + name).isSymLink());
        QCOMPARE(contents(maps + "/" + name), contents(user.source + "/" + name));
    }
}

void DeploymentTest::storeFailureStopsTheCall_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("installation folders") << "installation";
    QTest::newRow("Quake folder") << "quake";
    QTest::newRow("first-run settings") << "first run";
}

// The store's own message comes back, and the call does nothing after the failed write.
void DeploymentTest::storeFailureStopsTheCall()
{
    QFETCH(QString, call);
    TempUser user;
    // Not even root can write a settings file that is a folder.
    QVERIFY(QDir().mkpath(user.settings.settingsFile()));
    const Deployment deploy(user.source, user.installDir());
    // Picks the call under test from the row.
    const DeploymentResult result = call == "installation" ? deploy.rememberInstallation()
                                    : call == "quake"      ? deploy.rememberQuakeDirectory(user.home)
                                                           : deploy.writeFirstRunSettings();
    QCOMPARE(trace(result), QStringList{"store failed, stopped"});
    // The error is the store's own message text.
    QCOMPARE(result.stoppedAt()->error, QString("Failed to create key ProgramSettings"));
    // No installation folder exists, so nothing ran after the failed write.
    QVERIFY(!QFileInfo::exists(user.installDir()));
}

// QTEST_GUILESS_MAIN makes a core application only; these calls need no windows.
QTEST_GUILESS_MAIN(DeploymentTest)
#include "tst_deployment.moc"
