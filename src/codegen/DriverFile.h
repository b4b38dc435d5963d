#pragma once
// The driver file of the generated program (<ProjectName>_driver.c / .qpas / .qbas): the object
// and screen definitions, the board connections and the runtime routines, written anew on every
// run.
#include <QString>
#include <QStringList>

namespace pw {

class GeneratorState;
struct RunMessages;

// Pascal and Basic declarations of DrawScreen and of the drawing routine of every used kind, in
// code order: forward (driver) or external (events-code file). Nothing for C.
QStringList DrawRoutineDeclarations(const GeneratorState& g, bool externalForm);

void GenerateDriverC(GeneratorState& g, RunMessages& messages);
void GenerateDriverPascal(GeneratorState& g, RunMessages& messages);
void GenerateDriverBasic(GeneratorState& g, RunMessages& messages);
// The writer of the run's language.
void GenerateDriver(GeneratorState& g, RunMessages& messages);

} // namespace pw
