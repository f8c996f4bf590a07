/*
 * Turns each play's keys into text and records it, then reports the outcome from the event loop; a
 * new play is refused while one is pending.
 */
#include "FakeKeystrokePlayer.h"

#include <QTimer>

namespace {

QString keyName(NamedKey key)
{
    switch (key) {
    case NamedKey::Enter:
        return QStringLiteral("ENTER");
    case NamedKey::Tab:
        return QStringLiteral("TAB");
    case NamedKey::Escape:
        return QStringLiteral("ESC");
    case NamedKey::Backspace:
        return QStringLiteral("BACKSPACE");
    default:
        return QStringLiteral("KEY%1").arg(int(key));
    }
}

} // namespace

// Modifiers come before their key as + for Shift, ^ for Ctrl and % for Alt, so Ctrl and Shift with
// a gives +^a.
QString FakeKeystrokePlayer::text(const QList<KeyStroke>& keys)
{
    QString text;
    for (const KeyStroke& key : keys) {
        if (key.modifiers & KeyStroke::ShiftHeld)
            text += QLatin1Char('+');
        if (key.modifiers & KeyStroke::CtrlHeld)
            text += QLatin1Char('^');
        if (key.modifiers & KeyStroke::AltHeld)
            text += QLatin1Char('%');
        if (key.isNamed)
            text += QLatin1Char('{') + keyName(key.key) + QLatin1Char('}');
        else
            text += QString::fromUcs4(&key.codePoint, 1);
    }
    return text;
}

bool FakeKeystrokePlayer::play(const QList<KeyStroke>& keys)
{
    if (m_playing) {
        m_refused << text(keys);
        return false;
    }
    m_playing = true;
    m_played << text(keys);
    // Playing is cleared before finished is emitted, so a handler can start the next play; the
    // outcome sent is the one set when this fires.
    QTimer::singleShot(0, this, [this] {
        m_playing = false;
        emit finished(m_outcome);
    });
    return true;
}
