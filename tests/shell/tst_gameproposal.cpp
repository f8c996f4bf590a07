/*
 * Checks the Quake directory proposal made at start-up. Each test lays out empty files in a
 * temporary root and hands the program a KnownGameProbe with a fixed list of places. It then reads
 * back Q3DirEdit, the properties form's status text and the stored QuakeDir. A proposal only fills
 * the edit and the status line; the store changes only when the user presses Ok on the properties
 * form. Each test starts with a fresh TempSettings, and the MessageBoxWatcher is created before
 * the program so boxes shown while loading are among its texts.
 */
#include "MessageBoxWatcher.h"
#include "NamedControl.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "settings/store/SettingsStore.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Marker that is neither a path nor empty. It is used in the stored column to mean no QuakeDir key
// is written, and as ReadValue's default, so a missing key and a stored empty string compare
// differently.
const QString kAbsent = QStringLiteral("<absent>");

// Makes each "folder/file" path under root (an empty file).
bool layOut(const QString& root, const QStringList& files)
{
    // Each path gets its parent folders made first, then an empty file made by opening it for
    // writing; the QFile closes when it leaves scope. Stops at the first failure; an empty list
    // returns true, as the nothing-installed row needs.
    for (const QString& path : files) {
        const QString full = root + QLatin1Char('/') + path;
        if (!QDir().mkpath(QFileInfo(full).absolutePath()))
            return false;
        QFile file(full);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

// A first start proposes an installed game as the Quake directory; a stored one is never replaced.
class GameProposalTest : public QObject
{
    Q_OBJECT
private slots:
    void proposesAnInstalledGame_data();
    void proposesAnInstalledGame();
    void acceptingTheProposalStoresIt();
};

void GameProposalTest::proposesAnInstalledGame_data()
{
    QTest::addColumn<QStringList>("files"); // laid out under the probe's root
    QTest::addColumn<QString>("stored");    // QuakeDir as stored, or <absent>
    QTest::addColumn<QString>("shown");     // Q3DirEdit after loading; {root} for the probe's root
    QTest::addColumn<bool>("proposed");

    // Used twice. Its 'empty' folder holds no game and comes before 'openarena' in the probe's
    // places. With a stored value, the same layout must be ignored.
    const QStringList openArena{"empty/readme.txt", "openarena/baseoa/pak0.pk3"};
    QTest::newRow("OpenArena found after a place without a game")
        << openArena << kAbsent << "{root}/openarena" << true;
    // Both quake3 and openarena hold an archive; quake3 is proposed because it comes earlier in
    // the probe's list of places, not in the file list.
    QTest::newRow("the first place found wins")
        << QStringList{"quake3/baseq3/pak0.pk3", "openarena/baseoa/pak0.pk3"} << kAbsent << "{root}/quake3"
        << true;
    // baseq3 holds only a library and the openarena archive sits under maps; neither layout is
    // taken as an installed game.
    QTest::newRow("a game folder without archives is no game")
        << QStringList{"quake3/baseq3/qagamex86_64.so", "openarena/maps/x.pk3"} << kAbsent << "" << false;
    QTest::newRow("nothing installed") << QStringList{} << kAbsent << "" << false;
    QTest::newRow("a stored directory stays") << openArena << "/games/q3"
                                              << "/games/q3" << false;
    // An empty stored value is still a stored one, so no proposal replaces it, unlike the absent
    // case.
    QTest::newRow("a stored empty directory stays") << openArena << ""
                                                    << "" << false;
}

void GameProposalTest::proposesAnInstalledGame()
{
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, proposed);

    TempSettings settings;
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(layOut(root.path(), files));
    // kAbsent leaves the key unwritten, so the program starts as if for the first time.
    if (stored != kAbsent)
        SettingsStore().WriteValue(QStringLiteral("ProgramSettings"), QStringLiteral("QuakeDir"), stored);
    // Probed in this order. 'missing' is never laid out, so a place that doesn't exist must be
    // passed over without ending the search.
    const QStringList places{root.filePath(QStringLiteral("empty")), root.filePath(QStringLiteral("missing")),
                             root.filePath(QStringLiteral("quake3")),
                             root.filePath(QStringLiteral("openarena"))};

    MessageBoxWatcher boxes;
    StartedProgram program(std::make_unique<KnownGameProbe>(places));
    QVERIFY(program.waitUntilLoaded());

    // Turns, for example, '{root}/openarena' into '/tmp/abc/openarena' using the temporary root;
    // an empty shown value stays empty.
    const QString expected = QString(shown).replace(QStringLiteral("{root}"), root.path());
    QCOMPARE(program.find<QLineEdit>(QStringLiteral("Q3DirEdit"))->text(), expected);
    const QString status = program.windows->properties()->statusText();
    if (proposed) {
        QCOMPARE(status, QStringLiteral("Found a game in %1. Press Ok to keep it.").arg(expected));
        // Its game folders are offered as game directories.
        auto* gameDirs = program.find<QComboBox>(QStringLiteral("GameDirCombo"));
        // The first subfolder of the proposed directory, such as 'baseoa' under openarena or
        // 'baseq3' under quake3; the rows lay out just one each.
        const QString game = QDir(expected).entryList(QDir::Dirs | QDir::NoDotAndDotDot).constFirst();
        QVERIFY(gameDirs->findText(game) >= 0);
    } else {
        // Without a proposal the status line stays empty.
        QCOMPARE(status, QString());
    }
    // Only shown: nothing is stored until the user accepts it.
    QCOMPARE(
        SettingsStore().ReadValue(QStringLiteral("ProgramSettings"), QStringLiteral("QuakeDir"), kAbsent),
        stored);
}

// A single openarena place is proposed, then the Ok button of the properties form is clicked; only
// that click writes QuakeDir and reports the save.
void GameProposalTest::acceptingTheProposalStoresIt()
{
    TempSettings settings;
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(layOut(root.path(), {QStringLiteral("openarena/baseoa/pak0.pk3")}));
    const QString place = root.filePath(QStringLiteral("openarena"));
    MessageBoxWatcher boxes;
    StartedProgram program(std::make_unique<KnownGameProbe>(QStringList{place}));
    QVERIFY(program.waitUntilLoaded());

    TPropForm* properties = program.windows->properties();
    properties->show();
    // Button1 is the Ok that the proposal's status text asks the user to press.
    QTest::mouseClick(control<QPushButton>(properties, QStringLiteral("Button1")), Qt::LeftButton);

    QCOMPARE(
        SettingsStore().ReadValue(QStringLiteral("ProgramSettings"), QStringLiteral("QuakeDir"), kAbsent),
        place);
    QCOMPARE(properties->statusText(), QStringLiteral("Settings Saved!"));
}

QTEST_MAIN(GameProposalTest)
#include "tst_gameproposal.moc"
