// The user-code editor's aids: fold regions by language, marks of modified lines, smart tabs,
// auto-indent, the Cut/Copy/Paste pop-up menu and folding in the view; then the editor as the
// main window configures it (the generated-code views stay without the aids), a save that clears
// the marks, and a screenshot with marks, the right margin and a folded block.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "editor/CodeFolding.h"
#include "editor/CodeView.h"
#include "editor/CppHighlighter.h"
#include "shell/CodePanels.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "editor/PasHighlighter.h"
#include "editor/VbHighlighter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// A key as the application delivers it: the shortcut override first (accepted when the widget
// wants the key itself rather than a window shortcut), then the press and the release.
bool Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    override.ignore();
    QApplication::sendEvent(widget, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
    return override.isAccepted();
}

void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        Press(widget, c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
}

void PlaceCaret(CodeView& view, int line, int column)
{
    QTextCursor cursor(view.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    view.setTextCursor(cursor);
}

std::string Line(const CodeView& view, int line)
{
    return view.document()->findBlockByNumber(line).text().toStdString();
}

std::vector<int> ModifiedLines(const CodeView& view)
{
    std::vector<int> lines;
    for (int i = 0; i < view.blockCount(); ++i)
        if (view.IsLineModified(i))
            lines.push_back(i);
    return lines;
}

std::vector<int> HiddenLines(const CodeView& view)
{
    std::vector<int> lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        if (!block.isVisible())
            lines.push_back(block.blockNumber());
    return lines;
}

// ----- fold regions --------------------------------------------------------------------------------

struct FoldCase {
    const char* name;
    FoldLanguage language;
    const char* text;
    std::vector<FoldRegion> regions;
};

TEST(FoldRegions, ByLanguageIgnoringCommentsAndLiterals)
{
    const FoldCase cases[] = {
        {"C nested blocks",
         FoldLanguage::C,
         "void Button1Up() {\n"
         "  if (x) {\n"
         "    y = 1;\n"
         "  }\n"
         "  z = 2; { }\n"
         "}\n",
         {{0, 5}, {1, 3}}},
        {"C brace on its own line", FoldLanguage::C, "void main()\n{\n  a();\n}", {{1, 3}}},
        {"C braces in comments and literals",
         FoldLanguage::C,
         "f() {\n"
         "  s = \"{\"; c = '}'; e = \"\\\"{\";\n"
         "  // }\n"
         "  /* {\n"
         "   } */\n"
         "}\n",
         {{0, 5}}},
        {"C unbalanced", FoldLanguage::C, "}\n{\n  {\n  }\n", {{2, 3}}},
        {"Pascal begin/end and case",
         FoldLanguage::Pascal,
         "procedure Button1Up();\n"
         "BEGIN\n"
         "  case x of\n"
         "    1: y := 'end';\n"
         "  end;\n"
         "  { begin } (* begin\n"
         "  *) // begin\n"
         "End;\n",
         {{1, 7}, {2, 4}}},
        {"Pascal record", FoldLanguage::Pascal, "type T = record\n  a: byte;\nend;\nbegin end.", {{0, 2}}},
        {"Basic subs",
         FoldLanguage::Basic,
         "sub procedure Button1Up()\n"
         "  if x then exit sub ' end sub\n"
         "  s = \"end sub\"\n"
         "end sub\n"
         "\n"
         "sub function Twice(dim a as byte) as byte\n"
         "  result = a * 2\n"
         "END SUB\n",
         {{0, 3}, {5, 7}}},
        {"plain text has none", FoldLanguage::None, "{\n}\n", {}},
    };
    for (const FoldCase& c : cases)
        EXPECT_EQ(FindFoldRegions(QString::fromUtf8(c.text).split(u'\n'), c.language), c.regions) << c.name;

    TSynCppSyn cpp;
    TSynPasSyn pas;
    TSynVBSyn vb;
    EXPECT_EQ(FoldLanguageOf(&cpp), FoldLanguage::C);
    EXPECT_EQ(FoldLanguageOf(&pas), FoldLanguage::Pascal);
    EXPECT_EQ(FoldLanguageOf(&vb), FoldLanguage::Basic);
    EXPECT_EQ(FoldLanguageOf(nullptr), FoldLanguage::None);
}

// ----- the view's aids -----------------------------------------------------------------------------

TEST(UserCodeEditor, AidsAreOffUnlessTurnedOn)
{
    CodeView view;
    view.setPlainText("int a;\n  b;");
    EXPECT_FALSE(view.ModifiedMarks());
    EXPECT_EQ(view.RightMargin(), 0);
    EXPECT_FALSE(view.Folding());
    EXPECT_EQ(view.EditMenu(), nullptr);
    EXPECT_EQ(view.GutterWidth(), view.LineNumberAreaWidth());
    PlaceCaret(view, 1, 3);
    Press(&view, Qt::Key_Tab, Qt::NoModifier, "\t");
    Press(&view, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Line(view, 1), "  b\t");
    EXPECT_EQ(Line(view, 2), ";"); // no indentation carried over
}

TEST(UserCodeEditor, ModifiedLinesAreMarkedUntilSavedAndUnmarkedByUndo)
{
    CodeView view;
    view.SetModifiedMarks(true);
    EXPECT_GT(view.GutterWidth(), view.LineNumberAreaWidth());
    view.setPlainText("one\ntwo\nthree\nfour");
    view.ClearModifiedMarks();
    EXPECT_TRUE(ModifiedLines(view).empty());

    PlaceCaret(view, 1, 3);
    Type(&view, "x");
    EXPECT_EQ(ModifiedLines(view), std::vector<int>({1}));
    PlaceCaret(view, 3, 4);
    Press(&view, Qt::Key_Return, Qt::NoModifier, "\r");
    Type(&view, "y");
    EXPECT_EQ(ModifiedLines(view), std::vector<int>({1, 4})); // "four" itself is unchanged

    // Undoing the new line brings line 4 back as it was saved.
    view.undo();
    view.undo();
    EXPECT_EQ(view.toPlainText(), "one\ntwox\nthree\nfour");
    EXPECT_EQ(ModifiedLines(view), std::vector<int>({1}));

    // After a save the text counts as saved; undoing past the save marks the line again.
    view.ClearModifiedMarks();
    EXPECT_TRUE(ModifiedLines(view).empty());
    view.undo();
    EXPECT_EQ(Line(view, 1), "two");
    EXPECT_EQ(ModifiedLines(view), std::vector<int>({1}));
}

TEST(UserCodeEditor, SmartTabsInsertSpacesToTheWordsOfTheLineAbove)
{
    struct Case {
        const char* text;
        int line, column;
        const char* expected; // the caret's line after one Tab
    } const cases[] = {
        {"int  value = 3;\n", 1, 0, "     "},            // under "value"
        {"int  value = 3;\nint  ", 1, 5, "int        "}, // from the "v" column, past "value" to "="
        {"  x = 1;\n\n", 2, 0, "  "},                    // the blank line above is passed over
        {"ab\nabcd", 1, 4, "abcd  "},                    // nothing above reaches: next tab stop
        {"ab\nabc", 1, 3, "abc "},                       // tab stops every 2 columns
        {"first\n", 0, 0, "  first"},                    // no line above
        {"a b\nxyz", 1, 1, "x yz"},                      // from inside a word to the next one
    };
    for (const Case& c : cases) {
        CodeView view;
        view.SetSmartTabs(true);
        EXPECT_EQ(view.TabWidth(), 2);
        view.setPlainText(c.text);
        PlaceCaret(view, c.line, c.column);
        Press(&view, Qt::Key_Tab, Qt::NoModifier, "\t");
        EXPECT_EQ(Line(view, c.line), c.expected) << c.text;
        EXPECT_FALSE(view.toPlainText().contains(u'\t'));
    }

    // A selection is replaced; one undo takes the whole tab back.
    CodeView view;
    view.SetSmartTabs(true);
    view.setPlainText("abcdef");
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    Press(&view, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(view.toPlainText(), "a ef");
    view.undo();
    EXPECT_EQ(view.toPlainText(), "abcdef");
}

TEST(UserCodeEditor, EnterKeepsTheIndentation)
{
    CodeView view;
    view.SetAutoIndent(true);
    view.setPlainText("void f() {\n    x = 1;\n\t y();");
    PlaceCaret(view, 1, 10);
    Press(&view, Qt::Key_Return, Qt::NoModifier, "\r");
    Type(&view, "z");
    EXPECT_EQ(Line(view, 2), "    z");
    // Inside the indentation only what lies before the caret goes along; the rest moves down
    // with the text, so the line keeps its indentation.
    PlaceCaret(view, 1, 2);
    Press(&view, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    EXPECT_EQ(Line(view, 1), "  ");
    EXPECT_EQ(Line(view, 2), "    x = 1;");
    // Tabs in the indentation are kept as they are.
    PlaceCaret(view, 4, 6);
    Press(&view, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Line(view, 5), "\t ");
    // An unindented line gives an unindented new line.
    PlaceCaret(view, 0, 10);
    Press(&view, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Line(view, 1), "");
}

TEST(UserCodeEditor, PopupMenuHoldsCutCopyPaste)
{
    CodeView view;
    view.SetEditMenu(true);
    QMenu* menu = view.EditMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Cut");
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(actions[1]->text(), "Copy");
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(actions[2]->text(), "Paste");
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));

    view.setPlainText("alpha beta");
    view.show();
    QApplication::clipboard()->clear();
    menu->popup(view.mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(actions[0]->isEnabled()); // nothing selected, nothing to paste
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_FALSE(actions[2]->isEnabled());
    menu->hide();

    QTextCursor cursor = view.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    menu->popup(view.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(actions[0]->isEnabled());
    actions[0]->trigger();
    menu->hide();
    EXPECT_EQ(QApplication::clipboard()->text(), "alpha");
    EXPECT_EQ(view.toPlainText(), " beta");
    view.moveCursor(QTextCursor::End);
    menu->popup(view.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(actions[2]->isEnabled());
    actions[2]->trigger();
    menu->hide();
    EXPECT_EQ(view.toPlainText(), " betaalpha");
    view.selectAll();
    menu->popup(view.mapToGlobal(QPoint(10, 10)));
    actions[1]->trigger();
    menu->hide();
    EXPECT_EQ(QApplication::clipboard()->text(), " betaalpha");

    // The right mouse button opens this menu, not the standard one.
    bool shown = false;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        shown = true;
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_TRUE(shown);
}

const char* const kFoldedC = "void Button1Up() {\n" // 0
                             "  if (Pressed) {\n"   // 1
                             "    Count++;\n"       // 2
                             "  }\n"                // 3
                             "}\n"                  // 4
                             "\n"                   // 5
                             "void Button2Up() {\n" // 6
                             "  Count = 0;\n"       // 7
                             "}";                   // 8

TEST(UserCodeEditor, FoldingHidesAndShowsRegions)
{
    TSynCppSyn cpp;
    CodeView view;
    view.SetHighlighter(&cpp);
    view.SetFolding(true);
    view.resize(500, 300);
    view.show();
    view.setPlainText(kFoldedC);
    QApplication::processEvents();
    ASSERT_EQ(view.FoldRegions(), std::vector<FoldRegion>({{0, 4}, {1, 3}, {6, 8}}));
    EXPECT_GT(view.GutterWidth(), view.LineNumberAreaWidth());

    view.SetFolded(1, true);
    EXPECT_TRUE(view.IsFolded(1));
    EXPECT_EQ(HiddenLines(view), std::vector<int>({2, 3}));
    view.SetFolded(0, true); // the outer region hides the inner one's first line too
    EXPECT_EQ(HiddenLines(view), std::vector<int>({1, 2, 3, 4}));
    view.SetFolded(0, false);
    EXPECT_EQ(HiddenLines(view), std::vector<int>({2, 3}));
    view.SetFolded(5, true); // no region there
    EXPECT_FALSE(view.IsFolded(5));

    // A click on the fold marker in the gutter toggles the region.
    QApplication::processEvents();
    const QRect marker = view.FoldMarkerRect(6);
    ASSERT_FALSE(marker.isEmpty());
    EXPECT_TRUE(view.FoldMarkerRect(2).isEmpty()); // hidden line, no marker
    const QPointF at = marker.center();
    QMouseEvent click(QEvent::MouseButtonPress, at, view.Gutter()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.Gutter(), &click);
    EXPECT_TRUE(view.IsFolded(6));
    EXPECT_EQ(HiddenLines(view), std::vector<int>({2, 3, 7, 8}));
    QApplication::sendEvent(view.Gutter(), &click);
    EXPECT_FALSE(view.IsFolded(6));

    // Folding around the caret moves it to the region's first line; a caret brought into
    // hidden lines opens them.
    PlaceCaret(view, 7, 2);
    view.SetFolded(6, true);
    EXPECT_EQ(view.textCursor().blockNumber(), 6);
    EXPECT_EQ(view.textCursor().positionInBlock(), Line(view, 6).size());
    PlaceCaret(view, 2, 0);
    EXPECT_FALSE(view.IsFolded(1));
    EXPECT_EQ(HiddenLines(view), std::vector<int>({7, 8}));

    // An edit that takes a region away shows its lines again; text above a fold moves it along.
    PlaceCaret(view, 0, 0);
    Press(&view, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(view.IsFolded(7));
    EXPECT_EQ(HiddenLines(view), std::vector<int>({8, 9}));
    QTextCursor brace(view.document()->findBlockByNumber(7));
    brace.movePosition(QTextCursor::EndOfBlock);
    brace.deletePreviousChar(); // the "{" of Button2Up
    EXPECT_TRUE(HiddenLines(view).empty());
    EXPECT_FALSE(view.IsFolded(7));

    // Another language folds by its own rules; turning folding off shows everything.
    TSynPasSyn pas;
    view.setPlainText("procedure P;\nbegin\n  x := 1;\nend;");
    view.SetHighlighter(&pas);
    ASSERT_EQ(view.FoldRegions(), std::vector<FoldRegion>({{1, 3}}));
    view.SetFolded(1, true);
    EXPECT_EQ(HiddenLines(view), std::vector<int>({2, 3}));
    view.SetFolding(false);
    EXPECT_TRUE(HiddenLines(view).empty());
    EXPECT_TRUE(view.FoldRegions().empty());
    EXPECT_EQ(view.GutterWidth(), view.LineNumberAreaWidth());
}

// ----- the editor in the main window ---------------------------------------------------------------

class UserCodeEditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        project = test::PrepareDemoProject(work.path());
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow({project});
        ASSERT_TRUE(window->project().IsProjectOpen());
        // Generating writes the events-code file and loads it; a handler typed in and saved
        // makes the text the editor starts from.
        window->frame().Dock(QStringLiteral("GENERATED_CODE"))->show();
        dialogs.fake.answers = {mrOk};
        window->compile().GenerateCode();
        ASSERT_FALSE(window->generation().GenerationStopped);
        editor = window->codePanels().SrcEditorView();
        // The run wrote an empty Button1Up (the button names it); the user writes it anew.
        ASSERT_TRUE(test::RemoveTrailingRoutine(*editor, QStringLiteral("void Button1Up() {")));
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(QStringLiteral("\nvoid Button1Up() {\n  if (PenDown) {\n    Count++;\n  }\n}\n"));
        EXPECT_FALSE(ModifiedLines(*editor).empty());
        Save();
        ASSERT_TRUE(ModifiedLines(*editor).empty());
        ASSERT_TRUE(ReadTextLines(window->project().EventsFileName(window->project().ProjectFileName()))
                        .contains(QStringLiteral("void Button1Up() {")));
    }
    void TearDown() override { window.reset(); }
    void Save()
    {
        window->windowActions().UpdateActions();
        QAction* save = window->windowActions().Action(QStringLiteral("actSaveProject"));
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
    }
    int LineOf(const QString& text) const
    {
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
            if (block.text().contains(text))
                return block.blockNumber();
        return -1;
    }

    QTemporaryDir work;
    QString project;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    CodeView* editor = nullptr;
};

TEST_F(UserCodeEditorWindow, OnlyTheUserCodeEditorHasTheAids)
{
    EXPECT_TRUE(editor->ModifiedMarks());
    EXPECT_EQ(editor->RightMargin(), 80);
    EXPECT_TRUE(editor->Folding());
    EXPECT_TRUE(editor->SmartTabs());
    EXPECT_EQ(editor->TabWidth(), 2);
    EXPECT_TRUE(editor->AutoIndent());
    ASSERT_NE(editor->EditMenu(), nullptr);
    EXPECT_TRUE(ModifiedLines(*editor).empty()); // just loaded
    ASSERT_FALSE(window->codePanels().GeneratedCodeViews().isEmpty());
    for (CodeView* view : window->codePanels().GeneratedCodeViews()) {
        EXPECT_FALSE(view->ModifiedMarks());
        EXPECT_EQ(view->RightMargin(), 0);
        EXPECT_FALSE(view->Folding());
        EXPECT_FALSE(view->SmartTabs());
        EXPECT_FALSE(view->AutoIndent());
        EXPECT_EQ(view->EditMenu(), nullptr);
    }
}

TEST_F(UserCodeEditorWindow, EditingMarksLinesAndTheSaveClearsThem)
{
    const int handler = LineOf(QStringLiteral("void Button1Up"));
    ASSERT_GE(handler, 0);
    window->project().MarkSaved();
    PlaceCaret(*editor, handler + 1, 0);
    Type(editor, "Count");
    EXPECT_TRUE(window->project().IsModified());
    EXPECT_EQ(ModifiedLines(*editor), std::vector<int>({handler + 1}));

    // Ctrl+X, Ctrl+C and Ctrl+V stay with the editor instead of the window's diagram commands.
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    EXPECT_TRUE(Press(editor, Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(QApplication::clipboard()->text(), "Count");
    EXPECT_TRUE(Press(editor, Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(Press(editor, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(Line(*editor, handler + 1).rfind("CountCount", 0), 0u);
    EXPECT_TRUE(Press(editor, Qt::Key_C, Qt::ControlModifier));

    Save();
    EXPECT_FALSE(window->project().SrcEditor().Modified);
    EXPECT_TRUE(ModifiedLines(*editor).empty());
    const QString events = window->project().EventsFileName(window->project().ProjectFileName());
    EXPECT_TRUE(ReadTextLines(events).join(u'\n').contains(QStringLiteral("CountCount")));
}

TEST_F(UserCodeEditorWindow, ScreenshotShowsMarksMarginAndAFoldedBlock)
{
    QDockWidget* dock = window->frame().Dock(QStringLiteral("USER_CODE"));
    dock->show();
    dock->setFloating(true);
    dock->resize(900, 520);
    QApplication::processEvents();

    // A long line reaching past the margin, a folded helper and an edited handler.
    editor->moveCursor(QTextCursor::End);
    Press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    Type(editor, "void Helper() {");
    Press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    Press(editor, Qt::Key_Tab, Qt::NoModifier, "\t");
    Type(editor, "Count = 0; // a comment that runs on past the right margin at column eighty");
    Press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    Type(editor, "Count++;");
    Press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    for (int i = 0; i < 5; ++i)
        Press(editor, Qt::Key_Backspace);
    Type(editor, "}");
    const int helper = LineOf(QStringLiteral("void Helper"));
    ASSERT_GE(helper, 0);
    // The tab lines up under the word after "void"; Enter keeps that indentation.
    EXPECT_EQ(Line(*editor, helper + 1),
              "     Count = 0; // a comment that runs on past the right margin at column eighty");
    EXPECT_EQ(Line(*editor, helper + 2), "     Count++;");
    EXPECT_EQ(Line(*editor, helper + 3), "}");
    ASSERT_NE(editor->RegionAt(helper), nullptr);
    EXPECT_EQ(editor->RegionAt(helper)->last, helper + 3);

    // The handler is folded; the caret inside it moves to its first line.
    const int handler = LineOf(QStringLiteral("void Button1Up"));
    ASSERT_GE(handler, 0);
    PlaceCaret(*editor, handler + 2, 4);
    editor->SetFolded(handler, true);
    ASSERT_TRUE(editor->IsFolded(handler));
    EXPECT_EQ(editor->textCursor().blockNumber(), handler);
    EXPECT_TRUE(editor->IsLineModified(helper + 1));
    EXPECT_FALSE(editor->IsLineModified(handler));
    editor->verticalScrollBar()->setValue(0);
    QApplication::processEvents();

    const test::Shot shot(dock);
    ASSERT_TRUE(shot.Save(QStringLiteral("user_code_editor.png")));
    // In the gutter beside each line: the helper's edited lines carry the modified mark, the
    // folded handler's line none.
    const auto gutterOf = [&](int line) {
        const QRect caret = editor->cursorRect(QTextCursor(editor->document()->findBlockByNumber(line)));
        const QPoint text = editor->viewport()->mapTo(editor, caret.topLeft());
        return shot.Region(editor, QRect(0, text.y(), editor->viewport()->mapTo(editor, QPoint()).x(), caret.height()));
    };
    const QColor mark(240, 200, 0);
    for (int line = helper; line <= helper + 3; ++line)
        EXPECT_TRUE(test::Shows(shot.image, gutterOf(line), mark, 0.05, 8)) << line;
    EXPECT_TRUE(test::ShowsNo(shot.image, gutterOf(handler), mark));
}

} // namespace
