#pragma once

#include "settings/store/SettingReads.h"

class QWidget;

// The reads of one loader stage: the pages load their values through it, and any failure that is
// not one value's own ends the stage. Everything noted is shown in one error box when the stage ends.
class StageReads : public SettingReads
{
public:
    template <typename Body> static void run(QWidget* parent, Body&& body);

private:
    static void report(QWidget* parent, const QStringList& failures);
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
