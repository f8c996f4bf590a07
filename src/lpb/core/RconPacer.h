#pragma once

#include <QtGlobal>

// Spaces rcon commands so that the server takes every one. Original servers drop any rcon that
// comes within 500 ms of the one before (their clock moves in whole server frames, so a little
// more is needed); current servers take a burst of 10 from one address and then one a second,
// by a token bucket that this class follows, stopping short of the burst so that a stray command
// from elsewhere on the same address still fits. Every send is counted in the bucket whichever
// rule it went by. Times are milliseconds on a monotonic clock.
class RconPacer
{
public:
    static constexpr qint64 MinGapMs = 600;
    static constexpr qint64 BucketPeriodMs = 1000;
    static constexpr int BucketLimit = 8;

    enum class Rule
    {
        Spaced,     // the gap and the bucket: safe for either server
        BucketOnly, // a server known to be a current one
    };

    // The earliest time, not before now, at which the next command may go.
    qint64 earliestSend(qint64 nowMs, Rule rule = Rule::Spaced) const;
    void recordSend(qint64 nowMs);

private:
    struct Bucket
    {
        int level = 0;
        qint64 lastTime = 0;
    };
    Bucket drainedTo(qint64 nowMs) const;

    bool m_sentBefore = false;
    qint64 m_lastSend = 0;
    Bucket m_bucket;
};
