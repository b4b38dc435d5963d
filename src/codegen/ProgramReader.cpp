#include "codegen/ProgramReader.h"

#include "model/Constants.h"
#include "model/files/Conditionals.h"
#include "model/files/SourceScanner.h"
#include "platform/LanguageKeywords.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>

namespace pw {

namespace {

// ----- tokens -------------------------------------------------------------------------------------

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

// Where a conditional group of C's preprocessor begins, goes on to another branch or ends.
enum class Branch : quint8 { None, Open, Next, Close };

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
    qsizetype End = 0;      // where the token ends in the text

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
        : m_code(code), m_language(language), m_scanner(language), m_conditionals(language), m_userLines(userLines),
          m_marks(marks)
    {
        for (int b = 0; b < 256; ++b)
            m_markBytes[b] = m_scanner.Marks(char(b));
        m_raw = Raw();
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
    // The character right after the token in the text.
    char After(const Token& t) const { return t.End < m_code.size() ? m_code[t.End] : '\0'; }
    // Passes over the rest of the token's logical line.
    void SkipLine(const Token& t)
    {
        while (!AtEnd() && m_next.Mark == Branch::None && m_next.Logical == t.Logical)
            Advance();
    }
    bool MetUnsure() const { return m_conditionals.MetUnsure(); }

private:
    bool DirectiveLines() const { return m_language == LanguageC || m_language == LanguageBasic; }

    void NewLines(qsizetype from, qsizetype to, bool logical)
    {
        const char* code = m_code.data();
        for (const char* at = code + from;
             (at = static_cast<const char*>(std::memchr(at, '\n', size_t(code + to - at)))) != nullptr; ++at) {
            ++m_line;
            if (logical) {
                ++m_logical;
                m_lineStart = true;
            }
        }
    }

    // The next token of the text, the conditional compilation aside; a Pascal directive comes as a
    // token of its own (Directive).
    Token Raw()
    {
        m_rawEnd = false;
        const qsizetype n = m_code.size();
        const char* code = m_code.data();
        for (;;) {
            while (m_at < n && IsSpaceByte(code[m_at])) {
                if (code[m_at] == '\n') {
                    ++m_line;
                    ++m_logical;
                    m_lineStart = true;
                }
                ++m_at;
            }
            // C joins a line ending in a backslash to the next one.
            if (m_language == LanguageC && m_at < n && code[m_at] == '\\') {
                qsizetype next = m_at + 1;
                if (next < n && code[next] == '\r')
                    ++next;
                if (next < n && code[next] == '\n') {
                    ++m_line;
                    m_at = next + 1;
                    continue;
                }
            }
            if (m_at >= n) {
                m_rawEnd = true;
                return {};
            }
            if (!m_markBytes[uchar(code[m_at])])
                break;
            const SourceScanner::NonCode nonCode = m_scanner.At(m_code, m_at);
            if (nonCode.End == m_at)
                break;
            if (nonCode.Literal) {
                Token t = Made(m_at, nonCode.End);
                t.Literal = true;
                NewLines(m_at, nonCode.End, false); // a literal continued over lines
                m_at = nonCode.End;
                return t;
            }
            // A comment is a blank, and the lines it runs over are lines (as the events code's
            // lines read them: a "#" first on the line after a block comment starts a directive).
            const qsizetype start = m_at;
            NewLines(m_at, nonCode.End, true);
            m_at = nonCode.End;
            if (nonCode.Directive) {
                const qsizetype end = m_code[nonCode.End - 1] == '}' ? nonCode.End - 1 : nonCode.End;
                Token t;
                t.Text = m_code.sliced(start + 2, std::max<qsizetype>(0, end - start - 2));
                t.Line = m_line;
                t.Directive = true;
                return t;
            }
        }
        const qsizetype start = m_at;
        if (IsWordByte(code[m_at]))
            while (m_at < n && IsWordByte(code[m_at]))
                ++m_at;
        else
            ++m_at;
        return Made(start, m_at);
    }

    Token Made(qsizetype start, qsizetype end)
    {
        Token t;
        t.Text = m_code.sliced(start, end - start);
        t.Line = m_line;
        t.Logical = m_logical;
        t.LineStart = m_lineStart;
        t.Word = IsWordByte(m_code[start]);
        t.End = end;
        m_lineStart = false;
        return t;
    }

    Token TakeRaw()
    {
        Token t = m_raw;
        m_raw = Raw();
        return t;
    }
    bool RawAtEnd() const { return m_rawEnd; }

    bool InUserLines(int line)
    {
        while (m_userAt < m_userLines.size() && m_userLines[m_userAt].Last < line)
            ++m_userAt;
        return m_userAt < m_userLines.size() && m_userLines[m_userAt].First <= line;
    }

    // Hands a directive to the conditionals; a conditional one gives a mark (when asked for).
    bool Directive(QByteArrayView text, const Token& at)
    {
        const Conditionals::Kind kind = m_conditionals.Directive(text);
        if (kind != Conditionals::Kind::If && kind != Conditionals::Kind::Else && kind != Conditionals::Kind::Endif)
            return false;
        if (m_marks) {
            Token mark = at;
            mark.Text = {};
            mark.Word = mark.Literal = false;
            mark.Mark = kind == Conditionals::Kind::If     ? Branch::Open
                        : kind == Conditionals::Kind::Else ? Branch::Next
                                                           : Branch::Close;
            mark.MarkReads = m_conditionals.State() != CodeState::Skipped;
            m_pending.push_back(mark);
        }
        return true;
    }

    void Advance()
    {
        for (;;) {
            if (m_pendingAt < m_pending.size()) {
                m_next = m_pending[m_pendingAt++];
                return;
            }
            m_pending.clear();
            m_pendingAt = 0;
            if (RawAtEnd()) {
                m_atEnd = true;
                m_next = {};
                return;
            }
            Token t = TakeRaw();
            if (t.Directive) {
                Directive(t.Text, t);
                continue;
            }
            if (DirectiveLines() && t.LineStart && t == '#') {
                // The directive's tokens: the rest of its logical line.
                std::vector<Token> tokens{t};
                QByteArray text;
                while (!RawAtEnd() && !m_raw.Directive && m_raw.Logical == t.Logical) {
                    const Token& last = tokens.back();
                    if (tokens.size() > 1 && last.End != m_raw.Text.data() - m_code.data())
                        text += ' ';
                    text += m_raw.Text;
                    tokens.push_back(TakeRaw());
                }
                if (Directive(text, t) || m_conditionals.State() == CodeState::Skipped)
                    continue;
                for (Token& d : tokens)
                    m_pending.push_back(Marked(d));
                continue;
            }
            if (m_conditionals.State() == CodeState::Skipped)
                continue;
            m_conditionals.Code();
            m_next = Marked(t);
            return;
        }
    }

    Token Marked(Token t)
    {
        t.Unsure = m_conditionals.State() == CodeState::Unsure;
        t.User = !m_userLines.empty() && InUserLines(t.Line);
        return t;
    }

    QByteArrayView m_code;
    int m_language;
    SourceScanner m_scanner;
    Conditionals m_conditionals;
    const std::vector<LineRange>& m_userLines;
    size_t m_userAt = 0;
    bool m_marks;
    bool m_markBytes[256]; // the bytes that may start a comment, a literal or a directive
    qsizetype m_at = 0;
    int m_line = 1;
    int m_logical = 1;
    bool m_lineStart = true;
    Token m_raw;           // the next raw token
    bool m_rawEnd = false; // the text ends before it
    std::vector<Token> m_pending;
    size_t m_pendingAt = 0;
    Token m_next;
    bool m_atEnd = false;
};

// The word, in any letter case (Pascal and Basic keywords).
bool Is(const Token& t, const char* word)
{
    return t.Word && t.Text.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0;
}

// The word, in its letter case (C keywords).
bool IsC(const Token& t, const char* word)
{
    return t.Word && t.Text == QByteArrayView(word);
}

bool IsName(const Token& t)
{
    return t.Word && !(t.Text.front() >= '0' && t.Text.front() <= '9');
}

QSet<QByteArray> SetOf(std::initializer_list<const char*> words)
{
    QSet<QByteArray> set;
    for (const char* word : words)
        set.insert(QByteArray(word));
    return set;
}

QSet<QByteArray> SetOf(std::span<const char* const> words)
{
    QSet<QByteArray> set;
    for (const char* word : words)
        set.insert(QByteArray(word));
    return set;
}

// The bytes of a token as a name: they stay where the file's code holds them (SourceFacts::Code).
QByteArray Raw(QByteArrayView text)
{
    return QByteArray::fromRawData(text.data(), text.size());
}

bool Contains(const QSet<QByteArray>& set, QByteArrayView word)
{
    return set.contains(QByteArray::fromRawData(word.data(), word.size()));
}

// A call keeps its first place the compiler certainly reads, outside the user's text where there
// is one: what the check's refusals stand on.
int CallWeight(const SourceCall& call)
{
    return (call.Unsure ? 0 : 2) + (call.User ? 0 : 1);
}

void NoteCall(SourceFacts& facts, const Token& t)
{
    QByteArray key = NameKey(Raw(t.Text), facts.Language);
    const SourceCall call{Raw(t.Text), t.Line, t.Unsure, t.User};
    const auto it = facts.Calls.find(key);
    if (it == facts.Calls.end())
        facts.Calls.insert(std::move(key), call);
    else if (CallWeight(call) > CallWeight(*it))
        *it = call;
}

// ----- C -------------------------------------------------------------------------------------------

// Words a C declaration carries besides its type: storage, qualifiers and the dialect's memory
// spaces. They do not make two declarations of a name differ.
const QSet<QByteArray>& CQualifiers()
{
    static const QSet<QByteArray> words =
        SetOf({"extern", "static", "register", "auto", "const", "volatile", "inline", "code", "far", "near", "data",
               "idata", "xdata", "pdata", "bdata", "rx", "sfr", "typedef"});
    return words;
}

const QSet<QByteArray>& CLanguageWordSet()
{
    static const QSet<QByteArray> words = SetOf(CLanguageWords());
    return words;
}

const QSet<QByteArray>& CDialectWordSet()
{
    static const QSet<QByteArray> words = SetOf(DialectWords());
    return words;
}

// The words C reads as its own (the target compilers' among them), and the qualifiers above: no
// name before "(" that is one of them is called.
const QSet<QByteArray>& CWords()
{
    static const QSet<QByteArray> words = CQualifiers() + CLanguageWordSet() + CDialectWordSet();
    return words;
}

bool IsOpen(const Token& t)
{
    return t == '(' || t == '[';
}

bool IsClose(const Token& t)
{
    return t == ')' || t == ']';
}

// A name a C declarator can declare: no word of C proper.
bool IsDeclaredName(const Token& t)
{
    return IsName(t) && !Contains(CLanguageWordSet(), t.Text);
}

// The words of C that a declaration is made of besides its names: its type and its storage.
const QSet<QByteArray>& CDeclarationWords()
{
    static const QSet<QByteArray> words =
        SetOf({"void",   "char",     "short",    "int",      "long",       "float",         "double",
               "signed", "unsigned", "_Bool",    "_Complex", "_Imaginary", "struct",        "union",
               "enum",   "const",    "volatile", "restrict", "_Atomic",    "extern",        "static",
               "auto",   "register", "typedef",  "inline",   "_Noreturn",  "_Thread_local", "_Alignas"});
    return words;
}

// A word of C standing where the declarator's name belongs: after a type named by a name
// ("TButton int"), or a word no declaration holds ("TBox while"). Such a program does not build,
// and the check names the word.
bool IsWordAsName(const std::vector<const Token*>& d, size_t at)
{
    if (!IsName(*d[at]) || !Contains(CLanguageWordSet(), d[at]->Text) || at == 0 || !d[at - 1]->Word)
        return false;
    if (!Contains(CDeclarationWords(), d[at]->Text))
        return true;
    for (size_t i = 0; i < at; ++i)
        if (IsDeclaredName(*d[i]) && !Contains(CQualifiers(), d[i]->Text))
            return true;
    return false;
}

// A C file read statement by statement at file scope, with the blocks of braces it opens: a
// routine's body, the members of a struct, union or enum, a value in braces.
class CReader {
public:
    CReader(QByteArrayView code, SourceFacts& facts, const std::vector<LineRange>& userLines)
        : m_lex(code, LanguageC, userLines, true), m_facts(facts)
    {
    }

