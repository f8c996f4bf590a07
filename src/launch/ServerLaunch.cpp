#include "launch/ServerLaunch.h"

#include "launch/core/ScriptText.h"
#include "launch/core/ServerCommandLine.h"
#include "launch/core/ServerScript.h"
#include "launch/core/TextFileEncoding.h"
#include "platform/DirectoryAccess.h"
#include "platform/PrivateFile.h"
#include "platform/TmuxServerStarter.h"
#include "shell/TForm1.h"
#include "widgets/Controls.h"
#include "widgets/MessageBoxes.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

const QString kEmptyRotationMessage = QStringLiteral("You musts first select at least one map to use.");
const QString kNotStartedMessage =
    QStringLiteral("Error: Quake3.exe not found!  In Properties, be sure to specify your Quake 3 Directory.");

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

bool ticked(const QObject* root, const QString& name)
{
    return control<QCheckBox>(root, name)->isChecked();
}

int spinValue(const QObject* root, const QString& name)
{
    return control<SpinField>(root, name)->value();
}

QString lineText(const QObject* root, const QString& name)
{
    return control<QLineEdit>(root, name)->text();
}

// What the status line says about ban entries the server will not get; empty when it gets all.
QString banNotice(const BanLine& line)
{
    QStringList parts;
    if (!line.leftOut.isEmpty()) {
        QStringList quoted;
        for (const QString& entry : line.leftOut)
            quoted << QLatin1Char('"') + VisibleText(entry) + QLatin1Char('"');
        parts << QStringLiteral("Left out of g_banIPs (a quote, semicolon, blank or control character "
                                "would break the line): %1.")
                     .arg(quoted.join(QStringLiteral(", ")));
    }
    if (line.unseen > 0)
        parts << QStringLiteral("The server reads only %1 characters of g_banIPs: %2 banned addresses "
                                "will not be seen by it.")
                     .arg(kMaxScriptValueLength)
                     .arg(line.unseen);
    return parts.join(QLatin1Char(' '));
}

} // namespace

ServerLaunchSettings launchSettingsFrom(const QWidget* mainWindow, const QWidget* properties,
                                        const QWidget* commandLine)
{
    const QObject* w = mainWindow;
    ServerLaunchSettings s;

    s.serverName = lineText(w, QStringLiteral("ServerNameEdit"));
    s.gameTypeIndex = control<QComboBox>(w, QStringLiteral("GameTypeBox"))->currentIndex();
    s.maxPlayers = spinValue(w, QStringLiteral("MaxPlayers"));
    s.fragLimit = spinValue(w, QStringLiteral("Fraglimit"));
    s.timeLimit = spinValue(w, QStringLiteral("TimeLimit"));
    s.motd = lineText(w, QStringLiteral("MotdEdit"));
    s.startMapText = control<QComboBox>(w, QStringLiteral("StartMapBox"))->currentText();
    s.botChat = ticked(w, QStringLiteral("BotChatBox"));
    const QListWidget* bots = control<QListWidget>(w, QStringLiteral("BotListBox1"));
    for (int row = 0; row < bots->count(); ++row)
        s.bots << BotChoice{bots->item(row)->text(), bots->item(row)->checkState() == Qt::Checked};
    s.botLevel = spinValue(w, QStringLiteral("SpinBotLevel"));
    s.autoKickBots = control<QRadioButton>(w, QStringLiteral("BotRB1"))->isChecked();
    s.botMinPlayers = spinValue(w, QStringLiteral("SpinBotMin"));
    s.netPortText = control<SpinField>(w, QStringLiteral("NetPort"))->text();
    s.gameDir = control<QComboBox>(w, QStringLiteral("GameDirCombo"))->currentText();
    const QComboBox* serverType = control<QComboBox>(w, QStringLiteral("ServerTypeBox"));
    s.serverTypeText = serverType->currentText();
    s.serverTypeIndex = serverType->currentIndex();
    s.memory = spinValue(w, QStringLiteral("memtouse"));

    s.rotation = itemTexts(control<QListWidget>(w, QStringLiteral("RotateMapListBox")));

    s.pure = ticked(w, QStringLiteral("PureCB"));
    s.cheats = ticked(w, QStringLiteral("ecCB"));
    s.serverPassword = lineText(w, QStringLiteral("SrvPWEdit"));
    s.maxRate = spinValue(w, QStringLiteral("SpinMaxRate"));
    s.quadFactor = spinValue(w, QStringLiteral("SpinQuad"));
    s.forceRespawn = spinValue(w, QStringLiteral("SpinForRespawn"));
    s.weaponRespawn = spinValue(w, QStringLiteral("SpinWepRespawn"));
    s.gravity = spinValue(w, QStringLiteral("SpinGravity"));
    s.speed = spinValue(w, QStringLiteral("SpinSpeed"));
    s.knockback = spinValue(w, QStringLiteral("SpinKnockback"));
    s.allowDownloads = ticked(w, QStringLiteral("downloadsCB"));
    s.teamAutoJoin = ticked(w, QStringLiteral("faCB"));
    s.teamForceBalance = ticked(w, QStringLiteral("fbCB"));
    s.allowVote = ticked(w, QStringLiteral("avCB"));
    s.synchronousClients = ticked(w, QStringLiteral("adrCB"));
    s.banListEnabled = ticked(w, QStringLiteral("ebCB"));
    s.banList = itemTexts(control<QListWidget>(w, QStringLiteral("BanListBox")));

    s.allowRcon = ticked(w, QStringLiteral("AllowRCON_CB"));
    s.rconPassword = lineText(w, QStringLiteral("RCONEdit"));

    s.quakeDir = lineText(properties, QStringLiteral("Q3DirEdit"));
    s.addCmdLine = lineText(commandLine, QStringLiteral("AddCmdLine"));
    return s;
}

