/*
 * Points XDG_CONFIG_HOME and XDG_DATA_HOME at "config" and "data" folders inside a temporary
 * folder for the object's lifetime, and puts both variables back when it is destroyed.
 * settingsFile and fileContents read "config/Trv.ini" under that folder.
 */
#include "TempSettings.h"

#include <QDir>
#include <QFile>
#include <utility>

TempSettings::TempSettings() : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldData(qgetenv("XDG_DATA_HOME"))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
}

TempSettings::~TempSettings()
{
    for (const auto& [name, old] :
         {std::pair{"XDG_CONFIG_HOME", m_oldConfig}, std::pair{"XDG_DATA_HOME", m_oldData}}) {
        // A null saved value means the variable was unset at construction, so it is unset again
        // rather than set to an empty value.
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
}

QString TempSettings::settingsFile() const
{
    return m_dir.filePath(QStringLiteral("config/Trv.ini"));
}

QByteArray TempSettings::fileContents() const
{
    QFile file(settingsFile());
    // A missing or unreadable file gives an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
