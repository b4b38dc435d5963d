#pragma once
// Everyday C for the user-code block and the event handler section of an events-code file, made
// from a seed: declarations with and without tags, typedefs, pointers to routines, bit-fields,
// arrays and initialisers (designated ones too), macros over several lines, conditional
// compilation, comments of both kinds with line splices, static helpers, prototypes of the
// library's routines, globals named like the dialects' words, and now and then a clash with a
// name the project or the generator gives, or with another global of the user's. The event
// routine stands where the compiler reads it, or only where it does not (inside "#if 0", a
// comment, or a line a "//" comment swallows), and the case says which.
//
// Families of less common shapes come on top, each behind its own switch (kShapeFamilies):
// routine headers laid out in other styles, line splices inside names, "#if" arithmetic, conditions
// the file does not decide, the program's names declared with other types, and code that holds
// nothing doubtful though a reader by lines may take it so. With every family off a seed gives the
// case it gave before the families came.
//
// The case knows what the grammar put in that no reader of the file can be sure of: a condition on
// a macro the file never defines (the target's compiler or its command line may define it), or a
// name only some target compilers take as their own (the host compiler cannot judge it).
//
// The same seed gives the same text on every machine: the dice are our own (the standard
// distributions differ between libraries).
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace pw::test {

class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() // splitmix64
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T>
    T Pick(std::initializer_list<T> items)
    {
        return items.begin()[Below(int(items.size()))];
    }

private:
    std::uint64_t m_state;
};

// The families of shapes beyond everyday C. A family is on by default once the reader agrees with
// the compiler on it; PW_PROPERTY_SHAPES turns families on and off for a run (ShapesFromText).
// The last switch is no family of shapes but a judgement: a warning on a program the host builds,
// with nothing doubtful in it, is a disagreement.
enum class Shape : int { Layouts, Splices, Arithmetic, Undecided, Types, Quiet, Warnings };
struct ShapeFamily {
    Shape Id;
    const char* Name;
    const char* What;
    bool ByDefault;
};
inline constexpr ShapeFamily kShapeFamilies[] = {
    {Shape::Layouts, "layouts",
     "routine headers over several lines, attributes, storage classes, several routines on a line", true},
    {Shape::Splices, "splices", "line splices inside names, the project's and the event routine's too", true},
    {Shape::Arithmetic, "arithmetic", "#if with unsigned, character and macro arithmetic, nested", true},
    {Shape::Undecided, "undecided", "conditions on macros the file never defines", true},
    {Shape::Types, "types", "the program's names declared with other types, event routines with parameters", true},
    {Shape::Quiet, "quiet", "macros used as declarations, #define and #undef of one name, calls through typedefs",
     true},
    {Shape::Warnings, "warnings", "judge warnings: none where the host builds and nothing is doubtful", true},
};

class ShapeSet {
public:
    static ShapeSet Defaults()
    {
        ShapeSet set;
        for (const ShapeFamily& f : kShapeFamilies)
            if (f.ByDefault)
                set.Add(f.Id);
        return set;
    }
    bool Has(Shape s) const { return (m_bits & Bit(s)) != 0; }
    void Add(Shape s) { m_bits |= Bit(s); }
    void Remove(Shape s) { m_bits &= ~Bit(s); }
    bool IsEmpty() const { return m_bits == 0; }

private:
    static unsigned Bit(Shape s) { return 1u << unsigned(s); }
    unsigned m_bits = 0;
};

// The families a text names, from the defaults on: "all", "none", a family's name (on) or its name
// after "-" (off), separated by commas or spaces, applied in order. Names no family bears go to
// unknown.
inline ShapeSet ShapesFromText(const QString& text, QStringList& unknown)
{
    ShapeSet set = ShapeSet::Defaults();
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (QString word : text.split(separators, Qt::SkipEmptyParts)) {
        const bool off = word.startsWith(u'-');
        if (off)
            word.remove(0, 1);
        if (word == QLatin1String("all") || word == QLatin1String("none")) {
            for (const ShapeFamily& f : kShapeFamilies)
                word == QLatin1String("all") ? set.Add(f.Id) : set.Remove(f.Id);
            continue;
        }
        const auto* f = std::find_if(std::begin(kShapeFamilies), std::end(kShapeFamilies),
                                     [&](const ShapeFamily& family) { return word == QLatin1String(family.Name); });
        if (f == std::end(kShapeFamilies))
            unknown << word;
        else
            off ? set.Remove(f->Id) : set.Add(f->Id);
    }
    return set;
}

