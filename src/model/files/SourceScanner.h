#pragma once
// Source text of the three target languages read as their compilers read it: what is comment,
// what is the inside of a string or character literal, what the conditional compilation leaves
// out (Conditionals.h) is no code. C has "//" and "/* ... */" comments, and a backslash at the end
// of a line joins the next line to it (a "//" comment ending in one goes on over the next line, a
// literal too); Pascal has "//", "{ ... }" and "(* ... *)" comments and "{$ ... }" directives;
// Basic "'" and "rem" comments. A line comment and a literal end with their line at the latest, a
// block comment goes on over lines.
//
// This is the one reader of events code: the designer's and the generator's lookups of event
// routines (EventRoutineIndex.h) read the lines through ReadCode, the check of the generated
// program reads the files' bytes through the same SourceScanner and Conditionals as it takes their
// tokens.
#include "model/files/Conditionals.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace pw {

class SourceScanner {
public:
    explicit SourceScanner(int language) : m_language(language) {}

    // Comments, literals and directives met at a position of a text.
    struct NonCode {
        qsizetype End;          // where code goes on; the position itself when code starts there
        bool Literal;           // a literal (quotes included), else a comment or a directive
        bool Directive = false; // Pascal "{$ ... }" (or a piece of it on one line of several)
    };
    // At position i of text: the comment, literal or directive that starts there (or, when one is
    // still open from an earlier text, goes on there). A whole text is read by calling this at each
    // position where something may start, moving to End.
    NonCode At(QStringView text, qsizetype i);
    NonCode At(QByteArrayView text, qsizetype i);
    // Whether a character can start a comment, a literal or a directive (in Basic also a word: "rem").
    bool Marks(QChar c) const;
    bool Marks(char c) const;
    // Whether a comment or a directive runs on from the text read last.
    bool InComment() const { return m_open != Open::Code && !InLiteral(); }
    // Whether a literal runs on from the text read last (C: its line ended in a backslash).
    bool InLiteral() const { return m_open == Open::DoubleQuote || m_open == Open::SingleQuote; }

private:
    template <typename Char>
    NonCode AtOf(const Char* text, qsizetype size, qsizetype i);
    template <typename Char>
    NonCode LiteralAt(const Char* text, qsizetype size, qsizetype i, int quote, bool opening);

    enum class Open { Code, SlashStar, Brace, ParenStar, Directive, LineComment, DoubleQuote, SingleQuote };
    int m_language;
    Open m_open = Open::Code; // what runs on into the next text
};

// The lines of an events-code text as its compiler reads them.
struct CodeReading {
    // The code of each line: comments, the insides of literals (quotes kept), directives and what
    // the compiler passes over turned into blanks, each line keeping its length, so that a column
    // of the code is the column of the text.
    QStringList Code;
    // Of each line: Unsure when code on it stands under a condition the text does not decide,
    // Skipped when the compiler passes over the whole line, else Read.
    std::vector<CodeState> States;
};
CodeReading ReadCode(const QStringList& lines, int language);
// The code of the lines (ReadCode).
QStringList CodeLines(const QStringList& lines, int language);

// C's line splices: where the one at position i of the text ends (a backslash, blanks as gcc allows
// them, a line end), -1 where none starts.
qsizetype CSpliceEnd(QByteArrayView text, qsizetype i);
// Moves the line splices that stand inside a word of C code (a name, a number) behind the word,
// "Butt\<line end>on1" becoming "Button1\<line end>": the compiler joins the lines before it reads
// a name, so the text reads the same, the lines keep their count, and a reader that takes the
// bytes as they stand reads the word whole.
void JoinWordsAcrossSplices(QByteArray& code);

// Letters, digits and "_".
inline bool IsIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The first line (from `from` on) whose code closes a Pascal or Basic unit: the word "end" in any
// letter case followed by "." (blanks and line ends may stand between); -1 when none does. With
// it, the column of that "end" in the line.
int UnitEndLine(const QStringList& code, int from = 0, qsizetype* column = nullptr);

} // namespace pw
