#pragma once
// The main file (<ProjectName>_main.c / .qpas / .qbas): the program's entry, written once; later
// runs only switch its touch-polling line on or off, so the user's own code in it survives.
#include <QString>
#include <QStringList>

namespace pw {

class GeneratorState;

// The lines of a new main file.
QStringList NewMainFileLines(const GeneratorState& g);
// Switches the polling line of existing lines: a line whose trimmed text is exactly the unwanted
// form becomes the wanted form with the language's indentation. True when a line changed.
bool SwitchTouchPolling(QStringList& lines, int language, bool touchEnabled);

void GenerateMainC(GeneratorState& g);
void GenerateMainPascal(GeneratorState& g);
void GenerateMainBasic(GeneratorState& g);
// The writer of the run's language.
void GenerateMain(GeneratorState& g);

} // namespace pw
