/*
 * Turns the values on the pages into ServerLaunchSettings and launches the server from them.
 * ToolButton7Click checks the rotation and the script values, enters the Quake directory, writes
 * the script, checks the command line's length and then starts the server asynchronously through
 * the starter; reportStart shows the outcome and emits serverStarted for a server still running.
 * m_currentDirectory is shared by enterQuakeDirectory and plannedAdditions, so a relative Quake
 * directory resolves against the folder last entered. m_starting blocks a second launch until the
 * starter's callback runs.
 */
#include "launch/ServerLaunch.h"
#include "launch/core/ScriptProblems.h"
#include "settings/StoreWrite.h"

#include "launch/MapRotationPage.h"
#include "launch/core/ServerCommandLine.h"
#include "launch/core/ServerScript.h"
#include "launch/core/TextFileEncoding.h"
#include "platform/DirectoryAccess.h"
#include "platform/PrivateFile.h"
#include "platform/TmuxServerStarter.h"
#include "settings/BanIpList.h"
#include "settings/ScriptText.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/pages/RemoteAccessPage.h"
#include "settings/pages/StartupPage.h"
#include "widgets/MessageBoxes.h"

#include <QDir>
#include <QPlainTextEdit>

namespace {

// Shown, and the rotation page asked for, before anything else is checked.
const QString kEmptyRotationMessage = QStringLiteral("You musts first select at least one map to use.");
// Shown when the starter reports a negative code.
const QString kNotStartedMessage =
    QStringLiteral("Error: Quake3.exe not found!  In Properties, be sure to specify your Quake 3 Directory.");

// What the status line says about ban entries the server will not get; empty when it gets all.
QString banNotice(const BanLine& line)
{
    // Up to two sentences joined by a blank: one listing entries left out, each quoted after
    // VisibleText, and one counting addresses past the length limit.
    QStringList parts;
    if (!line.leftOut.isEmpty()) {
        QStringList quoted;
        for (const QString& entry : line.leftOut)
            quoted << QLatin1Char('"') + VisibleText(entry) + QLatin1Char('"');
        parts << QStringLiteral("Left out of g_banIPs (a quote, semicolon, blank or control character "
                                "would break the line): %1.")
                     .arg(quoted.join(QStringLiteral(", ")));
    }
    // unseen counts addresses beyond kMaxScriptValueLength characters; with 3 such addresses the
    // sentence ends in "3 banned addresses will not be seen by it."
    if (line.unseen > 0)
        parts << QStringLiteral("The server reads only %1 characters of g_banIPs: %2 banned addresses "
                                "will not be seen by it.")
                     .arg(kMaxScriptValueLength)
                     .arg(line.unseen);
    // Empty when neither case applies, which lets the caller show the script path instead.
    return parts.join(QLatin1Char(' '));
}

} // namespace

// A plain field-by-field copy into one flat struct; nothing is checked here.
ServerLaunchSettings launchSettingsFrom(const StartupValues& startup, const QStringList& rotation,
                                        const AdvancedValues& advanced, const QStringList& banList,
                                        const RemoteAccessValues& remoteAccess, const QString& quakeDir,
                                        const QString& addCmdLine)
{
    ServerLaunchSettings s;

    s.serverName = startup.serverName;
    s.gameTypeIndex = startup.gameTypeIndex;
    s.maxPlayers = startup.maxPlayers;
    s.fragLimit = startup.fragLimit;
    s.timeLimit = startup.timeLimit;
    s.motd = startup.motd;
    s.startMapText = startup.startMapText;
    s.botChat = startup.botChat;
    // Names are paired with botTicks by row; QList::value gives a default-constructed tick for a
    // row botTicks lacks.
    for (qsizetype row = 0; row < startup.botNames.size(); ++row)
        s.bots << BotChoice{startup.botNames.at(row), startup.botTicks.value(row)};
    s.botLevel = startup.botLevel;
    s.autoKickBots = startup.autoKickBots;
    s.botMinPlayers = startup.botMinPlayers;
    s.netPortText = startup.netPortText;
    s.gameDir = startup.gameDir;
    s.serverTypeText = startup.serverTypeText;
    s.serverTypeIndex = startup.serverTypeIndex;
    s.memory = startup.memory;

    s.rotation = rotation;

    s.pure = advanced.pure;
    s.cheats = advanced.cheats;
    s.serverPassword = advanced.serverPassword;
    s.maxRate = advanced.maxRate;
    s.quadFactor = advanced.quadFactor;
    s.forceRespawn = advanced.forceRespawn;
    s.weaponRespawn = advanced.weaponRespawn;
    s.gravity = advanced.gravity;
    s.speed = advanced.speed;
    s.knockback = advanced.knockback;
    s.allowDownloads = advanced.allowDownloads;
    s.teamAutoJoin = advanced.teamAutoJoin;
    s.teamForceBalance = advanced.teamForceBalance;
    s.allowVote = advanced.allowVote;
    s.synchronousClients = advanced.synchronousClients;
    s.banListEnabled = advanced.banListEnabled;
    // The ban list is copied whatever banListEnabled says.
    s.banList = banList;

    s.allowRcon = remoteAccess.allowRcon;
    s.rconPassword = remoteAccess.rconPassword;

    s.quakeDir = quakeDir;
    s.addCmdLine = addCmdLine;
    return s;
}

