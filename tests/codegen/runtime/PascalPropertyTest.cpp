// Generate Code's check of a Pascal program, against Free Pascal: declarations and routines made
// from a small grammar of everyday Pascal stand in the user's declarations, the user code and the
// event handler section of a small Pascal project (UserCodeFixture.h): enumerated, subrange, set,
// array, record (variant ones too) and procedural types, typed constants, variables of such
// types, nested and forward routines, branches of {$IFDEF}, in several layouts and letter cases;
// some cases also declare a name the project gives (an object, its screen, a caption, the event
// routine), at file scope, in a branch, or where it is no clash (a routine's local, a record's
// field). Free Pascal judges the generated events unit with the project's declarations around
// the user's (PascalOracle.h). Every case must hold:
//   - a refusal names a name Free Pascal fails on (quoted in its error, or on the line of it);
//   - a case the check lets through does not fail in Free Pascal on a name the project gives;
//   - the user's event routine is read: no empty one is written beside it.
// Free Pascal runs only where it judges: on a refusal, and on a case that declares a project's
// name. Each case comes from its seed alone; a disagreement prints the seed and the user's code.
//
//   PW_PROPERTY_CASES=<n>   how many cases (default 48); any count for a longer run
//   PW_PROPERTY_SEED=<s>    the seed of the first case (default 1)
//   PW_PROPERTY_FPC_ALL=1   Free Pascal judges every case: one without a project's name that it
//                           refuses is a fault of the grammar, reported as such
#include "PascalOracle.h"
#include "UserCodeFixture.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace pw::test::pascal_property {
namespace {

struct PascalCase : UserPartsCase {
    QString clash; // the project's name the case declares, if any
};

class PascalGrammar {
public:
    PascalCase Make(quint64 seed)
    {
        m_random.seed(seed);
        m_case = PascalCase();
        m_case.seed = seed;
        m_letterCase = Pick(3);
        m_spaced = Pick(2) == 0;
        const int declarations = 1 + Pick(5);
        for (int k = 0; k < declarations; ++k)
            Declaration(k);
        const int routines = Pick(4);
        QStringList calls;
        for (int k = 0; k < routines; ++k)
            calls << Routine(k);
        if (Pick(3) == 0)
            Clash();
        m_case.handlers << Kw("procedure") + " Button1Click();"
                        << "  " + Kw("begin");
        for (const QString& call : calls)
            m_case.handlers << "    " + call;
        m_case.handlers << "  " + Kw("end") + ";"
                        << "" << Kw("end") + ".";
        return m_case;
    }

private:
    int Pick(int n) { return int(m_random() % quint64(n)); }

    // A keyword in the case's letter case.
    QString Kw(const char* word) const
    {
        const QString w = QLatin1String(word);
        return m_letterCase == 0 ? w : m_letterCase == 1 ? w.left(1).toUpper() + w.mid(1) : w.toUpper();
    }
    QString Colon() const { return m_spaced ? QStringLiteral(" : ") : QStringLiteral(":"); }

    // A comment now and then, of each kind.
    QString Note()
    {
        switch (Pick(8)) {
        case 0: return QStringLiteral(" { note }");
        case 1: return QStringLiteral(" (* note *)");
        case 2: return QStringLiteral(" // note");
        default: return {};
        }
    }

    // A type, its name suffixed with k; pieces of it may stand on lines of their own.
    QStringList Type(const QString& name, int k)
    {
        const QString n = QString::number(k);
        const QString head = Kw("type") + " " + name + " = ";
        switch (Pick(9)) {
        case 0: return {head + "(m" + n + "Idle, m" + n + "Run, m" + n + "Stop);" + Note()};
        case 1: return {head + "(e" + n + "A = 1, e" + n + "B = 4);"};
        case 2: return {head + "1..10;" + Note()};
        case 3: return {head + Kw("set") + " " + Kw("of") + " (f" + n + "A, f" + n + "B);"};
        case 4: return {head + Kw("packed") + " " + Kw("array") + "[1..2, 0..1] " + Kw("of") + " word;"};
        case 5:
            return {head + Kw("record"), "    x, y" + Colon() + "byte;" + Note(),
                    "    inner" + Colon() + Kw("record") + " a" + Colon() + "byte; " + Kw("end") + ";",
                    "  " + Kw("end") + ";"};
        case 6:
            return {head + Kw("record"), "    " + Kw("case") + " kind" + Colon() + "byte " + Kw("of"),
                    "      0: (radius" + Colon() + "byte);", "      1: (width, height" + Colon() + "byte);",
                    "  " + Kw("end") + ";"};
        case 7:
            return {head + Kw("procedure") + "(value" + Colon() + "byte;",
                    "    " + Kw("var") + " b" + Colon() + "word);" + Note()};
        default: return {head + Kw("function") + "(a" + Colon() + "byte): word " + Kw("of") + " " + Kw("object") + ";"};
        }
    }

