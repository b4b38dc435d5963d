// The events-code files in the main window, offscreen: each compiler keeps its own, and nothing is
// written over a change made outside that the user has not seen.
//
// A C project on the Custom board goes from PIC32 to AVR and back, and from PIC32 through Basic and
// C for 8051 back to PIC32, with a line typed and saved at every stop, by every road a save takes
// (Ctrl+S with and without "Generate code on save", Ctrl+F9, Yes to the close question). After
// every Project Settings OK the User Code panel shows the chosen compiler's own file where it has
// one, and after every save each compiler folder's events file holds its own text: a folder left
// holds what it held, and the folder in use holds every line typed for it. The C built last runs on
// the host emulation. When the old folder's file cannot be written at OK, the text stays in the
// panel and goes nowhere else.
//
// Another program rewrites the events file (same size, its time put back) and the user saves at
// once, with no idle time between: Ctrl+S with and without generation, Ctrl+F9, Yes to the close
// question, and Project Settings' OK with another compiler (which writes the old file). The question
// about the outside change comes first, and each answer keeps what it says. Without the warning, the
// question still comes where lines typed since the last save would be lost.
//
// Save Project As after a change of compiler not yet saved takes every line to the new project.
//
// A line typed for a compiler that has no events code yet goes to that compiler's own file when
// another is chosen, never into the file the text came from; the C that built before still builds.
//
// Another program rewrites the events file while Generate Code runs, at each write the run makes:
// the question comes before the run writes over it, and each answer keeps what it says.
#include "DemoWindowTest.h"

#include "codegen/StagedOutput.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "editor/CodeView.h"
#include "shell/CodePanels.h"
#include "shell/ShellGeneration.h"
#include "target/TargetRun.h"

#include <QAction>
#include <QDateTime>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

using namespace pw;