// What the grammar needs to know of the project it writes for.
struct GrammarNames {
    QString routine;          // the event routine the project names
    QStringList projectNames; // shadowed by locals, parameters, members and tags; item k takes the k-th
    QStringList given;        // every name the project gives or the generator derives (splices go there first)
    QStringList clashes;      // declarations (one line each) that meet the program's names
    QStringList otherTypes;   // declarations of the program's names with their own type or another
};

struct UserCodeCase {
    std::uint64_t seed = 0;
    QStringList block;         // the lines of the user-code block
    QStringList handlers;      // the lines after the event handler marker
    bool routineLive = true;   // the compiler reads a definition of the routine (nothing defined from outside)
    bool routineMaybe = false; // a definition stands under a condition the file does not decide
    QString parameters = QStringLiteral("()"); // of the routine's definition
    // Something no reader of the file can be sure of: a condition the file does not decide, or a
    // name the host compiler cannot judge.
    bool doubtful = false;
    QSet<QString> doubtNames; // the names in code under conditions the file does not decide
    ShapeSet shapes;          // the families of shapes the case holds

    // Whether Generate Code must write the routine: no definition the compiler may read.
    bool RoutineWanted() const { return !routineLive && !routineMaybe; }
    QString Text() const
    {
        return QStringLiteral("// user-code block\n%1\n// event handlers\n%2\n")
            .arg(block.join(u'\n'), handlers.join(u'\n'));
    }
};

class UserCodeGrammar {
public:
    UserCodeGrammar(GrammarNames names, ShapeSet on) : m_names(std::move(names)), m_on(on) {}

    UserCodeCase Make(std::uint64_t seed) const
    {
        Dice dice(seed);
        UserCodeCase c;
        c.seed = seed;
        if (On(Shape::Types) && dice.Percent(30)) {
            c.shapes.Add(Shape::Types);
            c.parameters = QLatin1String(dice.Pick<const char*>(
                {"(char c)", "(int level)", "(void* data)", "(unsigned char c)", "(float f)", "(int x, int y)"}));
        }
        const int count = 2 + dice.Below(6);
        std::vector<QStringList> items;
        for (int k = 1; k <= count; ++k)
            items.push_back(Item(dice, k, c));
        if (dice.Percent(20))
            items.insert(items.begin() + dice.Below(count + 1), QStringList{ClashLine(dice, c)});
        for (const QStringList& item : items)
            c.block << item;
        Routine(dice, c);
        // Parameters the promotions keep build, but the program calls the routine without their
        // values: the check says so.
        if ((c.routineLive || c.routineMaybe) && c.parameters != QLatin1String("()") &&
            c.parameters != QLatin1String("(void)") && !c.parameters.contains(QLatin1String("char")) &&
            !c.parameters.contains(QLatin1String("float")))
            c.doubtful = true;
        if (On(Shape::Splices) && dice.Percent(70))
            Splices(dice, c);
        return c;
    }

private:
    bool On(Shape s) const { return m_on.Has(s); }

    // One item of the block: a declaration, sometimes wrapped in conditional compilation or set
    // beside a comment that hides another.
    QStringList Item(Dice& dice, int k, UserCodeCase& c) const
    {
        const QString p = QStringLiteral("u%1").arg(k);
        const QStringList live = Declaration(dice, p, k, c);
        if (On(Shape::Arithmetic) && dice.Percent(15)) {
            c.shapes.Add(Shape::Arithmetic);
            return Decided(dice, p, live, Old(dice, live, c), c);
        }
        if (On(Shape::Undecided) && dice.Percent(12)) {
            c.shapes.Add(Shape::Undecided);
            // Now and then the declaration itself is a clash: the compiler reads it, the target's
            // compiler perhaps not.
            const QStringList under = dice.Percent(30) ? QStringList{ClashLine(dice, c)} : live;
            return Undecided(dice, p, under, Old(dice, live, c), c);
        }
        switch (dice.Below(10)) {
        case 0: return Conditional(dice, p, live, c);
        case 1: return Commented(dice, p, c) + live;
        default: return live;
        }
    }