    QStringList Constant(int k)
    {
        const QString n = QString::number(k);
        const QString head = Kw("const") + " ";
        switch (Pick(5)) {
        case 0: return {head + "Limit" + n + " = 40;" + Note()};
        case 1: return {head + "Steps" + n + Colon() + Kw("array") + "[0..2] " + Kw("of") + " byte = (1, 2, 4);"};
        case 2:
            return {head + "Origin" + n + Colon() + Kw("record") + " x, y" + Colon() + "byte; " + Kw("end") + " =",
                    "    (x: 1; y: 2);"};
        case 3: return {head + "Warm" + n + Colon() + Kw("set") + " " + Kw("of") + " 0..7 = [1, 3];"};
        default:
            return {head + "Grid" + n + Colon() + Kw("array") + "[1..2, 1..2] " + Kw("of") +
                    " byte = ((1, 2), (3, 4));"};
        }
    }

    QStringList Variables(int k)
    {
        const QString n = QString::number(k);
        const QString head = Kw("var") + " ";
        switch (Pick(4)) {
        case 0: return {head + "level" + n + ", speed" + n + Colon() + "byte;" + Note()};
        case 1: return {head + "OnLevel" + n + Colon() + Kw("procedure") + "(x" + Colon() + "byte);"};
        case 2: return {head + "mode" + n + Colon() + "(v" + n + "Off, v" + n + "On);"};
        default: return {head + "buffer" + n + Colon() + Kw("array") + "[0..7] " + Kw("of") + " byte;"};
        }
    }

    void Declaration(int k)
    {
        const QString n = QString::number(k);
        QStringList& out = m_case.declarations;
        switch (Pick(5)) {
        case 0: out << Type("T" + n + "Thing", k); break;
        case 1: out << Constant(k); break;
        case 2: out << Variables(k); break;
        case 3: { // the branches of a symbol, defined or not: one name declared in each
            const bool defined = Pick(2) == 0;
            if (defined)
                out << "{$DEFINE SYM" + n + "}";
            out << "{$IFDEF SYM" + n + "}" << Kw("const") + " Mode" + n + " = 1;"
                << "{$ELSE}" << Type("Mode" + n, k + 10) << "{$ENDIF}";
            break;
        }
        default: out << Type("T" + n + "Kind", k); break;
        }
    }

