// TargetRun builds a folder of dialect C with the host compiler and runs it on the emulation.
#include "TargetRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A code folder whose path has blanks, holding the self-test's dialect program.
QString makeCodeFolder(const QString& name, const QByteArray& extra = {})
{
    const QString folder = QStringLiteral(PW_TEST_BINARY_DIR) + "/target run/" + name + " Code";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(pw::TargetEmulationDir() + "/selftest/selftest_program.c", folder + "/selftest program.c");
    if (!extra.isEmpty()) {
        QFile file(folder + "/extra.c");
        file.open(QIODevice::WriteOnly);
        file.write(extra);
    }
    return folder;
}

TEST(TargetRun, BuildsAndRunsADialectProgramWithAPenScript)
{
    pw::TargetRunOptions options;
    options.displayWidth = 240;
    options.displayHeight = 128;
    options.penScript = "# over the button, then over empty space\npress 205 15 2\nrelease\n"
                        "press 10 100\n";
    options.workDir = QStringLiteral(PW_TEST_BINARY_DIR) + "/target run/work dir";
    QDir(options.workDir).removeRecursively();
    const pw::TargetRunResult run = pw::RunTargetProgram(makeCodeFolder("Pen"), options);
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_EQ(run.stopReason, "pen-done");
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_EQ(run.width, 240);
    EXPECT_EQ(run.countPixels(200, 10, 219, 29), 400);
    EXPECT_EQ(run.art(5, 5, 11, 9), ".#..##.\n"
                                    "#.#.#.#\n"
                                    "###.##.\n"
                                    "#.#.#.#\n"
                                    "#.#.##.\n");
    EXPECT_EQ(run.calls.count("NOTE Button1OnPress"), 2);
    EXPECT_TRUE(run.calls.contains("TP_Get_Coordinates() -> 0 (10, 100)"));
    EXPECT_TRUE(QFile::exists(options.workDir + "/out/framebuffer.pbm"));
}

TEST(TargetRun, ReportsCompileErrorsAndRunsAHarnessWithItsOwnMain)
{
    const pw::TargetRunResult broken = pw::RunTargetProgram(makeCodeFolder("Broken", "int broken( {\n"));
    EXPECT_FALSE(broken.compiled);
    EXPECT_TRUE(broken.compileLog.contains("extra.c")) << broken.compileLog.toStdString();

    // The harness keeps its main(); the generated main is renamed beside it. An ARM-style
    // dotted pin builds after TargetRun's rewrite; a box off the display is an error of the run,
    // not a failure to run.
    const QString harness = QStringLiteral(PW_TEST_BINARY_DIR) + "/target run/my harness.c";
    QFile file(harness);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("extern unsigned char Backlight;\n"
               "int main(void) {\n"
               "  pw_target_reset(240, 128);\n"
               "  Glcd_Init();\n"
               "  Glcd_Box(230, 0, 250, 5, 1);\n"
               "  Backlight = 1;\n"
               "  pw_target_write_log(\"calls.log\");\n"
               "  pw_target_write_pbm(\"framebuffer.pbm\");\n"
               "  return pw_target_error_count() == 1 ? 0 : 1;\n"
               "}\n");
    file.close();
    pw::TargetRunOptions options;
    options.ownMain = true;
    options.extraSources << harness;
    const pw::TargetRunResult run =
        pw::RunTargetProgram(makeCodeFolder("Harness", "sbit Backlight at GPIOE_ODR.B2;\n"), options);
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    ASSERT_EQ(run.errors.size(), 1);
    EXPECT_TRUE(run.errors.first().startsWith("ERROR Glcd_Box(230, 0, 250, 5, 1): "))
        << run.errors.first().toStdString();
    EXPECT_EQ(run.countPixels(230, 0, 239, 5), 60);
}

} // namespace
