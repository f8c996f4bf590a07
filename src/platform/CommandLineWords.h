#pragma once

#include <QString>
#include <QStringList>

// Splits a command line into arguments without any shell: runs of blanks separate arguments, and
// double quotes group words into one argument (the quotes themselves are dropped; "" gives an
// empty argument). An unclosed quote runs to the end.
QStringList SplitCommandLine(const QString& commandLine);
