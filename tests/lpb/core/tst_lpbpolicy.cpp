/*
 * Tests LpbPolicy's action list, its status rows and its address check, together with
 * UnconfirmedBans. Besides plain kicking, it checks two harder cases. A player whose address
 * column is not a plain IPv4 address, with or without a port, is logged and kicked but reported as
 * not banned. A player whose status line crossed a datagram edge is kicked at once while the ban
 * is held. UnconfirmedBans keeps held bans until a later line, wholly inside one datagram, shows
 * the same slot, name and address.
 */
#include "lpb/core/LpbPolicy.h"
#include "lpb/core/UnconfirmedBans.h"

#include <QTest>

using Kind = LpbAction::Kind;

namespace {

StatusPlayer player(const QString& slot, const QString& ping, const QString& name, const QString& address,
                    PlayerState state = PlayerState::Active)
{
    return StatusPlayer{slot, QStringLiteral("0"), ping, name, address, state};
}

// One line per action: "log <line> | <row>", "ban <address>", "hold <slot|name|address>",
// "not banned <text>", "send <command>", "count", "status <text>".
QStringList described(const QList<LpbAction>& actions)
{
    QStringList out;
    for (const LpbAction& a : actions) {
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
        case Kind::HoldBan:
            out << QStringLiteral("hold ") + a.row.join(QLatin1Char('|'));
            break;
        case Kind::NotBanned:
            // The text is the raw address that failed isBannable.
            out << QStringLiteral("not banned ") + a.text;
            break;
        case Kind::Send:
            out << QStringLiteral("send ") + QString::fromLatin1(a.command);
            break;
        case Kind::Count:
            out << QStringLiteral("count");
            break;
        }
    }
    return out;
}

// Ping 35 sits under the default threshold of 100.
const StatusPlayer kBob = player(" 0", "35", "Bob ", "192.168.1.20:27960");

} // namespace

class LpbPolicyTest : public QObject
{
    Q_OBJECT
private slots:
    void actions_data();
    void actions();
    void statusRowsLeaveOutConnectingAndZombies();
    void onlyAddressesAreBannable_data();
    void onlyAddressesAreBannable();
    void unconfirmedBansWaitForALineInOneDatagram();
};

