// The project flows with scripted dialogs: close, save, save as, new project, project copies.
#include "ProjectTestSupport.h"

#include "model/Constants.h"
#include "model/ProjectEdit.h"

using namespace pw;
using namespace pw::test;

namespace {

// A saved golden project, then one more object: modified.
struct ModifiedProject {
    explicit ModifiedProject(ProjectHarness& h, const QString& name = QStringLiteral("Golden.pnwrt"))
        : session(h.NewSession()), path(h.Path(name))
    {
        BuildGoldenProject(*session, path);
        p().files().SaveProject(path, false, false);
        saved = ReadFile(path);
        AddObject<TDgrBox>(p(), ObjectKind::Box, 60, 40)->Name = QStringLiteral("AddedLater");
        ProjectEdit(p()).Commit();
    }
    Project& p() { return session->p(); }

    std::unique_ptr<Session> session;
    QString path;
    QByteArray saved;
};

// The project saved with a line of user code: its events-code file.
QString SavedWithLine(ModifiedProject& m, const QString& line)
{
    m.p().EditUserCode({line});
    EXPECT_TRUE(m.p().files().Save());
    return m.p().EventsFileName(m.path);
}

} // namespace

TEST(ProjectFlows, CloseAnsweredYesNoCancel)
{
    struct Case {
        int answer;
        bool closed;
        bool written;
    };
    for (const Case c : {Case{mrYes, true, true}, Case{mrNo, true, false}, Case{mrCancel, false, false}}) {
        SCOPED_TRACE(c.answer);
        ProjectHarness h;
        ModifiedProject m(h);
        h.dialogs.fake.answers = {c.answer};
        EXPECT_EQ(m.p().files().CloseAskingToSave(), c.closed);

        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        const auto& asked = h.dialogs.fake.shown.first();
        EXPECT_EQ(asked.kind, FakeDialogs::Kind::Confirm);
        EXPECT_EQ(asked.instruction, QStringLiteral("Save Golden ?"));
        EXPECT_EQ(asked.content, QStringLiteral("Do you want to save changes made to Golden before close?"));
        EXPECT_EQ(
            asked.detail,
            QStringLiteral("If you choose \"No\" you will lose all changes made to your project since last Save"));

        EXPECT_EQ(ReadFile(m.path) != m.saved, c.written);
        EXPECT_EQ(m.p().IsProjectOpen(), !c.closed);
        EXPECT_EQ(m.p().Screens().empty(), c.closed);
        if (!c.closed) {
            EXPECT_TRUE(m.p().IsModified());
            EXPECT_EQ(m.p().ProjectFileName(), m.path);
        } else {
            EXPECT_TRUE(m.p().HandlerNames().isEmpty());
            EXPECT_TRUE(m.session->views.calls.contains(QStringLiteral("welcome")));
        }
    }
}

TEST(ProjectFlows, FailedSaveLeavesTheOldFileAndTheProjectModified)
{
    ProjectHarness h;
    ModifiedProject m(h);
    // A name the file's code page cannot hold: the file cannot be written.
    m.p().CurrentScreen()->Name = QStringLiteral("\u042D\u043A\u0440\u0430\u043D");
    EXPECT_FALSE(m.p().files().Save());
    EXPECT_EQ(ReadFile(m.path), m.saved);
    EXPECT_TRUE(m.p().IsModified());
    EXPECT_TRUE(m.p().CloseAllowed());
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown.first().icon, MsgIcon::Error);

    // Yes to the close question with a save that fails keeps the project open.
    h.dialogs.fake.clear();
    h.dialogs.fake.answers = {mrYes};
    EXPECT_FALSE(m.p().files().CloseAskingToSave());
    EXPECT_TRUE(m.p().IsProjectOpen());
    EXPECT_EQ(ReadFile(m.path), m.saved);
}

