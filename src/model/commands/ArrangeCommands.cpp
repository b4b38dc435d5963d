/*
 * Carries out the arrange commands on the current screen's selection. GetObjectBound and
 * SetObjectBound give blocks, groups and lines one six-valued view (left, top, width, height,
 * right, bottom), so each align, size, spacing and stick command is written once per BoundAxis and
 * reads the selection's extremes through Extreme. The changing commands act on CommandTargets, so
 * a control inside a selected group moves only with that group. Each ends in Finish, which pulls
 * moved controls back onto the page, commits one ProjectEdit and calls Changed. Grouping and
 * drawing order hand their work to the Diagram and end in the same Finish.
 */
#include "model/commands/ArrangeCommands.h"

#include "model/Project.h"
#include "model/ProjectEdit.h"
#include "platform/Dialogs.h"

#include <cmath>
#include <limits>

namespace pw {

namespace {

// A plain block that belongs to a group; groups themselves and ungrouped blocks do not count.
bool IsMemberBlock(const DiagramControl* c)
{
    return c->IsBlock() && !c->IsGroup() && c->group();
}

bool InsideSelectedGroup(const Diagram& d, const DiagramControl* c)
{
    // Walks up the chain of enclosing groups, so a control nested several levels down counts when
    // any group above it is selected.
    for (const GroupBlock* g = c->group(); g; g = g->group())
        if (d.IsSelected(g))
            return true;
    return false;
}

// The stable exchange sort of the spacing and stick commands: at position i the first later
// element with a strictly smaller key is exchanged with element i, and position i is looked at
// again; otherwise i moves on.
void ExchangeSort(std::vector<DiagramControl*>& list, int bound)
{
    // Worked keys [3,1,2]: at i=0 the 1 is exchanged in, giving [1,3,2], and i=0 is checked again
    // with nothing smaller, so i becomes 1. There the 2 is exchanged in, giving [1,2,3], and i
    // moves on to the end.
    size_t i = 0;
    while (i + 1 < list.size()) {
        bool exchanged = false;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (GetObjectBound(list[j], bound) < GetObjectBound(list[i], bound)) {
                std::swap(list[i], list[j]);
                exchanged = true;
                break;
            }
        }
        if (!exchanged)
            ++i;
    }
}

void SetLineBound(DiagramLine& line, int bound, double v)
{
    // Both references point into the same line, so writing a0 and a1 moves the X pair for
    // horizontal bounds and the Y pair for vertical ones.
    double& a0 = (bound == boLeft || bound == boWidth || bound == boRight) ? line.X0 : line.Y0;
    double& a1 = (bound == boLeft || bound == boWidth || bound == boRight) ? line.X1 : line.Y1;
    switch (bound) {
    case boLeft:
    case boTop: {
        // The nearer end goes to v and the line keeps its shape.
        const double d = v - (a0 < a1 ? a0 : a1);
        // Worked: X0=8, X1=2, v=5 gives d=3, so X0=11 and X1=5; the left end now sits at 5 and the
        // length of 6 is kept.
        a0 += d;
        a1 += d;
        break;
    }
    case boWidth:
    case boHeight:
        // The end with the larger coordinate moves, so the smaller end stays put: X0=10, X1=4,
        // v=20 gives X0=24.
        if (a0 >= a1)
            a0 = a1 + v;
        else
            a1 = a0 + v;
        break;
    case boRight:
    case boBottom: {
        // The length is kept and the larger end lands on v: X0=2, X1=8, v=20 gives X0=14, X1=20.
        const double extent = std::abs(a0 - a1);
        if (a0 < a1) {
            a0 = v - extent;
            a1 = v;
        } else {
            a0 = v;
            a1 = v - extent;
        }
        break;
    }
    default: break;
    }
}

} // namespace

