// Names that the project's language could not declare, met in the main window: typed into the
// inspectors they are refused without a word (the old name comes back); a project file holding
// them opens with them changed and one warning listing the changes, and generates under the new
// names; a change of language renames what the new language reserves, with one message; a
// project file renamed by hand to a name that is no identifier generates nothing, says why and
// writes no file. Names the generated program declares itself count as reserved words.
#include "DemoWindowTest.h"
#include "codegen/runtime/PascalBasicChecks.h"

#include "designer/InspectorPanel.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "model/NameSettling.h"
#include "model/objects/DisplayObjects.h"
#include "model/files/CopyFolder.h"
#include "platform/TextFile.h"
#include "shell/CompileCommands.h"
#include "shell/ShellGeneration.h"
#include "shell/WindowActions.h"
#include "target/TargetRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>

using namespace pw;

namespace {

class NamesWindowTest : public test::DemoWindowTest {
protected:
    PropertyGrid* screenGrid() const { return window->Inspector()->ScreenInspector(); }
    PropertyGrid* objectGrid() const { return window->Inspector()->ObjInspector(); }

    QStringList components() const
    {
        QStringList names;
        for (int i = 0; i < window->Inspector()->ComponentsCB()->count(); ++i)
            names << window->Inspector()->ComponentsCB()->itemText(i);
        return names;
    }

    // The tab, the screen list, the screen inspector and the object list show the project's
    // names, and the renaming waits to be saved.
    void ExpectViewsShow(const QString& screen, const QStringList& objects) const
    {
        EXPECT_EQ(window->Designer()->screenTabs()->tabText(0), screen);
        EXPECT_EQ(window->Inspector()->ScreensCB()->currentText(), screen);
        EXPECT_EQ(screenGrid()->ItemOf(QStringLiteral("Name"))->text(1), screen);
        EXPECT_EQ(components(), objects);
        EXPECT_TRUE(window->project().IsModified());
    }

    QStringList shown() const
    {
        QStringList texts;
        for (const FakeDialogs::Shown& s : dialogs.fake.shown)
            texts << s.instruction + s.content;
        return texts;
    }

    // Project Settings: the compiler picked from its list, then OK.
    void ChangeCompiler(const QString& compiler) const
    {
        bool seen = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            seen = true;
            test::pick(dialog->findChild<QComboBox*>(QStringLiteral("CompilerCB")), compiler);
            dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(seen);
    }

    // A project of one screen holding objects of the kinds under the names given, side by side,
    // written without any name settled (as a file edited by hand, or by an older program, holds
    // them).
    static void WriteObjects(const QString& path, const test::ExampleSpec& spec,
                             const std::vector<std::pair<ObjectKind, QString>>& objects)
    {
        test::ProjectOnTarget made(path, spec);
        Project& project = made.project;
        project.AddScreen();
        TatDiagram& d = *project.CurrentScreen()->Diagram;
        int i = 0;
        for (const auto& [kind, name] : objects) {
            auto control = CreateDisplayObject(kind, *project.displayContext());
            static_cast<Block*>(control.get())->SetBounds(4 + (i % 3) * 40, 4 + (i / 3) * 20, 36, 16);
            d.AddControl(std::move(control))->Name = name;
            ++i;
        }
        test::SizeAsTheDesigner(project);
        project.files().SaveProject(path, false, false);
    }

    // Ctrl+F9 as the user presses it, with No to the question it may ask: the run must say that
    // the code was generated.
    void PressCtrlF9()
    {
        dialogs.fake.answers = {mrNo};
        ShowActive();
        QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_FALSE(window->generation().GenerationStopped) << shown().join(u'|').toStdString();
        ASSERT_TRUE(shown().join(u'|').contains(QStringLiteral("successfully generated")))
            << shown().join(u'|').toStdString();
    }

