// The generator plugged into the project save: a save with generation writes the code folder and
// counts the run on the project; a save without one after a change of language writes the user
// code as the next run carries it over. The project stands alone: no settings dialog's logic is
// attached.
#include "CodegenTestSupport.h"

#include "codegen/GenerationHelpers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ProjectCodeGeneration.h"
#include "codegen/RunMessages.h"
#include "model/Project.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <algorithm>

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

namespace {

// The events-code file of a language as the user-code editor shows it: a declaration in the
// user's blocks, a routine of the project's button with a statement, and a helper routine.
QStringList EventsCodeOf(int language)
{
    switch (language) {
    case LanguageC:
        return {"#include \"Panel_objects.h\"",
                "",
                "//--------------------- User code ---------------------//",
                "int lights;",
                "void Helper() { lights = 0; }",
                "//----------------- End of User code ------------------//",
                "",
                "// Event Handlers",
                "void Button1Click() {",
                "  lights++;",
                "}"};
    case LanguagePascal:
        return {"unit Panel_events_code;",
                "uses Panel_objects;",
                "",
                "//-------------- User code declarations ---------------//",
                "var lights : byte;",
                "//-------------- End of User code declarations --------//",
                "",
                "implementation",
                "",
                "//--------------------- User code ---------------------//",
                "procedure Helper();",
                "begin",
                "  lights := 0;",
                "end;",
                "//----------------- End of User code ------------------//",
                "",
                "// Event Handlers",
                "procedure Button1Click();",
                "begin",
                "  Inc(lights);",
                "end;",
                "",
                "end."};
    default:
        return {"module Panel_events_code",
                "include Panel_objects",
                "",
                "'-------------- User code declarations ---------------'",
                "dim lights as byte",
                "'----------- End of User code declarations -----------'",
                "",
                "implements",
                "",
                "'--------------------- User code ---------------------'",
                "sub procedure Helper()",
                "  lights = 0",
                "end sub",
                "'----------------- End of User code ------------------'",
                "",
                "' Event Handlers",
                "sub procedure Button1Click()",
                "  Inc(lights)",
                "end sub",
                "",
                "end."};
    }
}

// The events code of the language with a line typed outside its blocks, under the includes or the
// uses clause, where each run writes the file anew.
QStringList WithLineOutsideTheBlocks(int language)
{
    QStringList lines = EventsCodeOf(language);
    lines.insert(language == LanguageC ? 1 : 2, language == LanguageC        ? "#define LIMIT 4"
                                                : language == LanguagePascal ? "const LIMIT = 4;"
                                                                             : "const LIMIT as byte = 4");
    return lines;
}

// A project of the language in folder ("Panel.pnwrt", not written yet): one screen with the button
// Button1, whose OnClick routine Button1Click the project lists.
struct PanelProject {
    PanelProject(int language, const QString& folder) : file(folder + "/Panel.pnwrt")
    {
        settings.GenerateConfigFile = false;
        project.SetTextMeasurer(std::make_shared<FixedCodegenMeasurer>());
        project.SetTarget(TestProject(language).Target);
        TMyScreen* screen = project.AddScreen();
        auto button = std::make_unique<TDgrButton>(*project.displayContext());
        button->Name = "Button1";
        button->OnClick = "Button1Click";
        screen->Diagram->AddControl(std::move(button));
        project.SetHandlerNames({"Button1Click"});
        project.SetProjectFileName(file);
    }
    ProgramSettings settings;
    Project project{settings};
    QString file;
};

// A project of the language `to` whose compiler was changed from `from` while the editor held the
// events code of `from`, saved into folder: generating at once, or first saved without a run (the
// editor then shows what went to the file), generated by the next save and saved as a copy.
// Returns the events file.
QByteArray EventsAfterChangeOfLanguage(int from, int to, const QString& folder, bool saveFirst)
{
    PanelProject panel(to, folder);
    Project& project = panel.project;
    const QString& file = panel.file;
    ProjectCodeGenerator generator;
    InstallOutputWriters(generator.state().Writers, std::make_shared<RunMessages>());
    project.files().SetCodeGeneration(&generator);
    project.EditUserCode(WithLineOutsideTheBlocks(from));
    project.SetPreviousLanguage(quint8(from));
    const QString events = project.EventsFileName(file);
    if (saveFirst) {
        project.files().SaveProject(file, false, false);
        EXPECT_FALSE(project.IsModified());
        EXPECT_EQ(project.SrcEditor().Lines, ReadLines(events)) << "the editor shows the file";
        EXPECT_FALSE(project.SrcEditor().Modified);
    }
    project.files().SaveProject(file, false, true);
    if (saveFirst) {
        // Saved under another name, the code of the present language goes along as it is.
        const QString copy = folder + "/Copy.pnwrt";
        project.files().SaveProject(copy, false, false);
        EXPECT_EQ(ReadLines(project.EventsFileName(copy)), ReadLines(events));
    }
    project.files().SetCodeGeneration(nullptr);
    return ReadFileBytes(events);
}

} // namespace

