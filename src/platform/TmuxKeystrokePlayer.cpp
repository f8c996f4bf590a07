/*
 * Turns a list of keystrokes into tmux send-keys commands for the console's pane and runs them in
 * order. Character keys become the terminal's bytes, sent in hex, and named keys become tmux key
 * names. Commands are joined with ";" into batches of limited size, and each batch runs only after
 * the previous one succeeded. play first asks the finder for the pane, and finished reports the
 * outcome.
 */
#include "platform/TmuxKeystrokePlayer.h"

#include "platform/ConsoleFinder.h"
#include "platform/TmuxClient.h"

#include <QByteArray>

namespace {

// The character a US keyboard gives with Shift held on the key that types `c`.
char32_t shifted(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - U'a' + U'A';
    // Both strings have 21 characters in the same order, so index i pairs a key with its shifted
    // character, for example '2' with '@'.
    static const char32_t plain[] = U"`1234567890-=[]\\;',./";
    static const char32_t upper[] = U"~!@#$%^&*()_+{}|:\"<>?";
    for (std::size_t i = 0; plain[i] != 0; ++i) {
        if (plain[i] == c)
            return upper[i];
    }
    return c;
}

// The bytes a terminal sends for a character key with its modifiers.
QByteArray terminalBytes(const KeyStroke& key)
{
    char32_t c = key.codePoint;
    // Shift is applied first, so Ctrl+Shift+2 becomes Ctrl+'@' and sends byte 0.
    if (key.modifiers & KeyStroke::ShiftHeld)
        c = shifted(c);
    QByteArray bytes;
    if (key.modifiers & KeyStroke::AltHeld)
        bytes += '\x1b';
    if (key.modifiers & KeyStroke::CtrlHeld) {
        if ((c >= U'@' && c <= U'_') || (c >= U'a' && c <= U'z')) {
            // The control code keeps the low five bits: 'c' (0x63) gives 0x03, and '[' (0x5b)
            // gives 0x1b.
            bytes += char(c & 0x1f);
            return bytes;
        }
        if (c == U'?') {
            bytes += '\x7f';
            return bytes;
        }
        if (c == U' ') {
            bytes += '\0';
            return bytes;
        }
        // Other keys have no control code in a terminal: Ctrl adds nothing to them.
    }
    // Characters outside ASCII are sent as their UTF-8 bytes.
    bytes += QString::fromUcs4(&c, 1).toUtf8();
    return bytes;
}

// The tmux name for a named key with its modifiers; empty for keys a terminal cannot send.
QString tmuxKeyName(const KeyStroke& key)
{
    const bool shift = key.modifiers & KeyStroke::ShiftHeld;
    const bool ctrl = key.modifiers & KeyStroke::CtrlHeld;
    const QString alt = (key.modifiers & KeyStroke::AltHeld) ? QStringLiteral("M-") : QString();
    auto withAll = [&](const QString& name) {
        // Modifiers are written in the order C-, M-, S-, so Ctrl+Shift+F5 becomes "C-S-F5".
        return (ctrl ? QStringLiteral("C-") : QString()) + alt + (shift ? QStringLiteral("S-") : QString()) +
               name;
    };
    switch (key.key) {
    case NamedKey::F1:
    case NamedKey::F2:
    case NamedKey::F3:
    case NamedKey::F4:
    case NamedKey::F5:
    case NamedKey::F6:
    case NamedKey::F7:
    case NamedKey::F8:
    case NamedKey::F9:
    case NamedKey::F10:
    case NamedKey::F11:
    case NamedKey::F12:
        // This relies on F1 to F12 being consecutive in NamedKey: F7 gives 7 - 1 + 1 = "F7".
        return withAll(QStringLiteral("F%1").arg(int(key.key) - int(NamedKey::F1) + 1));
    case NamedKey::Insert:
        return withAll(QStringLiteral("IC"));
    case NamedKey::Delete:
        return withAll(QStringLiteral("DC"));
    case NamedKey::Home:
        return withAll(QStringLiteral("Home"));
    case NamedKey::End:
        return withAll(QStringLiteral("End"));
    case NamedKey::PageUp:
        return withAll(QStringLiteral("PPage"));
    case NamedKey::PageDown:
        return withAll(QStringLiteral("NPage"));
    // A terminal sends these the same with Ctrl or Shift held (Shift+Tab excepted); only Alt
    // changes them.
    case NamedKey::Tab:
        return alt + (shift ? QStringLiteral("BTab") : QStringLiteral("Tab"));
    case NamedKey::Enter:
        return alt + QStringLiteral("Enter");
    case NamedKey::Backspace:
        return alt + QStringLiteral("BSpace");
    case NamedKey::Escape:
        return alt + QStringLiteral("Escape");
    // No terminal counterpart: a console gets nothing from these.
    case NamedKey::PrintScreen:
    case NamedKey::Shift:
        return {};
    }
    // Reached only for a key value outside the listed cases; such a key is skipped.
    return {};
}

} // namespace

