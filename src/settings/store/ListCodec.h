#pragma once

#include <QString>
#include <QStringList>

// One stored text for a list of texts: comma-separated, items with blanks, control characters,
// commas or double quotes in double quotes.
QString JoinList(const QStringList& items);
QStringList SplitList(const QString& text);
