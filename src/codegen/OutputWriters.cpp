/*
 * Fills each slot of a GeneratorWriters with a lambda that runs one writer, or the program check,
 * on the run's GeneratorState. Lambdas that report hold a copy of the shared messages pointer, so
 * the RunMessages outlives the call that installed them.
 */
#include "codegen/OutputWriters.h"

#include "codegen/CompilerProjectFile.h"
#include "codegen/DeviceConfigTables.h"
#include "codegen/DriverFile.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/GeneratorState.h"
#include "codegen/MainFile.h"
#include "codegen/ProgramCheck.h"
#include "codegen/RunMessages.h"

namespace pw {

void InstallOutputWriters(GeneratorWriters& writers, std::shared_ptr<RunMessages> messages)
{
    writers.GenerateDriver = [messages](GeneratorState& g) { GenerateDriver(g, *messages); };
    // One slot runs two steps: the event routines are completed right after the events code is
    // generated.
    writers.GenerateEventsCode = [messages](GeneratorState& g) {
        GenerateEventsCode(g, *messages);
        CompleteEventRoutines(g, *messages);
    };
    writers.GenerateMain = [](GeneratorState& g) { GenerateMain(g); };
    writers.GenerateCompilerProject = [messages](GeneratorState& g) { GenerateCompilerProject(g, *messages); };
    writers.GenerateMcuConfigFile = [](GeneratorState& g) { GenerateMcuConfigFile(g); };
    writers.CheckProgram = [messages](GeneratorState& g) { CheckGeneratedProgram(g, *messages); };
}

} // namespace pw
