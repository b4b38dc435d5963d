#pragma once
// The fonts of a generation run: one font key per face, size and style that a captioned object
// (or a label of the resource collection) uses, each converted once by the font importer into a
// constant array, and the usage list that tells the value writers which array each object's
// caption is drawn with.
//
// A font key is "face,size,style name": the size in points, an odd size replaced by
// Round(size / GridSizeX) x GridSizeX (halves to even), so that the designer's grid-scaled sizes
// of one display font meet; the style name of GetFontStyleName, empty for a regular font. Keys
// are kept sorted and unique without regard to letter case.
//
// FontUsageList (generator state) holds one line per captioned object: first
// "name,face,size,style name", and once its key is converted "name,array identifier".
#include "codegen/GeneratorState.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class DiagramControl;
class ResourceCollectionSource;
class TDgrTextBlock;

struct FontKey {
    QString Text;                          // "face,size,style name"
    FontCharRange Range;                   // the first object's font, its range widened over the run
    const TDgrTextBlock* Object = nullptr; // the first object met with the key
};

struct ProjectFonts {
    std::vector<FontKey> Keys;                         // sorted, letter case ignored, each key once
    std::vector<const DiagramControl*> CaptionObjects; // every captioned object, in the order met
};

// The size field of a font key.
int NormalizeFontSize(int size, int gridSizeX);
QString MakeFontKey(const QString& face, int size, int style, int gridSizeX);

// Every captioned object of the screens (project order, diagram order) and every label of the
// collection: FontUsageList and FontRanges of the state are refilled, the keys returned with
// their character ranges merged (MergeFontCharRanges).
ProjectFonts CollectProjectFonts(GeneratorState& g, const ResourceCollectionSource& collection);
ProjectFonts CollectProjectFonts(GeneratorState& g);

// The arguments of the font importer for a font of the designer.
int FontEngineStyleOf(int diagramStyle);     // bold 1, italic 2 -> the importer's italic 1, bold 2
int FontEngineLanguageOf(int language);      // 1 C, 2 Pascal, 3 Basic -> 2, 1, 0
int FontImportSize(int size, int gridSizeX); // Round(size / GridSizeX), halves to even

// Converts a key's font. On success: `lines` holds the array from its declaration to its closing
// line, the declaration naming the array `identifier` (the importer's name + "_" + style name,
// or + "_Regular"; made a valid identifier and free in the run's identifier table), and the usage
// lines of the key name it. On failure: false with the reason in `problem`; nothing changes.
bool ConvertFont(GeneratorState& g, const FontKey& key, QStringList& lines, QString& identifier, QString& problem);

// Points the usage lines of a key at an identifier.
void SetFontUsage(GeneratorState& g, const FontKey& key, const QString& identifier);

// A short description of a key for messages: "Tahoma, 8 points, Bold".
QString DescribeFontKey(const FontKey& key);

// The target library's own font for the controller family: "Glcd_defaultFont" (KS0108 family
// and its SPI form), SpiPrefix + "T6963C_defaultFont" (T6963C family), "S1D13700_defaultFont";
// empty for a controller of no family.
QString LibraryDefaultFontName(const GeneratorState& g);

// Whether a font is the designer's default font: Tahoma (any letter case), 7 points once divided
// by the grid, regular.
bool IsDesignerDefaultFont(const FontCharRange& font, int gridSizeX);

// With resources stored in the program, the designer's default font is drawn with the target
// library's own font: its array identifier ("Tahoma10x11_Regular", or whatever array this run
// made for the default font's key) becomes LibraryDefaultFontName. Every other identifier, and
// every identifier with external resources or without a controller family, is returned as given.
QString MapDefaultFontName(const GeneratorState& g, const QString& identifier);

} // namespace pw
