/*
 * Tokenizes a command line one character at a time with a single quote toggle; there is no escape
 * character, so an argument cannot hold a literal quote.
 */
#include "platform/CommandLineWords.h"

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : commandLine) {
        // A quote starts an argument even with nothing inside: a "" b gives "a", an empty argument
        // and "b".
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}
