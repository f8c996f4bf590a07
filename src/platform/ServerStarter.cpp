#include "platform/ServerStarter.h"

#include "platform/CommandLineWords.h"
#include "platform/GameInstall.h"

int ServerStarter::start(const QString& commandLine, const QString& quakeDir)
{
    const QStringList words = SplitCommandLine(commandLine);
    if (words.isEmpty())
        return kNotStarted;
    return start(GameInstallFinder::ownEngine(quakeDir), words.mid(1), quakeDir);
}
