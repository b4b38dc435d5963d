#pragma once
// The tokens of a source file of the generated program as its compiler reads them, for the readers
// of ProgramReader.h: words, literals and single other characters, with comments passed over and
// the conditional compilation decided through the one reader of source text (SourceScanner.h,
// Conditionals.h). The lexer runs over the generated program's bytes once per save, so it stays
// inline here.
#include "codegen/ProgramReader.h"
#include "model/Constants.h"
#include "model/files/Conditionals.h"
#include "model/files/SourceScanner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace pw::reading {

// What a byte of the code is to the lexer: a blank, a character of a word (letters, digits, "_"
// and every byte above 127, the code page's letters among them), or another character.
enum ByteClass : uchar { OtherByte, SpaceByte, WordByte };

struct ByteClasses {
    ByteClass Of[256];
    constexpr ByteClasses() : Of()
    {
        for (int b = 0; b < 256; ++b)
            Of[b] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80
                        ? WordByte
                    : b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == '\v' ? SpaceByte
                                                                                                : OtherByte;
    }
};
constexpr ByteClasses kByteClasses;

inline bool IsWordByte(char c)
{
    return kByteClasses.Of[uchar(c)] == WordByte;
}

inline bool IsSpaceByte(char c)
{
    return kByteClasses.Of[uchar(c)] == SpaceByte;
}

// Where the word bytes from `at` on end in the code of n bytes.
Q_ALWAYS_INLINE qsizetype WordEnd(const char* code, qsizetype at, qsizetype n)
{
    while (at < n && IsWordByte(code[at]))
        ++at;
    return at;
}

// Where a conditional group of C's preprocessor begins, goes on to another branch or ends.
enum class Branch : quint8 { None, Open, Next, Close };

// The words of Pascal and Basic that the readers tell apart (keywords, routine directives, memory
// spaces). A token's word is looked up once, when the token is made: the readers ask about the
// word of each token many times over.
namespace keywords {

// The words in order, lower case, each once; a word is known by its place among them, from 1 (0
// for none).
inline constexpr char kWords[] =
    "absolute alias and array as asm assembler begin "
    "case cdecl class code compilerproc const constructor cvar "
    "data deprecated destructor dim dispinterface div do downto "
    "else elseif end exit experimental export exports external "
    "far file finalization for forward function goto "
    "if implementation implements in include initialization inline interface interrupt iocheck is "
    "label library local loop main mod module near noreturn nostackframe not "
    "object of operator or overload pascal platform procedure program property public "
    "record register repeat resourcestring return rx "
    "safecall select set sfr shl shr stdcall step string structure sub symbol "
    "then threadvar to try type typedef unimplemented unit until uses "
    "var varargs volatile weakexternal wend while with xor";

constexpr size_t CountWords()
{
    size_t count = 0;
    for (size_t at = 0; kWords[at] != '\0'; ++at)
        count += kWords[at] != ' ' && (at == 0 || kWords[at - 1] == ' ');
    return count;
}
inline constexpr size_t kCount = CountWords() + 1;
static_assert(kCount < 256);

// The words in a table of their own, by a hash of their length and their first and last letters
// in lower case (open addressing: a word stands in the first free slot from its hash on).
constexpr size_t kSlots = 512;

constexpr size_t Hash(size_t size, uchar first, uchar last)
{
    return (size * 67 + size_t(first | 0x20) * 31 + size_t(last | 0x20) * 7) % kSlots;
}

struct Table {
    std::string_view Text[kCount] = {}; // by place
    quint8 Slot[kSlots] = {};           // a word's place, 0 for a free slot
    size_t Longest = 0;
    constexpr Table()
    {
        const std::string_view words = kWords;
        size_t k = 0;
        for (size_t at = 0; at < words.size();) {
            // (Not string_view::find: a sanitizer's build of it is no constant expression.)
            size_t end = at;
            while (end < words.size() && words[end] != ' ')
                ++end;
            const std::string_view text = words.substr(at, end - at);
            at = end + 1;
            if (text.empty())
                continue;
            if (k > 0 && !(Text[k] < text))
                throw "the words stand in order, each once";
            Text[++k] = text;
            Longest = std::max(Longest, text.size());
            size_t slot = Hash(text.size(), uchar(text.front()), uchar(text.back()));
            while (Slot[slot] != 0)
                slot = (slot + 1) % kSlots;
            Slot[slot] = quint8(k);
        }
    }
};
inline constexpr Table kTable;

constexpr quint8 Find(std::string_view text)
{
    for (size_t k = 1; k < kCount; ++k)
        if (kTable.Text[k] == text)
            return quint8(k);
    return 0;
}

} // namespace keywords

