#include "model/files/Conditionals.h"

#include "model/Constants.h"
#include "model/files/SourceScanner.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace pw {

namespace {

bool IsWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The text with its line splices joined: a directive read whole, as the compiler joins its lines
// before it reads a name of it. The text itself where it holds no splice; else the joined text,
// kept in storage.
QByteArrayView Joined(QByteArrayView text, QByteArray& storage)
{
    if (!text.contains('\\'))
        return text;
    QByteArray& joined = storage;
    joined.clear();
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype end = CSpliceEnd(text, i); end >= 0) {
            i = end;
            continue;
        }
        joined += text[i++];
    }
    return joined;
}

// The tokens of a directive's text: names, numbers (C's preprocessing numbers: "1.5e+3" is one),
// character and string literals, and operators of one or two characters.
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
        const char c = m_text[m_at];
        if (IsDigit(c) || (c == '.' && m_at + 1 < m_text.size() && IsDigit(m_text[m_at + 1]))) {
            ++m_at;
            while (m_at < m_text.size()) {
                const char d = m_text[m_at];
                const char e = m_text[m_at - 1] | 0x20;
                if (IsWordByte(d) || d == '.' || ((d == '+' || d == '-') && (e == 'e' || e == 'p')))
                    ++m_at;
                else
                    break;
            }
            return m_text.sliced(start, m_at - start);
        }
        if (IsWordByte(c)) {
            while (m_at < m_text.size() && IsWordByte(m_text[m_at]))
                ++m_at;
            const QByteArrayView word = m_text.sliced(start, m_at - start);
            // L'a', u'a', U'a', u8'a': a literal with its prefix.
            if (m_at < m_text.size() && (m_text[m_at] == '\'' || m_text[m_at] == '"') &&
                (word == "L" || word == "u" || word == "U" || word == "u8"))
                Literal();
            return m_text.sliced(start, m_at - start);
        }
        if (c == '\'' || c == '"') {
            Literal();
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
    // The text after the tokens read so far.
    QByteArrayView Rest() const { return m_text.sliced(m_at); }
    // The character right after the tokens read so far.
    char After() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

private:
    // A literal from its quote on: up to the closing quote, a backslash escaping the next
    // character; an unclosed one takes the rest of the text.
    void Literal()
    {
        const char quote = m_text[m_at++];
        while (m_at < m_text.size() && m_text[m_at] != quote)
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        m_at = std::min(m_at + 1, m_text.size());
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

bool IsName(QByteArrayView word)
{
    if (word.isEmpty() || IsDigit(word.front()))
        return false;
    for (const char c : word)
        if (!IsWordByte(c))
            return false;
    return true;
}

// ----- Values of a C "#if" -------------------------------------------------------------------------
// The preprocessor computes in intmax_t and uintmax_t (64 bits for every compiler in view); a value
// is of one of them, or of either when it comes from what the file does not decide (a macro it does
// not define may stand for "1u"). A value the file does not decide keeps the type it has where the
// type is known: "X ? 1 : -1u" is unsigned whatever X is.
enum class Sign : quint8 { Signed, Unsigned, Either };

struct Number {
    bool Known = false;
    Sign Of = Sign::Signed;
    quint64 Bits = 0;

    qint64 AsSigned() const { return qint64(Bits); }
};

Number Known(quint64 bits, Sign of = Sign::Signed)
{
    return {true, of, bits};
}

Number Unknown(Sign of = Sign::Either)
{
    return {false, of, 0};
}

Number Truth(bool v)
{
    return Known(v ? 1 : 0);
}

// The type two operands share after C's usual arithmetic conversions: unsigned when either is.
Sign Common(Sign a, Sign b)
{
    if (a == Sign::Unsigned || b == Sign::Unsigned)
        return Sign::Unsigned;
    return a == Sign::Either || b == Sign::Either ? Sign::Either : Sign::Signed;
}

bool IsTrue(const Number& n)
{
    return n.Bits != 0;
}

enum class Op : quint8 {
    // binary, by their precedence (higher binds closer)
    Or,
    And,
    BitOr,
    BitXor,
    BitAnd,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    ShiftLeft,
    ShiftRight,
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    // unary, and the marks of the operator stack
    Plus,
    Minus,
    Complement,
    Not,
    Paren,
    Question,
    Colon
};

int Precedence(Op op)
{
    static constexpr std::array<int, 25> levels = {2,  3,  4,  5,  6,  7,  7,  8,  8,  8, 8, 9, 9,
                                                   10, 10, 11, 11, 11, 12, 12, 12, 12, 0, 1, 1};
    return levels[size_t(op)];
}

bool IsUnary(Op op)
{
    return op >= Op::Plus && op <= Op::Not;
}

// The binary operator a token stands for.
bool BinaryOp(QByteArrayView t, Op& op)
{
    static const struct {
        const char* text;
        Op op;
    } ops[] = {{"||", Op::Or},         {"&&", Op::And},       {"|", Op::BitOr},         {"^", Op::BitXor},
               {"&", Op::BitAnd},      {"==", Op::Equal},     {"!=", Op::NotEqual},     {"<", Op::Less},
               {">", Op::Greater},     {"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<<", Op::ShiftLeft},
               {">>", Op::ShiftRight}, {"+", Op::Add},        {"-", Op::Subtract},      {"*", Op::Multiply},
               {"/", Op::Divide},      {"%", Op::Remainder}};
    for (const auto& o : ops)
        if (t == QByteArrayView(o.text)) {
            op = o.op;
            return true;
        }
    return false;
}

// A binary operator on operands of a definite type (either of them may be undecided).
Number ApplyDefinite(Op op, Number a, Number b)
{
    if (op == Op::And) {
        // "0 && x" and "x && 0" are decided whatever x is: nothing in a directive has side effects,
        // and what stands on the side the compiler does not evaluate (a division by zero) is no
        // fault of it.
        if ((a.Known && !IsTrue(a)) || (b.Known && !IsTrue(b)))
            return Truth(false);
        return a.Known && b.Known ? Truth(true) : Unknown(Sign::Signed);
    }
    if (op == Op::Or) {
        if ((a.Known && IsTrue(a)) || (b.Known && IsTrue(b)))
            return Truth(true);
        return a.Known && b.Known ? Truth(false) : Unknown(Sign::Signed);
    }
    const bool shift = op == Op::ShiftLeft || op == Op::ShiftRight;
    // A shift has the type of its left operand; every other operator the operands' common type.
    const Sign type = shift ? a.Of : Common(a.Of, b.Of);
    const bool comparison = op >= Op::Equal && op <= Op::GreaterEqual;
    if (!a.Known || !b.Known)
        return Unknown(comparison ? Sign::Signed : type);
    const bool isUnsigned = type == Sign::Unsigned;
    const quint64 x = a.Bits, y = b.Bits;
    const qint64 sx = a.AsSigned(), sy = b.AsSigned();
    const auto less = [&](bool orEqual) {
        return isUnsigned ? (orEqual ? x <= y : x < y) : (orEqual ? sx <= sy : sx < sy);
    };
    qint64 r = 0;
    switch (op) {
    case Op::BitOr: return Known(x | y, type);
    case Op::BitXor: return Known(x ^ y, type);
    case Op::BitAnd: return Known(x & y, type);
    case Op::Equal: return Truth(x == y);
    case Op::NotEqual: return Truth(x != y);
    case Op::Less: return Truth(less(false));
    case Op::LessEqual: return Truth(less(true));
    case Op::Greater: return Truth(!less(true));
    case Op::GreaterEqual: return Truth(!less(false));
    case Op::ShiftLeft:
    case Op::ShiftRight: {
        // A count below zero or of the width or more, and a signed value shifted out of its range,
        // are left to the compiler.
        if ((b.Of == Sign::Signed && sy < 0) || y >= 64)
            return Unknown(type);
        if (op == Op::ShiftRight)
            return Known(isUnsigned ? x >> y : quint64(sx >> y), type);
        if (!isUnsigned && (sx < 0 || (y > 0 && (x >> (63 - y)) != 0)))
            return Unknown(type);
        return Known(x << y, type);
    }
    case Op::Add:
        if (isUnsigned)
            return Known(x + y, type);
        return __builtin_add_overflow(sx, sy, &r) ? Unknown(type) : Known(quint64(r), type);
    case Op::Subtract:
        if (isUnsigned)
            return Known(x - y, type);
        return __builtin_sub_overflow(sx, sy, &r) ? Unknown(type) : Known(quint64(r), type);
    case Op::Multiply:
        if (isUnsigned)
            return Known(x * y, type);
        return __builtin_mul_overflow(sx, sy, &r) ? Unknown(type) : Known(quint64(r), type);
    case Op::Divide:
    case Op::Remainder:
        if (y == 0 || (!isUnsigned && sx == std::numeric_limits<qint64>::min() && sy == -1))
            return Unknown(type);
        if (isUnsigned)
            return Known(op == Op::Divide ? x / y : x % y, type);
        return Known(quint64(op == Op::Divide ? sx / sy : sx % sy), type);
    default: return Unknown(type);
    }
}

Number UnaryDefinite(Op op, Number v)
{
    if (op == Op::Not)
        return v.Known ? Truth(!IsTrue(v)) : Unknown(Sign::Signed);
    if (!v.Known)
        return v;
    switch (op) {
    case Op::Minus:
        if (v.Of == Sign::Signed && v.AsSigned() == std::numeric_limits<qint64>::min())
            return Unknown(v.Of);
        return Known(0 - v.Bits, v.Of);
    case Op::Complement: return Known(~v.Bits, v.Of);
    default: return v;
    }
}

// An operation on operands of which some may be of either type: decided when both readings give
// the same value.
template <typename Apply>
Number Either(Number a, Number b, Apply apply)
{
    if (a.Of != Sign::Either && b.Of != Sign::Either)
        return apply(a, b);
    Number result;
    bool first = true;
    for (const Sign sa : {Sign::Signed, Sign::Unsigned}) {
        for (const Sign sb : {Sign::Signed, Sign::Unsigned}) {
            Number x = a, y = b;
            if (x.Of == Sign::Either)
                x.Of = sa;
            if (y.Of == Sign::Either)
                y.Of = sb;
            const Number r = apply(x, y);
            if (first) {
                result = r;
                first = false;
            } else {
                if (r.Of != result.Of)
                    result.Of = Sign::Either;
                if (r.Known != result.Known || r.Bits != result.Bits)
                    result.Known = false;
            }
            if (b.Of != Sign::Either)
                break;
        }
        if (a.Of != Sign::Either)
            break;
    }
    if (!result.Known)
        result.Bits = 0;
    return result;
}

Number Apply(Op op, Number a, Number b)
{
    return Either(a, b, [op](Number x, Number y) { return ApplyDefinite(op, x, y); });
}

Number ApplyUnary(Op op, Number v)
{
    return Either(v, Known(0), [op](Number x, Number) { return UnaryDefinite(op, x); });
}

// "c ? a : b": of the type a and b share, whichever the condition takes.
Number Choose(Number c, Number a, Number b)
{
    const Sign type = Common(a.Of, b.Of);
    if (c.Known) {
        Number chosen = IsTrue(c) ? a : b;
        chosen.Of = type;
        return chosen;
    }
    Number both = a.Known && b.Known && a.Bits == b.Bits ? a : Unknown();
    both.Of = type;
    return both;
}

// An integer constant of a "#if": decimal, octal, hexadecimal or binary, with its suffixes (u, l,
// ll in either order and case). False for what is no integer constant (a floating one, a digit
// out of its base, a value beyond 64 bits): the compiler refuses the line.
bool ReadNumber(QByteArrayView word, Number& value)
{
    bool isUnsigned = false;
    int longs = 0;
    while (!word.isEmpty()) {
        const char c = word.back();
        if ((c | 0x20) == 'u' && !isUnsigned) {
            isUnsigned = true;
            word.chop(1);
        } else if ((c | 0x20) == 'l' && longs == 0) {
            const bool twice = word.size() >= 2 && word[word.size() - 2] == c;
            longs = twice ? 2 : 1;
            word.chop(longs);
        } else {
            break;
        }
    }
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] | 0x20) == 'x') {
        base = 16;
        word = word.sliced(2);
    } else if (word.size() > 2 && word[0] == '0' && (word[1] | 0x20) == 'b') {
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
        const int digit = IsDigit(c) ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : 99;
        if (digit >= base || v > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return false;
        v = v * quint64(base) + quint64(digit);
    }
    // A constant beyond intmax_t is of uintmax_t, as gcc takes it.
    const bool beyond = v > quint64(std::numeric_limits<qint64>::max());
    value = Known(v, isUnsigned || beyond ? Sign::Unsigned : Sign::Signed);
    return true;
}

