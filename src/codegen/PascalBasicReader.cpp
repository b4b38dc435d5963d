#include "codegen/PascalBasicReader.h"

#include "codegen/SourceLexer.h"

#include <algorithm>
#include <initializer_list>

namespace pw {

namespace {

using namespace reading;

// ----- Pascal ------------------------------------------------------------------------------------

// What a word of Pascal and Basic is to the readers, bits of its role.
enum WordRole : quint8 {
    NoCallWord = 1,   // a word followed by "(" without being a call
    ModifierWord = 2, // a word a Pascal declaration may carry after its ";", with its own ";"
    PartWord = 4,     // a word that begins a part of a Pascal unit, a block or a section
};

struct WordRoles {
    quint8 Of[keywords::kCount] = {};
    constexpr void Give(std::initializer_list<const char*> words, WordRole role)
    {
        for (const char* word : words) {
            const quint8 k = keywords::Find(word);
            if (k == 0)
                throw "a word of the table";
            Of[k] |= role;
        }
    }
    constexpr WordRoles()
    {
        // Words of Pascal and Basic that are followed by "(" without being a call.
        Give({"if",    "while",  "until",     "and",      "or",    "not",  "xor",    "div",    "mod",  "shl",  "shr",
              "then",  "of",     "case",      "to",       "do",    "else", "return", "repeat", "in",   "is",   "as",
              "with",  "for",    "downto",    "step",     "begin", "end",  "select", "elseif", "loop", "wend", "exit",
              "array", "string", "procedure", "function", "sub",   "set",  "record", "file",   "goto", "asm"},
             NoCallWord);
        // The words a Pascal declaration may carry after its ";", each with its own ";": the
        // dialect's memory spaces and the routine directives ("external;", "forward;", "inline;" ...).
        Give({"external",   "forward",      "code",          "far",       "near",         "volatile",    "register",
              "sfr",        "absolute",     "data",          "rx",        "inline",       "overload",    "cdecl",
              "stdcall",    "pascal",       "safecall",      "assembler", "interrupt",    "iocheck",     "nostackframe",
              "noreturn",   "local",        "public",        "export",    "alias",        "varargs",     "platform",
              "deprecated", "experimental", "unimplemented", "cvar",      "weakexternal", "compilerproc"},
             ModifierWord);
        // Words that stand only where a part of the unit, a block or a section of declarations
        // begins: no type, value or parameter list holds one, so a declaration that reaches one
        // has ended there.
        Give({"begin", "implementation", "initialization", "finalization", "unit", "program", "library", "uses", "asm",
              "label", "resourcestring", "threadvar", "exports"},
             PartWord);
    }
};
constexpr WordRoles kWordRoles;

bool HasRole(quint8 keyword, WordRole role)
{
    return (kWordRoles.Of[keyword] & role) != 0;
}

bool IsPascalBasicCall(const Token& t, const Token& next, const Token& before)
{
    return IsName(t) && next == '(' && before != '.' && before != '^' && before != '@' && !HasRole(t.Key, NoCallWord);
}

// A call that SkipCode met: the name, unless it is a word of the language.
void NoteCall(SourceFacts& facts, Lexer& lex, QByteArrayView name, int line)
{
    if (HasRole(KeywordOf(name), NoCallWord))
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
    if (!t.Word || facts.RoutineTypes.isEmpty())
        return false;
    // The word in lower case where a short one fits: no copy of it is made for each word.
    char lower[64];
    if (t.Text.size() > qsizetype(sizeof lower))
        return facts.RoutineTypes.contains(t.Text.toByteArray().toLower());
    for (qsizetype i = 0; i < t.Text.size(); ++i)
        lower[i] = t.Text[i] >= 'A' && t.Text[i] <= 'Z' ? char(t.Text[i] | 0x20) : t.Text[i];
    return facts.RoutineTypes.contains(QByteArray::fromRawData(lower, t.Text.size()));
}

// A Pascal unit or program, declaration by declaration. It reads without recursion: routines
// nested in routines are counted (m_level), and each declaration is passed over by its tokens
// with the parentheses, brackets and records it opens counted, up to its ";". A declaration that
// reaches the end of the text, or a word that begins another part, without its ";" has ended
// there: the reading goes on from that word and is unsure (the compiler refuses such a text, on
// what the check cannot say), so that no routine after it is lost.
class PascalReader {
public:
    PascalReader(QByteArrayView code, SourceFacts& facts, const std::vector<LineRange>& userLines)
        : m_lex(code, LanguagePascal, userLines), m_facts(facts)
    {
    }

