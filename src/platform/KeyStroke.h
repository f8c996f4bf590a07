#pragma once

#include <QFlags>
#include <QString>

// The keys a keystroke text can name in braces.
enum class NamedKey
{
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Tab,
    Enter,
    Backspace,
    PrintScreen,
    Shift,
    Escape,
};

// One key press of a keystroke text: a character, or a named key, with the modifiers held for it.
struct KeyStroke
{
    enum Modifier
    {
        NoModifier = 0,
        ShiftHeld = 1,
        CtrlHeld = 2,
        AltHeld = 4,
    };
    Q_DECLARE_FLAGS(Modifiers, Modifier)

    static KeyStroke character(char32_t c, Modifiers held = NoModifier)
    {
        return {false, c, NamedKey::F1, held};
    }
    static KeyStroke named(NamedKey key, Modifiers held = NoModifier) { return {true, 0, key, held}; }

    bool isNamed = false;
    char32_t codePoint = 0;      // when !isNamed
    NamedKey key = NamedKey::F1; // when isNamed
    Modifiers modifiers;

    friend bool operator==(const KeyStroke& a, const KeyStroke& b)
    {
        if (a.isNamed != b.isNamed || a.modifiers != b.modifiers)
            return false;
        return a.isNamed ? a.key == b.key : a.codePoint == b.codePoint;
    }
};
Q_DECLARE_OPERATORS_FOR_FLAGS(KeyStroke::Modifiers)