    void Run()
    {
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (t.Mark != Branch::None) {
                Conditional(t);
            } else if (t.LineStart && t == '#') {
                Directive(t);
            } else {
                if (m_frames.empty())
                    AtFileScope(t);
                else
                    InBlock(t);
                m_previous = t;
            }
        }
        // A statement or a block the file leaves open: what it holds is not what a compiler reads.
        if (!m_statement.empty() || !m_frames.empty())
            m_facts.Unsure = true;
        m_facts.Unsure = m_facts.Unsure || m_lex.MetUnsure();
    }

private:
    enum class Kind : quint8 { Body, Members, Value };
    struct Frame {
        Kind Of;
        bool Enumerators = false; // the members of an enum: its enumerators
        bool ExpectEnumerator = false;
        int Parens = 0;
    };
    // What the reader holds at a place of the file, so that each branch of a conditional the file
    // does not decide is read from where the conditional began, and the reading goes on after it
    // as after the first branch that may be read.
    struct Place {
        std::vector<Token> Statement;
        std::vector<Frame> Frames;
    };
    struct Group {
        Place Start;
        std::optional<Place> ChosenEnd;
        bool Reads; // the branch read now may be read by the compiler
    };

    Place Here() const { return {m_statement, m_frames}; }
    void GoTo(const Place& place)
    {
        m_statement = place.Statement;
        m_frames = place.Frames;
    }

