#include "codegen/FontImport.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

namespace {

constexpr int kMaxByte = 255; // widths and the cell height are stored in one byte
constexpr int kHeaderSize = 8;
constexpr int kTableEntrySize = 4;
constexpr int kMaxOffset = 0xFFFFFF; // offsets are stored in 24 bits
constexpr int kHeadingLines = 8;     // the declaration is line 8

struct ImportRequest {
    int language = FontEngineC;
    int size = 0;
    int style = 0;
    int first = 0;
    int last = 0;
    bool onePixelSpace = false;
};

// Where a character's ink may go, and where the underline and the strikeout run, in cell rows.
struct CellMetrics {
    int ascent = 0;
    int height = 0;
    int underlineTop = 0;
    int underlineRows = 1;
    int strikeTop = 0;
    int strikeRows = 1;
};

struct GlyphCell {
    int width = 0;             // with the one-pixel space, when asked for
    std::vector<uint8_t> rows; // height rows of ceil(width / 8) bytes, least significant bit leftmost
};

struct GlyphFont {
    int first = 0;
    int last = 0;
    int height = 0;
    int widest = 0; // without the one-pixel space, so the name does not depend on it
    std::vector<GlyphCell> glyphs;
};

struct DataLine {
    std::vector<uint8_t> bytes;
    QString comment;
};

struct FreeTypeLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool ValidRequest(const ImportRequest& request)
{
    return request.language >= FontEngineBasic && request.language <= FontEngineC && request.size >= 1 &&
           request.size <= kFontImportMaxSize && request.first >= 0 && request.first <= request.last &&
           request.last <= kMaxByte;
}

// The face name ends up in the heading and in the identifier: a line break in it would shift the
// lines the generator relies on.
bool ValidFaceName(const QString& face)
{
    if (face.isEmpty() || face.size() > kFontImportMaxFaceName)
        return false;
    return std::none_of(face.begin(), face.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Windows sizes a font of `size` points at 96 dpi to an em of round(size * 4 / 3) pixels; a
// third is never a half, so the rounding is plain.
int PixelsPerEm(int size)
{
    return (size * 4 + 1) / 3;
}

int RoundPixels(FT_Pos value26_6)
{
    return int((value26_6 + 32) >> 6);
}

int ScaledY(FT_Face face, FT_Long fontUnits)
{
    return RoundPixels(FT_MulFix(fontUnits, face->size->metrics.y_scale));
}

// The cell is as tall as the desktop makes a line of the font: the Windows ascent and descent of
// the OS/2 table where the font has them, FreeType's own line metrics otherwise.
CellMetrics MeasureCell(FT_Face face)
{
    CellMetrics m;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool hasOs2 = FT_IS_SCALABLE(face) && os2 && os2->version != 0xFFFF;
    int descent = 0;
    if (hasOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        m.ascent = ScaledY(face, os2->usWinAscent);
        descent = ScaledY(face, os2->usWinDescent);
    } else {
        m.ascent = RoundPixels(face->size->metrics.ascender);
        descent = RoundPixels(-face->size->metrics.descender);
    }
    m.ascent = std::max(m.ascent, 0);
    m.height = std::max(m.ascent + std::max(descent, 0), 1);

    if (FT_IS_SCALABLE(face) && face->underline_thickness > 0) {
        m.underlineRows = std::max(ScaledY(face, face->underline_thickness), 1);
        // underline_position is the centre of the stroke, negative below the baseline.
        const FT_Pos centre = FT_MulFix(-face->underline_position, face->size->metrics.y_scale);
        m.underlineTop = m.ascent + RoundPixels(centre - m.underlineRows * 32);
    } else {
        m.underlineTop = m.ascent + (descent > 1 ? 1 : 0);
    }
    if (hasOs2 && os2->yStrikeoutSize > 0) {
        m.strikeRows = std::max(ScaledY(face, os2->yStrikeoutSize), 1);
        m.strikeTop = m.ascent - ScaledY(face, os2->yStrikeoutPosition); // the top of the stroke
    } else {
        m.strikeRows = m.underlineRows;
        m.strikeTop = m.ascent - (m.ascent * 3 + 5) / 10 - m.strikeRows / 2;
    }
    m.underlineRows = std::min(m.underlineRows, m.height);
    m.strikeRows = std::min(m.strikeRows, m.height);
    m.underlineTop = std::clamp(m.underlineTop, 0, m.height - m.underlineRows);
    m.strikeTop = std::clamp(m.strikeTop, 0, m.height - m.strikeRows);
    return m;
}

// Character codes are Windows-1252, as the designer's fonts show them; symbol fonts keep their
// codes in the private area at U+F000, as Windows maps them.
FT_UInt GlyphIndex(FT_Face face, int code)
{
    if (face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
        const FT_UInt index = FT_Get_Char_Index(face, 0xF000 + code);
        return index ? index : FT_Get_Char_Index(face, code);
    }
    const QString ch = DecodeCp1252(QByteArray(1, char(code)));
    return FT_Get_Char_Index(face, ch.at(0).unicode());
}

// Whether the pixel of a rendered glyph is ink. Embedded bitmaps may come in grey or colour;
// half coverage decides there.
bool InkAt(const FT_Bitmap& bitmap, int x, int y)
{
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case FT_PIXEL_MODE_GRAY: return row[x] * 2 >= std::max<int>(bitmap.num_grays, 2);
    case FT_PIXEL_MODE_BGRA: return row[x * 4 + 3] >= 128;
    default: return false;
    }
}

bool SupportedBitmap(const FT_Bitmap& bitmap)
{
    if (bitmap.rows == 0 || bitmap.width == 0)
        return true;
    return bitmap.buffer && bitmap.pitch > 0 &&
           (bitmap.pixel_mode == FT_PIXEL_MODE_MONO || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ||
            bitmap.pixel_mode == FT_PIXEL_MODE_BGRA);
}

void FillRows(std::vector<uint8_t>& ink, int width, int top, int rows)
{
    std::fill(ink.begin() + top * width, ink.begin() + (top + rows) * width, uint8_t(1));
}

std::vector<uint8_t> PackRows(const std::vector<uint8_t>& ink, int width, int height)
{
    const int rowBytes = (width + 7) / 8;
    std::vector<uint8_t> packed(size_t(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink[size_t(y) * width + x])
                packed[size_t(y) * rowBytes + x / 8] |= uint8_t(1u << (x % 8));
        }
    }
    return packed;
}

// Renders one character into its cell. A style the face lacks is synthesised as the desktop
// does: italic by slanting the outline, bold by doubling the ink one pixel to the right (which
// widens the character by that pixel).
int RenderGlyph(FT_Face face, const CellMetrics& cell, const ImportRequest& request, int code, bool fakeBold,
                bool fakeItalic, GlyphCell& out)
{
    // The font's own bitmaps serve where it has them for the size, as on the desktop; a slanted
    // character needs the outline.
    const FT_Int32 flags = FT_LOAD_TARGET_MONO | (fakeItalic ? FT_LOAD_NO_BITMAP : 0);
    if (FT_Load_Glyph(face, GlyphIndex(face, code), flags) != 0)
        return FontImportLoadFailed;
    FT_GlyphSlot slot = face->glyph;
    if (fakeItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Oblique(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return FontImportLoadFailed;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (!SupportedBitmap(bitmap))
        return FontImportLoadFailed;

    // No real font places a bitmap this far out; the bound keeps the arithmetic below in range.
    constexpr int kFarOut = 1 << 16;
    if (bitmap.width > unsigned(kMaxByte) || std::abs(slot->bitmap_left) > kFarOut ||
        std::abs(slot->bitmap_top) > kFarOut)
        return FontImportTooLarge;

    // Ink above or below the cell is cut off, as the desktop cuts it off at the line. Ink left of
    // the pen or right of the advance (a 'j' hook, a slanted top) cannot spill into the
    // neighbours on the target, so the cell widens to keep it.
    const int left = slot->bitmap_left;
    const int top = cell.ascent - slot->bitmap_top;
    const int yFrom = std::max(0, -top);
    const int yTo = std::min<int>(bitmap.rows, cell.height - top);
    const int boldExtra = fakeBold ? 1 : 0;
    int inkMin = 0;
    int inkMax = -1;
    for (int y = yFrom; y < yTo; ++y) {
        for (int x = 0; x < int(bitmap.width); ++x) {
            if (InkAt(bitmap, x, y)) {
                inkMin = std::min(inkMin, left + x);
                inkMax = std::max(inkMax, left + x + boldExtra);
            }
        }
    }
    const int shift = -inkMin;
    const int glyphWidth = std::max(std::max(RoundPixels(slot->advance.x), 0) + boldExtra + shift, inkMax + 1 + shift);
    const int width = glyphWidth + (request.onePixelSpace ? 1 : 0);
    if (width > kMaxByte)
        return FontImportTooLarge;

    std::vector<uint8_t> ink(size_t(width) * cell.height, 0);
    for (int y = yFrom; y < yTo; ++y) {
        for (int x = 0; x < int(bitmap.width); ++x) {
            if (!InkAt(bitmap, x, y))
                continue;
            for (int dx = 0; dx <= boldExtra; ++dx)
                ink[size_t(top + y) * width + size_t(shift + left + x + dx)] = 1;
        }
    }
    // The lines run through the whole cell, the space column too, so underlined text is unbroken.
    if (request.style & FontEngineUnderline)
        FillRows(ink, width, cell.underlineTop, cell.underlineRows);
    if (request.style & FontEngineStrikeOut)
        FillRows(ink, width, cell.strikeTop, cell.strikeRows);

    out.width = width;
    out.rows = PackRows(ink, width, cell.height);
    return FontImportOk;
}

int RenderFont(FT_Face face, const ImportRequest& request, GlyphFont& font)
{
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(PixelsPerEm(request.size))) != 0)
        return FontImportLoadFailed;
    const CellMetrics cell = MeasureCell(face);
    if (cell.height > kMaxByte)
        return FontImportTooLarge;

    const bool fakeBold = (request.style & FontEngineBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    const bool fakeItalic = (request.style & FontEngineItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    font.first = request.first;
    font.last = request.last;
    font.height = cell.height;
    font.widest = 0;
    font.glyphs.assign(size_t(request.last - request.first + 1), GlyphCell());
    for (int code = request.first; code <= request.last; ++code) {
        GlyphCell& glyph = font.glyphs[size_t(code - request.first)];
        const int result = RenderGlyph(face, cell, request, code, fakeBold, fakeItalic, glyph);
        if (result != FontImportOk)
            return result;
        font.widest = std::max(font.widest, glyph.width - (request.onePixelSpace ? 1 : 0));
    }
    return FontImportOk;
}

QString CharacterLabel(int code)
{
    if (code >= 0x20 && code < 0x7F)
        return QStringLiteral("%1 '%2'").arg(code).arg(QChar(code));
    return QString::number(code);
}

// The array as lines: the header, the table entry of each character, the bitmap of each character.
std::vector<DataLine> DataLines(const GlyphFont& font)
{
    std::vector<DataLine> lines;
    const auto u16 = [](int v) { return std::vector<uint8_t>{uint8_t(v & 0xFF), uint8_t(v >> 8)}; };
    DataLine header;
    header.bytes = {0, 0};
    for (int v : {font.first, font.last}) {
        const auto b = u16(v);
        header.bytes.insert(header.bytes.end(), b.begin(), b.end());
    }
    header.bytes.push_back(uint8_t(font.height));
    header.bytes.push_back(0);
    header.comment = QStringLiteral("characters %1 to %2, height %3").arg(font.first).arg(font.last).arg(font.height);
    lines.push_back(header);

    int offset = kHeaderSize + kTableEntrySize * int(font.glyphs.size());
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const GlyphCell& glyph = font.glyphs[i];
        DataLine entry;
        entry.bytes = {uint8_t(glyph.width), uint8_t(offset & 0xFF), uint8_t((offset >> 8) & 0xFF),
                       uint8_t((offset >> 16) & 0xFF)};
        entry.comment = QStringLiteral("%1 width %2").arg(CharacterLabel(font.first + int(i))).arg(glyph.width);
        lines.push_back(entry);
        offset += int(glyph.rows.size());
    }
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        lines.push_back({font.glyphs[i].rows, CharacterLabel(font.first + int(i))});
    return lines;
}

QString CommentStart(int language)
{
    return language == FontEngineBasic ? QStringLiteral("'") : QStringLiteral("//");
}

QString Declaration(int language, const QString& identifier, int size)
{
    switch (language) {
    case FontEngineC: return QStringLiteral("const unsigned short %1[%2] = {").arg(identifier).arg(size);
    case FontEnginePascal: return QStringLiteral("const %1 : array[%2] of byte =(").arg(identifier).arg(size);
    default: return QStringLiteral("const %1 as byte[%2] = (").arg(identifier).arg(size);
    }
}

QString Closing(int language)
{
    switch (language) {
    case FontEngineC: return QStringLiteral("};");
    case FontEnginePascal: return QStringLiteral(");");
    default: return QStringLiteral(")");
    }
}

QString StyleText(int style)
{
    QStringList words;
    if (style & FontEngineBold)
        words << QStringLiteral("Bold");
    if (style & FontEngineItalic)
        words << QStringLiteral("Italic");
    if (style & FontEngineUnderline)
        words << QStringLiteral("Underline");
    if (style & FontEngineStrikeOut)
        words << QStringLiteral("StrikeOut");
    return words.isEmpty() ? QStringLiteral("Regular") : words.join(QLatin1Char(' '));
}

QString FormatFontText(const ImportRequest& request, const QString& faceName, const GlyphFont& font)
{
    const std::vector<DataLine> data = DataLines(font);
    int size = 0;
    size_t lastWithBytes = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        size += int(data[i].bytes.size());
        if (!data[i].bytes.empty())
            lastWithBytes = i;
    }
    const QString identifier = QStringLiteral("%1%2x%3").arg(faceName).arg(font.widest).arg(font.height);
    const QString c = CommentStart(request.language);

    QStringList lines;
    lines << c << QStringLiteral("%1 Glyph font made by the Panelwright font importer").arg(c)
          << QStringLiteral("%1 Face: %2, %3 points at 96 dpi (%4 pixels per em), %5")
                 .arg(c, faceName)
                 .arg(request.size)
                 .arg(PixelsPerEm(request.size))
                 .arg(StyleText(request.style))
          << QStringLiteral("%1 Characters %2 to %3, cell height %4 pixels, widest character %5 pixels")
                 .arg(c)
                 .arg(font.first)
                 .arg(font.last)
                 .arg(font.height)
                 .arg(font.widest)
          << QStringLiteral("%1 Layout: 8-byte header, 4 bytes a character (width, 24-bit offset), "
                            "rows of ceil(width / 8) bytes, least significant bit leftmost")
                 .arg(c)
          << QStringLiteral("%1 Font name : %2").arg(c, identifier)
          << QStringLiteral("%1 Data size : %2 bytes").arg(c).arg(size) << c;
    Q_ASSERT(lines.size() == kHeadingLines);
    lines << Declaration(request.language, identifier, size);

    for (size_t i = 0; i < data.size(); ++i) {
        QString line = QStringLiteral("    ");
        for (size_t b = 0; b < data[i].bytes.size(); ++b) {
            const int value = data[i].bytes[b];
            line += request.language == FontEngineC
                        ? QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper()
                        : QString::number(value);
            const bool lastOfArray = i == lastWithBytes && b + 1 == data[i].bytes.size();
            if (!lastOfArray)
                line += QLatin1Char(',');
        }
        if (!data[i].bytes.empty())
            line += QLatin1Char(' ');
        line += c + QLatin1Char(' ') + data[i].comment;
        lines << line;
    }
    lines << Closing(request.language);
    return lines.join(QLatin1Char('\n'));
}

int ImportFace(QString& text, const ImportRequest& request, const QByteArray& file, int faceIndex,
               const QString& faceName)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return FontImportLoadFailed;
    const FreeTypeLibrary library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.constData(), faceIndex, &rawFace) != 0)
        return FontImportLoadFailed;
    const FreeTypeFace face(rawFace);
    if (!face->charmap)
        FT_Select_Charmap(face.get(), FT_ENCODING_MS_SYMBOL);

    QString name = faceName;
    if (name.isEmpty())
        name = QString::fromUtf8(face->family_name ? face->family_name : "");
    if (!ValidFaceName(name))
        return FontImportBadArguments;

    GlyphFont font;
    const int result = RenderFont(face.get(), request, font);
    if (result != FontImportOk)
        return result;
    int size = kHeaderSize;
    for (const GlyphCell& glyph : font.glyphs)
        size += kTableEntrySize + int(glyph.rows.size());
    if (size > kMaxOffset)
        return FontImportTooLarge;
    text = FormatFontText(request, name, font);
    return FontImportOk;
}

