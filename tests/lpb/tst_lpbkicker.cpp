#include "../lpb/core/StatusFixtures.h"
#include "KickerControls.h"
#include "MessageBoxWatcher.h"
#include "StartedProgram.h"
#include "TempSettings.h"
#include "UdpStandIn.h"

#include "lpb/LpbKicker.h"
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbLog.h"
#include "lpb/TStatusForm.h"
#include "settings/BanIpList.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {
// Builds the exact bytes a command datagram must have: four 0xFF bytes, "rcon ", the password,
// then the command as given. Commands carry their own leading space, so rcon("pw", " status")
// yields the prefix followed by "rcon pw status".
QByteArray rcon(const QByteArray& password, const QByteArray& command)
{
    return QByteArray(4, '\xff') + "rcon " + password + command;
}

// Reads the first three columns of a grid row, with an empty string where a cell has no item, so a
// blank row compares as three empty strings instead of dereferencing a null item.
QStringList rowTexts(const QTableWidget* grid, int row)
{
    QStringList texts;
    for (int column = 0; column < 3; ++column)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

// Members are built in declaration order and destroyed in reverse, so the temporary settings exist
// before the program is created and are torn down only after the program and page are gone.
struct Kicker
{
    TempSettings settings;
    std::unique_ptr<StartedProgram> program;
    std::unique_ptr<KickerPageControls> page;

    Kicker()
    {
        // The install directory is written into the temporary settings before StartedProgram is
        // created.
        SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
        program = std::make_unique<StartedProgram>();
        QVERIFY(program->waitUntilLoaded());
        page = std::make_unique<KickerPageControls>(program->main()->lpbKickerPage());
    }
    LpbKicker* kicker() const { return program->windows->kicker(); }
    // Calls the kicker's timer slot by name through the meta-object system, so a poll goes out at
    // once rather than after the period; the slot must stay invokable under this name.
    void tick() const { QMetaObject::invokeMethod(kicker(), "LPBTimerTimer"); }
};
// The lines the log window holds, in the order they were added.
QStringList program_lines(const Kicker& k)
{
    return k.program->windows->lpbLog()->lines();
}

// The kicker enabled against a stand-in server; `start` is the start announcement, whose sender
// replies are answered to.
struct Running : Kicker
{
    // Declared before the constructor body runs, so its port is known when the kicker page is
    // pointed at it.
    UdpStandIn server;
    QNetworkDatagram start;
    QStringList statusTexts;

    // Runs after the Kicker base has started the program; ban picks whether low pingers are also
    // added to the ban list.
    explicit Running(bool ban)
    {
        page->LPBPortSpin->setValue(server.port());
        page->LPBRcon->setText("pw");
        page->BanIPCB->setChecked(ban);
        page->LPBMsg->setChecked(false); // kicks alone are enough to see what was acted on
        // Every status message the kicker emits is kept, so tests can count refusals that a later
        // message would overwrite on the status line.
        QObject::connect(kicker(), &LpbKicker::statusMessage, kicker(),
                         [this](const QString& text) { statusTexts << text; });
        QTest::mouseClick(page->LpbButton, Qt::LeftButton);
        // take(1) waits for the single start announcement; replies sent with answer(start, ...) go
        // back to that datagram's sender, the kicker's own socket.
        const QList<QNetworkDatagram> sent = server.take(1);
        QCOMPARE(sent.size(), 1);
        start = sent.first();
    }
    // Sends the datagrams and waits until the kicker has handled what they make up.
    void answer(const QList<QByteArray>& datagrams)
    {
        // The counter is a local captured by reference, so the connection is removed before
        // returning; left connected, later replies would write to a dead stack variable.
        int handled = 0;
        const QMetaObject::Connection counting = QObject::connect(
            &kicker()->channel(), &RconChannel::replyReceived, kicker(), [&handled] { ++handled; });
        // All datagrams go out before any wait, so a reply in pieces reaches the kicker as one
        // burst the way a server sends it.
        for (const QByteArray& datagram : datagrams)
            server.answer(start, datagram);
        QVERIFY(QTest::qWaitFor([&] { return handled > 0; }, 5000));
        QTest::qWait(300); // the joiner's quiet time, and anything more that comes
        QObject::disconnect(counting);
    }
    // Waits for `expected` command datagrams with a timeout of 3 s plus 1 s each (two kicks: 5000
    // ms) and strips the four 0xFF bytes and "rcon pw", leaving the command with its leading
    // space; kicks(0) collects whatever else has arrived.
    QStringList kicks(int expected)
    {
        QStringList out;
        for (const QNetworkDatagram& datagram : server.take(expected, 3000 + 1000 * expected))
            out << QString::fromLatin1(datagram.data().mid(QByteArray("\xff\xff\xff\xffrcon pw").size()));
        return out;
    }
    // Reads the ban list as stored in the settings, not as shown in a widget, so a ban counts only
    // once it is persisted.
    QStringList bans() const
    {
        return SplitList(SettingsStore().ReadValue("AdvancedSettings", "BanIPList", {}));
    }
};

// Resident memory of this process from /proc/self/statm: the second field is the resident page
// count, multiplied by 4096 as the page size.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    // Without the file the result is 0, and a missing or non-numeric field also converts to 0.
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}
} // namespace

