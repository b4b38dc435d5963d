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
// The same seed gives the same text on every machine: the dice are our own (the standard
// distributions differ between libraries).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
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

// What the grammar needs to know of the project it writes for.
struct GrammarNames {
    QString routine;          // the event routine the project names
    QStringList projectNames; // shadowed by locals, parameters, members and tags; item k takes the k-th
    QStringList clashes;      // declarations (one line each) that meet the program's names
};

struct UserCodeCase {
    std::uint64_t seed = 0;
    QStringList block;       // the lines of the user-code block
    QStringList handlers;    // the lines after the event handler marker
    bool routineLive = true; // the handler section defines the routine where the compiler reads it

    QString Text() const
    {
        return QStringLiteral("// user-code block\n%1\n// event handlers\n%2\n")
            .arg(block.join(u'\n'), handlers.join(u'\n'));
    }
};

class UserCodeGrammar {
public:
    explicit UserCodeGrammar(GrammarNames names) : m_names(std::move(names)) {}

    UserCodeCase Make(std::uint64_t seed) const
    {
        Dice dice(seed);
        UserCodeCase c;
        c.seed = seed;
        const int count = 2 + dice.Below(6);
        std::vector<QStringList> items;
        for (int k = 1; k <= count; ++k)
            items.push_back(Item(dice, k));
        if (dice.Percent(20))
            items.insert(items.begin() + dice.Below(count + 1), QStringList{ClashLine(dice)});
        for (const QStringList& item : items)
            c.block << item;
        Routine(dice, c);
        return c;
    }

private:
    // One item of the block: a declaration, sometimes wrapped in conditional compilation or set
    // beside a comment that hides another.
    QStringList Item(Dice& dice, int k) const
    {
        const QString p = QStringLiteral("u%1").arg(k);
        const QStringList live = Declaration(dice, p, k);
        switch (dice.Below(10)) {
        case 0: return Conditional(dice, p, live);
        case 1: return Commented(dice, p) + live;
        default: return live;
        }
    }

    // The k-th item, its names starting with p.
    QStringList Declaration(Dice& dice, const QString& p, int k) const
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
        default: return Special(dice, p);
        }
    }

    // Prototypes of library routines, and globals named like the dialects' words.
    QStringList Special(Dice& dice, const QString& p) const
    {
        if (dice.Percent(40))
            return {QLatin1String(dice.Pick<const char*>(
                {"void Delay_ms(unsigned long milliseconds);", "void Glcd_Fill(unsigned int pattern);",
                 "void WordToStr(unsigned long value, char* text);",
                 "extern void Glcd_Box(int x1, int y1, int x2, int y2, unsigned int colour);",
                 "char TP_Press_Detect(void);", "unsigned int ADC_Read(unsigned int channel);"}))};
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

    // The item in a branch the compiler reads, beside a second copy of it (an old one kept, which
    // would clash were it read) in a branch it does not.
    QStringList Conditional(Dice& dice, const QString& p, const QStringList& live) const
    {
        const QString P = p.toUpper();
        const QStringList old = dice.Percent(70) ? live : QStringList{ClashLine(dice)};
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
        case 5: return QStringList{"#ifndef " + P + "_MISSING"} + live + QStringList{"#endif"};
        case 6: return QStringList{"#ifdef " + P + "_MISSING"} + old + QStringList{"#endif"} + live;
        case 7: return QStringList{"#if 0", "#if 1"} + old + QStringList{"#endif"} + old + QStringList{"#endif"} + live;
        default:
            return QStringList{"#define " + P + "_LEVEL 3", "#if " + P + "_LEVEL > 2"} + live + QStringList{"#else"} +
                   old + QStringList{"#endif"};
        }
    }

    // A comment that holds a declaration which would clash, were it code.
    QStringList Commented(Dice& dice, const QString& p) const
    {
        const QString line = ClashLine(dice);
        switch (dice.Below(5)) {
        case 0: return {"/* " + line + " */"};
        case 1: return {"/*", " * kept for later:", " * " + line, " */"};
        case 2: return {"// kept for later: \\", line};
        case 3: return {"int /* " + line + " */ " + p + "_kept = 1; // " + line};
        default: return {"/* \" a quote, and // a line comment */", "// a /* and */ on a line"};
        }
    }

    QString ClashLine(Dice& dice) const { return m_names.clashes.value(dice.Below(int(m_names.clashes.size()))); }

    // The event routine: where the compiler reads it (the note shows that the press reached it),
    // or only where it does not (the generator must then write an empty one).
    void Routine(Dice& dice, UserCodeCase& c) const
    {
        const QString name = m_names.routine;
        const QStringList body = {"void " + name + "() {", "  pw_target_note(\"" + name + "\");", "}"};
        const QString oneLine = "void " + name + "() { pw_target_note(\"old\"); }";
        QStringList& h = c.handlers;
        c.routineLive = dice.Percent(70);
        if (c.routineLive) {
            switch (dice.Below(9)) {
            case 0:
                h << "void " + name + "(void)"
                  << "{" << body.mid(1);
                break;
            case 1: h << "#if 0" << oneLine << "#else" << body << "#endif"; break;
            case 2: h << "#if 0" << oneLine << "#endif" << body; break;
            case 3: h << "/* " + oneLine + " */" << body; break;
            case 4: h << "// the old one: \\" << oneLine << body; break;
            case 5:
                c.block << "void " + name + "(void);";
                h << body;
                break;
            case 6: h << "#if 1" << body << "#endif"; break;
            case 7: h << "#ifndef " + name.toUpper() + "_OFF" << body << "#endif"; break;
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

    GrammarNames m_names;
};

} // namespace pw::test
