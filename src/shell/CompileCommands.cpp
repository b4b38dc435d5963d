#include "shell/CompileCommands.h"

#include "shell/MainWindowInternal.h"

#include "codegen/RunMessages.h"

namespace pw {

using namespace mainwindow;

CompileCommands::CompileCommands(Project& project, ProgramSettings& settings, ShellGeneration& generation,
                                 QDockWidget& generatedCode, std::function<void()> updateActions, QObject* parent)
    : QObject(parent), m_project(project), m_settings(settings), m_generation(generation),
      m_generatedCode(generatedCode), m_updateActions(std::move(updateActions))
{
}

bool CompileCommands::SaveWithGeneration()
{
    try {
        m_project.files().SaveProject(m_project.ProjectFileName(), false, true);
        return !m_generation.GenerationStopped;
    } catch (const FileError& e) {
        m_generation.GenerationStopped = true;
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
    } catch (const std::exception& e) {
        m_generation.GenerationStopped = true;
        dmDialogs().MessageBox(QString::fromLocal8Bit(e.what()), MsgIcon::Error, MsgButtons::Ok);
    }
    return false;
}

namespace {

// What Generate Code says when the run is over: a program with board fields still to fill in
// does not build, and the message says so and names them; where the check of the program doubts
// that it builds, the message says what it saw (file and line) in place of the success, beside the
// board fields when there are both.
QString ClosingMessage(const RunMessages& messages)
{
    const QString question = QStringLiteral(" Would you like to see your code?");
    QString text;
    if (!messages.UnsetBoardFields.isEmpty())
        text = QStringLiteral("Your code has been generated, but it will not build until these board fields are set "
                              "in Options > Project Settings: ") +
               messages.UnsetBoardFields.join(QStringLiteral(", ")) + u'.';
    if (!messages.ProgramWarning.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + messages.ProgramWarning;
    if (text.isEmpty())
        text = QStringLiteral("Your code has been successfully generated.");
    return text + question;
}

} // namespace

void CompileCommands::GenerateCode()
{
    if (!m_project.IsProjectOpen())
        return;
    SaveWithGeneration();
    m_updateActions();
    if (m_generation.GenerationStopped)
        return;
    QDockWidget* generated = &m_generatedCode;
    const QString& doubt = m_generation.messages().ProgramWarning;
    if (IsPanelInSight(generated) || m_settings.QuietCodeGeneration) {
        // No closing question: the doubt of the check comes alone, once. The run has shown its
        // files in the code panels already.
        if (!doubt.isEmpty())
            dmDialogs().MessageBox(doubt, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    if (dmDialogs().ShowConfirmDialog(
            QStringLiteral("Generated code"), ClosingMessage(m_generation.messages()),
            QStringLiteral("If you choose \"Yes\" you will see generated code in separated window.")) != mrYes)
        return;
    m_project.ShowGeneratedFiles();
    generated->show();
    generated->raise();
}

bool CompileCommands::StartCompiler()
{
    if (!m_project.IsProjectOpen())
        return false;
    // The compiler gets only code that the last save generated in full: after unsaved changes, or
    // when the last save failed or generated nothing, the project is saved and generated again,
    // and a failure there starts nothing (the code on disk would not match the design).
    if ((m_project.IsModified() || m_generation.GenerationStopped) && !SaveWithGeneration())
        return false;
    return LaunchCompiler();
}

bool CompileCommands::LaunchCompiler()
{
    const QString compiler = m_project.target().Compiler;
    const CompilerInfo info = CompilerOf(compiler);
    const QString projectFile = m_project.OutputFolderOf(m_project.ProjectFileName()) +
                                QFileInfo(m_project.ProjectFileName()).completeBaseName() + info.ProjectExtension;
    const CompilerCommand command = FindCompilerCommand(compiler, projectFile, SettingsIniPath());
    if (command.Program.isEmpty() || (info.ExecutableName.isEmpty() && command.Arguments.isEmpty())) {
        dmDialogs().MessageBox(QStringLiteral("Registry entry for compiler not found. Please install ") + compiler +
                                   QStringLiteral(" and then try again."),
                               MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    return QProcess::startDetached(command.Program, command.Arguments, QFileInfo(projectFile).absolutePath());
}

bool CompileCommands::AskToStartCompilerFromView()
{
    if (dmDialogs().MessageBox(QStringLiteral("You can not edit code here. Would you like to run ") +
                                   m_project.target().Compiler + u'?',
                               MsgIcon::Question, MsgButtons::YesNo) == mrYes)
        return LaunchCompiler();
    return false;
}

} // namespace pw
