// The main window offscreen: a project opened from the command line, Generate Code and the code
// views, closing with unsaved changes, the recent-project menus, window layouts, zoom bounds, the
// outside change of the user code, the compiler after a failed save or generation, and a
// screenshot.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "dialogs/DialogTestSupport.h"

#include "codegen/EventsCodeFile.h"

#include "platform/FakeDialogs.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "editor/CodeView.h"
#include "shell/CodePanels.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "shell/ProgressWindow.h"
#include "shell/RecentProjects.h"
#include "model/ProjectEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QFileDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class MainWindowTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
    }
    void TearDown() override { window.reset(); }
    void Open()
    {
        window->FirstShow({project});
        ASSERT_EQ(window->project().ProjectFileName(), QFileInfo(project).absoluteFilePath());
    }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// At the default size, which fits a screen 1600 pixels wide, every tool bar shows all its buttons:
// none folds behind its extension button.
TEST(MainWindowDefaults, ToolBarsShowAllTheirButtonsAtTheDefaultSize)
{
    test::ShellTestFolder folder;
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    // The default size, as a screen of 1600 x 900 gives it (the offscreen screen is smaller, and
    // the window would be fitted to it).
    window.resize(1500, 860);
    window.FirstShow({});
    QApplication::processEvents();
    EXPECT_LE(window.frameGeometry().width(), 1600);
    EXPECT_LE(window.frameGeometry().height(), 900);
    const QList<QToolBar*> bars = window.findChildren<QToolBar*>();
    ASSERT_GE(bars.size(), 8);
    for (const QToolBar* bar : bars) {
        if (!bar->isVisibleTo(&window) && bar->parentWidget() != &window)
            continue; // in a panel behind another, out of sight
        EXPECT_TRUE(bar->isVisible()) << bar->windowTitle().toStdString();
        const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(!extension || !extension->isVisible()) << bar->windowTitle().toStdString() << " folds";
        EXPECT_LE(bar->geometry().right(), window.width()) << bar->windowTitle().toStdString();
    }
    const test::Shot shot(&window);
    EXPECT_TRUE(shot.Save(QStringLiteral("main_window_default.png")));
    // The window's own tool bars are all drawn in the picture.
    for (QToolBar* bar : bars)
        if (bar->parentWidget() == &window) {
            EXPECT_TRUE(test::IsPainted(shot.image, shot.Region(bar))) << bar->windowTitle().toStdString();
        }
    window.close();
}

TEST_F(MainWindowTest, OpensCommandLineProjectAndGeneratesCodeIntoOneViewPerFile)
{
    Open();
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - Demo.pnwrt")));
    EXPECT_EQ(window->frame().Dock(QStringLiteral("DISPLAY"))->windowTitle(), QStringLiteral("Display: Screen1"));
    EXPECT_EQ(window->status().StatusText(1), QStringLiteral("Screen1"));
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 3"));

    // Before the first generation the panel says what fills it.
    QLabel* hint = window->codePanels().GeneratedCodeHint();
    EXPECT_FALSE(hint->isHidden());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Generate Code (Ctrl+F9)"))) << hint->text().toStdString();

    window->frame().Dock(QStringLiteral("GENERATED_CODE"))->hide();
    dialogs.fake.answers = {mrOk, mrOk, mrYes};
    window->compile().GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    EXPECT_TRUE(hint->isHidden());
    // The test project leaves its board fields empty, so the run's warning about them comes
    // first; the project has no events code yet, so the notice of the empty routine written for
    // its button follows; then the one question, which says the program will not build yet.
    ASSERT_EQ(dialogs.fake.shown.size(), 3);
    EXPECT_TRUE(
        dialogs.fake.shown[0].instruction.startsWith(QStringLiteral("Some of the board fields are not declared.")));
    EXPECT_EQ(dialogs.fake.shown[1].instruction, EmptyRoutinesNotice("Demo_events_code.c", {"Button1Up"}));
    EXPECT_EQ(dialogs.fake.shown[2].instruction, QStringLiteral("Generated code"));
    EXPECT_TRUE(dialogs.fake.shown[2].content.startsWith(
        QStringLiteral("Your code has been generated, but it will not build until these board fields are set")))
        << dialogs.fake.shown[2].content.toStdString();
    EXPECT_TRUE(window->frame().Dock(QStringLiteral("GENERATED_CODE"))->isVisible());

    // Every listed file of the code folder has a page, and each page shows its own file.
    const QString folder = window->project().OutputFolderOf(window->project().ProjectFileName());
    // The events-code file is not among them: it is edited in the user-code editor.
    QStringList files = QDir(folder).entryList({QStringLiteral("Demo_*.h"), QStringLiteral("Demo_*.c")}, QDir::Files);
    files.removeAll(QStringLiteral("Demo_events_code.c"));
    ASSERT_FALSE(files.isEmpty());
    QTabWidget* pager = window->codePanels().GeneratedCodePager();
    ASSERT_EQ(pager->count(), files.size());
    for (int i = 0; i < pager->count(); ++i) {
        pager->setCurrentIndex(i);
        const QString text = window->codePanels().GeneratedCodeViews()[i]->toPlainText();
        EXPECT_EQ(text, ReadTextLines(folder + pager->tabText(i)).join(u'\n')) << pager->tabText(i).toStdString();
        EXPECT_TRUE(window->codePanels().GeneratedCodeViews()[i]->isReadOnly());
    }

    // A second run with the panel showing asks nothing and refreshes the pages.
    dialogs.fake.clear();
    window->compile().GenerateCode();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].kind, FakeDialogs::Kind::Message);
    EXPECT_EQ(pager->count(), files.size());
}

