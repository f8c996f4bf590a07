#pragma once

#include <QObject>

#include <functional>

class QComboBox;
class GameDirectoryList;

// Each time the user picks an entry of the game directory box, appends the game directory
// choices of the Quake directory to it again. Choices are never removed and the box's text stays.
class GameDirComboPicks : public QObject
{
    Q_OBJECT
public:
    GameDirComboPicks(QComboBox* combo, GameDirectoryList* directories,
                      std::function<QString()> quakeDirectory);

public slots:
    void GameDirComboClick();

private:
    QComboBox* m_combo;
    GameDirectoryList* m_directories;
    std::function<QString()> m_quakeDirectory;
};
