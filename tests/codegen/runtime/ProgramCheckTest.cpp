// A generation that ends in "generated" ends in a program that builds, and one of a program that
// builds ends in "generated". An object named after a
// name the generator derives from another object, screen or font, after a library routine the
// program calls, after the routine of a code box or after an assembler keyword of C; events code
// whose routines stand only inside a comment or after the unit's "end.", or with a comment after
// that "end.": each row either gives a program that builds (C built and run against the target
// emulation; Pascal and Basic declaring each name once in each unit and against the units it
// uses, and defining every routine they call inside the unit), or a failed run whose message names
// the clash and which wrote nothing. Code of the user's that a compiler builds (and the shapes the
// check once misread) is generated, built and run; a routine whose only definition the compiler
// passes over is written.
#include "PascalBasicChecks.h"
#include "ProgramNames.h"
#include "TouchRunSupport.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "platform/FileError.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace pw;
using namespace pw::test;

namespace {

const QString kMarker = QStringLiteral("<marker>");

// Screen1: the label TargetLabel, the button Button1 (its click calls Button1Click) and a box
// named as the row asks (none for an empty name); the MCU is set up by a code box defining Init_MCU.
void BuildProject(GeneratedProgram& gp, const QString& boxName)
{
    TestProject& p = gp.P;
    TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
    s->StartScreen = true;
    p.Add<TDgrLabel>(s, QStringLiteral("TargetLabel"), false, QStringLiteral("Set to 21"))->SetBounds(2, 2, 60, 12);
    auto* button = p.Add<TDgrButton>(s, QStringLiteral("Button1"), false, QStringLiteral("Go"));
    button->SetBounds(10, 20, 40, 16);
    button->OnClick = QStringLiteral("Button1Click");
    if (!boxName.isEmpty())
        p.Add<TDgrBox>(s, boxName)->SetBounds(70, 20, 20, 20);
    static const char* const mcuCode[] = {"", "void Init_MCU() {|}", "procedure Init_MCU();|  begin|  end;",
                                          "sub procedure Init_MCU()|end sub"};
    p.Target.McuInitCode = QString::fromLatin1(mcuCode[p.Target.Language]).split(u'|');
    static const char* const adcCode[] = {"", "void Init_ADC() {|}", "procedure Init_ADC();|  begin|  end;",
                                          "sub procedure Init_ADC()|end sub"};
    p.Target.TouchPanel.AdcInitCode = QString::fromLatin1(adcCode[p.Target.Language]).split(u'|');
    p.Snapshot.Handlers = {QStringLiteral("Button1Click")};
    // The program asks for the calibration touches: it calls the library's Delay_ms.
    p.Target.TouchPanel.Calibration.Preset = false;
}

// The events code as the user-code editor holds it: the user-code block and the lines of the
// handler section, with kMarker standing for the event handler marker.
void SetEventsCode(GeneratedProgram& gp, const QStringList& section, const QStringList& userBlock = {QString()})
{
    const int language = gp.P.Target.Language;
    QStringList lines =
        QStringList{UserCodeStartMarker(language)} + userBlock + QStringList{UserCodeEndMarker(language), QString()};
    for (const QString& line : section)
        lines << (line == kMarker ? EventHandlersMarker(language) : line);
    gp.P.Snapshot.UserCode = lines;
}

// The unit names a Pascal or Basic file uses or includes, lower case.
QStringList UsedUnits(const QStringList& lines, int language)
{
    static const QRegularExpression uses(QStringLiteral("^uses\\s+([^;]*);"));
    static const QRegularExpression include(QStringLiteral("^include\\s+(\\w+)"));
    QStringList units;
    for (const QString& line : lines) {
        const QString code = CodeOf(line, language);
        if (const auto m = (language == LanguagePascal ? uses : include).match(code); m.hasMatch())
            for (const QString& unit : m.captured(1).split(u',', Qt::SkipEmptyParts))
                units << unit.trimmed();
    }
    return units;
}

// The lines of a Pascal or Basic file as its compiler reads them: Pascal's { } and (* *) comments
// blanked (line comments are left to the checks), nothing after the "end." that closes the unit.
QStringList CompiledLines(const QStringList& lines, int language)
{
    QString text = lines.join(u'\n');
    if (language == LanguagePascal) {
        QString close;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QStringView rest = QStringView(text).mid(i);
            if (close.isEmpty() && rest.startsWith(u"//")) {
                while (i < text.size() && text[i] != u'\n')
                    ++i;
            } else if (close.isEmpty() && rest.startsWith(u"'")) {
                i = text.indexOf(u'\'', i + 1);
                if (i < 0)
                    break;
            } else if (close.isEmpty() && (rest.startsWith(u"{") || rest.startsWith(u"(*"))) {
                close = rest.startsWith(u"{") ? QStringLiteral("}") : QStringLiteral("*)");
                text[i] = u' ';
            } else if (!close.isEmpty()) {
                if (rest.startsWith(close)) {
                    for (qsizetype j = 0; j < close.size(); ++j)
                        text[i + j] = u' ';
                    i += close.size() - 1;
                    close.clear();
                } else if (text[i] != u'\n') {
                    text[i] = u' ';
                }
            }
        }
    }
    QStringList compiled = text.split(u'\n');
    for (int i = 0; i < compiled.size(); ++i)
        if (CodeOf(compiled[i], language) == QLatin1String("end.")) {
            compiled = compiled.mid(0, i + 1);
            break;
        }
    return compiled;
}

