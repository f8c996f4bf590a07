/*
 * Tests map discovery over game folders and the picture decoders it relies on. ScanGameMaps takes
 * folders in order and returns GameMaps: sorted unique map names, skipped names, archives it could
 * not read with reasons, and the archive and entry of each map's level picture.
 * Pk3Archive::readEntry fetches one entry's bytes, and DecodeGameImage or DecodeTga turns them
 * into a QImage. Two tests read the installed data at kOpenArena. The rest build archives with
 * makeArchive in temporary folders or use hand-made TGA bytes.
 */
#include "platform/GameImage.h"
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

// The format is passed as a file suffix such as "tga" or "jpg".
QImage decode(const QByteArray& bytes, const QByteArray& format)
{
    return DecodeGameImage(bytes, QString::fromLatin1(format));
}

// A real JPEG of the given size, so a decoded size can be checked against it.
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
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A TGA header for a 2 by 2 picture of the given type, depth and descriptor.
QByteArray tgaHeader(int type, int depth, int descriptor, int width = 2, int height = 2)
{
    // The standard 18-byte TGA header: byte 0 is the ID length (left 0), byte 2 the image type, 12
    // to 15 the width and height in little-endian order, 16 the bits per pixel and 17 the
    // descriptor. A width of 258, for example, becomes bytes 2 and 1.
    QByteArray header(18, '\0');
    header[2] = char(type);
    header[12] = char(width & 0xff);
    header[13] = char(width >> 8);
    header[14] = char(height & 0xff);
    header[15] = char(height >> 8);
    header[16] = char(depth);
    header[17] = char(descriptor);
    return header;
}

} // namespace

class GameMapScanTest : public QObject
{
    Q_OBJECT
private slots:
    void readsTheOpenArenaData();
    void readsMadeArchivesAndSkipsWhatItMust();
    void laterArchivesAndFoldersWinForPictures();
    void damagedEntryIsNotRead();
    void everyOpenArenaPictureDecodes();
    void tgaForms_data();
    void tgaForms();
};

void GameMapScanTest::readsTheOpenArenaData()
{
    // The Debian data are links to the archives elsewhere.
    QVERIFY(QFileInfo(kOpenArena + "/pak1-maps.pk3").isSymLink());
    const GameMaps maps = ScanGameMaps({kOpenArena});

    // The installed data has no unreadable archive and no rejected name.
    QVERIFY(maps.unreadable.isEmpty());
    QVERIFY(maps.skippedNames.isEmpty());
    for (const char* map : {"oa_dm1", "aggressor", "delta", "pul1duel-oa", "am_underworks"})
        QVERIFY2(maps.names.contains(QString::fromLatin1(map)), map);
    // Maps in several archives appear once, in order without regard to case.
    QCOMPARE(maps.names.count("aggressor"), 1);
    // Re-sorting without case and comparing proves that names already come in that order.
    QStringList sorted = maps.names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(maps.names, sorted);

    // aggressor's picture is in pak1-maps and in pak6-patch088: the later archive is the game's.
    const Levelshot shot = maps.levelshots.value("aggressor");
    QCOMPARE(shot.entry, QString("levelshots/aggressor.tga"));
    // pak6 comes after pak1, so its copy of the picture wins.
    QCOMPARE(QFileInfo(shot.archive).fileName(), QString("pak6-patch088.pk3"));
    QString error;
    const QImage picture = decode(Pk3Archive::readEntry(shot.archive, shot.entry, &error), "tga");
    QVERIFY2(!picture.isNull(), qPrintable(error));
    // Checks that the winning entry holds a real, usable picture, not just a matching name.
    QVERIFY(picture.width() >= 64 && picture.height() >= 64);

    // oa_dm1's picture is a JPEG.
    const Levelshot dm1 = maps.levelshots.value("oa_dm1");
    QCOMPARE(dm1.entry, QString("levelshots/oa_dm1.jpg"));
    QVERIFY(!decode(Pk3Archive::readEntry(dm1.archive, dm1.entry, nullptr), "jpg").isNull());
}

