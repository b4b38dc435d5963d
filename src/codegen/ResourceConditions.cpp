/*
 * Decides from the run's used object kinds, and for the driver also from the project's resource
 * collection, whether generated code must refer to the resources file. Every case that makes the
 * events test true also makes the driver test true.
 */
#include "codegen/ResourceConditions.h"

#include "codegen/GeneratorState.h"
#include "codegen/ResourceInventory.h"

namespace pw {

bool EventsUseResources(const GeneratorState& g)
{
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12})
        if (HasKind(g.UsedObjectsTypes, code))
            return true;
    return false;
}

bool DriverUsesResources(const GeneratorState& g)
{
    if (EventsUseResources(g))
        return true;
    for (int code : {21, 22, 23})
        if (HasKind(g.UsedObjectsTypes, code))
            return true;
    // Without a project there is no collection to look at.
    if (!g.Project)
        return false;
    const ScreenResourceCollection collection = ResourceCollectionOf(g);
    return !collection.pictures().empty() || !collection.fonts().empty();
}

} // namespace pw