    void Conditional(const Token& mark)
    {
        switch (mark.Mark) {
        case Branch::Open: m_groups.push_back({Here(), std::nullopt, mark.MarkReads}); break;
        case Branch::Next:
            if (m_groups.empty())
                break;
            if (m_groups.back().Reads && !m_groups.back().ChosenEnd)
                m_groups.back().ChosenEnd = Here();
            GoTo(m_groups.back().Start);
            m_groups.back().Reads = mark.MarkReads;
            break;
        case Branch::Close:
            if (m_groups.empty())
                break;
            if (m_groups.back().ChosenEnd)
                GoTo(*m_groups.back().ChosenEnd);
            m_groups.pop_back();
            break;
        case Branch::None: break;
        }
    }

    void Directive(const Token& hash)
    {
        const auto onLine = [&] { return !m_lex.AtEnd() && m_lex.Peek().Logical == hash.Logical; };
        const auto directive = [&](const char* word) { return onLine() && IsC(m_lex.Peek(), word); };
        if (directive("include")) {
            // The file's name stands between the quotes, which the code keeps.
            m_lex.Next();
            if (onLine() && m_lex.Peek().Literal && m_lex.Peek().Text.size() > 2)
                m_facts.Uses << m_lex.Next().Text.sliced(1).chopped(1).toByteArray();
        } else if (directive("define")) {
            m_lex.Next();
            if (onLine() && IsName(m_lex.Peek())) {
                const Token name = m_lex.Next();
                Declare(name, DeclarationKind::Macro, {}, true, false, false, hash.Unsure, m_lex.After(name) == '(');
            }
        }
        m_lex.SkipLine(hash);
    }

