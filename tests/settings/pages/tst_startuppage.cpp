/*
 * Tests the startup page. It checks the built-in values and ranges, the 31-bot list, and how each
 * edit is stored under ServerSettings or BotSettings along with the status text it shows. It also
 * checks what happens when the settings file cannot be written, and that loading bot ticks writes
 * nothing. Edits run as PageDriver scripts on a fresh page with TempSettings. Accessible names,
 * captions and a size bound are checked last.
 */
#include "settings/pages/StartupPage.h"
#include "widgets/SpinField.h"

#include "../../support/MessageBoxWatcher.h"
#include "../../support/PageChecks.h"
#include "../../support/PageDriver.h"
#include "../../support/TempSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

class StartupPageTest : public QObject
{
    Q_OBJECT

private slots:
    void builtInValues();
    void editsAreStored_data();
    void editsAreStored();
    void storeFailureShowsErrorAndKeepsEarlierStatus_data();
    void storeFailureShowsErrorAndKeepsEarlierStatus();
    void loaderSetsBotTicksWithoutStoring();
    void everyControlIsNamedAndEveryCaptionFits();
};

void StartupPageTest::builtInValues()
{
    TempSettings settings;
    StartupPage page;
    QCOMPARE(page.findChild<QLineEdit*>("ServerNameEdit")->text(), QStringLiteral("Tarvo - Beastly Server"));
    QVERIFY(!page.findChild<QLineEdit*>("MotdEdit")->text().isEmpty());
    QCOMPARE(page.findChild<QComboBox*>("GameTypeBox")->count(), 5);
    // Five game types, with the third (index 2) chosen by default.
    QCOMPARE(page.findChild<QComboBox*>("GameTypeBox")->currentIndex(), 2);
    QCOMPARE(page.findChild<QComboBox*>("GameTypeBox")->currentText(), QStringLiteral("Free for All - DM"));
    QCOMPARE(page.findChild<QComboBox*>("ServerTypeBox")->currentText(), QStringLiteral("Dedicated"));
    QCOMPARE(page.findChild<QComboBox*>("GameDirCombo")->currentText(), QStringLiteral("baseq3"));
    QCOMPARE(page.findChild<QComboBox*>("StartMapBox")->count(), 31);
    QCOMPARE(page.findChild<QComboBox*>("StartMapBox")->currentText(), QStringLiteral("<none>"));
    QCOMPARE(page.findChild<QComboBox*>("StartMapBox")->itemText(30), QStringLiteral("q3tourney7"));
    QVERIFY(page.findChild<QComboBox*>("StartMapBox")->isHidden() &&
            !page.findChild<QComboBox*>("StartMapBox")->isEnabled());

    struct Spin
    {
        SpinField* field;
        int value, minimum, maximum, maxLength;
    };
    // Each row pairs a SpinField with its expected text, minimum, maximum and length limit.
    const Spin spins[] = {{page.findChild<SpinField*>("memtouse"), 56, 16, 1024, 4},
                          {page.findChild<SpinField*>("NetPort"), 27960, 0, 9999999, 7},
                          {page.findChild<SpinField*>("MaxPlayers"), 32, 0, 999, 3},
                          {page.findChild<SpinField*>("TimeLimit"), 0, 0, 0, 0},
                          {page.findChild<SpinField*>("Fraglimit"), 20, 0, 0, 0},
                          {page.findChild<SpinField*>("SpinBotMin"), 0, 0, 0, 0},
                          {page.findChild<SpinField*>("SpinBotLevel"), 4, 0, 5, 0}};
    for (const Spin& spin : spins) {
        QCOMPARE(spin.field->text(), QString::number(spin.value));
        QCOMPARE(spin.field->minimum(), spin.minimum);
        QCOMPARE(spin.field->maximum(), spin.maximum);
        QCOMPARE(spin.field->maxLength(), spin.maxLength);
    }

    // The bots come in this order, all unticked; the same order sets each bot's position in the
    // stored BotList string.
    const QStringList bots =
        QStringLiteral("Anarki Angel Biker Bitterman Bones Cadaver Crash Daemia Doom Gorre Grunt Hossman "
                       "Hunter Keel Klesk Lucy Major Mynx Orbb Patriot Phobos Ranger Razor Sarge Slash "
                       "Sorlag Stripe Tankjr Uriel Wrack Xaero")
            .split(QLatin1Char(' '));
    QCOMPARE(page.findChild<QListWidget*>("BotListBox1")->count(), bots.size());
    for (int row = 0; row < bots.size(); ++row) {
        QCOMPARE(page.findChild<QListWidget*>("BotListBox1")->item(row)->text(), bots.at(row));
        QCOMPARE(page.findChild<QListWidget*>("BotListBox1")->item(row)->checkState(), Qt::Unchecked);
    }
    QVERIFY(page.findChild<QRadioButton*>("BotRB1")->isChecked() &&
            !page.findChild<QRadioButton*>("BotRB2")->isChecked() &&
            !page.findChild<QCheckBox*>("BotChatBox")->isChecked());
    // Building the page writes nothing.
    QVERIFY(!QFile::exists(settings.settingsFile()));
}

