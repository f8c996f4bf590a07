/*
 * Shows every failure a loader stage noted in one error box, one per line; with no failures it
 * shows nothing.
 */
#include "shell/StageReads.h"

#include "widgets/MessageBoxes.h"

void StageReads::report(QWidget* parent, const QStringList& failures)
{
    if (!failures.isEmpty())
        MessageBoxes::showError(parent, failures.join(u'\n'));
}
