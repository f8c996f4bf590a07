#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

// Runs tmux commands without waiting for them: each call starts the tmux client with an argument
// list (never through a shell) and reports back from the event loop when it has ended.
class TmuxClient : public QObject
{
    Q_OBJECT
public:
    // A tmux client that has not ended after this long is stopped and counts as failed.
    static constexpr int kTimeoutMs = 5000;

    using Done = std::function<void(bool ok, const QByteArray& output)>;

    explicit TmuxClient(QObject* parent = nullptr);
    // Stops clients still running; their callbacks are not called.
    ~TmuxClient() override;

    // `done` gets ok == true when tmux exited with status 0, and its standard output.
    void run(const QStringList& arguments, Done done);
};
