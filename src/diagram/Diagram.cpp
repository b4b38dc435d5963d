/*
 * Keeps one screen's model: the diagram owns its controls in one ordered list of unique pointers,
 * and the selection, group member lists and snapshot map hold raw pointers into that list. Every
 * change to the list draws a new revision from a counter shared by all diagrams. Selection changes
 * are reported per control and then once through SelectionChanged, which a SelectionBatch can hold
 * back until its outermost batch ends. Undo snapshots are written from the controls and read back
 * into the same diagram, while the stack being walked is held aside.
 */
#include "diagram/Diagram.h"
#include "diagram/DiagramText.h"
#include <algorithm>
#include <atomic>
#include <unordered_set>
#include <utility>

namespace pw {

namespace {
// One counter for every diagram; fetch_add hands each caller a distinct number, so the relaxed
// ordering is enough.
std::atomic<quint64> g_lastRevision{0};
} // namespace

Diagram::Diagram()
{
    // A new diagram draws its own number at once, so two empty diagrams never share a revision.
    NamesChanged();
}

quint64 Diagram::LastRevision()
{
    return g_lastRevision.load(std::memory_order_relaxed);
}

void Diagram::NamesChanged()
{
    // fetch_add returns the value before the add, so adding 1 gives the number just stored: with
    // the counter at 7, this diagram gets 8 and LastRevision reads 8.
    m_revision = g_lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

Diagram::~Diagram()
{
    // The selection holds raw pointers into m_controls, so it is emptied before any control is
    // freed.
    m_selection.clear();
    // Groups first, so that no member outlives the group that points at it in between.
    for (auto& c : m_controls)
        if (c->IsGroup())
            static_cast<GroupBlock*>(c.get())->ClearMembers();
    m_controls.clear();
}

DiagramControl* Diagram::Control(int index) const
{
    return index >= 0 && index < ControlCount() ? m_controls[size_t(index)].get() : nullptr;
}

std::vector<DiagramControl*> Diagram::Controls() const
{
    std::vector<DiagramControl*> list;
    list.reserve(m_controls.size());
    for (const auto& c : m_controls)
        list.push_back(c.get());
    return list;
}

int Diagram::IndexOf(const DiagramControl* control) const
{
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].get() == control)
            return int(i);
    return -1;
}