namespace {

const QString kPic32 = QStringLiteral("quillC PRO for PIC32");
const QString kAvr = QStringLiteral("quillC PRO for AVR");
const QString k8051 = QStringLiteral("quillC PRO for 8051");
const QString kBasicPic32 = QStringLiteral("quillBasic PRO for PIC32");
const QString kArm = QStringLiteral("quillC PRO for ARM");

enum class SaveRoad { Save, SaveGenerating, GenerateCode, CloseAnsweringYes };

class EventsCodeFilesWindow : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        test::DemoWindowTest::SetUp();
        OpenNewProject();
    }

    // A project of its own folder on PIC32, written and opened: one screen with a button, the
    // touch panel off so that the program builds without its channels.
    void OpenNewProject()
    {
        path = work.filePath(QStringLiteral("project%1/Panel.pnwrt").arg(++m_projects));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            test::ProjectOnTarget made(path, {kPic32, QStringLiteral("KS0108"), QStringLiteral("128x64")});
            made.controller.SetChecked(SettingsField::TouchPanelEnabled, false);
            made.project.AddScreen();
            auto button = CreateDisplayObject(ObjectKind::Button, *made.project.displayContext());
            button->Name = QStringLiteral("Button1");
            made.project.CurrentScreen()->Diagram->AddControl(std::move(button));
            test::SizeAsTheDesigner(made.project);
            made.project.files().SaveProject(path, false, false);
        }
        // The project before, left with changes, is closed without them.
        dialogs.fake.answers = {mrNo};
        ASSERT_TRUE(Opened().files().OpenProject(path));
        window->ActivateDisplayPanel();
        ShowActive();
    }

    Project& Opened() const { return window->project(); }
    CodeView* Editor() const { return window->codePanels().SrcEditorView(); }
    QString EventsFileOf(const QString& compiler) const { return Project::EventsFileOfCompiler(path, compiler); }

    // Options > Project Settings, another compiler, OK; what the dialog asks on the way is answered
    // No, what follows its OK from afterOk.
    void ChangeCompiler(const QString& compiler, const QList<int>& afterOk = {})
    {
        bool shown = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            shown = true;
            dialogs.fake.answers = {mrNo, mrNo, mrNo};
            EXPECT_TRUE(test::pick(dialog->findChild<QComboBox*>(QStringLiteral("CompilerCB")), compiler));
            dialogs.fake.answers = afterOk;
            dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        dialogs.fake.clear();
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(shown);
        ASSERT_EQ(Opened().target().Compiler, compiler);
        ShowActive();
    }

    // The user saves by the road; no error is shown.
    void SaveBy(SaveRoad road)
    {
        dialogs.fake.clear();
        window->settings().GenerateCodeOnSave = road == SaveRoad::SaveGenerating;
        switch (road) {
        case SaveRoad::Save:
        case SaveRoad::SaveGenerating: Press(Qt::Key_S); break;
        case SaveRoad::GenerateCode: Press(Qt::Key_F9); break;
        case SaveRoad::CloseAnsweringYes:
            dialogs.fake.answers = {mrYes};
            window->windowActions().UpdateActions();
            Action("actCloseProject")->trigger();
            ASSERT_FALSE(Opened().IsProjectOpen());
            ASSERT_TRUE(Opened().files().OpenProject(path));
            ShowActive();
            break;
        }
        for (const FakeDialogs::Shown& shown : dialogs.fake.shown)
            EXPECT_NE(shown.icon, MsgIcon::Error) << shown.instruction.toStdString();
        EXPECT_FALSE(Opened().IsModified());
    }

    // The errors shown since the dialogs were last cleared.
    QStringList Errors() const
    {
        QStringList shown;
        for (const FakeDialogs::Shown& message : dialogs.fake.shown)
            if (message.icon == MsgIcon::Error)
                shown << message.instruction;
        return shown;
    }

    // Another program rewrites the events file: the same length, and the time it had put back, so
    // that only its content tells. The bytes it holds then.
    static QByteArray RewriteOutside(const QString& events, const QString& from, const QString& to)
    {
        const QByteArray before = test::ReadBytes(events);
        const QDateTime time = QFileInfo(events).lastModified();
        QByteArray changed = before;
        changed.replace(from.toLatin1(), to.toLatin1());
        EXPECT_EQ(changed.size(), before.size());
        EXPECT_NE(changed, before);
        {
            QFile file(events);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(changed);
            file.flush();
            file.setFileTime(time, QFileDevice::FileModificationTime);
        }
        EXPECT_EQ(QFileInfo(events).lastModified(), time);
        return changed;
    }

    // Every compiler folder's events file as it is now (empty: none).
    QMap<QString, QByteArray> EventsFiles(const QStringList& compilers) const
    {
        QMap<QString, QByteArray> files;
        for (const QString& compiler : compilers)
            files.insert(compiler, test::ReadBytes(EventsFileOf(compiler)));
        return files;
    }

    QString path;

private:
    int m_projects = 0;
};

