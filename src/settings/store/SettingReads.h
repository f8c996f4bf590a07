#pragma once

#include "settings/store/SettingsStore.h"
#include "settings/store/StoreError.h"

#include <QStringList>
#include <utility>

// The reads of one loading step from one opened store, as pages load their controls. A value that
// alone cannot be used (a password whose key is gone, a value of another type) is noted and left
// out of its control, and the step goes on: leaving the later values out too would show their
// controls at their built-in values, and the next save would write those over what the file holds.
// Any other failure is thrown on to whoever runs the step.
class SettingReads
{
public:
    // Reads one value and puts it into its control.
    template <typename Load> void value(Load&& load);

    // Runs a step that is no read (listing a folder); its failure is noted like one value's and
    // the step goes on.
    template <typename Step> void goingOn(Step&& step);

    const SettingsStore& store() const { return m_store; }
    SettingsStore& store() { return m_store; }
    const QStringList& failures() const { return m_failures; }

protected:
    SettingsStore m_store;
    QStringList m_failures;
};

template <typename Load> void SettingReads::value(Load&& load)
{
    try {
        load(std::as_const(m_store));
    } catch (const StoreError& error) {
        if (!error.concernsOneValue())
            throw;
        m_failures << error.text();
    }
}

template <typename Step> void SettingReads::goingOn(Step&& step)
{
    try {
        step();
    } catch (const StoreError& error) {
        m_failures << error.text();
    } catch (const std::exception& error) {
        m_failures << QString::fromStdString(error.what());
    }
}