    void AtFileScope(const Token& t)
    {
        if (t == ';')
            Statement(false, t);
        else if (t == '{')
            OpenBrace(t);
        else if (t == '}')
            m_facts.Unsure = true; // a brace this reader did not see opened
        else
            m_statement.push_back(t);
    }

    // The last of the words struct, union and enum in the statement, or nothing.
    QByteArrayView TagWord() const
    {
        for (auto it = m_statement.rbegin(); it != m_statement.rend(); ++it)
            if (IsC(*it, "struct") || IsC(*it, "union") || IsC(*it, "enum"))
                return it->Text;
        return {};
    }

    bool StatementHas(const char* word) const
    {
        return std::any_of(m_statement.begin(), m_statement.end(), [word](const Token& t) { return IsC(t, word); });
    }

    bool StatementHasAt0(char mark) const
    {
        int depth = 0;
        for (const Token& t : m_statement) {
            if (IsOpen(t))
                ++depth;
            else if (IsClose(t))
                --depth;
            else if (depth == 0 && t == mark)
                return true;
        }
        return false;
    }

    void OpenBrace(const Token& brace)
    {
        // A value in braces, or the members of a struct, union or enum: the statement goes on
        // after them. Otherwise the braces hold a routine's body.
        if (StatementHasAt0('=')) {
            m_frames.push_back({Kind::Value});
        } else if (const QByteArrayView tag = TagWord(); !tag.isEmpty() && !StatementHasAt0('(')) {
            const bool isEnum = tag == "enum";
            m_frames.push_back({Kind::Members, isEnum, isEnum});
        } else {
            Statement(true, brace);
            m_frames.push_back({Kind::Body});
        }
    }

    // Inside braces: the calls of a body or a value, and the enumerators of an enum's members.
    void InBlock(const Token& t)
    {
        Frame& top = m_frames.back();
        if (t == '{') {
            m_frames.push_back({top.Of});
            return;
        }
        if (t == '}') {
            const Kind closed = m_frames.back().Of;
            m_frames.pop_back();
            if (m_frames.empty() && closed == Kind::Body)
                m_statement.clear();
            return;
        }
        if (top.Enumerators) {
            if (top.ExpectEnumerator && IsName(t))
                Declare(t, DeclarationKind::Enumerator, {}, true, false, false, t.Unsure);
            top.Parens += IsOpen(t) ? 1 : IsClose(t) ? -1 : 0;
            top.ExpectEnumerator = top.Parens == 0 && t == ',';
            return;
        }
        if (top.Of != Kind::Members && IsName(t) && m_lex.Peek() == '(' && m_previous != '.' && m_previous != '>' &&
            !Contains(CWords(), t.Text))
            NoteCall(m_facts, t);
    }

    void Declare(const Token& name, DeclarationKind kind, const QByteArray& type, bool defines, bool external,
                 bool isStatic, bool unsure, bool callable = false)
    {
        SourceDeclaration d;
        d.Name = Raw(name.Text);
        d.Kind = kind;
        d.TypeKey = type;
        d.Defines = defines;
        d.External = external;
        d.Private = isStatic;
        d.Callable = callable || kind == DeclarationKind::Routine;
        d.Unsure = unsure || name.Unsure;
        d.User = name.User;
        d.Line = name.Line;
        m_facts.Declarations.push_back(std::move(d));
    }

    struct StatementKind {
        bool Typedef, External, Static, Pin, Unsure;
    };

    // A file-scope statement ended by ";" (or by the "{" of a routine's body): its declarators,
    // split at its commas outside parentheses and brackets. What it declares is unsure when any of
    // it stands under a condition the file does not decide.
    void Statement(bool routineBody, const Token& end)
    {
        if (m_statement.empty())
            return;
        const StatementKind kind{
            StatementHas("typedef"), StatementHas("extern"), StatementHas("static"), StatementHas("sbit"),
            end.Unsure || std::any_of(m_statement.begin(), m_statement.end(), [](const Token& t) { return t.Unsure; })};
        QByteArray base;
        size_t begin = 0;
        int depth = 0;
        for (size_t i = 0; i <= m_statement.size(); ++i) {
            if (i < m_statement.size()) {
                if (IsOpen(m_statement[i]))
                    ++depth;
                else if (IsClose(m_statement[i]))
                    --depth;
                if (depth != 0 || m_statement[i] != ',')
                    continue;
            }
            Declarator(begin, i, begin == 0, base, kind, routineBody);
            begin = i + 1;
        }
        m_statement.clear();
    }

    // The place of the ")" that closes the "(" at `open` among the tokens, or their end.
    static size_t Closing(const std::vector<const Token*>& d, size_t open)
    {
        int depth = 0;
        for (size_t i = open; i < d.size(); ++i) {
            depth += IsOpen(*d[i]) ? 1 : IsClose(*d[i]) ? -1 : 0;
            if (depth == 0)
                return i;
        }
        return d.size();
    }

