#pragma once
// The widget side of the diagram component: a scrolled, zoomed view of one diagram in which the
// user selects, moves and resizes controls, draws a rubber band, places a pending insertion with
// a click and drops palette items.
//
// The view paints through PaintDiagram with the options its owner provides, then raises
// AfterPaint so that the owner can draw over it. It raises the component's events in this order:
//   press on a control:    MouseDown, DControlMouseDown, (selection events of the diagram)
//   drag of it:            the controls follow live, snapped to the grid; DControlResizing at
//                          every step of a resize
//   release:               DControlMouseUp, then AfterMove or AfterResize when the geometry
//                          changed (after the diagram's Modified), else DControlClick; MouseUp
//   hover:                 DControlMouseMove for the control under the mouse, then the hint
//   keys:                  arrow keys move the selection one grid step, then KeyDown
//   wheel:                 MouseWheel (up or down)
//   drag and drop:         DragOver decides whether a drag is accepted, DragDrop receives it
// Unless the diagram allows moving out of bounds, nothing is moved or resized off the page.
// A control whose layer is locked (not Editable) or that has crNoMove / crNoResize does not move
// or resize; controls on hidden layers are neither painted nor hit.
//
// Coordinates: the diagram's origin sits at the top-left corner of the viewport when nothing is
// scrolled; a window point is (diagram point x scale) - scroll offset.
#include "diagram/Diagram.h"
#include "diagram/DiagramPainter.h"
#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>

class QMimeData;

namespace pw {

struct DiagramViewEvents {
    std::function<void(QMouseEvent*)> MouseDown;
    std::function<void(QMouseEvent*)> MouseUp;
    std::function<void(QMouseEvent*)> MouseMove;
    std::function<void(DiagramControl*)> DControlMouseDown;
    std::function<void(DiagramControl*)> DControlMouseUp;
    std::function<void(DiagramControl*)> DControlClick;
    std::function<void(DiagramControl*)> DControlDblClick;
    std::function<void(DiagramControl*)> DControlMouseMove;
    std::function<void(DiagramControl*)> DControlResizing;
    std::function<void()> AfterMove;
    std::function<void()> AfterResize;
    std::function<void(QKeyEvent*)> KeyDown;
    // up: the wheel turned away from the user. Returns whether it was handled.
    std::function<bool(bool up)> MouseWheel;
    std::function<bool(const QMimeData*)> DragOver;
    std::function<void(const QMimeData*, QPoint windowPos)> DragDrop;
    std::function<void(QPainter&)> AfterPaint;
    // A pending insertion was placed (the control is already in the diagram and selected).
    std::function<void(DiagramControl*)> InsertionPlaced;
    // Places a library entry (an object or a group with what it holds) at a diagram point and
    // returns the placed object, or nullptr. Without it a library entry is read as one control.
    std::function<DiagramControl*(const QString& registryId, QPointF at)> PlaceLibraryItem;
    // The area a control occupies on the page, which moves and resizes keep on it. Without it,
    // the control's bounds.
    std::function<QRectF(const DiagramControl&)> ExtentOf;
};

class DiagramView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Zoom limits in per cent: a zoom is never zero or negative.
    static constexpr double kMinZoom = 10;
    static constexpr double kMaxZoom = 1000;
    static double BoundedZoom(double percent);

    explicit DiagramView(QWidget* parent = nullptr);
    ~DiagramView() override;

    void SetDiagram(Diagram* diagram);
    Diagram* diagram() const { return m_diagram; }
    // The options the diagram is painted with (default: PaintOptions::ForDiagram with handles).
    void SetPaintOptionsProvider(std::function<PaintOptions(const Diagram&)> provider);

    DiagramViewEvents Events;

    // --- Zoom and coordinates -------------------------------------------------------------------
    double Zoom() const;
    // Sets the diagram's zoom, bounded; the scroll area follows.
    void SetZoom(double percent);
    double Scale() const { return Zoom() / 100.0; }
    QPoint ScrollOffset() const;
    QPointF ToDiagram(QPointF windowPos) const;
    QPointF ToWindow(QPointF diagramPos) const;
    // The diagram's content size in window pixels at the present zoom (the page, or the controls
    // when they reach further).
    QSize ContentSize() const;
    void UpdateScrollRange();

