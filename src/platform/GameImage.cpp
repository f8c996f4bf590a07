/*
 * Decodes TGA pictures itself and gives other formats, and any TGA it refuses, to Qt's image
 * readers. DecodeTga reads the 18-byte header and skips the image ID and any colour map. It then
 * gathers the pixel bytes in file order, expanding run-length packets, and places each pixel into
 * a QImage in the row and column order the descriptor sets. Sizes from the header are checked
 * against the data and kMaxSide before use, and any mismatch gives a null image.
 */
#include "platform/GameImage.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Larger than any picture the game shows; a damaged header must not make the program allocate more.
constexpr int kMaxSide = 8192;

// Reads a little-endian 16-bit value from at and at + 1; the 18-byte header check keeps every
// caller's offset inside bytes.
quint16 word(const QByteArray& bytes, int at)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) | (static_cast<quint8>(bytes[at + 1]) << 8));
}

} // namespace

QImage DecodeTga(const QByteArray& bytes)
{
    constexpr int kHeader = 18;
    if (bytes.size() < kHeader)
        return {};
    const int idLength = static_cast<quint8>(bytes[0]);
    const int colourMapType = static_cast<quint8>(bytes[1]);
    const int type = static_cast<quint8>(bytes[2]);
    const int mapLength = word(bytes, 5);
    const int mapEntryBits = static_cast<quint8>(bytes[7]);
    const int width = word(bytes, 12);
    const int height = word(bytes, 14);
    const int depth = static_cast<quint8>(bytes[16]);
    const int descriptor = static_cast<quint8>(bytes[17]);

    // Types 2 and 3 are raw true colour and raw grey, and 10 and 11 are their run-length versions;
    // only 8-bit grey and 24- or 32-bit colour go on.
    const bool grey = type == 3 || type == 11;
    const bool colour = type == 2 || type == 10;
    const bool encoded = type == 10 || type == 11;
    if (!(grey && depth == 8) && !(colour && (depth == 24 || depth == 32)))
        return {};
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return {};

    // Pixels begin after the header, the image ID and, when a colour map is present, its entries:
    // for example, an ID of 0 and 256 entries of 24 bits give 18 + 0 + 256 * 3 = 786.
    qsizetype at = kHeader + idLength + (colourMapType == 1 ? mapLength * ((mapEntryBits + 7) / 8) : 0);
    const int pixelBytes = depth / 8;
    const qsizetype pixels = qsizetype(width) * height;
    // The pixels in file order, each pixelBytes long.
    QByteArray raw;
    if (!encoded) {
        // Raw data must hold every pixel; bytes beyond them are ignored.
        if (at + pixels * pixelBytes > bytes.size())
            return {};
        raw = bytes.mid(at, pixels * pixelBytes);
    } else {
        raw.reserve(pixels * pixelBytes);
        // In each packet's first byte, the low 7 bits give the count minus one and the high bit
        // selects one repeated pixel instead of count literal pixels; for example, 0x83 at 24 bits
        // repeats the next 3 bytes 4 times.
        while (raw.size() < pixels * pixelBytes) {
            if (at >= bytes.size())
                return {};
            const int packet = static_cast<quint8>(bytes[at++]);
            const int count = (packet & 0x7f) + 1;
            const bool run = packet & 0x80;
            const qsizetype take = run ? pixelBytes : qsizetype(count) * pixelBytes;
            // A packet that would read past the data or write past the image rejects the whole
            // picture, so raw ends exactly pixels * pixelBytes long.
            if (at + take > bytes.size() || raw.size() + qsizetype(count) * pixelBytes > pixels * pixelBytes)
                return {};
            if (run) {
                const QByteArray pixel = bytes.mid(at, pixelBytes);
                for (int i = 0; i < count; ++i)
                    raw.append(pixel);
            } else {
                raw.append(bytes.constData() + at, take);
            }
            at += take;
        }
    }

    // The low four descriptor bits count alpha bits per pixel; a 32-bit file that declares none is
    // drawn opaque.
    const bool alpha = depth == 32 && (descriptor & 0x0f) != 0;
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool rightToLeft = descriptor & 0x10;
    const bool topDown = descriptor & 0x20;
    const auto* source = reinterpret_cast<const quint8*>(raw.constData());
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : height - 1 - row));
        for (int column = 0; column < width; ++column) {
            const quint8* p = source + (qsizetype(row) * width + column) * pixelBytes;
            // Colour pixels are stored blue, green, red, then alpha, so p[2] is red.
            const QRgb value = grey ? qRgb(p[0], p[0], p[0]) : qRgba(p[2], p[1], p[0], alpha ? p[3] : 0xff);
            // Bit 0x10 stores each row from the right, so columns are mirrored.
            line[rightToLeft ? width - 1 - column : column] = value;
        }
    }
    return image;
}

QImage DecodeGameImage(const QByteArray& bytes, const QString& suffix)
{
    // The suffix is compared without regard to case, so "TGA" also goes to DecodeTga first, and a
    // file it rejects still gets a try with Qt's reader.
    if (suffix.compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0) {
        const QImage image = DecodeTga(bytes);
        if (!image.isNull())
            return image;
    }
    // The format given to QImageReader is the lower-cased suffix, so "JPG" is read as "jpg".
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return QImageReader(&buffer, suffix.toLower().toLatin1()).read();
}
