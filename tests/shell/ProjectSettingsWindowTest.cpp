// Project Settings from the main window offscreen: Escape and Cancel leave an opened project's
// settings and pins as they were (and, when nothing was changed, its modified flag), and the
// project saves unchanged; a program option chosen is in Settings.ini as OK closes the dialog.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "dialogs/OptionsDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "model/settings/ProgramSettings.h"
#include "platform/FakeDialogs.h"
#include "platform/IniFile.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

TEST(ProjectSettingsWindow, EscapeAndCancelKeepTheOpenedProjectAsItWas)
{
    QTemporaryDir work;
    const QString user = work.filePath(QStringLiteral("user"));
    QDir().mkpath(user);
    qputenv("PANELWRIGHT_USER_DIR", user.toLocal8Bit());
    ScopedFakeDialogs dialogs;

    // A project on a shipped board whose pins the user changed.
    const QString path = work.filePath(QStringLiteral("Board.pnwrt"));
    {
        ProgramSettings settings;
        SettingsController controller(settings);
        controller.Initialize();
        ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board, QStringLiteral("lumenpad_for_ATmega")));
        TargetConfig pins = controller.target();
        pins.DisplayPins.at(0).Pin = QStringLiteral("PORTA");
        pins.DisplayPins.at(1).Pin = QStringLiteral("PORTB");
        controller.SetTarget(pins);
        settings.GenerateCodeOnSave = false;
        Project project(controller.settings());
        controller.SetProject(&project);
        project.SetProjectFileName(path);
        project.AddScreen();
        project.files().SaveProject(path, false, false);
    }

    auto window = std::make_unique<test::WindowUnderTest>();
    window->resize(1180, 780);
    window->FirstShow({path});
    ASSERT_EQ(window->project().ProjectFileName(), QFileInfo(path).absoluteFilePath());
    window->settings().GenerateCodeOnSave = false;
    // The command notes the language and architecture it opens the dialog with.
    const TargetConfig opened = window->project().target();
    SettingsDialogModel shown = window->settingsLogic().dialog();
    shown.LanguageWhenShown = opened.Language;
    shown.ArchitectureWhenShown = opened.Architecture;
    ASSERT_FALSE(window->project().IsModified());
    const QString saved = work.filePath(QStringLiteral("Opened.pnwrt"));
    window->project().files().SaveProject(saved, false, false);

    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel after choosing the Custom board");
        bool seen = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            seen = true;
            if (escape) {
                const test::Shot collapsed(dialog);
                dialog->findChild<QToolButton*>(QStringLiteral("AdvSettingsBTN"))->click();
                dialog->pages()->setCurrentIndex(1);
                const test::Shot expanded(dialog);
                EXPECT_TRUE(expanded.Save(QStringLiteral("settings_from_window.png")));
                // The pages came into the picture with the toggle, the connection fields drawn
                // with their values.
                const QRect page = expanded.Region(dialog->pages()->currentWidget());
                EXPECT_GE(expanded.image.height() - collapsed.image.height(), page.height() / 2);
                EXPECT_TRUE(test::Shows(expanded.image, page, dialog->palette().color(QPalette::Text), 0.002, 40));
                test::pressKey(dialog, Qt::Key_Escape);
            } else {
                test::pick(dialog->findChild<QComboBox*>(QStringLiteral("BoardCB")), QStringLiteral("Custom"));
                EXPECT_EQ(window->settingsLogic().target().Board, QStringLiteral("Custom"));
                EXPECT_EQ(window->project().target(), opened) << "the project changed while the dialog was open";
                dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            }
        });
        window->windowActions().UpdateActions();
        window->windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
        ASSERT_TRUE(seen);
        EXPECT_EQ(window->project().target(), opened);
        EXPECT_TRUE(window->settingsLogic().dialog() == shown);
        EXPECT_EQ(window->project().target().DisplayPins.at(0).Pin, QStringLiteral("PORTA"));
        EXPECT_FALSE(window->project().IsModified());
    }

    const QString again = work.filePath(QStringLiteral("Again.pnwrt"));
    window->project().files().SaveProject(again, false, false);
    EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(saved));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

// "Generate code on save" cleared in the dialog with the mouse, then OK: Settings.ini holds
// False at once, read from disk while the program runs (a program killed now starts again with
// it), and True after the box is checked again. A Settings.ini that cannot be written is
// reported, and the option chosen still holds for this run.
TEST(ProjectSettingsWindow, AProgramOptionChosenIsInSettingsIniAsOkCloses)
{
    QTemporaryDir work;
    ScopedFakeDialogs dialogs;
    const QString project = test::PrepareDemoProject(work.path());
    auto window = std::make_unique<test::WindowUnderTest>();
    window->resize(1180, 780);
    window->FirstShow({project});
    ASSERT_TRUE(window->project().IsProjectOpen());
    const QString ini = work.filePath(QStringLiteral("user/Settings.ini"));
    const auto chooseAndOk = [&](bool generate) {
        bool seen = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            seen = true;
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("cbGenerateCodeOnSave"));
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->isChecked(), generate);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
            EXPECT_EQ(box->isChecked(), generate);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn")), Qt::LeftButton);
        });
        window->windowActions().UpdateActions();
        window->windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
        EXPECT_TRUE(seen);
    };

    for (bool generate : {false, true}) {
        SCOPED_TRACE(generate ? "checked again" : "cleared");
        chooseAndOk(generate);
        EXPECT_EQ(window->settings().GenerateCodeOnSave, generate);
        EXPECT_EQ(IniFile(ini).ReadString(QStringLiteral("frmOptions"), QStringLiteral("cbGenerateCodeOnSave_Checked")),
                  generate ? QStringLiteral("True") : QStringLiteral("False"));
        ProgramOptions next;
        LoadProgramOptions(next, IniFile(ini));
        EXPECT_EQ(next.GenerateCodeOnSave, generate) << "what the next start reads";
    }
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    // A folder in the file's place: no write gets through, for root neither.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    chooseAndOk(false);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const QString message = dialogs.fake.shown[0].instruction;
    EXPECT_TRUE(message.startsWith(QStringLiteral("The program options could not be kept for the next start.")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(ini))) << message.toStdString();
    EXPECT_EQ(dialogs.fake.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(window->settings().GenerateCodeOnSave);
    EXPECT_TRUE(QDir(ini).removeRecursively());
}
