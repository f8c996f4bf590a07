#pragma once

#include "settings/store/SettingsStore.h"
#include "settings/store/StoreError.h"
#include "widgets/MessageBoxes.h"

#include <exception>

namespace MessageBoxes {
// Runs a handler body; a StoreError (or any other std::exception) it throws ends it and is shown
// in an error box. Returns false when the body failed.
template <typename Body> bool guarded(QWidget* parent, Body&& body)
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
} // namespace MessageBoxes

// Runs a change handler's writes against a freshly opened store. A failure ends the body where it
// arose and shows an error box; what was written before stays written. Returns false on failure.
template <typename Body> bool writeStore(QWidget* parent, Body&& body)
{
    return MessageBoxes::guarded(parent, [&] {
        SettingsStore store;
        body(store);
    });
}
