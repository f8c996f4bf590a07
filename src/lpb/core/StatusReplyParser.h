#pragma once

#include "lpb/core/StatusReply.h"

#include <QByteArray>

// Reads a whole reply to the rcon "status" command (four 0xFF bytes, "print", the map line, the
// column titles, a line of dashes, one line per player, an empty line). The header is found by its
// lines, so any map-name length works, and both column layouts in use are read. The text is
// single-byte; each byte is one character.
class StatusReplyParser
{
public:
    static StatusReply parse(const QByteArray& reply);
};
