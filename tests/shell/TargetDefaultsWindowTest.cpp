// What the project settings bring and replace, driven from the main window offscreen: a board
// brings its own device though the device list lacks it, up to the generated files, and a compiler
// of another architecture names the code boxes the user wrote before its Yes replaces them, while
// its device always comes from the new compiler's list, up to the compiler's project.
#include "DemoWindowTest.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"

#include <QAction>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class TargetDefaultsWindowTest : public test::DemoWindowTest {
protected:
    // Runs Project Settings; while its dialog is open, action works on it, then OK or Cancel closes it.
    void RunSettings(const std::function<void(OptionsDialog*)>& action, bool ok)
    {
        bool seen = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            seen = true;
            action(dialog);
            dialog->findChild<QPushButton*>(QLatin1String(ok ? "Ok_btn" : "CancelBtn"))->click();
        });
        window->windowActions().UpdateActions();
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(seen);
    }
    static QComboBox* Combo(OptionsDialog* dialog, const char* name)
    {
        return dialog->findChild<QComboBox*>(QLatin1String(name));
    }
    // The code box of the page, the advanced pages open at it.
    static QPlainTextEdit* CodeBox(OptionsDialog* dialog, const char* page, const char* name)
    {
        if (!dialog->pages()->isVisible())
            dialog->findChild<QToolButton*>(QStringLiteral("AdvSettingsBTN"))->click();
        for (int i = 0; i < dialog->pages()->count(); ++i)
            if (dialog->pages()->tabText(i) == QLatin1String(page))
                dialog->pages()->setCurrentIndex(i);
        return dialog->findChild<QPlainTextEdit*>(QLatin1String(name));
    }
    // Types a line after the first line of a code box, as the user does.
    static void WriteLine(QPlainTextEdit* box, const QString& line)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, line);
    }
};

TEST_F(TargetDefaultsWindowTest, ABoardBringsItsDeviceUpToTheGeneratedFiles)
{
    const struct {
        const char* board;
        const char* device;
        TArchitecture architecture;
    } boards[] = {
        {"Tessel_Kite_STM32", "STM32F107VC", _arARM_ST},
        {"Lumenpad_for_dsPIC33_EP", "P33EP512MU810", _arDsPIC}, // last: the project is made on it
    };
    RunSettings(
        [&](OptionsDialog* dialog) {
            // A dsPIC compiler first: its fixed list begins with a PIC24 part and lacks the board's.
            ASSERT_TRUE(test::pick(Combo(dialog, "CompilerCB"), QStringLiteral("quillC PRO for DSPIC")));
            ASSERT_EQ(Combo(dialog, "DeviceCB")->currentText(), QStringLiteral("P24FJ96GA010"));
            for (const auto& board : boards) {
                SCOPED_TRACE(board.board);
                ASSERT_TRUE(test::pick(Combo(dialog, "BoardCB"), QLatin1String(board.board)));
                EXPECT_EQ(Combo(dialog, "DeviceCB")->currentText(), QLatin1String(board.device));
                EXPECT_EQ(window->settingsLogic().target().Architecture, board.architecture);
            }
        },
        true);
    EXPECT_EQ(window->project().target().Device, QStringLiteral("P33EP512MU810"));
    EXPECT_EQ(window->project().target().Architecture, _arDsPIC);

    dialogs.fake.answers = {mrOk, mrNo};
    window->windowActions().UpdateActions();
    Action("actGenerateCode")->trigger();
    // The main file and the compiler's project name the board's device, and nothing the PIC24 part.
    QStringList naming;
    QDirIterator files(work.filePath(QStringLiteral("Demo_Code/quillC PRO for dsPIC")), QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        const QByteArray bytes = test::ReadBytes(path);
        EXPECT_FALSE(bytes.contains("P24FJ96GA010")) << path.toStdString();
        if (bytes.contains("P33EP512MU810"))
            naming << QFileInfo(path).fileName();
    }
    EXPECT_GE(naming.size(), 2) << naming.join(u' ').toStdString();
}

