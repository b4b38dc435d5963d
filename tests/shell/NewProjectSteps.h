#pragma once
// File > New Project in a main window, driven as a user would through the real dialogs.
#include "dialogs/DialogTestSupport.h"
#include "dialogs/NewProjectDialog.h"
#include "dialogs/OptionsDialog.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace pw::test {

// File > New Project with the file, and in Project Settings what settings() does before OK.
inline void NewProject(MainWindow& window, const QString& file, const std::function<void(OptionsDialog*)>& settings)
{
    bool shown = false;
    whenModal<NewProjectDialog>([&](NewProjectDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("FileNameEdit"))->setText(file);
        whenModal<OptionsDialog>([&](OptionsDialog* options) {
            shown = true;
            settings(options);
            options->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("Ok_Btn"))->click();
    });
    window.windowActions().Action(QStringLiteral("actNewProject"))->trigger();
    ASSERT_TRUE(shown);
    ASSERT_EQ(window.project().ProjectFileName(), file);
}

} // namespace pw::test