    // The program generated into the code folder runs on the host and builds for the board's chip
    // (the board calibrates by hand: the first two presses go to the calibration).
    void ExpectRunsAndBuildsForTheChip(const QString& code) const
    {
        TargetRunOptions options;
        options.penScript = QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n");
        const TargetRunResult run = RunTargetProgram(code, options);
        ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
        if (const QString missing = MissingAvrTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        const AvrBuildResult avr = BuildForAvr(code, window->project().target().Device);
        EXPECT_TRUE(avr.built) << avr.log.toStdString();
    }

    void GenerateCode() const
    {
        window->windowActions().UpdateActions(); // as at idle time
        QAction* generate = window->windowActions().Action(QStringLiteral("actGenerateCode"));
        ASSERT_TRUE(generate->isEnabled());
        generate->trigger();
        QApplication::processEvents();
    }
};

// In this C project a name typed into an inspector is refused without a word (the old name comes
// back) when C cannot declare it; the words only Pascal or Basic reserve, and routine names of a
// desktop Basic, are taken.
TEST_F(NamesWindowTest, NamesTypedIntoTheInspectorsFollowTheRuleOfTheProjectsLanguage)
{
    const struct {
        QString typed;
        bool taken;
    } screenNames[] = {
        {"int", false},
        {"sbit", false},
        {"main", false},
        {QString(41, u'S'), false},
        {"button1", false},
        {"Begin", true},
        {"DIM", true},
        {"Data", true},
        {QStringLiteral("Main") + QString(36, u'_'), true}, // forty characters are a screen name still
    };
    QString name = QStringLiteral("Screen1");
    for (const auto& c : screenNames) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeInto(screenGrid(), QStringLiteral("Name"), c.typed);
        if (c.taken)
            name = c.typed;
        EXPECT_EQ(window->project().CurrentScreen()->Name, name);
        EXPECT_EQ(screenGrid()->ItemOf(QStringLiteral("Name"))->text(1), name);
        EXPECT_EQ(window->Designer()->screenTabs()->tabText(0), name);
    }

