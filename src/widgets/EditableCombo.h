#pragma once

class QComboBox;

// An editable QComboBox keeps the index of the last picked item while the user types over it.
// After this call the box reads index -1 as soon as its text is typed rather than picked, keeping
// the typed text, cursor and selection. Typed text is never added as an item
// and is not completed.
void clearIndexWhenTyped(QComboBox* box);