    // A routine of the user's code; returns a call of it for the event routine.
    QString Routine(int k)
    {
        const QString n = QString::number(k);
        QStringList& out = m_case.code;
        switch (Pick(4)) {
        case 0:
            out << Kw("procedure") + " Helper" + n + "(a" + Colon() + "byte; " + Kw("var") + " b" + Colon() + "word);"
                << "  " + Kw("begin") << "    b := a;"
                << "  " + Kw("end") + ";";
            return QStringLiteral("Helper%1(1, Scratch%1);").arg(k);
        case 1:
            out << Kw("function") + " Outer" + n + "(n" + Colon() + "byte)" + Colon() + "byte;"
                << "  " + Kw("type") + " TLocal = " + Kw("procedure") + "(x" + Colon() + "byte);"
                << "  " + Kw("var") + " t" + Colon() + "byte;"
                << "      step" + Colon() + "TLocal;"
                << "  " + Kw("procedure") + " Inner(x" + Colon() + "byte);"
                << "    " + Kw("begin") << "      t := x;"
                << "    " + Kw("end") + ";"
                << "  " + Kw("begin") << "    step := nil;"
                << "    Inner(n);"
                << "    Outer" + n + " := t;"
                << "  " + Kw("end") + ";";
            return QStringLiteral("Outer%1(2);").arg(k);
        case 2:
            out << Kw("procedure") + " Late" + n + "(x" + Colon() + "byte); " + Kw("forward") + ";"
                << Kw("procedure") + " Early" + n + "();"
                << "  " + Kw("begin") << "    Late" + n + "(1);"
                << "  " + Kw("end") + ";" << Kw("procedure") + " Late" + n + "(x" + Colon() + "byte);"
                << "  " + Kw("begin") << "  " + Kw("end") + ";";
            return QStringLiteral("Early%1();").arg(k);
        default:
            out << Kw("procedure") + " Local" + n + "();"
                << "  " + Kw("type") + " TL = (la" + n + ", lb" + n + ");"
                << "  " + Kw("var") + " r" + Colon() + Kw("record") + " a, b" + Colon() + "byte; " + Kw("end") + ";"
                << "      which" + Colon() + "TL;"
                << "  " + Kw("begin") << "    r.a := 1;"
                << "    which := lb" + n + ";"
                << "  " + Kw("end") + ";";
            return QStringLiteral("Local%1();").arg(k);
        }
    }

    // A declaration of a name the project gives: at file scope (in the declarations or as a
    // routine of the code), in a branch of a symbol, or where it is no clash at all.
    void Clash()
    {
        const QStringList& names = FixtureProjectNames();
        const QString name = names[Pick(int(names.size()))];
        m_case.clash = name;
        QStringList& out = Pick(2) == 0 ? m_case.declarations : m_case.code;
        switch (Pick(9)) {
        case 0: out << Kw("var") + " " + name + Colon() + "byte;"; break;
        case 1: out << Kw("const") + " " + name + " = 3;"; break;
        case 2: out << Kw("type") + " TClash = (cIdle, " + name + ");"; break;
        case 3: out << Kw("type") + " " + name + " = " + Kw("procedure") + "(a" + Colon() + "byte);"; break;
        case 4: out << Kw("var") + " far, " + name + Colon() + "byte;"; break;
        case 5: {
            const bool defined = Pick(2) == 0;
            if (defined)
                out << "{$DEFINE CLASH}";
            out << "{$IFDEF CLASH}" << Kw("var") + " " + name + Colon() + "word;"
                << "{$ENDIF}";
            break;
        }
        case 6:
            m_case.code << Kw("procedure") + " " + name + "();"
                        << "  " + Kw("begin") << "  " + Kw("end") + ";";
            break;
        case 7: // a local of a routine
            m_case.code << Kw("procedure") + " Shadow();"
                        << "  " + Kw("var") + " " + name + Colon() + "byte;"
                        << "  " + Kw("begin") << "    " + name + " := 1;"
                        << "  " + Kw("end") + ";";
            break;
        default: // a field of a record
            out << Kw("type") + " THolder = " + Kw("record") + " " + name + Colon() + "byte; " + Kw("end") + ";";
            break;
        }
    }