// No name of a unit is both a routine and something else (a variable or constant of the interface
// part and a routine of the implementation part, which NoDuplicateDeclarations looks at apart).
::testing::AssertionResult NoRoutineNamedAsAVariable(const QStringList& lines, int language)
{
    static const QRegularExpression head(QStringLiteral("^(?:sub\\s+)?(?:procedure|function)\\s+(\\w+)"));
    QStringList names = PascalBasicFileScopeNames(lines, language);
    QSet<QString> routines;
    for (const QString& line : lines)
        if (const auto m = head.match(CodeOf(line, language)); m.hasMatch()) {
            routines.insert(m.captured(1));
            names.removeOne(m.captured(1));
        }
    for (const QString& name : names)
        if (routines.contains(name))
            return ::testing::AssertionFailure() << name.toStdString() << " is a routine and a variable or constant";
    return ::testing::AssertionSuccess();
}

// A Pascal or Basic program holds: each file closes its blocks and declares each name once; no
// unit declares a name that a unit it uses declares; no name is one of a library routine; every
// routine called is defined, and the events code defines Button1Click inside its unit.
::testing::AssertionResult PascalOrBasicHolds(const GeneratedProgram& gp)
{
    const int language = gp.P.Target.Language;
    const QSet<QString> library = LibraryRoutineNames();
    std::vector<QStringList> files;
    QMap<QString, QStringList> units;       // unit -> its lines
    QMap<QString, QSet<QString>> unitNames; // unit -> its file-scope names
    QDirIterator it(gp.G.OutputFolder, {QStringLiteral("*") + SourceExtensionOf(language)});
    while (it.hasNext()) {
        const QString path = it.next();
        const QString unit = QFileInfo(path).completeBaseName().toLower();
        files.push_back(CompiledLines(ReadLines(path), language));
        units[unit] = files.back();
        for (const QString& name : PascalBasicFileScopeNames(files.back(), language))
            unitNames[unit].insert(name);
        if (auto r = NoDuplicateDeclarations(files.back(), language); !r)
            return r << " in " << unit.toStdString();
        if (auto r = NoRoutineNamedAsAVariable(files.back(), language); !r)
            return r << " in " << unit.toStdString();
        if (auto r = BlocksBalanced(files.back(), language); !r)
            return r << " in " << unit.toStdString();
    }
    for (auto unit = units.begin(); unit != units.end(); ++unit) {
        for (const QString& used : UsedUnits(unit.value(), language))
            for (const QString& name : unitNames.value(unit.key()) & unitNames.value(used.toLower()))
                return ::testing::AssertionFailure() << unit.key().toStdString() << " declares " << name.toStdString()
                                                     << ", which the unit " << used.toStdString() << " declares";
        for (const QString& name : unitNames.value(unit.key()))
            if (library.contains(name))
                return ::testing::AssertionFailure()
                       << unit.key().toStdString() << " declares " << name.toStdString() << ", a library routine";
    }
    if (auto r = CalledRoutinesAreKnown(files, language); !r)
        return r;
    const QStringList events = units.value(QStringLiteral("demo_events_code"));
    const auto implementation = std::find_if(events.begin(), events.end(), [language](const QString& line) {
        return CodeOf(line, language) == QLatin1String(language == LanguagePascal ? "implementation" : "implements");
    });
    if (std::none_of(implementation, events.end(), [language](const QString& line) {
            return CodeOf(line, language).contains(QLatin1String("procedure button1click"));
        }))
        return ::testing::AssertionFailure() << "Button1Click is not defined inside the events unit";
    return ::testing::AssertionSuccess();
}