// A character constant ('a', '\n', '\x41', '\101'): an int of the character's code. What depends
// on the compiler is undecided: a code above 127 (char is signed for some and unsigned for
// others), several characters in one constant, a prefix (L'a' ...), an escape of gcc's own.
// False for what is no character constant.
bool ReadCharacter(QByteArrayView t, Number& value)
{
    if (t.size() < 3 || t.back() != '\'')
        return false;
    if (t.front() != '\'') {
        value = Unknown(Sign::Either);
        return true;
    }
    const QByteArrayView body = t.sliced(1, t.size() - 2);
    quint64 code = 0;
    qsizetype used = 1;
    if (body.front() != '\\') {
        code = uchar(body.front());
    } else if (body.size() < 2) {
        return false;
    } else {
        static const char simple[] = "n\nt\tv\vb\br\rf\fa\a\\\\''\"\"??";
        const char e = body[1];
        used = 2;
        bool found = false;
        for (size_t i = 0; i + 1 < sizeof simple; i += 2)
            if (simple[i] == e) {
                code = uchar(simple[i + 1]);
                found = true;
            }
        if (found) {
        } else if (e >= '0' && e <= '7') {
            for (used = 1; used < 4 && used < body.size() && body[used] >= '0' && body[used] <= '7'; ++used)
                code = code * 8 + quint64(body[used] - '0');
        } else if (e == 'x') {
            for (; used < body.size(); ++used) {
                const char c = body[used] | 0x20;
                const int digit = IsDigit(body[used]) ? body[used] - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                if (digit < 0)
                    break;
                code = std::min<quint64>(code * 16 + quint64(digit), 0x10000);
            }
            if (used == 2)
                return false;
        } else {
            value = Unknown(Sign::Signed);
            return true;
        }
    }
    value = used == body.size() && code < 0x80 ? Known(code) : Unknown(Sign::Signed);
    return true;
}

