#include "platform/GameMapScan.h"
#include "platform/Pk3Archive.h"

#include "MadeArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kOpenArena = QStringLiteral("/usr/lib/openarena-server/baseoa");

QImage decode(QByteArray bytes, const QByteArray& format)
{
    QBuffer buffer(&bytes);
    return QImageReader(&buffer, format).read();
}

QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_GameMapScan : public QObject
{
    Q_OBJECT
private slots:
    void readsTheOpenArenaData();
    void readsMadeArchivesAndSkipsWhatItMust();
    void laterArchivesAndFoldersWinForPictures();
    void damagedEntryIsNotRead();
};

void tst_GameMapScan::readsTheOpenArenaData()
{
    // The Debian data are links to the archives elsewhere.
    QVERIFY(QFileInfo(kOpenArena + "/pak1-maps.pk3").isSymLink());
    const GameMaps maps = ScanGameMaps({kOpenArena});

    QVERIFY(maps.unreadable.isEmpty());
    QVERIFY(maps.skippedNames.isEmpty());
    for (const char* map : {"oa_dm1", "aggressor", "delta", "pul1duel-oa", "am_underworks"})
        QVERIFY2(maps.names.contains(QString::fromLatin1(map)), map);
    // Maps in several archives appear once, in order without regard to case.
    QCOMPARE(maps.names.count("aggressor"), 1);
    QStringList sorted = maps.names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(maps.names, sorted);

    // aggressor's picture is in pak1-maps and in pak6-patch088: the later archive is the game's.
    const Levelshot shot = maps.levelshots.value("aggressor");
    QCOMPARE(shot.entry, QString("levelshots/aggressor.tga"));
    QCOMPARE(QFileInfo(shot.archive).fileName(), QString("pak6-patch088.pk3"));
    QString error;
    const QImage picture = decode(Pk3Archive::readEntry(shot.archive, shot.entry, &error), "tga");
    QVERIFY2(!picture.isNull(), qPrintable(error));
    QVERIFY(picture.width() >= 64 && picture.height() >= 64);

    const Levelshot dm1 = maps.levelshots.value("oa_dm1");
    QVERIFY(!decode(Pk3Archive::readEntry(dm1.archive, dm1.entry, nullptr), "tga").isNull());
}

void tst_GameMapScan::readsMadeArchivesAndSkipsWhatItMust()
{
    QTemporaryDir root;
    const QString game = root.filePath("game");
    QVERIFY(QDir().mkpath(game + "/maps"));
    QVERIFY(makeArchive(game + "/good.pk3", {{"maps/zulu.bsp", "BSP"},
                                             {"maps/Alpha.bsp", "BSP"},
                                             {"maps/alpha.bsp", "BSP"},
                                             {"maps/sub/deep.bsp", "BSP"},
                                             {"levelshots/zulu.jpg", jpeg({40, 30})}}));
    QVERIFY(makeArchive(game + "/unsafe.pk3", {{"maps/a\";quit.bsp", "BSP"}, {"maps/my map.bsp", "BSP"}}));
    QVERIFY(writeFile(game + "/damaged.pk3", "PK\x03\x04 this is no archive at all"));
    QVERIFY(writeFile(game + "/empty.pk3", ""));
    QVERIFY(makeArchive(root.filePath("elsewhere.zip"), {{"maps/linked.bsp", "BSP"}}));
    QVERIFY(QFile::link(root.filePath("elsewhere.zip"), game + "/linked.pk3"));
    QVERIFY(QFile::link(root.filePath("gone.zip"), game + "/broken.pk3"));
    QVERIFY(writeFile(game + "/maps/loose.bsp", "BSP"));
    QVERIFY(writeFile(game + "/maps/notes.txt", "x"));

    const GameMaps maps = ScanGameMaps({root.filePath("absent"), game});

    QCOMPARE(maps.names, (QStringList{"Alpha", "linked", "loose", "zulu"}));
    QCOMPARE(maps.skippedNames, (QStringList{"a\";quit", "my map"}));
    QStringList unreadable;
    for (const UnreadableArchive& archive : maps.unreadable) {
        unreadable << QFileInfo(archive.path).fileName();
        QVERIFY(!archive.reason.isEmpty());
    }
    QCOMPARE(unreadable, (QStringList{"broken.pk3", "damaged.pk3", "empty.pk3"}));

    const Levelshot shot = maps.levelshots.value("zulu");
    QCOMPARE(shot.entry, QString("levelshots/zulu.jpg"));
    QCOMPARE(decode(Pk3Archive::readEntry(shot.archive, shot.entry, nullptr), "jpg").size(), QSize(40, 30));
}

void tst_GameMapScan::laterArchivesAndFoldersWinForPictures()
{
    QTemporaryDir root;
    for (const char* folder : {"base", "mod"})
        QVERIFY(QDir().mkpath(root.filePath(folder)));
    QVERIFY(makeArchive(root.filePath("base/a.pk3"), {{"maps/one.bsp", ""}, {"levelshots/one.jpg", "a"}}));
    QVERIFY(
        makeArchive(root.filePath("base/B.pk3"), {{"levelshots/one.tga", "b"}, {"levelshots/two.jpg", "b"}}));
    QVERIFY(makeArchive(root.filePath("mod/c.pk3"), {{"levelshots/TWO.jpg", "c"}}));

    const GameMaps maps = ScanGameMaps({root.filePath("base"), root.filePath("mod")});
    QCOMPARE(QFileInfo(maps.levelshots.value("one").archive).fileName(), QString("B.pk3"));
    QCOMPARE(maps.levelshots.value("one").entry, QString("levelshots/one.tga"));
    QCOMPARE(QFileInfo(maps.levelshots.value("two").archive).fileName(), QString("c.pk3"));
    QCOMPARE(maps.levelshots.value("two").entry, QString("levelshots/TWO.jpg"));
}

void tst_GameMapScan::damagedEntryIsNotRead()
{
    QTemporaryDir root;
    const QString path = root.filePath("x.pk3");
    const QByteArray contents = "LEVELSHOT-PAYLOAD";
    QVERIFY(makeArchive(path, {{"levelshots/x.jpg", contents}}));
    QString error;
    QCOMPARE(Pk3Archive::readEntry(path, "levelshots/x.jpg", &error), contents);
    QCOMPARE(Pk3Archive::readEntry(path, "levelshots/y.jpg", &error), QByteArray());
    QVERIFY(!error.isEmpty());

    // One byte of the stored entry changed: its check sum no longer matches.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(contents);
    QVERIFY(at > 0);
    bytes[at] = 'X';
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    error.clear();
    QCOMPARE(Pk3Archive::readEntry(path, "levelshots/x.jpg", &error), QByteArray());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_GameMapScan)
#include "tst_gamemapscan.moc"
