#pragma once
// The routines Check_TP calls once per touch: Process_TP_Down when the pen comes down (pressed
// look, the pressed object, OnDown) and Process_TP_Up when it lifts (normal look again, OnUp,
// the check box toggle and OnClick over the object the pen went down on).
namespace pw {

class GeneratedFile;
class GeneratorState;

void WriteProcessTPDown(GeneratedFile& file, GeneratorState& g);
// Process_TP_Up in the run's language.
void WriteProcessTPUp(GeneratedFile& file, GeneratorState& g);
void WriteProcessTPUpC(GeneratedFile& file, GeneratorState& g);
void WriteProcessTPUpPascal(GeneratedFile& file, GeneratorState& g);
void WriteProcessTPUpBasic(GeneratedFile& file, GeneratorState& g);

} // namespace pw
