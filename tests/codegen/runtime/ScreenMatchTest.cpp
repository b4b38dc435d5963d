// Whole generated C programs run on the host for every display family and project form: what
// Start_TP draws against the designer's one-bit picture of the same screen (shapes and images),
// against golden framebuffers (the kinds whose target looks differ from the designer's by design),
// overlapping objects in their order, and identifier and pointer addressing side by side.
#include "ScreenMatchSupport.h"

#include "model/files/Bitmaps.h"

#include <functional>

using namespace pw;
using namespace pw::test;

namespace {

template <typename T>
T* AddAt(GeneratedProgram& gp, TMyScreen* s, const ProjectForm& form, const char* name, int left, int top, int width,
         int height, const QString& caption = QString())
{
    T* o = gp.P.Add<T>(s, QLatin1String(name), form.constant, caption);
    o->SetBounds(left, top, width, height);
    return o;
}

TDgrLine* AddLine(GeneratedProgram& gp, TMyScreen* s, const ProjectForm& form, const char* name, QPoint from, QPoint to)
{
    auto* line = gp.P.Add<TDgrLine>(s, QLatin1String(name), form.constant);
    line->SetFirstPoint(from);
    line->SetSecondPoint(to);
    return line;
}

// An image object showing the placeholder picture, its pixels read as the designer reads them
// when an image is dropped or a project opened.
TDgrImage* AddImage(GeneratedProgram& gp, TMyScreen* s, const ProjectForm& form, const char* name, int left, int top)
{
    auto* image = AddAt<TDgrImage>(gp, s, form, name, left, top, 37, 31);
    EXPECT_TRUE(LoadImagePixels(*image, *gp.P.Context, gp.Dir.path()));
    return image;
}

// Within the top-left 128 x 64 of every display: filled and outlined boxes, rounded boxes and
// circles, lines of every slope, and the placeholder picture of an image object.
void BuildShapes(GeneratedProgram& gp, const ProjectForm& form)
{
    TMyScreen* s = AddStartScreen(gp, form);
    AddAt<TDgrBox>(gp, s, form, "Box1", 2, 2, 20, 12);
    AddAt<TDgrBox>(gp, s, form, "Box2", 26, 2, 17, 11)->Transparent = true;
    AddAt<TDgrBoxRound>(gp, s, form, "BoxRound1", 48, 2, 24, 14)->CornerRadius = 5;
    AddAt<TDgrBoxRound>(gp, s, form, "BoxRound2", 76, 2, 25, 15)->SetTransparentKeepingGradient(true);
    AddAt<TDgrBoxRound>(gp, s, form, "BoxRound3", 104, 2, 20, 10)->CornerRadius = 0;
    AddAt<TDgrCircle>(gp, s, form, "Circle1", 2, 20, 21, 21);
    AddAt<TDgrCircle>(gp, s, form, "Circle2", 26, 20, 16, 16)->Transparent = true;
    AddAt<TDgrCircle>(gp, s, form, "Circle3", 26, 40, 9, 9);
    AddLine(gp, s, form, "Line1", {46, 20}, {80, 40});
    AddLine(gp, s, form, "Line2", {2, 46}, {22, 46});
    AddLine(gp, s, form, "Line3", {84, 20}, {84, 60});
    AddLine(gp, s, form, "Line4", {80, 60}, {46, 44});
    AddImage(gp, s, form, "Image1", 88, 22);
}

struct Outcome {
    InkPicture target, designer;
};

// Generates and runs the project made by build for the display and form; the designer's picture
// is of the start screen.
bool RunProject(const DisplayVariant& d, const ProjectForm& form, void (*build)(GeneratedProgram&, const ProjectForm&),
                Outcome& out)
{
    GeneratedProgram gp(LanguageC, QLatin1String(d.controller), d.width, d.height);
    UseDisplay(gp, d);
    build(gp, form);
    for (const auto& screen : gp.P.Screens)
        screen->ApplyDisplayColors(gp.P.Context->Colors());
    TargetRunResult run;
    const ::testing::AssertionResult started = GenerateAndStart(gp, run);
    EXPECT_TRUE(started) << d.controller << ", " << form.name();
    if (!started)
        return false;
    out.target = InkPicture::Of(run);
    out.designer =
        InkPicture::OfDesigner(RenderScreenOneBit(*gp.P.Screens.front(), *gp.P.Context), QLatin1String(d.controller));
    return true;
}

// Where the picture of Image1 lies (BuildShapes).
constexpr QRect kImageRect(88, 22, 37, 31);

// The designer shows a picture as it is stored. The row-layout picture arrays (T6963C family and
// S1D13700) set the bits of the picture's black pixels, which the target draws in ink: on the
// black-on-white displays that is the stored picture again. The SPI form of T6963C is shown white on
// black in the designer while its arrays are row-layout, so there the two show each other's inverse
// by their rules; the shapes test leaves the image's rectangle out on that display only.
void ForgetRect(InkPicture& p, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (x < p.width && y < p.height)
                p.ink[size_t(y * p.width + x)] = 0;
}

bool PictureShownInverse(const DisplayVariant& d)
{
    return QLatin1String(d.controller).startsWith(QLatin1String("SPI_T6963C"));
}

} // namespace

