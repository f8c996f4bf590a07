/*
 * Tests the ban list on the Advanced page. Entries with quotes, semicolons, line breaks or control
 * characters are refused with one message box naming the reason. Plain entries are added and
 * stored at once in AdvancedSettings/BanIPList as a joined list, and duplicates and blanks are
 * kept as given. Enter adds only while the entry field has focus. Some tests build an AdvancedPage
 * alone inside TempSettings; others start the whole program through ShownProgram.
 * MessageBoxWatcher collects the boxes shown, and storedList reads back what the store holds.
 */
#include "ListTexts.h"
#include "MessageBoxWatcher.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "settings/BanIpList.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/store/SettingsStore.h"
#include "shell/TForm1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// "Add" on the Advanced page: what it takes into the banned list and what it refuses.
class BanIpListTest : public QObject
{
    Q_OBJECT
private slots:
    void addRefusesWhatWouldBreakTheBanLine_data();
    void addRefusesWhatWouldBreakTheBanLine();
    void addKeepsWhatTheListHolds();
    void enterAddsWhileTheWholeProgramRuns_data();
    void enterAddsWhileTheWholeProgramRuns();
    void removingTheOnlyEntryStoresAnEmptyList();
    void banFromElsewhereKeepsTheSelectionAndAFailedWriteIsShown();
};

namespace {
// A fresh store reads the file as it now stands, and the '<absent>' fallback tells a missing value
// from an empty one.
QString storedList()
{
    return SettingsStore().ReadValue(QStringLiteral("AdvancedSettings"), QStringLiteral("BanIPList"),
                                     QStringLiteral("<absent>"));
}

// The whole program started on the current settings, its Advanced page showing in the active
// main window.
struct ShownProgram
{
    // The program must be loaded before the widget pointers are looked up; if loading fails,
    // start() returns false and leaves them null.
    StartedProgram program;
    QWidget* page = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QListWidget* list = nullptr;

    bool start()
    {
        if (!program.waitUntilLoaded())
            return false;
        page = program.main()->advancedPage();
        auto* notebook = program.find<QTabWidget>(QStringLiteral("TabbedNotebook1"));
        // The page may sit deep inside a tab, so a tab counts if it is the page or one of its
        // ancestors, and that tab is made current so the field can become visible.
        for (int tab = 0; tab < notebook->count(); ++tab) {
            if (notebook->widget(tab)->isAncestorOf(page) || notebook->widget(tab) == page)
                notebook->setCurrentIndex(tab);
        }
        field = page->findChild<QLineEdit*>(QStringLiteral("AddBanEdit"));
        add = page->findChild<QPushButton*>(QStringLiteral("AddBan"));
        remove = page->findChild<QPushButton*>(QStringLiteral("Button4"));
        list = page->findChild<QListWidget*>(QStringLiteral("BanListBox"));
        // The window must be active for window-level key clicks to reach the focused widget;
        // start() succeeds only once it is active and the field shows.
        program.main()->activateWindow();
        return QTest::qWaitForWindowActive(program.main()) && field->isVisible();
    }
    // A key as the window system delivers it: to whatever has the focus, past every shortcut.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(program.main()->windowHandle(), key, modifiers);
    }
};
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
    const BanIpList& bans = *page.banList();
    page.show();
    MessageBoxWatcher boxes;
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("AddBanEdit"));
    auto* list = page.findChild<QListWidget*>(QStringLiteral("BanListBox"));
    field->setFocus();
    // Pasted, as an address copied from elsewhere would be.
    field->setText(entry);
    // Return with the focus in the field attempts the add.
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(reason) &&
                 boxes.texts().first().contains(QStringLiteral("1.2.3.4")),
             qPrintable(boxes.texts().first()));
    // A refused entry leaves the list and the store untouched, and the field keeps the text so it
    // can be corrected.
    QCOMPARE(list->count(), 0);
    QCOMPARE(storedList(), QStringLiteral("<absent>"));
    QCOMPARE(field->text(), entry);

    // A plain address is still taken.
    field->setText(QStringLiteral("1.2.3.4"));
    page.findChild<QPushButton*>(QStringLiteral("AddBan"))->click();
    QCOMPARE(bans.entries(), QStringList{"1.2.3.4"});
    QCOMPARE(storedList(), QStringLiteral("1.2.3.4"));
    // Still one box, so the accepted address raised none.
    QCOMPARE(boxes.texts().size(), 1);
}

void BanIpListTest::addKeepsWhatTheListHolds()
{
    TempSettings settings;
    AdvancedPage page;
    const BanIpList& bans = *page.banList();
    MessageBoxWatcher boxes;
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("AddBanEdit"));
    auto* add = page.findChild<QPushButton*>(QStringLiteral("AddBan"));
    // Twice the same address and one with a blank: the list keeps them as given.
    for (const QString& entry :
         {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1"), QStringLiteral("a b")}) {
        field->setText(entry);
        add->click();
    }
    QVERIFY(boxes.texts().isEmpty());
    // Nothing is de-duplicated or split at the blank; the blank item is quoted in the stored text
    // so it reads back as one entry.
    QCOMPARE(bans.entries(), (QStringList{"10.0.0.1", "10.0.0.1", "a b"}));
    QCOMPARE(storedList(), QStringLiteral("10.0.0.1,10.0.0.1,\"a b\""));
}

