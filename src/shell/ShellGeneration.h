#pragma once
// The code generator as the main window's saves reach it: the project generator with every
// writer of the generated program installed, the run's warnings shown once the run is over, and
// the flag that tells Generate Code and Start Compiler whether the last save generated.
#include "codegen/ProjectCodeGeneration.h"
#include "codegen/RunMessages.h"

#include <memory>

namespace pw {

class ShellGeneration : public ProjectCodeGenerator {
public:
    ShellGeneration();
    void BeforeSave(Project& project) override;
    bool Generate(Project& project) override;

    // True when the last save ran no generation or the run failed: Generate Code then shows
    // nothing, and Compile saves and generates again before it starts the compiler.
    bool GenerationStopped = false;
    // The warnings and notices of the last run.
    const RunMessages& messages() const { return *m_messages; }

private:
    // A warning naming the objects that the target draws partly or wholly off the display.
    void WarnObjectsOutsideDisplay(const Project& project);

    std::shared_ptr<RunMessages> m_messages = std::make_shared<RunMessages>();
};

// Puts every writer of the generated program into a generator state: resources, constant
// initialisers, driver, events-code, main and compiler-project files, and the target runtime
// routines. Problems the writers meet go to messages.
void InstallGeneratorWriters(GeneratorState& state, std::shared_ptr<RunMessages> messages);

} // namespace pw
