// The modified flag tells the truth: on the shipped Thermostat example every kind of edit marks the
// project modified (Save lights up and closing asks), and what changes nothing leaves it as its
// file (Cancel in Project Settings after any choice, switching screens, selecting, a save,
// Generate Code's save): Save stays grey and closing asks nothing. Once idle, no timer of the window
// repeats but the one that looks for outside changes of the events-code file. Each table runs with
// "Generate code on save" set and cleared.
#include "DemoWindowTest.h"
#include "SavedBytes.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/LayerSelector.h"
#include "designer/PropertyGrid.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "editor/CodeView.h"
#include "platform/FakeDialogs.h"
#include "shell/CodePanels.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class ModifiedFlagTest : public test::DemoWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    // The shipped example in place of the demo project.
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
        const QString from = QStringLiteral(PW_DATA_DIR "/Examples/Thermostat");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = work.filePath(QStringLiteral("Thermostat/") + QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(file, target));
        }
        project = work.filePath(QStringLiteral("Thermostat/Thermostat.pnwrt"));
        test::RegisterStartUpFonts();
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow({project});
        ASSERT_EQ(window->project().ProjectFileName(), project);
        // The shipped file in this program's own writing, so that the bytes a save would write
        // can be compared with it.
        window->project().files().SaveProject(project, false, false);
        // Every table runs with "Generate code on save" set and cleared.
        window->settings().GenerateCodeOnSave = GetParam();
        window->ActivateDisplayPanel();
        ShowActive();
    }

    Project& Opened() const { return window->project(); }
    DiagramView* Surface() const { return window->Designer()->view(); }
    PropertyGrid* Grid() const { return window->Inspector()->ObjInspector(); }
    void TypeIntoRow(const QString& caption, const QString& text) const { TypeInto(Grid(), caption, text); }

    // Project Settings opened from its command; while the dialog is up, act does its clicks.
    void InProjectSettings(const std::function<void(OptionsDialog&)>& act) const
    {
        bool shown = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            shown = true;
            act(*dialog);
        });
        ASSERT_TRUE(Action("actProjectSettings")->isEnabled());
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(shown);
        // The window is in front again, as when the dialog closes in front of the user.
        ShowActive();
    }
    // Saved from Save's key: the project is as its file again.
    void SaveWithKey()
    {
        dialogs.fake.clear();
        Press(Qt::Key_S);
        ASSERT_FALSE(Opened().IsModified());
    }
    // What the user sees of an unmodified project: Save grey, and Close Project would ask nothing
    // (checked without closing: the question is the one thing closing would show first).
    // The files on disk hold what a save would write: nothing changed behind the flag.
    void ExpectUnmodified(const std::string& after) const
    {
        EXPECT_FALSE(Opened().IsModified()) << after;
        EXPECT_FALSE(Action("actSaveProject")->isEnabled()) << after;
        EXPECT_EQ(test::DifferencesFromDisk(Opened()).toStdString(), "") << after;
    }
    // A choice in Project Settings, then Cancel: the project's target, and the language its next
    // generation takes the events code from, are as they were.
    void CancelAfterChoice(const char* comboName, const QString& choice, const std::string& what)
    {
        const TargetConfig before = Opened().target();
        const quint8 previousLanguage = Opened().PreviousLanguage();
        InProjectSettings([&](OptionsDialog& dialog) {
            auto* combo = dialog.findChild<QComboBox*>(QLatin1String(comboName));
            ASSERT_NE(combo, nullptr) << comboName;
            EXPECT_TRUE(test::pick(combo, choice)) << what;
            dialogs.fake.answers = {mrNo, mrNo, mrNo};
            dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        });
        EXPECT_EQ(Opened().target(), before) << what;
        EXPECT_EQ(Opened().PreviousLanguage(), previousLanguage) << what;
    }
    void ExpectModified(const std::string& after)
    {
        EXPECT_TRUE(Opened().IsModified()) << after;
        EXPECT_TRUE(Action("actSaveProject")->isEnabled()) << after;
        // Close Project asks; Cancel keeps the project open and still modified.
        dialogs.fake.clear();
        dialogs.fake.answers = {mrCancel};
        Action("actCloseProject")->trigger();
        ASSERT_EQ(dialogs.fake.shown.size(), 1) << after;
        EXPECT_EQ(dialogs.fake.shown[0].content,
                  QStringLiteral("Do you want to save changes made to Thermostat before close?"))
            << after;
        EXPECT_TRUE(Opened().IsProjectOpen()) << after;
        EXPECT_TRUE(Action("actSaveProject")->isEnabled()) << after;
        dialogs.fake.clear();
    }
    // The window's timers that keep repeating while it is idle.
    QStringList RepeatingTimers() const
    {
        QStringList running;
        for (QTimer* timer : window->findChildren<QTimer*>())
            if (timer->isActive() && !timer->isSingleShot())
                running << timer->objectName();
        return running;
    }
};

