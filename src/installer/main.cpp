/*
 * Starts the installer. It builds the window from the install source that InstallSource::find
 * picks from the program's folder and the current folder, centres the window on its screen's free
 * area, and runs the event loop.
 */
#include "installer/InstallerWindow.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo Setup"));

    installer::TForm1 window(
        installer::InstallSource::find(QCoreApplication::applicationDirPath(), QDir::currentPath()));
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.show();
    return application.exec();
}