// A word of the table by its text, found as the program is compiled: a text that is none of them
// does not compile.
struct Keyword {
    consteval Keyword(const char* text) : Id(keywords::Find(text))
    {
        if (Id == 0)
            throw "a word of the table";
    }
    quint8 Id;
};

// The place of the text's word in the table, in any letter case (ASCII letters only, as Pascal and
// Basic compilers read their keywords); 0 for every other text.
inline quint8 KeywordOf(QByteArrayView text)
{
    const size_t size = size_t(text.size());
    if (size < 2 || size > keywords::kTable.Longest)
        return 0;
    const char* bytes = text.data();
    for (size_t at = keywords::Hash(size, uchar(bytes[0]), uchar(bytes[size - 1]));; at = (at + 1) % keywords::kSlots) {
        const quint8 k = keywords::kTable.Slot[at];
        if (k == 0)
            return 0;
        const std::string_view word = keywords::kTable.Text[k];
        if (word.size() != size)
            continue;
        // The words hold lower-case letters only: a byte that is the letter in either case, and no
        // other, gives it with 0x20 set.
        size_t i = 0;
        while (i < size && (uchar(bytes[i]) | 0x20) == uchar(word[i]))
            ++i;
        if (i == size)
            return k;
    }
}

struct Token {
    QByteArrayView Text;
    int Line = 0;           // the line it stands on, from 1
    int Logical = 0;        // the line as C's preprocessor counts them (a backslash joins lines)
    bool LineStart = false; // the first token of its (logical) line
    bool Word = false;      // a name, keyword or number
    bool Literal = false;   // a string or character literal, quotes included
    bool Unsure = false;    // under a condition the file does not decide
    bool User = false;      // in the user's lines
    bool Directive = false; // a Pascal directive: its text inside "{$" and "}"
    Branch Mark = Branch::None;
    bool MarkReads = false; // Mark: the branch that begins here is read (or may be)
    quint8 Key = 0;         // Pascal and Basic: the word it is (KeywordOf), 0 for none

    // Where the token ends in the text that starts at code.
    qsizetype End(const char* code) const { return Text.data() + Text.size() - code; }
    // The single character c.
    bool operator==(char c) const { return Text.size() == 1 && Text.front() == c; }
    bool operator!=(char c) const { return !(*this == c); }
};

// The tokens of a file's code as its compiler reads them: words (letters, digits and "_"),
// literals and single other characters; comments are passed over as the scanner reads them, and
// the conditional compilation decides what is read (Conditionals.h): what it certainly passes over
// gives no token, what it may read gives unsure ones. The directives of the conditional
// compilation give no token either; with marks asked for, C's give a mark where each group and
// branch begins and where the group ends. Other C and Basic directives come as their tokens, the
// "#" first.
class Lexer {
public:
    Lexer(QByteArrayView code, int language, const std::vector<LineRange>& userLines, bool marks = false)
        : m_code(code), m_language(language), m_scanner(language), m_conditionals(language),
          m_directiveLines(language == LanguageC || language == LanguageBasic), m_userLines(userLines), m_marks(marks)
    {
        for (int b = 0; b < 256; ++b) {
            m_markBytes[b] = m_scanner.Marks(char(b));
            m_skipStops[b] = (b == '#' && m_directiveLines) || (b == '\\' && language == LanguageC) ? StopsSkip
                             : m_markBytes[b]                                                       ? MarksSkip
                                                                                                    : 0;
        }
        Advance();
    }

