// Reading events code takes time in proportion to the text, however hostile it is: conditionals
// and an expression nested a million deep, one line of a million characters, a comment left open over the whole file, a
// hundred thousand routines; in each language, through every reading of it (the routine index,
// the designer's lookups and its new routine, the check of the program; fuzz/EventsCodeReading.h).
//
// Each text is read at a quarter, a sixteenth, a 64th and a 256th of its size too, from the
// smallest up: a text four times as long may take at most ten times as long (linear growth gives
// four, and the larger texts outgrow the processor's caches; a reading whose time grows with the
// square of the text takes sixteen times). The
// time is the thread's processor time, the least of three readings, so that other work on the
// machine does not count; a reading that grows too fast is stopped at the step that shows it,
// before the larger texts take minutes.
#include "fuzz/EventsCodeReading.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pw::test::events_code_growth {
namespace {

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double ReadingSeconds(const QByteArray& text, int language)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double start = ThreadSeconds();
        pw::fuzz::ReadEventsCodeEveryWay(text, language);
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

QByteArray Repeat(const char* text, int count)
{
    return QByteArray(text).repeated(count);
}

// The unit around a Pascal or Basic text; C has none.
QByteArray InUnit(int language, const QByteArray& body)
{
    if (language == LanguagePascal)
        return "unit Demo_events_code;\nimplementation\n" + body + "\nend.\n";
    if (language == LanguageBasic)
        return "module Demo_events_code\nimplements\n" + body + "\nend.\n";
    return body;
}

QByteArray Routines(int language, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray(language == LanguageC        ? "void R%1() {\n}\n"
                           : language == LanguagePascal ? "procedure R%1();\nbegin\nend;\n"
                                                        : "sub procedure R%1()\nend sub\n")
                    .replace("%1", QByteArray::number(i));
    return text;
}

QByteArray ManyRoutines(int language, int count)
{
    return InUnit(language, Routines(language, count));
}

QByteArray Nested(int language, int depth)
{
    static const char* const open[] = {"", "#if 1\n", "{$IFDEF A}\n", "#IFDEF A\n"};
    static const char* const close[] = {"", "#endif\n", "{$ENDIF}\n", "#ENDIF\n"};
    return InUnit(language, Repeat(open[language], depth) + Routines(language, 1) + Repeat(close[language], depth));
}

// An expression nested `depth` levels deep, in a condition (C's "#if", Pascal's "{$IF}", Basic's
// "#IF") and in a statement of a routine.
QByteArray DeepExpression(int language, int depth)
{
    static const char* const condition[] = {"", "#if ", "{$IF ", "#IF "};
    static const char* const conditionEnd[] = {"", "\n", "}\n", "\n"};
    static const char* const endCondition[] = {"", "#endif\n", "{$ENDIF}\n", "#ENDIF\n"};
    static const char* const head[] = {"", "void Button1Click() {\n  x = ", "procedure Button1Click();\nbegin\n  x := ",
                                       "sub procedure Button1Click()\n  x = "};
    static const char* const tail[] = {"", ";\n}\n", ";\nend;\n", "\nend sub\n"};
    const QByteArray expression = QByteArray(depth, '(') + "1" + QByteArray(depth, ')');
    return InUnit(language, condition[language] + expression + conditionEnd[language] + head[language] + expression +
                                tail[language] + endCondition[language]);
}

QByteArray LongLine(int language, int length)
{
    static const char* const head[] = {"", "void Button1Click() { ", "procedure Button1Click(); begin ",
                                       "sub procedure Button1Click() "};
    static const char* const step[] = {"", "x++; ", "x := 1; ", "x = 1 : "};
    return InUnit(language, head[language] + Repeat(step[language], length / 5) + "\n");
}

QByteArray Unclosed(int language, int routines)
{
    static const char* const opening[] = {"", "/*\n", "{\n", "dim s as string = \""};
    return InUnit(language, opening[language] + Routines(language, routines));
}

struct Growth {
    const char* text;
    int size; // the largest size: depth, characters or routines
    std::function<QByteArray(int language, int size)> make;
};

// The first size at which the reading takes too long, as a message; empty when none does.
std::string FirstTooSlow(const Growth& row, int language)
{
    double smaller = 0;
    for (int size = row.size / 256; size <= row.size; size *= 4) {
        const QByteArray text = row.make(language, size);
        double seconds = ReadingSeconds(text, language);
        if (qEnvironmentVariableIsSet("PW_GROWTH_PRINT"))
            std::printf("%s in language %d: %.3f ms at %d\n", row.text, language, seconds * 1000, size);
        // Below a few milliseconds the caches and the clock's grain decide, not the reading; a
        // step that looks too slow is measured once more before it counts.
        const auto grows = [&] { return smaller > 0 && seconds > 10 * std::max(smaller, 5e-3); };
        if (grows()) {
            smaller = ReadingSeconds(row.make(language, size / 4), language);
            seconds = ReadingSeconds(text, language);
        }
        if (grows())
            return std::string(row.text) + " in language " + std::to_string(language) + ": " +
                   std::to_string(smaller * 1000) + " ms at a quarter of " + std::to_string(size) + ", " +
                   std::to_string(seconds * 1000) + " ms at " + std::to_string(size);
        smaller = seconds;
    }
    return {};
}

void CheckGrowth()
{
#ifdef __GLIBC__
    // Memory a reading frees stays with the process (no mapping of its own for a large block, no
    // trimming), so that the next reading of the same size does not fault fresh pages in: the
    // kernel's time for that, large and erratic on a busy machine, would count as the reading's.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const auto restore = qScopeGuard([] {
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    });
#endif
    const Growth rows[] = {
        {"conditionals nested a million deep", 1000000, Nested},
        {"an expression nested a million deep", 1000000, DeepExpression},
        {"one line of a million characters", 1000000, LongLine},
        {"a comment left open over the file", 100000, Unclosed},
        {"a hundred thousand routines", 100000, ManyRoutines},
    };
    for (const Growth& row : rows)
        for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
            const std::string slow = FirstTooSlow(row, language);
            EXPECT_TRUE(slow.empty()) << slow;
        }
}

} // namespace
} // namespace pw::test::events_code_growth

TEST(EventsCodeGrowth, ReadingTakesTimeInProportionToTheText)
{
    pw::test::events_code_growth::CheckGrowth();
}
