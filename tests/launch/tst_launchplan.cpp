/*
 * Builds Quake directories in temporary folders and checks what LaunchPlanner decides from them.
 * It checks which engine runs, whether it is the system's own, which base game is used, where the
 * trv2data.cfg script goes and which +set arguments are added. The planner gets a
 * GameInstallFinder, which takes the system engine paths and a folder to search as the PATH, and a
 * ScriptLocation holding the program's own server home. Expected texts carry placeholders that are
 * filled in per run, because the temporary paths are known only then. The last test checks that a
 * game folder that is not a plain name gets no script place, only an error naming it.
 */
#include "launch/LaunchPlan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lays out `entries` under root: "name/" is a folder, "name=KIND" a file marked executable whose
// first bytes are those of KIND: "elf" a Linux program, "script" a shell script, "pe" a Windows one.
bool layOut(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(root + QLatin1Char('/') + entry))
                return false;
            continue;
        }
        // Text before the first = is the path and text after it the kind. Any kind other than elf
        // or script writes the pe bytes.
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QString kind = entry.section(QLatin1Char('='), 1);
        QFile file(root + QLatin1Char('/') + name);
        // Parent folders are made first, so a name such as baseq3/pak0.pk3 also creates its game
        // folder.
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !file.open(QIODevice::WriteOnly))
            return false;
        if (kind == QLatin1String("elf"))
            file.write(QByteArray("\x7f"
                                  "ELF\x02\x01\x01",
                                  7) +
                       QByteArray(64, '\0'));
        else if (kind == QLatin1String("script"))
            file.write("#!/bin/sh\nexit 0\n");
        else
            file.write(QByteArray("MZ\x90\x00", 4) + QByteArray(64, '\0'));
        file.close();
        // Every file, the pe kind included, ends up readable, writable and executable by the owner
        // only.
        if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

// Placeholders in expected texts: {quake} the Quake directory, {system} the system engine,
// {home} the program's own server home.
QStringList filled(QStringList texts, const QString& quake, const QString& system, const QString& home)
{
    texts.replaceInStrings(QStringLiteral("{quake}"), quake);
    texts.replaceInStrings(QStringLiteral("{system}"), system);
    texts.replaceInStrings(QStringLiteral("{home}"), home);
    return texts;
}

} // namespace

class LaunchPlanTest : public QObject
{
    Q_OBJECT
private slots:
    void findsEngineGameAndScriptPlace_data();
    void findsEngineGameAndScriptPlace();
    void systemEngineOnThePath();
    void gameFolderThatIsNoNameHasNoPlace_data();
    void gameFolderThatIsNoNameHasNoPlace();
};

