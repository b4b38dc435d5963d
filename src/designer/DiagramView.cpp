/*
 * A scrolled, zoomed editing surface for one Diagram. It turns Qt mouse, key, wheel, drag-and-drop
 * and tooltip events into selection changes, live moves and resizes, rubber-band selection and
 * placement of a pending registry insertion, and forwards them to the optional callbacks in
 * Events. A press chooses a mode (Pressed, Resizing or RubberBand) and records the starting
 * geometry of the affected controls in m_origins. Each later move recomputes positions from those
 * origins plus the snapped offset, and the release commits one edit and clears the press state.
 * Window and diagram points differ by the zoom scale and the scroll-bar offset, and the scroll
 * range is recomputed whenever zoom, content or viewport size changes.
 */
#include "designer/DiagramView.h"

#include "diagram/DiagramText.h"
#include "platform/ComponentText.h"
#include "platform/FileError.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMargins>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace pw {

namespace {

// Space left around the page so that its frame and objects at its edge stay reachable.
constexpr int kContentMargin = 24;
// How near (in window pixels) a line must be to be hit.
constexpr double kLineHitDistance = 3.0;

// Projects p onto segment ab and clamps the parameter t to [0,1], so a point beyond an end is
// measured to that end point; a zero-length segment (len2 == 0) uses t = 0, the distance to a.
// Example: p=(5,3), a=(0,0), b=(10,0) gives t=0.5, q=(5,0), distance 3.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// The reference point a move is measured from: a line's first point, otherwise the bounds'
// top-left. DragMove and MoveSelectionBy compare it with the wanted position to get the MoveBy
// amounts.
QPointF TopLeftOf(const DiagramControl& c)
{
    if (c.IsLine())
        return static_cast<const DiagramLine&>(c).FirstPoint();
    return c.Bounds().topLeft();
}

// Walks from the control's own group up through each enclosing group. BeginMove and
// MoveSelectionBy skip a control found here, so only the selected group is moved and the member is
// not moved a second time.
bool IsInsideSelectedGroup(const Diagram& d, const DiagramControl* c)
{
    for (const GroupBlock* g = c->group(); g; g = g->group())
        if (d.IsSelected(g))
            return true;
    return false;
}

} // namespace

// A non-finite input (NaN or infinity) falls back to 100 per cent, because std::clamp would pass a
// NaN through unchanged; otherwise 5 becomes 10 and 2500 becomes 1000.
double DiagramView::BoundedZoom(double percent)
{
    if (!std::isfinite(percent))
        return 100;
    return std::clamp(percent, kMinZoom, kMaxZoom);
}

// Drops are enabled on the viewport as well, since the viewport is the widget that receives drag
// events. Mouse tracking lets mouseMoveEvent run with no button held, which the hover path
// (DControlMouseMove) needs.
DiagramView::DiagramView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

DiagramView::~DiagramView() = default;

// Changing diagrams drops any press, drag or resize state, because m_pressed, m_resized and
// m_origins point at controls of the old diagram. The bounded zoom is written back to the new
// diagram before the scroll range is computed from it.
void DiagramView::SetDiagram(Diagram* diagram)
{
    if (m_diagram == diagram)
        return;
    m_diagram = diagram;
    m_mode = Mode::None;
    m_pressed = m_resized = nullptr;
    m_origins.clear();
    if (m_diagram)
        m_diagram->Zoom = BoundedZoom(m_diagram->Zoom);
    UpdateScrollRange();
    Refresh();
}

void DiagramView::SetPaintOptionsProvider(std::function<PaintOptions(const Diagram&)> provider)
{
    m_optionsProvider = std::move(provider);
    Refresh();
}

// A provider, when set, decides everything except Scale, which always follows the view's zoom so
// that painting and hit testing use the same scale. The default shows selection handles. m_diagram
// is dereferenced, so it is called only while a diagram is set.
PaintOptions DiagramView::Options() const
{
    PaintOptions o;
    if (m_optionsProvider) {
        o = m_optionsProvider(*m_diagram);
    } else {
        o = PaintOptions::ForDiagram(*m_diagram);
        o.ShowSelection = true;
    }
    o.Scale = Scale();
    return o;
}

// ----- zoom and coordinates ------------------------------------------------------------------------

double DiagramView::Zoom() const
{
    return m_diagram ? BoundedZoom(m_diagram->Zoom) : 100.0;
}

void DiagramView::SetZoom(double percent)
{
    if (!m_diagram)
        return;
    m_diagram->Zoom = BoundedZoom(percent);
    UpdateScrollRange();
    Refresh();
}

