#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;

namespace Ui {
class StartupPage;
}
class QComboBox;
class SettingReads;

// What the Startup page shows, read as the launch and Save Settings take it: number fields hold
// their value already read (their minimum when the text is no integer); the port is the text shown.
struct StartupValues
{
    QString serverName;
    QString motd;
    int gameTypeIndex = -1; // -1 when no entry is selected
    QString gameTypeText;
    QString serverTypeText;
    int serverTypeIndex = -1;
    int memory = 0;
    QString startMapText;
    int maxPlayers = 0;
    int timeLimit = 0;
    int fragLimit = 0;
    QString netPortText;
    QString gameDir;
    QStringList botNames; // in list order, with botTicks alongside
    QList<bool> botTicks;
    bool autoKickBots = false; // BotRB1
    int botMinPlayers = 0;
    int botLevel = 0;
    bool botChat = false;
};

// The "Startup" page: the server's standard settings and the bot settings. Every control writes
// its setting the moment it changes.
class StartupPage : public QWidget
{
    Q_OBJECT
public:
    explicit StartupPage(QWidget* parent = nullptr);
    ~StartupPage() override;

    // The ticks of the bot list in list order; setting them stores nothing (the loader's way).
    QList<bool> botTicks() const;
    void setBotTicks(const QList<bool>& ticks);

    StartupValues values() const;
    // Shows another server type without storing it (the launch's normalised choice).
    void showServerType(int index);

    // "Bot skill level: 4 - Hardcore"; levels without a name end with " - ".
    static QString skillLevelText(int level);

    // Loading, one part per loader stage: the bot settings, then the server's.
    void loadBotsFrom(SettingReads& reads);
    void loadServerFrom(SettingReads& reads);
    // Offers more game directories, keeping what the box shows.
    void appendGameDirectories(const QStringList& choices);
    QComboBox* gameDirectoryBox() const;
    // Shows no start map; the stored one stays as it was.
    void showNoStartMap();

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);

private slots:
    void ServerNameEditChange();
    void MotdEditChange();
    void GameTypeBoxChange();
    void ServerTypeBoxChange();
    void memtouseChange();
    void StartMapBoxChange();
    void MaxPlayersChange();
    void TimeLimitChange();
    void FraglimitChange();
    void BotListBox1Click();
    void SpinBotMinChange();
    void BotRB1Click();
    void BotRB2Click();
    void SpinBotLevelChange();
    void BotChatBoxClick();

private:
    std::unique_ptr<Ui::StartupPage> m_ui;
    bool m_settingTicks = false;
};
