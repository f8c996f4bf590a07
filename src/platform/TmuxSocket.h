#pragma once

#include <QString>

namespace TmuxSocket {

// The socket a plain `tmux` command talks to: the one named in $TMUX when run inside tmux, else
// tmux-<uid>/default under $TMUX_TMPDIR (or /tmp when that is unset or empty); empty when it cannot be told.
QString defaultPath();

// False only when that socket is certainly missing: then no tmux server runs, and asking one would
// only start a client to hear so. Any other doubt (a folder that cannot be searched) gives true.
bool mayHaveServer();

} // namespace TmuxSocket
