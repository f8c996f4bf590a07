#pragma once

#include <QString>

// Byte-for-byte copies for the installer.
namespace FileCopy {
// Copies source to destination, replacing a file already there. The new file is written beside
// the destination and renamed over it, so a running copy of the old one is not disturbed and a
// failure leaves the old one as it was. Returns false and fills *error when it fails.
bool copyReplacing(const QString& source, const QString& destination, QString* error = nullptr);
// Adds execute rights wherever read rights are set.
bool makeExecutable(const QString& path);
} // namespace FileCopy
