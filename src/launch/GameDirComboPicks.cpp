/*
 * Whenever the user picks an entry of the game directory box, appends that Quake directory's
 * choices to the box and keeps the text it showed. The listing runs inside MessageBoxes::guarded.
 */
#include "launch/GameDirComboPicks.h"

#include "launch/GameDirectoryList.h"
#include "settings/StoreWrite.h"
#include "widgets/MessageBoxes.h"

#include <QComboBox>
#include <QSignalBlocker>

GameDirComboPicks::GameDirComboPicks(QComboBox* combo, GameDirectoryList* directories,
                                     std::function<QString()> quakeDirectory)
    : QObject(combo), m_combo(combo), m_directories(directories), m_quakeDirectory(std::move(quakeDirectory))
{
    connect(combo, &QComboBox::activated, this, &GameDirComboPicks::GameDirComboClick);
}

void GameDirComboPicks::GameDirComboClick()
{
    MessageBoxes::guarded(m_combo, [this] {
        // Listed first: a directory that cannot be listed appends nothing.
        const QStringList choices = m_directories->choicesFor(m_quakeDirectory());
        // Blocks every signal of the box while it is refilled, so listeners see neither the added
        // items nor the text being put back.
        const QSignalBlocker quiet(m_combo);
        const QString text = m_combo->currentText();
        m_combo->addItems(choices);
        // Puts back the text addItems may have replaced, for instance when the box was empty and
        // the first added choice became current.
        m_combo->setCurrentText(text);
    });
}
