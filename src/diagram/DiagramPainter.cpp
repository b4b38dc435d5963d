#include "diagram/DiagramPainter.h"
#include "diagram/Diagram.h"
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>
#include <QCoreApplication>
#include <QPaintEngine>
#include <QThread>

namespace pw {

namespace {

// Canvas coordinates of block edges: the nearest pixel boundary (halves upwards, so that a
// rectangle keeps its width wherever it lies).
int CanvasEdge(double v)
{
    return int(std::floor(v + 0.5));
}

// Below this spacing in canvas pixels the grid would cover the whole surface; it is not drawn.
constexpr double kMinGridSpacing = 3.0;

Qt::PenStyle QtPenStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::psSolid: return Qt::SolidLine;
    case PenStyle::psDash: return Qt::DashLine;
    case PenStyle::psDot: return Qt::DotLine;
    case PenStyle::psDashDot: return Qt::DashDotLine;
    case PenStyle::psDashDotDot: return Qt::DashDotDotLine;
    case PenStyle::psClear: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

PictureDecoder& Decoder()
{
    static PictureDecoder decoder = nullptr;
    return decoder;
}

// Pictures decoded once: painting a screen of images must not decode them on every repaint.
const QImage& DecodedPicture(const QByteArray& bytes)
{
    static QHash<QByteArray, QImage> cache;
    auto it = cache.constFind(bytes);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() >= 64)
        cache.clear();
    return *cache.insert(bytes, Decoder() ? Decoder()(bytes) : QImage());
}

void PaintGrid(const Diagram& diagram, PaintContext& context)
{
    const SnapGrid& grid = diagram.Grid;
    const double stepX = grid.SizeX * context.Scale();
    const double stepY = grid.SizeY * context.Scale();
    if (stepX < kMinGridSpacing || stepY < kMinGridSpacing)
        return;
    QPainter& p = context.painter();
    // The page is the display; without one the grid covers what the device shows.
    QRectF area(0, 0, diagram.Page.PaperWidth * context.Scale(), diagram.Page.PaperHeight * context.Scale());
    if (area.isEmpty() && p.device())
        area = p.transform().inverted().mapRect(QRectF(0, 0, p.device()->width(), p.device()->height()));
    const QColor color = PaintColor(grid.Pen.Color);
    const int w = context.GridPenWidth();
    const int right = CanvasEdge(area.right());
    const int bottom = CanvasEdge(area.bottom());
    const int firstX = std::max(0, int(std::floor(area.left() / stepX)));
    const int firstY = std::max(0, int(std::floor(area.top() / stepY)));
    if (grid.Style == GridStyle::gsDots) {
        for (int i = firstX;; ++i) {
            const int x = CanvasEdge(i * stepX);
            if (x > right)
                break;
            for (int j = firstY;; ++j) {
                const int y = CanvasEdge(j * stepY);
                if (y > bottom)
                    break;
                p.fillRect(QRect(x, y, w, w), color);
            }
        }
        return;
    }
    const int top = CanvasEdge(area.top());
    const int left = CanvasEdge(area.left());
    for (int i = firstX;; ++i) {
        const int x = CanvasEdge(i * stepX);
        if (x > right)
            break;
        p.fillRect(QRect(x, top, w, bottom - top), color);
    }
    for (int j = firstY;; ++j) {
        const int y = CanvasEdge(j * stepY);
        if (y > bottom)
            break;
        p.fillRect(QRect(left, y, right - left, w), color);
    }
}

void PaintLine(const DiagramLine& line, PaintContext& context)
{
    if (line.Pen.Style == PenStyle::psClear)
        return;
    QPen pen(PaintColor(line.Pen.Color), context.PenWidth(line.Pen), QtPenStyle(line.Pen.Style), Qt::SquareCap,
             Qt::MiterJoin);
    QPainter& p = context.painter();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(context.PixelCentre(line.FirstPoint()), context.PixelCentre(line.SecondPoint()));
}

void PaintOwnLook(const DiagramControl& control, PaintContext& context)
{
    if (control.IsGroup())
        return; // its members paint themselves
    if (control.IsLine()) {
        PaintLine(static_cast<const DiagramLine&>(control), context);
        return;
    }
    if (!control.IsBlock())
        return;
    const auto& block = static_cast<const Block&>(control);
    ShapeOutline shape;
    if (BlockShapeOutline(block, context, &shape))
        PaintBlockShape(block, shape, context);
    PaintBlockPicture(block, context);
    PaintTextCells(block, context.CanvasRect(block), context);
}

void PaintHandles(const Diagram& diagram, PaintContext& context)
{
    QPainter& p = context.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(51, 153, 255));
    for (const DiagramControl* control : diagram.Selection()) {
        // A member of a selected group is shown by its group's handles.
        const GroupBlock* outer = control->outermostGroup();
        if (outer && diagram.IsSelected(outer))
            continue;
        const std::vector<QRect> handles = SelectionHandleRects(*control, context);
        for (const QRect& r : handles)
            p.drawRect(r.adjusted(0, 0, -1, -1));
        // A control without handles (a label, a picture) still shows that it is selected: a
        // dashed frame just outside its bounds.
        if (handles.empty() && !control->IsLine()) {
            p.save();
            p.setPen(QPen(QColor(51, 153, 255), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(context.CanvasRect(control->Bounds()).adjusted(-2, -2, 1, 1));
            p.restore();
        }
    }
    p.restore();
}

} // namespace

// ---------------------------------------------------------------------------------------------

PaintOptions PaintOptions::ForDiagram(const Diagram& diagram)
{
    PaintOptions o;
    o.Scale = diagram.Zoom > 0 ? diagram.Zoom / 100.0 : 1.0;
    o.ShowGrid = diagram.Grid.Visible;
    return o;
}

CanvasMeasures CanvasMeasures::Of(double scale, double gridSize, int gridPenWidth)
{
    CanvasMeasures m;
    m.Scale = scale;
    m.Cell = scale * gridSize;
    m.IntCell = std::max(1, CanvasEdge(m.Cell));
    m.GridPenWidth = std::max(1, gridPenWidth);
    return m;
}

PaintContext::PaintContext(QPainter& painter, const PaintOptions& options, const Diagram* diagram)
    : m_painter(painter), m_options(options), m_diagram(diagram)
{
    const double gridX = diagram && diagram->Grid.SizeX > 0 ? diagram->Grid.SizeX : 1.0;
    m_measures = CanvasMeasures::Of(options.Scale, gridX, diagram ? diagram->Grid.Pen.Width : 1);
}

QRect PaintContext::CanvasRect(const QRectF& r) const
{
    const int left = CanvasEdge(r.left() * Scale());
    const int top = CanvasEdge(r.top() * Scale());
    const int right = CanvasEdge(r.right() * Scale());
    const int bottom = CanvasEdge(r.bottom() * Scale());
    return QRect(left, top, right - left, bottom - top);
}

QPointF PaintContext::PixelCentre(QPointF p) const
{
    const double gx = m_diagram && m_diagram->Grid.SizeX > 0 ? m_diagram->Grid.SizeX : 1.0;
    const double gy = m_diagram && m_diagram->Grid.SizeY > 0 ? m_diagram->Grid.SizeY : 1.0;
    return {(p.x() + gx / 2) * Scale(), (p.y() + gy / 2) * Scale()};
}

double PaintContext::PenWidth(const DiagramPen& pen) const
{
    return pen.Width <= 0 ? 1.0 : pen.Width * Cell();
}

// ---------------------------------------------------------------------------------------------

ControlPainterRegistry& ControlPainterRegistry::Instance()
{
    static ControlPainterRegistry registry;
    return registry;
}

void ControlPainterRegistry::Register(const QString& className, ControlPaintFunction paint)
{
    for (auto& entry : m_painters) {
        if (entry.first == className) {
            entry.second = std::move(paint);
            return;
        }
    }
    m_painters.emplace_back(className, std::move(paint));
}

const ControlPaintFunction* ControlPainterRegistry::Find(const QString& className) const
{
    for (const auto& entry : m_painters)
        if (entry.first == className)
            return &entry.second;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

namespace {
bool TouchesExposed(const DiagramControl& control, const PaintContext& context);
}

bool IsOnVisibleLayer(const Diagram& diagram, const DiagramControl& control)
{
    const DiagramLayer* layer = diagram.LayerAt(control.Layer);
    return !layer || layer->Visible;
}

void PaintControl(const DiagramControl& control, PaintContext& context)
{
    QPainter& p = context.painter();
    p.save();
    if (const ControlPaintFunction* paint = ControlPainterRegistry::Instance().Find(control.ClassName()))
        (*paint)(control, context);
    else
        PaintOwnLook(control, context);
    p.restore();
}

void PaintDiagram(const Diagram& diagram, QPainter& painter, const PaintOptions& options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, options.AntialiasShapes);
    painter.setRenderHint(QPainter::TextAntialiasing, options.AntialiasText);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    PaintContext context(painter, options, &diagram);
    // Nothing is painted outside the exposed part: the outlines filled as runs leave out the
    // runs there at once.
    if (!options.Exposed.isEmpty())
        painter.setClipRect(options.Exposed, Qt::IntersectClip);
    if (options.PaintBackground && painter.device()) {
        painter.save();
        painter.resetTransform();
        painter.fillRect(QRect(0, 0, painter.device()->width(), painter.device()->height()), PaintColor(diagram.Color));
        painter.restore();
    }
    if (options.ShowGrid)
        PaintGrid(diagram, context);
    for (int i = 0; i < diagram.ControlCount(); ++i) {
        const DiagramControl* control = diagram.Control(i);
        if (IsOnVisibleLayer(diagram, *control) && TouchesExposed(*control, context))
            PaintControl(*control, context);
    }
    if (options.ShowSelection)
        PaintHandles(diagram, context);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------

QColor PaintColor(TColor color)
{
    return ToQColor(color);
}

namespace {

QPainterPath MakePath(const ShapeOutline& shape)
{
    QPainterPath path;
    switch (shape.Shape) {
    case ShapeOutline::Rectangle: path.addRect(shape.Rect); break;
    case ShapeOutline::Ellipse: path.addEllipse(shape.Rect); break;
    case ShapeOutline::RoundedRectangle:
        if (shape.Radius > 0)
            path.addRoundedRect(shape.Rect, shape.Radius, shape.Radius);
        else
            path.addRect(shape.Rect);
        break;
    }
    return path;
}

// Paths made lately, by the numbers they were made of: a repaint fills the outlines of the same
// controls, at the same places, again and again, and each rounded corner costs an arc. The same
// numbers make the same path.
class RecentPaths {
public:
    // ring: the band of the given thickness inside the edge, else the whole shape.
    template <typename Make>
    QPainterPath Get(const ShapeOutline& shape, bool ring, double thickness, Make make)
    {
        const Key key{int(shape.Shape),    ring,         shape.Rect.x(),      shape.Rect.y(), shape.Rect.width(),
                      shape.Rect.height(), shape.Radius, ring ? thickness : 0};
        if (const auto it = m_paths.constFind(key); it != m_paths.constEnd())
            return *it;
        if (m_paths.size() >= kMaxPaths)
            m_paths.clear();
        QPainterPath path = make();
        m_paths.insert(key, path);
        return path;
    }

private:
    static constexpr qsizetype kMaxPaths = 1024;
    struct Key {
        int shape;
        bool ring;
        double x, y, w, h, radius, thickness;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, k.shape, k.ring, k.x, k.y, k.w, k.h, k.radius, k.thickness);
    }
    QHash<Key, QPainterPath> m_paths;
};

RecentPaths& Paths()
{
    thread_local RecentPaths paths;
    return paths;
}

} // namespace

QPainterPath ShapeOutline::Path() const
{
    return Paths().Get(*this, false, 0, [this] { return MakePath(*this); });
}

ShapeOutline ShapeOutline::Inset(double d) const
{
    ShapeOutline s = *this;
    s.Rect = Rect.adjusted(d, d, -d, -d);
    s.Radius = std::max(0.0, Radius - d);
    return s;
}

QPainterPath RingPath(const ShapeOutline& shape, double thickness)
{
    return Paths().Get(shape, true, thickness, [&shape, thickness] {
        QPainterPath path = MakePath(shape);
        const ShapeOutline inner = shape.Inset(thickness);
        if (inner.Rect.width() > 0 && inner.Rect.height() > 0) {
            path.addPath(MakePath(inner));
            path.setFillRule(Qt::OddEvenFill);
        }
        return path;
    });
}

QBrush BlockFillBrush(const Block& block, const QRectF& area)
{
    if (!block.Gradient.Visible)
        return QBrush(PaintColor(block.Color));
    QLinearGradient g;
    switch (block.Gradient.Direction) {
    case GradientDirection::gdHorizontal: g = QLinearGradient(area.topLeft(), area.topRight()); break;
    case GradientDirection::gdVertical: g = QLinearGradient(area.topLeft(), area.bottomLeft()); break;
    case GradientDirection::gdForwardDiagonal: g = QLinearGradient(area.topLeft(), area.bottomRight()); break;
    case GradientDirection::gdBackwardDiagonal: g = QLinearGradient(area.topRight(), area.bottomLeft()); break;
    }
    g.setColorAt(0, PaintColor(block.Gradient.StartColor));
    g.setColorAt(1, PaintColor(block.Gradient.EndColor));
    return QBrush(g);
}

namespace {

bool g_keepFilledOutlines = true;

// The pixels an outline covers (filled without antialiasing: each wholly covered or not), as the
// bands of rectangles a region keeps them in.
std::vector<QRect> CoveredRuns(const QImage& pixels)
{
    const QRegion covered(QBitmap::fromImage(pixels.createAlphaMask()));
    return {covered.begin(), covered.end()};
}

// Outlines filled before, in canvas pixels from the whole pixel their bounds start at, with the
// pixels they covered. Rasterizing a curved outline (rounded corners, circles, their rings) is the
// bulk of painting a screen, and a screen's objects share a few sizes: filled without
// antialiasing in one opaque colour, an outline moved by whole pixels covers the same pixels, so
// those are filled as rectangles instead of rasterized again (on the program's own thread, which
// paints windows). Rectangles, not a picture laid over the canvas: blending a picture of more than
// a few dozen rows, the raster engine hands its rows to a pool of threads and waits for them,
// which costs more than the copy, most of all on a busy machine.
class FilledOutlines {
public:
    // A canvas of one pixel a unit, taking colours as they are: a window's or a 32-bit picture.
    static bool OfCopiedColours(const QPaintDevice& device)
    {
        if (device.devicePixelRatio() != 1)
            return false;
        if (device.devType() != QInternal::Image)
            return true;
        const QImage::Format format = static_cast<const QImage&>(device).format();
        return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
               format == QImage::Format_ARGB32_Premultiplied;
    }

