#include "platform/TmuxSocket.h"

#include <QByteArray>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace TmuxSocket {

QString defaultPath()
{
    // Inside tmux the client uses the socket of $TMUX ("path,pid,session").
    const QByteArray inside = qgetenv("TMUX");
    if (!inside.isEmpty() && !inside.startsWith(',')) {
        const qsizetype comma = inside.indexOf(',');
        return QString::fromLocal8Bit(comma < 0 ? inside : inside.left(comma));
    }

    QByteArray folder = qgetenv("TMUX_TMPDIR");
    if (folder.isEmpty())
        folder = "/tmp";
    // A relative folder is one this process cannot place as tmux would.
    if (!folder.startsWith('/'))
        return {};
    return QString::fromLocal8Bit(folder) + QStringLiteral("/tmux-%1/default").arg(::getuid());
}

bool mayHaveServer()
{
    const QString path = defaultPath();
    struct stat status
    {};
    if (path.isEmpty() || ::stat(path.toLocal8Bit().constData(), &status) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

} // namespace TmuxSocket