// After a change of language a save without a run writes the user code in the form the next run
// carries over unchanged: that run writes the very events-code file a run straight after the change
// writes, each routine once and the old language's lines as comments, those typed outside its
// blocks too.
TEST(ProjectCodeGeneration, ASaveWithoutARunAfterAChangeOfLanguageKeepsWhatTheRunWouldCarry)
{
    for (const int from : {LanguageC, LanguagePascal, LanguageBasic}) {
        for (const int to : {LanguageC, LanguagePascal, LanguageBasic}) {
            if (from == to)
                continue;
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            QTemporaryDir direct;
            QTemporaryDir saved;
            const QByteArray generated = EventsAfterChangeOfLanguage(from, to, direct.path(), false);
            EXPECT_EQ(EventsAfterChangeOfLanguage(from, to, saved.path(), true).toStdString(), generated.toStdString());
            const QStringList lines = SplitLines(QString::fromLatin1(generated));
            const QString comment = to == LanguageBasic ? QStringLiteral("'") : QStringLiteral("//");
            for (const char* typed : {"lights", "Helper", from == LanguageC ? "lights++" : "Inc(lights", "LIMIT"}) {
                const bool commented = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                    return line.trimmed().startsWith(comment) && line.contains(QLatin1String(typed));
                });
                EXPECT_TRUE(commented) << typed;
            }
            EXPECT_EQ(lines.filter(QStringLiteral("LIMIT")).size(), 1);
        }
    }
}

// A change of language back to one whose events-code file exists: code typed since in a language
// never generated goes to that language's file (its folder made) before the editor takes the other
// file, and the routine it holds comes over as comments.
TEST(ProjectCodeGeneration, AChangeOfLanguageWritesTheUserCodeOfANeverGeneratedLanguage)
{
    QTemporaryDir dir;
    PanelProject panel(LanguagePascal, dir.path());
    Project& project = panel.project;
    const QString& file = panel.file;
    const QString pascalFile = project.EventsFileName(file);
    QDir().mkpath(QFileInfo(pascalFile).absolutePath());
    WriteTextLines(pascalFile, EventsCodeOf(LanguagePascal).mid(0, 16) << "end.");

    // The project is C now, its C code typed and never saved; then Pascal again.
    TestProject c(LanguageC);
    const QString cFile = EventsCodeFilePath(file, c.Target.Compiler, LanguageC);
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(cFile).absolutePath()));
    const QStringList typed = EventsCodeOf(LanguageC);
    project.EditUserCode(typed);
    ProjectCodeGenerator generator;
    project.files().SetCodeGeneration(&generator);
    ASSERT_TRUE(project.TakeUserCodeToCompiler(c.Target.Compiler));
    project.files().SetCodeGeneration(nullptr);

    EXPECT_EQ(ReadLines(cFile), typed);
    EXPECT_TRUE(project.SrcEditor().Lines.contains("procedure Button1Click();"));
    EXPECT_TRUE(project.SrcEditor().Lines.filter("lights++").size() == 1 &&
                project.SrcEditor().Lines.filter("lights++").first().trimmed().startsWith("//"));
}
