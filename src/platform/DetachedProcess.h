#pragma once

#include <QString>
#include <QStringList>

// Starts a program that outlives us, with an argument list and never through a shell.
namespace DetachedProcess {
// Returns false and fills *error when the program cannot be started.
bool start(const QString& program, const QStringList& arguments, QString* error = nullptr);
} // namespace DetachedProcess
