#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Follows a file that another process appends to, as `tail -f` does, woken by the system when the
// file changes (no polling). The file may appear after the follower starts.
class FileFollower : public QObject
{
    Q_OBJECT
public:
    explicit FileFollower(const QString& path, QObject* parent = nullptr);

    const QString& path() const { return m_path; }
    // Reads what has arrived now, without waiting for the system's word.
    void readNow();

signals:
    void appended(const QByteArray& bytes);

private:
    void watch();

    QString m_path;
    QFileSystemWatcher* m_watcher;
    // Changes are read together a moment after the first one, so a chatty server costs few reads.
    QTimer* m_gather;
    qint64 m_offset = 0;
};
