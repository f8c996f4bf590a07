#pragma once

#include "platform/KeystrokePlayer.h"

#include <QStringList>

class ConsoleFinder;
class TmuxClient;

// Plays keys into the console's tmux pane with send-keys. Characters go as raw bytes (what a
// terminal sends for them), so no text can be taken for a tmux command, option or key name; named
// keys go by their tmux names. The pane and its terminal keep what the game has not read yet, so
// nothing needs pacing to the game's reading speed.
class TmuxKeystrokePlayer : public KeystrokePlayer
{
    Q_OBJECT
public:
    explicit TmuxKeystrokePlayer(ConsoleFinder* finder, QObject* parent = nullptr);

    bool play(const QList<KeyStroke>& keys) override;
    bool isPlaying() const override { return m_playing; }

    // The tmux invocations that type `keys` into `pane`, in order: send-keys commands joined by ";",
    // each invocation well below the size a tmux client can pass to its server.
    static QList<QStringList> sendKeysBatches(const QString& pane, const QList<KeyStroke>& keys);

private:
    static constexpr int kMaxBytesPerCommand = 1000;
    static constexpr qsizetype kMaxBatchSize = 8000;

    void runBatches(QList<QStringList> batches);
    void finish(Outcome outcome);

    ConsoleFinder* m_finder;
    TmuxClient* m_tmux;
    bool m_playing = false;
};