TEST_F(EventsCodeFilesWindow, EachCompilersEventsFileHoldsItsOwnTextOnEveryRoad)
{
    struct Stop {
        QString compiler;
        QString typed;
    };
    const struct {
        const char* name;
        QList<Stop> stops;
    } journeys[] = {
        {"PIC32, AVR, PIC32",
         {{kPic32, "int pic32First = 1;"}, {kAvr, "int avrOwn = 2;"}, {kPic32, "int pic32Again = 3;"}}},
        {"C for PIC32, Basic, C for 8051, C for PIC32",
         {{kPic32, "int pic32First = 1;"},
          {kBasicPic32, "dim basicOwn as byte"},
          {k8051, "int own8051 = 4;"},
          {kPic32, "int pic32Again = 3;"}}},
    };
    const struct {
        const char* name;
        SaveRoad road;
    } roads[] = {{"Ctrl+S", SaveRoad::Save},
                 {"Ctrl+S generating", SaveRoad::SaveGenerating},
                 {"Ctrl+F9", SaveRoad::GenerateCode},
                 {"Yes to the close question", SaveRoad::CloseAnsweringYes}};
    const QStringList compilers{kPic32, kAvr, kBasicPic32, k8051};
    for (const auto& journey : journeys) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(journey.name) + ", saved by " + r.name);
            OpenNewProject();
            if (HasFatalFailure())
                return;
            QMap<QString, QStringList> typedFor;
            for (int i = 0; i < journey.stops.size(); ++i) {
                const Stop& stop = journey.stops[i];
                SCOPED_TRACE("at " + stop.compiler.toStdString());
                if (i > 0) {
                    const QMap<QString, QByteArray> before = EventsFiles(compilers);
                    ChangeCompiler(stop.compiler);
                    if (HasFatalFailure())
                        return;
                    // The OK wrote nothing (all was saved), and the panel shows the chosen
                    // compiler's own file where it has one.
                    EXPECT_EQ(EventsFiles(compilers), before);
                    const QByteArray own = before.value(stop.compiler);
                    if (!own.isEmpty()) {
                        EXPECT_EQ(Editor()->toPlainText(), DecodeTextLines(own).join(u'\n'));
                    }
                }
                TypeLineAtEndOfUserCode(stop.typed);
                typedFor[stop.compiler] << stop.typed;
                const QMap<QString, QByteArray> others = EventsFiles(compilers);
                SaveBy(r.road);
                if (HasFatalFailure())
                    return;
                // The folders left hold what they held; the one in use every line typed for it
                // (as comments where the text came from another language).
                for (const QString& compiler : compilers)
                    if (compiler != stop.compiler) {
                        EXPECT_EQ(test::ReadBytes(EventsFileOf(compiler)).toStdString(),
                                  others.value(compiler).toStdString())
                            << compiler.toStdString();
                    }
                const QString onDisk = DecodeTextLines(test::ReadBytes(EventsFileOf(stop.compiler))).join(u'\n');
                for (const QString& typed : typedFor[stop.compiler])
                    EXPECT_TRUE(onDisk.contains(typed)) << typed.toStdString() << " in\n" << onDisk.toStdString();
                EXPECT_EQ(Editor()->toPlainText(), onDisk) << "the panel shows the file";
            }
            // Back on PIC32, its own file: the lines typed for it as code, none typed elsewhere.
            const QStringList pic32 = ReadTextLines(EventsFileOf(kPic32));
            for (const QString& typed : typedFor[kPic32])
                EXPECT_TRUE(pic32.contains(typed)) << typed.toStdString();
            for (const QString& typed :
                 {QStringLiteral("avrOwn"), QStringLiteral("basicOwn"), QStringLiteral("own8051")})
                EXPECT_FALSE(pic32.join(u'\n').contains(typed)) << typed.toStdString();
            SaveBy(SaveRoad::GenerateCode);
            EXPECT_FALSE(window->generation().GenerationStopped);
            const TargetRunResult run = RunTargetProgram(Opened().OutputFolderOf(path));
            EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
        }
    }
}

// The old folder's file cannot be written at OK (a folder stands where it was): the message says
// so, the panel keeps the text, and the AVR file is not written with it, not even by the next
// Ctrl+S, which tries the old file again and fails the same way. Once the file can be written, Ctrl+S
// puts the text there and the panel shows the AVR file.
TEST_F(EventsCodeFilesWindow, TextThatCannotGoToItsFolderStaysInThePanel)
{
    const QString typed = QStringLiteral("int keptHere = 5;");
    TypeLineAtEndOfUserCode(QStringLiteral("int savedFirst = 1;"));
    SaveBy(SaveRoad::Save);
    const QString pic32 = EventsFileOf(kPic32);
    const QString avr = EventsFileOf(kAvr);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(avr).absolutePath()));
    WriteTextLines(avr, {QStringLiteral("// the AVR code")});
    TypeLineAtEndOfUserCode(typed);
    ASSERT_TRUE(QFile::remove(pic32));
    ASSERT_TRUE(QDir().mkdir(pic32));

    ChangeCompiler(kAvr);
    const auto errors = [&] { return Errors(); };
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains(QDir::toNativeSeparators(pic32))) << errors()[0].toStdString();
    EXPECT_TRUE(Editor()->toPlainText().contains(typed));
    EXPECT_TRUE(Opened().IsModified());

    dialogs.fake.clear();
    Press(Qt::Key_S);
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(ReadTextLines(avr), QStringList{QStringLiteral("// the AVR code")});
    EXPECT_TRUE(Editor()->toPlainText().contains(typed));
    EXPECT_TRUE(Opened().IsModified());

    ASSERT_TRUE(QDir().rmdir(pic32));
    SaveBy(SaveRoad::Save);
    EXPECT_TRUE(ReadTextLines(pic32).contains(typed));
    EXPECT_EQ(ReadTextLines(avr), QStringList{QStringLiteral("// the AVR code")});
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("// the AVR code"));
}