class LpbKickerTest : public QObject
{
    Q_OBJECT
private slots:
    void enableRefusals_data();
    void enableRefusals();
    void portCycleAndCommandBytes();
    void checkEveryChangedWhileRunning();
    void replyIsLoggedBannedAnnouncedAndKicked();
    void logMenuBanAndClearAll();
    void saveWritesRichTextFormat();
    void statusWindowShowsLatestReply();
    void exitStopsRunningKicker();
    void banListAddRemoveAndEnter();
    void hostileNamesStayPlainText();
    void onlyAddressesAreBanned();
    void noInnocentBannedFromAReplyInPieces();
};

// An empty message means Enable must succeed without any box; the last row shows a one-character
// password and a negative ping are not refused.
void LpbKickerTest::enableRefusals_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("minPing");
    QTest::addColumn<QString>("message");
    QTest::newRow("no password") << ""
                                 << "100"
                                 << "You must setup an RCon Password before enabling this feature!";
    QTest::newRow("ping 0") << "x"
                            << "0"
                            << "MinPing 0!?! you better fix that.";
    QTest::newRow("one character, negative ping") << "x"
                                                  << "-5"
                                                  << "";
}

void LpbKickerTest::enableRefusals()
{
    QFETCH(QString, password);
    QFETCH(QString, minPing);
    QFETCH(QString, message);
    Kicker k;
    UdpStandIn server;
    k.page->LPBPortSpin->setValue(server.port());
    k.page->LPBRcon->setText(password);
    k.page->SpinMinPing->setText(minPing);
    MessageBoxWatcher boxes;
    QTest::mouseClick(k.page->LpbButton, Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(k.page->LpbButton->text(), QString("Disable"));
        QVERIFY(k.kicker()->enabled());
        QCOMPARE(server.take(1).size(), 1);
    } else {
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(k.page->LpbButton->text(), QString("Enable"));
        QVERIFY(!k.kicker()->enabled());
        QVERIFY(!k.kicker()->timer()->isActive());
        QCOMPARE(server.take(1, 700).size(), 0);
    }
}

