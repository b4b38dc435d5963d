#pragma once
// Painting a diagram on any QPainter: the background, the snap grid, every control of a visible
// layer in list order, and the selection handles. Painting only reads the diagram; it never
// changes a value or a size of a control.
//
// Controls are painted by the function registered for their class name (ControlPainterRegistry);
// a class without one gets the component's own look: a block's shape filled and outlined with its
// pen, its picture and its text cells; a line drawn with its pen; nothing for a group block.
// Kind painters build on the same pieces (PaintBlockShape, PaintBlockPicture, PaintTextCells).
//
// Coordinates: one diagram unit is Scale canvas pixels; a block covers the canvas pixels from
// round(Left x Scale) up to, not including, round(Right x Scale). The grid size is the number of
// diagram units per display pixel, so one display pixel is Cell = Scale x grid size canvas pixels.
#include "diagram/Control.h"
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <functional>

class QPainter;

namespace pw {

class Diagram;

struct PaintOptions {
    double Scale = 1.0;           // canvas pixels per diagram unit (1.5 at a zoom of 150 %)
    bool ShowGrid = false;        // the snap grid, under the controls
    bool ShowSelection = false;   // stretch handles of the selected controls
    bool PaintBackground = true;  // the whole device in the diagram's colour first
    bool AntialiasShapes = false; // off: shapes cover whole pixels, as on the display
    bool AntialiasText = true;
    // The colours of lit and unlit display pixels, for the looks that use them rather than the
    // control's own colours. The caller takes them from the display's rule.
    TColor DrawColor = clWhite;
    TColor ClearColor = clBlack;
    // The part of the canvas to be painted (the painter's coordinates): nothing is painted outside
    // it, and controls whose painted extent lies wholly outside are skipped. Empty: every control.
    QRect Exposed;

    // Scale from the diagram's zoom, the grid when the diagram shows it, no handles.
    static PaintOptions ForDiagram(const Diagram& diagram);
};

// The canvas measures of one display pixel at a scale.
struct CanvasMeasures {
    double Scale = 1;     // canvas pixels per diagram unit
    double Cell = 1;      // canvas pixels of one display pixel: scale x grid size
    int IntCell = 1;      // Cell rounded, at least 1
    int GridPenWidth = 1; // width of the snap grid's pen (a pen of width 0 draws one pixel)

    static CanvasMeasures Of(double scale, double gridSize, int gridPenWidth);
};

// What a control painter receives: the painter, the options and the measures of the diagram.
class PaintContext {
public:
    PaintContext(QPainter& painter, const PaintOptions& options, const Diagram* diagram);

    QPainter& painter() const { return m_painter; }
    const PaintOptions& options() const { return m_options; }
    const Diagram* diagram() const { return m_diagram; }

    const CanvasMeasures& measures() const { return m_measures; }
    double Scale() const { return m_measures.Scale; }
    double Cell() const { return m_measures.Cell; }
    int IntCell() const { return m_measures.IntCell; }
    int GridPenWidth() const { return m_measures.GridPenWidth; }

    QRect CanvasRect(const QRectF& diagramRect) const;
    QRect CanvasRect(const Block& block) const { return CanvasRect(block.Bounds()); }
    double ToCanvas(double diagramLength) const { return diagramLength * Scale(); }
    // The canvas point at the centre of the display pixel that a diagram point names.
    QPointF PixelCentre(QPointF diagramPoint) const;
    // Canvas width of a control's pen: its width in display pixels, a width of 0 drawing one
    // canvas pixel.
    double PenWidth(const DiagramPen& pen) const;

private:
    QPainter& m_painter;
    const PaintOptions& m_options;
    const Diagram* m_diagram;
    CanvasMeasures m_measures;
};

using ControlPaintFunction = std::function<void(const DiagramControl&, PaintContext&)>;

// Paint functions by class name (compared exactly). Program-wide, GUI thread only.
class ControlPainterRegistry {
public:
    static ControlPainterRegistry& Instance();
    // Registers or replaces the function for the class.
    void Register(const QString& className, ControlPaintFunction paint);
    const ControlPaintFunction* Find(const QString& className) const;

private:
    std::vector<std::pair<QString, ControlPaintFunction>> m_painters;
};

// Paints the whole diagram. The painter's transform places the diagram's origin; the background
// fills the painter's whole device.
void PaintDiagram(const Diagram& diagram, QPainter& painter, const PaintOptions& options);

// One control with its registered function or the component's own look (layer not checked).
void PaintControl(const DiagramControl& control, PaintContext& context);

// True when the control's layer is shown (a control whose layer index is not in the list is
// shown too).
bool IsOnVisibleLayer(const Diagram& diagram, const DiagramControl& control);

// --- Pieces of the component's own look, for kind painters ---------------------------------------

// Colour conversion for painting (system colours and clNone handled as ToQColor does).
QColor PaintColor(TColor color);
// A rectangle, an ellipse or a rounded rectangle (corner radius Radius) in canvas pixels.
struct ShapeOutline {
    enum Form { Rectangle, Ellipse, RoundedRectangle };
    Form Shape = Rectangle;
    QRectF Rect;
    double Radius = 0;