// What the question about a change made outside says.
bool IsOutsideChangeQuestion(const FakeDialogs::Shown& shown)
{
    return shown.kind == FakeDialogs::Kind::Confirm &&
           shown.instruction == QStringLiteral("File \"Panel\" has changed") &&
           shown.content.contains(QStringLiteral("\" has changed outside of\r\nDo you want to load new content?"));
}

TEST_F(EventsCodeFilesWindow, AnOutsideChangeJustBeforeASaveIsAskedAboutFirst)
{
    enum class Road { Save, SaveGenerating, GenerateCode, CloseAnsweringYes, SettingsOk };
    const struct {
        const char* name;
        Road road;
    } roads[] = {{"Ctrl+S", Road::Save},
                 {"Ctrl+S generating", Road::SaveGenerating},
                 {"Ctrl+F9", Road::GenerateCode},
                 {"Yes to the close question", Road::CloseAnsweringYes},
                 {"Project Settings' OK with the AVR compiler", Road::SettingsOk}};
    const QString saved = QStringLiteral("int typedCounter = 7;");
    const QString outside = QStringLiteral("int outsideCount = 9;");
    const QString unsaved = QStringLiteral("int afterwards = 8;");
    for (const auto& r : roads) {
        for (const int answer : {mrYes, mrNo, mrCancel}) {
            SCOPED_TRACE(std::string(r.name) + ", answered " +
                         (answer == mrYes  ? "Yes"
                          : answer == mrNo ? "No"
                                           : "Cancel"));
            OpenNewProject();
            if (HasFatalFailure())
                return;
            TypeLineAtEndOfUserCode(saved);
            SaveBy(SaveRoad::Save);
            TypeLineAtEndOfUserCode(unsaved);
            window->settings().GenerateCodeOnSave = r.road == Road::SaveGenerating;

            const QString events = EventsFileOf(kPic32);
            const QByteArray changed = RewriteOutside(events, saved, outside);

            dialogs.fake.clear();
            switch (r.road) {
            case Road::Save:
            case Road::SaveGenerating:
                dialogs.fake.answers = {answer};
                Press(Qt::Key_S);
                break;
            case Road::GenerateCode:
                dialogs.fake.answers = {answer};
                Press(Qt::Key_F9);
                break;
            case Road::CloseAnsweringYes:
                dialogs.fake.answers = {mrYes, answer};
                window->windowActions().UpdateActions();
                Action("actCloseProject")->trigger();
                break;
            case Road::SettingsOk: ChangeCompiler(kAvr, {answer}); break;
            }
            const QList<FakeDialogs::Shown> asked = dialogs.fake.shown;
            ASSERT_EQ(std::count_if(asked.begin(), asked.end(), IsOutsideChangeQuestion), 1);
            for (const FakeDialogs::Shown& shown : asked)
                EXPECT_NE(shown.icon, MsgIcon::Error) << shown.instruction.toStdString();
            const QString onDisk = DecodeTextLines(test::ReadBytes(events)).join(u'\n');
            if (answer == mrCancel) {
                // Nothing was written over it, and nothing typed is lost.
                EXPECT_EQ(test::ReadBytes(events), changed);
                ASSERT_TRUE(Opened().IsProjectOpen());
                EXPECT_TRUE(Opened().IsModified());
                EXPECT_TRUE(Editor()->toPlainText().contains(unsaved));
                if (r.road == Road::GenerateCode) {
                    EXPECT_TRUE(window->generation().GenerationStopped);
                }
                continue;
            }
            // Yes: the outside text is what was written (or generated) and shown. No: the text the
            // user saw and kept is written over it.
            const QString kept = answer == mrYes ? outside : unsaved;
            const QString gone = answer == mrYes ? unsaved : outside;
            EXPECT_TRUE(onDisk.contains(kept)) << onDisk.toStdString();
            EXPECT_FALSE(onDisk.contains(gone)) << onDisk.toStdString();
            if (r.road == Road::CloseAnsweringYes) {
                EXPECT_FALSE(Opened().IsProjectOpen());
                ASSERT_TRUE(Opened().files().OpenProject(path));
                ShowActive();
            }
            EXPECT_TRUE(Editor()->toPlainText().contains(kept));
            EXPECT_FALSE(Editor()->toPlainText().contains(gone));
            if (r.road != Road::SettingsOk) {
                EXPECT_EQ(Editor()->toPlainText(), onDisk) << "the panel shows the file";
                EXPECT_FALSE(Opened().IsModified());
            }
        }
    }
}