TEST(ProjectFlows, SaveAsOverAnExistingFileAnsweredNo)
{
    ProjectHarness h;
    ModifiedProject m(h);
    const QString other = h.Path(QStringLiteral("Other.pnwrt"));
    WriteFile(other, "keep me");
    m.session->files.answers = {h.Path(QStringLiteral("Other"))};
    h.dialogs.fake.answers = {mrNo};

    EXPECT_FALSE(m.p().files().SaveAs());
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    const auto& asked = h.dialogs.fake.shown.first();
    EXPECT_EQ(asked.instruction,
              QStringLiteral("File ") + other + QStringLiteral(" already exists. Do you want to overwrite it?"));
    EXPECT_EQ(asked.icon, MsgIcon::Warning);
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadFile(other), QByteArray("keep me"));
    EXPECT_EQ(ReadFile(m.path), m.saved);
    EXPECT_EQ(m.p().ProjectFileName(), m.path);
    EXPECT_TRUE(m.p().IsModified());
}

TEST(ProjectFlows, SaveAsOpensTheCopyAndTakesTheResourceCollectionAlong)
{
    ProjectHarness h;
    ModifiedProject m(h);
    m.p().SetExternalResources(true);
    const QString oldCollection = h.Path(QStringLiteral("Golden.ers"));
    WriteFile(oldCollection, "object Collection: TatDiagram\r\n  object Kept: TDgrLabel\r\n  end\r\nend\r\n");
    m.p().resourceCollection().SetResourceCollectionFile(oldCollection, true);
    const QString copy = h.Path(QStringLiteral("Copy.pnwrt"));
    m.session->files.answers = {copy};

    ASSERT_TRUE(m.p().files().SaveAs());
    EXPECT_EQ(m.p().ProjectFileName(), copy);
    EXPECT_FALSE(m.p().IsModified());
    EXPECT_TRUE(ReadTextLines(copy).contains(QStringLiteral("  object AddedLater: TDgrBox")));
    EXPECT_EQ(ReadFile(m.path), m.saved);
    // Written anew under the new name, with the old file's objects.
    EXPECT_TRUE(ReadTextLines(h.Path(QStringLiteral("Copy.ers"))).contains(QStringLiteral("  object Kept: TDgrLabel")));
    EXPECT_EQ(m.p().ownResourceCollection().CollectionFile, h.Path(QStringLiteral("Copy.ers")));
    // The old project's code folder is not copied.
    EXPECT_FALSE(QFileInfo::exists(h.Path(QStringLiteral("Copy_Code"))));
}

// Without generation on save nothing else writes the copy's events-code file: Save As puts the
// editor's text there, so opening the copy shows it again.
TEST(ProjectFlows, SaveAsWithoutGenerationKeepsTheUserCode)
{
    ProjectHarness h;
    ModifiedProject m(h);
    Project& p = m.p();
    const QStringList code = {QStringLiteral("void Button1Click() {"), QStringLiteral("  done = 1;"),
                              QStringLiteral("}")};
    p.EditUserCode(code);
    const QString copy = h.Path(QStringLiteral("Copy.pnwrt"));
    m.session->files.answers = {copy};

    ASSERT_TRUE(p.files().SaveAs());
    EXPECT_EQ(m.session->generation.runs, 0);
    EXPECT_EQ(p.ProjectFileName(), copy);
    EXPECT_EQ(ReadTextLines(p.EventsFileName(copy)), code);
    EXPECT_EQ(p.SrcEditor().Lines, code);
}