void LaunchPlanTest::findsEngineGameAndScriptPlace_data()
{
    QTest::addColumn<QStringList>("quakeDir"); // what the Quake directory holds
    QTest::addColumn<bool>("systemEngine");    // whether the system's engine is installed
    QTest::addColumn<QString>("gameDir");      // the game directory of the command line
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("baseGame");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("additions");

    const QStringList none;
    // An engine in the Quake directory is used as it is, with no extra arguments. A present baseq3
    // keeps the script in the Quake directory.
    QTest::newRow("own engine, baseq3") << QStringList{"ioq3ded=elf", "baseq3/"} << true << "baseq3"
                                        << "{quake}/ioq3ded"
                                        << "baseq3"
                                        << "{quake}/baseq3/trv2data.cfg" << none;
    // A shell script with the execute bit counts as an engine too.
    QTest::newRow("own engine is a script") << QStringList{"q3ded=script", "baseq3/"} << true << "baseq3"
                                            << "{quake}/q3ded"
                                            << "baseq3"
                                            << "{quake}/baseq3/trv2data.cfg" << none;
    // A quake3.exe that is a Linux program wins over the ioq3ded beside it.
    QTest::newRow("Linux quake3.exe comes first")
        << QStringList{"quake3.exe=elf", "ioq3ded=elf", "baseq3/"} << true << "baseq3"
        << "{quake}/quake3.exe"
        << "baseq3"
        << "{quake}/baseq3/trv2data.cfg" << none;
    // A Windows quake3.exe is passed over, and the Linux engine next to it is taken.
    QTest::newRow("Windows quake3.exe skipped for the Linux engine beside it")
        << QStringList{"quake3.exe=pe", "ioq3ded.x86_64=elf", "baseq3/"} << true << "baseq3"
        << "{quake}/ioq3ded.x86_64"
        << "baseq3"
        << "{quake}/baseq3/trv2data.cfg" << none;
    // With no usable engine of its own, the system engine is taken and is given the Quake
    // directory through fs_basepath.
    QTest::newRow("only a Windows quake3.exe: the system engine")
        << QStringList{"quake3.exe=pe", "baseq3/"} << true << "baseq3"
        << "{system}"
        << "baseq3"
        << "{quake}/baseq3/trv2data.cfg" << QStringList{"+set", "fs_basepath", "{quake}"};
    QTest::newRow("system engine, baseq3")
        << QStringList{"baseq3/pak0.pk3=pe"} << true << "baseq3"
        << "{system}"
        << "baseq3"
        << "{quake}/baseq3/trv2data.cfg" << QStringList{"+set", "fs_basepath", "{quake}"};
    // Only baseoa is present, so com_basegame names it. The script and fs_homepath move to the
    // program's home, in a folder named after the command line's game directory.
    QTest::newRow("system engine, baseoa: own home")
        << QStringList{"baseoa/", "missionpack/"} << true << "baseq3"
        << "{system}"
        << "baseoa"
        << "{home}/baseq3/trv2data.cfg"
        << QStringList{"+set",   "fs_basepath", "{quake}",     "+set",  "com_basegame",
                       "baseoa", "+set",        "fs_homepath", "{home}"};
    QTest::newRow("baseoa as the game directory: script in its folder")
        << QStringList{"baseoa/"} << true << "baseoa"
        << "{system}"
        << "baseoa"
        << "{home}/baseoa/trv2data.cfg"
        << QStringList{"+set",   "fs_basepath", "{quake}",     "+set",  "com_basegame",
                       "baseoa", "+set",        "fs_homepath", "{home}"};
    // An empty game directory falls back to the base game's folder name for the script.
    QTest::newRow("no game directory: the base game's folder")
        << QStringList{"baseoa/"} << true << ""
        << "{system}"
        << "baseoa"
        << "{home}/baseoa/trv2data.cfg"
        << QStringList{"+set",   "fs_basepath", "{quake}",     "+set",  "com_basegame",
                       "baseoa", "+set",        "fs_homepath", "{home}"};
    // baseq3 is chosen when both base folders exist, and the script stays in the Quake directory.
    QTest::newRow("both baseq3 and baseoa: baseq3")
        << QStringList{"baseq3/", "baseoa/"} << true << "baseq3"
        << "{system}"
        << "baseq3"
        << "{quake}/baseq3/trv2data.cfg" << QStringList{"+set", "fs_basepath", "{quake}"};
    // An OpenArena engine of the Quake directory gets no fs_basepath but still gets com_basegame
    // and the home.
    QTest::newRow("own OpenArena engine, baseoa")
        << QStringList{"oa_ded.x86_64=elf", "baseoa/"} << true << "baseq3"
        << "{quake}/oa_ded.x86_64"
        << "baseoa"
        << "{home}/baseq3/trv2data.cfg"
        << QStringList{"+set", "com_basegame", "baseoa", "+set", "fs_homepath", "{home}"};
    // Without any engine the engine text is empty. A present baseq3 then adds nothing.
    QTest::newRow("no engine anywhere") << QStringList{"baseq3/"} << false << "baseq3"
                                        << ""
                                        << "baseq3"
                                        << "{quake}/baseq3/trv2data.cfg" << none;
    // With no base folder at all the game stays baseq3, but the script goes to the home, so
    // fs_homepath is added even without an engine.
    QTest::newRow("no engine, no game")
        << QStringList{} << false << "baseq3"
        << ""
        << "baseq3"
        << "{home}/baseq3/trv2data.cfg" << QStringList{"+set", "fs_homepath", "{home}"};
    // The tag contains blanks, which makes the run below use a Quake path with blanks. Each path
    // in the additions is still one list element.
    QTest::newRow("Quake directory with blanks stays one argument")
        << QStringList{"baseoa/"} << true << "baseq3"
        << "{system}"
        << "baseoa"
        << "{home}/baseq3/trv2data.cfg"
        << QStringList{"+set",   "fs_basepath", "{quake}",     "+set",  "com_basegame",
                       "baseoa", "+set",        "fs_homepath", "{home}"};
}

