// How long starting a server and typing a command into its console keep the window from its
// events, and how long each takes to come back. The engine is a stand-in in the Quake directory,
// run in a tmux server of the caller's own.
// Usage: bench_server_start <rounds> <quake dir>. Prints the median and the worst of each as
// "start_ms=<median>/<worst> start_stall_ms=... keys_ms=... keys_stall_ms=...", where a stall is the
// longest time between two turns of the event loop while the round ran.
#include "console/core/KeystrokeText.h"
#include "platform/TmuxConsoleFinder.h"
#include "platform/TmuxKeystrokePlayer.h"
#include "platform/TmuxServerStarter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Round
{
    double total = 0;
    double stall = 0;
};

// Runs `body` (which calls `finished` when its answer has come) and times it.
template <typename Body> Round timed(Body body)
{
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    double stall = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        stall = std::max(stall, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });
    turns.start();
    bool done = false;
    QTimer::singleShot(0, [&] {
        clock.start();
        sinceTurn.start();
        body([&] {
            done = true;
            loop.quit();
        });
    });
    loop.exec();
    const double total = clock.nsecsElapsed() / 1e6;
    turns.stop();
    return {done ? total : -1, std::max(stall, sinceTurn.nsecsElapsed() / 1e6)};
}

QString summary(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1/%2").arg(values.at(values.size() / 2), 0, 'f', 1).arg(values.last(), 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    const QString quakeDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
    const QString engine = TmuxServerStarter::resolveServerProgram(quakeDir);

    TmuxServerStarter starter;
    TmuxConsoleFinder finder;
    TmuxKeystrokePlayer player(&finder);
    const QList<KeyStroke> keys = KeystrokeText::parse(QStringLiteral("echo hello{ENTER}")).keys;
    QList<double> starts, startStalls, typing, typingStalls;
    for (int i = 0; i < rounds; ++i) {
        int code = ServerStarter::kNotStarted;
        const Round start = timed([&](auto finished) {
            starter.start(engine, {}, quakeDir, &app, [&code, finished](int answer, const StartedServer&) {
                code = answer;
                finished();
            });
        });
        if (code != ServerStarter::kStillRunning) {
            std::fprintf(stderr, "the stand-in did not start (%d)\n", code);
            return 1;
        }
        KeystrokePlayer::Outcome outcome = KeystrokePlayer::Outcome::Failed;
        const Round typed = timed([&](auto finished) {
            QObject::connect(
                &player, &KeystrokePlayer::finished, &app,
                [&outcome, finished](KeystrokePlayer::Outcome answer) {
                    outcome = answer;
                    finished();
                },
                Qt::SingleShotConnection);
            player.play(keys);
        });
        if (outcome != KeystrokePlayer::Outcome::Typed) {
            std::fprintf(stderr, "the keys were not typed\n");
            return 1;
        }
        starts << start.total;
        startStalls << start.stall;
        typing << typed.total;
        typingStalls << typed.stall;
    }
    std::printf("rounds=%d start_ms=%s start_stall_ms=%s keys_ms=%s keys_stall_ms=%s\n", rounds,
                qPrintable(summary(starts)), qPrintable(summary(startStalls)), qPrintable(summary(typing)),
                qPrintable(summary(typingStalls)));
    return 0;
}