TEST(ProjectFlows, SaveKeepsTheUserCodeAndItsDate)
{
    ProjectHarness h;
    ModifiedProject m(h);
    Project& p = m.p();
    const QString events = p.EventsFileName(m.path);
    EXPECT_TRUE(events.endsWith(QStringLiteral("Golden_Code/quillC PRO for 8051/Golden_events_code.c")))
        << events.toStdString();
    WriteFile(events, "void old() {}\r\n");
    p.LoadUserCode(events);
    p.EditUserCode({QStringLiteral("void edited() {}")});

    ASSERT_TRUE(p.files().Save());
    EXPECT_EQ(ReadFile(events), QByteArray("void edited() {}\r\n"));
    EXPECT_FALSE(p.SrcEditor().Modified);
    // What it wrote is what the program saw of the file last: no change made outside.
    EXPECT_EQ(p.AskAboutOutsideChange(events, true), OutsideChange::None);
    EXPECT_EQ(m.session->generation.runs, 0);

    // With generation the run rebuilds the file from the editor; a run that left the file without
    // the editor's text (this one writes nothing) does not make the save lose it.
    m.session->s().GenerateCodeOnSave = true;
    p.EditUserCode({QStringLiteral("void later() {}")});
    ASSERT_TRUE(p.files().Save());
    EXPECT_EQ(m.session->generation.runs, 1);
    EXPECT_EQ(ReadFile(events), QByteArray("void later() {}\r\n"));
    EXPECT_FALSE(p.IsModified());
    EXPECT_EQ(p.OutputFolder(), QFileInfo(events).absolutePath() + u'/');
}

// A change made outside is told by the file's content: a touch that moves only the time is none; a
// rewrite that keeps the size and the time is seen before a write (at idle time only size and time
// are looked at); a file deleted outside is none; one made again where the program saw none is.
TEST(ProjectFlows, AnOutsideChangeIsToldByItsContent)
{
    ProjectHarness h;
    ModifiedProject m(h);
    Project& p = m.p();
    const QString events = SavedWithLine(m, QStringLiteral("int seen = 1;"));
    const QDateTime written = QFileInfo(events).lastModified();
    const auto rewrite = [&](const QByteArray& bytes, const QDateTime& time) {
        QFile file(events);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    const auto asked = [&] { return h.dialogs.fake.shown.size(); };

    rewrite("int seen = 1;\r\n", written.addSecs(10));
    EXPECT_EQ(p.AskAboutOutsideChange(events, false), OutsideChange::None);
    EXPECT_EQ(p.AskAboutOutsideChange(events, true), OutsideChange::None);
    EXPECT_EQ(asked(), 0);

    rewrite("int nose = 2;\r\n", written.addSecs(10));
    EXPECT_EQ(p.AskAboutOutsideChange(events, false), OutsideChange::None);
    h.dialogs.fake.answers = {mrCancel};
    EXPECT_EQ(p.AskAboutOutsideChange(events, true), OutsideChange::Cancelled);
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(p.SrcEditor().Lines, QStringList{QStringLiteral("int seen = 1;")});

    ASSERT_TRUE(QFile::remove(events));
    EXPECT_EQ(p.AskAboutOutsideChange(events, true), OutsideChange::None);
    rewrite("int made = 3;\r\n", written);
    h.dialogs.fake.answers = {mrYes};
    EXPECT_EQ(p.AskAboutOutsideChange(events, false), OutsideChange::Loaded);
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(p.SrcEditor().Lines, QStringList{QStringLiteral("int made = 3;")});
}

// Another program rewrites the events file while the save runs, after the save looked at it first
// (here: during the generation run, which writes nothing): the question comes right before the
// save writes the user code, and each answer keeps what it says. Yes: the outside text is the file
// and the user code, saved. No: the user code is written over it. Cancel: nothing is written over
// it, and the project is not saved.
TEST(ProjectFlows, AnOutsideChangeDuringASaveIsAskedAboutRightBeforeItsWrite)
{
    for (const int answer : {mrYes, mrNo, mrCancel}) {
        SCOPED_TRACE(answer);
        ProjectHarness h;
        ModifiedProject m(h);
        Project& p = m.p();
        const QString events = SavedWithLine(m, QStringLiteral("int saved = 1;"));
        p.EditUserCode({QStringLiteral("int typed = 2;")});
        m.session->s().GenerateCodeOnSave = true;
        m.session->generation.during = [&] { WriteFile(events, "int outside = 3;\r\n"); };
        h.dialogs.fake.clear();
        h.dialogs.fake.answers = {answer};

        EXPECT_EQ(p.files().Save(), answer != mrCancel);
        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        EXPECT_TRUE(h.dialogs.fake.shown[0].content.contains(QStringLiteral("has changed outside of")));
        const QByteArray kept = answer == mrNo ? "int typed = 2;\r\n" : "int outside = 3;\r\n";
        EXPECT_EQ(ReadFile(events), kept);
        EXPECT_EQ(p.SrcEditor().Lines,
                  QStringList{answer == mrYes ? QStringLiteral("int outside = 3;") : QStringLiteral("int typed = 2;")});
        EXPECT_EQ(p.IsModified(), answer == mrCancel);
    }
}

// A run that fails (the generator refuses the project) is reported, and the save still puts the
// user code into its file, made with its folder: closing then asks nothing and loses nothing.
TEST(ProjectFlows, AFailedRunStillSavesTheUserCode)
{
    ProjectHarness h;
    ModifiedProject m(h);
    Project& p = m.p();
    const QString events = p.EventsFileName(m.path);
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(events).absolutePath()));
    m.session->s().GenerateCodeOnSave = true;
    m.session->generation.failure = QStringLiteral("No code was generated: the project is refused.");
    p.EditUserCode({QStringLiteral("int kept;")});

    EXPECT_FALSE(p.files().Save());
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown[0].instruction, m.session->generation.failure);
    EXPECT_EQ(ReadFile(events), QByteArray("int kept;\r\n"));
    EXPECT_FALSE(p.IsModified());
}

