#pragma once

#include <QObject>
#include <QStringList>

class BanIpList;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QWidget;

// The kicker's record of low-ping players: the text log that Save writes, the grid over it, the
// count, and the grid's Ban IP and Clear All.
class LpbLog : public QObject
{
    Q_OBJECT
public:
    // Works on LPBListBox, LPBGrid, LPBcnt and Button9 found under `page`.
    LpbLog(QWidget* page, BanIpList* banList);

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

    QWidget* m_page;
    BanIpList* m_banList;
    QTextEdit* m_log;
    QTableWidget* m_grid;
    QLabel* m_count;
    QMenu* m_menu;
    QFileDialog* m_saveDialog;
};