    // The k-th item, its names starting with p.
    QStringList Declaration(Dice& dice, const QString& p, int k, UserCodeCase& c) const
    {
        const QString P = p.toUpper();
        // Each item its own project name, so that no two items define a structure of one tag.
        const qsizetype names = m_names.projectNames.size();
        const QString object = k <= names ? m_names.projectNames[k - 1] : p + QStringLiteral("_tag");
        const auto lines = [&](std::initializer_list<const char*> text) {
            QStringList out;
            for (const char* line : text)
                out << QString::fromLatin1(line)
                           .replace(QLatin1String("$P"), P)
                           .replace(QLatin1String("$p"), p)
                           .replace(QLatin1String("$o"), object);
            return out;
        };
        if (On(Shape::Layouts) && dice.Percent(12)) {
            c.shapes.Add(Shape::Layouts);
            return LaidOutHelper(dice, lines);
        }
        if (On(Shape::Quiet) && dice.Percent(12)) {
            c.shapes.Add(Shape::Quiet);
            return Quiet(dice, lines);
        }
        switch (dice.Below(44)) {
        // Globals, arrays and initialisers.
        case 0: return lines({"int $p_count;"});
        case 1: return lines({"static unsigned char $p_level = 3;"});
        case 2: return lines({"const unsigned int $p_limit = 0x1F;"});
        case 3: return lines({"volatile long $p_ticks;"});
        case 4: return lines({"unsigned char $p_table[4] = {1, 2, 3, 4};"});
        case 5: return lines({"char $p_name[] = \"a;b{c}\";"});
        case 6: return lines({"const char* $p_url = \"http://x/*y*/\";"});
        case 7: return lines({"char $p_quote = '\\'', $p_brace = '}';"});
        case 8: return lines({"int $p_a = 1, *$p_b = &$p_a, $p_c[2];"});
        case 9: return lines({"const char $p_grid[2][3] = {{1, 2, 3}, {4, 5, 6}};"});
        case 10: return lines({"const char* const $p_words[] = {\"on\", \"off\"};"});
        case 11: return lines({"int $p_count;", "int $p_count = 2;"});
        case 12: return lines({"extern int $p_count;", "int $p_count;"});
        case 13: return lines({"unsigned \\", "int $p_split = 1;"});
        case 14: return lines({"int $p_sp\\", "lit = 2;"});
        // Structures, unions and enumerations, with tags and without.
        case 15: return lines({"struct $p_point { int x; int y; };", "struct $p_point $p_origin = {0, 0};"});
        case 16:
            return lines({"struct $p_flags {", "  unsigned ready : 1;", "  unsigned mode : 3;", "  unsigned : 0;",
                          "  unsigned char raw[2];", "} $p_state = {1, 2, {3, 4}};"});
        case 17: return lines({"struct $p_pair { int key; char text[4]; } $p_pair = { .text = \"ab\", .key = 1 };"});
        case 18: return lines({"union $p_word { unsigned long l; unsigned char b[4]; } $p_word;"});
        case 19: return lines({"enum { $P_OFF = 0, $P_ON };"});
        case 20: return lines({"enum $p_mode { $P_A, $P_B = 4, $P_C, };", "enum $p_mode $p_mode = $P_B;"});
        case 21: return lines({"struct $p_node { int v; } $p_node;"});
        case 22: return lines({"struct { int x, y; } $p_pos;"});
        case 23: return lines({"typedef enum { $P_RED, $P_GREEN } $p_colour;", "$p_colour $p_paint = $P_GREEN;"});
        case 24: return lines({"struct $o { int $o; } $p_shadow = { .$o = 1 };"});
        // Typedefs and pointers to routines.
        case 25: return lines({"typedef unsigned char $p_byte;", "$p_byte $p_byte_v = 7;"});
        case 26: return lines({"typedef struct $p_rect { int w, h; } $p_rect;", "$p_rect $p_area = {1, 2};"});
        case 27: return lines({"typedef void (*$p_handler)(void);", "$p_handler $p_on_press = 0;"});
        case 28: return lines({"typedef int $p_triple[3];", "$p_triple $p_three = {1, 2, 3};"});
        case 29:
            return lines({"typedef struct $p_list $p_list;", "struct $p_list { $p_list* next; int v; };",
                          "$p_list $p_head = {0, 1};"});
        case 30: return lines({"void (*$p_callback)(void) = 0;"});
        case 31: return lines({"static int (*$p_compare)(int, int);"});
        case 32: return lines({"void (*$p_actions[2])(void) = {0, 0};"});
        case 33: return lines({"static int $p_twice(int v) { return 2 * v; }", "int (*$p_op)(int) = $p_twice;"});
        // Macros, over several lines too.
        case 34: return lines({"#define $P_SIZE 4", "unsigned char $p_buf[$P_SIZE];"});
        case 35:
            return lines(
                {"#define $P_MAX(a, b) \\", "    ((a) > (b) \\", "     ? (a) : (b))", "int $p_max = $P_MAX(2, 3);"});
        case 36: return lines({"#define $P_DECLARE(name) int name##_made", "$P_DECLARE($p);"});
        case 37: return lines({"#define $P_UNUSED \\", "  int $o; \\", "  int $o;"});
        case 38: return lines({"#define $P_TEXT \"a // b\"", "const char* $p_text = $P_TEXT;"});
        // Static helpers, with locals and parameters named like the project's objects.
        case 39: return lines({"static int $p_scale(int v) {", "  int $o = v * 2;", "  return $o;", "}"});
        case 40: return lines({"static void $p_wait(void)", "{", "  Delay_ms(1);", "}"});
        case 41: return lines({"static const char* $p_brace(void) {", "  const char* s = \"}{\";", "  return s;", "}"});
        case 42: return lines({"static int $p_param(int $o) { return $o + 1; }"});
        default: return Special(dice, p, c);
        }
    }

