// The generated C objects header, and the C declarations section written against it, compiled and
// linked with the host C compiler through the dialect shim of the target emulation (code, far,
// sbit ... at; plain char unsigned as on the targets).
#include "FixtureProjects.h"

#include "target/TargetRun.h"
#include "codegen/Declarations.h"
#include "codegen/GeneratedFile.h"
#include "codegen/ObjectsFile.h"

#include <QProcess>
#include <QStandardPaths>

using namespace pw;
using namespace pw::test;

namespace {

// Writes the objects header and a source file with the declarations section (constant objects
// zero-initialised, standing in for their initialisers) into the folder.
void WriteProgram(const TestProject& p, const QString& folder)
{
    GeneratorState g;
    p.Prepare(g, folder + u'/');
    GenerateObjectsFile(g);
    g.Writers.WriteConstObjectRow = [](GeneratedFile& f, GeneratorState&, const QString&, const DisplayObject&, int) {
        f.WriteLine(QStringLiteral("         {0};"));
    };
    GeneratedFile source(folder + QStringLiteral("/Demo_declarations.c"));
    source.WriteLine(QStringLiteral("#include \"Demo_objects.h\""));
    WriteObjectDeclarations(source, g, QString());
    source.Close();
}

QString WriteHarness(const QString& folder)
{
    const QString path = folder + QStringLiteral("/harness_main.c");
    WriteTextLines(path, {"#include \"Demo_objects.h\"", "int main(void) { return 0; }"});
    return path;
}

void ExpectBuilds(const TestProject& p, const char* what)
{
    QTemporaryDir code, extra;
    WriteProgram(p, code.path());
    TargetRunOptions options;
    options.extraSources = {WriteHarness(extra.path())};
    options.ownMain = true;
    const TargetRunResult run = RunTargetProgram(code.path(), options);
    EXPECT_TRUE(run.compiled) << what << "\n" << run.diagnostics().toStdString();
    EXPECT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
}

} // namespace

TEST(ObjectsHeaderCompile, GeneratedHeaderAndDeclarationsBuildThroughTheShim)
{
    for (TArchitecture arch : {_arPIC, _arDsPIC}) {
        TestProject mixed(LanguageC, arch);
        BuildMixedProject(mixed);
        ExpectBuilds(mixed, arch == _arPIC ? "mixed project, PIC" : "mixed project, dsPIC");
    }
    TestProject pointer(LanguageC, _arPIC);
    BuildPointerProject(pointer);
    ExpectBuilds(pointer, "pointer project");

    TestProject wide(LanguageC, _arPIC32, "T6963C", 320, 240);
    BuildMixedProject(wide);
    ExpectBuilds(wide, "T6963C 320 x 240 project");
}

TEST(ObjectsHeaderCompile, ShippedControllerHeadersBuildWithTheShim)
{
    // The program's own controller headers (copied into T6963C projects) must sit beside the
    // emulation's definitions of the same names.
    const QString gcc = QStandardPaths::findExecutable("gcc");
    if (gcc.isEmpty())
        GTEST_SKIP() << "no gcc";
    const QString emulation = TargetEmulationDir();
    for (const char* controller : {"T6963C", "SPI_T6963C_RA6963"}) {
        TestProject p(LanguageC, _arPIC, controller, 240, 128);
        BuildMixedProject(p);
        QTemporaryDir code;
        WriteProgram(p, code.path());
        const QString header = ControllerHeaderName(p.Target.IsSpiController());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PW_DATA_DIR "/Resources/") + header, code.filePath(header)));
        const QString harness = WriteHarness(code.path());
        QStringList arguments = {"-fsyntax-only", "-include", emulation + "/target_shim.h", "-I", code.path(), "-I",
                                 emulation};
        arguments += ReadTextLines(emulation + "/target_cflags.txt");
        arguments << "-Werror=implicit-function-declaration" << harness << code.filePath("Demo_declarations.c");
        QProcess process;
        process.start(gcc, arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << controller << "\n" << process.readAllStandardError().toStdString();
        QFile generated(code.filePath("Demo_objects.h"));
        ASSERT_TRUE(generated.open(QIODevice::ReadOnly));
        EXPECT_TRUE(generated.readLine().startsWith("#include \"" + header.toLatin1() + "\""));
    }
}
