#pragma once

#include <QDialog>

namespace Ui {
class TCmdLineForm;
}

// Extra text for the server's command line.
class TCmdLineForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCmdLineForm(QWidget* parent = nullptr);
    ~TCmdLineForm() override;

    Ui::TCmdLineForm* ui() const { return m_ui; }
    QString commandLineText() const;

    static constexpr int kMaxTyped = 200;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Button1Click();

private:
    Ui::TCmdLineForm* m_ui;
};

// A second Command Line window, created with the others; nothing opens it.
class TForm7 : public TCmdLineForm
{
    Q_OBJECT
public:
    using TCmdLineForm::TCmdLineForm;
};
