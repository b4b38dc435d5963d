#pragma once
// The reserved words of the three target languages. The code views show the highlighters' lists
// (with the target compilers' own additions) as reserved; what a screen, object or event routine
// may not be named after is decided per language and architecture by IsKeywordOf.
#include <QString>
#include <span>

namespace pw {

std::span<const char* const> CKeywords();
std::span<const char* const> PascalKeywords(); // besides the words of property and exports clauses
std::span<const char* const> BasicKeywords();  // "rem" is not among them: it starts a comment

// The words C reads as its own in every target compiler: the words of C, with "_asm" and "__asm",
// which start assembler as "asm" does; and the memory and interrupt qualifiers of all the target
// compilers together.
std::span<const char* const> CLanguageWords();
std::span<const char* const> DialectWords();

// The language codes the project's target uses (LanguageC, LanguagePascal, LanguageBasic).
inline constexpr int kKeywordsC = 1;
inline constexpr int kKeywordsPascal = 2;
inline constexpr int kKeywordsBasic = 3;

// The architectures as the project's target numbers them (TArchitecture in model/Constants.h),
// where the words refused to a name differ; kAnyArchitecture judges a name for every compiler of
// its language.
inline constexpr int kArchitectureDsPIC = 2;
inline constexpr int kArchitectureAVR = 3;
inline constexpr int kAnyArchitecture = -1;

// Whether the generated program writes its constants in code memory in the far forms ("const code
// far", "code; far;", "code far") for the architecture: for dsPIC and AVR. The generator writes
// them, and the name rule refuses "far", by this one answer.
bool WritesFarForms(int architecture);

// Whether a program of the language for the architecture cannot declare a screen, object or
// routine under the word. Refused are the language's own words: the keyword list of its code
// views (CKeywords, PascalKeywords, BasicKeywords), the words of the language proper that its
// compilers read (C's C99 and C11 words, Pascal's "nil", Basic's "rem", ...), the words the
// generated program writes besides names ("code", "sbit", "at"; "far" where it writes the far
// forms), a routine, type or constant that the compilers know without a declaration and the
// generated program uses, a name of the target library that the generated program uses (its
// display, touch panel and delay routines, colours, orientations and built-in fonts), and a name
// the generated program declares itself at file scope (its types, routines, variables, constants
// and pins, and the routines of the code blocks it calls, whatever the controller). Words of
// another language's list, and qualifiers of other compilers that the generator does not write
// ("small", "xdata", "near" in C), stay free. C compares in letter case, Pascal and Basic
// without. For any other language code (none chosen yet) a word of any of the three languages, a
// qualifier of any compiler (DialectWords) or a name of the program counts.
bool IsKeywordOf(int language, int architecture, const QString& word);

} // namespace pw