    ClickObject(QStringLiteral("Label1"));
    const struct {
        QString typed;
        bool taken;
    } objectNames[] = {{"while", false}, {"strlen", false}, {"dim", true}, {"Print", true}, {"Line", true}};
    name = QStringLiteral("Label1");
    for (const auto& c : objectNames) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeInto(objectGrid(), QStringLiteral("Name"), c.typed);
        if (c.taken)
            name = c.typed;
        EXPECT_EQ(objectGrid()->ItemOf(QStringLiteral("Name"))->text(1), name);
        EXPECT_NE(diagram().FindControl(name), nullptr);
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(NamesWindowTest, AProjectWithNamesThatCannotStayOpensRenamedAndGenerates)
{
    const QString path = work.filePath(QStringLiteral("Renamed.pnwrt"));
    QStringList lines = ReadTextLines(project);
    lines.replaceInStrings(QStringLiteral("ScreenName=Screen1"), QStringLiteral("ScreenName=while"));
    lines.replaceInStrings(QStringLiteral("ActiveScreen=Screen1"), QStringLiteral("ActiveScreen=while"));
    lines.replaceInStrings(QStringLiteral("object Label1: TDgrLabel"), QStringLiteral("object int: TDgrLabel"));
    lines.replaceInStrings(QStringLiteral("object Box1: TDgrBox"), QStringLiteral("object dim: TDgrBox"));
    // A word only Basic reserves is a C name like any other (but one name once).
    lines.replaceInStrings(QStringLiteral("object Button1: TDgrButton"), QStringLiteral("object Dim: TDgrButton"));
    WriteTextLines(path, lines);
    ASSERT_TRUE(window->project().files().OpenProject(path));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" was opened with warnings.\n\n"
                                                  "These names of the project were changed, so that every screen and "
                                                  "object bears a valid identifier of its own (letter case ignored) "
                                                  "that is no reserved word of the project's language, and no screen "
                                                  "name is longer than 40 characters:\n\n"
                                                  "Screen \"while\" is now \"Screen1\".\n"
                                                  "Object \"int\" on screen \"Screen1\" is now \"Label1\".\n"
                                                  "Object \"dim\" on screen \"Screen1\" is now \"Box1\".")});

    // The views show the names the project holds, and the change waits to be saved.
    ExpectViewsShow(QStringLiteral("Screen1"), {"Dim", "Label1", "Box1"});

    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    GenerateCode();
    EXPECT_FALSE(window->generation().GenerationStopped) << shown().join(u'|').toStdString();
    QFile header(work.filePath(QStringLiteral("Renamed_Code/quillC PRO for PIC/Renamed_objects.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString objects = QString::fromLatin1(header.readAll());
    for (const char* declared : {" Screen1;", " Label1;", " Box1;", " Dim;"})
        EXPECT_TRUE(objects.contains(QLatin1String(declared))) << declared;
    for (const char* gone : {" while;", " int;", " dim;"})
        EXPECT_FALSE(objects.contains(QLatin1String(gone))) << gone;
}

// Project Settings' OK with a compiler of another language renames what the new language cannot
// declare, in one message of the opening's form, and every view shows the new names.
TEST_F(NamesWindowTest, ChangingTheLanguageRenamesWhatTheNewLanguageReserves)
{
    TypeInto(screenGrid(), QStringLiteral("Name"), QStringLiteral("Data"));
    ClickObject(QStringLiteral("Label1"));
    TypeInto(objectGrid(), QStringLiteral("Name"), QStringLiteral("Print"));
    ClickObject(QStringLiteral("Box1"));
    TypeInto(objectGrid(), QStringLiteral("Name"), QStringLiteral("Label"));
    ASSERT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("Data"));
    ASSERT_EQ(components(), (QStringList{"Button1", "Print", "Label"}));

    ChangeCompiler(QStringLiteral("quillPascal PRO for PIC"));
    ASSERT_EQ(window->project().target().Language, LanguagePascal);
    EXPECT_EQ(shown(), QStringList{ImportRenamesMessage({{"Data", "Screen1", {}}, {"Label", "Box1", "Screen1"}},
                                                        QStringLiteral("the project"))});
    ExpectViewsShow(QStringLiteral("Screen1"), {"Button1", "Print", "Box1"});

    // In Pascal the inspector keeps Pascal's words out.
    dialogs.fake.clear();
    ShowActive(); // the window has the keyboard again once the dialog is gone
    ClickObject(QStringLiteral("Print"));
    TypeInto(objectGrid(), QStringLiteral("Name"), QStringLiteral("begin"));
    EXPECT_EQ(objectGrid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Print"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

// A C project whose screen and objects bear names the generated program declares itself (a
// variable, the calibration routine, the touch flag, the screen drawing routine) opens with them
// renamed in the one message; the generated C program builds and runs on the host, and its Pascal
// twin declares every name once.
TEST_F(NamesWindowTest, NamesTheProgramDeclaresItselfAreRenamedAndTheProgramRuns)
{
    // On a shipped board, whose touch panel is set up completely.
    const QString path = work.filePath(QStringLiteral("Own.pnwrt"));
    test::WriteProject(path, {QStringLiteral("quillC PRO for AVR"), QStringLiteral("KS0108"), QStringLiteral("128x64"),
                              QStringLiteral("lumenpad_for_ATmega")});
    QStringList lines = ReadTextLines(path);
    // The button names no routine the events code lacks.
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("OnUp = ")); });
    lines.replaceInStrings(QStringLiteral("ScreenName=Screen1"), QStringLiteral("ScreenName=CurrentScreen"));
    lines.replaceInStrings(QStringLiteral("ActiveScreen=Screen1"), QStringLiteral("ActiveScreen=CurrentScreen"));
    lines.replaceInStrings(QStringLiteral("object Button1: TDgrButton"),
                           QStringLiteral("object Calibrate: TDgrButton"));
    lines.replaceInStrings(QStringLiteral("object Label1: TDgrLabel"), QStringLiteral("object PenDown: TDgrLabel"));
    lines.replaceInStrings(QStringLiteral("object Box1: TDgrBox"), QStringLiteral("object DrawScreen: TDgrBox"));
    WriteTextLines(path, lines);
    ASSERT_TRUE(window->project().files().OpenProject(path));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" was opened with warnings.\n\n") +
                                   ImportRenamesMessage({{"CurrentScreen", "Screen1", {}},
                                                         {"Calibrate", "Button1", "Screen1"},
                                                         {"PenDown", "Label1", "Screen1"},
                                                         {"DrawScreen", "Box1", "Screen1"}},
                                                        QStringLiteral("the project"))});
    ExpectViewsShow(QStringLiteral("Screen1"), {"Button1", "Label1", "Box1"});

    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped) << shown().join(u'|').toStdString();
    // The program asks for the two calibration touches, then waits for the pen.
    TargetRunOptions options;
    options.penScript = QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n");
    const TargetRunResult run =
        RunTargetProgram(window->project().OutputFolderOf(window->project().ProjectFileName()), options);
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();

    dialogs.fake.clear();
    ChangeCompiler(QStringLiteral("quillPascal PRO for AVR"));
    ASSERT_EQ(window->project().target().Language, LanguagePascal);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    dialogs.fake.answers = {mrNo};
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped) << shown().join(u'|').toStdString();
    std::vector<QStringList> files;
    QDirIterator it(window->project().OutputFolderOf(window->project().ProjectFileName()), {"*.qpas"});
    while (it.hasNext()) {
        files.push_back(ReadTextLines(it.next()));
        EXPECT_TRUE(test::NoDuplicateDeclarations(files.back(), LanguagePascal)) << it.filePath().toStdString();
    }
    EXPECT_GE(files.size(), 4u);
    EXPECT_TRUE(test::CalledRoutinesAreKnown(files, LanguagePascal));
}

