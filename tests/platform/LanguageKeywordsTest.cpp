// The words a screen, object or routine may not be named after, per language and architecture:
// the language's own words (its code views' list, the language proper), the qualifiers the
// generated program writes for the architecture and the names it declares or calls. The other
// languages' words and the qualifiers of other compilers stay free; before a language is chosen
// the words of all three count.
#include "platform/LanguageKeywords.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pw;

namespace {

constexpr int C = kKeywordsC;
constexpr int Pascal = kKeywordsPascal;
constexpr int Basic = kKeywordsBasic;
constexpr int None = 0;
// The architectures as the target numbers them.
constexpr int PIC = 1;
constexpr int DsPIC = kArchitectureDsPIC;
constexpr int AVR = kArchitectureAVR;
constexpr int I8051 = 4;
constexpr int PIC32 = 5;
constexpr int ARM = 6;

TEST(LanguageKeywords, EachLanguageRefusesItsOwnWordsForTheArchitecture)
{
    const struct {
        int language;
        int architecture;
        const char* word;
        bool refused;
    } cases[] = {
        // C writes its code-memory constants "far" on dsPIC and AVR only.
        {C, AVR, "far", true},
        {C, DsPIC, "far", true},
        {C, PIC, "far", false},
        {C, I8051, "far", false},
        {C, PIC32, "far", false},
        {C, ARM, "far", false},
        {C, kAnyArchitecture, "far", true},
        {C, AVR, "Far", false}, // C's words in their letter case
        // Other compilers' qualifiers and the Pascal and Basic words are C names like any other.
        {C, AVR, "small", false},
        {C, AVR, "large", false},
        {C, AVR, "compact", false},
        {C, AVR, "near", false},
        {C, AVR, "xdata", false},
        {C, PIC, "small", false},
        {C, PIC, "near", false},
        {C, PIC, "xdata", false},
        {C, PIC, "idata", false},
        {C, DsPIC, "ydata", false},
        {C, PIC, "begin", false},
        {C, PIC, "Dim", false},
        {C, PIC, "print", false},
        // The code views' C list (its C++ and compiler words too), C proper and what is written.
        {C, PIC, "code", true},
        {C, PIC, "sbit", true},
        {C, PIC, "at", true},
        {C, PIC, "sfr", true},
        {C, PIC, "data", true},
        {C, PIC, "class", true},
        {C, PIC, "typeid", true},
        {C, PIC, "__fastcall", true},
        {C, PIC, "restrict", true},
        {C, PIC, "_Bool", true},
        {C, PIC, "_asm", true},
        {C, PIC, "Glcd_Box", true},
        {C, PIC, "DrawScreen", true},
        {C, PIC, "main", true},
        // Pascal: its list in any letter case, whatever the architecture.
        {Pascal, PIC, "small", true},
        {Pascal, ARM, "XDATA", true},
        {Pascal, PIC, "Far", true},
        {Pascal, I8051, "near", true},
        {Pascal, PIC, "sbit", true}, // the pins are written "sbit at"
        {Pascal, PIC, "nil", true},
        {Pascal, PIC, "Word", true},
        {Pascal, PIC, "Label", true},
        {Pascal, PIC, "void", false},
        {Pascal, PIC, "dim", false},
        {Pascal, PIC, "print", false},
        {Pascal, PIC, "typedef", false},
        // Basic: its list in any letter case.
        {Basic, PIC, "circle", true},
        {Basic, PIC, "Print", true},
        {Basic, PIC, "begin", true},
        {Basic, PIC, "far", true},
        {Basic, ARM, "XDATA", true},
        {Basic, PIC, "rem", true},
        {Basic, PIC, "Left", true},
        {Basic, PIC, "void", false},
        {Basic, PIC, "downto", false},
        {Basic, PIC, "nil", false},
        // No language yet: the words of all three languages and every compiler's qualifiers.
        {None, PIC, "small", true},
        {None, PIC, "int", true},
        {None, PIC, "dim", true},
        {None, PIC, "Begin", true},
        {None, PIC, "Print", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsKeywordOf(c.language, c.architecture, QLatin1String(c.word)), c.refused)
            << c.word << " in " << c.language << " for " << c.architecture;
}

// No word of the Pascal or Basic list is refused in C unless C's own list or C proper holds it
// (or it is "far" where C writes it).
TEST(LanguageKeywords, CTakesTheOtherLanguagesWords)
{
    QSet<QString> own;
    for (const auto list : {CKeywords(), CLanguageWords()})
        for (const char* word : list)
            own.insert(QLatin1String(word));
    for (const int architecture : {PIC, DsPIC, AVR, I8051, PIC32, ARM})
        for (const auto list : {PascalKeywords(), BasicKeywords()})
            for (const char* word : list) {
                const QString w = QLatin1String(word);
                const bool expected = own.contains(w) || (w == u"far" && WritesFarForms(architecture));
                EXPECT_EQ(IsKeywordOf(C, architecture, w), expected) << word << " for " << architecture;
            }
}

} // namespace
