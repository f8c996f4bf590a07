#pragma once

#include "platform/GameMapScan.h"

#include <QObject>
#include <QSet>

#include <functional>

class QTimer;
class QWidget;

// Reads the maps of the game's data (the Quake directory's baseq3 and the chosen game directory)
// away from the window thread, and again after either changes. Reading waits while the map page is
// hidden: it happens when the page is next shown. Unreadable archives and names that are not
// plain are named once each in the status line, however often they are met.
class GameMapSource : public QObject
{
    Q_OBJECT
public:
    GameMapSource(QWidget* page, std::function<QString()> quakeDirectory,
                  std::function<QString()> gameDirectory);
    ~GameMapSource() override;

    // The folders read for the current Quake and game directories.
    QStringList folders() const;

public slots:
    // The Quake or game directory changed: read again shortly (typing changes them key by key).
    void scheduleRead();

signals:
    void mapsRead(const GameMaps& maps);
    // A text for the main window's status line.
    void statusMessage(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read();
    void deliver(const GameMaps& maps);

    QWidget* m_page;
    std::function<QString()> m_quakeDirectory;
    std::function<QString()> m_gameDirectory;
    QTimer* m_delay;
    bool m_stale = true;
    quint64 m_generation = 0;
    QSet<QString> m_named;
};
