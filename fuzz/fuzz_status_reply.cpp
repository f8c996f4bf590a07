// Status replies as they arrive: datagrams of any content through the joiner and the parser and
// the low-ping policy. The input is cut into datagrams before each run of four 0xFF bytes, so a
// captured reply (its datagrams one after the other) is a seed as it is. A whole reply cut
// anywhere into pieces, each with its own prefix, must be joined back into the same reply.

#include "FuzzInput.h"
#include "lpb/core/LpbPolicy.h"
#include "lpb/core/StatusReplyAssembler.h"
#include "lpb/core/StatusReplyParser.h"

#include <QCoreApplication>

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

QList<QByteArray> joinAll(const QList<QByteArray>& datagrams)
{
    StatusReplyAssembler assembler;
    QList<QByteArray> replies;
    QObject::connect(&assembler, &StatusReplyAssembler::replyReady,
                     [&replies](const QByteArray& reply) { replies.append(reply); });
    for (const QByteArray& datagram : datagrams)
        assembler.addDatagram(datagram);
    // Anything that is no continuation hands over what is held, as the quiet time would.
    assembler.addDatagram(QByteArray());
    FUZZ_CHECK(!assembler.isHolding(), QString());
    FUZZ_CHECK(!replies.isEmpty() && replies.takeLast().isEmpty(), QString());
    return replies;
}

void checkReply(const QByteArray& reply, int minPing)
{
    const StatusReply parsed = StatusReplyParser::parse(reply);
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
    }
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
    const QList<QByteArray> replies = joinAll(pieces);
    FUZZ_CHECK(replies.size() == 1 && replies[0] == reply,
               QStringLiteral("%1 replies from pieces of %2").arg(replies.size()).arg(size));
    FUZZ_CHECK(StatusReplyParser::parse(replies[0]).players == StatusReplyParser::parse(reply).players,
               QString());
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
    for (const QByteArray& reply : joinAll(datagrams)) {
        joinedBytes += reply.size();
        checkReply(reply, minPing);
    }
    FUZZ_CHECK(joinedBytes <= input.size(), QString::number(joinedBytes));
    checkReply(input, minPing);
    if (!datagrams.isEmpty())
        checkSplitJoin(datagrams.first(), size > 1 ? 4 + data[size - 2] : 7);
    return 0;
}
