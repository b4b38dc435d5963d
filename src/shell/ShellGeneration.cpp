#include "shell/ShellGeneration.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/runtime/DriverRoutines.h"
#include "model/objects/DrawnExtent.h"
#include "model/Project.h"

#include <QScopeGuard>

namespace pw {

ShellGeneration::ShellGeneration()
{
    InstallGeneratorWriters(state(), m_messages);
}

void ShellGeneration::BeforeSave(Project& project)
{
    GenerationStopped = true;
    ProjectCodeGenerator::BeforeSave(project);
}

bool ShellGeneration::Generate(Project& project)
{
    GenerationStopped = true;
    m_messages->Clear();
    // Whatever the writers warned of is shown when the run is over, also when it failed; their
    // notices tell of what they wrote, which a failed run put nowhere.
    const auto show = qScopeGuard([this] {
        if (GenerationStopped)
            m_messages->Notices.clear();
        m_messages->Show();
    });
    const bool generated = ProjectCodeGenerator::Generate(project);
    GenerationStopped = !generated;
    if (generated)
        WarnObjectsOutsideDisplay(project);
    return generated;
}

void ShellGeneration::WarnObjectsOutsideDisplay(const Project& project)
{
    // A stored project may still hold objects that the target draws partly off the display; the
    // code is generated as the design says, and the user learns which objects they are.
    const QString size = project.target().DisplaySize;
    const QStringList outside = ObjectsOutsideDisplay(project.Screens(), size);
    if (outside.isEmpty())
        return;
    const QString lineBreak = QStringLiteral("\n\r");
    m_messages->Warnings << QStringLiteral(
                                "The code was generated, but these objects lie partly or wholly outside the ") +
                                size + QStringLiteral(" display and will not be drawn whole on it:") + lineBreak +
                                outside.join(lineBreak) + lineBreak +
                                QStringLiteral("Move or resize them to bring them onto the display.");
}

void InstallGeneratorWriters(GeneratorState& state, std::shared_ptr<RunMessages> messages)
{
    InstallOutputWriters(state.Writers, messages);
    InstallResourceWriters(state.Writers, messages);
    InstallConstInitialisers(state);
    InstallTargetRuntime(state);
}

} // namespace pw
