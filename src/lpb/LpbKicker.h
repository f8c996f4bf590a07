#pragma once

#include "lpb/core/PortCycle.h"
#include "lpb/core/RconChannel.h"

#include <QObject>
#include <QTimer>

class BanIpList;
class LpbKickerPage;
class LpbLog;
class TStatusForm;

// The kicker's clock and switch: Enable/Disable, a status poll each period over the port cycle,
// and each new reply read and acted on (status window, log, bans, announcements, kicks, count).
class LpbKicker : public QObject
{
    Q_OBJECT
public:
    LpbKicker(LpbKickerPage* page, LpbLog* log, BanIpList* banList, TStatusForm* statusWindow,
              QObject* parent = nullptr);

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
    void UDP1DataArrival(const QByteArray& reply);
    void setPeriod(int milliseconds);

private:
    void chooseTarget();
    void send(const QByteArray& command);

    LpbKickerPage* m_page;
    LpbLog* m_log;
    BanIpList* m_banList;
    TStatusForm* m_statusWindow;
    RconChannel m_channel;
    PortCycle m_cycle;
    QTimer m_timer;
};