QPoint DiagramView::ScrollOffset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Example: at zoom 200 (scale 2) with scroll offset (100, 40), window point (50, 10) maps to
// ((50+100)/2, (10+40)/2) = (75, 25); ToWindow is the exact inverse.
QPointF DiagramView::ToDiagram(QPointF windowPos) const
{
    return (windowPos + QPointF(ScrollOffset())) / Scale();
}

QPointF DiagramView::ToWindow(QPointF diagramPos) const
{
    return diagramPos * Scale() - QPointF(ScrollOffset());
}

// Unites the paper rectangle at (0,0) with each control's bounds, so controls reaching past the
// right or bottom edge widen the scrollable area. Only right and bottom are used, so anything left
// of or above the origin adds nothing. Example: paper 800x600 at zoom 150 gives 1224 by 924 with
// the margin.
QSize DiagramView::ContentSize() const
{
    if (!m_diagram)
        return {};
    QRectF extent(0, 0, m_diagram->Page.PaperWidth, m_diagram->Page.PaperHeight);
    for (int i = 0; i < m_diagram->ControlCount(); ++i)
        extent = extent.united(m_diagram->Control(i)->Bounds());
    const double s = Scale();
    return {int(std::ceil(extent.right() * s)) + kContentMargin, int(std::ceil(extent.bottom() * s)) + kContentMargin};
}

// Each bar's maximum is the content minus the viewport, floored at 0, so content smaller than the
// viewport cannot scroll. The page step equals the viewport size, so one page click scrolls one
// screenful.
void DiagramView::UpdateScrollRange()
{
    const QSize content = ContentSize();
    const QSize port = viewport()->size();
    horizontalScrollBar()->setPageStep(port.width());
    verticalScrollBar()->setPageStep(port.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - port.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - port.height()));
}

void DiagramView::Refresh()
{
    viewport()->update();
}

// The old and the new band are both repainted, so a band that shrank leaves no stale outline; a
// null rectangle means no band and is skipped.
void DiagramView::RefreshBand(const QRect& before)
{
    // The band's dashed outline is one pixel wide along the rectangle's right and bottom edges.
    QRegion dirty;
    for (const QRect& band : {before, RubberBand()})
        if (!band.isNull())
            dirty += band.adjusted(-1, -1, 2, 2);
    viewport()->update(dirty);
}

// Controls of another diagram, or any control while none is shown, repaint nothing. PaintedExtent
// is in scaled canvas pixels, the same space paintEvent uses for Exposed, so subtracting the
// scroll offset gives viewport pixels.
void DiagramView::RefreshControl(const DiagramControl& control)
{
    if (!m_diagram || control.diagram() != m_diagram)
        return;
    viewport()->update(PaintedExtent(control, Options(), m_diagram).translated(-ScrollOffset()));
}

void DiagramView::SetDiagramCursor(const QCursor& cursor)
{
    viewport()->setCursor(cursor);
}

QCursor DiagramView::DiagramCursor() const
{
    return viewport()->cursor();
}

// Normalized so that a drag up or to the left still gives a positive width and height. Both
// corners are viewport pixels.
QRect DiagramView::RubberBand() const
{
    if (m_mode != Mode::RubberBand)
        return {};
    return QRect(m_pressWindow, m_bandEnd).normalized();
}

// ----- hit testing -----------------------------------------------------------------------------------

bool DiagramView::IsOnEditableLayer(const DiagramControl& control)
{
    // A control with no diagram, or whose Layer index finds no layer, counts as editable. Only an
    // existing layer that is not Editable blocks it.
    const Diagram* d = control.diagram();
    const DiagramLayer* layer = d ? d->LayerAt(control.Layer) : nullptr;
    return !layer || layer->Editable;
}

// Scans from last to first so that the control painted on top wins. The tolerance is 3 window
// pixels in diagram units, so at zoom 300 a line is hit within 1 unit. Groups are skipped, so the
// hit is always a member, and SelectionTarget maps it to its group afterwards.
DiagramControl* DiagramView::ControlAt(QPointF diagramPos) const
{
    if (!m_diagram)
        return nullptr;
    const double tolerance = kLineHitDistance / Scale();
    for (int i = m_diagram->ControlCount() - 1; i >= 0; --i) {
        DiagramControl* c = m_diagram->Control(i);
        if (c->IsGroup() || !IsOnVisibleLayer(*m_diagram, *c))
            continue;
        if (c->IsLine()) {
            const auto* line = static_cast<const DiagramLine*>(c);
            if (DistanceToSegment(diagramPos, line->FirstPoint(), line->SecondPoint()) <= tolerance)
                return c;
        } else if (c->Bounds().contains(diagramPos)) {
            return c;
        }
    }
    return nullptr;
}

