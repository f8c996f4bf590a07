/*
 * Tests the remote access page. It checks the starting state of its RCON, user and button
 * controls, that RCON edits are stored under ServerSettings through PageDriver scripts, and that
 * every control is named and every caption fits.
 */
#include "settings/pages/RemoteAccessPage.h"

#include "../../support/PageChecks.h"
#include "../../support/PageDriver.h"
#include "../../support/TempSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class RemoteAccessPageTest : public QObject
{
    Q_OBJECT

private slots:
    void builtInValues();
    void editsAreStored_data();
    void editsAreStored();
    void everyControlIsNamedAndEveryCaptionFits();
};

void RemoteAccessPageTest::builtInValues()
{
    TempSettings settings;
    RemoteAccessPage page;
    QVERIFY(page.findChild<QCheckBox*>("AllowRCON_CB")->isChecked());
    // The caption is compared exactly, trailing blank included.
    QCOMPARE(page.findChild<QCheckBox*>("AllowRCON_CB")->text(), QStringLiteral("Allow RCON requests "));
    auto* remoteUsers = page.findChild<QCheckBox*>("TarvoClientCheckBox");
    // The remote users box starts unticked and disabled, as do the user name and password fields
    // and both buttons below.
    QVERIFY(!remoteUsers->isChecked() && !remoteUsers->isEnabled());
    auto* rcon = page.findChild<QLineEdit*>("RCONEdit");
    QCOMPARE(rcon->echoMode(), QLineEdit::Password);
    // The RCON password is masked and limited to 16 characters.
    QCOMPARE(rcon->maxLength(), 16);
    for (const char* name : {"UNEdit", "PWEdit"})
        QVERIFY(!page.findChild<QLineEdit*>(name)->isEnabled());
    QCOMPARE(page.findChild<QLineEdit*>("PWEdit")->echoMode(), QLineEdit::Password);
    for (const char* name : {"Button2", "Button8"})
        QVERIFY(!page.findChild<QPushButton*>(name)->isEnabled());
}

void RemoteAccessPageTest::editsAreStored_data()
{
    QTest::addColumn<QStringList>("script");
    // AllowRCON_CB starts ticked, so one click stores 0 and two clicks store 1.
    QTest::newRow("rcon refused") << QStringList{"click:AllowRCON_CB", "expect:ServerSettings/AllowRCon=0"};
    QTest::newRow("rcon allowed again")
        << QStringList{"click:AllowRCON_CB", "click:AllowRCON_CB", "expect:ServerSettings/AllowRCon=1"};
    QTest::newRow("rcon password") << QStringList{"focus:RCONEdit", "type:abc123",
                                                  "expect:ServerSettings/RConPW=abc123", "nostatus"};
    // 19 characters are typed, and the 16-character limit keeps only 0123456789abcdef.
    QTest::newRow("rcon password typed to its length") << QStringList{
        "focus:RCONEdit", "type:0123456789abcdefXYZ", "expect:ServerSettings/RConPW=0123456789abcdef"};
}

void RemoteAccessPageTest::editsAreStored()
{
    QFETCH(QStringList, script);
    TempSettings settings;
    PageDriver driver(new RemoteAccessPage);
    driver.run(script);
}

void RemoteAccessPageTest::everyControlIsNamedAndEveryCaptionFits()
{
    TempSettings settings;
    RemoteAccessPage page;
    // Shown first so that captions are measured on a laid-out page.
    page.show();
    const QStringList unnamed = controlsWithoutAccessibleName(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    const QStringList clipped = clippedCaptions(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String(", "))));
}

QTEST_MAIN(RemoteAccessPageTest)
#include "tst_remoteaccesspage.moc"
