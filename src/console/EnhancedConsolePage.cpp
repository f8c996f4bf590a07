/*
 * Drives a console page that looks for a server console once per second, then types commands into
 * it through a keystroke player. The constructor wires the buttons, an Enter shortcut and the
 * player's finished signal, and starts the timer. Each tick runs at most one probe at a time. When
 * a probe reports success, serverAppeared stops the timer, enables sending and types the greeting.
 * The Send and Map buttons build keystroke text with the fields made literal and pass it to
 * typeIntoConsole. That method parses the text and starts playback, and failures or a busy player
 * come back to the main window as statusMessage texts.
 */
#include "console/EnhancedConsolePage.h"

#include "ui_EnhancedConsolePage.h"

#include "console/core/KeystrokeText.h"
#include "platform/TmuxConsoleFinder.h"
#include "platform/TmuxKeystrokePlayer.h"
#include "widgets/EditableCombo.h"

#include <QEvent>
#include <QShortcut>
#include <QTimer>

const QString EnhancedConsolePage::kGreeting = QStringLiteral("echo Tarvo Interface Complete!{ENTER}");

namespace {

constexpr int kLookforServerIntervalMs = 1000;

// Deselects any item first, so the edit field shows the prompt text instead of an entry from the
// list.
void showTextOnly(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

// Passing null finder and player makes the other constructor create the tmux ones.
EnhancedConsolePage::EnhancedConsolePage(QWidget* parent) : EnhancedConsolePage(nullptr, nullptr, parent) {}

// Finder and player created here take the page as parent and die with it; any that are passed in
// are not owned by the page.
EnhancedConsolePage::EnhancedConsolePage(ConsoleFinder* finder, KeystrokePlayer* player, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::EnhancedConsolePage>()),
      m_finder(finder ? finder : new TmuxConsoleFinder(this)),
      m_player(player ? player : new TmuxKeystrokePlayer(m_finder, this)),
      m_lookforServerTimer(new QTimer(this))
{
    // setupUi must run first, because every later step uses the widgets it creates.
    m_ui->setupUi(this);
    clearIndexWhenTyped(m_ui->CmdBox);
    clearIndexWhenTyped(m_ui->MapBox);
    showTextOnly(m_ui->CmdBox, QStringLiteral("Server Commands"));
    showTextOnly(m_ui->MapBox, QStringLiteral("Select a Map"));

    connect(m_ui->SendButton, &QPushButton::clicked, this, &EnhancedConsolePage::SendButtonClick);
    connect(m_ui->MapButton, &QPushButton::clicked, this, &EnhancedConsolePage::MapButtonClick);
    connect(m_ui->ServerOutputButton, &QPushButton::clicked, this,
            &EnhancedConsolePage::serverOutputRequested);
    // The filter sends each mouse release on the value field to ValueEditMouseUp; see eventFilter.
    m_ui->ValueEdit->installEventFilter(this);

    // Send Command is the page's default button: Enter clicks it while it is shown and enabled,
    // also from inside the editable boxes, which take no Enter of their own.
    auto* defaultButton = new QShortcut(m_ui->SendButton);
    // Return and the keypad's Enter both count.
    defaultButton->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    defaultButton->setContext(Qt::WindowShortcut);
    connect(defaultButton, &QShortcut::activated, this, [this] {
        // The shortcut fires even while Send is disabled (before a server is found) or while the
        // page is hidden, so both states are checked here.
        if (m_ui->SendButton->isEnabled() && m_ui->SendButton->isVisible())
            m_ui->SendButton->click();
    });

    connect(m_player, &KeystrokePlayer::finished, this, &EnhancedConsolePage::playerFinished);

    m_lookforServerTimer->setObjectName(QStringLiteral("LookforServerTimer"));
    m_lookforServerTimer->setInterval(kLookforServerIntervalMs);
    connect(m_lookforServerTimer, &QTimer::timeout, this, &EnhancedConsolePage::LookforServerTimerTimer);
    // The first probe starts one interval after construction, not at once.
    m_lookforServerTimer->start();
}

EnhancedConsolePage::~EnhancedConsolePage() = default;

QString EnhancedConsolePage::commandKeystrokes(const QString& command, const QString& value)
{
    // Both fields are made literal, so any syntax characters in them are typed as themselves. For
    // example, command "set" and value "^1" give "set {^}1{ENTER}". An empty value still leaves
    // the space before Enter.
    return KeystrokeText::literal(command) + QLatin1Char(' ') + KeystrokeText::literal(value) +
           QStringLiteral("{ENTER}");
}

QString EnhancedConsolePage::mapKeystrokes(const QString& map)
{
    // For example, "q3dm17" gives "map q3dm17{ENTER}".
    return QStringLiteral("map ") + KeystrokeText::literal(map) + QStringLiteral("{ENTER}");
}

void EnhancedConsolePage::LookforServerTimerTimer()
{
    // One look at a time: a slow answer must not pile up probes behind it.
    if (m_probing || m_found)
        return;
    m_probing = true;
    // m_probing stays set until the callback runs, so timer ticks that come while a probe is still
    // waiting are skipped.
    m_finder->probe(this, [this](bool found) {
        m_probing = false;
        // m_found is set inside serverAppeared, and both this test and the tick's guard check it,
        // so serverAppeared runs at most once.
        if (found && !m_found)
            serverAppeared();
    });
}

void EnhancedConsolePage::serverAppeared()
{
    // The flag is set before anything else, so no later tick or callback can start a second probe
    // or a second greeting.
    m_found = true;
    m_lookforServerTimer->stop();
    appendLine(QStringLiteral("Q3 Dedicated Server Found!"));
    m_ui->SendButton->setEnabled(true);
    m_ui->MapBox->setEnabled(true);
    appendLine(QStringLiteral("Server is Ready"));
    typeIntoConsole(kGreeting);
}

void EnhancedConsolePage::SendButtonClick()
{
    const QString command = m_ui->CmdBox->currentText();
    const QString typedValue = m_ui->ValueEdit->text();
    QString value = typedValue;
    // If both boxes are checked, Off wins, because it is tested last.
    if (m_ui->OnBox->isChecked())
        value = QStringLiteral("1");
    if (m_ui->OffBox->isChecked())
        value = QStringLiteral("0");
    typeIntoConsole(commandKeystrokes(command, value));

    // The log quotes the field as typed, also when On or Off replaced it.
    if (command.compare(QLatin1String("kick"), Qt::CaseInsensitive) == 0)
        appendLine(QStringLiteral("Kick request sent for user \"%1\"").arg(typedValue));
    else if (command.compare(QLatin1String("g_banIPs"), Qt::CaseInsensitive) != 0)
        appendLine(command + QStringLiteral(" has changed to ") + typedValue + QLatin1Char('.'));
}

void EnhancedConsolePage::MapButtonClick()
{
    const QString map = m_ui->MapBox->currentText();
    if (map != QLatin1String("<none>"))
        appendLine(QStringLiteral("Map changed to: ") + map);
    typeIntoConsole(mapKeystrokes(map));
}

void EnhancedConsolePage::ValueEditMouseUp()
{
    m_ui->ValueEdit->setFocus(Qt::MouseFocusReason);
}

bool EnhancedConsolePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ValueEdit && event->type() == QEvent::MouseButtonRelease)
        ValueEditMouseUp();
    // Returning the base result lets the release still reach the value field.
    return QWidget::eventFilter(watched, event);
}

