// The twelve kinds painted offscreen, checked by probing pixels away from caption text (whose
// rendering depends on the installed fonts), and the one-bit snapshot of a screen.
#include "ObjectTestSupport.h"
#include "PixelChecks.h"
#include "diagram/DiagramText.h"
#include "diagram/OneBitImage.h"
#include "model/files/Bitmaps.h"
#include "model/objects/ObjectGeometry.h"
#include "model/objects/ObjectPainters.h"
#include "model/Screen.h"
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace pw {
namespace {

using test::MakeContext;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrey = 0xFF808080;

class PaintTest : public ::testing::Test {
protected:
    void Open(const QString& controller = QStringLiteral("KS0108"))
    {
        context = MakeContext(1, controller);
        screen = std::make_unique<TMyScreen>(context);
    }
    void SetUp() override { Open(); }

    template <typename T>
    T& Add(double left, double top, double width, double height)
    {
        auto owned = std::make_unique<T>(*context);
        T& object = *owned;
        object.SetBounds(left, top, width, height);
        screen->Diagram->AddControl(std::move(owned));
        return object;
    }

    TDgrLine& AddLine(QPointF first, QPointF second)
    {
        auto* line = static_cast<TDgrLine*>(screen->Diagram->AddControl(std::make_unique<TDgrLine>(*context)));
        line->SetFirstPoint(first);
        line->SetSecondPoint(second);
        return *line;
    }

    // The screen at the given scale on an image of the display's size at that scale.
    QImage Paint(double scale = 4, bool selection = false)
    {
        QImage image(int(context->DisplayWidth * scale), int(context->DisplayHeight * scale), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        PaintOptions options = ScreenPaintOptions(*screen, *context, selection);
        options.Scale = scale;
        QPainter painter(&image);
        PaintScreen(*screen, painter, options);
        return image;
    }

    std::shared_ptr<DisplayContext> context;
    std::unique_ptr<TMyScreen> screen;
};

QRgb At(const QImage& image, double x, double y)
{
    return image.pixel(int(x), int(y));
}

// The button's face at 400 %: display pixel 0 filled, the frame on display pixel 1 (canvas 5..7,
// the grid line's column 4 left in the fill), the face inside it; the same for every button kind.
TEST_F(PaintTest, ButtonsShowAClearFrameInsideTheirEdge)
{
    Add<TDgrButton>(2, 2, 30, 15);
    Add<TDgrButtonRound>(40, 2, 30, 15);
    Add<TDgrCircleButton>(80, 2, 31, 31);
    const QImage image = Paint();
    for (const int left : {8, 160}) { // down the middle of the left side, away from the caption
        const int y = 8 + 30;
        EXPECT_EQ(At(image, left + 1, y), kWhite) << left;
        EXPECT_EQ(At(image, left + 4, y), kWhite) << left;
        for (int x = left + 5; x <= left + 7; ++x)
            EXPECT_EQ(At(image, x, y), kBlack) << left << " " << x;
        EXPECT_EQ(At(image, left + 8, y), kWhite) << left;
        EXPECT_EQ(At(image, left + 12, y), kWhite) << left;
    }
    // Along the top of the rectangular button too.
    EXPECT_EQ(At(image, 8 + 20, 8 + 6), kBlack);
    EXPECT_EQ(At(image, 8 + 20, 8 + 9), kWhite);
    // The circle button: the frame crosses its horizontal diameter at the same insets.
    const int cy = 8 + 62;
    EXPECT_EQ(At(image, 320 + 2, cy), kWhite);
    EXPECT_EQ(At(image, 320 + 6, cy), kBlack);
    EXPECT_EQ(At(image, 320 + 9, cy), kWhite);
    EXPECT_EQ(At(image, 320 + 124 - 7, cy), kBlack);
}

TEST_F(PaintTest, CheckMarkOnlyWhenChecked)
{
    Add<TDgrCheckBox>(2, 2, 30, 10); // checked, as a new check box is
    auto& unchecked = Add<TDgrCheckBox>(2, 20, 30, 10);
    unchecked.Checked = false;
    auto& right = Add<TDgrCheckBox>(60, 2, 30, 10);
    right.SetTextAlign(_taRight);
    auto& centred = Add<TDgrCheckBox>(60, 20, 30, 10);
    centred.SetTextAlign(_taCenter);
    const QImage image = Paint();
    const QRectF box(8, 8, 40, 40);
    const QPointF mid = CheckMarkPoints(box)[1];
    EXPECT_EQ(At(image, mid.x(), mid.y()), kBlack);               // the mark, clear on the box
    EXPECT_EQ(At(image, mid.x(), mid.y() + 72), kWhite);          // unchecked: filled box only
    EXPECT_EQ(At(image, box.left() + 20, box.top() + 2), kWhite); // the box's outline and fill
    // Box on the right edge, mark in it.
    const QRectF rightBox(240 + 120 - 40, 8, 40, 40);
    const QPointF rightMid = CheckMarkPoints(rightBox)[1];
    EXPECT_EQ(At(image, rightMid.x(), rightMid.y()), kBlack);
    EXPECT_EQ(At(image, rightBox.left() + 4, rightBox.top() + 20), kWhite);
    // Centred: neither box nor mark (the caption is centred in the rest, the box's place stays
    // background).
    const QRectF centreBox(240 + 120 - 40, 80, 40, 40);
    EXPECT_EQ(At(image, centreBox.right() - 3, centreBox.center().y()), kBlack);
    EXPECT_EQ(At(image, 240 + 2, 80 + 20), kBlack);
}

TEST_F(PaintTest, RadioDotOnlyWhenCheckedAndThreeFifthsOfTheBox)
{
    Add<TDgrRadioButton>(2, 2, 30, 10);
    auto& unchecked = Add<TDgrRadioButton>(2, 20, 30, 10);
    unchecked.Checked = false;
    const QImage image = Paint();
    const QPointF centre(8 + 20, 8 + 20);
    EXPECT_EQ(At(image, centre.x(), centre.y()), kWhite);      // the dot
    EXPECT_EQ(At(image, centre.x(), centre.y() + 72), kBlack); // unchecked: ring only
    // The dot spans 24 of the box's 40 pixels (a one-pixel clear edge around it); the ring is one
    // display pixel on the box's edge.
    EXPECT_EQ(At(image, centre.x() - 10, centre.y()), kWhite);
    EXPECT_EQ(At(image, centre.x() + 10, centre.y()), kWhite);
    EXPECT_EQ(At(image, centre.x() - 13, centre.y()), kBlack);
    EXPECT_EQ(At(image, centre.x() + 13, centre.y()), kBlack);
    EXPECT_EQ(At(image, 8 + 1, centre.y()), kWhite);
    EXPECT_EQ(At(image, 8 + 1, centre.y() + 72), kWhite);
    EXPECT_EQ(At(image, 8 + 6, centre.y() + 72), kBlack);
}

// Transparent kinds leave the screen's colour inside; their outline is still drawn.
// The surface reads pictures with the generator's decoder: a picture it cannot decode shows the
// no-picture image, never whatever bytes a laxer decoder would make of it.
TEST_F(PaintTest, UndecodablePictureShowsTheNoPictureImage)
{
    RegisterObjectKinds();
    auto& placeholder = Add<TDgrImage>(2, 2, 37, 31);
    auto& broken = Add<TDgrImage>(60, 2, 37, 31);
    broken.Picture = placeholder.Picture.left(placeholder.Picture.size() - 40);
    ASSERT_FALSE(DecodeStoredPicture(broken.Picture, 128, 64));
    const QImage image = Paint();
    const QRect a(8, 8, 37 * 4, 31 * 4);
    const QRect b = a.translated((60 - 2) * 4, 0);
    int lit = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            ASSERT_EQ(image.pixel(a.left() + x, a.top() + y), image.pixel(b.left() + x, b.top() + y)) << x << "," << y;
            lit += image.pixel(a.left() + x, a.top() + y) == kWhite;
        }
    EXPECT_GT(lit, 0);
}

TEST_F(PaintTest, TransparentObjectsAreNotFilled)
{
    screen->Diagram->Color = clGray;
    auto& box = Add<TDgrBox>(2, 2, 20, 12);
    auto& boxRound = Add<TDgrBoxRound>(30, 2, 20, 12);
    auto& circle = Add<TDgrCircle>(60, 2, 21, 21);
    auto& check = Add<TDgrCheckBox>(2, 30, 30, 10);
    auto& bar = Add<TDgrProgressBar>(40, 30, 60, 8);
    for (TDgrBlock* b : std::initializer_list<TDgrBlock*>{&box, &boxRound, &circle, &check, &bar})
        b->SetTransparentKeepingGradient(true);
    bar.SetShowPosition(false);
    const QImage image = Paint();
    EXPECT_EQ(At(image, 8 + 40, 8 + 24), kGrey);   // box: inside
    EXPECT_EQ(At(image, 8 + 1, 8 + 24), kWhite);   //      outline
    EXPECT_EQ(At(image, 120 + 40, 8 + 24), kGrey); // rounded box
    EXPECT_EQ(At(image, 120 + 40, 8 + 1), kWhite);
    EXPECT_EQ(At(image, 240 + 42, 8 + 42), kGrey); // circle
    EXPECT_EQ(At(image, 240 + 1, 8 + 42), kWhite);
    // Check box: open box, its mark in the draw colour.
    const QRectF cbox(8, 120, 40, 40);
    EXPECT_EQ(At(image, cbox.left() + 10, cbox.top() + 8), kGrey);
    EXPECT_EQ(At(image, cbox.left() + 1, cbox.top() + 20), kWhite);
    const QPointF mid = CheckMarkPoints(cbox)[1];
    EXPECT_EQ(At(image, mid.x(), mid.y()), kWhite);
    // Progress bar: frame only, no bar.
    EXPECT_EQ(At(image, 160 + 40, 120 + 16), kGrey);
    EXPECT_EQ(At(image, 160 + 120, 120 + 1), kWhite);

    // The same objects filled.
    for (TDgrBlock* b : std::initializer_list<TDgrBlock*>{&box, &boxRound, &circle, &check, &bar})
        b->SetTransparentKeepingGradient(false);
    const QImage filled = Paint();
    EXPECT_EQ(At(filled, 8 + 40, 8 + 24), kWhite);
    EXPECT_EQ(At(filled, 120 + 40, 8 + 24), kWhite);
    EXPECT_EQ(At(filled, 240 + 42, 8 + 42), kWhite);
    EXPECT_EQ(At(filled, cbox.left() + 10, cbox.top() + 8), kWhite);
    EXPECT_EQ(At(filled, 160 + 40, 120 + 16), kWhite);  // the bar (half full)
    EXPECT_EQ(At(filled, 160 + 200, 120 + 16), kBlack); // the empty part, in the clear colour
}

TEST_F(PaintTest, ProgressBarFillFollowsItsFractionAndSegments)
{
    auto& bar = Add<TDgrProgressBar>(0, 0, 60, 8);
    bar.Rounded = false;
    bar.SetShowPosition(false);
    struct Case {
        int position, minPos, maxPos;
        bool smooth;
        std::vector<std::pair<double, QRgb>> probes; // display x (at mid-height) and colour
    };
    const Case cases[] = {
        {50, 0, 100, true, {{5, kWhite}, {11.5, kWhite}, {29.5, kWhite}, {30.5, kBlack}, {45, kBlack}}},
        {50, 0, 100, false, {{5, kWhite}, {11.5, kBlack}, {15, kWhite}, {24.5, kBlack}, {27, kWhite}, {31, kBlack}}},
        {150, 0, 100, true, {{5, kWhite}, {58, kWhite}}},
        {-5, 0, 100, true, {{5, kBlack}, {30, kBlack}}},
        {7, 7, 7, true, {{5, kBlack}, {30, kBlack}}},
    };
    for (const Case& c : cases) {
        bar.SetMinPos(c.minPos);
        bar.SetMaxPos(c.maxPos);
        bar.SetPosition(c.position);
        bar.Smooth = c.smooth;
        const QImage image = Paint();
        for (const auto& [x, colour] : c.probes)
            EXPECT_EQ(At(image, x * 4, 16), colour) << c.position << " smooth " << c.smooth << " at " << x;
        EXPECT_EQ(At(image, 100, 1), kWhite) << "frame";
    }
}

// Pixels of the block's interior (its one-pixel frame left out) that differ from the colour.
int CountOtherThan(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != colour;
    return n;
}

// The caption keeps its clear colour over the filled bar and takes the draw colour over the
// unfilled part: "50%" shows whole at half, and an empty or a full bar shows its caption too.
TEST_F(PaintTest, ProgressCaptionReadableOverFilledAndUnfilledParts)
{
    for (const char* controller : {"KS0108", "T6963C"}) {
        Open(QString::fromLatin1(controller));
        SCOPED_TRACE(controller);
        const DisplayColors colours = context->Colors();
        const QRgb draw = PaintColor(colours.Draw).rgb(), clear = PaintColor(colours.Clear).rgb();
        auto& bar = Add<TDgrProgressBar>(0, 0, 100, 16);
        bar.Rounded = false;
        bar.TextCells[0].Font.Size = 10;
        screen->ApplyDisplayColors(colours);
        // The canvas at 400 %: the bar covers x 0..399, y 0..63; its frame is 4 pixels wide.
        const QRect left(8, 8, 192, 48), right(200, 8, 192, 48), whole = left.united(right);
        bar.SetPosition(50);
        ASSERT_EQ(bar.Caption(), QStringLiteral("50%"));
        QImage image = Paint();
        EXPECT_GT(CountOtherThan(image, left, draw), 20) << "the digits over the bar";
        EXPECT_GT(CountOtherThan(image, right, clear), 20) << "the percent sign beside it";
        bar.SetPosition(0);
        image = Paint();
        EXPECT_GT(CountOtherThan(image, whole, clear), 20) << "empty bar";
        bar.SetPosition(100);
        image = Paint();
        EXPECT_GT(CountOtherThan(image, whole, draw), 20) << "full bar";
        // A transparent bar has no filled part: its caption is drawn in the draw colour.
        bar.SetTransparentKeepingGradient(true);
        image = Paint();
        EXPECT_GT(CountOtherThan(image, whole, clear), 20) << "transparent";
    }
}

// Every kind paints in the display's own colours: lit black on white for the three parallel
// controllers, lit white on black for the others (their serial forms included).
TEST_F(PaintTest, DrawAndClearColoursFollowTheController)
{
    struct Case {
        const char* controller;
        QRgb draw, clear;
    };
    const Case cases[] = {
        {"T6963C", kBlack, kWhite}, {"RA6963", kBlack, kWhite},     {"S1D13700", kBlack, kWhite},
        {"KS0108", kWhite, kBlack}, {"T6963C_SPI", kWhite, kBlack}, {"t6963c", kWhite, kBlack},
    };
    for (const Case& c : cases) {
        Open(QString::fromLatin1(c.controller));
        Add<TDgrBox>(2, 2, 20, 12);
        Add<TDgrButton>(30, 2, 30, 15);
        auto& bar = Add<TDgrProgressBar>(2, 30, 60, 8);
        bar.SetShowPosition(false);
        Add<TDgrRadioButton>(70, 30, 30, 10);
        AddLine({0, 60}, {127, 60});
        const QImage image = Paint();
        SCOPED_TRACE(c.controller);
        EXPECT_EQ(At(image, 500, 8), c.clear);          // background
        EXPECT_EQ(At(image, 8 + 40, 8 + 24), c.draw);   // box
        EXPECT_EQ(At(image, 120 + 6, 8 + 30), c.clear); // button frame
        EXPECT_EQ(At(image, 120 + 2, 8 + 30), c.draw);  // button face
        EXPECT_EQ(At(image, 8 + 40, 120 + 16), c.draw); // progress bar
        EXPECT_EQ(At(image, 8 + 200, 120 + 16), c.clear);
        EXPECT_EQ(At(image, 280 + 20, 120 + 20), c.draw); // radio dot
        EXPECT_EQ(At(image, 280 + 6, 120 + 20), c.clear); // inside the radio ring
        EXPECT_EQ(At(image, 200, 242), c.draw);           // line
    }
}

// Painting only reads: what is saved and every size stay as they were, whatever was painted.
TEST_F(PaintTest, PaintingChangesNothingThatIsSaved)
{
    auto& bar = Add<TDgrProgressBar>(2, 30, 60, 8);
    bar.SetPosition(80);
    Add<TDgrCheckBox>(2, 2, 30, 10).SetTextAlign(_taRight);
    Add<TDgrRadioButton>(40, 2, 30, 10);
    auto& button = Add<TDgrButton>(80, 2, 5, 5); // smaller than its caption
    button.TextCells[0].Text = QStringLiteral("A long caption");
    Add<TDgrLabel>(2, 45, 3, 3);
    const QString before = WriteDiagramText(*screen->Diagram);
    Paint(1.5, true);
    Paint(4);
    RenderScreenOneBit(*screen, *context);
    EXPECT_EQ(WriteDiagramText(*screen->Diagram), before);
}

TEST_F(PaintTest, HiddenLayersAndSelectionHandles)
{
    screen->Diagram->AddLayer(QStringLiteral("Layer0"));
    screen->Diagram->AddLayer(QStringLiteral("Layer1"));
    auto& shown = Add<TDgrBox>(2, 2, 20, 12);
    auto& hidden = Add<TDgrBox>(30, 2, 20, 12);
    hidden.Layer = 1;
    screen->Diagram->Layers[1].Visible = false;
    screen->Diagram->Select(&shown);
    const QImage plain = Paint(4);
    EXPECT_EQ(At(plain, 8 + 40, 8 + 24), kWhite);
    EXPECT_EQ(At(plain, 120 + 40, 8 + 24), kBlack);
    EXPECT_EQ(At(plain, 8, 8), kWhite); // no handle without ShowSelection
    const QImage handles = Paint(4, true);
    EXPECT_EQ(handles.pixel(8, 8), qRgb(51, 153, 255)); // handle 1 at the top-left corner
}

// A label's text in its font colour, over the cleared background and over a lit box: drawn text
// lights pixels, cleared text clears them, inverted text exchanges the two and leaves no pixel of
// any third colour; the one-bit snapshot follows.
TEST_F(PaintTest, LabelTextInItsFontColour)
{
    Add<TDgrBox>(40, 2, 60, 24).Transparent = false;
    auto& onClear = Add<TDgrLabel>(2, 8, 30, 12);
    auto& onLit = Add<TDgrLabel>(50, 8, 30, 12);
    for (TDgrLabel* label : {&onClear, &onLit}) {
        label->TextCells[0].Text = QStringLiteral("MWM");
        label->TextCells[0].Font.Size = 10;
    }
    screen->ApplyDisplayColors(context->Colors());
    const auto count = [](const QImage& image, const QRect& rect, QRgb colour) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const int scale = 4;
    const auto canvas = [&](const TDgrLabel& l) {
        return QRect(int(l.Left()) * scale, int(l.Top()) * scale, int(l.Width()) * scale, int(l.Height()) * scale);
    };
    const auto lit = [&](const QImage& snap, const TDgrLabel& l) {
        int n = 0;
        for (int y = int(l.Top()); y < int(l.Top() + l.Height()); ++y)
            for (int x = int(l.Left()); x < int(l.Left() + l.Width()); ++x)
                n += snap.pixelIndex(x, y);
        return n;
    };
    const int area = int(onClear.Width() * onClear.Height());
    struct Case {
        int code;
        bool inkOnClear; // some pixels of the label over the background lit
        bool holesInLit; // some pixels of the label over the box cleared
    };
    for (const Case c : {Case{1, true, false}, Case{3, false, true}, Case{2, true, true}}) {
        SCOPED_TRACE(c.code);
        onClear.SetFontColorCode(c.code);
        onLit.SetFontColorCode(c.code);
        const QImage image = Paint(scale);
        const QRect a = canvas(onClear), b = canvas(onLit);
        EXPECT_EQ(count(image, a, kWhite) > 0, c.inkOnClear);
        EXPECT_EQ(count(image, b, kBlack) > 0, c.holesInLit);
        if (c.code == 2) {
            EXPECT_EQ(count(image, a, kWhite) + count(image, a, kBlack), a.width() * a.height());
            EXPECT_EQ(count(image, b, kWhite) + count(image, b, kBlack), b.width() * b.height());
        }
        const QImage snap = RenderScreenOneBit(*screen, *context);
        EXPECT_EQ(lit(snap, onClear) > 0, c.inkOnClear);
        EXPECT_EQ(lit(snap, onLit) < area, c.holesInLit);
    }
}

// The one-bit snapshot of a box, a circle and a line: exactly their display pixels.
TEST_F(PaintTest, OneBitSnapshotOfBoxCircleAndLine)
{
    Add<TDgrBox>(2, 3, 20, 10);
    Add<TDgrCircle>(40, 5, 21, 21);
    AddLine({70, 0}, {100, 30});
    screen->Diagram->Zoom = 250;
    screen->SetShowGrid(true);

    const QImage image = RenderScreenOneBit(*screen, *context);
    ASSERT_EQ(image.size(), QSize(128, 64));
    ASSERT_EQ(image.format(), QImage::Format_Mono);
    int mismatches = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool inBox = x >= 2 && x < 22 && y >= 3 && y < 13;
            const double dx = x + 0.5 - 50.5, dy = y + 0.5 - 15.5;
            const bool inCircle = dx * dx + dy * dy < 10.5 * 10.5;
            const bool onLine = x >= 70 && x <= 100 && y == x - 70;
            const bool expected = inBox || inCircle || onLine;
            if ((image.pixelIndex(x, y) == 1) != expected) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " expected " << expected;
            }
            if (mismatches > 10)
                return;
        }
    }
    EXPECT_EQ(screen->Diagram->Zoom, 250);

    // Black on white: lit pixels are the black ones, so the picture is the inverse.
    Open(QStringLiteral("T6963C"));
    Add<TDgrBox>(2, 3, 20, 10);
    const QImage inverse = RenderScreenOneBit(*screen, *context);
    EXPECT_EQ(inverse.pixelIndex(5, 5), 0);
    EXPECT_EQ(inverse.pixelIndex(50, 50), 1);
}