// Port 0 switches a rotation slot off, and a password with a space is sent unchanged inside the
// command bytes.
void LpbKickerTest::portCycleAndCommandBytes()
{
    Kicker k;
    UdpStandIn main, second, fourth;
    k.page->LPBPortSpin->setValue(main.port());
    k.page->LPBPort2->setValue(second.port());
    k.page->LPBPort3->setValue(0);
    k.page->LPBPort4->setValue(fourth.port());
    k.page->LPBRcon->setText("pw 1");
    k.page->SpinCheckLPB->setValue(7);
    QTest::mouseClick(k.page->LpbButton, Qt::LeftButton);
    // The "Check every" field is in seconds and the timer in milliseconds: 7 becomes 7000.
    QCOMPARE(k.kicker()->timer()->interval(), 7000);
    QVERIFY(k.kicker()->timer()->isActive());
    const QList<QNetworkDatagram> start = main.take(1);
    QCOMPARE(start.size(), 1);
    QCOMPARE(start[0].data(),
             rcon("pw 1", " say ^2T^4a^2r^4v^2o Server: LPB Kicker Started Successfully!^7"));

    // Five ticks: main, main, second, main (the third port is off), fourth.
    UdpStandIn* expected[] = {&main, &main, &second, &main, &fourth};
    for (UdpStandIn* peer : expected) {
        k.tick();
        const QList<QNetworkDatagram> poll = peer->take(1);
        QCOMPARE(poll.size(), 1);
        QCOMPARE(poll[0].data(), rcon("pw 1", " status"));
    }

    // The period follows the field at once while running; Disable sends nothing.
    k.page->SpinCheckLPB->setValue(5);
    QCOMPARE(k.kicker()->timer()->interval(), 5000);
    QTest::mouseClick(k.page->LpbButton, Qt::LeftButton);
    QCOMPARE(k.page->LpbButton->text(), QString("Enable"));
    QVERIFY(!k.kicker()->timer()->isActive());
    QCOMPARE(main.take(1, 800).size(), 0);
}

// A new "Check every" typed while the kicker runs starts the period again with the new length: the
// next poll comes one new period after the change, neither on the old clock nor counted from
// Enable, and the one after that another new period later.
void LpbKickerTest::checkEveryChangedWhileRunning()
{
    Kicker k;
    UdpStandIn server;
    k.page->LPBPortSpin->setValue(server.port());
    k.page->LPBRcon->setText("pw");
    k.page->SpinCheckLPB->setValue(4);
    QElapsedTimer clock;
    QTest::mouseClick(k.page->LpbButton, Qt::LeftButton);
    // The clock starts right after the click, so every time below is measured from Enable.
    clock.start();
    QCOMPARE(server.take(1).size(), 1); // the start announcement

    QTest::qWait(1000);
    // The value is typed into the spin field's line edit with focus, so the change arrives as user
    // input while running, not through setValue.
    QLineEdit* field = k.page->SpinCheckLPB->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "2");
    const qint64 changedAt = clock.elapsed();
    QCOMPARE(k.kicker()->timer()->interval(), 2000);

    // On the old clock the poll would come 3 s after the change; counted from Enable, 1 s.
    const QList<QNetworkDatagram> first = server.take(1, 4000);
    const qint64 firstAt = clock.elapsed();
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].data(), rcon("pw", " status"));
    // The window of 1600 to 2600 ms around the new 2000 ms period excludes both wrong clocks: 1000
    // ms counted from Enable and 3000 ms on the old four-second period.
    QVERIFY2(firstAt - changedAt >= 1600 && firstAt - changedAt <= 2600,
             qPrintable(QString::number(firstAt - changedAt)));
    const QList<QNetworkDatagram> second = server.take(1, 4000);
    const qint64 secondAt = clock.elapsed();
    QCOMPARE(second.size(), 1);
    // The second poll must follow the first by one new period, showing the timer kept the 2000 ms
    // interval.
    QVERIFY2(secondAt - firstAt >= 1600 && secondAt - firstAt <= 2600,
             qPrintable(QString::number(secondAt - firstAt)));
}