// Every family, both forms and both addressings: Start_TP draws the start screen, the shapes and
// the image lie within one pixel of the designer's picture, and identifier and pointer addressing
// draw the same framebuffer.
TEST(ScreenMatch, ShapesAndImagesMatchTheDesignerWithinOnePixel)
{
    for (const DisplayVariant& d : AllDisplayFamilies()) {
        InkPicture byPointer[2];
        for (const ProjectForm& form : AllProjectForms()) {
            SCOPED_TRACE(std::string(d.controller) + ", " + form.name());
            Outcome o;
            if (!RunProject(d, form, BuildShapes, o))
                continue;
            if (!form.byId && !form.constant) {
                WriteEnlarged(o.target.cropped(128, 64),
                              QStringLiteral("shapes_target_%1").arg(QLatin1String(d.controller)));
                WriteEnlarged(o.designer.cropped(128, 64),
                              QStringLiteral("shapes_designer_%1").arg(QLatin1String(d.controller)));
            }
            EXPECT_GT(o.target.count(), 1500) << "Start_TP drew the start screen";
            if (!form.byId)
                byPointer[form.constant] = o.target;
            else
                EXPECT_TRUE(o.target == byPointer[form.constant]) << "identifier and pointer addressing draw alike";
            if (PictureShownInverse(d)) {
                ForgetRect(o.target, kImageRect);
                ForgetRect(o.designer, kImageRect);
            }
            EXPECT_TRUE(WithinOnePixel(o.target, o.designer));
        }
    }
}

namespace {

// The kinds whose target looks differ from the designer's by design, within the top-left 128 x 64:
// the three buttons, check boxes and radio buttons checked and not (the box on either side),
// progress bars smooth with their position shown and segmented without, and a label.
void BuildWidgets(GeneratedProgram& gp, const ProjectForm& form)
{
    TMyScreen* s = AddStartScreen(gp, form);
    AddAt<TDgrButton>(gp, s, form, "Button1", 2, 2, 40, 14, QStringLiteral("OK"));
    AddAt<TDgrButtonRound>(gp, s, form, "ButtonRound1", 46, 2, 40, 14, QStringLiteral("Go"))->CornerRadius = 4;
    AddAt<TDgrCircleButton>(gp, s, form, "CircleButton1", 92, 2, 18, 18, QStringLiteral("C"));
    AddAt<TDgrCheckBox>(gp, s, form, "CheckBox1", 2, 20, 40, 11, QStringLiteral("On"));
    auto* unchecked = AddAt<TDgrCheckBox>(gp, s, form, "CheckBox2", 46, 20, 40, 11, QStringLiteral("Off"));
    unchecked->Checked = false;
    unchecked->SetTextAlign(_taRight);
    AddAt<TDgrRadioButton>(gp, s, form, "RadioButton1", 2, 33, 40, 11, QStringLiteral("A"));
    AddAt<TDgrRadioButton>(gp, s, form, "RadioButton2", 46, 33, 40, 11, QStringLiteral("B"))->Checked = false;
    auto* bar = AddAt<TDgrProgressBar>(gp, s, form, "ProgressBar1", 2, 46, 80, 9);
    bar->SetPosition(40);
    auto* segmented = AddAt<TDgrProgressBar>(gp, s, form, "ProgressBar2", 2, 57, 60, 6);
    segmented->Smooth = false;
    segmented->SetShowPosition(false);
    segmented->SetPosition(70);
    AddAt<TDgrLabel>(gp, s, form, "Label1", 92, 30, 20, 10, QStringLiteral("Hi"));
}

QString PictureName(const char* what, const DisplayVariant& d, const ProjectForm& form)
{
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(what), QLatin1String(d.controller), QLatin1String(form.constant ? "const" : "ram"));
}

} // namespace

