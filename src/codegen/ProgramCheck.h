#pragma once
// The last step of a generation run before its files are put in place: the program it wrote is
// read back, each file once (ProgramReader.h), and must hold what a compiler needs to build it.
//   - Every file-scope name is declared once, as the language scopes names: in C over all the
//     files, which are compiled and linked together (a name's declarations must agree in kind and
//     type, with one definition at most; a "static" one counts in its own file and the headers);
//     in Pascal and Basic within each unit, and against the interfaces of the units it uses.
//   - No name the program declares (other than a routine) is one of a routine it calls and does
//     not define itself: a routine of the target's library.
//   - In C no name the program declares is a word C reads as its own (the assembler keywords
//     among them).
//   - Every routine the project names for an event is defined in the program's code: not inside
//     a comment, and in Pascal and Basic inside the unit.
// A fault ends the run as a failure (FileError) before any file is put in place: the message names
// the object, screen or event routine whose name meets the name the program declares, and asks
// for a rename.
#include "codegen/ProgramReader.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pw {

class GeneratorState;
class TMyScreen;

// The files of the run's program: the sources of its language the run wrote (staged), with the
// main file, which a run writes only once.
QStringList GeneratedProgramFiles(const GeneratorState& g);

// Reads the run's program and checks it; throws FileError with the message of the first fault.
void CheckGeneratedProgram(const GeneratorState& g);

// The message of the first fault of a program of the language read into files, empty when there
// is none. screens and routineNames give the project's own names (for the message, and the
// routines that must be defined).
QString GeneratedProgramFault(const std::vector<SourceFacts>& files, int language,
                              const std::vector<const TMyScreen*>& screens, const QStringList& routineNames);

} // namespace pw
