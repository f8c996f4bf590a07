#pragma once

#include "platform/ServerStarter.h"

#include <QTemporaryDir>

#include <chrono>
#include <memory>

class TmuxClient;

// Runs the server in a detached tmux session (a new window of it when the session is there
// already), and opens a terminal on the session when a desktop is there to show it. A server's
// pane stays after it ends, with its last output, until the next start clears ended panes away;
// what the server prints is also copied into a file of the starter's own. Every tmux call runs
// without blocking, one after the other.
class TmuxServerStarter : public ServerStarter
{
public:
    static const QString kSessionName;

    // How long to wait for a server that ends at once before calling it running.
    explicit TmuxServerStarter(std::chrono::milliseconds wait = std::chrono::milliseconds(100));
    // Calls off starts under way; their callbacks are not called.
    ~TmuxServerStarter() override;

    using ServerStarter::start;
    void start(const QString& program, const QStringList& arguments, const QString& workingDirectory,
               QObject* context, Done done) override;

    // The server program in quakeDir: "quake3.exe" if it is a Linux program, else the first engine
    // binary found. Empty when there is none.
    static QString resolveServerProgram(const QString& quakeDir);

private:
    struct Attempt;
    using AttemptPtr = std::shared_ptr<Attempt>;

    // The steps of one start, in order; each runs when the one before has answered.
    void removeEndedPanes(const AttemptPtr& attempt);
    void killPanes(const AttemptPtr& attempt, QStringList panes);
    void createPane(const AttemptPtr& attempt);
    void waitForEnd(const AttemptPtr& attempt);
    void readState(const AttemptPtr& attempt);
    void readEnding(const AttemptPtr& attempt, int attemptsLeft);
    void openTerminalIfNoneAttached(const AttemptPtr& attempt);
    void readLastLines(const AttemptPtr& attempt, int code);
    static void finish(const AttemptPtr& attempt, int code);

    QString outputFilePattern() const;

    std::chrono::milliseconds m_wait;
    QTemporaryDir m_outputDir;
    std::unique_ptr<TmuxClient> m_tmux;
};