// What changes nothing, one after the other: Cancel after each kind of choice in Project Settings
// (the board of the issue among them), switching screens, selecting, a save and Generate Code's
// save. Then closing asks nothing.
TEST_P(ModifiedFlagTest, WhatChangesNothingLeavesTheProjectUnmodified)
{
    ExpectUnmodified("opening the file the program saved");
    const TargetConfig opened = Opened().target();

    const struct {
        const char* combo;
        const char* choice;
    } choices[] = {
        {"BoardCB", "Brightslab240x128_hw_rev_1.50"},
        {"BoardCB", "Custom"},
        {"CompilerCB", "quillC PRO for PIC"},
        {"ControllerCB", "T6963C"},
    };
    for (const auto& c : choices) {
        const std::string what = std::string("Cancel after a choice in ") + c.combo;
        InProjectSettings([&](OptionsDialog& dialog) {
            auto* combo = dialog.findChild<QComboBox*>(QLatin1String(c.combo));
            ASSERT_NE(combo, nullptr) << c.combo;
            // A choice the board offers no longer is made on the Custom board.
            if (!c.choice || combo->findText(QLatin1String(c.choice)) < 0)
                test::pick(dialog.findChild<QComboBox*>(QStringLiteral("BoardCB")), QStringLiteral("Custom"));
            const QString choice = c.choice ? QLatin1String(c.choice) : combo->itemText(combo->currentIndex() == 0);
            EXPECT_TRUE(test::pick(combo, choice)) << what;
            EXPECT_EQ(Opened().target(), opened) << what;
            dialogs.fake.answers = {mrNo, mrNo, mrNo};
            dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        });
        EXPECT_EQ(Opened().target(), opened) << what;
        ExpectUnmodified(what);
    }

    QTabBar* screens = window->Designer()->screenTabs();
    ASSERT_EQ(screens->count(), 2);
    QTest::mouseClick(screens, Qt::LeftButton, {}, screens->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(Opened().CurrentScreen(), Opened().Screens()[1].get());
    ExpectUnmodified("switching screens");
    ClickObject(QStringLiteral("EcoRadio"));
    ASSERT_EQ(diagram().SelectedCount(), 1);
    ExpectUnmodified("selecting an object");

    // An edit saved from Save's key, then one saved by Generate Code.
    const auto moveRight = [&] {
        const double left = static_cast<Block*>(diagram().FindControl(QStringLiteral("EcoRadio")))->Left();
        TypeIntoRow(QStringLiteral("Left"), QString::number(qRound(left) + 2));
    };
    moveRight();
    ASSERT_TRUE(Opened().IsModified());
    SaveWithKey();
    ExpectUnmodified("a save");
    moveRight();
    ASSERT_TRUE(Opened().IsModified());
    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk, mrNo};
    Action("actGenerateCode")->trigger();
    QApplication::processEvents();
    ExpectUnmodified("Generate Code's save");

    EXPECT_EQ(RepeatingTimers(), QStringList{QStringLiteral("ExternalChangeTimer")});
    dialogs.fake.clear();
    Action("actCloseProject")->trigger();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_FALSE(Opened().IsProjectOpen());
}

// Every place that edits marks the project modified; each edit is saved before the next one.
TEST_P(ModifiedFlagTest, EveryEditMarksTheProjectModified)
{
    const auto leftOf = [&](const char* name) {
        return static_cast<Block*>(diagram().FindControl(QLatin1String(name)))->Left();
    };
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"an object moved with the design surface's keys",
         [&] {
             ClickObject(QStringLiteral("ModeButton"));
             const double before = leftOf("ModeButton");
             Press(Qt::Key_Right);
             EXPECT_NE(leftOf("ModeButton"), before);
         }},
        {"Undo", [&] { Action("actUndo")->trigger(); }},
        {"Redo", [&] { Action("actRedo")->trigger(); }},
        {"Copy and Paste",
         [&] {
             ClickObject(QStringLiteral("ModeButton"));
             Press(Qt::Key_C);
             Press(Qt::Key_V);
         }},
        {"Delete Selected",
         [&] {
             dialogs.fake.answers = {mrYes};
             Action("actDeleteSelected")->trigger();
         }},
        {"Bring to Front",
         [&] {
             ClickObject(QStringLiteral("TargetLabel"));
             Action("actBringToFront")->trigger();
         }},
        {"a value committed in the inspector", [&] { TypeIntoRow(QStringLiteral("Top"), QStringLiteral("30")); }},
        // The name of the other screen's object, in other letters: the object keeps its name.
        {"a rename refused in the inspector",
         [&] {
             ClickObject(QStringLiteral("ModeButton"));
             TypeIntoRow(QStringLiteral("Name"), QStringLiteral("ecoradio"));
             EXPECT_NE(diagram().FindControl(QStringLiteral("ModeButton")), nullptr);
         }},
        {"a layer added", [&] { window->LayerPanel()->Action(QStringLiteral("actAddLayer"))->trigger(); }},
        {"a new screen", [&] { Action("actNewScreen")->trigger(); }},
        {"OK in Project Settings",
         [&] {
             InProjectSettings([&](OptionsDialog& dialog) {
                 dialogs.fake.answers = {mrNo, mrNo, mrNo};
                 dialog.findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
             });
         }},
        {"a line typed in the user code",
         [&] {
             QPlainTextEdit* code = window->codePanels().SrcEditorView();
             ClickDockTab(QStringLiteral("User Code"));
             code->setFocus();
             code->moveCursor(QTextCursor::End);
             QTest::keyClick(code, Qt::Key_Return);
             QTest::keyClicks(code, QStringLiteral("// noted"));
         }},
    };
    for (const auto& e : edits) {
        SaveWithKey();
        ExpectUnmodified(std::string("the save before ") + e.what);
        ClickDockTab(QStringLiteral("Display"));
        e.edit();
        QApplication::processEvents();
        ExpectModified(e.what);
    }
    // The user code typed above went into its file with the save.
    SaveWithKey();
    ExpectUnmodified("the last save");
}

