// Screens: construction, setters, unique names, and undo of objects and screen settings.
#include "ObjectTestSupport.h"
#include "diagram/DiagramText.h"
#include "model/Screen.h"
#include <gtest/gtest.h>

using namespace pw;
using pw::test::MakeContext;

TEST(Screen, NewScreenDefaults)
{
    TMyScreen screen(MakeContext());
    EXPECT_EQ(screen.Name, QStringLiteral("Screen1"));
    ASSERT_TRUE(screen.Diagram);
    const TatDiagram& d = *screen.Diagram;
    EXPECT_EQ(d.Name, QStringLiteral("Diagram1"));
    // The expected screen values are literals that the constructor must reproduce; the test names
    // the same literal again after an undo in ScreenUndo.
    EXPECT_EQ(screen.ScreenColor, 0xC0C0C0);
    EXPECT_EQ(screen.Orientation, 0);
    EXPECT_EQ(screen.CurrentLayer, 0);
    EXPECT_FALSE(screen.StartScreen);
    EXPECT_FALSE(screen.StaticScreen);
    EXPECT_FALSE(screen.ShowGrid);
    EXPECT_EQ(screen.GridColor, 0);
    EXPECT_TRUE(screen.SelectedName.isEmpty());
    // Grid, zoom, selection and page values all come from the diagram that the screen creates, not
    // from the screen's own fields.
    EXPECT_DOUBLE_EQ(d.Grid.SizeX, 1);
    EXPECT_DOUBLE_EQ(d.Grid.SizeY, 1);
    EXPECT_TRUE(d.Grid.Active);
    EXPECT_TRUE(d.Grid.Force);
    EXPECT_FALSE(d.Grid.Visible);
    EXPECT_DOUBLE_EQ(d.Zoom, 150);
    EXPECT_EQ(d.WheelZoomIncrement, 10);
    EXPECT_EQ(d.WheelZoomMin, 50);
    EXPECT_EQ(d.WheelZoomMax, 1000);
    EXPECT_EQ(d.SelMode, SelectionMode::slmMultiple);
    EXPECT_FALSE(d.CanMoveOutOfBounds);
    EXPECT_EQ(d.ActiveLayers, 4u);
    EXPECT_EQ(d.Page.PaperName, QStringLiteral("128x64"));
    EXPECT_DOUBLE_EQ(d.Page.PaperWidth, 128);
    EXPECT_DOUBLE_EQ(d.Page.PaperHeight, 64);
    EXPECT_EQ(d.Page.Orientation, PageOrientation::poLandscape);
    // White on black for the default controller: grid lit, background unlit.
    EXPECT_EQ(d.Grid.Pen.Color, clWhite);
    EXPECT_EQ(d.Color, clBlack);
}

TEST(Screen, Setters)
{
    TMyScreen screen(MakeContext());
    // The test tries 1, 0 and then 2. Going back to 0 checks that the page returns to landscape.
    // The value 2 is expected to give portrait as well, so among the values tried, only 0 gives
    // landscape.
    for (auto [value, orientation] : {std::pair{1, PageOrientation::poPortrait},
                                      {0, PageOrientation::poLandscape},
                                      {2, PageOrientation::poPortrait}}) {
        screen.SetOrientation(value);
        EXPECT_EQ(screen.Orientation, value);
        // Streaming the value names the failing input in the assertion message.
        EXPECT_EQ(screen.Diagram->Page.Orientation, orientation) << value;
    }
    screen.SetShowGrid(true);
    EXPECT_TRUE(screen.Diagram->Grid.Visible);
    screen.SetGridColor(clRed);
    EXPECT_EQ(screen.GridColor, clRed);
    EXPECT_EQ(screen.Diagram->Grid.Pen.Color, clRed);

    // A portrait screen's settings already hold the exchanged size.
    screen.ApplyPageSize(64, 128);
    EXPECT_EQ(screen.Diagram->Page.PaperName, QStringLiteral("64x128"));

    // Recolouring reaches the grid, the background and every object.
    const auto ctx = MakeContext();
    // The box is built from a second context, and AddControl takes ownership of the unique_ptr.
    screen.Diagram->AddControl(std::make_unique<TDgrBox>(*ctx));
    // The expected grid, background and box colours are the reverse of the defaults checked in
    // NewScreenDefaults, so one call must reach all three.
    screen.ApplyDisplayColors(DrawColors(QStringLiteral("S1D13700")));
    EXPECT_EQ(screen.Diagram->Grid.Pen.Color, clBlack);
    EXPECT_EQ(screen.Diagram->Color, clWhite);
    // The static_cast relies on control 0 being the box just added, because the diagram started
    // empty.
    EXPECT_EQ(static_cast<TDgrBox*>(screen.Diagram->Control(0))->Color, clBlack);
}

