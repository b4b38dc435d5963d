/*
 * Checks the font importer by reading its output back the way the target does. FontEngineImport2
 * (by face name) or ImportFontFile (by path) writes a C, Pascal or Basic array into a QString.
 * Lines and ParseArray turn that text back into bytes. The GlyphFont_* functions from the target's
 * glyph_font.c then draw those bytes through Canvas::Plot into a one-bit Canvas. The tests compare
 * the pixels against each other, against a FreeType rendering of the installed Tahoma, and against
 * a golden file made from the pinned copy.
 */
#include "codegen/FontImport.h"

#include "FreeTypeReference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <vector>

// The target library's reader of the same arrays, compiled into this test as the host emulation
// compiles it.
extern "C" {
#include "../target/glyph_font.c"
}

namespace pw {
namespace {

// Installed copy, used as the FreeType reference and compared byte for byte with the pinned copy
// before the by-name check.
const QString kTahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
// Pinned copy in the fixtures, so the golden output does not depend on which fonts the machine has
// installed.
const QString kPinnedFont = QStringLiteral(PW_FIXTURES_DIR "/fontimport/tahoma.ttf");

QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

QString Identifier(const QStringList& lines)
{
    // Takes the sixth line (index 5), keeps what follows its first colon and trims it; value()
    // gives an empty string when the text has fewer lines.
    return lines.value(5).section(QLatin1Char(':'), 1).trimmed();
}

// The numbers between the declaration and the closing line, as the binary resource writer reads
// them: comma separated, decimal or "0x", a trailing comment cut off.
std::vector<uint8_t> ParseArray(const QStringList& lines, const QString& commentStart)
{
    std::vector<uint8_t> bytes;
    // Index 0 to 7 are the comment lines and index 8 is the declaration, so data starts at 9; the
    // last line is the closing one and is left out.
    for (qsizetype i = 9; i + 1 < lines.size(); ++i) {
        const QString data = lines[i].section(commentStart, 0, 0);
        for (const QString& item : data.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // SkipEmptyParts drops only empty fields, so a field of spaces, such as one after a
            // trailing comma, still has to be skipped here.
            if (item.trimmed().isEmpty())
                continue;
            bool ok = false;
            // Base 0 accepts both the "0x" and the decimal forms.
            const int value = item.trimmed().toInt(&ok, 0);
            // A bad item is reported but still pushed, so the byte count can still be compared
            // against the declared size.
            EXPECT_TRUE(ok && value >= 0 && value <= 255) << "line " << i << ": " << item.toStdString();
            bytes.push_back(uint8_t(value));
        }
    }
    return bytes;
}

std::vector<uint8_t> ImportC(const QString& face, int size, int style, int first, int last, int onePixelSpace = 0)
{
    QString text;
    EXPECT_EQ(FontEngineImport2(text, FontEngineC, face, size, style, first, last, 0, onePixelSpace), FontImportOk);
    return ParseArray(Lines(text), QStringLiteral("//"));
}

// A one-bit canvas that the reader draws into.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;
    Canvas(int w, int h) : width(w), height(h), ink(size_t(w) * h, 0) {}
    bool at(int x, int y) const { return ink[size_t(y) * width + x] != 0; }
    // Plain function with a context pointer, matching the C callback of the reader. ASSERT_TRUE
    // returns only from Plot, so an out-of-bounds pixel is reported and never written. Calls with
    // on == 0 leave the ink as it is.
    static void Plot(void* context, int x, int y, int on)
    {
        auto* canvas = static_cast<Canvas*>(context);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < canvas->width && y < canvas->height) << x << "," << y;
        if (on)
            canvas->ink[size_t(y) * canvas->width + x] = 1;
    }
    // One text line per row, '#' for ink and '.' for blank; it gives readable failure messages and
    // is compared with the FreeType picture.
    std::string Picture() const
    {
        std::string out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                out += at(x, y) ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

Canvas DrawChar(const std::vector<uint8_t>& font, unsigned ch)
{
    // The canvas is exactly one glyph cell wide and tall, so any pixel the reader plots outside
    // the cell fails the assertion in Plot.
    Canvas canvas(GlyphFont_CharWidth(font.data(), ch), GlyphFont_Height(font.data()));
    GlyphFont_DrawChar(font.data(), ch, 0, 0, Canvas::Plot, &canvas);
    return canvas;
}

struct LanguageCase {
    int language;
    const char* comment;
    std::vector<const char*> declarationParts;
    const char* closing;
};

TEST(FontImportTest, ResultLayoutInEachLanguage)
{
    const std::vector<LanguageCase> cases = {
        {FontEngineC, "//", {"const", "unsigned short", "Tahoma10x11[", "= {"}, "};"},
        {FontEnginePascal, "//", {"const Tahoma10x11 : array[", "] of byte =("}, ");"},
        {FontEngineBasic, "'", {"const Tahoma10x11 as byte[", "] = ("}, ")"},
    };
    // Holds the bytes of the first language, which the later languages must equal.
    std::vector<uint8_t> firstBytes;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        QString text;
        // The designer's default font: Tahoma, 7 points, regular, characters 32 to 127.
        ASSERT_EQ(FontEngineImport2(text, c.language, QStringLiteral("Tahoma"), 7, 0, 32, 127, 0, 0), FontImportOk);
        const QStringList lines = Lines(text);
        // For characters 32 to 127 this is 203 lines: eight comment lines, the declaration, one
        // more line, 2 * 96 data lines and the closing line.
        ASSERT_EQ(lines.size(), 8 + 1 + 1 + 2 * 96 + 1);
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(lines[i].startsWith(QLatin1String(c.comment))) << lines[i].toStdString();
        EXPECT_EQ(Identifier(lines), QStringLiteral("Tahoma10x11"));
        for (const char* part : c.declarationParts)
            EXPECT_TRUE(lines[8].contains(QLatin1String(part))) << lines[8].toStdString();
        EXPECT_EQ(lines.last(), QLatin1String(c.closing));

        // Every data line carries its comment; all but the last end their numbers with a comma.
        for (qsizetype i = 9; i + 1 < lines.size(); ++i) {
            const QString data = lines[i].section(QLatin1String(c.comment), 0, 0).trimmed();
            EXPECT_TRUE(lines[i].contains(QLatin1String(c.comment)));
            // A comma is expected exactly when i + 2 < size, that is, on every data line except
            // the one just before the closing line.
            EXPECT_EQ(data.endsWith(QLatin1Char(',')), i + 2 < lines.size()) << lines[i].toStdString();
        }

        const std::vector<uint8_t> bytes = ParseArray(lines, QLatin1String(c.comment));
        const int declared = lines[8].section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0).toInt();
        EXPECT_EQ(int(bytes.size()), declared);
        EXPECT_TRUE(lines[6].contains(QString::number(declared)));
        ASSERT_GE(bytes.size(), 8u);
        // 32 and 127 are the requested first and last characters, and 11 is the height also found
        // in the name Tahoma10x11.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
                  (std::vector<uint8_t>{0, 0, 32, 0, 127, 0, 11, 0}));
        if (firstBytes.empty())
            firstBytes = bytes;
        EXPECT_EQ(bytes, firstBytes) << "the languages differ only in their forms";
    }
}

