// The generator over every language, controller family and architecture, with the touch panel on
// and off, screens addressed by pointer and by identifier, and resources in the program or in the
// binary resource file, on one project that holds every object kind and every code block as a new
// project has it. Each C output is compiled with gcc through the target emulation's shim: it must
// build, with no unknown escape sequence and no implicitly declared routine. Each Pascal and Basic
// file must close every block it opens, declare no name twice and hold no line of another
// language outside a comment; every routine the program calls is defined in it or is a library
// routine. Every name a program declares at file scope, every routine, type or library name it
// uses without defining it, and every word of the compilers' dialect it writes, that the project
// did not give (its screens', objects' and routines' names, the names the generator makes of them,
// its fonts' and pictures' arrays, each compared whole) is one the name rule refuses for the
// program's language and architecture. Runs as its own ctest entry (label "matrix").
#include "TouchRunSupport.h"
#include "codegen/AllKindsProject.h"
#include "PascalBasicChecks.h"
#include "ProgramNames.h"

#include "codegen/EventRoutines.h"
#include "codegen/KindCodes.h"
#include "codegen/ResourceInventory.h"
#include "model/NameHelpers.h"
#include "model/settings/TargetRules.h"
#include "platform/FileError.h"
#include "platform/LanguageKeywords.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <deque>
#include <memory>

using namespace pw;
using namespace pw::test;

namespace {

const char* const kControllers[] = {"KS0108", "T6963C", "S1D13700", "SPI_Glcd_KS0108", "SPI_T6963C_T6963C"};
const TArchitecture kArchitectures[] = {_arPIC, _arDsPIC, _arAVR, _ar8051, _arPIC32, _arARM};

struct Variant {
    int language;
    const char* controller;
    TArchitecture arch;
    bool touch, byId, external;

    std::string name() const
    {
        return std::to_string(language) + " " + controller + " arch " + std::to_string(int(arch)) +
               (touch ? " touch" : " no-touch") + (byId ? " by-id" : " by-pointer") +
               (external ? " external" : " internal");
    }
};

std::vector<Variant> AllVariants(int language)
{
    std::vector<Variant> variants;
    for (const char* controller : kControllers)
        for (TArchitecture arch : kArchitectures)
            for (bool touch : {true, false})
                for (bool byId : {false, true})
                    for (bool external : {false, true})
                        variants.push_back({language, controller, arch, touch, byId, external});
    return variants;
}

// The all-kinds project generated for one variant into its own folder; the identifiers the run
// gave the arrays of its fonts and pictures go to resourceArrays.
std::unique_ptr<GeneratedProgram> Generate(const Variant& v, QStringList& resourceArrays)
{
    auto gp = std::make_unique<GeneratedProgram>(v.language, QLatin1String(v.controller), 240, 128, v.arch);
    BuildAllKindsProject(gp->P, v.byId);
    gp->P.Snapshot.UserCode = {EventHandlersMarker(v.language)};
    gp->P.Target.TouchPanel.Enabled = v.touch;
    // Half of the programs ask for the calibration touches at start-up.
    gp->P.Target.TouchPanel.Calibration.Preset = v.byId;
    gp->P.Target.Resources.External = v.external;
    // Every code block as a new project has it: the routines they define (Init_MCU, Init_ADC,
    // Init_Ext_Mem and the read routine of the external memory) belong to the program.
    const auto block = [&v](CodeBlock kind) { return CodeBlockTemplate(kind, v.language, v.arch); };
    gp->P.Target.McuInitCode = block(CodeBlock::McuInit);
    gp->P.Target.TouchPanel.AdcInitCode = block(CodeBlock::AdcInit);
    gp->P.Target.Resources.DeclarationCode = block(CodeBlock::Declarations);
    gp->P.Target.Resources.InitCode = block(CodeBlock::MediumInit);
    gp->P.Target.Resources.ReadCode = block(CodeBlock::MediumRead);
    if (QByteArray(v.controller) == "T6963C") {
        gp->P.Target.DisplayPins.insert(gp->P.Target.DisplayPins.end(), {{"T6963C_ctrlce", "RC0_bit", 1},
                                                                         {"T6963C_ctrlce_Direction", "TRISC0_bit", 2},
                                                                         {"T6963C_ctrlmd", "RC1_bit", 3},
                                                                         {"T6963C_ctrlmd_Direction", "TRISC1_bit", 4},
                                                                         {"T6963C_ctrlfs", "RC2_bit", 5},
                                                                         {"T6963C_ctrlfs_Direction", "TRISC2_bit", 6}});
    }
    const auto resources = gp->G.Writers.GenerateResources;
    gp->G.Writers.GenerateResources = [resources, &resourceArrays](GeneratorState& g) {
        resources(g);
        for (const QString& usage : g.FontUsageList)
            resourceArrays << usage.section(u',', 1);
        if (g.ProjectImages)
            for (const TImageInfo& picture : g.ProjectImages->Items)
                resourceArrays << picture.Identifier;
    };
    gp->Generate();
    return gp;
}

// The gcc syntax check of every C file of a generated folder, started in the background.
struct CCompile {
    std::string what;
    std::unique_ptr<GeneratedProgram> program;
    std::unique_ptr<QProcess> process;
};

void StartCompile(CCompile& c, const QString& gcc)
{
    const QString emulation = TargetEmulationDir();
    const QString folder = c.program->G.OutputFolder;
    // -Wpedantic: gcc names an unknown escape sequence only then.
    QStringList arguments = {
        "-fsyntax-only",        "-Wall", "-Wpedantic", "-include", emulation + "/target_shim.h", "-I", folder, "-I",
        emulation + "/include", "-I",    emulation};
    arguments += ReadTextLines(emulation + "/target_cflags.txt");
    arguments << "-Werror=implicit-function-declaration";
    QDirIterator it(folder, {"*.c"});
    while (it.hasNext())
        arguments << it.next();
    c.process = std::make_unique<QProcess>();
    c.process->setProcessChannelMode(QProcess::MergedChannels);
    c.process->start(gcc, arguments);
}

void CheckCompiled(CCompile& c)
{
    ASSERT_TRUE(c.process->waitForFinished(120000)) << c.what;
    const QString log = QString::fromLocal8Bit(c.process->readAll());
    EXPECT_EQ(c.process->exitCode(), 0) << c.what << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("unknown escape sequence"))) << c.what << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("implicit declaration"))) << c.what << "\n" << log.toStdString();
    c.process.reset();
    c.program.reset();
}

