// The designer's one-bit picture of a screen against what the generated program draws on the host
// emulation of the target library: a screen with every kind, each in a place of its own (captions
// empty, so that only the shapes are compared), and a screen with every kind pushed to the
// display's corners by the designer's own rule, which must draw nothing off the display.
#include "ShellTestSupport.h"

#include "designer/DesignerGeometry.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DrawnExtent.h"
#include "model/objects/ObjectPainters.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/ShellGeneration.h"
// test_shell is not linked with the target-run helper of the code generator's tests; its one
// source is compiled in by another test of this program.
#include "target/TargetRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace {

const QRectF kDisplay(0, 0, 128, 64);

struct PlacedObject {
    ObjectKind kind;
    QRectF bounds; // display pixels; a line's end points are its corners
    TTextAlignment align = _taLeft;
};

// A project on a 128 x 64 KS0108 display in C for AVR whose code the full generator writes on saving.
class PictureProject {
public:
    explicit PictureProject(const QString& folder) : m_controller(m_settings), m_project(m_settings)
    {
        m_controller.SetProject(&m_project);
        m_controller.Initialize();
        // A shipped board with every connection the generated program needs.
        m_controller.SelectComboItem(SettingsField::Board, QStringLiteral("lumenpad_for_ATmega"));
        m_controller.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for AVR"));
        m_controller.SelectComboItem(SettingsField::Controller, QStringLiteral("KS0108"));
        m_controller.SelectComboItem(SettingsField::DisplaySize, QStringLiteral("128x64"));
        m_settings.GenerateCodeOnSave = true;
        m_controller.SetTouchPanelEnabled(false);
        m_project.files().SetCodeGeneration(&m_generation);
        m_path = folder + QStringLiteral("/Picture.pnwrt");
        m_project.SetProjectFileName(m_path);
        m_project.AddScreen();
    }

    Project& project() { return m_project; }
    TMyScreen& screen() { return *m_project.CurrentScreen(); }

    // An object of the kind at its place, with a blank caption, sized by the designer's rules.
    DiagramControl& Add(const PlacedObject& p)
    {
        auto owned = CreateDisplayObject(p.kind, *m_project.displayContext());
        DiagramControl& c = *owned;
        if (c.IsLine()) {
            auto& line = static_cast<TDgrLine&>(c);
            line.SetFirstPoint(p.bounds.topLeft());
            line.SetSecondPoint(p.bounds.bottomRight());
        } else {
            auto& block = static_cast<Block&>(c);
            // A size of 0 keeps the kind's own (an image is as large as its picture).
            block.SetBounds(p.bounds.left(), p.bounds.top(), p.bounds.width() > 0 ? p.bounds.width() : block.Width(),
                            p.bounds.height() > 0 ? p.bounds.height() : block.Height());
            if (auto* text = dynamic_cast<TDgrTextButton*>(&c))
                text->SetTextAlign(p.align);
            if (auto* bar = dynamic_cast<TDgrProgressBar*>(&c))
                bar->SetShowPosition(false);
            // Captions are compared apart: empty, so that neither side draws text (a label keeps a
            // blank, which has no ink).
            if (!c.TextCells.empty())
                c.TextCells[0].Text = p.kind == ObjectKind::Label ? QStringLiteral(" ") : QString();
            ApplyMinimumSize(c, m_project.displayContext()->measurer());
            // The picture's pixels, as the designer loads them for a new image.
            if (auto* image = dynamic_cast<TDgrImage*>(&c))
                LoadImagePixels(*image, *m_project.displayContext(), QString());
        }
        c.Name = c.ClassName().mid(4) + QString::number(++m_count);
        screen().Diagram->AddControl(std::move(owned));
        return c;
    }

