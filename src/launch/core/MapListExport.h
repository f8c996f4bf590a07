#pragma once

#include "settings/ScriptText.h"

#include <QString>
#include <QStringList>

// The two forms in which the map rotation is saved for use outside the program.
enum class MapListFileType
{
    QuakeConfig = 1, // a config that holds the map cycle on its own
    MapList = 2,     // one map name per line
    AllFiles = 3,    // written as a config
};

// The file type at a position of the save dialog's type list, counted from 1; anything else is
// treated as a config.
MapListFileType MapListFileTypeAt(int position);

// The extension the save dialog adds to a name typed without one.
QString MapListDefaultSuffix(MapListFileType type);

// The two comment lines a saved config starts with.
QStringList MapConfigHeaderLines();

// A whole saved config: the header, the map cycle and the line that starts it.
QStringList MapConfigLines(const QStringList& maps);

// The lines of the file of the given type.
QStringList MapListExportLines(MapListFileType type, const QStringList& maps);

// The rotation entries that the file of the given type cannot hold as they stand: a config runs
// each name as a bare word, a map list gives each name one line.
QList<SettingProblem> MapListExportProblems(MapListFileType type, const QStringList& maps);