// A page loads its file when it comes into sight, and loads it again only when the file's bytes
// changed: a hidden panel loads nothing, the page in front loads when the panel is shown, another
// page when it is chosen, and a refresh over unchanged files leaves the pages alone.
TEST_F(MainWindowTest, CodePagesLoadWhenInSightAndReloadOnlyChangedFiles)
{
    Open();
    QDockWidget* generated = window->frame().Dock(QStringLiteral("GENERATED_CODE"));
    generated->hide();
    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();
    QTabWidget* pager = window->codePanels().GeneratedCodePager();
    ASSERT_GE(pager->count(), 2);
    const QList<CodeView*> views = window->codePanels().GeneratedCodeViews();
    for (CodeView* view : views)
        EXPECT_TRUE(view->toPlainText().isEmpty()) << "out of sight, nothing is loaded";

    const QString folder = window->project().OutputFolderOf(window->project().ProjectFileName());
    const auto fileText = [&](int i) { return ReadTextLines(folder + pager->tabText(i)).join(u'\n'); };
    generated->show();
    generated->raise(); // its tab in front of the panels it shares the area with
    QApplication::processEvents();
    ASSERT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(views[0]->toPlainText(), fileText(0));
    EXPECT_TRUE(views[1]->toPlainText().isEmpty());
    pager->setCurrentIndex(1);
    EXPECT_EQ(views[1]->toPlainText(), fileText(1));

    int loads = 0;
    QObject::connect(views[1], &QPlainTextEdit::textChanged, [&] { ++loads; });
    dialogs.fake.answers = {mrOk};
    window->compile().GenerateCode();
    EXPECT_EQ(loads, 0) << "the same bytes are not loaded again";

    WriteTextLines(folder + pager->tabText(1), {QStringLiteral("// changed outside")});
    window->codePanels().ShowGeneratedFiles();
    EXPECT_GT(loads, 0);
    EXPECT_EQ(views[1]->toPlainText(), QStringLiteral("// changed outside"));

    // A change that keeps the file's size is seen too: the bytes are compared, not the size.
    WriteTextLines(folder + pager->tabText(1), {QStringLiteral("// changed inside")});
    window->codePanels().ShowGeneratedFiles();
    EXPECT_EQ(views[1]->toPlainText(), QStringLiteral("// changed inside"));
}

