#include "codegen/runtime/CheckRadioProgress.h"

namespace pw {

void WriteCheckRadioProgressRoutines(GeneratedFile& file, GeneratorState& g)
{
    (void)file;
    (void)g;
}

} // namespace pw
