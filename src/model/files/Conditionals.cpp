#include "model/files/Conditionals.h"

#include "model/Constants.h"

#include <limits>
#include <utility>

namespace pw {

namespace {

bool IsWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The tokens of a directive's text: words (names and numbers) and operators of one or two
// characters.
class DirectiveTokens {
public:
    explicit DirectiveTokens(QByteArrayView text) : m_text(text) {}

    QByteArrayView Next()
    {
        while (m_at < m_text.size() && IsSpace(m_text[m_at]))
            ++m_at;
        if (m_at >= m_text.size())
            return {};
        const qsizetype start = m_at;
        if (IsWordByte(m_text[m_at])) {
            while (m_at < m_text.size() && IsWordByte(m_text[m_at]))
                ++m_at;
            return m_text.sliced(start, m_at - start);
        }
        static const char* const pairs[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||"};
        for (const char* pair : pairs)
            if (m_text.sliced(m_at).startsWith(QByteArrayView(pair))) {
                m_at += 2;
                return m_text.sliced(start, 2);
            }
        ++m_at;
        return m_text.sliced(start, 1);
    }
    QByteArrayView Peek() const
    {
        DirectiveTokens copy = *this;
        return copy.Next();
    }
    // The text after the tokens read so far.
    QByteArrayView Rest() const { return m_text.sliced(m_at); }
    // The character right after the tokens read so far.
    char After() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

bool IsName(QByteArrayView word)
{
    return !word.isEmpty() && IsWordByte(word.front()) && !(word.front() >= '0' && word.front() <= '9');
}

// A number of a C "#if": decimal, octal, hexadecimal or binary, with its suffixes.
bool ReadNumber(QByteArrayView word, qint64& value)
{
    while (!word.isEmpty() && (word.back() == 'u' || word.back() == 'U' || word.back() == 'l' || word.back() == 'L'))
        word.chop(1);
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word = word.sliced(2);
    } else if (word.size() > 2 && word[0] == '0' && (word[1] == 'b' || word[1] == 'B')) {
        base = 2;
        word = word.sliced(2);
    } else if (word.size() > 1 && word[0] == '0') {
        base = 8;
        word = word.sliced(1);
    }
    if (word.isEmpty())
        return false;
    quint64 v = 0;
    for (const char c : word) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : 99;
        if (digit >= base || v > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return false;
        v = v * quint64(base) + quint64(digit);
    }
    value = qint64(v);
    return true;
}

// A value of a C "#if" expression: a number, or one the file does not decide.
struct Number {
    bool Known = false;
    qint64 Value = 0;
};

Number Known(qint64 v)
{
    return {true, v};
}

// The expression of a C "#if" line, read by precedence climbing. Identifiers ask the file's
// macros (through the callbacks); anything this reader does not take makes the value unknown.
template <typename DefinedOf, typename MacroOf>
class ExpressionReader {
public:
    ExpressionReader(QByteArrayView text, DefinedOf defined, MacroOf macro)
        : m_tokens(text), m_defined(defined), m_macro(macro)
    {
        m_next = m_tokens.Next();
    }

    Number Whole()
    {
        const Number value = Conditional();
        return m_failed || !m_next.isEmpty() ? Number() : value;
    }

private:
    QByteArrayView Take()
    {
        const QByteArrayView t = m_next;
        m_next = m_tokens.Next();
        return t;
    }
    bool Is(const char* op) const { return m_next == QByteArrayView(op); }

    Number Conditional()
    {
        const Number condition = Binary(1);
        if (!Is("?"))
            return condition;
        Take();
        const Number yes = Conditional();
        if (!Is(":")) {
            m_failed = true;
            return {};
        }
        Take();
        const Number no = Conditional();
        if (condition.Known)
            return condition.Value ? yes : no;
        return yes.Known && no.Known && yes.Value == no.Value ? yes : Number();
    }

