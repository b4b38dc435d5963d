/*
 * Property tests over all three highlighters, plus a check of the shared word-character rule.
 * Random lines are built from the fragments the scanners branch on and scanned from every range 0
 * to 14, whether or not a language ever produces that range. Their tokens must tile each line
 * exactly, and each token must have an attribute. Word characters are checked for the first 0x120
 * code points against a rule written out in the test.
 */
#include "editor/CppHighlighter.h"
#include "editor/PasHighlighter.h"
#include "editor/VbHighlighter.h"

#include <gtest/gtest.h>

#include <random>

namespace pw {
namespace {

// Lines made of the pieces the scanners care about, glued at random.
QString RandomLine(std::mt19937& random)
{
    // The fragments open and close the comments and strings of each language, start numbers, name
    // the words that open ranges, begin links, and add multi-byte UTF-8 characters, so random
    // joins hit boundaries between ranges.
    static const char* const pieces[] = {
        "/*",       "*/",
        "//",       "(*",
        "*)",       "{",
        "{$",       "}",
        "\\",       "\"",
        "\"\"\"",   "'",
        "#",        "$",
        "%",        ";",
        ":",        ".",
        "..",       "<",
        ">",        "=",
        "+",        "-",
        "e",        "E",
        "x",        "0x",
        "0b",       "0",
        "1",        "8",
        ".5",       "f",
        "L",        "u",
        "j",        " ",
        "\t",       "asm",
        "_asm",     "end",
        "End",      "rem",
        "property", "exports",
        "read",     "name",
        "http://",  "HTTPS://",
        "img://",   "ac:",
        "a",        "h",
        "@",        "|",
        "\xC3\xA9", "\xE2\x82\xAC",
        "begin",    "if",
        "int",
    };
    // A count of 0 gives an empty line, whose token list must also be empty so that the end stays
    // 0.
    std::uniform_int_distribution<int> count(0, 12);
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    QString line;
    for (int n = count(random); n > 0; --n)
        line += QString::fromUtf8(pieces[pick(random)]);
    return line;
}

// Whatever the text and the range a line starts in, the tokens cover the line from its first to
// its last character without gaps or overlaps, each has an attribute, and scanning ends.
TEST(HighlighterProtocol, TokensTileEveryLineInEveryRange)
{
    TSynCppSyn cpp;
    TSynPasSyn pas;
    TSynVBSyn vb;
    // A fixed seed makes the 3000 lines the same on every run, so a failing line can be scanned
    // again.
    std::mt19937 random(20240611);
    std::vector<HighlightToken> tokens;
    for (int i = 0; i < 3000; ++i) {
        const QString line = RandomLine(random);
        for (Highlighter* highlighter : std::initializer_list<Highlighter*>{&cpp, &pas, &vb}) {
            for (int range = 0; range <= 14; ++range) {
                highlighter->ScanLine(line, range, tokens);
                int end = 0;
                for (const HighlightToken& token : tokens) {
                    // Each token must start where the previous one ended. ASSERT stops at the
                    // first break, since later tokens would only repeat it.
                    ASSERT_EQ(token.start, end) << line.toStdString() << " range " << range;
                    ASSERT_GT(token.length, 0) << line.toStdString() << " range " << range;
                    ASSERT_NE(token.attribute, nullptr) << line.toStdString() << " range " << range;
                    end += token.length;
                }
                ASSERT_EQ(end, line.size()) << line.toStdString() << " range " << range;
            }
        }
    }
}

TEST(HighlighterProtocol, WordCharacters)
{
    for (int c = 0; c < 0x120; ++c) {
        // Latin-1 letters from 0xC0 to 0xFF count, except 0xD7 and 0xF7 (the multiplication and
        // division signs). 0x100 to 0x11F do not count.
        const bool expected = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                              (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
        EXPECT_EQ(Highlighter::IsWordChar(QChar(c)), expected) << c;
    }
}

} // namespace
} // namespace pw