// What the row must end in: a program that builds, or a failed run naming `clash` that wrote
// nothing.
void ExpectBuildsOrNamesTheClash(GeneratedProgram& gp, const QString& clash, const std::string& what)
{
    const int language = gp.P.Target.Language;
    try {
        gp.Generate();
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(u'"' + clash + u'"')) << what << ": " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("Rename"))) << what << ": " << e.message().toStdString();
        EXPECT_FALSE(QFileInfo::exists(gp.File(QStringLiteral("_driver")) + SourceExtensionOf(language))) << what;
        return;
    }
    if (language == LanguageC) {
        // The host's compiler takes what the target's reads as its assembler keywords.
        ProgramNameSets names;
        QDirIterator it(gp.G.OutputFolder, {QStringLiteral("*.c"), QStringLiteral("*.h")});
        while (it.hasNext())
            GatherCNames(ReadLines(it.next()).join(u'\n'), {}, names);
        for (const char* word : {"asm", "_asm", "__asm"})
            EXPECT_FALSE(names.declared.contains(QLatin1String(word))) << what;
        const TargetRunResult run = gp.Run(QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n"));
        EXPECT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
    } else {
        EXPECT_TRUE(PascalOrBasicHolds(gp)) << what;
    }
}

} // namespace

TEST(ProgramCheck, NamesTheGeneratorDerivesOrTheProgramCallsEndInAProgramThatBuildsOrInARename)
{
    const struct {
        const char* name;
        bool cOnly;
    } rows[] = {
        {"Box1", false},                // a name of its own
        {"TargetLabel_Caption", false}, // the caption array of the label TargetLabel
        {"Screen1_Buttons", false},     // the table of Screen1's buttons
        {"Tahoma10x11_Regular", false}, // the array of the captions' font
        {"Glcd_Box", false},            // library routines the program calls
        {"Delay_ms", false},
        {"Init_MCU", false}, // the routine of the MCU's code box
        {"__asm", true},     // assembler keywords of C
        {"_asm", true},
    };
    for (const auto& row : rows)
        for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
            if (row.cOnly && language != LanguageC)
                continue;
            const std::string what = std::string(row.name) + " in language " + std::to_string(language);
            GeneratedProgram gp(language);
            BuildProject(gp, QLatin1String(row.name));
            SetEventsCode(gp, {kMarker, QStringLiteral("void Button1Click() {"), QStringLiteral("}")});
            if (language != LanguageC)
                gp.P.Snapshot.UserCode.clear(); // the empty routine is written
            ExpectBuildsOrNamesTheClash(gp, QLatin1String(row.name), what);
        }
}

TEST(ProgramCheck, EventRoutinesOnlyInCommentsOrAfterTheUnitAreAddedInsideTheUnit)
{
    const struct {
        int language;
        const char* shape;
        QStringList section;
    } rows[] = {
        {LanguageC, "a block comment", {kMarker, "/*", "void Button1Click() {", "}", "*/"}},
        {LanguagePascal, "a comment after end.", {kMarker, "end.", "// kept for later"}},
        {LanguagePascal, "a brace comment after end.", {kMarker, "end.", "{ notes }"}},
        {LanguagePascal,
         "a brace comment",
         {kMarker, "{", "procedure Button1Click();", "  begin", "  end;", "}", "end."}},
        {LanguagePascal,
         "a (* *) comment",
         {kMarker, "(*", "procedure Button1Click();", "  begin", "  end; *)", "end."}},
        {LanguagePascal, "after end.", {kMarker, "end.", "procedure Button1Click();", "  begin", "  end;"}},
        {LanguageBasic, "a comment after end.", {kMarker, "end.", "' kept for later"}},
        {LanguageBasic, "after end.", {kMarker, "end.", "sub procedure Button1Click()", "end sub"}},
    };
    for (const auto& row : rows) {
        const std::string what = std::string(row.shape) + " in language " + std::to_string(row.language);
        GeneratedProgram gp(row.language);
        BuildProject(gp, QString());
        SetEventsCode(gp, row.section);
        ExpectBuildsOrNamesTheClash(gp, QStringLiteral("Button1Click"), what);
        EXPECT_EQ(gp.Messages->Notices.size(), 1) << what; // the empty routine written
    }
}