    void Run()
    {
        Read();
        m_facts.Unsure = m_facts.Unsure || m_lex.MetUnsure() || m_level > 0;
    }

private:
    enum class Section { None, Var, Const, Type };

    void Read()
    {
        Section section = Section::None;
        while (!AtEnd()) {
            const Token t = Take();
            if (Is(t, "end")) {
                if (m_lex.Peek() == '.')
                    return; // the unit ends: the compiler reads nothing after it
                Doubt();    // an "end" that closes nothing
            } else if (Is(t, "unit") || Is(t, "program") || Is(t, "library")) {
                m_inUnit = Is(t, "unit");
                if (IsName(m_lex.Peek()))
                    m_facts.Unit = m_lex.Next().Text.toByteArray().toLower();
                SkipDeclaration();
            } else if (Is(t, "uses")) {
                SkipDeclaration([this](const Token& u, bool outer) {
                    if (outer && IsName(u))
                        m_facts.Uses << u.Text.toByteArray().toLower();
                });
            } else if (Is(t, "interface") || Is(t, "implementation")) {
                m_private = Is(t, "implementation");
                if (m_level > 0)
                    Doubt(); // a routine without its block
                m_level = 0;
                section = Section::None;
            } else if (Is(t, "var") || Is(t, "threadvar")) {
                section = Section::Var;
            } else if (Is(t, "const") || Is(t, "resourcestring")) {
                section = Section::Const;
            } else if (Is(t, "type")) {
                section = Section::Type;
            } else if (Is(t, "label")) {
                SkipDeclaration();
                section = Section::None;
            } else if (Is(t, "procedure") || Is(t, "function") || Is(t, "constructor") || Is(t, "destructor")) {
                section = Section::None;
                Routine();
            } else if (Is(t, "begin") || Is(t, "asm") || Is(t, "initialization") || Is(t, "finalization")) {
                // A routine's block, the program's own statements or the unit's start-up.
                Block();
                section = Section::None;
                if (m_level > 0) {
                    --m_level;
                    if (m_lex.Peek() == ';')
                        m_lex.Next();
                } else if (m_lex.Peek() == '.') {
                    return;
                }
            } else if (IsName(t) && section == Section::Var) {
                Variables(t);
            } else if (IsName(t) && section == Section::Const) {
                Constant(t);
            } else if (IsName(t) && section == Section::Type) {
                TypeDeclaration(t);
            }
        }
    }

    bool AtEnd() const { return !m_hasPending && m_lex.AtEnd(); }

    // The next token: one a declaration's modifiers read ahead, else the lexer's.
    Token Take()
    {
        if (m_hasPending) {
            m_hasPending = false;
            return m_pending;
        }
        return m_lex.Next();
    }

    // The reading is not sure of the file: what it did not read may hold a routine.
    void Doubt() { m_facts.Unsure = true; }

    // Where an enumerated type may begin in a declaration: "(" after ":" or "of", and in a type
    // section after "=" too (elsewhere a value follows "=").
    enum class Enumerations { None, AfterColon, AfterColonOrEquals };

