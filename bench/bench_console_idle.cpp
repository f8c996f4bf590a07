// What the Enhanced Console page costs while it waits for a server: the processor time of this
// process and of the tmux clients it starts, over a stretch of idle time, as % of one core.
// Usage: bench_console_idle <seconds> [page|baseline]; prints one line
// "mode=<mode> seconds=<n> probes=<n> cpu_percent=<x>". "baseline" runs the same event loop
// without the page, so the difference is the page's own cost.
#include "ProcessCpu.h"
#include "console/EnhancedConsolePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("page");

    std::unique_ptr<EnhancedConsolePage> page;
    int probes = 0;
    if (mode == "page") {
        page = std::make_unique<EnhancedConsolePage>();
        QObject::connect(page->lookforServerTimer(), &QTimer::timeout, [&probes] { ++probes; });
    }
    // Start measuring after the first second, once the program has settled.
    double cpuAtStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, [&] {
        cpuAtStart = processCpuSeconds();
        probes = 0;
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    app.exec();
    const double cpu = processCpuSeconds() - cpuAtStart;
    std::printf("mode=%s seconds=%.1f probes=%d cpu_percent=%.3f\n", mode.constData(),
                wall.elapsed() / 1000.0, probes, 100.0 * cpu / (wall.elapsed() / 1000.0));
    return 0;
}