void LpbKickerTest::replyIsLoggedBannedAnnouncedAndKicked()
{
    Kicker k;
    UdpStandIn server;
    k.page->LPBPortSpin->setValue(server.port());
    k.page->LPBRcon->setText("secret");
    k.page->BanIPCB->setChecked(true);
    // With a threshold of 100, only the player at ping 35 is low; Fair at 150 is not, and the bot
    // at 0 is not acted on.
    k.page->SpinMinPing->setValue(100);
    QTest::mouseClick(k.page->LpbButton, Qt::LeftButton);
    const QList<QNetworkDatagram> start = server.take(1);
    QCOMPARE(start.size(), 1);

    using namespace StatusFixtures;
    const QByteArray reply = currentReply("oa_dm1", {currentLine(0, 5, "0", "Sarge", "bot"),
                                                     currentLine(3, 2, "35", "^1Low Pinger", "127.0.0.1"),
                                                     currentLine(4, 1, "150", "Fair", "127.0.0.1")});
    server.answer(start[0], reply);
    // The warning is sent before the kick, and both must arrive in that order.
    const QList<QNetworkDatagram> sent = server.take(2, 6000);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].data(),
             rcon("secret",
                  " say ^2T^4a^2r^4v^2o^7: Warning: Player ^1Low Pinger  ^7is an LPB and will be removed."));
    QCOMPARE(sent[1].data(), rcon("secret", " clientkick  3"));

    QCOMPARE(program_lines(k), QStringList{"Name:^1Low Pinger    Ping:35   IP:127.0.0.1"});
    auto* grid = k.page->LPBGrid;
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(rowTexts(grid, 0), (QStringList{"^1Low Pinger ", "35", "127.0.0.1"}));
    QCOMPARE(k.page->LPBcnt->text(), QString("1"));
    QCOMPARE(k.program->windows->banList()->entries(), QStringList{"127.0.0.1"});
    QCOMPARE(SplitList(SettingsStore().ReadValue("AdvancedSettings", "BanIPList", {})),
             QStringList{"127.0.0.1"});
    auto* statusGrid = StatusWindowControls(k.program->windows->status()).StatusGrid;
    // Three players plus the blank last row.
    QCOMPARE(statusGrid->rowCount(), 4);
    QCOMPARE(statusGrid->item(0, 0)->text(), QString("Sarge "));

    // The same reply again is not acted on a second time.
    server.answer(start[0], reply);
    // Nothing may be sent within 1.5 s for an identical reply, and the counter stays at 1.
    QCOMPARE(server.take(1, 1500).size(), 0);
    QCOMPARE(k.page->LPBcnt->text(), QString("1"));
}

void LpbKickerTest::logMenuBanAndClearAll()
{
    Kicker k;
    LpbLog* log = k.program->windows->lpbLog();
    // Ban IP on the blank last row adds an empty entry.
    k.page->LPBGrid->setCurrentCell(0, 2);
    log->rulesMenu()->findChild<QAction*>("BanIP1")->trigger();
    QCOMPARE(k.program->main()->statusText(), QString("IP:  was added to the Banned IP List!"));
    QCOMPARE(k.program->windows->banList()->entries(), QStringList{""});

    // Entries are added straight to the log; countOne raises the counter once per entry, so it
    // reads 3 after the loop.
    for (int i = 1; i <= 3; ++i) {
        log->addEntry(QString("Name:P%1    Ping:1   IP:10.0.0.%1").arg(i),
                      {QString("P%1 ").arg(i), "1", QString("10.0.0.%1").arg(i)});
        log->countOne();
    }
    // Row 1 holds P2, and the ban takes the row's address even though column 0 is selected.
    k.page->LPBGrid->setCurrentCell(1, 0);
    log->rulesMenu()->findChild<QAction*>("BanIP1")->trigger();
    QCOMPARE(k.program->main()->statusText(), QString("IP: 10.0.0.2 was added to the Banned IP List!"));
    QCOMPARE(SplitList(SettingsStore().ReadValue("AdvancedSettings", "BanIPList", {})),
             (QStringList{"", "10.0.0.2"}));

    // A row whose address column holds no address is not banned.
    log->addEntry("Name:Q    Ping:1   IP:1.2.3.4\";quit", {"Q ", "1", "1.2.3.4\";quit"});
    k.page->LPBGrid->setCurrentCell(3, 2);
    log->rulesMenu()->findChild<QAction*>("BanIP1")->trigger();
    QCOMPARE(k.program->main()->statusText(),
             QString("Not banned: \"1.2.3.4\";quit\" is no IPv4 address (a.b.c.d or a.b.c.d:port)."));
    QCOMPARE(k.program->windows->banList()->entries(), (QStringList{"", "10.0.0.2"}));

    // Clear all empties the log and its grid down to the blank row, but the kicked counter keeps
    // its value.
    log->rulesMenu()->findChild<QAction*>("ClearAll1")->trigger();
    QCOMPARE(k.page->LPBGrid->rowCount(), 1);
    QCOMPARE(rowTexts(k.page->LPBGrid, 0), (QStringList{"", "", ""}));
    QCOMPARE(log->lines(), QStringList());
    QCOMPARE(k.page->LPBcnt->text(), QString("3"));
}