ServerLaunch::ServerLaunch(TForm1* mainWindow, QWidget* properties, QWidget* commandLine,
                           std::unique_ptr<ServerStarter> starter)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_properties(properties), m_commandLine(commandLine),
      m_starter(starter ? std::move(starter) : std::make_unique<TmuxServerStarter>()),
      m_currentDirectory(QDir::currentPath())
{}

ServerLaunch::~ServerLaunch() = default;

void ServerLaunch::ToolButton7Click()
{
    // A click while the last launch still starts its server is one click too many.
    if (m_starting)
        return;
    MessageBoxes::guarded(m_mainWindow, [this] {
        if (control<QListWidget>(m_mainWindow, QStringLiteral("RotateMapListBox"))->count() == 0) {
            MessageBoxes::showMessage(m_mainWindow, kEmptyRotationMessage);
            m_mainWindow->selectPage(QStringLiteral("Map Rotation"));
            return;
        }

        ServerLaunchSettings settings = launchSettingsFrom(m_mainWindow, m_properties, m_commandLine);
        // Before anything is written or started: the engine must read every value as shown.
        const QList<SettingProblem> problems = ScriptProblems(settings);
        if (!problems.isEmpty()) {
            QStringList sentences;
            for (const SettingProblem& problem : problems)
                sentences << DescribeProblem(problem);
            MessageBoxes::showError(m_mainWindow,
                                    sentences.join(QLatin1Char('\n')) +
                                        QStringLiteral("\nChange it and launch again; nothing was started."));
            return;
        }

        const QString quakeDir = enterQuakeDirectory(lineText(m_properties, QStringLiteral("Q3DirEdit")));
        if (quakeDir.isEmpty())
            return;

        const QStringList script = BuildServerScript(settings);
        control<QPlainTextEdit>(m_mainWindow, QStringLiteral("SrvFileMemo"))
            ->setPlainText(script.join(QLatin1Char('\n')));
        const LaunchPlan plan = m_planner.plan(quakeDir, settings.gameDir);
        if (!writeScript(plan.script, script))
            return;
        const QString notice = banNotice(BuildBanLine(settings));
        m_mainWindow->setStatusText(
            notice.isEmpty() ? QStringLiteral("Server script written to %1").arg(plan.script.scriptPath)
                             : notice);

        settings.serverTypeIndex = normaliseServerType();
        const QString commandLine = BuildServerCommandLine(settings);
        if (!CommandLineFits(commandLine)) {
            MessageBoxes::showError(
                m_mainWindow,
                QStringLiteral("The server's command line is %1 characters long, but it may be at most %2. "
                               "Shorten the game directory or the extra command line text. "
                               "The server was not started.")
                    .arg(commandLine.size())
                    .arg(kMaxCommandLineLength));
            return;
        }

        // The additions go ahead of the command line's own words, which may still override them.
        const QStringList arguments = plan.additions + SplitCommandLine(commandLine).mid(1);
        m_starting = true;
        const ServerRun run{plan.install.engine, arguments, quakeDir, settings.netPortText, {}};
        m_starter->start(run.program, run.arguments, run.workingDirectory, this,
                         [this, run](int code, const StartedServer& started) {
                             m_starting = false;
                             ServerRun startedRun = run;
                             startedRun.started = started;
                             MessageBoxes::guarded(m_mainWindow, [&] { reportStart(code, startedRun); });
                         });
    });
}

