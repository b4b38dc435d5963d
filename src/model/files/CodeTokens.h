#pragma once
// The tokens of events code, read from the code of its lines (ReadCode, SourceScanner.h: comments,
// the insides of literals and what the conditional compilation passes over already blanked) as
// one stream over the lines, each with the line and column where it starts. In C a backslash at
// the end of a line joins the next line to it before anything else is read, as the compiler
// does: a name may run on over such lines ("Button\" and "1Click" are one name).
//
// Tokens: words (letters, digits and "_", not starting with a digit), numbers (a digit, then
// letters, digits, "_" and "."), quotes (what is left of a literal: its quotes, each one a token
// of its own) and every other character alone.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace pw {

struct CodeToken {
    enum class Kind : quint8 { None, Word, Number, Quote, Other };
    Kind Of = Kind::None;
    int Line = 0;         // where it starts
    qsizetype Column = 0; // in that line
    int LastLine = 0;     // the line of its last character
    QStringView View;     // its text, when it stands on one line
    QString Joined;       // its text, when line splices part it
    QStringView Text() const { return Joined.isNull() ? View : QStringView(Joined); }
    bool Is(char c) const { return Of != Kind::Word && View.size() == 1 && View.front() == QLatin1Char(c); }
    bool IsWord() const { return Of == Kind::Word; }
    // The word, compared as the language compares words (C in letter case, the others without).
    bool IsWord(QLatin1String word, Qt::CaseSensitivity cs) const
    {
        return Of == Kind::Word && Text().compare(word, cs) == 0;
    }
};

class CodeTokens {
public:
    // code: the code of the lines (ReadCode); it must outlive the reader and its tokens.
    CodeTokens(const QStringList& code, int language);

    bool AtEnd() const { return m_next.Of == CodeToken::Kind::None; }
    const CodeToken& Peek() const { return m_next; }
    CodeToken Next();

    // Whether the line ends in a backslash that joins the next line to it (C).
    bool Spliced(int line) const;

    // The pieces of the token's text line by line (one, unless line splices part it).
    struct Piece {
        int Line;
        qsizetype Column;
        qsizetype Length;
    };
    std::vector<Piece> Pieces(const CodeToken& token) const;

private:
    void Read(CodeToken& t);
    // The character at the reading position (none at the end of the code), splices passed over.
    QChar Here();
    void Step();

    const QStringList* m_code;
    bool m_splices;
    QChar m_quotes[2];
    int m_line = 0;
    qsizetype m_column = 0;
    CodeToken m_next;
};

} // namespace pw
