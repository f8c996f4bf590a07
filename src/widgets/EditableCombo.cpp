#include "widgets/EditableCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

void clearIndexWhenTyped(QComboBox* box)
{
    box->setInsertPolicy(QComboBox::NoInsert);
    QLineEdit* edit = box->lineEdit();
    if (!edit)
        return;
    // Inline completion would store an item's text for a prefix the user typed.
    box->setCompleter(nullptr);
    // textEdited comes before textChanged, so the box's change signal already sees index -1.
    QObject::connect(edit, &QLineEdit::textEdited, box, [box, edit](const QString& text) {
        if (box->currentIndex() < 0)
            return;
        const int cursor = edit->cursorPosition();
        const int selectionStart = edit->selectionStart();
        const int selectionLength = int(edit->selectedText().size());
        {
            // Clearing the index empties the text; neither step is a change the user made.
            const QSignalBlocker blockBox(box);
            const QSignalBlocker blockEdit(edit);
            box->setCurrentIndex(-1);
            edit->setText(text);
        }
        if (selectionLength == 0)
            edit->setCursorPosition(cursor);
        else if (cursor == selectionStart)
            edit->setSelection(selectionStart + selectionLength, -selectionLength);
        else
            edit->setSelection(selectionStart, selectionLength);
    });
}
