#include "console/EnhancedConsolePage.h"

#include "StandInConsole.h"
#include "TmuxTestServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

namespace {

const QString kWaiting = QStringLiteral("Waiting for Quake III Dedicated Console to Spawn...");
const QStringList kFoundLog = {kWaiting, QStringLiteral("Q3 Dedicated Server Found!"),
                               QStringLiteral("Server is Ready")};
// The {ENTER} that ends the greeting reaches the console as a carriage return.
const QByteArray kGreetingTyped = "echo Tarvo Interface Complete!\r";

// The page's controls, found by the names the program gives them.
struct Controls
{
    // Each control is looked up by object name; a missing one stays null, and complete() reports
    // whether all of them were found.
    explicit Controls(const QWidget& page)
        : EnhConGBox(page.findChild<QGroupBox*>("EnhConGBox")),
          enhConsole(page.findChild<QPlainTextEdit*>("enhConsole")),
          CmdBox(page.findChild<QComboBox*>("CmdBox")), OnBox(page.findChild<QCheckBox*>("OnBox")),
          OffBox(page.findChild<QCheckBox*>("OffBox")), ValueEdit(page.findChild<QLineEdit*>("ValueEdit")),
          SendButton(page.findChild<QPushButton*>("SendButton")),
          MapBox(page.findChild<QComboBox*>("MapBox")), MapButton(page.findChild<QPushButton*>("MapButton"))
    {}
    bool complete() const
    {
        return EnhConGBox && enhConsole && CmdBox && OnBox && OffBox && ValueEdit && SendButton && MapBox &&
               MapButton;
    }

    QGroupBox* EnhConGBox;
    QPlainTextEdit* enhConsole;
    QComboBox* CmdBox;
    QCheckBox* OnBox;
    QCheckBox* OffBox;
    QLineEdit* ValueEdit;
    QPushButton* SendButton;
    QComboBox* MapBox;
    QPushButton* MapButton;
};

// The log is split on newlines, so a one-line log gives one element. This is how the exact lines
// are compared.
QStringList logLines(const EnhancedConsolePage& page)
{
    return Controls(page).enhConsole->toPlainText().split(QLatin1Char('\n'));
}

// The click goes to the centre of the indicator rectangle that the style reports, so it lands
// where the box toggles whatever the style or the label width.
void clickCheckBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// Select-all and Delete clear the field, then keyClicks delivers the text as user keystrokes, so
// the edit signals and any checks on typing run the same way they would for a user.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

class EnhancedConsolePageTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWaiting();
    void greetsTheFirstConsoleOnce();
    void sendCommandTypesAndConfirms_data();
    void sendCommandTypesAndConfirms();
    void goTypesTheMap_data();
    void goTypesTheMap();
    void enterClicksSendCommand();
    void reportsWhatWasNotTyped();

private:
    // A page (the real tmux finder and player) on a tmux server of the test's own.
    EnhancedConsolePage& makePage();
    // Starts the stand-in console and waits until the page found it and greeted it.
    bool reachFoundState();
    // What the console received since the greeting.
    QByteArray typedSinceGreeting() const { return m_console->received().mid(m_greetingSize); }

    std::unique_ptr<TmuxTestServer> m_tmux;
    std::unique_ptr<StandInConsole> m_console;
    std::unique_ptr<EnhancedConsolePage> m_page;
    // Number of bytes the console had received once the greeting was complete. For the greeting
    // here that is 31.
    qsizetype m_greetingSize = 0;
};

void EnhancedConsolePageTest::init()
{
    m_tmux = std::make_unique<TmuxTestServer>();
    // A failed QVERIFY in init fails the test before it runs.
    QVERIFY(m_tmux->isValid());
    m_console = std::make_unique<StandInConsole>(*m_tmux);
}

void EnhancedConsolePageTest::cleanup()
{
    m_page.reset();
    m_console.reset();
    m_tmux.reset();
}

