/*
 * Checks EncodeTextFile, which turns a list of lines into bytes. Each line is ended by CR LF,
 * characters are written as single Windows-1252 bytes, and a character without such a byte becomes
 * a question mark. The rows cover no lines, empty and blank lines, Latin-1 letters, the extra
 * Windows-1252 letters, other scripts, C1 controls, a surrogate pair and a lone surrogate.
 */
#include "launch/core/TextFileEncoding.h"

#include <QtTest>

class TextFileEncodingTest : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
};

void TextFileEncodingTest::encode_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    // No lines give no bytes at all, not even a lone CR LF.
    QTest::newRow("no lines") << QStringList() << QByteArray();
    QTest::newRow("every line ends with CR LF, the last too")
        << QStringList{"a", "", " "} << QByteArray("a\r\n\r\n \r\n");
    QTest::newRow("Latin-1 letters are one byte")
        << QStringList{QStringLiteral("caf\u00e9 \u00fc\u00ff")} << QByteArray("caf\xe9 \xfc\xff\r\n");
    QTest::newRow("Windows-1252 extras")
        << QStringList{QStringLiteral("\u20ac\u2019\u0152\u2122")} << QByteArray("\x80\x92\x8c\x99\r\n");
    QTest::newRow("no single byte gives a question mark")
        << QStringList{QStringLiteral("\u4e2d\u0394x"), QString::fromUcs4(U"\U0001F600")}
        << QByteArray("??x\r\n?\r\n");
    QTest::newRow("C1 controls have no byte")
        << QStringList{QStringLiteral("\u0081\u009d")} << QByteArray("??\r\n");
    QTest::newRow("a lone surrogate") << QStringList{QString(QChar(0xD800))} << QByteArray("?\r\n");
}

void TextFileEncodingTest::encode()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeTextFile(lines), bytes);
}

QTEST_APPLESS_MAIN(TextFileEncodingTest)
#include "tst_textfileencoding.moc"
