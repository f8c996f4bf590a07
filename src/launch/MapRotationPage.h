#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class MapRotationPage;
}

// The "Map Rotation" page: the stock maps to choose from and the ordered rotation the server
// cycles through.
class MapRotationPage : public QWidget
{
    Q_OBJECT
public:
    explicit MapRotationPage(QWidget* parent = nullptr);
    ~MapRotationPage() override;

    Ui::MapRotationPage* ui() const { return m_ui.get(); }

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);

private:
    std::unique_ptr<Ui::MapRotationPage> m_ui;
};
