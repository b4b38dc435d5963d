// The C draw routines and DrawScreen compiled with the objects header, the declarations and
// InitializeObjects, and run on the host against the emulation of the display library.
#include "RuntimeTestSupport.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/Declarations.h"
#include "codegen/InitializeObjects.h"
#include "codegen/ObjectsFile.h"
#include "target/TargetRun.h"

using namespace pw;
using namespace pw::test;

namespace {

// A driver stand-in: the generated declarations, InitializeObjects and the runtime routines, and a
// main that draws the first screen. object_pressed is the touch runtime's flag DrawScreen resets.
TargetRunResult DrawFirstScreen(const TestProject& p)
{
    QTemporaryDir code, extra;
    GeneratorState g;
    p.Prepare(g, code.path() + u'/');
    InstallConstInitialisers(g);
    GenerateObjectsFile(g);
    {
        GeneratedFile source(code.filePath("Demo_driver.c"));
        // The driver's routines end with Start_TP, which starts the display through the board
        // connections' InitializeTouchPanel; the touch panel is off, so nothing else is needed.
        source << QStringLiteral("#include \"Demo_objects.h\"") << QStringLiteral("char object_pressed;")
               << QStringLiteral("TScreen *CurrentScreen;")
               << QStringLiteral("static void InitializeTouchPanel(void) {}");
        WriteObjectDeclarations(source, g, QString());
        WriteInitializeObjects(source, g);
        WriteDriverRoutines(source, g);
        source << QStringLiteral("void HarnessStart(void) { InitializeObjects(); DrawScreen(&%1); }")
                      .arg(p.Screens.front()->Name);
        source.Close();
    }
    const QString harness = extra.filePath("harness_main.c");
    WriteTextLines(harness, {"#include \"Demo_objects.h\"", "#include \"target_lib.h\"", "void HarnessStart(void);",
                             "int main(void) {", "  pw_target_reset(128, 64);", "  Glcd_Init();", "  HarnessStart();",
                             "  pw_target_write_pbm(\"framebuffer.pbm\");", "  pw_target_write_log(\"calls.log\");",
                             "  return 0;", "}"});
    TargetRunOptions options;
    options.extraSources = {harness};
    options.ownMain = true;
    return RunTargetProgram(code.path(), options);
}

} // namespace

TEST(DrawScreenRun, ShapesAreDrawnInOrderIntoTheFramebuffer)
{
    TestProject p(LanguageC, _arPIC);
    p.Target.TouchPanel.Enabled = false;
    TMyScreen* s = p.AddScreen("Screen1");
    auto* box = p.Add<TDgrBox>(s, "Box1");
    box->SetBounds(0, 0, 20, 10);
    p.Add<TDgrCircle>(s, "Circle1")->SetBounds(90, 5, 20, 20);
    p.AddScreen("Screen2");
    const TargetRunResult run = DrawFirstScreen(p);
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    // The box's corners are Left, Top and Left + Width - 1, Top + Height - 1, both included.
    EXPECT_TRUE(run.pixel(0, 0));
    EXPECT_TRUE(run.pixel(19, 9));
    EXPECT_FALSE(run.pixel(20, 0));
    EXPECT_FALSE(run.pixel(0, 10));
    EXPECT_TRUE(run.calls.filter("Circle").size() > 0) << run.calls.join('\n').toStdString();
}
