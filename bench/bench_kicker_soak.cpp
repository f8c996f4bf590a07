// A long run of the kicker in the real windows against a stand-in server on 127.0.0.1 whose reply
// changes at every poll (people join and leave, scores move, every tenth reply holds a low-ping
// player). The kicker is ticked every 50 ms, so the run goes as fast as its paced channel lets
// commands out. Prints the resident memory at intervals and, at the end, its growth per logged
// LPB beside the size of what the log holds per LPB.
// Usage: bench_kicker_soak [polls]

#include "../tests/support/SoakServer.h"

#include "lpb/LpbKicker.h"
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbLog.h"
#include "settings/store/SettingsStore.h"
#include "shell/ProgramWindows.h"
#include "shell/TForm1.h"
#include "widgets/SpinField.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int polls = argc > 1 ? std::atoi(argv[1]) : 2000;
    constexpr int lpbEvery = 10;
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    SettingsStore().WriteValue(QStringLiteral("ProgramSettings"), QStringLiteral("InstallDir"), home.path());

    ProgramWindows windows;
    windows.mainWindow()->show();
    if (!waitFor(
            [&] { return windows.mainWindow()->statusText() == QLatin1String("Tarvo Loaded Successfully."); },
            10000)) {
        std::fprintf(stderr, "the program did not load\n");
        return 1;
    }
    QWidget* page = windows.mainWindow()->lpbKickerPage();
    SoakServer server(lpbEvery);
    server.setKeepCommands(false);
    page->findChild<SpinField*>(QStringLiteral("LPBPortSpin"))->setValue(server.port());
    page->findChild<QLineEdit*>(QStringLiteral("LPBRcon"))->setText(QStringLiteral("soak"));
    page->findChild<SpinField*>(QStringLiteral("SpinCheckLPB"))->setValue(1);
    // The ban list is stored whole at every ban; not what is measured here.
    page->findChild<QCheckBox*>(QStringLiteral("BanIPCB"))->setChecked(false);
    page->findChild<QPushButton*>(QStringLiteral("LpbButton"))->click();

    LpbKicker* kicker = windows.kicker();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, kicker,
                     [kicker] { QMetaObject::invokeMethod(kicker, "LPBTimerTimer"); });
    ticker.start(50);

    // Let the windows settle before the first reading.
    waitFor([&] { return server.polls() >= 20; }, 60000);
    const long startRss = residentKilobytes();
    const int startLpbs = windows.lpbLog()->count();
    QElapsedTimer clock;
    clock.start();
    std::printf("poll=%d rss_kb=%ld lpbs=%d\n", server.polls(), startRss, startLpbs);
    std::fflush(stdout);
    int nextReport = server.polls() + 250;
    while (server.polls() < polls) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (server.polls() >= nextReport) {
            std::printf("poll=%d seconds=%.0f rss_kb=%ld lpbs=%d queue=%lld\n", server.polls(),
                        clock.elapsed() / 1000.0, residentKilobytes(), windows.lpbLog()->count(),
                        qlonglong(kicker->channel().waitingCount()));
            std::fflush(stdout);
            nextReport += 250;
        }
    }
    ticker.stop();
    waitFor([&] { return kicker->channel().waitingCount() == 0; }, 60000);
    const long endRss = residentKilobytes();
    const int lpbs = windows.lpbLog()->count() - startLpbs;
    qsizetype logChars = 0;
    for (const QString& line : windows.lpbLog()->lines())
        logChars += line.size();
    const int logged = int(windows.lpbLog()->lines().size());
    std::printf("polls=%d seconds=%.1f rss_start_kb=%ld rss_end_kb=%ld lpbs=%d kicks=%d "
                "growth_per_lpb_bytes=%.0f log_text_per_lpb_bytes=%.0f\n",
                server.polls(), clock.elapsed() / 1000.0, startRss, endRss, lpbs, server.kicks(),
                lpbs > 0 ? (endRss - startRss) * 1024.0 / lpbs : 0.0,
                logged > 0 ? logChars * 2.0 / logged : 0.0);
    return 0;
}
