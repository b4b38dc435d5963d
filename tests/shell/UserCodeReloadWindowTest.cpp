// The User Code panel shown again from its file (as every save and generation reads the events code
// back) after some lines of the file changed: the panel holds the file's text, and the caret, the
// scroll, the modified flag and the marks are those of a text just read, the caret and the scroll
// where the user left them.
#include "DemoWindowTest.h"
#include "WindowUnderTest.h"

#include "editor/CodeView.h"
#include "model/Project.h"
#include "platform/TextFile.h"
#include "shell/CodePanels.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>

using namespace pw;

namespace {

class UserCodeReloadWindow : public test::DemoWindowTest {};

TEST_F(UserCodeReloadWindow, ChangedLinesComeInAndTheCaretAndScrollStay)
{
    Project& p = window->project();
    const QString events = p.EventsFileName(p.ProjectFileName());
    QStringList lines = p.SrcEditor().Lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("// note %1").arg(i);
    QDir().mkpath(QFileInfo(events).absolutePath());
    const auto load = [&](const QStringList& text) {
        WriteTextLines(events, text);
        p.LoadUserCode(events);
        QApplication::processEvents();
    };
    load(lines);
    CodeView* editor = window->codePanels().SrcEditorView();
    window->codePanels().ActivateUserCode();
    QApplication::processEvents();
    ASSERT_TRUE(editor->isVisible());
    const int caretLine = int(lines.size()) - 150;
    QTextCursor caret(editor->document()->findBlockByNumber(caretLine));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    editor->setTextCursor(caret);
    editor->centerCursor();
    QApplication::processEvents();
    const int scrolled = editor->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    // Lines changed, added and taken away before the caret, after it, at the start and at the end.
    QStringList changed = lines;
    changed[1] = QStringLiteral("// changed at the top");
    changed.insert(caretLine + 40, QStringLiteral("// added below the caret"));
    changed.removeAt(caretLine + 60);
    changed << QStringLiteral("// added at the end");
    load(changed);
    EXPECT_EQ(editor->toPlainText(), changed.join(u'\n'));
    EXPECT_EQ(editor->textCursor().blockNumber(), caretLine);
    EXPECT_EQ(editor->textCursor().positionInBlock(), 3);
    EXPECT_EQ(editor->verticalScrollBar()->value(), scrolled);
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    EXPECT_FALSE(p.IsModified());
    EXPECT_FALSE(editor->IsLineModified(caretLine + 40));

    // A text with nothing in common, and the empty text.
    for (const QStringList& other :
         {QStringList{QStringLiteral("// another"), QStringLiteral("// text")}, QStringList{QString()}, lines}) {
        load(other);
        EXPECT_EQ(editor->toPlainText(), other.join(u'\n'));
        EXPECT_EQ(p.SrcEditor().Lines, other);
        EXPECT_FALSE(editor->document()->isUndoAvailable());
    }
}

} // namespace
