/*
 * Exercises the LPB kicker settings page through Qt Test, checking its built-in control values,
 * the settings keys its edits write, its hover hints and what it reports to the kicker. Most
 * checks are data-driven: a `_data` slot adds rows of "verb:argument" script strings, and the
 * paired slot hands them to a PageDriver that owns a fresh page and runs them. Every test creates
 * a TempSettings before the page so that the page is built while it is in scope. The remaining
 * tests talk to the page directly through `values()`, `state()` and its signals, using QSignalSpy
 * to count what it emits.
 */
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbKickerState.h"
#include "widgets/SpinField.h"

#include "../support/PageChecks.h"
#include "../support/PageDriver.h"
#include "../support/TempSettings.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

// Each private slot is a test case that QTEST_MAIN runs in turn; a slot ending in `_data` only
// fills the rows that its namesake without the suffix then runs once per row.
class LpbKickerPageTest : public QObject
{
    Q_OBJECT

private slots:
    void builtInValues();
    void editsAreStored_data();
    void editsAreStored();
    void hintsFollowTheMouse_data();
    void hintsFollowTheMouse();
    void remoteChoiceStopsKickerWithoutAddress_data();
    void remoteChoiceStopsKickerWithoutAddress();
    void checkPeriodAppliesAtOnce();
    void valuesFollowWhatIsTyped();
    void showsTheKickerState();
    void everyControlIsNamedAndEveryCaptionFits();
};

// Pins the defaults a freshly built page shows with empty settings, before any user input.
void LpbKickerPageTest::builtInValues()
{
    TempSettings settings;
    LpbKickerPage page;
    QVERIFY(page.findChild<QRadioButton*>("LPBRadio1")->isChecked());
    QVERIFY(!page.findChild<QLineEdit*>("LPBServerEdit")->isEnabled());
    QCOMPARE(page.findChild<QLineEdit*>("LPBRcon")->echoMode(), QLineEdit::Password);
    QCOMPARE(page.findChild<QLineEdit*>("msg1")->text(), QStringLiteral("Warning: Player "));
    QCOMPARE(page.findChild<QLineEdit*>("msg2")->text(), QStringLiteral(" ^7is an LPB and will be removed."));
    // One row of expected spin-field limits, looked up by object name so that a missing control
    // fails with its name instead of crashing.
    struct Spin
    {
        const char* name;
        int value, minimum, maximum, maxLength;
    };
    // The maxLength column matches the digit count of the maximum: 65535 has five digits and 9999
    // has four.
    const Spin spins[] = {{"LPBPortSpin", 27960, 1, 65535, 5}, {"LPBPort2", 0, 0, 65535, 5},
                          {"LPBPort3", 0, 0, 65535, 5},        {"LPBPort4", 0, 0, 65535, 5},
                          {"SpinMinPing", 100, 1, 9999, 4},    {"SpinCheckLPB", 15, 1, 9999, 4}};
    for (const Spin& spin : spins) {
        auto* field = page.findChild<SpinField*>(spin.name);
        // QVERIFY2 stops on a null field here, before the comparisons below could dereference it.
        QVERIFY2(field, spin.name);
        QCOMPARE(field->text(), QString::number(spin.value));
        QCOMPARE(field->minimum(), spin.minimum);
        QCOMPARE(field->maximum(), spin.maximum);
        QCOMPARE(field->maxLength(), spin.maxLength);
    }
    const QStringList ticked{"LPBMsg", "KickCB", "LogLPBsCB"};
    // Every check box not in `ticked` must start unticked, so BanIPCB, or any check box added
    // later, is expected off by default.
    for (auto* box : page.findChildren<QCheckBox*>())
        QCOMPARE(box->isChecked(), ticked.contains(box->objectName()));

    QCOMPARE(page.findChild<QLabel*>("LPBcnt")->text(), QStringLiteral("0"));
    QVERIFY(page.findChild<QTextEdit*>("LPBListBox")->isReadOnly());
    auto* grid = page.findChild<QTableWidget*>("LPBGrid");
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->rowCount(), 1);
    const QStringList titles{"Player's Name", "Ping", "IP Address"};
    const int widths[] = {154, 37, 154};
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(grid->horizontalHeaderItem(column)->text(), titles.at(column));
        QCOMPARE(grid->columnWidth(column), widths[column]);
    }
    QCOMPARE(grid->rowHeight(0), 14);
    // The grid and the list box share one rectangle, so the test requires them to sit in the same
    // place on the page.
    QCOMPARE(grid->geometry(), page.findChild<QTextEdit*>("LPBListBox")->geometry());
    QCOMPARE(page.findChild<QPushButton*>("LpbButton")->text(), QStringLiteral("Enable"));
    QVERIFY(!page.state()->running());
}

