// A line typed in the User Code panel under the generated includes, where every Generate Code
// writes the file anew, is kept: Ctrl+F9 moves it into the user-code block and says so, the panel
// shows it there, and the file on disk holds it once. A screenshot of the window after the run is
// left beside the test program.
#include "DemoWindowTest.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "editor/CodeView.h"
#include "model/NameHelpers.h"
#include "platform/TextFile.h"
#include "shell/CodePanels.h"

#include <QTextBlock>

using namespace pw;

class OutsideLinesWindow : public test::DemoWindowTest {
protected:
    CodeView* Editor() const { return window->codePanels().SrcEditorView(); }
    QString EventsFile() const { return window->project().EventsFileName(window->project().ProjectFileName()); }
    // Ctrl+F9, every message answered OK and "see your code?" No; the messages shown.
    QList<FakeDialogs::Shown> GenerateCode()
    {
        dialogs.fake.clear();
        dialogs.fake.answers = {mrOk, mrOk, mrOk, mrNo};
        ShowActive();
        QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();
        return dialogs.fake.shown;
    }
};

namespace {

QStringList UserCodeBlock(const QStringList& lines)
{
    QStringList block;
    CopyLinesBetween(lines, UserCodeStartMarker(LanguageC), UserCodeEndMarker(LanguageC), block);
    return block;
}

} // namespace

TEST_F(OutsideLinesWindow, ADefineTypedUnderTheIncludesIsMovedIntoTheBlockAndNamed)
{
    const QString typed = QStringLiteral("#define LIMIT 40");
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);

    // The caret to the end of the last include, a new line, the define typed.
    ShowActive();
    ClickDockTab(QStringLiteral("User Code"));
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Home, Qt::ControlModifier);
    while (Editor()->textCursor().block().next().text().startsWith(QLatin1String("#include")))
        QTest::keyClick(Editor(), Qt::Key_Down);
    QTest::keyClick(Editor(), Qt::Key_End);
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), typed);
    QApplication::processEvents();
    ASSERT_TRUE(Editor()->toPlainText().contains(typed));
    ASSERT_FALSE(UserCodeBlock(Editor()->toPlainText().split(u'\n')).contains(typed));

    const QList<FakeDialogs::Shown> shown = GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    QStringList texts;
    for (const FakeDialogs::Shown& s : shown)
        texts << s.instruction + u' ' + s.content;
    EXPECT_TRUE(texts
                    .filter(QStringLiteral("1 line of Demo_events_code.c stood outside the parts Generate Code "
                                           "keeps: it was moved into its \"User code\" block"))
                    .size() == 1)
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(UserCodeBlock(Editor()->toPlainText().split(u'\n')).contains(typed))
        << Editor()->toPlainText().toStdString();
    const QStringList onDisk = ReadTextLines(EventsFile());
    EXPECT_EQ(onDisk.count(typed), 1) << onDisk.join(u'\n').toStdString();
    EXPECT_TRUE(UserCodeBlock(onDisk).contains(typed));
    EXPECT_EQ(Editor()->toPlainText(), onDisk.join(u'\n')) << "the panel shows the file";

    const QString picture = QStringLiteral(PW_TEST_BINARY_DIR "/outside_lines_moved.png");
    EXPECT_TRUE(window->grab().save(picture));
}