// The 1x1 image exists only to build a PaintContext, so that SelectionHandleRects measures handles
// by the painter's rules. The rects come out in canvas pixels, which is why the window point only
// gets the scroll offset added and is not divided by the scale.
int DiagramView::HandleAt(QPointF windowPos, DiagramControl** control) const
{
    if (!m_diagram)
        return 0;
    // The handles as painted: measured by the painter's own rules on a scratch canvas.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    const PaintOptions options = Options();
    const PaintContext context(p, options, m_diagram);
    const QPointF canvasPos = windowPos + QPointF(ScrollOffset());
    const auto& selection = m_diagram->Selection();
    // Walks the selection in reverse, so the handles of later entries take priority where they
    // overlap.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        DiagramControl* c = *it;
        if (!IsOnVisibleLayer(*m_diagram, *c))
            continue;
        const std::vector<QRect> rects = SelectionHandleRects(*c, context);
        std::vector<int> keys;
        if (c->IsLine()) {
            keys = {1, 2};
        } else {
            for (int key = 1; key <= 8; ++key)
                if (c->IsStretchHandleVisible(key))
                    keys.push_back(key);
        }
        // Rects and keys are paired by position; the loop stops at the shorter list. Each rect is
        // widened by one pixel on every side to make handles easier to grab.
        for (size_t i = 0; i < rects.size() && i < keys.size(); ++i)
            if (QRectF(rects[i]).adjusted(-1, -1, 1, 1).contains(canvasPos)) {
                if (control)
                    *control = c;
                return keys[i];
            }
    }
    return 0;
}

// A click on a member of a group selects the outermost enclosing group; a control outside any
// group selects itself.
DiagramControl* DiagramView::SelectionTarget(DiagramControl* hit)
{
    if (!hit)
        return nullptr;
    GroupBlock* group = hit->outermostGroup();
    return group ? group : hit;
}

// ----- insert mode ---------------------------------------------------------------------------------------

void DiagramView::StartInserting(const QString& registryId)
{
    // An empty identifier means no pending insertion, since IsInserting only tests for emptiness.
    m_pendingInsertion = registryId;
}

void DiagramView::CancelInserting()
{
    m_pendingInsertion.clear();
}

