#include "codegen/PascalBasicReader.h"

#include "codegen/SourceLexer.h"

#include <algorithm>

namespace pw {

namespace {

using namespace reading;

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

// A call that SkipCode met: the name, unless it is a word of the language.
void NoteCall(SourceFacts& facts, Lexer& lex, QByteArrayView name, int line)
{
    if (Contains(PascalBasicWords(), name.toByteArray().toLower()))
        return;
    Token t;
    t.Text = name;
    t.Word = true;
    t.Line = line;
    t.User = lex.InUserLines(line);
    NoteCall(facts, t);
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

    // Passes over tokens up to and with the given one, outside parentheses and records (a
    // variable's type may be a record of its own, whose fields end in ";" too); seen gets each
    // token passed over before it.
    template <typename Seen>
    void SkipTo(char text, Seen seen)
    {
        int depth = 0;
        while (!m_lex.AtEnd()) {
            const Token t = m_lex.Next();
            if (t == '(' || Is(t, "record"))
                ++depth;
            else if (t == ')' || (depth > 0 && Is(t, "end")))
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
        int depth = m_lex.SkipCode(Lexer::Span::PascalBlock, 1,
                                   [this](QByteArrayView name, int line) { NoteCall(m_facts, m_lex, name, line); });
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
            // A routine's lines are passed over for their calls, up to its "end sub".
            if (m_inRoutine && m_parens == 0) {
                m_lex.SkipCode(Lexer::Span::BasicRoutine, 1,
                               [this](QByteArrayView name, int at) { NoteCall(m_facts, m_lex, name, at); });
                if (m_lex.AtEnd())
                    break;
            }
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
        d.Unsure = name.Unsure || line.back().Unsure; // a line under a condition stands there whole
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

void ReadPascalFacts(SourceFacts& facts, const std::vector<LineRange>& userLines)
{
    PascalReader(facts.Code, facts, userLines).Run();
}

void ReadBasicFacts(SourceFacts& facts, const std::vector<LineRange>& userLines)
{
    BasicReader(facts.Code, facts, userLines).Run();
}

} // namespace pw
