// Generate Code's check of the program it writes, against the host compiler: user code made from a
// grammar of everyday C (UserCodeGrammar.h) stands in the user-code block and the event handler
// section of a small C project; the run is made with the check's verdict noted instead of obeyed,
// so that the program it would have written is there to build; the generated C is then built
// against the target emulation and run with a press on the button. Every case must hold:
//   - a refusal names a name the host build fails on (the compiler's or the linker's complaint
//     quotes it, or it stands in a line the compiler complains about);
//   - a program that builds, links and runs was generated, without a refusal;
//   - a program the check lets through does not fail to build on a name the project gives (an
//     object, its screen, its event routine or a name the generator derives from one): the user
//     could not mend that in the user's own code;
//     a name in code under a condition the file does not decide may fail here and build on the
//     target, but the check must then say so;
//   - the event routine is written, empty, exactly when the user's code has none the compiler
//     may read (only inside "#if 0", a comment or a line a "//" comment swallows), and a press
//     reaches the user's own routine when there is one;
//   - (with the switch "warnings") a program the host builds that holds nothing doubtful (the case
//     knows: no condition the file does not decide, no name only some target compilers take as
//     their own) comes without a warning.
// Each case comes from its seed alone; a disagreement prints the seed, the user code, what the
// check said and what the compiler said. The summary counts the disagreements by property, and
// those of the cases holding each family of shapes that is on.
//
//   PW_PROPERTY_CASES=<n>   how many cases (default 256); any count for a longer run
//   PW_PROPERTY_SEED=<s>    the seed of the first case (default 1): with PW_PROPERTY_CASES=1 a
//                           printed seed is replayed alone
//   PW_PROPERTY_SHAPES=...  the families of shapes and the judgement of warnings, from those on by
//                           default (kShapeFamilies): "all", "none", a name to turn it on, "-name"
//                           to turn it off, in order, e.g. "all" or "none,splices,warnings"
//
// The files other than the events code do not depend on the user code: they are compiled once and
// linked into each case's program, which compiles only its events-code file.
#include "UserCodeFixture.h"
#include "UserCodeGrammar.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "platform/FileError.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

