/*
 * Keeps the history as a vector of snapshots, with m_current indexing the state shown; -1 means
 * the stack is empty.
 */
#include "diagram/Undo.h"
#include <algorithm>

namespace pw {

void UndoStack::Clear()
{
    m_entries.clear();
    m_current = -1;
}

void UndoStack::Push(UndoSnapshot snapshot)
{
    // This keeps entries up to the current one and drops the redo tail; at -1 it empties the
    // vector. With 5 entries and current 2, three stay and the new snapshot lands at 3.
    m_entries.resize(size_t(m_current + 1));
    m_entries.push_back(std::move(snapshot));
    m_current = int(m_entries.size()) - 1;
    Trim();
}

QString UndoStack::UndoCaption() const
{
    return CanUndo() ? m_entries[size_t(m_current)].caption : QString();
}

QString UndoStack::RedoCaption() const
{
    return CanRedo() ? m_entries[size_t(m_current + 1)].caption : QString();
}

const UndoSnapshot* UndoStack::StepBack()
{
    if (!CanUndo())
        return nullptr;
    --m_current;
    return &m_entries[size_t(m_current)];
}

const UndoSnapshot* UndoStack::StepForward()
{
    if (!CanRedo())
        return nullptr;
    ++m_current;
    return &m_entries[size_t(m_current)];
}

void UndoStack::SetDepth(int depth)
{
    // A depth of at least 2 leaves room for the bottom entry plus one undoable state.
    m_depth = std::max(2, depth);
    Trim();
}

void UndoStack::Trim()
{
    const int excess = int(m_entries.size()) - m_depth;
    if (excess <= 0)
        return;
    m_entries.erase(m_entries.begin(), m_entries.begin() + excess);
    // With 101 entries, depth 100 and current 100, excess is 1 and current becomes 99. The clamp
    // covers a current entry that was itself trimmed away.
    m_current = std::max(0, m_current - excess);
}

} // namespace pw