    std::mt19937_64 m_random;
    PascalCase m_case;
    int m_letterCase = 0;
    bool m_spaced = true;
};

// One case on its way: generated, then judged by Free Pascal where it needs to be.
struct CaseRun {
    PascalCase c;
    std::unique_ptr<GeneratedProgram> program;
    QString refusal;    // the check's message, empty when it wrote the program
    bool added = false; // the run wrote an empty event routine
    FpcResult fpc;      // ran only where it judges
};

void Generate(CaseRun& r)
{
    r.program = std::make_unique<GeneratedProgram>(LanguagePascal);
    GeneratedProgram& gp = *r.program;
    BuildUserCodeFixture(gp);
    // Variables the calls of the event routine pass by reference.
    QStringList code = {QStringLiteral("var Scratch0, Scratch1, Scratch2 : word;")};
    SetPascalBasicEventsCode(gp, r.c.declarations, code + r.c.code, r.c.handlers);
    // The program is written whatever the check says, for Free Pascal to judge.
    const GeneratorWriters::Step check = gp.G.Writers.CheckProgram;
    gp.G.Writers.CheckProgram = [&r, check](GeneratorState& g) {
        try {
            check(g);
        } catch (const FileError& e) {
            r.refusal = e.message();
        }
    };
    try {
        gp.Generate();
    } catch (const FileError& e) {
        r.refusal = QStringLiteral("the run failed before its check: ") + e.message();
        return;
    }
    for (const QString& notice : gp.Messages->Notices)
        r.added = r.added || notice.contains(QLatin1String("Button1Click"));
}

// Free Pascal on the cases it judges (all of them when asked), two at a time.
void JudgeAll(std::vector<CaseRun>& runs)
{
    static const bool all = qEnvironmentVariableIntValue("PW_PROPERTY_FPC_ALL") != 0;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < runs.size();)
            if (all || !runs[i].refusal.isEmpty() || !runs[i].c.clash.isEmpty())
                runs[i].fpc = CompileWithFpc(runs[i].program->G.OutputFolder);
    };
    std::thread helper(work);
    work();
    helper.join();
}

QStringList Disagreements(const CaseRun& r)
{
    QStringList found;
    if (!r.refusal.isEmpty()) {
        const QStringList names = NamesOfRefusal(r.refusal);
        const bool named = std::any_of(names.begin(), names.end(),
                                       [&r](const QString& n) { return r.fpc.names.contains(n.toLower()); });
        if (r.fpc.ok || !named)
            found << QStringLiteral("refused, but Free Pascal does not fail on a name the refusal gives");
    } else if (r.fpc.ran && !r.fpc.ok && r.c.clash.isEmpty()) {
        found << QStringLiteral("the grammar made code Free Pascal refuses");
    } else if (r.fpc.ran && !r.fpc.ok) {
        for (const QString& name : FixtureProjectNames())
            if (r.fpc.names.contains(name.toLower())) {
                found << QStringLiteral("generated, but Free Pascal fails on the project's name ") + name;
                break;
            }
    }
    if (r.added)
        found << QStringLiteral("an event routine was written beside the user's");
    return found;
}

void CheckCases()
{
    if (FpcPath().isEmpty())
        GTEST_SKIP() << "no fpc";
    const quint64 first = PropertyNumber("PW_PROPERTY_SEED", 1);
    const quint64 count = PropertyNumber("PW_PROPERTY_CASES", 48);
    PascalGrammar grammar;
    PropertyReport report;
    int refused = 0, clashes = 0, judged = 0;
    QElapsedTimer timer;
    timer.start();
    const quint64 batch = 16;
    for (quint64 from = first; from < first + count; from += batch) {
        std::vector<CaseRun> runs(std::min(batch, first + count - from));
        for (size_t i = 0; i < runs.size(); ++i) {
            runs[i].c = grammar.Make(from + i);
            Generate(runs[i]);
        }
        JudgeAll(runs);
        for (const CaseRun& r : runs) {
            refused += !r.refusal.isEmpty();
            clashes += !r.c.clash.isEmpty();
            judged += r.fpc.ran;
            const QStringList what = Disagreements(r);
            report.Add(what, QStringLiteral("seed %1: %2\n  check: %3\n  fpc: %4\n%5")
                                 .arg(r.c.seed)
                                 .arg(what.join(QLatin1String("; ")),
                                      r.refusal.isEmpty() ? QStringLiteral("generated") : r.refusal,
                                      !r.fpc.ran ? QStringLiteral("not run")
                                      : r.fpc.ok ? QStringLiteral("builds")
                                                 : r.fpc.log.trimmed(),
                                      r.c.Text()));
        }
    }
    report.Finish(QStringLiteral("%1 cases in %2 ms: %3 with a project's name declared, %4 refused, %5 judged by fpc")
                      .arg(count)
                      .arg(timer.elapsed())
                      .arg(clashes)
                      .arg(refused)
                      .arg(judged),
                  count);
}

} // namespace
} // namespace pw::test::pascal_property

TEST(PascalProperty, TheCheckRefusesOnlyWhatFreePascalFailsOnAndReadsEveryRoutine)
{
    pw::test::pascal_property::CheckCases();
}
