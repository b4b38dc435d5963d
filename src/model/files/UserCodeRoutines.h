#pragma once
// The user's event routines in the user-code text (the lines of the user-code editor): the header
// of a routine in each target language, finding a routine, writing the skeleton of a new one and
// renaming one, and the reserved words a routine may not be named after. Pure functions over a
// list of lines; language is 1 C, 2 Pascal, 3 Basic (any other: no header). The lines are read as
// the generator reads them (EventRoutineIndex.h): nothing in a comment, a literal or a branch of
// the conditional compilation that the compiler passes over counts, nor in Pascal and Basic
// anything after the "end." that closes the unit.
#include "model/Constants.h"

#include <QString>
#include <QStringList>

namespace pw {

// "void N() {", "procedure N();" or "sub procedure N()"; empty for another language.
QString RoutineHeader(int language, const QString& name);

// Index of the first line whose whole text is text; -1 when none.
int GetLineNo(const QStringList& lines, const QString& text);

// Index of the routine's header line, or -1: its definition in the code (in Pascal and Basic after
// the unit's "implementation" or "implements" line: a unit without one defines no routine). Pascal
// and Basic compare the name without regard to case, as their compilers do.
int FindEventsRoutine(const QStringList& lines, int language, const QString& name);

// Writes a routine skeleton for name: one empty line is appended first; then in C the header, an
// empty line and "}" are appended; in Pascal and Basic the skeleton goes just before the "end."
// that closes the unit (followed by an empty line; in any letter case, whatever follows it on its
// line; code before it on its line stays before the skeleton), or to the end when there is none.
// Returns the index of the new header line, -1 for another language.
int AddEventsRoutine(QStringList& lines, int language, const QString& name);

// Every header of the routine oldName that FindEventsRoutine reads (its definitions, and its
// declarations: C prototypes, Pascal's interface part and "forward") gets newName in place of the
// name, wherever the header puts it; the rest of the lines stays. Returns the number of headers
// renamed.
int RenameEventsRoutine(QStringList& lines, int language, const QString& oldName, const QString& newName);

// True when a routine of the language cannot be named name in the program written for the
// architecture (IsKeywordOf); false without a language.
bool IsReservedWord(int language, TArchitecture architecture, const QString& name);

} // namespace pw
