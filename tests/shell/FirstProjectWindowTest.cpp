// A newcomer's first project in the main window, offscreen: New Project on the Custom board with
// the touch panel's fields left as the settings give them. Generate Code names the fields still to
// fill in and says the program will not build; with the touch panel switched off the program
// builds and runs on the host emulation of the target. A New Project after a project on another
// board, or on the Custom board with a device of the user's, starts from the Custom board's own
// device, and another compiler then asks nothing.
#include "NewProjectSteps.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/NewProjectDialog.h"
#include "dialogs/OptionsDialog.h"
#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"
#include "target/TargetRun.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

QComboBox* Combo(OptionsDialog* options, const char* name)
{
    return options->findChild<QComboBox*>(QLatin1String(name));
}

// Generate Code; returns the dialogs it showed (every message answered OK, the closing question No).
QList<FakeDialogs::Shown> GenerateCode(MainWindow& window, FakeDialogs& fake)
{
    fake.clear();
    fake.answers = {mrOk, mrNo};
    window.windowActions().UpdateActions();
    window.windowActions().Action(QStringLiteral("actGenerateCode"))->trigger();
    return fake.shown;
}

TEST(FirstProject, UnsetTouchPanelFieldsAreNamedAndTheProgramBuildsWithTheTouchPanelOff)
{
    test::ShellTestFolder folder;
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    window.FirstShow({});
    QApplication::processEvents();

    test::NewProject(window, folder.work.filePath(QStringLiteral("Thermostat.pnwrt")), [](OptionsDialog* options) {
        EXPECT_EQ(Combo(options, "BoardCB")->currentText(), kCustomBoard);
        EXPECT_TRUE(test::pick(Combo(options, "CompilerCB"), QStringLiteral("quillC PRO for PIC")));
        EXPECT_TRUE(test::pick(Combo(options, "ControllerCB"), QStringLiteral("KS0108")));
        EXPECT_TRUE(test::pick(Combo(options, "SizeCB"), QStringLiteral("128x64")));
    });

    // The display pins come from the controllers file; the A/D channels and the threshold are
    // left to the user.
    QList<FakeDialogs::Shown> shown = GenerateCode(window, dialogs.fake);
    ASSERT_FALSE(window.generation().GenerationStopped);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].instruction.toStdString(),
              "Some of the board fields are not declared.\r\n\r\n"
              "READ-X: A/D Channel, READ-Y: A/D Channel, ADC Threshold Value.\r\n\r\n"
              "As a result your code might not work properly.\r\n"
              "Check your board connections in Options > Project Settings, Advanced Settings (GLCD and Touch Panel "
              "pages).");
    EXPECT_EQ(shown[1].kind, FakeDialogs::Kind::Confirm);
    EXPECT_EQ(shown[1].instruction, QStringLiteral("Generated code"));
    EXPECT_EQ(shown[1].content.toStdString(),
              "Your code has been generated, but it will not build until these board fields are set in Options > "
              "Project Settings: READ-X: A/D Channel, READ-Y: A/D Channel, ADC Threshold Value. Would you like to "
              "see your code?");

    // Options > Project Settings: the touch panel switched off on its page.
    test::whenModal<OptionsDialog>([](OptionsDialog* options) {
        options->findChild<QCheckBox*>(QStringLiteral("EnableTPCheckBox"))->click();
        options->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
    });
    window.windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
    ASSERT_FALSE(window.project().target().TouchPanel.Enabled);

    shown = GenerateCode(window, dialogs.fake);
    ASSERT_FALSE(window.generation().GenerationStopped);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].content, QStringLiteral("Your code has been successfully generated. Would you like to see your "
                                               "code?"));
    const TargetRunResult run =
        RunTargetProgram(folder.work.filePath(QStringLiteral("Thermostat_Code/quillC PRO for PIC/")));
    EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
}

// After an AVR project on a defined board or on the Custom board with a device of the user's own.
TEST(FirstProject, NewProjectAfterAnAvrProjectStartsFromTheCustomBoardsDevice)
{
    for (const QString& board : {QStringLiteral("lumenpad_for_ATmega"), kCustomBoard}) {
        SCOPED_TRACE(board.toStdString());
        test::ShellTestFolder folder;
        ScopedFakeDialogs dialogs;
        test::WindowUnderTest window;
        window.FirstShow({});
        QApplication::processEvents();
        const ProgramSettings& settings = window.project().settings();
        const QStringList avrDevices = settings.DeviceLists[_arAVR - 1];

        test::NewProject(window, folder.work.filePath(QStringLiteral("Pump.pnwrt")), [&](OptionsDialog* options) {
            EXPECT_TRUE(test::pick(Combo(options, "BoardCB"), board));
            EXPECT_TRUE(test::pick(Combo(options, "CompilerCB"), QStringLiteral("quillC PRO for AVR")));
            if (board == kCustomBoard) {
                EXPECT_TRUE(test::pick(Combo(options, "DeviceCB"), avrDevices.value(2)));
            }
            test::retype(options->findChild<QLineEdit*>(QStringLiteral("deviceClock")), QStringLiteral("16000000"));
        });
        ASSERT_EQ(window.project().target().Clock, QStringLiteral("16000000"));
        ASSERT_NE(window.project().target().Device, avrDevices.value(0)); // not the first of the list
        window.project().MarkSaved();

        const QString picDevice = settings.DeviceLists[_arPIC32 - 1].value(0);
        test::NewProject(window, folder.work.filePath(QStringLiteral("Second.pnwrt")), [&](OptionsDialog* options) {
            EXPECT_EQ(Combo(options, "BoardCB")->currentText(), kCustomBoard);
            EXPECT_EQ(Combo(options, "CompilerCB")->currentText(), QStringLiteral("quillC PRO for AVR"));
            EXPECT_EQ(Combo(options, "DeviceCB")->currentText(), avrDevices.value(0));
            // Nothing was set by the user in this project: another architecture asks nothing.
            dialogs.fake.clear();
            EXPECT_TRUE(test::pick(Combo(options, "CompilerCB"), QStringLiteral("quillC PRO for PIC32")));
            EXPECT_TRUE(dialogs.fake.shown.isEmpty());
            EXPECT_EQ(Combo(options, "DeviceCB")->currentText(), picDevice);
        });
        EXPECT_EQ(window.project().target().Architecture, _arPIC32);
        EXPECT_EQ(window.project().target().Device, picDevice);
        EXPECT_EQ(window.project().target().Clock, QStringLiteral("8000000"));
    }
}

} // namespace