void LaunchPlanTest::findsEngineGameAndScriptPlace()
{
    QFETCH(QStringList, quakeDir);
    QFETCH(bool, systemEngine);
    QFETCH(QString, gameDir);
    QFETCH(QString, engine);
    QFETCH(QString, baseGame);
    QFETCH(QString, script);
    QFETCH(QStringList, additions);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Only a row whose tag contains blanks gets the Quake path with blanks.
    const bool blanks = QByteArray(QTest::currentDataTag()).contains("blanks");
    const QString quake =
        root.filePath(blanks ? QStringLiteral("my games/open arena") : QStringLiteral("quake"));
    QVERIFY(QDir().mkpath(quake));
    QVERIFY(layOut(quake, quakeDir));
    // The system engine path is always handed to the finder. Only rows with systemEngine set
    // create the file.
    const QString system = root.filePath(QStringLiteral("usr/lib/ioquake3/ioq3ded"));
    if (systemEngine)
        QVERIFY(layOut(root.path(), {QStringLiteral("usr/lib/ioquake3/ioq3ded=elf")}));
    const QString home = root.filePath(QStringLiteral("data/Trv/server"));
    // An empty folder as the PATH: nothing of the machine's own is found.
    const LaunchPlanner planner(GameInstallFinder({system}, {root.filePath(QStringLiteral("bin"))}),
                                ScriptLocation(home));

    const LaunchPlan plan = planner.plan(quake, gameDir);

    QCOMPARE(plan.install.engine, filled({engine}, quake, system, home).constFirst());
    // The systemEngine flag is expected exactly in the rows whose engine is {system}.
    QCOMPARE(plan.install.systemEngine, engine == QLatin1String("{system}"));
    QCOMPARE(plan.install.baseGame, baseGame);
    QCOMPARE(plan.script.scriptPath, filled({script}, quake, system, home).constFirst());
    QCOMPARE(plan.script.error, QString());
    QCOMPARE(plan.additions, filled(additions, quake, system, home));
    // Planning creates nothing.
    QVERIFY(!QFileInfo::exists(home));
}

void LaunchPlanTest::systemEngineOnThePath()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(layOut(root.path(), {QStringLiteral("quake/baseq3/"), QStringLiteral("bin/ioq3ded=elf")}));
    const QString quake = root.filePath(QStringLiteral("quake"));
    // The listed system engine does not exist, so the engine is found in the PATH folder instead
    // and still counts as the system's.
    const LaunchPlanner planner(GameInstallFinder({root.filePath(QStringLiteral("missing/ioq3ded"))},
                                                  {root.filePath(QStringLiteral("bin"))}),
                                ScriptLocation(root.filePath(QStringLiteral("home"))));

    const LaunchPlan plan = planner.plan(quake, QStringLiteral("baseq3"));

    QCOMPARE(plan.install.engine, root.filePath(QStringLiteral("bin/ioq3ded")));
    QVERIFY(plan.install.systemEngine);
    // A PATH engine gets fs_basepath, like a listed system engine.
    QCOMPARE(plan.additions, (QStringList{"+set", "fs_basepath", quake}));
}

void LaunchPlanTest::gameFolderThatIsNoNameHasNoPlace_data()
{
    QTest::addColumn<QString>("gameDir");
    QTest::newRow("parent") << "..";
    QTest::newRow("current") << ".";
    QTest::newRow("a path") << "../../etc";
    QTest::newRow("absolute") << "/tmp";
}

void LaunchPlanTest::gameFolderThatIsNoNameHasNoPlace()
{
    QFETCH(QString, gameDir);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(layOut(root.path(), {QStringLiteral("quake/baseoa/")}));
    // No system engine paths are given, and the game folder holds only baseoa.
    const LaunchPlanner planner(GameInstallFinder({}, {root.filePath(QStringLiteral("bin"))}),
                                ScriptLocation(root.filePath(QStringLiteral("home"))));

    const LaunchPlan plan = planner.plan(root.filePath(QStringLiteral("quake")), gameDir);

    // Each row gives an empty script path and an error naming the game directory as given.
    QCOMPARE(plan.script.scriptPath, QString());
    QVERIFY2(plan.script.error.contains(gameDir), qPrintable(plan.script.error));
}

QTEST_GUILESS_MAIN(LaunchPlanTest)
#include "tst_launchplan.moc"
