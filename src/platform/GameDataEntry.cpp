/*
 * Classifies a game data path as a map, a levelshot or anything else by its folder prefix and
 * extension, and tests whether a map name uses only plain ASCII characters.
 */
#include "platform/GameDataEntry.h"

namespace {

// The NAME of FOLDER/NAME.EXT, or a null string when the path is not of that form or NAME is empty.
QString nameIn(const QString& path, QLatin1String folder, QLatin1String extension)
{
    if (!path.startsWith(folder, Qt::CaseInsensitive) || !path.endsWith(extension, Qt::CaseInsensitive))
        return {};
    // Example: "maps/q3dm17.bsp" is 15 long; taking away 5 for the folder and 4 for the extension
    // leaves 6, the name q3dm17, while "maps/.bsp" leaves 0 and is refused.
    const qsizetype length = path.size() - folder.size() - extension.size();
    if (length < 1)
        return {};
    const QString name = path.mid(folder.size(), length);
    return name.contains(QLatin1Char('/')) ? QString() : name;
}

} // namespace

GameDataEntry ClassifyGameDataEntry(const QString& path)
{
    QString name = nameIn(path, QLatin1String("maps/"), QLatin1String(".bsp"));
    // A null result means no match; nameIn never returns an empty name that is not null.
    if (!name.isNull())
        return {GameDataEntry::Kind::Map, name};
    // Both picture extensions are tried in turn; a path can end in only one of them.
    for (const QLatin1String extension : {QLatin1String(".jpg"), QLatin1String(".tga")}) {
        name = nameIn(path, QLatin1String("levelshots/"), extension);
        if (!name.isNull())
            return {GameDataEntry::Kind::Levelshot, name};
    }
    return {};
}

bool IsPlainMapName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // Each UTF-16 unit is checked, so any non-ASCII character, or either half of a surrogate pair,
    // fails the name.
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '_' || u == '-' || u == '.' || u == '+';
        if (!plain)
            return false;
    }
    return true;
}
