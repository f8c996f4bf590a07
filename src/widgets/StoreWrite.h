#pragma once

#include "settings/store/SettingsStore.h"
#include "widgets/MessageBoxes.h"

// Runs a change handler's writes against a freshly opened store. A failure ends the body where it
// arose and shows an error box; what was written before stays written. Returns false on failure.
template <typename Body> bool writeStore(QWidget* parent, Body&& body)
{
    return MessageBoxes::guarded(parent, [&] {
        SettingsStore store;
        body(store);
    });
}
