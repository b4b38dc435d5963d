/*
 * Checks the C dialect highlighter TSynCppSyn through the compact text of the test support: single
 * lines scanned from the normal range, chains of lines that each start in the range the previous
 * one ended in, the keyword hash table, the token-by-token calls, and the attribute list with its
 * defaults. Expectations are strings such as "key[int] id[x]", with blanks dropped and touching
 * comment tokens joined. Chain cases also end each line with "@" and the range left open. Each
 * test builds its own highlighter, and the scan helpers reset the range first, so one case cannot
 * leave state for the next.
 */
#include "editor/CppHighlighter.h"

#include "HighlightTestSupport.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ChainCase;
using test::LineCase;
using test::ScanOne;

TEST(CppHighlighter, LinesFromNormalRange)
{
    // Numbers that break off become illegal tokens and the rest is scanned anew: "12abc" gives
    // ill[12] id[abc], "08" is illegal after a leading 0, and in "1..2" the second period starts
    // the float ".2". Link schemes match in any case, a link ends at the next blank, and a link on
    // the line that opens a block comment stays comment.
    const LineCase cases[] = {
        // words: exact case, whole words only, the dialect's own keywords
        {"int x = 0;", "key[int] id[x] sym[=] num[0] sym[;]"},
        {"Int integer int1 _int", "id[Int] id[integer] id[int1] id[_int]"},
        {"sfr sbit at code org rx iv ldm ics",
         "key[sfr] key[sbit] key[at] key[code] key[org] key[rx] key[iv] key[ldm] key[ics]"},
        {"__int8 reinterpret_cast __declspec", "key[__int8] key[reinterpret_cast] key[__declspec]"},
        // numbers
        {"0x1F 0b101 017 08 1.5e-3 10UL 1.5f 0",
         "hex[0x1F] bin[0b101] oct[017] ill[08] float[1.5e-3] num[10UL] float[1.5f] num[0]"},
        {"1e 1e+ 12abc 0x 0b12 1.5L 1fu",
         "ill[1] id[e] ill[1e+] ill[12] id[abc] ill[0x] ill[0b12] float[1.5L] ill[1f] id[u]"},
        {"1..2 0x1.5", "num[1] sym[.] float[.2] ill[0x1] float[.5]"},
        // a number that begins with a period, also at the very start of the line
        {".5 x.y", "float[.5] id[x] sym[.] id[y]"},
        {"a = .25e2f;", "id[a] sym[=] float[.25e2f] sym[;]"},
        // symbols
        {"p->q >>= 2 && r != s || t <<= u",
         "id[p] sym[->] id[q] sym[>>=] num[2] sym[&&] id[r] sym[!=] id[s] sym[||] id[t] sym[<<=] id[u]"},
        {"a::b ... c /= d ++ -- %= ~ ? [ ]",
         "id[a] sym[::] id[b] sym[...] id[c] sym[/=] id[d] sym[++] sym[--] sym[%=] sym[~] sym[?] sym[[] sym[]]"},
        {"@ $ ` \\ \xC3\xA9", "ill[@] ill[$] ill[`] ill[\\] ill[\xC3\xA9]"},
        // strings and characters
        {"s = \"a\\\"b\\\\\" + 'c' + '\\'' + '\\\\';",
         "id[s] sym[=] str[\"a\\\"b\\\\\"] sym[+] chr['c'] sym[+] chr['\\''] sym[+] chr['\\\\'] sym[;]"},
        {"\"unterminated", "str[\"unterminated]"},
        // directives: only as the first non-blank character of a line
        {"#include \"x.h\"", "dir[#include \"x.h\"]"},
        {"  #define X 1 // note", "dir[#define X 1 ] com[// note]"},
        {"x = 1; # y", "id[x] sym[=] num[1] sym[;] ill[#] id[y]"},
        // comments and links
        {"/* a */ b", "com[/* a */] id[b]"},
        {"/* http://not.a.link/on/first/line */", "com[/* http://not.a.link/on/first/line */]"},
        {"// see https://x.org/a and more", "com[// see ] web[https://x.org/a] com[ and more]"},
        {"// HTTPS://X.ORG and Http://y", "com[// ] web[HTTPS://X.ORG] com[ and ] web[Http://y]"},
        {"// img://pic.bmp ac:run \"q\"", "com[// ] img[img://pic.bmp] com[ ] ac[ac:run] com[ \"q\"]"},
        {"// link at end http://x", "com[// link at end ] web[http://x]"},
        {"// httpx:// is no link", "com[// httpx:// is no link]"},
        // assembler statements and blocks
        {"asm mov a, b; x", "key[asm] asm[mov] asm[a] asm[,] asm[b] sym[;] id[x]"},
        {"_asm { nop } int", "key[_asm] sym[{] asm[nop] sym[}] key[int]"},
        {"__asm nop /* c */ nop // c", "key[__asm] asm[nop] com[/* c */] asm[nop] com[// c]"},
        {"asm # 1", "key[asm] asm[#] asm[1]"},
    };
    // ExpectLines resets the range before every case, so the order of the table does not matter.
    TSynCppSyn highlighter;
    test::ExpectLines(highlighter, cases);
}