    bool AtEnd() const { return m_atEnd; }
    const Token& Peek() const { return m_next; }
    Token Next()
    {
        const Token t = m_next;
        Advance();
        return t;
    }
    // The character right after the token as the compiler reads it: past line splices, which C
    // removes before it reads a macro's name and its "(" ("#define F\" and "(x) ..." on the next line
    // define a macro with parameters).
    char After(const Token& t) const
    {
        qsizetype end = t.End(m_code.data());
        for (qsizetype past; m_language == LanguageC && end < m_code.size() && (past = CSpliceEnd(m_code, end)) >= 0;)
            end = past;
        return end < m_code.size() ? m_code[end] : '\0';
    }
    // Passes over the rest of the token's logical line.
    void SkipLine(const Token& t)
    {
        while (!AtEnd() && m_next.Mark == Branch::None && m_next.Logical == t.Logical)
            Advance();
    }
    bool MetUnsure() const { return m_conditionals.MetUnsure(); }

    // What SkipCode passes over: C's braces, a Pascal block (begin, case, try and asm up to their
    // end), or the lines of a Basic routine up to its "end sub" line (or the program's "end.").
    enum class Span { Braces, PascalBlock, BasicRoutine };

    // Passes over code byte by byte where nothing in it needs a token: the generated program's
    // routines and the values of its constants are most of its text. From the token read ahead
    // on, up to the end of `depth` open blocks of the span (a Basic routine: up to its "end sub"
    // line, which stays to be read); a name followed by "(" (not after ".", "->", "^" or "@") goes
    // to call(name, line) on the way. Stops at a token where a directive or a line splice may
    // stand, at a routine's head that no block holds (Pascal's "procedure" and "function", a
    // Basic line that begins with "sub": a block left open ends there), and does nothing under a
    // condition the file does not decide. Returns the blocks still open; 0 when the next token is
    // the one after the span.
    template <typename Call>
    int SkipCode(Span span, int depth, Call call)
    {
        if (m_atEnd || !m_pending.empty() || m_pushedBack || m_state != CodeState::Read || m_next.Directive)
            return depth;
        const qsizetype n = m_code.size();
        const char* code = m_code.data();
        // From the start of the token read ahead.
        qsizetype at = m_next.Text.data() - code;
        bool lineStart = m_next.LineStart; // only blanks and comments before, on the line
        QByteArrayView word;               // the name just passed, which a "(" makes a call
        int wordLine = 0;
        char before = '\0'; // the character before that name
        char last = '\0';   // the last character passed, when it is no word
        const bool c = m_language == LanguageC;
        const auto finish = [&](qsizetype from, bool startsLine) {
            m_at = from;
            m_lineStart = startsLine;
            Advance();
        };
        for (;;) {
            at = Blanks(at, lineStart);
            if (at >= n)
                break;
            const char ch = code[at];
            const quint8 stop = m_skipStops[uchar(ch)];
            if (stop == StopsSkip)
                break; // a directive or a splice: tokens again
            if (stop == MarksSkip) {
                const SourceScanner::NonCode nonCode = m_scanner.At(m_code, at);
                if (nonCode.Directive)
                    break;
                if (nonCode.End != at) {
                    if (nonCode.Literal) {
                        NewLines(at, nonCode.End, false);
                        lineStart = false;
                        word = {};
                        last = '\0';
                    } else {
                        m_lineStart = lineStart;
                        NewLines(at, nonCode.End, true);
                        lineStart = m_lineStart;
                    }
                    at = nonCode.End;
                    continue;
                }
            }
            const bool first = lineStart;
            lineStart = false;
            if (IsWordByte(ch)) {
                const qsizetype start = at;
                at = WordEnd(code, at, n);
                const QByteArrayView text = m_code.sliced(start, at - start);
                // The keyword (lower case), in any letter case.
                const auto is = [&text]<size_t N>(const char(&keyword)[N]) {
                    if (text.size() != qsizetype(N - 1))
                        return false;
                    for (size_t i = 0; i + 1 < N; ++i)
                        if ((uchar(text[qsizetype(i)]) | 0x20) != uchar(keyword[i]))
                            return false;
                    return true;
                };
                if (span == Span::PascalBlock && (text.size() == 8 || text.size() == 9) &&
                    (is("function") || is("procedure"))) {
                    finish(start, first); // the head stays to be read
                    return depth;
                }
                if (span == Span::PascalBlock && text.size() >= 3 && text.size() <= 5) {
                    // Only words of three to five letters open or close a block: most are passed
                    // by their length.
                    if (is("begin") || is("case") || is("try") || is("asm")) {
                        ++depth;
                        word = {};
                        continue;
                    }
                    if (is("end")) {
                        word = {};
                        if (--depth == 0) {
                            finish(at, false);
                            return 0;
                        }
                        continue;
                    }
                } else if (span == Span::BasicRoutine && first && is("sub")) {
                    finish(start, true); // the head stays to be read
                    return depth;
                } else if (span == Span::BasicRoutine && first && is("end")) {
                    qsizetype next = at;
                    while (next < n && (code[next] == ' ' || code[next] == '\t'))
                        ++next;
                    qsizetype after = next;
                    while (after < n && IsWordByte(code[after]))
                        ++after;
                    // "end sub" closes the routine, "end." the module (a program's statements).
                    if ((next < n && code[next] == '.') ||
                        m_code.sliced(next, after - next).compare("sub", Qt::CaseInsensitive) == 0) {
                        finish(start, true); // the line stays to be read
                        return 0;
                    }
                }
                word = ch >= '0' && ch <= '9' ? QByteArrayView() : text;
                wordLine = m_line;
                before = last;
                last = '\0';
                continue;
            }
            const bool member = before == '.' || (c ? before == '>' : before == '^' || before == '@');
            if (ch == '(' && !word.isEmpty() && !member)
                call(word, wordLine);
            word = {};
            last = ch;
            ++at;
            if (span == Span::Braces && ch == '{') {
                ++depth;
            } else if (span == Span::Braces && ch == '}' && --depth == 0) {
                finish(at, false);
                return 0;
            }
        }
        finish(at, lineStart);
        return depth;
    }

