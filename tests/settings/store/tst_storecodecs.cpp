/*
 * Table-driven checks of the text codecs used by the settings store. parseInteger is tested on
 * decimal and hex forms and on what it refuses. JoinList and SplitList are tested as a round trip,
 * and SplitList also on hand-edited text. ReadBotFlags and BotFlags map a string of '0' and '1'
 * characters onto a list of ticks, one per bot. Each *_data slot fills rows that its partner slot
 * fetches and compares, so a new case needs only a new row.
 */
#include "settings/store/BotFlags.h"
#include "settings/store/ListCodec.h"
#include "widgets/IntegerText.h"

#include <QTest>

class StoreCodecsTest : public QObject
{
    Q_OBJECT
private slots:
    void readsIntegers_data();
    void readsIntegers();
    void joinsLists_data();
    void joinsLists();
    void splitsHandWrittenLists_data();
    void splitsHandWrittenLists();
    void botFlags_data();
    void botFlags();
    void writesOneCharacterPerBot();
};

void StoreCodecsTest::readsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "12" << true << 12;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("plus sign") << "+7" << true << 7;
    // Leading spaces are skipped before a digit, a sign or '$'; the tab row and the ' 0x10' row
    // below are refused.
    QTest::newRow("leading blanks") << "   12" << true << 12;
    QTest::newRow("blanks then sign") << "  -7" << true << -7;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1F" << true << 31;
    QTest::newRow("0X hex, lower digits") << "0Xff" << true << 255;
    QTest::newRow("0x10") << "0x10" << true << 16;
    QTest::newRow("$10") << "$10" << true << 16;
    QTest::newRow("blanks before dollar") << "  $10" << true << 16;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    // Hex reads as 32 raw bits, so $FFFFFFFF wraps to -1 and $80000000 to the smallest int, while
    // decimal refuses 2147483648.
    QTest::newRow("eight hex digits are 32 bits") << "$FFFFFFFF" << true << -1;
    QTest::newRow("highest bit") << "$80000000" << true << int(-2147483647 - 1);
    // Leading zeros do not count against the width: nine hex digits are taken here, while
    // $100000000 is refused because its value needs 33 bits.
    QTest::newRow("leading zero hex digits") << "$000000010" << true << 16;
    QTest::newRow("flag 2") << "2" << true << 2;

    // In refused rows the value column is never compared, since readsIntegers reads it only when
    // isInteger is true.
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only blanks") << "   " << false << 0;
    // Any trailing character, even one blank, refuses the whole text; there is no partial read.
    QTest::newRow("trailing blank") << "16 " << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("word") << "on" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("nine hex digits' worth") << "$100000000" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("0x alone is two characters") << "0x" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("sign before dollar") << "-$10" << false << 0;
    QTest::newRow("blank after sign") << "- 7" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    // Blanks may precede '$' but not the 0x prefix, so '  $10' gives 16 while ' 0x10' is refused.
    QTest::newRow("blank before 0x") << " 0x10" << false << 0;
    QTest::newRow("tab is no blank") << "\t12" << false << 0;
}

void StoreCodecsTest::readsIntegers()
{
    QFETCH(QString, text);
    QFETCH(bool, isInteger);
    QFETCH(int, value);

    const std::optional<qint32> read = parseInteger(text);
    QCOMPARE(read.has_value(), isInteger);
    // The optional is dereferenced only when a value is expected, so an empty result is never
    // read.
    if (isInteger)
        QCOMPARE(*read, value);
}

void StoreCodecsTest::joinsLists_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");

    // Each row runs both ways in joinsLists, so the text must be exactly what JoinList writes and
    // SplitList must give back the items.
    QTest::newRow("empty list") << QStringList() << "";
    // One empty item is quoted to tell it from the empty list, which joins to empty text.
    QTest::newRow("one empty item") << QStringList{""} << "\"\"";
    QTest::newRow("maps") << QStringList{"q3dm1", "q3dm7", "q3dm17"} << "q3dm1,q3dm7,q3dm17";
    QTest::newRow("blank") << QStringList{"my map", "q3dm1"} << "\"my map\",q3dm1";
    QTest::newRow("comma") << QStringList{"a,b"} << "\"a,b\"";
    // A quote inside an item is doubled and the whole item quoted: say "hi" becomes "say ""hi""".
    QTest::newRow("quotes doubled") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
    QTest::newRow("tab") << QStringList{"a\tb"} << "\"a\tb\"";
    QTest::newRow("leading blank") << QStringList{" x"} << "\" x\"";
    // Empty items at the start or between commas need no quotes, but an empty last item is quoted
    // because a bare trailing comma is dropped on reading.
    QTest::newRow("empty item between two") << QStringList{"a", "", "b"} << "a,,b";
    QTest::newRow("empty first item") << QStringList{"", "a"} << ",a";
    QTest::newRow("empty last item") << QStringList{"a", ""} << "a,\"\"";
    QTest::newRow("two empty items") << QStringList{"", ""} << ",\"\"";
    // Non-ASCII letters do not force quoting; blanks, commas, quotes and tabs do.
    QTest::newRow("non-ASCII unquoted") << QStringList{"kartta_ä", "地图"} << "kartta_ä,地图";
    QTest::newRow("address list") << QStringList{"10.0.0.1", "10.0.0.2"} << "10.0.0.1,10.0.0.2";
}