// A compiler of another language chosen and cancelled leaves the project as its file, whichever
// way the language came: C to Pascal, Basic to C, and a board whose first compiler is C chosen in a
// Basic project. The next generation takes the events code from the language the project had, not
// from one only looked at.
TEST_P(ModifiedFlagTest, CancelAfterAnotherLanguageLeavesTheProjectUnmodified)
{
    ASSERT_EQ(Opened().target().Language, LanguageC);
    CancelAfterChoice("CompilerCB", QStringLiteral("quillPascal PRO for AVR"), "Cancel after C to Pascal");
    ExpectUnmodified("Cancel after C to Pascal");

    // The project made Basic with OK and saved.
    InProjectSettings([&](OptionsDialog& dialog) {
        EXPECT_TRUE(test::pick(dialog.findChild<QComboBox*>(QStringLiteral("CompilerCB")),
                               QStringLiteral("quillBasic PRO for AVR")));
        dialogs.fake.answers = {mrNo, mrNo, mrNo};
        dialog.findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
    });
    ASSERT_EQ(Opened().target().Language, LanguageBasic);
    ExpectModified("OK after C to Basic");
    // Generate Code's save writes the events code of the new language.
    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk, mrNo};
    Action("actGenerateCode")->trigger();
    QApplication::processEvents();
    ExpectUnmodified("Generate Code's save in Basic");

    CancelAfterChoice("CompilerCB", QStringLiteral("quillC PRO for AVR"), "Cancel after Basic to C");
    ExpectUnmodified("Cancel after Basic to C");
    CancelAfterChoice("BoardCB", QStringLiteral("Brightslab240x128"), "Cancel after a board of C");
    ExpectUnmodified("Cancel after a board of C");

    dialogs.fake.clear();
    Action("actCloseProject")->trigger();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << dialogs.fake.shown.value(0).content.toStdString();
    EXPECT_FALSE(Opened().IsProjectOpen());
}

// An event routine named in the inspector writes its skeleton into the user code; one save with
// Save's key after the Display's tab was clicked writes both, and the project is as its files: Save
// stays grey and Alt+X, pressed where the keys are, closes without a question.
TEST_P(ModifiedFlagTest, ARoutineNamedInTheInspectorIsSavedWholeByOneSave)
{
    QTabBar* screens = window->Designer()->screenTabs();
    QTest::mouseClick(screens, Qt::LeftButton, {}, screens->tabRect(1).center());
    QApplication::processEvents();
    ClickObject(QStringLiteral("EcoRadio"));
    TypeIntoRow(QStringLiteral("OnClick"), QStringLiteral("EcoChosen"));
    ASSERT_TRUE(window->codePanels().SrcEditorView()->toPlainText().contains(QStringLiteral("EcoChosen")));
    ExpectModified("an OnClick routine named");
    ClickDockTab(QStringLiteral("Display"));
    SaveWithKey();
    ExpectUnmodified("Save's key");
    EXPECT_TRUE(test::ReadBytes(Opened().EventsFileName(project)).contains("EcoChosen"));
    EXPECT_TRUE(test::ReadBytes(project).contains("EcoChosen"));
    dialogs.fake.clear();
    // A question would be cancelled, so the window stays to show what the keys changed.
    dialogs.fake.answers = {mrCancel};
    Press(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << dialogs.fake.shown.value(0).content.toStdString();
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(GenerateCodeOnSave, ModifiedFlagTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& option) {
                             return option.param ? std::string("Set") : std::string("Cleared");
                         });

} // namespace
