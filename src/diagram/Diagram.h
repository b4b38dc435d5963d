#pragma once
// The diagram: the design surface's model of one screen, without any widget.
//
// It owns its controls in one ordered list; list order is paint order and the order in which the
// objects are stored and generated. It keeps up to 64 layers and the mask of active layers, the
// ordered selection, the snap grid, zoom, page, background colour and the undo stack, and reports
// insertions, removals, selection changes and modifications through plain callbacks.
#include "diagram/Control.h"
#include "diagram/Registry.h"
#include "diagram/Undo.h"
#include "platform/ComponentText.h"
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

struct DiagramLayer {
    QString LayerName;
    bool Visible = true;
    bool Editable = true; // False: locked
    bool operator==(const DiagramLayer&) const = default;
};

struct SnapGrid {
    bool Active = true;
    bool Force = true;
    bool Visible = false;
    double SizeX = 1;
    double SizeY = 1;
    GridStyle Style = GridStyle::gsLines;
    DiagramPen Pen;
    bool SnapToRuler = true;
    bool operator==(const SnapGrid&) const = default;
};

// The page is the display: its paper is named after the display size ("128x64") and measured in
// diagram units.
struct PageSettings {
    QString PaperName;
    int PaperId = 1;
    double PaperWidth = 0;
    double PaperHeight = 0;
    PageOrientation Orientation = PageOrientation::poPortrait;
    QString LeftMargin = QStringLiteral("0");
    QString TopMargin = QStringLiteral("0");
    QString RightMargin = QStringLiteral("0");
    QString BottomMargin = QStringLiteral("0");
    // Page settings this program has no field for (a measuring unit, a paper source, ...), kept as
    // read and written back after the margins. The page is the display's, so nothing here changes
    // what a screen shows: they are the page's own, not values left unread.
    std::vector<ComponentProperty> Other;
    bool operator==(const PageSettings&) const = default;
};

// Whether a stored diagram property belongs to the page: "PageSettings.*" and the page's measuring
// unit ("MeasUnit", "RulerAutoUnit"); letter case ignored.
bool IsPageSetting(QStringView storedName);

struct DiagramEvents {
    std::function<void(DiagramControl*)> InsertDControl; // after a control joined the list
    std::function<void(DiagramControl*)> RemoveDControl; // before a control leaves the list
    std::function<void(DiagramControl*)> SelectDControl; // after a control was selected
    // After several controls were selected by one command (Select All), in selection order; one
    // SelectionChanged follows. Without it, SelectDControl is called for each.
    std::function<void(const std::vector<DiagramControl*>&)> SelectDControls;
    std::function<void(DiagramControl*)> UnselectDControl; // after a control was unselected
    // After several controls were unselected by one command (Unselect All, a click beside them),
    // in the order they had in the selection; one SelectionChanged follows. Without it,
    // UnselectDControl is called for each.
    std::function<void(const std::vector<DiagramControl*>&)> UnselectDControls;
    std::function<void()> SelectionChanged;
    // After a snapshot was pushed, undone or redone, or the stack emptied or given its baseline:
    // the undo and redo captions may read differently.
    std::function<void()> UndoStackChanged;
};

class Diagram {
public:
    static constexpr int kMaxLayers = 64;

    Diagram();
    ~Diagram();
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;

    QString Name;

    // --- Controls (ordered; paint order) -------------------------------------------------------
    int ControlCount() const { return int(m_controls.size()); }
    DiagramControl* Control(int index) const; // nullptr outside the list
    std::vector<DiagramControl*> Controls() const;
    int IndexOf(const DiagramControl* control) const; // -1 when not in this diagram
    // Finds a control by name, without regard to case; nullptr when none.
    DiagramControl* FindControl(const QString& name) const;

    // Appends (or inserts at index) a control; the diagram takes ownership. Returns it.
    DiagramControl* AddControl(std::unique_ptr<DiagramControl> control);
    DiagramControl* InsertControl(int index, std::unique_ptr<DiagramControl> control);
    // Takes a control out of the diagram: unselected, out of its group (a group loses its
    // members), removed from the list, and handed back.
    std::unique_ptr<DiagramControl> DetachControl(DiagramControl* control);
    // Detaches and frees a control. Freeing a group frees only the group, its members stay.
    void RemoveControl(DiagramControl* control);
    // Takes every control out of the diagram, in list order, keeping the groups among them, so
    // that they can be added to another diagram as they are. No removal events are raised.
    std::vector<std::unique_ptr<DiagramControl>> TakeControls();
    void Clear(); // frees every control

    // A number that moves whenever a control joins or leaves the diagram, the diagram is read
    // anew (undo, redo) or a name in it changes in place (NamesChanged). Numbers are drawn from
    // one counter for all diagrams, so a number seen once belongs to one diagram and one state.
    quint64 Revision() const { return m_revision; }
    // Tells the diagram that a name of it or of one of its controls (or of the screen it belongs
    // to) was changed in place.
    void NamesChanged();
    // The number drawn last by any diagram: unchanged means no diagram changed since.
    static quint64 LastRevision();

    void SendToBack(DiagramControl* control);
    void BringToFront(DiagramControl* control);

