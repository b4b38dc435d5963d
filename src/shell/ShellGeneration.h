#pragma once
// The code generator as the project's save reaches it: the generator state lives as long as the
// main window, and each save runs the generation over the open project.
#include "codegen/GeneratorState.h"
#include "model/ProjectServices.h"

#include <functional>

namespace pw {

class ShellGeneration : public CodeGenerationHook {
public:
    ShellGeneration();
    void BeforeSave(Project& project) override;
    bool Generate(Project& project) override;

    GeneratorState& state() { return m_state; }
    // Set by every save: true when the last save ran no generation or the run failed
    // (TfrmMain.GenerationStopped).
    bool GenerationStopped = false;
    // The resource panel's locate button follows the binary resource file.
    std::function<void(bool)> OnBinaryResourceFile;

private:
    GeneratorState m_state;
};

// Puts the writers of the generator into a generator state.
void InstallGeneratorWriters(GeneratorState& state);

} // namespace pw
