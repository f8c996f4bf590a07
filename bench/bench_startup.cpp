// Start-up of the server manager: from process start until the status line reports the load, and
// the resident memory then. Runs the real windows offscreen against a settings file in a temporary
// folder; prints one line "startup_ms=<n> rss_kb=<n>".
#include "shell/ProgramWindows.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
// Milliseconds since this process started, from the kernel's record of its start time.
double millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowSeconds = now.tv_sec + now.tv_nsec / 1e9;
    return (nowSeconds - startTicks / sysconf(_SC_CLK_TCK)) * 1000.0;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QFile settings(home.filePath(QStringLiteral("config/Trv.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.write("[ProgramSettings]\nInstallDir=/opt/tarvo\n[General]\nRestoreFlags=2\n");
    settings.close();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo Server"));
    ProgramWindows windows;
    windows.mainWindow()->show();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (windows.mainWindow()->statusText() != QLatin1String("Tarvo Loaded Successfully."))
            return;
        std::printf("startup_ms=%.1f rss_kb=%ld\n", millisecondsSinceProcessStart(), residentKilobytes());
        QApplication::exit(0);
    });
    poll.start();
    return application.exec();
}