const BlockRegistryItem* DiagramView::FindRegistryItem(const QString& registryId)
{
    // A linear search in registry order, where the first case-insensitive match wins. The pointer
    // refers into the registry's own item storage.
    for (const BlockRegistryItem& item : BlockRegistry::Instance().Items())
        if (item.Id.compare(registryId, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

std::unique_ptr<DiagramControl> DiagramView::CreateRegistryControl(const QString& registryId,
                                                                   const CreationContext* context)
{
    // Tried in order: library text read through ReadComponentText and ReadControlObject, where a
    // FileError yields nullptr; then the factory; then a plain DiagramBlock. An unknown identifier
    // yields nullptr.
    const BlockRegistryItem* item = FindRegistryItem(registryId);
    if (!item)
        return nullptr;
    if (!item->LibraryText.isEmpty()) {
        try {
            return ReadControlObject(ReadComponentText(item->LibraryText), context);
        } catch (const FileError&) {
            return nullptr;
        }
    }
    if (item->Factory)
        return item->Factory(context);
    return std::make_unique<DiagramBlock>();
}

void DiagramView::PlaceInsertion(QPointF diagramPos, Qt::KeyboardModifiers modifiers)
{
    // The identifier is copied first because CancelInserting clears m_pendingInsertion. m_diagram
    // is set here, because mousePressEvent returns earlier without one.
    const QString id = m_pendingInsertion;
    // Shift keeps the palette inserting the same kind.
    if (!(modifiers & Qt::ShiftModifier))
        CancelInserting();
    const QPointF p = m_diagram->SnapPoint(diagramPos);
    Diagram* d = m_diagram;
    DiagramControl* control = nullptr;
    const BlockRegistryItem* item = FindRegistryItem(id);
    // Library entries go to PlaceLibraryItem when that callback exists. Every other case is built
    // here: a new line runs 20 units right and down from the point, a block gets its top-left
    // there, and any other kind keeps the position it was created with.
    if (item && !item->LibraryText.isEmpty() && Events.PlaceLibraryItem) {
        control = Events.PlaceLibraryItem(id, p);
    } else {
        std::unique_ptr<DiagramControl> owned = CreateRegistryControl(id, m_diagram->Context.get());
        if (!owned)
            return;
        if (owned->IsLine()) {
            auto* line = static_cast<DiagramLine*>(owned.get());
            line->SetFirstPoint(p);
            line->SetSecondPoint(p + QPointF(20, 20));
        } else if (owned->IsBlock()) {
            auto* block = static_cast<Block*>(owned.get());
            block->SetLeft(p.x());
            block->SetTop(p.y());
        }
        control = d->AddControl(std::move(owned));
    }
    // A failed placement returns without selecting or committing; the pending insertion was
    // already cleared unless Shift was held.
    if (!control)
        return;
    // The new control becomes the only selection, and one "addComponent" edit is committed before
    // InsertionPlaced runs.
    d->UnselectAll();
    d->Select(control);
    d->CommitEdit(QStringLiteral("addComponent"));
    if (Events.InsertionPlaced)
        Events.InsertionPlaced(control);
    UpdateScrollRange();
    RefreshControl(*control);
}

// ----- moving and resizing ---------------------------------------------------------------------------------

QSizeF DiagramView::PageExtent() const
{
    return m_diagram ? QSizeF(m_diagram->Page.PaperWidth, m_diagram->Page.PaperHeight) : QSizeF();
}

// Example: with extent left=10, right=90 on a 100-wide page, delta.x=30 has high=10 and yields 10.
// If right is already 120, high is -20 and the step to the right becomes 0, not -20. Moving -50
// from left=10 has low=-10 and yields -10. A page without width uses 1e300, so only left and top
// are bounded.
QPointF DiagramView::KeepOnPage(const QRectF& extent, QPointF delta) const
{
    // A move towards an edge stops there; it never turns into a move the other way, so an object
    // that already reaches past an edge can still be brought back.
    const QSizeF page = PageExtent();
    const auto limit = [](double step, double low, double high) {
        if (step > 0)
            return std::max(0.0, std::min(step, high));
        return std::min(0.0, std::max(step, low));
    };
    delta.setX(limit(delta.x(), -extent.left(), page.width() > 0 ? page.width() - extent.right() : 1e300));
    delta.setY(limit(delta.y(), -extent.top(), page.height() > 0 ? page.height() - extent.bottom() : 1e300));
    return delta;
}

QRectF DiagramView::ExtentOf(const DiagramControl& control) const
{
    return Events.ExtentOf ? Events.ExtentOf(control) : control.Bounds();
}

// Snapshots the starting geometry of each movable selected control. Controls inside a selected
// group, on a locked layer or with crNoMove are left out. A line also stores its two points,
// because its anchor is its first point. The changed flag is reset so that the release can tell a
// click from a move.
void DiagramView::BeginMove(QPointF diagramPos)
{
    m_pressDiagram = diagramPos;
    m_origins.clear();
    m_geometryChanged = false;
    for (DiagramControl* c : m_diagram->Selection()) {
        if (IsInsideSelectedGroup(*m_diagram, c) || !IsOnEditableLayer(*c) || c->HasRestriction(crNoMove))
            continue;
        Origin o{c, c->Bounds(), {}, {}, ExtentOf(*c)};
        if (c->IsLine()) {
            o.first = static_cast<DiagramLine*>(c)->FirstPoint();
            o.second = static_cast<DiagramLine*>(c)->SecondPoint();
        }
        m_origins.push_back(o);
    }
}

// The press offset is applied to the first origin's anchor and then snapped, so that control lands
// on a SnapPoint result and the others keep their relative places. Example: anchor (40,40), press
// (45,45), mouse (58,47) gives raw (53,42); if SnapPoint returns (50,40), every control moves by
// (10,0) from its origin.
void DiagramView::DragMove(QPointF diagramPos)
{
    if (m_origins.empty())
        return;
    const QPointF anchor =
        m_origins.front().control->IsLine() ? m_origins.front().first : m_origins.front().bounds.topLeft();
    QPointF delta = m_diagram->SnapPoint(anchor + (diagramPos - m_pressDiagram)) - anchor;
    if (!m_diagram->CanMoveOutOfBounds) {
        // The dragged objects stop together at the edges of the page.
        QRectF extent;
        // Extents are taken where the drag began, as the origins are.
        for (const Origin& o : m_origins)
            extent = extent.isNull() ? o.extent : extent.united(o.extent);
        delta = KeepOnPage(extent, delta);
    }
    // Each control is moved from where it is now to origin plus delta, so repeated drag steps do
    // not add up. The changed flag is set only on a real change.
    for (const Origin& o : m_origins) {
        const QPointF target = (o.control->IsLine() ? o.first : o.bounds.topLeft()) + delta;
        const QPointF now = TopLeftOf(*o.control);
        if (target != now) {
            o.control->MoveBy(target.x() - now.x(), target.y() - now.y());
            m_geometryChanged = true;
        }
    }
    UpdateScrollRange();
    Refresh();
}

// Unlike a drag, each control is snapped and kept on the page by itself, so one can stop at an
// edge while the others still move.
bool DiagramView::MoveSelectionBy(double dx, double dy)
{
    if (!m_diagram)
        return false;
    bool moved = false;
    for (DiagramControl* c : m_diagram->Selection()) {
        if (IsInsideSelectedGroup(*m_diagram, c) || !IsOnEditableLayer(*c) || c->HasRestriction(crNoMove))
            continue;
        const QPointF from = TopLeftOf(*c);
        QPointF to = m_diagram->SnapPoint(from + QPointF(dx, dy));
        if (!m_diagram->CanMoveOutOfBounds)
            to = from + KeepOnPage(ExtentOf(*c), to - from);
        if (to != from) {
            c->MoveBy(to.x() - from.x(), to.y() - from.y());
            moved = true;
        }
    }
    if (moved) {
        UpdateScrollRange();
        Refresh();
    }
    return moved;
}

// The new rectangle is computed from the bounds saved at the press, but the overhang ("beyond") is
// measured from the current bounds against ExtentOf. Handle keys, as the booleans below define
// them: 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left.
void DiagramView::DragResize(QPointF diagramPos)
{
    DiagramControl* c = m_resized;
    if (!c || m_origins.empty())
        return;
    const Origin& o = m_origins.front();
    QPointF p = m_diagram->SnapPoint(diagramPos);
    const QSizeF page = PageExtent();
    // What the control draws beyond its bounds stays on the page with them.
    const QRectF bounds = c->Bounds();
    const QRectF extent = ExtentOf(*c);
    const QMarginsF beyond(bounds.left() - extent.left(), bounds.top() - extent.top(), extent.right() - bounds.right(),
                           extent.bottom() - bounds.bottom());
    // The pointer is clamped so the edge it drags, together with the overhang drawn past it, stays
    // on the page. Example: page width 500 with a right overhang of 4 caps x at 496.
    if (!m_diagram->CanMoveOutOfBounds) {
        // A handle is not dragged off the page.
        p.setX(std::max(beyond.left(), page.width() > 0 ? std::min(p.x(), page.width() - beyond.right()) : p.x()));
        p.setY(std::max(beyond.top(), page.height() > 0 ? std::min(p.y(), page.height() - beyond.bottom()) : p.y()));
    }
    if (c->IsLine()) {
        auto* line = static_cast<DiagramLine*>(c);
        const QPointF before = m_handle == 1 ? line->FirstPoint() : line->SecondPoint();
        if (p != before) {
            if (m_handle == 1)
                line->SetFirstPoint(p);
            else
                line->SetSecondPoint(p);
            m_geometryChanged = true;
        }
    } else if (c->IsBlock()) {
        auto* b = static_cast<Block*>(c);
        // The minimum size is at least one grid step (1 unit when the grid size is not positive),
        // and also the block's MinWidth or MinHeight unless it is a group.
        const double gx = m_diagram->Grid.SizeX > 0 ? m_diagram->Grid.SizeX : 1.0;
        const double gy = m_diagram->Grid.SizeY > 0 ? m_diagram->Grid.SizeY : 1.0;
        const double minW = std::max<double>(gx, c->IsGroup() ? 0 : b->MinWidth);
        const double minH = std::max<double>(gy, c->IsGroup() ? 0 : b->MinHeight);
        const QRectF r = o.bounds;
        double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
        const int k = m_handle;
        const bool moveLeft = k == 1 || k == 7 || k == 8;
        const bool moveRight = k == 3 || k == 4 || k == 5;
        const bool moveTop = k == 1 || k == 2 || k == 3;
        const bool moveBottom = k == 5 || k == 6 || k == 7;
        // A dragged edge cannot pass the opposite edge minus the minimum. Example: right=100,
        // minW=10, dragging the left handle to x=120 gives left=90.
        if (moveLeft)
            left = std::min(p.x(), right - minW);
        if (moveRight)
            right = std::max(p.x(), left + minW);
        if (moveTop)
            top = std::min(p.y(), bottom - minH);
        if (moveBottom)
            bottom = std::max(p.y(), top + minH);
        double w = right - left, h = bottom - top;
        // A corner handle takes the larger of the two factors. Example: a 100x50 start dragged to
        // 130x55 gives f = max(1.3, 1.1) = 1.3, so the result is 130x65. The moved edges are then
        // placed from the fixed opposite side.
        if (c->HasRestriction(crKeepRatio) && r.width() > 0 && r.height() > 0) {
            const bool horizontal = moveLeft || moveRight;
            const bool vertical = moveTop || moveBottom;
            double f = 1;
            if (horizontal && vertical)
                f = std::max(w / r.width(), h / r.height());
            else if (horizontal)
                f = w / r.width();
            else
                f = h / r.height();
            if (!m_diagram->CanMoveOutOfBounds) {
                // The side that follows keeps to the page as well.
                const double roomW = moveLeft ? right - beyond.left()
                                              : (page.width() > 0 ? page.width() - beyond.right() - left : 1e300);
                const double roomH = moveTop ? bottom - beyond.top()
                                             : (page.height() > 0 ? page.height() - beyond.bottom() - top : 1e300);
                f = std::min({f, roomW / r.width(), roomH / r.height()});
            }
            w = r.width() * f;
            h = r.height() * f;
            if (moveLeft)
                left = right - w;
            if (moveTop)
                top = bottom - h;
        }
        // A final clamp on the top-left, because the ratio step may have moved left or top past
        // the page.
        if (!m_diagram->CanMoveOutOfBounds) {
            left = std::max(beyond.left(), left);
            top = std::max(beyond.top(), top);
        }
        const QRectF now = b->Bounds();
        // qFuzzyCompare fails for values near zero, hence the +1 on both sides. Only a real change
        // calls SetBounds and marks the geometry as changed.
        if (!qFuzzyCompare(now.left() + 1, left + 1) || !qFuzzyCompare(now.top() + 1, top + 1) ||
            !qFuzzyCompare(now.width() + 1, w + 1) || !qFuzzyCompare(now.height() + 1, h + 1)) {
            b->SetBounds(left, top, w, h);
            m_geometryChanged = true;
        }
    }
    // DControlResizing is raised on every resize step, even when nothing changed.
    if (Events.DControlResizing)
        Events.DControlResizing(c);
    UpdateScrollRange();
    Refresh();
}

void DiagramView::FinishRubberBand(Qt::KeyboardModifiers modifiers)
{
    // The band's window corners are converted to diagram units. Without Shift or Ctrl the old
    // selection is cleared first, so a click on empty space with no drag just unselects all. The
    // early return needs both sides to be zero.
    const QRectF band = QRectF(ToDiagram(m_pressWindow), ToDiagram(m_bandEnd)).normalized();
    const Diagram::SelectionBatch oneChange(*m_diagram);
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
        m_diagram->UnselectAll();
    if (band.width() <= 0 && band.height() <= 0)
        return;
    std::vector<DiagramControl*> hits;
    for (int i = 0; i < m_diagram->ControlCount(); ++i) {
        DiagramControl* c = m_diagram->Control(i);
        if (c->IsGroup() || !IsOnVisibleLayer(*m_diagram, *c))
            continue;
        const QRectF b = c->Bounds();
        // A horizontal or vertical line has zero-width bounds, and QRectF::intersects needs an
        // overlap with area, so a line's bounds are widened by half a unit.
        const bool touched = c->IsLine() ? band.intersects(b.adjusted(-0.5, -0.5, 0.5, 0.5)) : band.intersects(b);
        if (!touched)
            continue;
        DiagramControl* target = SelectionTarget(c);
        // Several members of one group map to the same target, so duplicates are dropped before
        // SelectControls.
        if (!target->HasRestriction(crNoSelect) && std::find(hits.begin(), hits.end(), target) == hits.end())
            hits.push_back(target);
    }
    m_diagram->SelectControls(hits);
}

// ----- events --------------------------------------------------------------------------------------------------

void DiagramView::paintEvent(QPaintEvent* event)
{
    // With no diagram the viewport is filled grey. Otherwise the painter is shifted by the scroll
    // offset so the diagram draws in canvas pixels, and Exposed is moved into that space too.
    // AfterPaint and the band are drawn after restore, in viewport pixels.
    QPainter p(viewport());
    if (!m_diagram) {
        p.fillRect(viewport()->rect(), QColor(0xA0, 0xA0, 0xA4));
        return;
    }
    p.save();
    p.translate(-QPointF(ScrollOffset()));
    // A repaint of one control's area (placed, moved, selected) paints only the controls there.
    PaintOptions options = Options();
    options.Exposed = event->rect().translated(ScrollOffset());
    PaintDiagram(*m_diagram, p, options);
    p.restore();
    if (Events.AfterPaint)
        Events.AfterPaint(p);
    if (m_mode == Mode::RubberBand) {
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(RubberBand());
    }
}

QPointF DiagramView::EventPos(const QMouseEvent* event) const
{
    return ToDiagram(event->position());
}

void DiagramView::mousePressEvent(QMouseEvent* event)
{
    // m_diagram is checked again after each callback, since a callback can change it through
    // SetDiagram.
    setFocus(Qt::MouseFocusReason);
    if (!m_diagram)
        return;
    if (Events.MouseDown)
        Events.MouseDown(event);
    if (!m_diagram || event->button() != Qt::LeftButton)
        return;
    const QPointF pos = EventPos(event);
    m_pressWindow = event->position().toPoint();
    m_bandEnd = m_pressWindow;
    m_geometryChanged = false;

    // Cases are tried in order: a pending insertion, a selection handle, a control, and empty
    // space, which starts a band.
    if (IsInserting()) {
        PlaceInsertion(pos, event->modifiers());
        m_mode = Mode::None;
        return;
    }

    DiagramControl* handleOwner = nullptr;
    if (const int key = HandleAt(event->position(), &handleOwner)) {
        m_pressed = handleOwner;
        if (Events.DControlMouseDown)
            Events.DControlMouseDown(handleOwner);
        // A handle on a control that may not resize leaves Pressed mode with no origins, so a drag
        // moves nothing but the release still reports a click.
        const bool resizable = IsOnEditableLayer(*handleOwner) && !handleOwner->HasRestriction(crNoResize);
        if (resizable) {
            m_mode = Mode::Resizing;
            m_resized = handleOwner;
            m_handle = key;
            m_pressDiagram = pos;
            m_origins = {Origin{handleOwner, handleOwner->Bounds(), {}, {}, ExtentOf(*handleOwner)}};
        } else {
            m_mode = Mode::Pressed;
            m_origins.clear();
        }
        return;
    }

    DiagramControl* hit = ControlAt(pos);
    if (!hit) {
        // The band is drawn from the first move on; until then nothing shown changes.
        m_pressed = nullptr;
        m_mode = Mode::RubberBand;
        return;
    }
    m_pressed = hit;
    if (Events.DControlMouseDown)
        Events.DControlMouseDown(hit);
    if (!m_diagram)
        return;
    DiagramControl* target = SelectionTarget(hit);
    // Shift or Ctrl toggles the target. A plain click on an unselected target replaces the
    // selection, while one on a selected target keeps it, so a multi-selection can be dragged as a
    // whole.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        if (m_diagram->IsSelected(target))
            m_diagram->Unselect(target);
        else if (!target->HasRestriction(crNoSelect))
            m_diagram->Select(target);
    } else if (!m_diagram->IsSelected(target)) {
        const Diagram::SelectionBatch oneChange(*m_diagram);
        m_diagram->UnselectAll();
        if (!target->HasRestriction(crNoSelect))
            m_diagram->Select(target);
    }
    m_mode = Mode::Pressed;
    BeginMove(pos);
    Refresh();
}

void DiagramView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_diagram)
        return;
    if (Events.MouseMove)
        Events.MouseMove(event);
    const QPointF pos = EventPos(event);
    switch (m_mode) {
    case Mode::None: {
        DiagramControl* hover = ControlAt(pos);
        if (hover && Events.DControlMouseMove)
            Events.DControlMouseMove(hover);
        return;
    }
    case Mode::Pressed:
        // Pressed becomes Moving only when there is something to move and the left button is still
        // held.
        if (m_origins.empty() || !(event->buttons() & Qt::LeftButton))
            return;
        m_mode = Mode::Moving;
        [[fallthrough]];
    case Mode::Moving: DragMove(pos); return;
    case Mode::Resizing: DragResize(pos); return;
    case Mode::RubberBand: {
        const QRect before = RubberBand();
        m_bandEnd = event->position().toPoint();
        RefreshBand(before);
        return;
    }
    }
}

