#pragma once
// The last step of a generation run before its files are put in place: the program it wrote is
// read back, each file once (ProgramReader.h), and must hold what a compiler needs to build it.
//   - Every file-scope name is declared once, as the language scopes names: in C over all the
//     files, which are compiled and linked together (a name's declarations must agree in kind and
//     type, with one definition at most; a "static" one counts in its own file and the headers);
//     in Pascal and Basic within each unit, and against the interfaces of the units it uses.
//   - No name the program declares (other than a routine) is one of a routine it calls and does
//     not define itself: a routine of the target's library.
//   - In C no name the program declares is a word of C (the assembler keywords among them).
//   - Every routine the project names for an event is defined in the program's code: not inside
//     a comment or a branch the compiler passes over, and in Pascal and Basic inside the unit.
// The check refuses a program only where it is certain that it cannot build and the fault
// involves a name the project gives (an object, screen, font, picture or event routine, or a name
// the generator derives from one) in what the generator wrote: the run then ends as a failure
// (FileError) before any file is put in place, and the message names what to rename. Where the
// reader cannot decide (a declaration under a condition the file does not decide, a construct it
// does not know), nothing is refused; where the fault lies wholly in the user's own text (the
// events code's user parts, the main file, the code boxes) or in a name the project does not give,
// the program is written and the run keeps a warning naming file and line.
#include "codegen/ProgramReader.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pw {

class GeneratorState;
class TMyScreen;
struct RunMessages;

// The files of the run's program: the sources of its language the run wrote (staged), with the
// main file, which a run writes only once.
QStringList GeneratedProgramFiles(const GeneratorState& g);

// The lines of a generated file that the user wrote (the events code's user parts, the whole main
// file), from its name and text.
std::vector<LineRange> UserLinesOf(const QString& fileName, const QString& projectName, int language,
                                   QByteArrayView text);

// Reads the run's program and checks it; throws FileError with the message of a fault it refuses,
// and puts the warning of what it doubts into messages (ProgramWarning).
void CheckGeneratedProgram(const GeneratorState& g, RunMessages& messages);

struct ProgramFaults {
    QString Refusal; // the message of the first fault refused, empty when there is none
    QString Warning; // what may keep the program from building, empty when nothing
};
// The faults of a program of the language read into files. screens and routineNames give the
// project's own names (for the messages, and the routines that must be defined).
ProgramFaults GeneratedProgramFaults(const std::vector<SourceFacts>& files, int language,
                                     const std::vector<const TMyScreen*>& screens, const QStringList& routineNames);
// The refusal alone.
QString GeneratedProgramFault(const std::vector<SourceFacts>& files, int language,
                              const std::vector<const TMyScreen*>& screens, const QStringList& routineNames);

} // namespace pw
