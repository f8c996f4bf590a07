/*
 * Tests the spin field the way a user and a program use it. In the data-driven userInput test,
 * each row gives a range, a typing limit, a starting text and a list of actions. The test builds a
 * window with show, applies the settings, replays each action through perform, then checks the
 * text, the value and how many times changed fired. The other two tests check that setValue clips
 * into the range while setText keeps its text as given, and that changed fires only when the text
 * changes. show must run before perform, because keys go to whichever widget has focus.
 */
#include "widgets/SpinField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Drives a spin field the way a user does: keys go to the focused widget, arrows are clicked, and
// leaving the field moves the focus to a neighbour.
class SpinFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void userInput_data();
    void userInput();
    void programSetsValueClippedAndTextUnchecked_data();
    void programSetsValueClippedAndTextUnchecked();
    void changedFiresOnlyWhenTheTextChanges();

private:
    // top is the parent of both widgets through its layout, so they are deleted with it; show
    // fills in both pointers.
    struct Window
    {
        QWidget top;
        SpinField* field;
        QLineEdit* neighbour;
    };
    static void show(Window& window);
    static void perform(Window& window, const QString& action);
};

// A QVERIFY failure here marks the test failed but returns only from show, so the calling test
// goes on running.
void SpinFieldTest::show(Window& window)
{
    // Giving the layout top as its parent makes top the parent of every widget added to the
    // layout.
    auto* layout = new QVBoxLayout(&window.top);
    window.field = new SpinField;
    window.neighbour = new QLineEdit;
    layout->addWidget(window.field);
    layout->addWidget(window.neighbour);
    // The window must be active so that key events sent to the focused widget are delivered.
    window.top.show();
    window.top.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.top));
}

// Actions: "type:TEXT", "key:Up|Down|Enter|Backspace", "click:up|down", "selectall", "paste:TEXT",
// "leave" (focus moves away), "enter" (focus comes back).
void SpinFieldTest::perform(Window& window, const QString& action)
{
    // section with only a start index takes everything after the first colon, so "paste:1:2"
    // pastes "1:2"; verbs without a colon get an empty arg.
    const QString arg = action.section(QLatin1Char(':'), 1);
    const QString verb = action.section(QLatin1Char(':'), 0, 0);
    // Focus is read before the action, so in userInput typing and keys reach the field's line
    // edit.
    QWidget* focused = QApplication::focusWidget();
    if (verb == QLatin1String("type")) {
        QTest::keyClicks(focused, arg);
    } else if (verb == QLatin1String("key")) {
        static const QHash<QString, Qt::Key> keys{{"Up", Qt::Key_Up},
                                                  {"Down", Qt::Key_Down},
                                                  {"Enter", Qt::Key_Return},
                                                  {"Backspace", Qt::Key_Backspace}};
        QTest::keyClick(focused, keys.value(arg));
    } else if (verb == QLatin1String("click")) {
        // Any argument other than "up" clicks the down button.
        QTest::mouseClick(arg == QLatin1String("up") ? window.field->upButton() : window.field->downButton(),
                          Qt::LeftButton);
    } else if (verb == QLatin1String("selectall")) {
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    } else if (verb == QLatin1String("paste")) {
        // The clipboard is set before Ctrl+V, so the paste inserts arg; the system clipboard keeps
        // this text afterwards.
        QApplication::clipboard()->setText(arg);
        QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
    } else if (verb == QLatin1String("leave")) {
        window.neighbour->setFocus();
    } else if (verb == QLatin1String("enter")) {
        window.field->setFocus();
    } else {
        // QFAIL returns only from perform; the action loop in userInput continues.
        QFAIL(qPrintable("unknown action " + action));
    }
}