void DiagramView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_diagram)
        return;
    // The mode and the pressed control are taken and reset first, so callbacks raised below see no
    // press in progress.
    const Mode mode = m_mode;
    m_mode = Mode::None;
    DiagramControl* pressed = m_pressed;
    m_pressed = nullptr;
    if (event->button() == Qt::LeftButton) {
        if (mode == Mode::RubberBand) {
            const QRect before = RubberBand();
            m_bandEnd = event->position().toPoint();
            m_mode = Mode::RubberBand; // so that RubberBand() still answers
            FinishRubberBand(event->modifiers());
            m_mode = Mode::None;
            RefreshBand(before);
        } else if (pressed && (mode == Mode::Pressed || mode == Mode::Moving || mode == Mode::Resizing)) {
            if (Events.DControlMouseUp)
                Events.DControlMouseUp(pressed);
            if (m_diagram && m_geometryChanged) {
                const bool resized = mode == Mode::Resizing;
                m_diagram->CommitEdit(resized ? QStringLiteral("Resize") : QStringLiteral("Move"));
                if (resized && Events.AfterResize)
                    Events.AfterResize();
                else if (!resized && Events.AfterMove)
                    Events.AfterMove();
            } else if (m_diagram && Events.DControlClick) {
                Events.DControlClick(pressed);
            }
        }
    }
    // The press state is cleared on every release, whatever the button.
    m_origins.clear();
    m_resized = nullptr;
    m_geometryChanged = false;
    if (Events.MouseUp)
        Events.MouseUp(event);
    // A release after a click that placed an object or only pressed the right button changes
    // nothing drawn; the end of a rubber band repaints where the band was, and the selection it
    // changed repaints the objects it touched.
    if (mode != Mode::None && mode != Mode::RubberBand)
        Refresh();
}

