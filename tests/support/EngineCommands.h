#pragma once

#include <QList>
#include <QStringList>

// How the Quake III engine reads script text: commands end at a line break, or at ";" outside
// quotes; "//" and "/*" outside quotes start comments; words are split at blanks and at anything
// outside printable ASCII, a quoted word runs to the next quote. Each command comes back as its
// words, the command name first.
namespace EngineCommands {
QList<QStringList> read(const QString& text);
// The script's lines as the engine runs them.
QList<QStringList> read(const QStringList& lines);
} // namespace EngineCommands
