/*
 * Checks the keystroke syntax parser three ways. Texts made of plain characters, braced key names
 * and the prefixes ^, @ and ~ must parse into the expected keys. Faulty texts must fail with a
 * message naming the fault and yield no keys. Any text passed through literal() must parse back to
 * exactly its own characters. Each _data slot fills a table of rows, and its matching slot reads
 * one row at a time with QFETCH and compares the keys as a compact picture.
 */
#include "console/core/KeystrokeText.h"

#include <QTest>

namespace {

// A compact picture of parsed keys: "a", "<ENTER>", "C-M-S-<F1>", one per key, blank-separated.
QString picture(const QList<KeyStroke>& keys)
{
    // Modifiers are written in the fixed order C-, M-, S-, so the picture does not depend on the
    // order in which the prefixes were typed.
    QStringList parts;
    for (const KeyStroke& key : keys) {
        QString part;
        if (key.modifiers & KeyStroke::CtrlHeld)
            part += QLatin1String("C-");
        if (key.modifiers & KeyStroke::AltHeld)
            part += QLatin1String("M-");
        if (key.modifiers & KeyStroke::ShiftHeld)
            part += QLatin1String("S-");
        if (key.isNamed)
            part += QLatin1Char('<') + KeystrokeText::keyName(key.key) + QLatin1Char('>');
        else
            part += QString::fromUcs4(&key.codePoint, 1);
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// These are the keys a literal text should yield: one unmodified character key per code point.
// toUcs4 makes a surrogate pair count as one key.
QList<KeyStroke> charactersOf(const QString& text)
{
    QList<KeyStroke> keys;
    for (const char32_t c : text.toUcs4())
        keys << KeyStroke::character(c);
    return keys;
}

} // namespace

class KeystrokeTextTest : public QObject
{
    Q_OBJECT
private slots:
    void parsesKeys_data();
    void parsesKeys();
    void refusesBadTexts_data();
    void refusesBadTexts();
    void literalTypesItself_data();
    void literalTypesItself();
};

void KeystrokeTextTest::parsesKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");

    // The blank in the text is a key of its own, so the picture shows three blanks between "o" and
    // "H": separator, key, separator.
    QTest::newRow("greeting") << "echo Hi!{ENTER}"
                              << "e c h o   H i ! <ENTER>";
    QTest::newRow("name in any case") << "{enter}{Enter}{bksp}{PgDn}"
                                      << "<ENTER> <ENTER> <BKSP> <PGDN>";
    QTest::newRow("every name")
        << "{F1}{F12}{INSERT}{DELETE}{HOME}{END}{PGUP}{TAB}{PRTSC}{SHIFT}{ESCAPE}"
        << "<F1> <F12> <INSERT> <DELETE> <HOME> <END> <PGUP> <TAB> <PRTSC> <SHIFT> <ESCAPE>";
    // The caret modifies only the key that follows it. Here "a" gets Ctrl and "b" is plain.
    QTest::newRow("ctrl holds the next key only") << "^ab"
                                                  << "C-a b";
    QTest::newRow("alt and shift") << "@x~y"
                                   << "M-x S-y";
    QTest::newRow("modifiers add up") << "^@~{F5}z"
                                      << "C-M-S-<F5> z";
    // A colour code such as ^1 parses as Ctrl+1, which is why names must go through literal()
    // before they are typed.
    QTest::newRow("colour code is ctrl") << "^1Red"
                                         << "C-1 R e d";
    // A single character in braces is that character with no modifier, so "{{}" gives "{" and
    // "{}}" gives "}".
    QTest::newRow("one character in braces is itself") << "{^}{@}{~}{{}{}}"
                                                       << "^ @ ~ { }";
    QTest::newRow("held key in braces") << "^{~}"
                                        << "C-~";
    QTest::newRow("lone closing brace") << "a}b"
                                        << "a } b";
    // Together with the "closed too late" row: the longest name, ESCAPE, closes, while one more
    // letter before the brace is reported as not closed rather than as an unknown name.
    QTest::newRow("name closing at the limit") << "{ESCAPE}"
                                               << "<ESCAPE>";
    // The input has 4 code points (emoji, brace, emoji, brace once the braces are counted as
    // written); the picture has 3: emoji, blank, emoji.
    QTest::newRow("beyond the basic plane")
        << QString::fromUcs4(U"\U0001F600{\U0001F600}", 4) << QString::fromUcs4(U"\U0001F600 \U0001F600", 3);
    QTest::newRow("empty") << ""
                           << "";
}

void KeystrokeTextTest::parsesKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    const KeystrokeParse parsed = KeystrokeText::parse(text);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(picture(parsed.keys), keys);
}

void KeystrokeTextTest::refusesBadTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("errorMentions");

    QTest::newRow("unknown name") << "say hi{ENTRE}"
                                  << "{ENTRE}";
    QTest::newRow("empty braces") << "{}"
                                  << "{}";
    QTest::newRow("unclosed") << "say {ENTER"
                              << "not closed";
    QTest::newRow("closed too late") << "{ESCAPEX}"
                                     << "not closed";
    QTest::newRow("open brace at the end") << "abc{"
                                           << "not closed";
    QTest::newRow("modifier at the end") << "kick ^"
                                         << "no key";
    // A line break is refused even inside braces, and the error names it in the U+ form.
    QTest::newRow("line break") << "kick a\nquit{ENTER}"
                                << "U+000A";
    QTest::newRow("line break in braces") << "{\r}"
                                          << "U+000D";
}

void KeystrokeTextTest::refusesBadTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, errorMentions);
    const KeystrokeParse parsed = KeystrokeText::parse(text);
    QVERIFY(!parsed.ok());
    QVERIFY2(parsed.error.contains(errorMentions), qPrintable(parsed.error));
    // Nothing is played from a text that is refused, not even the keys before the fault.
    QVERIFY(parsed.keys.isEmpty());
}

void KeystrokeTextTest::literalTypesItself_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << "Fraglimit";
    QTest::newRow("colour codes") << "^1Red^7Name";
    // Every special character must come out escaped, or parsing would turn it into a modifier or a
    // key name.
    QTest::newRow("every special") << "@^~{}";
    QTest::newRow("looks like a key name") << "{ENTER}";
    QTest::newRow("brace runs") << "{{}}}{";
    // A trailing caret would otherwise be refused with "no key".
    QTest::newRow("ends with a modifier") << "name^";
    QTest::newRow("separator") << "say hi; quit";
    // "Jürgen " is 7 code points and the emoji makes 8.
    QTest::newRow("non-ascii") << QString::fromUcs4(U"Jürgen \U0001F600", 8);
    QTest::newRow("empty") << "";
}

void KeystrokeTextTest::literalTypesItself()
{
    QFETCH(QString, text);
    // Round trip: the text is escaped, parsed, and then compared with its plain characters.
    const KeystrokeParse parsed = KeystrokeText::parse(KeystrokeText::literal(text));
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(picture(parsed.keys), picture(charactersOf(text)));
}

QTEST_GUILESS_MAIN(KeystrokeTextTest)
#include "tst_keystroketext.moc"