void DiagramView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // During an insertion, or with no diagram or another button, the base class handles the double
    // click.
    if (!m_diagram || event->button() != Qt::LeftButton || IsInserting()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    if (DiagramControl* hit = ControlAt(EventPos(event))) {
        if (Events.DControlDblClick)
            Events.DControlDblClick(hit);
        Refresh();
    }
}

void DiagramView::keyPressEvent(QKeyEvent* event)
{
    if (!m_diagram) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // An arrow key moves one grid step (1 unit when the grid size is not positive); any other key
    // leaves step null and moves nothing.
    const double gx = m_diagram->Grid.SizeX > 0 ? m_diagram->Grid.SizeX : 1.0;
    const double gy = m_diagram->Grid.SizeY > 0 ? m_diagram->Grid.SizeY : 1.0;
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-gx, 0}; break;
    case Qt::Key_Right: step = {gx, 0}; break;
    case Qt::Key_Up: step = {0, -gy}; break;
    case Qt::Key_Down: step = {0, gy}; break;
    default: break;
    }
    if (!step.isNull() && m_diagram->SelectedCount() > 0 && MoveSelectionBy(step.x(), step.y())) {
        m_diagram->CommitEdit(QStringLiteral("Move"));
        // A nudge is a move like a drag: the inspector shows where the object went.
        if (Events.AfterMove)
            Events.AfterMove();
    }
    if (Events.KeyDown)
        Events.KeyDown(event);
    // The event is always accepted, so arrow keys never reach the scroll area's own scrolling.
    event->accept();
}

