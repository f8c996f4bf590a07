#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TOpeningForm;
}
class QTimer;
class TForm1;
class TPropForm;
class TCmdLineForm;
class GameDirectoryList;
class KnownGameProbe;

// The splash window. Its nine timers load every stored setting into the controls in timed stages,
// each stage one step of the event loop, while the progress bar runs.
class TOpeningForm : public QWidget
{
    Q_OBJECT
public:
    TOpeningForm(TForm1* mainWindow, TPropForm* properties, TCmdLineForm* commandLine,
                 GameDirectoryList* gameDirectories, QWidget* parent = nullptr);
    ~TOpeningForm() override;

    // The Command Line window is created after this one.
    void setCommandLineForm(TCmdLineForm* commandLine) { m_commandLine = commandLine; }
    QTimer* timer(const QString& name) const;
    // Where a first start looks for an installed game to propose; none: nothing is proposed.
    void setKnownGameProbe(const KnownGameProbe* probe) { m_probe = probe; }

public slots:
    void showSplash();

signals:
    // The stage text shown on the splash window.
    void stageTextChanged(const QString& text);

private slots:
    void PropertiesTimer();
    void StartupTimer();
    void MapTimer();
    void ValueLoaderTimer();
    void EnhConsoleTimer();
    void RemAccessTimer();
    void AdvancedTimer();
    void HideTimerTimer();
    void SafeTimerTimer();

private:
    void InitlizeDefaults();
    void setStageText(const QString& text);
    QTimer* addTimer(const char* name, int interval, void (TOpeningForm::*stage)());

    std::unique_ptr<Ui::TOpeningForm> m_ui;
    TForm1* m_main;
    TPropForm* m_properties;
    TCmdLineForm* m_commandLine;
    GameDirectoryList* m_gameDirectories;
    const KnownGameProbe* m_probe = nullptr;
    QTimer* m_propertiesTimer;
    QTimer* m_startupTimer;
    QTimer* m_mapTimer;
    QTimer* m_valueLoaderTimer;
    QTimer* m_enhConsoleTimer;
    QTimer* m_remAccessTimer;
    QTimer* m_advancedTimer;
    QTimer* m_hideTimer;
    QTimer* m_safeTimer;
};