// The compilers' qualifiers (DialectWords) that a line of Pascal or Basic writes outside its
// comments and strings, in lower case.
void GatherDialectWords(const QString& line, int language, QSet<QString>& written)
{
    static const QSet<QString> dialect = [] {
        QSet<QString> set;
        for (const char* word : DialectWords())
            set.insert(QLatin1String(word));
        return set;
    }();
    static const QRegularExpression pascalString(QStringLiteral("'[^']*'"));
    static const QRegularExpression basicString(QStringLiteral("\"[^\"]*\""));
    static const QRegularExpression word(QStringLiteral("[a-z_]\\w*"));
    QString code = CodeOf(line, language);
    code.remove(language == LanguagePascal ? pascalString : basicString);
    for (auto m = word.globalMatch(code); m.hasNext();)
        if (const QString w = m.next().captured(); dialect.contains(w))
            written.insert(w);
}

// The name-level checks of a Pascal or Basic program, each file read once; its file-scope names
// and the names it calls but does not define go to names, the compilers' qualifiers it writes to
// dialect.
void CheckPascalOrBasic(const GeneratedProgram& gp, const std::string& what, ProgramNameSets& names,
                        QSet<QString>& dialect)
{
    const int language = gp.P.Target.Language;
    const QString ext = SourceExtensionOf(language);
    int checked = 0;
    std::vector<QStringList> files;
    QDirIterator it(gp.G.OutputFolder, {"*" + ext});
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList lines = ReadLines(path);
        const std::string file = what + " " + QFileInfo(path).fileName().toStdString();
        EXPECT_TRUE(BlocksBalanced(lines, language)) << file;
        EXPECT_TRUE(NoDuplicateDeclarations(lines, language)) << file;
        EXPECT_TRUE(NoForeignCode(lines, language)) << file;
        for (const QString& name : PascalBasicFileScopeNames(lines, language))
            names.declared.insert(name);
        for (const QString& line : lines)
            GatherDialectWords(line, language, dialect);
        files.push_back(lines);
        ++checked;
    }
    EXPECT_GE(checked, 5) << what;
    EXPECT_TRUE(CalledRoutinesAreKnown(files, language, &names)) << what;
}

