#pragma once

#include <QString>

class QWidget;

// The program's two kinds of box: a plain message with an OK button, and the error box that ends
// a handler (settings/StoreWrite.h runs handlers that way). Both block their caller in a nested event loop,
// so timers keep running meanwhile.
namespace MessageBoxes {
void showMessage(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);
} // namespace MessageBoxes
