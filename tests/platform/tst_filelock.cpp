/*
 * Tests FileLock, an exclusive lock tied to a file path, whose acquire takes a timeout in
 * milliseconds. init gives each test a fresh temporary folder, and path() names settings.ini
 * inside it. The tests show that acquire creates the file and that a second lock on the same path
 * fails until the first lock is destroyed. They also show that a waiting acquire succeeds once the
 * holder lets go, and that a lock follows the name after the file is replaced.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

class FileLockTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void oneHolderAtATime();
    void waitsForTheHolder();
    void followsTheNameToAReplacedFile();
    void missingFolderIsNoLock();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("settings.ini")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void FileLockTest::init()
{
    // init runs before each test function, so no lock file carries over from one test to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void FileLockTest::oneHolderAtATime()
{
    auto first = std::make_unique<FileLock>(path());
    QVERIFY(first->acquire(100));
    // Taking the lock creates the file when it is missing.
    QVERIFY(QFile::exists(path()));

    FileLock second(path());
    QVERIFY(!second.acquire(50));
    QVERIFY(!second.isHeld());

    first.reset(); // gives the lock up
    QVERIFY(second.acquire(100));
    QVERIFY(second.isHeld());
}

void FileLockTest::waitsForTheHolder()
{
    auto first = std::make_unique<FileLock>(path());
    QVERIFY(first->acquire(100));
    // The thread destroys the holder after 100 ms while the main thread waits up to 5000 ms, so
    // acquire must keep retrying within its timeout.
    QThread* release = QThread::create([&first] {
        QThread::msleep(100);
        first.reset();
    });
    release->start();
    FileLock second(path());
    const bool held = second.acquire(5000);
    // Joining the thread before the test returns keeps the captured first alive for as long as the
    // thread can touch it.
    release->wait();
    delete release;
    QVERIFY(held);
}

void FileLockTest::followsTheNameToAReplacedFile()
{
    FileLock first(path());
    QVERIFY(first.acquire(100));
    // A writer replaces the file while the first lock still sits on the old one.
    QSaveFile replacement(path());
    QVERIFY(replacement.open(QIODevice::WriteOnly));
    replacement.write("[Section]\n");
    // Committing puts a new file under the name, so the first lock now sits on a file no longer at
    // path.
    QVERIFY(replacement.commit());

    FileLock second(path());
    QVERIFY(second.acquire(100));
    FileLock third(path());
    // The third lock fails against the second, which shows the second really locked the new file.
    QVERIFY(!third.acquire(50));
}

void FileLockTest::missingFolderIsNoLock()
{
    FileLock lock(m_dir->filePath(QStringLiteral("missing/settings.ini")));
    // A missing folder makes acquire fail even with a long timeout.
    QVERIFY(!lock.acquire(5000));
    QVERIFY(!lock.isHeld());
}

QTEST_GUILESS_MAIN(FileLockTest)
#include "tst_filelock.moc"