void GameMapScanTest::readsMadeArchivesAndSkipsWhatItMust()
{
    QTemporaryDir root;
    const QString game = root.filePath("game");
    QVERIFY(QDir().mkpath(game + "/maps"));
    // Alpha and alpha collapse into one name, and the result keeps "Alpha". The deeper maps/sub
    // entry is not a map.
    QVERIFY(makeArchive(game + "/good.pk3", {{"maps/zulu.bsp", "BSP"},
                                             {"maps/Alpha.bsp", "BSP"},
                                             {"maps/alpha.bsp", "BSP"},
                                             {"maps/sub/deep.bsp", "BSP"},
                                             {"levelshots/zulu.jpg", jpeg({40, 30})}}));
    // Names that fail IsPlainMapName go to skippedNames, not to names.
    QVERIFY(makeArchive(game + "/unsafe.pk3", {{"maps/a\";quit.bsp", "BSP"}, {"maps/my map.bsp", "BSP"}}));
    // Starts with the zip signature but is not an archive.
    QVERIFY(writeFile(game + "/damaged.pk3", "PK\x03\x04 this is no archive at all"));
    QVERIFY(writeFile(game + "/empty.pk3", ""));
    QVERIFY(makeArchive(root.filePath("elsewhere.zip"), {{"maps/linked.bsp", "BSP"}}));
    // A link to an archive elsewhere, even one named .zip, is followed and read.
    QVERIFY(QFile::link(root.filePath("elsewhere.zip"), game + "/linked.pk3"));
    // A link to a missing file is reported as unreadable.
    QVERIFY(QFile::link(root.filePath("gone.zip"), game + "/broken.pk3"));
    // A loose .bsp in the folder's maps directory counts as a map; the .txt beside it does not.
    QVERIFY(writeFile(game + "/maps/loose.bsp", "BSP"));
    QVERIFY(writeFile(game + "/maps/notes.txt", "x"));

    // A folder that does not exist is passed over and not reported.
    const GameMaps maps = ScanGameMaps({root.filePath("absent"), game});

    QCOMPARE(maps.names, (QStringList{"Alpha", "linked", "loose", "zulu"}));
    QCOMPARE(maps.skippedNames, (QStringList{"a\";quit", "my map"}));
    QStringList unreadable;
    for (const UnreadableArchive& archive : maps.unreadable) {
        unreadable << QFileInfo(archive.path).fileName();
        QVERIFY(!archive.reason.isEmpty());
    }
    // Every unreadable archive carries a reason, and the three appear in this order.
    QCOMPARE(unreadable, (QStringList{"broken.pk3", "damaged.pk3", "empty.pk3"}));

    const Levelshot shot = maps.levelshots.value("zulu");
    QCOMPARE(shot.entry, QString("levelshots/zulu.jpg"));
    QCOMPARE(decode(Pk3Archive::readEntry(shot.archive, shot.entry, nullptr), "jpg").size(), QSize(40, 30));
}

void GameMapScanTest::laterArchivesAndFoldersWinForPictures()
{
    QTemporaryDir root;
    for (const char* folder : {"base", "mod"})
        QVERIFY(QDir().mkpath(root.filePath(folder)));
    // Pictures need no matching map: "two" has no .bsp. B.pk3 sorts after a.pk3 without case, so
    // its one.tga beats a.pk3's one.jpg despite the different extension.
    QVERIFY(makeArchive(root.filePath("base/a.pk3"), {{"maps/one.bsp", ""}, {"levelshots/one.jpg", "a"}}));
    QVERIFY(
        makeArchive(root.filePath("base/B.pk3"), {{"levelshots/one.tga", "b"}, {"levelshots/two.jpg", "b"}}));
    // The later folder, mod, wins over base for "two", and the entry keeps its stored case
    // "TWO.jpg".
    QVERIFY(makeArchive(root.filePath("mod/c.pk3"), {{"levelshots/TWO.jpg", "c"}}));

    const GameMaps maps = ScanGameMaps({root.filePath("base"), root.filePath("mod")});
    QCOMPARE(QFileInfo(maps.levelshots.value("one").archive).fileName(), QString("B.pk3"));
    QCOMPARE(maps.levelshots.value("one").entry, QString("levelshots/one.tga"));
    QCOMPARE(QFileInfo(maps.levelshots.value("two").archive).fileName(), QString("c.pk3"));
    QCOMPARE(maps.levelshots.value("two").entry, QString("levelshots/TWO.jpg"));
}

void GameMapScanTest::damagedEntryIsNotRead()
{
    QTemporaryDir root;
    const QString path = root.filePath("x.pk3");
    const QByteArray contents = "LEVELSHOT-PAYLOAD";
    QVERIFY(makeArchive(path, {{"levelshots/x.jpg", contents}}));
    QString error;
    QCOMPARE(Pk3Archive::readEntry(path, "levelshots/x.jpg", &error), contents);
    // A missing entry gives empty bytes and sets the error text.
    QCOMPARE(Pk3Archive::readEntry(path, "levelshots/y.jpg", &error), QByteArray());
    QVERIFY(!error.isEmpty());

    // One byte of the stored entry changed: its check sum no longer matches.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Finding the contents in the raw file shows the entry is stored uncompressed, so changing one
    // byte corrupts only its data.
    const qsizetype at = bytes.indexOf(contents);
    QVERIFY(at > 0);
    bytes[at] = 'X';
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    error.clear();
    // A check-sum mismatch gives empty bytes and an error, not the damaged data.
    QCOMPARE(Pk3Archive::readEntry(path, "levelshots/x.jpg", &error), QByteArray());
    QVERIFY(!error.isEmpty());
}

