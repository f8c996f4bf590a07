/*
 * Collects, in page order, the settings whose values cannot go into the server script, each with
 * its reason and whether it is secret.
 */
#include "launch/core/ScriptProblems.h"

namespace {

// The writability reason wins; the length limit is checked only for an otherwise writable value,
// so each value yields at most one problem.
void checkText(QList<SettingProblem>& problems, const QString& setting, const QString& value,
               bool secret = false)
{
    QString reason = UnwritableReason(value);
    if (reason.isEmpty() && value.size() > kMaxScriptValueLength)
        reason =
            QStringLiteral("is longer than the %1 characters the server reads").arg(kMaxScriptValueLength);
    if (!reason.isEmpty())
        problems << SettingProblem{setting, value, reason, secret};
}

void checkBareWord(QList<SettingProblem>& problems, const QString& setting, const QString& value)
{
    const QString reason = BareWordProblem(value);
    if (!reason.isEmpty())
        problems << SettingProblem{setting, value, reason};
}

} // namespace

QList<SettingProblem> ScriptProblems(const ServerLaunchSettings& s)
{
    QList<SettingProblem> problems;
    checkText(problems, QStringLiteral("Server Name"), s.serverName);
    checkText(problems, QStringLiteral("Msg of The Day"), s.motd);
    const QString gameDir = GameDirProblem(s.gameDir);
    if (!gameDir.isEmpty())
        problems << SettingProblem{QStringLiteral("Game Directory"), s.gameDir, gameDir};
    for (const BotChoice& bot : s.bots) {
        if (bot.ticked)
            checkBareWord(problems, QStringLiteral("Bot"), bot.name);
    }
    if (s.startMapText == QLatin1String("<none>")) {
        for (const QString& map : s.rotation)
            checkBareWord(problems, QStringLiteral("Map Rotation"), map);
    }
    // An empty server password is not checked at all.
    if (!s.serverPassword.isEmpty())
        checkText(problems, QStringLiteral("Password"), s.serverPassword, true);
    // With RCON allowed, a password rule failure is reported alone; the general text and length
    // check runs only when the password passes it.
    if (s.allowRcon) {
        const QString reason = RconPasswordProblem(s.rconPassword);
        if (!reason.isEmpty())
            problems << SettingProblem{QStringLiteral("RCON Password"), s.rconPassword, reason, true};
        else
            checkText(problems, QStringLiteral("RCON Password"), s.rconPassword, true);
    }
    return problems;
}
