/*
 * Converts the project's events code for the saved settings' compiler and shows the result in the
 * user-code panel, or reports a file error.
 */
#include "shell/MainWindowInternal.h"

#include "codegen/ProjectCodeGeneration.h"
#include "shell/CodePanels.h"

namespace pw {

void MainWindow::ConvertEventsCode()
{
    try {
        TakeEventsCodeOfNewLanguage(*m_project, m_controller.SavedSettings().target.Compiler);
    } catch (const FileError& e) {
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    m_codePanels->ShowUserCode();
}

} // namespace pw