    // Prototypes of library routines, and globals named like the dialects' words.
    QStringList Special(Dice& dice, const QString& p, UserCodeCase& c) const
    {
        if (dice.Percent(40))
            return {QLatin1String(dice.Pick<const char*>(
                {"void Delay_ms(unsigned long milliseconds);", "void Glcd_Fill(unsigned int pattern);",
                 "void WordToStr(unsigned long value, char* text);",
                 "extern void Glcd_Box(int x1, int y1, int x2, int y2, unsigned int colour);",
                 "char TP_Press_Detect(void);", "unsigned int ADC_Read(unsigned int channel);"}))};
        // A word some target compilers read as their own: the host compiler cannot judge it.
        c.doubtful = true;
        // The target emulation's shim takes the second list for the dialects' own words and
        // erases them: a declaration that still builds without its name would pass the host where
        // the target compiler refuses it, so those words only come in forms that need the name.
        const bool erased = dice.Percent(40);
        const QString word =
            QLatin1String(erased ? dice.Pick<const char*>({"near", "far", "at", "xdata", "code", "sfr", "rx", "idata"})
                                 : dice.Pick<const char*>({"small", "large", "compact", "data", "bit", "iv", "org",
                                                           "absolute", "ilevel", "dma", "ydata", "tiny"}));
        switch (dice.Below(erased ? 2 : 3)) {
        case 0: return {QStringLiteral("int %1 = 0;").arg(word)};
        case 1: return {QStringLiteral("static int %1_get(int %2) { return %2; }").arg(p, word)};
        default: return {QStringLiteral("static unsigned char %1;").arg(word)};
        }
    }

    // Helper routines laid out in other styles than a header on one line.
    template <typename Lines>
    static QStringList LaidOutHelper(Dice& dice, const Lines& lines)
    {
        switch (dice.Below(8)) {
        case 0: return lines({"static int", "$p_gnu (int v)", "{", "  return v;", "}"});
        case 1: return lines({"__attribute__((unused)) static void $p_attr(void) { }"});
        case 2: return lines({"static void __attribute__((noinline))", "$p_attr(void)", "{", "}"});
        case 3: return lines({"static void $p_one(void) { } static int $p_two(void) { return 1; }"});
        case 4: return lines({"static void", "$p_proto(void);", "static void $p_proto(void) { }"});
        case 5: return lines({"extern int $p_ext(int v);", "extern int", "$p_ext (int v) { return v; }"});
        case 6: return lines({"int $p_pub(void) { return 0; } int $p_pub2(void) { return $p_pub(); }"});
        default:
            return lines({"static unsigned char", "$p_split_head (", "    unsigned char v)", "{", "  return v;", "}"});
        }
    }

    // Code with nothing doubtful in it that a reader by lines may take for a fault.
    template <typename Lines>
    static QStringList Quiet(Dice& dice, const Lines& lines)
    {
        switch (dice.Below(9)) {
        // Function-like macros that declare.
        case 0: return lines({"#define $P_VAR(type, name) static type name", "$P_VAR(int, $p_var) = 3;"});
        case 1: return lines({"#define $P_ROUTINE(name) static void name(void)", "$P_ROUTINE($p_run) { }"});
        case 2: return lines({"#define $P_FIELD(n) unsigned char $p_##n", "$P_FIELD(level);", "$P_FIELD(mode) = 2;"});
        case 3: return lines({"#define $P_ARRAY(name, n) unsigned char name[n]", "$P_ARRAY($p_buf, 4);"});
        // One name defined and undefined, and after that a name of the program again.
        case 4: return lines({"#define $P_TMP 2", "int $p_tmp = $P_TMP;", "#undef $P_TMP"});
        case 5: return lines({"#define $P_TMP 2", "#undef $P_TMP", "#define $P_TMP 3", "int $p_tmp = $P_TMP;"});
        case 6: return lines({"#define $p_size 4", "int $p_all[$p_size];", "#undef $p_size", "int $p_size = 2;"});
        // Calls through pointers whose type is a typedef.
        case 7:
            return lines({"typedef void (*$p_fn)(void);", "static void $p_go(void) { }", "static $p_fn $p_ptr = $p_go;",
                          "static void $p_run(void) { $p_ptr(); }"});
        default:
            return lines({"typedef int $p_op(int);", "static int $p_inc(int v) { return v + 1; }",
                          "static $p_op* $p_apply = $p_inc;", "static int $p_use(void) { return $p_apply(2); }"});
        }
    }