    static int Precedence(QByteArrayView op)
    {
        static const struct {
            const char* op;
            int level;
        } levels[] = {{"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7},  {">", 7},
                      {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
        for (const auto& l : levels)
            if (op == QByteArrayView(l.op))
                return l.level;
        return 0;
    }

    Number Binary(int level)
    {
        Number left = Unary();
        for (;;) {
            const int precedence = Precedence(m_next);
            if (precedence == 0 || precedence < level)
                return left;
            const QByteArrayView op = Take();
            const Number right = Binary(precedence + 1);
            left = Apply(op, left, right);
        }
    }

    static Number Apply(QByteArrayView op, Number a, Number b)
    {
        // "0 && x" and "1 || x" are decided whatever x is; the order does not matter, as nothing in
        // a directive has side effects.
        if (op == "&&") {
            if ((a.Known && !a.Value) || (b.Known && !b.Value))
                return Known(0);
            return a.Known && b.Known ? Known(1) : Number();
        }
        if (op == "||") {
            if ((a.Known && a.Value) || (b.Known && b.Value))
                return Known(1);
            return a.Known && b.Known ? Known(0) : Number();
        }
        if (!a.Known || !b.Known)
            return {};
        const qint64 x = a.Value, y = b.Value;
        const auto wrap = [](quint64 v) { return Known(qint64(v)); };
        switch (op.size() == 1 ? op[0] : op[0] * 256 + op[1]) {
        case '|': return Known(x | y);
        case '^': return Known(x ^ y);
        case '&': return Known(x & y);
        case '=' * 256 + '=': return Known(x == y);
        case '!' * 256 + '=': return Known(x != y);
        case '<': return Known(x < y);
        case '>': return Known(x > y);
        case '<' * 256 + '=': return Known(x <= y);
        case '>' * 256 + '=': return Known(x >= y);
        case '<' * 256 + '<': return y < 0 || y > 63 ? Number() : wrap(quint64(x) << y);
        case '>' * 256 + '>': return y < 0 || y > 63 ? Number() : Known(x >> y);
        case '+': return wrap(quint64(x) + quint64(y));
        case '-': return wrap(quint64(x) - quint64(y));
        case '*': return wrap(quint64(x) * quint64(y));
        case '/': return y == 0 || (x == std::numeric_limits<qint64>::min() && y == -1) ? Number() : Known(x / y);
        case '%': return y == 0 || (x == std::numeric_limits<qint64>::min() && y == -1) ? Number() : Known(x % y);
        default: return {};
        }
    }

    Number Unary()
    {
        if (Is("!") || Is("~") || Is("-") || Is("+")) {
            const char op = Take().front();
            const Number v = Unary();
            if (!v.Known)
                return v;
            return op == '!'   ? Known(!v.Value)
                   : op == '~' ? Known(~v.Value)
                   : op == '-' ? Known(qint64(0 - quint64(v.Value))) // wraps as the preprocessor's does
                               : v;
        }
        return Primary();
    }

    Number Primary()
    {
        const QByteArrayView t = Take();
        if (t == "(") {
            const Number v = Conditional();
            if (!Is(")"))
                m_failed = true;
            else
                Take();
            return v;
        }
        if (t == "defined") {
            const bool parenthesised = Is("(");
            if (parenthesised)
                Take();
            const QByteArrayView name = Take();
            if (!IsName(name) || (parenthesised && !Is(")"))) {
                m_failed = true;
                return {};
            }
            if (parenthesised)
                Take();
            const Conditionals::Value v = m_defined(name);
            return v == Conditionals::Value::Unknown ? Number() : Known(v == Conditionals::Value::True);
        }
        if (IsName(t)) {
            // A macro called with arguments is beyond this reader.
            return Is("(") ? Number() : m_macro(t);
        }
        qint64 value = 0;
        if (!t.isEmpty() && IsWordByte(t.front()) && ReadNumber(t, value))
            return Known(value);
        m_failed = true;
        return {};
    }

    DirectiveTokens m_tokens;
    DefinedOf m_defined;
    MacroOf m_macro;
    QByteArrayView m_next;
    bool m_failed = false;
};

CodeState Combined(CodeState outer, CodeState branch)
{
    if (outer == CodeState::Skipped || branch == CodeState::Skipped)
        return CodeState::Skipped;
    return outer == CodeState::Unsure || branch == CodeState::Unsure ? CodeState::Unsure : CodeState::Read;
}

bool Same(QByteArrayView word, const char* name, bool anyCase)
{
    return word.compare(QByteArrayView(name), anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

QByteArray Conditionals::Key(QByteArrayView name) const
{
    // Pascal and Basic compare their symbols without regard to case, as their names.
    return m_language == LanguageC ? name.toByteArray() : name.toByteArray().toLower();
}

Conditionals::Value Conditionals::Defined(QByteArrayView name) const
{
    const auto it = m_macros.constFind(Key(name));
    if (it == m_macros.cend())
        return Value::Unknown;
    return it->Defined ? Value::True : Value::False;
}

Conditionals::Value Conditionals::Evaluate(QByteArrayView expression) const
{
    // A macro's value is needed as a number (#define LEVEL 2 ... #if LEVEL > 1): the reader of a
    // body is the reader of the expression, one level down; self-reference and deep chains are
    // left undecided.
    struct Reader {
        const Conditionals* self;
        int depth;
        Number operator()(QByteArrayView text) const
        {
            const auto definedOf = [this](QByteArrayView name) { return self->Defined(name); };
            const auto macroOf = [this](QByteArrayView name) -> Number {
                const auto it = self->m_macros.constFind(self->Key(name));
                if (it == self->m_macros.cend())
                    return {}; // the compiler's command line or a header may define it
                if (!it->Defined)
                    return Known(0); // an identifier that is no macro counts 0
                if (it->FunctionLike || depth >= 8)
                    return {};
                return Reader{self, depth + 1}(it->Body);
            };
            return ExpressionReader<decltype(definedOf), decltype(macroOf)>(text, definedOf, macroOf).Whole();
        }
    };
    const Number n = Reader{this, 0}(expression);
    if (!n.Known)
        return Value::Unknown;
    return n.Value ? Value::True : Value::False;
}

void Conditionals::SetBranch(Group& group, CodeState branch)
{
    group.State = Combined(group.Outer, branch);
    m_metUnsure = m_metUnsure || group.State == CodeState::Unsure;
}

void Conditionals::Open(Value condition)
{
    const CodeState outer = State();
    Group group{outer, Taken::Yes, CodeState::Skipped};
    if (outer != CodeState::Skipped) {
        group.Before = condition == Value::True ? Taken::Yes : condition == Value::False ? Taken::No : Taken::Maybe;
        SetBranch(group, condition == Value::True    ? CodeState::Read
                         : condition == Value::False ? CodeState::Skipped
                                                     : CodeState::Unsure);
    }
    m_groups.push_back(group);
}

void Conditionals::Branch(Value condition)
{
    if (m_groups.empty())
        return; // an "#else" without its "#if": the compiler says so
    Group& group = m_groups.back();
    if (group.Outer == CodeState::Skipped)
        return;
    if (group.Before == Taken::Yes || condition == Value::False) {
        SetBranch(group, CodeState::Skipped);
        return;
    }
    // Read only when no branch before can have been taken and this one certainly is.
    const bool certain = group.Before == Taken::No && condition == Value::True;
    SetBranch(group, certain ? CodeState::Read : CodeState::Unsure);
    if (condition == Value::True)
        group.Before = Taken::Yes;
    else
        group.Before = Taken::Maybe;
}

Conditionals::Kind Conditionals::Directive(QByteArrayView text)
{
    const bool anyCase = m_language != LanguageC;
    DirectiveTokens tokens(text);
    const QByteArrayView word = tokens.Next();
    const auto is = [&](const char* name) { return Same(word, name, anyCase); };
    const QByteArray guard = std::exchange(m_guard, QByteArray());
    const auto symbol = [&]() -> QByteArrayView {
        const QByteArrayView name = tokens.Next();
        return IsName(name) ? name : QByteArrayView();
    };
    if (is("ifdef") || is("ifndef")) {
        const QByteArrayView name = symbol();
        Value v = name.isEmpty() ? Value::Unknown : Defined(name);
        if (is("ifndef") && v != Value::Unknown)
            v = v == Value::True ? Value::False : Value::True;
        Open(v);
        if (is("ifndef") && v == Value::Unknown && !name.isEmpty())
            m_guard = Key(name);
        return Kind::If;
    }
    if (is("if")) {
        Open(m_language == LanguageC ? Evaluate(tokens.Rest()) : Value::Unknown);
        return Kind::If;
    }
    if (is("elif") || (anyCase && is("elseif"))) {
        // The condition counts only where no branch before is taken.
        const bool needed =
            !m_groups.empty() && m_groups.back().Outer != CodeState::Skipped && m_groups.back().Before != Taken::Yes;
        Branch(needed && m_language == LanguageC ? Evaluate(tokens.Rest()) : Value::Unknown);
        return Kind::Else;
    }
    if (is("else")) {
        Branch(Value::True);
        return Kind::Else;
    }
    if (is("endif") || (anyCase && is("ifend"))) {
        if (!m_groups.empty())
            m_groups.pop_back();
        return Kind::Endif;
    }
    if (anyCase && is("ifopt")) {
        Open(Value::Unknown);
        return Kind::If;
    }
    if (is("define") || is("undef")) {
        const QByteArrayView name = symbol();
        if (name.isEmpty())
            return Kind::Other;
        const bool define = is("define");
        const QByteArray key = Key(name);
        if (define && !guard.isEmpty() && guard == key && !m_groups.empty() && m_groups.back().Before == Taken::Maybe) {
            // "#ifndef X" and at once "#define X": an include guard, read the first time through.
            Group& group = m_groups.back();
            SetBranch(group, CodeState::Read);
            group.Before = Taken::Yes;
        }
        switch (State()) {
        case CodeState::Read: {
            Macro macro;
            macro.Defined = define;
            if (define) {
                macro.FunctionLike = m_language == LanguageC && tokens.After() == '(';
                macro.Body = tokens.Rest().trimmed().toByteArray();
            }
            m_macros.insert(key, macro);
            break;
        }
        case CodeState::Unsure: m_macros.remove(key); break; // defined or not, as the condition goes
        case CodeState::Skipped: break;
        }
        return define ? Kind::Define : Kind::Undef;
    }
    return Kind::Other;
}

} // namespace pw
