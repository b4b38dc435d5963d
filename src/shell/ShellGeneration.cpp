#include "shell/ShellGeneration.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/runtime/DriverRoutines.h"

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
    // Whatever the writers noticed is shown when the run is over, also when it failed.
    const auto show = qScopeGuard([this] { m_messages->Show(); });
    const bool generated = ProjectCodeGenerator::Generate(project);
    GenerationStopped = !generated;
    return generated;
}

void InstallGeneratorWriters(GeneratorState& state, std::shared_ptr<RunMessages> messages)
{
    InstallOutputWriters(state.Writers, messages);
    InstallResourceWriters(state.Writers, messages);
    InstallConstInitialisers(state);
    InstallTargetRuntime(state);
}

} // namespace pw
