#pragma once
// Plugs the driver, events-code, main, compiler project and device configuration writers, and the
// check of the program they make (ProgramCheck.h), into a run's extension points. Their warnings and notices go to messages, for the caller to show when
// the run is over (RunMessages::Show); clear it before each run.
#include <memory>

namespace pw {

struct GeneratorWriters;
struct RunMessages;

void InstallOutputWriters(GeneratorWriters& writers, std::shared_ptr<RunMessages> messages);

} // namespace pw
