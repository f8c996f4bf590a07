/*
 * Creates the application, sets the name its message boxes show as title, shows the main window
 * held by ProgramWindows and runs the event loop.
 */
#include "shell/ProgramWindows.h"
#include "shell/TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The title message boxes carry.
    QApplication::setApplicationName(QStringLiteral("Tarvo Server"));
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramWindows windows;
    windows.mainWindow()->show();
    return application.exec();
}
