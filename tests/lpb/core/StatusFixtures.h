#pragma once

// Status replies for the kicker's tests: real captures of a local OpenArena server (see
// fixtures/capture_status.py) and replies built the way each server layout prints them.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

namespace StatusFixtures {

inline QByteArray printPrefix()
{
    return QByteArray(4, '\xff') + "print\n";
}

// The datagrams of one captured reply, as they arrived.
inline QList<QByteArray> capturedDatagrams(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    const QByteArray all = file.readAll();
    const QByteArray marker(4, '\xff');
    QList<QByteArray> datagrams;
    for (qsizetype at = 0; at < all.size();) {
        qsizetype next = all.indexOf(marker, at + 4);
        if (next < 0)
            next = all.size();
        datagrams.append(all.mid(at, next - at));
        at = next;
    }
    return datagrams;
}

// A reply's text once its datagrams are joined: one prefix, the rest in order.
inline QByteArray joined(const QList<QByteArray>& datagrams)
{
    QByteArray text = datagrams.value(0);
    for (qsizetype i = 1; i < datagrams.size(); ++i)
        text += datagrams[i].mid(printPrefix().size());
    return text;
}

inline QByteArray padded(const QByteArray& text, int width)
{
    return text + QByteArray(qMax(0, width - int(text.size())), ' ');
}

// Original layout: "%3i %5i ", ping "%4i " or "CNCT "/"ZMBI ", name, "^7", padding to 16 by the
// name's bytes, "%7i ", address padded to 22, "%5i", " %5i".
inline QByteArray originalLine(int slot, int score, const QByteArray& ping, const QByteArray& name,
                               const QByteArray& address, int lastmsg = 50, int qport = 1234,
                               int rate = 25000)
{
    QByteArray line = QByteArray::number(slot).rightJustified(3) + ' ' +
                      QByteArray::number(score).rightJustified(5) + ' ' + ping.rightJustified(4) + ' ' +
                      name + "^7";
    line += QByteArray(qMax(0, 16 - int(name.size())), ' ');
    line += QByteArray::number(lastmsg).rightJustified(7) + ' ' + padded(address, 22) +
            QByteArray::number(qport).rightJustified(5) + ' ' + QByteArray::number(rate).rightJustified(5);
    return line + '\n';
}

inline QByteArray originalReply(const QByteArray& map, const QList<QByteArray>& lines)
{
    QByteArray reply = printPrefix() + "map: " + map + '\n' +
                       "num score ping name            lastmsg address               qport rate\n" +
                       "--- ----- ---- --------------- ------- --------------------- ----- -----\n";
    for (const QByteArray& line : lines)
        reply += line;
    return reply + '\n';
}

inline int visibleLength(const QByteArray& name)
{
    int length = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '^' && i + 1 < name.size() && name[i + 1] != '^') {
            ++i;
            continue;
        }
        ++length;
    }
    return length;
}

// Current layout: "%2i %5i ", ping "%4i " or "CON "/"ZMB ", name, blanks to 16 visible characters
// (at least one), "^7", address padded to 39 (at least one blank), " %5i".
inline QByteArray currentLine(int slot, int score, const QByteArray& ping, const QByteArray& name,
                              const QByteArray& address, int rate = 25000)
{
    const bool word = ping == "CON" || ping == "ZMB";
    QByteArray line = QByteArray::number(slot).rightJustified(2) + ' ' +
                      QByteArray::number(score).rightJustified(5) + ' ' +
                      (word ? ping : ping.rightJustified(4)) + ' ' + name;
    line += QByteArray(qMax(1, 16 - visibleLength(name)), ' ');
    line += "^7" + address + QByteArray(qMax(1, 39 - int(address.size())), ' ');
    line += ' ' + QByteArray::number(rate).rightJustified(5);
    return line + '\n';
}

inline QByteArray currentReply(const QByteArray& map, const QList<QByteArray>& lines)
{
    QByteArray reply = printPrefix() + "map: " + map + '\n' +
                       "cl score ping name            address                                 rate \n" +
                       "-- ----- ---- --------------- --------------------------------------- -----\n";
    for (const QByteArray& line : lines)
        reply += line;
    return reply + '\n';
}

// Cuts a reply into datagrams of at most `size` bytes of text the way the server flushes its
// output: every piece gets its own prefix, cuts fall anywhere, even inside a line.
inline QList<QByteArray> splitLikeServer(const QByteArray& reply, int size)
{
    const QByteArray text = reply.mid(printPrefix().size());
    QList<QByteArray> datagrams;
    for (qsizetype at = 0; at < text.size(); at += size)
        datagrams.append(printPrefix() + text.mid(at, size));
    return datagrams;
}

// A reply of three players (slot 3 "Low" at ping 20, slot 4 "Fair" and slot 5 "Innocent" at
// 200) cut into three datagrams inside the name padding of the first and of the third. Without
// the middle piece, the low pinger's slot and name meet the innocent player's address.
struct CutReply
{
    QByteArray reply;
    QList<QByteArray> pieces;
};

inline CutReply cutInsideNamePadding(const QByteArray& lowPing = "20")
{
    const QByteArray low = currentLine(3, 0, lowPing, "Low", "10.0.0.3");
    const QByteArray fair = currentLine(4, 0, "200", "Fair", "10.0.0.4");
    const QByteArray innocent = currentLine(5, 0, "200", "Innocent", "10.0.0.5");
    const QByteArray reply = currentReply("oa_dm1", {low, fair, innocent});
    const qsizetype firstCut = reply.indexOf(low) + low.indexOf("Low") + 5;
    const qsizetype secondCut = reply.indexOf(innocent) + innocent.indexOf("Innocent") + 10;
    return {reply,
            {reply.left(firstCut), printPrefix() + reply.mid(firstCut, secondCut - firstCut),
             printPrefix() + reply.mid(secondCut)}};
}

} // namespace StatusFixtures
