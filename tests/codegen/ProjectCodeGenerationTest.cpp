// The generator plugged into the project save: a save with generation writes the code folder and
// counts the run on the project. The project stands alone: no settings dialog's logic is attached.
#include "CodegenTestSupport.h"

#include "codegen/ProjectCodeGeneration.h"
#include "model/Project.h"
#include "platform/IniFile.h"

using namespace pw;
using namespace pw::test;

TEST(ProjectCodeGeneration, ASaveWithGenerationWritesTheCodeFolder)
{
    QTemporaryDir dir;
    ProgramSettings settings;
    Project project(settings);
    project.SetTextMeasurer(std::make_shared<FixedCodegenMeasurer>());
    ProjectCodeGenerator generator;
    project.files().SetCodeGeneration(&generator);
    TargetConfig t = project.target();
    t.Language = LanguagePascal;
    t.Architecture = _arPIC;
    t.Compiler = "quillPascal PRO for PIC";
    t.Controller = "KS0108";
    t.DisplayWidth = 128;
    t.DisplayHeight = 64;
    project.SetTarget(t);
    settings.GenerateConfigFile = false;

    TMyScreen* screen = project.AddScreen();
    auto button = std::make_unique<TDgrButton>(*project.displayContext());
    button->Name = "Button1";
    screen->Diagram->AddControl(std::move(button));
    project.SetUserCodeCaret(7, 3);

    const QString file = dir.filePath("Panel.pnwrt");
    project.files().SaveProject(file, false, true);
    const QString folder = dir.filePath("Panel_Code/quillPascal PRO for PIC/");
    EXPECT_EQ(generator.state().OutputFolder, folder);
    const QStringList objects = ReadLines(folder + "Panel_objects.qpas");
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects.first(), "unit Panel_objects;");
    EXPECT_TRUE(objects.contains("type TButton = record"));
    EXPECT_EQ(IniFile(folder + "Panel_events_code.ini").ReadInteger("POSITION", "Line", 0), 7);
    EXPECT_EQ(project.GenerationCount(), 1);

    project.files().SaveProject(file, false, false); // no generation: not counted
    EXPECT_EQ(project.GenerationCount(), 1);
    project.files().SaveProject(file, false, true);
    EXPECT_EQ(project.GenerationCount(), 2);
}