    // Saves and generates; returns the run of the generated program on the emulation.
    TargetRunResult GenerateAndRun()
    {
        m_project.files().SaveProject(m_path, false, true);
        EXPECT_FALSE(m_generation.GenerationStopped);
        TargetRunOptions options;
        options.mode = QStringLiteral("start");
        return RunTargetProgram(m_project.OutputFolderOf(m_path), options);
    }

private:
    ProgramSettings m_settings;
    SettingsController m_controller;
    ShellGeneration m_generation;
    Project m_project;
    QString m_path;
    int m_count = 0;
};

QImage TargetPicture(const TargetRunResult& run)
{
    QImage picture(run.width, run.height, QImage::Format_Mono);
    picture.setColor(0, qRgb(0, 0, 0));
    picture.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < run.height; ++y)
        for (int x = 0; x < run.width; ++x)
            picture.setPixel(x, y, run.pixel(x, y) ? 1 : 0);
    return picture;
}

bool Lit(const QImage& picture, int x, int y)
{
    return picture.pixelColor(x, y) != Qt::black;
}

// The area of both pictures as text, designer left and target right, '#' lit and '.' dark.
QString SideBySide(const QImage& designer, const QImage& target, const QRect& area)
{
    QString text;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (const QImage* picture : {&designer, &target}) {
            for (int x = area.left(); x <= area.right(); ++x)
                text += picture->valid(x, y) && Lit(*picture, x, y) ? u'#' : u'.';
            text += QStringLiteral("   ");
        }
        text += u'\n';
    }
    return text;
}

void SaveLargePicture(const QImage& picture, const QString& name)
{
    EXPECT_TRUE(picture.convertToFormat(QImage::Format_RGB32)
                    .scaled(picture.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(QStringLiteral(PW_TEST_BINARY_DIR) + u'/' + name));
}

class DesignerTargetPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBundledFonts();
        test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
    }
    QTemporaryDir work;
    ScopedFakeDialogs dialogs;
};

