/*
 * Checks the Basic highlighter TSynVBSyn the same way as the Pascal one: single lines from the
 * normal range, chains of lines across ranges, token kinds against the attributes shown, the
 * keyword hash and table, and the attribute list. Expected tokens are kind[text] strings, so the
 * places where Basic's rules differ from Pascal's show directly in the cases. Labels, rem comments
 * and "#" directives are among them.
 */
#include "editor/VbHighlighter.h"

#include "HighlightTestSupport.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ChainCase;
using test::LineCase;
using test::ScanOne;

TEST(VbHighlighter, LinesFromNormalRange)
{
    // A word before ":" at the very start of a line is a label even with code after it, and even
    // when the word is a keyword ("else"). Rem opens a comment only as a whole word, in any case.
    // Unlike Pascal, ".." is two symbols, "0b101" counts as hex, and a "$" right after a word is a
    // hex token of its own.
    const LineCase cases[] = {
        // words, labels, rem
        {"Loop1: x = 1", "label[Loop1] sym[:] id[x] sym[=] num[1]"},
        {"else: If IF iF", "label[else] sym[:] key[If] key[IF] key[iF]"},
        {"dim x as byte sbit sfr psvmem structure uint64",
         "key[dim] id[x] key[as] key[byte] key[sbit] key[sfr] key[psvmem] key[structure] key[uint64]"},
        {"remark dims _x REM x", "id[remark] id[dims] id[_x] com[REM x]"},
        {"Rem note http://a b", "com[Rem note ] web[http://a] com[ b]"},
        {"rem", "com[rem]"},
        // comments and links
        {"x = 1 ' comment http://x.y more", "id[x] sym[=] num[1] com[' comment ] web[http://x.y] com[ more]"},
        {"' img://a ac:b HTTPS://C", "com[' ] img[img://a] com[ ] ac[ac:b] com[ ] web[HTTPS://C]"},
        // directives
        {"#if X # y", "dir[#if X #] id[y]"},
        {"#define x ' c", "dir[#define x ] com[' c]"},
        {"#open", "dir[#open]"},
        // numbers
        {"$1F 0x1F 0b101 %101 1.5 2e-3 12", "hex[$1F] hex[0x1F] hex[0b101] bin[%101] float[1.5] float[2e-3] num[12]"},
        {"1..5 3-2", "num[1] sym[.] sym[.] num[5] num[3] sym[-] num[2]"},
        {"Left$(s) 0x 0b2", "key[Left] hex[$] sym[(] id[s] sym[)] num[0] id[x] num[0] id[b2]"},
        // strings and symbols
        {"\"\"\"a\" \"b\" \"\" \"open", "str[\"\"\"a\"] str[\"b\"] str[\"\"] str[\"open]"},
        {"a <= b <> c << d >= e >> f <>< g",
         "id[a] sym[<=] id[b] sym[<>] id[c] sym[<<] id[d] sym[>=] id[e] sym[>>] id[f] sym[<><] id[g]"},
        {"x; y & z {}", "id[x] sym[;] id[y] sym[&] id[z] sym[{] sym[}]"},
        {"! ? @ ~ \xC3\xA9", "id[!] id[?] id[@] id[~] id[\xC3\xA9]"},
        // asm on one line
        {"asm nop #1 ; c http://x", "key[asm] asm[nop] asm[#1] com[; c ] asm[http://x]"},
        {"asm nop end x", "key[asm] asm[nop] key[end] id[x]"},
    };
    TSynVBSyn highlighter;
    test::ExpectLines(highlighter, cases);
}

TEST(VbHighlighter, RangeChains)
{
    // As in the Pascal chains, the number after @ is the range a line ends in. An asm block ends
    // at a line starting with end, whether or not asm follows it. A comment after ";" or "'"
    // inside the block ends with its line, so the next line is asm again.
    const ChainCase cases[] = {
        {"asm block to end asm",
         {"asm", "  MOVLW #12 ; load http://x", "  mov r0, 1 ' note", "end asm", "x"},
         {"key[asm] @3", "asm[MOVLW] asm[#12] com[; load ] asm[http://x] @3",
          "asm[mov] asm[r0] asm[,] asm[1] com[' note] @3", "key[end] key[asm] @10", "id[x] @10"}},
        {"the link search after a semicolon starts at its second character",
         {"asm", ";ac:x"},
         {"key[asm] @3", "com[;ac:x] @3"}},
        {"an asm near the line start has no end before it",
         {" asm", "end", "  asm", "END", "   asm", "End ASM", "x"},
         {"key[asm] @3", "key[end] @10", "key[asm] @3", "key[END] @10", "key[asm] @3", "key[End] key[ASM] @10",
          "id[x] @10"}},
        {"rem and directives do not carry over lines",
         {"rem a", "#b", "c"},
         {"com[rem a] @10", "dir[#b] @10", "id[c] @10"}},
    };
    TSynVBSyn highlighter;
    test::ExpectChains(highlighter, cases);
}