    // Passes over a declaration's tokens up to and with its ";" outside parentheses, brackets and
    // records (whose fields end in ";" too; the "case" of a variant record closes with its
    // record). seen(token, outer) gets each token passed over, outer when nothing is open around
    // it; the names an enumerated type declares go to m_enumerators. Returns false when the
    // declaration ended without its ";" (the word that ended it stays to be read).
    template <typename Seen>
    bool SkipDeclaration(Seen seen, Enumerations enumerations = Enumerations::None)
    {
        std::vector<char>& open = m_open; // '(', '[', 'e' for an enumeration and 'r' for a record
        open.clear();                     // or object
        Token previous;
        while (!m_lex.AtEnd()) {
            const Token& t = m_lex.Peek();
            if (t.Word && (Ends(t, previous, open.empty()) ||
                           (Is(t, "end") && std::find(open.begin(), open.end(), 'r') == open.end())))
                break; // an "end" with no record open closes a block around the declaration
            const Token token = m_lex.Next();
            const char closes = token == ')' ? '(' : token == ']' ? '[' : Is(token, "end") ? 'r' : '\0';
            if (token == '(' && enumerations != Enumerations::None &&
                (previous == ':' || Is(previous, "of") ||
                 (previous == '=' && enumerations == Enumerations::AfterColonOrEquals))) {
                open.push_back('e');
            } else if (token == '(' || token == '[') {
                open.push_back(token.Text.front());
            } else if (OpensRecord(token, previous)) {
                open.push_back('r');
            } else if (IsName(token) && !open.empty() && open.back() == 'e' && (previous == '(' || previous == ',')) {
                m_enumerators.push_back(token);
            } else if (closes != '\0') {
                // What stands open inside the one it closes was left unclosed.
                const auto match = std::find_if(open.rbegin(), open.rend(), [closes](char c) {
                    return c == closes || (closes == '(' && c == 'e');
                });
                if (match == open.rend() || match != open.rbegin())
                    Doubt();
                if (match != open.rend())
                    open.erase(std::prev(match.base()), open.end());
            } else if (token == ';') {
                while (!open.empty() && open.back() == '[') {
                    open.pop_back(); // a bracket holds no ";"
                    Doubt();
                }
                if (open.empty())
                    return true;
            }
            seen(token, open.empty());
            previous = token;
        }
        Doubt();
        return false;
    }

    bool SkipDeclaration()
    {
        return SkipDeclaration([](const Token&, bool) {});
    }

    // Whether the word, met in a declaration with nothing open (outer), begins something else: a
    // part of the unit or (outside everything) a section or routine.
    static bool Ends(const Token& t, const Token& previous, bool outer)
    {
        if (HasRole(t.Key, PartWord))
            return true;
        if (Is(t, "interface"))
            return previous != '=';
        if (!outer)
            return false;
        if (Is(t, "var") || Is(t, "const") || Is(t, "constructor") || Is(t, "destructor"))
            return true;
        if (Is(t, "type"))
            return previous != '=';
        if (Is(t, "procedure") || Is(t, "function")) // a routine type stands after "=", ":" or "of"
            return previous != '=' && previous != ':' && !Is(previous, "of") && !Is(previous, "to");
        return false;
    }

    // "record", "object" (not in "of object"), "class" that declares one (not "class of" nor a
    // forward "class;") and "interface" after "=": each is closed by an "end".
    bool OpensRecord(const Token& t, const Token& previous) const
    {
        if (Is(t, "record"))
            return true;
        if (Is(t, "object"))
            return !Is(previous, "of");
        if (Is(t, "interface") || Is(t, "dispinterface"))
            return previous == '=';
        if (Is(t, "class")) {
            const Token& next = m_lex.Peek();
            return !Is(next, "of") && next != ';' && !Is(next, "procedure") && !Is(next, "function") &&
                   !Is(next, "var") && !Is(next, "property") && !Is(next, "operator") && !Is(next, "constructor") &&
                   !Is(next, "destructor");
        }
        return false;
    }

