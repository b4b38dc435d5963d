// A line the user types in a code box of the shipped example outlives a change of language, a save
// (Ctrl+S, or Save Project As into another folder) and a restart of the program, driven through
// the main window offscreen: in Basic the box shows it as a comment inside the routine, and back in
// C in a window that opened the project afresh the box shows it as typed and the generated driver
// holds it in the routine.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "model/ProjectServices.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class CodeBoxLanguageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString from = QStringLiteral(PW_DATA_DIR "/Examples/Thermostat");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target =
                folders.work.filePath(QStringLiteral("Thermostat/") + QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(file, target));
        }
        projectFile = folders.work.filePath(QStringLiteral("Thermostat/Thermostat.pnwrt"));
    }
    void TearDown() override { window.reset(); }

    // A window of the program, started with the project, shown and active.
    void Start()
    {
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow({projectFile});
        ASSERT_EQ(window->project().ProjectFileName(), projectFile);
        ShowActive();
    }
    // The window shown and active, as the user has it in front of them.
    void ShowActive() const
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    // The window closed as the user closes it, the project saved.
    void Quit()
    {
        ASSERT_FALSE(window->project().IsModified());
        window->close();
        QApplication::processEvents();
        window.reset();
    }

    QAction* Action(const char* name) const { return window->windowActions().Action(QLatin1String(name)); }

    // Project Settings; while its dialog is open, action works on it, then OK closes it.
    void RunSettings(const std::function<void(OptionsDialog*)>& action)
    {
        bool seen = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            seen = true;
            action(dialog);
            dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        window->windowActions().UpdateActions();
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(seen);
        QApplication::processEvents();
    }
    // The device set-up box on the General page, the advanced pages open.
    static QPlainTextEdit* InitMcuBox(OptionsDialog* dialog)
    {
        if (!dialog->pages()->isVisible())
            dialog->findChild<QToolButton*>(QStringLiteral("AdvSettingsBTN"))->click();
        for (int i = 0; i < dialog->pages()->count(); ++i)
            if (dialog->pages()->tabText(i) == QLatin1String("General"))
                dialog->pages()->setCurrentIndex(i);
        return dialog->findChild<QPlainTextEdit*>(QStringLiteral("InitMCU_Memo"));
    }
    static QStringList Lines(QPlainTextEdit* box) { return box->toPlainText().split(u'\n'); }
    void PickCompiler(OptionsDialog* dialog, const QString& compiler)
    {
        ASSERT_TRUE(test::pick(dialog->findChild<QComboBox*>(QStringLiteral("CompilerCB")), compiler));
    }

    test::ShellTestFolder folders;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString projectFile;
};

const QString kTyped = QStringLiteral("  OSCCAL = 0x42;");

TEST_F(CodeBoxLanguageWindowTest, ALineTypedInInitMcuComesBackInCAfterBasicAndARestart)
{
    const struct {
        const char* name;
        bool saveAs;
    } saves[] = {{"Ctrl+S", false}, {"Save Project As into another folder", true}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        if (save.saveAs) {
            projectFile = folders.CopyOfThermostat(QStringLiteral("SavedAs"));
            ASSERT_FALSE(projectFile.isEmpty());
        }
        Start();
        QStringList typed;
        RunSettings([&](OptionsDialog* dialog) {
            QPlainTextEdit* box = InitMcuBox(dialog);
            // The line typed at the end of the routine's last statement.
            box->setFocus();
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Up);
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, kTyped);
            typed = Lines(box);
            ASSERT_EQ(typed.value(typed.size() - 2), kTyped);
            // The board counts as changed: not saved as a board definition, kept in the project.
            dialogs.fake.clear();
            dialogs.fake.answers = {mrNo};
        });
        ASSERT_EQ(window->project().target().McuInitCode, typed);

        QStringList inBasic;
        RunSettings([&](OptionsDialog* dialog) {
            PickCompiler(dialog, QStringLiteral("quillBasic PRO for AVR"));
            inBasic = Lines(InitMcuBox(dialog));
            const test::Shot shot(dialog);
            EXPECT_TRUE(shot.Save(QStringLiteral("code_box_carried_lines.png")));
        });
        ASSERT_EQ(window->project().target().Language, LanguageBasic);
        // The board's Basic routine, with the C line inside it as a comment.
        ASSERT_GE(inBasic.size(), 3);
        EXPECT_EQ(inBasic.first(), QStringLiteral("sub procedure Init_MCU()"));
        EXPECT_EQ(inBasic.last(), QStringLiteral("end sub"));
        EXPECT_TRUE(inBasic.contains(QStringLiteral("  '|") + kTyped));

        dialogs.fake.clear();
        dialogs.fake.answers = {mrNo, mrNo};
        ShowActive();
        test::ScriptedFileDialogs fileDialogs;
        if (save.saveAs) {
            // Saved under another name in a folder of its own: the copy is the project from now on.
            projectFile = folders.work.filePath(QStringLiteral("Copy/Copy.pnwrt"));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(projectFile).absolutePath()));
            fileDialogs.answers = {projectFile};
            window->project().SetFileDialogs(&fileDialogs);
            window->windowActions().UpdateActions();
            Action("actSaveProjectAs")->trigger();
            window->project().SetFileDialogs(nullptr);
            ASSERT_EQ(window->project().ProjectFileName(), projectFile);
        } else {
            QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_TRUE(ReadTextLines(projectFile).contains(QStringLiteral("  '|") + kTyped));
        Quit();

        Start();
        QStringList backInC;
        RunSettings([&](OptionsDialog* dialog) {
            PickCompiler(dialog, QStringLiteral("quillC PRO for AVR"));
            backInC = Lines(InitMcuBox(dialog));
        });
        EXPECT_EQ(backInC, typed);
        EXPECT_EQ(window->project().target().McuInitCode, typed);

        dialogs.fake.clear();
        dialogs.fake.answers = {mrNo, mrNo};
        ShowActive();
        QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_FALSE(dialogs.fake.shown.isEmpty());
        EXPECT_EQ(dialogs.fake.shown.last().content,
                  QStringLiteral("Your code has been successfully generated. Would you like to see your code?"));
        const QFileInfo saved(projectFile);
        const QStringList driver = ReadTextLines(saved.absolutePath() + u'/' + saved.completeBaseName() +
                                                 QStringLiteral("_Code/quillC PRO for AVR/") +
                                                 saved.completeBaseName() + QStringLiteral("_driver.c"));
        const qsizetype routine = driver.indexOf(typed.first());
        ASSERT_GE(routine, 0);
        EXPECT_EQ(driver.mid(routine, typed.size()), typed);
        EXPECT_TRUE(ReadTextLines(projectFile).contains(kTyped));
        window.reset();
    }
}

} // namespace
