#pragma once

#include <QByteArray>
#include <QString>

// Files that only their owner may read, such as the server script with its passwords.
namespace PrivateFile {
// Writes bytes as the file at path, mode 0600 from its first byte. The file is written beside
// its place and renamed into it, so whatever stands there (a symbolic link included) is replaced
// by the new regular file and nothing outside is ever written. Returns false and fills *error when
// it fails; then the old entry stays as it was.
bool replace(const QString& path, const QByteArray& bytes, QString* error);
} // namespace PrivateFile
