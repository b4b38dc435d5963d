#pragma once
// One edit of the project: the change, its undo snapshot and the modified mark together. Open it on
// the project (for the current screen's diagram, or the diagram given), make the change, and commit
// it: the diagram's undo stack records the state under the edit's caption and the project is marked
// modified. An edit with no snapshot of its own (the user code, Project Settings, the resource
// collection, a layer, an undo step itself) commits the mark alone. An edit that is not committed
// leaves the project as it was marked.
//
// This is the only way the project becomes modified; saving and opening clear the mark
// (Project::MarkSaved).
#include <QString>

namespace pw {

class Diagram;
class Project;

class ProjectEdit {
public:
    // An edit of the current screen's diagram (none without a current screen).
    explicit ProjectEdit(Project& project);
    ProjectEdit(Project& project, Diagram* diagram);
    ProjectEdit(const ProjectEdit&) = delete;
    ProjectEdit& operator=(const ProjectEdit&) = delete;

    // Records the diagram's state under the caption (when the edit has a diagram) and marks the
    // project modified.
    void Commit(const QString& undoCaption);
    // Marks the project modified without a snapshot.
    void Commit();

private:
    Project& m_project;
    Diagram* m_diagram;
};

} // namespace pw
