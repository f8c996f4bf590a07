#pragma once

#include <QByteArray>
#include <QStringList>

// A Rich Text Format document holding one paragraph per line, in one font.
QByteArray RtfDocument(const QStringList& lines, const QString& fontName, int pointSize);