    // The declarator of the statement's tokens [begin, end).
    void Declarator(size_t begin, size_t end, bool first, QByteArray& base, const StatementKind& kind, bool routineBody)
    {
        // Compiler extensions ("__attribute__((...))", "__declspec(...)") name nothing.
        std::vector<const Token*> d;
        for (size_t i = begin; i < end; ++i) {
            const Token& t = m_statement[i];
            if (IsName(t) && t.Text.startsWith("__") && i + 1 < end && m_statement[i + 1] == '(') {
                int depth = 0;
                for (++i; i < end; ++i) {
                    depth += IsOpen(m_statement[i]) ? 1 : IsClose(m_statement[i]) ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                continue;
            }
            d.push_back(&t);
        }
        // The value, and a pin's "at" clause (sbit X at Y;), are no part of what the declarator
        // names.
        bool hasValue = false;
        size_t stop = d.size();
        int depth = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            depth += IsOpen(*d[i]) ? 1 : IsClose(*d[i]) ? -1 : 0;
            if (depth == 0 && (*d[i] == '=' || (kind.Pin && IsC(*d[i], "at") && i > 0 && IsName(*d[i - 1])))) {
                hasValue = *d[i] == '=';
                stop = i;
                break;
            }
        }
        const bool isTypedef = kind.Typedef;
        // The first "(" outside brackets: a routine's parameters, or "(*name)" of a pointer.
        size_t paren = stop;
        int brackets = 0;
        for (size_t i = 0; i < stop; ++i) {
            brackets += *d[i] == '[' ? 1 : *d[i] == ']' ? -1 : 0;
            if (brackets == 0 && *d[i] == '(') {
                paren = i;
                break;
            }
        }
        if (paren < stop) {
            size_t j = paren + 1;
            int stars = 0;
            while (j < stop && (*d[j] == '*' || Contains(CQualifiers(), d[j]->Text))) {
                stars += *d[j] == '*';
                ++j;
            }
            const size_t close = Closing(d, paren);
            if (stars > 0) {
                // A pointer ("(*name)"), to a routine when parameters follow.
                if (j < stop && IsDeclaredName(*d[j])) {
                    const bool routine = close + 1 < stop && *d[close + 1] == '(';
                    Declare(*d[j], isTypedef ? DeclarationKind::Type : DeclarationKind::Object, "(*)",
                            isTypedef || hasValue, kind.External, kind.Static, kind.Unsure, routine);
                } else {
                    m_facts.Unsure = true;
                }
                return;
            }
            if (paren > 0 && (IsDeclaredName(*d[paren - 1]) || IsWordAsName(d, paren - 1))) {
                // A routine: the name before its parameters. Anything after them but "const" is a
                // construct this reader does not know (old-style parameter declarations ...).
                bool known = true;
                for (size_t i = close + 1; i < stop; ++i)
                    known = known && Contains(CQualifiers(), d[i]->Text);
                Declare(*d[paren - 1], isTypedef ? DeclarationKind::Type : DeclarationKind::Routine, {},
                        isTypedef || routineBody, kind.External && !isTypedef, kind.Static, kind.Unsure || !known,
                        true);
                return;
            }
            // "(" elsewhere (a macro used at file scope, ...): nothing this reader knows.
            m_facts.Unsure = true;
            return;
        }
        // An object or a type: the last name outside brackets, no word of C.
        size_t nameAt = stop;
        int pointers = 0;
        bool array = false;
        depth = 0;
        for (size_t i = 0; i < stop; ++i) {
            if (*d[i] == '[') {
                ++depth;
                array = true;
            } else if (*d[i] == ']') {
                --depth;
            } else if (depth == 0 && *d[i] == '*') {
                ++pointers;
            } else if (depth == 0 && IsDeclaredName(*d[i])) {
                nameAt = i;
            }
        }
        if (nameAt == stop) {
            // "enum { A, B };", "unsigned int;" declare no name; "TBox while;" names a word of C.
            for (size_t i = stop; i-- > 0;)
                if (d[i]->Word) {
                    if (IsWordAsName(d, i))
                        nameAt = i;
                    break;
                }
            if (nameAt == stop)
                return;
        }
        // "struct X" alone names a tag, not an object.
        if (nameAt > 0 &&
            (IsC(*d[nameAt - 1], "struct") || IsC(*d[nameAt - 1], "union") || IsC(*d[nameAt - 1], "enum")))
            return;
        if (first) {
            for (size_t i = 0; i < nameAt; ++i)
                if (d[i]->Word && !Contains(CQualifiers(), d[i]->Text)) {
                    if (!base.isEmpty())
                        base += ' ';
                    base += d[i]->Text;
                }
        }
        QByteArray type = base;
        type += QByteArray(pointers, '*');
        if (array)
            type += "[]";
        Declare(*d[nameAt], isTypedef ? DeclarationKind::Type : DeclarationKind::Object, type, isTypedef || hasValue,
                kind.External, kind.Static, kind.Unsure);
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    std::vector<Token> m_statement;
    std::vector<Frame> m_frames;
    std::vector<Group> m_groups;
    Token m_previous;
};

// ----- Pascal ------------------------------------------------------------------------------------

// Words of Pascal and Basic that are followed by "(" without being a call.
const QSet<QByteArray>& PascalBasicWords()
{
    static const QSet<QByteArray> words =
        SetOf({"if",    "while",  "until",     "and",      "or",    "not",  "xor",    "div",    "mod",  "shl",  "shr",
               "then",  "of",     "case",      "to",       "do",    "else", "return", "repeat", "in",   "is",   "as",
               "with",  "for",    "downto",    "step",     "begin", "end",  "select", "elseif", "loop", "wend", "exit",
               "array", "string", "procedure", "function", "sub",   "set",  "record", "file",   "goto", "asm"});
    return words;
}

bool IsPascalBasicCall(const Token& t, const Token& next, const Token& before)
{
    return IsName(t) && next == '(' && before != '.' && before != '^' && before != '@' &&
           !Contains(PascalBasicWords(), t.Text.toByteArray().toLower());
}

bool IsRoutineTypeName(const SourceFacts& facts, const Token& t)
{
    return t.Word && facts.RoutineTypes.contains(t.Text.toByteArray().toLower());
}

// A Pascal unit or program, statement by statement.
class PascalReader {
public:
    PascalReader(QByteArrayView code, SourceFacts& facts, const std::vector<LineRange>& userLines)
        : m_lex(code, LanguagePascal, userLines), m_facts(facts)
    {
    }