void LpbKickerTest::saveWritesRichTextFormat()
{
    Kicker k;
    LpbLog* log = k.program->windows->lpbLog();
    log->addEntry("Name:{Brace}\\Back    Ping:12   IP:10.0.0.1", {"a", "12", "10.0.0.1"});
    log->addEntry("Name:Zoë    Ping:7   IP:10.0.0.2", {"b", "7", "10.0.0.2"});
    // Control characters from a name are kept, as code-page escapes.
    log->addEntry(QString::fromLatin1("Name:\x01"
                                      "Ev\x1b[2J\tX\x7f    Ping:3   IP:10.0.0.3"),
                  {"c", "3", "10.0.0.3"});
    QTemporaryDir dir;
    const QString path = dir.filePath("kicked.txt");
    // Button9 opens the save dialog; the test accepts it by invoking accept rather than clicking
    // through the native dialog.
    QTest::mouseClick(k.page->Button9, Qt::LeftButton);
    QVERIFY(log->saveDialog()->isVisible());
    QCOMPARE(log->saveDialog()->selectedNameFilter(), QString("Tarvo Log (*.log)"));
    log->saveDialog()->selectFile(path);
    QMetaObject::invokeMethod(log->saveDialog(), "accept");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // After discounting escaped braces, opening and closing braces must balance, so the RTF groups
    // are well formed.
    QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    // One paragraph end with CRLF per entry, three in all.
    QCOMPARE(rtf.count("\\par\r\n"), 3);
    QVERIFY(rtf.contains("Name:\\'01Ev\\'1b[2J\\tab X\\'7f    Ping:3   IP:10.0.0.3\\par"));
    // Braces and the backslash in a name are escaped as RTF requires, so the name cannot open a
    // group or a control word.
    QVERIFY(rtf.contains("Name:\\{Brace\\}\\\\Back    Ping:12   IP:10.0.0.1\\par"));
    // A real reader gives the lines back.
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    // The round trip through unrtf runs only where that program is installed.
    if (!unrtf.isEmpty()) {
        QProcess reader;
        reader.start(unrtf, {"--text", "--nopict", path});
        QVERIFY(reader.waitForFinished(5000));
        // The reader folds runs of blanks.
        const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
        // The check ends at "Zo", so the ë is not compared against the reader's output.
        QVERIFY2(text.contains("Name:{Brace}\\Back Ping:12 IP:10.0.0.1 Name:Zo"), qPrintable(text));
        QVERIFY2(text.contains("Ping:7 IP:10.0.0.2"), qPrintable(text));
    }
}