    // Fills the path as the painter would, or returns false when its pixels may depend on more
    // than the outline and the colour (antialiasing, a brush that is not one opaque colour,
    // another blending, a rotating or shearing painter, a painter that is not a raster one).
    bool Fill(QPainter& painter, const QPainterPath& path, const QBrush& brush)
    {
        if (!g_keepFilledOutlines || !QCoreApplication::instance() || brush.style() != Qt::SolidPattern ||
            brush.color().alpha() != 255 || painter.testRenderHint(QPainter::Antialiasing) ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
            !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
            painter.worldTransform().type() > QTransform::TxScale || !OfCopiedColours(*painter.device()) ||
            QThread::currentThread() != QCoreApplication::instance()->thread())
            return false;
        const QPainterPath canvas = painter.worldTransform().map(path);
        const QRectF bounds = canvas.controlPointRect();
        if (canvas.isEmpty() || !(std::abs(bounds.left()) < 1e6 && std::abs(bounds.top()) < 1e6 &&
                                  bounds.width() < 4096 && bounds.height() < 4096))
            return false;
        const QPoint origin(int(std::floor(bounds.left())), int(std::floor(bounds.top())));
        // The key: the fill rule and the elements from the origin, written in place.
        const int elements = canvas.elementCount();
        QByteArray key(qsizetype(sizeof(int)) + qsizetype(elements) * (sizeof(int) + 2 * sizeof(double)),
                       Qt::Uninitialized);
        char* at = key.data();
        const auto write = [&at](const auto& value) {
            std::memcpy(at, &value, sizeof value);
            at += sizeof value;
        };
        write(int(canvas.fillRule()));
        for (int i = 0; i < elements; ++i) {
            const QPainterPath::Element& e = canvas.elementAt(i);
            write(int(e.type));
            write(e.x - origin.x());
            write(e.y - origin.y());
        }
        auto it = m_runs.find(key);
        if (it == m_runs.end()) {
            if (m_runs.size() >= kKept)
                m_runs.clear();
            QImage pixels(int(std::ceil(bounds.right())) - origin.x() + 2,
                          int(std::ceil(bounds.bottom())) - origin.y() + 2, QImage::Format_ARGB32_Premultiplied);
            pixels.fill(Qt::transparent);
            QPainter filler(&pixels);
            filler.translate(-origin.x(), -origin.y());
            filler.fillPath(canvas, Qt::black);
            filler.end();
            it = m_runs.emplace(std::move(key), CoveredRuns(pixels)).first;
        }
        // Filled as one list of rectangles, moved to the outline's place by the painter: the
        // engine fills each without asking for the colour again.
        const QTransform kept = painter.worldTransform();
        const QPen pen = painter.pen();
        const QBrush keptBrush = painter.brush();
        painter.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        const std::vector<QRect>& runs = InSight(painter, it->second);
        if (!runs.empty())
            painter.drawRects(runs.data(), int(runs.size()));
        painter.setBrush(keptBrush);
        painter.setPen(pen);
        painter.setWorldTransform(kept);
        return true;
    }

private:
    // The runs that reach into the painter's clip (the part of the canvas being painted), the
    // painter moved to their origin: the engine would clip away the others one by one. A region
    // gives its rectangles in bands from the top, each band's rectangles sharing their top and
    // bottom, so only the bands across the clip are looked at: a small repaint over a crowded
    // screen meets thousands of runs of the outlines reaching into it.
    const std::vector<QRect>& InSight(const QPainter& painter, const std::vector<QRect>& runs)
    {
        if (!painter.hasClipping())
            return runs;
        const QRect clip = painter.clipBoundingRect().toAlignedRect();
        m_inSight.clear();
        auto run =
            std::partition_point(runs.begin(), runs.end(), [&clip](const QRect& r) { return r.bottom() < clip.top(); });
        for (; run != runs.end() && run->top() <= clip.bottom(); ++run)
            if (run->intersects(clip))
                m_inSight.push_back(*run);
        return m_inSight;
    }

