/*
 * Widget tests of the new-project dialog. Each test starts from a fixture that points the data
 * folders at the dialog fixtures and routes message boxes to a recording fake. The fixture also
 * counts calls of the form's zoom hook. Tests type into the name edit and press OK or Return, then
 * check which messages the fake recorded, the dialog's result and visibility, and the file name it
 * settles on. Answers queued in the fake decide each question the dialog asks.
 */
#include "dialogs/NewProjectDialog.h"

#include "PixelChecks.h"
#include "dialogs/DialogTestSupport.h"
#include "platform/FakeDialogs.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace pw;
using namespace pw::test;

namespace {

// The members are built before the constructor body runs, so the folders and fake dialogs already
// exist when the dialog is made. They are destroyed in reverse order, so the dialog goes first and
// the fake and temporary folders outlive it.
class NewProjectDialogTest : public ::testing::Test {
protected:
    NewProjectDialogTest()
    {
        dialog = std::make_unique<NewProjectDialog>();
        // The zoom hook is replaced before the dialog is shown, so every call lands in the
        // counter. The tests expect one call per accepted dialog and none when the overwrite
        // question is answered No.
        dialog->form().ZoomCurrentScreenTo100 = [this] { ++zoomed; };
        dialog->show();
        // Both widgets are found by object name, so renaming them in the dialog breaks every test
        // here.
        name = dialog->findChild<QLineEdit*>(QStringLiteral("FileNameEdit"));
        ok = dialog->findChild<QPushButton*>(QStringLiteral("Ok_Btn"));
    }
    // Native separators are used because FileName() and the edit's text are compared against this
    // path joined with QDir::separator().
    QString projects() const { return QDir::toNativeSeparators(UserDir() + QStringLiteral("/Projects")); }

    DataFolders folders;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<NewProjectDialog> dialog;
    QLineEdit* name = nullptr;
    QPushButton* ok = nullptr;
    int zoomed = 0;
};

TEST_F(NewProjectDialogTest, OkFollowsTheName)
{
    EXPECT_EQ(dialog->windowTitle(), "New Project");
    EXPECT_EQ(name->placeholderText(), "Click button to choose project file folder and name");
    EXPECT_EQ(dialog->focusWidget(), name);
    EXPECT_FALSE(ok->isEnabled());
    // "Custom" on its own still leaves OK disabled, and appending "1" enables it, so the check is
    // more than a non-empty test.
    typeText(name, QStringLiteral("Custom"));
    EXPECT_FALSE(ok->isEnabled());
    typeText(name, QStringLiteral("1"));
    EXPECT_TRUE(ok->isEnabled());
    retype(name, QString());
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(NewProjectDialogTest, EnterWithoutANameSaysSoAndStaysOpen)
{
    // Return on an empty name brings up exactly one message box and leaves the dialog open.
    pressKey(name, Qt::Key_Return);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Project file not selected");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(NewProjectDialogTest, ABareNameGoesIntoTheProjectsFolderWithTheExtension)
{
    EXPECT_EQ(QDir::toNativeSeparators(dialog->InitialFolder()), projects());
    typeText(name, QStringLiteral("Demo"));
    ok->click();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
    // A bare "Demo" becomes the full native path in the Projects folder with ".pnwrt" appended,
    // and the edit is rewritten to show that path.
    EXPECT_EQ(dialog->FileName(), projects() + QDir::separator() + QStringLiteral("Demo.pnwrt"));
    EXPECT_EQ(name->text(), dialog->FileName());
    EXPECT_EQ(zoomed, 1);
}

TEST_F(NewProjectDialogTest, AnExistingProjectIsOverwrittenOnlyAfterYes)
{
    // An empty file with the same name is enough to make OK ask before overwriting.
    QFile existing(UserDir() + QStringLiteral("/Projects/Old.pnwrt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString path = projects() + QDir::separator() + QStringLiteral("Old.pnwrt");

    typeText(name, QStringLiteral("Old"));
    dialogs.fake.answers = {mrNo};
    ok->click();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Project " + path + " already exists. Do you want to overwrite it?");
    // Answering No still closes the dialog, but with mrCancel and without calling the zoom hook;
    // the dialog is then shown again for the Yes case.
    EXPECT_EQ(dialog->result(), mrCancel);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(zoomed, 0);

    dialog->show();
    dialogs.fake.answers = {mrYes};
    ok->click();
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(zoomed, 1);
}

// Return accepts as OK does, once, from the name and from the focused OK button.
TEST_F(NewProjectDialogTest, ReturnAcceptsOnceFromTheNameAndFromOk)
{
    QFile existing(UserDir() + QStringLiteral("/Projects/Old.pnwrt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Each pass reshows the dialog and clears the fake, so exactly one recorded question means
    // Return went through the accept path only once.
    for (QWidget* focused : std::initializer_list<QWidget*>{name, ok}) {
        dialog->show();
        retype(name, QStringLiteral("Old"));
        dialogs.fake.clear();
        dialogs.fake.answers = {mrYes};
        focused->setFocus();
        pressKey(focused, Qt::Key_Return);
        EXPECT_EQ(dialogs.fake.shown.size(), 1) << focused->objectName().toStdString();
        EXPECT_FALSE(dialog->isVisible()) << focused->objectName().toStdString();
        EXPECT_EQ(dialog->result(), 1) << focused->objectName().toStdString();
    }
}

TEST_F(NewProjectDialogTest, AMissingFolderIsReportedAndTheDialogStaysOpen)
{
    // The extension is typed in upper case; the expected edit text shows it rewritten to ".pnwrt"
    // even though the folder check fails.
    const QString missing = QDir::toNativeSeparators(folders.user() + QStringLiteral("/nowhere"));
    typeText(name, missing + QDir::separator() + QStringLiteral("Demo.PNWRT"));
    ok->click();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Directory \"" + missing + "\" does not exist.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(name->text(), missing + QDir::separator() + QStringLiteral("Demo.pnwrt"));

    pressKey(name, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrCancel);
}

TEST_F(NewProjectDialogTest, Screenshot)
{
    // Pending layout and paint events are run first so that each grab shows the dialog as it is
    // currently drawn.
    QApplication::processEvents();
    const Shot before(dialog.get());
    typeText(name, QStringLiteral("Demo"));
    QApplication::processEvents();
    const Shot after(dialog.get());
    ASSERT_TRUE(after.Save(QStringLiteral("new_project.png")));
    // The typed name replaces the grey hint in the edit, and OK is drawn enabled.
    EXPECT_TRUE(Differs(before.image, after.image, after.Region(name), 20));
    EXPECT_TRUE(Shows(after.image, after.Region(name), name->palette().color(QPalette::Text), 0.0, 40));
    // Before, the edit holds the caret (it has the focus) beside the hint, but no text.
    const QColor text = name->palette().color(QPalette::Text);
    // One edit height of text-coloured pixels allows for the caret, while more than twice that
    // after typing means glyphs were drawn.
    EXPECT_LE(CountNear(before.image, before.Region(name), text, 40), name->height());
    EXPECT_GT(CountNear(after.image, after.Region(name), text, 40), 2 * name->height());
    EXPECT_TRUE(Differs(before.image, after.image, after.Region(ok), 20));
}

} // namespace
