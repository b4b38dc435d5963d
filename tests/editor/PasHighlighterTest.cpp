/*
 * Checks the Pascal highlighter TSynPasSyn from the outside: single lines scanned from the normal
 * range, chains of lines where the range one line ends in carries into the next, the keyword hash
 * and table, and the attribute set with its form colours. Expected tokens are written as
 * kind[text] strings, so any change to how a token is split or classed shows up as a differing
 * string. One highlighter object serves all the cases of each test.
 */
#include "editor/PasHighlighter.h"

#include "HighlightTestSupport.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ChainCase;
using test::LineCase;
using test::ScanOne;

TEST(PasHighlighter, LinesFromNormalRange)
{
    // Unlike the Basic highlighter, here ".." is one symbol, "$" starts a hex number, "%" a binary
    // one and "#" a character code. A word followed by ":" in the middle of a line is an
    // identifier and a colon symbol, not a label.
    const LineCase cases[] = {
        // words: any case, whole words, labels only at the end of a line
        {"BEGIN begin Begin bEgIn", "key[BEGIN] key[begin] key[Begin] key[bEgIn]"},
        {"Begin1 Begin_x _begin Beginning", "id[Begin1] id[Begin_x] id[_begin] id[Beginning]"},
        {"sfr org rx iv psvmem xdata Stringresource Resourcestring",
         "key[sfr] key[org] key[rx] key[iv] key[psvmem] key[xdata] key[Stringresource] key[Resourcestring]"},
        {"MyLabel:", "label[MyLabel:]"},
        {"x: Integer", "id[x] sym[:] id[Integer]"},
        {"Label1: x := 1", "id[Label1] sym[:] id[x] sym[:=] num[1]"},
        {"read write index name", "id[read] id[write] id[index] id[name]"},
        // numbers and character codes
        {"$FF %1010 #13 #$0D 0x1F 1.5 1e5 2E-3 12",
         "hex[$FF] bin[%1010] chr[#13] chr[#$0D] hex[0x1F] float[1.5] float[1e5] float[2E-3] num[12]"},
        {"1..9 5-3", "num[1] sym[..] num[9] num[5] sym[-] num[3]"},
        // strings and symbols
        {"s := 'it''s' + '';", "id[s] sym[:=] str['it''s'] sym[+] str[''] sym[;]"},
        {"'open", "str['open]"},
        {"a <> b <= c >= d < e > f", "id[a] sym[<>] id[b] sym[<=] id[c] sym[>=] id[d] sym[<] id[e] sym[>] id[f]"},
        {"(. .) @@x @y a^ [1] ", "sym[(.] sym[.)] sym[@@] id[x] sym[@] id[y] id[a] sym[^] sym[[] num[1] sym[]]"},
        {"| ! \\ \xC3\xA9", "sym[|] sym[!] sym[\\] sym[\xC3\xA9]"},
        // comments, directives and links
        {"{ see http://x.org } (* http://no.link *)",
         "com[{ see ] web[http://x.org] com[ }] com[(* http://no.link *)]"},
        {"{$IFDEF X} {$I img://a.b}", "dir[{$IFDEF X}] dir[{$I ] img[img://a.b}]"},
        {"x // note ac:do it", "id[x] com[// note ] ac[ac:do] com[ it]"},
        {"a / b (x)", "id[a] sym[/] id[b] sym[(] id[x] sym[)]"},
        {"(*)", "com[(*)]"},
        // asm block on one line
        {"asm mov r1, #5 end;", "key[asm] asm[mov] asm[r1] asm[,] asm[#5] key[end] sym[;]"},
    };
    TSynPasSyn highlighter;
    test::ExpectLines(highlighter, cases);

    // The unrecognised characters have a kind of their own, shown like symbols.
    std::vector<HighlightToken> tokens;
    // The kind[text] form above prints this kind as sym, so only a direct look at the token's kind
    // tells it apart from a true symbol.
    highlighter.ScanLine(u"|", TSynPasSyn::RangeNormal, tokens);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TSynPasSyn::Unrecognised);
}

