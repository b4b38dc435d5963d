// Project Settings from the main window offscreen: Escape and Cancel leave an opened project's
// settings and pins as they were (and, when nothing was changed, its modified flag), and the
// project saves unchanged.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "dialogs/OptionsDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

} // namespace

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