// A copy of the shipped Thermostat whose objects bear the names of a code block's routine that the
// start-up calls, of display-library routines the program calls and of C's other spellings of
// "asm" opens with them renamed in the one message; Ctrl+F9 generates a program that builds and
// runs on the host and builds for the board's chip.
TEST_F(NamesWindowTest, NamesOfTheLibraryAndTheCodeBlocksAreRenamedAndTheExampleBuilds)
{
    const QString folder = work.filePath(QStringLiteral("Thermostat"));
    ASSERT_TRUE(CopyFolder(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat"), folder, QStringLiteral("*.*")));
    const QString path = folder + QStringLiteral("/Thermostat.pnwrt");
    QStringList lines = ReadTextLines(path);
    const struct {
        const char* object; // "object <object>: <kind>" in the project file
        const char* kind;
        const char* name;
        const char* screen;
        const char* renamed;
    } renames[] = {{"TitleLabel", "TDgrLabel", "Init_MCU", "Home", "Label1"},
                   {"TitleLine", "TDgrLine", "Glcd_Box", "Home", "Line1"},
                   {"ModeTitleLabel", "TDgrLabel", "Delay_ms", "Mode", "Label2"},
                   {"ModeTitleLine", "TDgrLine", "__asm", "Mode", "Line2"},
                   {"ModeFrame", "TDgrBoxRound", "_asm", "Mode", "BoxRound1"}};
    std::vector<ImportRename> expected;
    for (const auto& r : renames) {
        const QString head = QStringLiteral("object %1: ") + QLatin1String(r.kind);
        ASSERT_EQ(lines.filter(head.arg(QLatin1String(r.object))).size(), 1) << r.object;
        lines.replaceInStrings(head.arg(QLatin1String(r.object)), head.arg(QLatin1String(r.name)));
        expected.push_back({r.name, r.renamed, r.screen});
    }
    WriteTextLines(path, lines);
    ASSERT_TRUE(window->project().files().OpenProject(path));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" was opened with warnings.\n\n") +
                                   ImportRenamesMessage(expected, QStringLiteral("the project"))});

    dialogs.fake.clear();
    ASSERT_NO_FATAL_FAILURE(PressCtrlF9());
    const QString code = window->project().OutputFolderOf(path);
    const QString objects = QString::fromLatin1(test::ReadBytes(code + QStringLiteral("Thermostat_objects.h")));
    for (const auto& r : renames) {
        EXPECT_FALSE(objects.contains(u' ' + QLatin1String(r.name) + u';')) << r.name;
        EXPECT_TRUE(objects.contains(u' ' + QLatin1String(r.renamed) + u';')) << r.renamed;
    }
    ExpectRunsAndBuildsForTheChip(code);
}