TEST(ProgramCheck, UserCodeTheCompilerBuildsIsGeneratedAndRoutinesItSkipsAreWritten)
{
    enum Outcome { Runs, RunsWithTheRoutineWritten, GeneratedWithAWarning };
    const QString click = QStringLiteral("void Button1Click() {");
    const struct {
        const char* shape;
        int language;
        QStringList userBlock;
        QStringList section;
        Outcome outcome;
        const char* warned;       // the name the warning gives, or nullptr
        QStringList mcuCode = {}; // the MCU's code box, when the row gives one
    } rows[] = {
        {"an enum without a tag",
         LanguageC,
         {"enum { LEVEL_OFF = 0, LEVEL_ON };"},
         {kMarker, click, "}"},
         Runs,
         nullptr},
        {"an old copy of a variable under #if 0",
         LanguageC,
         {"int SelectMode = 1;", "#if 0", "int SelectMode = 2;", "#endif"},
         {kMarker, click, "  SelectMode = 0;", "}"},
         Runs,
         nullptr},
        {"an old copy of the routine under #if 0, the live one in #else",
         LanguageC,
         {},
         {kMarker, "void Button1Click() { }", "#if 0", click, "}", "#else", "void Helper() {", "}", "#endif"},
         Runs,
         nullptr},
        {"a parameter that points to a routine, beside a global of its name",
         LanguageC,
         {"int cb;", "int Register(void (*cb)(int));"},
         {kMarker, click, "}"},
         Runs,
         nullptr},
        {"a type and a macro given twice alike, an unsigned declared two ways",
         LanguageC,
         {"typedef unsigned char byte_t;", "typedef unsigned char byte_t;", "#define LIMIT 10", "#define LIMIT 10",
          "extern unsigned counter;", "unsigned int counter = LIMIT;"},
         {kMarker, click, "}"},
         Runs,
         nullptr},
        {"globals named small, large and compact",
         LanguageC,
         {"unsigned char small = 1, large = 2;", "int compact;"},
         {kMarker, click, "}"},
         Runs,
         "small"},
        {"the routine only under #if 0",
         LanguageC,
         {},
         {kMarker, "#if 0", click, "}", "#endif"},
         RunsWithTheRoutineWritten,
         nullptr},
        {"the routine on the line a spliced comment takes",
         LanguageC,
         {},
         {kMarker, "// kept for later \\", "void Button1Click() { pw_target_note(\"never\"); }"},
         RunsWithTheRoutineWritten,
         nullptr},
        // The host's shim reads these as the dialect's words: the user's compiler judges them.
        {"globals named at, near, far and xdata",
         LanguageC,
         {"int at = 0;", "int near, far, xdata;"},
         {kMarker, click, "}"},
         GeneratedWithAWarning,
         "at"},
        {"old-style definitions whose parameters are named after objects",
         LanguageC,
         {"int Sum(a, TargetLabel) int a; int TargetLabel;", "{", "  return a + TargetLabel;", "}",
          "int Twice(Button1, b) int Button1, b; { return Button1 + b; }"},
         {kMarker, click, "}"},
         Runs,
         nullptr},
        {"the routine with an attribute before its name",
         LanguageC,
         {},
         {kMarker, "void __attribute__((noinline)) Button1Click() {", "}"},
         Runs,
         nullptr},
        {"a code box and the user code declaring one variable with two types, in files compiled apart",
         LanguageC,
         {"extern char TargetLabel_Count;"},
         {kMarker, click, "  TargetLabel_Count = 1;", "}"},
         Runs,
         "TargetLabel_Count",
         {"#if 0", "void Init_MCU() { Old_Init(); }", "#endif", "int TargetLabel_Count;", "void Init_MCU() {", "}"}},
        // The compiler computes "#if" in intmax_t and uintmax_t: -1 converted to unsigned is no
        // less than 0u, and 'a' is 97.
        {"a global named as a caption array under #if -1 < 0u",
         LanguageC,
         {"#if -1 < 0u", "char TargetLabel_Caption;", "#endif"},
         {kMarker, click, "}"},
         Runs,
         nullptr},
        {"the routine only under a false character condition",
         LanguageC,
         {},
         {kMarker, "#if 'a' == 'b'", click, "}", "#endif"},
         RunsWithTheRoutineWritten,
         nullptr},
        {"the routine under a condition of 60,000 parentheses",
         LanguageC,
         {},
         {kMarker, "#if " + QString(60000, u'(') + "1" + QString(60000, u')'), click, "}", "#endif"},
         Runs,
         nullptr},
        {"Pascal: a variable of a record type of its own, with a field named after an object",
         LanguagePascal,
         {"var Settings : record", "    Level : byte;", "    Button1 : byte;", "  end;"},
         {kMarker, "procedure Button1Click();", "  begin", "  end;", "end."},
         Runs,
         nullptr},
        {"Pascal: the routine declared forward in the implementation part",
         LanguagePascal,
         {},
         {kMarker, "procedure Button1Click(); forward;", "procedure Helper();", "  begin", "    Button1Click();",
          "  end;", "procedure Button1Click();", "  begin", "  end;", "end."},
         Runs,
         "Button1Click"}, // declared in the interface part too: fpc refuses it, others may not
        {"Pascal: the routine in the branch of a symbol the unit defines, an old one in the other",
         LanguagePascal,
         {},
         {kMarker, "{$DEFINE SIM}", "{$IFDEF SIM}", "procedure Button1Click();", "  begin", "  end;", "{$ELSE}",
          "procedure Button1Click();", "  begin", "  end;", "{$ENDIF}", "End."},
         Runs,
         nullptr},
        // Code with nothing doubtful in it: no warning.
        {"a macro with parameters used as a declaration",
         LanguageC,
         {"#define DECLARE_BUFFER(n, s) char n[s]", "DECLARE_BUFFER(buffer, 10);", "#define DECLARE(n) int n;",
          "DECLARE(level)"},
         {kMarker, click, "  buffer[0] = 1;", "  level = buffer[0];", "}"},
         Runs,
         nullptr},
        {"a macro with parameters whose name a line splice divides, used as a declaration",
         LanguageC,
         {"#define DECL\\", "ARE(n) int n##_made", "DECLARE(level);"},
         {kMarker, click, "  level_made = 1;", "}"},
         Runs,
         nullptr},
        {"a macro defined and undefined, then a global of its name",
         LanguageC,
         {"#define LIMIT 1", "#undef LIMIT", "int LIMIT = 2;"},
         {kMarker, click, "  LIMIT = 3;", "}"},
         Runs,
         nullptr},
        {"calls through pointers whose type is a typedef",
         LanguageC,
         {"typedef void (*Handler)(void);", "typedef Handler Action;", "Action pending = 0;"},
         {kMarker, click, "}", "void Later() {", "  Handler h = Button1Click;", "  h();", "  pending = h;",
          "  pending();", "}"},
         Runs,
         nullptr},
        {"the routine declared (void), and a prototype of a routine of the user's own",
         LanguageC,
         {"void Helper(unsigned char level);"},
         {kMarker, "void Button1Click(void) {", "  Helper(1);", "}", "void Helper(unsigned char level) {",
          "  (void)level;", "}"},
         Runs,
         nullptr},
        // Doubts: the program is written, and the warning names file and line.
        {"the routine only under a condition on a macro the file never defines",
         LanguageC,
         {},
         {kMarker, "#ifdef SIMULATION", click, "}", "#endif"},
         GeneratedWithAWarning,
         "Button1Click"},
        {"a project's name declared under a condition on a macro the file never defines",
         LanguageC,
         {"#ifdef SIMULATION", "int TargetLabel_Caption;", "#endif"},
         {kMarker, click, "}"},
         Runs,
         "TargetLabel_Caption"},
        {"the routine with a parameter the promotions keep, which the program never gives",
         LanguageC,
         {},
         {kMarker, "void Button1Click(int level) {", "  (void)level;", "}"},
         Runs,
         "Button1Click"},
        {"the routine defined old-style with a parameter, which the program never gives",
         LanguageC,
         {},
         {kMarker, "void Button1Click(key)", "char key;", "{", "  (void)key;", "}"},
         Runs,
         "Button1Click"},
        {"Pascal: the routine only under a symbol the unit never defines",
         LanguagePascal,
         {},
         {kMarker, "{$IFDEF SIMULATION}", "procedure Button1Click();", "  begin", "  end;", "{$ENDIF}", "end."},
         GeneratedWithAWarning,
         "Button1Click"},
        {"Pascal: a project's name declared under a symbol the unit never defines",
         LanguagePascal,
         {"{$IFDEF SIMULATION}", "var TargetLabel_Caption : byte;", "{$ENDIF}"},
         {kMarker, "procedure Button1Click();", "  begin", "  end;", "end."},
         Runs,
         "TargetLabel_Caption"},
        {"Basic: the routine only under a symbol the module never defines",
         LanguageBasic,
         {},
         {kMarker, "#IFDEF SIMULATION", "sub procedure Button1Click()", "end sub", "#ENDIF", "end."},
         GeneratedWithAWarning,
         "Button1Click"},
        {"Pascal: the routine only in a branch the unit leaves out",
         LanguagePascal,
         {},
         {kMarker, "{$DEFINE SIM}", "{$IFNDEF SIM}", "procedure Button1Click();", "  begin", "  end;", "{$ENDIF}",
          "end."},
         RunsWithTheRoutineWritten,
         nullptr},
    };
    for (const auto& row : rows) {
        const std::string what = std::string(row.shape) + " in language " + std::to_string(row.language);
        GeneratedProgram gp(row.language);
        BuildProject(gp, QString());
        if (!row.mcuCode.isEmpty())
            gp.P.Target.McuInitCode = row.mcuCode;
        SetEventsCode(gp, row.section, row.userBlock);
        try {
            gp.Generate();
        } catch (const FileError& e) {
            ADD_FAILURE() << what << ": " << e.message().toStdString();
            continue;
        }
        // The routine's headers: those of the row, and one more where the run wrote it.
        const auto headers = [](const QStringList& lines) {
            return std::count_if(lines.begin(), lines.end(), [](const QString& line) {
                return line.contains(QLatin1String("Button1Click()"), Qt::CaseInsensitive) &&
                       !line.trimmed().startsWith(QLatin1String("//"));
            });
        };
        QStringList events = ReadLines(gp.File(QStringLiteral("_events_code")) + SourceExtensionOf(row.language));
        if (row.language != LanguageC) // the interface part declares it
            events = events.mid(
                events.indexOf(QLatin1String(row.language == LanguagePascal ? "implementation" : "implements")));
        const bool written = row.outcome == RunsWithTheRoutineWritten;
        EXPECT_EQ(gp.Messages->Notices.size(), written ? 1 : 0) << what;
        EXPECT_EQ(headers(events), headers(row.section) + (written ? 1 : 0)) << what << "\n"
                                                                             << events.join(u'\n').toStdString();
        // A warning names the file and line; where nothing is doubtful there is none.
        if (row.warned) {
            const QString& warning = gp.Messages->ProgramWarning;
            EXPECT_TRUE(
                warning.contains(QStringLiteral("\"%1\"").arg(QLatin1String(row.warned))) &&
                warning.contains(QStringLiteral("Demo_events_code%1, line").arg(SourceExtensionOf(row.language))))
                << what << ": " << warning.toStdString();
        } else {
            EXPECT_TRUE(gp.Messages->ProgramWarning.isEmpty())
                << what << ": " << gp.Messages->ProgramWarning.toStdString();
        }
        if (row.outcome == GeneratedWithAWarning || row.language != LanguageC)
            continue;
        const TargetRunResult run = gp.Run(QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n"));
        EXPECT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
    }
}

TEST(ProgramCheck, AProgressBarCaptionWithAQuoteBuilds)
{
    GeneratedProgram gp(LanguageC);
    BuildProject(gp, QString());
    SetEventsCode(gp, {kMarker, QStringLiteral("void Button1Click() {"), QStringLiteral("}")});
    auto* bar = gp.P.Add<TDgrProgressBar>(gp.P.Screens.front().get(), QStringLiteral("ProgressBar1"));
    bar->SetBounds(4, 40, 100, 14);
    bar->TextCells[0].Text = QStringLiteral("5\"%"); // as a project file may hold it
    gp.Generate();
    const TargetRunResult run = gp.Run(QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n"));
    EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
}

// An event routine the user defined with a parameter or a result that the generated declaration
// ("void Button1Click();", called through "void (*)()") does not allow, and a caption array the
// user declared without the const the generated program gives a static label's: gcc refuses each
// ("conflicting types", "conflicting type qualifiers"). The run writes nothing and says what to
// mend.
TEST(ProgramCheck, UserDeclarationsThatDisagreeWithTheGeneratedOnesAreRefused)
{
    const struct {
        const char* shape;
        QStringList userBlock;
        QStringList section;
        QStringList named; // what the message must hold
    } rows[] = {
        {"a char parameter, which the promotions change",
         {},
         {kMarker, "void Button1Click(char key) {", "  (void)key;", "}"},
         {"\"Button1Click\"", "Demo_events_code.c, line", "\"void Button1Click()\""}},
        {"two parameters, one of them float",
         {},
         {kMarker, "void Button1Click(int x, float y) {", "}"},
         {"\"Button1Click\"", "\"void Button1Click()\""}},
        {"a result",
         {},
         {kMarker, "int Button1Click() {", "  return 1;", "}"},
         {"\"Button1Click\"", "\"void Button1Click()\""}},
        {"a prototype with parameters, the routine left to the generator",
         {"void Button1Click(int x, int y);"},
         {kMarker, "#if 0", "void Button1Click(int x, int y) {", "}", "#endif"},
         {"\"Button1Click\"", "Demo_events_code.c, line", "\"void Button1Click()\""}},
        {"a static label's caption without const",
         {"char Title_Caption[10];"},
         {kMarker, "void Button1Click() {", "}"},
         {"\"Title_Caption\"", "Rename"}},
        {"the screen declared const, its type a typedef's name",
         {"extern const TScreen Screen1;"},
         {kMarker, "void Button1Click() {", "}"},
         {"\"Screen1\"", "Rename"}},
        {"the screen's buttons without the const of their pointers",
         {"extern TButton* Screen1_Buttons[];"},
         {kMarker, "void Button1Click() {", "}"},
         {"\"Screen1_Buttons\"", "Rename"}},
    };
    for (const auto& row : rows) {
        GeneratedProgram gp(LanguageC);
        BuildProject(gp, QString());
        gp.P.Add<TDgrLabel>(gp.P.Screens.front().get(), QStringLiteral("Title"), true, QStringLiteral("Pump"))
            ->SetBounds(2, 40, 60, 12);
        SetEventsCode(gp, row.section, row.userBlock);
        try {
            gp.Generate();
            ADD_FAILURE() << row.shape << ": generated; warning: " << gp.Messages->ProgramWarning.toStdString();
        } catch (const FileError& e) {
            for (const QString& part : row.named)
                EXPECT_TRUE(e.message().contains(part)) << row.shape << ": " << e.message().toStdString();
            EXPECT_FALSE(QFileInfo::exists(gp.File(QStringLiteral("_driver.c")))) << row.shape;
        }
    }
}

TEST(ProgramCheck, ConditionsAndSplicesTheCompilerReadsGiveAProgramThatBuildsOrARename)
{
    const struct {
        const char* shape;
        QStringList userBlock;
    } rows[] = {
        {"a global named as a caption array under #if -1 > 0u", {"#if -1 > 0u", "char TargetLabel_Caption;", "#endif"}},
        {"a global named as a caption array, its name divided by a splice", {"char TargetLabel_\\", "Caption;"}},
        {"a global named as a caption array after a directive a splice continues",
         {"#define LEVEL \\", "  2", "#if LEV\\", "EL == 2", "char TargetLabel_Caption;", "#endif"}},
    };
    for (const auto& row : rows) {
        GeneratedProgram gp(LanguageC);
        BuildProject(gp, QString());
        SetEventsCode(gp, {kMarker, QStringLiteral("void Button1Click() {"), QStringLiteral("}")}, row.userBlock);
        ExpectBuildsOrNamesTheClash(gp, QStringLiteral("TargetLabel_Caption"), row.shape);
    }
}
