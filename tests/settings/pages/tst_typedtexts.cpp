/*
 * Puts each text field that feeds the server script or its command line through typed or pasted
 * input it must refuse. fieldNamed builds the page that holds a field and finds the field on it.
 * The data function makes one row per field and kind of refusal. The test types a baseline "ok",
 * then the refused input, and checks four things: exactly one message box names the setting and
 * the reason, the field still shows "ok", the stored value is still "ok", and text set by the
 * program passes with no box.
 */
#include "settings/pages/AdvancedPage.h"
#include "settings/pages/RemoteAccessPage.h"
#include "settings/pages/StartupPage.h"
#include "settings/store/SettingsStore.h"

#include "../../support/MessageBoxWatcher.h"
#include "../../support/TempSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The fields whose text goes into the server script or its command line refuse, while the user
// types or pastes, what the server could not read back as typed.
class TypedTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedWhereTyped_data();
    void refusedWhereTyped();
};

namespace {

// Keeps the page alive for as long as the edit is used: edit points to a child of page, so it
// becomes invalid once page is destroyed.
struct Field
{
    std::unique_ptr<QWidget> page;
    QLineEdit* edit = nullptr;
};

// SrvPWEdit is looked up on AdvancedPage, RCONEdit on RemoteAccessPage, and every other name on
// StartupPage.
Field fieldNamed(const QString& name)
{
    Field f;
    if (name == QLatin1String("SrvPWEdit"))
        f.page = std::make_unique<AdvancedPage>();
    else if (name == QLatin1String("RCONEdit"))
        f.page = std::make_unique<RemoteAccessPage>();
    else
        f.page = std::make_unique<StartupPage>();
    // GameDirCombo is a combo box, so the test works on the line edit inside it rather than on a
    // QLineEdit child of that name.
    if (name == QLatin1String("GameDirCombo"))
        f.edit = f.page->findChild<QComboBox*>(name)->lineEdit();
    else
        f.edit = f.page->findChild<QLineEdit*>(name);
    return f;
}

} // namespace

void TypedTextsTest::refusedWhereTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("section"); // where the field stores its text; empty: not stored
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("typed");  // typed key by key after "ok"
    QTest::addColumn<QString>("pasted"); // pasted after that
    QTest::addColumn<QString>("reason");

    // Each of these five fields gets the same three rows below: a typed double quote, a pasted
    // line break and a pasted control character.
    const struct
    {
        const char *field, *section, *key, *setting;
    } fields[] = {{"ServerNameEdit", "ServerSettings", "ServerName", "Server Name"},
                  {"MotdEdit", "ServerSettings", "MOTD", "Msg of The Day"},
                  {"SrvPWEdit", "AdvancedSettings", "Password", "Password"},
                  {"RCONEdit", "ServerSettings", "RConPW", "RCON Password"},
                  {"GameDirCombo", "", "", "Game Directory"}};
    for (const auto& f : fields) {
        // The row name starts with the field's object name, for example "MotdEdit quote typed".
        QTest::addRow("%s quote typed", f.field)
            << f.field << f.section << f.key << f.setting << "\"" << QString() << "double quote";
        QTest::addRow("%s line break pasted", f.field)
            << f.field << f.section << f.key << f.setting << QString() << "a\nquit"
            << "line break";
        QTest::addRow("%s control character pasted", f.field)
            << f.field << f.section << f.key << f.setting << QString() << QString(QChar(0x1b))
            << "control character";
    }
    // The rows below apply to only one field each: RCON password refuses a blank and "//", game
    // directory refuses a blank and "+".
    QTest::newRow("rcon password blank typed") << "RCONEdit"
                                               << "ServerSettings"
                                               << "RConPW"
                                               << "RCON Password"
                                               << " " << QString() << "blank";
    QTest::newRow("rcon password comment pasted") << "RCONEdit"
                                                  << "ServerSettings"
                                                  << "RConPW"
                                                  << "RCON Password" << QString() << "//x"
                                                  << "//";
    QTest::newRow("game directory blank typed") << "GameDirCombo"
                                                << ""
                                                << ""
                                                << "Game Directory"
                                                << " " << QString() << "blank";
    QTest::newRow("game directory plus typed") << "GameDirCombo"
                                               << ""
                                               << ""
                                               << "Game Directory"
                                               << "+" << QString() << "plus";
}

void TypedTextsTest::refusedWhereTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, setting);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, reason);
    // Both guards are declared before the page is built, so they are in place before any field can
    // store text or show a box.
    TempSettings settings;
    MessageBoxWatcher boxes;
    Field f = fieldNamed(field);
    f.page->show();
    f.edit->setFocus();
    // Clearing first and checking "ok" gives a known text that the refused input must leave
    // untouched.
    f.edit->clear();
    QTest::keyClicks(f.edit, QStringLiteral("ok"));
    QCOMPARE(f.edit->text(), QStringLiteral("ok"));

    if (!typed.isEmpty())
        QTest::keyClicks(f.edit, typed);
    if (!pasted.isEmpty()) {
        // Pasting goes through the real clipboard, so a rule that only checks key presses would
        // not catch these rows.
        QApplication::clipboard()->setText(pasted);
        f.edit->paste();
    }

    // Waits for the first box and then requires that exactly one appeared, so one refusal must not
    // raise two boxes.
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.texts().size(), 1);
    const QString box = boxes.texts().first();
    // On failure the box text itself is printed.
    QVERIFY2(box.contains(setting) && box.contains(reason), qPrintable(box));
    QCOMPARE(f.edit->text(), QStringLiteral("ok"));
    // Rows with an empty section stand for a field that is not stored, so no stored value is
    // checked for them.
    if (!section.isEmpty())
        QCOMPARE(SettingsStore().ReadValue(section, key, QString()), QStringLiteral("ok"));

    // Typing goes on as before.
    QTest::keyClicks(f.edit, QStringLiteral("-2"));
    QCOMPARE(f.edit->text(), QStringLiteral("ok-2"));

    // A text the program puts there (a stored one, loaded) is taken as it is, without a box: the
    // launch refuses it later.
    boxes.clear();
    f.edit->setText(QStringLiteral("loaded\"value"));
    // The short wait gives a box time to appear, so the empty list below means none was shown, not
    // merely none yet.
    QTest::qWait(50);
    QCOMPARE(f.edit->text(), QStringLiteral("loaded\"value"));
    QVERIFY(boxes.texts().isEmpty());
}

// Creates the QApplication these widgets need and runs every row.
QTEST_MAIN(TypedTextsTest)
#include "tst_typedtexts.moc"