void StartupPageTest::editsAreStored_data()
{
    QTest::addColumn<QStringList>("script");
    // BotList is stored as one 0 or 1 per bot in list order, so 30 zeros plus one flag cover the
    // 31 bots.
    const QString zeros30(30, QLatin1Char('0'));

    QTest::newRow("server name typed") << QStringList{
        "select:ServerNameEdit", "type:Frag Fest", "expect:ServerSettings/ServerName=Frag Fest", "nostatus"};
    QTest::newRow("motd typed") << QStringList{"select:MotdEdit", "type:Hi all",
                                               "expect:ServerSettings/MOTD=Hi all"};
    // Down from index 2 picks index 3, Team Play - TDM, stored both as text and as index.
    QTest::newRow("game type picked by key")
        << QStringList{"focus:GameTypeBox", "key:Down", "expect:ServerSettings/GameTypeText=Team Play - TDM",
                       "expect:ServerSettings/GameType=3"};
    // Text that matches no item leaves the index at -1, and -1 is stored beside the text.
    QTest::newRow("game type typed has no index")
        << QStringList{"select:GameTypeBox", "type:Instagib", "index:GameTypeBox=-1",
                       "expect:ServerSettings/GameTypeText=Instagib", "expect:ServerSettings/GameType=-1"};
    // After typing, the index is -1, so Down moves to index 0, Single-Player Mode.
    QTest::newRow("game type typed over a pick, then picked again")
        << QStringList{"focus:GameTypeBox",
                       "key:Down",
                       "select:GameTypeBox",
                       "type:Team",
                       "text:GameTypeBox=Team",
                       "expect:ServerSettings/GameTypeText=Team",
                       "expect:ServerSettings/GameType=-1",
                       "key:Down",
                       "index:GameTypeBox=0",
                       "expect:ServerSettings/GameTypeText=Single-Player Mode",
                       "expect:ServerSettings/GameType=0"};
    // Up from index 2 picks Tourney - 1v1, and the typed X lands after it rather than replacing
    // it.
    QTest::newRow("typing keeps the cursor after a pick")
        << QStringList{"focus:GameTypeBox",
                       "key:Up",
                       "type:X",
                       "text:GameTypeBox=Tourney - 1v1X",
                       "index:GameTypeBox=-1",
                       "expect:ServerSettings/GameTypeText=Tourney - 1v1X"};
    // Up from Dedicated gives Listen.
    QTest::newRow("server type picked")
        << QStringList{"focus:ServerTypeBox", "key:Up", "expect:ServerSettings/ServerType=Listen"};
    QTest::newRow("server type typed") << QStringList{
        "select:ServerTypeBox", "type:LAN", "expect:ServerSettings/ServerType=LAN", "index:ServerTypeBox=-1"};
    // Clearing 56 stores the minimum 16; 8, below the range, is stored as typed while editing, and
    // leaving puts 16 back in both the field and the settings.
    QTest::newRow("memtouse cleared, typed below range, left")
        << QStringList{"select:memtouse",
                       "key:Backspace",
                       "expect:ServerSettings/Memory=16",
                       "type:8",
                       "expect:ServerSettings/Memory=8",
                       "leave",
                       "text:memtouse=16",
                       "expect:ServerSettings/Memory=16"};
    // 56 up is 57.
    QTest::newRow("memtouse arrow") << QStringList{"up:memtouse", "expect:ServerSettings/Memory=57"};
    // The port field changes, but no key is written for it.
    QTest::newRow("net port is not stored")
        << QStringList{"up:NetPort", "text:NetPort=27961", "absent:ServerSettings/Port"};
    QTest::newRow("max players echoed after the write")
        << QStringList{"select:MaxPlayers", "type:16", "expect:ServerSettings/MaxPlayers=16",
                       "status:Max players allowed is: 16"};
    // -5 is stored and stays in the field on leaving, unlike the memory and skill fields, which
    // are clipped.
    QTest::newRow("time limit negative")
        << QStringList{"select:TimeLimit",     "type:-5", "expect:ServerSettings/TimeLimit=-5",
                       "status:TimeLimit: -5", "leave",   "text:TimeLimit=-5"};
    // Fraglimit 20 down gives 19.
    QTest::newRow("frag limit arrow")
        << QStringList{"down:Fraglimit", "expect:ServerSettings/FragLimit=19", "status:FragLimit: 19"};
    QTest::newRow("min bots negative")
        << QStringList{"select:SpinBotMin", "type:-3", "expect:BotSettings/MinBots=-3"};
    QTest::newRow("keep bots chosen")
        << QStringList{"click:BotRB2", "expect:BotSettings/KeepBots=1", "expect:BotSettings/AutoKick=0"};
    QTest::newRow("auto-kick chosen again") << QStringList{
        "click:BotRB2", "click:BotRB1", "expect:BotSettings/AutoKick=1", "expect:BotSettings/KeepBots=0"};
    // BotRB1 is already on, so clicking it changes nothing and writes neither key.
    QTest::newRow("clicking the radio already on stores nothing")
        << QStringList{"click:BotRB1", "absent:BotSettings/AutoKick", "absent:BotSettings/KeepBots"};
    // Skill 0 has no name, so nothing follows the dash.
    QTest::newRow("skill level 0 has no name") << QStringList{
        "select:SpinBotLevel", "type:0", "expect:BotSettings/Botlevel=0", "status:Bot skill level: 0 - "};
    // Skill starts at 4: up gives 5, and two downs give 3.
    QTest::newRow("skill level by arrow") << QStringList{"up:SpinBotLevel",
                                                         "expect:BotSettings/Botlevel=5",
                                                         "status:Bot skill level: 5 - (Nightmare!)",
                                                         "down:SpinBotLevel",
                                                         "down:SpinBotLevel",
                                                         "status:Bot skill level: 3 - Hurt me plenty"};
    // 9 is above the maximum 5; it is stored while editing and clipped to 5 on leaving.
    QTest::newRow("skill level typed beyond range, clipped on leaving")
        << QStringList{"select:SpinBotLevel",
                       "type:9",
                       "expect:BotSettings/Botlevel=9",
                       "status:Bot skill level: 9 - ",
                       "leave",
                       "expect:BotSettings/Botlevel=5",
                       "status:Bot skill level: 5 - (Nightmare!)"};
    QTest::newRow("bot chat box") << QStringList{"click:BotChatBox", "expect:BotSettings/NoBotChat=1",
                                                 "click:BotChatBox", "expect:BotSettings/NoBotChat=0"};
    // Anarki is first in the list, so its tick is a 1 followed by 30 zeros.
    QTest::newRow("Anarki ticked alone")
        << QStringList{"tick:BotListBox1:Anarki", "expect:BotSettings/BotList=1" + zeros30};
    // Xaero is last: 30 zeros then 1, and unticking gives 31 zeros.
    QTest::newRow("Xaero ticked and unticked")
        << QStringList{"tick:BotListBox1:Xaero", "expect:BotSettings/BotList=" + zeros30 + "1",
                       "tick:BotListBox1:Xaero", "expect:BotSettings/BotList=0" + zeros30};
}

