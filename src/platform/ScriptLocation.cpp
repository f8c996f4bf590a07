#include "platform/ScriptLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

const QString ScriptLocation::kScriptName = QStringLiteral("trv2data.cfg");

namespace {

bool writableFolder(const QString& path)
{
    // access() also knows read-only mounts and the rights of groups and ACLs.
    return QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

bool isPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(u'\0'));
}

// Creates one folder for the owner alone; an existing one must be a real folder, not a link.
bool ownerOnlyFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    if (info.isDir())
        return true;
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString ScriptLocation::defaultHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trv/server");
}

ScriptLocation::ScriptLocation(QString ownHome) : m_ownHome(std::move(ownHome)) {}

ScriptPlace ScriptLocation::placeFor(const QString& quakeDir, const QString& gameFolder) const
{
    ScriptPlace place;
    const QString baseq3 = quakeDir + QStringLiteral("/baseq3");
    if (writableFolder(baseq3)) {
        place.scriptPath = baseq3 + QLatin1Char('/') + kScriptName;
        return place;
    }
    if (!isPlainFolderName(gameFolder)) {
        place.error =
            QStringLiteral("The game directory \"%1\" is no folder name, so the server script has no "
                           "place in \"%2\".")
                .arg(gameFolder, m_ownHome);
        return place;
    }
    place.homePath = m_ownHome;
    place.scriptPath = m_ownHome + QLatin1Char('/') + gameFolder + QLatin1Char('/') + kScriptName;
    return place;
}

QString ScriptLocation::prepare(const ScriptPlace& place)
{
    if (place.homePath.isEmpty())
        return {};
    const QString gameFolder = QFileInfo(place.scriptPath).absolutePath();
    const QFileInfo home(place.homePath);
    // The folders above the home are the user's data folders; they may exist with any mode.
    if (!QDir().mkpath(home.absolutePath()) || !ownerOnlyFolder(place.homePath) ||
        !ownerOnlyFolder(gameFolder))
        return QStringLiteral("Cannot create the folder \"%1\".").arg(gameFolder);
    return {};
}
