#pragma once

#include <QObject>

class BanIpList;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The Advanced page's banned address group: shows the list, and Add, Remove and Enter in the field
// change it. The page hands over its own controls.
class BanListEditor : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        QListWidget* list;
        QLineEdit* field;
        QPushButton* add;
        QPushButton* remove;
    };
    BanListEditor(QWidget* page, const Controls& controls, BanIpList* bans);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void AddBanClick();
    void Button4Click();
    void AddBanEditChange();
    void AddBanEditEnter();
    void AddBanEditExit();

private:
    void showAll();

    QWidget* m_page;
    Controls m_controls;
    BanIpList* m_bans;
};
