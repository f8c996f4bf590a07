#pragma once

#include "settings/store/SettingsStore.h"
#include "settings/store/StoreError.h"

#include <QStringList>
#include <utility>

class QWidget;

// The reads of one loader stage from one opened store. A value that alone cannot be used (a
// password whose key is gone, a value of another type) is noted and left out of its control, and
// the stage goes on: leaving the stage's later values out too would show their controls at their
// built-in values, and the next save or ban would write those over what the file holds. Any other
// failure ends the stage. Everything noted is shown in one error box when the stage ends.
class StageReads
{
public:
    template <typename Body> static void run(QWidget* parent, Body&& body);

    // Reads one value and puts it into its control.
    template <typename Load> void value(Load&& load);

    // Runs a step that is no read (listing a folder); its failure is reported like one value's and
    // the stage goes on.
    template <typename Step> void goingOn(Step&& step);

    const SettingsStore& store() const { return m_store; }
    SettingsStore& store() { return m_store; }

private:
    static void report(QWidget* parent, const QStringList& failures);

    SettingsStore m_store;
    QStringList m_failures;
};

template <typename Body> void StageReads::run(QWidget* parent, Body&& body)
{
    StageReads reads;
    try {
        body(reads);
    } catch (const StoreError& error) {
        reads.m_failures << error.text();
    } catch (const std::exception& error) {
        reads.m_failures << QString::fromStdString(error.what());
    }
    report(parent, reads.m_failures);
}

template <typename Load> void StageReads::value(Load&& load)
{
    try {
        load(std::as_const(m_store));
    } catch (const StoreError& error) {
        if (!error.concernsOneValue())
            throw;
        m_failures << error.text();
    }
}

template <typename Step> void StageReads::goingOn(Step&& step)
{
    try {
        step();
    } catch (const StoreError& error) {
        m_failures << error.text();
    } catch (const std::exception& error) {
        m_failures << QString::fromStdString(error.what());
    }
}