TEST(FontImportTest, TahomaDigitsHavePlausibleWidths)
{
    // 12 points at 96 dpi: a 16-pixel em; Tahoma's Windows ascent and descent give 16 + 3 rows.
    const std::vector<uint8_t> font = ImportC(QStringLiteral("Tahoma"), 12, 0, '0', '9');
    ASSERT_FALSE(font.empty());
    // The 16 rows of the em plus 3 rows give the height of 19.
    EXPECT_EQ(GlyphFont_Height(font.data()), 19);
    const int width = GlyphFont_CharWidth(font.data(), '0');
    EXPECT_GE(width, 7);
    EXPECT_LE(width, 11);
    for (unsigned ch = '0'; ch <= '9'; ++ch) {
        SCOPED_TRACE(char(ch));
        EXPECT_EQ(GlyphFont_CharWidth(font.data(), ch), width) << "Tahoma's digits are tabular";
        const Canvas glyph = DrawChar(font, ch);
        EXPECT_NE(std::count(glyph.ink.begin(), glyph.ink.end(), 1), 0);
    }
    // The import covered only '0' to '9', and the reader gives width 0 to characters outside that
    // range.
    EXPECT_EQ(GlyphFont_CharWidth(font.data(), 'A'), 0) << "outside the range";
}

TEST(FontImportTest, OnePixelSpaceAddsAnEmptyColumn)
{
    const std::vector<uint8_t> plain = ImportC(QStringLiteral("Tahoma"), 8, 0, 32, 127);
    const std::vector<uint8_t> spaced = ImportC(QStringLiteral("Tahoma"), 8, 0, 32, 127, 1);
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(spaced.empty());
    for (unsigned ch = 32; ch <= 127; ++ch) {
        SCOPED_TRACE(ch);
        const Canvas a = DrawChar(plain, ch);
        const Canvas b = DrawChar(spaced, ch);
        // The spaced font is one column wider for every character, keeps the same ink in the
        // shared columns, and leaves the added rightmost column blank.
        ASSERT_EQ(b.width, a.width + 1);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x)
                EXPECT_EQ(a.at(x, y), b.at(x, y));
            EXPECT_FALSE(b.at(a.width, y));
        }
    }
    // The name does not change with the option: the designer's default font stays recognisable.
    QString text;
    ASSERT_EQ(FontEngineImport2(text, FontEngineC, QStringLiteral("Tahoma"), 7, 0, 32, 127, 0, 1), FontImportOk);
    EXPECT_EQ(Identifier(Lines(text)), QStringLiteral("Tahoma10x11"));
}

