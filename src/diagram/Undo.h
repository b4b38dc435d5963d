#pragma once
// Undo of a diagram: whole-content snapshots with captions.
//
// The stack holds states; the current position is the state the diagram shows. PushUndoStack
// records the state after a change under the change's caption (dropping what could be redone);
// Undo returns to the state before the current one; the undo caption is the current entry's
// caption (empty at the bottom), the redo caption the next entry's. The first entry (the baseline,
// or the first push on an empty stack) cannot be undone. The depth is bounded: when it is reached,
// the oldest entry goes and the next one becomes the bottom.
#include "platform/ComponentText.h"
#include <QString>
#include <memory>
#include <vector>

namespace pw {

// State that lives outside the diagram but is undone with it (a screen's own settings).
class UndoParticipant {
public:
    virtual ~UndoParticipant() = default;
    virtual void SaveUndoState(std::vector<ComponentProperty>& out) const = 0;
    virtual void RestoreUndoState(const std::vector<ComponentProperty>& in) = 0;
};

struct UndoSnapshot {
    QString caption;
    // The diagram as component text, zoom left out: its own object without the controls, and each
    // control apart (controls). A control unchanged from one state to the next shares its object.
    ComponentObject content;
    std::vector<ComponentProperty> participant;
    std::vector<std::shared_ptr<const ComponentObject>> controls = {};
};

class UndoStack {
public:
    static constexpr int kDefaultDepth = 100;

    void Clear();
    // Drops what could be redone, appends the snapshot, trims to the depth.
    void Push(UndoSnapshot snapshot);
    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < int(m_entries.size()); }
    QString UndoCaption() const; // empty when nothing can be undone
    QString RedoCaption() const; // empty when nothing can be redone
    // Moves back or forward and returns the state to restore; nullptr when it cannot.
    const UndoSnapshot* StepBack();
    const UndoSnapshot* StepForward();
    int Count() const { return int(m_entries.size()); }
    int Depth() const { return m_depth; }
    void SetDepth(int depth); // at least 2

private:
    void Trim();
    std::vector<UndoSnapshot> m_entries;
    int m_current = -1;
    int m_depth = kDefaultDepth;
};

} // namespace pw
