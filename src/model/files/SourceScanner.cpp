#include "model/files/SourceScanner.h"

#include "model/Constants.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pw {

namespace {

inline int CharCode(QChar c)
{
    return c.unicode();
}

inline int CharCode(char c)
{
    return uchar(c);
}

// Letters, digits and "_"; in the bytes of the system's code page every byte above 127 counts (the
// code page's letters are among them).
inline bool IsSpliceBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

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

qsizetype LineEndOf(const char* text, qsizetype size, qsizetype i)
{
    if (i >= size)
        return size;
    const void* at = std::memchr(text + i, '\n', size_t(size - i));
    return at ? static_cast<const char*>(at) - text : size;
}

// At a backslash: where the line splice it starts ends (after the line's end; blanks may stand
// between, as gcc reads them), the end of the text when only blanks follow it there (the splice
// joins the next line, which a text of one line does not hold), or -1 where it starts none.
template <typename Char>
qsizetype SpliceEndOf(const Char* text, qsizetype size, qsizetype i)
{
    if (i >= size || CharCode(text[i]) != '\\')
        return -1;
    qsizetype j = i + 1;
    while (j < size && IsSpliceBlank(CharCode(text[j])))
        ++j;
    if (j >= size)
        return size;
    return CharCode(text[j]) == '\n' ? j + 1 : -1;
}

// From i on, past the line splices that stand there.
template <typename Char>
qsizetype PastSplices(const Char* text, qsizetype size, qsizetype i)
{
    for (qsizetype end; (end = SpliceEndOf(text, size, i)) >= 0 && end < size;)
        i = end;
    return i;
}

// Whether the line that ends at `end` (a line feed, or the end of the text) ends in a backslash,
// blanks aside: C joins the next line to it.
template <typename Char>
bool Spliced(const Char* text, qsizetype begin, qsizetype end)
{
    while (end > begin && IsSpliceBlank(CharCode(text[end - 1])))
        --end;
    return end > begin && CharCode(text[end - 1]) == '\\';
}

// Where the mark (one or two characters) first stands from i on, -1 when nowhere; with splices,
// C's line splices may stand between its two characters.
template <typename Char>
qsizetype FindMark(const Char* text, qsizetype size, qsizetype i, char first, char second, bool splices)
{
    for (; i < size; ++i) {
        if (CharCode(text[i]) != first)
            continue;
        if (!second)
            return i;
        const qsizetype next = splices ? PastSplices(text, size, i + 1) : i + 1;
        if (next < size && CharCode(text[next]) == second)
            return next - 1;
    }
    return -1;
}

} // namespace

template <typename Char>
SourceScanner::NonCode SourceScanner::LiteralAt(const Char* text, qsizetype size, qsizetype i, int quote, bool opening)
{
    // A literal runs to its closing quote, at the latest to the end of its line; in C a backslash
    // escapes the next character, a line end among them (the literal goes on over the next line).
    // Pascal and Basic double the quote, which reads as two literals side by side.
    const bool c = m_language == LanguageC;
    qsizetype j = opening ? i + 1 : i;
    m_open = Open::Code;
    const auto open = [&] {
        m_open = quote == '"' ? Open::DoubleQuote : Open::SingleQuote;
        return NonCode{size, true};
    };
    while (j < size) {
        const int ch = CharCode(text[j]);
        if (ch == quote)
            return {j + 1, true};
        if (ch == '\n')
            break;
        if (c && ch == '\\') {
            // A line splice first (the compiler joins lines before it reads the literal), else an
            // escape of the next character, splices between them aside.
            qsizetype next = SpliceEndOf(text, size, j);
            if (next < 0)
                next = PastSplices(text, size, j + 1) + 1;
            if (next >= size && (SpliceEndOf(text, size, j) == size || Spliced(text, j, size)))
                return open();
            j = next;
            continue;
        }
        ++j;
    }
    return {std::min(j, size), true};
}

