#include "codegen/ProgramReader.h"

#include "codegen/PascalBasicReader.h"
#include "codegen/SourceLexer.h"
#include "model/Constants.h"
#include "model/files/SourceScanner.h"
#include "platform/LanguageKeywords.h"

#include <QByteArrayView>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace pw {

namespace {

using namespace reading;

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
bool IsWordAsName(std::span<const Token> d, size_t at)
{
    if (!IsName(d[at]) || !Contains(CLanguageWordSet(), d[at].Text) || at == 0 || !d[at - 1].Word)
        return false;
    if (!Contains(CDeclarationWords(), d[at].Text))
        return true;
    for (size_t i = 0; i < at; ++i)
        if (IsDeclaredName(d[i]) && !Contains(CQualifiers(), d[i].Text))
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
                const auto macro = m_frames.empty() && IsName(t) && m_lex.Peek() == '('
                                       ? m_functionMacros.constFind(Raw(t.Text))
                                       : m_functionMacros.cend();
                if (macro != m_functionMacros.cend())
                    ExpandAtFileScope(t, *macro);
                else if (m_frames.empty())
                    AtFileScope(t);
                else
                    InBlock(t);
                m_previous = t.Text.size() == 1 ? t.Text.front() : '\0';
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
                const bool withParameters = m_lex.After(name) == '(';
                m_macros.remove(Raw(name.Text));
                m_macros.insert(Raw(name.Text), m_facts.Declarations.size());
                Declare(name, DeclarationKind::Macro, {}, true, false, false, hash.Unsure, withParameters);
                if (withParameters)
                    DefineFunctionMacro(name, onLine);
                else
                    m_functionMacros.remove(Raw(name.Text));
            }
        } else if (directive("undef")) {
            m_lex.Next();
            if (onLine() && IsName(m_lex.Peek())) {
                const Token name = m_lex.Next();
                const auto macro = m_macros.constFind(Raw(name.Text));
                if (macro != m_macros.cend()) {
                    // Where the file may or may not read the "#undef", the macro may or may not go on.
                    SourceDeclaration& d = m_facts.Declarations[*macro];
                    if (hash.Unsure && !d.Unsure)
                        d.Unsure = true;
                    else if (d.Undefined == 0)
                        d.Undefined = name.Line;
                    m_macros.erase(macro);
                }
                m_functionMacros.remove(Raw(name.Text));
            }
        }
        m_lex.SkipLine(hash);
    }

    // A macro with parameters: its parameters and the tokens it stands for, when this reader can
    // put its uses in their place (no "#", "##", "...", braces or other macro of the file in it).
    struct FunctionMacro {
        std::vector<QByteArrayView> Parameters;
        std::vector<Token> Body;
        bool Expands = true;
    };

    template <typename OnLine>
    void DefineFunctionMacro(const Token& name, OnLine onLine)
    {
        FunctionMacro macro;
        m_lex.Next(); // "("
        bool expectName = true;
        while (onLine()) {
            const Token t = m_lex.Next();
            if (t == ')')
                break;
            if (expectName && IsName(t))
                macro.Parameters.push_back(t.Text);
            else if (expectName || t != ',')
                macro.Expands = false; // "...", or what no compiler takes
            expectName = !expectName;
        }
        while (onLine()) {
            const Token t = m_lex.Next();
            if (t == '#' || t == '{' || t == '}' || (IsName(t) && m_functionMacros.contains(Raw(t.Text))) ||
                macro.Body.size() >= kMacroTokens)
                macro.Expands = false;
            if (macro.Expands)
                macro.Body.push_back(t);
        }
        m_functionMacros.insert(Raw(name.Text), std::move(macro));
    }

    // A use of a macro with parameters at file scope ("DECLARE_BUFFER(buf, 10);"): the tokens it
    // stands for are read in its place, on its line. A use this reader cannot put in place makes
    // the file unsure (what it declares is not known), and is passed over.
    void ExpandAtFileScope(const Token& use, const FunctionMacro& macro)
    {
        std::vector<std::vector<Token>> arguments(1);
        bool known = macro.Expands;
        size_t read = 0;
        m_lex.Next(); // "("
        for (int depth = 0; !m_lex.AtEnd(); ++read) {
            if (m_lex.Peek().Mark != Branch::None || read >= kMacroTokens) {
                known = false; // a conditional inside the arguments, or arguments without end
                break;
            }
            const Token t = m_lex.Next();
            if (depth == 0 && t == ')')
                break;
            depth += IsOpen(t) ? 1 : IsClose(t) ? -1 : 0;
            if (depth == 0 && t == ',')
                arguments.emplace_back();
            else
                arguments.back().push_back(t);
        }
        if (macro.Parameters.empty() && arguments.size() == 1 && arguments.front().empty())
            arguments.clear();
        known = known && arguments.size() == macro.Parameters.size();
        std::vector<Token> expansion;
        for (size_t b = 0; known && b < macro.Body.size(); ++b) {
            const Token& t = macro.Body[b];
            const auto parameter = std::find(macro.Parameters.begin(), macro.Parameters.end(), t.Text);
            if (!t.Word || parameter == macro.Parameters.end())
                expansion.push_back(t);
            else
                for (const Token& a : arguments[size_t(parameter - macro.Parameters.begin())])
                    expansion.push_back(a);
            known = expansion.size() <= kExpansionTokens; // a declaration is short
        }
        for (const Token& t : expansion)
            known = known && t != '{' && t != '}' && !(IsName(t) && m_functionMacros.contains(Raw(t.Text)));
        if (!known) {
            m_facts.Unsure = true;
            return;
        }
        for (Token t : expansion) {
            t.Line = use.Line;
            t.Logical = use.Logical;
            t.LineStart = false;
            t.Unsure = t.Unsure || use.Unsure;
            t.User = use.User;
            AtFileScope(t);
        }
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
            // A value names and calls nothing the check needs (a call there would be a macro's):
            // it is passed over whole.
            for (int open = m_lex.SkipCode(Lexer::Span::Braces, 1, [](QByteArrayView, int) {}); open > 0; --open)
                m_frames.push_back({Kind::Value});
        } else if (const QByteArrayView tag = TagWord(); !tag.isEmpty() && !StatementHasAt0('(')) {
            const bool isEnum = tag == "enum";
            m_frames.push_back({Kind::Members, isEnum, isEnum});
        } else {
            // A body ends an old-style definition's parameter declarations: the head they follow
            // defines its routine.
            if (std::exchange(m_parameterDeclarations, false) && m_oldStyleHead < m_facts.Declarations.size())
                m_facts.Declarations[m_oldStyleHead].Defines = true;
            Statement(true, brace);
            const auto call = [this](QByteArrayView name, int line) {
                if (Contains(CWords(), name))
                    return;
                Token t;
                t.Text = name;
                t.Line = line;
                t.User = m_lex.InUserLines(line);
                NoteCall(m_facts, t);
            };
            for (int open = m_lex.SkipCode(Lexer::Span::Braces, 1, call); open > 0; --open)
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

    struct TypeOf {
        QByteArray Words;
        int Pointers = 0;
        bool Array = false;
        quint8 Qualifiers = 0;
        QByteArray Parameters;
    };

    void Declare(const Token& name, DeclarationKind kind, const TypeOf& type, bool defines, bool external,
                 bool isStatic, bool unsure, bool callable = false)
    {
        SourceDeclaration d;
        d.Name = Raw(name.Text);
        d.Kind = kind;
        d.TypeKey = type.Words;
        d.TypePointers = quint8(std::min(type.Pointers, 255));
        d.TypeArray = type.Array;
        d.TypeQualifiers = type.Qualifiers;
        d.Parameters = type.Parameters;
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
        // The statement's words, seen once each.
        StatementKind kind{false, false, false, false, end.Unsure};
        for (const Token& t : m_statement) {
            kind.Unsure = kind.Unsure || t.Unsure;
            if (!t.Word)
                continue;
            kind.Typedef = kind.Typedef || t.Text == "typedef";
            kind.External = kind.External || t.Text == "extern";
            kind.Static = kind.Static || t.Text == "static";
            kind.Pin = kind.Pin || t.Text == "sbit";
        }
        QByteArray base;
        size_t begin = 0;
        int depth = 0;
        for (size_t i = 0; i <= m_statement.size() && !m_parameterDeclarations; ++i) {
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

    // The words of a type before the declarator's name, storage and qualifiers at either end left
    // out (so that "extern TBox" and "TBox" are one text): the text from its first word to its last
    // where it holds nothing else but blanks and "*" (no copy, most declarations), else the words
    // joined by blanks (a struct's members stand between them, a comment ...).
    static QByteArray TypeWords(std::span<const Token> d)
    {
        const Token* first = nullptr;
        const Token* last = nullptr;
        for (const Token& t : d)
            if (t.Word && !Contains(CQualifiers(), t.Text)) {
                first = first ? first : &t;
                last = &t;
            }
        if (!first)
            return {};
        // The tokens of a macro's use stand in two places of the text: their words are joined.
        const QByteArrayView text(first->Text.data(),
                                  std::max<qsizetype>(0, last->Text.data() + last->Text.size() - first->Text.data()));
        if (last->Text.data() >= first->Text.data() &&
            std::all_of(text.begin(), text.end(), [](char c) { return IsWordByte(c) || IsSpaceByte(c) || c == '*'; }))
            return Raw(text);
        QByteArray words;
        for (const Token& t : d)
            if (t.Word) {
                if (!words.isEmpty())
                    words += ' ';
                words += t.Text;
            }
        return words;
    }

    // The const and volatile of a declaration's type (SourceDeclaration::TypeQualifiers) from the
    // tokens before its name.
    static quint8 Qualifiers(std::span<const Token> d)
    {
        quint8 qualifiers = 0;
        int level = 0;
        for (const Token& t : d) {
            if (t == '*') {
                ++level;
            } else if (t == '{' || IsOpen(t)) {
                return SourceDeclaration::kQualifiersUnknown;
            } else if (IsC(t, "const") || IsC(t, "volatile")) {
                if (level > 2)
                    return SourceDeclaration::kQualifiersUnknown;
                qualifiers |= quint8((IsC(t, "const") ? 1 : 2) << (2 * level));
            }
        }
        return qualifiers;
    }

    // The parameters of a routine between the "(" at paren and the ")" at close
    // (SourceDeclaration::Parameters).
    static QByteArray ParameterTypes(std::span<const Token> d, size_t paren, size_t close)
    {
        if (close >= d.size())
            return {};
        if (close == paren + 1)
            return QByteArrayLiteral("-");
        QByteArray list("(");
        if (close == paren + 2 && IsC(d[paren + 1], "void"))
            return list;
        size_t begin = paren + 1;
        int depth = 0;
        for (size_t i = begin; i <= close; ++i) {
            if (i < close) {
                depth += IsOpen(d[i]) ? 1 : IsClose(d[i]) ? -1 : 0;
                if (depth != 0 || d[i] != ',')
                    continue;
            }
            list += ParameterType(d.subspan(begin, i - begin)) + ';';
            begin = i + 1;
        }
        return list;
    }

    // One parameter's type words and "*", "..." for the variable part, "?" where the reader does
    // not know it (a pointer to a routine, an attribute ...).
    static QByteArray ParameterType(std::span<const Token> p)
    {
        if (p.size() == 3 && p[0] == '.' && p[1] == '.' && p[2] == '.')
            return QByteArrayLiteral("...");
        QList<QByteArrayView> words;
        int pointers = 0;
        int brackets = 0;
        for (const Token& t : p) {
            if (t == '(' || (t.Word && t.Text.startsWith("__")))
                return QByteArrayLiteral("?"); // a pointer to a routine, an attribute
            if (t == '[') {
                pointers += brackets++ == 0 ? 1 : 0; // an array is a pointer
            } else if (t == ']') {
                --brackets;
            } else if (brackets == 0 && t == '*') {
                ++pointers;
            } else if (brackets == 0 && IsName(t) && !Contains(CQualifiers(), t.Text)) {
                words << t.Text;
            }
        }
        // The parameter's name is the last word after a type.
        if (words.size() > 1 && !IsCLanguageWord(words.back()) && words[words.size() - 2] != "struct" &&
            words[words.size() - 2] != "union" && words[words.size() - 2] != "enum")
            words.removeLast();
        if (words.isEmpty())
            return QByteArrayLiteral("?");
        QByteArray type;
        for (const QByteArrayView w : words) {
            if (!type.isEmpty())
                type += ' ';
            type += w;
        }
        return type + QByteArray(pointers, '*');
    }

    // The place of the ")" that closes the "(" at `open` among the tokens, or their end.
    static size_t Closing(std::span<const Token> d, size_t open)
    {
        int depth = 0;
        for (size_t i = open; i < d.size(); ++i) {
            depth += IsOpen(d[i]) ? 1 : IsClose(d[i]) ? -1 : 0;
            if (depth == 0)
                return i;
        }
        return d.size();
    }

    // Whether the routine's parameters [paren, close] are a list of names alone and a declaration
    // follows them: the head of an old-style definition, with its first parameter declaration.
    static bool IsOldStyleHead(std::span<const Token> d, size_t paren, size_t close, size_t stop)
    {
        if (close + 1 >= stop || close <= paren + 1 || !IsName(d[close + 1]))
            return false;
        const QByteArrayView type = d[close + 1].Text;
        if (!Contains(CDeclarationWords(), type) && Contains(CWords(), type))
            return false; // "asm(...)", a memory space ...: no declaration
        for (size_t i = paren + 1; i < close; ++i)
            if (!(i % 2 == (paren + 1) % 2 ? IsDeclaredName(d[i]) && !Contains(CWords(), d[i].Text) : d[i] == ','))
                return false;
        return true;
    }

    // The declarator of the statement's tokens [begin, end).
    void Declarator(size_t begin, size_t end, bool first, QByteArray& base, const StatementKind& kind, bool routineBody)
    {
        std::span<const Token> d(m_statement.data() + begin, end - begin);
        // Compiler extensions ("__attribute__((...))", "__declspec(...)") name nothing: where one
        // stands, the declarator is read without it.
        const auto extension = [](const Token& t) { return t.Word && t.Text.startsWith("__"); };
        if (std::any_of(d.begin(), d.end(), extension)) {
            m_declarator.clear();
            for (size_t i = 0; i < d.size(); ++i) {
                if (extension(d[i]) && i + 1 < d.size() && d[i + 1] == '(') {
                    for (int depth = 0; ++i < d.size();) {
                        depth += IsOpen(d[i]) ? 1 : IsClose(d[i]) ? -1 : 0;
                        if (depth == 0)
                            break;
                    }
                    continue;
                }
                m_declarator.push_back(d[i]);
            }
            d = m_declarator;
        }
        // The value, and a pin's "at" clause (sbit X at Y;), are no part of what the declarator
        // names.
        bool hasValue = false;
        size_t stop = d.size();
        int depth = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            depth += IsOpen(d[i]) ? 1 : IsClose(d[i]) ? -1 : 0;
            if (depth == 0 && (d[i] == '=' || (kind.Pin && IsC(d[i], "at") && i > 0 && IsName(d[i - 1])))) {
                hasValue = d[i] == '=';
                stop = i;
                break;
            }
        }
        const bool isTypedef = kind.Typedef;
        // The first "(" outside brackets: a routine's parameters, or "(*name)" of a pointer.
        size_t paren = stop;
        int brackets = 0;
        for (size_t i = 0; i < stop; ++i) {
            brackets += d[i] == '[' ? 1 : d[i] == ']' ? -1 : 0;
            if (brackets == 0 && d[i] == '(') {
                paren = i;
                break;
            }
        }
        if (paren < stop) {
            size_t j = paren + 1;
            int stars = 0;
            while (j < stop && (d[j] == '*' || Contains(CQualifiers(), d[j].Text))) {
                stars += d[j] == '*';
                ++j;
            }
            const size_t close = Closing(d, paren);
            if (stars > 0) {
                // A pointer ("(*name)"), to a routine when parameters follow.
                if (j < stop && IsDeclaredName(d[j])) {
                    const bool routine = close + 1 < stop && d[close + 1] == '(';
                    Declare(d[j], isTypedef ? DeclarationKind::Type : DeclarationKind::Object,
                            {Raw("(*)"), 0, false, SourceDeclaration::kQualifiersUnknown, {}}, isTypedef || hasValue,
                            kind.External, kind.Static, kind.Unsure, routine);
                } else {
                    m_facts.Unsure = true;
                }
                return;
            }
            if (paren > 0 && (IsDeclaredName(d[paren - 1]) || IsWordAsName(d, paren - 1))) {
                // A routine: the name before its parameters. Anything after them but "const" is a
                // construct this reader does not know (old-style parameter declarations ...).
                bool known = true;
                for (size_t i = close + 1; i < stop; ++i)
                    known = known && Contains(CQualifiers(), d[i].Text);
                // An old-style definition ("int f(a, b) int a; char b; { ... }"): what stands up to
                // its body declares its parameters, no name of the file.
                const bool oldStyle = !known && !isTypedef && IsOldStyleHead(d, paren, close, stop);
                if (oldStyle && !routineBody) {
                    m_parameterDeclarations = true;
                    m_oldStyleHead = m_facts.Declarations.size();
                }
                // A routine's result and parameters, which its declarations must agree on.
                TypeOf type;
                if (!isTypedef) {
                    const std::span<const Token> result = d.first(paren - 1);
                    type.Words = TypeWords(result);
                    type.Pointers =
                        int(std::count_if(result.begin(), result.end(), [](const Token& t) { return t == '*'; }));
                    if (known && !oldStyle)
                        type.Parameters = ParameterTypes(d, paren, close);
                    else if (oldStyle) // its parameters, of types the promotions give them
                        type.Parameters = "(" + QByteArray("?;").repeated((close - paren) / 2);
                }
                Declare(d[paren - 1], isTypedef ? DeclarationKind::Type : DeclarationKind::Routine, type,
                        isTypedef || routineBody, kind.External && !isTypedef, kind.Static,
                        kind.Unsure || (!known && !oldStyle), true);
                return;
            }
            // "(" elsewhere (a macro used at file scope, ...): nothing this reader knows.
            m_facts.Unsure = true;
            return;
        }
        // An object or a type: the last name outside brackets (nothing after the name is a word).
        size_t nameAt = stop;
        int pointers = 0;
        bool array = false;
        depth = 0;
        for (size_t i = 0; i < stop; ++i) {
            if (d[i] == '[') {
                ++depth;
                array = true;
            } else if (d[i] == ']') {
                --depth;
            } else if (depth == 0 && d[i] == '*') {
                ++pointers;
            } else if (depth == 0 && IsName(d[i])) {
                nameAt = i;
            }
        }
        // "enum { A, B };", "unsigned int;" declare no name; "TBox while;" names a word of C.
        if (nameAt == stop || (!IsDeclaredName(d[nameAt]) && !IsWordAsName(d, nameAt)))
            return;
        // "struct X" alone names a tag, not an object.
        if (nameAt > 0 && (IsC(d[nameAt - 1], "struct") || IsC(d[nameAt - 1], "union") || IsC(d[nameAt - 1], "enum")))
            return;
        // The base type's const and volatile stand before the first declarator's first "*"; each
        // declarator adds those of its own pointers.
        const std::span<const Token> before = d.first(nameAt);
        if (first) {
            base = TypeWords(before);
            const auto star = std::find_if(before.begin(), before.end(), [](const Token& t) { return t == '*'; });
            m_baseQualifiers = Qualifiers(before.first(size_t(star - before.begin())));
        }
        const quint8 qualifiers = quint8(m_baseQualifiers | Qualifiers(before));
        Declare(d[nameAt], isTypedef ? DeclarationKind::Type : DeclarationKind::Object,
                {base, pointers, array, qualifiers, {}}, isTypedef || hasValue, kind.External, kind.Static,
                kind.Unsure);
    }

    Lexer m_lex;
    SourceFacts& m_facts;
    std::vector<Token> m_statement;
    std::vector<Token> m_declarator; // a declarator without its compiler extensions
    std::vector<Frame> m_frames;
    std::vector<Group> m_groups;
    char m_previous = '\0'; // the token before, when it is one character
    // Statements up to the next body declare an old-style definition's parameters.
    bool m_parameterDeclarations = false;
    size_t m_oldStyleHead = 0;   // the declaration of that definition's head
    quint8 m_baseQualifiers = 0; // of the statement's base type
    // The file's macros as far as read: where each is declared, and those with parameters.
    QHash<QByteArray, size_t> m_macros;
    QHash<QByteArray, FunctionMacro> m_functionMacros;
    // The tokens of a macro's body or of a use's arguments this reader reads, and of a use it
    // puts in place, at most: past them a use is unsure.
    static constexpr size_t kMacroTokens = 4096;
    static constexpr size_t kExpansionTokens = 256;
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

bool IsCQualifier(QByteArrayView word)
{
    return Contains(CQualifiers(), word);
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
    // A name a line splice divides is read whole, as the compiler reads it.
    if (language == LanguageC)
        JoinWordsAcrossSplices(facts.Code);
    // Generated files declare something every few hundred bytes.
    facts.Declarations.reserve(size_t(facts.Code.size() / 256));
    switch (language) {
    case LanguageC: CReader(facts.Code, facts, userLines).Run(); break;
    case LanguagePascal: ReadPascalFacts(facts, userLines); break;
    case LanguageBasic: ReadBasicFacts(facts, userLines); break;
    default: break;
    }
    return facts;
}

} // namespace pw