TEST(FontImportTest, StylesChangeTheGlyphs)
{
    const auto glyphs = [](int style) { return ImportC(QStringLiteral("Tahoma"), 8, style, 'A', 'Z'); };
    const auto totalWidth = [](const std::vector<uint8_t>& font) {
        int sum = 0;
        for (unsigned ch = 'A'; ch <= 'Z'; ++ch)
            sum += GlyphFont_CharWidth(font.data(), ch);
        return sum;
    };
    const std::vector<uint8_t> regular = glyphs(0);
    ASSERT_FALSE(regular.empty());
    // Tahoma has a bold face of its own (wider); it has no italic one, so italic is slanted.
    EXPECT_GT(totalWidth(glyphs(FontEngineBold)), totalWidth(regular));
    EXPECT_NE(DrawChar(glyphs(FontEngineItalic), 'H').Picture(), DrawChar(regular, 'H').Picture());

    // A face without bold gets the desktop's synthetic bold: the ink doubled one pixel to the right.
    QString plainText, boldText;
    // The pinned file is loaded by path; asking it for bold has to fall back to the synthetic bold
    // described above.
    ASSERT_EQ(ImportFontFile(plainText, FontEngineC, kPinnedFont, 10, 0, 'A', 'Z', 0), FontImportOk);
    ASSERT_EQ(ImportFontFile(boldText, FontEngineC, kPinnedFont, 10, FontEngineBold, 'A', 'Z', 0), FontImportOk);
    const std::vector<uint8_t> plain = ParseArray(Lines(plainText), QStringLiteral("//"));
    const std::vector<uint8_t> fakeBold = ParseArray(Lines(boldText), QStringLiteral("//"));
    for (unsigned ch = 'A'; ch <= 'Z'; ++ch) {
        const Canvas a = DrawChar(plain, ch);
        const Canvas b = DrawChar(fakeBold, ch);
        ASSERT_EQ(b.width, a.width + 1);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                // A pixel is ink if the plain glyph has ink at the same spot or one column to the
                // left. For example, ink at column 3 gives ink at columns 3 and 4, and the extra
                // last column copies only the plain glyph's last column.
                const bool expected = (x < a.width && a.at(x, y)) || (x > 0 && a.at(x - 1, y));
                EXPECT_EQ(b.at(x, y), expected) << char(ch) << " at " << x << "," << y;
            }
        }
    }

    // Underline and strikeout each add one full row through every cell; the underline lies lower.
    const auto fullRows = [](const std::vector<uint8_t>& font, unsigned ch) {
        const Canvas c = DrawChar(font, ch);
        std::vector<int> rows;
        for (int y = 0; y < c.height; ++y) {
            int count = 0;
            for (int x = 0; x < c.width; ++x)
                count += c.at(x, y);
            if (count == c.width)
                rows.push_back(y);
        }
        return rows;
    };
    const std::vector<uint8_t> underlined = glyphs(FontEngineUnderline);
    const std::vector<uint8_t> struck = glyphs(FontEngineStrikeOut);
    for (unsigned ch : {unsigned('O'), unsigned('V')}) {
        // 'O' and 'V' have no full row of their own, so any full row must come from the style.
        EXPECT_TRUE(fullRows(regular, ch).empty());
        const std::vector<int> under = fullRows(underlined, ch);
        const std::vector<int> strike = fullRows(struck, ch);
        ASSERT_EQ(under.size(), 1u) << DrawChar(underlined, ch).Picture();
        ASSERT_FALSE(strike.empty()) << DrawChar(struck, ch).Picture();
        EXPECT_GT(under.front(), strike.back());
    }
}

