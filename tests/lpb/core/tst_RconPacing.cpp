#include "lpb/core/PortCycle.h"
#include "lpb/core/RconPacer.h"

#include <QTest>

class TestRconPacing : public QObject
{
    Q_OBJECT
private slots:
    void portCycle_data();
    void portCycle();
    void pacerKeepsServersTakingEveryCommand_data();
    void pacerKeepsServersTakingEveryCommand();
};

using Ports = QList<int>;

void TestRconPacing::portCycle_data()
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

void TestRconPacing::portCycle()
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

// The two servers' own rules, to check the pacer against.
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

// Current servers: a bucket of 10 per address, one drained per second.
bool currentServerTakesAll(const QList<qint64>& times)
{
    int level = 0;
    qint64 last = 0;
    for (qint64 now : times) {
        const qint64 interval = now - last;
        const qint64 expired = interval / 1000;
        if (expired > level || interval < 0) {
            level = 0;
            last = now;
        } else {
            level -= int(expired);
            last = now - interval % 1000;
        }
        if (level >= 10)
            return false;
        ++level;
    }
    return true;
}

} // namespace

void TestRconPacing::pacerKeepsServersTakingEveryCommand_data()
{
    QTest::addColumn<QList<qint64>>("wanted"); // when each command is handed over, ms
    QTest::addColumn<qint64>("lastAtMost");    // the last one goes no later than this

    QTest::newRow("say and kick at once") << QList<qint64>{0, 0} << qint64(RconPacer::MinGapMs);
    QTest::newRow("polls a second apart are not held") << QList<qint64>{0, 1000, 2000, 3000} << qint64(3000);
    QList<qint64> burst(40, 5000);
    // 40 commands at once: the first 8 at the short gap, the rest one a second.
    QTest::newRow("forty at once") << burst << qint64(5000 + 7 * RconPacer::MinGapMs + 32 * 1000 + 1000);
    QList<qint64> steady;
    for (int i = 0; i < 60; ++i)
        steady << i * 700;
    QTest::newRow("a steady stream faster than one a second") << steady << qint64(60 * 1000 + 2000);
}

void TestRconPacing::pacerKeepsServersTakingEveryCommand()
{
    QFETCH(QList<qint64>, wanted);
    QFETCH(qint64, lastAtMost);

    RconPacer pacer;
    QList<qint64> sent;
    qint64 clock = 0;
    for (qint64 want : wanted) {
        clock = pacer.earliestSend(qMax(clock, want));
        QVERIFY(clock >= want);
        pacer.recordSend(clock);
        sent << clock;
    }
    QVERIFY2(originalServerTakesAll(sent), "an original server would drop one");
    QVERIFY2(currentServerTakesAll(sent), "a current server would drop one");
    QVERIFY(sent.last() <= lastAtMost);
}

QTEST_GUILESS_MAIN(TestRconPacing)
#include "tst_RconPacing.moc"