    // The words that may follow a declaration, each with its ";": "external;", "forward;" ... A
    // word of them followed by ":", "," or "=" is the name of the next declaration of the section:
    // it is taken back.
    void Modifiers(SourceDeclaration& d)
    {
        while (!m_lex.AtEnd() && HasRole(m_lex.Peek().Key, ModifierWord)) {
            const Token t = m_lex.Next();
            if (m_lex.Peek() == ':' || m_lex.Peek() == ',' || m_lex.Peek() == '=') {
                m_pending = t;
                m_hasPending = true;
                return;
            }
            d.External = d.External || Is(t, "external");
            d.Forward = d.Forward || Is(t, "forward");
            if (m_lex.Peek() == ';')
                m_lex.Next();
            else if (!SkipDeclaration())
                d.Unsure = true;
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

    // A declaration of the unit or program (the locals of routines are none).
    void Add(SourceDeclaration d)
    {
        if (m_level > 0)
            return;
        d.Defines = !d.External && !d.Forward;
        m_facts.Declarations.push_back(std::move(d));
    }

    // The names of the enumerated types the declaration just passed over holds: names of the unit
    // or program like the declaration's own (a routine's locals are none).
    void AddEnumerators()
    {
        for (const Token& name : m_enumerators)
            Add(Declaration(name, DeclarationKind::Enumerator));
        m_enumerators.clear();
    }

    // "a, b : T;" in a var section; a variable of a routine type is called like a routine.
    void Variables(const Token& first)
    {
        std::vector<Token>& names = m_names;
        names.assign(1, first);
        while (m_lex.Peek() == ',') {
            m_lex.Next();
            if (IsName(m_lex.Peek()))
                names.push_back(m_lex.Next());
        }
        if (m_lex.Peek() != ':') {
            SkipDeclaration();
            return;
        }
        bool callable = false;
        SourceDeclaration modifiers;
        modifiers.Unsure = !SkipDeclaration(
            [&](const Token& t, bool outer) {
                callable =
                    callable || (outer && (Is(t, "procedure") || Is(t, "function") || IsRoutineTypeName(m_facts, t)));
            },
            Enumerations::AfterColon);
        AddEnumerators();
        Modifiers(modifiers);
        for (const Token& name : names) {
            SourceDeclaration d = Declaration(name, DeclarationKind::Object);
            d.External = modifiers.External;
            d.Forward = modifiers.Forward;
            d.Unsure = d.Unsure || modifiers.Unsure;
            d.Callable = callable;
            Add(std::move(d));
        }
    }

    // "X = value;", "X : T = value;" or "X : T; forward;" in a const section.
    void Constant(const Token& name)
    {
        SourceDeclaration d = Declaration(name, DeclarationKind::Object);
        d.Unsure = !SkipDeclaration([](const Token&, bool) {}, Enumerations::AfterColon) || d.Unsure;
        AddEnumerators();
        Modifiers(d);
        Add(std::move(d));
    }

    // "X = T;": a routine type holds routines ("procedure (...)", "function (...): T", "... of
    // object"), a record's methods do not make it one.
    void TypeDeclaration(const Token& name)
    {
        SourceDeclaration d = Declaration(name, DeclarationKind::Type);
        d.Unsure = !SkipDeclaration(
                       [&d](const Token& t, bool outer) {
                           d.Callable = d.Callable || (outer && (Is(t, "procedure") || Is(t, "function")));
                       },
                       Enumerations::AfterColonOrEquals) ||
                   d.Unsure;
        AddEnumerators();
        Modifiers(d);
        if (m_level > 0)
            return;
        if (d.Callable)
            m_facts.RoutineTypes.insert(d.Name.toLower());
        d.External = d.Forward = false;
        d.Defines = true;
        m_facts.Declarations.push_back(std::move(d));
    }

    // A routine's head: its name (a method's "Type.Name" declares none), parameters, result and
    // modifiers. Its body follows in the implementation part and in a program, unless it is
    // external or declared forward; a routine nested in another has its body unless forward.
    void Routine()
    {
        const bool named = IsName(m_lex.Peek());
        const Token name = named ? m_lex.Next() : Token();
        bool method = false;
        while (m_lex.Peek() == '.') {
            m_lex.Next();
            if (IsName(m_lex.Peek()))
                m_lex.Next();
            method = true;
        }
        SourceDeclaration d = Declaration(name, DeclarationKind::Routine);
        d.Callable = true;
        d.Unsure = !SkipDeclaration() || d.Unsure;
        Modifiers(d);
        const bool body = (m_level > 0 || m_private || !m_inUnit) && !d.External && !d.Forward;
        if (!body && !d.External)
            d.Forward = true;
        if (named && !method)
            Add(std::move(d));
        if (body)
            ++m_level;
    }

    // From after "begin" (or "asm") to its "end": the calls. A block the text does not close ends
    // unsure at the next routine's head (no statement holds one), or at the end of the text.
    void Block()
    {
        int depth = m_lex.SkipCode(Lexer::Span::PascalBlock, 1,
                                   [this](QByteArrayView name, int line) { NoteCall(m_facts, m_lex, name, line); });
        Token previous;
        while (depth > 0 && !m_lex.AtEnd()) {
            if (Is(m_lex.Peek(), "procedure") || Is(m_lex.Peek(), "function"))
                break;
            const Token t = m_lex.Next();
            if (Is(t, "begin") || Is(t, "case") || Is(t, "try") || Is(t, "asm"))
                ++depth;
            else if (Is(t, "end"))
                --depth;
            else if (IsPascalBasicCall(t, m_lex.Peek(), previous))
                NoteCall(m_facts, t);
            previous = t;
        }
        if (depth > 0)
            Doubt();
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    bool m_private = false;
    bool m_inUnit = true;
    int m_level = 0;                  // the routines whose block is still to come
    std::vector<Token> m_enumerators; // met by SkipDeclaration, not yet added
    // What Variables and SkipDeclaration hold while they read (neither runs inside itself), kept
    // so that a declaration allocates nothing.
    std::vector<Token> m_names;
    std::vector<char> m_open;
    Token m_pending; // a name the modifiers read ahead
    bool m_hasPending = false;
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
        m_facts.Unsure = m_facts.Unsure || m_lex.MetUnsure() || m_parens > 0 || m_inStructure;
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
            if (Is(line[0], "end") && line.size() > 1 && line[1] == '.') {
                if (m_inRoutine && !m_inMain)
                    Doubt(); // a routine without its "end sub"
                return;      // the module ends: the compiler reads nothing after it
            }
            Line(line);
        }
        if (m_inRoutine)
            Doubt();
    }

    static int ParenChange(const std::vector<Token>& line)
    {
        int change = 0;
        for (const Token& t : line)
            change += t == '(' ? 1 : t == ')' ? -1 : 0;
        return change;
    }

    static bool Has(const std::vector<Token>& line, Keyword word)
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
        for (const Keyword word :
             std::initializer_list<Keyword>{"dim", "const", "sub", "typedef", "structure", "symbol"})
            if (Is(t, word))
                return true;
        return false;
    }