// All twelve kinds on one screen at 400 %, written for looking at.
TEST_F(PaintTest, AllKindsPicture)
{
    for (const char* controller : {"KS0108", "T6963C"}) {
        SCOPED_TRACE(controller);
        Open(QString::fromLatin1(controller));
        const QImage emptyPicture = Paint(4, true);
        const QImage emptySnapshot = RenderScreenOneBit(*screen, *context).convertToFormat(QImage::Format_RGB32);
        Add<TDgrButton>(2, 2, 30, 15);
        Add<TDgrButtonRound>(36, 2, 30, 15);
        screen->Diagram->Select(&Add<TDgrCircleButton>(70, 2, 21, 21));
        Add<TDgrBox>(95, 2, 14, 10);
        auto& boxRound = Add<TDgrBoxRound>(95, 15, 30, 12);
        boxRound.SetTransparentKeepingGradient(true);
        Add<TDgrCircle>(112, 2, 13, 13);
        AddLine({2, 62}, {40, 50});
        Add<TDgrImage>(2, 20, 37, 31);
        Add<TDgrLabel>(44, 20, 20, 10);
        Add<TDgrCheckBox>(44, 32, 30, 10);
        auto& unchecked = Add<TDgrCheckBox>(78, 32, 30, 10);
        unchecked.Checked = false;
        unchecked.SetTextAlign(_taRight);
        Add<TDgrRadioButton>(44, 44, 30, 10);
        auto& bar = Add<TDgrProgressBar>(64, 55, 60, 8);
        bar.Smooth = false;
        bar.SetPosition(70);
        screen->ApplyDisplayColors(context->Colors()); // as the designer does once objects are in
        const QImage picture = Paint(4, true);
        const QString path = QDir(QStringLiteral(PW_TEST_BINARY_DIR))
                                 .filePath(QStringLiteral("all_kinds_400_%1.png").arg(QString::fromLatin1(controller)));
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        const QImage snapshot = RenderScreenOneBit(*screen, *context).convertToFormat(QImage::Format_RGB32);
        snapshot.scaled(512, 256).save(
            QDir(QStringLiteral(PW_TEST_BINARY_DIR))
                .filePath(QStringLiteral("all_kinds_onebit_%1.png").arg(QString::fromLatin1(controller))));
        // The whole display is painted, and every object shows where it stands, in the picture
        // and in the snapshot: its place looks different from the empty screen's.
        EXPECT_EQ(test::CountNear(picture, picture.rect(), Qt::magenta), 0);
        for (int i = 0; i < screen->Diagram->ControlCount(); ++i) {
            const DiagramControl* object = screen->Diagram->Control(i);
            SCOPED_TRACE(i);
            const QRect place = object->Bounds().toAlignedRect();
            const QRect scaled(place.topLeft() * 4, place.size() * 4);
            EXPECT_TRUE(test::Differs(emptyPicture, picture, scaled, scaled.width() * scaled.height() / 20));
            EXPECT_TRUE(test::Differs(emptySnapshot, snapshot, place, 2));
        }
    }
}

