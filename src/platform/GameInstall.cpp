/*
 * Works out what the launch should run for a Quake directory: the directory's own engine when one
 * is there, otherwise a system ioquake3 engine from a fixed list or the search path, together with
 * the base game folder. A program is a regular file with execute rights, and quake3.exe must also
 * start like an ELF binary or a script.
 */
#include "platform/GameInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

const QString GameInstallFinder::kSystemEngine = QStringLiteral("/usr/lib/ioquake3/ioq3ded");

namespace {

bool isProgram(const QFileInfo& file)
{
    // Folders carry execute rights too, hence the isFile test.
    return file.isFile() && file.isExecutable();
}

// A Windows quake3.exe on a shared or NTFS folder is marked executable there, yet cannot run.
bool isLinuxProgram(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("\x7f"
                              "ELF") ||
           head.startsWith("#!");
}

} // namespace

GameInstallFinder::GameInstallFinder(QStringList systemEngines, QStringList searchPath)
    : m_systemEngines(std::move(systemEngines)), m_searchPath(std::move(searchPath))
{}

QString GameInstallFinder::ownEngine(const QString& quakeDir)
{
    // An empty path would make QDir look in the current directory, so no engine is searched for.
    if (quakeDir.isEmpty())
        return {};
    const QDir dir(quakeDir);
    const QFileInfo exe(dir.absoluteFilePath(QStringLiteral("quake3.exe")));
    if (isProgram(exe) && isLinuxProgram(exe.absoluteFilePath()))
        return exe.absoluteFilePath();
    // These names are taken on their rights alone, and the first in this order that is a program
    // wins.
    static const QStringList engines = {
        QStringLiteral("ioq3ded.x86_64"), QStringLiteral("ioq3ded"), QStringLiteral("q3ded"),
        QStringLiteral("oa_ded.x86_64"),  QStringLiteral("oa_ded"),
    };
    for (const QString& name : engines) {
        const QFileInfo candidate(dir.absoluteFilePath(name));
        if (isProgram(candidate))
            return candidate.absoluteFilePath();
    }
    return {};
}

QString GameInstallFinder::baseGame(const QString& quakeDir)
{
    const QDir dir(quakeDir);
    // baseoa is chosen only when nothing named baseq3 exists and baseoa is a folder; every other
    // case gives baseq3.
    if (!dir.exists(QStringLiteral("baseq3")) && QFileInfo(dir.filePath(QStringLiteral("baseoa"))).isDir())
        return QStringLiteral("baseoa");
    return QStringLiteral("baseq3");
}

QString GameInstallFinder::systemEngine() const
{
    for (const QString& path : m_systemEngines) {
        if (isProgram(QFileInfo(path)))
            return path;
    }
    // With an empty searchPath, which is the constructor's default, findExecutable searches the
    // system PATH.
    return QStandardPaths::findExecutable(QStringLiteral("ioq3ded"), m_searchPath);
}

GameInstall GameInstallFinder::find(const QString& quakeDir) const
{
    GameInstall install;
    install.baseGame = baseGame(quakeDir);
    install.engine = ownEngine(quakeDir);
    // Without a Quake directory no system engine is proposed; systemEngine is set only when the
    // fallback actually found one.
    if (install.engine.isEmpty() && !quakeDir.isEmpty()) {
        install.engine = systemEngine();
        install.systemEngine = !install.engine.isEmpty();
    }
    return install;
}
