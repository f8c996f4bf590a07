#pragma once

#include <QString>

class QWidget;

// The program's two kinds of box: a plain message with an OK button, and the error box that ends
// a handler. Both block their caller in a nested event loop, so timers keep running meanwhile.
namespace MessageBoxes {
void showMessage(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);

// Runs a handler body; a StoreError (or any other std::exception) it throws ends it and is shown
// in an error box. Returns false when the body failed.
template <typename Body> bool guarded(QWidget* parent, Body&& body);
} // namespace MessageBoxes

#include "settings/store/StoreError.h"

template <typename Body> bool MessageBoxes::guarded(QWidget* parent, Body&& body)
{
    try {
        body();
        return true;
    } catch (const StoreError& error) {
        showError(parent, error.text());
    } catch (const std::exception& error) {
        showError(parent, QString::fromStdString(error.what()));
    }
    return false;
}
