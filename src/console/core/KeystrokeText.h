#pragma once

#include "platform/KeyStroke.h"

#include <QList>
#include <QString>

// The outcome of reading a keystroke text: the keys to press, or why the text cannot be played.
struct KeystrokeParse
{
    QList<KeyStroke> keys;
    QString error; // empty when the text is fine

    bool ok() const { return error.isEmpty(); }
};

// The keystroke text syntax: a character stands for the key that types it; a name in braces is a
// named key ("{ENTER}", any letter case); "@", "^" and "~" hold Alt, Ctrl and Shift for the key that
// follows. One character in braces ("{^}", "{{}", "{}}") is that character typed as itself.
class KeystrokeText
{
public:
    // A brace name must close within this many characters after "{".
    static constexpr int kMaxBraceSpan = 7;

    // Reads a whole text; on any error no keys are given.
    static KeystrokeParse parse(const QString& text);

    // The text in keystroke syntax that types `text` exactly as it is written. Control characters
    // (a line break, a tab) have no key here and stay as they are, so parse() refuses them.
    static QString literal(const QString& text);

    // The brace name of a key, in capitals ("ENTER").
    static QString keyName(NamedKey key);
};
