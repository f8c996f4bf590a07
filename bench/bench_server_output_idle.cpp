// What the Server Output window costs while it follows a server that prints nothing: the processor
// time of this process and of the tmux clients it starts, as % of one core.
// Usage: bench_server_output_idle <seconds> <quake dir>; the Quake directory's engine is started in
// tmux and should go quiet after starting. Prints "seconds=<n> lines=<n> cpu_percent=<x>".
#include "ProcessCpu.h"
#include "console/ServerOutputWindow.h"
#include "launch/ServerKeeper.h"
#include "platform/TmuxServerStarter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const QString quakeDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
    const QStringList arguments = app.arguments().mid(3);

    TmuxServerStarter starter;
    const QString engine = TmuxServerStarter::resolveServerProgram(quakeDir);
    int code = ServerStarter::kNotStarted;
    StartedServer started;
    QEventLoop starting;
    starter.start(engine, arguments, quakeDir, &starting, [&](int answer, const StartedServer& server) {
        code = answer;
        started = server;
        starting.quit();
    });
    starting.exec();
    if (code != ServerStarter::kStillRunning) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    ServerKeeper keeper;
    ServerOutputWindow window;
    int lines = 0;
    QObject::connect(&keeper, &ServerKeeper::outputLines, &window, [&](const QStringList& text) {
        lines += text.size();
        window.appendOutput(text);
    });
    window.show();
    keeper.adopt({engine, arguments, quakeDir, QStringLiteral("-"), started});

    // Measure once the server has had time to start and fall quiet.
    double cpuAtStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(5000, [&] {
        cpuAtStart = processCpuSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    app.exec();
    const double cpu = processCpuSeconds() - cpuAtStart;
    std::printf("seconds=%.1f lines=%d cpu_percent=%.3f\n", wall.elapsed() / 1000.0, lines,
                100.0 * cpu / (wall.elapsed() / 1000.0));
    keeper.stop();
    QTimer::singleShot(ServerKeeper::kStopGraceMs + 1000, &app, &QCoreApplication::quit);
    app.exec();
    return 0;
}
