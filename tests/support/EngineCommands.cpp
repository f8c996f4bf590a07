/*
 * Splits script text into commands and their words in two passes. read walks the text once and
 * cuts it into command texts at line breaks and at semicolons outside quotes and comments. It
 * keeps the comment text in each piece, so words splits each piece and drops the comments again. A
 * piece with no words is dropped, so blank lines, comment-only lines and empty pieces between
 * semicolons give nothing.
 */
#include "EngineCommands.h"

namespace {

bool blank(QChar c)
{
    // Control characters and everything from DEL up count as blanks, so a tab or an accented
    // letter separates words.
    return c.unicode() <= 0x20 || c.unicode() >= 0x7F;
}

QStringList words(const QString& command)
{
    QStringList found;
    qsizetype i = 0;
    const qsizetype n = command.size();
    while (i < n) {
        while (i < n && blank(command.at(i)))
            ++i;
        if (i >= n || command.mid(i, 2) == QLatin1String("//"))
            break;
        if (command.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = command.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        QString word;
        // A quoted word keeps blanks and comment marks, and a missing closing quote runs to the
        // end of the text; for example set "a b" c gives set, a b and c.
        if (command.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && command.at(i) != QLatin1Char('"'))
                word += command.at(i++);
            ++i;
        } else {
            while (i < n && !blank(command.at(i)) && command.at(i) != QLatin1Char('"') &&
                   command.mid(i, 2) != QLatin1String("//") && command.mid(i, 2) != QLatin1String("/*"))
                word += command.at(i++);
        }
        found << word;
    }
    return found;
}

} // namespace

QList<QStringList> EngineCommands::read(const QString& text)
{
    QList<QStringList> commands;
    QString current;
    bool quoted = false;
    bool slashComment = false;
    bool starComment = false;
    const auto finish = [&] {
        const QStringList found = words(current);
        if (!found.isEmpty())
            commands << found;
        current.clear();
        // Resetting the quote state here makes an unclosed quote end with its line.
        quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted) {
            if (!starComment && text.mid(i, 2) == QLatin1String("//"))
                slashComment = true;
            else if (!slashComment && text.mid(i, 2) == QLatin1String("/*"))
                starComment = true;
            else if (starComment && text.mid(i, 2) == QLatin1String("*/"))
                starComment = false;
            if (!slashComment && !starComment && c == QLatin1Char(';')) {
                finish();
                continue;
            }
        }
        if (!starComment && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            slashComment = false;
            finish();
            continue;
        }
        current += c;
    }
    finish();
    return commands;
}

QList<QStringList> EngineCommands::read(const QStringList& lines)
{
    // The trailing CR LF makes the last line end like the others, and the empty commands that the
    // CR LF pairs yield are dropped.
    return read(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
