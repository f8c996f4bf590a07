/*
 * Reads the game's maps on a pool thread with ScanGameMaps and hands them out through mapsRead. A
 * change schedules a read after a short delay. While the page is hidden the read is only marked
 * stale, and it runs once the page's Show event arrives. Each read is numbered, so only the newest
 * result is delivered. New archive and name complaints are gathered into one status message per
 * delivery.
 */
#include "launch/GameMapSource.h"

#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kReadDelayMs = 300;
const QString kBaseGame = QStringLiteral("baseq3");

} // namespace

GameMapSource::GameMapSource(QWidget* page, std::function<QString()> quakeDirectory,
                             std::function<QString()> gameDirectory)
    : QObject(page), m_page(page), m_quakeDirectory(std::move(quakeDirectory)),
      m_gameDirectory(std::move(gameDirectory)), m_delay(new QTimer(this))
{
    // Registered so GameMaps values can be carried by queued signal connections.
    qRegisterMetaType<GameMaps>();
    m_delay->setSingleShot(true);
    m_delay->setInterval(kReadDelayMs);
    connect(m_delay, &QTimer::timeout, this, &GameMapSource::read);
    // Watches the page for its Show event, which starts a read that was put off while the page was
    // hidden.
    page->installEventFilter(this);
}

GameMapSource::~GameMapSource() = default;

QStringList GameMapSource::folders() const
{
    const QString quake = m_quakeDirectory();
    if (quake.isEmpty())
        return {};
    // baseq3 is always read first. A game directory is added only when it differs: a game of "
    // baseq3 " trims to baseq3 and gives one folder.
    QStringList folders{QDir(quake).filePath(kBaseGame)};
    const QString game = m_gameDirectory().trimmed();
    if (!game.isEmpty() && game != kBaseGame)
        folders << QDir(quake).filePath(game);
    return folders;
}

void GameMapSource::scheduleRead()
{
    // Marked stale even when hidden, so the Show event in eventFilter can start the read later.
    m_stale = true;
    if (m_page->isVisible())
        m_delay->start();
}

bool GameMapSource::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Show && m_stale)
        m_delay->start(0);
    return QObject::eventFilter(watched, event);
}

void GameMapSource::read()
{
    m_stale = false;
    // With reads 1 and 2 both running, read 1 finishing after read 2 has started compares 1 with 2
    // and is dropped.
    const quint64 generation = ++m_generation;
    auto* watcher = new QFutureWatcher<GameMaps>(this);
    connect(watcher, &QFutureWatcher<GameMaps>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A later read is under way or done: this one's folders are no longer the chosen ones.
        if (generation == m_generation)
            deliver(watcher->result());
    });
    // folders() is evaluated here, on the window thread, and only the resulting list goes to the
    // pool thread.
    watcher->setFuture(QtConcurrent::run(ScanGameMaps, folders()));
}

void GameMapSource::deliver(const GameMaps& maps)
{
    QStringList notes;
    QStringList archives;
    for (const UnreadableArchive& archive : maps.unreadable) {
        // The prefixes keep archive paths and map names apart in one set, so each is named once
        // for this object's lifetime.
        if (!m_named.contains(QStringLiteral("archive:") + archive.path)) {
            m_named.insert(QStringLiteral("archive:") + archive.path);
            archives << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(archive.path), archive.reason);
        }
    }
    if (!archives.isEmpty())
        notes << QStringLiteral("Map archives skipped, they cannot be read: ") +
                     archives.join(QStringLiteral(", "));
    QStringList names;
    for (const QString& name : maps.skippedNames) {
        if (!m_named.contains(QStringLiteral("name:") + name)) {
            m_named.insert(QStringLiteral("name:") + name);
            names << name;
        }
    }
    if (!names.isEmpty())
        notes << QStringLiteral("Map names skipped, only letters, digits and _ - . + are taken: ") +
                     names.join(QStringLiteral(", "));
    // mapsRead is sent on every delivery; the status text only when something new was found, with
    // the two notes joined by ". ".
    emit mapsRead(maps);
    if (!notes.isEmpty())
        emit statusMessage(notes.join(QStringLiteral(". ")));
}