TEST(ProjectFlows, OpenWhileModifiedAndCancelledTwiceKeepsTheOldProject)
{
    ProjectHarness h;
    ModifiedProject m(h);
    const QString other = h.Path(QStringLiteral("Other.pnwrt"));
    QFile::copy(m.path, other);
    h.dialogs.fake.answers = {mrCancel, mrCancel};
    EXPECT_FALSE(m.p().files().OpenProject(other));
    EXPECT_EQ(h.dialogs.fake.shown.size(), 2);
    EXPECT_EQ(m.p().ProjectFileName(), m.path);
    EXPECT_TRUE(m.p().IsModified());
    EXPECT_EQ(m.p().Screens().size(), 1u);
}

TEST(ProjectFlows, OpenSetsTheProjectStateAndCaption)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Golden.pnwrt"));
    QFile::copy(Fixture(QStringLiteral("expected/GoldenProject.pnwrt")), path);
    auto session = h.NewSession();
    session->files.answers = {path};
    ProgramVersion = QStringLiteral("3.1.0.7");
    ASSERT_TRUE(session->p().files().OpenProjectFromDialog());
    Project& p = session->p();
    EXPECT_EQ(session->views.caption, QStringLiteral(" Tessellon Panelwright v.3.1.0.7 - Golden.pnwrt"));
    EXPECT_EQ(p.MRUProjects().first(), path);
    EXPECT_FALSE(p.IsModified());
    ASSERT_NE(p.CurrentScreen(), nullptr);
    EXPECT_EQ(p.CurrentScreen()->Name, QStringLiteral("Screen1"));
    EXPECT_EQ(p.ProjectName(), QStringLiteral("Golden"));
    EXPECT_TRUE(session->views.calls.contains(QStringLiteral("show generated")));
    EXPECT_TRUE(session->views.calls.contains(QStringLiteral("added Screen1")));
    EXPECT_EQ(Project::WindowCaption(QString()), QStringLiteral(" Tessellon Panelwright v.3.1.0.7"));
    ProgramVersion.clear();
}