void ServerLaunch::reportStart(int code, const ServerRun& run)
{
    if (code < 0) {
        MessageBoxes::showMessage(m_mainWindow, kNotStartedMessage);
    } else if (code == ServerStarter::kStillRunning) {
        emit serverStarted(run);
    } else {
        // The engine's own words say why, mostly a game folder it could not find.
        QString text = QStringLiteral("The server ended with status %1.").arg(code);
        if (!run.started.lastLines.isEmpty()) {
            QStringList lines;
            for (const QString& line : run.started.lastLines)
                lines << StripColourCodes(line);
            text += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
        }
        MessageBoxes::showError(m_mainWindow, text);
    }
}

QString ServerLaunch::enterQuakeDirectory(const QString& typed)
{
    // A relative folder is taken from the last folder entered, as the working folder would be.
    const QString path = typed.isEmpty() ? typed : QDir(m_currentDirectory).filePath(typed);
    const QString error = DirectoryAccess::enterError(path);
    if (!error.isEmpty()) {
        MessageBoxes::showError(
            m_mainWindow,
            QStringLiteral("I/O error: cannot enter the directory \"%1\": %2").arg(typed, error));
        return {};
    }
    m_currentDirectory = path;
    return path;
}

QStringList ServerLaunch::plannedAdditions() const
{
    const QString typed = lineText(m_properties, QStringLiteral("Q3DirEdit"));
    if (typed.isEmpty())
        return {};
    return m_planner.plan(QDir(m_currentDirectory).filePath(typed), gameDirText()).additions;
}

QString ServerLaunch::gameDirText() const
{
    return control<QComboBox>(m_mainWindow, QStringLiteral("GameDirCombo"))->currentText();
}

bool ServerLaunch::writeScript(const ScriptPlace& place, const QStringList& lines)
{
    const QString& path = place.scriptPath;
    if (path.isEmpty()) {
        MessageBoxes::showError(m_mainWindow, place.error);
        return false;
    }
    if (const QString error = ScriptLocation::prepare(place); !error.isEmpty()) {
        MessageBoxes::showError(m_mainWindow,
                                QStringLiteral("Cannot create file \"%1\". %2").arg(path, error));
        return false;
    }
    // The script holds passwords: only the owner may read it, and a link planted in its place is
    // replaced, never followed.
    QString reason;
    const bool written = PrivateFile::replace(path, EncodeTextFile(lines), &reason);
    if (!written)
        MessageBoxes::showError(m_mainWindow,
                                QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
    return written;
}

int ServerLaunch::normaliseServerType()
{
    QComboBox* serverType = control<QComboBox>(m_mainWindow, QStringLiteral("ServerTypeBox"));
    const int index = NormalisedServerTypeIndex(serverType->currentText());
    // Only what the box shows changes; the stored server type stays as it was.
    const QSignalBlocker quiet(serverType);
    serverType->setCurrentIndex(index);
    return index;
}