void StartupPageTest::editsAreStored()
{
    QFETCH(QStringList, script);
    TempSettings settings;
    auto* page = new StartupPage;
    PageDriver driver(page);
    driver.run(script);
}

void StartupPageTest::storeFailureShowsErrorAndKeepsEarlierStatus_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("statuses");

    // Max players and skill echo only what was stored; the limits echo before they store.
    QTest::newRow("max players") << "MaxPlayers" << QStringList{};
    QTest::newRow("skill level") << "SpinBotLevel" << QStringList{};
    // One up step takes the time limit from 0 to 1 and the frag limit from 20 to 21, so those are
    // the statuses kept.
    QTest::newRow("time limit") << "TimeLimit" << QStringList{"TimeLimit: 1"};
    QTest::newRow("frag limit") << "Fraglimit" << QStringList{"FragLimit: 21"};
}

void StartupPageTest::storeFailureShowsErrorAndKeepsEarlierStatus()
{
    QFETCH(QString, field);
    QFETCH(QStringList, statuses);
    TempSettings settings;
    // A folder where the settings file belongs makes every write fail.
    QVERIFY(QDir().mkpath(settings.settingsFile()));

    // Watches for message boxes; exactly one must appear, and it must have text.
    MessageBoxWatcher boxes;
    auto* page = new StartupPage;
    PageDriver driver(page);
    const QString before = page->findChild<SpinField*>(field)->text();
    // One up step raises the field by 1 and triggers one failing write.
    driver.run({"up:" + field});
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(!boxes.texts().first().isEmpty());
    // Only the statuses shown before the failed write may be there.
    QCOMPARE(driver.statuses(), statuses);
    // The control keeps the value the user gave it.
    QCOMPARE(page->findChild<SpinField*>(field)->value(), before.toInt() + 1);
}

void StartupPageTest::loaderSetsBotTicksWithoutStoring()
{
    TempSettings settings;
    StartupPage page;
    // One flag per bot, 31 in all; index 1 is the second bot in the list.
    QList<bool> ticks(31, false);
    ticks[1] = true;
    page.setBotTicks(ticks);
    QCOMPARE(page.botTicks(), ticks);
    QCOMPARE(page.findChild<QListWidget*>("BotListBox1")->item(1)->checkState(), Qt::Checked);
    // setBotTicks changes the list and what botTicks returns, but creates no settings file.
    QVERIFY(!QFile::exists(settings.settingsFile()));
}

void StartupPageTest::everyControlIsNamedAndEveryCaptionFits()
{
    TempSettings settings;
    StartupPage page;
    // Shown first so that captions are measured on a laid-out page.
    page.show();
    const QStringList unnamed = controlsWithoutAccessibleName(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    const QStringList clipped = clippedCaptions(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String(", "))));
    // The whole page must fit within 529 by 255 pixels.
    QVERIFY(page.width() <= 529 && page.height() <= 255);
}

QTEST_MAIN(StartupPageTest)
#include "tst_startuppage.moc"
