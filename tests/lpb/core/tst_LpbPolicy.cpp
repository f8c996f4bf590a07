/*
 * Checks two functions of LpbPolicy against tables. actionsFor turns parsed status players plus
 * LpbOptions into an ordered list of actions, and statusRows picks the rows that the status grid
 * shows. The helper player builds a StatusPlayer with score "0". described flattens each action to
 * one text line, so a whole expected list compares in one QCOMPARE. Rows are added in actions_data
 * and run by actions, so a failure names its case.
 */
#include "lpb/core/LpbPolicy.h"

#include <QTest>

using Kind = LpbAction::Kind;

namespace {

// Slot, ping and name are passed padded, as the server prints them (" 0", "Bob "), because the
// expected logs and commands keep that padding.
StatusPlayer player(const QString& slot, const QString& ping, const QString& name, const QString& address,
                    PlayerState state = PlayerState::Active)
{
    return StatusPlayer{slot, QStringLiteral("0"), ping, name, address, state};
}

// One line per action: "log <line> | <row>", "ban <address>", "send <command>", "count", "status <text>".
QStringList described(const QList<LpbAction>& actions)
{
    QStringList out;
    for (const LpbAction& a : actions) {
        // A kind that the switch does not name adds no line, so such an action would show up as a
        // missing line in the comparison.
        switch (a.kind) {
        case Kind::StatusText:
            out << QStringLiteral("status ") + a.text;
            break;
        case Kind::Log:
            out << QStringLiteral("log ") + a.text + QStringLiteral(" | ") + a.row.join(QLatin1Char('|'));
            break;
        case Kind::Ban:
            out << QStringLiteral("ban ") + a.text;
            break;
        case Kind::Send:
            // Commands are bytes. fromLatin1 maps each byte to one character, so expected commands
            // can be written as plain string literals.
            out << QStringLiteral("send ") + QString::fromLatin1(a.command);
            break;
        case Kind::Count:
            out << QStringLiteral("count");
            break;
        }
    }
    return out;
}

// An active player at ping 35, under the default threshold of 100 that the next rows rely on.
const StatusPlayer kBob = player(" 0", "35", "Bob ", "192.168.1.20:27960");

} // namespace

class TestLpbPolicy : public QObject
{
    Q_OBJECT
private slots:
    void actions_data();
    void actions();
    void statusRowsLeaveOutConnectingAndZombies();
};

