/*
 * Tests TerminalLineReader, which turns the console's raw terminal bytes into finished lines plus
 * one pending partial line. Also tests ShownConsoleLine, which turns a line into the text shown to
 * users. Reader cases feed one buffer and compare the completed lines and the unfinished rest.
 * chunksSplitAnywhere shows the reader keeps its state across feed calls, so any split of the
 * input yields the same lines. The shown-line cases are plain string-in, string-out checks.
 */
#include "platform/ConsoleOutputText.h"

#include <QtTest>

class ConsoleOutputTextTest : public QObject
{
    Q_OBJECT
private slots:
    void terminalBytesBecomeLines_data();
    void terminalBytesBecomeLines();
    void chunksSplitAnywhere();
    void shownLine_data();
    void shownLine();
};

void ConsoleOutputTextTest::terminalBytesBecomeLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("pending");

    // A line ends at \n, and the carriage return just before it leaves the text unchanged. "thr"
    // has no line end yet, so it stays pending.
    QTest::newRow("plain lines with CR LF")
        << QByteArray("one\r\ntwo\r\nthr") << QStringList{"one", "two"} << "thr";
    // The console erases its prompt with backspace, blank, backspace before it prints.
    QTest::newRow("prompt erased before output")
        << QByteArray("]\b \bmap oa_dm1 started\r\n]") << QStringList{"map oa_dm1 started"} << "]";
    // "]quit" leaves the cursor at column 5. Each backspace, blank, backspace blanks one column
    // and steps back, so five of them blank columns 4 to 0. "bye" then overwrites columns 0 to 2,
    // leaving "bye" plus two kept blanks.
    QTest::newRow("typed input erased")
        << QByteArray("]quit\b \b\b \b\b \b\b \b\b \bbye\r\n") << QStringList{"bye  "} << "";
    // A carriage return moves to column 0, so "ab" overwrites "12" and "345" remains.
    QTest::newRow("carriage return overwrites") << QByteArray("12345\rab\n") << QStringList{"ab345"} << "";
    // Colour and erase sequences, and the title sequence ended by BEL, are removed; the text
    // between them stays.
    QTest::newRow("colour and cursor escapes dropped")
        << QByteArray("\x1b[1;31mred\x1b[0m \x1b]0;title\x07text\x1b[K\n") << QStringList{"red text"} << "";
    // Byte 1 and DEL vanish, and the tab shows as one blank here.
    QTest::newRow("control characters dropped") << QByteArray("a\x01\x7f\tb\n") << QStringList{"a b"} << "";
    // The two-byte UTF-8 sequence decodes to one character.
    QTest::newRow("UTF-8 kept") << QByteArray("Jo\xc3\xa3o\n")
                                << QStringList{QString::fromUtf8("Jo\xc3\xa3o")} << "";
}

void ConsoleOutputTextTest::terminalBytesBecomeLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, pending);
    TerminalLineReader reader;
    QCOMPARE(reader.feed(bytes), lines);
    QCOMPARE(reader.pendingLine(), pending);
}

void ConsoleOutputTextTest::chunksSplitAnywhere()
{
    // The input mixes prompt erasure, colour escapes, a two-byte UTF-8 character and CR LF.
    // Cutting it at every position therefore also splits inside an escape and inside the
    // character.
    const QByteArray bytes("]\b \b\x1b[31mJo\xc3\xa3o\x1b[0m says hi\r\n]\b \bnext\r\n");
    TerminalLineReader whole;
    const QStringList expected = whole.feed(bytes);
    QCOMPARE(expected, (QStringList{QString::fromUtf8("Jo\xc3\xa3o says hi"), "next"}));
    for (int cut = 1; cut < bytes.size(); ++cut) {
        TerminalLineReader split;
        QStringList lines = split.feed(bytes.left(cut));
        lines += split.feed(bytes.mid(cut));
        // A failure message gives the cut position that broke.
        QVERIFY2(lines == expected, qPrintable(QString::number(cut)));
    }
}

void ConsoleOutputTextTest::shownLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    // A caret followed by a digit is a colour code and goes out together with the digit.
    QTest::newRow("colour codes out") << "^1Sarge^7: ^2hi"
                                      << "Sarge: hi";
    QTest::newRow("caret before a letter or at the end kept") << "a^b c^"
                                                              << "a^b c^";
    // The second caret with "1" forms the code and is removed, while the first caret stays, giving
    // "^2".
    QTest::newRow("double caret") << "^^12"
                                  << "^2";
    // Markup is neither escaped nor interpreted.
    QTest::newRow("markup is text") << "<img src=x> &amp;"
                                    << "<img src=x> &amp;";
    QTest::newRow("trailing blanks off") << "text   "
                                         << "text";
    // A bare prompt with its blank shows as nothing, while a prompt followed by text is kept
    // whole.
    QTest::newRow("empty prompt") << "] "
                                  << "";
    QTest::newRow("prompt with text kept") << "]status"
                                           << "]status";
}

void ConsoleOutputTextTest::shownLine()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QCOMPARE(ShownConsoleLine(line), shown);
}

// Nothing here needs an event loop or application object.
QTEST_APPLESS_MAIN(ConsoleOutputTextTest)
#include "tst_consoleoutputtext.moc"
