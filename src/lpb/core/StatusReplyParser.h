#pragma once

#include "lpb/core/StatusReply.h"

#include <QByteArray>
#include <QList>

// Reads a whole reply to the rcon "status" command (four 0xFF bytes, "print", the map line, the
// column titles, a line of dashes, one line per player, an empty line). The header is found by its
// lines, so any map-name length works, and both column layouts in use are read. The text is
// single-byte; each byte is one character.
class StatusReplyParser
{
public:
    // `pieceStarts`: where in `reply` each datagram after the first begins, in ascending order (as
    // the joiner gives them); a player line that touches one of them is marked as not in one
    // datagram.
    static StatusReply parse(const QByteArray& reply, const QList<qsizetype>& pieceStarts = {});
    // The layout named by the column titles at the head of a reply's first datagram; NotStatus for
    // any other datagram. Reads the header only.
    static StatusLayout layoutOf(const QByteArray& datagram);
};
