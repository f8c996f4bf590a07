#pragma once

#include <QString>

class SettingsStore;

namespace installer {

// The values a finished installation starts the server manager with; every one replaces what is
// stored, so installing again resets them.
namespace FirstRunSettings {
QString messageOfTheDay();
// Writes them in their fixed order; a store failure throws and leaves the earlier ones written.
void write(SettingsStore& store, const QString& installationDirectory);
} // namespace FirstRunSettings

} // namespace installer