// GenerateUniqueName maps a class name to a prefix and returns that prefix with the smallest
// number not used by any screen, diagram or object name in any screen. Names are compared without
// regard to case.
TEST(UniqueNames, SmallestFreeNumberAcrossScreensDiagramsAndObjects)
{
    const auto ctx = MakeContext();
    std::vector<std::unique_ptr<TMyScreen>> screens;
    // ScreenPointers(screens) is evaluated before push_back, so each new screen sees only the
    // screens already in the vector. That is why the second screen gets number 2.
    screens.push_back(std::make_unique<TMyScreen>(ctx, ScreenPointers(screens)));
    screens.push_back(std::make_unique<TMyScreen>(ctx, ScreenPointers(screens)));
    EXPECT_EQ(screens[1]->Name, QStringLiteral("Screen2"));
    EXPECT_EQ(screens[1]->Diagram->Name, QStringLiteral("Diagram2"));
    screens[1]->Name = QStringLiteral("Screen3");
    // After the rename, the used names are Screen1, Screen3, Diagram1 and Diagram2. Screens
    // therefore get 2 back, and diagrams go on to 3.
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("TMyScreen"), screens), QStringLiteral("Screen2"));
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("TatDiagram"), screens), QStringLiteral("Diagram3"));

    // Case is ignored, and objects count.
    screens[0]->Name = QStringLiteral("SCREEN2");
    // Screen1 is no longer used, because screens[0] now holds SCREEN2, which blocks 2. Screen3
    // blocks 3, so 1 is the smallest free number.
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("TMyScreen"), screens), QStringLiteral("Screen1"));
    auto button = std::make_unique<TDgrButton>(*ctx);
    button->Name = QStringLiteral("screen1");
    screens[1]->Diagram->AddControl(std::move(button));
    // The button named "screen1" blocks 1 even though it is an object and in lower case. SCREEN2
    // blocks 2 and Screen3 blocks 3, so the answer is Screen4.
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("TMyScreen"), screens), QStringLiteral("Screen4"));
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("TDgrButton"), screens), QStringLiteral("Button1"));
    screens[0]->Diagram->Name = QStringLiteral("button1");
    // A diagram named "button1" blocks Button1 for buttons too, so the next button name is
    // Button2.
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("TDgrButton"), screens), QStringLiteral("Button2"));
    // For this class name the test expects the name itself to be used as the prefix, with 1
    // appended.
    EXPECT_EQ(GenerateUniqueName(QStringLiteral("GroupObj"), screens), QStringLiteral("GroupObj1"));
    // IsNameUsed also ignores case: "BUTTON1" matches the diagram renamed to "button1".
    EXPECT_TRUE(IsNameUsed(QStringLiteral("BUTTON1"), ScreenPointers(screens)));
    EXPECT_FALSE(IsNameUsed(QStringLiteral("Button2"), ScreenPointers(screens)));
}

