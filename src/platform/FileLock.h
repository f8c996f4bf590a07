#pragma once

#include <QString>

#include <utility>

// An exclusive lock on a file, shared with every process that locks the same file this way. The
// kernel drops it when its holder dies, so no stale lock is ever left behind, and taking it costs
// no disk flush. A file that is replaced while a locker waits is locked afresh under its name.
class FileLock
{
public:
    explicit FileLock(QString path) : m_path(std::move(path)) {}
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file when it is missing and waits at most waitMs for the lock. False when the
    // file cannot be opened or the lock cannot be had in time.
    bool acquire(int waitMs);
    bool isHeld() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};
