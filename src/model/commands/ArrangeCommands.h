#pragma once
// The designer's commands on the selected objects of the current screen: the six bounds of a
// block, group or line read and written in one way (GetObjectBound, SetObjectBound), the "Align
// and Distribute" family (edges, centres, same sizes, space equally, stick together), grouping and
// ungrouping, send to back and bring to front. Every command that changes the screen records one
// undo step after its change, marks the project modified, and leaves every object it moved on the
// page.
#include <QString>
#include <functional>
#include <vector>

namespace pw {

class Diagram;
class DiagramControl;
class Project;

// Bound numbers of the accessors.
enum ObjectBound { boLeft = 0, boTop = 1, boWidth = 2, boHeight = 3, boRight = 4, boBottom = 5 };

// One direction of the page by its bounds: the near edge, the far edge and the extent.
struct BoundAxis {
    int low, high, extent;
};
inline constexpr BoundAxis kHorizontalAxis{boLeft, boRight, boWidth};
inline constexpr BoundAxis kVerticalAxis{boTop, boBottom, boHeight};

// A bound in diagram units; -1 for a control that is no block, group or line, or another number.
double GetObjectBound(const DiagramControl* control, int bound);
// Writes a bound: a block or group moves or resizes (a keep-ratio block stays square), a line
// moves keeping its shape or stretches its far end. A block inside a group is left alone.
void SetObjectBound(DiagramControl* control, int bound, double value);
// Moves a control that reaches past an edge of the diagram's page back onto it (the left and top
// edges win over the right and bottom ones when it is larger than the page).
void KeepOnPage(DiagramControl& control, const Diagram& diagram);

class ArrangeCommands {
public:
    explicit ArrangeCommands(Project& project);

    // Runs after a command changed the screen (the surface repaints, the inspector follows).
    // selectionTold: the command changed the selection and the diagram has told that already, so
    // the panels that follow the selection are up to date.
    std::function<void(bool selectionTold)> Changed;

    // True when one of the first n selected controls lies on a locked layer.
    bool SelectionOnLockedLayer(int n) const;
    // The selected controls that are not inside a selected group, in selection order.
    std::vector<DiagramControl*> CommandTargets() const;

    // Enabled state of the align, size and stick commands (minimum 2) and of Space Equally (3).
    bool CanAlign(int minimum = 2) const;
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    void AlignVerticalCenters();
    void AlignHorizontalCenters();
    void MakeSameWidth();
    void MakeSameHeight();
    void MakeSameSize();
    void SpaceEquallyVertically();
    void SpaceEquallyHorizontally();
    void StickHorizontally();
    void StickVertically();

    bool CanGroupSelection() const;
    void GroupSelection();
    bool CanUngroupSelection() const;
    void UngroupSelection();
    bool CanSendToBack() const;
    void SendToBack();
    bool CanBringToFront() const;
    void BringToFront();

private:
    Diagram* CurrentDiagram() const;
    // A current screen with at least minimum controls selected.
    bool HasSelected(int minimum) const;
    // The smallest or largest value of a bound over every selected control, the first of equal
    // values winning; the control it belongs to comes back too when asked.
    double Extreme(int bound, bool largest, DiagramControl** owner = nullptr) const;
    void SetBoundOfTargets(int bound, double value, const std::function<bool(DiagramControl*)>& when = {});
    void SameSize(const std::vector<int>& bounds, const QString& caption);
    // Every target's near edge to the smallest one, or its far edge to the largest one.
    void AlignEdge(const BoundAxis& axis, bool farEdge, const QString& caption);
    // Every target centred on the middle of the span of the selection.
    void AlignCentres(const BoundAxis& axis, const QString& caption);
    void SpaceEqually(const BoundAxis& axis, const QString& caption);
    void Stick(const BoundAxis& axis, const QString& caption);
    // Records the undo step, keeps the moved controls on the page and tells the views.
    void Finish(const QString& caption, const std::vector<DiagramControl*>& moved, bool selectionTold = false);

    Project& m_project;
};

} // namespace pw