// Each row is a script whose expect and absent steps name settings keys under ServerTools; only
// keys the script expects should appear, and absent steps require a key to be unwritten.
void LpbKickerPageTest::editsAreStored_data()
{
    QTest::addColumn<QStringList>("script");

    QTest::newRow("remote server chosen") << QStringList{"click:LPBRadio2",
                                                         "expect:ServerTools/LocalHost=0",
                                                         "expect:ServerTools/RemoteHost=1",
                                                         "enabled:LPBServerEdit=1",
                                                         "text:LPBServerEdit=",
                                                         "absent:ServerTools/RemoteHostAddress"};
    // The address is put into settings before the click, so the row checks that choosing the
    // remote radio loads the stored address into the edit and keeps that key's value.
    QTest::newRow("remote server chosen brings the stored address") << QStringList{
        "store:ServerTools/RemoteHostAddress=q3.example.org", "click:LPBRadio2",
        "text:LPBServerEdit=q3.example.org", "expect:ServerTools/RemoteHostAddress=q3.example.org"};
    QTest::newRow("local host chosen again")
        << QStringList{"click:LPBRadio2", "click:LPBRadio1", "expect:ServerTools/LocalHost=1",
                       "expect:ServerTools/RemoteHost=0", "enabled:LPBServerEdit=0"};
    // LPBRadio1 is already checked by default, so clicking it changes no choice and must leave
    // both host keys unwritten.
    QTest::newRow("clicking the radio already on stores nothing")
        << QStringList{"click:LPBRadio1", "absent:ServerTools/LocalHost", "absent:ServerTools/RemoteHost"};
    QTest::newRow("remote address typed")
        << QStringList{"click:LPBRadio2", "focus:LPBServerEdit", "type:10.0.0.7",
                       "expect:ServerTools/RemoteHostAddress=10.0.0.7"};
    QTest::newRow("main port typed") << QStringList{"select:LPBPortSpin", "type:27961",
                                                    "expect:ServerTools/LPBRemotePort=27961"};
    // Stepping an extra port up from 0 gives 1; stepping LPBPort4 up and then down returns it to
    // 0, and that 0 is still written.
    QTest::newRow("extra ports") << QStringList{
        "up:LPBPort2",   "expect:ServerTools/LPBPort2=1",     "select:LPBPort3",
        "type:27962",    "expect:ServerTools/LPBPort3=27962", "up:LPBPort4",
        "down:LPBPort4", "expect:ServerTools/LPBPort4=0"};
    QTest::newRow("minimum ping echoed before the write")
        << QStringList{"select:SpinMinPing", "type:50", "expect:ServerTools/LPBMinPing=50",
                       "status:Anyone with a ping lower than 50 will be kicked."};
    // SpinCheckLPB starts at 15, so one step down stores 14.
    QTest::newRow("check rate") << QStringList{"down:SpinCheckLPB", "expect:ServerTools/LPBCheckRate=14"};
    QTest::newRow("messages") << QStringList{
        "select:msg1", "type:Hey ",    "expect:ServerTools/LPBMsg1=Hey ",
        "select:msg2", "type: is out", "expect:ServerTools/LPBMsg2= is out"};
    QTest::newRow("rcon password") << QStringList{"focus:LPBRcon", "type:pw1",
                                                  "expect:ServerTools/LPBRCon=pw1"};
    QTest::newRow("announce off") << QStringList{"click:LPBMsg", "expect:ServerTools/LPBMsg=0"};
    QTest::newRow("kick off") << QStringList{"click:KickCB", "expect:ServerTools/KickLPB=0"};
    QTest::newRow("ban on") << QStringList{"click:BanIPCB", "expect:ServerTools/BanIP=1"};
    // Unticking the log box must write its key without putting any text on the status line.
    QTest::newRow("log off") << QStringList{"click:LogLPBsCB", "expect:ServerTools/LogLPBs=0", "nostatus"};
}

void LpbKickerPageTest::editsAreStored()
{
    QFETCH(QStringList, script);
    TempSettings settings;
    PageDriver driver(new LpbKickerPage);
    driver.run(script);
}