void DiagramView::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // Only a MouseWheel callback that returns true consumes the wheel; otherwise the view scrolls.
    if (m_diagram && dy != 0 && Events.MouseWheel && Events.MouseWheel(dy > 0)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void DiagramView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_diagram && Events.DragOver && Events.DragOver(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DiagramView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_diagram && Events.DragOver && Events.DragOver(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DiagramView::dropEvent(QDropEvent* event)
{
    if (!m_diagram || !Events.DragDrop) {
        event->ignore();
        return;
    }
    // DragDrop receives a viewport point, not a diagram point. The scroll range is refreshed
    // because the drop may have added controls.
    event->acceptProposedAction();
    Events.DragDrop(event->mimeData(), event->position().toPoint());
    UpdateScrollRange();
    Refresh();
}

void DiagramView::resizeEvent(QResizeEvent* event)
{
    // Page steps and ranges depend on the viewport size.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

// Focus changes the frame's look only: the diagram inside it need not be painted again (a click
// on the surface after one on the palette would otherwise repaint all of it).
void DiagramView::focusInEvent(QFocusEvent*)
{
    update(QRegion(rect()) - viewport()->geometry());
}

void DiagramView::focusOutEvent(QFocusEvent*)
{
    update(QRegion(rect()) - viewport()->geometry());
}

void DiagramView::scrollContentsBy(int, int)
{
    // The whole viewport is repainted instead of shifting pixels, because painting reads the
    // offset from the scroll bars.
    Refresh();
}

bool DiagramView::viewportEvent(QEvent* event)
{
    // Tooltip events are consumed here; over empty space ShowHint hides any shown tip.
    if (event->type() == QEvent::ToolTip && m_diagram) {
        auto* help = static_cast<QHelpEvent*>(event);
        DiagramControl* hit = ControlAt(ToDiagram(help->pos()));
        ShowHint(hit, help->globalPos());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DiagramView::ShowHint(DiagramControl* control, QPoint globalPos)
{
    // A member of a group shows its immediate group's Hint, not its own; an empty hint hides the
    // tip.
    if (!control || !m_diagram->ShowHint) {
        QToolTip::hideText();
        return;
    }
    const DiagramControl* shown = control->group() ? control->group() : control;
    if (shown->Hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, shown->Hint, viewport());
}

} // namespace pw
