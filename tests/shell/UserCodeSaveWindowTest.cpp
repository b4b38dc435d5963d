// What the user types in the User Code panel reaches its file with every save, also with "Generate
// code on save" cleared: in a new project never generated, in the shipped Thermostat example copied
// without its code folder, and after the compiler was changed to one of another language, a line
// typed and saved with Ctrl+S is on disk, closing asks nothing, and the reopened project shows the
// line; Generate Code then writes a C program that builds and runs on the host emulation with the
// line in it (as a comment after the change of language, with the old language's statements). A
// save that cannot write the user code says so and leaves the project modified, and text kept over
// a change made outside is saved again: nothing is lost.
#include "DemoWindowTest.h"
#include "InspectorClicks.h"
#include "NewProjectSteps.h"
#include "WindowUnderTest.h"

#include "designer/InspectorPanel.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "editor/CodeView.h"
#include "shell/CodePanels.h"
#include "target/TargetRun.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <unistd.h>

using namespace pw;

namespace {

const QString kTypedLine = QStringLiteral("int typedCounter = 7;");

class UserCodeSaveWindow : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        test::DemoWindowTest::SetUp();
        window->settings().GenerateCodeOnSave = false;
        ShowActive();
    }

    Project& Opened() const { return window->project(); }
    CodeView* Editor() const { return window->codePanels().SrcEditorView(); }
    QString EventsFile() const { return Opened().EventsFileName(Opened().ProjectFileName()); }
    QString CodeFolder() const { return Opened().OutputFolderOf(Opened().ProjectFileName()); }

    // Ctrl+S where the keys are; the messages it showed.
    QList<FakeDialogs::Shown> SaveWithKey()
    {
        dialogs.fake.clear();
        dialogs.fake.answers = {mrOk, mrOk};
        Press(Qt::Key_S);
        return dialogs.fake.shown;
    }
    // Close Project, with the answers given to what it asks; the messages it showed.
    QList<FakeDialogs::Shown> CloseProject(const QList<int>& answers = {})
    {
        dialogs.fake.clear();
        dialogs.fake.answers = answers;
        window->windowActions().UpdateActions();
        Action("actCloseProject")->trigger();
        QApplication::processEvents();
        return dialogs.fake.shown;
    }
    // Ctrl+F9, every message answered OK and "see your code?" No.
    void GenerateCode()
    {
        dialogs.fake.clear();
        dialogs.fake.answers = {mrOk, mrOk, mrOk, mrNo};
        ShowActive();
        QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // Options > Project Settings, another compiler (or several, chosen in turn), OK.
    void ChangeCompiler(const QString& compiler) { ChangeCompilers({compiler}); }
    void ChangeCompilers(const QStringList& compilers)
    {
        bool shown = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            shown = true;
            for (const QString& compiler : compilers) {
                dialogs.fake.answers = {mrNo, mrNo, mrNo};
                EXPECT_TRUE(test::pick(dialog->findChild<QComboBox*>(QStringLiteral("CompilerCB")), compiler));
            }
            dialogs.fake.answers = {mrNo, mrNo, mrNo};
            dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(shown);
        ASSERT_EQ(Opened().target().Compiler, compilers.last());
        ShowActive();
    }

public:
    // ----- the roads ------------------------------------------------------------------------------
    // Project > New Project: C on the Custom board, the touch panel switched off so that the
    // program builds without further settings.
    void NewProjectNeverGenerated()
    {
        test::NewProject(*window, work.filePath(QStringLiteral("Fresh.pnwrt")), [](OptionsDialog* options) {
            EXPECT_TRUE(test::pick(options->findChild<QComboBox*>(QStringLiteral("CompilerCB")),
                                   QStringLiteral("quillC PRO for PIC")));
            EXPECT_TRUE(
                test::pick(options->findChild<QComboBox*>(QStringLiteral("ControllerCB")), QStringLiteral("KS0108")));
            EXPECT_TRUE(test::pick(options->findChild<QComboBox*>(QStringLiteral("SizeCB")), QStringLiteral("128x64")));
            auto* touchPanel = options->findChild<QCheckBox*>(QStringLiteral("EnableTPCheckBox"));
            if (touchPanel->isChecked())
                touchPanel->click();
        });
    }
    // The shipped example's project file alone, opened.
    void ExampleWithoutCodeFolder()
    {
        const QString path = work.filePath(QStringLiteral("Thermostat/Thermostat.pnwrt"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat/Thermostat.pnwrt"), path));
        ASSERT_TRUE(Opened().files().OpenProject(path));
        ASSERT_FALSE(QFileInfo::exists(CodeFolder()));
    }
    // A Pascal project generated once, with a statement written into its button's OnUp routine and
    // saved; then its compiler changed to C.
    void PascalProjectChangedToC()
    {
        const QString path = work.filePath(QStringLiteral("Panel.pnwrt"));
        {
            test::ProjectOnTarget made(
                path, {QStringLiteral("quillPascal PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
            made.controller.SetChecked(SettingsField::TouchPanelEnabled, false);
            made.project.AddScreen();
            auto button = CreateDisplayObject(ObjectKind::Button, *made.project.displayContext());
            button->Name = QStringLiteral("Button1");
            dynamic_cast<TDgrButton&>(*button).OnUp = QStringLiteral("Button1Up");
            made.project.CurrentScreen()->Diagram->AddControl(std::move(button));
            test::SizeAsTheDesigner(made.project);
            made.project.files().SaveProject(path, false, false);
        }
        ASSERT_TRUE(Opened().files().OpenProject(path));
        window->ActivateDisplayPanel();
        GenerateCode();
        ASSERT_FALSE(window->generation().GenerationStopped);
        // The OnUp row double-clicked puts the caret into the routine; the statement goes on a
        // line of its own.
        ClickObject(QStringLiteral("Button1"));
        ASSERT_NE(test::DoubleClickRow(*window->Inspector()->ObjInspector(), QStringLiteral("OnUp")), nullptr);
        QTest::keyClick(Editor(), Qt::Key_Return);
        QTest::keyClicks(Editor(), kPascalStatement);
        ASSERT_TRUE(SaveWithKey().isEmpty());
        ASSERT_TRUE(ReadTextLines(EventsFile()).contains(QStringLiteral("  ") + kPascalStatement));
        ChangeCompiler(QStringLiteral("quillC PRO for PIC"));
        ASSERT_FALSE(QFileInfo::exists(EventsFile()));
    }

    static inline const QString kPascalStatement = QStringLiteral("PortB := 1;");
};

// Whether a line of text reads as a C comment holding what.
bool CommentedIn(const QStringList& lines, const QString& what)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.trimmed().startsWith(QLatin1String("//")) && line.contains(what);
    });
}

TEST_F(UserCodeSaveWindow, ALineTypedIsSavedReopenedAndGeneratedOnEveryRoad)
{
    const struct {
        const char* road;
        void (UserCodeSaveWindow::*make)();
        bool commented; // the line comes back as a comment of the new language
    } roads[] = {
        {"a new project never generated", &UserCodeSaveWindow::NewProjectNeverGenerated, false},
        {"the example without its code folder", &UserCodeSaveWindow::ExampleWithoutCodeFolder, false},
        {"a Pascal project changed to C", &UserCodeSaveWindow::PascalProjectChangedToC, true},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        (this->*r.make)();
        if (HasFatalFailure())
            return;
        const QString file = Opened().ProjectFileName();
        const auto holdsLine = [&](const QStringList& lines) {
            return r.commented ? CommentedIn(lines, kTypedLine) : lines.contains(kTypedLine);
        };

        TypeLineAtEndOfUserCode(kTypedLine);
        ASSERT_TRUE(Opened().IsModified());
        EXPECT_TRUE(SaveWithKey().isEmpty());
        EXPECT_FALSE(Opened().IsModified());
        EXPECT_FALSE(Action("actSaveProject")->isEnabled());
        EXPECT_TRUE(holdsLine(ReadTextLines(EventsFile())));
        EXPECT_EQ(Editor()->toPlainText(), ReadTextLines(EventsFile()).join(u'\n')) << "the panel shows the file";

        EXPECT_TRUE(CloseProject({mrCancel}).isEmpty());
        ASSERT_FALSE(Opened().IsProjectOpen());
        ASSERT_TRUE(Opened().files().OpenProject(file));
        EXPECT_TRUE(holdsLine(Editor()->toPlainText().split(u'\n')));

        GenerateCode();
        ASSERT_FALSE(window->generation().GenerationStopped);
        const QStringList generated = ReadTextLines(EventsFile());
        EXPECT_TRUE(holdsLine(generated)) << generated.join(u'\n').toStdString();
        EXPECT_EQ(generated.filter(kTypedLine).size(), 1);
        if (r.commented) {
            // The routine the Pascal file had, with its statement as a comment.
            const qsizetype routine = generated.indexOf(QStringLiteral("void Button1Up() {"));
            ASSERT_GE(routine, 0) << generated.join(u'\n').toStdString();
            const qsizetype end = generated.indexOf(QStringLiteral("}"), routine);
            EXPECT_TRUE(CommentedIn(generated.mid(routine, end - routine), kPascalStatement))
                << generated.join(u'\n').toStdString();
        }
        const TargetRunResult run = RunTargetProgram(CodeFolder());
        EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
    }
}

// Compilers chosen in turn before the user code was converted: the code is still in the language
// it was written in, so the run converts from that language, and a return to it converts nothing.
TEST_F(UserCodeSaveWindow, CompilersChosenInTurnConvertFromTheLanguageTheCodeIsWrittenIn)
{
    SCOPED_TRACE("a Pascal project changed to Basic, then C, in one session");
    PascalProjectChangedToC();
    if (HasFatalFailure())
        return;
    ChangeCompilers({QStringLiteral("quillBasic PRO for PIC"), QStringLiteral("quillPascal PRO for PIC"),
                     QStringLiteral("quillBasic PRO for PIC"), QStringLiteral("quillC PRO for PIC")});
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    QStringList generated = ReadTextLines(EventsFile());
    const qsizetype routine = generated.indexOf(QStringLiteral("void Button1Up() {"));
    ASSERT_GE(routine, 0) << generated.join(u'\n').toStdString();
    EXPECT_TRUE(CommentedIn(generated.mid(routine, generated.indexOf(QStringLiteral("}"), routine) - routine),
                            kPascalStatement))
        << generated.join(u'\n').toStdString();

    SCOPED_TRACE("a C project never generated, made while a Pascal project was open, changed to Pascal and back");
    ChangeCompiler(QStringLiteral("quillPascal PRO for PIC"));
    NewProjectNeverGenerated();
    TypeLineAtEndOfUserCode(kTypedLine);
    ChangeCompilers({QStringLiteral("quillPascal PRO for PIC"), QStringLiteral("quillC PRO for PIC")});
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    generated = ReadTextLines(EventsFile());
    EXPECT_TRUE(generated.contains(kTypedLine)) << generated.join(u'\n').toStdString();
    const TargetRunResult run = RunTargetProgram(CodeFolder());
    EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
}

// The user code cannot be written: the code folder is read-only (root writes into any folder, so
// for root a file takes the folder's name instead). Save and Yes to the close question say so, the
// project stays modified and open with the line in the panel; once the folder can be written, the
// close question's Yes saves the line and the reopened project shows it.
TEST_F(UserCodeSaveWindow, AUserCodeThatCannotBeWrittenIsReportedAndKept)
{
    const QString folder = CodeFolder();
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.chopped(1)).absolutePath()));
        QFile blocker(folder.chopped(1));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const auto unblock = [&] {
        if (root)
            QFile::remove(folder.chopped(1));
        else
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const auto unblockAtEnd = qScopeGuard(unblock);

    TypeLineAtEndOfUserCode(kTypedLine);
    const auto expectReported = [&](const QList<FakeDialogs::Shown>& shown, const char* by) {
        ASSERT_EQ(shown.size(), 1) << by;
        EXPECT_EQ(shown[0].icon, MsgIcon::Error) << by;
        EXPECT_TRUE(shown[0].instruction.contains(QDir::toNativeSeparators(folder.chopped(1)))) << by;
        EXPECT_TRUE(Opened().IsProjectOpen()) << by;
        EXPECT_TRUE(Opened().IsModified()) << by;
        window->windowActions().UpdateActions();
        EXPECT_TRUE(Action("actSaveProject")->isEnabled()) << by;
        EXPECT_TRUE(Editor()->toPlainText().contains(kTypedLine)) << by;
    };
    expectReported(SaveWithKey(), "Ctrl+S");
    const QList<FakeDialogs::Shown> closing = CloseProject({mrYes, mrOk});
    ASSERT_EQ(closing.size(), 2);
    EXPECT_EQ(closing[0].content, QStringLiteral("Do you want to save changes made to Demo before close?"));
    expectReported(closing.mid(1), "Yes to the close question");

    unblock();
    const QList<FakeDialogs::Shown> closed = CloseProject({mrYes});
    EXPECT_EQ(closed.size(), 1);
    ASSERT_FALSE(Opened().IsProjectOpen());
    ASSERT_TRUE(Opened().files().OpenProject(project));
    EXPECT_EQ(Editor()->toPlainText(), kTypedLine);
}

// "No" to the question about a change made outside keeps the text the panel shows: the file no
// longer holds it, so the project is modified and Save writes the text back.
TEST_F(UserCodeSaveWindow, TextKeptOverAnOutsideChangeIsSavedAgain)
{
    TypeLineAtEndOfUserCode(kTypedLine);
    ASSERT_TRUE(SaveWithKey().isEmpty());
    const QString events = EventsFile();
    WriteTextLines(events, {QStringLiteral("// changed elsewhere")});
    {
        QFile file(events);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    }
    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    window->codePanels().CheckExternalChange();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_TRUE(dialogs.fake.shown[0].content.contains(QStringLiteral("has changed outside of")));
    EXPECT_EQ(Editor()->toPlainText(), kTypedLine);
    EXPECT_TRUE(Opened().IsModified());
    window->windowActions().UpdateActions();
    EXPECT_TRUE(Action("actSaveProject")->isEnabled());

    ASSERT_TRUE(SaveWithKey().isEmpty());
    EXPECT_EQ(ReadTextLines(events), QStringList{kTypedLine});
    EXPECT_FALSE(Opened().IsModified());
}

} // namespace
