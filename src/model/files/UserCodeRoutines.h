#pragma once
// The user's event routines in the user-code text (the lines of the user-code editor): the header
// of a routine in each target language, finding a routine, writing the skeleton of a new one and
// renaming one, and the reserved words a routine may not be named after. Pure functions over a
// list of lines; language is 1 C, 2 Pascal, 3 Basic (any other: no header).
//
// All line comparisons are exact and case-sensitive, without trimming.
#include <QString>
#include <QStringList>

namespace pw {

// "void N() {", "procedure N();" or "sub procedure N()"; empty for another language.
QString RoutineHeader(int language, const QString& name);

// Index of the first line whose whole text is text; -1 when none.
int GetLineNo(const QStringList& lines, const QString& text);

// Index of the routine's header line, or -1. The search runs from the last line upwards and stops
// at the start line: line 0 in C, the last line containing "implementation" in Pascal and the last
// line containing "implements" in Basic (line 0 when there is none); a line matches when it
// contains the header anywhere. The lowest matching line is returned.
int FindEventsRoutine(const QStringList& lines, int language, const QString& name);

// Writes a routine skeleton for name: one empty line is appended first; then in C the header, an
// empty line and "}" are appended; in Pascal and Basic the skeleton goes just before the first
// "end." line (followed by an empty line), or to the end when there is none. Returns the index of
// the new header line, -1 for another language.
int AddEventsRoutine(QStringList& lines, int language, const QString& name);

// Every line that begins with the header of oldName gets the header of newName in its place; the
// rest of the line stays. Returns the number of lines renamed.
int RenameEventsRoutine(QStringList& lines, int language, const QString& oldName, const QString& newName);

// True when a routine of the language cannot be named name (IsKeywordOf); false without a language.
bool IsReservedWord(int language, const QString& name);

} // namespace pw