TmuxKeystrokePlayer::TmuxKeystrokePlayer(ConsoleFinder* finder, QObject* parent)
    : KeystrokePlayer(parent), m_finder(finder), m_tmux(new TmuxClient(this))
{}

bool TmuxKeystrokePlayer::play(const QList<KeyStroke>& keys)
{
    // A second play while one is running is refused; m_playing is cleared only in finish.
    if (m_playing)
        return false;
    m_playing = true;
    // Passing this as the context means no answer arrives after the player is gone.
    m_finder->locate(this, [this, keys](const QString& pane) {
        if (pane.isEmpty())
            return finish(Outcome::NoConsole);
        // If every key is skipped there are no batches, and runBatches reports Typed at once.
        runBatches(sendKeysBatches(pane, keys));
    });
    return true;
}

void TmuxKeystrokePlayer::runBatches(QList<QStringList> batches)
{
    if (batches.isEmpty())
        return finish(Outcome::Typed);
    const QStringList first = batches.takeFirst();
    // Batches run one after another; the rest is carried in the callback, and the first failure
    // ends the playing without running the remaining batches.
    m_tmux->run(first, [this, batches](bool ok, const QByteArray&) {
        if (!ok)
            return finish(Outcome::Failed);
        runBatches(batches);
    });
}

QList<QStringList> TmuxKeystrokePlayer::sendKeysBatches(const QString& pane, const QList<KeyStroke>& keys)
{
    QList<QStringList> batches;
    QStringList arguments;
    qsizetype argumentsSize = 0;
    QStringList pendingBytes;
    auto add = [&](const QStringList& command) {
        qsizetype size = 0;
        for (const QString& argument : command)
            size += argument.size() + 1;
        // A command that would push the batch past kMaxBatchSize starts a new batch. A single
        // command larger than the limit still gets a batch of its own.
        if (!arguments.isEmpty() && argumentsSize + size > kMaxBatchSize) {
            batches << arguments;
            arguments.clear();
            argumentsSize = 0;
        }
        if (!arguments.isEmpty())
            arguments << QStringLiteral(";");
        arguments << QStringLiteral("send-keys") << QStringLiteral("-t") << pane << command;
        // The estimate counts each argument plus a separator, plus the pane and "send-keys", "-t"
        // and ";" with their separators: 10 + 3 + 2 + 1 = 16.
        argumentsSize += size + pane.size() + 16;
    };
    auto flushBytes = [&] {
        if (pendingBytes.isEmpty())
            return;
        add(QStringList{QStringLiteral("-H")} + pendingBytes);
        pendingBytes.clear();
    };
    for (const KeyStroke& key : keys) {
        if (!key.isNamed) {
            for (const char byte : terminalBytes(key)) {
                // Each byte becomes two hex digits, for example 'h' becomes "68", which send-keys
                // -H types as a raw byte.
                pendingBytes << QStringLiteral("%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0'));
                if (pendingBytes.size() >= kMaxBytesPerCommand)
                    flushBytes();
            }
            continue;
        }
        const QString name = tmuxKeyName(key);
        if (name.isEmpty())
            continue;
        // Pending bytes are sent before a named key, so the keys arrive in the order they were
        // pressed.
        flushBytes();
        add({name});
    }
    flushBytes();
    if (!arguments.isEmpty())
        batches << arguments;
    return batches;
}

void TmuxKeystrokePlayer::finish(Outcome outcome)
{
    m_playing = false;
    emit finished(outcome);
}
