#pragma once
// Runs draw routines of the driver on the host: the objects header, the declarations,
// InitializeObjects and the routines a writer gives, compiled against the display emulation,
// with a harness that calls them line by line.
#include "RuntimeTestSupport.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/Declarations.h"
#include "codegen/InitializeObjects.h"
#include "codegen/ObjectsFile.h"
#include "target/TargetRun.h"

#include <QImage>

namespace pw::test {

// The text a writer gives matches its golden copy, and every routine in it is closed.
inline void ExpectWriterGolden(const TestProject& p, const std::function<void(GeneratedFile&, GeneratorState&)>& writer,
                               const QString& golden)
{
    QTemporaryDir dir;
    GeneratorState g;
    WriteWith(
        p, [](GeneratedFile&, GeneratorState&) {}, &g);
    const QString path = dir.filePath("driver.txt");
    {
        GeneratedFile file(path);
        writer(file, g);
        file.Close();
    }
    ExpectMatchesGolden(path, RuntimeGolden(golden));
    // Basic's DeleteTrailingSpaces writes its loop head "while(TRUE)" without a blank.
    QStringList lines = ReadLines(path);
    lines.replaceInStrings(QStringLiteral("while(TRUE)"), QStringLiteral("while (TRUE)"));
    EXPECT_TRUE(RoutinesClosed(lines, g.Language())) << golden.toStdString();
}

// body: C statements run in order after InitializeObjects on a cleared display of the given size.
// Besides the generated names they may use pw_harness_snapshot() (keeps the framebuffer) and
// pw_harness_compare("name") (notes "name same" or "name differs in N pixels"). picture: when not
// empty, the final framebuffer is also written as <picture>.png into the test binary folder.
inline TargetRunResult RunDrawRoutines(const TestProject& p,
                                       const std::function<void(GeneratedFile&, GeneratorState&)>& writer,
                                       const QStringList& body, int width = 128, int height = 64,
                                       const QString& picture = QString())
{
    QTemporaryDir code, extra;
    GeneratorState g;
    p.Prepare(g, code.path() + u'/');
    InstallConstInitialisers(g);
    GenerateObjectsFile(g);
    // Every captioned object writes with the emulation's font.
    for (const auto& screen : p.Screens)
        for (const DiagramControl* c : screen->Diagram->Controls())
            g.FontUsageList << c->Name + QStringLiteral(",") + g.Names.LibName + QStringLiteral("_defaultFont");
    {
        GeneratedFile source(code.filePath("Demo_driver.c"));
        source << QStringLiteral("#include \"Demo_objects.h\"") << QStringLiteral("#include \"target_lib.h\"")
               << QStringLiteral("char object_pressed;") << QStringLiteral("TScreen *CurrentScreen;")
               << QStringLiteral("unsigned int %1_caption_length, %1_caption_height;").arg(g.Names.LibPrefix);
        WriteObjectDeclarations(source, g, QString());
        WriteInitializeObjects(source, g);
        writer(source, g);
        source
            << QStringLiteral("static unsigned char pw_kept[%1];").arg(width * height)
            << QStringLiteral(
                   "void pw_harness_snapshot(void) { int x, y; for (y = 0; y < %2; y++) for (x = 0; x < %1; x++) "
                   "pw_kept[y * %1 + x] = pw_target_pixel(x, y); }")
                   .arg(width)
                   .arg(height)
            << QStringLiteral(
                   "void pw_harness_compare(const char *name) { int x, y, n = 0; char note[80]; "
                   "for (y = 0; y < %2; y++) for (x = 0; x < %1; x++) n += pw_kept[y * %1 + x] != pw_target_pixel(x, "
                   "y); "
                   "if (n) sprintf(note, \"%s differs in %d pixels\", name, n); else sprintf(note, \"%s same\", name); "
                   "pw_target_note(note); }")
                   .arg(width)
                   .arg(height)
            << QStringLiteral("void HarnessStart(void) {") << QStringLiteral("  InitializeObjects();");
        for (const QString& line : body)
            source << QStringLiteral("  ") + line;
        source << QStringLiteral("}");
        source.Close();
    }
    const QString harness = extra.filePath("harness_main.c");
    WriteTextLines(harness, {"#include \"target_lib.h\"", "void HarnessStart(void);", "int main(void) {",
                             QStringLiteral("  pw_target_reset(%1, %2);").arg(width).arg(height), "  Glcd_Init();",
                             "  HarnessStart();", "  pw_target_write_pbm(\"framebuffer.pbm\");",
                             "  pw_target_write_log(\"calls.log\");", "  return 0;", "}"});
    TargetRunOptions options;
    options.extraSources = {harness};
    options.ownMain = true;
    options.displayWidth = width;
    options.displayHeight = height;
    TargetRunResult run = RunTargetProgram(code.path(), options);
    if (!picture.isEmpty() && run.width > 0) {
        QImage image(run.width, run.height, QImage::Format_RGB32);
        for (int y = 0; y < run.height; ++y)
            for (int x = 0; x < run.width; ++x)
                image.setPixel(x, y, run.pixel(x, y) ? qRgb(20, 20, 20) : qRgb(230, 240, 230));
        image.scaled(run.width * 4, run.height * 4)
            .save(QStringLiteral(PW_TEST_BINARY_DIR "/") + picture + QStringLiteral(".png"));
    }
    return run;
}

} // namespace pw::test
