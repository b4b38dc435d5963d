#include "codegen/ProgramReader.h"

#include "codegen/SourceScanner.h"
#include "model/Constants.h"
#include "platform/LanguageKeywords.h"

#include <QByteArrayView>

#include <cstring>
#include <initializer_list>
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

struct Token {
    QByteArrayView Text;
    int Line = 0;
    bool LineStart = false; // the first token of its line
    bool Word = false;      // a name, keyword or number
    bool Literal = false;   // a string or character literal, quotes included
    qsizetype End = 0;      // where the token ends in the text

    // The single character c.
    bool operator==(char c) const { return Text.size() == 1 && Text.front() == c; }
    bool operator!=(char c) const { return !(*this == c); }
};

// The tokens of a file's code: words (letters, digits and "_"), literals and single other
// characters; comments are passed over as the scanner reads them.
class Lexer {
public:
    Lexer(QByteArrayView code, int language) : m_code(code), m_scanner(language)
    {
        for (int b = 0; b < 256; ++b)
            m_marks[b] = m_scanner.Marks(char(b));
        Advance();
    }

    bool AtEnd() const { return m_next.Text.isEmpty(); }
    const Token& Peek() const { return m_next; }
    Token Next()
    {
        const Token t = m_next;
        Advance();
        return t;
    }
    // The character right after the token in the text.
    char After(const Token& t) const { return t.End < m_code.size() ? m_code[t.End] : '\0'; }
    // Passes over the rest of a line (and the lines a "\" at their end continues).
    void SkipLine(const Token& t)
    {
        int line = t.Line;
        bool continued = false;
        while (!AtEnd() && (m_next.Line == line || (continued && m_next.Line == line + 1))) {
            if (continued && m_next.Line == line + 1)
                ++line;
            const Token skipped = Next();
            continued = skipped == '\\';
        }
    }

private:
    void NewLines(qsizetype from, qsizetype to)
    {
        const char* code = m_code.data();
        for (const char* at = code + from;
             (at = static_cast<const char*>(std::memchr(at, '\n', size_t(code + to - at)))) != nullptr; ++at) {
            ++m_line;
            m_lineStart = true;
        }
    }

    void Advance()
    {
        const qsizetype n = m_code.size();
        const char* code = m_code.data();
        for (;;) {
            while (m_at < n && IsSpaceByte(code[m_at])) {
                if (code[m_at] == '\n') {
                    ++m_line;
                    m_lineStart = true;
                }
                ++m_at;
            }
            if (m_at >= n) {
                m_next = {};
                return;
            }
            if (!m_marks[uchar(code[m_at])])
                break;
            const SourceScanner::NonCode nonCode = m_scanner.At(m_code, m_at);
            if (nonCode.End == m_at)
                break;
            if (nonCode.Literal) {
                m_next = {m_code.sliced(m_at, nonCode.End - m_at), m_line, m_lineStart, false, true, nonCode.End};
                m_lineStart = false;
                m_at = nonCode.End;
                return;
            }
            NewLines(m_at, nonCode.End);
            m_at = nonCode.End;
        }
        const qsizetype start = m_at;
        const bool word = IsWordByte(code[m_at]);
        if (word)
            while (m_at < n && IsWordByte(code[m_at]))
                ++m_at;
        else
            ++m_at;
        m_next = {m_code.sliced(start, m_at - start), m_line, m_lineStart, word, false, m_at};
        m_lineStart = false;
    }

