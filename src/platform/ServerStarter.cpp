#include "platform/ServerStarter.h"

#include "launch/core/ServerCommandLine.h"
#include "platform/GameInstall.h"

int ServerStarter::start(const QString& commandLine, const QString& quakeDir)
{
    const QStringList words = SplitCommandLine(commandLine);
    if (words.isEmpty())
        return kNotStarted;
    return start(GameInstallFinder::ownEngine(quakeDir), words.mid(1), quakeDir);
}
