#pragma once

#include "settings/store/SettingsTable.h"
#include <QString>

#include <QWidget>

#include <memory>

class BanIpList;
class QCheckBox;
class QPlainTextEdit;
class SettingReads;
class SpinField;

namespace Ui {
class AdvancedPage;
}

// The game rules and options the Advanced page shows, as the launch and Save Settings take them;
// number fields hold their value already read (their minimum when the text is no integer). The
// banned addresses are the page's BanIpList.
struct AdvancedValues
{
    QString serverPassword; // SrvPWEdit
    int maxRate = 0;
    int quadFactor = 0;
    int forceRespawn = 0;
    int weaponRespawn = 0;
    int gravity = 0;
    int speed = 0;
    int knockback = 0;
    bool pure = false;
    bool allowDownloads = false;
    bool teamAutoJoin = false;
    bool teamForceBalance = false;
    bool allowVote = false;
    bool synchronousClients = false; // adrCB
    bool cheats = false;             // ecCB
    bool banListEnabled = false;     // ebCB
};

// The "Advanced" page: game rules and server options, each written the moment it changes. It also
// holds the banned address list and the hidden field in which the launch assembles the script.
class AdvancedPage : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedPage(QWidget* parent = nullptr);
    ~AdvancedPage() override;

    AdvancedValues values() const;
    // The banned address list the page shows; the launch and the kicker share it.
    BanIpList* banList() const { return m_bans; }

    // Loading: the page's own values, and the server's pure setting that the Startup stage puts
    // into the Pure Server box before them.
    void loadFrom(SettingReads& reads);
    void loadServerPureFrom(SettingReads& reads);
    // The hidden text buffer in which the launch assembles the server script.
    QPlainTextEdit* scriptBuffer() const;

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);

private slots:
    void SrvPWEditChange();
    void SpinMaxRateChange();
    void SpinQuadChange();
    void SpinForRespawnChange();
    void SpinWepRespawnChange();
    void SpinGravityChange();
    void SpinSpeedChange();
    void SpinKnockbackChange();
    void SpinPortChange();
    void PureCBClick();
    void ConDBClick();
    void downloadsCBClick();
    void faCBClick();
    void fbCBClick();
    void avCBClick();
    void adrCBClick();
    void ecCBClick();
    void ebCBClick();

private:
    void storeValue(Settings::Key key, SpinField* field);
    void storeState(Settings::Key key, QCheckBox* box);

    std::unique_ptr<Ui::AdvancedPage> m_ui;
    BanIpList* m_bans;
};
