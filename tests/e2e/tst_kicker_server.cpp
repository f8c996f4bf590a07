/*
 * Runs the program's kicker against a real dedicated server with two bots, and checks that it
 * polls, shows the bots in the status window and takes no action against them. The server starts
 * first from its script. The program then starts on temporary settings, and the kicker page is
 * pointed at the server's port and rcon password with a minimum ping of 100, a check value of 1,
 * and banning, kicking and logging all on. After a few polls nothing may be counted, logged,
 * banned or kicked, and the stopped kicker must leave both bots on the server.
 */
#include "../lpb/KickerControls.h"
#include "GameServerFixture.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "lpb/LpbKicker.h"
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbLog.h"
#include "lpb/TStatusForm.h"
#include "settings/BanIpList.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

// The kicker against a real dedicated server with bots: it polls, shows them, and leaves them be.
class KickerServerTest : public QObject
{
    Q_OBJECT
private slots:
    void pollsRealServerAndSparesBots();
};

void KickerServerTest::pollsRealServerAndSparesBots()
{
    GameServerFixture server;
    QVERIFY(server.isValid());
    QVERIFY(server.writeScript({"rconpassword " + server.rconPassword(), "bot_nochat 1", "map oa_dm1",
                                "addbot Sarge 1", "addbot Major 1"}));
    QVERIFY(server.startServer());
    QVERIFY2(server.waitUntilAnswering(), qPrintable(server.serverOutput()));

    TempSettings settings;
    // Written before the program starts, so it loads with an install folder already set.
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    const KickerPageControls page(program.main()->lpbKickerPage());
    page.LPBRadio1->setChecked(true);
    page.LPBPortSpin->setValue(server.port());
    page.LPBRcon->setText(server.rconPassword());
    page.SpinMinPing->setValue(100);
    page.SpinCheckLPB->setValue(1);
    page.BanIPCB->setChecked(true);
    page.KickCB->setChecked(true);
    page.LogLPBsCB->setChecked(true);
    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
    // The button reads Disable while the kicker runs; the later click on it stops the kicker.
    QCOMPARE(page.LpbButton->text(), QString("Disable"));

    // The status window fills from the server's answers: both bots and the closing blank row.
    const StatusWindowControls status(program.windows->status());
    // Collects the first column of every row that has a cell there; rows without one are skipped.
    auto names = [&] {
        QStringList found;
        for (int row = 0; row < status.StatusGrid->rowCount(); ++row) {
            if (const QTableWidgetItem* cell = status.StatusGrid->item(row, 0))
                found << cell->text();
        }
        return found;
    };
    // The grid shows each name with a trailing blank.
    QVERIFY2(QTest::qWaitFor([&] { return names().contains("Sarge ") && names().contains("Major "); }, 15000),
             qPrintable(status.RichStatus->toPlainText()));
    QVERIFY(status.RichStatus->toPlainText().contains("map: oa_dm1"));
    // The third column of the first row marks that player as a bot.
    QCOMPARE(status.StatusGrid->item(0, 2)->text(), QString("bot"));

    // A few more polls: nobody is logged, banned, announced or kicked.
    QTest::qWait(3500);
    QCOMPARE(page.LPBcnt->text(), QString("0"));
    QCOMPARE(program.windows->lpbLog()->lines(), QStringList());
    QCOMPARE(program.windows->banList()->entries(), QStringList());
    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
    QTest::qWait(1100); // let the server's rate limit for this address recover
    const QString reply = server.rcon().ask("status");
    // Both bots are still on the server, so the kicker removed neither.
    QVERIFY2(reply.contains("Sarge") && reply.contains("Major"), qPrintable(reply));
    server.stopServer();
}

QTEST_MAIN(KickerServerTest)
#include "tst_kicker_server.moc"