double GetObjectBound(const DiagramControl* control, int bound)
{
    // The range check keeps the index into the six-value tables below valid.
    if (!control || bound < boLeft || bound > boBottom)
        return -1;
    if (control->IsBlock()) {
        const auto* b = static_cast<const Block*>(control);
        // The table follows the order of ObjectBound, so the bound number is the index; right and
        // bottom are derived from position plus size.
        const double values[] = {
            b->Left(), b->Top(), b->Width(), b->Height(), b->Left() + b->Width(), b->Top() + b->Height()};
        return values[bound];
    }
    if (control->IsLine()) {
        const auto* l = static_cast<const DiagramLine*>(control);
        const double values[] = {std::min(l->X0, l->X1),  std::min(l->Y0, l->Y1), std::abs(l->X0 - l->X1),
                                 std::abs(l->Y0 - l->Y1), std::max(l->X0, l->X1), std::max(l->Y0, l->Y1)};
        return values[bound];
    }
    return -1;
}

void SetObjectBound(DiagramControl* control, int bound, double v)
{
    if (!control || bound < boLeft || bound > boBottom)
        return;
    if (control->IsLine()) {
        SetLineBound(*static_cast<DiagramLine*>(control), bound, v);
        return;
    }
    // A control that is neither line nor block is ignored, and so is a grouped block, whose place
    // is left to its group.
    if (!control->IsBlock() || IsMemberBlock(control))
        return;
    auto* b = static_cast<Block*>(control);
    // Groups never keep a ratio; for a keep-ratio block the other side gets the same value, so the
    // block ends square.
    const bool keepRatio = !b->IsGroup() && b->HasRestriction(crKeepRatio);
    switch (bound) {
    case boLeft: b->SetLeft(v); break;
    case boTop: b->SetTop(v); break;
    case boWidth:
        b->SetWidth(v);
        if (keepRatio)
            b->SetHeight(v);
        break;
    case boHeight:
        b->SetHeight(v);
        if (keepRatio)
            b->SetWidth(v);
        break;
    // Right and bottom keep the size and move the block so that its far edge lands on v.
    case boRight: b->SetLeft(v - b->Width()); break;
    case boBottom: b->SetTop(v - b->Height()); break;
    default: break;
    }
}

void KeepOnPage(DiagramControl& control, const Diagram& diagram)
{
    const QRectF r = control.Bounds();
    const auto shift = [](double low, double high, double page) {
        double d = 0;
        // A page size of zero or less sets no far limit. Worked: left 10, right 250, page 200
        // gives d=-50 first, but 10-50 is below 0, so d becomes -10 and the left edge wins at 0.
        if (page > 0 && high > page)
            d = page - high;
        if (low + d < 0)
            d = -low;
        return d;
    };
    const double dx = shift(r.left(), r.right(), diagram.Page.PaperWidth);
    const double dy = shift(r.top(), r.bottom(), diagram.Page.PaperHeight);
    if (dx != 0 || dy != 0)
        control.MoveBy(dx, dy);
}

// ----- the commands ------------------------------------------------------------------------------------

ArrangeCommands::ArrangeCommands(Project& project) : m_project(project) {}

Diagram* ArrangeCommands::CurrentDiagram() const
{
    // Null while no screen is current; every command checks for that before touching a diagram.
    return m_project.CurrentScreen() ? m_project.CurrentScreen()->Diagram.get() : nullptr;
}

bool ArrangeCommands::SelectionOnLockedLayer(int n) const
{
    const Diagram* d = CurrentDiagram();
    if (!d)
        return false;
    const auto& selection = d->Selection();
    // Only the first n selected controls are looked at, in selection order; a layer index with no
    // layer behind it does not count as locked.
    for (int i = 0; i < n && i < int(selection.size()); ++i) {
        const DiagramLayer* layer = d->LayerAt(selection[size_t(i)]->Layer);
        if (layer && !layer->Editable)
            return true;
    }
    return false;
}

