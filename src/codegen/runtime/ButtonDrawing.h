#pragma once
// Drawing routines of the three button kinds (button, rounded button, circle button) in the
// forms the project uses. Buttons and rounded buttons come before the labels in the driver, circle
// buttons after the circles, so the driver calls the kinds' writers at their own places.
#include "codegen/GeneratorState.h"

namespace pw {

class GeneratedFile;

// Buttons, then rounded buttons: the button routines that precede the labels.
void WriteButtonRoutines(GeneratedFile& file, GeneratorState& g);

// Each kind in the forms in use: RAM first, then constant.
void WriteDrawButtons(GeneratedFile& file, GeneratorState& g);
void WriteDrawRoundButtons(GeneratedFile& file, GeneratorState& g);
void WriteDrawCircleButtons(GeneratedFile& file, GeneratorState& g);

// form 0: the RAM routine; form 1: the constant routine.
void WriteDrawButton(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawRoundButton(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawCircleButton(GeneratedFile& file, GeneratorState& g, int form);

} // namespace pw