    void Run()
    {
        Read();
        m_facts.Unsure = m_facts.Unsure || m_lex.MetUnsure();
    }

private:
    void Read()
    {
        enum class Section { None, Var, Const, Type } section = Section::None;
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (Is(t, "end") && m_lex.Peek() == '.')
                return; // the unit ends: the compiler reads nothing after it
            if (Is(t, "unit") || Is(t, "program")) {
                m_inUnit = Is(t, "unit");
                if (IsName(m_lex.Peek()))
                    m_facts.Unit = m_lex.Next().Text.toByteArray().toLower();
                SkipTo(';');
            } else if (Is(t, "uses")) {
                while (!m_lex.AtEnd() && m_lex.Peek() != ';') {
                    const Token u = m_lex.Next();
                    if (IsName(u))
                        m_facts.Uses << u.Text.toByteArray().toLower();
                }
            } else if (Is(t, "implementation")) {
                m_private = true;
                section = Section::None;
            } else if (Is(t, "var")) {
                section = Section::Var;
            } else if (Is(t, "const")) {
                section = Section::Const;
            } else if (Is(t, "type")) {
                section = Section::Type;
            } else if (Is(t, "procedure") || Is(t, "function")) {
                section = Section::None;
                Routine();
            } else if (Is(t, "begin")) {
                Block(); // the program's own statements, or the unit's start-up
                if (m_lex.Peek() == '.')
                    return;
                section = Section::None;
            } else if (IsName(t) && section == Section::Var) {
                Variables(t);
            } else if (IsName(t) && section == Section::Const) {
                Constant(t);
            } else if (IsName(t) && section == Section::Type) {
                TypeDeclaration(t);
            }
        }
    }

    // Passes over tokens up to and with the given one, outside parentheses; seen gets each token
    // passed over before it.
    template <typename Seen>
    void SkipTo(char text, Seen seen)
    {
        int depth = 0;
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (t == '(')
                ++depth;
            else if (t == ')')
                --depth;
            else if (depth <= 0 && t == text)
                return;
            seen(t);
        }
    }

    void SkipTo(char text)
    {
        SkipTo(text, [](const Token&) {});
    }

    // The words that may follow a declaration, each with its ";": "external;", "forward;" ...
    void Modifiers(SourceDeclaration& d)
    {
        static const char* const words[] = {"external", "forward", "code",     "far",  "near", "volatile",
                                            "register", "sfr",     "absolute", "data", "rx"};
        while (m_lex.Peek().Word) {
            const Token t = m_lex.Peek();
            if (std::none_of(std::begin(words), std::end(words), [&t](const char* word) { return Is(t, word); }))
                return;
            m_lex.Next();
            d.External = d.External || Is(t, "external");
            d.Forward = d.Forward || Is(t, "forward");
            SkipTo(';');
        }
    }

    SourceDeclaration Declaration(const Token& name, DeclarationKind kind) const
    {
        SourceDeclaration d;
        d.Name = Raw(name.Text);
        d.Kind = kind;
        d.Private = m_private;
        d.Unsure = name.Unsure;
        d.User = name.User;
        d.Line = name.Line;
        return d;
    }

    void Add(SourceDeclaration d)
    {
        d.Defines = !d.External && !d.Forward;
        m_facts.Declarations.push_back(std::move(d));
    }

    // "a, b : T;" in a var section; a variable of a routine type is called like a routine.
    void Variables(const Token& first)
    {
        std::vector<Token> names{first};
        while (m_lex.Peek() == ',') {
            m_lex.Next();
            if (IsName(m_lex.Peek()))
                names.push_back(m_lex.Next());
        }
        if (m_lex.Peek() != ':') {
            SkipTo(';');
            return;
        }
        m_lex.Next();
        bool callable = false;
        SkipTo(';', [&](const Token& t) {
            callable = callable || Is(t, "procedure") || Is(t, "function") || IsRoutineTypeName(m_facts, t);
        });
        SourceDeclaration modifiers;
        Modifiers(modifiers);
        for (const Token& name : names) {
            SourceDeclaration d = Declaration(name, DeclarationKind::Object);
            d.External = modifiers.External;
            d.Forward = modifiers.Forward;
            d.Callable = callable;
            Add(std::move(d));
        }
    }

