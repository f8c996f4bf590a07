#pragma once

#include <QObject>
#include <QStringList>

class BanIpList;
class LpbKickerPage;
class LpbKickerState;
class QFileDialog;
class QMenu;
class QTableWidget;
class QTextEdit;

// The kicker's record of low-ping players: the text log that Save writes, the grid over it, the
// count, and the grid's Ban IP and Clear All.
class LpbLog : public QObject
{
    Q_OBJECT
public:
    // Works on the page's log view and grid; the count is the page's state.
    LpbLog(LpbKickerPage* page, BanIpList* banList);

    void addEntry(const QString& logLine, const QStringList& row);
    void countOne();

    QStringList lines() const;
    int count() const;
    QMenu* rulesMenu() const { return m_menu; }
    QFileDialog* saveDialog() const { return m_saveDialog; }

signals:
    void statusMessage(const QString& text);

private slots:
    void Button9Click();
    void SaveDialogAccepted();
    void BanIP1Click();
    void ClearAll1Click();

private:
    void resetGrid();

    LpbKickerPage* m_page;
    LpbKickerState* m_state;
    BanIpList* m_banList;
    QTextEdit* m_log;
    QTableWidget* m_grid;
    QMenu* m_menu;
    QFileDialog* m_saveDialog;
};