// Save Project As into a folder of its own after a change of compiler not yet saved: a line saved
// before, one typed before the change and one after are all in the new project's events file (as
// comments where the language changed), and the project opened from there shows them.
TEST_F(EventsCodeFilesWindow, SaveAsAfterAnUnsavedCompilerChangeTakesEveryLine)
{
    test::ScriptedFileDialogs fileDialogs;
    Opened().SetFileDialogs(&fileDialogs);
    const struct {
        QString compiler;
        QString typedAfter;
    } changes[] = {{kAvr, QStringLiteral("int typedAfter = 3;")},
                   {kBasicPic32, QStringLiteral("dim typedAfter as byte")}};
    int saves = 0;
    for (const auto& change : changes) {
        for (const bool generating : {false, true}) {
            SCOPED_TRACE(change.compiler.toStdString() + (generating ? ", generating" : ""));
            OpenNewProject();
            if (HasFatalFailure())
                break;
            TypeLineAtEndOfUserCode(QStringLiteral("int savedFirst = 1;"));
            SaveBy(SaveRoad::Save);
            TypeLineAtEndOfUserCode(QStringLiteral("int typedBefore = 2;"));
            ChangeCompiler(change.compiler);
            TypeLineAtEndOfUserCode(change.typedAfter);

            const QString copy = work.filePath(QStringLiteral("copy%1/Copy.pnwrt").arg(++saves));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
            fileDialogs.answers = {copy};
            dialogs.fake.clear();
            window->settings().GenerateCodeOnSave = generating;
            window->windowActions().UpdateActions();
            Action("actSaveProjectAs")->trigger();
            ShowActive();
            ASSERT_EQ(QFileInfo(Opened().ProjectFileName()), QFileInfo(copy));
            for (const FakeDialogs::Shown& shown : dialogs.fake.shown)
                EXPECT_NE(shown.icon, MsgIcon::Error) << shown.instruction.toStdString();
            const QString onDisk =
                DecodeTextLines(test::ReadBytes(Project::EventsFileOfCompiler(copy, change.compiler))).join(u'\n');
            for (const char* typed : {"savedFirst", "typedBefore", "typedAfter"})
                EXPECT_TRUE(onDisk.contains(QLatin1String(typed))) << typed << " in\n" << onDisk.toStdString();
            EXPECT_EQ(Editor()->toPlainText(), onDisk) << "the panel shows the file";
            EXPECT_FALSE(Opened().IsModified());
        }
    }
    Opened().SetFileDialogs(nullptr);
}

