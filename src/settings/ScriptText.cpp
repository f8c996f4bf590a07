/*
 * Checks and formats texts that the launch writes into the server's script and command line. Each
 * check returns its first problem as a phrase, or an empty string when the text is fine;
 * DescribeProblem turns a phrase into a sentence. The checks build on one another:
 * UnwritableReason comes first, then the bare word rules, then the length limit where it applies.
 */
#include "settings/ScriptText.h"

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Outside printable ASCII the engine's word splitter sees a blank.
bool isBareWordCharacter(QChar c)
{
    // Only 0x21 to 0x7E count, so a space (0x20), DEL and every non-ASCII character force quotes.
    return c.unicode() > 0x20 && c.unicode() < 0x7F;
}

bool startsComment(const QString& text)
{
    // A match anywhere counts, not only at the start: "a//b" needs quotes.
    return text.contains(QLatin1String("//")) || text.contains(QLatin1String("/*"));
}

} // namespace

QString VisibleText(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            shown += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control || isLineBreak(c))
            shown += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString UnwritableReason(const QString& text)
{
    // Returns the reason for the first bad character found, scanning from the start.
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            return QStringLiteral("holds a double quote");
        if (isLineBreak(c))
            return QStringLiteral("holds a line break");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("holds a control character");
    }
    return {};
}

QString ScriptArgument(const QString& text)
{
    // "q3dm17" stays bare; "my map", "a;b" and "x//y" come back in quotes. A double quote inside
    // would end the quotes early, hence the writable-text precondition.
    bool bare = !text.contains(QLatin1Char(';')) && !startsComment(text);
    for (const QChar c : text)
        bare = bare && isBareWordCharacter(c);
    return bare ? text : QLatin1Char('"') + text + QLatin1Char('"');
}

QString RconPasswordProblem(const QString& password)
{
    const QString unwritable = UnwritableReason(password);
    if (!unwritable.isEmpty())
        return unwritable;
    // Checked after UnwritableReason, so a line break reports as a line break and not as a blank.
    for (const QChar c : password) {
        if (!isBareWordCharacter(c))
            return QStringLiteral("holds a blank or a character outside plain ASCII, which a remote console "
                                  "request cannot carry");
    }
    if (startsComment(password))
        return QStringLiteral("holds \"//\" or \"/*\", which a remote console request cannot carry");
    return {};
}

bool IsPlainName(const QString& name)
{
    // An empty name is never plain.
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'_' || u == u'-' || u == u'.' || u == u'+';
        if (!plain)
            return false;
    }
    return true;
}

namespace {

// Why a name cannot stand as a bare word, whatever its length.
QString wordProblem(const QString& name)
{
    const QString unwritable = UnwritableReason(name);
    if (!unwritable.isEmpty())
        return unwritable;
    if (name.isEmpty())
        return QStringLiteral("is empty");
    for (const QChar c : name) {
        if (!isBareWordCharacter(c))
            return QStringLiteral("holds a blank or a character outside plain ASCII");
    }
    if (name.contains(QLatin1Char(';')))
        return QStringLiteral("holds a semicolon");
    if (startsComment(name))
        return QStringLiteral("holds \"//\" or \"/*\", which start a comment");
    return {};
}

} // namespace

QString BareWordProblem(const QString& name)
{
    // A name of 256 characters fails here, while one of 255 passes.
    const QString problem = wordProblem(name);
    // A longer line would be cut, and its rest run as a command of its own.
    if (problem.isEmpty() && name.size() > kMaxScriptValueLength)
        return QStringLiteral("is longer than the %1 characters the server reads").arg(kMaxScriptValueLength);
    return problem;
}

QString GameDirProblem(const QString& gameDir)
{
    // The engine cuts its command line into commands at every "+".
    if (gameDir.contains(QLatin1Char('+')))
        return QStringLiteral("holds a plus sign, which starts a new command on the server's command line");
    // Its length is checked with the whole command line.
    return gameDir.isEmpty() ? QString() : wordProblem(gameDir);
}

QString DescribeProblem(const SettingProblem& problem)
{
    // A secret's value is left out of the text.
    if (problem.secret)
        return QStringLiteral("The value of \"%1\" %2.").arg(problem.setting, problem.reason);
    // The placeholders sit out of order, so the value comes before the setting: The value "a\nb"
    // of "Map" holds a line break.
    return QStringLiteral("The value \"%2\" of \"%1\" %3.")
        .arg(problem.setting, VisibleText(problem.value), problem.reason);
}