// Without a starter the server runs in tmux; relative Quake directories start from the process's
// working directory.
ServerLaunch::ServerLaunch(QWidget* window, LaunchSources sources, std::unique_ptr<ServerStarter> starter)
    : QObject(window), m_window(window), m_sources(std::move(sources)),
      m_starter(starter ? std::move(starter) : std::make_unique<TmuxServerStarter>()),
      m_currentDirectory(QDir::currentPath())
{}

ServerLaunch::~ServerLaunch() = default;

void ServerLaunch::ToolButton7Click()
{
    // A click while the last launch still starts its server is one click too many.
    if (m_starting)
        return;
    // The whole launch runs inside MessageBoxes::guarded, with every early return ending it
    // quietly after its box.
    MessageBoxes::guarded(m_window, [this] {
        if (m_sources.mapRotation->rotation().isEmpty()) {
            MessageBoxes::showMessage(m_window, kEmptyRotationMessage);
            emit rotationWanted();
            return;
        }

        // Read once; the checks, the script and the command line all use this copy, except
        // serverTypeIndex, replaced later.
        ServerLaunchSettings settings = currentSettings();
        // Before anything is written or started: the engine must read every value as shown.
        const QList<SettingProblem> problems = ScriptProblems(settings);
        // Every problem becomes one line, and all of them are shown in a single box.
        if (!problems.isEmpty()) {
            QStringList sentences;
            for (const SettingProblem& problem : problems)
                sentences << DescribeProblem(problem);
            MessageBoxes::showError(m_window,
                                    sentences.join(QLatin1Char('\n')) +
                                        QStringLiteral("\nChange it and launch again; nothing was started."));
            return;
        }

        // Empty means the error box is already shown.
        const QString quakeDir = enterQuakeDirectory(m_sources.quakeDirectory());
        if (quakeDir.isEmpty())
            return;

        const QStringList script = BuildServerScript(settings);
        // The script appears in the Advanced page's buffer before it is written, so it shows even
        // when writing fails.
        m_sources.advanced->scriptBuffer()->setPlainText(script.join(QLatin1Char('\n')));
        // The plan, from the entered directory and the game directory, gives the script's place,
        // the engine and the extra arguments.
        const LaunchPlan plan = m_planner.plan(quakeDir, settings.gameDir);
        if (!writeScript(plan.script, script))
            return;
        // A ban notice takes the status line in place of the script path.
        const QString notice = banNotice(BuildBanLine(settings));
        emit statusMessage(notice.isEmpty()
                               ? QStringLiteral("Server script written to %1").arg(plan.script.scriptPath)
                               : notice);

        // The normalised index is used only for the command line; the script above was built from
        // the index the pages held.
        settings.serverTypeIndex = normaliseServerType();
        const QString commandLine = BuildServerCommandLine(settings);
        // Checked after the script is written, so a command line too long leaves the script on
        // disk but starts nothing.
        if (!CommandLineFits(commandLine)) {
            MessageBoxes::showError(
                m_window,
                QStringLiteral("The server's command line is %1 characters long, but it may be at most %2. "
                               "Shorten the game directory or the extra command line text. "
                               "The server was not started.")
                    .arg(commandLine.size())
                    .arg(kMaxCommandLineLength));
            return;
        }

        // The additions go ahead of the command line's own words, which may still override them.
        const QStringList arguments = plan.additions + SplitCommandLine(commandLine).mid(1);
        // Cleared only in the callback, so every click until then returns at once.
        m_starting = true;
        // started stays empty until the callback fills it in a copy.
        const ServerRun run{plan.install.engine, arguments, quakeDir, settings.netPortText, {}};
        m_starter->start(run.program, run.arguments, run.workingDirectory, this,
                         [this, run](int code, const StartedServer& started) {
                             m_starting = false;
                             ServerRun startedRun = run;
                             startedRun.started = started;
                             MessageBoxes::guarded(m_window, [&] { reportStart(code, startedRun); });
                         });
    });
}

