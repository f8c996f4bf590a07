#pragma once

#include <QString>

// Hands a web address or a folder to the desktop (the browser or the file manager).
namespace DesktopServices {
// False when nothing could be started to open it.
bool openUrl(const QString& address);
bool openFolder(const QString& path);
} // namespace DesktopServices
