#pragma once

#include "platform/KeystrokePlayer.h"

// A player that types nowhere: it records every text it was given, the refused ones apart, and
// ends each play from the event loop with the outcome it was told (typed, until told otherwise).
class FakeKeystrokePlayer : public KeystrokePlayer
{
    Q_OBJECT
public:
    using KeystrokePlayer::KeystrokePlayer;

    void setOutcome(Outcome outcome) { m_outcome = outcome; }

    bool play(const QList<KeyStroke>& keys) override;
    bool isPlaying() const override { return m_playing; }

    // The texts played, and those refused because one was still playing, as plain text: characters
    // as themselves, named keys in braces ("{ENTER}" and so on).
    const QStringList& played() const { return m_played; }
    const QStringList& refused() const { return m_refused; }

    static QString text(const QList<KeyStroke>& keys);

private:
    Outcome m_outcome = Outcome::Typed;
    bool m_playing = false;
    QStringList m_played;
    QStringList m_refused;
};