void TestLpbPolicy::actions_data()
{
    QTest::addColumn<QList<StatusPlayer>>("players");
    QTest::addColumn<LpbOptions>("options");
    QTest::addColumn<QStringList>("expected");

    const LpbOptions defaults;
    LpbOptions everything = defaults;
    // The first row expects a log, an announcement and a kick without setting them, so the
    // defaults already have those on and only banIp must be added.
    everything.banIp = true;

    QTest::newRow("Bob at 35 under 100, every option")
        << QList<StatusPlayer>{kBob} << everything
        << QStringList{"log Name:Bob    Ping:35   IP:192.168.1.20:27960 | Bob |35|192.168.1.20:27960",
                       "ban 192.168.1.20:27960",
                       "send  say ^2T^4a^2r^4v^2o^7: Warning: Player Bob  ^7is an LPB and will be removed.",
                       "send  clientkick  0", "count"};

    // Ping 100 against the default threshold of 100 gives nothing: a player only counts when the
    // ping is strictly below the threshold.
    QTest::newRow("ping equal to the threshold is no LPB")
        << QList<StatusPlayer>{player(" 1", "100", "Eve ", "10.0.0.1:1")} << defaults << QStringList();
    // Braced LpbOptions run in this order: threshold, log, ban, announce, kick, then the
    // announcement's opening and closing text. This row turns on kicking alone, and slot "12"
    // needs no padding.
    QTest::newRow("ping 999 under 1000")
        << QList<StatusPlayer>{player("12", "999", "Far ", "10.0.0.2")}
        << LpbOptions{1000, false, false, false, true} << QStringList{"send  clientkick 12", "count"};
    // Threshold 1 and ping 0 still match, since 0 < 1. With every option off only the count
    // remains, so a count is made for each match whatever the options.
    QTest::newRow("ping 0 is an LPB, options off leave only the count")
        << QList<StatusPlayer>{player(" 2", "0", "Lan ", "10.0.0.3")}
        << LpbOptions{1, false, false, false, false} << QStringList{"count"};

    // Addresses "bot", "localhost" and "loopback" are skipped even at ping 0 with every option on.
    QTest::newRow("bots and the local player are left alone")
        << QList<StatusPlayer>{player(" 0", "0", "Sarge ", "bot"), player(" 1", "0", "Host ", "localhost"),
                               player(" 2", "0", "Host ", "loopback")}
        << everything << QStringList();

    // Each of these states gives one status text and nothing else. The texts say CNCT and ZMBI
    // whatever spelling the ping column had.
    QTest::newRow("connecting and zombie slots only say so")
        << QList<StatusPlayer>{player(" 0", "CNCT", "New ", "10.0.0.1:1", PlayerState::Connecting),
                               player(" 1", "ZMB", "Old ", "10.0.0.2", PlayerState::Zombie)}
        << everything
        << QStringList{"status CNCT: Client Connect Detected, ignoring...",
                       "status ZMBI: Zombie Detected, flushing..."};

    // Slot 4 at 150 is over the threshold and skipped. The others get their actions grouped per
    // player in line order: ban, say, kick, count. The announcement is the opening text, the name,
    // then the closing text.
    QTest::newRow("two LPBs, in line order, with no log")
        << QList<StatusPlayer>{player(" 3", "20", "^1A ", "10.0.0.4"),
                               player(" 4", "150", "Slow ", "10.0.0.5"),
                               player("10", "40", "B  C ", "10.0.0.6")}
        << LpbOptions{100, false, true, true, true, "<", ">"}
        << QStringList{
               "ban 10.0.0.4", "send  say ^2T^4a^2r^4v^2o^7: <^1A >",  "send  clientkick  3", "count",
               "ban 10.0.0.6", "send  say ^2T^4a^2r^4v^2o^7: <B  C >", "send  clientkick 10", "count"};

    // "Name:" plus the 301-character name is 306 characters, so the log text keeps the first 255.
    // The grid row keeps the full name.
    const QString longName = QString(300, QLatin1Char('x')) + QLatin1Char(' ');
    QTest::newRow("log line cut at 255 characters")
        << QList<StatusPlayer>{player(" 5", "9", longName, "10.0.0.7")}
        << LpbOptions{100, true, false, false, false}
        << QStringList{"log " + (QStringLiteral("Name:") + longName).left(255) + " | " + longName +
                           "|9|10.0.0.7",
                       "count"};
}

void TestLpbPolicy::actions()
{
    QFETCH(QList<StatusPlayer>, players);
    QFETCH(LpbOptions, options);
    QFETCH(QStringList, expected);
    QCOMPARE(described(LpbPolicy::actionsFor(players, options)), expected);
}

void TestLpbPolicy::statusRowsLeaveOutConnectingAndZombies()
{
    const QList<StatusPlayer> players{kBob, player(" 1", "CON", "New ", "10.0.0.1", PlayerState::Connecting),
                                      player(" 2", "0", "Sarge ", "bot"),
                                      player(" 3", "ZMBI", "Old ", "10.0.0.2:3", PlayerState::Zombie)};
    // Connecting and zombie players are dropped by state, while the bot stays. Each row is name,
    // ping and address, with padding kept and no slot.
    const QList<QStringList> expected{{"Bob ", "35", "192.168.1.20:27960"}, {"Sarge ", "0", "bot"}};
    QCOMPARE(LpbPolicy::statusRows(players), expected);
}

QTEST_GUILESS_MAIN(TestLpbPolicy)
#include "tst_LpbPolicy.moc"