// Every run reads the user code back: unchanged, the editor is not loaded again (its text is not
// replaced), yet it is marked saved with no undo steps, as after a load; a run that changed the
// events-code file shows the new text.
TEST_F(MainWindowTest, GenerateCodeLoadsTheUserCodeAgainOnlyWhenItChanged)
{
    Open();
    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();
    CodeView* editor = window->findChild<CodeView*>(QStringLiteral("SrcEditor"));
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->toPlainText().isEmpty());
    const QString shown = editor->toPlainText();
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Backspace);
    ASSERT_TRUE(editor->document()->isUndoAvailable());

    int loads = 0;
    QObject::connect(editor, &QPlainTextEdit::textChanged, [&] { ++loads; });
    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(editor->toPlainText(), shown);
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    EXPECT_FALSE(editor->document()->isModified());

    const QString events = window->project().EventsFileName(window->project().ProjectFileName());
    QStringList lines = ReadTextLines(events);
    lines.append(QStringLiteral("// added outside"));
    WriteTextLines(events, lines);
    window->project().IgnoreUserCodeFileChange(events); // no question about it
    dialogs.fake.answers = {mrOk, mrNo};
    window->project().ShowGeneratedFiles();
    EXPECT_GT(loads, 0);
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("// added outside")));
}

// Generate Code with the code panel in front: the page in sight is coloured where the user looks,
// and only there (a generated driver runs to hundreds of thousands of lines, each coloured line a
// layout held in memory). Scrolled down, the lines that come into sight are coloured.
TEST_F(MainWindowTest, GeneratedPageIsColouredWhereTheUserLooks)
{
    Open();
    QDockWidget* generated = window->frame().Dock(QStringLiteral("GENERATED_CODE"));
    generated->show();
    generated->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    dialogs.fake.answers = {mrOk};
    QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
    ASSERT_FALSE(window->generation().GenerationStopped);
    QApplication::processEvents();
    CodeView* view = window->codePanels().GeneratedCodeViews().value(0);
    ASSERT_NE(view, nullptr);
    view->viewport()->repaint();
    const QTextDocument* document = view->document();
    const auto coloured = [&](int line) { return !document->findBlockByNumber(line).layout()->formats().isEmpty(); };
    const int last = document->blockCount() - 1;
    ASSERT_GT(last, 200) << "a page longer than the view";
    EXPECT_TRUE(coloured(0)) << "the file's opening comment";
    EXPECT_FALSE(coloured(last));

    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->viewport()->repaint();
    EXPECT_TRUE(coloured(last));
    EXPECT_FALSE(coloured(last / 2));
}

// A code panel tabbed behind another panel is not in sight: Generate Code asks, and Yes brings its
// tab to the front. In front, the panel is only refreshed.
TEST_F(MainWindowTest, GenerateCodeAsksWhenTheCodePanelIsATabBehindAnother)
{
    Open();
    QDockWidget* generated = window->frame().Dock(QStringLiteral("GENERATED_CODE"));
    QDockWidget* display = window->frame().Dock(QStringLiteral("DISPLAY"));
    generated->show();
    display->show();
    window->tabifyDockWidget(generated, display);
    display->raise();
    QApplication::processEvents();
    ASSERT_TRUE(generated->isVisible()) << "a tab behind another still counts as visible to Qt";

    dialogs.fake.answers = {mrOk, mrOk, mrYes};
    window->compile().GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    ASSERT_EQ(dialogs.fake.shown.size(), 3); // the board fields, the empty routine, the question
    EXPECT_EQ(dialogs.fake.shown[2].instruction, QStringLiteral("Generated code"));
    QApplication::processEvents();
    EXPECT_FALSE(generated->visibleRegion().isEmpty()) << "its tab is in front";

    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk};
    window->compile().GenerateCode();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].kind, FakeDialogs::Kind::Message);
}

