#pragma once

#include "platform/KeyStroke.h"

#include <QList>
#include <QObject>

// Types keys into the dedicated server's console, looked up afresh for every text. Plays one text
// at a time and returns at once; the outcome arrives later through finished().
class KeystrokePlayer : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Typed,
        NoConsole, // the console or its input could not be found or brought forward; nothing typed
        Failed,    // the console was found but would not take the keys
    };
    Q_ENUM(Outcome)

    using QObject::QObject;

    // Starts playing and returns true; returns false, and types nothing, while a text still plays.
    virtual bool play(const QList<KeyStroke>& keys) = 0;
    virtual bool isPlaying() const = 0;

signals:
    void finished(KeystrokePlayer::Outcome outcome);
};