// C writes its constants "far" on AVR and not on PIC: a project whose objects bear "far" and the
// qualifiers of other compilers opens for PIC with every name kept and no message, and for AVR with
// "far" alone renamed, in the one message.
TEST_F(NamesWindowTest, OpeningRenamesOnlyWhatTheCompilerCannotDeclare)
{
    const std::vector<std::pair<ObjectKind, QString>> objects = {
        {ObjectKind::Button, "far"},  {ObjectKind::Label, "small"}, {ObjectKind::Box, "xdata"},
        {ObjectKind::Circle, "near"}, {ObjectKind::Box, "compact"}, {ObjectKind::Label, "large"},
    };
    const struct {
        const char* compiler;
        QStringList kept;
        std::vector<ImportRename> renamed;
    } cases[] = {
        {"quillC PRO for PIC", {"far", "small", "xdata", "near", "compact", "large"}, {}},
        {"quillC PRO for AVR",
         {"Button1", "small", "xdata", "near", "compact", "large"},
         {{"far", "Button1", "Screen1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compiler);
        const QString path = work.filePath(QStringLiteral("Words%1.pnwrt").arg(c.renamed.size()));
        WriteObjects(path, {QLatin1String(c.compiler), QStringLiteral("KS0108"), QStringLiteral("128x64")}, objects);
        dialogs.fake.clear();
        ASSERT_TRUE(window->project().files().OpenProject(path));
        if (c.renamed.empty()) {
            EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
            EXPECT_FALSE(window->project().IsModified());
        } else {
            EXPECT_EQ(shown(), QStringList{QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
                                           QStringLiteral(" was opened with warnings.\n\n") +
                                           ImportRenamesMessage(c.renamed, QStringLiteral("the project"))});
            EXPECT_TRUE(window->project().IsModified());
        }
        EXPECT_EQ(components(), c.kept);
    }
}

// An object named after a library routine is renamed on opening to a name whose caption array
// meets no object's name: not "ButtonRound1" beside "ButtonRound1_Caption". Ctrl+F9 then generates
// a program that builds and runs on the host and builds for the chip. In this C project for AVR the
// Name row takes "small" (a word of other compilers) and refuses "far" (written here).
TEST_F(NamesWindowTest, ARenameOnOpeningMakesNoClashAndTheProgramBuilds)
{
    const QString path = work.filePath(QStringLiteral("Clash.pnwrt"));
    WriteObjects(path,
                 {QStringLiteral("quillC PRO for AVR"), QStringLiteral("KS0108"), QStringLiteral("128x64"),
                  QStringLiteral("lumenpad_for_ATmega")},
                 {{ObjectKind::ButtonRound, "Glcd_Box"},
                  {ObjectKind::Label, "ButtonRound1_Caption"},
                  {ObjectKind::Label, "Label1"}});
    ASSERT_TRUE(window->project().files().OpenProject(path));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" was opened with warnings.\n\n") +
                                   ImportRenamesMessage({{"Glcd_Box", "ButtonRound2", "Screen1"}},
                                                        QStringLiteral("the project"))});
    ExpectViewsShow(QStringLiteral("Screen1"), {"ButtonRound2", "ButtonRound1_Caption", "Label1"});

    dialogs.fake.clear();
    ASSERT_NO_FATAL_FAILURE(PressCtrlF9());
    const QString code = window->project().OutputFolderOf(path);
    const QString objects = QString::fromLatin1(test::ReadBytes(code + QStringLiteral("Clash_objects.h")));
    for (const char* declared : {" ButtonRound2;", " ButtonRound2_Caption[", " ButtonRound1_Caption;"})
        EXPECT_TRUE(objects.contains(QLatin1String(declared))) << declared;
    ExpectRunsAndBuildsForTheChip(code);

    dialogs.fake.clear();
    ClickObject(QStringLiteral("Label1"));
    for (const auto& [typed, name] : {std::pair{"small", "small"}, std::pair{"far", "small"}}) {
        SCOPED_TRACE(typed);
        TypeInto(objectGrid(), QStringLiteral("Name"), QLatin1String(typed));
        EXPECT_EQ(objectGrid()->ItemOf(QStringLiteral("Name"))->text(1), QLatin1String(name));
        EXPECT_NE(diagram().FindControl(QLatin1String(name)), nullptr);
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

// A change of compiler within C, from PIC to AVR, renames an object named "far" (which AVR's
// program writes) with the one message of a change of language; the Name row then refuses "far".
TEST_F(NamesWindowTest, ChangingTheArchitectureRenamesWhatTheNewCompilerWrites)
{
    ClickObject(QStringLiteral("Label1"));
    TypeInto(objectGrid(), QStringLiteral("Name"), QStringLiteral("far"));
    ClickObject(QStringLiteral("Box1"));
    TypeInto(objectGrid(), QStringLiteral("Name"), QStringLiteral("near"));
    ASSERT_EQ(components(), (QStringList{"Button1", "far", "near"}));

    ChangeCompiler(QStringLiteral("quillC PRO for AVR"));
    ASSERT_EQ(window->project().target().Architecture, _arAVR);
    EXPECT_EQ(shown(),
              QStringList{ImportRenamesMessage({{"far", "Label1", "Screen1"}}, QStringLiteral("the project"))});
    ExpectViewsShow(QStringLiteral("Screen1"), {"Button1", "Label1", "near"});

    dialogs.fake.clear();
    ShowActive();
    ClickObject(QStringLiteral("Label1"));
    TypeInto(objectGrid(), QStringLiteral("Name"), QStringLiteral("far"));
    EXPECT_EQ(objectGrid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Label1"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(NamesWindowTest, AProjectFileNamedOtherThanAnIdentifierGeneratesNothing)
{
    const QString path = work.filePath(QStringLiteral("my proj'\u00fc.pnwrt"));
    ASSERT_TRUE(QFile::copy(project, path));
    ASSERT_TRUE(window->project().files().OpenProject(path));
    dialogs.fake.clear();
    GenerateCode();
    EXPECT_TRUE(window->generation().GenerationStopped);
    EXPECT_EQ(shown().last(), QStringLiteral("No code was generated: the generated files and units are named after "
                                             "the project, and the project name \"my proj'\u00fc\" is not an "
                                             "identifier. Save the project under a name of letters, digits and \"_\" "
                                             "(Project > Save Project As)."));
    for (const QString& text : shown())
        EXPECT_FALSE(text.contains(QStringLiteral("successfully"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("my proj'\u00fc_Code"))));
}

} // namespace
