#include "codegen/runtime/ButtonDrawing.h"

namespace pw {

void WriteButtonRoutines(GeneratedFile& file, GeneratorState& g)
{
    (void)file;
    (void)g;
}

} // namespace pw
