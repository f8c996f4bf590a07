#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// A tmux server of the test's own: TMUX_TMPDIR points into a temporary folder while it lives
// (and TMUX is cleared, so nothing reaches a tmux the tests run inside). Its destructor ends that
// server and puts the environment back.
class TmuxTestServer
{
public:
    TmuxTestServer();
    ~TmuxTestServer();
    TmuxTestServer(const TmuxTestServer&) = delete;
    TmuxTestServer& operator=(const TmuxTestServer&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString socketFolder() const { return m_dir.path(); }

    // Runs tmux against this server; true when it exits with 0. Output is trimmed.
    bool run(const QStringList& arguments, QByteArray* output = nullptr) const;
    bool hasSession(const QString& name) const;
    // The visible text of a pane (target like "=NAME:" or "%3"), lines joined by "\n".
    QString capturePane(const QString& target) const;
    // Lines of list-panes -a with the given format.
    QStringList listPanes(const QString& format) const;
    void killServer() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldTmuxTmpdir;
    QByteArray m_oldTmux;
    bool m_hadTmuxTmpdir = false;
    bool m_hadTmux = false;
};
