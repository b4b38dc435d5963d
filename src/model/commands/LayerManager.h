#pragma once
// The layer list of the current screen, the Layers panel's logic without its widgets: one row per
// layer of the screen's diagram (visibility picture "1"/"0", name, lock picture "3"/"2"), the
// rows the user has selected, and the layer commands: add, delete, rename, show and hide, lock and
// unlock, show all layers, and select every object of a layer. The grid widget shows Rows() and
// passes its clicks, edits and keys here.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pw {

class DiagramControl;
class Project;
class TMyScreen;

struct LayerRow {
    QString Visible; // "1" visible, "0" hidden
    QString Name;
    QString Lock; // "3" editable, "2" locked
    bool operator==(const LayerRow&) const = default;
};

// What the layer list asks of the panels around it; every callback may stay empty.
struct LayerManagerHost {
    std::function<void()> RowsChanged; // the grid shows Rows() again
    std::function<void()> Repaint;     // the design surface is refreshed
    std::function<void(DiagramControl&)> FillObjectInspector;
    // Several objects selected: the components combo shows the text, the inspector their rows.
    std::function<void(const QString&)> ShowSelectionText;
    std::function<void()> BuildSelectionInspector;
    std::function<void()> ObjectsDeleted; // objects went with their layer
};

class LayerManager {
public:
    static constexpr int kMaxLayers = 64;

    explicit LayerManager(Project& project);

    LayerManagerHost Host;

    // ----- the grid -------------------------------------------------------------------------------
    std::vector<LayerRow> Rows() const;
    int RowCount() const;
    // The grid's selected row (the row with the focus; -1: none) and the rows marked selected.
    int SelectedRow() const { return m_selectedRow; }
    const std::vector<int>& SelectedRows() const { return m_selectedRows; }
    bool IsRowSelected(int row) const;
    void SelectRow(int row);                       // adds a row to the marked ones and gives it the focus
    void SelectRows(const std::vector<int>& rows); // the same for each in turn, one refresh
    void DeselectRow(int row);
    void DeselectRows(const std::vector<int>& rows); // one refresh
    void DeselectAllRows();
    void SelectOnly(int row);
    // The grid's own selection (rows marked with the mouse and keys) and its focused row.
    void SetSelection(std::vector<int> rows, int current);
    // Rebuilds the rows for the screen (screen switch): a diagram without layers gets Layer0, and
    // the row of the screen's current layer is selected when none is.
    void Rebuild(TMyScreen* screen);
    // The "Show All Layers" check box: every layer is shown, whatever its own visibility.
    bool ShowAllLayers() const { return m_showAll; }

    // ----- names ---------------------------------------------------------------------------------
    bool LayerNameExists(const QString& name) const;
    QString NextFreeLayerName() const;

    // ----- commands ------------------------------------------------------------------------------
    bool CanAddLayer() const;
    void AddLayer();
    bool CanDeleteLayers() const;
    void DeleteSelectedLayers();
    bool CanToggleVisibility() const;
    bool CurrentLayerVisible() const;
    void ToggleSelectedVisibility();
    bool CanToggleLock() const;
    bool CurrentLayerLocked() const;
    void ToggleSelectedLock();
    void SetShowAllLayers(bool checked);
    void SelectCurrentLayerObjects();

    // ----- grid events ---------------------------------------------------------------------------
    void CellClicked(int column, int row);
    // Returns true when the name cell of the row is to be edited in place.
    bool CellDoubleClicked(int column, int row);
    // An in-place edit of the name of the row ended with the text.
    void NameEdited(int row, const QString& text);
    // Del and Ins on the grid.
    void DeleteOrInsertKeyPressed(bool deleteKey);

private:
    TMyScreen* Screen() const;
    void ToggleVisibility(int row);
    void ToggleLock(int row);
    void SaveVisibility(TMyScreen& screen);
    void SetLayerShown(TMyScreen& screen, int row, bool shown);
    void DeleteLayerAt(TMyScreen& screen, int row);
    void Changed();
    void Repaint();
    void ObjectsDeleted(); // repaints and tells the host

    Project& m_project;
    int m_selectedRow = -1;
    std::vector<int> m_selectedRows; // ascending
    bool m_showAll = false;
};

} // namespace pw
