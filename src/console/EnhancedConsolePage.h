#pragma once

#include "platform/KeystrokePlayer.h"

#include <QWidget>

#include <memory>

namespace Ui {
class EnhancedConsolePage;
}
class ConsoleFinder;
class QTimer;

// The "Enhanced Console" page: waits for the dedicated server's console to appear, then types
// commands into it. Its text area logs what the page did; the server's own output is not read.
class EnhancedConsolePage : public QWidget
{
    Q_OBJECT
public:
    static const QString kGreeting;

    // Uses the tmux console and player unless others are given; the page does not own given ones.
    explicit EnhancedConsolePage(QWidget* parent = nullptr);
    EnhancedConsolePage(ConsoleFinder* finder, KeystrokePlayer* player, QWidget* parent = nullptr);
    ~EnhancedConsolePage() override;

    QTimer* lookforServerTimer() const { return m_lookforServerTimer; }
    bool serverFound() const { return m_found; }
    // A text is still being handed to the console; another one now would be dropped.
    bool isTyping() const { return m_player->isPlaying(); }

    // Whatever was typed into the fields, the command and value are typed into the console as
    // written: colour codes and "@", "^", "~", "{", "}" arrive as themselves.
    static QString commandKeystrokes(const QString& command, const QString& value);
    static QString mapKeystrokes(const QString& map);

signals:
    // A text for the main window's status line: why a command did not reach the console.
    void statusMessage(const QString& text);
    // The user asks to see the server's own output.
    void serverOutputRequested();

public slots:
    void LookforServerTimerTimer();
    void SendButtonClick();
    void MapButtonClick();
    void ValueEditMouseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serverAppeared();
    void appendLine(const QString& line);
    void typeIntoConsole(const QString& keystrokes);
    void playerFinished(KeystrokePlayer::Outcome outcome);

    std::unique_ptr<Ui::EnhancedConsolePage> m_ui;
    ConsoleFinder* m_finder;
    KeystrokePlayer* m_player;
    QTimer* m_lookforServerTimer;
    bool m_probing = false;
    bool m_found = false;
};