    // The item in a branch the compiler reads, beside a second copy of it (an old one kept, which
    // would clash were it read) in a branch it does not.
    QStringList Conditional(Dice& dice, const QString& p, const QStringList& live, UserCodeCase& c) const
    {
        const QString P = p.toUpper();
        const QStringList old = Old(dice, live, c);
        switch (dice.Below(9)) {
        case 0: return QStringList{"#if 0"} + old + QStringList{"#endif"} + live;
        case 1: return QStringList{"#if 0"} + old + QStringList{"#else"} + live + QStringList{"#endif"};
        case 2: return QStringList{"#if 1"} + live + QStringList{"#else"} + old + QStringList{"#endif"};
        case 3:
            return QStringList{"#if 0"} + old + QStringList{"#elif 1"} + live + QStringList{"#else"} + old +
                   QStringList{"#endif"};
        case 4:
            return QStringList{"#define " + P + "_FEATURE 1", "#ifdef " + P + "_FEATURE"} + live +
                   QStringList{"#else"} + old + QStringList{"#endif"};
        case 5: Doubt(c, live); return QStringList{"#ifndef " + P + "_MISSING"} + live + QStringList{"#endif"};
        case 6: Doubt(c, old); return QStringList{"#ifdef " + P + "_MISSING"} + old + QStringList{"#endif"} + live;
        case 7: return QStringList{"#if 0", "#if 1"} + old + QStringList{"#endif"} + old + QStringList{"#endif"} + live;
        default:
            return QStringList{"#define " + P + "_LEVEL 3", "#if " + P + "_LEVEL > 2"} + live + QStringList{"#else"} +
                   old + QStringList{"#endif"};
        }
    }

    // An old copy of the item, or a clash kept for later.
    QStringList Old(Dice& dice, const QStringList& live, UserCodeCase& c) const
    {
        return dice.Percent(70) ? live : QStringList{ClashLine(dice, c)};
    }

    // Code under a condition the file does not decide: the names in it are doubtful.
    static void Doubt(UserCodeCase& c, const QStringList& lines)
    {
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        c.doubtful = true;
        for (const QString& line : lines)
            for (auto it = word.globalMatch(line); it.hasNext();)
                c.doubtNames.insert(it.next().captured(0));
    }

