#pragma once

#include <QString>

namespace DirectoryAccess {
// Empty when this process may enter `path` as its working folder; otherwise the system's reason
// ("No such file or directory", "Not a directory", "Permission denied"). Enters nothing.
QString enterError(const QString& path);
} // namespace DirectoryAccess