    // Whether the user wrote the line (the lines asked about come in order).
    bool InUserLines(int line)
    {
        while (m_userAt < m_userLines.size() && m_userLines[m_userAt].Last < line)
            ++m_userAt;
        return m_userAt < m_userLines.size() && m_userLines[m_userAt].First <= line;
    }

private:
    // Where the blanks from `at` on end, the lines counted; a line end sets lineStart.
    Q_ALWAYS_INLINE qsizetype Blanks(qsizetype at, bool& lineStart)
    {
        const qsizetype n = m_code.size();
        const char* code = m_code.data();
        if (at < n && !IsSpaceByte(code[at]))
            return at; // most tokens follow another without a blank
        for (;;) {
            // Spaces eight at a time: the generated code indents and aligns its lines with them.
            while (at + 8 <= n) {
                quint64 eight;
                std::memcpy(&eight, code + at, sizeof eight);
                eight = qFromLittleEndian(eight) ^ 0x2020202020202020ull; // 0 bytes: the spaces
                if (eight != 0) {
                    at += std::countr_zero(eight) / 8;
                    break;
                }
                at += 8;
            }
            if (at >= n || !IsSpaceByte(code[at]))
                return at;
            if (code[at] == '\n') {
                ++m_line;
                ++m_logical;
                lineStart = true;
            }
            ++at;
        }
    }

    // Whether the line end at the position ends a line splice: the lines it joins are one.
    bool EndsSplice(const char* lineEnd) const
    {
        const char* at = lineEnd;
        while (at > m_code.data() &&
               (at[-1] == ' ' || at[-1] == '\t' || at[-1] == '\r' || at[-1] == '\f' || at[-1] == '\v'))
            --at;
        return m_language == LanguageC && at > m_code.data() && at[-1] == '\\';
    }

    void NewLines(qsizetype from, qsizetype to, bool logical)
    {
        const char* code = m_code.data();
        for (const char* at = code + from;
             (at = static_cast<const char*>(std::memchr(at, '\n', size_t(code + to - at)))) != nullptr; ++at) {
            ++m_line;
            if (logical && !EndsSplice(at)) {
                ++m_logical;
                m_lineStart = true;
            }
        }
    }

