/*
 * Takes an exclusive flock on a named file and keeps the descriptor open as the lock; the
 * destructor's close releases it. Attempts repeat every 200 µs until the deadline. After locking,
 * the open file is compared with what the name now points to, so a lock on a file replaced
 * meanwhile is dropped and tried again.
 */
#include "platform/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

bool FileLock::acquire(int waitMs)
{
    // A lock already held is reported again without a second open.
    if (m_fd >= 0)
        return true;
    const QByteArray native = QFile::encodeName(m_path);
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        // O_CREAT makes the file when it is missing, and read access is enough for flock;
        // O_CLOEXEC keeps programs started later from inheriting the descriptor and holding the
        // lock.
        const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            // Only contention or an interrupted call is retried; any other flock error ends the
            // attempt at once.
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            QThread::usleep(200);
            continue;
        }
        struct stat held
        {
        }, named{};
        // The same device and inode mean the name still refers to the file that is locked.
        if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            return true;
        }
        ::close(fd); // replaced while we waited: lock the new file
    }
    return false;
}