// Every C file of a generated folder read once: its file-scope names, the names it calls and the
// library's names it uses.
ProgramNameSets CProgramNames(const QString& folder)
{
    static const QSet<QString> library = TargetLibraryNames(false);
    ProgramNameSets names;
    QDirIterator it(folder, {QStringLiteral("*.c"), QStringLiteral("*.h")});
    while (it.hasNext())
        GatherCNames(ReadLines(it.next()).join(u'\n'), library, names);
    return names;
}

// The words of the compilers' dialect that the emulation's shim gives a meaning of its own (the
// lower-case words it defines: "code", "far", "sbit", "at", ...): each that a generated C program
// writes is one the compiler of its architecture reads as its own.
const QSet<QString>& ShimDialectWords()
{
    static const QSet<QString> words = [] {
        static const QRegularExpression define(QStringLiteral("^\\s*#\\s*define\\s+([a-z_][a-z0-9_]*)\\b"));
        QSet<QString> set;
        for (const QString& line : ReadTextLines(TargetEmulationDir() + QStringLiteral("/target_shim.h")))
            if (const auto m = define.match(line); m.hasMatch())
                set.insert(m.captured(1));
        return set;
    }();
    return words;
}

// The words of the shim's dialect that the C files of a generated folder write.
QSet<QString> CDialectWordsWritten(const QString& folder)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_]\\w*"));
    QSet<QString> written;
    QDirIterator it(folder, {QStringLiteral("*.c"), QStringLiteral("*.h")});
    while (it.hasNext())
        for (auto m = word.globalMatch(CCodeOnly(ReadLines(it.next()).join(u'\n'))); m.hasNext();)
            if (const QString w = m.next().captured(); ShimDialectWords().contains(w))
                written.insert(w);
    return written;
}

// The names the project gave the program, each whole (in Pascal and Basic in lower case): the
// names of its screens, objects and event routines, the ones the generator makes of them (by the
// name rule's endings: an object's caption, a screen's identifier) and of the screens' places
// (their object tables), and the arrays of its fonts and pictures.
QSet<QString> GivenNames(const GeneratedProgram& gp, const QStringList& resourceArrays)
{
    QStringList given = ProjectRoutineNames(gp.G) + resourceArrays;
    int n = 0;
    for (const TMyScreen* screen : gp.G.Screens) {
        ++n;
        for (int code = 1; code <= kMaxKindCode; ++code)
            if (IsKnownKindCode(code))
                given << QStringLiteral("Screen%1_").arg(n) + QLatin1String(KindNamesOf(code).ArrayName);
        QStringList named{screen->Name};
        for (const DiagramControl* c : screen->Diagram->Controls())
            named << c->Name;
        for (const QString& name : std::as_const(named)) {
            given << name;
            for (const QString& ending : DerivedNameEndings())
                given << name + ending;
        }
    }
    const bool anyCase = gp.P.Target.Language != LanguageC;
    QSet<QString> set;
    for (const QString& name : given)
        set.insert(anyCase ? name.toLower() : name);
    return set;
}

// The names of a variant's program that the project did not give (the ones it declares, the ones
// it calls or uses as a type, the library's it uses, the words of the dialect it writes) go to own;
// those that the name rule takes for the variant's language and architecture go to accepted, each
// with the first variant that has it.
void CollectOwnNames(const Variant& v, const GeneratedProgram& gp, const QStringList& resourceArrays,
                     const ProgramNameSets& names, const QSet<QString>& dialect, QSet<QString>& own,
                     QMap<QString, std::string>& accepted)
{
    const QSet<QString> given = GivenNames(gp, resourceArrays);
    const std::pair<const QSet<QString>*, const char*> sets[] = {{&names.declared, ", declared"},
                                                                 {&names.used, ", used"},
                                                                 {&names.library, ", of the library"},
                                                                 {&dialect, ", a word of the dialect"}};
    for (const auto& [set, how] : sets)
        for (const QString& name : *set) {
            if (given.contains(name))
                continue;
            own.insert(name);
            if (!IsKeywordOf(v.language, v.arch, name) && !accepted.contains(name))
                accepted.insert(name, v.name() + how);
        }
}

