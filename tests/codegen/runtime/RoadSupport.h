#pragma once
// A project made as the user makes one: the shipped boards, the settings controller of the
// settings dialog, the project with its user-code editor, and the generator with every writer
// plugged in, saved with Generate Code into its own folder. The roads of the road tests start here.
#include "PascalBasicChecks.h"
#include "TouchRunSupport.h"
#include "model/SettingsTestSupport.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ProjectCodeGeneration.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/runtime/DriverRoutines.h"
#include "model/Project.h"
#include "model/files/UserCodeRoutines.h"
#include "target/TargetRun.h"

#include <QDirIterator>
#include <QFileInfo>

#include <string>
#include <vector>

namespace pw::test {

class RoadProject {
public:
    RoadProject()
    {
        env.UseShippedBoardDefs();
        CopyTree(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Resources"),
                 env.dataDir() + QStringLiteral("/Resources"));
        // The PIC compilers are installed, with the display library of the S1D13700.
        for (const char* family : {"quillC", "quillPascal", "quillBasic"})
            WriteFile(env.InstallCompiler(QLatin1String(family) + QStringLiteral(" PRO for PIC"), {}) +
                          QStringLiteral("/Defs/P18F8520.qlk"),
                      "<?xml "
                      "version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700_Lib</ALIAS></LIB></LIBRARIES></"
                      "DEVICE>");
        controller.Initialize();
        project.SetTextMeasurer(std::make_shared<FixedCodegenMeasurer>());
        project.files().SetCodeGeneration(&generator);
        GeneratorState& g = generator.state();
        InstallOutputWriters(g.Writers, messages);
        InstallResourceWriters(g.Writers, messages);
        InstallConstInitialisers(g);
        InstallTargetRuntime(g);
        s.GenerateConfigFile = false;
        project.SetProjectFileName(dir.filePath(QStringLiteral("Demo.pnwrt")));
    }

    bool Select(SettingsField combo, const QString& text) { return controller.SelectComboItem(combo, text); }

    // The Custom board with the given compiler, controller and size; the fields the controllers
    // file leaves to the user are filled as a user would.
    void UseCustomBoard(const QString& compiler, const QString& controllerName, const QString& size)
    {
        ASSERT_TRUE(Select(SettingsField::Board, kCustomBoard));
        ASSERT_TRUE(Select(SettingsField::Compiler, compiler));
        ASSERT_TRUE(Select(SettingsField::Controller, controllerName)) << controllerName.toStdString();
        ASSERT_TRUE(Select(SettingsField::DisplaySize, size)) << size.toStdString();
        controller.ApplyDisplaySize(controller.target().DisplaySize);
        TargetConfig t = controller.target();
        t.TouchPanel.ReadXChannel = QStringLiteral("0");
        t.TouchPanel.ReadYChannel = QStringLiteral("1");
        t.TouchPanel.Threshold = QStringLiteral("900");
        t.TouchPanel.Calibration.XMin = t.TouchPanel.Calibration.YMin = QStringLiteral("100");
        t.TouchPanel.Calibration.XMax = t.TouchPanel.Calibration.YMax = QStringLiteral("3900");
        controller.SetTarget(t);
        UsePresetCalibration();
    }

    // The calibration values are taken as set: the program starts without asking for touches.
    void UsePresetCalibration() { controller.SetChecked(SettingsField::PresetCalibration, true); }

    void UseBoard(const QString& board, const QString& compiler = QString())
    {
        ASSERT_TRUE(Select(SettingsField::Board, board)) << board.toStdString();
        if (!compiler.isEmpty()) {
            ASSERT_TRUE(Select(SettingsField::Compiler, compiler)) << compiler.toStdString();
        }
        controller.ApplyDisplaySize(controller.target().DisplaySize);
        UsePresetCalibration();
    }

    // Resources in the binary resource file, read back through the user's Get Data routine (in C
    // one that serves empty bytes; Pascal and Basic keep the template).
    void UseExternalResources()
    {
        controller.SetChecked(SettingsField::ResourcesExternal, true);
        if (controller.target().Language == LanguageC)
            controller.SetCodeBoxLines(
                SettingsField::MediumReadCode,
                {"char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) {",
                 "  static char none[64];", "  *num = count < 64 ? count : 64;", "  return none;", "}"});
    }

    // A screen with Button1 in its middle; its OnClick routine is made with the designer's
    // skeleton once a first run has written the events-code file.
    void AddButton()
    {
        TMyScreen* screen = project.AddScreen();
        auto button = std::make_unique<TDgrButton>(*project.displayContext());
        button->Name = QStringLiteral("Button1");
        button->SetBounds(controller.target().DisplayWidth / 4, controller.target().DisplayHeight / 4,
                          controller.target().DisplayWidth / 2, controller.target().DisplayHeight / 2);
        screen->Diagram->AddControl(std::move(button));
    }
    TDgrButton& Button() { return *static_cast<TDgrButton*>(project.Screens().front()->Diagram->Controls().front()); }

