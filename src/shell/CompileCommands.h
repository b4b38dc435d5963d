#pragma once
// "Generate Code" and "Start Compiler": the project saved with its code generated, the generated
// pages offered, and the target compiler started on the generated project.
#include <QObject>
#include <functional>

class QDockWidget;

namespace pw {

class Project;
class ProgramSettings;
class ShellGeneration;

class CompileCommands : public QObject {
    Q_OBJECT
public:
    // generatedCode is the Generated Code panel's dock, brought forward after a generation;
    // updateActions brings the window's commands up to date.
    CompileCommands(Project& project, ProgramSettings& settings, ShellGeneration& generation,
                    QDockWidget& generatedCode, std::function<void()> updateActions, QObject* parent);

    void GenerateCode();
    // Returns whether the compiler was started.
    bool StartCompiler();
    // A key that would edit generated code: offers to start the compiler instead.
    bool AskToStartCompilerFromView();

private:
    bool LaunchCompiler();
    bool SaveWithGeneration();

    Project& m_project;
    ProgramSettings& m_settings;
    ShellGeneration& m_generation;
    QDockWidget& m_generatedCode;
    std::function<void()> m_updateActions;
};

} // namespace pw