FcFontSet* BuildExtraFontSet()
{
    FcFontSet* set = FcFontSetCreate();
    if (!set)
        return nullptr;
    for (const QString& file : ExtraFontFiles()) {
        int count = 0;
        const QByteArray path = QFile::encodeName(file);
        FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.constData()), 0, nullptr, &count);
        if (pattern && !FcFontSetAdd(set, pattern))
            FcPatternDestroy(pattern);
    }
    return set;
}

FcFontSet* ExtraFontSet()
{
    static const FontSet set(BuildExtraFontSet());
    return set.get();
}

bool HasFamily(FcPattern* font, const QString& face)
{
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (QString::fromUtf8(reinterpret_cast<const char*>(family)).compare(face, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Finds the file of a face by family name, the closest weight and slant of it winning.
// fontconfig always offers its best substitute; only a font of that very family counts here.
bool FindFontFile(const QString& face, int style, QByteArray& file, int& index)
{
    FcConfig* config = FcConfigGetCurrent();
    const Pattern pattern(FcPatternCreate());
    if (!config || !pattern)
        return false;
    const QByteArray family = face.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, (style & FontEngineBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, (style & FontEngineItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcFontSet* sets[3];
    int setCount = 0;
    for (FcFontSet* set :
         {FcConfigGetFonts(config, FcSetSystem), FcConfigGetFonts(config, FcSetApplication), ExtraFontSet()}) {
        if (set && set->nfont > 0)
            sets[setCount++] = set;
    }
    if (setCount == 0)
        return false;
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontSetMatch(config, sets, setCount, pattern.get(), &result));
    if (!match || !HasFamily(match.get(), face))
        return false;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return false;
    file = QByteArray(reinterpret_cast<const char*>(path));
    index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return true;
}

} // namespace

int FontEngineImport2(QString& text, int language, const QString& faceName, int size, int style, int firstChar,
                      int lastChar, int reserved, int onePixelSpace)
{
    Q_UNUSED(reserved);
    text.clear();
    const ImportRequest request{language, size, style, firstChar, lastChar, onePixelSpace != 0};
    const QString face = faceName.trimmed();
    if (!ValidRequest(request) || !ValidFaceName(face))
        return FontImportBadArguments;
    QByteArray file;
    int index = 0;
    if (!FindFontFile(face, style, file, index))
        return FontImportFaceNotFound;
    return ImportFace(text, request, file, index, face);
}

int ImportFontFile(QString& text, int language, const QString& fontFile, int size, int style, int firstChar,
                   int lastChar, int onePixelSpace)
{
    text.clear();
    const ImportRequest request{language, size, style, firstChar, lastChar, onePixelSpace != 0};
    if (!ValidRequest(request))
        return FontImportBadArguments;
    return ImportFace(text, request, QFile::encodeName(fontFile), 0, QString());
}

QStringList ExtraFontFiles()
{
    const QDir wineFonts(QStringLiteral("/usr/share/wine/fonts"));
    QStringList files;
    for (const QString& name : wineFonts.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files, QDir::Name))
        files << wineFonts.filePath(name);
    return files;
}

QString FontImportResultText(int result)
{
    switch (result) {
    case FontImportOk: return QStringLiteral("The font was converted.");
    case FontImportBadArguments: return QStringLiteral("The font name, size or character range is not valid.");
    case FontImportFaceNotFound: return QStringLiteral("The font is not installed.");
    case FontImportLoadFailed: return QStringLiteral("The font file cannot be read at this size.");
    case FontImportTooLarge: return QStringLiteral("The font is too large for the target's font format.");
    default: return QStringLiteral("The font cannot be converted.");
    }
}

} // namespace pw