TEST(VbHighlighter, TokenKindsAsScanned)
{
    TSynVBSyn highlighter;
    std::vector<HighlightToken> tokens;
    // The kind is the scanned one; only the attribute shows the asm block.
    EXPECT_EQ(highlighter.ScanLine(u"nop", TSynVBSyn::RangeAsm, tokens), TSynVBSyn::RangeAsm);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TSynVBSyn::Identifier);
    EXPECT_EQ(tokens[0].attribute, highlighter.AsmAttri());

    // After a link the rest of the comment comes one character at a time.
    highlighter.ScanLine(u"' http://a bc", TSynVBSyn::RangeNormal, tokens);
    std::vector<std::pair<int, int>> kinds;
    for (const auto& token : tokens)
        kinds.push_back({token.kind, token.length});
    const std::vector<std::pair<int, int>> expected = {{TSynVBSyn::Comment, 2},
                                                       {TSynVBSyn::WebLink, 8},
                                                       {TSynVBSyn::Comment, 1},
                                                       {TSynVBSyn::Comment, 1},
                                                       {TSynVBSyn::Comment, 1}};
    EXPECT_EQ(kinds, expected);

    // An unrecognised character here takes the identifier attribute. That is why "!", "?", "@" and
    // "~" print as id in the line cases, where Pascal prints them as symbols.
    highlighter.ScanLine(u"?", TSynVBSyn::RangeNormal, tokens);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TSynVBSyn::Unrecognised);
    EXPECT_EQ(tokens[0].attribute, highlighter.IdentifierAttri());
}

TEST(VbHighlighter, KeywordHashAndTable)
{
    // The expected hashes are fixed numbers. The loop below then checks that each stored entry's
    // hash agrees with HashOf.
    EXPECT_EQ(TSynVBSyn::HashOf(u"if"), 15);
    EXPECT_EQ(TSynVBSyn::HashOf(u"a_1"), 1 + 31);
    EXPECT_EQ(TSynVBSyn::KeywordCount(), 236);
    // The table holds one entry more than KeywordCount. The extra entry is rem, which the loop
    // expects to scan as a comment rather than a keyword.
    EXPECT_EQ(TSynVBSyn::Keywords().Count(), 237); // and rem
    TSynVBSyn highlighter;
    test::ForEachKeyword(TSynVBSyn::Keywords(), [&](const QString& word, int hash) {
        EXPECT_EQ(TSynVBSyn::HashOf(word), hash);
        // Scanning each word in uppercase checks that the lookup ignores case, as the lowercase
        // pass does in the Pascal test.
        const QString upper = word.toUpper();
        EXPECT_EQ(ScanOne(highlighter, upper), (word == "rem" ? "com[" : "key[") + upper.toStdString() + "]");
    });
}

TEST(VbHighlighter, Attributes)
{
    TSynVBSyn highlighter;
    QStringList names;
    for (const auto& attribute : highlighter.Attributes())
        names << attribute->Name();
    EXPECT_EQ(names, QStringList({"Assembler", "Comment", "Preprocessor", "Identifier", "Reserved Word", "Number",
                                  "Float", "Hexadecimal", "Binary", "Space", "String", "Symbol", "Label", "Web link",
                                  "Image link", "Active comment"}));
    // The assembler attribute is bold here, and the directive attribute is italic as in Pascal.
    EXPECT_EQ(highlighter.AsmAttri()->Style(), StyleBold);
    EXPECT_EQ(highlighter.DirectiveAttri()->Style(), StyleItalic);
    EXPECT_EQ(highlighter.DefaultAttribute(6), highlighter.HexAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(10), highlighter.AsmAttri());
    // Attribute looks up an attribute by name. Since "active COMMENT" finds the same attribute as
    // index 12, the name match ignores case.
    EXPECT_EQ(highlighter.DefaultAttribute(11), highlighter.Attribute("Image link"));
    EXPECT_EQ(highlighter.DefaultAttribute(12), highlighter.Attribute("active COMMENT"));
    EXPECT_EQ(highlighter.DefaultAttribute(8), nullptr);
    EXPECT_EQ(highlighter.BinaryAttri()->Name(), "Binary");
}

} // namespace
} // namespace pw
