#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a picture of the game's data ("jpg" or "tga" by its file name's extension). Qt's TGA
// reader takes only version 2.0 files without compression, and most of the game's pictures are
// older or run-length encoded, so true-colour and grey TGA files are read here; anything else goes
// to Qt's image readers. A null image when the bytes cannot be read.
QImage DecodeGameImage(const QByteArray& bytes, const QString& suffix);

// The TGA reader on its own: true colour (24 or 32 bits) or grey (8 bits), raw or run-length
// encoded, any corner first. A null image for any other kind or for damaged data.
QImage DecodeTga(const QByteArray& bytes);
