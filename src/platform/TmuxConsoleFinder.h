#pragma once

#include "platform/ConsoleFinder.h"

class TmuxClient;

// The console is the tmux session named Q3WinConsole (any tmux session of that exact name,
// whoever started it); its input is the session's active pane.
class TmuxConsoleFinder : public ConsoleFinder
{
    Q_OBJECT
public:
    static const QString kSessionName;

    explicit TmuxConsoleFinder(QObject* parent = nullptr);

    void probe(QObject* context, std::function<void(bool found)> done) override;
    void locate(QObject* context, std::function<void(const QString& target)> done) override;

private:
    TmuxClient* m_tmux;
};