void StoreCodecsTest::joinsLists()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);

    QCOMPARE(JoinList(items), text);
    QCOMPARE(SplitList(text), items);
}

void StoreCodecsTest::splitsHandWrittenLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    // Outside quotes a blank ends an item just as a comma does.
    QTest::newRow("unquoted blank separates") << "a b" << QStringList{"a", "b"};
    QTest::newRow("leading blanks") << "   a,b" << QStringList{"a", "b"};
    QTest::newRow("blanks around comma") << "a , b" << QStringList{"a", "b"};
    // Control characters outside quotes are skipped like blanks.
    QTest::newRow("control characters skipped") << "\t\na\r\n,\tb" << QStringList{"a", "b"};
    QTest::newRow("only blanks") << "   " << QStringList();
    // A trailing comma adds no empty item, while two commas in a row do.
    QTest::newRow("trailing comma") << "a," << QStringList{"a"};
    QTest::newRow("two commas") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("doubled quote") << "\"a\"\"b\"" << QStringList{"a\"b"};
    // An unclosed quote runs to the end of the text instead of failing.
    QTest::newRow("unclosed quote") << "\"a b" << QStringList{"a b"};
    // Text right after a closing quote starts a new item.
    QTest::newRow("text after closing quote") << "\"a\"b" << QStringList{"a", "b"};
    QTest::newRow("quoted empty item") << "\"\",x" << QStringList{"", "x"};
    // A NUL ends the text, and whatever follows it is ignored.
    QTest::newRow("NUL ends the text")
        << QStringLiteral("a,b") + QChar(u'\0') + QStringLiteral("c") << QStringList{"a", "b"};
}

void StoreCodecsTest::splitsHandWrittenLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);

    QCOMPARE(SplitList(text), items);
}

void StoreCodecsTest::botFlags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<bool>>("ticks");

    // A text shorter than the bot count leaves the remaining bots unticked; here the four
    // characters leave bots five and six false.
    QTest::newRow("second of four, the rest unticked")
        << "0100" << 6 << QList<bool>{false, true, false, false, false, false};
    QTest::newRow("absent") << "" << 3 << QList<bool>{false, false, false};
    // Only '1' ticks: 'x', '2' and ' ' all untick, so '1x2 1' ticks the first and fifth bots.
    QTest::newRow("other characters untick") << "1x2 1" << 5 << QList<bool>{true, false, false, false, true};
    // The text has '1' at indexes 31, 32 and 33, but only index 31 lies within the first 32
    // characters, so it alone is ticked.
    QList<bool> past32(34, false);
    past32[31] = true;
    QTest::newRow("only 32 characters count")
        << QString(34, u'0').replace(31, 3, QStringLiteral("111")) << 34 << past32;
}

void StoreCodecsTest::botFlags()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QList<bool>, ticks);

    QCOMPARE(ReadBotFlags(text, count), ticks);
}

void StoreCodecsTest::writesOneCharacterPerBot()
{
    QList<bool> ticks(31, false);
    ticks[1] = ticks[30] = true;
    // BotFlags writes one character per bot with no padding: indexes 1 and 30 give "01", 28 zeros,
    // then "1", 31 in all.
    const QString text = BotFlags(ticks);
    QCOMPARE(text.size(), 31);
    QCOMPARE(text, QStringLiteral("01") + QString(28, u'0') + u'1');
    // Reading the written text back gives the same ticks.
    QCOMPARE(ReadBotFlags(text, 31), ticks);
}

QTEST_GUILESS_MAIN(StoreCodecsTest)
#include "tst_storecodecs.moc"