    // --- Layers ---------------------------------------------------------------------------------
    std::vector<DiagramLayer> Layers;
    quint64 ActiveLayers = 0; // bit n: layer n is active
    // Appends a layer; returns its index, or -1 when the diagram already has 64.
    int AddLayer(const QString& name);
    // Frees every control on the layer, removes the layer and moves the controls of the layers
    // after it down by one (their Layer index and the active mask follow).
    void DeleteLayer(int index);
    bool IsLayerActive(int index) const;
    void SetLayerActive(int index, bool active);
    const DiagramLayer* LayerAt(int index) const; // nullptr outside the list

    // --- Selection (ordered) ----------------------------------------------------------------------
    const std::vector<DiagramControl*>& Selection() const { return m_selection; }
    int SelectedCount() const { return int(m_selection.size()); }
    bool IsSelected(const DiagramControl* control) const;
    void Select(DiagramControl* control);
    void Unselect(DiagramControl* control);
    // Selects every control that is not selected yet, not a member of a group and has no
    // crNoSelect restriction: one selection change (SelectDControls, then SelectionChanged once).
    void SelectAll();
    // Selects the controls of this diagram that are not selected yet, in the order given: one
    // selection change.
    void SelectControls(const std::vector<DiagramControl*>& controls);
    // Unselects every selected control, or those of the list that are selected: one selection
    // change (UnselectDControls, then SelectionChanged once).
    void UnselectAll();
    void UnselectControls(const std::vector<DiagramControl*>& controls);
    // While one lives, the selection changes of a command (unselect these, select those) are
    // told once: SelectionChanged is held back until the outermost batch ends, and sent then when
    // the selection changed meanwhile. The controls' own select and unselect events still come as
    // they happen, while the controls are alive.
    class SelectionBatch {
    public:
        explicit SelectionBatch(Diagram& diagram) : m_diagram(diagram) { ++m_diagram.m_selectionBatches; }
        ~SelectionBatch() { m_diagram.EndSelectionBatch(); }
        SelectionBatch(const SelectionBatch&) = delete;
        SelectionBatch& operator=(const SelectionBatch&) = delete;

    private:
        Diagram& m_diagram;
    };
    SelectionMode SelMode = SelectionMode::slmMultiple;

    // --- Groups -----------------------------------------------------------------------------------
    // Groups the selected controls that are not members of a selected group, in selection order,
    // into a new group block appended to the list; the selection becomes the group alone. Returns
    // the group, or nullptr when fewer than two controls qualify.
    GroupBlock* GroupSelection();
    // Frees every selected group (its members stay) and selects the former members.
    void UngroupSelection();

    // --- Settings -------------------------------------------------------------------------------
    TColor Color = clWhite; // background
    TColor BorderColor = 0x808080;
    SnapGrid Grid;
    PageSettings Page;
    double Zoom = 100; // per cent
    bool MouseWheelZoom = true;
    int WheelZoomIncrement = 10;
    int WheelZoomMin = 50;
    int WheelZoomMax = 1000;
    bool ShowHint = true;
    bool CanMoveOutOfBounds = false;
    bool Enabled = true;
    std::vector<ComponentProperty> UnknownProperties; // stored properties kept as read
    KeptValueList KeptValues;                         // stored values no field could take

    // A point snapped to the grid when the grid is active (used by the design surface).
    QPointF SnapPoint(QPointF p) const;

    // --- Undo -------------------------------------------------------------------------------------
    // The context handed to the constructors of controls rebuilt by undo, redo and paste. The
    // diagram shares it with its owner.
    std::shared_ptr<const CreationContext> Context;
    UndoParticipant* Participant = nullptr; // screen settings undone with the diagram

    void ClearUndoStack();
    void SetUndoBaseline();                                  // clears and records the present state uncaptioned
    bool HasUndoState() const { return m_undo.Count() > 0; } // false until a state is recorded
    void PushUndoStack(const QString& caption);
    bool Undo(); // false when there is nothing to undo
    bool Redo();
    QString UndoActionName() const { return m_undo.UndoCaption(); }
    QString RedoActionName() const { return m_undo.RedoCaption(); }
    UndoStack& undoStack() { return m_undo; }

    // --- Events -----------------------------------------------------------------------------------
    // What the views of the diagram follow.
    DiagramEvents Events;
    // Set by the diagram's owner, not its views: an edit was committed on the diagram, and the
    // owner marks its document modified.
    std::function<void()> EditCommitted;
    void NotifyModified();
    // An edit made on the diagram itself (a drop, a drag, a nudge): its undo snapshot under the
    // caption, then EditCommitted.
    void CommitEdit(const QString& caption);

private:
    UndoSnapshot TakeSnapshot(const QString& caption) const;
    void TellUndoStackChanged() const;
    void Restore(const UndoSnapshot& snapshot);
    // Which object of the snapshot each control was written as or read from.
    void RememberWrittenControls(const UndoSnapshot& snapshot) const;
    void Adopt(DiagramControl* control);
    void TellSelectionChanged();
    void EndSelectionBatch();

    std::vector<std::unique_ptr<DiagramControl>> m_controls;
    std::vector<DiagramControl*> m_selection;
    UndoStack m_undo;
    // The objects the controls were last written as for undo (or read from by an undo step), which
    // the next snapshot keeps for those that write the same again. Only compared, never trusted:
    // a control changed since writes something else and gets a new object.
    mutable QHash<const DiagramControl*, std::shared_ptr<const ComponentObject>> m_writtenControls;
    quint64 m_revision = 0;
    int m_selectionBatches = 0;
    bool m_selectionChangeHeld = false;
};

using TatDiagram = Diagram;

} // namespace pw
