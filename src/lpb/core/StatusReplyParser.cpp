#include "lpb/core/StatusReplyParser.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QByteArray kPrintPrefix("\xff\xff\xff\xffprint\n", 10);

// Original layout: "%3i %5i " ping ("%4i " or "CNCT "/"ZMBI ") name "^7" padding "%7i " address
// padding "%5i" " %5i". The name is greedy so that the server's "^7" after it is the last one.
const QRegularExpression kOriginalLine(
    QStringLiteral(R"(^ *(\d+) +(-?\d+) +(\d+|CNCT|ZMBI) (.*)\^7 *(-?\d+) (\S+) +(-?\d+) +(-?\d+) *$)"));

// Current layout: "%2i %5i " ping ("%4i " or "CON "/"ZMB ") name padding "^7" address padding
// " %5i". The address never holds a blank, so the last " ^7" before it ends the name.
const QRegularExpression
    kCurrentLine(QStringLiteral(R"(^ *(\d+) +(-?\d+) +(\d+|CON|ZMB) (.*) \^7(\S+) +(-?\d+) *$)"));

PlayerState stateOf(const QString& ping)
{
    if (ping == QLatin1String("CNCT") || ping == QLatin1String("CON"))
        return PlayerState::Connecting;
    if (ping == QLatin1String("ZMBI") || ping == QLatin1String("ZMB"))
        return PlayerState::Zombie;
    return PlayerState::Active;
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

bool readPlayer(const QString& line, StatusLayout layout, StatusPlayer& player)
{
    const bool original = layout == StatusLayout::Original;
    const QRegularExpressionMatch m = (original ? kOriginalLine : kCurrentLine).match(line);
    if (!m.hasMatch())
        return false;
    QString name = m.captured(4);
    if (!original)
        name = withoutTrailingBlanks(name); // padding up to 16 visible characters
    player.slot = m.captured(1).rightJustified(2);
    player.score = m.captured(2);
    player.ping = m.captured(3);
    player.name = name + QLatin1Char(' ');
    player.address = m.captured(original ? 6 : 5);
    player.state = stateOf(player.ping);
    return true;
}

StatusLayout layoutOfTitles(const QString& line)
{
    const QStringList titles = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QStringList original =
        QStringLiteral("num score ping name lastmsg address qport rate").split(QLatin1Char(' '));
    static const QStringList currentEngine =
        QStringLiteral("cl score ping name address rate").split(QLatin1Char(' '));
    if (titles == original)
        return StatusLayout::Original;
    if (titles == currentEngine)
        return StatusLayout::CurrentEngine;
    return StatusLayout::NotStatus;
}

bool isDashLine(const QString& line)
{
    const QString compact = QString(line).remove(QLatin1Char(' '));
    return !compact.isEmpty() && compact.count(QLatin1Char('-')) == compact.size();
}

struct Line
{
    QString text;
    qsizetype start; // offset of its first character in the reply
    qsizetype end;   // offset of its line break, or -1 when the reply ends before one
};

QList<Line> linesOf(const QByteArray& reply, qsizetype from)
{
    QList<Line> lines;
    qsizetype at = from;
    while (at <= reply.size()) {
        qsizetype brk = at;
        while (brk < reply.size() && reply[brk] != '\n' && reply[brk] != '\r')
            ++brk;
        const bool broken = brk < reply.size();
        if (!broken && brk == at && !lines.isEmpty())
            break; // nothing after the last line break
        lines.append({QString::fromLatin1(reply.mid(at, brk - at)), at, broken ? brk : -1});
        if (!broken)
            break;
        at = brk + (reply[brk] == '\r' && brk + 1 < reply.size() && reply[brk + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// A line lies inside one datagram when no later datagram begins at or within it (one that begins
// with it may begin with the tail of another player's line) and its own line break was seen there.
bool inOneDatagram(const Line& line, const QList<qsizetype>& pieceStarts)
{
    if (line.end < 0)
        return false;
    const auto next = std::lower_bound(pieceStarts.begin(), pieceStarts.end(), line.start);
    return next == pieceStarts.end() || *next > line.end;
}

// The header: "map: NAME", the column titles, the dashes. Returns the index of the first player
// line, or -1 when the lines hold no header.
qsizetype readHeader(const QList<Line>& lines, StatusReply& result)
{
    bool sawMap = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].text.startsWith(QLatin1String("map: "))) {
            result.map = lines[i].text.mid(5);
            sawMap = true;
            continue;
        }
        if (sawMap) {
            const StatusLayout layout = layoutOfTitles(lines[i].text);
            if (layout != StatusLayout::NotStatus && i + 1 < lines.size() && isDashLine(lines[i + 1].text)) {
                result.layout = layout;
                return i + 2;
            }
        }
    }
    result = StatusReply();
    return -1;
}

} // namespace

StatusReply StatusReplyParser::parse(const QByteArray& reply, const QList<qsizetype>& pieceStarts)
{
    StatusReply result;
    if (!reply.startsWith(kPrintPrefix))
        return result;
    const QList<Line> lines = linesOf(reply, kPrintPrefix.size());
    qsizetype i = readHeader(lines, result);
    if (i < 0)
        return result;

    for (; i < lines.size() && !lines[i].text.isEmpty(); ++i) {
        StatusPlayer player;
        if (readPlayer(lines[i].text, result.layout, player)) {
            player.inOneDatagram = inOneDatagram(lines[i], pieceStarts);
            result.players.append(player);
        } else {
            result.unreadLines.append(lines[i].text);
        }
    }
    return result;
}

StatusLayout StatusReplyParser::layoutOf(const QByteArray& datagram)
{
    if (!datagram.startsWith(kPrintPrefix + "map: "))
        return StatusLayout::NotStatus;
    // The header lies in the first few lines; the player lines after it are not read.
    qsizetype end = kPrintPrefix.size();
    for (int line = 0; line < 3 && end >= 0; ++line)
        end = datagram.indexOf('\n', end + 1);
    StatusReply header;
    readHeader(linesOf(end < 0 ? datagram : datagram.left(end + 1), kPrintPrefix.size()), header);
    return header.layout;
}