    // A "#if" condition the file decides, by C's integer rules (unsigned values, character
    // constants, the macros it defines): its text, with the "#define" lines it needs, and its value.
    struct Condition {
        QStringList defines;
        QString text;
        bool value = false;
    };
    static Condition Decision(Dice& dice, const QString& P, int depth = 0)
    {
        struct Leaf {
            const char* text;
            bool value;
        };
        static constexpr Leaf kLeaves[] = {
            // Unsigned arithmetic: -1 becomes the greatest value.
            {"-1 < 0u", false},
            {"-1 > 0u", true},
            {"0u - 1 > 0", true},
            {"1u - 2 < 1", false},
            {"-1 < 0", true},
            {"(1 ? -1 : 0u) > 0", true},
            {"-1 / 2u > 0", true},
            {"0xFFFFFFFFFFFFFFFF == -1", true},
            {"-1L < 0UL", false},
            // Character constants.
            {"'a' == 97", true},
            {"'A' + 1 == 'B'", true},
            {"'\\n' == 10", true},
            {"'z' - 'a' == 25", true},
            {"'a' == 'b'", false},
            {"'\\x41' == 65", true},
            {"'\\0'", false},
            {"'0'", true},
            {"'\\'' == 39", true},
            // The file's own macros.
            {"$P_N * 2 > 5", true},
            {"$P_N * 2 > 6", false},
            {"($P_N << 2) == 12", true},
            {"$P_N % 2 == 0", false},
            {"$P_N - 4 < 0u", false},
            {"$P_N - 4 < 0", true},
            {"defined($P_N) && $P_N > 2", true},
            {"!defined $P_N", false},
            {"$P_M == 4", true},
            {"$P_U - 3 > 0", true},
            {"($P_N > 2 ? -1 : 0u) < 0", false},
            // A macro the file never defines, where its value does not matter.
            {"defined(SOME_BOARD_OPTION) || 1", true},
            {"defined SOME_BOARD_OPTION && 0", false},
        };
        Condition c;
        if (depth < 2 && dice.Percent(30)) {
            const Condition a = Decision(dice, P, depth + 1);
            const Condition b = Decision(dice, P, depth + 1);
            c.defines = a.defines + b.defines;
            switch (dice.Below(4)) {
            case 0:
                c.text = "(" + a.text + ") && (" + b.text + ")";
                c.value = a.value && b.value;
                break;
            case 1:
                c.text = "(" + a.text + ") || (" + b.text + ")";
                c.value = a.value || b.value;
                break;
            case 2:
                c.text = "!(" + a.text + ") == !(" + b.text + ")";
                c.value = a.value == b.value;
                break;
            default:
                c.text = "(" + a.text + ") ? !(" + b.text + ") : (" + b.text + ")";
                c.value = a.value ? !b.value : b.value;
                break;
            }
            c.defines.removeDuplicates();
            return c;
        }
        const Leaf& leaf = kLeaves[dice.Below(int(std::size(kLeaves)))];
        c.text = QString::fromLatin1(leaf.text).replace(QLatin1String("$P"), P);
        c.value = leaf.value;
        if (c.text.contains(P + "_N") || c.text.contains(P + "_M"))
            c.defines << "#define " + P + "_N 3";
        if (c.text.contains(P + "_M"))
            c.defines << "#define " + P + "_M (" + P + "_N + 1)";
        if (c.text.contains(P + "_U"))
            c.defines << "#define " + P + "_U 2u";
        return c;
    }

    // live where the compiler reads it and old where it does not, under conditions the file
    // decides, sometimes nested.
    static QStringList Decided(Dice& dice, const QString& P0, const QStringList& live, const QStringList& old,
                               UserCodeCase& c, int depth = 0)
    {
        const QString P = P0.toUpper();
        QStringList inner = live;
        if (depth < 1 && dice.Percent(30))
            inner = Decided(dice, P + "I", live, old, c, depth + 1);
        const Condition condition = Decision(dice, P);
        QStringList out = condition.defines;
        out << "#if " + condition.text;
        if (condition.value)
            return out + inner + (dice.Percent(60) ? QStringList{"#else"} + old : QStringList()) +
                   QStringList{"#endif"};
        if (dice.Percent(50))
            return out + old + QStringList{"#else"} + inner + QStringList{"#endif"};
        Condition taken = Decision(dice, P + "E");
        while (!taken.value)
            taken = Decision(dice, P + "E");
        return taken.defines + out + old + QStringList{"#elif " + taken.text} + inner + QStringList{"#endif"};
    }

    // live and old under a condition on a macro the file never defines (which the compiler here
    // takes as undefined), sometimes inside a condition the file decides.
    static QStringList Undecided(Dice& dice, const QString& p, const QStringList& live, const QStringList& old,
                                 UserCodeCase& c)
    {
        Doubt(c, live);
        Doubt(c, old);
        QStringList out;
        switch (dice.Below(6)) {
        case 0: out = QStringList{"#ifdef SOME_BOARD_OPTION"} + old + QStringList{"#else"} + live; break;
        case 1: out = QStringList{"#ifndef SOME_BOARD_OPTION"} + live + QStringList{"#else"} + old; break;
        case 2: out = QStringList{"#if BOARD_REVISION > 2"} + old + QStringList{"#else"} + live; break;
        case 3:
            out = QStringList{"#if defined(BOARD_A) || defined(BOARD_B)"} + old + QStringList{"#else"} + live;
            break;
        case 4: out = QStringList{"#if !BOARD_REVISION"} + live; break;
        default: out = QStringList{"#ifdef SOME_BOARD_OPTION"} + old + QStringList{"#endif"} + live; return out;
        }
        out << "#endif";
        if (dice.Percent(30))
            return Decided(dice, p + "d", out, {}, c);
        return out;
    }

