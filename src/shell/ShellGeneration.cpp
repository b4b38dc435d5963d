#include "shell/ShellGeneration.h"

#include "codegen/GenerationRun.h"
#include "model/Project.h"
#include "platform/FileError.h"

namespace pw {

namespace {

// The open project as the generation run reads it.
class ProjectForGeneration : public GenerationProject {
public:
    ProjectForGeneration(Project& project, const ShellGeneration& owner)
        : m_project(project)
        , m_owner(owner)
    {
    }
    std::vector<const TMyScreen*> Screens() const override { return m_project.ScreenList(); }
    const TMyScreen* CurrentScreen() const override { return m_project.CurrentScreen; }
    const ProjectSettings& Settings() const override { return m_project.settings(); }
    QString ProjectFileName() const override { return m_project.ProjectFileName; }
    QStringList HandlerNames() const override { return m_project.HandlerNames; }
    QStringList UserCodeLines() const override { return m_project.SrcEditor.Lines; }
    int CaretLine() const override { return m_project.SrcEditor.CaretLine; }
    int CaretColumn() const override { return m_project.SrcEditor.CaretColumn; }
    void ShowGeneratedFiles() const override { m_project.ShowGeneratedFiles(); }
    void UpdateLocateResourceButton(bool exists) const override
    {
        if (m_owner.OnBinaryResourceFile)
            m_owner.OnBinaryResourceFile(exists);
    }

private:
    Project& m_project;
    const ShellGeneration& m_owner;
};

} // namespace

ShellGeneration::ShellGeneration()
{
    InstallGeneratorWriters(m_state);
}

void ShellGeneration::BeforeSave(Project& project)
{
    GenerationStopped = true;
    BeginSave(m_state, ProjectForGeneration(project, *this));
}

bool ShellGeneration::Generate(Project& project)
{
    GenerationStopped = true;
    m_state.GenerationCount = project.GenerationCount;
    m_state.ProjectWasImported = project.ProjectWasImported;
    GenerateCode(m_state, ProjectForGeneration(project, *this));
    project.GenerationCount = m_state.GenerationCount;
    GenerationStopped = false;
    return true;
}

void InstallGeneratorWriters(GeneratorState& state)
{
    // The objects file and the declarations are written by the run itself; the resources,
    // driver, events-code, main and compiler-project writers join here as they are built.
    (void)state;
}

} // namespace pw