    // A line that begins a declaration other than a field, a routine or a part of the module:
    // no constant's values and no structure go on over it.
    static bool StartsOtherDeclaration(const Token& t)
    {
        for (const Keyword word :
             std::initializer_list<Keyword>{"const", "sub", "typedef", "structure", "symbol", "implements", "module",
                                            "program", "include", "main", "end"})
            if (Is(t, word))
                return true;
        return false;
    }

    // The reading is not sure of the file: what it did not read may hold a routine.
    void Doubt() { m_facts.Unsure = true; }

    void Line(const std::vector<Token>& line)
    {
        const Token& first = line[0];
        if (m_parens > 0) { // the values of a constant, over several lines
            if (!StartsOtherDeclaration(first) && !Is(first, "dim")) {
                m_parens += ParenChange(line);
                return;
            }
            m_parens = 0; // the constant ended without its ")"
            Doubt();
        }
        if (m_inRoutine) {
            if (Is(first, "end") && line.size() > 1 && Is(line[1], "sub")) {
                m_inRoutine = false;
                return;
            }
            if (!Is(first, "sub") && !Is(first, "implements")) {
                Calls(line);
                return;
            }
            m_inRoutine = false; // the routine ended without its "end sub"
            Doubt();
        }
        if (m_inStructure) {
            if (Is(first, "end") && line.size() > 1 && Is(line[1], "structure")) {
                m_inStructure = false;
                return;
            }
            if (!StartsOtherDeclaration(first))
                return;            // a field
            m_inStructure = false; // the structure ended without its "end structure"
            Doubt();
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
            m_inRoutine = m_inMain = true; // the program's own statements, up to its "end."
            Calls(line, 2);
        }
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    bool m_private = false;
    bool m_inUnit = true;
    bool m_inRoutine = false;
    bool m_inMain = false;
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
