#pragma once
// Program folder and user folder. Data the system keeps "beside the program" is read from the
// program data folder; everything the program writes goes to the per-user folder. Reads look in
// the user folder first, then the program folder, finding names without regard to case.
// Folder paths are absolute, with "/" separators and no trailing "/".
#include <QString>

namespace pw {

// PANELWRIGHT_DATA_DIR, else <executable folder>/../share/panelwright when it exists (an installed
// program), else the source tree's data/ folder (a program run from its build tree).
QString ProgramDataDir();
// PANELWRIGHT_USER_DIR, else the XDG config location + "/Panelwright". Created on first use.
QString UserDir();

// Converts a stored path ("\" separators, leading ".\") to this platform's form: every "\" becomes
// "/", so ".\Images\a.bmp" stays relative as "./Images/a.bmp".
QString NormalizeStoredPath(const QString& path);

// Finds an existing file or folder given relative to the program data (e.g. "Board Defs/Controllers.xml"),
// in the user folder first, then in the program data folder, each path component matched without
// regard to case (an exact match is preferred). Stored "\" separators are accepted. Returns an empty
// string when neither has it, and for a path that climbs out with "..".
QString FindDataFile(const QString& relative);
// Looks up one relative path under a given base folder, components matched without regard to case.
QString FindCaseInsensitive(const QString& base, const QString& relative);
// Path in the user folder for writing a file the system keeps beside the program; creates its folder.
// Existing files and folders there are reused whatever their case. Throws FileError for an empty
// path, one that climbs out with "..", or a folder that cannot be created.
QString UserDataFile(const QString& relative);

} // namespace pw
