// The page of generated code in sight, shown again after a Save with generation that changed its
// file in several places (an object placed): the page holds the file's text exactly, only the
// stretches that changed are replaced (the lines between them keep their blocks), the caret,
// selection and scroll stay where the user left them, and the lines in sight are coloured as a
// fresh page colours them.
#include "DemoWindowTest.h"

#include "model/Project.h"
#include "model/settings/ProgramSettings.h"
#include "platform/TextFile.h"
#include "shell/CompileCommands.h"
#include "shell/ShellGeneration.h"

#include <QDockWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace pw;

namespace {

class GeneratedPageReloadWindow : public test::DemoWindowTest {};

// A mark on a block: a block that is replaced loses it.
class KeptBlock : public QTextBlockUserData {};

TEST_F(GeneratedPageReloadWindow, ChangedStretchesComeInAndThePlaceStays)
{
    Project& p = window->project();
    QDockWidget* generated = window->frame().Dock(QStringLiteral("GENERATED_CODE"));
    generated->show();
    generated->raise();
    ShowActive();
    window->settings().GenerateCodeOnSave = true;
    dialogs.fake.answers = {mrOk, mrOk, mrOk};
    window->compile().GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    QApplication::processEvents();

    QTabWidget* pager = window->codePanels().GeneratedCodePager();
    int page = -1;
    for (int i = 0; i < pager->count(); ++i)
        if (pager->tabText(i).endsWith(QLatin1String("_driver.c")))
            page = i;
    ASSERT_GE(page, 0);
    pager->setCurrentIndex(page);
    QApplication::processEvents();
    CodeView* view = window->codePanels().GeneratedCodeViews()[page];
    const QString file = p.OutputFolderOf(p.ProjectFileName()) + pager->tabText(page);
    const QString before = ReadTextLines(file).join(u'\n');
    ASSERT_EQ(view->toPlainText(), before);
    QTextDocument* document = view->document();
    const int lines = document->blockCount();
    ASSERT_GT(lines, 200) << "a page longer than the view";

    // The user reads the middle of the page, with a word selected there.
    const int caretLine = lines / 2;
    QTextCursor caret(document->findBlockByNumber(caretLine));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 1);
    caret.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    view->setTextCursor(caret);
    view->centerCursor();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const int scrolledDown = view->verticalScrollBar()->value();
    const int scrolledAcross = view->horizontalScrollBar()->value();
    ASSERT_GT(scrolledDown, 0);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.setUserData(new KeptBlock);

    // An object placed and the project saved: Ctrl+S writes the code again.
    PlaceFromPalette(QStringLiteral("Button"), QPointF(100, 50));
    ASSERT_TRUE(p.IsModified());
    dialogs.fake.answers = {mrOk, mrOk, mrOk};
    generated->raise();
    ShowActive();
    Press(Qt::Key_S);
    ASSERT_FALSE(p.IsModified());
    ASSERT_FALSE(window->generation().GenerationStopped);
    QApplication::processEvents();

    const QString after = ReadTextLines(file).join(u'\n');
    ASSERT_NE(after, before);
    EXPECT_EQ(view->toPlainText(), after);
    EXPECT_EQ(document->toRawText().replace(QChar::ParagraphSeparator, u'\n'), after)
        << "the raw text too (no space changed)";
    // Replaced stretches lost their mark; at least two of them, with kept lines between.
    int firstReplaced = -1;
    int lastReplaced = -1;
    int keptBetween = 0;
    int replaced = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.userData())
            continue;
        ++replaced;
        if (firstReplaced < 0)
            firstReplaced = block.blockNumber();
        lastReplaced = block.blockNumber();
    }
    for (int line = firstReplaced; line >= 0 && line < lastReplaced; ++line)
        keptBetween += document->findBlockByNumber(line).userData() ? 1 : 0;
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, document->blockCount() / 4) << "only the changed stretches are replaced";
    EXPECT_GT(keptBetween, 0) << "the stretches are replaced apart";

    // The caret and its selection on their line and columns, the view scrolled as it was.
    const QTextCursor now = view->textCursor();
    const QTextBlock caretBlock = document->findBlock(now.position());
    EXPECT_EQ(caretBlock.blockNumber(), caretLine);
    EXPECT_EQ(now.position() - caretBlock.position(), 3);
    EXPECT_EQ(now.anchor() - caretBlock.position(), 1);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolledDown);
    EXPECT_EQ(view->horizontalScrollBar()->value(), scrolledAcross);

    // The lines in sight coloured as on a page that shows the text afresh.
    view->viewport()->repaint();
    CodeView fresh;
    fresh.SetColourOnDemand(true);
    fresh.SetHighlighter(view->GetHighlighter());
    fresh.setPlainText(after);
    const int first = view->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int last = view->cursorForPosition(QPoint(0, view->viewport()->height() - 1)).blockNumber();
    ASSERT_GT(last, first);
    fresh.Adapter()->ColourLines(first, last);
    for (int line = first; line <= last; ++line) {
        const QList<QTextLayout::FormatRange> shown = document->findBlockByNumber(line).layout()->formats();
        const QList<QTextLayout::FormatRange> expected = fresh.document()->findBlockByNumber(line).layout()->formats();
        ASSERT_EQ(shown.size(), expected.size()) << "line " << line;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].start, expected[i].start) << "line " << line;
            EXPECT_EQ(shown[i].length, expected[i].length) << "line " << line;
            EXPECT_EQ(shown[i].format, expected[i].format) << "line " << line;
        }
    }
}

} // namespace
