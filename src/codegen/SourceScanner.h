#pragma once
// Source text of the three target languages read as their compilers read it: what is comment and
// what is the inside of a string or character literal is no code. C has "//" and "/* ... */"
// comments, Pascal "//", "{ ... }" and "(* ... *)", Basic "'" and "rem"; a line comment and a
// literal end with their line at the latest, a block comment goes on over lines.
//
// Whoever looks for routines, declarations or the end of a unit in an events-code file or in the
// generated program reads it through this scanner, so that nothing inside a comment or a literal
// counts: the events-code lookups through CodeLines, the check of the generated program through
// SourceScanner::At as it reads the files' tokens.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace pw {

class SourceScanner {
public:
    explicit SourceScanner(int language) : m_language(language) {}

    // Comments and literals met at a position of a text.
    struct NonCode {
        qsizetype End; // where code goes on; the position itself when code starts there
        bool Literal;  // a literal (quotes included), else a comment
    };
    // At position i of text: the comment or literal that starts there (or, when a block comment
    // is still open from an earlier text, goes on there). A whole text is read by calling this at
    // each position where something may start, moving to End.
    NonCode At(QStringView text, qsizetype i);
    NonCode At(QByteArrayView text, qsizetype i);
    // Whether a character can start a comment or a literal (in Basic also a word: "rem").
    bool Marks(QChar c) const;
    bool Marks(char c) const;
    // Whether a block comment runs on from the text read last.
    bool InComment() const { return m_open != Open::Code; }

private:
    template <typename Char>
    NonCode AtOf(const Char* text, qsizetype size, qsizetype i);

    enum class Open { Code, SlashStar, Brace, ParenStar };
    int m_language;
    Open m_open = Open::Code; // a block comment that runs on into the next text
};

// The code of each line: comments and the insides of literals turned into blanks (quotes kept),
// each line keeping its length, so that a column of the code is the column of the text.
QStringList CodeLines(const QStringList& lines, int language);

// Letters, digits and "_".
inline bool IsIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The first line (from `from` on) whose code closes a Pascal or Basic unit: the word "end"
// followed by "."; -1 when none does. With it, the column of that "end" in the line.
int UnitEndLine(const QStringList& code, int from = 0, qsizetype* column = nullptr);

} // namespace pw
