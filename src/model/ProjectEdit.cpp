/*
 * Commits an edit: when the edit has a diagram, its undo stack records a snapshot under the
 * caption, then the project is marked modified.
 */
#include "model/ProjectEdit.h"

#include "model/Project.h"

namespace pw {

// Without a current screen the edit has no diagram and commits only the modified mark.
ProjectEdit::ProjectEdit(Project& project)
    : ProjectEdit(project, project.CurrentScreen() ? project.CurrentScreen()->Diagram.get() : nullptr)
{
}

ProjectEdit::ProjectEdit(Project& project, Diagram* diagram) : m_project(project), m_diagram(diagram) {}

void ProjectEdit::Commit(const QString& undoCaption)
{
    if (m_diagram)
        m_diagram->PushUndoStack(undoCaption);
    Commit();
}

void ProjectEdit::Commit()
{
    m_project.setModified(true);
}

} // namespace pw
