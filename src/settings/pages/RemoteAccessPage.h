#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class RemoteAccessPage;
}
class SettingReads;

// What the Remote Access page shows, as the launch and Save Settings take it.
struct RemoteAccessValues
{
    bool allowRcon = false;
    QString rconPassword;
    bool tarvoClients = false;
};

// The "Remote Access" page: whether the server takes remote-console requests, and their password.
// The remote user accounts it shows are not offered in this version and stay disabled.
class RemoteAccessPage : public QWidget
{
    Q_OBJECT
public:
    explicit RemoteAccessPage(QWidget* parent = nullptr);
    ~RemoteAccessPage() override;

    RemoteAccessValues values() const;

    // Loading, one part per loader stage: the password and client option with the server's
    // settings, then whether remote console requests are taken.
    void loadServerValuesFrom(SettingReads& reads);
    void loadAccessFrom(SettingReads& reads);

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);

private slots:
    void AllowRCON_CBClick();
    void RCONEditChange();

private:
    std::unique_ptr<Ui::RemoteAccessPage> m_ui;
};
