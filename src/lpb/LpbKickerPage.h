#pragma once

#include "lpb/core/LpbPolicy.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class LpbKickerPage;
}
class LpbKickerState;
class QTableWidget;
class QTextEdit;

// What the kicker's settings read when it polls and acts.
struct LpbKickerValues
{
    bool localHost = true; // else the remote address
    QString remoteHost;
    int mainPort = 0;
    int port2 = 0; // the extra ports are off at 0
    int port3 = 0;
    int port4 = 0;
    QString rconPassword;
    // The minimum ping field reads exactly "0".
    bool minPingZero = false;
    int checkSeconds = 0;
    LpbOptions options;
};
class SettingReads;

// The "LPB Kicker" page: the kicker's settings, each written the moment it changes, with a hint on
// the status line for the control under the mouse; and the list of kicked players.
class LpbKickerPage : public QWidget
{
    Q_OBJECT
public:
    explicit LpbKickerPage(QWidget* parent = nullptr);
    ~LpbKickerPage() override;

    LpbKickerValues values() const;
    // The button's caption and the count follow it.
    LpbKickerState* state() const { return m_state; }

    // Where the log of kicked players is shown.
    QTextEdit* logView() const;
    QTableWidget* logGrid() const;

public slots:
    // Asks the kicker to stop, if it runs.
    void disableKicker();

    // Loading: the kicker's stored settings into their controls.
    void loadFrom(SettingReads& reads);

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);
    // Enable/Disable was clicked.
    void kickerSwitchClicked();
    // The running kicker is to stop: on leaving, or on switching to a remote server with no address.
    void disableKickerRequested();
    void statusWindowRequested();
    void saveLogRequested();
    // The poll period the user chose, in milliseconds; it applies at once.
    void checkPeriodChanged(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void LPBRadio1Click();
    void LPBRadio2Click();
    void LPBServerEditChange();
    void LPBPortSpinChange();
    void LPBPort2Change();
    void LPBPort3Change();
    void LPBPort4Change();
    void SpinMinPingChange();
    void SpinCheckLPBChange();
    void msg1Change();
    void msg2Change();
    void LPBRconChange();
    void LPBMsgClick();
    void KickCBClick();
    void BanIPCBClick();
    void LogLPBsCBClick();

private:
    void setUpReturnedInfo();
    void setUpHints();
    QString minPingText() const;

    std::unique_ptr<Ui::LpbKickerPage> m_ui;
    LpbKickerState* m_state;
    // The hint of each control and of the parts it is made of.
    QHash<QObject*, std::function<QString()>> m_hints;
};