TEST(PasHighlighter, RangeChains)
{
    // Each case names the behaviour, gives lines scanned in order, and lists the tokens expected
    // on each line. The number after @ is the range the line ends in, which is where the next
    // line's scan starts. So "(* e" leaving @2 is what makes "  *) nop" begin as comment text.
    const ChainCase cases[] = {
        {"asm block over lines, comments inside keep it",
         {"asm", "  mov a, b // x http://y z", "  { c http://d }", "  (* e", "  *) nop", "end;", "x"},
         {"key[asm] @3", "asm[mov] asm[a] asm[,] asm[b] com[// x ] web[http://y] com[ z] @3",
          "com[{ c ] web[http://d] com[ }] @3", "com[(* e] @2", "com[  *)] asm[nop] @3", "key[end] sym[;] @10",
          "id[x] @10"}},
        {"line comment ending in a link inside an asm block",
         {"asm // http://y", "nop"},
         {"key[asm] com[// ] asm[http://y] @3", "asm[nop] @3"}},
        {"directive inside an asm block",
         {"asm {$R+}", "nop", "{$IFDEF X", "}", "end"},
         {"key[asm] dir[{$R+}] @3", "asm[nop] @3", "dir[{$IFDEF X] @9", "dir[}] @3", "key[end] @10"}},
        {"parenthesis-star comment over lines",
         {"(* a http://b", "c *) x"},
         {"com[(* a http://b] @1", "com[c *)] id[x] @10"}},
        {"brace comment with a link at a line start",
         {"{ a", "http://b c }", "y"},
         {"com[{ a] @4", "web[http://b] com[ c }] @10", "id[y] @10"}},
        {"property clause words until the semicolon",
         {"property X: Integer read FX", "  write FY index 2 stored True;", "read"},
         {"key[property] id[X] sym[:] id[Integer] key[read] id[FX] @6",
          "key[write] id[FY] key[index] num[2] key[stored] id[True] sym[;] @10", "id[read] @10"}},
        {"a comment inside a clause ends the clause when it closes",
         {"property P read { c } write"},
         {"key[property] id[P] key[read] com[{ c }] id[write] @10"}},
        {"a line comment inside a clause keeps it",
         {"property P // c", "read F end read"},
         {"key[property] id[P] com[// c] @6", "key[read] id[F] key[end] id[read] @10"}},
        {"exports clause words",
         {"exports Foo index 1 name 'x';", "name index"},
         {"key[exports] id[Foo] key[index] num[1] key[name] str['x'] sym[;] @10", "id[name] id[index] @10"}},
    };
    // The cases show that a link in a line comment inside an asm block is a web link when text
    // follows it, but asm text when it ends the line.
    TSynPasSyn highlighter;
    test::ExpectChains(highlighter, cases);
}

TEST(PasHighlighter, KeywordHashAndTable)
{
    // Letter case does not change the hash: both spellings give the same fixed value.
    EXPECT_EQ(TSynPasSyn::HashOf(u"if"), 15);
    EXPECT_EQ(TSynPasSyn::HashOf(u"IF"), 15);
    EXPECT_EQ(TSynPasSyn::HashOf(u"If2x"), 15); // only the leading letters count
    // 125 words always, 8 property-clause words, "Index" for both clauses and "name".
    EXPECT_EQ(TSynPasSyn::Keywords().Count(), 125 + 7 + 1 + 1);
    TSynPasSyn highlighter;
    std::vector<HighlightToken> tokens;
    // ForEachKeyword hands over each table entry with its stored hash, so the check below catches
    // an entry whose stored hash disagrees with HashOf.
    test::ForEachKeyword(TSynPasSyn::Keywords(), [&](const QString& word, int hash) {
        EXPECT_EQ(TSynPasSyn::HashOf(word), hash);
        // Found in any case, the clause words in their clauses.
        int found = 0;
        // Clause words such as read, write, index and name are identifiers in the normal range
        // (see the line cases). So each word is scanned from all three ranges and must come out as
        // a single Keyword token in at least one of them. Lowercasing checks that words are found
        // whatever case the table holds them in.
        for (int range :
             {int(TSynPasSyn::RangeNormal), int(TSynPasSyn::RangeProperty), int(TSynPasSyn::RangeExports)}) {
            highlighter.ScanLine(word.toLower(), range, tokens);
            found += tokens.size() == 1 && tokens[0].kind == TSynPasSyn::Keyword;
        }
        EXPECT_GE(found, 1) << word.toStdString();
    });
}

TEST(PasHighlighter, AttributesAndFormColors)
{
    TSynPasSyn highlighter;
    QStringList names;
    for (const auto& attribute : highlighter.Attributes())
        names << attribute->Name();
    // The whole list is checked in order. Pascal has a "Character" attribute for #13-style codes
    // that the Basic list lacks, giving 17 names here.
    EXPECT_EQ(names, QStringList({"Assembler", "Comment", "Preprocessor", "Identifier", "Reserved Word", "Number",
                                  "Float", "Hexadecimal", "Binary", "Space", "String", "Character", "Symbol", "Label",
                                  "Web link", "Image link", "Active comment"}));
    EXPECT_EQ(highlighter.DirectiveAttri()->Style(), StyleItalic);
    // DefaultAttribute takes an index and gives an attribute or nullptr. These four indices pin
    // which ones map to the label and active-comment attributes and which map to none.
    EXPECT_EQ(highlighter.DefaultAttribute(6), nullptr);
    EXPECT_EQ(highlighter.DefaultAttribute(7), highlighter.LabelAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(10), nullptr);
    EXPECT_EQ(highlighter.DefaultAttribute(12), highlighter.ACAttri());

    ApplyGeneratedCodeFormColors(highlighter);
    EXPECT_EQ(highlighter.AsmAttri()->Foreground(), TColor(0x0000FF));
    EXPECT_EQ(highlighter.DirectiveAttri()->Foreground(), TColor(0xFF0080));
    EXPECT_EQ(highlighter.StringAttri()->Foreground(), TColor(0x01A6FE));
    EXPECT_EQ(highlighter.FloatAttri()->Foreground(), TColor(0x000080));
    // After ApplyGeneratedCodeFormColors, the reserved-word attribute still has clNone, while the
    // four attributes above have fixed colours.
    EXPECT_EQ(highlighter.KeyAttri()->Foreground(), clNone);
}

} // namespace
} // namespace pw