TEST(FontImportTest, FailuresGiveNoText)
{
    struct Case {
        const char* face;
        int language, size, first, last;
        int expected;
    };
    const Case cases[] = {
        {"No Such Face Anywhere", FontEngineC, 7, 32, 127, FontImportFaceNotFound},
        {"", FontEngineC, 7, 32, 127, FontImportBadArguments},
        {"Tah\noma", FontEngineC, 7, 32, 127, FontImportBadArguments},
        {"Tahoma", 3, 7, 32, 127, FontImportBadArguments},
        {"Tahoma", FontEngineC, 0, 32, 127, FontImportBadArguments},
        {"Tahoma", FontEngineC, kFontImportMaxSize + 1, 32, 127, FontImportBadArguments},
        {"Tahoma", FontEngineC, 7, 128, 127, FontImportBadArguments},
        {"Tahoma", FontEngineC, 7, -1, 127, FontImportBadArguments},
        {"Tahoma", FontEngineC, 7, 32, 256, FontImportBadArguments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // Preset to "stale" so the test can show that a failed import clears the text rather than
        // leaving it untouched.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(FontEngineImport2(text, c.language, QString::fromUtf8(c.face), c.size, 0, c.first, c.last, 0, 0),
                  c.expected);
        EXPECT_TRUE(text.isEmpty());
    }
    QString text;
    EXPECT_EQ(ImportFontFile(text, FontEngineC, QStringLiteral("/no/such/font.ttf"), 7, 0, 32, 127, 0),
              FontImportLoadFailed);
    // The largest size still fits the format: every width and the height in one byte.
    EXPECT_EQ(FontEngineImport2(text, FontEngineC, QStringLiteral("Tahoma"), kFontImportMaxSize, 0, 'W', 'W', 0, 1),
              FontImportOk);
}

TEST(FontImportTest, EmulatedTextMatchesFreeTypeRendering)
{
    const char* sample = "Panel 0123 Grid";
    for (int size : {7, 12, 14}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> font = ImportC(QStringLiteral("Tahoma"), size, 0, 32, 127);
        ASSERT_FALSE(font.empty());
        Canvas drawn(200, GlyphFont_Height(font.data()));
        const int width = GlyphFont_DrawText(font.data(), sample, 0, 0, Canvas::Plot, &drawn);
        EXPECT_GT(width, 40);
        // (size * 4 + 1) / 3 turns points into pixels at 96 dpi, rounded: 7 gives 9, 12 gives 16
        // and 14 gives 19. The canvas is 200 wide for both renderings.
        EXPECT_EQ(drawn.Picture(), FreeTypeTextPicture(kTahomaFile, sample, (size * 4 + 1) / 3, 200, drawn.height));
    }
}

TEST(FontImportTest, PinnedFontGivesStableOutput)
{
    QString text;
    ASSERT_EQ(ImportFontFile(text, FontEngineC, kPinnedFont, 7, 0, 32, 127, 0), FontImportOk);
    QFile golden(QStringLiteral(PW_FIXTURES_DIR "/fontimport/tahoma7_regular_c.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(golden.readAll());
    if (text != expected) {
        QFile actual(QStringLiteral(PW_TEST_BINARY_DIR "/tahoma7_regular_c.actual.txt"));
        // On a mismatch the actual text is written next to the test binary, where it can be
        // compared with the golden file.
        if (actual.open(QIODevice::WriteOnly))
            actual.write(text.toUtf8());
    }
    EXPECT_EQ(text.toStdString(), expected.toStdString());

    // The face "Tahoma" is found by name from the installed copy, though fontconfig does not list it.
    QFile pinned(kPinnedFont), installed(kTahomaFile);
    ASSERT_TRUE(pinned.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
    // The by-name result can only match when the installed file is the same as the pinned one.
    if (pinned.readAll() != installed.readAll())
        GTEST_SKIP() << "the installed Tahoma is not the pinned one";
    QString byName;
    ASSERT_EQ(FontEngineImport2(byName, FontEngineC, QStringLiteral("Tahoma"), 7, 0, 32, 127, 0, 0), FontImportOk);
    EXPECT_EQ(byName.toStdString(), text.toStdString());
}

} // namespace
} // namespace pw