std::vector<DiagramControl*> ArrangeCommands::CommandTargets() const
{
    std::vector<DiagramControl*> targets;
    // Selection order is kept, which the sort in the spacing and stick commands starts from.
    if (const Diagram* d = CurrentDiagram())
        for (DiagramControl* c : d->Selection())
            if (!InsideSelectedGroup(*d, c))
                targets.push_back(c);
    return targets;
}

bool ArrangeCommands::CanAlign(int minimum) const
{
    const int m = int(CommandTargets().size());
    // The count is of targets, so a group together with its own selected members counts once.
    return CurrentDiagram() && m >= minimum && !SelectionOnLockedLayer(m);
}

double ArrangeCommands::Extreme(int bound, bool largest, DiagramControl** owner) const
{
    // Searched from the infinities, so that any position counts, the first of equal ones winning.
    double best = largest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // With an empty selection the result stays at the starting infinity and the owner stays null.
    if (owner)
        *owner = nullptr;
    if (const Diagram* d = CurrentDiagram()) {
        for (DiagramControl* c : d->Selection()) {
            const double v = GetObjectBound(c, bound);
            // The comparison is strict, so a later control with an equal value does not replace
            // the first.
            if (largest ? v > best : v < best) {
                best = v;
                if (owner)
                    *owner = c;
            }
        }
    }
    return best;
}

void ArrangeCommands::Finish(const QString& caption, const std::vector<DiagramControl*>& moved, bool selectionTold)
{
    Diagram* d = CurrentDiagram();
    // Grouped blocks are skipped, as SetObjectBound skips them too.
    for (DiagramControl* c : moved)
        if (!IsMemberBlock(c))
            KeepOnPage(*c, *d);
    // The commit comes after all changes and page corrections, so one undo step holds the whole
    // command.
    ProjectEdit(m_project, d).Commit(caption);
    if (Changed)
        Changed(selectionTold);
}

void ArrangeCommands::SetBoundOfTargets(int bound, double value, const std::function<bool(DiagramControl*)>& when)
{
    for (DiagramControl* c : CommandTargets())
        if (!when || when(c))
            SetObjectBound(c, bound, value);
}

bool ArrangeCommands::HasSelected(int minimum) const
{
    const Diagram* d = CurrentDiagram();
    return d && d->SelectedCount() >= minimum;
}

void ArrangeCommands::AlignEdge(const BoundAxis& axis, bool farEdge, const QString& caption)
{
    if (!HasSelected(2))
        return;
    if (farEdge) {
        // Only what ends short of the far edge moves.
        const double edge = Extreme(axis.high, true);
        // Controls already at the far edge are not written, so a line there is not rewritten
        // either.
        SetBoundOfTargets(axis.high, edge, [&](DiagramControl* c) { return GetObjectBound(c, axis.high) < edge; });
    } else {
        SetBoundOfTargets(axis.low, Extreme(axis.low, false));
    }
    Finish(caption, CommandTargets());
}

void ArrangeCommands::AlignCentres(const BoundAxis& axis, const QString& caption)
{
    if (!HasSelected(2))
        return;
    const double low = Extreme(axis.low, false);
    // Worked: low 10 and high 110 give centre 60; a target 20 wide gets its near edge at 50.
    const double centre = low + (Extreme(axis.high, true) - low) / 2;
    for (DiagramControl* c : CommandTargets())
        SetObjectBound(c, axis.low, centre - GetObjectBound(c, axis.extent) / 2);
    Finish(caption, CommandTargets());
}

void ArrangeCommands::AlignLeft()
{
    AlignEdge(kHorizontalAxis, false, QStringLiteral("AlignLeft"));
}

void ArrangeCommands::AlignRight()
{
    AlignEdge(kHorizontalAxis, true, QStringLiteral("AlignRight"));
}

void ArrangeCommands::AlignTop()
{
    AlignEdge(kVerticalAxis, false, QStringLiteral("AlignTop"));
}