    // --- Hit testing --------------------------------------------------------------------------------
    // The topmost control (last in list order) of a shown layer under the diagram point; a member
    // of a group is found itself, not its group. Group blocks are not hit by themselves.
    DiagramControl* ControlAt(QPointF diagramPos) const;
    // The stretch handle of a selected control under the window point: its key (1 to 8; for a line
    // 1 the first point, 2 the second) and control, or 0.
    int HandleAt(QPointF windowPos, DiagramControl** control) const;
    // True when the control may be moved or resized: its layer (when it has one) is editable.
    static bool IsOnEditableLayer(const DiagramControl& control);

    // --- Moving and resizing (also used by the keys) ------------------------------------------
    // Moves the selected controls that may move by (dx, dy) diagram units; returns whether
    // anything moved.
    bool MoveSelectionBy(double dx, double dy);

    // --- Insert mode ------------------------------------------------------------------------------
    // The next left click places a new control of the registry entry there.
    void StartInserting(const QString& registryId);
    void CancelInserting();
    bool IsInserting() const { return !m_pendingInsertion.isEmpty(); }
    QString PendingInsertion() const { return m_pendingInsertion; }
    // Creates a control of the registry entry (identifier compared without regard to case; a
    // library entry is read from its stored text), or nullptr when there is none.
    static std::unique_ptr<DiagramControl> CreateRegistryControl(const QString& registryId,
                                                                 const CreationContext* context);
    // The registry entry of the identifier (compared without regard to case), or nullptr.
    static const BlockRegistryItem* FindRegistryItem(const QString& registryId);

    // Repaints.
    void Refresh();
    // Repaints what the control covers with its handles, when it is on the diagram shown (a
    // control placed, removed, selected or unselected changes nothing else).
    void RefreshControl(const DiagramControl& control);
    // Repaints where the rubber band was (before) and where it is now.
    void RefreshBand(const QRect& before);
    // The cursor shown over the diagram.
    void SetDiagramCursor(const QCursor& cursor);
    QCursor DiagramCursor() const;

    // The rubber band in window coordinates while one is drawn, else empty.
    QRect RubberBand() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Mode { None, Pressed, Moving, Resizing, RubberBand };
    struct Origin {
        DiagramControl* control;
        QRectF bounds;
        QPointF first, second; // a line's points
        QRectF extent;         // ExtentOf the control
    };

    PaintOptions Options() const;
    QPointF EventPos(const QMouseEvent* event) const;
    void PlaceInsertion(QPointF diagramPos, Qt::KeyboardModifiers modifiers);
    void BeginMove(QPointF diagramPos);
    // The page (the display) in diagram units; empty when the diagram has none.
    QSizeF PageExtent() const;
    // The largest part of a move by delta that keeps the extent on the page.
    QPointF KeepOnPage(const QRectF& extent, QPointF delta) const;
    QRectF ExtentOf(const DiagramControl& control) const;
    void DragMove(QPointF diagramPos);
    void DragResize(QPointF diagramPos);
    void FinishRubberBand(Qt::KeyboardModifiers modifiers);
    static DiagramControl* SelectionTarget(DiagramControl* hit);
    void ShowHint(DiagramControl* control, QPoint globalPos);

    Diagram* m_diagram = nullptr;
    std::function<PaintOptions(const Diagram&)> m_optionsProvider;
    QString m_pendingInsertion;

    Mode m_mode = Mode::None;
    DiagramControl* m_pressed = nullptr; // the control the press was on
    DiagramControl* m_resized = nullptr;
    int m_handle = 0;
    QPointF m_pressDiagram; // press point, diagram units
    QPoint m_pressWindow;
    QPoint m_bandEnd;
    std::vector<Origin> m_origins;
    bool m_geometryChanged = false;
};

} // namespace pw