    static constexpr size_t kKept = 512;
    std::vector<QRect> m_inSight;
    std::unordered_map<QByteArray, std::vector<QRect>> m_runs;
};

} // namespace

void KeepFilledOutlines(bool keep)
{
    g_keepFilledOutlines = keep;
}

void FillPath(QPainter& painter, const QPainterPath& path, const QBrush& brush)
{
    // Used on the program's own thread alone, and kept to its end.
    static auto* filled = new FilledOutlines;
    if (!filled->Fill(painter, path, brush))
        painter.fillPath(path, brush);
}

namespace {

bool IsWhole(double v)
{
    return v == std::floor(v) && std::abs(v) < 1e9;
}

// The shape's rectangle in whole pixels, when filling it as rectangles gives the pixels its path
// gives: a plain rectangle, a solid brush, no antialiasing and a painter moved by whole pixels.
std::optional<QRect> WholePixelRect(const QPainter& painter, const ShapeOutline& shape, const QBrush& brush)
{
    const bool square =
        shape.Shape == ShapeOutline::Rectangle || (shape.Shape == ShapeOutline::RoundedRectangle && shape.Radius <= 0);
    if (!square || brush.style() != Qt::SolidPattern || painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    const QTransform& t = painter.worldTransform();
    if (t.type() > QTransform::TxTranslate || !IsWhole(t.dx()) || !IsWhole(t.dy()))
        return std::nullopt;
    const QRectF& r = shape.Rect;
    if (!IsWhole(r.x()) || !IsWhole(r.y()) || !IsWhole(r.width()) || !IsWhole(r.height()))
        return std::nullopt;
    return r.normalized().toRect();
}

} // namespace

void FillShape(QPainter& painter, const ShapeOutline& shape, const QBrush& brush)
{
    if (const auto rect = WholePixelRect(painter, shape, brush))
        painter.fillRect(*rect, brush);
    else
        FillPath(painter, shape.Path(), brush);
}

void FillShapeRing(QPainter& painter, const ShapeOutline& shape, double thickness, const QBrush& brush)
{
    const auto rect = WholePixelRect(painter, shape, brush);
    if (!rect || !IsWhole(thickness) || thickness < 0) {
        FillPath(painter, RingPath(shape, thickness), brush);
        return;
    }
    const int t = int(thickness);
    const QRect& r = *rect;
    // No inside left: the whole shape, as its path is then.
    if (r.width() <= 2 * t || r.height() <= 2 * t) {
        painter.fillRect(r, brush);
        return;
    }
    painter.fillRect(QRect(r.left(), r.top(), r.width(), t), brush);
    painter.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), brush);
    painter.fillRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t), brush);
    painter.fillRect(QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t), brush);
}

