#include "console/EnhancedConsolePage.h"

#include "FakeConsoleFinder.h"
#include "FakeKeystrokePlayer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kWaiting = QStringLiteral("Waiting for Quake III Dedicated Console to Spawn...");
const QStringList kFoundLog = {kWaiting, QStringLiteral("Q3 Dedicated Server Found!"),
                               QStringLiteral("Server is Ready")};
const QString kGreeting = QStringLiteral("echo Tarvo Interface Complete!{ENTER}");
const QString kKeysRefused = QStringLiteral("The Quake III dedicated console did not take the keys.");
const QString kNoConsole = QStringLiteral("No Quake III dedicated console was found; nothing was typed.");
const QString kTextDropped =
    QStringLiteral("The console is still taking the previous command; this one was not typed.");

template <typename T> T* control(const QWidget& page, const char* name)
{
    return page.findChild<T*>(QLatin1String(name));
}

QStringList logLines(const QWidget& page)
{
    return control<QPlainTextEdit>(page, "enhConsole")->toPlainText().split(QLatin1Char('\n'));
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// The console page against a finder and a player that answer as told: what it says when keys do
// not arrive. The page against a real console is tested beside it.
class ConsolePageFailuresTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void waitsThenGreetsAndSends();
    void saysWhyKeysDidNotArrive_data();
    void saysWhyKeysDidNotArrive();
    void textWhileTypingIsDropped();

private:
    // Found the console and finished the greeting.
    bool reachFoundState();
    QPushButton* button(const char* name) const { return control<QPushButton>(*m_page, name); }

    std::unique_ptr<FakeConsoleFinder> m_finder;
    std::unique_ptr<FakeKeystrokePlayer> m_player;
    std::unique_ptr<EnhancedConsolePage> m_page;
};

void ConsolePageFailuresTest::init()
{
    m_finder = std::make_unique<FakeConsoleFinder>();
    m_player = std::make_unique<FakeKeystrokePlayer>();
    m_page = std::make_unique<EnhancedConsolePage>(m_finder.get(), m_player.get());
    m_page->lookforServerTimer()->setInterval(20);
}

void ConsolePageFailuresTest::cleanup()
{
    m_page.reset();
    m_player.reset();
    m_finder.reset();
}

bool ConsolePageFailuresTest::reachFoundState()
{
    m_finder->setConsole(QStringLiteral("%1"));
    return QTest::qWaitFor([this] { return m_page->serverFound() && !m_page->isTyping(); }, 5000);
}

void ConsolePageFailuresTest::waitsThenGreetsAndSends()
{
    QSignalSpy status(m_page.get(), &EnhancedConsolePage::statusMessage);
    // No console yet: the page keeps looking, types nothing and offers nothing to send.
    QVERIFY(QTest::qWaitFor([this] { return m_finder->probes() >= 3; }, 5000));
    QCOMPARE(logLines(*m_page), QStringList{kWaiting});
    QVERIFY(!button("SendButton")->isEnabled());
    QVERIFY(m_player->played().isEmpty());

    QVERIFY(reachFoundState());
    QCOMPARE(logLines(*m_page), kFoundLog);
    QVERIFY(!m_page->lookforServerTimer()->isActive());
    QVERIFY(button("SendButton")->isEnabled());

    typeInto(control<QComboBox>(*m_page, "CmdBox")->lineEdit(), QStringLiteral("Kick"));
    typeInto(control<QLineEdit>(*m_page, "ValueEdit"), QStringLiteral("^1Sarge{x}"));
    QTest::mouseClick(button("SendButton"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isTyping(); }, 5000));
    QCOMPARE(m_player->played(), (QStringList{kGreeting, QStringLiteral("Kick ^1Sarge{x}{ENTER}")}));
    QCOMPARE(logLines(*m_page),
             kFoundLog + QStringList{QStringLiteral("Kick request sent for user \"^1Sarge{x}\"")});
    // The finder is asked again only by the player, never by the page once found.
    const int probes = m_finder->probes();
    QTest::qWait(100);
    QCOMPARE(m_finder->probes(), probes);
    QVERIFY(status.isEmpty());
}

void ConsolePageFailuresTest::saysWhyKeysDidNotArrive_data()
{
    QTest::addColumn<KeystrokePlayer::Outcome>("outcome");
    QTest::addColumn<QString>("said");
    QTest::newRow("keys refused") << KeystrokePlayer::Outcome::Failed << kKeysRefused;
    QTest::newRow("no console") << KeystrokePlayer::Outcome::NoConsole << kNoConsole;
}

void ConsolePageFailuresTest::saysWhyKeysDidNotArrive()
{
    QFETCH(KeystrokePlayer::Outcome, outcome);
    QFETCH(QString, said);
    QSignalSpy status(m_page.get(), &EnhancedConsolePage::statusMessage);

    // The greeting itself fails: said once, and the page counts the console found all the same.
    m_player->setOutcome(outcome);
    QVERIFY(reachFoundState());
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.takeFirst().at(0).toString(), said);
    QCOMPARE(logLines(*m_page), kFoundLog);
    QVERIFY(button("SendButton")->isEnabled());

    // A map that does not arrive: the log still tells of the change, the status line why not.
    auto* map = control<QComboBox>(*m_page, "MapBox");
    map->setCurrentIndex(map->findText(QStringLiteral("q3dm17")));
    QTest::mouseClick(button("MapButton"), Qt::LeftButton);
    QVERIFY(status.wait(5000));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.takeFirst().at(0).toString(), said);
    QCOMPARE(m_player->played(), (QStringList{kGreeting, QStringLiteral("map q3dm17{ENTER}")}));
    QCOMPARE(logLines(*m_page), kFoundLog + QStringList{QStringLiteral("Map changed to: q3dm17")});

    // Once the console takes keys again, nothing more is said.
    m_player->setOutcome(KeystrokePlayer::Outcome::Typed);
    QTest::mouseClick(button("MapButton"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return m_player->played().size() == 3 && !m_page->isTyping(); }, 5000));
    QVERIFY(!status.wait(100));
}

void ConsolePageFailuresTest::textWhileTypingIsDropped()
{
    QVERIFY(reachFoundState());
    QSignalSpy status(m_page.get(), &EnhancedConsolePage::statusMessage);

    // Two clicks before the first text is typed: the second is dropped and said so at once; both
    // confirmations are written.
    typeInto(control<QComboBox>(*m_page, "CmdBox")->lineEdit(), QStringLiteral("Fraglimit"));
    typeInto(control<QLineEdit>(*m_page, "ValueEdit"), QStringLiteral("30"));
    QTest::mouseClick(button("SendButton"), Qt::LeftButton);
    QTest::mouseClick(button("MapButton"), Qt::LeftButton);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.takeFirst().at(0).toString(), kTextDropped);
    QCOMPARE(m_player->refused(), QStringList{QStringLiteral("map Select a Map{ENTER}")});
    QCOMPARE(logLines(*m_page), (kFoundLog + QStringList{QStringLiteral("Fraglimit has changed to 30."),
                                                         QStringLiteral("Map changed to: Select a Map")}));

    // The first text is typed as usual, and the next click is taken again.
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isTyping(); }, 5000));
    QTest::mouseClick(button("MapButton"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isTyping(); }, 5000));
    QCOMPARE(m_player->played(), (QStringList{kGreeting, QStringLiteral("Fraglimit 30{ENTER}"),
                                              QStringLiteral("map Select a Map{ENTER}")}));
    QVERIFY(status.isEmpty());
}

QTEST_MAIN(ConsolePageFailuresTest)
#include "tst_consolepagefailures.moc"
