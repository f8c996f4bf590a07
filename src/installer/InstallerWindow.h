#pragma once

#include "installer/InstallSource.h"

#include <QWidget>
#include <functional>

#include <memory>

namespace Ui {
class InstallerForm;
}
class QTimer;

namespace installer {

class Deployment;
struct DeploymentResult;

// The installer's one window: four pages from the welcome and licence to the closing page, and
// the steps behind their buttons that put the server manager in place and write its first
// settings.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // The files to install come from the source folder; the folder lists start in the folder
    // that is current when the window is created.
    explicit TForm1(const InstallSource& source, QWidget* parent = nullptr);
    explicit TForm1(const QString& sourceDirectory, QWidget* parent = nullptr);
    ~TForm1() override;

    const QString& sourceDirectory() const { return m_sourceDirectory; }
    // The two dot lines' colours as 24-bit numbers, red in the lowest byte.
    quint32 dotColour() const { return m_dotColour; }
    quint32 dotColour2() const { return m_dotColour2; }
    // How a folder is shown in the file manager; false when nothing could be started.
    void setFolderOpener(std::function<bool(const QString&)> opener) { m_openFolder = std::move(opener); }

    static QString defaultInstallationDirectory();
    static QString defaultQuakeDirectory();

signals:
    // The installer is done, by "Click to Finish" or by Exit.
    void ended();
    // Every text the status line is given, in order.
    void statusChanged(const QString& text);

public slots:
    void Button5Click();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button6Click();
    void Button2Click();
    // Writes the first-run settings; false when the store failed, which has then been shown.
    bool RegistrySetupClick();
    void DirectoryListBox1Change(const QString& folder);
    void DirectoryListBox2Change(const QString& folder);
    void DriveComboBox1Change(const QString& rootPath);
    void DriveComboBox2Change(const QString& rootPath);
    void DotTimerTimer();
    void Timer1Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void dressControls();
    void setStatus(const QString& text);
    bool refuseEmpty(const QString& directory, const QString& message);
    void showPage(int number);
    void endInstaller();
    Deployment deployment() const;
    bool reportStop(const DeploymentResult& result);

    std::unique_ptr<Ui::InstallerForm> m_ui;
    QString m_sourceDirectory;
    QTimer* m_dotTimer;
    QTimer* m_timer1;
    quint32 m_dotColour = 255;
    quint32 m_dotColour2 = 65280;
    std::function<bool(const QString&)> m_openFolder;
    bool m_ending = false;
};

} // namespace installer
