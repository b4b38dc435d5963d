// Generate Code's check of a Basic program, on cases that carry their outcome: declarations and
// routines made from a small grammar of valid Basic stand in the user's declarations, the user
// code and the event handler section of a small Basic project (UserCodeFixture.h): constants (some
// over several lines), variables, arrays, strings, structures, types of routines and arrays,
// routines with parameters and with their head among the declarations, loops and selections,
// branches of #IFDEF, in several letter cases. Some cases also declare a name the project gives
// (an object, its screen, a caption, the event routine): at module scope, as a routine, or in a
// branch of a symbol the module defines, which no Basic compiler builds; or where it is no clash (a
// routine's local, a structure's field, a branch of a symbol nothing defines). Every case must
// hold:
//   - a case without a clash is written, its event routine read (no empty one beside it), and
//     without a warning unless it holds a branch of a symbol nothing defines;
//   - a clash is refused, the message naming the name and asking for a rename;
//   - what is no clash is written.
// Each case comes from its seed alone; a disagreement prints the seed and the user's code.
//
//   PW_PROPERTY_CASES=<n>   how many cases (default 64); any count for a longer run
//   PW_PROPERTY_SEED=<s>    the seed of the first case (default 1)
#include "UserCodeFixture.h"

#include <QElapsedTimer>

#include <random>

namespace pw::test::basic_property {
namespace {

struct BasicCase : UserPartsCase {
    QString refusedName;   // the project's name the case must be refused for, if any
    bool doubtful = false; // a branch of a symbol nothing defines
};

class BasicGrammar {
public:
    BasicCase Make(quint64 seed)
    {
        m_random.seed(seed);
        m_case = BasicCase();
        m_case.seed = seed;
        m_letterCase = Pick(3);
        const int declarations = 1 + Pick(5);
        for (int k = 0; k < declarations; ++k)
            Declaration(k);
        QStringList calls;
        const int routines = Pick(4);
        for (int k = 0; k < routines; ++k)
            calls << Routine(k);
        if (Pick(3) == 0)
            Clash();
        m_case.handlers << Kw("sub procedure") + " Button1Click()";
        for (const QString& call : calls)
            m_case.handlers << "  " + call;
        m_case.handlers << Kw("end sub") << "" << Kw("end") + ".";
        return m_case;
    }

private:
    int Pick(int n) { return int(m_random() % quint64(n)); }

    QString Kw(const char* words) const
    {
        const QString w = QLatin1String(words);
        if (m_letterCase == 0)
            return w;
        if (m_letterCase == 2)
            return w.toUpper();
        QStringList parts = w.split(u' ');
        for (QString& part : parts)
            part = part.left(1).toUpper() + part.mid(1);
        return parts.join(u' ');
    }

    QString Note() { return Pick(5) == 0 ? QStringLiteral(" ' note") : QString(); }

    void Declaration(int k)
    {
        const QString n = QString::number(k);
        QStringList& out = m_case.declarations;
        switch (Pick(9)) {
        case 0: out << Kw("const") + " LIMIT" + n + " " + Kw("as") + " byte = 40" + Note(); break;
        case 1:
            out << Kw("const") + " STEPS" + n + " " + Kw("as") + " byte[4] = (1, 2,"
                << "  4, 8)" + Note();
            break;
        case 2: out << Kw("dim") + " level" + n + ", speed" + n + " " + Kw("as") + " byte" + Note(); break;
        case 3:
            out << Kw("dim") + " buffer" + n + " " + Kw("as") + " byte[8]" << Kw("dim") + " name" + n + " as string[5]";
            break;
        case 4:
            out << Kw("structure") + " TPoint" + n << "  " + Kw("dim") + " x " + Kw("as") + " byte" + Note()
                << "  " + Kw("dim") + " y " + Kw("as") + " byte" << Kw("end structure");
            break;
        case 5: out << Kw("typedef") + " TProc" + n + " " + Kw("as") + " " + Kw("procedure") + "(dim x as byte)"; break;
        case 6: out << Kw("typedef") + " TTable" + n + " " + Kw("as") + " byte[4]"; break;
        case 7: { // the branches of a symbol, defined or not: one name declared in each
            const bool defined = Pick(2) == 0;
            m_case.doubtful = m_case.doubtful || !defined;
            if (defined)
                out << "#DEFINE SYM" + n;
            out << "#IFDEF SYM" + n << Kw("const") + " MODE" + n + " " + Kw("as") + " byte = 1"
                << "#ELSE" << Kw("const") + " MODE" + n + " " + Kw("as") + " byte = 2"
                << "#ENDIF";
            break;
        }
        default:
            out << Kw("sub function") + " Sum" + n + "(" + Kw("dim") + " a " + Kw("as") + " byte, " + Kw("dim") +
                       " b " + Kw("as") + " byte) " + Kw("as") + " word";
            m_case.code << Kw("sub function") + " Sum" + n + "(" + Kw("dim") + " a " + Kw("as") + " byte, " +
                               Kw("dim") + " b " + Kw("as") + " byte) " + Kw("as") + " word"
                        << "  result = a + b" << Kw("end sub");
            break;
        }
    }