// Every kind in a place of its own; the pixels in which the two pictures differ, counted around
// each object, are exactly those listed with their reasons.
TEST_F(DesignerTargetPictureTest, DesignerAndTargetDrawTheSameShapesButForTheListedPixels)
{
    struct Case {
        PlacedObject placed;
        int differing;
        const char* reason;
    };
    const char* const corners = "the corners of radius 3: the target's round-edge routine sets their pixels on "
                                "another curve than the designer's arcs";
    const char* const checkBox = "the target's box is Height + 1 pixels wide with corners of its own and a clear line "
                                 "one pixel inside its edge, and its check mark runs between other points";
    const Case cases[] = {
        {{ObjectKind::Button, {3, 3, 24, 14}}, 0, ""},
        {{ObjectKind::ButtonRound, {31, 3, 24, 14}}, 16, corners},
        {{ObjectKind::CircleButton, {60, 2, 15, 15}}, 0, ""},
        {{ObjectKind::Box, {80, 3, 20, 12}}, 0, ""},
        {{ObjectKind::BoxRound, {104, 3, 21, 14}}, 8, corners},
        {{ObjectKind::Circle, {2, 21, 15, 15}}, 0, ""},
        {{ObjectKind::CheckBox, {21, 21, 24, 10}, _taLeft}, 44, checkBox},
        // With the box on the right, the box ends one pixel past the object's right edge.
        {{ObjectKind::CheckBox, {48, 21, 24, 10}, _taRight}, 41, checkBox},
        {{ObjectKind::RadioButton, {76, 21, 22, 10}, _taLeft},
         41,
         "the target's circle has the radius Height / 2 around (Left + Height / 2, Top + Height / 2): for an even "
         "height one pixel wider and taller than the designer's; its dot has the radius Height / 2 - Height / 5 - 1"},
        {{ObjectKind::ProgressBar, {2, 40, 40, 10}},
         87,
         "the target's frame runs from Left, Top to Left + Width, Top + Height, one pixel wider and taller than "
         "designed, with corners of its own; its fill covers the frame's full height and reaches one pixel further"},
        {{ObjectKind::Line, {46, 40, 14, 20}}, 4, "the two line routines step to the next column at other pixels"},
        {{ObjectKind::Label, {64, 44, 0, 0}}, 0, "a label is its caption, compared apart"},
        {{ObjectKind::Image, {88, 33, 0, 0}}, 0, ""},
    };
    PictureProject p(work.path());
    std::vector<DiagramControl*> objects;
    for (const Case& c : cases)
        objects.push_back(&p.Add(c.placed));
    for (const DiagramControl* c : objects)
        ASSERT_TRUE(DrawnInside(*c, kDisplay, 1, 1)) << c->Name.toStdString();

    const QImage designer = RenderScreenOneBit(p.screen(), *p.project().displayContext());
    const TargetRunResult run = p.GenerateAndRun();
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
    const QImage target = TargetPicture(run);
    SaveLargePicture(designer, QStringLiteral("picture_designer.png"));
    SaveLargePicture(target, QStringLiteral("picture_target.png"));

    QImage differences(128, 64, QImage::Format_RGB32);
    differences.fill(Qt::black);
    int unaccounted = 0;
    std::vector<int> counts(objects.size(), 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            if (Lit(designer, x, y) == Lit(target, x, y))
                continue;
            differences.setPixel(x, y, Lit(designer, x, y) ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
            bool owned = false;
            for (size_t i = 0; i < objects.size() && !owned; ++i)
                if (DrawnExtent(*objects[i], 1, 1).adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                    ++counts[i];
                    owned = true;
                }
            unaccounted += owned ? 0 : 1;
        }
    SaveLargePicture(differences, QStringLiteral("picture_differences.png"));
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(counts[i], cases[i].differing)
            << objects[i]->Name.toStdString() << ": " << cases[i].reason << "\n"
            << SideBySide(designer, target, DrawnExtent(*objects[i], 1, 1).toAlignedRect().adjusted(-1, -1, 1, 1))
                   .toStdString();
    EXPECT_EQ(unaccounted, 0);
}

// Every kind at the display's top-left and bottom-right corners, as far as the designer lets it
// go: the generated program draws all of them without a pixel off the display.
TEST_F(DesignerTargetPictureTest, ObjectsTheDesignerKeepsOnTheDisplayDrawNothingOffItOnTheTarget)
{
    PictureProject p(work.path());
    const std::pair<ObjectKind, QSizeF> kinds[] = {
        {ObjectKind::Button, {24, 14}},       {ObjectKind::ButtonRound, {24, 14}}, {ObjectKind::CircleButton, {15, 15}},
        {ObjectKind::CircleButton, {16, 16}}, {ObjectKind::Box, {20, 12}},         {ObjectKind::BoxRound, {21, 14}},
        {ObjectKind::Circle, {15, 15}},       {ObjectKind::Circle, {16, 16}},      {ObjectKind::CheckBox, {24, 10}},
        {ObjectKind::RadioButton, {22, 10}},  {ObjectKind::RadioButton, {22, 11}}, {ObjectKind::ProgressBar, {40, 10}},
        {ObjectKind::Line, {20, 20}},         {ObjectKind::Image, {0, 0}},
    };
    // A label draws nothing but its caption, which is measured by the target's own font.
    for (const auto& [kind, size] : kinds)
        for (TTextAlignment align : {_taLeft, _taRight})
            for (const QPointF corner : {QPointF(-50, -50), QPointF(200, 200)}) {
                DiagramControl& c = p.Add({kind, QRectF(corner, size), align});
                KeepInsideDisplay(c, kDisplay, 1, 1);
                ASSERT_TRUE(DrawnInside(c, kDisplay, 1, 1)) << c.Name.toStdString();
            }
    const TargetRunResult run = p.GenerateAndRun();
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
    SaveLargePicture(TargetPicture(run), QStringLiteral("picture_corners_target.png"));
}

} // namespace