EnhancedConsolePage& EnhancedConsolePageTest::makePage()
{
    // The default constructor, which uses the real finder and player.
    m_page = std::make_unique<EnhancedConsolePage>();
    // Ticks come faster than the program's second so the tests do not idle; the rest is unchanged.
    m_page->lookforServerTimer()->setInterval(50);
    return *m_page;
}

bool EnhancedConsolePageTest::reachFoundState()
{
    // Each step returns false on failure, and the caller wraps the whole call in QVERIFY.
    if (!m_console->start())
        return false;
    // A page made earlier by the test is kept, so its ticks can be watched before the console
    // starts.
    if (!m_page)
        makePage();
    if (!QTest::qWaitFor([this] { return m_page->serverFound(); }, 10000))
        return false;
    if (!m_console->waitForTail(kGreetingTyped))
        return false;
    // The console receiving the greeting does not mean the page has finished typing. Waiting for
    // both keeps greeting bytes out of every later comparison and keeps the first command from
    // being dropped.
    if (!QTest::qWaitFor([this] { return !m_page->isTyping(); }, 10000))
        return false;
    m_greetingSize = m_console->received().size();
    return true;
}

void EnhancedConsolePageTest::startsWaiting()
{
    EnhancedConsolePage& page = makePage();
    const Controls controls(page);
    QVERIFY(controls.complete());
    const Controls* ui = &controls;
    QCOMPARE(ui->EnhConGBox->title(), QStringLiteral(" Enhanced Console "));
    QVERIFY(ui->enhConsole->isReadOnly());
    QCOMPARE(ui->enhConsole->palette().color(QPalette::Base), QColor(0, 0, 160));
    QCOMPARE(ui->enhConsole->palette().color(QPalette::Text), QColor(Qt::yellow));
    QCOMPARE(ui->CmdBox->currentText(), QStringLiteral("Server Commands"));
    // The editable combo shows "Server Commands" while no item is current, so the index is -1.
    QCOMPARE(ui->CmdBox->currentIndex(), -1);
    QStringList commands;
    for (int i = 0; i < ui->CmdBox->count(); ++i)
        commands << ui->CmdBox->itemText(i);
    QCOMPARE(commands, QStringList({"Kick", "Map", "Fraglimit", "Timelimit", "cmdlist", "cvarlist", "Quit"}));
    QVERIFY(!ui->OnBox->isChecked() && !ui->OffBox->isChecked());
    QVERIFY(ui->ValueEdit->text().isEmpty());
    QCOMPARE(ui->MapBox->currentText(), QStringLiteral("Select a Map"));
    // 31 map entries with 17 visible at once; the last entry is an empty string.
    QCOMPARE(ui->MapBox->maxVisibleItems(), 17);
    QCOMPARE(ui->MapBox->count(), 31);
    QCOMPARE(ui->MapBox->itemText(0), QStringLiteral("q3ctf1"));
    QCOMPARE(ui->MapBox->itemText(4), QStringLiteral("q3dm1"));
    QCOMPARE(ui->MapBox->itemText(22), QStringLiteral("q3dm19"));
    QCOMPARE(ui->MapBox->itemText(29), QStringLiteral("q3tourney7"));
    QCOMPARE(ui->MapBox->itemText(30), QString());
    // The Go button stays enabled while waiting, even though the map box is disabled.
    QVERIFY(ui->MapButton->isEnabled());

    // With no server the timer keeps looking and the page stays as it began.
    QSignalSpy ticks(page.lookforServerTimer(), &QTimer::timeout);
    // At least five ticks at 50 ms apart, with the page unchanged after all of them.
    QVERIFY(QTest::qWaitFor([&] { return ticks.count() >= 5; }, 10000));
    QVERIFY(page.lookforServerTimer()->isActive());
    QCOMPARE(page.lookforServerTimer()->interval(), 50);
    QCOMPARE(logLines(page), QStringList{kWaiting});
    QVERIFY(!ui->SendButton->isEnabled());
    QVERIFY(!ui->MapBox->isEnabled());
    QVERIFY(!page.serverFound());
}