// A range of 0 to 0 means no range and a limit of 0 means no typing limit, as the row names show;
// changes counts only signals fired during the actions.
void SpinFieldTest::userInput_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changes");

    // The separator comes from the current locale, so the rows match the locale the test runs in.
    const QString dec = QLocale().decimalPoint();

    // Typing is limited to digits, signs and the decimal separator; nothing is clipped while typing.
    QTest::newRow("digits and signs typed")
        << 0 << 0 << 0 << "" << QStringList{"type:-12+3"} << "-12+3" << 0 << 5;
    // Each accepted key fires changed once: "1a b2" keeps "1" and "2", giving two changes.
    QTest::newRow("letters and blanks refused")
        << 0 << 0 << 0 << "" << QStringList{"type:1a b2"} << "12" << 12 << 2;
    QTest::newRow("Enter refused") << 0 << 999 << 0 << "" << QStringList{"type:5", "key:Enter"} << "5" << 5
                                   << 1;
    // Typing 1 replaces the selected "56" (one change), then the separator and 5 add two more;
    // "1.5" is not an integer, so the value reads as the minimum, 16.
    QTest::newRow("decimal separator typed, value is minimum")
        << 16 << 1024 << 4 << "56" << QStringList{"selectall", "type:1" + dec + "5"} << "1" + dec + "5" << 16
        << 3;
    QTest::newRow("cleared field reads as minimum")
        << 16 << 1024 << 4 << "56" << QStringList{"key:Backspace", "key:Backspace"} << "" << 16 << 2;
    // 8 is below the minimum of 16, but while the field has focus the value stays 8, unclipped.
    QTest::newRow("typed value beyond range kept while focused")
        << 16 << 1024 << 4 << "" << QStringList{"type:8"} << "8" << 8 << 1;
    // The six typed characters give six changes; with no range, leaving changes nothing.
    QTest::newRow("negative typed without range")
        << 0 << 0 << 0 << "0" << QStringList{"selectall", "type:-99999", "leave"} << "-99999" << -99999 << 6;
    QTest::newRow("backspace edits") << 0 << 0 << 0 << "123" << QStringList{"key:Backspace"} << "12" << 12
                                     << 1;

    // Leaving the field clips an out-of-range value to the nearer bound.
    QTest::newRow("leave clips low") << 16 << 1024 << 4 << "56"
                                     << QStringList{"key:Backspace", "key:Backspace", "type:8", "leave"}
                                     << "16" << 16 << 4;
    // Typing "2000" fires four changes, and leaving rewrites the text to "1024" for a fifth.
    QTest::newRow("leave clips high")
        << 16 << 1024 << 4 << "" << QStringList{"type:2000", "leave"} << "1024" << 1024 << 5;
    // Clearing is one change; leaving keeps the empty text, and the value still reads as 16.
    QTest::newRow("leave keeps empty text")
        << 16 << 1024 << 4 << "56" << QStringList{"selectall", "key:Backspace", "leave"} << "" << 16 << 1;
    QTest::newRow("leave keeps value in range")
        << 16 << 1024 << 4 << "" << QStringList{"type:100", "leave", "enter"} << "100" << 100 << 3;

    // Arrow keys and buttons step by one and clip into the range.
    QTest::newRow("Up key") << 0 << 999 << 3 << "20" << QStringList{"key:Up"} << "21" << 21 << 1;
    // 20 goes to 19 and then 18, one change per step.
    QTest::newRow("Down key") << 0 << 999 << 3 << "20" << QStringList{"key:Down", "key:Down"} << "18" << 18
                              << 2;
    QTest::newRow("up button") << 0 << 5 << 0 << "4" << QStringList{"click:up"} << "5" << 5 << 1;
    // A step that is blocked at a bound leaves the text as it is and fires nothing.
    QTest::newRow("up button at maximum") << 0 << 5 << 0 << "5" << QStringList{"click:up"} << "5" << 5 << 0;
    QTest::newRow("down button at minimum")
        << 0 << 5 << 0 << "0" << QStringList{"click:down"} << "0" << 0 << 0;
    // The button clips the typed 2000 to 1024 instead of stepping to 2001.
    QTest::newRow("arrow clips typed text beyond range")
        << 16 << 1024 << 4 << "" << QStringList{"type:2000", "click:up"} << "1024" << 1024 << 5;
    // Empty text counts as the minimum, 16, so Up gives 17.
    QTest::newRow("arrow on empty text starts from minimum")
        << 16 << 1024 << 4 << "" << QStringList{"key:Up"} << "17" << 17 << 1;
    QTest::newRow("down without range goes negative")
        << 0 << 0 << 0 << "0" << QStringList{"click:down"} << "-1" << -1 << 1;
    // Stepping up from the largest int leaves the text unchanged and fires no signal.
    QTest::newRow("up at the integer limit stays")
        << 0 << 0 << 0 << "2147483647" << QStringList{"key:Up"} << "2147483647" << 2147483647 << 0;

    // The typing limit.
    QTest::newRow("typing stops at length limit")
        << 0 << 0 << 4 << "" << QStringList{"type:123456"} << "1234" << 1234 << 4;
    // With all four characters selected, typing 9 replaces them instead of being blocked by the
    // limit.
    QTest::newRow("selection replaced within limit")
        << 0 << 0 << 4 << "1234" << QStringList{"selectall", "type:9"} << "9" << 9 << 1;
    QTest::newRow("paste of digits") << 0 << 0 << 0 << "" << QStringList{"paste:42"} << "42" << 42 << 1;
    // Unlike typing, a paste containing any refused character is rejected whole, not filtered down
    // to "1".
    QTest::newRow("paste with letters refused")
        << 0 << 0 << 0 << "7" << QStringList{"paste:1x"} << "7" << 7 << 0;
    // Five digits exceed the limit of 3, so nothing is pasted; empty text reads as the minimum, 0.
    QTest::newRow("paste beyond limit refused")
        << 0 << 0 << 3 << "" << QStringList{"paste:12345"} << "" << 0 << 0;
}

