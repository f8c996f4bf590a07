#pragma once

#include <QString>

// The process's current directory.
namespace CurrentDirectory {
// Returns false and fills *error with the system's reason when the directory cannot be entered.
bool change(const QString& path, QString* error = nullptr);
} // namespace CurrentDirectory