void ServerLaunch::reportStart(int code, const ServerRun& run)
{
    // Negative: the program could not be started.
    if (code < 0) {
        MessageBoxes::showMessage(m_window, kNotStartedMessage);
    } else if (code == ServerStarter::kStillRunning) {
        emit serverStarted(run);
    } else {
        // The engine's own words say why, mostly a game folder it could not find.
        QString text = QStringLiteral("The server ended with status %1.").arg(code);
        // The engine's last lines follow after a blank line, colour codes removed.
        if (!run.started.lastLines.isEmpty()) {
            QStringList lines;
            for (const QString& line : run.started.lastLines)
                lines << StripColourCodes(line);
            text += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
        }
        MessageBoxes::showError(m_window, text);
    }
}

QString ServerLaunch::enterQuakeDirectory(const QString& typed)
{
    // A relative folder is taken from the last folder entered, as the working folder would be.
    const QString path = typed.isEmpty() ? typed : QDir(m_currentDirectory).filePath(typed);
    const QString error = DirectoryAccess::enterError(path);
    if (!error.isEmpty()) {
        MessageBoxes::showError(
            m_window, QStringLiteral("I/O error: cannot enter the directory \"%1\": %2").arg(typed, error));
        return {};
    }
    // The entered folder becomes the base for the next relative text, so the same text "q3" on a
    // second launch resolves against "/home/u/q3".
    m_currentDirectory = path;
    return path;
}

QStringList ServerLaunch::plannedAdditions() const
{
    // Only a preview: the folder is neither entered nor checked, and m_currentDirectory is left
    // alone.
    const QString typed = m_sources.quakeDirectory();
    if (typed.isEmpty())
        return {};
    return m_planner.plan(QDir(m_currentDirectory).filePath(typed), m_sources.startup->values().gameDir)
        .additions;
}

ServerLaunchSettings ServerLaunch::currentSettings() const
{
    return launchSettingsFrom(m_sources.startup->values(), m_sources.mapRotation->rotation(),
                              m_sources.advanced->values(), m_sources.banList->entries(),
                              m_sources.remoteAccess->values(), m_sources.quakeDirectory(),
                              m_sources.commandLineText());
}

bool ServerLaunch::writeScript(const ScriptPlace& place, const QStringList& lines)
{
    const QString& path = place.scriptPath;
    // An empty path means the plan found no place for the script; place.error says why.
    if (path.isEmpty()) {
        MessageBoxes::showError(m_window, place.error);
        return false;
    }
    if (const QString error = ScriptLocation::prepare(place); !error.isEmpty()) {
        MessageBoxes::showError(m_window, QStringLiteral("Cannot create file \"%1\". %2").arg(path, error));
        return false;
    }
    // The script holds passwords: only the owner may read it, and a link planted in its place is
    // replaced, never followed.
    QString reason;
    // The lines are encoded for the file first; reason is filled only when the write fails.
    const bool written = PrivateFile::replace(path, EncodeTextFile(lines), &reason);
    if (!written)
        MessageBoxes::showError(m_window, QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
    return written;
}

int ServerLaunch::normaliseServerType()
{
    // Derived from the box's text, not from the stored index.
    const int index = NormalisedServerTypeIndex(m_sources.startup->values().serverTypeText);
    // Only what the box shows changes; the stored server type stays as it was.
    m_sources.startup->showServerType(index);
    return index;
}