void LpbKickerTest::statusWindowShowsLatestReply()
{
    Kicker k;
    TStatusForm* window = k.program->windows->status();
    const StatusWindowControls status(window);
    // Button10 shows the status window; the reply below is passed to showReply directly with its
    // parsed rows.
    QTest::mouseClick(k.page->Button10, Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(status.StatusGrid->horizontalHeaderItem(0)->text(), QString("Player's Name"));
    using namespace StatusFixtures;
    const QByteArray reply = currentReply("q3dm17", {currentLine(1, 0, "48", "Major", "bot")});
    window->showReply(QString::fromLatin1(reply), {{"Major ", "48", "bot"}});
    const QStringList lines = status.RichStatus->toPlainText().split('\n');
    QCOMPARE(lines[0], QString());
    QCOMPARE(lines[1], QString("map: q3dm17"));
    QCOMPARE(lines[3], QString(121, '-'));
    QCOMPARE(status.StatusGrid->rowCount(), 2);

    // A short answer leaves the grid with its blank row and no dash line.
    const QByteArray refusal = printPrefix() + "Bad rconpassword.\n";
    // A reply with no player table gives no rows, so the grid keeps only its blank row.
    window->showReply(QString::fromLatin1(refusal), {});
    QCOMPARE(status.StatusGrid->rowCount(), 1);
    QCOMPARE(status.RichStatus->toPlainText(), QString("\nBad rconpassword.\n"));
    status.StatusGrid->setCurrentCell(0, 0);
    // Copying the blank row puts an empty string on the clipboard.
    QMetaObject::invokeMethod(window, "CopySelection1Click");
    QCOMPARE(QApplication::clipboard()->text(), QString());
}

void LpbKickerTest::exitStopsRunningKicker()
{
    Kicker k;
    UdpStandIn server;
    k.page->LPBPortSpin->setValue(server.port());
    k.page->LPBRcon->setText("pw");
    QTest::mouseClick(k.page->LpbButton, Qt::LeftButton);
    QVERIFY(k.kicker()->enabled());
    // The Exit action must disable the kicker and stop its timer, not only hide the main window.
    k.program->main()->findChild<QAction*>("Exit1")->trigger();
    QVERIFY(!k.kicker()->enabled());
    QVERIFY(!k.kicker()->timer()->isActive());
    QVERIFY(!k.program->main()->isVisible());
}

void LpbKickerTest::banListAddRemoveAndEnter()
{
    Kicker k;
    QWidget* page = k.program->main()->advancedPage();
    auto* field = page->findChild<QLineEdit*>("AddBanEdit");
    auto* add = page->findChild<QPushButton*>("AddBan");
    auto* remove = page->findChild<QPushButton*>("Button4");
    auto* list = page->findChild<QListWidget*>("BanListBox");
    // Add is enabled only while the field holds text: one character enables it, deleting it
    // disables it again.
    QVERIFY(!add->isEnabled());
    QTest::keyClick(field, '1');
    QVERIFY(add->isEnabled());
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(!add->isEnabled());
    QTest::keyClicks(field, "10.0.0.1");
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(field->text(), QString());
    QTest::keyClicks(field, "10.0.0.2 x");
    // Return adds like the Add button; the stored list is comma-separated with an entry containing
    // a space quoted.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(SettingsStore().ReadValue("AdvancedSettings", "BanIPList", {}),
             QString("10.0.0.1,\"10.0.0.2 x\""));
    QTest::keyClick(field, Qt::Key_Return); // empty field: nothing
    QCOMPARE(list->count(), 2);
    // With no row selected, Remove changes nothing.
    list->clearSelection();
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    list->setCurrentRow(0);
    // Removing an entry puts its text back into the field, which enables Add again.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(field->text(), QString("10.0.0.1"));
    QVERIFY(add->isEnabled());
    QCOMPARE(SettingsStore().ReadValue("AdvancedSettings", "BanIPList", {}), QString("\"10.0.0.2 x\""));
}