// Pairs each control with the hint it must show on hover; the three extra ports share one text.
void LpbKickerPageTest::hintsFollowTheMouse_data()
{
    QTest::addColumn<QStringList>("script");
    const QString extraPorts =
        QStringLiteral("Set port value greater than 0 to scan multiple ports.  Set value to 0 to disable.");
    const QList<QPair<QString, QString>> hints{
        {"LPBRadio1", "Select to have the LPB Kicker connect to ports on this computer."},
        {"LPBRadio2", "Select to have the LPB Kicker connect to ports on a remote computer."},
        {"LPBPortSpin", "Main port to scan for LPBs."},
        {"LPBPort2", extraPorts},
        {"LPBPort3", extraPorts},
        {"LPBPort4", extraPorts},
        {"SpinMinPing", "Anyone with a ping lower than 100 will be kicked."},
        {"SpinCheckLPB",
         "Scans each port at N intervals.  To do all 4 ports, at 20 second intervals each, choose 5 "
         "as your check rate."},
        {"LPBRcon", "Specify the servers RCon password here"},
        {"LPBMsg", "Enables/Disables the message announced just before kicking an LPB"},
        {"msg1", "Prefix to LPB kicking message."},
        {"msg2", "Sufix to LPB kicking message"},
        {"KickCB", "Enables/Disables the kicking of LPBs"},
        {"LogLPBsCB", "Enables/Disables the logging of LPBs Name, Ping, and IP"},
    };
    for (const auto& [control, hint] : hints)
        QTest::newRow(qPrintable(control)) << QStringList{"hover:" + control, "status:" + hint};
    // The server edit is disabled until the remote radio is chosen, so this row clicks LPBRadio2
    // before hovering it.
    QTest::newRow("LPBServerEdit") << QStringList{"click:LPBRadio2", "hover:LPBServerEdit",
                                                  "status:Specify the remote server to scan."};
    // The mouse moves to another control and back so the hint is produced again after 7 was typed,
    // showing that it is built from the current value and not the built-in 100.
    QTest::newRow("minimum ping hint shows the current value")
        << QStringList{"select:SpinMinPing", "type:7", "hover:LabelRcon", "hover:SpinMinPing",
                       "status:Anyone with a ping lower than 7 will be kicked."};
    QTest::newRow("ban box has no hint") << QStringList{"hover:BanIPCB", "nostatus"};
}

void LpbKickerPageTest::hintsFollowTheMouse()
{
    QFETCH(QStringList, script);
    TempSettings settings;
    PageDriver driver(new LpbKickerPage);
    driver.run(script);
}

// `requests` is how many times disableKickerRequested must fire when the remote radio is clicked.
void LpbKickerPageTest::remoteChoiceStopsKickerWithoutAddress_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("shownAddress");
    QTest::addColumn<QString>("storedAddress");
    QTest::addColumn<int>("requests");

    QTest::newRow("kicker off") << false << ""
                                << "" << 0;
    QTest::newRow("running without address") << true << ""
                                             << "" << 1;
    // The stored address is loaded into the edit by the click, yet a request still fires, so the
    // decision follows the text the edit showed before the click and not the stored value.
    QTest::newRow("running, address stored but not shown") << true << ""
                                                           << "10.0.0.9" << 1;
    // The reverse case: the edit held an address before the click, so nothing is requested even
    // though the click then replaces that text with the empty stored value.
    QTest::newRow("running with address shown") << true << "10.0.0.9"
                                                << "" << 0;
}

void LpbKickerPageTest::remoteChoiceStopsKickerWithoutAddress()
{
    QFETCH(bool, running);
    QFETCH(QString, shownAddress);
    QFETCH(QString, storedAddress);
    TempSettings settings;
    // The page is configured and spied on before it goes to the driver, so the spy sees any signal
    // emitted while the script runs.
    auto* page = new LpbKickerPage;
    page->state()->setRunning(running);
    page->findChild<QLineEdit*>("LPBServerEdit")->setText(shownAddress);
    QSignalSpy requests(page, &LpbKickerPage::disableKickerRequested);
    PageDriver driver(page);
    driver.run({"store:ServerTools/RemoteHostAddress=" + storedAddress, "click:LPBRadio2",
                "text:LPBServerEdit=" + storedAddress, "expect:ServerTools/RemoteHost=1"});
    QTEST(int(requests.count()), "requests");
}

void LpbKickerPageTest::checkPeriodAppliesAtOnce()
{
    TempSettings settings;
    auto* page = new LpbKickerPage;
    // The spy is attached before the script so that the emission caused by typing is counted.
    QSignalSpy periods(page, &LpbKickerPage::checkPeriodChanged);
    PageDriver driver(page);
    driver.run({"select:SpinCheckLPB", "type:5", "expect:ServerTools/LPBCheckRate=5"});
    QCOMPARE(periods.count(), 1);
    // The signal carries the typed value times 1000: 5 becomes 5000, once per edit.
    QCOMPARE(periods.first().first().toInt(), 5000);
}