// Each PushUndoStack records the current state under a caption. UndoActionName gives the caption
// of the step Undo would reverse, and RedoActionName gives the one Redo would reapply. An empty
// QString means there is no such step.
TEST(ScreenUndo, ObjectsAndScreenSettingsWithTheirCaptions)
{
    const auto ctx = MakeContext();
    TMyScreen screen(ctx);
    TatDiagram& d = *screen.Diagram;
    // With only the baseline recorded, there is nothing to undo, so Undo returns false and the
    // caption is empty.
    d.SetUndoBaseline();
    EXPECT_EQ(d.UndoActionName(), QString());
    EXPECT_FALSE(d.Undo());

    d.AddControl(std::make_unique<TDgrButton>(*ctx))->Name = QStringLiteral("Button1");
    d.PushUndoStack(QStringLiteral("addComponent"));
    static_cast<Block*>(d.Control(0))->SetLeft(20);
    d.PushUndoStack(QStringLiteral("AlignLeft"));
    // These three screen changes are pushed as a single step. One Undo therefore restores the
    // name, colour and orientation together, including the page orientation that SetOrientation
    // derived.
    screen.ScreenColor = clRed;
    screen.SetOrientation(1);
    screen.Name = QStringLiteral("Main");
    d.PushUndoStack(QStringLiteral("ScreenName"));

    EXPECT_EQ(d.UndoActionName(), QStringLiteral("ScreenName"));
    EXPECT_EQ(d.RedoActionName(), QString());
    // Undoing ScreenName returns to the AlignLeft state, which makes ScreenName the next redo.
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(screen.Name, QStringLiteral("Screen1"));
    EXPECT_EQ(screen.ScreenColor, 0xC0C0C0);
    EXPECT_EQ(screen.Orientation, 0);
    EXPECT_EQ(d.Page.Orientation, PageOrientation::poLandscape);
    EXPECT_EQ(d.UndoActionName(), QStringLiteral("AlignLeft"));
    EXPECT_EQ(d.RedoActionName(), QStringLiteral("ScreenName"));
    // Undoing AlignLeft restores the button at its original left edge of 0.
    ASSERT_TRUE(d.Undo());
    ASSERT_EQ(d.ControlCount(), 1);
    EXPECT_DOUBLE_EQ(static_cast<Block*>(d.Control(0))->Left(), 0);
    EXPECT_EQ(d.UndoActionName(), QStringLiteral("addComponent"));
    // Undoing addComponent takes the state back to the baseline, where the diagram has no
    // controls.
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.ControlCount(), 0);
    EXPECT_EQ(d.UndoActionName(), QString());
    EXPECT_EQ(d.RedoActionName(), QStringLiteral("addComponent"));

    // The two redos reapply addComponent and then AlignLeft, leaving ScreenName as the step still
    // to redo.
    ASSERT_TRUE(d.Redo());
    ASSERT_TRUE(d.Redo());
    EXPECT_DOUBLE_EQ(static_cast<Block*>(d.Control(0))->Left(), 20);
    // The redone control must come back as a button with its name, not just as a generic block, so
    // the dynamic_cast is checked as well.
    EXPECT_EQ(dynamic_cast<TDgrButton*>(d.Control(0))->Name, QStringLiteral("Button1"));
    EXPECT_EQ(d.RedoActionName(), QStringLiteral("ScreenName"));

    // A new step drops what could be redone; the zoom is a view and is never undone.
    d.Zoom = 400;
    // Pushing this step discards ScreenName from the redo side. Undoing it removes only the
    // circle, and the zoom stays at 400.
    d.AddControl(std::make_unique<TDgrCircle>(*ctx));
    d.PushUndoStack(QStringLiteral("addComponent"));
    EXPECT_EQ(d.RedoActionName(), QString());
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.ControlCount(), 1);
    EXPECT_DOUBLE_EQ(d.Zoom, 400);
}

// Deleting an image and undoing the delete must restore its pixel data, not only its scalar
// properties.
TEST(ScreenUndo, ImagesGetTheirPixelsBack)
{
    auto ctx = MakeContext();
    TMyScreen screen(ctx);
    TatDiagram& d = *screen.Diagram;
    auto* image = static_cast<TDgrImage*>(d.AddControl(std::make_unique<TDgrImage>(*ctx)));
    // The matrix is given 37 columns and 31 rows, so after the undo the column count of the
    // restored image must still be 37.
    image->SizePixelMatrix(37, 31, *ctx);
    image->PictureWidth = 37;
    image->PictureHeight = 31;
    d.SetUndoBaseline();
    d.RemoveControl(image);
    d.PushUndoStack(QStringLiteral("Delete"));
    ASSERT_TRUE(d.Undo());
    auto* back = dynamic_cast<TDgrImage*>(d.Control(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PixelMatrix.Columns(), 37);
    EXPECT_EQ(back->PixelMatrix.At(0, 0), _clDraw); // the placeholder's frame
}

TEST(ScreenUndo, DepthIsBounded)
{
    // The undo stack is limited to three entries, and older entries are dropped as new ones
    // arrive.
    TMyScreen screen(MakeContext());
    TatDiagram& d = *screen.Diagram;
    // The depth is set before the baseline, so the baseline itself counts toward the limit.
    d.undoStack().SetDepth(3);
    d.SetUndoBaseline();
    for (int i = 1; i <= 5; ++i) {
        d.Color = i;
        d.PushUndoStack(QStringLiteral("Step%1").arg(i));
    }
    // Five pushes with a depth of 3 keep only the Step3, Step4 and Step5 states. The baseline,
    // Step1 and Step2 are gone.
    EXPECT_EQ(d.undoStack().Count(), 3);
    // The two undos go from Step5 to Step4 and then to Step3. The colour is then 3, and Step4 is
    // the next redo.
    EXPECT_TRUE(d.Undo());
    EXPECT_TRUE(d.Undo());
    EXPECT_FALSE(d.Undo()); // Step3 is the oldest state kept
    EXPECT_EQ(d.Color, 3);
    EXPECT_EQ(d.RedoActionName(), QStringLiteral("Step4"));
}
