// What the Enhanced Console page costs while it waits for a server: the processor time of this
// process and of the tmux clients it starts, over a stretch of idle time, as % of one core.
// Usage: bench_console_idle <seconds> [page|baseline]; prints one line
// "mode=<mode> seconds=<n> probes=<n> cpu_percent=<x>". "baseline" runs the same event loop
// without the page, so the difference is the page's own cost.
#include "console/EnhancedConsolePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                 usage.ru_stime.tv_usec / 1e6;
    }
    return total;
}

} // namespace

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
        cpuAtStart = cpuSeconds();
        probes = 0;
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    app.exec();
    const double cpu = cpuSeconds() - cpuAtStart;
    std::printf("mode=%s seconds=%.1f probes=%d cpu_percent=%.3f\n", mode.constData(),
                wall.elapsed() / 1000.0, probes, 100.0 * cpu / (wall.elapsed() / 1000.0));
    return 0;
}