    // A routine of the user's code; returns a call of it for the event routine.
    QString Routine(int k)
    {
        const QString n = QString::number(k);
        QStringList& out = m_case.code;
        if (Pick(2) == 0) {
            out << Kw("sub procedure") + " Helper" + n + "(" + Kw("dim byref") + " x " + Kw("as") + " byte)"
                << "  " + Kw("dim") + " t " + Kw("as") + " byte"
                << "  t = x"
                << "  " + Kw("if") + " t > 1 " + Kw("then") << "    x = 0"
                << "  " + Kw("end if") << Kw("end sub");
            return QStringLiteral("Helper%1(Scratch)").arg(k);
        }
        out << Kw("sub procedure") + " Loop" + n + "()"
            << "  " + Kw("dim") + " i " + Kw("as") + " byte"
            << "  " + Kw("for") + " i = 0 " + Kw("to") + " 3"
            << "  " + Kw("next") + " i"
            << "  " + Kw("while") + " i > 0"
            << "    i = i - 1"
            << "  " + Kw("wend") << "  " + Kw("select case") + " i"
            << "    " + Kw("case") + " 1"
            << "      i = 2"
            << "    " + Kw("case else") << "  " + Kw("end select") << Kw("end sub");
        return QStringLiteral("Loop%1()").arg(k);
    }

    // A declaration of a name the project gives, refused or no clash by construction.
    void Clash()
    {
        const QStringList& names = FixtureProjectNames();
        const QString name = names[Pick(int(names.size()))];
        QStringList& out = Pick(2) == 0 ? m_case.declarations : m_case.code;
        const int form = Pick(9);
        if (form < 6)
            m_case.refusedName = name;
        switch (form) {
        case 0: out << Kw("dim") + " " + name + " " + Kw("as") + " byte"; break;
        case 1: out << Kw("const") + " " + name + " " + Kw("as") + " byte = 3"; break;
        case 2: out << Kw("structure") + " " + name << "  " + Kw("dim") + " x as byte" << Kw("end structure"); break;
        case 3: out << Kw("typedef") + " " + name + " " + Kw("as") + " byte[2]"; break;
        case 4: m_case.code << Kw("sub procedure") + " " + name + "()" << Kw("end sub"); break;
        case 5:
            out << "#DEFINE CLASH"
                << "#IFDEF CLASH" << Kw("dim") + " " + name + " as word"
                << "#ENDIF";
            break;
        case 6: // a local of a routine
            m_case.code << Kw("sub procedure") + " Shadow()"
                        << "  " + Kw("dim") + " " + name + " " + Kw("as") + " byte"
                        << "  " + name + " = 1" << Kw("end sub");
            break;
        case 7: // a field of a structure
            out << Kw("structure") + " THolder"
                << "  " + Kw("dim") + " " + name + " " + Kw("as") + " byte" << Kw("end structure");
            break;
        default: // a branch of a symbol nothing defines
            m_case.doubtful = true;
            out << "#IFDEF NEVER_DEFINED" << Kw("dim") + " " + name + " as word"
                << "#ENDIF";
            break;
        }
    }

    std::mt19937_64 m_random;
    BasicCase m_case;
    int m_letterCase = 0;
};

// Where the case's run breaks its outcome: what it breaks, each.
QStringList Disagreements(const BasicCase& c, const QString& refusal, const RunMessages& messages)
{
    QStringList found;
    if (!c.refusedName.isEmpty()) {
        if (refusal.isEmpty())
            found << QStringLiteral("a clash with the project's name generated");
        else if (!NamesOfRefusal(refusal).contains(c.refusedName) || !refusal.contains(QLatin1String("Rename")))
            found << QStringLiteral("refused, but not by the clash's name with a rename");
        return found;
    }
    if (!refusal.isEmpty())
        return {QStringLiteral("valid Basic refused")};
    if (std::any_of(messages.Notices.begin(), messages.Notices.end(),
                    [](const QString& notice) { return notice.contains(QLatin1String("Button1Click")); }))
        found << QStringLiteral("an event routine was written beside the user's");
    if (!c.doubtful && !messages.ProgramWarning.isEmpty())
        found << QStringLiteral("a warning on a case with nothing doubtful: ") + messages.ProgramWarning;
    return found;
}

void CheckCases()
{
    const quint64 first = PropertyNumber("PW_PROPERTY_SEED", 1);
    const quint64 count = PropertyNumber("PW_PROPERTY_CASES", 64);
    BasicGrammar grammar;
    PropertyReport report;
    int clashes = 0, refused = 0;
    QElapsedTimer timer;
    timer.start();
    for (quint64 seed = first; seed < first + count; ++seed) {
        const BasicCase c = grammar.Make(seed);
        GeneratedProgram gp(LanguageBasic);
        BuildUserCodeFixture(gp);
        SetPascalBasicEventsCode(gp, c.declarations, QStringList{QStringLiteral("dim Scratch as byte")} + c.code,
                                 c.handlers);
        QString refusal;
        try {
            gp.Generate();
        } catch (const FileError& e) {
            refusal = e.message();
        }
        clashes += !c.refusedName.isEmpty();
        refused += !refusal.isEmpty();
        const QStringList what = Disagreements(c, refusal, *gp.Messages);
        report.Add(what, QStringLiteral("seed %1: %2\n  check: %3\n%4")
                             .arg(seed)
                             .arg(what.join(QLatin1String("; ")),
                                  refusal.isEmpty() ? QStringLiteral("generated") : refusal, c.Text()));
    }
    report.Finish(QStringLiteral("%1 cases in %2 ms: %3 to be refused, %4 refused")
                      .arg(count)
                      .arg(timer.elapsed())
                      .arg(clashes)
                      .arg(refused),
                  count);
}

} // namespace
} // namespace pw::test::basic_property

TEST(BasicProperty, ClashesWithTheProjectsNamesAreRefusedAndValidBasicIsWritten)
{
    pw::test::basic_property::CheckCases();
}