TEST(CppHighlighter, RangeChains)
{
    // The numbers after "@" are the ranges these cases open: 1 block comment, 11 continued
    // directive, 7 comment inside a directive, 10 continued string, 13 continued line comment, 5
    // asm block, 4 asm statement, 3 comment in an asm block, 2 comment in an asm statement, 0
    // normal. An empty line or a continued line without a trailing backslash drops back to 0.
    const ChainCase cases[] = {
        {"block comment with links on later lines",
         {"x /* start http://a", "middle http://x.y end", "end */ int"},
         {"id[x] com[/* start http://a] @1", "com[middle ] web[http://x.y] com[ end] @1", "com[end */] key[int] @0"}},
        {"no link right after an asterisk", {"/*", "*http://x */ y"}, {"com[/*] @1", "com[*http://x */] id[y] @0"}},
        {"directive continued by a backslash, then a comment",
         {"#define M(a) \\", "  (a + 1) // c", "int"},
         {"dir[#define M(a) \\] @11", "dir[  (a + 1) ] com[// c] @0", "key[int] @0"}},
        {"continued directive line that starts with a comment",
         {"#define N \\", "// only a comment", "x"},
         {"dir[#define N \\] @11", "com[// only a comment] @0", "id[x] @0"}},
        {"block comment inside a directive",
         {"#if X /* note", "still */ more", "x"},
         {"dir[#if X ] com[/* note] @7", "com[still */] dir[ more] @0", "id[x] @0"}},
        {"comment inside a directive closing at the line end",
         {"#if X /* note */", "x"},
         {"dir[#if X ] com[/* note */] @0", "id[x] @0"}},
        {"string continued by a backslash",
         {"s = \"abc\\", "def\" + 1"},
         {"id[s] sym[=] str[\"abc\\] @10", "str[def\"] sym[+] num[1] @0"}},
        {"an empty line ends a continued string", {"\"a\\", "", "b\""}, {"str[\"a\\] @10", "@0", "id[b] str[\"] @0"}},
        {"line comment continued by a backslash",
         {"// one \\", "two http://z \\", "three"},
         {"com[// one \\] @13", "com[two ] web[http://z] com[ \\] @0", "id[three] @0"}},
        {"an empty line ends a continued line comment",
         {"// one \\", "", "x"},
         {"com[// one \\] @13", "@0", "id[x] @0"}},
        {"asm block across lines",
         {"asm {", "  mov r0, #1 ; x", "  /* c", "  */ nop", "}", "int"},
         {"key[asm] sym[{] @5", "asm[mov] asm[r0] asm[,] asm[#] asm[1] asm[;] asm[x] @5", "com[/* c] @3",
          "com[  */] asm[nop] @5", "sym[}] @0", "key[int] @0"}},
        {"asm statement ends with its line", {"asm nop", "x"}, {"key[asm] asm[nop] @4", "id[x] @0"}},
        {"comment in an asm statement goes back to it",
         {"asm nop /* a", "b */ x"},
         {"key[asm] asm[nop] com[/* a] @2", "com[b */] asm[x] @4"}},
        {"link and end of line in a line comment", {"// http://a.b", "x"}, {"com[// ] web[http://a.b] @0", "id[x] @0"}},
    };
    // ScanChain resets the range only once per case, so every line after the first depends on the
    // range the line before it returned.
    TSynCppSyn highlighter;
    test::ExpectChains(highlighter, cases);
}

TEST(CppHighlighter, KeywordHashAndTable)
{
    // The exact values pin the hash function. Changing HashOf means rebuilding the bucket table,
    // because the loop below checks that each word sits in the bucket its hash names.
    EXPECT_EQ(TSynCppSyn::HashOf(u"if"), 17);
    EXPECT_EQ(TSynCppSyn::HashOf(u"int"), 46);
    // 105 words across all buckets, so a word dropped or added by mistake shows here.
    EXPECT_EQ(TSynCppSyn::Keywords().Count(), 105);
    // Every listed word can be found: its hash is inside the table and a scan calls it a keyword.
    TSynCppSyn highlighter;
    // ForEachKeyword walks buckets 0 to BucketCount-1 and passes each word with its bucket index.
    // The hash must equal that index, and a one-word scan must report the word as a keyword.
    test::ForEachKeyword(TSynCppSyn::Keywords(), [&](const QString& word, int hash) {
        EXPECT_EQ(TSynCppSyn::HashOf(word), hash);
        EXPECT_EQ(ScanOne(highlighter, word), "key[" + word.toStdString() + "]");
    });
    // A word whose hash lies beyond the table is an identifier without any comparison.
    EXPECT_GE(TSynCppSyn::HashOf(u"zzzzzzzzz"), TSynCppSyn::BucketCount);
    // A hash at or past BucketCount has no bucket, so the scan must give an identifier without
    // indexing the table.
    EXPECT_EQ(ScanOne(highlighter, "zzzzzzzzz"), "id[zzzzzzzzz]");
}

