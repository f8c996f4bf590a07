/*
 * Tests ClassifyGameDataEntry, which sorts an archive entry path into a map, a level picture or
 * something else, and gives the map name for the first two. Also tests IsPlainMapName, which
 * accepts only names built from a small set of characters. Both are pure functions checked over
 * tables of inputs.
 */
#include "platform/GameDataEntry.h"

#include <QTest>

// Lets the Kind enum sit in a QTest data column.
Q_DECLARE_METATYPE(GameDataEntry::Kind)

class GameDataEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void plainNames_data();
    void plainNames();
};

void GameDataEntryTest::classify_data()
{
    using Kind = GameDataEntry::Kind;
    QTest::addColumn<QString>("path");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("map");

    // Folder and extension match without regard to case, while the map name keeps its case.
    QTest::newRow("map") << "maps/oa_dm1.bsp" << Kind::Map << "oa_dm1";
    QTest::newRow("map, other case kept") << "MAPS/Arena.BSP" << Kind::Map << "Arena";
    QTest::newRow("tga picture") << "levelshots/aggressor.tga" << Kind::Levelshot << "aggressor";
    QTest::newRow("jpg picture") << "LevelShots/q3dm1.JPG" << Kind::Levelshot << "q3dm1";
    // Classification does not judge the name; IsPlainMapName is where such a name gets rejected.
    QTest::newRow("unsafe name still a map") << "maps/a\";quit.bsp" << Kind::Map << "a\";quit";
    // Only entries directly inside the top-level folder count.
    QTest::newRow("deeper folder") << "maps/sub/deep.bsp" << Kind::Other << "";
    QTest::newRow("folder itself") << "maps/" << Kind::Other << "";
    // An empty name before the extension is not a map.
    QTest::newRow("empty name") << "maps/.bsp" << Kind::Other << "";
    QTest::newRow("other extension") << "maps/oa_dm1.aas" << Kind::Other << "";
    // The folder must be at the start of the path, not deeper down.
    QTest::newRow("other folder") << "textures/maps/x.bsp" << Kind::Other << "";
    // Only tga and jpg are level pictures.
    QTest::newRow("png is no picture of the game") << "levelshots/x.png" << Kind::Other << "";
    QTest::newRow("no folder") << "oa_dm1.bsp" << Kind::Other << "";
}

void GameDataEntryTest::classify()
{
    QFETCH(QString, path);
    QFETCH(GameDataEntry::Kind, kind);
    QFETCH(QString, map);
    const GameDataEntry entry = ClassifyGameDataEntry(path);
    QCOMPARE(entry.kind, kind);
    QCOMPARE(entry.map, map);
}

void GameDataEntryTest::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    // Letters, digits, and the marks - _ . + are accepted.
    QTest::newRow("letters and digits") << "q3dm17" << true;
    QTest::newRow("all the marks") << "Pul1duel-oa_v2.1+" << true;
    // The empty name is rejected.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("quote and semicolon") << "a\";quit" << false;
    QTest::newRow("blank") << "my map" << false;
    QTest::newRow("comment") << "a//b" << false;
    QTest::newRow("dollar") << "$x" << false;
    QTest::newRow("line break") << "a\nquit" << false;
    // Only ASCII letters are accepted.
    QTest::newRow("non-ASCII letter") << "cit\u00e9" << false;
}

void GameDataEntryTest::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(IsPlainMapName(name), plain);
}

QTEST_APPLESS_MAIN(GameDataEntryTest)
#include "tst_gamedataentry.moc"