TEST_F(TargetDefaultsWindowTest, AnotherArchitectureNamesTheCodeBoxesTheUserWrote)
{
    const QString question =
        QStringLiteral("The new compiler changes the architecture from PIC to AVR. Do you want to replace the MCU "
                       "initialization code and the A/D module setup code with the defaults of AVR?");
    const QString oscillator = QStringLiteral("  OSCCON = 0x72;");
    const QString converter = QStringLiteral("  ADCON1 = 0x0F;");
    for (const int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        QStringList mcuShown;
        QStringList adcShown;
        RunSettings(
            [&](OptionsDialog* dialog) {
                WriteLine(CodeBox(dialog, "General", "InitMCU_Memo"), oscillator);
                WriteLine(CodeBox(dialog, "Touch Panel", "ADC_CODE_Memo"), converter);
                ASSERT_TRUE(window->settingsLogic().target().McuInitCode.contains(oscillator));
                dialogs.fake.clear();
                dialogs.fake.answers = {answer};
                ASSERT_TRUE(test::pick(Combo(dialog, "CompilerCB"), QStringLiteral("quillC PRO for AVR")));
                ASSERT_EQ(dialogs.fake.shown.size(), 1);
                EXPECT_EQ(dialogs.fake.shown[0].instruction, question);
                mcuShown = CodeBox(dialog, "General", "InitMCU_Memo")->toPlainText().split(u'\n');
                adcShown = CodeBox(dialog, "Touch Panel", "ADC_CODE_Memo")->toPlainText().split(u'\n');
            },
            answer == mrNo);
        if (answer == mrYes) {
            EXPECT_EQ(mcuShown, CodeBlockTemplate(CodeBlock::McuInit, LanguageC, _arAVR));
            EXPECT_EQ(adcShown, CodeBlockTemplate(CodeBlock::AdcInit, LanguageC, _arAVR));
            EXPECT_EQ(window->project().target().Architecture, _arPIC); // cancelled
        } else {
            EXPECT_TRUE(mcuShown.contains(oscillator));
            EXPECT_TRUE(adcShown.contains(converter));
            const TargetConfig& target = window->project().target();
            EXPECT_EQ(target.Architecture, _arAVR);
            EXPECT_TRUE(target.McuInitCode.contains(oscillator));
            EXPECT_TRUE(target.TouchPanel.AdcInitCode.contains(converter));
        }
    }
}

// No keeps the code the user wrote, never the device: a device of the architecture left would reach
// a compiler that does not know it, so the question does not offer it and the device box shows the
// new compiler's first device, up to the compiler's project.
TEST_F(TargetDefaultsWindowTest, NoKeepsTheCodeButTheDeviceComesFromTheNewList)
{
    const QString oscillator = QStringLiteral("  XDIV = 0;");
    // Typing in a code box of the Custom board marks the board changed: OK asks whether to save it
    // as a board definition, and No keeps the settings in the project alone (Yes would open the
    // dialog that names the new board).
    RunSettings(
        [&](OptionsDialog* dialog) {
            ASSERT_TRUE(test::pick(Combo(dialog, "CompilerCB"), QStringLiteral("quillC PRO for AVR")));
            ASSERT_TRUE(test::pick(Combo(dialog, "DeviceCB"), QStringLiteral("ATMEGA128")));
            WriteLine(CodeBox(dialog, "General", "InitMCU_Memo"), oscillator);
            dialogs.fake.clear();
            dialogs.fake.answers = {mrNo};
        },
        true);
    ASSERT_EQ(window->project().target().Device, QStringLiteral("ATMEGA128"));
    ASSERT_TRUE(window->project().target().McuInitCode.contains(oscillator));

    const QStringList picDevices = window->settingsLogic().settings().DeviceLists[_arPIC - 1];
    ASSERT_FALSE(picDevices.isEmpty());
    RunSettings(
        [&](OptionsDialog* dialog) {
            dialogs.fake.clear();
            dialogs.fake.answers = {mrNo};
            ASSERT_TRUE(test::pick(Combo(dialog, "CompilerCB"), QStringLiteral("quillC PRO for PIC")));
            ASSERT_EQ(dialogs.fake.shown.size(), 1);
            EXPECT_EQ(dialogs.fake.shown[0].instruction,
                      QStringLiteral("The new compiler changes the architecture from AVR to PIC. Do you want to "
                                     "replace the MCU initialization code with the defaults of PIC?"));
            EXPECT_EQ(test::itemsOf(Combo(dialog, "DeviceCB")), picDevices);
            EXPECT_EQ(Combo(dialog, "DeviceCB")->currentText(), picDevices.first());
            EXPECT_TRUE(CodeBox(dialog, "General", "InitMCU_Memo")->toPlainText().split(u'\n').contains(oscillator));
            dialogs.fake.clear();
            dialogs.fake.answers = {mrNo};
        },
        true);
    const TargetConfig& target = window->project().target();
    EXPECT_EQ(target.Architecture, _arPIC);
    EXPECT_EQ(target.Device, picDevices.first());
    EXPECT_TRUE(target.McuInitCode.contains(oscillator));

    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk, mrNo};
    ShowActive();
    QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
    const QString folder = work.filePath(QStringLiteral("Demo_Code/quillC PRO for PIC"));
    const QStringList compilerProject =
        QString::fromLatin1(test::ReadBytes(folder + QStringLiteral("/Demo.qcppi"))).split(QStringLiteral("\r\n"));
    const qsizetype device = compilerProject.indexOf(QStringLiteral("[DEVICE]"));
    ASSERT_GE(device, 0);
    EXPECT_EQ(compilerProject.value(device + 1), QStringLiteral("Name=") + picDevices.first());
    EXPECT_TRUE(test::ReadBytes(folder + QStringLiteral("/Demo_driver.c")).contains(oscillator.toLatin1()));
    QDirIterator files(work.filePath(QStringLiteral("Demo_Code")), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(test::ReadBytes(path).contains("ATMEGA128")) << path.toStdString();
    }
}

} // namespace
