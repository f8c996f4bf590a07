/*
 * Exercises ServerOutputWindow through its named child controls. Appended output keeps the view at
 * the end only while the reader is already there, and output and state are shown as plain text.
 * Find steps through matches, going back to the top once with a note and reporting a miss. Copy
 * takes the selection, or everything when nothing is selected. The state label follows setRunning,
 * and Stop emits stopRequested.
 */
#include "NamedControl.h"
#include "console/ServerOutputWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

class ServerOutputWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void followsTheEndUntilScrolledUp();
    void outputIsPlainText();
    void findGoesRoundOnce();
    void copiesSelectionOrAll();
    void stateAndStop();
};

void ServerOutputWindowTest::followsTheEndUntilScrolledUp()
{
    ServerOutputWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = control<QPlainTextEdit>(&window, QStringLiteral("OutputMemo"))->verticalScrollBar();
    // Two hundred lines are enough to give the shown window a scroll range, so following the end
    // can be observed.
    for (int i = 0; i < 200; ++i)
        window.appendOutput({QStringLiteral("line %1").arg(i)});
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    // Halfway up, neither appended output nor a notice may move the view.
    bar->setValue(bar->maximum() / 2);
    const int reading = bar->value();
    window.appendOutput({QStringLiteral("more"), QStringLiteral("and more")});
    window.appendNotice(QStringLiteral("The server ended with status 2."));
    QCOMPARE(bar->value(), reading);

    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    window.appendOutput({QStringLiteral("last")});
    QCOMPARE(bar->value(), bar->maximum());
    // The notice forms its own line, prefixed with "***", among the output.
    QVERIFY(window.outputText().endsWith(QStringLiteral("*** The server ended with status 2.\nlast")));
}

void ServerOutputWindowTest::outputIsPlainText()
{
    ServerOutputWindow window;
    // Markup, entities and doubled blanks must come back exactly as given.
    const QString hostile = QStringLiteral("<img src=\"/etc/passwd\"><b>bold</b> &amp;  two  blanks");
    window.appendOutput({hostile});
    QCOMPARE(window.outputText(), hostile);
    // The state label uses plain text, so the port text "<b>" is shown literally.
    window.setRunning(true, QStringLiteral("<b>27960</b>"));
    QCOMPARE(control<QLabel>(&window, QStringLiteral("StateLabel"))->textFormat(), Qt::PlainText);
}

void ServerOutputWindowTest::findGoesRoundOnce()
{
    ServerOutputWindow window;
    window.appendOutput({QStringLiteral("alpha"), QStringLiteral("Sarge joined"), QStringLiteral("beta"),
                         QStringLiteral("Sarge left")});
    QTest::keyClicks(control<QLineEdit>(&window, QStringLiteral("FindEdit")), QStringLiteral("Sarge"));
    // Return in the find field searches as the button does, starting from the top.
    QTest::keyClick(control<QLineEdit>(&window, QStringLiteral("FindEdit")), Qt::Key_Return);
    auto foundLine = [&] {
        return control<QPlainTextEdit>(&window, QStringLiteral("OutputMemo"))->textCursor().block().text();
    };
    QCOMPARE(foundLine(), QStringLiteral("Sarge joined"));
    control<QPushButton>(&window, QStringLiteral("FindButton"))->click();
    QCOMPARE(foundLine(), QStringLiteral("Sarge left"));
    QCOMPARE(control<QLabel>(&window, QStringLiteral("FindLabel"))->text(), QString());
    // The third search finds nothing further down, goes back to the top, and says so; the second
    // search left the label empty.
    control<QPushButton>(&window, QStringLiteral("FindButton"))->click();
    QCOMPARE(foundLine(), QStringLiteral("Sarge joined"));
    QCOMPARE(control<QLabel>(&window, QStringLiteral("FindLabel"))->text(),
             QStringLiteral("Searched from the top."));

    control<QLineEdit>(&window, QStringLiteral("FindEdit"))->setText(QStringLiteral("Major"));
    control<QPushButton>(&window, QStringLiteral("FindButton"))->click();
    // A miss reports itself and leaves the cursor on the last match.
    QCOMPARE(control<QLabel>(&window, QStringLiteral("FindLabel"))->text(), QStringLiteral("Not found."));
    QCOMPARE(foundLine(), QStringLiteral("Sarge joined"));
}

void ServerOutputWindowTest::copiesSelectionOrAll()
{
    ServerOutputWindow window;
    window.appendOutput({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    control<QPushButton>(&window, QStringLiteral("CopyButton"))->click();
    // With no selection the whole output is copied, lines joined by newlines with no trailing one.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond\nthird"));

    QTextCursor cursor = control<QPlainTextEdit>(&window, QStringLiteral("OutputMemo"))->textCursor();
    cursor.setPosition(0);
    // Positions 0 to 12 cover "first" (5), a newline (1) and "second" (6).
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    control<QPlainTextEdit>(&window, QStringLiteral("OutputMemo"))->setTextCursor(cursor);
    control<QPushButton>(&window, QStringLiteral("CopyButton"))->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond"));
}

void ServerOutputWindowTest::stateAndStop()
{
    ServerOutputWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Server Output"));
    QCOMPARE(control<QLabel>(&window, QStringLiteral("StateLabel"))->text(),
             QStringLiteral("No server is running."));
    QVERIFY(!control<QPushButton>(&window, QStringLiteral("StopButton"))->isEnabled());
    QSignalSpy stops(&window, &ServerOutputWindow::stopRequested);
    window.setRunning(true, QStringLiteral("27960"));
    QCOMPARE(control<QLabel>(&window, QStringLiteral("StateLabel"))->text(),
             QStringLiteral("The server is running on port 27960."));
    control<QPushButton>(&window, QStringLiteral("StopButton"))->click();
    // One click gives one stopRequested signal.
    QCOMPARE(stops.size(), 1);
    window.appendOutput({QStringLiteral("kept")});
    window.setRunning(false, QStringLiteral("27960"));
    QCOMPARE(control<QLabel>(&window, QStringLiteral("StateLabel"))->text(),
             QStringLiteral("No server is running."));
    // Output stays after the server is marked stopped.
    QCOMPARE(window.outputText(), QStringLiteral("kept"));
}

QTEST_MAIN(ServerOutputWindowTest)
#include "tst_serveroutputwindow.moc"
