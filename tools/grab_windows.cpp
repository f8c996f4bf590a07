// Renders every window and page of the server manager to PNG files, for looking at the layout
// without a desktop:  QT_QPA_PLATFORM=offscreen grab_windows <folder>
#include "console/ServerOutputWindow.h"
#include "lpb/TStatusForm.h"
#include "shell/ProgramWindows.h"
#include "shell/TAboutForm.h"
#include "shell/TCmdLineForm.h"
#include "shell/TForm1.h"
#include "shell/TOpeningForm.h"
#include "shell/TPropForm.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Without an argument, images go to the current directory; mkpath also creates missing parent
    // folders.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // Both XDG variables point at a temporary folder holding a fresh Trv.ini, so the windows start
    // from these settings; the folder is removed when main returns.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QFile settings(home.filePath(QStringLiteral("Trv.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.write("[ProgramSettings]\nInstallDir=/opt/tarvo\n");
    settings.close();

    ProgramWindows windows;
    // Waits up to 5 s for non-empty status text; on timeout, grabbing goes ahead anyway.
    windows.mainWindow()->show();
    (void)QTest::qWaitFor([&] { return !windows.mainWindow()->statusText().isEmpty(); }, 5000);
    auto* notebook = windows.mainWindow()->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"));
    for (int page = 0; page < notebook->count(); ++page) {
        notebook->setCurrentIndex(page);
        // The short wait lets the newly shown page lay out and paint before it is grabbed.
        QTest::qWait(20);
        // A tab titled "Server Log" is saved as main_server_log.png.
        QString name = notebook->tabText(page).toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
        windows.mainWindow()->grab().save(folder + QStringLiteral("/main_") + name + QStringLiteral(".png"));
    }
    const QList<QPair<QWidget*, QString>> dialogs = {
        {windows.properties(), QStringLiteral("properties")},
        {windows.commandLine(), QStringLiteral("command_line")},
        {windows.about(), QStringLiteral("about")},
        {windows.status(), QStringLiteral("status")},
        {windows.opening(), QStringLiteral("splash")},
        {windows.serverOutput(), QStringLiteral("server_output")},
    };
    // Each dialog is shown, grabbed and hidden again before the next one, so only one dialog is
    // open at a time.
    for (const auto& [window, name] : dialogs) {
        window->show();
        QTest::qWait(20);
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        window->hide();
    }
    return 0;
}
