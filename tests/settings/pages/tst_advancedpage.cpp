/*
 * Tests the advanced settings page. It checks the starting values, ranges and visibility of its
 * controls, that each edit is written under AdvancedSettings, and that every control has an
 * accessible name and an unclipped caption within a fixed size. Edits are given as scripts of
 * steps that PageDriver runs against a new page, with a TempSettings set up first in each test.
 */
#include "settings/pages/AdvancedPage.h"
#include "widgets/SpinField.h"

#include "../../support/PageChecks.h"
#include "../../support/PageDriver.h"
#include "../../support/TempSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class AdvancedPageTest : public QObject
{
    Q_OBJECT

private slots:
    void builtInValues();
    void editsAreStored_data();
    void editsAreStored();
    void everyControlIsNamedAndEveryCaptionFits();
};

void AdvancedPageTest::builtInValues()
{
    TempSettings settings;
    AdvancedPage page;
    // Each row names a SpinField with its expected value, range and longest text; the length is
    // the digit count of the maximum, as 999999999 has nine digits.
    struct Spin
    {
        const char* name;
        int value, minimum, maximum, maxLength;
    };
    const Spin spins[] = {{"SpinMaxRate", 10000, 1, 999999999, 9}, {"SpinQuad", 3, 0, 99, 2},
                          {"SpinForRespawn", 20, 0, 99, 2},        {"SpinWepRespawn", 5, 0, 99, 2},
                          {"SpinGravity", 800, 0, 999, 3},         {"SpinSpeed", 320, 0, 999, 3},
                          {"SpinKnockback", 1000, 0, 9999, 4},     {"SpinPort", 27960, 0, 999999, 6}};
    for (const Spin& spin : spins) {
        auto* field = page.findChild<SpinField*>(spin.name);
        QVERIFY2(field, spin.name);
        QCOMPARE(field->text(), QString::number(spin.value));
        QCOMPARE(field->minimum(), spin.minimum);
        QCOMPARE(field->maximum(), spin.maximum);
        QCOMPARE(field->maxLength(), spin.maxLength);
    }
    // Every check box on the page is looked at, and only these three may be ticked.
    const QStringList ticked{"downloadsCB", "avCB", "ebCB"};
    for (auto* box : page.findChildren<QCheckBox*>())
        QCOMPARE(box->isChecked(), ticked.contains(box->objectName()));
    auto* password = page.findChild<QLineEdit*>("SrvPWEdit");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->maxLength(), 32);
    // The port field exists but is both hidden and disabled.
    QVERIFY(page.findChild<SpinField*>("SpinPort")->isHidden());
    QVERIFY(!page.findChild<SpinField*>("SpinPort")->isEnabled());
    QVERIFY(page.findChild<QPlainTextEdit*>("SrvFileMemo")->isHidden());
    QCOMPARE(page.findChild<QGroupBox*>("GroupBox5")->title(), QStringLiteral(" Banned IP List "));
    QVERIFY(page.findChild<QListWidget*>("BanListBox"));
    QVERIFY(page.findChild<QLineEdit*>("AddBanEdit"));
    // AddBan starts disabled.
    QVERIFY(!page.findChild<QPushButton*>("AddBan")->isEnabled());
    QCOMPARE(page.findChild<QPushButton*>("Button4")->text(), QStringLiteral("Remove"));
}

void AdvancedPageTest::editsAreStored_data()
{
    QTest::addColumn<QStringList>("script");

    // Each row is a script of step strings for PageDriver.run; each expect step names a settings
    // key and the value it must hold.
    QTest::newRow("password") << QStringList{"select:SrvPWEdit", "type:s3cret",
                                             "expect:AdvancedSettings/Password=s3cret"};
    QTest::newRow("max rate typed") << QStringList{"select:SpinMaxRate", "type:25000",
                                                   "expect:AdvancedSettings/MaxRate=25000"};
    // Up from 3 gives 4, just as the down steps below take 20 to 19 and 320 to 319.
    QTest::newRow("quad factor up") << QStringList{"up:SpinQuad", "expect:AdvancedSettings/QuadFactor=4"};
    QTest::newRow("force respawn down")
        << QStringList{"down:SpinForRespawn", "expect:AdvancedSettings/ForceRespawn=19"};
    QTest::newRow("weapon respawn up")
        << QStringList{"up:SpinWepRespawn", "expect:AdvancedSettings/WeaponRespawn=6"};
    QTest::newRow("gravity typed") << QStringList{"select:SpinGravity", "type:100",
                                                  "expect:AdvancedSettings/Gravity=100"};
    QTest::newRow("speed down") << QStringList{"down:SpinSpeed", "expect:AdvancedSettings/Speed=319"};
    // Five digits typed into a field of length 4 leave 9999, and that is what gets stored.
    QTest::newRow("knockback typed to its length")
        << QStringList{"select:SpinKnockback", "type:99999", "text:SpinKnockback=9999",
                       "expect:AdvancedSettings/Knockback=9999"};
    // Clearing "3" leaves no text, which is stored as the minimum 0.
    QTest::newRow("quad factor cleared reads as minimum")
        << QStringList{"select:SpinQuad", "key:Backspace", "expect:AdvancedSettings/QuadFactor=0"};
    // The pure server flag is stored only under AdvancedSettings, with no ServerSettings key.
    QTest::newRow("pure server") << QStringList{"click:PureCB", "expect:AdvancedSettings/PS=1",
                                                "absent:ServerSettings/PureServer"};
    QTest::newRow("console debug") << QStringList{"click:ConDB", "expect:AdvancedSettings/CD=1"};
    // downloadsCB and avCB start ticked, so a click stores 0, while a click on an unticked box
    // stores 1.
    QTest::newRow("downloads off") << QStringList{"click:downloadsCB", "expect:AdvancedSettings/downloads=0"};
    QTest::newRow("force auto-join") << QStringList{"click:faCB", "expect:AdvancedSettings/FA=1"};
    QTest::newRow("force balance") << QStringList{"click:fbCB", "expect:AdvancedSettings/FB=1"};
    QTest::newRow("voting off") << QStringList{"click:avCB", "expect:AdvancedSettings/AV=0"};
    QTest::newRow("demo recording") << QStringList{"click:adrCB", "expect:AdvancedSettings/ADR=1"};
    QTest::newRow("cheats") << QStringList{"click:ecCB", "expect:AdvancedSettings/EC=1"};
    // ebCB starts ticked: one click stores 0 and a second stores 1 again.
    QTest::newRow("ban list off and on")
        << QStringList{"click:ebCB", "expect:AdvancedSettings/EB=0", "click:ebCB",
                       "expect:AdvancedSettings/EB=1", "nostatus"};
}

void AdvancedPageTest::editsAreStored()
{
    QFETCH(QStringList, script);
    TempSettings settings;
    PageDriver driver(new AdvancedPage);
    driver.run(script);
}

void AdvancedPageTest::everyControlIsNamedAndEveryCaptionFits()
{
    TempSettings settings;
    AdvancedPage page;
    // Shown first so that the widgets are laid out before their captions are measured.
    page.show();
    const QStringList unnamed = controlsWithoutAccessibleName(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    const QStringList clipped = clippedCaptions(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String(", "))));
    // The whole page must fit within 529 by 255 pixels.
    QVERIFY(page.width() <= 529 && page.height() <= 255);
}

// QTEST_MAIN gives the tests a widget application, which the page needs.
QTEST_MAIN(AdvancedPageTest)
#include "tst_advancedpage.moc"