// What a name of a "#if" stands for in the file.
struct MacroView {
    enum Kind : quint8 { NotDecided, Undefined, Object, Function } Of = NotDecided;
    QByteArrayView Body;
};

// The tokens of a "#if" expression with the object-like macros the file defines replaced by their
// bodies, as the preprocessor does: a macro is not replaced again inside its own replacement (its
// name then counts as a name of no macro), replacements nest at most kMaxDepth deep and give at
// most kMaxTokens tokens (past either, the value is left undecided).
template <typename MacroOf>
class ExpandedTokens {
public:
    static constexpr size_t kMaxDepth = 256;
    static constexpr qsizetype kMaxTokens = 1 << 20;

    ExpandedTokens(QByteArrayView text, MacroOf macroOf) : m_macroOf(macroOf)
    {
        m_contexts.emplace_back(text, QByteArrayView());
    }

    struct Token {
        QByteArrayView Text;
        bool FromMacro = false;
        MacroView::Kind Macro = MacroView::NotDecided; // of a name that is not replaced
    };

    // The next token, macros replaced when expand; an empty text at the end. Sets Overflowed past
    // the bounds.
    Token Next(bool expand = true)
    {
        for (;;) {
            while (m_contexts.size() > 1 && Peek().isEmpty())
                m_contexts.pop_back();
            Context& top = m_contexts.back();
            const QByteArrayView text = Take(top);
            Token t{text, m_contexts.size() > 1};
            if (t.FromMacro && ++m_produced > kMaxTokens) {
                Overflowed = true;
                return {};
            }
            if (!IsName(text) || text == "defined")
                return t;
            const MacroView macro = m_macroOf(text);
            t.Macro = macro.Of;
            if (!expand || macro.Of != MacroView::Object || Active(text))
                return t;
            if (m_contexts.size() > kMaxDepth) {
                Overflowed = true;
                return {};
            }
            m_contexts.emplace_back(macro.Body, text);
        }
    }