    QByteArrayView m_code;
    SourceScanner m_scanner;
    bool m_marks[256]; // the bytes that may start a comment or a literal
    qsizetype m_at = 0;
    int m_line = 1;
    bool m_lineStart = true;
    Token m_next;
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

// The bytes of a token as a name: they stay where the file's code holds them (SourceFacts::Code).
QByteArray Raw(QByteArrayView text)
{
    return QByteArray::fromRawData(text.data(), text.size());
}

bool Contains(const QSet<QByteArray>& set, QByteArrayView word)
{
    return set.contains(QByteArray::fromRawData(word.data(), word.size()));
}

void NoteCall(SourceFacts& facts, const Token& t)
{
    QByteArray key = NameKey(Raw(t.Text), facts.Language);
    if (!facts.Calls.contains(key))
        facts.Calls.insert(std::move(key), {Raw(t.Text), t.Line});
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

// The words C reads as its own (the target compilers' among them), and the qualifiers above.
const QSet<QByteArray>& CWords()
{
    static const QSet<QByteArray> words = [] {
        QSet<QByteArray> set = CQualifiers();
        for (const std::span<const char* const> list : {CLanguageWords(), DialectWords()})
            for (const char* word : list)
                set.insert(QByteArray(word));
        return set;
    }();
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

class CReader {
public:
    CReader(QByteArrayView code, SourceFacts& facts) : m_lex(code, LanguageC), m_facts(facts) {}

    void Run()
    {
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (t.LineStart && t == '#') {
                Directive(t);
            } else if (!Reading()) {
                continue;
            } else if (t == ';') {
                Statement(false);
            } else if (t == '{') {
                OpenBrace();
            } else if (t != '}') {
                m_statement.push_back(t);
            }
        }
        Statement(false);
    }

private:
    // Of the branches of a conditional (#if ... #elif ... #else ... #endif) only the first is read,
    // as though its condition held: a name given another value in another branch is one name.
    bool Reading() const { return m_branches.empty() || m_branches.back(); }

    void Directive(const Token& hash)
    {
        const auto onLine = [&] { return !m_lex.AtEnd() && m_lex.Peek().Line == hash.Line; };
        const auto directive = [&](const char* word) { return onLine() && IsC(m_lex.Peek(), word); };
        if (directive("if") || directive("ifdef") || directive("ifndef")) {
            m_branches.push_back(Reading());
        } else if (directive("elif") || directive("else")) {
            if (!m_branches.empty())
                m_branches.back() = false;
        } else if (directive("endif")) {
            if (!m_branches.empty())
                m_branches.pop_back();
        } else if (Reading() && directive("include")) {
            // The file's name stands between the quotes, which the code keeps.
            m_lex.Next();
            if (onLine() && m_lex.Peek().Literal && m_lex.Peek().Text.size() > 2)
                m_facts.Uses << m_lex.Next().Text.sliced(1).chopped(1).toByteArray();
        } else if (Reading() && directive("define")) {
            m_lex.Next();
            if (onLine() && IsName(m_lex.Peek())) {
                const Token name = m_lex.Next();
                Declare(name, DeclarationKind::Macro, {}, true, false, false, m_lex.After(name) == '(');
            }
        }
        m_lex.SkipLine(hash);
    }

    bool StatementHas(const char* word) const
    {
        for (const Token& t : m_statement)
            if (IsC(t, word))
                return true;
        return false;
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

    void OpenBrace()
    {
        // A value in braces, or the members of a struct, union or enum: the statement goes on
        // after them. Otherwise the braces hold a routine's body.
        if (StatementHasAt0('=')) {
            Block(false);
            return;
        }
        if ((StatementHas("struct") || StatementHas("union") || StatementHas("enum")) && !StatementHasAt0('(')) {
            Block(StatementHas("enum"));
            return;
        }
        Statement(true);
        Block(false);
    }

    // From after a "{" to its "}": the calls, and the enumerators of an enum's members.
    void Block(bool enumerators)
    {
        int depth = 1;
        Token previous;
        bool expectEnumerator = enumerators;
        while (depth > 0 && !m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (t.LineStart && t == '#') {
                Directive(t);
                continue;
            }
            if (!Reading())
                continue;
            if (t == '{') {
                ++depth;
            } else if (t == '}') {
                --depth;
            } else if (enumerators && depth == 1) {
                if (expectEnumerator && IsName(t))
                    Declare(t, DeclarationKind::Enumerator, {}, true, false, false);
                expectEnumerator = t == ',';
            } else if (IsName(t) && m_lex.Peek() == '(' && previous != '.' && previous != '>' &&
                       !Contains(CWords(), t.Text)) {
                NoteCall(m_facts, t);
            }
            previous = t;
        }
    }

    void Declare(const Token& name, DeclarationKind kind, const QByteArray& type, bool defines, bool external,
                 bool isStatic, bool callable = false)
    {
        SourceDeclaration d;
        d.Name = Raw(name.Text);
        d.Kind = kind;
        d.TypeKey = type;
        d.Defines = defines;
        d.External = external;
        d.Private = isStatic;
        d.Callable = callable || kind == DeclarationKind::Routine;
        d.Line = name.Line;
        m_facts.Declarations.push_back(std::move(d));
    }

    // A file-scope statement ended by ";" (or by the "{" of a routine's body): its declarators,
    // split at its commas outside parentheses and brackets.
    void Statement(bool routineBody)
    {
        if (m_statement.empty())
            return;
        const bool isTypedef = StatementHas("typedef");
        const bool external = StatementHas("extern");
        const bool isStatic = StatementHas("static");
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
            Declarator(begin, i, begin == 0, base, isTypedef, routineBody, external, isStatic);
            begin = i + 1;
        }
        m_statement.clear();
    }

    // The declarator of the statement's tokens [begin, end).
    void Declarator(size_t begin, size_t end, bool first, QByteArray& base, bool isTypedef, bool routineBody,
                    bool external, bool isStatic)
    {
        const std::vector<Token>& s = m_statement;
        // The value and a pin's "at" clause are no part of what the declarator names.
        bool hasValue = false;
        int depth = 0;
        for (size_t i = begin; i < end; ++i) {
            if (IsOpen(s[i]))
                ++depth;
            else if (IsClose(s[i]))
                --depth;
            if (depth == 0 && (s[i] == '=' || IsC(s[i], "at"))) {
                hasValue = s[i] == '=';
                end = i;
                break;
            }
        }
        // A pointer to a routine: "(*name)(...)".
        for (size_t i = begin; i + 2 < end; ++i) {
            if (s[i] != '(' || s[i + 1] != '*')
                continue;
            size_t j = i + 2;
            while (j < end && Contains(CQualifiers(), s[j].Text))
                ++j;
            if (j < end && IsName(s[j])) {
                Declare(s[j], isTypedef ? DeclarationKind::Type : DeclarationKind::Object, "(*)", hasValue, external,
                        isStatic, true);
                return;
            }
        }
        // A routine: the name before its parameters.
        depth = 0;
        for (size_t i = begin; i < end; ++i) {
            if (s[i] == '[') {
                ++depth;
            } else if (s[i] == ']') {
                --depth;
            } else if (depth == 0 && s[i] == '(') {
                if (i > begin && IsName(s[i - 1]))
                    Declare(s[i - 1], isTypedef ? DeclarationKind::Type : DeclarationKind::Routine, {},
                            isTypedef || routineBody, external && !isTypedef, isStatic, true);
                return;
            }
        }
        // An object or a type: the last name outside brackets.
        size_t nameAt = end;
        int pointers = 0;
        bool array = false;
        depth = 0;
        for (size_t i = begin; i < end; ++i) {
            if (s[i] == '[') {
                ++depth;
                array = true;
            } else if (s[i] == ']') {
                --depth;
            } else if (depth == 0 && s[i] == '*') {
                ++pointers;
            } else if (depth == 0 && IsName(s[i])) {
                nameAt = i;
            }
        }
        if (nameAt == end)
            return;
        // "struct X" alone names a tag, not an object.
        if (nameAt > begin &&
            (IsC(s[nameAt - 1], "struct") || IsC(s[nameAt - 1], "union") || IsC(s[nameAt - 1], "enum")))
            return;
        if (first) {
            for (size_t i = begin; i < nameAt; ++i)
                if (IsName(s[i]) && !Contains(CQualifiers(), s[i].Text)) {
                    if (!base.isEmpty())
                        base += ' ';
                    base += s[i].Text;
                }
        }
        QByteArray type = base;
        type += QByteArray(pointers, '*');
        if (array)
            type += "[]";
        Declare(s[nameAt], isTypedef ? DeclarationKind::Type : DeclarationKind::Object, type, isTypedef || hasValue,
                external, isStatic);
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    std::vector<Token> m_statement;
    std::vector<bool> m_branches; // each open conditional: whether its branch is read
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
    PascalReader(QByteArrayView code, SourceFacts& facts) : m_lex(code, LanguagePascal), m_facts(facts) {}

    void Run()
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

private:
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
    BasicReader(QByteArrayView code, SourceFacts& facts) : m_lex(code, LanguageBasic), m_facts(facts) {}

    void Run()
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

private:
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

bool IsCWord(QByteArrayView word)
{
    return Contains(CWords(), word);
}

SourceFacts ReadSourceFacts(const QString& fileName, QByteArray text, int language)
{
    SourceFacts facts;
    facts.FileName = fileName;
    facts.Language = language;
    facts.Code = std::move(text);
    // Generated files declare something every few hundred bytes.
    facts.Declarations.reserve(size_t(facts.Code.size() / 256));
    switch (language) {
    case LanguageC: CReader(facts.Code, facts).Run(); break;
    case LanguagePascal: PascalReader(facts.Code, facts).Run(); break;
    case LanguageBasic: BasicReader(facts.Code, facts).Run(); break;
    default: break;
    }
    return facts;
}

} // namespace pw