// Names are what players type; none of them is markup anywhere the kicker shows or saves them.
void LpbKickerTest::hostileNamesStayPlainText()
{
    const QList<QByteArray> names{"<img src=/dev/zero>", "<b>Bold</b>&lt;3", "<a href=\"x\">link</a>",
                                  "&amp;", "<p>two<br>lines"};
    Running k(false);
    int beats = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&beats] { ++beats; });
    heartbeat.start(20);
    // Baseline for the memory check at the end of the test.
    const qint64 before = residentBytes();

    using namespace StatusFixtures;
    QList<QByteArray> lines;
    QStringList expectedLog;
    QList<QStringList> expectedRows;
    for (int i = 0; i < names.size(); ++i) {
        lines << currentLine(i, 0, QByteArray::number(10 + i), names[i],
                             "10.0.0." + QByteArray::number(i + 1));
        const QString name = QString::fromLatin1(names[i]) + ' ';
        // The name already ends in a space, so the three spaces in the format give the same
        // four-space gap as the other log lines.
        expectedLog << QStringLiteral("Name:%1   Ping:%2   IP:10.0.0.%3").arg(name).arg(10 + i).arg(i + 1);
        expectedRows << QStringList{name, QString::number(10 + i), QStringLiteral("10.0.0.%1").arg(i + 1)};
    }
    k.answer({currentReply("oa_dm1", lines)});
    QCOMPARE(k.page->LPBcnt->text(), QString::number(names.size()));

    // The log, its grid, the status window's grid and raw view.
    auto* logView = k.program->main()->lpbKickerPage()->findChild<QTextEdit*>("LPBListBox");
    QCOMPARE(program_lines(k), expectedLog);
    QCOMPARE(logView->toPlainText(), expectedLog.join('\n'));
    // The log view is searched as HTML, so a name turned into an image tag would show here even
    // though the plain text matches.
    QVERIFY2(!logView->toHtml().contains("<img"), "a name became an image");
    TStatusForm* window = k.program->windows->status();
    const StatusWindowControls status(window);
    const QString raw = status.RichStatus->toPlainText();
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(rowTexts(k.page->LPBGrid, i), expectedRows[i]);
        QCOMPARE(rowTexts(status.StatusGrid, i), expectedRows[i]);
        // Each player line must appear verbatim, without its newline, in the raw view.
        QVERIFY(raw.contains(QString::fromLatin1(lines[i].chopped(1))));
    }
    QCOMPARE(status.RichStatus->document()->toHtml().contains("<img"), false);

    // The saved log holds the same characters, RTF-escaped where RTF needs it (here nowhere).
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile.log");
    LpbLog* log = k.program->windows->lpbLog();
    QTest::mouseClick(k.page->Button9, Qt::LeftButton);
    log->saveDialog()->selectFile(path);
    QMetaObject::invokeMethod(log->saveDialog(), "accept");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    // Each log line must appear unchanged, followed by the paragraph end, since none of these
    // names holds an RTF special character.
    for (const QString& line : expectedLog)
        QVERIFY2(rtf.contains(line.toLatin1() + "\\par\r\n"), qPrintable(line));

    // Nothing was loaded for an "image", and the event loop kept turning.
    QVERIFY2(residentBytes() - before < 256 * 1024 * 1024,
             qPrintable(QString::number(residentBytes() - before)));
    const int beatsBefore = beats;
    // Five heartbeats at 20 ms must fire within 2 s, so the event loop was not blocked.
    QVERIFY(QTest::qWaitFor([&] { return beats >= beatsBefore + 5; }, 2000));
}