void BanIpListTest::enterAddsWhileTheWholeProgramRuns_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Both the main Return key and keypad Enter, which comes with KeypadModifier, must add.
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void BanIpListTest::enterAddsWhileTheWholeProgramRuns()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TempSettings settings;
    SettingsStore().WriteValue(QStringLiteral("ProgramSettings"), QStringLiteral("InstallDir"),
                               QStringLiteral("/opt/tarvo"));
    MessageBoxWatcher boxes;
    ShownProgram p;
    QVERIFY(p.start());
    // Boxes from start-up are dropped, so only those caused by the key presses are counted.
    boxes.clear();
    const auto enter = [&] { p.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };

    QTest::mouseClick(p.field, Qt::LeftButton);
    // QTRY waits for the focus, which arrives through the event loop after the click.
    QTRY_VERIFY(p.field->hasFocus());
    enter(); // empty field: nothing
    QCOMPARE(p.list->count(), 0);
    QCOMPARE(storedList(), QStringLiteral("<absent>"));

    for (const char* address : {"10.0.0.1", "10.0.0.2"}) {
        QTest::keyClicks(p.field, QLatin1String(address));
        // Typing enables Add; after Enter the field is empty, keeps the focus and Add is disabled
        // again, ready for the next address.
        QVERIFY(p.add->isEnabled());
        enter();
        QCOMPARE(p.field->text(), QString());
        QVERIFY(p.field->hasFocus());
        QVERIFY(!p.add->isEnabled());
    }
    QCOMPARE(p.list->count(), 2);
    QCOMPARE(storedList(), QStringLiteral("10.0.0.1,10.0.0.2"));

    // Elsewhere on the page Enter adds nothing, even with text left in the field.
    QTest::keyClicks(p.field, QStringLiteral("10.0.0.3"));
    // With the list focused, Enter must not add even though the field still holds text.
    p.list->setFocus();
    QTRY_VERIFY(p.list->hasFocus());
    enter();
    QCOMPARE(p.list->count(), 2);
    QCOMPARE(boxes.texts(), QStringList());
}

void BanIpListTest::removingTheOnlyEntryStoresAnEmptyList()
{
    TempSettings settings;
    SettingsStore store;
    store.WriteValue(QStringLiteral("ProgramSettings"), QStringLiteral("InstallDir"),
                     QStringLiteral("/opt/tarvo"));
    store.WriteValue(QStringLiteral("AdvancedSettings"), QStringLiteral("BanIPList"),
                     QStringLiteral("10.0.0.9"));
    {
        MessageBoxWatcher boxes;
        ShownProgram p;
        QVERIFY(p.start());
        QCOMPARE(p.list->count(), 1);
        // Clicking the item's centre selects it, so Remove has a row to act on.
        QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {},
                          p.list->visualItemRect(p.list->item(0)).center());
        QTest::mouseClick(p.remove, Qt::LeftButton);

        QCOMPARE(p.list->count(), 0);
        // Stored as an empty value, not left out: the list is known to be empty.
        QCOMPARE(storedList(), QString());
        // The removed address returns to the field with Add enabled and the focus there, so it can
        // be edited or added again.
        QCOMPARE(p.field->text(), QStringLiteral("10.0.0.9"));
        QVERIFY(p.add->isEnabled());
        QVERIFY(p.field->hasFocus());
        QCOMPARE(boxes.texts(), QStringList());
    }
    // The first program is destroyed at the closing brace, so this second start reads the empty
    // stored value afresh.
    ShownProgram again;
    QVERIFY(again.start());
    QCOMPARE(again.list->count(), 0);
}

void BanIpListTest::banFromElsewhereKeepsTheSelectionAndAFailedWriteIsShown()
{
    TempSettings settings;
    AdvancedPage page;
    BanIpList* bans = page.banList();
    auto* list = page.findChild<QListWidget*>(QStringLiteral("BanListBox"));
    MessageBoxWatcher boxes;
    const auto shown = [&] { return listTexts(list); };
    // append adds entries without the page's field; it updates both the shown list and the store.
    bans->append(QStringLiteral("10.0.0.1"));
    bans->append(QStringLiteral("10.0.0.2"));
    list->setCurrentRow(0);

    // The kicker bans while the administrator has an entry selected.
    bans->append(QStringLiteral("10.0.0.3"));
    QCOMPARE(shown(), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    // The selected row stays selected after an append from elsewhere.
    QVERIFY(list->item(0)->isSelected());
    QCOMPARE(storedList(), QStringLiteral("10.0.0.1,10.0.0.2,10.0.0.3"));

    // The settings file cannot be written: the ban stays listed and the reason is shown.
    QVERIFY(QFile::remove(settings.settingsFile()));
    QVERIFY(QDir().mkdir(settings.settingsFile()));
    bans->append(QStringLiteral("10.0.0.4"));
    // The failed write raises one box, yet the entry stays both in the list's entries and on
    // screen.
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(bans->entries().last(), QStringLiteral("10.0.0.4"));
    QCOMPARE(shown().last(), QStringLiteral("10.0.0.4"));
}

QTEST_MAIN(BanIpListTest)
#include "tst_baniplist.moc"