    QPainterPath Path() const;
    // The same shape moved inwards by d on every side (a rounded corner's radius shrinks with it).
    ShapeOutline Inset(double d) const;
};
// The band of the given thickness inside the shape's edge.
QPainterPath RingPath(const ShapeOutline& shape, double thickness);

// The brush a block is filled with over the area: its gradient when visible, else its colour.
QBrush BlockFillBrush(const Block& block, const QRectF& area);
// Fills a path with no outline. An outline filled before in an opaque colour, without
// antialiasing and moved by whole pixels alone, has the pixels it covered then filled as
// rectangles rather than rasterized again.
void FillPath(QPainter& painter, const QPainterPath& path, const QBrush& brush);
// Whether FillPath copies the pixels of outlines filled before (on by default; tests compare).
void KeepFilledOutlines(bool keep);
// Fills the shape, or the band of the given thickness inside its edge (RingPath), with no
// outline. A rectangle on whole canvas pixels under a painter that moves by whole pixels alone
// (no antialiasing) is filled as rectangles: the same pixels as its path, at a fraction of the cost.
void FillShape(QPainter& painter, const ShapeOutline& shape, const QBrush& brush);
void FillShapeRing(QPainter& painter, const ShapeOutline& shape, double thickness, const QBrush& brush);
// The shape filled (unless the block is Transparent) and outlined with the block's pen (unless
// its style is clear), the outline lying inside the shape.
void PaintBlockShape(const Block& block, const ShapeOutline& shape, PaintContext& context);
// The shape a block of the component's own classes has (its Shape; none for bsNoShape).
bool BlockShapeOutline(const Block& block, const PaintContext& context, ShapeOutline* shape);
// The block's picture, stretched over its canvas rectangle (centred or tiled as its mode says).
void PaintBlockPicture(const Block& block, PaintContext& context);
// The given picture bytes painted as the block's own picture would be (the decoder decides what
// bytes it cannot read show).
void PaintBlockPicture(const Block& block, const QByteArray& picture, PaintContext& context);
// How stored pictures become images for painting. The program's object kinds set it once, so
// that the surface shows what the code generator reads; without one no picture is painted.
using PictureDecoder = QImage (*)(const QByteArray& bytes);
void SetPictureDecoder(PictureDecoder decoder);
// Every non-empty text cell of the control; cell 0 (the caption) in captionRect, the others in
// the control's own rectangle.
void PaintTextCells(const DiagramControl& control, const QRectF& captionRect, PaintContext& context);
// Paints one text in a cell's font (sized for the scale), colour and alignment.
void PaintCellText(const TTextCell& cell, const QRectF& rect, PaintContext& context);

// The canvas pixels that painting the control with the options may touch, its selection handles
// included (an area to repaint when the control appears, goes or changes its selection).
QRect PaintedExtent(const DiagramControl& control, const PaintOptions& options, const Diagram* diagram);

// Canvas rectangles of the visible stretch handles of a selected control (a line: its two end
// points), each HandleSize pixels square.
constexpr int kHandleSize = 7;
std::vector<QRect> SelectionHandleRects(const DiagramControl& control, const PaintContext& context);

} // namespace pw
