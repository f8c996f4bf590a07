#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TStatusForm;
}
class QMenu;

// The latest status reply, as a table of players and as raw text.
class TStatusForm : public QWidget
{
    Q_OBJECT
public:
    explicit TStatusForm(QWidget* parent = nullptr);
    ~TStatusForm() override;

    // The latest reply: its players as rows (Name, Ping, Address) and its whole text.
    void showReply(const QString& text, const QList<QStringList>& rows);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void FormShow();
    void CopySelection1Click();
    void RichStatusChange();

private:
    std::unique_ptr<Ui::TStatusForm> m_ui;
    QMenu* m_gridMenu;
};
