#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TPropForm;
}
class QFileDialog;
class KnownGameProbe;
class SettingReads;

// The Properties dialog: the Quake and map picture folders and two program options.
class TPropForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPropForm(QWidget* parent = nullptr);
    ~TPropForm() override;

    QFileDialog* openDialog() const { return m_openDialog; }

    QString quakeDirectory() const;
    QString mapsDirectory() const;
    void setMapsDirectory(const QString& directory);
    bool mapPreviewEnabled() const;
    bool systrayEnabled() const;
    bool autoRestartEnabled() const;
    QString statusText() const;
    void setStatusText(const QString& text);

    // Loading: the stored folders and options. Without a stored Quake folder, the one the probe
    // finds is shown (not stored) and proposed on the status line.
    void loadFrom(SettingReads& reads, const KnownGameProbe* probe);

signals:
    void quakeDirectoryChanged(const QString& directory);

private slots:
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void OpenDialog1Accepted();

private:
    void proposeQuakeDirectory(const KnownGameProbe* probe);

    std::unique_ptr<Ui::TPropForm> m_ui;
    QFileDialog* m_openDialog;
};
