#pragma once
// The event rows' routines kept in step with the user code: a new routine name gets a skeleton in
// the user-code text (the project's SrcEditor lines, which the user-code editor shows), a routine
// that the row named before is renamed there, and names that the target language reserves are
// refused like other names that are not identifiers.
#include "designer/InspectorModel.h"

#include <functional>

namespace pw {

class UserCodeEventRoutines : public EventRoutineService {
public:
    explicit UserCodeEventRoutines(Project& project) : EventRoutineService(project) {}

    bool ValidateEventName(const QString& eventName, const QString& name, const DiagramControl& object) const override;
    // A name the project lists already only names that routine. Otherwise the routine previousName
    // is renamed when its header is in the user code and no other event of any object still names
    // it; else a skeleton is written for the name.
    void SetEventRoutine(DisplayObject& object, const QString& eventName, const QString& name,
                         const QString& previousName) override;

    // The line the editor goes to for a routine, whatever the layout of its header: its first body
    // line (in Pascal the line of its "begin"); -1 when the user code does not define it.
    int RoutineBodyLine(const QString& name) const;
    // Whether an event of an object of the project names the routine.
    bool IsRoutineNamed(const QString& name) const;

    // Called after the user-code text changed.
    std::function<void()> UserCodeEdited;

private:
    int Language() const;
};

} // namespace pw
