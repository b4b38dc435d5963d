/*
 * Splits the given lines into tokens one at a time, keeping one token of lookahead: the
 * constructor reads the first token into m_next, and each Next hands it over and reads the
 * following one. Here and Step move a line and column cursor over the borrowed lines, passing over
 * C line splices. Read keeps a token as a view into a single line and copies its text into Joined
 * only once a splice parts it. Pieces maps such a token back onto its line ranges.
 */
#include "model/files/CodeTokens.h"

#include "model/Constants.h"
#include "model/files/SourceScanner.h"

#include <algorithm>

namespace pw {

CodeTokens::CodeTokens(const QStringList& code, int language) : m_code(&code), m_splices(language == LanguageC)
{
    // Pascal quotes with ' and the others with ", and only C adds ' as a second quote, so
    // elsewhere both entries are equal.
    m_quotes[0] = language == LanguagePascal ? u'\'' : u'"';
    m_quotes[1] = language == LanguageC ? u'\'' : m_quotes[0];
    Read(m_next);
}

CodeToken CodeTokens::Next()
{
    CodeToken t = std::move(m_next);
    // Read leaves m_next untouched at the end of the code, so it must be reset to Kind::None for
    // AtEnd to become true.
    m_next = CodeToken();
    Read(m_next);
    return t;
}

bool CodeTokens::Spliced(int line) const
{
    if (!m_splices || line < 0 || line >= m_code->size())
        return false;
    const QString& text = (*m_code)[line];
    return !text.isEmpty() && text.back() == u'\\';
}

QChar CodeTokens::Here()
{
    while (m_line < m_code->size()) {
        const QString& line = (*m_code)[m_line];
        // The line end reads as a space, so Read's whitespace loop steps over it onto the next
        // line.
        if (m_column >= line.size())
            return u'\n';
        // A backslash ending the line joins the next one to it: it and the line end are no text.
        if (m_column == line.size() - 1 && line[m_column] == u'\\' && m_splices) {
            ++m_line;
            m_column = 0;
            continue;
        }
        return line[m_column];
    }
    return {};
}

void CodeTokens::Step()
{
    // At the line end the column equals the size, so this step moves to column 0 of the next line.
    if (m_column < (*m_code)[m_line].size()) {
        ++m_column;
    } else {
        ++m_line;
        m_column = 0;
    }
}

void CodeTokens::Read(CodeToken& t)
{
    QChar c = Here();
    while (!c.isNull() && c.isSpace()) {
        Step();
        c = Here();
    }
    if (c.isNull())
        return;
    t.Line = t.LastLine = m_line;
    t.Column = m_column;
    const bool word = IsIdentifierChar(c) && !c.isDigit();
    const bool number = c.isDigit();
    if (!word && !number) {
        t.Of = c == m_quotes[0] || c == m_quotes[1] ? CodeToken::Kind::Quote : CodeToken::Kind::Other;
        t.View = QStringView((*m_code)[m_line]).mid(m_column, 1);
        Step();
        return;
    }
    t.Of = word ? CodeToken::Kind::Word : CodeToken::Kind::Number;
    // The characters of the word or number, over splices: the text is copied only when one parts it.
    const int line = m_line;
    const qsizetype from = m_column;
    qsizetype length = 0;
    QChar previous;
    for (; !c.isNull(); c = Here()) {
        // In C a sign right after e or p stays in the number, so "1e+5" is one token; elsewhere
        // the "+" ends it.
        const bool more = IsIdentifierChar(c) || (number && c == u'.') ||
                          (number && (c == u'+' || c == u'-') && m_splices &&
                           (previous == u'e' || previous == u'E' || previous == u'p' || previous == u'P'));
        if (!more)
            break;
        // For example, "Butt\" spliced to "on" gives a length of 4 with no copy, and then 'o'
        // copies "Butt" and appends "on".
        if (m_line != line && t.Joined.isNull())
            t.Joined = (*m_code)[line].mid(from, length);
        if (t.Joined.isNull())
            ++length;
        else
            t.Joined += c;
        t.LastLine = m_line;
        previous = c;
        Step();
    }
    if (t.Joined.isNull())
        t.View = QStringView((*m_code)[line]).mid(from, length);
}

std::vector<CodeTokens::Piece> CodeTokens::Pieces(const CodeToken& token) const
{
    if (token.Joined.isNull())
        return {{token.Line, token.Column, token.View.size()}};
    std::vector<Piece> pieces;
    qsizetype remaining = token.Joined.size();
    qsizetype column = token.Column;
    for (int line = token.Line; remaining > 0 && line < m_code->size(); ++line, column = 0) {
        // The splicing backslash is no text. For a token at column 4 of "int ab\" (size 7), 7-4-1
        // = 2 characters, "ab", come from this line.
        const qsizetype available = (*m_code)[line].size() - column - (Spliced(line) ? 1 : 0);
        const qsizetype taken = std::clamp<qsizetype>(available, 0, remaining);
        if (taken > 0)
            pieces.push_back({line, column, taken});
        remaining -= taken;
    }
    return pieces;
}

} // namespace pw