void PaintBlockShape(const Block& block, const ShapeOutline& shape, PaintContext& context)
{
    QPainter& p = context.painter();
    if (!block.Transparent)
        FillShape(p, shape, BlockFillBrush(block, shape.Rect));
    if (block.Pen.Style == PenStyle::psClear)
        return;
    const double w = context.PenWidth(block.Pen);
    if (block.Pen.Style == PenStyle::psSolid) {
        FillShapeRing(p, shape, w, PaintColor(block.Pen.Color));
        return;
    }
    p.setPen(QPen(PaintColor(block.Pen.Color), w, QtPenStyle(block.Pen.Style), Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape.Inset(w / 2).Path());
}

bool BlockShapeOutline(const Block& block, const PaintContext& context, ShapeOutline* shape)
{
    const QRectF rect = context.CanvasRect(block);
    switch (block.Shape) {
    case BlockShape::bsNoShape: return false;
    case BlockShape::bsRectangle: *shape = {ShapeOutline::Rectangle, rect, 0}; return true;
    case BlockShape::bsEllipse: *shape = {ShapeOutline::Ellipse, rect, 0}; return true;
    case BlockShape::bsRoundRect:
        *shape = {ShapeOutline::RoundedRectangle, rect, std::min(rect.width(), rect.height()) / 4};
        return true;
    }
    return false;
}

void SetPictureDecoder(PictureDecoder decoder)
{
    Decoder() = decoder;
}

void PaintBlockPicture(const Block& block, PaintContext& context)
{
    if (!block.Picture.isEmpty())
        PaintBlockPicture(block, block.Picture, context);
}

void PaintBlockPicture(const Block& block, const QByteArray& picture, PaintContext& context)
{
    const QImage& image = DecodedPicture(picture);
    if (image.isNull())
        return;
    QPainter& p = context.painter();
    const QRect rect = context.CanvasRect(block);
    const QSizeF natural(image.width() * context.Cell(), image.height() * context.Cell());
    switch (block.PictureMode) {
    case BitmapMode::bmStretch: p.drawImage(rect, image); break;
    case BitmapMode::bmCenter: {
        QRectF target(QPointF(0, 0), natural);
        target.moveCenter(QRectF(rect).center());
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
        p.drawImage(target, image);
        p.restore();
        break;
    }
    case BitmapMode::bmTile: {
        if (natural.width() < 1 || natural.height() < 1)
            break;
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
        for (double y = rect.top(); y < rect.top() + rect.height(); y += natural.height())
            for (double x = rect.left(); x < rect.left() + rect.width(); x += natural.width())
                p.drawImage(QRectF(QPointF(x, y), natural), image);
        p.restore();
        break;
    }
    }
}

void PaintTextCells(const DiagramControl& control, const QRectF& captionRect, PaintContext& context)
{
    const QRectF own = context.CanvasRect(control.Bounds());
    for (size_t i = 0; i < control.TextCells.size(); ++i) {
        const TTextCell& cell = control.TextCells[i];
        if (!cell.Text.isEmpty())
            PaintCellText(cell, i == 0 ? captionRect : own, context);
    }
}

namespace {

// The font a cell's text is painted in (sized for the scale) and the layout flags of its alignment.
QFont CellFont(const TTextCell& cell, const PaintContext& context)
{
    QFont font(cell.Font.Name);
    // Font sizes are points at the 96 pixels per inch of the surface at 100 %.
    font.setPixelSize(std::max(1, CanvasEdge(cell.Font.Size * 96.0 / 72.0 * context.Scale())));
    font.setBold(cell.Font.Style & fsBold);
    font.setItalic(cell.Font.Style & fsItalic);
    font.setUnderline(cell.Font.Style & fsUnderline);
    font.setStrikeOut(cell.Font.Style & fsStrikeOut);
    if (!context.options().AntialiasText)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int CellTextFlags(const TTextCell& cell)
{
    int flags = 0;
    switch (cell.Alignment) {
    case CellAlignment::taLeftJustify: flags |= Qt::AlignLeft; break;
    case CellAlignment::taCenter: flags |= Qt::AlignHCenter; break;
    case CellAlignment::taRightJustify: flags |= Qt::AlignRight; break;
    }
    switch (cell.VertAlign) {
    case CellVertAlignment::vaTop: flags |= Qt::AlignTop; break;
    case CellVertAlignment::vaCenter: flags |= Qt::AlignVCenter; break;
    case CellVertAlignment::vaBottom: flags |= Qt::AlignBottom; break;
    }
    if (cell.WordWrap)
        flags |= Qt::TextWordWrap;
    if (!cell.Clip)
        flags |= Qt::TextDontClip;
    return flags;
}

} // namespace

void PaintCellText(const TTextCell& cell, const QRectF& rect, PaintContext& context)
{
    QPainter& p = context.painter();
    // A text clipped to its cell leaves no pixel outside the cell: a cell outside the part being
    // painted is not laid out (most of the texts of a crowded screen, for a small repaint).
    if (cell.Clip && p.hasClipping() && !rect.intersects(p.clipBoundingRect()))
        return;
    p.setFont(CellFont(cell, context));
    p.setPen(PaintColor(cell.Font.Color));
    p.drawText(rect, CellTextFlags(cell), cell.Text);
}

namespace {

// The control's bounds on the canvas widened by what its pen, its end points and its handles may
// add, and (withText) by the texts of cells not clipped to it.
QRect ExtentIn(const DiagramControl& control, const PaintContext& context, bool withText)
{
    QRectF extent = context.CanvasRect(control.Bounds());
    // Pens, a line's caps and its end points at pixel centres reach past the bounds by at most
    // a pen width and a display pixel; handles sit centred on the edges.
    double pen = 1;
    if (control.IsLine())
        pen = context.PenWidth(static_cast<const DiagramLine&>(control).Pen);
    else if (control.IsBlock())
        pen = context.PenWidth(static_cast<const Block&>(control).Pen);
    double margin = pen + 2 * context.Cell() + kHandleSize;
    // A text not clipped to its cell may run past it by no more than its own size.
    for (const TTextCell& cell : control.TextCells) {
        if (!withText || cell.Text.isEmpty() || cell.Clip)
            continue;
        const QRectF text = QFontMetricsF(CellFont(cell, context)).boundingRect(extent, CellTextFlags(cell), cell.Text);
        margin = std::max(margin, std::max(text.width(), text.height()) + kHandleSize);
    }
    return extent.adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

bool HasUnclippedText(const DiagramControl& control)
{
    return std::any_of(control.TextCells.begin(), control.TextCells.end(),
                       [](const TTextCell& cell) { return !cell.Text.isEmpty() && !cell.Clip; });
}

// Whether painting the control may touch the exposed part: the texts are measured only for a
// control that lies outside it without them.
bool TouchesExposed(const DiagramControl& control, const PaintContext& context)
{
    const QRect& exposed = context.options().Exposed;
    if (exposed.isEmpty() || ExtentIn(control, context, false).intersects(exposed))
        return true;
    return HasUnclippedText(control) && ExtentIn(control, context, true).intersects(exposed);
}

} // namespace

QRect PaintedExtent(const DiagramControl& control, const PaintOptions& options, const Diagram* diagram)
{
    QPainter none; // the measures need no device
    const PaintContext context(none, options, diagram);
    return ExtentIn(control, context, true);
}

std::vector<QRect> SelectionHandleRects(const DiagramControl& control, const PaintContext& context)
{
    std::vector<QPointF> points;
    if (control.IsLine()) {
        const auto& line = static_cast<const DiagramLine&>(control);
        points = {context.PixelCentre(line.FirstPoint()), context.PixelCentre(line.SecondPoint())};
    } else {
        const QRectF r = context.CanvasRect(control.Bounds());
        const double cx = r.center().x(), cy = r.center().y();
        // Keys 1 to 8 clockwise from the top-left corner: odd keys the corners, even keys the
        // middles of the sides.
        const QPointF byKey[8] = {r.topLeft(),     {cx, r.top()},    r.topRight(),   {r.right(), cy},
                                  r.bottomRight(), {cx, r.bottom()}, r.bottomLeft(), {r.left(), cy}};
        for (int key = 1; key <= 8; ++key)
            if (control.IsStretchHandleVisible(key))
                points.push_back(byKey[key - 1]);
    }
    std::vector<QRect> rects;
    for (const QPointF& pt : points)
        rects.emplace_back(CanvasEdge(pt.x()) - kHandleSize / 2, CanvasEdge(pt.y()) - kHandleSize / 2, kHandleSize,
                           kHandleSize);
    return rects;
}

} // namespace pw
