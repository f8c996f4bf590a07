#pragma once

#include <QObject>
#include <QStringList>

class SettingReads;

// The banned address list: the one way every part of the program bans an address (append it and
// store the whole list). The Advanced page shows and edits it; the launch and the kicker read it.
class BanIpList : public QObject
{
    Q_OBJECT
public:
    explicit BanIpList(QObject* parent = nullptr);

    QStringList entries() const { return m_entries; }

    // Takes the stored list without writing it back.
    void loadFrom(SettingReads& reads);
    // Appends one entry and stores the list; a failed write keeps the entry and says so through
    // storeFailed.
    void append(const QString& address);
    // Removes one entry (nothing when the row is out of range) and stores the list.
    void removeAt(int row);

signals:
    void appended(const QString& address);
    void removed(int row);
    void reloaded();
    void storeFailed(const QString& message);

private:
    void store();

    QStringList m_entries;
};