    bool Overflowed = false;

private:
    struct Context {
        explicit Context(QByteArrayView text, QByteArrayView name) : Tokens(text), Name(name) {}
        DirectiveTokens Tokens;
        QByteArrayView Name; // the macro replaced, empty for the line itself
        QByteArrayView Pending;
    };

    QByteArrayView Take(Context& c)
    {
        if (!c.Pending.isEmpty())
            return std::exchange(c.Pending, QByteArrayView());
        return c.Tokens.Next();
    }
    QByteArrayView Peek()
    {
        Context& c = m_contexts.back();
        if (c.Pending.isEmpty())
            c.Pending = c.Tokens.Next();
        return c.Pending;
    }
    bool Active(QByteArrayView name) const
    {
        for (const Context& c : m_contexts)
            if (c.Name == name)
                return true;
        return false;
    }

    MacroOf m_macroOf;
    std::vector<Context> m_contexts;
    qsizetype m_produced = 0;
};

// The expression of a C "#if" line, read with a stack of its own operators and values instead of
// one call per parenthesis or operator, so that no depth of nesting exhausts the program's stack.
template <typename DefinedOf, typename MacroOf>
class ExpressionReader {
public:
    ExpressionReader(QByteArrayView text, DefinedOf definedOf, MacroOf macroOf)
        : m_tokens(text, macroOf), m_defined(definedOf)
    {
    }

