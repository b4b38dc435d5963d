// Painting a diagram with the component's own looks, the painter registry, grid, layers and
// handles; the one-bit snapshot and its BMP file.
#include "diagram/Diagram.h"
#include "diagram/DiagramPainter.h"
#include "diagram/OneBitImage.h"
#include "platform/FileError.h"
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace pw {
namespace {

class MarkedBlock : public DiagramBlock {
public:
    QString ClassName() const override { return QStringLiteral("TMarkedBlockForTest"); }
};

Block& AddBlock(Diagram& d, QRectF r, TColor color = clRed)
{
    auto b = std::make_unique<DiagramBlock>();
    b->SetBounds(r.x(), r.y(), r.width(), r.height());
    b->Color = color;
    b->Pen.Color = clBlue;
    b->Pen.Width = 1;
    b->TextCells.clear();
    return static_cast<Block&>(*d.AddControl(std::move(b)));
}

QImage Paint(const Diagram& d, const PaintOptions& options, QSize size = {200, 100})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    PaintDiagram(d, p, options);
    return image;
}

PaintOptions AtScale(double scale)
{
    PaintOptions o;
    o.Scale = scale;
    return o;
}

TEST(DiagramPaint, BlockShapeFilledAndOutlinedInside)
{
    Diagram d;
    d.Color = clBlack;
    Block& b = AddBlock(d, {2, 3, 10, 5});
    const QImage image = Paint(d, AtScale(4));
    // Canvas (8, 12) .. (48, 32): a pen of one display pixel is four canvas pixels, inside.
    EXPECT_EQ(image.pixel(7, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(11, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(12, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(47, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(48, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(150, 90), qRgb(0, 0, 0)); // background over the whole device

    b.Transparent = true;
    b.Shape = BlockShape::bsEllipse;
    const QImage open = Paint(d, AtScale(4));
    EXPECT_EQ(open.pixel(28, 22), qRgb(0, 0, 0));
    EXPECT_EQ(open.pixel(9, 22), qRgb(0, 0, 255));
    EXPECT_EQ(open.pixel(9, 13), qRgb(0, 0, 0)); // outside the ellipse's corner
}

TEST(DiagramPaint, RegisteredPainterTakesItsClass)
{
    Diagram d;
    auto owned = std::make_unique<MarkedBlock>();
    owned->SetBounds(0, 0, 10, 10);
    d.AddControl(std::move(owned));
    int calls = 0;
    ControlPainterRegistry::Instance().Register(
        QStringLiteral("TMarkedBlockForTest"), [&calls](const DiagramControl& c, PaintContext& ctx) {
            ++calls;
            EXPECT_EQ(c.ClassName(), QStringLiteral("TMarkedBlockForTest"));
            EXPECT_EQ(ctx.CanvasRect(static_cast<const Block&>(c)), QRect(0, 0, 15, 15));
            EXPECT_EQ(ctx.IntCell(), 2); // 1.5 rounds to 2
            ctx.painter().fillRect(QRect(0, 0, 3, 3), Qt::green);
        });
    const QImage image = Paint(d, AtScale(1.5));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
    ControlPainterRegistry::Instance().Register(QStringLiteral("TMarkedBlockForTest"), nullptr);
}

TEST(DiagramPaint, HiddenLayersGridAndHandles)
{
    Diagram d;
    d.Color = clBlack;
    d.AddLayer(QStringLiteral("Layer0"));
    d.AddLayer(QStringLiteral("Layer1"));
    Block& shown = AddBlock(d, {1, 1, 10, 5});
    Block& hidden = AddBlock(d, {20, 1, 10, 5});
    hidden.Layer = 1;
    d.Layers[1].Visible = false;
    d.Grid.Pen.Color = clGreen;
    d.Page.PaperWidth = 40;
    d.Page.PaperHeight = 20;
    shown.HideStretchHandle(2);
    d.Select(&shown);

    PaintOptions options = AtScale(4);
    options.ShowGrid = true;
    options.ShowSelection = true;
    const QImage image = Paint(d, options);
    EXPECT_EQ(image.pixel(100, 10), qRgb(0, 0x80, 0)); // grid line at display column 25
    EXPECT_EQ(image.pixel(101, 10), qRgb(0, 0, 0));    // hidden block not painted
    EXPECT_EQ(image.pixel(170, 10), qRgb(0, 0, 0));    // no grid beyond the page
    EXPECT_EQ(image.pixel(4, 4), qRgb(51, 153, 255));  // handle 1
    EXPECT_EQ(image.pixel(26, 5), qRgb(0, 0, 0xFF));   // handle 2 hidden: the pen's blue

    QPainter unused;
    const auto rects = SelectionHandleRects(shown, PaintContext(unused, options, &d));
    EXPECT_EQ(rects.size(), 7u);
    EXPECT_EQ(rects[0], QRect(4 - kHandleSize / 2, 4 - kHandleSize / 2, kHandleSize, kHandleSize));

    // At 100 % the grid would fill the surface and is left out.
    options.Scale = 1;
    options.ShowSelection = false;
    const QImage small = Paint(d, options);
    EXPECT_EQ(small.pixel(30, 2), qRgb(0, 0, 0));
}

TEST(DiagramPaint, LineCoversTheDisplayPixelsOfItsEnds)
{
    Diagram d;
    d.Color = clBlack;
    auto line = std::make_unique<DiagramLine>();
    line->SetFirstPoint({2, 5});
    line->SetSecondPoint({8, 5});
    line->Pen.Color = clWhite;
    d.AddControl(std::move(line));
    const QImage image = Paint(d, AtScale(4));
    for (int x = 8; x < 36; ++x)
        for (int y = 20; y < 24; ++y)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(image.pixel(7, 21), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(36, 21), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 19), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 24), qRgb(0, 0, 0));
}

// Rectangles on whole pixels are filled as rectangles: the pixels must be those of the shape's path,
// for bodies and rings, thin and thick, under a painter moved by whole or by half pixels.
TEST(DiagramPaint, FilledShapesMatchTheirPaths)
{
    const struct {
        ShapeOutline shape;
        double ring; // 0: the body
        QPointF moved;
    } cases[] = {
        {{ShapeOutline::Rectangle, QRectF(3, 4, 20, 10), 0}, 0, {}},
        {{ShapeOutline::Rectangle, QRectF(3, 4, 20, 10), 0}, 1, {}},
        {{ShapeOutline::Rectangle, QRectF(3, 4, 20, 10), 0}, 4, {-2, 5}},
        {{ShapeOutline::Rectangle, QRectF(3, 4, 20, 6), 0}, 3, {}}, // no inside left
        {{ShapeOutline::Rectangle, QRectF(3, 4, 20, 10), 0}, 0.5, {}},
        {{ShapeOutline::Rectangle, QRectF(3.5, 4, 20, 10), 0}, 2, {}},
        {{ShapeOutline::Rectangle, QRectF(3, 4, 20, 10), 0}, 2, {0.5, 0}},
        {{ShapeOutline::RoundedRectangle, QRectF(3, 4, 20, 10), 0}, 2, {}},
        {{ShapeOutline::RoundedRectangle, QRectF(3, 4, 20, 10), 4}, 2, {}},
        {{ShapeOutline::Ellipse, QRectF(3, 4, 20, 10), 0}, 0, {}},
    };
    for (const auto& c : cases) {
        QImage byPath(40, 24, QImage::Format_RGB32);
        byPath.fill(Qt::black);
        QImage byShape = byPath;
        QPainter path(&byPath);
        path.translate(c.moved);
        path.fillPath(c.ring > 0 ? RingPath(c.shape, c.ring) : c.shape.Path(), QColor(Qt::white));
        path.end();
        QPainter shape(&byShape);
        shape.translate(c.moved);
        if (c.ring > 0)
            FillShapeRing(shape, c.shape, c.ring, QColor(Qt::white));
        else
            FillShape(shape, c.shape, QColor(Qt::white));
        shape.end();
        EXPECT_EQ(byShape, byPath) << c.shape.Rect.x() << " ring " << c.ring << " moved " << c.moved.x();
    }
}

// Outlines are kept by the numbers they are made of: asked again, a shape's path is the path made
// anew, and its body and its rings of other thicknesses (inwards or out) made of the same numbers
// stay apart.
TEST(DiagramPaint, KeptOutlinesEqualOutlinesMadeAnew)
{
    const ShapeOutline rounded{ShapeOutline::RoundedRectangle, QRectF(3, 4, 20, 10), 4};
    QPainterPath body;
    body.addRoundedRect(rounded.Rect, 4, 4);
    QPainterPath ring = body;
    ring.addRoundedRect(QRectF(5, 6, 16, 6), 2, 2);
    ring.setFillRule(Qt::OddEvenFill);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(rounded.Path(), body);
        EXPECT_EQ(RingPath(rounded, 2), ring);
        const QPainterPath others[] = {RingPath(rounded, 0), RingPath(rounded, 1), RingPath(rounded, -2),
                                       ShapeOutline{ShapeOutline::RoundedRectangle, rounded.Rect, 3}.Path(),
                                       ShapeOutline{ShapeOutline::Ellipse, rounded.Rect, 4}.Path()};
        for (const QPainterPath& other : others) {
            EXPECT_NE(other, body);
            EXPECT_NE(other, ring);
        }
    }
}

// A repaint of part of the surface (a control placed, moved or selected) paints only the controls
// that reach into that part, a text that runs past its cell as far as it runs, and leaves the
// same pixels there as a paint of the whole surface, and none outside it.
TEST(DiagramPaint, ExposedPartPaintsOnlyTheControlsReachingIntoIt)
{
    Diagram d;
    d.Color = clBlack;
    d.Grid.Pen.Color = clGreen;
    d.Page.PaperWidth = 50;
    d.Page.PaperHeight = 25;
    Block& near = AddBlock(d, {1, 1, 8, 4});
    Block& wide = AddBlock(d, {30, 1, 4, 4}, clYellow);
    TTextCell caption;
    caption.Text = QStringLiteral("A caption far wider than its cell");
    caption.Clip = false;
    caption.WordWrap = false;
    caption.Font.Color = clWhite;
    wide.TextCells = {caption};
    auto owned = std::make_unique<MarkedBlock>();
    owned->SetBounds(40, 18, 8, 4);
    DiagramControl* far = d.AddControl(std::move(owned));
    // An outline across the edge of the exposed part, filled partly in it.
    AddBlock(d, {24, 8, 8, 8}, clLime).Shape = BlockShape::bsEllipse;
    d.Select(&near);
    d.Select(far);
    int farPaints = 0;
    ControlPainterRegistry::Instance().Register(QStringLiteral("TMarkedBlockForTest"),
                                                [&farPaints](const DiagramControl& c, PaintContext& ctx) {
                                                    ++farPaints;
                                                    ctx.painter().fillRect(ctx.CanvasRect(c.Bounds()), Qt::cyan);
                                                });

    PaintOptions options = AtScale(4);
    options.ShowGrid = true;
    options.ShowSelection = true;
    const QImage whole = Paint(d, options);
    ASSERT_EQ(farPaints, 1);

    // The left part: the near block and the start of the wide caption (its cell begins at 120).
    const QRect exposed(0, 0, 110, 50);
    options.Exposed = exposed;
    QImage part(whole.size(), QImage::Format_RGB32);
    part.fill(Qt::magenta);
    QPainter p(&part);
    PaintDiagram(d, p, options);
    p.end();
    EXPECT_EQ(farPaints, 1); // the far block lies outside
    bool captionInPart = false;
    bool outlineInPart = false;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            if (!exposed.contains(x, y)) {
                ASSERT_EQ(part.pixel(x, y), qRgb(255, 0, 255)) << x << "," << y;
                continue;
            }
            ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
            captionInPart = captionInPart || (x > 40 && whole.pixel(x, y) == qRgb(255, 255, 255));
            outlineInPart = outlineInPart || whole.pixel(x, y) == qRgb(0, 255, 0);
        }
    EXPECT_TRUE(captionInPart) << "the caption should run into the exposed part";
    EXPECT_TRUE(outlineInPart) << "the outline should reach into the exposed part";
    ControlPainterRegistry::Instance().Register(QStringLiteral("TMarkedBlockForTest"), nullptr);
}

// Texts clipped to their cells, painted for a part of the surface that cuts one cell and misses
// another whose block still reaches into it: the part shows what a paint of the whole surface
// shows there, the cut text's letters included.
TEST(DiagramPaint, ClippedTextsInAnExposedPartMatchTheWholePaint)
{
    Diagram d;
    d.Color = clBlack;
    d.Page.PaperWidth = 50;
    d.Page.PaperHeight = 25;
    TTextCell caption;
    caption.Text = QStringLiteral("WWWWWWWWWWWW");
    caption.Clip = true;
    caption.Font.Color = clWhite;
    caption.Font.Size = 8;
    AddBlock(d, {2, 2, 30, 8}, clBlack).TextCells = {caption};
    AddBlock(d, {2, 15, 30, 8}, clBlack).TextCells = {caption};
    const PaintOptions whole = AtScale(4);
    const QImage all = Paint(d, whole);
    PaintOptions partOptions = whole;
    // Across the first caption, just above the second block (its pen reaches past its bounds).
    const QRect exposed(40, 20, 60, 38);
    partOptions.Exposed = exposed;
    const QImage part = Paint(d, partOptions);
    bool lettersInPart = false;
    for (int y = exposed.top(); y <= exposed.bottom(); ++y)
        for (int x = exposed.left(); x <= exposed.right(); ++x) {
            ASSERT_EQ(part.pixel(x, y), all.pixel(x, y)) << x << "," << y;
            lettersInPart = lettersInPart || all.pixel(x, y) == qRgb(255, 255, 255);
        }
    EXPECT_TRUE(lettersInPart) << "the first caption should run through the exposed part";
}

// --- One-bit snapshot ------------------------------------------------------------------------------

TEST(OneBitImage, SetWhereNotBlack)
{
    QImage rgb(4, 1, QImage::Format_ARGB32);
    rgb.setPixel(0, 0, qRgba(0, 0, 0, 255));
    rgb.setPixel(1, 0, qRgba(1, 0, 0, 255));
    rgb.setPixel(2, 0, qRgba(0, 0, 0, 0)); // transparent black is still black
    rgb.setPixel(3, 0, qRgba(128, 128, 128, 10));
    const QImage mono = ToOneBit(rgb);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_EQ(mono.pixelIndex(0, 0), 0);
    EXPECT_EQ(mono.pixelIndex(1, 0), 1);
    EXPECT_EQ(mono.pixelIndex(2, 0), 0);
    EXPECT_EQ(mono.pixelIndex(3, 0), 1);
}

TEST(OneBitImage, SnapshotAtScaleOneWithoutGridOrHandles)
{
    Diagram d;
    d.Color = clBlack;
    d.Zoom = 300;
    d.Grid.Visible = true;
    d.Grid.Pen.Color = clWhite;
    Block& b = AddBlock(d, {2, 2, 4, 3}, clWhite);
    b.Pen.Color = clWhite;
    d.Select(&b);
    PaintOptions options = PaintOptions::ForDiagram(d);
    options.ShowSelection = true;
    const QImage image = RenderOneBit(d, QSize(10, 8), options);
    ASSERT_EQ(image.size(), QSize(10, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(image.pixelIndex(x, y), (x >= 2 && x < 6 && y >= 2 && y < 5) ? 1 : 0) << x << "," << y;
    EXPECT_EQ(d.Zoom, 300);
}

quint32 U32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

TEST(OneBitImage, BmpFileLayout)
{
    // 10 x 3: row 0 has pixels 0 and 9 set, row 1 all set, row 2 none.
    QImage image(10, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(9, 0, qRgb(255, 255, 255));
    for (int x = 0; x < 10; ++x)
        image.setPixel(x, 1, qRgb(200, 0, 0));
    const QByteArray bmp = EncodeOneBitBmp(image);
    ASSERT_EQ(bmp.size(), 62 + 3 * 4);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bmp, 2), 74u);    // file size
    EXPECT_EQ(U32(bmp, 6), 0u);     // reserved
    EXPECT_EQ(U32(bmp, 10), 62u);   // pixel offset
    EXPECT_EQ(U32(bmp, 14), 40u);   // info header size
    EXPECT_EQ(U32(bmp, 18), 10u);   // width
    EXPECT_EQ(U32(bmp, 22), 3u);    // height, bottom-up
    EXPECT_EQ(U16(bmp, 26), 1u);    // planes
    EXPECT_EQ(U16(bmp, 28), 1u);    // bits per pixel
    EXPECT_EQ(U32(bmp, 30), 0u);    // uncompressed
    EXPECT_EQ(U32(bmp, 34), 12u);   // image size
    EXPECT_EQ(U32(bmp, 38), 3780u); // 96 dpi
    EXPECT_EQ(U32(bmp, 42), 3780u);
    EXPECT_EQ(U32(bmp, 46), 2u); // colours used
    EXPECT_EQ(U32(bmp, 50), 0u); // all important
    EXPECT_EQ(bmp.mid(54, 8), QByteArray::fromHex("00000000ffffff00"));
    // Bottom row first; leftmost pixel in the high bit; padding bits and bytes zero.
    EXPECT_EQ(bmp.mid(62), QByteArray::fromHex("00000000"
                                               "ffc00000"
                                               "80400000"));

    EXPECT_EQ(EncodeOneBitBmp(image), bmp); // the same image, the same bytes
    const QImage back = QImage::fromData(bmp, "BMP");
    ASSERT_EQ(back.size(), QSize(10, 3));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_TRUE(EncodeOneBitBmp(QImage()).isEmpty());
}

TEST(OneBitImage, WriteWholeOrThrow)
{
    QTemporaryDir dir;
    QImage image(33, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath(QStringLiteral("screen.bmp"));
    WriteOneBitBmp(image, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), EncodeOneBitBmp(image));
    EXPECT_THROW(WriteOneBitBmp(image, dir.filePath(QStringLiteral("missing/screen.bmp"))), FileError);
    EXPECT_THROW(WriteOneBitBmp(QImage(), dir.filePath(QStringLiteral("empty.bmp"))), FileError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.bmp"))));
}

} // namespace
} // namespace pw
