/*
 * Keeps the banned address list in memory and writes the whole list back after each change.
 * Loading replaces the entries and emits reloaded without a write. Append and removal emit their
 * signal first, then write, so views update even when the write then fails and storeFailed
 * follows.
 */
#include "settings/BanIpList.h"

#include "settings/store/ListCodec.h"
#include "settings/store/SettingReads.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoreError.h"

#include <exception>

BanIpList::BanIpList(QObject* parent) : QObject(parent) {}

void BanIpList::loadFrom(SettingReads& reads)
{
    // The entries are replaced only inside the store callback, so reloaded is emitted only when it
    // runs.
    reads.value([&](const SettingsStore& store) {
        m_entries = SplitList(store.ReadValue(Settings::BanIPList));
        emit reloaded();
    });
}

void BanIpList::append(const QString& address)
{
    m_entries << address;
    emit appended(address);
    store();
}

void BanIpList::removeAt(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries.removeAt(row);
    emit removed(row);
    store();
}

void BanIpList::store()
{
    try {
        // Opens a fresh store for each write and writes the full joined list, not the single
        // change.
        SettingsStore().WriteValue(Settings::BanIPList, JoinList(m_entries));
    } catch (const StoreError& error) {
        emit storeFailed(error.text());
    } catch (const std::exception& error) {
        emit storeFailed(QString::fromStdString(error.what()));
    }
}
