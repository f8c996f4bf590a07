#pragma once

#include <QObject>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The banned address list on the Advanced page: Add, Remove, Enter in the field, and the one way
// every part of the program bans an address (append it and store the whole list).
class BanIpList : public QObject
{
    Q_OBJECT
public:
    // Works on the BanListBox, AddBanEdit, AddBan and Button4 found under `page`.
    explicit BanIpList(QWidget* page);

    // Appends one entry and stores the list; a store failure is shown in an error box and the list
    // keeps the entry.
    void append(const QString& address);
    QStringList entries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void AddBanClick();
    void Button4Click();
    void AddBanEditChange();
    void AddBanEditEnter();
    void AddBanEditExit();

private:
    void store();

    QWidget* m_page;
    QListWidget* m_list;
    QLineEdit* m_field;
    QPushButton* m_add;
    QPushButton* m_remove;
};
