// Status replies as they arrive: datagrams of any content through the joiner and the parser and
// the low-ping policy. Whatever arrives, every ban it produces (at once or once confirmed) is an
// IPv4 address in dotted decimal with an optional port. The input is cut into datagrams before each run of
// four 0xFF bytes, so a captured reply (its datagrams one after the other) is a seed as it is. A whole reply
// cut anywhere into pieces, each with its own prefix, must be joined back into the same reply.

#include "FuzzInput.h"
#include "lpb/core/LpbPolicy.h"
#include "lpb/core/StatusReplyAssembler.h"
#include "lpb/core/StatusReplyParser.h"
#include "lpb/core/UnconfirmedBans.h"

#include <QHostAddress>

#include <QCoreApplication>

#include <algorithm>

namespace {

const QByteArray kMarker(4, '\xff');
const QByteArray kPrefix = kMarker + "print\n";

QList<QByteArray> datagramsOf(const QByteArray& input)
{
    QList<QByteArray> datagrams;
    for (qsizetype at = 0; at < input.size();) {
        qsizetype next = input.indexOf(kMarker, at + 4);
        if (next < 0)
            next = input.size();
        datagrams.append(input.mid(at, next - at));
        at = next;
    }
    return datagrams;
}

struct Joined
{
    QByteArray reply;
    QList<qsizetype> pieceStarts;
};

QList<Joined> joinAll(const QList<QByteArray>& datagrams)
{
    StatusReplyAssembler assembler;
    QList<Joined> replies;
    QObject::connect(&assembler, &StatusReplyAssembler::replyReady,
                     [&replies](const QByteArray& reply, const QList<qsizetype>& pieceStarts) {
                         replies.append({reply, pieceStarts});
                     });
    for (const QByteArray& datagram : datagrams)
        assembler.addDatagram(datagram);
    // Anything that is no continuation hands over what is held, as the quiet time would.
    assembler.addDatagram(QByteArray());
    FUZZ_CHECK(!assembler.isHolding(), QString());
    FUZZ_CHECK(!replies.isEmpty() && replies.takeLast().reply.isEmpty(), QString());
    for (const Joined& joined : replies) {
        FUZZ_CHECK(std::is_sorted(joined.pieceStarts.begin(), joined.pieceStarts.end()) &&
                       (joined.pieceStarts.isEmpty() || joined.pieceStarts.last() <= joined.reply.size()),
                   QString());
    }
    return replies;
}

// Told apart from the policy's own test: the address must read back as the same dotted IPv4
// text, and the port, if any, as a number from 1 to 65535 written plainly.
bool isIpv4WithOptionalPort(const QString& entry)
{
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? entry : entry.left(colon);
    if (colon >= 0) {
        const QString port = entry.mid(colon + 1);
        bool isNumber = false;
        const int value = port.toInt(&isNumber);
        if (!isNumber || value < 1 || value > 65535 || port != QString::number(value))
            return false;
    }
    const QHostAddress address(host);
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.toString() == host;
}

void checkReply(const QByteArray& reply, const QList<qsizetype>& pieceStarts, int minPing,
                UnconfirmedBans& unconfirmed)
{
    const StatusReply parsed = StatusReplyParser::parse(reply, pieceStarts);
    for (const QString& address : unconfirmed.confirmedBy(parsed.players))
        FUZZ_CHECK(isIpv4WithOptionalPort(address), address);
    FUZZ_CHECK(parsed.layout != StatusLayout::NotStatus || (parsed.players.isEmpty() && parsed.map.isEmpty()),
               QString::fromLatin1(reply));
    for (const StatusPlayer& player : parsed.players) {
        FUZZ_CHECK(player.name.endsWith(QLatin1Char(' ')), player.name);
        FUZZ_CHECK(player.slot.size() >= 2, player.slot);
        FUZZ_CHECK(!player.address.contains(QLatin1Char(' ')) && !player.address.isEmpty(), player.address);
    }
    LpbOptions options;
    options.minPing = minPing;
    options.banIp = true;
    int counted = 0;
    for (const LpbAction& action : LpbPolicy::actionsFor(parsed.players, options)) {
        if (action.kind == LpbAction::Kind::Count)
            ++counted;
        if (action.kind == LpbAction::Kind::Log)
            FUZZ_CHECK(action.text.size() <= 255 && action.row.size() == 3, action.text);
        if (action.kind == LpbAction::Kind::Send)
            FUZZ_CHECK(action.command.startsWith(" say ") || action.command.startsWith(" clientkick "),
                       QString::fromLatin1(action.command));
        if (action.kind == LpbAction::Kind::Ban || action.kind == LpbAction::Kind::HoldBan)
            FUZZ_CHECK(isIpv4WithOptionalPort(action.text), action.text);
        if (action.kind == LpbAction::Kind::HoldBan) {
            FUZZ_CHECK(action.row.size() == 3 && action.row.value(2) == action.text, action.text);
            unconfirmed.hold(action.row.value(0), action.row.value(1), action.row.value(2));
        }
        if (action.kind == LpbAction::Kind::NotBanned)
            FUZZ_CHECK(!isIpv4WithOptionalPort(action.text), action.text);
    }
    FUZZ_CHECK(unconfirmed.size() <= UnconfirmedBans::MaxHeld, QString());
    FUZZ_CHECK(counted <= parsed.players.size(), QString::number(counted));
    (void)LpbPolicy::statusRows(parsed.players);
}

// One reply whose only closing empty line is its end, cut into pieces of `size` bytes of text
// (at least 4, so the first piece carries "map:" as a server's first datagram always does).
void checkSplitJoin(const QByteArray& reply, int size)
{
    if (!reply.startsWith(kPrefix + "map:") || reply.indexOf("\n\n") != reply.size() - 2 ||
        reply.size() >= StatusReplyAssembler::MaxReplyBytes)
        return;
    const QByteArray text = reply.mid(kPrefix.size());
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < text.size(); at += size) {
        const QByteArray piece = text.mid(at, size);
        // A piece that itself starts like a reply is read as a new one; a server cut cannot be told
        // from that.
        if (at > 0 && piece.startsWith("map:"))
            return;
        pieces.append(kPrefix + piece);
    }
    const QList<Joined> replies = joinAll(pieces);
    FUZZ_CHECK(replies.size() == 1 && replies[0].reply == reply,
               QStringLiteral("%1 replies from pieces of %2").arg(replies.size()).arg(size));
    // The same players, only some of them marked as over a datagram's edge.
    QList<StatusPlayer> inPieces = StatusReplyParser::parse(replies[0].reply, replies[0].pieceStarts).players;
    for (StatusPlayer& player : inPieces)
        player.inOneDatagram = true;
    FUZZ_CHECK(inPieces == StatusReplyParser::parse(reply).players, QString());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv); // the joiner's quiet timer needs one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const int minPing = size > 0 ? 1 + data[size - 1] * 4 : 100;
    const QList<QByteArray> datagrams = datagramsOf(input);

    qsizetype joinedBytes = 0;
    UnconfirmedBans unconfirmed;
    for (const Joined& joined : joinAll(datagrams)) {
        joinedBytes += joined.reply.size();
        checkReply(joined.reply, joined.pieceStarts, minPing, unconfirmed);
    }
    FUZZ_CHECK(joinedBytes <= input.size(), QString::number(joinedBytes));
    checkReply(input, {}, minPing, unconfirmed);
    if (!datagrams.isEmpty())
        checkSplitJoin(datagrams.first(), size > 1 ? 4 + data[size - 2] : 7);
    return 0;
}