    // A comment that holds a declaration which would clash, were it code.
    QStringList Commented(Dice& dice, const QString& p, UserCodeCase& c) const
    {
        const QString line = ClashLine(dice, c);
        switch (dice.Below(5)) {
        case 0: return {"/* " + line + " */"};
        case 1: return {"/*", " * kept for later:", " * " + line, " */"};
        case 2: return {"// kept for later: \\", line};
        case 3: return {"int /* " + line + " */ " + p + "_kept = 1; // " + line};
        default: return {"/* \" a quote, and // a line comment */", "// a /* and */ on a line"};
        }
    }

    QString ClashLine(Dice& dice, UserCodeCase& c) const
    {
        if (On(Shape::Types) && dice.Percent(40)) {
            c.shapes.Add(Shape::Types);
            // A prototype of the routine that agrees with the user's definition: a clash with the
            // generated declaration alone (one against the user's own definition is the user's to
            // mend).
            if (dice.Percent(15))
                return "void " + m_names.routine + (c.parameters == QLatin1String("()") ? "(void)" : c.parameters) +
                       ";";
            return m_names.otherTypes.value(dice.Below(int(m_names.otherTypes.size())));
        }
        return m_names.clashes.value(dice.Below(int(m_names.clashes.size())));
    }

    // The event routine's definition: a header on one line, or (with the families on) laid out in
    // another style, with parameters the generated declaration may not allow.
    QStringList RoutineDefinition(Dice& dice, UserCodeCase& c) const
    {
        const QString name = m_names.routine;
        const QString note = "  pw_target_note(\"" + name + "\");";
        if (c.parameters == QLatin1String("()") && On(Shape::Layouts) && dice.Percent(50))
            c.parameters = QStringLiteral("(void)");
        const QString& parameters = c.parameters;
        if (!On(Shape::Layouts) || dice.Percent(25))
            return {"void " + name + parameters + " {", note, "}"};
        c.shapes.Add(Shape::Layouts);
        // An old-style definition: its parameter declared between its head and its body.
        if (parameters == QLatin1String("(int level)") && dice.Percent(30))
            return {"void " + name + "(level)", "int level;", "{", note, "}"};
        switch (dice.Below(10)) {
        case 0: return {"void", name + " " + parameters, "{", note, "}"};
        case 1: return {"// Runs on a press.", "void", name + parameters, "{", note, "}"};
        case 2: return {"__attribute__((noinline)) void " + name + parameters + " {", note, "}"};
        case 3: return {"void __attribute__((noinline)) " + name + parameters, "{", note, "}"};
        case 4: return {"__attribute__((used))", "void", name + parameters, "{", note, "}"};
        case 5: return {"extern void " + name + parameters + " {", note, "}"};
        case 6: return {"extern void", name + parameters + " {", note, "}"};
        case 7: return {"static void u0_before(void) { } void " + name + parameters + " {" + note + " }"};
        case 8: return {"void " + name + parameters + " {" + note + " } static void u0_after(void) { }"};
        default: return {"void " + name + "(", "    " + parameters.mid(1), "{", note, "}"};
        }
    }