    // "X = value;", "X : T = value;" or "X : T; forward;" in a const section.
    void Constant(const Token& name)
    {
        SourceDeclaration d = Declaration(name, DeclarationKind::Object);
        SkipTo(';');
        Modifiers(d);
        Add(std::move(d));
    }

    // "X = T;", with the fields of a record passed over.
    void TypeDeclaration(const Token& name)
    {
        SourceDeclaration d = Declaration(name, DeclarationKind::Type);
        int depth = 0;
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (Is(t, "record")) {
                ++depth;
            } else if (Is(t, "end")) {
                --depth;
            } else if (depth == 0 && (Is(t, "procedure") || Is(t, "function"))) {
                d.Callable = true;
            } else if (t == '(') {
                SkipTo(')');
            } else if (depth <= 0 && t == ';') {
                break;
            }
        }
        if (d.Callable)
            m_facts.RoutineTypes.insert(d.Name.toLower());
        Modifiers(d);
        d.Defines = true;
        m_facts.Declarations.push_back(std::move(d));
    }

    // A routine's head, and its body where it has one: in the implementation part and in a
    // program, unless it is external or declared forward.
    void Routine()
    {
        if (!IsName(m_lex.Peek()))
            return;
        SourceDeclaration d = Declaration(m_lex.Next(), DeclarationKind::Routine);
        d.Callable = true;
        SkipTo(';');
        Modifiers(d);
        const bool body = (m_private || !m_inUnit) && !d.External && !d.Forward;
        if (!body && !d.External)
            d.Forward = true;
        Add(std::move(d));
        if (body)
            RoutineBody();
    }

    // The locals of a routine (passed over, nested routines with them) and its block.
    void RoutineBody()
    {
        int records = 0;
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Peek();
            if (Is(t, "end") && records == 0)
                return; // no block: a routine cut off, or the unit's end
            m_lex.Next();
            if (Is(t, "record")) {
                ++records;
            } else if (Is(t, "end")) {
                --records;
            } else if (records == 0 && (Is(t, "procedure") || Is(t, "function"))) {
                NestedRoutine();
            } else if (records == 0 && (Is(t, "begin") || Is(t, "asm"))) {
                Block();
                SkipTo(';');
                return;
            }
        }
    }

    void NestedRoutine()
    {
        if (IsName(m_lex.Peek()))
            m_lex.Next();
        SkipTo(';');
        SourceDeclaration modifiers;
        Modifiers(modifiers);
        if (!modifiers.External && !modifiers.Forward)
            RoutineBody();
    }

    // From after "begin" (or "asm") to its "end": the calls.
    void Block()
    {
        int depth = 1;
        Token previous;
        while (depth > 0 && !m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (Is(t, "begin") || Is(t, "case") || Is(t, "try") || Is(t, "asm"))
                ++depth;
            else if (Is(t, "end"))
                --depth;
            else if (IsPascalBasicCall(t, m_lex.Peek(), previous))
                NoteCall(m_facts, t);
            previous = t;
        }
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    bool m_private = false;
    bool m_inUnit = true;
};

// ----- Basic ------------------------------------------------------------------------------------

// A Basic module or program, line by line.
class BasicReader {
public:
    BasicReader(QByteArrayView code, SourceFacts& facts, const std::vector<LineRange>& userLines)
        : m_lex(code, LanguageBasic, userLines), m_facts(facts)
    {
    }

    void Run()
    {
        Read();
        m_facts.Unsure = m_facts.Unsure || m_lex.MetUnsure();
    }

private:
    void Read()
    {
        std::vector<Token> line;
        while (!m_lex.AtEnd()) {
            line.clear();
            line.push_back(m_lex.Next());
            while (!m_lex.AtEnd() && !m_lex.Peek().LineStart)
                line.push_back(m_lex.Next());
            if (Is(line[0], "end") && line.size() > 1 && line[1] == '.')
                return; // the module ends: the compiler reads nothing after it
            Line(line);
        }
    }

    static int ParenChange(const std::vector<Token>& line)
    {
        int change = 0;
        for (const Token& t : line)
            change += t == '(' ? 1 : t == ')' ? -1 : 0;
        return change;
    }

    static bool Has(const std::vector<Token>& line, const char* word)
    {
        return std::any_of(line.begin(), line.end(), [word](const Token& t) { return Is(t, word); });
    }

    SourceDeclaration Declaration(const Token& name, DeclarationKind kind, const std::vector<Token>& line) const
    {
        SourceDeclaration d;
        d.Name = Raw(name.Text);
        d.Kind = kind;
        d.Private = m_private;
        d.Unsure = std::any_of(line.begin(), line.end(), [](const Token& t) { return t.Unsure; });
        d.User = name.User;
        d.Line = name.Line;
        d.External = Has(line, "external");
        d.Forward = Has(line, "forward");
        d.Defines = !d.External && !d.Forward;
        return d;
    }

    void Calls(const std::vector<Token>& line, size_t from = 0)
    {
        for (size_t i = from; i + 1 < line.size(); ++i)
            if (IsPascalBasicCall(line[i], line[i + 1], i > 0 ? line[i - 1] : Token()))
                NoteCall(m_facts, line[i]);
    }

