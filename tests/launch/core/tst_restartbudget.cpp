/*
 * Feeds each row's request times to a fresh RestartBudget and compares which restarts it grants.
 * The times are given in minutes and turned into milliseconds. The rows show at most three grants
 * within ten minutes, that refusals cost nothing, and that a grant ten minutes old no longer
 * counts. After clear() a request at the last time is granted again.
 */
#include "launch/core/RestartBudget.h"

#include <QtTest>

class RestartBudgetTest : public QObject
{
    Q_OBJECT
private slots:
    void restartsWithinTenMinutes_data();
    void restartsWithinTenMinutes();
};

void RestartBudgetTest::restartsWithinTenMinutes_data()
{
    QTest::addColumn<QList<qint64>>("minutes"); // when each end asks for a restart
    QTest::addColumn<QList<bool>>("granted");
    QTest::newRow("three at once, the fourth refused")
        << QList<qint64>{0, 0, 0, 0} << QList<bool>{true, true, true, false};
    QTest::newRow("a refusal takes nothing")
        << QList<qint64>{0, 1, 2, 3, 9, 10} << QList<bool>{true, true, true, false, false, true};
    QTest::newRow("spread out, never refused")
        << QList<qint64>{0, 4, 8, 12, 16, 20} << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("just inside the ten minutes")
        << QList<qint64>{0, 5, 9, 9} << QList<bool>{true, true, true, false};
}

void RestartBudgetTest::restartsWithinTenMinutes()
{
    QFETCH(QList<qint64>, minutes);
    QFETCH(QList<bool>, granted);
    RestartBudget budget;
    QList<bool> answers;
    for (const qint64 minute : minutes)
        answers << budget.take(minute * 60 * 1000);
    QCOMPARE(answers, granted);
    budget.clear();
    // clear() empties the budget, so a request at the last minute is granted even in rows that
    // just refused one there.
    QVERIFY(budget.take(minutes.back() * 60 * 1000));
}

QTEST_APPLESS_MAIN(RestartBudgetTest)
#include "tst_restartbudget.moc"