void ArrangeCommands::AlignBottom()
{
    AlignEdge(kVerticalAxis, true, QStringLiteral("AlignBottom"));
}

void ArrangeCommands::AlignVerticalCenters()
{
    AlignCentres(kHorizontalAxis, QStringLiteral("CenterVertical"));
}

void ArrangeCommands::AlignHorizontalCenters()
{
    AlignCentres(kVerticalAxis, QStringLiteral("CenterHorizontal"));
}

void ArrangeCommands::SameSize(const std::vector<int>& bounds, const QString& caption)
{
    std::vector<double> largest;
    // Largest values come from the whole selection, grouped members included, while only the
    // targets are resized.
    for (int bound : bounds)
        largest.push_back(Extreme(bound, true));
    // Width first, then height: a keep-ratio object ends square at the last size set.
    for (DiagramControl* c : CommandTargets())
        for (size_t i = 0; i < bounds.size(); ++i)
            SetObjectBound(c, bounds[i], largest[i]);
    Finish(caption, CommandTargets());
}

void ArrangeCommands::MakeSameWidth()
{
    if (HasSelected(2))
        SameSize({boWidth}, QStringLiteral("SameWidth"));
}

void ArrangeCommands::MakeSameHeight()
{
    if (HasSelected(2))
        SameSize({boHeight}, QStringLiteral("SameHeight"));
}

void ArrangeCommands::MakeSameSize()
{
    // A single selected object is enough here, unlike the width and height forms that need two.
    if (HasSelected(1))
        SameSize({boWidth, boHeight}, QStringLiteral("SameSize"));
}

void ArrangeCommands::SpaceEqually(const BoundAxis& axis, const QString& caption)
{
    if (!HasSelected(3))
        return;
    DiagramControl* first = nullptr;
    DiagramControl* last = nullptr;
    // First is the control with the smallest near edge and last the one with the largest far edge;
    // when one control is both, nothing is spaced.
    Extreme(axis.low, false, &first);
    Extreme(axis.high, true, &last);
    if (!first || !last || first == last)
        return;
    const double gap = GetObjectBound(last, axis.low) - GetObjectBound(first, axis.high);
    // Overlapping or touching ends leave no room to share, so the command returns before any undo
    // step.
    if (gap <= 0)
        return;
    const std::vector<DiagramControl*> targets = CommandTargets();
    std::vector<DiagramControl*> inner;
    double sum = 0;
    for (DiagramControl* c : targets) {
        if (c == first || c == last)
            continue;
        inner.push_back(c);
        sum += GetObjectBound(c, axis.extent);
    }
    ExchangeSort(inner, axis.low);
    if (targets.size() >= 2 && !inner.empty()) {
        // Worked: first ends at 100, last starts at 400, gap 300; inner widths 50 and 70 sum to
        // 120; four targets give step (300-120)/3 = 60, so the inner ones start at 160 and 270.
        const double step = (gap - sum) / double(targets.size() - 1);
        DiagramControl* previous = first;
        for (DiagramControl* c : inner) {
            // Each inner control is placed after the far edge of the one before, so the sorted
            // order decides the sequence.
            SetObjectBound(c, axis.low, GetObjectBound(previous, axis.high) + step);
            previous = c;
        }
    }
    // One undo step, recorded after the move in both directions.
    Finish(caption, inner);
}

void ArrangeCommands::SpaceEquallyVertically()
{
    SpaceEqually(kVerticalAxis, QStringLiteral("SpaveEqualVert"));
}

void ArrangeCommands::SpaceEquallyHorizontally()
{
    SpaceEqually(kHorizontalAxis, QStringLiteral("SpaveEqualHor"));
}

void ArrangeCommands::Stick(const BoundAxis& axis, const QString& caption)
{
    if (!HasSelected(2))
        return;
    std::vector<DiagramControl*> list = CommandTargets();
    ExchangeSort(list, axis.low);
    // The first control in sorted order stays put; each later one starts where the previous now
    // ends, so changes cascade along the list.
    for (size_t i = 1; i < list.size(); ++i)
        SetObjectBound(list[i], axis.low, GetObjectBound(list[i - 1], axis.high));
    Finish(caption, list);
}