void EnhancedConsolePageTest::greetsTheFirstConsoleOnce()
{
    EnhancedConsolePage& page = makePage();
    QSignalSpy ticks(page.lookforServerTimer(), &QTimer::timeout);
    // Two ticks pass before the console starts, so the page finds a console that appears after it
    // began looking.
    QVERIFY(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 10000));
    QVERIFY(reachFoundState());
    // The whole stream equals one greeting, so the greeting was typed exactly once.
    QCOMPARE(m_console->received(), kGreetingTyped);
    QCOMPARE(logLines(page), kFoundLog);
    QVERIFY(!page.lookforServerTimer()->isActive());
    const Controls controls(page);
    QVERIFY(controls.SendButton->isEnabled());
    QVERIFY(controls.MapBox->isEnabled());

    // A server that ends and another that starts get no second greeting; commands go to the new one.
    m_console->stop();
    QVERIFY(m_console->start());
    QTest::mouseClick(controls.MapButton, Qt::LeftButton);
    QVERIFY(m_console->waitForTail("map Select a Map\r"));
    QCOMPARE(m_console->received(), QByteArray("map Select a Map\r"));
    QCOMPARE(logLines(page), kFoundLog + QStringList{"Map changed to: Select a Map"});
}

void EnhancedConsolePageTest::sendCommandTypesAndConfirms_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("off");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("confirmation"); // null: no line

    QTest::newRow("kick") << "Kick"
                          << "Sarge" << false << false << QByteArray("Kick Sarge\r")
                          << "Kick request sent for user \"Sarge\"";
    QTest::newRow("kick in small letters, coloured name")
        << "kick"
        << "^1Evil^7Guy" << false << false << QByteArray("kick ^1Evil^7Guy\r")
        << "Kick request sent for user \"^1Evil^7Guy\"";
    QTest::newRow("fraglimit") << "Fraglimit"
                               << "30" << false << false << QByteArray("Fraglimit 30\r")
                               << "Fraglimit has changed to 30.";
    // On replaces the value with 1 in what is typed, but the confirmation still quotes the empty
    // field.
    QTest::newRow("on with empty value")
        << "Fraglimit"
        << "" << true << false << QByteArray("Fraglimit 1\r") << "Fraglimit has changed to .";
    // With both boxes checked, 0 is typed, while the confirmation still says 20.
    QTest::newRow("off wins over on")
        << "Timelimit"
        << "20" << true << true << QByteArray("Timelimit 0\r") << "Timelimit has changed to 20.";
    QTest::newRow("off alone") << "sv_pure"
                               << "" << false << true << QByteArray("sv_pure 0\r")
                               << "sv_pure has changed to .";
    // A ban command in any case is typed but writes no confirmation line.
    QTest::newRow("ban in capitals") << "G_BANIPS"
                                     << "10.0.0.1" << false << false << QByteArray("G_BANIPS 10.0.0.1\r")
                                     << QString();
    QTest::newRow("ban in mixed case") << "g_BanIps"
                                       << "" << false << false << QByteArray("g_BanIps \r") << QString();
    // An empty value still leaves the blank between command and value.
    QTest::newRow("empty value ends in a blank")
        << "cmdlist"
        << "" << false << false << QByteArray("cmdlist \r") << "cmdlist has changed to .";
    // The value is typed character by character, so braces, @, ~ and the semicolon reach the
    // console as written.
    QTest::newRow("syntax characters typed as written")
        << "say"
        << "@~{ENTER}{}; quit" << false << false << QByteArray("say @~{ENTER}{}; quit\r")
        << "say has changed to @~{ENTER}{}; quit.";
}