// Outlines filled once are copied at later fills: every kind, twice each (the second a copy), at
// whole and fractional scales and positions, through a painter moved and clipped as a window's
// surface paints a part of itself, gives the pixels of rasterizing each outline anew.
TEST_F(PaintTest, CopiedOutlinesGiveThePixelsOfRasterizedOnes)
{
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
        for (int copy = 0; copy < 2; ++copy) {
            auto object = CreateDisplayObject(ObjectKind(kind), *context);
            if (auto* block = dynamic_cast<Block*>(object.get()))
                block->SetBounds((kind % 4) * 30 + copy * 0.5, (kind / 4) * 20 + copy, 21 + kind % 3, 13 + kind % 2);
            screen->Diagram->AddControl(std::move(object));
        }
    }
    const auto paint = [&](double scale, bool keep) {
        KeepFilledOutlines(keep);
        QImage image(int(context->DisplayWidth * scale) + 10, int(context->DisplayHeight * scale) + 10,
                     QImage::Format_RGB32);
        image.fill(Qt::magenta);
        PaintOptions options = ScreenPaintOptions(*screen, *context, true);
        options.Scale = scale;
        QPainter painter(&image);
        painter.setClipRect(QRect(3, 5, image.width() * 2 / 3, image.height() - 9));
        painter.translate(7, 4);
        PaintScreen(*screen, painter, options);
        KeepFilledOutlines(true);
        return image;
    };
    for (double scale : {1.0, 1.5, 2.75, 3.0, 4.0}) {
        SCOPED_TRACE(scale);
        const QImage rasterized = paint(scale, false);
        EXPECT_EQ(paint(scale, true), rasterized);
        EXPECT_EQ(paint(scale, true), rasterized); // every outline copied now
    }
}

} // namespace
} // namespace pw