void LpbPolicyTest::actions_data()
{
    QTest::addColumn<QList<StatusPlayer>>("players");
    QTest::addColumn<LpbOptions>("options");
    QTest::addColumn<QStringList>("expected");

    const LpbOptions defaults;
    LpbOptions everything = defaults;
    // Only ban is off by default, as the first row's log, announcement and kick show.
    everything.banIp = true;

    QTest::newRow("Bob at 35 under 100, every option")
        << QList<StatusPlayer>{kBob} << everything
        << QStringList{"log Name:Bob    Ping:35   IP:192.168.1.20:27960 | Bob |35|192.168.1.20:27960",
                       "ban 192.168.1.20:27960",
                       "send  say ^2T^4a^2r^4v^2o^7: Warning: Player Bob  ^7is an LPB and will be removed.",
                       "send  clientkick  0", "count"};

    QTest::newRow("ping equal to the threshold is no LPB")
        << QList<StatusPlayer>{player(" 1", "100", "Eve ", "10.0.0.1:1")} << defaults << QStringList();
    // Option order: threshold, log, ban, announce, kick, opening text, closing text. Here only
    // kicking is on.
    QTest::newRow("ping 999 under 1000")
        << QList<StatusPlayer>{player("12", "999", "Far ", "10.0.0.2")}
        << LpbOptions{1000, false, false, false, true} << QStringList{"send  clientkick 12", "count"};
    // 0 < 1, so the player still matches, and the count survives every option being off.
    QTest::newRow("ping 0 is an LPB, options off leave only the count")
        << QList<StatusPlayer>{player(" 2", "0", "Lan ", "10.0.0.3")}
        << LpbOptions{1, false, false, false, false} << QStringList{"count"};

    QTest::newRow("bots and the local player are left alone")
        << QList<StatusPlayer>{player(" 0", "0", "Sarge ", "bot"), player(" 1", "0", "Host ", "localhost"),
                               player(" 2", "0", "Host ", "loopback")}
        << everything << QStringList();

    QTest::newRow("connecting and zombie slots only say so")
        << QList<StatusPlayer>{player(" 0", "CNCT", "New ", "10.0.0.1:1", PlayerState::Connecting),
                               player(" 1", "ZMB", "Old ", "10.0.0.2", PlayerState::Zombie)}
        << everything
        << QStringList{"status CNCT: Client Connect Detected, ignoring...",
                       "status ZMBI: Zombie Detected, flushing..."};

    // Slot 4 at 150 is not below 100 and is skipped. The kick keeps the slot's padding: " 3" gives
    // "clientkick  3", and "10" gives "clientkick 10".
    QTest::newRow("two LPBs, in line order, with no log")
        << QList<StatusPlayer>{player(" 3", "20", "^1A ", "10.0.0.4"),
                               player(" 4", "150", "Slow ", "10.0.0.5"),
                               player("10", "40", "B  C ", "10.0.0.6")}
        << LpbOptions{100, false, true, true, true, "<", ">"}
        << QStringList{
               "ban 10.0.0.4", "send  say ^2T^4a^2r^4v^2o^7: <^1A >",  "send  clientkick  3", "count",
               "ban 10.0.0.6", "send  say ^2T^4a^2r^4v^2o^7: <B  C >", "send  clientkick 10", "count"};

    const QString longName = QString(300, QLatin1Char('x')) + QLatin1Char(' ');
    // "Name:" plus the 301-character name is 306 characters, cut to 255 in the log text. The row
    // keeps the whole name.
    QTest::newRow("log line cut at 255 characters")
        << QList<StatusPlayer>{player(" 5", "9", longName, "10.0.0.7")}
        << LpbOptions{100, true, false, false, false}
        << QStringList{"log " + (QStringLiteral("Name:") + longName).left(255) + " | " + longName +
                           "|9|10.0.0.7",
                       "count"};

    // Whatever the address column holds, an LPB is still logged, announced and kicked.
    const QString injection = QStringLiteral("1.2.3.4\";rconpassword\"pwn");
    // Log, ban and kick are on, with no announcement. The quoted text and "*" both fail
    // isBannable, so a NotBanned action takes the Ban's place. The log keeps the raw column, and
    // the kick still goes out.
    QTest::newRow("no address: logged, announced, kicked, not banned")
        << QList<StatusPlayer>{player(" 6", "20", "Inj ", injection), player(" 7", "20", "All ", "*")}
        << LpbOptions{100, true, true, false, true}
        << QStringList{"log Name:Inj    Ping:20   IP:" + injection + " | Inj |20|" + injection,
                       "not banned " + injection,
                       "send  clientkick  6",
                       "count",
                       "log Name:All    Ping:20   IP:* | All |20|*",
                       "not banned *",
                       "send  clientkick  7",
                       "count"};

    // inOneDatagram false marks a line that crossed a datagram edge. With every option on, a
    // HoldBan stands where the Ban would be, ahead of the announcement and the kick.
    StatusPlayer crossing = player(" 8", "30", "Edge ", "10.0.0.8:27960");
    crossing.inOneDatagram = false;
    QTest::newRow("line over a datagram's edge: kicked at once, ban held")
        << QList<StatusPlayer>{crossing} << everything
        << QStringList{"log Name:Edge    Ping:30   IP:10.0.0.8:27960 | Edge |30|10.0.0.8:27960",
                       "hold  8|Edge |10.0.0.8:27960",
                       "send  say ^2T^4a^2r^4v^2o^7: Warning: Player Edge  ^7is an LPB and will be removed.",
                       "send  clientkick  8", "count"};
}

void LpbPolicyTest::actions()
{
    QFETCH(QList<StatusPlayer>, players);
    QFETCH(LpbOptions, options);
    QFETCH(QStringList, expected);
    QCOMPARE(described(LpbPolicy::actionsFor(players, options)), expected);
}

void LpbPolicyTest::statusRowsLeaveOutConnectingAndZombies()
{
    const QList<StatusPlayer> players{kBob, player(" 1", "CON", "New ", "10.0.0.1", PlayerState::Connecting),
                                      player(" 2", "0", "Sarge ", "bot"),
                                      player(" 3", "ZMBI", "Old ", "10.0.0.2:3", PlayerState::Zombie)};
    const QList<QStringList> expected{{"Bob ", "35", "192.168.1.20:27960"}, {"Sarge ", "0", "bot"}};
    QCOMPARE(LpbPolicy::statusRows(players), expected);
}