    // Reads the next token of the text into t, the conditional compilation aside (false at the
    // end of the text); a Pascal directive comes as a token of its own (Directive). The token is
    // filled in place: the lexer runs once over every byte of the program.
    Q_ALWAYS_INLINE bool Raw(Token& t)
    {
        const qsizetype n = m_code.size();
        const char* code = m_code.data();
        // The position in a register while blanks and words go by.
        qsizetype at = m_at;
        for (;;) {
            at = Blanks(at, m_lineStart);
            // C joins a line ending in a backslash to the next one.
            if (at < n && code[at] == '\\' && m_language == LanguageC) {
                if (const qsizetype end = CSpliceEnd(m_code, at); end >= 0) {
                    ++m_line;
                    at = end;
                    continue;
                }
            }
            if (at >= n) {
                m_at = at;
                return false;
            }
            if (!m_markBytes[uchar(code[at])])
                break;
            const SourceScanner::NonCode nonCode = m_scanner.At(m_code, at);
            if (nonCode.End == at)
                break;
            const qsizetype start = at;
            at = nonCode.End;
            if (nonCode.Literal) {
                Made(t, start, nonCode.End);
                t.Literal = true;
                NewLines(start, nonCode.End, false); // a literal continued over lines
                m_at = at;
                return true;
            }
            // A comment is a blank, and the lines it runs over are lines (as the events code's
            // lines read them: a "#" first on the line after a block comment starts a directive).
            NewLines(start, nonCode.End, true);
            if (nonCode.Directive) {
                const qsizetype end = m_code[nonCode.End - 1] == '}' ? nonCode.End - 1 : nonCode.End;
                t = Token();
                t.Text = m_code.sliced(start + 2, std::max<qsizetype>(0, end - start - 2));
                t.Line = m_line;
                t.Directive = true;
                m_at = at;
                return true;
            }
        }
        const qsizetype start = at;
        at = IsWordByte(code[at]) ? WordEnd(code, at, n) : at + 1;
        m_at = at;
        Made(t, start, at);
        return true;
    }

    void Made(Token& t, qsizetype start, qsizetype end)
    {
        t.Text = m_code.sliced(start, end - start);
        t.Line = m_line;
        t.Logical = m_logical;
        t.LineStart = m_lineStart;
        t.Word = IsWordByte(m_code[start]);
        t.Key = t.Word && m_language != LanguageC ? KeywordOf(t.Text) : 0;
        t.Literal = t.Directive = false;
        t.Mark = Branch::None;
        m_lineStart = false;
    }

    // The next raw token into t: the one a directive read too far, else the text's next.
    Q_ALWAYS_INLINE bool Fetch(Token& t)
    {
        if (!m_pushedBack)
            return Raw(t);
        t = m_pushback;
        m_pushedBack = false;
        return true;
    }

    // Whether only line splices stand between two tokens: the compiler reads them as one text.
    bool Adjacent(const Token& first, const Token& second) const
    {
        qsizetype at = first.End(m_code.data());
        const qsizetype to = second.Text.data() - m_code.data();
        while (at < to)
            if ((at = CSpliceEnd(m_code, at)) < 0)
                return false;
        return at == to;
    }

    // Hands a directive to the conditionals; a conditional one gives a mark (when asked for).
    bool Directive(QByteArrayView text, const Token& at)
    {
        const Conditionals::Kind kind = m_conditionals.Directive(text);
        m_state = m_conditionals.State();
        if (kind != Conditionals::Kind::If && kind != Conditionals::Kind::Else && kind != Conditionals::Kind::Endif)
            return false;
        if (m_marks) {
            Token mark = at;
            mark.Text = {};
            mark.Word = mark.Literal = mark.Unsure = mark.User = false;
            mark.Mark = kind == Conditionals::Kind::If     ? Branch::Open
                        : kind == Conditionals::Kind::Else ? Branch::Next
                                                           : Branch::Close;
            mark.MarkReads = m_state != CodeState::Skipped;
            m_pending.push_back(mark);
        }
        return true;
    }