namespace pw::test::user_code_property {
namespace {

const QString kRoutine = QStringLiteral("Button1Click");
const QString kEventsFile = QStringLiteral("Demo_events_code.c");
// The names the project gives, and those the generator derives from them.
const QStringList kProjectNames = {
    "Screen1",         "Label1",         "Label2",          "Button1",         "Box1",
    "Button1Click",    "Label1_Caption", "Label2_Caption",  "Button1_Caption", "Box1_Caption",
    "Screen1_Buttons", "Screen1_Labels", "Screen1_CLabels", "Screen1_Boxes",   "Tahoma10x11_Regular"};

const QString kPress = QStringLiteral("press 30 28 2\nrelease\n");

GrammarNames FixtureNames()
{
    GrammarNames names;
    names.routine = kRoutine;
    names.given = kProjectNames;
    // Box1 is left out: a clash below makes it a macro, which these would then expand.
    names.projectNames = {"Screen1", "Label1", "Button1", "Label1_Caption", "Button1Click"};
    // Some of these build (a declaration that agrees with the program's, a tentative definition
    // beside the driver's, a name another file keeps to itself, a macro nothing after it uses): the
    // host compiler says which.
    names.clashes = {
        // Names the project gives, or the generator derives from them.
        "int Button1;",
        "char Label1_Caption[3] = \"ab\";",
        "int Screen1;",
        "int Button1Click;",
        "typedef int Box1;",
        "enum { Label1 = 2 };",
        "int Screen1_Buttons;",
        "void Box1_Caption(void) { }",
        "#define Box1 1",
        "extern TButton Button1;",
        "extern char Label1_Caption[];",
        // Names of the generator's own, and library routines.
        "void DrawScreen(TScreen* s) { (void)s; }",
        "void Check_TP();",
        "unsigned int Xcoord = 5;",
        "char PenDown;",
        "static void InitializeObjects(void) { }",
        "static void Glcd_Box(void) { }",
        "int Glcd_Fill;",
        "int Tahoma10x11_Regular;",
        // Another global of the user's.
        "int u0_dup = 1; int u0_dup = 2;",
        "static int u0_twice; int u0_twice;",
        "int u0_kind; long u0_kind;",
        "int u0_again; int u0_again = 2;",
    };
    // The program's names with the types the generated header gives them, or others ("extern char
    // Label1_Caption[];", "extern const char Label2_Caption[];", "void Button1Click();" there).
    names.otherTypes = {
        "extern char Label2_Caption[];",
        "char Label2_Caption[5] = \"Hold\";",
        "extern const char Label2_Caption[];",
        "extern const char Label2_Caption[8];",
        "extern const char* Label2_Caption;",
        "extern const unsigned char Label2_Caption[];",
        "const char Label2_Caption[] = \"Go\";",
        "extern volatile char Label1_Caption[];",
        "extern char Label1_Caption[6];",
        "extern int Label1_Caption[];",
        "extern TLabel Label1;",
        "extern TButton Label1;",
        "extern const TScreen Screen1;",
        "extern TScreen Screen1;",
        "extern TButton* Screen1_Buttons[];",
        "void Button1Click(char);",
        "int Button1Click(void);",
        "extern void Button1Click();",
    };
    return names;
}

// The names the host build's errors are about: those quoted in an error, in its notes and in the
// linker's complaints, and every name of the source lines the compiler shows with them (C's own
// words are no names: no error is about them).
QSet<QString> NamesComplainedAbout(const QString& log)
{
    static const QSet<QString> cWords = {"auto",   "char",   "const",   "double", "enum",     "extern", "float",
                                         "inline", "int",    "long",    "return", "short",    "signed", "sizeof",
                                         "static", "struct", "typedef", "union",  "unsigned", "void",   "volatile",
                                         "if",     "else",   "while",   "for",    "do",       "switch"};
    static const QRegularExpression quotedName(QStringLiteral("[\u2018'`]([A-Za-z_][A-Za-z0-9_]*)[\u2019']"));
    static const QRegularExpression sourceLine(QStringLiteral("^\\s*\\d+ \\| (.*)$"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> names;
    bool inError = false;
    for (const QString& line : log.split(u'\n')) {
        if (line.contains(QLatin1String(" error: ")) || line.contains(QLatin1String("undefined reference")) ||
            line.contains(QLatin1String("multiple definition")))
            inError = true;
        else if (line.contains(QLatin1String(" warning: ")) || line.contains(QLatin1String(": In function ")))
            inError = false;
        if (!inError)
            continue;
        const auto code = sourceLine.match(line);
        const QRegularExpression& pattern = code.hasMatch() ? word : quotedName;
        const QString text = code.hasMatch() ? code.captured(1) : line;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(code.hasMatch() ? 0 : 1);
            if (!cWords.contains(name))
                names.insert(name);
        }
    }
    return names;
}

QStringList ErrorLines(const QString& log)
{
    QStringList errors;
    for (const QString& line : log.split(u'\n'))
        if (line.contains(QLatin1String("error: ")) || line.contains(QLatin1String("undefined reference")) ||
            line.contains(QLatin1String("multiple definition")))
            errors << line.section(u'/', -1);
    return errors.mid(0, 4);
}

// One case on its way: generated (the check's verdict noted), then built and run.
struct CaseRun {
    UserCodeCase c;
    std::unique_ptr<GeneratedProgram> program;
    QString refusal;    // the check's message, empty when it let the program through
    QString warning;    // the check's warning of what may keep the program from building
    QString failure;    // the run failed before its check, with this message
    bool added = false; // the run wrote an empty event routine
    TargetRunOptions options;
    TargetRunResult host; // the generated program built and run
};

class PropertyRun {
public:
    explicit PropertyRun(ShapeSet shapes) : m_grammar(FixtureNames(), shapes) {}

    // The case's program, written whatever the check says.
    void Generate(CaseRun& r)
    {
        r.program = std::make_unique<GeneratedProgram>(LanguageC);
        GeneratedProgram& gp = *r.program;
        BuildUserCodeFixture(gp);
        gp.P.Snapshot.UserCode = QStringList{UserCodeStartMarker(LanguageC)} + r.c.block +
                                 QStringList{UserCodeEndMarker(LanguageC), QString(), EventHandlersMarker(LanguageC)} +
                                 r.c.handlers;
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
            r.failure = e.message();
            return;
        }
        r.warning = gp.Messages->ProgramWarning;
        for (const QString& notice : gp.Messages->Notices)
            r.added = r.added || notice.contains(kRoutine);
        r.options.displayWidth = gp.P.Target.DisplayWidth;
        r.options.displayHeight = gp.P.Target.DisplayHeight;
        r.options.penScript = kPress;
        r.options.sources = {kEventsFile};
        r.options.extraObjects = CommonObjects(gp.G.OutputFolder);
    }

    // The programs built and run, two at a time: the host compiler is most of a case's time.
    static void BuildAll(std::vector<CaseRun>& runs)
    {
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i; (i = next++) < runs.size();)
                if (runs[i].failure.isEmpty() && !runs[i].options.extraObjects.isEmpty())
                    runs[i].host = RunTargetProgram(runs[i].program->G.OutputFolder, runs[i].options);
        };
        std::thread helper(work);
        work();
        helper.join();
    }

