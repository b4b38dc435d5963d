#pragma once
// The reserved words of the three target languages, with the target compilers' own additions:
// the words the code views show as reserved and that no screen or object may be named after.
// C's words count in their own letter case only; Pascal's and Basic's in any letter case.
#include <QString>
#include <span>

namespace pw {

std::span<const char* const> CKeywords();
std::span<const char* const> PascalKeywords(); // besides the words of property and exports clauses
std::span<const char* const> BasicKeywords();  // "rem" is not among them: it starts a comment

// Whether the word is a reserved word of C, of Pascal or of Basic.
bool IsReservedWord(const QString& word);

} // namespace pw
