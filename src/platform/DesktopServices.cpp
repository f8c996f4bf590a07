/*
 * Hands web addresses and folders to Qt's desktop services, turning a folder path into a file URL
 * first.
 */
#include "platform/DesktopServices.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopServices::openUrl(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

bool DesktopServices::openFolder(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
