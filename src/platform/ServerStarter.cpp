#include "platform/ServerStarter.h"

#include "platform/CommandLineWords.h"
#include "platform/GameInstall.h"

void ServerStarter::start(const QString& commandLine, const QString& quakeDir, QObject* context, Done done)
{
    const QStringList words = SplitCommandLine(commandLine);
    // An empty command line names no program: the starter refuses it like any other empty program.
    start(words.isEmpty() ? QString() : GameInstallFinder::ownEngine(quakeDir), words.mid(1), quakeDir,
          context, std::move(done));
}
