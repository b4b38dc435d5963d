/*
 * Finds comments and literals in C, Pascal and Basic source, one position at a time, in both QChar
 * text and byte text through one template. The scanner keeps a still-open block comment in m_open
 * between calls, so texts read in order, such as lines, carry a comment across their boundaries.
 * Blanked walks a line, uses Marks as a cheap filter before At, and turns comment text and literal
 * insides into spaces. CodeLines does this line by line with one scanner, and UnitEndLine then
 * searches the blanked lines for "end" followed by ".".
 */
#include "codegen/SourceScanner.h"

#include "model/Constants.h"

#include <cstring>

namespace pw {

namespace {

inline int CharCode(QChar c)
{
    return c.unicode();
}

// Goes through uchar so that bytes above 127 give 128 to 255 instead of negative codes, which the
// comparisons with ASCII marks and the byte test in IsWordChar rely on.
inline int CharCode(char c)
{
    return uchar(c);
}

// Letters, digits and "_"; in the bytes of the system's code page every byte above 127 counts (the
// code page's letters are among them).
inline bool IsWordChar(QChar c)
{
    return IsIdentifierChar(c);
}

inline bool IsWordChar(char c)
{
    const uchar b = uchar(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

qsizetype LineEndOf(const QChar* text, qsizetype size, qsizetype i)
{
    while (i < size && text[i] != u'\n')
        ++i;
    return i;
}

// Gives the same result as the QChar version but uses memchr; the guard for i at or past size
// keeps the length passed to memchr from going negative.
qsizetype LineEndOf(const char* text, qsizetype size, qsizetype i)
{
    if (i >= size)
        return size;
    const void* at = std::memchr(text + i, '\n', size_t(size - i));
    return at ? static_cast<const char*>(at) - text : size;
}

// Where the mark (one or two characters) first stands from i on, -1 when nowhere.
template <typename Char>
qsizetype FindMark(const Char* text, qsizetype size, qsizetype i, char first, char second)
{
    // A second of 0 means a one-character mark; a two-character mark needs both characters inside
    // the text, so "*)" is not found when only its "*" is left at the last position.
    for (; i < size; ++i)
        if (CharCode(text[i]) == first && (!second || (i + 1 < size && CharCode(text[i + 1]) == second)))
            return i;
    return -1;
}

} // namespace

template <typename Char>
SourceScanner::NonCode SourceScanner::AtOf(const Char* text, qsizetype size, qsizetype i)
{
    // Inside an open block comment only its closing mark counts; when none is found the whole rest
    // of the text is comment and m_open stays set for the next text.
    if (m_open != Open::Code) {
        const char first = m_open == Open::Brace ? '}' : '*';
        const char second = m_open == Open::SlashStar ? '/' : m_open == Open::ParenStar ? ')' : 0;
        const qsizetype at = FindMark(text, size, i, first, second);
        if (at < 0)
            return {size, false};
        m_open = Open::Code;
        return {at + (second ? 2 : 1), false};
    }
    // Past the end c is 0, which matches no mark, so the result is plain code.
    const int c = i < size ? CharCode(text[i]) : 0;
    const int next = i + 1 < size ? CharCode(text[i + 1]) : 0;
    const auto block = [&](Open kind, qsizetype markLength) {
        m_open = kind;
        return AtOf(text, size, i + markLength);
    };
    // A literal runs to its closing quote; in C a backslash escapes the next character; Pascal and
    // Basic double the quote, which reads as two literals side by side.
    const auto literal = [&]() -> NonCode {
        qsizetype j = i + 1;
        while (j < size && CharCode(text[j]) != c && CharCode(text[j]) != '\n')
            j += m_language == LanguageC && CharCode(text[j]) == '\\' && j + 1 < size && CharCode(text[j + 1]) != '\n'
                     ? 2
                     : 1;
        j = std::min(j, size);
        // A closed literal ends past its quote ('ab' at 0 gives End 4); an unclosed one ends at
        // its line end or at the text end.
        return {j < size && CharCode(text[j]) == c ? j + 1 : j, true};
    };
    // End equal to i tells the caller that nothing starts here.
    const NonCode code{i, false};
    switch (m_language) {
    case LanguageC:
        // A line comment stops before the newline, so the newline stays code.
        if (c == '/' && next == '/')
            return {LineEndOf(text, size, i), false};
        if (c == '/' && next == '*')
            return block(Open::SlashStar, 2);
        if (c == '"' || c == '\'')
            return literal();
        return code;
    case LanguagePascal:
        if (c == '/' && next == '/')
            return {LineEndOf(text, size, i), false};
        if (c == '{')
            return block(Open::Brace, 1);
        if (c == '(' && next == '*')
            return block(Open::ParenStar, 2);
        if (c == '\'')
            return literal();
        return code;
    case LanguageBasic:
        if (c == '\'')
            return {LineEndOf(text, size, i), false};
        if (c == '"')
            return literal();
        // "rem" as a whole word starts a comment.
        if ((c | 0x20) == 'r' && (next | 0x20) == 'e' && i + 2 < size && (CharCode(text[i + 2]) | 0x20) == 'm' &&
            (i == 0 || !IsWordChar(text[i - 1])) && (i + 3 >= size || !IsWordChar(text[i + 3])))
            return {LineEndOf(text, size, i), false};
        return code;
    default: return code;
    }
}

SourceScanner::NonCode SourceScanner::At(QStringView text, qsizetype i)
{
    return AtOf(text.data(), text.size(), i);
}

SourceScanner::NonCode SourceScanner::At(QByteArrayView text, qsizetype i)
{
    return AtOf(text.data(), text.size(), i);
}

// Must name every first character the switch in AtOf acts on for the language, because Blanked
// calls At only where this returns true.
bool SourceScanner::Marks(QChar c) const
{
    switch (m_language) {
    case LanguageC: return c == u'/' || c == u'"' || c == u'\'';
    case LanguagePascal: return c == u'/' || c == u'{' || c == u'(' || c == u'\'';
    case LanguageBasic: return c == u'\'' || c == u'"' || c == u'r' || c == u'R';
    default: return false;
    }
}

bool SourceScanner::Marks(char c) const
{
    // Each byte becomes the QChar with the same code; all marks are ASCII, so bytes above 127
    // never mark.
    return Marks(QChar(uchar(c)));
}

namespace {

// The text with its comments and the insides of its literals blanked (line ends kept); the scanner
// carries a block comment on from the text before.
QString Blanked(const QString& text, SourceScanner& scanner)
{
    QString code = text;
    QChar* blanks = nullptr;
    // code.data() detaches the copy only when something is blanked, so a line with nothing to
    // blank keeps sharing its data.
    const auto blank = [&](qsizetype from, qsizetype to) {
        if (from < to && !blanks)
            blanks = code.data();
        // Line-end characters stay, so each line keeps its length and its columns.
        for (qsizetype j = from; j < to; ++j)
            if (blanks[j] != u'\n' && blanks[j] != u'\r')
                blanks[j] = u' ';
    };
    const qsizetype size = text.size();
    qsizetype i = 0;
    // A block comment open from the text before goes on first.
    if (scanner.InComment()) {
        i = scanner.At(text, 0).End;
        blank(0, i);
    }
    while (i < size) {
        if (!scanner.Marks(text[i])) {
            ++i;
            continue;
        }
        const SourceScanner::NonCode nonCode = scanner.At(text, i);
        if (nonCode.End == i) {
            ++i;
            continue;
        }
        if (nonCode.Literal) {
            // Only the inside of a closed literal is blanked: "ab" at 0 with End 4 blanks 1 to 3
            // and keeps both quotes.
            const bool closed = nonCode.End - i >= 2 && text[nonCode.End - 1] == text[i];
            blank(i + 1, closed ? nonCode.End - 1 : nonCode.End);
        } else {
            blank(i, nonCode.End);
        }
        i = nonCode.End;
    }
    return code;
}

} // namespace

QStringList CodeLines(const QStringList& lines, int language)
{
    // One scanner serves all the lines, so a block comment still open at a line's end goes on into
    // the next line.
    SourceScanner scanner(language);
    QStringList code;
    code.reserve(lines.size());
    for (const QString& line : lines)
        code.append(Blanked(line, scanner));
    return code;
}

int UnitEndLine(const QStringList& code, int from, qsizetype* column)
{
    for (int i = std::max(0, from); i < code.size(); ++i) {
        const QString& line = code[i];
        for (qsizetype at = line.indexOf(QLatin1String("end"), 0, Qt::CaseInsensitive); at >= 0;
             at = line.indexOf(QLatin1String("end"), at + 3, Qt::CaseInsensitive)) {
            // An "end" inside a word, as in "append.", does not count.
            if (at > 0 && IsIdentifierChar(line[at - 1]))
                continue;
            qsizetype after = at + 3;
            while (after < line.size() && line[after] == u' ')
                ++after;
            // Only spaces may stand between "end" and "."; "  END ." gives column 2, while "end;"
            // does not count.
            if (after < line.size() && line[after] == u'.') {
                if (column)
                    *column = at;
                return i;
            }
        }
    }
    return -1;
}

} // namespace pw