template <typename Char>
SourceScanner::NonCode SourceScanner::AtOf(const Char* text, qsizetype size, qsizetype i)
{
    // A line comment ends with its line; in C a backslash at the end joins the next line to it.
    const auto lineComment = [&](qsizetype from) -> NonCode {
        qsizetype end = LineEndOf(text, size, from);
        if (m_language == LanguageC)
            while (end < size && Spliced(text, from, end))
                end = LineEndOf(text, size, end + 1);
        m_open = m_language == LanguageC && end == size && Spliced(text, from, end) ? Open::LineComment : Open::Code;
        return {end, false};
    };
    switch (m_open) {
    case Open::Code: break;
    case Open::LineComment: return lineComment(i);
    case Open::DoubleQuote: return LiteralAt(text, size, i, '"', false);
    case Open::SingleQuote: return LiteralAt(text, size, i, '\'', false);
    default: {
        const bool directive = m_open == Open::Directive;
        const char first = m_open == Open::Brace || directive ? '}' : '*';
        const char second = m_open == Open::SlashStar ? '/' : m_open == Open::ParenStar ? ')' : 0;
        const qsizetype at = FindMark(text, size, i, first, second, m_language == LanguageC);
        if (at < 0)
            return {size, false, directive};
        m_open = Open::Code;
        return {at + (second ? 2 : 1), false, directive};
    }
    }
    const int c = i < size ? CharCode(text[i]) : 0;
    const int next = i + 1 < size ? CharCode(text[i + 1]) : 0;
    const auto block = [&](Open kind, qsizetype markLength) {
        m_open = kind;
        return AtOf(text, size, i + markLength);
    };
    const NonCode code{i, false};
    switch (m_language) {
    case LanguageC: {
        // The two characters of a comment's mark may stand on two lines a splice joins.
        const qsizetype second = c == '/' ? PastSplices(text, size, i + 1) : i + 1;
        const int after = second < size ? CharCode(text[second]) : 0;
        if (c == '/' && after == '/')
            return lineComment(i);
        if (c == '/' && after == '*')
            return block(Open::SlashStar, second + 1 - i);
        if (c == '"' || c == '\'')
            return LiteralAt(text, size, i, c, true);
        return code;
    }
    case LanguagePascal:
        if (c == '/' && next == '/')
            return lineComment(i);
        if (c == '{')
            return block(next == '$' ? Open::Directive : Open::Brace, 1);
        if (c == '(' && next == '*')
            return block(Open::ParenStar, 2);
        if (c == '\'')
            return LiteralAt(text, size, i, c, true);
        return code;
    case LanguageBasic:
        if (c == '\'')
            return lineComment(i);
        if (c == '"')
            return LiteralAt(text, size, i, c, true);
        // "rem" as a whole word starts a comment.
        if ((c | 0x20) == 'r' && (next | 0x20) == 'e' && i + 2 < size && (CharCode(text[i + 2]) | 0x20) == 'm' &&
            (i == 0 || !IsWordChar(text[i - 1])) && (i + 3 >= size || !IsWordChar(text[i + 3])))
            return lineComment(i);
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
    return Marks(QChar(uchar(c)));
}

namespace {

// Reads the lines of a text one after the other, carrying over what runs on from one line to the
// next: an open comment or literal (the scanner), a C directive continued by a backslash, a Pascal
// directive over several lines, and the conditional compilation.
class LineReader {
public:
    explicit LineReader(int language) : m_language(language), m_scanner(language), m_conditionals(language)
    {
        for (int c = 0; c < 256; ++c)
            m_marks[c] = m_scanner.Marks(QChar(c));
    }

    // The code of the line, and what it stands under.
    QString Code(const QString& text, CodeState& state)
    {
        QString code = Blanked(text);
        state = m_conditionals.State();
        const QChar first = FirstCode(code);
        if (m_language != LanguagePascal && (m_directive || first == u'#')) {
            Directive(text, code);
            return QString(code.size(), u' ');
        }
        if (m_pascalDirectives.empty()) {
            // The whole line stands under one state: most lines, read at once.
            if (first.isNull())
                return code;
            if (state == CodeState::Skipped)
                return QString(code.size(), u' ');
            m_conditionals.Code();
            return code;
        }
        // Pascal's directives change the state within the line.
        bool kept = false;
        bool unsure = false;
        qsizetype from = 0;
        const auto keep = [&](qsizetype to) {
            const CodeState now = m_conditionals.State();
            for (qsizetype j = from; j < to; ++j) {
                if (code[j] == u' ' || code[j] == u'\t')
                    continue;
                if (now == CodeState::Skipped) {
                    code[j] = u' ';
                } else {
                    kept = true;
                    unsure = unsure || now == CodeState::Unsure;
                }
            }
        };
        for (const PascalDirective& d : m_pascalDirectives) {
            keep(d.From);
            m_pascalText += d.Text;
            if (d.Closed) {
                m_conditionals.Directive(m_pascalText);
                m_pascalText.clear();
            }
            from = d.To;
        }
        keep(code.size());
        if (kept) {
            m_conditionals.Code();
            state = unsure ? CodeState::Unsure : CodeState::Read;
        }
        return code;
    }

private:
    struct PascalDirective {
        qsizetype From, To; // the directive's place in the line
        QByteArray Text;    // its text on the line, "{$" and "}" left out
        bool Closed;        // its "}" stands on the line
    };

    static QChar FirstCode(const QString& code)
    {
        for (const QChar c : code)
            if (c != u' ' && c != u'\t')
                return c;
        return {};
    }

    // A C or Basic directive line: its text, after the "#", goes to the conditionals when the
    // directive is whole. In C a backslash at the end of a line continues it: the lines are
    // joined as the compiler joins them, nothing between them. The literals of the line are
    // kept (a character constant has a value), its comments are blanks.
    void Directive(const QString& text, const QString& code)
    {
        QString line = code;
        for (const auto& [from, to] : m_literals)
            for (qsizetype j = from; j < to; ++j)
                line[j] = text[j];
        if (!m_directive)
            line = line.mid(line.indexOf(u'#') + 1);
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t' || line[end - 1] == u'\r'))
            --end;
        const bool continued = m_language == LanguageC && end > 0 && line[end - 1] == u'\\';
        m_directiveText += (continued ? line.left(end - 1) : line).toLatin1();
        m_directive = continued;
        if (!continued) {
            m_conditionals.Directive(m_directiveText);
            m_directiveText.clear();
        }
    }

    // The line with its comments, the insides of its literals and its Pascal directives blanked;
    // the directives are kept in m_pascalDirectives.
    QString Blanked(const QString& text)
    {
        m_pascalDirectives.clear();
        m_literals.clear();
        QString code = text; // shares the text until something is blanked
        QChar* blanks = nullptr;
        const auto blank = [&](qsizetype from, qsizetype to) {
            if (from < to && !blanks)
                blanks = code.data();
            for (qsizetype j = from; j < to; ++j)
                blanks[j] = u' ';
        };
        const auto directive = [&](qsizetype from, qsizetype end, bool opening) {
            const bool closed = !m_scanner.InComment();
            const qsizetype begin = opening ? from + 2 : from;
            const qsizetype stop = closed ? end - 1 : end;
            m_pascalDirectives.push_back(
                {from, end, text.mid(begin, std::max<qsizetype>(0, stop - begin)).toLatin1(), closed});
            blank(from, end);
        };
        const qsizetype size = text.size();
        qsizetype i = 0;
        // What runs on from the line before goes on first.
        if (m_scanner.InComment() || m_scanner.InLiteral()) {
            const bool literal = m_scanner.InLiteral();
            const SourceScanner::NonCode open = m_scanner.At(text, 0);
            if (open.Directive) {
                directive(0, open.End, false);
            } else if (literal) {
                // The closing quote, when the literal ends on this line, stays.
                const bool closed = !m_scanner.InLiteral() && open.End > 0 &&
                                    (text[open.End - 1] == u'"' || text[open.End - 1] == u'\'');
                m_literals.emplace_back(0, open.End);
                blank(0, closed ? open.End - 1 : open.End);
            } else {
                blank(0, open.End);
            }
            i = open.End;
        }
        const QChar* chars = text.constData();
        while (i < size) {
            // Only characters of the first 256 start a comment, a literal or a directive.
            if (chars[i].unicode() > 255 || !m_marks[chars[i].unicode()]) {
                ++i;
                continue;
            }
            const SourceScanner::NonCode nonCode = m_scanner.At(text, i);
            if (nonCode.End == i) {
                ++i;
                continue;
            }
            if (nonCode.Directive) {
                directive(i, nonCode.End, true);
            } else if (nonCode.Literal) {
                const bool closed = !m_scanner.InLiteral() && nonCode.End - i >= 2 && text[nonCode.End - 1] == text[i];
                m_literals.emplace_back(i, nonCode.End);
                blank(i + 1, closed ? nonCode.End - 1 : nonCode.End);
            } else {
                blank(i, nonCode.End);
            }
            i = nonCode.End;
        }
        return code;
    }

    int m_language;
    SourceScanner m_scanner;
    Conditionals m_conditionals;
    bool m_marks[256]; // the characters that may start a comment, a literal or a directive
    std::vector<PascalDirective> m_pascalDirectives;
    std::vector<std::pair<qsizetype, qsizetype>> m_literals; // where the line's literals stand
    QByteArray m_pascalText;                                 // a Pascal directive over several lines, so far
    QByteArray m_directiveText;                              // a C directive continued by a backslash, so far
    bool m_directive = false;                                // the line goes on with a directive
};

} // namespace

qsizetype CSpliceEnd(QByteArrayView text, qsizetype i)
{
    const qsizetype end = SpliceEndOf(text.data(), text.size(), i);
    return end < text.size() ? end : -1;
}

void JoinWordsAcrossSplices(QByteArray& code)
{
    const qsizetype n = code.size();
    const auto byte = [&code](qsizetype at) { return code.constData()[at]; };
    for (qsizetype i = code.indexOf('\\'); i >= 0 && i < n; i = code.indexOf('\\', i + 1)) {
        if (i == 0 || !IsWordChar(byte(i - 1)))
            continue;
        qsizetype at = PastSplices(code.constData(), n, i);
        if (at == i || at >= n || !IsWordChar(byte(at)))
            continue;
        // The word goes on after the splices: its rest comes first, the splices (with their line
        // ends) after it.
        QByteArray word, splices;
        qsizetype from = i;
        while (at > from && at < n && IsWordChar(byte(at))) {
            splices += QByteArrayView(code).sliced(from, at - from);
            while (at < n && IsWordChar(byte(at)))
                word += byte(at++);
            from = at;
            at = PastSplices(code.constData(), n, at);
        }
        char* out = code.data() + i;
        std::memcpy(out, word.constData(), size_t(word.size()));
        std::memcpy(out + word.size(), splices.constData(), size_t(splices.size()));
        i = from - 1;
    }
}

CodeReading ReadCode(const QStringList& lines, int language)
{
    LineReader reader(language);
    CodeReading reading;
    reading.Code.reserve(lines.size());
    reading.States.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        CodeState state = CodeState::Read;
        reading.Code.append(reader.Code(line, state));
        reading.States.push_back(state);
    }
    return reading;
}

QStringList CodeLines(const QStringList& lines, int language)
{
    return ReadCode(lines, language).Code;
}

int UnitEndLine(const QStringList& code, int from, qsizetype* column)
{
    for (int i = std::max(0, from); i < code.size(); ++i) {
        const QString& line = code[i];
        for (qsizetype at = line.indexOf(QLatin1String("end"), 0, Qt::CaseInsensitive); at >= 0;
             at = line.indexOf(QLatin1String("end"), at + 3, Qt::CaseInsensitive)) {
            if (at > 0 && IsIdentifierChar(line[at - 1]))
                continue;
            // The compiler reads the word and the "." as two tokens: blanks, comments and line
            // ends may stand between them.
            int next = i;
            qsizetype after = at + 3;
            for (;;) {
                const QString& text = code[next];
                while (after < text.size() && text[after].isSpace())
                    ++after;
                if (after < text.size() || next + 1 >= code.size())
                    break;
                ++next;
                after = 0;
            }
            if (after < code[next].size() && code[next][after] == u'.') {
                if (column)
                    *column = at;
                return i;
            }
        }
    }
    return -1;
}

} // namespace pw