    const UserCodeGrammar& Grammar() const { return m_grammar; }
    QString CommonLog() const { return m_commonLog; }

private:
    // The objects of the program's files other than the events code, compiled once for each text
    // they have (the main file's head holds the time of the run: it is left out).
    QStringList CommonObjects(const QString& folder)
    {
        QStringList sources;
        QCryptographicHash key(QCryptographicHash::Sha1);
        QDirIterator it(folder, {QStringLiteral("*.c"), QStringLiteral("*.h")});
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        paths.sort();
        for (const QString& path : paths) {
            const QString name = QFileInfo(path).fileName();
            if (name == kEventsFile)
                continue;
            QStringList lines = ReadLines(path);
            if (name.endsWith(QLatin1String("_main.c")))
                lines = lines.mid(lines.indexOf(QStringLiteral(" */")));
            key.addData(QString(name + u'\0' + lines.join(u'\n') + u'\0').toUtf8());
            if (name.endsWith(QLatin1String(".c")))
                sources << name;
        }
        const QByteArray id = key.result();
        if (const auto known = m_objects.find(id); known != m_objects.end())
            return known->second;
        const QString dir = m_dir.filePath(QString::number(m_objects.size()));
        const QStringList objects = CompileTargetObjects(folder, sources, dir, m_commonLog);
        if (!objects.isEmpty())
            m_objects.emplace(id, objects);
        return objects;
    }

    UserCodeGrammar m_grammar;
    QTemporaryDir m_dir;
    std::map<QByteArray, QStringList> m_objects;
    QString m_commonLog;
};

quint64 EnvironmentNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// A name the check finds declared in two files clashes only when the program is linked: a host
// build that stops at a compile error elsewhere never gets there, and cannot judge the refusal.
bool HostNeverLinked(const CaseRun& r)
{
    static const QRegularExpression twoFiles(QStringLiteral("\\(([^,()]+), line \\d+ and ([^,()]+), line \\d+\\)"));
    const QRegularExpressionMatch m = twoFiles.match(r.refusal);
    return m.hasMatch() && m.captured(1) != m.captured(2) && !r.host.compiled &&
           !r.host.compileLog.contains(QLatin1String("multiple definition"));
}

// Where the case breaks a property: what it breaks, each.
QStringList Disagreements(const CaseRun& r, bool judgeWarnings)
{
    if (!r.failure.isEmpty())
        return {QStringLiteral("the run failed before its check: ") + r.failure};
    QStringList found;
    const QSet<QString> complaints = NamesComplainedAbout(r.host.compileLog);
    // A routine written beside the user's fails the build on its name: that fault is said below.
    const bool routineFault = r.added != r.c.RoutineWanted();
    if (!r.refusal.isEmpty()) {
        const QStringList names = NamesOfRefusal(r.refusal);
        if (r.host.compiled ||
            (std::none_of(names.begin(), names.end(), [&](const QString& n) { return complaints.contains(n); }) &&
             !HostNeverLinked(r)))
            found << QStringLiteral("refused, but the host build does not fail on a name the refusal gives");
    } else if (!r.host.compiled) {
        // A name under a condition the file does not decide may fail the build here and not on the
        // target: the check cannot be certain, but must say so.
        QStringList certain, doubtful;
        for (const QString& name : kProjectNames)
            if (complaints.contains(name) && !(routineFault && name == kRoutine))
                (r.c.doubtNames.contains(name) ? doubtful : certain) << name;
        if (!certain.isEmpty())
            found << QStringLiteral("generated, but the host build fails on the project's name ") + certain[0];
        else if (!doubtful.isEmpty() && r.warning.isEmpty())
            found << QStringLiteral("generated without a word, but the host build fails on the doubtful name ") +
                         doubtful[0];
    } else if (judgeWarnings && !r.warning.isEmpty() && !r.c.doubtful) {
        found << QStringLiteral("a warning, though the host builds the program and nothing in it is doubtful: ") +
                     r.warning;
    }
    if (routineFault) {
        if (!r.added)
            found << QStringLiteral("a routine the compiler does not read counts as the user's");
        else if (r.c.routineLive)
            found << QStringLiteral("an event routine was written beside the user's");
        else
            found << QStringLiteral("an event routine was written beside one under a condition the file does not "
                                    "decide");
    } else if (r.host.ok() && r.c.routineLive && !r.host.calls.contains(QStringLiteral("NOTE ") + kRoutine)) {
        found << QStringLiteral("the press does not reach the user's routine");
    }
    return found;
}