// Buttons, check boxes, radio buttons and progress bars against golden framebuffers: every family,
// form and addressing draws the same pixels into the top-left 128 x 64 (the golden framebuffer),
// and nothing elsewhere.
TEST(ScreenMatch, ButtonsCheckBoxesRadiosAndProgressBarsMatchTheirGoldenFramebuffer)
{
    for (const DisplayVariant& d : AllDisplayFamilies()) {
        for (const ProjectForm& form : AllProjectForms()) {
            SCOPED_TRACE(std::string(d.controller) + ", " + form.name());
            Outcome o;
            if (!RunProject(d, form, BuildWidgets, o))
                continue;
            const InkPicture corner = o.target.cropped(128, 64);
            if (!form.byId)
                WriteEnlarged(corner, PictureName("widgets", d, form));
            EXPECT_EQ(corner.count(), o.target.count()) << "ink outside the objects' corner";
            EXPECT_TRUE(MatchesGoldenFramebuffer(corner, QStringLiteral("widgets")));
        }
    }
}

namespace {

// Overlapping objects on a 128 x 64 display: a filled box, the picture over part of it, a filled
// circle over both, a button over the box's lower right part and a line across the box, the
// picture and the circle, in this order or (g_reversed) the other way round; g_buttonOnly: the
// button alone.
bool g_reversed = false;
bool g_buttonOnly = false;
constexpr QRect kButtonRect(50, 30, 40, 20);

void BuildOverlap(GeneratedProgram& gp, const ProjectForm& form)
{
    TMyScreen* s = AddStartScreen(gp, form);
    std::vector<std::function<void()>> adds = {
        [&] { AddAt<TDgrBox>(gp, s, form, "Box1", 10, 10, 60, 40); },
        [&] { AddImage(gp, s, form, "Image1", 20, 5); },
        [&] { AddAt<TDgrCircle>(gp, s, form, "Circle1", 40, 2, 24, 24); },
        [&] {
            AddAt<TDgrButton>(gp, s, form, "Button1", kButtonRect.left(), kButtonRect.top(), kButtonRect.width(),
                              kButtonRect.height(), QStringLiteral("Btn"));
        },
        [&] {
            AddLine(gp, s, form, "Line1", {0, 0}, {45, 63});
        },
    };
    if (g_buttonOnly)
        adds = {adds[3]};
    if (g_reversed)
        std::reverse(adds.begin(), adds.end());
    for (const auto& add : adds)
        add();
}

InkPicture Without(InkPicture p, const QRect& r)
{
    ForgetRect(p, r);
    return p;
}

InkPicture Only(const InkPicture& p, const QRect& r)
{
    InkPicture out{p.width, p.height, std::vector<unsigned char>(p.ink.size())};
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.ink[size_t(y * p.width + x)] = p.at(x, y);
    return out;
}

} // namespace

// Overlapping objects end up painted in the screen's order: outside the button both orders lie
// within one pixel of the designer (the picture clears what lies under its dark pixels, the circle
// and the line cover it), the two orders differ, the button drawn last shows exactly as it does
// alone and drawn first is partly covered by the box; both addressings draw alike.
TEST(ScreenMatch, OverlappingObjectsArePaintedInOrder)
{
    for (const DisplayVariant& d : {AllDisplayFamilies()[0], AllDisplayFamilies()[4]}) {
        for (bool constant : {false, true}) {
            SCOPED_TRACE(std::string(d.controller) + (constant ? ", constant" : ", RAM"));
            Outcome alone, orders[2], byId;
            g_buttonOnly = true;
            g_reversed = false;
            const bool ok = RunProject(d, {constant, false}, BuildOverlap, alone);
            g_buttonOnly = false;
            for (bool reversed : {false, true}) {
                g_reversed = reversed;
                if (!RunProject(d, {constant, false}, BuildOverlap, orders[reversed]))
                    return;
                WriteEnlarged(orders[reversed].target,
                              PictureName(reversed ? "overlap_reversed" : "overlap", d, {constant, false}));
                EXPECT_TRUE(WithinOnePixel(Without(orders[reversed].target, kButtonRect),
                                           Without(orders[reversed].designer, kButtonRect)))
                    << (reversed ? "reversed" : "in order");
            }
            g_reversed = false;
            ASSERT_TRUE(ok && RunProject(d, {constant, true}, BuildOverlap, byId));
            EXPECT_TRUE(byId.target == orders[0].target) << "identifier and pointer addressing draw alike";
            EXPECT_FALSE(orders[0].target == orders[1].target);
            EXPECT_TRUE(Only(orders[0].target, kButtonRect.adjusted(0, 0, -1, -1)) ==
                        Only(alone.target, kButtonRect.adjusted(0, 0, -1, -1)))
                << "the button drawn last shows as it does alone";
            // Drawn first, the box covers the button where they overlap.
            const QRect shared = kButtonRect.intersected(QRect(10, 10, 60, 40));
            EXPECT_EQ(orders[1].target.cropped(128, 64).count() - Without(orders[1].target, shared).count(),
                      shared.width() * shared.height());
        }
    }
}