void SpinFieldTest::userInput()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, maxLength);
    QFETCH(QString, start);
    QFETCH(QStringList, actions);

    Window window;
    show(window);
    SpinField* field = window.field;
    field->setMinimum(minimum);
    field->setMaximum(maximum);
    // Range and limit are set before the starting text, and the spy is created afterwards, so the
    // starting text does not count as a change.
    field->setMaxLength(maxLength);
    field->setText(start);
    field->setFocus();
    QVERIFY(field->lineEdit()->hasFocus());
    // Putting the cursor at the end without a selection makes Backspace delete the last character
    // and typing append.
    field->lineEdit()->end(false);

    QSignalSpy changed(field, &SpinField::changed);
    for (const QString& action : actions)
        perform(window, action);

    QTEST(field->text(), "text");
    QTEST(field->value(), "value");
    QTEST(int(changed.count()), "changes");
}

// This test shows no window and uses only setters; setText must keep its text even when it is out
// of range or too long.
void SpinFieldTest::programSetsValueClippedAndTextUnchecked_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("setText");
    QTest::addColumn<int>("setValue");
    QTest::addColumn<QString>("textAfterSetText");
    QTest::addColumn<QString>("textAfterSetValue");

    // 5000 set into the range 16 to 1024 becomes "1024", while the earlier setText("56") stays as
    // given.
    QTest::newRow("value clipped high") << 16 << 1024 << 4 << "56" << 5000 << "56"
                                        << "1024";
    QTest::newRow("value clipped low") << 1 << 9999 << 4 << "15" << -3 << "15"
                                       << "1";
    QTest::newRow("no range keeps any value") << 0 << 0 << 0 << "0" << -40 << "0"
                                              << "-40";
    QTest::newRow("setText beyond limit not cut") << 0 << 99 << 2 << "12345" << 7 << "12345"
                                                  << "7";
    QTest::newRow("setText out of range not clipped") << 0 << 5 << 0 << "42" << 3 << "42"
                                                      << "3";
}

void SpinFieldTest::programSetsValueClippedAndTextUnchecked()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, maxLength);
    QFETCH(QString, setText);
    QFETCH(int, setValue);

    SpinField field;
    field.setMinimum(minimum);
    field.setMaximum(maximum);
    field.setMaxLength(maxLength);
    field.setText(setText);
    QTEST(field.text(), "textAfterSetText");
    field.setValue(setValue);
    QTEST(field.text(), "textAfterSetValue");
}

// Setting 32 twice fires once, and setText("32") matches the current text so it fires nothing;
// "032" differs as text and fires, although the value is still 32.
void SpinFieldTest::changedFiresOnlyWhenTheTextChanges()
{
    SpinField field;
    field.setRange(0, 999);
    QSignalSpy changed(&field, &SpinField::changed);
    field.setValue(32);
    field.setValue(32);
    field.setText(QStringLiteral("32"));
    QCOMPARE(changed.count(), 1);
    field.setText(QStringLiteral("032"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(field.value(), 32);
}

// QTEST_MAIN creates the QApplication the widgets need; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(SpinFieldTest)
#include "tst_spinfield.moc"
