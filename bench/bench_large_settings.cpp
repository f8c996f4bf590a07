// The server manager against a settings file of several megabytes: the time from creating the
// windows until the status line reports the load, the longest time the event loop was held up
// meanwhile (the window does not repaint or take input then), and one read and one write of a
// short value afterwards. Two files of about 4 MiB: many values in a section nothing reads, and a
// banned address list of that size. Prints one line per file.
//   bench_large_settings
#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "shell/ProgramWindows.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr qsizetype fileSize = 4 * 1024 * 1024;

QByteArray manyValues()
{
    QByteArray block = "[Played]\n";
    for (int i = 0; block.size() < fileSize; ++i)
        block += "Round" + QByteArray::number(i) + "=q3dm" + QByteArray::number(i % 19) + "," +
                 QByteArray::number(i * 7 % 1000) + " frags by \"^1Player " + QByteArray::number(i) + "\"\n";
    return block;
}

QByteArray longBanList()
{
    QStringList addresses;
    qsizetype size = 0;
    for (int i = 0; size < fileSize; ++i) {
        addresses << QStringLiteral("10.%1.%2.%3").arg(i >> 16 & 255).arg(i >> 8 & 255).arg(i & 255);
        size += addresses.last().size() + 1;
    }
    return "[AdvancedSettings]\nBanIPList=" + JoinList(addresses).toUtf8() + '\n';
}

void measure(const char* label, const QByteArray& bulk)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QDir(home.path()).mkpath(QStringLiteral("config"));
    {
        SettingsStore store;
        store.WriteInt(QStringLiteral("General"), QStringLiteral("RestoreFlags"), 2);
        store.WriteValue(QStringLiteral("ProgramSettings"), QStringLiteral("InstallDir"),
                         QStringLiteral("/opt"));
        store.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"),
                         QStringLiteral("Big"));
        store.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("RConPW"),
                         QStringLiteral("secret"));
        QFile file(store.filePath());
        file.open(QIODevice::Append);
        file.write("\n" + bulk);
    }

    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 longestStallMs = 0;
    qint64 lastTick = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestStallMs = std::max(longestStallMs, sinceStart.elapsed() - lastTick);
        lastTick = sinceStart.elapsed();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->done(QMessageBox::Ok);
        }
    });
    tick.start();
    ProgramWindows windows;
    windows.mainWindow()->show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (windows.mainWindow()->statusText() == QLatin1String("Tarvo Loaded Successfully."))
            loop.quit();
    });
    poll.start();
    loop.exec();
    const qint64 loadedMs = sinceStart.elapsed();

    SettingsStore store;
    QElapsedTimer op;
    op.start();
    store.ReadValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"), QString());
    const double readMs = double(op.nsecsElapsed()) / 1e6;
    op.restart();
    store.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("ServerName"),
                     QStringLiteral("Bigger"));
    const double writeMs = double(op.nsecsElapsed()) / 1e6;
    std::printf("%s file_mib=%.1f loaded_ms=%lld longest_stall_ms=%lld read_ms=%.1f write_ms=%.1f\n", label,
                double(QFile(store.filePath()).size()) / 1024 / 1024, loadedMs, longestStallMs, readMs,
                writeMs);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    measure("small", QByteArray());
    measure("many_values", manyValues());
    measure("long_ban_list", longBanList());
    return 0;
}