    // The designer's new event routine, with body lines.
    void AddClickRoutine(const QStringList& body)
    {
        const QString name = QStringLiteral("Button1OnClick");
        Button().OnClick = name;
        project.CollectHandlerNames(*project.Screens().front());
        QStringList lines = project.SrcEditor().Lines;
        const int header = AddEventsRoutine(lines, controller.target().Language, name);
        ASSERT_GE(header, 0);
        const int bodyAt = header + (controller.target().Language == LanguagePascal ? 2 : 1);
        for (int i = 0; i < body.size(); ++i)
            lines.insert(bodyAt + i, body[i]);
        project.EditUserCode(lines);
    }

    // File > Save with Generate Code.
    void Generate() { project.files().SaveProject(project.ProjectFileName(), false, true); }

    // Project Settings: the compiler changed, then OK.
    void ChangeCompiler(const QString& compiler)
    {
        const QString before = controller.target().Compiler;
        controller.RememberLanguageAndArchitecture();
        controller.Shown();
        ASSERT_TRUE(Select(SettingsField::Compiler, compiler)) << compiler.toStdString();
        ASSERT_EQ(controller.Accept(), mrOk);
        // The project's part in the OK (Project::EditSettings): the user code follows the compiler.
        if (compiler != before) {
            ASSERT_TRUE(project.TakeUserCodeToCompiler(before));
        }
    }

    QString Folder() { return generator.state().OutputFolder; }
    QString EventsFile() const { return project.EventsFileName(project.ProjectFileName()); }

    // The C program built and linked against the target emulation and run with a press in the
    // middle of Button1.
    TargetRunResult RunWithClick()
    {
        TargetRunOptions options;
        options.displayWidth = controller.target().DisplayWidth;
        options.displayHeight = controller.target().DisplayHeight;
        options.penScript = QStringLiteral("press %1 %2 2\nrelease\n")
                                .arg(controller.target().DisplayWidth / 2)
                                .arg(controller.target().DisplayHeight / 2);
        return RunTargetProgram(Folder(), options);
    }

    FolderEnvironment env;
    ScopedFakeDialogs dialogs;
    QTemporaryDir dir;
    ProgramSettings s;
    SettingsController controller{s};
    ProjectCodeGenerator generator;
    Project project{controller.settings()};
    const bool attached_ = (controller.SetProject(&project), true);
    std::shared_ptr<RunMessages> messages = std::make_shared<RunMessages>();
};

// ----- the click program of the roads ----------------------------------------------------------------

inline const QStringList kNoteClick = {QStringLiteral("pw_target_note(\"Button1OnClick\");")};

inline void ExpectClickRuns(RoadProject& road, const std::string& what)
{
    const TargetRunResult run = road.RunWithClick();
    ASSERT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
    EXPECT_EQ(GeneratedProgram::Notes(run).join(u' ').toStdString(), "Button1OnClick") << what;
}

// The Pascal or Basic files of the road's code folder pass the name-level checks.
inline void ExpectNamesHold(RoadProject& road, const std::string& what)
{
    const int language = road.controller.target().Language;
    std::vector<QStringList> files;
    QDirIterator it(road.Folder(), {QStringLiteral("*") + SourceExtensionOf(language)});
    while (it.hasNext()) {
        const QString path = it.next();
        files.push_back(ReadLines(path));
        const std::string file = what + " " + QFileInfo(path).fileName().toStdString();
        EXPECT_TRUE(BlocksBalanced(files.back(), language)) << file;
        EXPECT_TRUE(NoDuplicateDeclarations(files.back(), language)) << file;
        EXPECT_TRUE(NoForeignCode(files.back(), language)) << file;
    }
    EXPECT_GE(files.size(), 4u) << what;
    EXPECT_TRUE(CalledRoutinesAreKnown(files, language)) << what;
}

// At the end of a road: the C program runs and the click reaches the user's routine; a Pascal
// or Basic program passes the name-level checks.
inline void ExpectProgramHolds(RoadProject& road, const std::string& what)
{
    if (road.controller.target().Language == LanguageC)
        ExpectClickRuns(road, what);
    else
        ExpectNamesHold(road, what);
}

// The compiler of the language for the architecture of compiler.
inline QString CompilerFor(const QString& compiler, int language)
{
    static const char* const families[] = {"", "quillC", "quillPascal", "quillBasic"};
    return QLatin1String(families[language]) + compiler.mid(compiler.indexOf(u' '));
}

// The board (or Custom with its compiler, controller and size), generated twice: the first run
// writes the events-code file, in which the designer makes the click routine for the second.
inline void GenerateClickProgram(RoadProject& road, const QString& board, int language, const QString& compiler,
                                 const QString& controller, const QString& size, bool external)
{
    if (board == kCustomBoard) {
        road.UseCustomBoard(CompilerFor(compiler, language), controller, size);
    } else {
        road.UseBoard(board);
        ASSERT_TRUE(road.Select(SettingsField::Compiler, road.controller.dialog().CompilerItems.value(language - 1)));
    }
    if (external)
        road.UseExternalResources();
    road.AddButton();
    road.Generate();
    road.AddClickRoutine(road.controller.target().Language == LanguageC ? kNoteClick : QStringList());
    road.Generate();
}

} // namespace pw::test
