// Times reading the map names of a game folder's .pk3 archives (the map page's list of maps from
// the game's data): cold, with the archives' pages dropped from the file cache before each read,
// and warm. Usage: bench_game_maps [folder] [runs]; prints the maps found and the median and
// worst time of each.
#include "platform/GameMapScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Asks the kernel to forget the cached pages of each archive (links followed), so that the next
// read comes from the disk. Needs no special rights, and touches only these files.
void dropFromCache(const QString& folder)
{
    for (const QFileInfo& archive : QDir(folder).entryInfoList({QStringLiteral("*.pk3")}, QDir::Files)) {
        const int fd = ::open(QFile::encodeName(archive.canonicalFilePath()).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

struct Figures
{
    double median;
    double worst;
};

Figures time(const QString& folder, int runs, bool cold, qsizetype* maps)
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        if (cold)
            dropFromCache(folder);
        QElapsedTimer timer;
        timer.start();
        const GameMaps found = ScanGameMaps({folder});
        ms.push_back(timer.nsecsElapsed() / 1e6);
        *maps = found.names.size();
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/lib/openarena-server/baseoa");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    qsizetype maps = 0;
    const Figures cold = time(folder, runs, true, &maps);
    time(folder, 1, false, &maps); // fills the cache
    const Figures warm = time(folder, runs, false, &maps);
    std::printf("folder=%s maps=%lld runs=%d\n", qPrintable(folder), static_cast<long long>(maps), runs);
    std::printf("cold: median %.1f ms, worst %.1f ms\n", cold.median, cold.worst);
    std::printf("warm: median %.1f ms, worst %.1f ms\n", warm.median, warm.worst);
    return maps > 0 ? 0 : 1;
}
