#pragma once

#include <QDialog>
#include <functional>

#include <memory>

namespace Ui {
class TAboutForm;
}

// Credits, and the way to the product's web page.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    static QString webAddress();

    // How the web page is handed to the desktop; returns false when nothing could be started.
    void setPageOpener(std::function<bool(const QString&)> opener) { m_openPage = std::move(opener); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Label7Click();

private:
    std::unique_ptr<Ui::TAboutForm> m_ui;
    std::function<bool(const QString&)> m_openPage;
    bool m_webPressed = false;
};
