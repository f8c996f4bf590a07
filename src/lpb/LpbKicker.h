#pragma once

#include "lpb/core/PortCycle.h"
#include "lpb/core/RconChannel.h"
#include "lpb/core/UnconfirmedBans.h"

#include <QObject>
#include <QSet>
#include <QTimer>

class BanIpList;
class LpbKickerPage;
class LpbKickerState;
class LpbLog;
class TStatusForm;

// The kicker's clock and switch: Enable/Disable, a status poll each period over the port cycle,
// and each new reply read and acted on (status window, log, bans, announcements, kicks, count).
// An address the banned list already holds is not added again.
class LpbKicker : public QObject
{
    Q_OBJECT
public:
    LpbKicker(LpbKickerPage* page, LpbLog* log, BanIpList* banList, TStatusForm* statusWindow,
              QObject* parent = nullptr);

    // Whether it runs, as its state holds it.
    bool enabled() const;
    RconChannel& channel() { return m_channel; }
    const PortCycle& portCycle() const { return m_cycle; }
    QTimer* timer() { return &m_timer; }

signals:
    void statusMessage(const QString& text);

public slots:
    void LpbButtonClick();

private slots:
    void LPBTimerTimer();
    void UDP1DataArrival(const QByteArray& reply, const QList<qsizetype>& pieceStarts);
    void setPeriod(int milliseconds);

private:
    void chooseTarget();
    void send(const QByteArray& command, const QByteArray& purpose = {});
    void ban(const QString& address);
    void notBanned(const QString& text);

    LpbKickerPage* m_page;
    LpbKickerState* m_state;
    LpbLog* m_log;
    BanIpList* m_banList;
    TStatusForm* m_statusWindow;
    RconChannel m_channel;
    PortCycle m_cycle;
    QTimer m_timer;
    UnconfirmedBans m_unconfirmed;
    QSet<QString> m_notBannedNamed;
};
