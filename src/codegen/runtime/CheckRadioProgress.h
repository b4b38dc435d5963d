#pragma once
// Drawing routines of check boxes, radio buttons and progress bars.
#include "codegen/GeneratorState.h"

namespace pw {

class GeneratedFile;

// Every check box, radio button and progress bar routine, in the driver's order.
void WriteCheckRadioProgressRoutines(GeneratedFile& file, GeneratorState& g);

} // namespace pw
