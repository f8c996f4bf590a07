#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

#include <memory>

namespace Ui {
class TCmdLineForm;
}
class SettingReads;

// Extra text for the server's command line.
class TCmdLineForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCmdLineForm(QWidget* parent = nullptr);
    ~TCmdLineForm() override;

    QString commandLineText() const;
    // Loading: the stored extra text into the field.
    void loadFrom(SettingReads& reads);
    // What the launch adds to the command line, shown below it each time the window opens.
    void setAdditionsSource(std::function<QStringList()> source) { m_additions = std::move(source); }

    static constexpr int kMaxTyped = 200;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void Button1Click();

private:
    void fitSize();

    std::unique_ptr<Ui::TCmdLineForm> m_ui;
    std::function<QStringList()> m_additions;
};

// A second Command Line window, created with the others; nothing opens it.
class TForm7 : public TCmdLineForm
{
    Q_OBJECT
public:
    using TCmdLineForm::TCmdLineForm;
};