TEST(ProjectFlows, NewProject)
{
    ProjectHarness h;
    auto session = h.NewSession();
    Project& p = session->p();
    const QString path = h.Path(QStringLiteral("Fresh.pnwrt"));

    // Cancel in the settings dialog creates nothing.
    session->views.newProjectPaths = {path};
    session->views.settingsAnswers = {mrCancel};
    EXPECT_FALSE(p.NewProjectFromDialog());
    EXPECT_FALSE(p.IsProjectOpen());
    EXPECT_TRUE(p.Screens().empty());

    // A name that is no identifier is reported and the dialog comes again.
    session->views.calls.clear();
    session->views.newProjectPaths = {h.Path(QStringLiteral("1st.pnwrt")), path};
    ASSERT_TRUE(p.NewProjectFromDialog());
    EXPECT_EQ(session->views.calls.count(QStringLiteral("new project dialog")), 2);
    EXPECT_EQ(p.ProjectFileName(), path);
    ASSERT_EQ(p.Screens().size(), 1u);
    EXPECT_EQ(p.CurrentScreen()->Name, QStringLiteral("Screen1"));
    EXPECT_TRUE(p.CurrentScreen()->StartScreen);
    EXPECT_EQ(p.CurrentScreen()->Diagram->Layers.size(), 1u);
    EXPECT_EQ(session->p().target().Board, kCustomBoard);
    EXPECT_TRUE(session->p().target().TouchPanel.Enabled);
    EXPECT_TRUE(p.IsModified());
    EXPECT_EQ(p.MRUProjects(), QStringList({path}));
    EXPECT_FALSE(QFileInfo::exists(path)); // written at the first save
}

// New Project after an AVR project on the Custom board, made in this session or opened from its
// file: the new project holds the Custom board's default device (the first of the architecture's
// list), not the device of the project before.
TEST(ProjectFlows, NewProjectAfterAnAvrProjectHoldsTheCustomBoardsDevice)
{
    ProjectHarness h;
    const QString avrProject = h.Path(QStringLiteral("Avr.pnwrt"));
    // New Project on the Custom board with an AVR compiler and the third device of its list.
    const auto newAvrProject = [&](Session& session) {
        SettingsController& c = session.c();
        session.views.newProjectPaths = {avrProject};
        session.views.settingsDialog = [&c] {
            c.Shown();
            EXPECT_TRUE(c.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for AVR")));
            c.SelectComboIndex(SettingsField::Device, 2);
            return c.Accept();
        };
        return session.p().NewProjectFromDialog();
    };
    {
        auto session = h.NewSession();
        ASSERT_TRUE(newAvrProject(*session));
        session->p().files().SaveProject(avrProject, false, false);
    }
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened" : "made");
        auto session = h.NewSession();
        Project& p = session->p();
        SettingsController& c = session->c();
        ASSERT_TRUE(opened ? p.files().OpenProject(avrProject) : newAvrProject(*session));
        const QStringList avrDevices = session->s().DeviceLists[_arAVR - 1];
        ASSERT_EQ(p.target().Board, kCustomBoard);
        ASSERT_EQ(p.target().Device, avrDevices.value(2));
        p.MarkSaved();

        QString shownDevice;
        session->views.newProjectPaths = {h.Path(QStringLiteral("Fresh.pnwrt"))};
        session->views.settingsDialog = [&] {
            c.Shown();
            shownDevice = c.target().Device;
            return c.Accept();
        };
        ASSERT_TRUE(p.NewProjectFromDialog());
        EXPECT_EQ(shownDevice, avrDevices.value(0));
        EXPECT_EQ(p.target().Board, kCustomBoard);
        EXPECT_EQ(p.target().Compiler, QStringLiteral("quillC PRO for AVR"));
        EXPECT_EQ(p.target().Device, avrDevices.value(0));
        EXPECT_EQ(p.target().Clock, kDefaultClock);
        p.MarkSaved();
    }
}