// "Show warning for externally changed files" cleared: a panel without unsaved lines takes the
// outside text without a question, at idle time and just before a save; lines typed since the
// last save are not dropped unasked: the question comes, and No keeps them.
TEST_F(EventsCodeFilesWindow, WithoutTheWarningUnsavedLinesAreStillAskedAbout)
{
    window->settings().WarnOnOutsideChanges = false;
    const QString saved = QStringLiteral("int typedCounter = 7;");
    const QString unsaved = QStringLiteral("int afterwards = 8;");
    const QString events = EventsFileOf(kPic32);
    const auto changeOutside = [&](const char* from, const char* to) {
        QByteArray bytes = test::ReadBytes(events);
        bytes.replace(from, to);
        QFile file(events);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    TypeLineAtEndOfUserCode(saved);
    SaveBy(SaveRoad::Save);

    changeOutside("typedCounter", "outsideOne");
    dialogs.fake.clear();
    window->codePanels().CheckExternalChange();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_TRUE(Editor()->toPlainText().contains(QStringLiteral("outsideOne")));

    changeOutside("outsideOne", "outsideTwo");
    SaveBy(SaveRoad::GenerateCode);
    EXPECT_EQ(std::count_if(dialogs.fake.shown.begin(), dialogs.fake.shown.end(), IsOutsideChangeQuestion), 0);
    EXPECT_TRUE(ReadTextLines(events).contains(QStringLiteral("int outsideTwo = 7;")));
    EXPECT_TRUE(Editor()->toPlainText().contains(QStringLiteral("outsideTwo")));

    TypeLineAtEndOfUserCode(unsaved);
    changeOutside("outsideTwo", "outsideThree");
    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    Press(Qt::Key_S);
    EXPECT_EQ(std::count_if(dialogs.fake.shown.begin(), dialogs.fake.shown.end(), IsOutsideChangeQuestion), 1);
    const QString onDisk = DecodeTextLines(test::ReadBytes(events)).join(u'\n');
    EXPECT_TRUE(onDisk.contains(unsaved)) << onDisk.toStdString();
    EXPECT_FALSE(onDisk.contains(QStringLiteral("outsideThree"))) << onDisk.toStdString();
    EXPECT_FALSE(Opened().IsModified());
}

// PIC32's events file is generated; then a compiler without events code is chosen, a line typed
// for it, and a third compiler chosen, without a save between: within C (ARM, then AVR) and through
// a change of language (Basic for PIC32, then C for AVR). The line goes to the file of the compiler
// it was typed for, made with its folder (in the form a save of that compiler writes, the C as
// comments of Basic); PIC32's file keeps its bytes, and both C programs build and run.
TEST_F(EventsCodeFilesWindow, ALineTypedForACompilerWithoutEventsCodeGoesToItsOwnFile)
{
    const struct {
        const char* name;
        QString typedFor;
        QString typed;
    } roads[] = {{"within C", kArm, QStringLiteral("int armOwn = 2;")},
                 {"through Basic", kBasicPic32, QStringLiteral("dim basicOwn as byte")}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        OpenNewProject();
        if (HasFatalFailure())
            return;
        TypeLineAtEndOfUserCode(QStringLiteral("int pic32First = 1;"));
        SaveBy(SaveRoad::GenerateCode);
        const QByteArray pic32 = test::ReadBytes(EventsFileOf(kPic32));
        ASSERT_FALSE(pic32.isEmpty());

        ChangeCompiler(road.typedFor);
        ASSERT_FALSE(QFileInfo::exists(QFileInfo(EventsFileOf(road.typedFor)).absolutePath()));
        TypeLineAtEndOfUserCode(road.typed);
        ChangeCompiler(kAvr);
        EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
        EXPECT_EQ(test::ReadBytes(EventsFileOf(kPic32)).toStdString(), pic32.toStdString());
        const QString own = DecodeTextLines(test::ReadBytes(EventsFileOf(road.typedFor))).join(u'\n');
        EXPECT_TRUE(own.contains(road.typed)) << own.toStdString();
        EXPECT_TRUE(own.contains(QStringLiteral("pic32First"))) << own.toStdString();

        // The third compiler's program, from the text as it came, builds; so does PIC32's.
        SaveBy(SaveRoad::GenerateCode);
        EXPECT_FALSE(window->generation().GenerationStopped);
        TargetRunResult run = RunTargetProgram(Opened().OutputFolderOf(path));
        EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
        ChangeCompiler(kPic32);
        EXPECT_EQ(Editor()->toPlainText(), DecodeTextLines(pic32).join(u'\n'));
        SaveBy(SaveRoad::GenerateCode);
        EXPECT_FALSE(window->generation().GenerationStopped);
        EXPECT_FALSE(ReadTextLines(EventsFileOf(kPic32)).join(u'\n').contains(road.typed));
        run = RunTargetProgram(Opened().OutputFolderOf(path));
        EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
    }
}

// Another program rewrites the events file while Generate Code runs, at each write the run makes
// (each file it stages, each it puts in place, the events file last). The question comes once,
// before the run writes over the change. Yes: the outside text is the file, byte for byte, and the
// panel's. No: the text typed is written over it. Cancel: nothing of the run is put in place over
// it, no staged copy is left, the typed text stays in the panel, and Generate Code does not say
// that the code was generated.
TEST_F(EventsCodeFilesWindow, AnOutsideChangeWhileGenerateCodeRunsIsAskedAboutBeforeItsWrite)
{
    const QString saved = QStringLiteral("int typedCounter = 7;");
    const QString outside = QStringLiteral("int outsideCount = 9;");
    const QString unsaved = QStringLiteral("int afterwards = 8;");
    GeneratorState& run = window->generation().state();
    const auto noHook = qScopeGuard([&run] { run.StagedWriteHook = nullptr; });
    // The code generated once, a line typed, and Generate Code again: the run each case makes.
    const auto generatedAndTyped = [&] {
        OpenNewProject();
        TypeLineAtEndOfUserCode(saved);
        SaveBy(SaveRoad::GenerateCode);
        TypeLineAtEndOfUserCode(unsaved);
    };
    // The writes of that run.
    QStringList writes;
    generatedAndTyped();
    run.StagedWriteHook = [&writes](const QString& file) { writes << QFileInfo(file).fileName(); };
    SaveBy(SaveRoad::GenerateCode);
    run.StagedWriteHook = nullptr;
    ASSERT_GT(writes.size(), 2);
    EXPECT_EQ(writes.last(), QFileInfo(EventsFileOf(kPic32)).fileName()) << "the events file goes in place last";

    for (int at = 0; at < writes.size(); ++at) {
        for (const int answer : {mrYes, mrNo, mrCancel}) {
            SCOPED_TRACE(QStringLiteral("changed at write %1 of %2 (%3), answered %4")
                             .arg(at + 1)
                             .arg(writes.size())
                             .arg(writes[at])
                             .arg(answer == mrYes  ? "Yes"
                                  : answer == mrNo ? "No"
                                                   : "Cancel")
                             .toStdString());
            generatedAndTyped();
            if (HasFatalFailure())
                return;
            const QString events = EventsFileOf(kPic32);
            QByteArray changed;
            int write = 0;
            run.StagedWriteHook = [&](const QString&) {
                if (write++ == at)
                    changed = RewriteOutside(events, saved, outside);
            };
            dialogs.fake.clear();
            dialogs.fake.answers = {answer};
            Press(Qt::Key_F9);
            run.StagedWriteHook = nullptr;
            ASSERT_FALSE(changed.isEmpty());

            const QList<FakeDialogs::Shown> shown = dialogs.fake.shown;
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(), IsOutsideChangeQuestion), 1);
            EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
            const bool saidGenerated = std::any_of(shown.begin(), shown.end(), [](const FakeDialogs::Shown& s) {
                return s.content.contains(QStringLiteral("successfully generated"));
            });
            const QByteArray onDisk = test::ReadBytes(events);
            const QString onDiskText = DecodeTextLines(onDisk).join(u'\n');
            switch (answer) {
            case mrYes:
                EXPECT_EQ(onDisk.toStdString(), changed.toStdString());
                EXPECT_EQ(Editor()->toPlainText(), onDiskText);
                EXPECT_FALSE(Opened().IsModified());
                break;
            case mrNo:
                EXPECT_TRUE(onDiskText.contains(unsaved)) << onDiskText.toStdString();
                EXPECT_FALSE(onDiskText.contains(outside)) << onDiskText.toStdString();
                EXPECT_EQ(Editor()->toPlainText(), onDiskText);
                EXPECT_FALSE(Opened().IsModified());
                break;
            default:
                EXPECT_EQ(onDisk.toStdString(), changed.toStdString());
                EXPECT_TRUE(Editor()->toPlainText().contains(unsaved));
                EXPECT_TRUE(Opened().IsModified());
                EXPECT_TRUE(window->generation().GenerationStopped);
                EXPECT_FALSE(saidGenerated);
                EXPECT_TRUE(QDir(Opened().OutputFolderOf(path))
                                .entryList({QStringLiteral("*.pwnew")}, QDir::Files | QDir::Hidden)
                                .isEmpty());
                break;
            }
        }
    }
}

} // namespace