    // The event routine: where the compiler reads it (the note shows that the press reached it),
    // or only where it does not (the generator must then write an empty one).
    void Routine(Dice& dice, UserCodeCase& c) const
    {
        const QString name = m_names.routine;
        const QString note = "  pw_target_note(\"" + name + "\");";
        const QStringList body = On(Shape::Layouts) || On(Shape::Types)
                                     ? RoutineDefinition(dice, c)
                                     : QStringList{"void " + name + "() {", note, "}"};
        // A prototype of the user's own agrees with the definition.
        const QString prototype =
            "void " + name + (c.parameters == QLatin1String("()") ? "(void)" : c.parameters) + ";";
        const QString oneLine = "void " + name + "() { pw_target_note(\"old\"); }";
        QStringList& h = c.handlers;
        if (On(Shape::Arithmetic) && dice.Percent(25)) {
            c.shapes.Add(Shape::Arithmetic);
            c.routineLive = dice.Percent(60);
            if (c.routineLive) {
                h << Decided(dice, QStringLiteral("u0"), body, {oneLine}, c);
                return;
            }
            const Condition no = [&] {
                Condition d = Decision(dice, QStringLiteral("U0"));
                while (d.value)
                    d = Decision(dice, QStringLiteral("U0"));
                return d;
            }();
            h << no.defines << "#if " + no.text << body << "#endif";
            return;
        }
        if (On(Shape::Undecided) && dice.Percent(20)) {
            c.shapes.Add(Shape::Undecided);
            c.routineMaybe = true;
            Doubt(c, body);
            switch (dice.Below(5)) {
            case 0:
                c.routineLive = false;
                h << "#ifdef SOME_BOARD_OPTION" << body << "#endif";
                break;
            case 1: h << "#ifndef SOME_BOARD_OPTION" << body << "#endif"; break;
            case 2: h << "#ifdef SOME_BOARD_OPTION" << body << "#else" << body << "#endif"; break;
            case 3: h << "#if BOARD_REVISION > 2" << oneLine << "#else" << body << "#endif"; break;
            default:
                c.routineLive = false;
                h << "#if 1"
                  << "#if defined(BOARD_A) && BOARD_REVISION > 2" << body << "#endif"
                  << "#endif";
                break;
            }
            return;
        }
        c.routineLive = dice.Percent(70);
        if (c.routineLive) {
            switch (dice.Below(9)) {
            case 0:
                h << "void " + name + "(void)"
                  << "{" << note << "}";
                break;
            case 1: h << "#if 0" << oneLine << "#else" << body << "#endif"; break;
            case 2: h << "#if 0" << oneLine << "#endif" << body; break;
            case 3: h << "/* " + oneLine + " */" << body; break;
            case 4: h << "// the old one: \\" << oneLine << body; break;
            case 5:
                c.block << prototype;
                h << body;
                break;
            case 6: h << "#if 1" << body << "#endif"; break;
            case 7:
                c.routineMaybe = true;
                Doubt(c, body);
                h << "#ifndef " + name.toUpper() + "_OFF" << body << "#endif";
                break;
            default: h << body; break;
            }
            return;
        }
        switch (dice.Below(6)) {
        case 0: h << "#if 0" << body << "#endif"; break;
        case 1: h << "/*" << body << "*/"; break;
        case 2: h << "// kept for later: \\" << oneLine; break;
        case 3:
            h << "#define " + name.toUpper() + "_OFF 1"
              << "#ifndef " + name.toUpper() + "_OFF" << body << "#endif";
            break;
        case 4: h << "#if 0" << body << "#elif 0" << oneLine << "#endif"; break;
        default: break; // none at all
        }
    }

    // Line splices (a backslash ending the line) inside names: the compiler joins the lines before
    // it reads a name, so the text means what it meant. The names the program gives, the macros'
    // and the directives' go first.
    void Splices(Dice& dice, UserCodeCase& c) const
    {
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]+"));
        static const QRegularExpression defined(QStringLiteral("^\\s*#\\s*(define|undef|ifn?def)?\\s*$"));
        const auto splice = [&](const QString& line, QStringList& out) {
            std::vector<QRegularExpressionMatch> all, first;
            for (auto it = word.globalMatch(line); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                all.push_back(m);
                const QString before = line.left(m.capturedStart());
                if (m_names.given.contains(m.captured()) || m.captured() == m_names.routine ||
                    defined.match(before).hasMatch())
                    first.push_back(m);
            }
            if (all.empty())
                return false;
            const auto& from = !first.empty() && dice.Percent(80) ? first : all;
            const QRegularExpressionMatch& m = from[size_t(dice.Below(int(from.size())))];
            // One cut or two, each inside the name.
            std::vector<qsizetype> cuts{m.capturedStart() + 1 + dice.Below(int(m.capturedLength() - 1))};
            if (m.capturedLength() > 2 && dice.Percent(25)) {
                const qsizetype second = m.capturedStart() + 1 + dice.Below(int(m.capturedLength() - 1));
                if (second != cuts[0])
                    cuts.insert(second < cuts[0] ? cuts.begin() : cuts.end(), second);
            }
            qsizetype at = 0;
            for (const qsizetype cut : cuts) {
                out << line.mid(at, cut - at) + u'\\';
                at = cut;
            }
            out << line.mid(at);
            // The pieces of a doubtful name are as doubtful: the compiler shows the lines it
            // complains about as they stand.
            if (c.doubtNames.contains(m.captured())) {
                qsizetype piece = m.capturedStart();
                cuts.push_back(m.capturedEnd());
                for (const qsizetype cut : cuts) {
                    c.doubtNames.insert(line.mid(piece, cut - piece));
                    piece = cut;
                }
            }
            return true;
        };
        bool any = false;
        for (QStringList* lines : {&c.block, &c.handlers}) {
            QStringList out;
            for (const QString& line : *lines)
                if (!dice.Percent(20) || !splice(line, out))
                    out << line;
                else
                    any = true;
            *lines = out;
        }
        if (any)
            c.shapes.Add(Shape::Splices);
    }

    GrammarNames m_names;
    ShapeSet m_on;
};

} // namespace pw::test
