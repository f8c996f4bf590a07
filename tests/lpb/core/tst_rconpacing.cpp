#include "lpb/core/PortCycle.h"
#include "lpb/core/RconPacer.h"

#include <QTest>

class RconPacingTest : public QObject
{
    Q_OBJECT
private slots:
    void portCycle_data();
    void portCycle();
    void pacerKeepsServersTakingEveryCommand_data();
    void pacerKeepsServersTakingEveryCommand();
    void bucketCountsSpacedCommands();
};

using Ports = QList<int>;

void RconPacingTest::portCycle_data()
{
    QTest::addColumn<Ports>("ports");    // main, second, third, fourth
    QTest::addColumn<QString>("steps");  // t = tick, e = enable (chooses without moving on)
    QTest::addColumn<Ports>("expected"); // the port of each step

    QTest::newRow("P, Q, 0, R from the start")
        << Ports{100, 200, 0, 400} << "tttttttt" << Ports{100, 100, 200, 100, 400, 100, 100, 200};
    QTest::newRow("all extra ports off")
        << Ports{100, 0, 0, 0} << "tttttt" << Ports{100, 100, 100, 100, 100, 100};
    QTest::newRow("enable, two ticks, enable again: both at counter 2")
        << Ports{100, 200, 300, 400} << "ettet" << Ports{100, 100, 100, 200, 200};
    QTest::newRow("enable at counter 3: announcement and first poll on the third port")
        << Ports{100, 200, 300, 400} << "ttteet" << Ports{100, 100, 200, 300, 300, 300};
    QTest::newRow("negative extra port gives its tick to the main port")
        << Ports{100, -5, 300, 0} << "ttttt" << Ports{100, 100, 100, 300, 100};
}

void RconPacingTest::portCycle()
{
    QFETCH(Ports, ports);
    QFETCH(QString, steps);
    QFETCH(Ports, expected);

    PortCycle cycle;
    cycle.setPorts(ports[0], ports[1], ports[2], ports[3]);
    Ports got;
    for (QChar step : steps)
        got << (step == QLatin1Char('t') ? cycle.tick() : cycle.currentPort());
    QCOMPARE(got, expected);
}

namespace {

// Original servers: drop an rcon within 500 ms of the one they took before.
bool originalServerTakesAll(const QList<qint64>& times)
{
    for (int i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] < 500)
            return false;
    }
    return true;
}

// Current servers: a burst of 10, then one a second; so no run of commands is denser than that.
bool fitsBurstThenOnePerSecond(const QList<qint64>& times)
{
    for (int first = 0; first < times.size(); ++first) {
        for (int last = first; last < times.size(); ++last) {
            if (last - first + 1 > 10 + (times[last] - times[first]) / 1000)
                return false;
        }
    }
    return true;
}

QList<qint64> at(int count, qint64 time)
{
    return QList<qint64>(count, time);
}

} // namespace

Q_DECLARE_METATYPE(RconPacer::Rule)

void RconPacingTest::pacerKeepsServersTakingEveryCommand_data()
{
    QTest::addColumn<RconPacer::Rule>("rule");
    QTest::addColumn<QList<qint64>>("wanted"); // when each command is handed over, ms
    QTest::addColumn<int>("atOnce");           // how many go the moment they are handed over...
    QTest::addColumn<bool>("thenWaits");       // ...and the next one waits
    QTest::addColumn<qint64>("lastAtMost");    // the last one goes no later than this

    const auto spaced = RconPacer::Rule::Spaced;
    const auto bucket = RconPacer::Rule::BucketOnly;
    QList<qint64> steady;
    for (int i = 0; i < 60; ++i)
        steady << i * 700;

    QTest::newRow("spaced: say and kick at once") << spaced << at(2, 0) << 1 << true << RconPacer::MinGapMs;
    QTest::newRow("spaced: polls a second apart are not held")
        << spaced << QList<qint64>{0, 1000, 2000, 3000} << 4 << false << qint64(3000);
    // 40 at once: the first 8 at the short gap, the rest one a second.
    QTest::newRow("spaced: forty at once")
        << spaced << at(40, 5000) << 1 << true << qint64(5000 + 7 * RconPacer::MinGapMs + 32 * 1000 + 1000);
    QTest::newRow("spaced: a steady stream faster than one a second")
        << spaced << steady << 2 << false << qint64(60 * 1000 + 2000);

    QTest::newRow("bucket: poll, say and kick at once") << bucket << at(3, 0) << 3 << false << qint64(0);
    QTest::newRow("bucket: poll, then say and kick 50 ms later")
        << bucket << QList<qint64>{0, 50, 50} << 3 << false << qint64(50);
    QTest::newRow("bucket: twelve at once")
        << bucket << at(12, 5000) << RconPacer::BucketLimit << true << qint64(5000 + 4 * 1000);
    QTest::newRow("bucket: forty at once")
        << bucket << at(40, 5000) << RconPacer::BucketLimit << true << qint64(5000 + 32 * 1000);
    QTest::newRow("bucket: a steady stream faster than one a second")
        << bucket << steady << RconPacer::BucketLimit << false << qint64(60 * 1000 + 2000);
}

void RconPacingTest::pacerKeepsServersTakingEveryCommand()
{
    QFETCH(RconPacer::Rule, rule);
    QFETCH(QList<qint64>, wanted);
    QFETCH(int, atOnce);
    QFETCH(bool, thenWaits);
    QFETCH(qint64, lastAtMost);

    RconPacer pacer;
    QList<qint64> sent;
    qint64 clock = 0;
    for (qint64 want : wanted) {
        clock = pacer.earliestSend(qMax(clock, want), rule);
        QVERIFY(clock >= want);
        pacer.recordSend(clock);
        sent << clock;
    }
    for (int i = 0; i < atOnce; ++i)
        QCOMPARE(sent[i], wanted[i]);
    if (thenWaits)
        QVERIFY2(sent[atOnce] > wanted[atOnce], "the first command past the allowance waits");
    if (rule == RconPacer::Rule::Spaced)
        QVERIFY2(originalServerTakesAll(sent), "an original server would drop one");
    QVERIFY2(fitsBurstThenOnePerSecond(sent), "a current server would drop one");
    QVERIFY(sent.last() <= lastAtMost);
}

// Commands that went spaced still count in the bucket when the rule turns to the bucket alone.
void RconPacingTest::bucketCountsSpacedCommands()
{
    RconPacer pacer;
    qint64 clock = 0;
    for (int i = 0; i < RconPacer::BucketLimit; ++i) {
        clock = pacer.earliestSend(clock, RconPacer::Rule::Spaced);
        pacer.recordSend(clock);
    }
    // Eight spaced sends took 4.2 s, so four have drained: four more go at once, then one waits.
    QList<qint64> burst;
    for (int i = 0; i < 5; ++i) {
        const qint64 next = pacer.earliestSend(clock, RconPacer::Rule::BucketOnly);
        pacer.recordSend(next);
        burst << next - clock;
    }
    QCOMPARE(burst, (QList<qint64>{0, 0, 0, 0, burst.last()}));
    QVERIFY(burst.last() > 0);
}

QTEST_GUILESS_MAIN(RconPacingTest)
#include "tst_rconpacing.moc"
