#pragma once
// The reserved words of the three target languages. The code views show the highlighters' lists
// (with the target compilers' own additions) as reserved; what a screen, object or event routine
// may not be named after is decided per language by IsKeywordOf.
#include <QString>
#include <span>

namespace pw {

std::span<const char* const> CKeywords();
std::span<const char* const> PascalKeywords(); // besides the words of property and exports clauses
std::span<const char* const> BasicKeywords();  // "rem" is not among them: it starts a comment

// The words C reads as its own in every target compiler: the words of C, with "_asm" and "__asm",
// which start assembler as "asm" does, and the compilers' memory and interrupt qualifiers.
std::span<const char* const> CLanguageWords();
std::span<const char* const> DialectWords();

// The language codes the project's target uses (LanguageC, LanguagePascal, LanguageBasic).
inline constexpr int kKeywordsC = 1;
inline constexpr int kKeywordsPascal = 2;
inline constexpr int kKeywordsBasic = 3;

// Whether a program of the language cannot declare a screen, object or routine under the word:
// a reserved word of the language or of its target compilers (their assembler words included), a
// routine, type or constant that the compilers know without a declaration and the generated
// program uses, a name of the target library that the generated program uses (its display, touch
// panel and delay routines, colours, orientations and built-in fonts), or a name the generated
// program declares itself at file scope (its types, routines, variables, constants and pins, and
// the routines of the code blocks it calls, whatever the controller and architecture). C compares
// in letter case, Pascal and Basic without. Names of library routines the program does not use
// are not among them. For any other language code (none chosen yet) a word of any of the three
// counts.
bool IsKeywordOf(int language, const QString& word);

} // namespace pw
