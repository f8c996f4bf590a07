// One settings write, as a keystroke in a text field makes it, against a plain atomic replace of a
// file of the same size (write a temporary file, flush, fsync, rename), in the same run. A
// fresh-object QSettings write is measured too, for comparison.
//   bench_store_write [folder] [runs]

#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// The store is filled with 10 sections of 20 values, 200 entries, before any timing, so every
// timed write rewrites a file of that size.
constexpr int sections = 10;
constexpr int valuesPerSection = 20;

struct Figures
{
    double medianMs;
    double p99Ms;
};

// Sorts its own copy and picks by nearest rank, index q*(n-1) rounded and capped at n-1; with 500
// runs the median is element 250 and p99 is element 494 (494.01 + 0.5, truncated).
Figures figuresOf(std::vector<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    auto at = [&](double q) {
        const size_t i = std::min(nanos.size() - 1, size_t(q * double(nanos.size() - 1) + 0.5));
        return double(nanos[i]) / 1e6;
    };
    return {at(0.5), at(0.99)};
}

// Baseline: writes the bytes to path plus ".tmp", then fsyncs, closes and renames it over the
// path. A failed step only clears ok, so the descriptor is still closed, and the rename runs only
// if every step succeeded.
bool plainAtomicReplace(const QByteArray& path, const QByteArray& data)
{
    const QByteArray temp = path + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, just like an error return.
    bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temp.constData(), path.constData()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A folder argument places the temporary directory inside it, which picks the disk under test;
    // without one, the default temporary location is used.
    QTemporaryDir dir(args.size() > 1 ? args.at(1) + QStringLiteral("/bench-store-XXXXXX") : QString());
    const int runs = args.size() > 2 ? args.at(2).toInt() : 500;
    // A runs argument that is not a number gives 0 and ends here with exit code 2.
    if (!dir.isValid() || runs < 1) {
        std::fprintf(stderr, "usage: bench_store_write [folder] [runs]\n");
        return 2;
    }

    SettingsStore store(dir.filePath(QStringLiteral("Trv.ini")), dir.filePath(QStringLiteral("secret.key")));
    for (int s = 0; s < sections; ++s) {
        for (int v = 0; v < valuesPerSection; ++v)
            store.WriteValue(QStringLiteral("Section%1").arg(s), QStringLiteral("Value%1").arg(v),
                             QStringLiteral("some stored text %1").arg(v));
    }
    QFile storeFile(store.filePath());
    storeFile.open(QIODevice::ReadOnly);
    // The plain replace writes exactly the bytes the store holds after filling, so both write the
    // same amount.
    const QByteArray sameSize = storeFile.readAll();
    storeFile.close();
    const QByteArray plainPath = QFile::encodeName(dir.filePath(QStringLiteral("plain.ini")));
    const QString qsettingsPath = dir.filePath(QStringLiteral("qsettings.ini"));
    // QSettings starts from the same content, so all three methods handle equal files.
    QFile::copy(store.filePath(), qsettingsPath);

    std::vector<qint64> storeNs, plainNs, qsettingsNs;
    QElapsedTimer timer;
    bool ok = true;
    // Interleaved, so that the disk's moods fall on all three alike.
    for (int i = 0; i < runs; ++i) {
        // The text cycles through ten values, so consecutive runs always store a different value.
        const QString text = QStringLiteral("Server %1").arg(i % 10);
        timer.start();
        // One store object is kept for every run.
        store.WriteValue(QStringLiteral("Section5"), QStringLiteral("Value7"), text);
        storeNs.push_back(timer.nsecsElapsed());

        timer.start();
        ok = plainAtomicReplace(plainPath, sameSize) && ok;
        plainNs.push_back(timer.nsecsElapsed());

        timer.start();
        {
            // A new object each run, so the time includes reading and parsing the file, the sync
            // and the destruction at the end of the block.
            QSettings settings(qsettingsPath, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Section5/Value7"), text);
            settings.sync();
            // ok collects every run of all three methods; any failure exits with 1 after the loop
            // and prints no figures.
            ok = settings.status() == QSettings::NoError && ok;
        }
        qsettingsNs.push_back(timer.nsecsElapsed());
    }
    if (!ok) {
        std::fprintf(stderr, "a write failed\n");
        return 1;
    }

    const Figures plain = figuresOf(plainNs);
    const Figures ours = figuresOf(storeNs);
    const Figures qs = figuresOf(qsettingsNs);
    std::printf("settings write, %d values, file %lld bytes, %d runs, folder %s\n",
                sections * valuesPerSection, static_cast<long long>(sameSize.size()), runs,
                qPrintable(dir.path()));
    std::printf("%-28s %10s %10s %12s %12s\n", "method", "median ms", "p99 ms", "median/plain", "p99/plain");
    auto row = [&](const char* name, const Figures& f) {
        std::printf("%-28s %10.3f %10.3f %12.2f %12.2f\n", name, f.medianMs, f.p99Ms,
                    f.medianMs / plain.medianMs, f.p99Ms / plain.p99Ms);
    };
    row("plain atomic replace", plain);
    row("SettingsStore::WriteValue", ours);
    row("QSettings, fresh object", qs);
    // The goal is only printed: the exit code is 0 whether it is met or not.
    const bool met = ours.p99Ms < 5.0 && ours.p99Ms <= 2 * plain.p99Ms && ours.medianMs <= 2 * plain.medianMs;
    std::printf("goal (p99 < 5 ms, within 2x of plain): %s\n", met ? "met" : "NOT met");
    return 0;
}
