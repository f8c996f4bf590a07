#pragma once

#include <QString>
#include <QStringList>

// Starts a helper program with an argument list (never through a shell) and gives it a short
// moment: the caller learns whether it could start, not how it ends.
namespace ChildProcess {
// What a start reports: -1 when the program could not be started, its exit code when it ended
// within the wait, or stillRunning when it is still at work; it then finishes on its own.
constexpr int stillRunning = 259;
int startAndPeek(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                 int waitMs = 100);
} // namespace ChildProcess
