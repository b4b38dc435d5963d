#pragma once
// The data through which the generated program reaches the objects of a screen: per screen one
// object pointer array for each kind present on it (with, in Pascal and Basic, its forward
// declaration), the initialiser of a static screen's constant record, and the screen tables
// DScreens (RAM screens) and CScreens (static screens) indexed by screen identifier.
//
// Lists are written one entry a line, indented by nine blanks, padded to 22 columns, the last
// entry without its comma. The object arrays list their objects in diagram order, that is in
// rising order number, which the generated drawing routine relies on.
#include "codegen/GenerationHelpers.h"

#include <array>
#include <vector>

namespace pw {

class GeneratedFile;
class TMyScreen;

// The objects of one screen grouped by kind code, in diagram order.
struct ScreenArrays {
    const TMyScreen* Screen = nullptr;
    int N = 0; // the screen's 1-based position in the project
    std::array<std::vector<const DisplayObject*>, kMaxKindCode + 1> ByCode;
};
ScreenArrays ScreenArraysOf(const GeneratorState& g, const TMyScreen* screen, const std::vector<ScreenObject>& objects);
ScreenArrays ScreenArraysOf(const GeneratorState& g, const TMyScreen* screen);

// Pascal and Basic: the forward declarations of a screen's arrays (one line per kind present).
void WriteScreenArrayForwards(GeneratedFile& file, const GeneratorState& g, const ScreenArrays& arrays);
// The declaration line of each array of the screen, each followed, with an empty prefix, by its
// entries; with the prefix "extern " (C header) the declarations alone.
void WriteScreenObjectArrays(GeneratedFile& file, const GeneratorState& g, const ScreenArrays& arrays,
                             const QString& prefix);
// The entries of one array (opening line, one line per object, closing line); nothing when the
// screen holds no object of the code.
void WriteScreenObjectArray(GeneratedFile& file, const GeneratorState& g, const TMyScreen* screen, int code);
// The initialiser of a static screen's constant record: its object count, then for each kind of
// UsedObjectsTypesStatic the count and the array (or 0).
void WriteConstScreenRow(GeneratedFile& file, const GeneratorState& g, const TMyScreen* screen);
// The entries of CScreens (staticFlag) or DScreens; nothing, not even the brackets, without a
// matching screen.
void WriteScreenTableEntries(GeneratedFile& file, const GeneratorState& g, bool staticFlag);
// Pascal and Basic: the heads and entries of DScreens (when there are RAM screens) and CScreens.
void WriteScreenTables(GeneratedFile& file, const GeneratorState& g);

} // namespace pw
