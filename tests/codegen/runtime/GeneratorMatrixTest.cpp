// The generator over every language, controller family and architecture, with the touch panel on
// and off, screens addressed by pointer and by identifier, and resources in the program or in the
// binary resource file, on one project that holds every object kind and every code block as a new
// project has it. Each C output is compiled with gcc through the target emulation's shim: it must
// build, with no unknown escape sequence and no implicitly declared routine. Each Pascal and Basic
// file must close every block it opens, declare no name twice and hold no line of another
// language outside a comment; every routine the program calls is defined in it or is a library
// routine. Every name a program declares at file scope, and every routine, type or library name it
// uses without defining it, that the project did not give (its screens', objects' and routines'
// names, the names the generator makes of them, its fonts' and pictures' arrays, each compared
// whole) is one the name rule refuses. Runs as its own ctest entry (label "matrix").
#include "TouchRunSupport.h"
#include "codegen/AllKindsProject.h"
#include "PascalBasicChecks.h"
#include "ProgramNames.h"

#include "codegen/EventRoutines.h"
#include "codegen/KindCodes.h"
#include "codegen/ResourceInventory.h"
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

// The name-level checks of a Pascal or Basic program, each file read once; its file-scope names
// and the names it calls but does not define go to names.
void CheckPascalOrBasic(const GeneratedProgram& gp, const std::string& what, ProgramNameSets& names)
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

// The names the project gave the program, each whole (in Pascal and Basic in lower case): the
// names of its screens, objects and event routines, the ones the generator makes of them (a
// screen's identifier and object tables, an object's caption) and the arrays of its fonts and
// pictures.
QSet<QString> GivenNames(const GeneratedProgram& gp, const QStringList& resourceArrays)
{
    QStringList given = ProjectRoutineNames(gp.G) + resourceArrays;
    for (const TMyScreen* screen : gp.G.Screens) {
        given << screen->Name << screen->Name + QStringLiteral("ScreenID");
        for (int code = 1; code <= kMaxKindCode; ++code)
            if (IsKnownKindCode(code))
                given << screen->Name + u'_' + QLatin1String(KindNamesOf(code).ArrayName);
        for (const DiagramControl* c : screen->Diagram->Controls())
            given << c->Name << c->Name + QStringLiteral("_Caption");
    }
    const bool anyCase = gp.P.Target.Language != LanguageC;
    QSet<QString> set;
    for (const QString& name : given)
        set.insert(anyCase ? name.toLower() : name);
    return set;
}

// Collects the names of a variant's program that the project did not give (the ones it declares,
// the ones it calls or uses as a type, the library's it uses), with the first variant that has
// each.
void CollectOwnNames(const GeneratedProgram& gp, const QStringList& resourceArrays, const ProgramNameSets& names,
                     const std::string& what, QMap<QString, std::string>& own)
{
    const QSet<QString> given = GivenNames(gp, resourceArrays);
    const std::pair<const QSet<QString>*, const char*> sets[] = {
        {&names.declared, ", declared"}, {&names.used, ", used"}, {&names.library, ", of the library"}};
    for (const auto& [set, how] : sets)
        for (const QString& name : *set)
            if (!given.contains(name) && !own.contains(name))
                own.insert(name, what + how);
}

// A screen, object or event routine named after a name the program declares itself, or after a
// routine, type or library name it uses, would be declared twice or hide what the program means:
// every such name is refused as the language's reserved words are.
void ExpectOwnNamesRefused(const QMap<QString, std::string>& own, int language)
{
    EXPECT_GT(own.size(), 40) << language;
    QStringList accepted;
    for (auto it = own.begin(); it != own.end(); ++it)
        if (!IsKeywordOf(language, it.key()))
            accepted << it.key() + QStringLiteral(" (") + QString::fromStdString(it.value()) + u')';
    EXPECT_TRUE(accepted.isEmpty()) << "language " << language << " takes the program's own names: "
                                    << accepted.join(QStringLiteral(", ")).toStdString();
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
    QMap<QString, std::string> own;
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
        CollectOwnNames(*c.program, resourceArrays, CProgramNames(c.program->G.OutputFolder), c.what, own);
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
    ExpectOwnNamesRefused(own, LanguageC);
}

TEST(GeneratorMatrix, EveryPascalAndBasicOutputClosesItsBlocksAndDeclaresEachNameOnce)
{
    for (int language : {LanguagePascal, LanguageBasic}) {
        QMap<QString, std::string> own;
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
            CheckPascalOrBasic(*gp, v.name(), names);
            CollectOwnNames(*gp, resourceArrays, names, v.name(), own);
        }
        ExpectOwnNamesRefused(own, language);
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