void EnhancedConsolePageTest::sendCommandTypesAndConfirms()
{
    QFETCH(QString, command);
    QFETCH(QString, value);
    QFETCH(bool, on);
    QFETCH(bool, off);
    QFETCH(QByteArray, typed);
    QFETCH(QString, confirmation);
    QVERIFY(reachFoundState());
    const Controls controls(*m_page);
    const Controls* ui = &controls;

    typeInto(ui->CmdBox->lineEdit(), command);
    typeInto(ui->ValueEdit, value);
    if (on)
        clickCheckBox(ui->OnBox);
    if (off)
        clickCheckBox(ui->OffBox);
    // Confirms the clicks actually landed on the indicators.
    QCOMPARE(ui->OnBox->isChecked(), on);
    QCOMPARE(ui->OffBox->isChecked(), off);
    QTest::mouseClick(ui->SendButton, Qt::LeftButton);

    const QStringList expectedLog = confirmation.isNull() ? kFoundLog : kFoundLog + QStringList{confirmation};
    // The log is checked right after the click, before typing finishes, because the confirmation
    // is written at once.
    QCOMPARE(logLines(*m_page), expectedLog);
    QVERIFY(m_console->waitForTail(typed));
    QCOMPARE(typedSinceGreeting(), typed);
}

void EnhancedConsolePageTest::goTypesTheMap_data()
{
    QTest::addColumn<int>("pick"); // index to pick from the list, or -1 to type `text`
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("confirmation");

    // An untouched box types its shown text "Select a Map" as the map name.
    QTest::newRow("untouched") << -1 << QString() << QByteArray("map Select a Map\r")
                               << "Map changed to: Select a Map";
    QTest::newRow("picked") << 20 << QString() << QByteArray("map q3dm17\r") << "Map changed to: q3dm17";
    // Index 30 is the empty entry, so "map " is followed by the carriage return alone.
    QTest::newRow("picked empty entry") << 30 << QString() << QByteArray("map \r") << "Map changed to: ";
    QTest::newRow("typed") << -1 << "oa_dm1" << QByteArray("map oa_dm1\r") << "Map changed to: oa_dm1";
    QTest::newRow("none") << -1 << "<none>" << QByteArray("map <none>\r") << QString();
    QTest::newRow("syntax characters")
        << -1 << "^1{x}~" << QByteArray("map ^1{x}~\r") << "Map changed to: ^1{x}~";
}

void EnhancedConsolePageTest::goTypesTheMap()
{
    QFETCH(int, pick);
    QFETCH(QString, text);
    QFETCH(QByteArray, typed);
    QFETCH(QString, confirmation);
    QVERIFY(reachFoundState());
    const Controls controls(*m_page);
    const Controls* ui = &controls;

    if (pick >= 0)
        ui->MapBox->setCurrentIndex(pick);
    else if (!text.isNull())
        typeInto(ui->MapBox->lineEdit(), text);
    QTest::mouseClick(ui->MapButton, Qt::LeftButton);

    const QStringList expectedLog = confirmation.isNull() ? kFoundLog : kFoundLog + QStringList{confirmation};
    QCOMPARE(logLines(*m_page), expectedLog);
    QVERIFY(m_console->waitForTail(typed));
    QCOMPARE(typedSinceGreeting(), typed);
}

