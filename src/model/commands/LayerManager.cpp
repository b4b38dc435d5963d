/*
 * Backs the layers panel of the current screen: it turns the diagram's layers into grid rows and
 * keeps its own row selection. That selection is a sorted, duplicate-free list of row indices plus
 * a current row. Grid events and menu commands come in through the public methods and change the
 * diagram's layers, the screen's current layer and its saved visibility. Changes are committed as
 * project edits, and the host's optional callbacks are told to refresh the rows, repaint or follow
 * deleted objects. Every action reads the project's current screen again, so a screen switch needs
 * Rebuild to clear the row selection.
 */
#include "model/commands/LayerManager.h"

#include "model/Project.h"
#include "model/ProjectEdit.h"
#include "platform/Dialogs.h"

#include <algorithm>

namespace pw {

namespace {

// Shown both when one layer remains and when a multi-row delete stops at the last layer.
const QString kLastLayerMessage =
    QStringLiteral("You can not delete first layer. Screen must always have at least one layer.");

} // namespace

LayerManager::LayerManager(Project& project) : m_project(project) {}

TMyScreen* LayerManager::Screen() const
{
    return m_project.CurrentScreen();
}

void LayerManager::Changed()
{
    // Every host callback is optional and is skipped when unset.
    if (Host.RowsChanged)
        Host.RowsChanged();
}

void LayerManager::Repaint()
{
    if (Host.Repaint)
        Host.Repaint();
}

void LayerManager::ObjectsDeleted()
{
    // The surface repaints before the host is told objects went away.
    Repaint();
    if (Host.ObjectsDeleted)
        Host.ObjectsDeleted();
}

// ----- the grid -----------------------------------------------------------------------------------

std::vector<LayerRow> LayerManager::Rows() const
{
    std::vector<LayerRow> rows;
    const TMyScreen* s = Screen();
    if (!s)
        return rows;
    // Visibility becomes "1" or "0", which SaveVisibility stores and SetShowAllLayers reads back;
    // editable and locked layers get their own codes in the third column.
    for (const DiagramLayer& layer : s->Diagram->Layers)
        rows.push_back({layer.Visible ? QStringLiteral("1") : QStringLiteral("0"), layer.LayerName,
                        layer.Editable ? QStringLiteral("3") : QStringLiteral("2")});
    return rows;
}

int LayerManager::RowCount() const
{
    const TMyScreen* s = Screen();
    return s ? int(s->Diagram->Layers.size()) : 0;
}

bool LayerManager::IsRowSelected(int row) const
{
    // Binary search relies on m_selectedRows being kept sorted by every method that writes it.
    return std::binary_search(m_selectedRows.begin(), m_selectedRows.end(), row);
}

void LayerManager::SelectRow(int row)
{
    SelectRows({row});
}

void LayerManager::SelectRows(const std::vector<int>& rows)
{
    bool changed = false;
    for (int row : rows) {
        // Rows outside the grid are skipped and do not count as a change.
        if (row < 0 || row >= RowCount())
            continue;
        if (!IsRowSelected(row))
            m_selectedRows.insert(std::upper_bound(m_selectedRows.begin(), m_selectedRows.end(), row), row);
        // The last valid row in the list becomes the current row, even when it was already marked.
        m_selectedRow = row;
        changed = true;
    }
    if (changed)
        Changed();
}

void LayerManager::DeselectRow(int row)
{
    DeselectRows({row});
}

void LayerManager::DeselectRows(const std::vector<int>& rows)
{
    const auto before = m_selectedRows.size();
    // A row not in the list is ignored; Changed is called only when something was removed.
    std::erase_if(m_selectedRows,
                  [&](int marked) { return std::find(rows.begin(), rows.end(), marked) != rows.end(); });
    if (m_selectedRows.size() != before)
        Changed();
}

void LayerManager::DeselectAllRows()
{
    if (m_selectedRows.empty())
        return;
    m_selectedRows.clear();
    Changed();
}

void LayerManager::SelectOnly(int row)
{
    m_selectedRows.clear();
    if (row >= 0 && row < RowCount()) {
        m_selectedRows.push_back(row);
        m_selectedRow = row;
    } else {
        m_selectedRow = -1;
    }
    Changed();
}

void LayerManager::SetSelection(std::vector<int> rows, int current)
{
    const int count = RowCount();
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_selectedRows = std::move(rows);
    // Unlike the other selection methods this one does not call Changed, so the caller refreshes
    // the grid.
    m_selectedRow = current >= 0 && current < count ? current : -1;
}

void LayerManager::Rebuild(TMyScreen* screen)
{
    m_selectedRows.clear();
    m_selectedRow = -1;
    if (screen) {
        TatDiagram& d = *screen->Diagram;
        // A screen never stays without layers; the first one added here is named Layer0.
        if (d.Layers.empty()) {
            d.AddLayer(QStringLiteral("Layer") + QString::number(d.Layers.size()));
            screen->CurrentLayer = int(d.Layers.size()) - 1;
        }
    }
    // The row selection follows a screen only when it is the current one; otherwise the grid is
    // just refreshed.
    if (screen && screen == Screen())
        SelectOnly(std::clamp(screen->CurrentLayer, 0, RowCount() - 1));
    else
        Changed();
}

// ----- names ----------------------------------------------------------------------------------------

bool LayerManager::LayerNameExists(const QString& name) const
{
    const TMyScreen* s = Screen();
    if (!s)
        return false;
    const auto& layers = s->Diagram->Layers;
    return std::any_of(layers.begin(), layers.end(), [&](const DiagramLayer& layer) {
        return layer.LayerName.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString LayerManager::NextFreeLayerName() const
{
    // Counting starts at the number of rows and the check ignores case: with layers Layer0 to
    // Layer2 and a layer named layer3, the result is Layer4.
    for (int n = RowCount();; ++n) {
        const QString name = QStringLiteral("Layer") + QString::number(n);
        if (!LayerNameExists(name))
            return name;
    }
}

// ----- add and delete -------------------------------------------------------------------------------

bool LayerManager::CanAddLayer() const
{
    return m_project.IsProjectOpen();
}

void LayerManager::AddLayer()
{
    TMyScreen* s = Screen();
    if (!s)
        return;
    TatDiagram& d = *s->Diagram;
    // The limit is checked before any name is made, so a full screen gets only the message.
    if (int(d.Layers.size()) >= kMaxLayers) {
        dmDialogs().MessageBox(QStringLiteral("Maximum supported number of layers is 64"), MsgIcon::Information,
                               MsgButtons::Ok);
        return;
    }
    const int index = d.AddLayer(NextFreeLayerName());
    // The new layer is made active, becomes the screen's current layer and is the only selected
    // row before the commit.
    d.SetLayerActive(index, true);
    s->CurrentLayer = index;
    SelectOnly(index);
    ProjectEdit(m_project).Commit();
}

bool LayerManager::CanDeleteLayers() const
{
    // Deleting needs a valid current row, not a marked one.
    return m_selectedRow >= 0 && m_selectedRow < RowCount();
}

void LayerManager::DeleteLayerAt(TMyScreen& screen, int row)
{
    // The diagram frees the layer's objects and moves the objects of the layers after it down
    // with their layer, so every remaining object keeps the layer it was on.
    screen.Diagram->DeleteLayer(row);
    // Visibility kept by hand follows the layers it belongs to.
    if (row < screen.SavedLayerVisibility.size())
        screen.SavedLayerVisibility.removeAt(row);
}

void LayerManager::DeleteSelectedLayers()
{
    TMyScreen* s = Screen();
    if (!s)
        return;
    const int rows = RowCount();
    // The last layer is never deleted, whatever is selected.
    if (rows == 1) {
        dmDialogs().MessageBox(kLastLayerMessage, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    std::vector<int> selected;
    // Marked rows past the end of the grid are dropped before counting.
    for (int row : m_selectedRows)
        if (row < rows)
            selected.push_back(row);
    if (selected.size() > 1) {
        const int answer = dmDialogs().MessageBox(
            QStringLiteral("Are you sure you want to delete all ") + QString::number(selected.size()) +
                QStringLiteral(" selected layers? All controls placed on selected layers will be deleted too."),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer == mrYes) {
            // Rows go from the highest index down, so the indices still to be deleted keep
            // pointing at the same layers.
            for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
                DeleteLayerAt(*s, *it);
                const int left = RowCount();
                // The current layer stays a layer of the screen, whichever rows went.
                s->CurrentLayer = std::clamp(s->CurrentLayer - 1, 0, left - 1);
                if (left == 1) {
                    s->CurrentLayer = 0;
                    dmDialogs().MessageBox(kLastLayerMessage, MsgIcon::Information, MsgButtons::Ok);
                    break;
                }
            }
            SelectOnly(RowCount() - 1);
            ObjectsDeleted();
        }
    } else if (selected.size() == 1 || (selected.empty() && m_selectedRow >= 0 && m_selectedRow < rows)) {
        const int row = selected.empty() ? m_selectedRow : selected.front();
        const int answer = dmDialogs().MessageBox(
            QStringLiteral("Are you sure you want to delete selected layer? All controls placed on selected layer will "
                           "be deleted too."),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer == mrYes) {
            DeleteLayerAt(*s, row);
            SelectOnly(RowCount() - 1);
            // The last remaining row becomes both the selected row and the screen's current layer.
            s->CurrentLayer = m_selectedRow;
            ObjectsDeleted();
        }
    }
    // The commit runs on every path past the one-layer check, whichever answer was given.
    ProjectEdit(m_project).Commit();
}

// ----- visibility and lock --------------------------------------------------------------------------

bool LayerManager::CanToggleVisibility() const
{
    return Screen() != nullptr;
}

bool LayerManager::CurrentLayerVisible() const
{
    const TMyScreen* s = Screen();
    const DiagramLayer* layer = s ? s->Diagram->LayerAt(s->CurrentLayer) : nullptr;
    return layer && layer->Visible;
}

void LayerManager::SetLayerShown(TMyScreen& screen, int row, bool shown)
{
    TatDiagram& d = *screen.Diagram;
    if (!d.LayerAt(row))
        return;
    // Both the diagram's active state and the layer's stored flag are set, so the two stay in
    // step.
    d.SetLayerActive(row, shown);
    d.Layers[size_t(row)].Visible = shown;
    // What cannot be seen is not left selected, so no command acts on it unseen.
    if (!shown) {
        std::vector<DiagramControl*> unseen;
        for (DiagramControl* c : d.Selection())
            if (c->Layer == row)
                unseen.push_back(c);
        d.UnselectControls(unseen);
    }
}

void LayerManager::SaveVisibility(TMyScreen& screen)
{
    screen.SavedLayerVisibility.clear();
    // The saved list is rebuilt from the grid rows, one "1" or "0" per layer in row order.
    for (const LayerRow& row : Rows())
        screen.SavedLayerVisibility << row.Visible;
}

void LayerManager::ToggleVisibility(int row)
{
    TMyScreen* s = Screen();
    if (!s || !s->Diagram->LayerAt(row))
        return;
    SetLayerShown(*s, row, !s->Diagram->Layers[size_t(row)].Visible);
    // Saving after each toggle is what lets turning off show-all restore the hand-set visibility.
    SaveVisibility(*s);
    Changed();
    Repaint();
}

void LayerManager::ToggleSelectedVisibility()
{
    // While every layer is forced visible the toggle does nothing, though the commit still runs.
    if (!m_showAll)
        ToggleVisibility(m_selectedRow);
    ProjectEdit(m_project).Commit();
}

bool LayerManager::CanToggleLock() const
{
    return Screen() != nullptr;
}

bool LayerManager::CurrentLayerLocked() const
{
    const TMyScreen* s = Screen();
    const DiagramLayer* layer = s ? s->Diagram->LayerAt(s->CurrentLayer) : nullptr;
    return layer && !layer->Editable;
}

void LayerManager::ToggleLock(int row)
{
    TMyScreen* s = Screen();
    if (!s || !s->Diagram->LayerAt(row))
        return;
    DiagramLayer& layer = s->Diagram->Layers[size_t(row)];
    layer.Editable = !layer.Editable;
    Changed();
    Repaint();
}

void LayerManager::ToggleSelectedLock()
{
    ToggleLock(m_selectedRow);
    ProjectEdit(m_project).Commit();
}

void LayerManager::SetShowAllLayers(bool checked)
{
    m_showAll = checked;
    TMyScreen* s = Screen();
    if (!s)
        return;
    if (checked) {
        // Layers are shown without touching the saved list, so it survives the show-all period.
        for (int row = 0; row < RowCount(); ++row)
            SetLayerShown(*s, row, true);
    } else {
        // Only this screen's own visibility comes back: another screen's never applies here.
        const QStringList saved = s->SavedLayerVisibility;
        // Rows past the saved list keep their present visibility.
        for (int row = 0; row < saved.size() && row < RowCount(); ++row)
            SetLayerShown(*s, row, saved[row] == QLatin1String("1"));
    }
    Changed();
    Repaint();
}

// ----- selecting a layer's objects ----------------------------------------------------------------

void LayerManager::SelectCurrentLayerObjects()
{
    TMyScreen* s = Screen();
    if (!s)
        return;
    TatDiagram& d = *s->Diagram;
    std::vector<DiagramControl*> onLayer;
    std::vector<DiagramControl*> elsewhere;
    // Every control goes to exactly one of the two lists, by the current layer index.
    for (DiagramControl* c : d.Controls())
        (c->Layer == s->CurrentLayer ? onLayer : elsewhere).push_back(c);
    {
        // Unselecting the rest and selecting the layer's controls inside one batch reports a
        // single selection change.
        const TatDiagram::SelectionBatch oneChange(d);
        d.UnselectControls(elsewhere);
        d.SelectControls(onLayer);
    }
    const int count = d.SelectedCount();
    // One object fills the inspector with its own properties; several get a count text and a
    // selection inspector.
    if (count == 1) {
        if (Host.FillObjectInspector)
            Host.FillObjectInspector(*d.Selection().front());
    } else if (count > 1) {
        if (Host.ShowSelectionText)
            Host.ShowSelectionText(QString::number(count) + QStringLiteral(" objects selected"));
        if (Host.BuildSelectionInspector)
            Host.BuildSelectionInspector();
    } else {
        dmDialogs().MessageBox(QStringLiteral("There is no objects placed on this layer"), MsgIcon::Information,
                               MsgButtons::Ok);
    }
    Repaint();
}

// ----- grid events ------------------------------------------------------------------------------------

void LayerManager::CellClicked(int, int row)
{
    TMyScreen* s = Screen();
    if (!s || !s->Diagram->LayerAt(row))
        return;
    s->Diagram->SetLayerActive(row, true);
    s->CurrentLayer = row;
    // Clicking the row that is already current and selected keeps any other marked rows.
    if (m_selectedRow != row || !IsRowSelected(row))
        SelectOnly(row);
}

bool LayerManager::CellDoubleClicked(int column, int row)
{
    bool edit = false;
    if (column == 0) {
        if (!m_showAll)
            ToggleVisibility(row);
    } else if (column == 1) {
        // Column 1 starts a name edit only when the row is a real layer; the returned value tells
        // the grid to open the editor.
        edit = Screen() && Screen()->Diagram->LayerAt(row);
    } else if (column == 2) {
        ToggleLock(row);
    }
    // Every double click commits, whichever column was hit.
    ProjectEdit(m_project).Commit();
    return edit;
}

void LayerManager::NameEdited(int row, const QString& text)
{
    // The row that was edited is the layer renamed, and the project has changed.
    TMyScreen* s = Screen();
    if (!s || !s->Diagram->LayerAt(row))
        return;
    TatDiagram& d = *s->Diagram;
    if (d.Layers[size_t(row)].LayerName == text)
        return;
    d.Layers[size_t(row)].LayerName = text;
    // Controls keep their own copy of the layer name, so each one on this layer is renamed too.
    for (DiagramControl* c : d.Controls())
        if (c->Layer == row)
            c->LayerName = text;
    ProjectEdit(m_project).Commit();
    Changed();
}

void LayerManager::DeleteOrInsertKeyPressed(bool deleteKey)
{
    // A key does nothing unless the current row is among the marked rows.
    if (!IsRowSelected(m_selectedRow))
        return;
    if (deleteKey)
        DeleteSelectedLayers();
    else
        AddLayer();
    if (TMyScreen* s = Screen()) {
        // After either key the last row is selected and becomes the screen's current layer, even
        // when the dialog was declined.
        SelectOnly(RowCount() - 1);
        s->CurrentLayer = m_selectedRow;
    }
}

} // namespace pw
