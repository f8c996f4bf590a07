/*
 * Follows a growing file: a QFileSystemWatcher watches the file, or its folder until the file
 * exists. Each change starts a short single-shot timer, and its timeout reads the bytes past the
 * stored offset and emits them as appended. watch runs again before every read, so a file that
 * appears, or is deleted and recreated, is watched again. The constructor reads once right away.
 */
#include "platform/FileFollower.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// Changes arriving within 50 ms of the first are read by one readNow.
constexpr int kGatherMs = 50;
// Caps one read call at 1 MiB; readNow loops until the end, so this bounds a single read, not the
// total delivered.
constexpr qint64 kMaxReadBytes = 1 << 20;

} // namespace

FileFollower::FileFollower(const QString& path, QObject* parent)
    : QObject(parent), m_path(path), m_watcher(new QFileSystemWatcher(this)), m_gather(new QTimer(this))
{
    m_gather->setSingleShot(true);
    m_gather->setInterval(kGatherMs);
    connect(m_gather, &QTimer::timeout, this, &FileFollower::readNow);
    // A change while the timer runs does not restart it, so a steady stream of changes is still
    // read every 50 ms instead of being put off.
    auto changed = [this] {
        if (!m_gather->isActive())
            m_gather->start();
    };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    watch();
    readNow();
}

void FileFollower::watch()
{
    // The watcher stops watching a file that is removed or renamed, which leaves files() empty, so
    // the next call either watches the file again or falls back to its folder.
    if (m_watcher->files().isEmpty() && QFileInfo::exists(m_path)) {
        // The folder watch is dropped once the file itself can be watched.
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_watcher->addPath(m_path);
    } else if (m_watcher->files().isEmpty() && m_watcher->directories().isEmpty()) {
        // Until the file is there, its folder tells when it appears.
        m_watcher->addPath(QFileInfo(m_path).absolutePath());
    }
}

void FileFollower::readNow()
{
    // Watching comes before reading, so a write made after this read still wakes the follower.
    watch();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A file started afresh under the same name is read from its beginning.
    if (file.size() < m_offset)
        m_offset = 0;
    QByteArray bytes;
    // Example: a 2.5 MiB file at offset 0 is read as 1 MiB, 1 MiB and 0.5 MiB, and all of it goes
    // out in one appended.
    while (file.size() > m_offset) {
        // A failed seek or an empty chunk ends the loop, so a file that shrinks during the read
        // cannot keep it spinning.
        if (!file.seek(m_offset))
            break;
        const QByteArray chunk = file.read(kMaxReadBytes);
        if (chunk.isEmpty())
            break;
        m_offset += chunk.size();
        bytes += chunk;
    }
    if (!bytes.isEmpty())
        emit appended(bytes);
}