void ArrangeCommands::StickHorizontally()
{
    Stick(kHorizontalAxis, QStringLiteral("StickHorizont"));
}

void ArrangeCommands::StickVertically()
{
    Stick(kVerticalAxis, QStringLiteral("StickVertiacal"));
}

// ----- groups and drawing order --------------------------------------------------------------------------

bool ArrangeCommands::CanGroupSelection() const
{
    return HasSelected(2);
}

void ArrangeCommands::GroupSelection()
{
    Diagram* d = CurrentDiagram();
    if (!d)
        return;
    const auto& selection = d->Selection();
    // Neighbours are compared, so one layer change anywhere in the selection stops the grouping.
    for (size_t i = 1; i < selection.size(); ++i) {
        if (selection[i - 1]->Layer != selection[i]->Layer) {
            dmDialogs().ShowInfoDialog(QStringLiteral("Grouping objects"),
                                       QStringLiteral("You can not group objects placed on different layers."),
                                       QStringLiteral("Move objects on the same layer and then try to group them."));
            return;
        }
    }
    {
        // The objects leave the selection, the group comes and goes: one change for the panels.
        const Diagram::SelectionBatch oneChange(*d);
        // A null group means the diagram made none; the command then ends with no undo step.
        GroupBlock* group = d->GroupSelection();
        if (!group)
            return;
        group->Name = m_project.UniqueName(QStringLiteral("GroupObj"));
        d->NamesChanged();
        group->Restrictions = crNoRotation | crNoEdit;
        // The group takes the first member's layer only when that layer exists on the diagram.
        if (!group->Members().empty()) {
            const DiagramControl* member = group->Members().front();
            if (d->LayerAt(member->Layer)) {
                group->Layer = member->Layer;
                group->LayerName = member->LayerName;
            }
        }
        d->UnselectAll();
    }
    // The selection batch has already closed here, so the panels were told of the new selection
    // before Finish.
    Finish(QStringLiteral("GroupSelected"), {}, true);
}

bool ArrangeCommands::CanUngroupSelection() const
{
    // A group selected by itself can be ungrouped as well as several controls.
    const Diagram* d = CurrentDiagram();
    if (!d)
        return false;
    const auto& selection = d->Selection();
    // Two or more selected controls enable the command even when none of them is a group.
    return selection.size() > 1 ||
           std::any_of(selection.begin(), selection.end(), [](const DiagramControl* c) { return c->IsGroup(); });
}

void ArrangeCommands::UngroupSelection()
{
    Diagram* d = CurrentDiagram();
    if (!d)
        return;
    {
        const Diagram::SelectionBatch oneChange(*d);
        d->UngroupSelection();
        d->UnselectAll();
    }
    Finish(QStringLiteral("UngroupSelected"), {}, true);
}

bool ArrangeCommands::CanSendToBack() const
{
    return HasSelected(1);
}

void ArrangeCommands::SendToBack()
{
    Diagram* d = CurrentDiagram();
    if (!d || d->SelectedCount() == 0)
        return;
    // Controls are sent back one at a time in selection order, so their relative order follows
    // from that sequence.
    for (DiagramControl* c : d->Selection())
        d->SendToBack(c);
    Finish(QStringLiteral("SendToBack"), {});
}

bool ArrangeCommands::CanBringToFront() const
{
    return CanSendToBack();
}

void ArrangeCommands::BringToFront()
{
    Diagram* d = CurrentDiagram();
    if (!d || d->SelectedCount() == 0)
        return;
    for (DiagramControl* c : d->Selection())
        d->BringToFront(c);
    Finish(QStringLiteral("BringToFront"), {});
}

} // namespace pw
