// The kicker over a hundred changing replies from a stand-in server on 127.0.0.1: every reply is
// handled, every low-ping player is logged, announced and kicked exactly once and banned once when
// his line lies inside one datagram, the commands all reach the server through the paced channel,
// its queue stays short, and no error box opens. The sanitizer build runs this with leak detection.

#include "KickerControls.h"
#include "MessageBoxWatcher.h"
#include "SoakServer.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "lpb/LpbKicker.h"
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbLog.h"
#include "lpb/TStatusForm.h"
#include "settings/BanIpList.h"
#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

class KickerSoakTest : public QObject
{
    Q_OBJECT
private slots:
    void hundredChangingReplies();
};

void KickerSoakTest::hundredChangingReplies()
{
    constexpr int kPolls = 100;
    constexpr int kLpbEvery = 20;
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    const KickerPageControls page(program.main()->lpbKickerPage());
    LpbKicker* kicker = program.windows->kicker();

    // The server pushes its replies itself, so the run is not held to the channel's pace.
    SoakServer server(kLpbEvery, false);
    page.LPBPortSpin->setValue(server.port());
    page.LPBRcon->setText("soak");
    page.BanIPCB->setChecked(true);
    MessageBoxWatcher boxes;
    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
    QVERIFY(kicker->enabled());

    int handled = 0;
    connect(&kicker->channel(), &RconChannel::replyReceived, this, [&handled] { ++handled; });
    qsizetype longestQueue = 0;
    QStringList expectedLog;
    QStringList expectedBans;
    QStringList expectedKicks;
    for (int n = 1; n <= kPolls; ++n) {
        QMetaObject::invokeMethod(kicker, "LPBTimerTimer");
        server.push(n, kicker->channel().localPort());
        QVERIFY2(QTest::qWaitFor([&] { return handled == n; }, 5000), qPrintable(QString::number(n)));
        longestQueue = qMax(longestQueue, kicker->channel().waitingCount());
        if (SoakServer::hasLpb(n, kLpbEvery)) {
            const QString address = QStringLiteral("10.9.0.%1").arg(n + 1);
            expectedLog << QStringLiteral("Name:%1    Ping:%2   IP:%3")
                               .arg(QString::fromLatin1(SoakServer::lpbName(n)))
                               .arg(5 + n % 60)
                               .arg(address);
            // A line over a datagram's edge bans only once a later reply confirms it, and no later
            // reply shows this player again.
            const QByteArray text = SoakServer::reply(n, kLpbEvery);
            const qsizetype at = text.indexOf(SoakServer::lpbName(n));
            const qsizetype start = text.lastIndexOf('\n', at) + 1;
            const qsizetype end = text.indexOf('\n', at);
            if (start / SoakServer::SplitAt == end / SoakServer::SplitAt && start % SoakServer::SplitAt != 0)
                expectedBans << address;
            expectedKicks << QStringLiteral("rcon soak clientkick %1").arg(SoakServer::lpbSlot(n, kLpbEvery));
        }
    }

    const int lpbs = kPolls / kLpbEvery;
    QCOMPARE(program.windows->lpbLog()->lines(), expectedLog);
    QCOMPARE(page.LPBGrid->rowCount(), lpbs + 1);
    QCOMPARE(page.LPBcnt->text(), QString::number(lpbs));
    QCOMPARE(program.windows->banList()->entries(), expectedBans);
    QCOMPARE(SplitList(SettingsStore().ReadValue("AdvancedSettings", "BanIPList", {})), expectedBans);
    // The status window holds the last reply, joined from its datagrams: two bots, the people
    // present then, the LPB, and the blank row.
    const QTableWidget* statusGrid = StatusWindowControls(program.windows->status()).StatusGrid;
    QCOMPARE(statusGrid->rowCount(), 2 + (4 + kPolls % 9) + 1 + 1);
    QCOMPARE(statusGrid->item(statusGrid->rowCount() - 2, 0)->text(), QString("^1Low100 "));

    // Polls queued while one waits are folded into it; each LPB adds two commands at most.
    QVERIFY2(longestQueue <= 2 * lpbs + 1, qPrintable(QString::number(longestQueue)));
    QVERIFY(QTest::qWaitFor([&] { return kicker->channel().waitingCount() == 0; }, 30000));
    QVERIFY(QTest::qWaitFor([&] { return server.kicks() == lpbs; }, 5000));
    QCOMPARE(server.announcements(), 1 + lpbs); // the start announcement and one per LPB
    QCOMPARE(server.otherCommands(), 0);
    QVERIFY(server.polls() >= 1);
    QStringList kicks;
    for (const QByteArray& command : server.commands()) {
        QVERIFY(command.startsWith(QByteArray(4, '\xff') + "rcon soak "));
        if (command.contains(" clientkick "))
            kicks << QString::fromLatin1(command.mid(4));
    }
    QCOMPARE(kicks, expectedKicks);
    QCOMPARE(boxes.texts(), QStringList());

    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
    QVERIFY(!kicker->enabled());
}

QTEST_MAIN(KickerSoakTest)
#include "tst_kickersoak.moc"