TEST(CppHighlighter, TokenProtocol)
{
    TSynCppSyn highlighter;
    const QString line = QStringLiteral("asm nop");
    // ResetRange is called first, so the line starts in the normal range. StartLine then leaves
    // the scanner on the line's first token.
    highlighter.ResetRange();
    highlighter.StartLine(line, 0);
    // The opening keyword keeps its own kind; the rest of the statement is reported as assembler.
    EXPECT_EQ(highlighter.TokenText(), u"asm");
    EXPECT_EQ(highlighter.TokenKind(), TSynCppSyn::Keyword);
    EXPECT_EQ(highlighter.TokenAttribute(), highlighter.KeyAttri());
    // The blank between the words is a token of its own (Space), so two Next calls are needed to
    // reach "nop".
    highlighter.Next();
    EXPECT_EQ(highlighter.TokenKind(), TSynCppSyn::Space);
    highlighter.Next();
    // TokenPos is the character offset in the line: "asm" takes 0 to 2 and the blank takes 3.
    EXPECT_EQ(highlighter.TokenPos(), 4);
    EXPECT_EQ(highlighter.TokenText(), u"nop");
    EXPECT_EQ(highlighter.TokenKind(), TSynCppSyn::Assembler);
    EXPECT_EQ(highlighter.TokenAttribute(), highlighter.AsmAttri());
    highlighter.Next();
    // Past the last token there is no attribute, but the range stays RangeAsm, as the chain case
    // "asm statement ends with its line" shows with @4.
    EXPECT_TRUE(highlighter.AtEndOfLine());
    EXPECT_EQ(highlighter.TokenAttribute(), nullptr);
    EXPECT_EQ(highlighter.Range(), TSynCppSyn::RangeAsm);

    // A new line drops an open asm statement before its first token.
    highlighter.StartLine(u"x", 1);
    // The range left open by the previous line is RangeAsm, yet "x" is an identifier and the range
    // is normal, because an asm statement does not carry over to the next line.
    EXPECT_EQ(highlighter.TokenKind(), TSynCppSyn::Identifier);
    EXPECT_EQ(highlighter.Range(), TSynCppSyn::RangeNormal);

    // Ranges that are never produced behave as the normal range.
    std::vector<HighlightToken> tokens;
    // 9 is not among the ranges the chain cases produce. Scanning from it must act as the normal
    // range and also return RangeNormal.
    EXPECT_EQ(highlighter.ScanLine(u"int", 9, tokens), TSynCppSyn::RangeNormal);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TSynCppSyn::Keyword);
}

TEST(CppHighlighter, Attributes)
{
    TSynCppSyn highlighter;
    // Attributes() keeps this fixed order, and every name here is also a key in the ShortName
    // table of the test support.
    const QStringList names = {"Assembler",     "Comment",    "Preprocessor",  "Identifier",  "Illegal Char",
                               "Reserved Word", "Number",     "Float",         "Hexadecimal", "Octal",
                               "Binary",        "Space",      "String",        "Character",   "Symbol",
                               "Web link",      "Image link", "Active comment"};
    QStringList actual;
    for (const auto& attribute : highlighter.Attributes())
        actual << attribute->Name();
    EXPECT_EQ(actual, names);
    EXPECT_EQ(highlighter.CommentAttri()->Style(), StyleItalic);
    EXPECT_EQ(highlighter.KeyAttri()->Style(), StyleBold);
    EXPECT_EQ(highlighter.DirecAttri()->Style(), 0);
    EXPECT_EQ(highlighter.HttpAttri()->Style(), StyleItalic | StyleUnderline);
    // 0xFF000005 is the same value the scheme test writes as -16777211.
    EXPECT_EQ(highlighter.SpaceAttri()->Foreground(), TColor(0xFF000005));
    EXPECT_EQ(highlighter.KeyAttri()->Foreground(), clNone);
    EXPECT_EQ(highlighter.BinaryAttri()->Name(), "Binary");

    // DefaultAttribute maps the indices 0 to 13 to an attribute or to null. Index 4 is the Space
    // attribute, whose background the scheme test reads as the page colour.
    const std::pair<int, HighlighterAttribute*> defaults[] = {{0, highlighter.CommentAttri()},
                                                              {1, highlighter.IdentifierAttri()},
                                                              {2, highlighter.KeyAttri()},
                                                              {3, highlighter.StringAttri()},
                                                              {4, highlighter.SpaceAttri()},
                                                              {5, highlighter.SymbolAttri()},
                                                              {6, nullptr},
                                                              {7, nullptr},
                                                              {8, nullptr},
                                                              {9, highlighter.HttpAttri()},
                                                              {10, nullptr},
                                                              {11, highlighter.ImgAttri()},
                                                              {12, highlighter.ACAttri()},
                                                              {13, nullptr}};
    for (const auto& [index, attribute] : defaults)
        EXPECT_EQ(highlighter.DefaultAttribute(index), attribute) << index;
    EXPECT_EQ(highlighter.SchemeFileName(), "Whidbey_c.col");
}

} // namespace
} // namespace pw
