#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class SpinField;

namespace Ui {
class AdvancedPage;
}

// The "Advanced" page: game rules and server options, each written the moment it changes. It also
// holds the banned address list and the hidden field in which the launch assembles the script.
class AdvancedPage : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedPage(QWidget* parent = nullptr);
    ~AdvancedPage() override;

    Ui::AdvancedPage* ui() const { return m_ui.get(); }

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
    void storeValue(const QString& name, SpinField* field);
    void storeState(const QString& name, QCheckBox* box);

    std::unique_ptr<Ui::AdvancedPage> m_ui;
};