DiagramControl* Diagram::FindControl(const QString& name) const
{
    for (const auto& c : m_controls)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void Diagram::Adopt(DiagramControl* control)
{
    control->m_diagram = this;
}

DiagramControl* Diagram::AddControl(std::unique_ptr<DiagramControl> control)
{
    return InsertControl(ControlCount(), std::move(control));
}

DiagramControl* Diagram::InsertControl(int index, std::unique_ptr<DiagramControl> control)
{
    if (!control)
        return nullptr;
    DiagramControl* c = control.get();
    // Out-of-range indexes are clamped: -3 inserts at the front, and anything past the end
    // appends.
    index = std::clamp(index, 0, ControlCount());
    m_controls.insert(m_controls.begin() + index, std::move(control));
    // The control learns its diagram before InsertDControl runs, so the handler already sees
    // diagram() set.
    Adopt(c);
    NamesChanged();
    if (Events.InsertDControl)
        Events.InsertDControl(c);
    return c;
}

std::unique_ptr<DiagramControl> Diagram::DetachControl(DiagramControl* control)
{
    const int i = IndexOf(control);
    if (i < 0)
        return nullptr;
    // The order matters: RemoveDControl must run while the control is still in the list, and the
    // group links must be cut before the control can be freed, or a group or its members would
    // keep a dangling pointer.
    Unselect(control);
    if (Events.RemoveDControl)
        Events.RemoveDControl(control);
    if (control->group())
        control->group()->RemoveMember(control);
    if (control->IsGroup())
        static_cast<GroupBlock*>(control)->ClearMembers();
    std::unique_ptr<DiagramControl> owned = std::move(m_controls[size_t(i)]);
    m_controls.erase(m_controls.begin() + i);
    NamesChanged();
    // The caller now owns a control that belongs to no diagram and no group.
    owned->m_diagram = nullptr;
    return owned;
}

void Diagram::RemoveControl(DiagramControl* control)
{
    // The returned owner is discarded here, which frees the control.
    DetachControl(control);
}

std::vector<std::unique_ptr<DiagramControl>> Diagram::TakeControls()
{
    // Unselecting first keeps the selection from pointing at controls that are gone; groups keep
    // their member lists, so they move to another diagram intact.
    UnselectAll();
    std::vector<std::unique_ptr<DiagramControl>> taken = std::move(m_controls);
    // A moved-from vector has no guaranteed state, so it is emptied explicitly.
    m_controls.clear();
    NamesChanged();
    for (auto& c : taken)
        c->m_diagram = nullptr;
    return taken;
}

void Diagram::Clear()
{
    // SelectionChanged is raised only when something was selected; no UnselectDControl or
    // RemoveDControl events are raised here.
    const bool hadSelection = !m_selection.empty();
    m_selection.clear();
    for (auto& c : m_controls)
        if (c->IsGroup())
            static_cast<GroupBlock*>(c.get())->ClearMembers();
    m_controls.clear();
    NamesChanged();
    if (hadSelection)
        TellSelectionChanged();
}

void Diagram::SendToBack(DiagramControl* control)
{
    const int i = IndexOf(control);
    if (i <= 0)
        return;
    // For A B C D with C at 2, the rotate yields C A B D. A result of -1 (not found) or 0 (already
    // first) returns early.
    std::rotate(m_controls.begin(), m_controls.begin() + i, m_controls.begin() + i + 1);
}

void Diagram::BringToFront(DiagramControl* control)
{
    const int i = IndexOf(control);
    if (i < 0 || i == ControlCount() - 1)
        return;
    // For A B C D with B at 1, the rotate yields A C D B.
    std::rotate(m_controls.begin() + i, m_controls.begin() + i + 1, m_controls.end());
}

// --- Layers -------------------------------------------------------------------------------------

int Diagram::AddLayer(const QString& name)
{
    // ActiveLayers has 64 bits, one per layer, so the count is capped at kMaxLayers.
    if (int(Layers.size()) >= kMaxLayers)
        return -1;
    Layers.push_back(DiagramLayer{name});
    return int(Layers.size()) - 1;
}

void Diagram::DeleteLayer(int index)
{
    if (index < 0 || index >= int(Layers.size()))
        return;
    // The controls are collected first, because RemoveControl erases from m_controls, which would
    // break a loop over it.
    std::vector<DiagramControl*> doomed;
    for (const auto& c : m_controls)
        if (c->Layer == index)
            doomed.push_back(c.get());
    for (DiagramControl* c : doomed)
        RemoveControl(c);
    Layers.erase(Layers.begin() + index);
    for (const auto& c : m_controls)
        if (c->Layer > index)
            --c->Layer;
    // The layer's bit is cut out of the mask: for mask 1011 and index 1, below is 0001 and above
    // is (1011 >> 2) << 1 = 0100, giving 0101, so old layers 0 and 3 become 0 and 2.
    const quint64 below = index == 0 ? 0 : (ActiveLayers & ((quint64(1) << index) - 1));
    // Shifting a 64-bit value by 64 is undefined, so the top index yields no upper bits.
    const quint64 above = index >= 63 ? 0 : (ActiveLayers >> (index + 1)) << index;
    ActiveLayers = below | above;
}

bool Diagram::IsLayerActive(int index) const
{
    // The index check keeps the shift within 0..63.
    return index >= 0 && index < 64 && ((ActiveLayers >> index) & 1u);
}

void Diagram::SetLayerActive(int index, bool active)
{
    if (index < 0 || index >= 64)
        return;
    if (active)
        ActiveLayers |= quint64(1) << index;
    else
        ActiveLayers &= ~(quint64(1) << index);
}

const DiagramLayer* Diagram::LayerAt(int index) const
{
    return index >= 0 && index < int(Layers.size()) ? &Layers[size_t(index)] : nullptr;
}

// --- Selection ----------------------------------------------------------------------------------

bool Diagram::IsSelected(const DiagramControl* control) const
{
    return std::find(m_selection.begin(), m_selection.end(), control) != m_selection.end();
}

void Diagram::Select(DiagramControl* control)
{
    // Null controls, controls of another diagram and controls already selected raise no events.
    if (!control || control->diagram() != this || IsSelected(control))
        return;
    m_selection.push_back(control);
    if (Events.SelectDControl)
        Events.SelectDControl(control);
    TellSelectionChanged();
}

void Diagram::Unselect(DiagramControl* control)
{
    const auto it = std::find(m_selection.begin(), m_selection.end(), control);
    if (it == m_selection.end())
        return;
    m_selection.erase(it);
    if (Events.UnselectDControl)
        Events.UnselectDControl(control);
    TellSelectionChanged();
}

void Diagram::TellSelectionChanged()
{
    // Inside a batch, the change is only noted, to be reported when the outermost batch ends.
    if (m_selectionBatches > 0)
        m_selectionChangeHeld = true;
    else if (Events.SelectionChanged)
        Events.SelectionChanged();
}

void Diagram::EndSelectionBatch()
{
    // Only the end of the outermost batch reports, and only when a change was held; exchange also
    // resets the flag for the next batch.
    if (--m_selectionBatches > 0 || !std::exchange(m_selectionChangeHeld, false))
        return;
    if (Events.SelectionChanged)
        Events.SelectionChanged();
}

void Diagram::SelectAll()
{
    std::vector<DiagramControl*> selectable;
    for (const auto& c : m_controls)
        if (!c->group() && !c->HasRestriction(crNoSelect))
            selectable.push_back(c.get());
    SelectControls(selectable);
}

void Diagram::SelectControls(const std::vector<DiagramControl*>& controls)
{
    // The set starts from the present selection, so controls already selected, or listed twice,
    // are skipped while the given order is kept.
    std::unordered_set<const DiagramControl*> selected(m_selection.begin(), m_selection.end());
    std::vector<DiagramControl*> added;
    for (DiagramControl* c : controls)
        if (c && c->diagram() == this && selected.insert(c).second)
            added.push_back(c);
    if (added.empty())
        return;
    m_selection.insert(m_selection.end(), added.begin(), added.end());
    // The bulk event is preferred; without it, each control is reported on its own.
    if (Events.SelectDControls)
        Events.SelectDControls(added);
    else if (Events.SelectDControl)
        for (DiagramControl* c : added)
            Events.SelectDControl(c);
    TellSelectionChanged();
}

void Diagram::UnselectAll()
{
    UnselectControls(m_selection);
}

void Diagram::UnselectControls(const std::vector<DiagramControl*>& controls)
{
    const std::unordered_set<const DiagramControl*> leaving(controls.begin(), controls.end());
    std::vector<DiagramControl*> removed;
    std::vector<DiagramControl*> kept;
    for (DiagramControl* c : m_selection)
        (leaving.contains(c) ? removed : kept).push_back(c);
    if (removed.empty())
        return;
    m_selection = std::move(kept);
    if (Events.UnselectDControls)
        Events.UnselectDControls(removed);
    else if (Events.UnselectDControl)
        for (DiagramControl* c : removed)
            Events.UnselectDControl(c);
    TellSelectionChanged();
}

// --- Groups -------------------------------------------------------------------------------------

GroupBlock* Diagram::GroupSelection()
{
    std::vector<DiagramControl*> members;
    // Controls that already belong to a group are left out, as AddMember would refuse them.
    for (DiagramControl* c : m_selection)
        if (!c->group())
            members.push_back(c);
    if (members.size() < 2)
        return nullptr;
    auto owned = std::make_unique<GroupBlock>();
    GroupBlock* group = owned.get();
    // The members are added before AddControl, so the InsertDControl handler sees the group
    // already filled.
    for (DiagramControl* m : members)
        group->AddMember(m);
    AddControl(std::move(owned));
    // The unselect and select below come out as one SelectionChanged.
    const SelectionBatch oneChange(*this);
    UnselectAll();
    Select(group);
    return group;
}

void Diagram::UngroupSelection()
{
    std::vector<DiagramControl*> groups;
    for (DiagramControl* c : m_selection)
        if (c->IsGroup())
            groups.push_back(c);
    std::vector<DiagramControl*> released;
    for (DiagramControl* c : groups) {
        // The members are collected before the groups are removed, since removing a group empties
        // its member list.
        const auto members = static_cast<GroupBlock*>(c)->Members();
        released.insert(released.end(), members.begin(), members.end());
    }
    const SelectionBatch oneChange(*this);
    // The groups are unselected together first, so one UnselectDControls is raised rather than one
    // event per group from DetachControl.
    UnselectControls(groups);
    for (DiagramControl* c : groups)
        RemoveControl(c);
    SelectControls(released);
}

bool IsPageSetting(QStringView storedName)
{
    static constexpr QStringView kPrefix = u"PageSettings.";
    // The name must be longer than the prefix: "PageSettings.PaperName" counts, a bare
    // "PageSettings." does not.
    return (storedName.size() > kPrefix.size() &&
            SameSizedTextIgnoringCase(storedName.left(kPrefix.size()), kPrefix)) ||
           SameTextIgnoringCase(storedName, u"MeasUnit") || SameTextIgnoringCase(storedName, u"RulerAutoUnit");
}

QPointF Diagram::SnapPoint(QPointF p) const
{
    // A size of zero or below would divide by zero, so the point is returned unchanged.
    if (!Grid.Active || Grid.SizeX <= 0 || Grid.SizeY <= 0)
        return p;
    // Each coordinate becomes a whole number of grid steps.
    return {RoundHalfEven(p.x() / Grid.SizeX) * Grid.SizeX, RoundHalfEven(p.y() / Grid.SizeY) * Grid.SizeY};
}

// --- Undo ---------------------------------------------------------------------------------------

UndoSnapshot Diagram::TakeSnapshot(const QString& caption) const
{
    UndoSnapshot s;
    s.caption = caption;
    // The controls' previous objects are handed in so that a control that writes the same again
    // can keep its object.
    DiagramObjects written = WriteDiagramObjects(*this, m_writtenControls);
    s.content = std::move(written.diagram);
    s.controls = std::move(written.controls);
    // Each control is mapped to its object in the new snapshot for the next comparison.
    RememberWrittenControls(s);
    if (Participant)
        Participant->SaveUndoState(s.participant);
    return s;
}

void Diagram::Restore(const UndoSnapshot& snapshot)
{
    // Reading a diagram empties its undo stack; the stack being walked must survive it. Whoever
    // hears of the read meanwhile (a selection change) finds an empty stack, not a moved-from one.
    UndoStack kept = std::move(m_undo);
    m_undo.Clear();
    // If reading throws, the stack is put back before the error propagates, so a failed undo step
    // loses no history.
    try {
        // The context's variant for stored controls is used when it provides one; otherwise the
        // diagram's own context.
        const std::shared_ptr<const CreationContext> stored = Context ? Context->ForStoredControls() : nullptr;
        ReadDiagramObjects(snapshot.content, snapshot.controls, *this, stored ? stored.get() : Context.get());
    } catch (...) {
        m_undo = std::move(kept);
        throw;
    }
    m_undo = std::move(kept);
    // The controls were read from these objects: the next step compares them with those.
    RememberWrittenControls(snapshot);
    // Rebuilding runs only after every control has been read.
    for (const auto& c : m_controls)
        c->AfterRestore();
    if (Participant)
        Participant->RestoreUndoState(snapshot.participant);
    // The diagram was read anew, so its revision moves.
    NamesChanged();
}

void Diagram::TellUndoStackChanged() const
{
    if (Events.UndoStackChanged)
        Events.UndoStackChanged();
}

void Diagram::RememberWrittenControls(const UndoSnapshot& snapshot) const
{
    m_writtenControls.clear();
    // When the counts differ, the map stays empty and the next snapshot writes every control anew.
    if (snapshot.controls.size() != m_controls.size())
        return;
    m_writtenControls.reserve(qsizetype(m_controls.size()));
    // This pairs control i with object i, relying on the snapshot's objects being in list order.
    for (size_t i = 0; i < m_controls.size(); ++i)
        m_writtenControls.insert(m_controls[i].get(), snapshot.controls[i]);
}

void Diagram::ClearUndoStack()
{
    m_writtenControls.clear();
    // Reading the diagram empties the stack, an undo step's reading too: an empty stack (the one
    // being walked is held aside meanwhile) has nothing to tell.
    const bool held = m_undo.Count() > 0;
    m_undo.Clear();
    if (held)
        TellUndoStackChanged();
}

void Diagram::SetUndoBaseline()
{
    m_undo.Clear();
    m_writtenControls.clear();
    // The baseline is the stack's first, uncaptioned state.
    m_undo.Push(TakeSnapshot(QString()));
    TellUndoStackChanged();
}

void Diagram::PushUndoStack(const QString& caption)
{
    m_undo.Push(TakeSnapshot(caption));
    TellUndoStackChanged();
}

bool Diagram::Undo()
{
    // StepBack yields the snapshot to read, or null when there is nothing to undo.
    const UndoSnapshot* s = m_undo.StepBack();
    if (!s)
        return false;
    Restore(*s);
    // Listeners are told after the restore, so the captions they read match the new state.
    TellUndoStackChanged();
    return true;
}

bool Diagram::Redo()
{
    const UndoSnapshot* s = m_undo.StepForward();
    if (!s)
        return false;
    Restore(*s);
    TellUndoStackChanged();
    return true;
}

void Diagram::NotifyModified()
{
    if (EditCommitted)
        EditCommitted();
}

void Diagram::CommitEdit(const QString& caption)
{
    // The snapshot is pushed before EditCommitted, so the owner sees the undo stack already
    // updated.
    PushUndoStack(caption);
    NotifyModified();
}

} // namespace pw
