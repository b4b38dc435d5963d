#pragma once
// Drawing routines of the three button kinds (button, rounded button, circle button) in the
// forms the project uses.
#include "codegen/GeneratorState.h"

namespace pw {

class GeneratedFile;

// Every button drawing routine, in the driver's order.
void WriteButtonRoutines(GeneratedFile& file, GeneratorState& g);

} // namespace pw
