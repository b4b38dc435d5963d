/*
 * Tests the save-board dialog: a name edit that undoes invalid keystrokes, and an OK button that
 * is enabled only for a usable name and relabelled Overwrite for a listed board. It also checks
 * the results of OK, Overwrite, Enter, Escape and Cancel. A fixture shows a dialog built from a
 * board list and finds the edit and button by object name; helpers from the support header type,
 * retype and press keys. The last tests run the dialog modally through RunSaveBoardDialog and
 * compare screenshots.
 */
#include "dialogs/SaveBoardDialog.h"

#include "PixelChecks.h"
#include "dialogs/DialogTestSupport.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pw;
using namespace pw::test;

namespace {

class SaveBoardDialogTest : public ::testing::Test {
protected:
    // The pointers stay null if an object name is not found, which the first test checks for the
    // edit.
    SaveBoardDialogTest()
    {
        dialog.show();
        name = dialog.findChild<QLineEdit*>(QStringLiteral("BoardNameAdvEdit"));
        ok = dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"));
    }

    // "Custom" is in the list but is refused as a name; the other entries are existing boards that
    // turn OK into Overwrite.
    SaveBoardDialog dialog{QStringList{"Custom", "lumenpad_for_ATmega", "Tessel_Wren8051"}};
    QLineEdit* name = nullptr;
    QPushButton* ok = nullptr;
};

TEST_F(SaveBoardDialogTest, StartsEmptyWithOkDisabled)
{
    EXPECT_EQ(dialog.windowTitle(), "Save Board As");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->placeholderText(), "Enter Board Name");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->text(), "OK");
}

// Each keystroke is checked as it comes: one that would make the name invalid is undone at once,
// the caret staying at the end of the name kept.
TEST_F(SaveBoardDialogTest, InvalidKeystrokesAreUndone)
{
    // Text is typed one character at a time, and each rejected character is undone: "ab-c.d" loses
    // "-" and "." and becomes "abcd", while "1" alone leaves nothing because a name cannot start
    // with a digit.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1", ""},                                                   // a digit cannot start a name
        {" ", ""},          {"_a1", "_a1"}, {"My Board", "MyBoard"}, // the blank is undone, the rest kept
        {"ab-c.d", "abcd"}, {"x9", "x9"},
    };
    for (const auto& c : cases) {
        retype(name, QString());
        typeText(name, QString::fromLatin1(c.typed));
        EXPECT_EQ(name->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(name->cursorPosition(), name->text().size()) << c.typed;
        // None of these names is Custom or a listed board, so OK depends only on whether the name
        // is empty.
        EXPECT_EQ(ok->isEnabled(), !name->text().isEmpty()) << c.typed;
    }

    // A paste that makes the name invalid is undone as a whole.
    retype(name, QStringLiteral("Board"));
    name->insert(QStringLiteral(" 2"));
    // insert() does not emit textEdited, so the signal is raised by hand to run the check the
    // dialog makes on user edits.
    emit name->textEdited(name->text());
    EXPECT_EQ(name->text(), "Board");
}

TEST_F(SaveBoardDialogTest, CustomDisablesOkAndAListedBoardTurnsItIntoOverwrite)
{
    // Names are matched without regard to case: "custom" is refused and "lumenpad_for_atmega"
    // matches the listed "lumenpad_for_ATmega". A longer or shorter form of a name counts as a new
    // board.
    const struct {
        const char* typed;
        bool enabled;
        const char* caption;
    } cases[] = {
        {"Custom", false, "OK"},
        {"custom", false, "OK"},
        {"Customs", true, "OK"},
        {"lumenpad_for_atmega", true, "Overwrite"},
        {"Tessel_Wren8051", true, "Overwrite"},
        {"Tessel_Wren", true, "OK"},
    };
    for (const auto& c : cases) {
        retype(name, QString::fromLatin1(c.typed));
        EXPECT_EQ(ok->isEnabled(), c.enabled) << c.typed;
        if (c.enabled) {
            EXPECT_EQ(ok->text(), QString::fromLatin1(c.caption)) << c.typed;
        }
    }
}

TEST_F(SaveBoardDialogTest, ResultsOfOkOverwriteAndCancel)
{
    typeText(name, QStringLiteral("NewBoard"));
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    // A plain OK gives result 1; Overwrite gives a different code, checked below.
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.BoardName(), "NewBoard");

    dialog.show();
    retype(name, QStringLiteral("Tessel_Wren8051"));
    pressKey(name, Qt::Key_Return); // Enter acts as the button
    EXPECT_EQ(dialog.result(), 10);

    dialog.show();
    // Escape from the edit closes the dialog with the same result as the Cancel button.
    pressKey(name, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrCancel);

    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    EXPECT_EQ(dialog.result(), mrCancel);
}

TEST_F(SaveBoardDialogTest, EnterDoesNothingWhileOkIsDisabled)
{
    // "Custom" leaves OK disabled, so Return must not accept the dialog.
    typeText(name, QStringLiteral("Custom"));
    pressKey(name, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(SaveBoardDialog, RunOffersTheNameAndReturnsTheOneTyped)
{
    // The starting name is listed, so the button first reads Overwrite; appending "2" makes a new
    // name, so the click is a plain OK.
    whenModal<SaveBoardDialog>([](SaveBoardDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("BoardNameAdvEdit"));
        EXPECT_EQ(edit->text(), "Mine");
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("OkBtn"))->text(), "Overwrite");
        typeText(edit, QStringLiteral("2"));
        dialog->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    });
    QString board = QStringLiteral("Mine");
    // board works both ways: it is offered as the starting name and is replaced with the name
    // typed.
    EXPECT_EQ(RunSaveBoardDialog(nullptr, {"Custom", "Mine"}, board), 1);
    EXPECT_EQ(board, "Mine2");
}

TEST(SaveBoardDialog, Screenshot)
{
    SaveBoardDialog dialog(QStringList{"Custom", "Board1"});
    dialog.show();
    QApplication::processEvents();
    const Shot before(&dialog);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("BoardNameAdvEdit"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"));
    typeText(edit, QStringLiteral("Board1"));
    QApplication::processEvents();
    const Shot after(&dialog);
    ASSERT_TRUE(after.Save(QStringLiteral("save_board.png")));
    // The typed name shows in the edit, and the enabled button now reads "Overwrite".
    EXPECT_TRUE(Differs(before.image, after.image, after.Region(edit), 20));
    EXPECT_TRUE(Differs(before.image, after.image, after.Region(ok), 20));
    EXPECT_TRUE(Shows(after.image, after.Region(edit), edit->palette().color(QPalette::Text), 0.0, 40));
}

} // namespace
