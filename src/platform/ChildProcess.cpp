/*
 * Launches a program with empty standard input and its output forwarded to this process's own,
 * waits briefly, then reports a failed start, the exit code, or that it is still running.
 */
#include "platform/ChildProcess.h"

#include <QProcess>

int ChildProcess::startAndPeek(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory, int waitMs)
{
    // Not owned by anything: a child still at work when the program ends is left to finish.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(workingDirectory);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return -1;
    }
    if (process->waitForFinished(waitMs)) {
        // A crash also gives -1, so callers see it like a failed start.
        const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        delete process;
        return code;
    }
    // Once it has outlived the wait, the process object deletes itself when the child finishes.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return stillRunning;
}
