#include "lpb/core/StatusReplyAssembler.h"

namespace {

const QByteArray kPrintPrefix("\xff\xff\xff\xffprint\n", 10);
const QByteArray kStatusStart = kPrintPrefix + "map:";

} // namespace

StatusReplyAssembler::StatusReplyAssembler(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(DefaultQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &StatusReplyAssembler::handOver);
}

void StatusReplyAssembler::addDatagram(const QByteArray& datagram)
{
    if (datagram.startsWith(kStatusStart)) {
        handOver(); // a new reply ends the one before
        m_pending = datagram;
    } else if (isHolding() && datagram.startsWith(kPrintPrefix)) {
        m_pieceStarts.append(m_pending.size());
        m_pending += datagram.mid(kPrintPrefix.size());
    } else {
        handOver();
        emit replyReady(datagram, {});
        return;
    }
    // Player lines are never empty, so an empty line at the end is the reply's own last line.
    if (m_pending.endsWith("\n\n") || m_pending.size() >= MaxReplyBytes)
        handOver();
    else
        m_quiet.start();
}

void StatusReplyAssembler::handOver()
{
    m_quiet.stop();
    if (m_pending.isEmpty())
        return;
    const QByteArray reply = m_pending;
    const QList<qsizetype> pieceStarts = m_pieceStarts;
    m_pending.clear();
    m_pieceStarts.clear();
    emit replyReady(reply, pieceStarts);
}
