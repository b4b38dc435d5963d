#pragma once
// Whether the driver and the events-code file refer to the resources file of the run.
#include <QString>

namespace pw {

class GeneratorState;

// Some captioned or image object (codes 1 to 8, 11, 12, 21, 22, 23) or a resource collection
// with fonts or pictures: the driver and the compiler project need the resources file.
bool DriverUsesResources(const GeneratorState& g);
// Some object of codes 1 to 8, 11 or 12: the events-code file includes the resources file.
bool EventsUseResources(const GeneratorState& g);

} // namespace pw