// Whatever stands in the address column, only an IPv4 address reaches the banned list; the rest
// is logged and kicked, and the status line names each refused text once.
void LpbKickerTest::onlyAddressesAreBanned()
{
    const QList<QByteArray> addresses{
        "1.2.3.4\";rconpassword\"pwn", "*", "[fe80::1]:27960", "::1", "bot", "10.0.0.7"};
    Running k(true);
    using namespace StatusFixtures;
    // Two polls with pings 10 and 11, so every address is seen twice and each refusal must still
    // be reported once.
    for (int poll = 0; poll < 2; ++poll) {
        QList<QByteArray> lines;
        for (int i = 0; i < addresses.size(); ++i)
            lines << currentLine(i, 0, QByteArray::number(10 + poll), "P" + QByteArray::number(i),
                                 addresses[i]);
        k.answer({currentReply("oa_dm1", lines)});
    }
    // Only the address in a.b.c.d form is banned, both in the ban list window and in the stored
    // settings.
    QCOMPARE(k.program->windows->banList()->entries(), QStringList{"10.0.0.7"});
    QCOMPARE(k.bans(), QStringList{"10.0.0.7"});
    // Each is still kicked (the bot has no network ping); a kick still waiting for its slot when
    // the second reply comes is not queued twice.
    const QStringList expectedKicks{" clientkick  0", " clientkick  1", " clientkick  2", " clientkick  3",
                                    " clientkick  5"};
    // Kicks that arrive up to 1.5 s later are collected too, and after removing repeats they must
    // match the expected list; slot 4, the bot, is absent.
    QStringList kicks = k.kicks(int(expectedKicks.size()));
    QTest::qWait(1500);
    kicks += k.kicks(0);
    kicks.removeDuplicates();
    QCOMPARE(kicks, expectedKicks);
    // The bot address causes no "Not banned" message, so four refusals remain, one per rejected
    // text in order of slot.
    QStringList refused;
    for (const QString& text : k.statusTexts) {
        if (text.startsWith("Not banned: "))
            refused << text;
    }
    QCOMPARE(refused,
             (QStringList{
                 "Not banned: \"1.2.3.4\";rconpassword\"pwn\" is no IPv4 address (a.b.c.d or a.b.c.d:port).",
                 "Not banned: \"*\" is no IPv4 address (a.b.c.d or a.b.c.d:port).",
                 "Not banned: \"[fe80::1]:27960\" is no IPv4 address (a.b.c.d or a.b.c.d:port).",
                 "Not banned: \"::1\" is no IPv4 address (a.b.c.d or a.b.c.d:port).",
             }));
}

// A reply in datagrams: a line over a datagram's edge never bans by itself, a lost piece bans no
// innocent player, a later reply confirms, and a reply repeated unchanged is handled once.
void LpbKickerTest::noInnocentBannedFromAReplyInPieces()
{
    using namespace StatusFixtures;
    Running k(true);

    // The middle piece lost: the low pinger's slot and name with the innocent player's address.
    const CutReply cut = cutInsideNamePadding();
    // The middle piece is never sent, so the kicker joins the first and last pieces into one
    // reply.
    k.answer({cut.pieces[0], cut.pieces[2]});
    QCOMPARE(program_lines(k), QStringList{"Name:Low    Ping:20   IP:10.0.0.5"});
    QCOMPARE(k.kicks(1), QStringList{" clientkick  3"}); // the kick may act at once
    QCOMPARE(k.bans(), QStringList());

    // All pieces, twice: the low pinger's own line runs over an edge, so his ban waits; the same
    // reply again is not handled again.
    k.answer(cut.pieces);
    // The same three pieces again without waiting for handling; the 400 ms wait exceeds the
    // joiner's quiet time, so the repeat has been processed before the checks.
    k.server.answer(k.start, cut.pieces[0]);
    k.server.answer(k.start, cut.pieces[1]);
    k.server.answer(k.start, cut.pieces[2]);
    QTest::qWait(400);
    // The partial reply and the complete reply each counted once; the unchanged repeat adds
    // nothing.
    QCOMPARE(k.page->LPBcnt->text(), QString("2"));
    QCOMPARE(k.kicks(1), QStringList{" clientkick  3"});
    QCOMPARE(k.bans(), QStringList());

    // Whole in one datagram, no longer below the threshold: slot, name and address confirm him.
    k.answer({cutInsideNamePadding("150").reply});
    QCOMPARE(k.bans(), QStringList{"10.0.0.3"});
    QCOMPARE(k.program->windows->banList()->entries(), QStringList{"10.0.0.3"});

    // Low again over three polls, each reply in one datagram: one entry.
    for (const QByteArray ping : {"20", "21", "22"})
        k.answer({cutInsideNamePadding(ping).reply});
    // Two earlier entries plus one per low poll give 5, while the ban list still holds a single
    // entry.
    QCOMPARE(k.page->LPBcnt->text(), QString("5"));
    QCOMPARE(k.bans(), QStringList{"10.0.0.3"});
}

QTEST_MAIN(LpbKickerTest)
#include "tst_lpbkicker.moc"
