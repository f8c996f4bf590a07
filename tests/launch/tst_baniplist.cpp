/*
 * Drives the Add control of the Advanced page through a BanIpList attached to it, with temporary
 * settings and a message box watcher. The first test pastes an address carrying a quote,
 * semicolon, line break or tab and presses Return. It expects one box naming the reason and the
 * address, while the list, the stored value and the field stay as they were. A plain address added
 * afterwards goes in without another box. The second test adds entries by the button and checks
 * how the list and its stored form keep them.
 */
#include "MessageBoxWatcher.h"
#include "TempSettings.h"

#include "launch/BanIpList.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/store/SettingsStore.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// "Add" on the Advanced page: what it takes into the banned list and what it refuses.
class BanIpListTest : public QObject
{
    Q_OBJECT
private slots:
    void addRefusesWhatWouldBreakTheBanLine_data();
    void addRefusesWhatWouldBreakTheBanLine();
    void addKeepsWhatTheListHolds();
};

namespace {
// Reads the stored ban list, or <absent> when nothing has been written to it.
QString storedList()
{
    return SettingsStore().ReadValue(QStringLiteral("AdvancedSettings"), QStringLiteral("BanIPList"),
                                     QStringLiteral("<absent>"));
}
} // namespace

void BanIpListTest::addRefusesWhatWouldBreakTheBanLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");
    QTest::newRow("forged address") << QStringLiteral("1.2.3.4\";rconpassword\"pwn")
                                    << QStringLiteral("quote");
    QTest::newRow("semicolon") << QStringLiteral("1.2.3.4;quit") << QStringLiteral("semicolon");
    QTest::newRow("line break") << QStringLiteral("1.2.3.4\nquit") << QStringLiteral("line break");
    QTest::newRow("tab") << QStringLiteral("1.2.3.4\t") << QStringLiteral("control character");
}

void BanIpListTest::addRefusesWhatWouldBreakTheBanLine()
{
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    TempSettings settings;
    AdvancedPage page;
    BanIpList bans(&page);
    page.show();
    MessageBoxWatcher boxes;
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("AddBanEdit"));
    auto* list = page.findChild<QListWidget*>(QStringLiteral("BanListBox"));
    field->setFocus();
    // Pasted, as an address copied from elsewhere would be.
    field->setText(entry);
    // Return in the field starts the same add as the AddBan button used below.
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(reason) &&
                 boxes.texts().first().contains(QStringLiteral("1.2.3.4")),
             qPrintable(boxes.texts().first()));
    // A refused entry reaches neither the list nor the settings store.
    QCOMPARE(list->count(), 0);
    QCOMPARE(storedList(), QStringLiteral("<absent>"));
    // The refused text stays in the field.
    QCOMPARE(field->text(), entry);

    // A plain address is still taken.
    field->setText(QStringLiteral("1.2.3.4"));
    page.findChild<QPushButton*>(QStringLiteral("AddBan"))->click();
    QCOMPARE(bans.entries(), QStringList{"1.2.3.4"});
    QCOMPARE(storedList(), QStringLiteral("1.2.3.4"));
    // Still one box: adding the plain address raised no new one.
    QCOMPARE(boxes.texts().size(), 1);
}

void BanIpListTest::addKeepsWhatTheListHolds()
{
    TempSettings settings;
    AdvancedPage page;
    BanIpList bans(&page);
    MessageBoxWatcher boxes;
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("AddBanEdit"));
    auto* add = page.findChild<QPushButton*>(QStringLiteral("AddBan"));
    // Twice the same address and one with a blank: the list keeps them as given.
    for (const QString& entry :
         {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1"), QStringLiteral("a b")}) {
        field->setText(entry);
        add->click();
    }
    // None of the three entries is refused, so no box appears.
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(bans.entries(), (QStringList{"10.0.0.1", "10.0.0.1", "a b"}));
    // Stored comma-separated in the order added. The entry holding a blank is put between quotes.
    QCOMPARE(storedList(), QStringLiteral("10.0.0.1,10.0.0.1,\"a b\""));
}

QTEST_MAIN(BanIpListTest)
#include "tst_baniplist.moc"
