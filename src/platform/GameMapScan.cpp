#include "platform/GameMapScan.h"

#include "platform/GameDataEntry.h"
#include "platform/Pk3Archive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

class Collector
{
public:
    void add(const GameDataEntry& entry, const QString& archive, const QString& path)
    {
        switch (entry.kind) {
        case GameDataEntry::Kind::Map:
            addMap(entry.map);
            break;
        case GameDataEntry::Kind::Levelshot:
            // insert replaces an existing key, so the last picture met for a map wins; loose .bsp
            // files, added with an empty archive and entry, are never levelshots.
            m_maps.levelshots.insert(entry.map.toLower(), {archive, path});
            break;
        case GameDataEntry::Kind::Other:
            break;
        }
    }

    void addMap(const QString& name)
    {
        if (!IsPlainMapName(name)) {
            // Each name that is not plain is reported once, in the order it was first met.
            if (!m_maps.skippedNames.contains(name))
                m_maps.skippedNames << name;
            return;
        }
        // The game finds maps without regard to case, so one spelling of each is enough.
        if (!m_seen.contains(name.toLower())) {
            m_seen.insert(name.toLower());
            // The first spelling met is kept: after Q3DM17 from one archive, q3dm17 from another
            // adds nothing.
            m_maps.names << name;
        }
    }

    void unreadable(const QString& path, const QString& reason) { m_maps.unreadable.append({path, reason}); }

    GameMaps finish()
    {
        // Example order: ctf1, Q3DM1, q3dm2.
        std::sort(m_maps.names.begin(), m_maps.names.end(), [](const QString& a, const QString& b) {
            const int order = a.compare(b, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a < b;
        });
        // Moving leaves the Collector empty, so nothing added after finish reaches a result.
        return std::move(m_maps);
    }

private:
    GameMaps m_maps;
    QSet<QString> m_seen;
};

void scanArchive(const QFileInfo& file, Collector& collector)
{
    const QString path = file.filePath();
    // Only a regular file is opened: a fifo or a device named *.pk3 would block the reading.
    if (!file.isFile()) {
        // A link whose target is gone is reported as a broken link; a directory, fifo or device is
        // reported as not a regular file.
        collector.unreadable(path, file.isSymLink() && !file.exists() ? QStringLiteral("broken link")
                                                                      : QStringLiteral("not a regular file"));
        return;
    }
    QStringList entries;
    QString error;
    // An archive that libzip cannot open is listed with its reason and its entries are skipped,
    // while the scan goes on.
    if (!Pk3Archive::entryNames(path, &entries, &error)) {
        collector.unreadable(path, error);
        return;
    }
    for (const QString& entry : entries)
        collector.add(ClassifyGameDataEntry(entry), path, entry);
}

} // namespace

GameMaps ScanGameMaps(const QStringList& folders)
{
    Collector collector;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // System takes in broken links, so that they are named rather than passed over.
        const QFileInfoList archives =
            dir.entryInfoList({QStringLiteral("*.pk3")}, QDir::Files | QDir::System | QDir::Hidden,
                              QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& archive : archives)
            scanArchive(archive, collector);
        // A folder without a maps subfolder gives an empty list here.
        const QDir maps(dir.filePath(QStringLiteral("maps")));
        // Loose maps get the maps/ prefix so they are classified like archive entries; without
        // System, broken links here are passed over silently.
        for (const QString& file : maps.entryList({QStringLiteral("*.bsp")}, QDir::Files | QDir::Hidden))
            collector.add(ClassifyGameDataEntry(QStringLiteral("maps/") + file), {}, {});
    }
    return collector.finish();
}
