#pragma once
// The main window as every window test makes it. When a test lets it go with the project shown as
// unmodified, the files on disk must hold what the window shows (SavedBytes.h): an edit that
// bypassed the modified flag, or a save that did not write what the user typed, fails the test of
// whatever road it took. The check runs as the window goes, before anything clears the flag.
#include "SavedBytes.h"

#include "shell/MainWindow.h"

namespace pw::test {

class WindowUnderTest : public MainWindow {
public:
    using MainWindow::MainWindow;
    ~WindowUnderTest() override { ExpectShownAsOnDisk(project()); }
    WindowUnderTest(const WindowUnderTest&) = delete;
    WindowUnderTest& operator=(const WindowUnderTest&) = delete;
};

} // namespace pw::test
