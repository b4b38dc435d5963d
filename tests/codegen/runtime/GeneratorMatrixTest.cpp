// The generator over every language, controller family and architecture, with the touch panel on
// and off, screens addressed by pointer and by identifier, and resources in the program or in the
// binary resource file, on one project that holds every object kind. Each C output is compiled
// with gcc through the target emulation's shim: it must build, with no unknown escape sequence
// and no implicitly declared routine. Each Pascal and Basic file must close every block it opens,
// declare no name twice and hold no line of another language outside a comment; every routine
// the program calls is defined in it or is a library routine. Every name a program declares at
// file scope that no screen, object or routine gave is one the name rule refuses. Runs as its own
// ctest entry (label "matrix").
#include "TouchRunSupport.h"
#include "codegen/AllKindsProject.h"
#include "PascalBasicChecks.h"
#include "ProgramNames.h"

#include "codegen/EventRoutines.h"
#include "platform/FileError.h"
#include "platform/LanguageKeywords.h"

#include <QDirIterator>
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

// The all-kinds project generated for one variant into its own folder.
std::unique_ptr<GeneratedProgram> Generate(const Variant& v)
{
    auto gp = std::make_unique<GeneratedProgram>(v.language, QLatin1String(v.controller), 240, 128, v.arch);
    BuildAllKindsProject(gp->P, v.byId);
    gp->P.Snapshot.UserCode = {EventHandlersMarker(v.language)};
    gp->P.Target.TouchPanel.Enabled = v.touch;
    // Half of the programs ask for the calibration touches at start-up.
    gp->P.Target.TouchPanel.Calibration.Preset = v.byId;
    gp->P.Target.Resources.External = v.external;
    // The user's read routine of the external memory (named as the boards and the template name
    // it), which the driver hands to the library of every controller.
    static const char* const readers[] = {
        "", "char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) { return 0; }",
        "function GLCD_Get_Data(offset: dword; count: word; var num: word): ^byte;|  begin|  end;",
        "sub function GLCD_Get_Data(dim offset as longword, dim count as word; dim byref num as word) as ^byte|end sub"};
    gp->P.Target.Resources.ReadCode << QString::fromLatin1(readers[v.language]).split(u'|');
    static const char* const adcCode[] = {"", "void Init_ADC() {|}", "procedure Init_ADC();|  begin|  end;",
                                          "sub procedure Init_ADC()|end sub"};
    gp->P.Target.TouchPanel.AdcInitCode = QString::fromLatin1(adcCode[v.language]).split(u'|');
    if (QByteArray(v.controller) == "T6963C") {
        gp->P.Target.DisplayPins.insert(gp->P.Target.DisplayPins.end(), {{"T6963C_ctrlce", "RC0_bit", 1},
                                                                         {"T6963C_ctrlce_Direction", "TRISC0_bit", 2},
                                                                         {"T6963C_ctrlmd", "RC1_bit", 3},
                                                                         {"T6963C_ctrlmd_Direction", "TRISC1_bit", 4},
                                                                         {"T6963C_ctrlfs", "RC2_bit", 5},
                                                                         {"T6963C_ctrlfs_Direction", "TRISC2_bit", 6}});
    }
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

void CheckPascalOrBasic(const GeneratedProgram& gp, const std::string& what)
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
        files.push_back(lines);
        ++checked;
    }
    EXPECT_GE(checked, 5) << what;
    EXPECT_TRUE(CalledRoutinesAreKnown(files, language)) << what;
}

// The words a generated name is made of when a screen, an object, an event routine or the project
// gave it (Screen1_Buttons, Button1_Caption, Demo_objects).
QStringList GivenNames(const GeneratedProgram& gp)
{
    QStringList given = ProjectRoutineNames(gp.G);
    given << gp.G.ProjectName;
    for (const TMyScreen* screen : gp.G.Screens) {
        given << screen->Name;
        for (const DiagramControl* c : screen->Diagram->Controls())
            given << c->Name;
    }
    return given;
}

// Collects the file-scope names of a variant's program that no screen, object, routine or
// project name gave, with the first variant that declares each.
void CollectOwnNames(const GeneratedProgram& gp, const std::string& what, QMap<QString, std::string>& own)
{
    const QStringList given = GivenNames(gp);
    for (const QString& name : ProgramFileScopeNames(gp.G.OutputFolder, gp.P.Target.Language)) {
        const bool fromProject = std::any_of(given.begin(), given.end(), [&](const QString& word) {
            return !word.isEmpty() && name.contains(word, Qt::CaseInsensitive);
        });
        if (!fromProject && !own.contains(name))
            own.insert(name, what);
    }
}

// A screen or object named after a name the program declares itself would be declared twice:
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
        try {
            c.program = Generate(v);
        } catch (const FileError& e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
            continue;
        }
        CollectOwnNames(*c.program, c.what, own);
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
            try {
                gp = Generate(v);
            } catch (const FileError& e) {
                ADD_FAILURE() << v.name() << ": " << e.message().toStdString();
                continue;
            }
            CheckPascalOrBasic(*gp, v.name());
            CollectOwnNames(*gp, v.name(), own);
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
