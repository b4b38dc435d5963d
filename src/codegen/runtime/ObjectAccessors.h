#pragma once
// IsInsideObject, the rectangle hit test of the touch routines, and one accessor per used kind
// (C macros, Pascal and Basic functions) that yields the index-th object of the current screen.
namespace pw {

class GeneratedFile;
class GeneratorState;

void WriteIsInsideObject(GeneratedFile& file, GeneratorState& g);

} // namespace pw
