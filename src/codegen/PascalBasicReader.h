#pragma once
// The readers of Pascal and Basic files for ProgramReader.h: a unit, module or program statement by
// statement (Pascal) or line by line (Basic).
#include "codegen/ProgramReader.h"

#include <vector>

namespace pw {

void ReadPascalFacts(SourceFacts& facts, const std::vector<LineRange>& userLines);
void ReadBasicFacts(SourceFacts& facts, const std::vector<LineRange>& userLines);

} // namespace pw
