#include "lpb/core/RconPacer.h"

#include <algorithm>

// The same arithmetic as the server's bucket: whole periods since its last time drain one each,
// the remainder carries over, and a long quiet empties it.
RconPacer::Bucket RconPacer::drainedTo(qint64 nowMs) const
{
    Bucket bucket = m_bucket;
    const qint64 interval = nowMs - bucket.lastTime;
    const qint64 expired = interval / BucketPeriodMs;
    if (expired > bucket.level || interval < 0) {
        bucket.level = 0;
        bucket.lastTime = nowMs;
    } else {
        bucket.level -= int(expired);
        bucket.lastTime = nowMs - interval % BucketPeriodMs;
    }
    return bucket;
}

qint64 RconPacer::earliestSend(qint64 nowMs, Rule rule) const
{
    if (!m_sentBefore)
        return nowMs;
    qint64 at = rule == Rule::Spaced ? std::max(nowMs, m_lastSend + MinGapMs) : nowMs;
    const Bucket bucket = drainedTo(at);
    if (bucket.level >= BucketLimit)
        at = std::max(at, bucket.lastTime + BucketPeriodMs);
    return at;
}

void RconPacer::recordSend(qint64 nowMs)
{
    m_bucket = drainedTo(nowMs);
    ++m_bucket.level;
    m_lastSend = nowMs;
    m_sentBefore = true;
}
