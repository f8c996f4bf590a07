#pragma once

#include <QByteArray>
#include <QStringList>

// A text file as the server and its tools read it: one byte per character in the Windows-1252
// code page (a superset of Latin-1), each line ended by CR LF, the last one too. A character
// that has no byte there is written as "?".
QByteArray EncodeTextFile(const QStringList& lines);
