/*
 * Launches a program detached through QProcess and, when it cannot start, reports QProcess's error
 * text.
 */
#include "platform/DetachedProcess.h"

#include <QProcess>

bool DetachedProcess::start(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child's standard input is the null device, so it never waits on input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}