// A screen, object or event routine named after a name the program declares itself, after a
// routine, type or library name it uses, or after a word of the dialect it writes, would be
// declared twice, hide what the program means or be no name to its compiler: every such name is
// refused as the language's reserved words are, for the architecture the program is written for.
void ExpectOwnNamesRefused(const QSet<QString>& own, const QMap<QString, std::string>& accepted, int language)
{
    EXPECT_GT(own.size(), 40) << language;
    QStringList listed;
    for (auto it = accepted.begin(); it != accepted.end(); ++it)
        listed << it.key() + QStringLiteral(" (") + QString::fromStdString(it.value()) + u')';
    EXPECT_TRUE(listed.isEmpty()) << "language " << language << " takes the program's own names: "
                                  << listed.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(GeneratorMatrix, EveryCOutputCompilesThroughTheShim)
{
    const QString gcc = QStandardPaths::findExecutable("gcc");
    if (gcc.isEmpty())
        GTEST_SKIP() << "no gcc";
    // A few compilers at a time, while the next variants are generated.
    const int parallel = std::max(2, QThread::idealThreadCount());
    std::deque<CCompile> running;
    QSet<QString> own;
    QMap<QString, std::string> accepted;
    int compiled = 0;
    for (const Variant& v : AllVariants(LanguageC)) {
        CCompile c{v.name(), nullptr, nullptr};
        QStringList resourceArrays;
        try {
            c.program = Generate(v, resourceArrays);
        } catch (const FileError& e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
            continue;
        }
        const QString folder = c.program->G.OutputFolder;
        CollectOwnNames(v, *c.program, resourceArrays, CProgramNames(folder), CDialectWordsWritten(folder), own,
                        accepted);
        StartCompile(c, gcc);
        running.push_back(std::move(c));
        if (int(running.size()) >= parallel) {
            CheckCompiled(running.front());
            running.pop_front();
        }
        ++compiled;
    }
    for (CCompile& c : running)
        CheckCompiled(c);
    EXPECT_EQ(compiled, 240);
    ExpectOwnNamesRefused(own, accepted, LanguageC);
    // The far forms are among the words written (on dsPIC and AVR, where the rule refuses "far").
    EXPECT_TRUE(own.contains(QStringLiteral("far")));
}

TEST(GeneratorMatrix, EveryPascalAndBasicOutputClosesItsBlocksAndDeclaresEachNameOnce)
{
    for (int language : {LanguagePascal, LanguageBasic}) {
        QSet<QString> own;
        QMap<QString, std::string> accepted;
        for (const Variant& v : AllVariants(language)) {
            std::unique_ptr<GeneratedProgram> gp;
            QStringList resourceArrays;
            try {
                gp = Generate(v, resourceArrays);
            } catch (const FileError& e) {
                ADD_FAILURE() << v.name() << ": " << e.message().toStdString();
                continue;
            }
            ProgramNameSets names;
            QSet<QString> dialect;
            CheckPascalOrBasic(*gp, v.name(), names, dialect);
            CollectOwnNames(v, *gp, resourceArrays, names, dialect, own, accepted);
        }
        ExpectOwnNamesRefused(own, accepted, language);
        for (const char* written : {"code", "far", "sbit", "at"})
            EXPECT_TRUE(own.contains(QLatin1String(written))) << written << " in " << language;
    }
}

// A controller of no known family gives no output at all, whatever the language.
TEST(GeneratorMatrix, AControllerOfNoFamilyIsRefusedInEveryLanguage)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        GeneratedProgram gp(language, QStringLiteral("Unknown"));
        BuildAllKindsProject(gp.P, true);
        try {
            gp.Generate();
            ADD_FAILURE() << language << ": the run did not fail";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains("\"Unknown\"")) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(gp.Dir.filePath("Demo_Code")));
    }
}
