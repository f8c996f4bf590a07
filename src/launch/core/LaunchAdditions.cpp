/*
 * Builds the +set arguments a launch puts ahead of the user's command line. It also joins an
 * argument list into one displayed line, quoting any argument that would otherwise split or
 * vanish.
 */
#include "launch/core/LaunchAdditions.h"

QStringList LaunchAdditionArguments(const LaunchAdditionsInput& input)
{
    QStringList arguments;
    // Each setting goes in as three separate list entries, so a folder path with blanks stays one
    // argument.
    const auto set = [&arguments](const QString& name, const QString& value) {
        arguments << QStringLiteral("+set") << name << value;
    };
    if (input.systemEngine)
        set(QStringLiteral("fs_basepath"), input.quakeDir);
    if (input.baseGame == QLatin1String("baseoa"))
        set(QStringLiteral("com_basegame"), input.baseGame);
    if (!input.homePath.isEmpty())
        set(QStringLiteral("fs_homepath"), input.homePath);
    return arguments;
}

QString ArgumentsForDisplay(const QStringList& arguments)
{
    QStringList shown;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t')))
            shown << QLatin1Char('"') + argument + QLatin1Char('"');
        else
            shown << argument;
    }
    return shown.join(QLatin1Char(' '));
}