void GameMapScanTest::everyOpenArenaPictureDecodes()
{
    const GameMaps maps = ScanGameMaps({kOpenArena});
    QVERIFY(maps.levelshots.size() >= 50);
    for (auto shot = maps.levelshots.cbegin(); shot != maps.levelshots.cend(); ++shot) {
        const QByteArray bytes = Pk3Archive::readEntry(shot->archive, shot->entry, nullptr);
        // The format comes from the entry's suffix, so both tga and jpg pictures are decoded.
        const QImage image = decode(bytes, QFileInfo(shot->entry).suffix().toLatin1());
        QVERIFY2(!image.isNull() && image.width() >= 32, qPrintable(shot->entry));
    }
}

void GameMapScanTest::tgaForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("pixels"); // top left, top right, bottom left, bottom right; empty: refused

    // Each colour is given in the byte order the file stores, and its name is what it decodes to.
    const QByteArray blue("\xff\0\0", 3), green("\0\xff\0", 3), red("\0\0\xff", 3), white("\xff\xff\xff", 3);
    const QList<QRgb> picture{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    // Rows are stored from the bottom unless the descriptor says otherwise.
    QTest::newRow("raw, bottom row first") << tgaHeader(2, 24, 0) + blue + white + red + green << picture;
    // Descriptor 0x20 means the top row comes first.
    QTest::newRow("raw, top row first") << tgaHeader(2, 24, 0x20) + red + green + blue + white << picture;
    // 0x30 adds right-to-left order, so green is read into the top right and red into the top
    // left.
    QTest::newRow("raw, right to left") << tgaHeader(2, 24, 0x30) + green + red + white + blue << picture;
    // 0x28 is top row first plus eight alpha bits. The first pixel is red at alpha 0x80.
    QTest::newRow("raw with alpha")
        << tgaHeader(2, 32, 0x28) + QByteArray("\0\0\xff\x80\0\xff\0\xff\xff\0\0\xff\xff\xff\xff\xff", 16)
        << QList<QRgb>{qRgba(255, 0, 0, 0x80), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    // In type 10, 0x81 has the high bit set, so it is a run of 1+1 = 2 red pixels. 0x01 is a raw
    // packet of 2 pixels: blue, then white.
    QTest::newRow("run-length, one run and one raw packet")
        << tgaHeader(10, 24, 0x20) + "\x81" + red + "\x01" + blue + white
        << QList<QRgb>{qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    // Type 3 is grey with one byte per pixel.
    QTest::newRow("grey") << tgaHeader(3, 8, 0x20) + QByteArray("\x00\x40\x80\xff", 4)
                          << QList<QRgb>{qRgb(0, 0, 0), qRgb(0x40, 0x40, 0x40), qRgb(0x80, 0x80, 0x80),
                                         qRgb(255, 255, 255)};
    // An ID length of 3 means three bytes of text follow the header and must be skipped.
    QTest::newRow("id text skipped") << [&] {
        QByteArray header = tgaHeader(2, 24, 0x20);
        header[0] = 3;
        return header + "abc" + red + green + blue + white;
    }() << picture;
    // Only 3 of the 4 pixels are present.
    QTest::newRow("short pixel data") << tgaHeader(2, 24, 0) + blue + white + red << QList<QRgb>{};
    // 0x84 asks for a run of 5 pixels in a 4-pixel picture.
    QTest::newRow("run beyond the picture") << tgaHeader(10, 24, 0) + "\x84" + red << QList<QRgb>{};
    // The packets give only 2 of the 4 pixels.
    QTest::newRow("packets cut off") << tgaHeader(10, 24, 0) + "\x81" + red << QList<QRgb>{};
    QTest::newRow("header only") << tgaHeader(2, 24, 0) << QList<QRgb>{};
    QTest::newRow("short header") << QByteArray(10, '\0') << QList<QRgb>{};
    QTest::newRow("no width") << tgaHeader(2, 24, 0, 0, 2) << QList<QRgb>{};
    // Claims 65535 by 65535 pixels but holds one pixel of data.
    QTest::newRow("claims to be huge") << tgaHeader(2, 24, 0, 65535, 65535) + red << QList<QRgb>{};
    QTest::newRow("16-bit colour is not read here")
        << tgaHeader(2, 16, 0) + QByteArray(8, '\0') << QList<QRgb>{};
}

void GameMapScanTest::tgaForms()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QRgb>, pixels);
    const QImage image = DecodeTga(file);
    // An empty pixel list means the decoder must refuse and return a null image.
    if (pixels.isEmpty()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), QSize(2, 2));
    // Reads the corners in the same order as the pixels column.
    const QList<QRgb> read{image.pixel(0, 0), image.pixel(1, 0), image.pixel(0, 1), image.pixel(1, 1)};
    QCOMPARE(read, pixels);
}

QTEST_GUILESS_MAIN(GameMapScanTest)
#include "tst_gamemapscan.moc"