    Number Whole()
    {
        bool operand = true; // an operand comes next, else an operator
        for (;;) {
            const auto t = m_tokens.Next();
            if (m_tokens.Overflowed)
                return Unknown();
            if (t.Text.isEmpty())
                break;
            const bool ok = operand ? Operand(t, operand) : Operator(t.Text, operand);
            if (!ok)
                return Unknown();
        }
        if (operand || !ReduceWhile([](Op) { return true; }) || m_values.size() != 1)
            return Unknown();
        return m_values.back();
    }

private:
    using Token = typename ExpandedTokens<MacroOf>::Token;

    bool Operand(const Token& t, bool& operand)
    {
        const QByteArrayView text = t.Text;
        if (text == "(" || text == "+" || text == "-" || text == "~" || text == "!") {
            m_ops.push_back(text == "("   ? Op::Paren
                            : text == "+" ? Op::Plus
                            : text == "-" ? Op::Minus
                            : text == "~" ? Op::Complement
                                          : Op::Not);
            return true;
        }
        operand = false;
        if (text == "defined") {
            // "defined" that a macro's replacement brings is left to the compiler.
            if (t.FromMacro)
                return false;
            QByteArrayView name = m_tokens.Next(false).Text;
            const bool parenthesised = name == "(";
            if (parenthesised)
                name = m_tokens.Next(false).Text;
            if (!IsName(name) || (parenthesised && m_tokens.Next(false).Text != ")"))
                return false;
            const Conditionals::Value v = m_defined(name);
            m_values.push_back(v == Conditionals::Value::Unknown ? Unknown(Sign::Signed)
                                                                 : Truth(v == Conditionals::Value::True));
            return true;
        }
        Number value;
        if (IsName(text)) {
            switch (t.Macro) {
            case MacroView::NotDecided: value = Unknown(); break; // a header or the command line may define it
            case MacroView::Function: return false;               // a macro called with arguments is beyond this reader
            default: value = Known(0);                            // a name of no macro counts 0
            }
        } else if (!(IsDigit(text.front()) || text.front() == '.' ? ReadNumber(text, value)
                                                                  : ReadCharacter(text, value))) {
            return false;
        }
        m_values.push_back(value);
        return true;
    }

