#pragma once
// Drawing routines of check boxes, radio buttons and progress bars, the progress bars' partial
// update and the text routine DeleteTrailingSpaces. DeleteTrailingSpaces precedes every draw
// routine in the driver; the other routines follow the lines.
#include "codegen/GeneratorState.h"

namespace pw {

class GeneratedFile;

// Check boxes, radio buttons and progress bars, each when used, in the driver's order.
void WriteCheckRadioProgressRoutines(GeneratedFile& file, GeneratorState& g);

void WriteDrawCheckBoxes(GeneratedFile& file, GeneratorState& g);
void WriteDrawRadioButtons(GeneratedFile& file, GeneratorState& g);
// Update_Percentage, Update_Sector, UpdatePBPosition, then DrawProgressBar.
void WriteProgressBarRoutines(GeneratedFile& file, GeneratorState& g);
// Written when progress bars are used, before all draw routines.
void WriteDeleteTrailingSpaces(GeneratedFile& file, GeneratorState& g);

void WriteDrawCheckBox(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawRadioButton(GeneratedFile& file, GeneratorState& g, int form);
void WriteProgressBarUpdate(GeneratedFile& file, GeneratorState& g);
void WriteDrawProgressBar(GeneratedFile& file, GeneratorState& g);

} // namespace pw
