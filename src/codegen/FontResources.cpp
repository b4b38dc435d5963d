/*
 * Gathers the distinct fonts that captioned objects use, keyed by face, normalised size and style
 * name, and turns each key into a named constant array through the font importer.
 * CollectProjectFonts walks the screens' objects and then the collection's labels. It refills
 * FontUsageList with "object,key" lines, builds the sorted key list and widens each key's
 * character range. ConvertFont runs the importer for one key, renames the array's declaration to a
 * registered identifier and rewrites that key's usage lines. MapDefaultFontName relies on the
 * DefaultFontArrays that ConvertFont records, so it only knows keys converted before it is called.
 */
#include "codegen/FontResources.h"

#include "codegen/FontImport.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ResourceInventory.h"
#include "diagram/DiagramTypes.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <memory>

namespace pw {

namespace {

// The importer's heading: line 5 names its array, line 8 declares it.
constexpr int kNameLine = 5;
// Output starts at this line; ConvertFont rejects importer text with fewer than kDeclarationLine +
// 2 lines.
constexpr int kDeclarationLine = 8;
constexpr int kMaxLibraryNameLength = 255;

const QString kDesignerDefaultFace = QStringLiteral("Tahoma");
constexpr int kDesignerDefaultSize = 7;
// MapDefaultFontName treats this identifier as the default font even when this run made no array
// for it.
const QString kDesignerDefaultArray = QStringLiteral("Tahoma10x11_Regular");

// A grid below 1 counts as 1, so the size divisions never divide by zero or a negative.
int EffectiveGrid(int gridSizeX)
{
    return gridSizeX < 1 ? 1 : gridSizeX;
}

// The fields of a key: the face may itself hold commas, so the size and style are the last two.
struct KeyFields {
    QString Face, Size, Style;
};

// Example: "A,B,8,Bold" gives face "A,B", size "8", style "Bold"; a text of fewer than three
// fields is all face.
KeyFields SplitKey(const QString& key)
{
    const QStringList parts = key.split(u',');
    if (parts.size() < 3)
        return {key, {}, {}};
    return {parts.mid(0, parts.size() - 2).join(u','), parts[parts.size() - 2], parts.last()};
}

// The font of the object added last and its key: objects one after the other mostly share their
// font, whose key is then made and looked up once.
struct LastFont {
    FontCharRange Font;
    QString Key;
    bool Known = false;
};

// Null, group or non-text objects are skipped by CaptionFontRange and never reach the usage list.
void AddObjectFont(GeneratorState& g, ProjectFonts& fonts, const TDgrTextBlock* object, LastFont& last)
{
    FontCharRange font;
    if (!CaptionFontRange(object, font))
        return;
    fonts.CaptionObjects.push_back(object);
    // Compares the raw size, so a neighbour whose odd size rounds to the same key still takes the
    // slow path below.
    if (last.Known && font.FaceName == last.Font.FaceName && font.Size == last.Font.Size &&
        font.Style == last.Font.Style) {
        g.FontUsageList.append(object->Name + u',' + last.Key);
        return; // the key is known: it keeps its first object
    }
    const QString key = MakeFontKey(font.FaceName, font.Size, font.Style, g.GridSizeX);
    g.FontUsageList.append(object->Name + u',' + key);
    last = {font, key, true};

    // Keys stays sorted case-insensitively, so a binary search finds a duplicate and inserting at
    // lower_bound keeps the order.
    const auto less = [](const FontKey& a, const QString& b) { return a.Text.compare(b, Qt::CaseInsensitive) < 0; };
    const auto at = std::lower_bound(fonts.Keys.begin(), fonts.Keys.end(), key, less);
    if (at != fonts.Keys.end() && at->Text.compare(key, Qt::CaseInsensitive) == 0)
        return; // a known key keeps its first object
    fonts.Keys.insert(at, FontKey{key, font, object});
}

} // namespace

// Even sizes pass unchanged; with grid 2, size 7 gives 3.5, rounded to 4, times 2 = 8.
int NormalizeFontSize(int size, int gridSizeX)
{
    if (size % 2 == 0)
        return size;
    const int grid = EffectiveGrid(gridSizeX);
    return RoundHalfEven(double(size) / grid) * grid;
}

QString MakeFontKey(const QString& face, int size, int style, int gridSizeX)
{
    return face + u',' + QString::number(NormalizeFontSize(size, gridSizeX)) + u',' + GetFontStyleName(style);
}

ProjectFonts CollectProjectFonts(GeneratorState& g, const ResourceCollectionSource& collection)
{
    ProjectFonts fonts;
    g.FontUsageList.clear();
    LastFont last;
    for (const TMyScreen* screen : g.Screens) {
        for (const ScreenObject& item : ScreenObjects(screen))
            AddObjectFont(g, fonts, dynamic_cast<const TDgrTextBlock*>(item.Object), last);
    }
    for (const TDgrTextBlock* label : collection.fonts())
        AddObjectFont(g, fonts, label, last);

    // MergeFontCharRanges edits in place without reordering, so ranges[i] still belongs to Keys[i]
    // when copied back. It matches on the exact raw face, size and style, not on the key.
    std::vector<FontCharRange> ranges;
    ranges.reserve(fonts.Keys.size());
    for (const FontKey& key : fonts.Keys)
        ranges.push_back(key.Range);
    MergeFontCharRanges(ranges, fonts.CaptionObjects);
    for (size_t i = 0; i < ranges.size(); ++i)
        fonts.Keys[i].Range = ranges[i];
    // FontRanges ends parallel to the returned Keys.
    g.FontRanges = std::move(ranges);
    return fonts;
}

ProjectFonts CollectProjectFonts(GeneratorState& g)
{
    return CollectProjectFonts(g, ResourceCollectionOf(g));
}

// Bits other than the four styles are dropped.
int FontEngineStyleOf(int diagramStyle)
{
    int style = 0;
    if (diagramStyle & fsItalic)
        style |= FontEngineItalic;
    if (diagramStyle & fsBold)
        style |= FontEngineBold;
    if (diagramStyle & fsUnderline)
        style |= FontEngineUnderline;
    if (diagramStyle & fsStrikeOut)
        style |= FontEngineStrikeOut;
    return style;
}

int FontEngineLanguageOf(int language)
{
    switch (language) {
    case LanguageC: return FontEngineC;
    case LanguagePascal: return FontEnginePascal;
    // Any language other than C or Pascal is treated as Basic.
    default: return FontEngineBasic;
    }
}

int FontImportSize(int size, int gridSizeX)
{
    // Example: size 14 with grid 2 imports as 7.
    return RoundHalfEven(double(size) / EffectiveGrid(gridSizeX));
}

bool ConvertFont(GeneratorState& g, const FontKey& key, QStringList& lines, QString& identifier, QString& problem)
{
    // Created on demand because the identifier registration below needs it.
    if (!g.ProjectImages)
        g.ProjectImages = std::make_shared<TMyImageList>();
    const FontCharRange& font = key.Range;
    QString text;
    const int result = FontEngineImport2(text, FontEngineLanguageOf(g.Language()), font.FaceName,
                                         FontImportSize(font.Size, g.GridSizeX), FontEngineStyleOf(font.Style),
                                         font.StartChar, font.EndChar, 0, g.target().OnePixelSpace ? 1 : 0);
    if (result != FontImportOk) {
        problem = FontImportResultText(result);
        return false;
    }
    QStringList all = SplitLines(text);
    const QString& nameLine = all.value(kNameLine);
    // Text after the first colon of the name line; without a colon this is the whole line, which
    // the check below then rejects.
    const QString libraryName = nameLine.mid(nameLine.indexOf(u':') + 1).left(kMaxLibraryNameLength).trimmed();
    // The declaration must contain the importer's name, or there would be nothing to rename.
    if (all.size() <= kDeclarationLine + 1 || !nameLine.contains(u':') || libraryName.isEmpty() ||
        !all[kDeclarationLine].contains(libraryName)) {
        problem = QStringLiteral("The font importer gave no array for it.");
        return false;
    }

    const QString styleName = GetFontStyleName(font.Style);
    // An empty style name becomes "_Regular".
    QString name = libraryName + u'_' + (styleName.isEmpty() ? QStringLiteral("Regular") : styleName);
    if (!IsResourceIdentifier(name))
        name = MakeIdentifier(name);
    // The name returned by Register is used from here on, in the declaration, the usage lines and
    // DefaultFontArrays.
    name = g.ProjectImages->Identifiers.Register(name);
    if (IsDesignerDefaultFont(font, g.GridSizeX))
        g.ProjectImages->DefaultFontArrays.append(name);

    QString& declaration = all[kDeclarationLine];
    // Only the first occurrence of the importer's name in the declaration is replaced.
    declaration.replace(declaration.indexOf(libraryName), libraryName.size(), name);
    lines = all.mid(kDeclarationLine);
    identifier = name;
    SetFontUsage(g, key, name);
    return true;
}

void SetFontUsage(GeneratorState& g, const FontKey& key, const QString& identifier)
{
    for (QString& line : g.FontUsageList) {
        const qsizetype comma = line.indexOf(u',');
        // Only lines whose text after the object name still equals the key are rewritten; lines
        // already pointing at an identifier no longer match.
        if (comma >= 0 && QStringView(line).mid(comma + 1).compare(key.Text, Qt::CaseInsensitive) == 0)
            line = line.left(comma + 1) + identifier;
    }
}

QString DescribeFontKey(const FontKey& key)
{
    const KeyFields fields = SplitKey(key.Text);
    return QStringLiteral("%1, %2 points, %3")
        .arg(fields.Face, fields.Size, fields.Style.isEmpty() ? QStringLiteral("Regular") : fields.Style);
}

QString LibraryDefaultFontName(const GeneratorState& g)
{
    // An unknown family gives an empty name, so MapDefaultFontName keeps the identifier.
    switch (g.target().ControllerFamily()) {
    case 1:
    case 4: return QStringLiteral("Glcd_defaultFont");
    case 2:
    case 5: return g.SpiPrefix + QStringLiteral("T6963C_defaultFont");
    case 3: return QStringLiteral("S1D13700_defaultFont");
    default: return {};
    }
}

bool IsDesignerDefaultFont(const FontCharRange& font, int gridSizeX)
{
    // The style must be exactly 0, and the size is compared after division by the grid.
    return font.FaceName.compare(kDesignerDefaultFace, Qt::CaseInsensitive) == 0 &&
           FontImportSize(font.Size, gridSizeX) == kDesignerDefaultSize && font.Style == 0;
}

QString MapDefaultFontName(const GeneratorState& g, const QString& identifier)
{
    // External resources keep their own arrays, even for the default font.
    if (g.target().Resources.External)
        return identifier;
    const bool isDefault = identifier == kDesignerDefaultArray ||
                           (g.ProjectImages && g.ProjectImages->DefaultFontArrays.contains(identifier));
    const QString library = isDefault ? LibraryDefaultFontName(g) : QString();
    return library.isEmpty() ? identifier : library;
}

} // namespace pw