    void Advance()
    {
        for (;;) {
            if (!m_pending.empty()) {
                if (m_pendingAt < m_pending.size()) {
                    m_next = m_pending[m_pendingAt++];
                    return;
                }
                m_pending.clear();
                m_pendingAt = 0;
            }
            Token& t = m_next;
            if (!Fetch(t)) {
                m_atEnd = true;
                t = Token();
                return;
            }
            if (t.Directive) {
                Directive(t.Text, t);
                continue;
            }
            if (t.LineStart && m_directiveLines && t == '#') {
                // The directive's tokens: the rest of its logical line.
                std::vector<Token> tokens{t};
                QByteArray text;
                Token u;
                while (Fetch(u)) {
                    if (u.Directive || u.Logical != t.Logical) {
                        m_pushback = u;
                        m_pushedBack = true;
                        break;
                    }
                    if (tokens.size() > 1 && !Adjacent(tokens.back(), u))
                        text += ' ';
                    text += u.Text;
                    tokens.push_back(u);
                }
                if (Directive(text, tokens.front()) || m_state == CodeState::Skipped)
                    continue;
                for (Token& d : tokens) {
                    Classify(d);
                    m_pending.push_back(d);
                }
                continue;
            }
            if (m_state == CodeState::Skipped)
                continue;
            m_conditionals.Code();
            Classify(t);
            return;
        }
    }

    // What the token stands under, and whether the user wrote it; a token is read as often as it
    // is classified, so neither flag is set anywhere else.
    void Classify(Token& t)
    {
        t.Unsure = m_state == CodeState::Unsure;
        t.User = m_userAt < m_userLines.size() && InUserLines(t.Line);
    }

    QByteArrayView m_code;
    int m_language;
    SourceScanner m_scanner;
    Conditionals m_conditionals;
    CodeState m_state = CodeState::Read; // what the code read now stands under
    bool m_directiveLines;               // C and Basic: "#" first on a line starts a directive
    const std::vector<LineRange>& m_userLines;
    size_t m_userAt = 0;
    bool m_marks;
    bool m_markBytes[256]; // the bytes that may start a comment, a literal or a directive
    // What a byte is to SkipCode: where a directive or a splice may start, one of m_markBytes, or
    // code.
    static constexpr quint8 StopsSkip = 1;
    static constexpr quint8 MarksSkip = 2;
    quint8 m_skipStops[256];
    qsizetype m_at = 0;
    int m_line = 1;
    int m_logical = 1;
    bool m_lineStart = true;
    Token m_pushback; // a token a directive read past its line
    bool m_pushedBack = false;
    std::vector<Token> m_pending;
    size_t m_pendingAt = 0;
    Token m_next;
    bool m_atEnd = false;
};

// The word, in any letter case (Pascal and Basic keywords).
inline bool Is(const Token& t, Keyword word)
{
    return t.Key == word.Id;
}

// The word, in its letter case (C keywords).
inline bool IsC(const Token& t, const char* word)
{
    return t.Word && t.Text == QByteArrayView(word);
}

inline bool IsName(const Token& t)
{
    return t.Word && !(t.Text.front() >= '0' && t.Text.front() <= '9');
}

inline QSet<QByteArray> SetOf(std::initializer_list<const char*> words)
{
    QSet<QByteArray> set;
    for (const char* word : words)
        set.insert(QByteArray(word));
    return set;
}

inline QSet<QByteArray> SetOf(std::span<const char* const> words)
{
    QSet<QByteArray> set;
    for (const char* word : words)
        set.insert(QByteArray(word));
    return set;
}

// The bytes of a token as a name: they stay where the file's code holds them (SourceFacts::Code).
inline QByteArray Raw(QByteArrayView text)
{
    return QByteArray::fromRawData(text.data(), text.size());
}

inline bool Contains(const QSet<QByteArray>& set, QByteArrayView word)
{
    return set.contains(QByteArray::fromRawData(word.data(), word.size()));
}

// A call keeps its first place the compiler certainly reads, outside the user's text where there
// is one: what the check's refusals stand on.
inline int CallWeight(const SourceCall& call)
{
    return (call.Unsure ? 0 : 2) + (call.User ? 0 : 1);
}

inline void NoteCall(SourceFacts& facts, const Token& t)
{
    QByteArray key = NameKey(Raw(t.Text), facts.Language);
    const SourceCall call{Raw(t.Text), t.Line, t.Unsure, t.User};
    const auto it = facts.Calls.find(key);
    if (it == facts.Calls.end())
        facts.Calls.insert(std::move(key), call);
    else if (CallWeight(call) > CallWeight(*it))
        *it = call;
}

} // namespace pw::reading