// An address is bannable only as four dotted decimal octets, each 0 to 255 with no leading zero,
// optionally followed by ":" and a port from 1 to 65535. The whole string must match.
void LpbPolicyTest::onlyAddressesAreBannable_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("bannable");
    QTest::newRow("current layout") << "10.0.0.1" << true;
    QTest::newRow("original layout, with port") << "192.168.1.20:27960" << true;
    QTest::newRow("bounds") << "0.0.0.0:65535" << true;
    QTest::newRow("top octets") << "255.255.255.255:1" << true;
    // A quote or semicolon would otherwise reach the command text, so it is refused.
    QTest::newRow("quote and command") << "1.2.3.4\";rconpassword\"pwn" << false;
    QTest::newRow("everyone") << "*" << false;
    QTest::newRow("bot") << "bot" << false;
    QTest::newRow("IPv6") << "[::1]:27960" << false;
    QTest::newRow("IPv6 bare") << "fe80::1" << false;
    QTest::newRow("octet above 255") << "256.0.0.1" << false;
    QTest::newRow("leading zero") << "010.0.0.1" << false;
    QTest::newRow("three octets") << "10.0.0" << false;
    QTest::newRow("five octets") << "10.0.0.1.2" << false;
    QTest::newRow("port above 65535") << "10.0.0.1:65536" << false;
    QTest::newRow("port 0") << "10.0.0.1:0" << false;
    QTest::newRow("empty port") << "10.0.0.1:" << false;
    QTest::newRow("wildcard octet") << "10.0.0.*" << false;
    // Trailing whitespace is refused, so the match covers the entire string rather than a prefix.
    QTest::newRow("line break after") << "10.0.0.1\n" << false;
    QTest::newRow("blank after") << "10.0.0.1 " << false;
    // A digit outside ASCII is refused even though Unicode classes it as a digit.
    QTest::newRow("other digits") << QString::fromUtf8("1\u0661.0.0.1") << false;
    QTest::newRow("empty") << "" << false;
}

void LpbPolicyTest::onlyAddressesAreBannable()
{
    QFETCH(QString, address);
    QFETCH(bool, bannable);
    QCOMPARE(LpbPolicy::isBannable(address), bannable);
}

void LpbPolicyTest::unconfirmedBansWaitForALineInOneDatagram()
{
    // Three bans held for slots 3, 4 and 5, each with its name and address.
    UnconfirmedBans held;
    held.hold(" 3", "Low ", "10.0.0.3");
    held.hold(" 4", "Other ", "10.0.0.4");
    held.hold(" 5", "Gone ", "10.0.0.5");

    StatusPlayer crossingAgain = player(" 3", "20", "Low ", "10.0.0.3");
    crossingAgain.inOneDatagram = false; // the same glued line again proves nothing
    // A line that crossed a datagram edge neither confirms nor drops anything, so all three bans
    // stay held.
    QCOMPARE(held.confirmedBy({crossingAgain}), QStringList());
    QCOMPARE(held.size(), 3);

    // Slot 4 now shows another address: forgotten. Slot 3 as it was: confirmed, once.
    QCOMPARE(held.confirmedBy(
                 {player(" 4", "200", "Other ", "10.0.0.44"), player(" 3", "250", "Low ", "10.0.0.3")}),
             QStringList{"10.0.0.3"});
    // Slot 3 was released by the previous confirmation and slot 4 was dropped, so showing them
    // again returns nothing.
    QCOMPARE(
        held.confirmedBy({player(" 3", "20", "Low ", "10.0.0.3"), player(" 4", "20", "Other ", "10.0.0.4")}),
        QStringList());
    QCOMPARE(held.size(), 1); // slot 5 waits while it is not shown

    // A thousand holds for distinct slots stop growing at MaxHeld, which bounds the memory a flood
    // of glued lines can take.
    for (int slot = 0; slot < 1000; ++slot)
        held.hold(QString::number(slot), "Flood ", "10.1.0.1");
    QCOMPARE(held.size(), UnconfirmedBans::MaxHeld);
}

QTEST_GUILESS_MAIN(LpbPolicyTest)
#include "tst_lpbpolicy.moc"