QString Describe(const CaseRun& r, const QStringList& what)
{
    const QString host = r.host.compiled
                             ? (r.host.ok() ? QStringLiteral("builds and runs") : QStringLiteral("builds"))
                             : QStringLiteral("fails:\n    ") + ErrorLines(r.host.compileLog).join("\n    ");
    const QString check = !r.refusal.isEmpty()  ? r.refusal
                          : r.warning.isEmpty() ? QStringLiteral("generated")
                                                : QStringLiteral("generated; ") + r.warning;
    return QStringLiteral("seed %1: %2\n  check: %3\n  host: %4\n%5")
        .arg(r.c.seed)
        .arg(what.join(QLatin1String("; ")), check, host, r.c.Text());
}

void CheckCases()
{
    const quint64 first = EnvironmentNumber("PW_PROPERTY_SEED", 1);
    const quint64 count = EnvironmentNumber("PW_PROPERTY_CASES", 256);
    QStringList unknown;
    const ShapeSet shapes = ShapesFromText(qEnvironmentVariable("PW_PROPERTY_SHAPES"), unknown);
    ASSERT_TRUE(unknown.isEmpty()) << "PW_PROPERTY_SHAPES names no such family: "
                                   << unknown.join(QLatin1String(", ")).toStdString();
    PropertyRun property(shapes);
    QStringList reports;
    QMap<QString, int> byProperty;
    // Of the cases holding each family of shapes: how many, and how many disagree.
    std::map<int, std::pair<int, int>> byFamily;
    int refused = 0, built = 0, added = 0, warned = 0, doubtful = 0;
    QElapsedTimer timer;
    timer.start();
    const quint64 batch = 16;
    for (quint64 from = first; from < first + count; from += batch) {
        std::vector<CaseRun> runs(std::min(batch, first + count - from));
        for (size_t i = 0; i < runs.size(); ++i) {
            runs[i].c = property.Grammar().Make(from + i);
            property.Generate(runs[i]);
            ASSERT_TRUE(!runs[i].failure.isEmpty() || !runs[i].options.extraObjects.isEmpty())
                << "the fixture's own files do not build:\n"
                << property.CommonLog().toStdString();
        }
        PropertyRun::BuildAll(runs);
        for (const CaseRun& r : runs) {
            refused += !r.refusal.isEmpty();
            built += r.host.ok();
            added += r.added;
            warned += !r.warning.isEmpty();
            doubtful += r.c.doubtful;
            const QStringList what = Disagreements(r, shapes.Has(Shape::Warnings));
            for (const QString& w : what)
                ++byProperty[w.section(u':', 0, 0)];
            for (const ShapeFamily& f : kShapeFamilies)
                if (r.c.shapes.Has(f.Id)) {
                    ++byFamily[int(f.Id)].first;
                    byFamily[int(f.Id)].second += !what.isEmpty();
                }
            if (!what.isEmpty())
                reports << Describe(r, what);
        }
    }
    std::printf("%llu cases in %lld ms: %d refused, %d built and ran, %d with the routine written, %d with a "
                "warning, %d doubtful by construction; %lld with a disagreement\n",
                count, timer.elapsed(), refused, built, added, warned, doubtful, reports.size());
    for (auto it = byProperty.begin(); it != byProperty.end(); ++it)
        std::printf("  %4d  %s\n", it.value(), qPrintable(it.key()));
    for (const ShapeFamily& f : kShapeFamilies)
        if (shapes.Has(f.Id) && f.Id != Shape::Warnings)
            std::printf("  shapes \"%s\": %d of %d cases disagree\n", f.Name, byFamily[int(f.Id)].second,
                        byFamily[int(f.Id)].first);
    for (const QString& report : reports)
        std::printf("%s\n", qPrintable(report));
    EXPECT_TRUE(reports.isEmpty()) << reports.size() << " of " << count << " cases disagree (printed above)";
}

} // namespace
} // namespace pw::test::user_code_property

TEST(UserCodeProperty, TheCheckRefusesExactlyWhatTheHostCompilerCannotBuild)
{
    pw::test::user_code_property::CheckCases();
}