    bool Operator(QByteArrayView text, bool& operand)
    {
        operand = true;
        if (text == ")") {
            operand = false;
            if (!ReduceWhile([](Op top) { return top != Op::Paren; }) || m_ops.empty())
                return false;
            m_ops.pop_back();
            return true;
        }
        if (text == "?") {
            // Right to left: "a ? b : c ? d : e" leaves an open "? :" for the one that follows.
            if (!ReduceWhile([](Op top) { return Precedence(top) > 1; }))
                return false;
            m_ops.push_back(Op::Question);
            return true;
        }
        if (text == ":") {
            if (!ReduceWhile([](Op top) { return top != Op::Question && top != Op::Paren; }) || m_ops.empty() ||
                m_ops.back() != Op::Question)
                return false;
            m_ops.back() = Op::Colon;
            return true;
        }
        Op op;
        if (!BinaryOp(text, op))
            return false;
        const int precedence = Precedence(op);
        if (!ReduceWhile([precedence](Op top) { return Precedence(top) >= precedence; }))
            return false;
        m_ops.push_back(op);
        return true;
    }

    // Applies the operators on top of the stack while the condition holds of the top one.
    template <typename While>
    bool ReduceWhile(While condition)
    {
        while (!m_ops.empty() && condition(m_ops.back())) {
            const Op op = m_ops.back();
            if (op == Op::Paren || op == Op::Question)
                return false; // not closed
            m_ops.pop_back();
            const size_t operands = op == Op::Colon ? 3 : IsUnary(op) ? 1 : 2;
            if (m_values.size() < operands)
                return false;
            const auto at = m_values.end() - std::ptrdiff_t(operands);
            const Number result = op == Op::Colon ? Choose(at[0], at[1], at[2])
                                  : IsUnary(op)   ? ApplyUnary(op, at[0])
                                                  : Apply(op, at[0], at[1]);
            m_values.erase(at, m_values.end());
            m_values.push_back(result);
        }
        return true;
    }

    ExpandedTokens<MacroOf> m_tokens;
    DefinedOf m_defined;
    std::vector<Op> m_ops;
    std::vector<Number> m_values;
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
    QByteArray storage;
    const QByteArrayView joined = Joined(expression, storage);
    const auto definedOf = [this](QByteArrayView name) { return Defined(name); };
    const auto macroOf = [this](QByteArrayView name) -> MacroView {
        const auto it = m_macros.constFind(Key(name));
        if (it == m_macros.cend())
            return {}; // the compiler's command line or a header may define it
        if (!it->Defined)
            return {MacroView::Undefined, {}};
        return {it->FunctionLike ? MacroView::Function : MacroView::Object, it->Body};
    };
    const Number n = ExpressionReader<decltype(definedOf), decltype(macroOf)>(joined, definedOf, macroOf).Whole();
    if (!n.Known)
        return Value::Unknown;
    return IsTrue(n) ? Value::True : Value::False;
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
    QByteArray storage;
    DirectiveTokens tokens(m_language == LanguageC ? Joined(text, storage) : text);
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