TEST_F(MainWindowTest, GeneratedCodeViewsAllowCopyingButRefuseEditing)
{
    Open();
    window->frame().Dock(QStringLiteral("GENERATED_CODE"))->show();
    window->compile().GenerateCode();
    ASSERT_GT(window->codePanels().GeneratedCodeViews().size(), 0);
    CodeView* view = window->codePanels().GeneratedCodeViews()[0];
    const QString before = view->toPlainText();
    dialogs.fake.clear();
    for (const auto& [key, mods] :
         std::initializer_list<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_Down, Qt::NoModifier},
                                                                      {Qt::Key_Control, Qt::ControlModifier},
                                                                      {Qt::Key_C, Qt::ControlModifier},
                                                                      {Qt::Key_A, Qt::ControlModifier}}) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(view, &press);
    }
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    dialogs.fake.answers = {mrNo};
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(view, &letter);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction,
              QStringLiteral("You can not edit code here. Would you like to run quillC PRO for PIC?"));
    EXPECT_EQ(view->toPlainText(), before);
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesFollowsTheAnswer)
{
    Open();
    const QByteArray saved = test::ReadBytes(project);
    auto modify = [&] {
        window->project().CurrentScreen()->Name = QStringLiteral("Renamed");
        ProjectEdit(window->project()).Commit();
    };

    modify();
    dialogs.fake.answers = {mrCancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->project().IsProjectOpen());
    EXPECT_TRUE(window->project().CloseAllowed());
    EXPECT_EQ(dialogs.fake.shown.last().instruction, QStringLiteral("Save Demo ?"));

    dialogs.fake.answers = {mrNo};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(test::ReadBytes(project), saved);

    window = std::make_unique<test::WindowUnderTest>();
    Open();
    modify();
    dialogs.fake.answers = {mrYes};
    EXPECT_TRUE(window->close());
    EXPECT_NE(test::ReadBytes(project), saved);
    EXPECT_TRUE(test::ReadBytes(project).contains("Renamed"));
    // The program settings remember the project and the layout.
    const IniFile ini(user + QStringLiteral("/Settings.ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("frmMain"), QStringLiteral("LastProject")),
              QFileInfo(project).absoluteFilePath());
}

TEST_F(MainWindowTest, RecentProjectsKeepTheirOrderAndMenusLeaveMissingFilesOut)
{
    const QString second = work.filePath(QStringLiteral("Gone.pnwrt"));
    const QString third = work.filePath(QStringLiteral("Other.pnwrt"));
    test::WriteProject(third,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    window->project().SetMRUProjects({project, second, third});
    window->windowActions().RecentProjectsChanged();

    QStringList captions;
    for (QAction* a : window->windowActions().RecentProjectsMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({RecentMenuCaption(0, QDir::toNativeSeparators(project)),
                                     RecentMenuCaption(2, QDir::toNativeSeparators(third))}));
    EXPECT_EQ(window->windowActions().RecentProjectsPopup()->actions().size(), 2);
    ASSERT_EQ(window->windowActions().RecentProjects().size(), 2u);
    EXPECT_EQ(window->windowActions().RecentProjects()[1].Name, QStringLiteral("Other.pnwrt"));

    // Stored and read back in the same order; opening one puts it first.
    const IniFile ini(user + QStringLiteral("/Settings.ini"));
    EXPECT_EQ(ReadRecentProjects(ini, 10), QStringList({project, second, third}));
    window->windowActions().RecentProjectsMenu()->actions()[1]->trigger();
    EXPECT_EQ(window->project().MRUProjects().first(), third);
    EXPECT_EQ(window->project().MRUProjects().mid(1), QStringList({project, second}));
}

// Every open and close hands the recent list to Settings.ini; the file is written when the list or
// another setting the window holds changed since it was last written, and left alone otherwise.
TEST_F(MainWindowTest, SettingsFileIsWrittenWhenTheRecentListOrASettingChanged)
{
    Open();
    const QString settings = user + QStringLiteral("/Settings.ini");
    const QString opened = QFileInfo(project).absoluteFilePath();
    EXPECT_EQ(ReadRecentProjects(IniFile(settings), 10), QStringList{opened});

    // Closing and reopening the same project change nothing: the file (removed here) is not written.
    QFile::remove(settings);
    EXPECT_TRUE(window->project().files().CloseAskingToSave());
    ASSERT_TRUE(window->project().files().OpenProject(opened));
    EXPECT_FALSE(QFileInfo::exists(settings));

    // A setting changed meanwhile is written with the list at the next open or close.
    window->programSettings().WriteString(QStringLiteral("frmMain"), QStringLiteral("LastLayout"),
                                          QStringLiteral("Mine"));
    EXPECT_TRUE(window->project().files().CloseAskingToSave());
    IniFile written(settings);
    EXPECT_EQ(ReadRecentProjects(written, 10), QStringList{opened});
    EXPECT_EQ(written.ReadString(QStringLiteral("frmMain"), QStringLiteral("LastLayout")), QStringLiteral("Mine"));

    // Another project changes the list.
    const QString other = work.filePath(QStringLiteral("Other.pnwrt"));
    test::WriteProject(other,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    ASSERT_TRUE(window->project().files().OpenProject(other));
    EXPECT_EQ(ReadRecentProjects(IniFile(settings), 10), QStringList({other, opened}));
}

TEST_F(MainWindowTest, LayoutsAreSavedSetAndRemovedByNameInsideTheLayoutsFolder)
{
    window->FirstShow({});
    const QString layouts = user + QStringLiteral("/Layouts");
    EXPECT_TRUE(QFileInfo::exists(layouts + QStringLiteral("/Default.dat")));
    QComboBox* combo = window->frame().LayoutCombo();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Default"));

    combo->setCurrentText(QStringLiteral("Mine"));
    window->frame().SaveChosenLayout();
    EXPECT_TRUE(QFileInfo::exists(layouts + QStringLiteral("/Mine.dat")));
    EXPECT_GE(combo->findText(QStringLiteral("Mine")), 0);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    // Overwrite asked: Cancel keeps the file.
    window->frame().Dock(QStringLiteral("LAYERS"))->hide();
    const QByteArray mine = test::ReadBytes(layouts + QStringLiteral("/Mine.dat"));
    dialogs.fake.answers = {mrCancel};
    window->frame().SaveChosenLayout();
    EXPECT_EQ(dialogs.fake.shown.last().instruction, QStringLiteral("Overwrite \"Mine\"?"));
    EXPECT_EQ(test::ReadBytes(layouts + QStringLiteral("/Mine.dat")), mine);
    dialogs.fake.answers = {mrYes};
    window->frame().SaveChosenLayout();
    EXPECT_NE(test::ReadBytes(layouts + QStringLiteral("/Mine.dat")), mine);

    // Set brings the saved arrangement back.
    window->frame().Dock(QStringLiteral("LAYERS"))->show();
    window->frame().ApplyChosenLayout();
    EXPECT_FALSE(window->frame().Dock(QStringLiteral("LAYERS"))->isVisible());

    // Names that are not plain file names, and "Default", are refused with a message.
    for (const QString& name :
         {QStringLiteral("../Escape"), QStringLiteral("a/b"), QStringLiteral("..\\x"), QStringLiteral("DEFAULT")}) {
        dialogs.fake.clear();
        combo->setCurrentText(name);
        window->frame().SaveChosenLayout();
        ASSERT_EQ(dialogs.fake.shown.size(), 1) << name.toStdString();
        EXPECT_EQ(dialogs.fake.shown[0].kind, FakeDialogs::Kind::Error);
    }
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Escape.dat")));
    EXPECT_FALSE(QFileInfo::exists(layouts + QStringLiteral("/a")));

    // Remove: Cancel keeps it, Yes deletes it and selects the first name.
    combo->setCurrentText(QStringLiteral("Mine"));
    dialogs.fake.answers = {mrCancel};
    window->frame().RemoveChosenLayout();
    EXPECT_TRUE(QFileInfo::exists(layouts + QStringLiteral("/Mine.dat")));
    dialogs.fake.answers = {mrYes};
    window->frame().RemoveChosenLayout();
    EXPECT_FALSE(QFileInfo::exists(layouts + QStringLiteral("/Mine.dat")));
    EXPECT_LT(combo->findText(QStringLiteral("Mine")), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(MainWindowTest, ADamagedLayoutFileIsReportedAsDamagedWithItsName)
{
    window->FirstShow({});
    const QString file = user + QStringLiteral("/Layouts/Broken.dat");
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x00\x00\x00\xffnot a window layout");
    broken.close();
    window->frame().LayoutCombo()->setCurrentText(QStringLiteral("Broken"));
    dialogs.fake.clear();
    window->frame().ApplyChosenLayout();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const auto& shown = dialogs.fake.shown.first();
    EXPECT_EQ(shown.kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(shown.instruction, QStringLiteral("Layout file damaged"));
    EXPECT_EQ(shown.content,
              QStringLiteral("The layout file \"") + QDir::toNativeSeparators(file) + QStringLiteral("\" is damaged."));
}

TEST_F(MainWindowTest, ZoomStaysWithinItsBounds)
{
    Open();
    TMyScreen* screen = window->project().CurrentScreen();
    window->status().SetZoom(100);
    window->status().ZoomBy(10);
    EXPECT_EQ(screen->Diagram->Zoom, 110);
    window->status().SetZoom(5000);
    EXPECT_EQ(screen->Diagram->Zoom, StatusAndZoom::kMaxZoom);
    window->status().ZoomBy(10);
    EXPECT_EQ(screen->Diagram->Zoom, StatusAndZoom::kMaxZoom);
    for (int i = 0; i < 200; ++i)
        window->status().ZoomBy(-10);
    EXPECT_EQ(screen->Diagram->Zoom, StatusAndZoom::kMinZoom);
}

TEST_F(MainWindowTest, AnOutsideChangeOfTheUserCodeIsAskedAboutOnce)
{
    Open();
    Project& p = window->project();
    const QString events = p.EventsFileName(p.ProjectFileName());
    QDir().mkpath(QFileInfo(events).absolutePath());
    WriteTextLines(events, {QStringLiteral("// first")});
    p.LoadUserCode(events);
    window->codePanels().CheckExternalChange();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    auto touch = [&](const QString& text, int seconds) {
        WriteTextLines(events, {text});
        QFile file(events);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime);
    };
    touch(QStringLiteral("// second"), 10);
    dialogs.fake.answers = {mrCancel};
    window->codePanels().CheckExternalChange();
    window->codePanels().CheckExternalChange();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, QStringLiteral("File \"Demo\" has changed"));
    EXPECT_EQ(window->codePanels().SrcEditorView()->toPlainText(), QStringLiteral("// first"));

    touch(QStringLiteral("// third"), 20);
    dialogs.fake.answers = {mrYes};
    window->codePanels().CheckExternalChange();
    EXPECT_EQ(dialogs.fake.shown.size(), 2);
    EXPECT_EQ(window->codePanels().SrcEditorView()->toPlainText(), QStringLiteral("// third"));
    window->codePanels().CheckExternalChange();
    EXPECT_EQ(dialogs.fake.shown.size(), 2);
}

// Holds the opening's question about the compiler's EPSON library open until the idle-time look
// at the events file has run, as a modal box lets it run.
class LibraryQuestionHeldOpen : public FakeDialogs {
public:
    QTimer* idleLook = nullptr;
    int heldOpen = 0;
    int MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons) override
    {
        if (idleLook && text.contains(QLatin1String("EPSON"))) {
            QSignalSpy looked(idleLook, &QTimer::timeout);
            heldOpen += looked.wait(10000) ? 1 : 0;
        }
        return FakeDialogs::MessageBox(text, icon, buttons);
    }
};

// A project written elsewhere for the S1D13700 on the Custom board, its code generated there, is
// opened with Ctrl+O in a fresh user folder where no compiler is installed. The opening asks about
// the compiler's library; the events file did not change, so no "has changed" box comes, neither
// over that question nor afterwards. A change made outside later is asked about, naming the project.
TEST(OutsideChangeWindow, AnOpeningsQuestionBringsNoChangedBoxForAnUnchangedEventsFile)
{
    QTemporaryDir work;
    const QString project = work.filePath(QStringLiteral("Glcd.pnwrt"));
    {
        test::PrepareUserFolder(work.filePath(QStringLiteral("elsewhere")));
        ScopedFakeDialogs elsewhere;
        test::WriteProject(project,
                           {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    }
    QStringList lines = ReadTextLines(project);
    lines.replaceInStrings(QRegularExpression(QStringLiteral("^CONTROLLER( *)= KS0108$")),
                           QStringLiteral("CONTROLLER\\1= S1D13700"));
    lines.replaceInStrings(QRegularExpression(QStringLiteral("^DIMENSIONS( *)= 128x64$")),
                           QStringLiteral("DIMENSIONS\\1= 320x240"));
    ASSERT_TRUE(lines.contains(QStringLiteral("CONTROLLER    = S1D13700"))) << lines.join(u'\n').toStdString();
    WriteTextLines(project, lines);
    {
        // Opened and saved there: the file as the program writes it for the S1D13700.
        ScopedFakeDialogs elsewhere;
        test::ProjectOnTarget there(
            project, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
        ASSERT_TRUE(there.project.files().OpenProject(project));
        ASSERT_EQ(there.project.target().ShownController, QStringLiteral("S1D13700"));
        // Its screen shown there, as the designer shows it: the page of the display's size.
        for (const auto& screen : there.project.Screens())
            screen->ApplyPageSize(there.project.target().DisplayWidth, there.project.target().DisplayHeight);
        there.project.files().SaveProject(project, false, false);
    }
    const QString events = work.filePath(QStringLiteral("Glcd_Code/quillC PRO for PIC/Glcd_events_code.c"));
    QDir().mkpath(QFileInfo(events).absolutePath());
    WriteTextLines(events, {QStringLiteral("// the user's routines")});

    test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
    LibraryQuestionHeldOpen dialogs;
    SetDialogs(&dialogs);
    const auto restore = qScopeGuard([] { SetDialogs(nullptr); });
    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({});
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    dialogs.idleLook = window.findChild<QTimer*>(QStringLiteral("ExternalChangeTimer"));
    ASSERT_NE(dialogs.idleLook, nullptr);

    test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(project);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(window.project().ProjectFileName(), project);
    EXPECT_EQ(window.project().target().ShownController, QStringLiteral("S1D13700"));
    EXPECT_EQ(dialogs.heldOpen, 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].instruction.contains(QLatin1String("EPSON")))
        << dialogs.shown[0].instruction.toStdString();
    EXPECT_EQ(window.codePanels().SrcEditorView()->toPlainText(), QStringLiteral("// the user's routines"));

    // Opened, the idle looks find the file as it was read.
    QSignalSpy looked(dialogs.idleLook, &QTimer::timeout);
    ASSERT_TRUE(looked.wait(10000));
    EXPECT_EQ(dialogs.shown.size(), 1);

    // Changed outside: asked about once, the box naming the project and the file.
    WriteTextLines(events, {QStringLiteral("// changed elsewhere")});
    {
        QFile file(events);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    }
    dialogs.answers = {mrYes};
    ASSERT_TRUE(looked.wait(10000));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].instruction, QStringLiteral("File \"Glcd\" has changed"));
    EXPECT_TRUE(dialogs.shown[1].content.startsWith(QStringLiteral("File \"") + QDir::toNativeSeparators(events) +
                                                    QStringLiteral("\" has changed outside of")));
    EXPECT_EQ(window.codePanels().SrcEditorView()->toPlainText(), QStringLiteral("// changed elsewhere"));
}

TEST_F(MainWindowTest, CompilerIsNotStartedAfterAFailedSave)
{
    Open();
    IniFile ini(user + QStringLiteral("/Settings.ini"));
    ini.WriteString(QStringLiteral("Compilers"), QStringLiteral("quillC PRO for PIC"), QStringLiteral("/bin/true"));
    ini.Save(user + QStringLiteral("/Settings.ini"));
    Project& p = window->project();
    p.SetProjectFileName(work.filePath(QStringLiteral("missing/folder/Demo.pnwrt")));
    ProjectEdit(p).Commit();
    EXPECT_FALSE(window->compile().StartCompiler());
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(dialogs.fake.shown.last().icon, MsgIcon::Error);

    // Without a configured or installed compiler: the install message.
    p.SetProjectFileName(QFileInfo(project).absoluteFilePath());
    p.MarkSaved();
    ini.DeleteKey(QStringLiteral("Compilers"), QStringLiteral("quillC PRO for PIC"));
    ini.Save(user + QStringLiteral("/Settings.ini"));
    dialogs.fake.clear();
    EXPECT_FALSE(window->compile().StartCompiler());
    // The failed save is made good first (its run warns of the empty board fields).
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(
        dialogs.fake.shown.last().instruction,
        QStringLiteral("Registry entry for compiler not found. Please install quillC PRO for PIC and then try again."));
}

// A fake compiler in Settings.ini notes each start in a file. After a Generate Code that failed
// (a file stands where the code folder goes) Start Compiler generates again first; while that
// fails nothing is started, and once it succeeds the compiler gets the compiler project file.
TEST_F(MainWindowTest, CompilerStartsOnlyAfterTheLastGenerationSucceeded)
{
    Open();
    const QString started = work.filePath(QStringLiteral("started.txt"));
    const QString compiler = work.filePath(QStringLiteral("fake-compiler.sh"));
    {
        QFile script(compiler);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(started).toLocal8Bit());
    }
    QFile::setPermissions(compiler, QFile::permissions(compiler) | QFileDevice::ExeOwner);
    IniFile ini(user + QStringLiteral("/Settings.ini"));
    ini.WriteString(QStringLiteral("Compilers"), QStringLiteral("quillC PRO for PIC"), compiler);
    ini.Save(user + QStringLiteral("/Settings.ini"));

    Project& p = window->project();
    const QString codeRoot = work.filePath(QStringLiteral("Demo_Code"));
    WriteTextLines(codeRoot, {QStringLiteral("in the way")});
    window->compile().GenerateCode();
    ASSERT_TRUE(window->generation().GenerationStopped);
    ASSERT_FALSE(p.IsModified()); // the project file itself was saved
    dialogs.fake.clear();
    EXPECT_FALSE(window->compile().StartCompiler());
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(dialogs.fake.shown.last().icon, MsgIcon::Error);

    ASSERT_TRUE(QFile::remove(codeRoot));
    EXPECT_TRUE(window->compile().StartCompiler());
    EXPECT_FALSE(window->generation().GenerationStopped);
    ASSERT_TRUE(
        test::ServeUntil([&] { return QFileInfo::exists(started) && !ReadTextLines(started).isEmpty(); }, 30000));
    // One start, the last one: a start from the failed attempt would have noted a line too.
    const QString projectFile = p.OutputFolderOf(p.ProjectFileName()) + QStringLiteral("Demo.qcppi");
    EXPECT_EQ(ReadTextLines(started), QStringList{projectFile});
    EXPECT_TRUE(QFileInfo::exists(projectFile));
}

TEST(ProgressWindowTest, CentresOverLargerFormsOnly)
{
    ProgressWindow progress;
    progress.move(5, 7);
    QWidget form;
    form.setGeometry(100, 100, 800, 600);
    progress.CenterOver(&form);
    const QRect f = form.frameGeometry();
    EXPECT_EQ(progress.pos(), QPoint(f.left() + (f.width() - 248) / 2, f.top() + (f.height() - 60) / 2));

    QWidget narrow;
    narrow.setGeometry(300, 300, 200, 600);
    progress.move(5, 7);
    progress.CenterOver(&narrow);
    EXPECT_EQ(progress.pos().x(), 5);

    progress.Report(QStringLiteral("Working"), 40, &form);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.ProgressBar->value(), 40);
    progress.Report(QStringLiteral("Done"), 100, &form);
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(MainWindowTest, Screenshot)
{
    Open();
    window->frame().Dock(QStringLiteral("GENERATED_CODE"))->show();
    window->compile().GenerateCode();
    window->ActivateDisplayPanel();
    window->show();
    QApplication::processEvents();
    const test::Shot display(window.get());
    EXPECT_TRUE(display.Save(QStringLiteral("main_window.png")));
    QDockWidget* code = window->frame().Dock(QStringLiteral("GENERATED_CODE"));
    code->raise();
    QApplication::processEvents();
    const test::Shot generated(window.get());
    EXPECT_TRUE(generated.Save(QStringLiteral("main_window_code.png")));
    // Raised, the generated code is drawn where the display was.
    const QRect page = generated.Region(code);
    EXPECT_TRUE(test::IsPainted(generated.image, page));
    EXPECT_TRUE(test::Differs(display.image, generated.image, page, page.width() * page.height() / 10));
}

} // namespace