// What the kicker reads is what each control shows, field by field.
void LpbKickerPageTest::valuesFollowWhatIsTyped()
{
    TempSettings settings;
    auto* page = new LpbKickerPage;
    // Taken before any input, so these fields show the struct is filled from the built-in control
    // values.
    const LpbKickerValues before = page->values();
    QVERIFY(before.localHost);
    QCOMPARE(before.mainPort, 27960);
    QCOMPARE(before.checkSeconds, 15);
    QVERIFY(!before.minPingZero);
    QCOMPARE(before.options.messageBefore, QStringLiteral("Warning: Player "));

    PageDriver driver(page);
    // One script edits every text and spin field in turn, so the comparisons below check each
    // field of the struct against what was typed.
    driver.run({"click:LPBRadio2",
                "focus:LPBServerEdit",
                "type:10.0.0.7",
                "select:LPBPortSpin",
                "type:27961",
                "up:LPBPort2",
                "select:LPBPort3",
                "type:27962",
                "select:LPBPort4",
                "type:5",
                "focus:LPBRcon",
                "type:pw1",
                "select:SpinMinPing",
                "type:50",
                "select:SpinCheckLPB",
                "type:7",
                "select:msg1",
                "type:Hey ",
                "select:msg2",
                "type: is out",
                "leave"});
    const LpbKickerValues values = page->values();
    QVERIFY(!values.localHost);
    QCOMPARE(values.remoteHost, QStringLiteral("10.0.0.7"));
    QCOMPARE(values.mainPort, 27961);
    // LPBPort2 received one step up from its built-in 0, giving 1.
    QCOMPARE(values.port2, 1);
    QCOMPARE(values.port3, 27962);
    QCOMPARE(values.port4, 5);
    QCOMPARE(values.rconPassword, QStringLiteral("pw1"));
    QCOMPARE(values.options.minPing, 50);
    QCOMPARE(values.checkSeconds, 7);
    QCOMPARE(values.options.messageBefore, QStringLiteral("Hey "));
    QCOMPARE(values.options.messageAfter, QStringLiteral(" is out"));

    // Each tick box turns its own option and no other.
    const auto flags = [page] {
        const LpbOptions options = page->values().options;
        return QList<bool>{options.announce, options.kick, options.banIp, options.logLpbs};
    };
    // Matches the built-in ticks checked in builtInValues: every box on except BanIPCB.
    const QList<bool> builtIn{true, true, false, true};
    QCOMPARE(flags(), builtIn);
    const QStringList boxes{"LPBMsg", "KickCB", "BanIPCB", "LogLPBsCB"};
    for (int i = 0; i < boxes.size(); ++i) {
        driver.run({"click:" + boxes[i]});
        QList<bool> expected = builtIn;
        expected[i] = !expected[i];
        QVERIFY2(flags() == expected, qPrintable(boxes[i]));
        // The second click restores the box, so each pass starts from `builtIn` and only box `i`
        // differs.
        driver.run({"click:" + boxes[i]});
    }

    // Only a field that reads exactly "0" is a zero minimum ping.
    page->findChild<SpinField*>("SpinMinPing")->setText("0");
    QVERIFY(page->values().minPingZero);
    // "00" is numerically zero but does not count, so the flag depends on the exact text and not
    // the parsed number.
    page->findChild<SpinField*>("SpinMinPing")->setText("00");
    QVERIFY(!page->values().minPingZero);
}

// The caption and the count show the state; a click asks the kicker and changes neither itself.
void LpbKickerPageTest::showsTheKickerState()
{
    TempSettings settings;
    LpbKickerPage page;
    auto* button = page.findChild<QPushButton*>("LpbButton");
    auto* count = page.findChild<QLabel*>("LPBcnt");
    // kickerSwitchClicked is spied so the click can be shown to reach the page's owner without
    // starting the kicker here.
    QSignalSpy clicks(&page, &LpbKickerPage::kickerSwitchClicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button->text(), QStringLiteral("Enable"));
    QVERIFY(!page.state()->running());

    page.state()->setRunning(true);
    QCOMPARE(button->text(), QStringLiteral("Disable"));
    // Each countOne adds one to the count the label shows, so two calls give "2".
    page.state()->countOne();
    page.state()->countOne();
    QCOMPARE(count->text(), QStringLiteral("2"));
    page.state()->setRunning(false);
    QCOMPARE(button->text(), QStringLiteral("Enable"));
    // Stopping the kicker changes the caption back but keeps the count at 2.
    QCOMPARE(page.state()->count(), 2);
}

void LpbKickerPageTest::everyControlIsNamedAndEveryCaptionFits()
{
    TempSettings settings;
    LpbKickerPage page;
    // The page is shown first so its widgets are laid out at real sizes before their captions are
    // measured.
    page.show();
    const QStringList unnamed = controlsWithoutAccessibleName(&page);
    // Each helper returns the offending control names, empty when all pass, and these are joined
    // into the failure message.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    const QStringList clipped = clippedCaptions(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String(", "))));
}

// Creates the application object the widgets need and runs every test slot above, passing the
// command-line arguments on to Qt Test.
QTEST_MAIN(LpbKickerPageTest)
#include "tst_lpbkickerpage.moc"
