#pragma once

#include <QList>
#include <QString>

// How texts reach the server through its script and its command line. The engine ends a command
// at a line break or a ";" outside quotes, starts a comment at "//" or "/*", splits words at blanks
// (and at any byte above 127), and has no way to escape a double quote. Its game module stops the
// server when a value it reads is longer than 255 characters.

inline constexpr qsizetype kMaxScriptValueLength = 255;

// Why a text can never be written safely (a double quote, a line break or another control
// character); empty when it can.
QString UnwritableReason(const QString& text);

// The text as one argument that the engine reads back unchanged: between quotes when it holds a
// blank, a ";", "//", "/*" or a character outside printable ASCII. Expects a writable text.
QString ScriptArgument(const QString& text);

// Why a text cannot be the rcon password; empty when it can. A remote console request carries the
// password as one bare word, so besides what the script cannot hold, blanks, "//", "/*" and
// characters outside printable ASCII are refused.
QString RconPasswordProblem(const QString& password);

// Letters, digits and "_ - . +" only: names taken from files and folders.
bool IsPlainName(const QString& name);

// Why a name cannot stand as a bare word inside a command (a map in the rotation, a bot); empty
// when it can.
QString BareWordProblem(const QString& name);

// Why the game directory cannot go into the command line; empty when it can.
QString GameDirProblem(const QString& gameDir);

// A setting whose value the launch cannot write as it stands.
struct SettingProblem
{
    QString setting; // as the page labels it
    QString value;
    QString reason;      // "holds a double quote"
    bool secret = false; // a password: its value is never shown
};

// The text with its control characters shown as escapes (a line break as \n), for messages.
QString VisibleText(const QString& text);

// One problem as a sentence for a message box: the setting, its value (control characters shown
// as escapes) and the reason.
QString DescribeProblem(const SettingProblem& problem);