void EnhancedConsolePage::appendLine(const QString& line)
{
    m_ui->enhConsole->appendPlainText(line);
}

void EnhancedConsolePage::typeIntoConsole(const QString& keystrokes)
{
    const KeystrokeParse parsed = KeystrokeText::parse(keystrokes);
    // The parse is refused, for example, when a field holds a tab or a line break, since control
    // characters cannot be typed.
    if (!parsed.ok()) {
        emit statusMessage(QStringLiteral("Nothing was typed into the console: %1").arg(parsed.error));
        return;
    }
    // play returns false while an earlier text is still playing; the outcome of a text that does
    // start arrives later through playerFinished.
    if (!m_player->play(parsed.keys))
        emit statusMessage(
            QStringLiteral("The console is still taking the previous command; this one was not typed."));
}

// Reports only failures; a text that was typed in full needs no message.
void EnhancedConsolePage::playerFinished(KeystrokePlayer::Outcome outcome)
{
    switch (outcome) {
    case KeystrokePlayer::Outcome::Typed:
        return;
    case KeystrokePlayer::Outcome::NoConsole:
        emit statusMessage(QStringLiteral("No Quake III dedicated console was found; nothing was typed."));
        return;
    case KeystrokePlayer::Outcome::Failed:
        emit statusMessage(QStringLiteral("The Quake III dedicated console did not take the keys."));
        return;
    }
}