    // "a, b as T ..." from index i of the line.
    void Variables(const std::vector<Token>& line, size_t i)
    {
        std::vector<Token> names;
        for (; i < line.size() && !Is(line[i], "as"); ++i)
            if (IsName(line[i]))
                names.push_back(line[i]);
        bool callable = false;
        for (; i < line.size(); ++i)
            callable =
                callable || Is(line[i], "procedure") || Is(line[i], "function") || IsRoutineTypeName(m_facts, line[i]);
        for (const Token& name : names) {
            SourceDeclaration d = Declaration(name, DeclarationKind::Object, line);
            d.Callable = callable;
            m_facts.Declarations.push_back(std::move(d));
        }
    }

    static bool StartsDeclaration(const Token& t)
    {
        for (const char* word : {"dim", "const", "sub", "typedef", "structure", "symbol"})
            if (Is(t, word))
                return true;
        return false;
    }

    void Line(const std::vector<Token>& line)
    {
        const Token& first = line[0];
        if (m_parens > 0) { // the values of a constant, over several lines
            m_parens += ParenChange(line);
            return;
        }
        if (m_inRoutine) {
            if (Is(first, "end") && line.size() > 1 && Is(line[1], "sub"))
                m_inRoutine = false;
            else
                Calls(line);
            return;
        }
        if (m_inStructure) {
            m_inStructure = !(Is(first, "end") && line.size() > 1 && Is(line[1], "structure"));
            return;
        }
        if (m_inDimSection) {
            if (IsName(first) && !StartsDeclaration(first) && Has(line, "as")) {
                Variables(line, 0);
                return;
            }
            m_inDimSection = false;
        }
        if (Is(first, "module") || Is(first, "program")) {
            m_inUnit = Is(first, "module");
            if (line.size() > 1)
                m_facts.Unit = line[1].Text.toByteArray().toLower();
        } else if (Is(first, "include")) {
            if (line.size() > 1)
                m_facts.Uses << line[1].Text.toByteArray().toLower();
        } else if (Is(first, "implements")) {
            m_private = true;
        } else if (Is(first, "dim")) {
            if (line.size() == 1)
                m_inDimSection = true;
            else
                Variables(line, 1);
        } else if ((Is(first, "const") || Is(first, "symbol")) && line.size() > 1 && IsName(line[1])) {
            m_facts.Declarations.push_back(Declaration(line[1], DeclarationKind::Object, line));
            m_parens = std::max(0, ParenChange(line));
        } else if (Is(first, "typedef") && line.size() > 1 && IsName(line[1])) {
            SourceDeclaration d = Declaration(line[1], DeclarationKind::Type, line);
            d.Callable = Has(line, "procedure") || Has(line, "function");
            if (d.Callable)
                m_facts.RoutineTypes.insert(d.Name.toLower());
            m_facts.Declarations.push_back(std::move(d));
        } else if (Is(first, "structure") && line.size() > 1 && IsName(line[1])) {
            m_facts.Declarations.push_back(Declaration(line[1], DeclarationKind::Type, line));
            m_inStructure = true;
        } else if (Is(first, "sub") && line.size() > 2 && (Is(line[1], "procedure") || Is(line[1], "function")) &&
                   IsName(line[2])) {
            SourceDeclaration d = Declaration(line[2], DeclarationKind::Routine, line);
            d.Callable = true;
            const bool body = (m_private || !m_inUnit) && !d.External && !d.Forward;
            if (!body && !d.External)
                d.Forward = true;
            d.Defines = body;
            m_facts.Declarations.push_back(std::move(d));
            m_inRoutine = body;
        } else if (Is(first, "main") && line.size() > 1 && line[1] == ':') {
            m_inRoutine = true; // the program's own statements, up to its "end."
            Calls(line, 2);
        }
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    bool m_private = false;
    bool m_inUnit = true;
    bool m_inRoutine = false;
    bool m_inStructure = false;
    bool m_inDimSection = false;
    int m_parens = 0;
};

} // namespace

QByteArray NameKey(const QByteArray& name, int language)
{
    return language == LanguageC ? name : name.toLower();
}

bool IsCLanguageWord(QByteArrayView word)
{
    return Contains(CLanguageWordSet(), word);
}

bool IsCDialectWord(QByteArrayView word)
{
    return Contains(CDialectWordSet(), word) || Contains(CQualifiers(), word);
}

SourceFacts ReadSourceFacts(const QString& fileName, QByteArray text, int language,
                            const std::vector<LineRange>& userLines)
{
    SourceFacts facts;
    facts.FileName = fileName;
    facts.Language = language;
    facts.Code = std::move(text);
    // Generated files declare something every few hundred bytes.
    facts.Declarations.reserve(size_t(facts.Code.size() / 256));
    switch (language) {
    case LanguageC: CReader(facts.Code, facts, userLines).Run(); break;
    case LanguagePascal: PascalReader(facts.Code, facts, userLines).Run(); break;
    case LanguageBasic: BasicReader(facts.Code, facts, userLines).Run(); break;
    default: break;
    }
    return facts;
}

} // namespace pw
