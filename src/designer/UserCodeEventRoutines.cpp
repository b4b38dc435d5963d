#include "designer/UserCodeEventRoutines.h"

#include "diagram/Diagram.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/files/EventRoutineIndex.h"
#include "model/files/UserCodeRoutines.h"

#include <algorithm>

namespace pw {

int UserCodeEventRoutines::Language() const
{
    return m_project.target().Language;
}

bool UserCodeEventRoutines::ValidateEventName(const QString& eventName, const QString& name,
                                              const DiagramControl& object) const
{
    if (EventRoutineService::ValidateEventName(eventName, name, object))
        return true;
    return !name.isEmpty() && IsReservedWord(Language(), m_project.target().Architecture, name);
}

bool UserCodeEventRoutines::IsRoutineNamed(const QString& name) const
{
    for (const auto& screen : m_project.Screens()) {
        const TatDiagram& d = *screen->Diagram;
        for (int i = 0; i < d.ControlCount(); ++i)
            if (const DisplayObject* object = AsDisplayObject(d.Control(i)))
                for (const QString* event : {&object->OnUp, &object->OnDown, &object->OnClick, &object->OnPress})
                    if (*event == name)
                        return true;
    }
    return false;
}

void UserCodeEventRoutines::SetEventRoutine(DisplayObject& object, const QString& eventName, const QString& name,
                                            const QString& previousName)
{
    SetObjectEventName(object, eventName, name);
    const bool listed = std::any_of(m_project.HandlerNames().begin(), m_project.HandlerNames().end(),
                                    [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    if (listed)
        return;
    QStringList lines = m_project.SrcEditor().Lines;
    const int language = Language();
    // A routine that another event still names stays as it is: that event keeps a routine that
    // exists, and the new name gets a routine of its own.
    const bool rename = !previousName.isEmpty() && previousName != name && !IsRoutineNamed(previousName) &&
                        FindEventsRoutine(lines, language, previousName) >= 0 &&
                        RenameEventsRoutine(lines, language, previousName, name) > 0;
    if (rename) {
        m_project.RenameHandlerName(previousName, name);
    } else {
        // A routine the user code defines already (typed in by hand) is listed, not written twice.
        const bool defined = FindEventsRoutine(lines, language, name) >= 0;
        m_project.AddHandlerName(name);
        if (defined)
            return;
        AddEventsRoutine(lines, language, name);
    }
    m_project.EditUserCode(lines);
    if (UserCodeEdited)
        UserCodeEdited();
}

int UserCodeEventRoutines::RoutineBodyLine(const QString& name) const
{
    // The routine's first body line; in Pascal the line of its "begin", which the body follows.
    const int language = Language();
    if (RoutineHeader(language, name).isEmpty())
        return -1;
    const EventRoutineRange r = EventRoutineIndex(m_project.SrcEditor().Lines, language).Find(name);
    if (!r.found)
        return -1;
    return language == LanguagePascal ? std::max(r.header, r.bodyBegin - 1) : r.bodyBegin;
}

} // namespace pw
