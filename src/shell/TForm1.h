#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include <memory>

namespace Ui {
class TForm1;
}
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TPropForm;
class TCmdLineForm;
class TAboutForm;
class StartupPage;
class MapRotationPage;
class AdvancedPage;
class RemoteAccessPage;
class LpbKickerPage;
class EnhancedConsolePage;

// The main window: menus, toolbar, the notebook of pages, the status line and the tray icon.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The other windows the frame opens or reads; they are created after this one.
    void setDialogs(TPropForm* properties, TCmdLineForm* commandLine, TAboutForm* about);

    QString statusText() const;

    QString activePageCaption() const;
    void selectPage(const QString& caption);

    // The program started anew by Restore Defaults; this program's own file by default.
    void setRestartProgram(const QString& program) { m_restartProgram = program; }

    // Whether the desktop offers a notification area now; the system's answer by default.
    void setTrayCheck(std::function<bool()> available) { m_trayAvailable = std::move(available); }

    QTimer* loadTimer() const { return m_loadTimer; }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    QToolButton* toolButton(const QString& name) const;

    StartupPage* startupPage() const { return m_startup; }
    MapRotationPage* mapRotationPage() const { return m_mapRotation; }
    AdvancedPage* advancedPage() const { return m_advanced; }
    RemoteAccessPage* remoteAccessPage() const { return m_remoteAccess; }
    LpbKickerPage* lpbKickerPage() const { return m_lpbKicker; }
    EnhancedConsolePage* enhancedConsolePage() const { return m_console; }

public slots:
    // The status line: one text, replaced by the last writer, never cleared.
    void setStatusText(const QString& text);

signals:
    // The first tick of LoadTimer: time to show the splash window.
    void loadTimerFired();
    void launchRequested();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void FormShow();
    void AppHide();
    void TrayIcon1Click();
    void Exit1Click();
    void Properties1Click();
    void CommandLine1Click();
    void About1Click();
    void Tothispageonly1Click();
    void ToAllTarvoValues1Click();
    void SaveSettings1Click();
    void LoadTimerTimer();

private:
    void buildToolBar();
    void addPages();
    void restoreDefaults(const QStringList& sections);
    void restartProgram();

    std::unique_ptr<Ui::TForm1> m_ui;
    QTimer* m_loadTimer;
    QSystemTrayIcon* m_trayIcon;
    QPointer<TPropForm> m_propForm;
    QPointer<TCmdLineForm> m_cmdLineForm;
    QPointer<TAboutForm> m_aboutForm;
    StartupPage* m_startup = nullptr;
    MapRotationPage* m_mapRotation = nullptr;
    AdvancedPage* m_advanced = nullptr;
    RemoteAccessPage* m_remoteAccess = nullptr;
    LpbKickerPage* m_lpbKicker = nullptr;
    EnhancedConsolePage* m_console = nullptr;
    QString m_restartProgram;
    std::function<bool()> m_trayAvailable;
};