void EnhancedConsolePageTest::enterClicksSendCommand()
{
    EnhancedConsolePage& page = makePage();
    page.show();
    page.activateWindow();
    // The page is shown and active so that Return is handled as it would be for a user at the
    // keyboard.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    const Controls controls(page);
    const Controls* ui = &controls;

    // While waiting the button is disabled and Enter does nothing.
    typeInto(ui->ValueEdit, "Sarge");
    QTest::keyClick(ui->ValueEdit, Qt::Key_Return);
    // Before a console is found, Return sends nothing and the log keeps only the waiting line.
    QCOMPARE(logLines(page), QStringList{kWaiting});

    QVERIFY(reachFoundState());
    typeInto(ui->CmdBox->lineEdit(), "Kick");
    // ValueEdit still holds "Sarge" from before, so Return there sends "Kick Sarge".
    QTest::keyClick(ui->ValueEdit, Qt::Key_Return);
    QVERIFY(m_console->waitForTail("Kick Sarge\r"));
    // Without this wait the next send would be dropped as text arriving while typing.
    QVERIFY(QTest::qWaitFor([&] { return !page.isTyping(); }, 10000));
    // Enter inside the command box sends too, and adds nothing to its list.
    typeInto(ui->CmdBox->lineEdit(), "Fraglimit");
    // Keypad Enter in the combo's own line edit sends the command; the item count below shows the
    // typed text was not added to the list.
    QTest::keyClick(ui->CmdBox->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(m_console->waitForTail("Fraglimit Sarge\r"));
    QCOMPARE(typedSinceGreeting(), QByteArray("Kick Sarge\rFraglimit Sarge\r"));
    QCOMPARE(ui->CmdBox->count(), 7);
    QCOMPARE(logLines(page), (kFoundLog + QStringList{"Kick request sent for user \"Sarge\"",
                                                      "Fraglimit has changed to Sarge."}));
}

void EnhancedConsolePageTest::reportsWhatWasNotTyped()
{
    QVERIFY(reachFoundState());
    const Controls controls(*m_page);
    const Controls* ui = &controls;
    QSignalSpy status(m_page.get(), &EnhancedConsolePage::statusMessage);

    // A second text while the first is still being handed to the console is dropped, and said so;
    // both confirmations are written as before.
    typeInto(ui->CmdBox->lineEdit(), "Fraglimit");
    typeInto(ui->ValueEdit, "30");
    QTest::mouseClick(ui->SendButton, Qt::LeftButton);
    // The second click comes while the first text is still being typed. The status count is
    // checked without waiting because the drop is reported at once.
    QTest::mouseClick(ui->MapButton, Qt::LeftButton);
    QCOMPARE(status.count(), 1);
    QVERIFY(status.at(0).at(0).toString().contains("not typed"));
    QCOMPARE(logLines(*m_page),
             (kFoundLog + QStringList{"Fraglimit has changed to 30.", "Map changed to: Select a Map"}));
    QVERIFY(m_console->waitForTail("Fraglimit 30\r"));
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isTyping(); }, 10000));

    // Without a console nothing is typed; the confirmation still appears and the status line says why.
    m_console->stop();
    status.clear();
    typeInto(ui->CmdBox->lineEdit(), "Kick");
    QTest::mouseClick(ui->SendButton, Qt::LeftButton);
    QVERIFY(status.wait(10000));
    QVERIFY(status.at(0).at(0).toString().contains("No Quake III dedicated console"));
    // The value field still holds "30", so the confirmation quotes it.
    QCOMPARE(logLines(*m_page).last(), QStringLiteral("Kick request sent for user \"30\""));

    // A line break pasted into the value would end the command early: nothing is typed.
    QVERIFY(m_console->start());
    status.clear();
    // setText bypasses keystrokes, much as a paste would, so the line break reaches the parser.
    // The refusal is reported at once.
    ui->ValueEdit->setText(QStringLiteral("30\nquit"));
    QTest::mouseClick(ui->SendButton, Qt::LeftButton);
    QCOMPARE(status.count(), 1);
    QVERIFY(status.at(0).at(0).toString().contains("Nothing was typed"));
    QTest::mouseClick(ui->MapButton, Qt::LeftButton);
    QVERIFY(m_console->waitForTail("map Select a Map\r"));
    // The console saw only the map command, so nothing of the refused text was typed.
    QCOMPARE(m_console->received(), QByteArray("map Select a Map\r"));
}

QTEST_MAIN(EnhancedConsolePageTest)
#include "tst_enhancedconsolepage.moc"