TEST(ProjectFlows, CopyProjectToFolder)
{
    ProjectHarness h;
    ModifiedProject m(h);
    Project& p = m.p();
    const QString target = h.Path(QStringLiteral("backup"));
    QDir().mkpath(target);

    // Never generated: the copy gets an empty code folder.
    EXPECT_EQ(p.files().CopyProjectToFolder(m.path, target), 0);
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Golden.pnwrt")), m.saved);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Golden_Code")).isDir());

    // The file is there now: asked first; anything but Yes copies nothing.
    WriteFile(target + QStringLiteral("/Golden.pnwrt"), "older");
    WriteFile(h.Path(QStringLiteral("Golden_Code/x/a.c")), "code");
    h.dialogs.fake.answers = {mrNo};
    EXPECT_EQ(p.files().CopyProjectToFolder(m.path, target), 1);
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown.first().instruction, QStringLiteral("File already exists"));
    EXPECT_EQ(h.dialogs.fake.shown.first().content,
              QStringLiteral("File Golden.pnwrt already exists in folder. Do you want to override it?"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Golden.pnwrt")), QByteArray("older"));

    h.dialogs.fake.answers = {mrYes};
    EXPECT_EQ(p.files().CopyProjectToFolder(m.path, target), 0);
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Golden.pnwrt")), m.saved);
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Golden_Code/x/a.c")), QByteArray("code"));

    EXPECT_EQ(p.files().CopyProjectToFolder(m.path, QString()), 1);
    EXPECT_EQ(p.files().CopyProjectToFolder(QString(), target), 1);
}

TEST(ProjectFlows, UnlistedBoardIsOfferedForImport)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Golden.pnwrt"));
    QFile::copy(Fixture(QStringLiteral("expected/GoldenProject.pnwrt")), path);
    ASSERT_TRUE(QFile::remove(h.env.programBoards() + QStringLiteral("/PwGoldenBoard.xml")));
    auto session = h.NewSession();
    h.dialogs.fake.answers = {mrNo};

    ASSERT_TRUE(session->p().files().OpenProject(path));
    ASSERT_GE(h.dialogs.fake.shown.size(), 1);
    const auto& asked = h.dialogs.fake.shown.first();
    EXPECT_EQ(asked.kind, FakeDialogs::Kind::Confirm);
    EXPECT_EQ(asked.instruction, QStringLiteral("New Board Definition \"PwGoldenBoard\" has been detected."));
    EXPECT_EQ(asked.content, QStringLiteral("Do you want to import this board def into BOARDS ?"));
    EXPECT_EQ(asked.detail,
              QStringLiteral("If you choose \"No\" you will not be able to properly generate code for this project."));
    EXPECT_EQ(session->p().Screens().size(), 1u);
}

// The target of an open project changes only through the project: what changes nothing saved (the
// pixels of a portrait screen, the same target again, a choice looked at in the dialog and
// cancelled) leaves it unmodified; a choice the settings make outside the dialog and a target set
// by hand mark it, and the settings show the target the project has.
TEST(ProjectFlows, TheTargetChangesOnlyThroughTheProject)
{
    ProjectHarness h;
    ModifiedProject m(h);
    Project& p = m.p();
    SettingsController& c = m.session->c();
    const int landscapeWidth = p.target().DisplayWidth;
    p.CurrentScreen()->SetOrientation(1);
    p.FollowScreenOrientation();
    EXPECT_EQ(p.target().DisplayHeight, landscapeWidth);
    EXPECT_EQ(c.target(), p.target());
    p.files().SaveProject(m.path, false, false);
    ASSERT_FALSE(p.IsModified());
    const TargetConfig saved = p.target();
    p.FollowScreenOrientation();
    p.SetTarget(p.target());
    EXPECT_FALSE(p.IsModified());

    const quint8 previous = p.PreviousLanguage();
    c.Shown();
    ASSERT_TRUE(c.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillPascal PRO for 8051")));
    EXPECT_EQ(p.target().Compiler, saved.Compiler);
    c.Cancel();
    EXPECT_EQ(p.target().Compiler, saved.Compiler);
    EXPECT_EQ(p.PreviousLanguage(), previous);
    EXPECT_FALSE(p.IsModified());
    EXPECT_EQ(p.files().ProjectFileBytes(), ReadFile(m.path));

    ASSERT_TRUE(c.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillBasic PRO for 8051")));
    EXPECT_EQ(p.target().Language, LanguageBasic);
    EXPECT_EQ(p.PreviousLanguage(), LanguageC);
    EXPECT_TRUE(p.IsModified());

    p.MarkSaved();
    TargetConfig clocked = p.target();
    clocked.Clock = QStringLiteral("11059200");
    p.SetTarget(clocked);
    EXPECT_TRUE(p.IsModified());
    EXPECT_EQ(c.target().Clock, clocked.Clock);
}
