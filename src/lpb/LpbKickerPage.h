#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class LpbKickerPage;
}
class SettingReads;

// The "LPB Kicker" page: the kicker's settings, each written the moment it changes, with a hint on
// the status line for the control under the mouse; and the list of kicked players.
class LpbKickerPage : public QWidget
{
    Q_OBJECT
public:
    explicit LpbKickerPage(QWidget* parent = nullptr);
    ~LpbKickerPage() override;

    Ui::LpbKickerPage* ui() const { return m_ui.get(); }

    // The kicker runs while its button offers to disable it.
    bool kickerEnabled() const;

    // Loading: the kicker's stored settings into their controls.
    void loadFrom(SettingReads& reads);

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);
    // Switching to a remote server with no address while the kicker runs asks to stop it.
    void disableKickerRequested();
    // The poll period the user chose, in milliseconds; it applies at once.
    void checkPeriodChanged(int milliseconds);
    // The user asks to see the status window.
    void statusWindowRequested();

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
    // The hint of each control and of the parts it is made of.
    QHash<QObject*, std::function<QString()>> m_hints;
};
