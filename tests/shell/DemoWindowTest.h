#pragma once
// A test fixture: the demo project (ShellTestSupport.h) opened in a main window of its own, with a
// user folder of its own and recording message dialogs; the window is offscreen.
#include "ShellTestSupport.h"

#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pw::test {

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        RegisterBundledFonts();   // the default face "Tahoma", as at start-up
        project = PrepareDemoProject(work.path());
        window = std::make_unique<TfrmMain>();
        window->resize(1180, 780);
        window->FirstShow({project});
        ASSERT_TRUE(window->project().IsProjectOpen());
        window->ActivateDisplayPanel();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window->project().DiagramModified = false;
        window.reset();
    }
    TatDiagram& diagram() const { return *window->project().CurrentScreen->Diagram; }

    QTemporaryDir work;
    QString project;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

} // namespace pw::test
