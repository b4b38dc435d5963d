// The generator plugged into the project save: a save with generation writes the code folder and
// counts the run on the project.
#include "CodegenTestSupport.h"

#include "codegen/ProjectCodeGeneration.h"
#include "model/Project.h"
#include "model/SettingsController.h"
#include "platform/IniFile.h"

using namespace pw;
using namespace pw::test;

TEST(ProjectCodeGeneration, ASaveWithGenerationWritesTheCodeFolder)
{
    QTemporaryDir dir;
    ProjectSettings settings;
    SettingsController controller(settings);
    Project project(controller);
    project.SetTextMeasurer(std::make_shared<FixedCodegenMeasurer>());
    ProjectCodeGenerator generator;
    project.SetCodeGeneration(&generator);
    settings.EditTarget().Language = LanguagePascal;
    settings.EditTarget().Architecture = _arPIC;
    settings.EditTarget().Compiler = "quillPascal PRO for PIC";
    settings.EditTarget().Controller = "KS0108";
    settings.EditTarget().DisplayWidth = 128;
    settings.EditTarget().DisplayHeight = 64;
    settings.GenerateConfigFile = false;

    TMyScreen* screen = project.AddScreen();
    auto button = std::make_unique<TDgrButton>(*project.displayContext());
    button->Name = "Button1";
    screen->Diagram->AddControl(std::move(button));
    project.SrcEditor().CaretLine = 7;
    project.SrcEditor().CaretColumn = 3;

    const QString file = dir.filePath("Panel.pnwrt");
    project.SaveProject(file, false, true);
    const QString folder = dir.filePath("Panel_Code/quillPascal PRO for PIC/");
    EXPECT_EQ(generator.state().OutputFolder, folder);
    const QStringList objects = ReadLines(folder + "Panel_objects.qpas");
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects.first(), "unit Panel_objects;");
    EXPECT_TRUE(objects.contains("type TButton = record"));
    EXPECT_EQ(IniFile(folder + "Panel_events_code.ini").ReadInteger("POSITION", "Line", 0), 7);
    EXPECT_EQ(project.GenerationCount(), 1);

    project.SaveProject(file, false, false); // no generation: not counted
    EXPECT_EQ(project.GenerationCount(), 1);
    project.SaveProject(file, false, true);
    EXPECT_EQ(project.GenerationCount(), 2);
}
