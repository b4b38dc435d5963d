// What the designer shows is what is saved and what the target draws, driven offscreen on the main
// window: a pasted object shows from the first moment the name that the saved file and the
// generated code hold; placing, dragging, nudging and inspector edits keep every kind on the
// display, with what the target draws beyond its bounds; a stored object off the display opens
// as it is and is named when the code is generated.
#include "DemoWindowTest.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/ObjectPalette.h"
#include "designer/PropertyGrid.h"
#include "model/objects/DrawnExtent.h"
#include "shell/HandOver.h"
#include "platform/TextFile.h"
#include "shell/CompileCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace pw;

namespace {

// Objects at the bounds given, as a person might store them by hand.
using StoredObjects = std::vector<std::pair<ObjectKind, QRectF>>;

// A C project for a 128 x 64 KS0108 display written through the project's API: one screen for each
// list of objects, the first screen the current one.
void WriteScreens(const QString& path, const std::vector<StoredObjects>& screens)
{
    test::ProjectOnTarget made(
        path, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    Project& project = made.project;
    for (const StoredObjects& objects : screens) {
        project.AddScreen();
        for (const auto& [kind, bounds] : objects) {
            auto control = CreateDisplayObject(kind, *project.displayContext());
            static_cast<Block*>(control.get())->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
            project.CurrentScreen()->Diagram->AddControl(std::move(control));
        }
    }
    project.SelectScreen(project.Screens().front().get());
    project.files().SaveProject(path, false, false);
}

// One screen: a check box and a progress bar whose bottoms touch the display's bottom edge at
// heights below the minimum that their captions ask for, and a box beside them.
void WriteBottomEdgeProject(const QString& path)
{
    WriteScreens(path, {{
                           {ObjectKind::CheckBox, QRectF(4, 56, 40, 8)},     // its box ends at row 63
                           {ObjectKind::ProgressBar, QRectF(60, 55, 60, 8)}, // its frame ends at row 63
                           {ObjectKind::Box, QRectF(4, 4, 20, 10)},
                       }});
}

class DesignerAgreesWithFileTest : public test::DemoWindowTest {
protected:
    DiagramView* view() const { return window->Designer()->view(); }
    PropertyGrid* grid() const { return window->Inspector()->ObjInspector(); }
    QComboBox* components() const { return window->Inspector()->ComponentsCB(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(view(), key, modifiers);
        QApplication::processEvents();
    }
    static QStringList Entries(const QComboBox* combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
    void Drag(const DiagramControl& control, QPointF by) const
    {
        const QRectF b = control.Bounds();
        // A line is taken by a point on it, away from its end-point handles.
        const QPointF from = control.IsLine() ? b.topLeft() + (b.bottomRight() - b.topLeft()) / 3 : b.center();
        const QPoint press = view()->ToWindow(from).toPoint();
        const QPoint release = view()->ToWindow(from + by).toPoint();
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(view()->viewport(), (press + release) / 2);
        QTest::mouseMove(view()->viewport(), release);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, release);
        QApplication::processEvents();
    }
    // A click on the screen's tab, as the user switches screens.
    void ShowScreen(int index) const
    {
        QTabBar* tabs = window->Designer()->screenTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(window->project().CurrentScreen(), window->project().Screens()[size_t(index)].get());
    }
    // Where the target draws the control, in display pixels of the 128 x 64 display.
    QRectF Drawn(const DiagramControl& control) const { return DrawnExtent(control, 1, 1); }
    // Every generated source and header of the project, joined.
    QString GeneratedCode() const
    {
        const QString folder = window->project().OutputFolderOf(window->project().ProjectFileName());
        QString code;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.c"), QStringLiteral("*.h")}, QDir::Files))
            code += ReadTextLines(folder + name).join(u'\n');
        return code;
    }
};

TEST_F(DesignerAgreesWithFileTest, PastedObjectsShowTheNamesTheFileAndTheCodeHold)
{
    ClickObject(QStringLiteral("Button1"));
    Key(Qt::Key_C, Qt::ControlModifier);
    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actNewScreen"))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("Screen2"));
    view()->setFocus();

    // Onto another screen: the copy takes the first free name at once, everywhere it is shown.
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(diagram().ControlCount(), 1);
    EXPECT_EQ(diagram().Control(0)->Name, QStringLiteral("Button2"));
    EXPECT_EQ(Entries(components()), QStringList{QStringLiteral("Button2")});
    EXPECT_EQ(components()->currentText(), QStringLiteral("Button2"));
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("Button2"));
    EXPECT_EQ(grid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Button2"));

    // Onto the same screen again: the next free name, the combo listing each name once and the
    // new copy picked in it.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Entries(components()), (QStringList{QStringLiteral("Button2"), QStringLiteral("Button3")}));
    EXPECT_EQ(components()->currentText(), QStringLiteral("Button3"));
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("Button3"));
    QTest::keyClick(components(), Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(diagram().SelectedCount(), 1);
    EXPECT_EQ(diagram().Selection().front()->Name, QStringLiteral("Button2"));

    // The names shown on both screens before saving are those of the file and the code.
    QStringList shown;
    for (int i = 0; i < 2; ++i) {
        window->Designer()->SelectScreenAt(i);
        QApplication::processEvents();
        shown += Entries(components());
    }
    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    QStringList saved;
    const QRegularExpression object(QStringLiteral("^\\s*object (\\w+): TDgr"));
    for (const QString& line : ReadTextLines(project))
        if (const auto match = object.match(line); match.hasMatch())
            saved << match.captured(1);
    shown.sort();
    saved.sort();
    EXPECT_EQ(shown, saved);
    const QString code = GeneratedCode();
    for (const QString& name : saved)
        EXPECT_TRUE(code.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)))) << name.toStdString();
}

// Each kind, placed at the display's bottom-right corner, dragged and nudged past every edge and
// given positions and sizes beyond the display in the inspector, stops where what the target
// draws of it meets the display's edge; the inspector row shows where it stopped.
TEST_F(DesignerAgreesWithFileTest, EveryKindStaysOnTheDisplayWhateverTheEdit)
{
    const QRectF display(0, 0, 128, 64);
    const QStringList kinds{"Button",      "Rounded Button", "Circle Button", "Image",       "CheckBox", "Radio Button",
                            "ProgressBar", "Label",          "Box",           "Rounded Box", "Circle",   "Line"};
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        window->windowActions().UpdateActions();
        window->windowActions().Action(QStringLiteral("actNewScreen"))->trigger();
        QApplication::processEvents();
        PlaceFromPalette(kind, QPointF(127, 63));
        ASSERT_EQ(diagram().ControlCount(), 1);
        DiagramControl& object = *diagram().Control(0);
        const auto expectAtEdges = [&](const char* step, bool right, bool bottom) {
            const QRectF drawn = Drawn(object);
            EXPECT_TRUE(display.contains(drawn)) << step;
            if (right)
                EXPECT_EQ(drawn.right(), display.right()) << step;
            else
                EXPECT_EQ(drawn.left(), display.left()) << step;
            if (bottom)
                EXPECT_EQ(drawn.bottom(), display.bottom()) << step;
            else
                EXPECT_EQ(drawn.top(), display.top()) << step;
        };
        expectAtEdges("placed", true, true);

        Drag(object, QPointF(-300, -300));
        expectAtEdges("dragged up and left", false, false);
        for (int i = 0; i < 3; ++i) {
            Key(Qt::Key_Left);
            Key(Qt::Key_Up);
        }
        expectAtEdges("nudged up and left", false, false);
        Drag(object, QPointF(300, 300));
        expectAtEdges("dragged down and right", true, true);
        for (int i = 0; i < 3; ++i) {
            Key(Qt::Key_Right);
            Key(Qt::Key_Down);
        }
        expectAtEdges("nudged down and right", true, true);

        // The inspector: positions and sizes beyond the display stop at its edges.
        ASSERT_EQ(diagram().SelectedCount(), 1);
        if (object.IsLine()) {
            TypeInto(grid(), QStringLiteral("Second Left"), QStringLiteral("200"));
            TypeInto(grid(), QStringLiteral("Second Top"), QStringLiteral("200"));
            EXPECT_EQ(grid()->ItemOf(QStringLiteral("Second Left"))->text(1), QStringLiteral("127"));
            EXPECT_EQ(grid()->ItemOf(QStringLiteral("Second Top"))->text(1), QStringLiteral("63"));
            EXPECT_TRUE(display.contains(Drawn(object)));
            continue;
        }
        TypeInto(grid(), QStringLiteral("Left"), QStringLiteral("0"));
        TypeInto(grid(), QStringLiteral("Top"), QStringLiteral("0"));
        expectAtEdges("at the inspector's Left 0, Top 0", false, false);
        TypeInto(grid(), QStringLiteral("Top"), QStringLiteral("60"));
        TypeInto(grid(), QStringLiteral("Left"), QStringLiteral("120"));
        expectAtEdges("at the inspector's Left 120, Top 60", true, true);
        const auto* block = static_cast<const Block*>(&object);
        EXPECT_EQ(grid()->ItemOf(QStringLiteral("Left"))->text(1), QString::number(RoundHalfEven(block->Left())));
        EXPECT_EQ(grid()->ItemOf(QStringLiteral("Top"))->text(1), QString::number(RoundHalfEven(block->Top())));
        for (const QString& size : {QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Radius")}) {
            if (!grid()->ItemOf(size))
                continue;
            TypeInto(grid(), QStringLiteral("Left"), QStringLiteral("20"));
            TypeInto(grid(), QStringLiteral("Top"), QStringLiteral("10"));
            TypeInto(grid(), size, QStringLiteral("300"));
            EXPECT_TRUE(display.contains(Drawn(object))) << size.toStdString();
            // A width stops at the right edge, a height and a radius at the bottom (the nearer
            // edge), or one pixel short where the next size would draw two pixels further (a radio
            // button's circle of an even height, a circle's diameter in steps of two).
            const QRectF drawn = Drawn(object);
            if (size == QLatin1String("Width"))
                EXPECT_GE(drawn.right(), 127);
            else
                EXPECT_GE(drawn.bottom(), 63) << size.toStdString();
        }
    }
}

// A stored project keeps an object that hangs off the display where it is; Generate Code names it.
TEST_F(DesignerAgreesWithFileTest, StoredObjectOffTheDisplayOpensAsItIsAndIsNamedOnGenerating)
{
    auto* box = static_cast<Block*>(diagram().FindControl(QStringLiteral("Box1")));
    box->SetBounds(100, 55, 30, 15);
    window->project().files().SaveProject(project, false, false);
    window->handOver().OpenProjectFromOutside(project);
    ASSERT_TRUE(window->project().IsProjectOpen());
    box = static_cast<Block*>(diagram().FindControl(QStringLiteral("Box1")));
    EXPECT_EQ(box->Bounds(), QRectF(100, 55, 30, 15));

    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk, mrOk, mrNo};
    window->compile().GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    QStringList warnings;
    for (const FakeDialogs::Shown& shown : dialogs.fake.shown)
        if (shown.instruction.contains(QStringLiteral("outside")))
            warnings << shown.instruction;
    ASSERT_EQ(warnings.size(), 1) << dialogs.fake.shown.size();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("128x64"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("\n\rScreen1: Box1\n\r"))) << warnings[0].toStdString();
}

// The minimum sizes that opening applies never grow an object off the display: the check box and
// the progress bar at the bottom edge grow upwards and the project is marked modified; once saved
// it opens unmodified and saves back byte for byte.
TEST_F(DesignerAgreesWithFileTest, OpeningGrowsObjectsWithinTheDisplay)
{
    const QString path = work.filePath(QStringLiteral("Edge.pnwrt"));
    WriteBottomEdgeProject(path);
    window->project().MarkSaved();
    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().ProjectFileName(), path);
    const auto expectInside = [&](const char* when) {
        for (const DiagramControl* c : diagram().Controls())
            EXPECT_TRUE(QRectF(0, 0, 128, 64).contains(Drawn(*c))) << when << ' ' << c->Name.toStdString();
    };
    auto* check = static_cast<Block*>(diagram().FindControl(QStringLiteral("CheckBox1")));
    auto* bar = static_cast<Block*>(diagram().FindControl(QStringLiteral("ProgressBar1")));
    ASSERT_TRUE(check && bar);
    // The rules grew both (their captions need more than the stored heights)...
    EXPECT_GT(check->Height(), 8);
    EXPECT_GT(bar->Height(), 8);
    // ...upwards, so that their bottoms stay where they were.
    EXPECT_EQ(Drawn(*check).bottom(), 64);
    EXPECT_EQ(Drawn(*bar).bottom(), 64);
    expectInside("opened");
    // The change is not silent: the project asks to be saved.
    EXPECT_TRUE(window->project().IsModified());

    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
    ASSERT_FALSE(window->project().IsModified());
    const QByteArray saved = test::ReadBytes(path);
    const QRectF checkBounds = check->Bounds();
    window->handOver().OpenProjectFromOutside(path);
    EXPECT_FALSE(window->project().IsModified());
    EXPECT_EQ(diagram().FindControl(QStringLiteral("CheckBox1"))->Bounds(), checkBounds);
    expectInside("opened again");
    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
    EXPECT_EQ(test::ReadBytes(path), saved);
}

// Labels stored smaller than their captions are fitted to them as the project is read (each screen
// is current for a moment then), and the change is not silent: the project opens modified. Once
// saved it opens unmodified, stays so on every screen and saves back byte for byte. A screen
// switch that fits a size later marks the project modified as well.
TEST_F(DesignerAgreesWithFileTest, LabelsFittedOnOpeningMarkTheProjectModified)
{
    const QString path = work.filePath(QStringLiteral("Small.pnwrt"));
    // Two screens, each with a label far smaller than its caption.
    const StoredObjects smallLabel{{ObjectKind::Label, QRectF(10, 10, 6, 3)}};
    WriteScreens(path, {smallLabel, smallLabel});
    const auto label = [&](int screen) {
        return static_cast<Block*>(window->project().Screens()[size_t(screen)]->Diagram->Control(0));
    };
    const auto save = [&] {
        window->windowActions().UpdateActions();
        window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
        ASSERT_FALSE(window->project().IsModified());
    };
    window->project().MarkSaved();
    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().ProjectFileName(), path);
    ASSERT_EQ(window->project().Screens().size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_GT(label(i)->Width(), 6) << i;
        EXPECT_GT(label(i)->Height(), 3) << i;
    }
    EXPECT_TRUE(window->project().IsModified());
    save();
    const QByteArray saved = test::ReadBytes(path);

    window->handOver().OpenProjectFromOutside(path);
    EXPECT_FALSE(window->project().IsModified());
    for (int i : {1, 0}) {
        ShowScreen(i);
        EXPECT_FALSE(window->project().IsModified()) << i;
    }
    save();
    EXPECT_EQ(test::ReadBytes(path), saved);

    // The second screen's label shrunk behind the designer's back: showing that screen fits it.
    label(1)->SetBounds(10, 10, 6, 3);
    ShowScreen(1);
    EXPECT_GT(label(1)->Width(), 6);
    EXPECT_TRUE(window->project().IsModified());
}

// Radio buttons and check boxes stored narrower and lower than their captions are refit in one pass
// as the project opens: their widths follow the refit height, so the saved project reopens
// unmodified with the same sizes and minimum sizes, saves back byte for byte and generates the
// same code.
TEST_F(DesignerAgreesWithFileTest, RefitSizesHoldOnTheSecondOpening)
{
    const QString path = work.filePath(QStringLiteral("Narrow.pnwrt"));
    // The same objects on the screen shown after opening and on one that is not.
    const StoredObjects narrow{
        {ObjectKind::RadioButton, QRectF(4, 4, 12, 5)},
        {ObjectKind::RadioButton, QRectF(4, 20, 12, 30)}, // only narrower
        {ObjectKind::CheckBox, QRectF(64, 4, 12, 5)},
    };
    WriteScreens(path, {narrow, narrow});
    // Each object's bounds and minimum sizes as the designer holds them.
    const auto sizes = [&] {
        QStringList list;
        for (const auto& screen : window->project().Screens())
            for (const DiagramControl* c : screen->Diagram->Controls()) {
                const auto* b = static_cast<const Block*>(c);
                list << QStringLiteral("%1 %2,%3 %4x%5 min %6x%7")
                            .arg(c->Name)
                            .arg(b->Left())
                            .arg(b->Top())
                            .arg(b->Width())
                            .arg(b->Height())
                            .arg(b->MinWidth)
                            .arg(b->MinHeight);
            }
        return list.join(u'\n').toStdString();
    };
    const auto generate = [&] {
        dialogs.fake.clear();
        window->compile().GenerateCode(); // saves first; "see your code?" is left unanswered
        EXPECT_FALSE(window->generation().GenerationStopped);
        EXPECT_FALSE(window->project().IsModified());
        return GeneratedCode();
    };
    window->project().MarkSaved();
    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().ProjectFileName(), path);
    ASSERT_EQ(window->project().Screens().size(), 2u);
    for (const auto& screen : window->project().Screens())
        for (const DiagramControl* c : screen->Diagram->Controls()) {
            const auto* b = static_cast<const Block*>(c);
            EXPECT_GT(b->Width(), 12) << c->Name.toStdString();
            EXPECT_EQ(b->Width(), b->MinWidth) << c->Name.toStdString();
            EXPECT_GE(b->Height(), b->MinHeight) << c->Name.toStdString();
        }
    EXPECT_TRUE(window->project().IsModified());
    const std::string refit = sizes();
    const QString code = generate();
    const QByteArray saved = test::ReadBytes(path);

    window->handOver().OpenProjectFromOutside(path);
    EXPECT_FALSE(window->project().IsModified());
    EXPECT_EQ(sizes(), refit);
    // Showing the other screen refits nothing either.
    ShowScreen(1);
    EXPECT_FALSE(window->project().IsModified());
    EXPECT_EQ(sizes(), refit);
    ShowScreen(0);
    EXPECT_EQ(generate(), code);
    EXPECT_EQ(test::ReadBytes(path), saved);
}

// On a screen other than the one current after opening, the first edit can be undone: the screen
// takes its first undo state when it is first shown. Undone and saved, the file holds the object
// where it was stored.
TEST_F(DesignerAgreesWithFileTest, FirstEditOnAnotherScreenAfterOpeningIsUndone)
{
    const QString path = work.filePath(QStringLiteral("Two.pnwrt"));
    const QRectF stored(10, 10, 30, 20);
    WriteScreens(path, {{{ObjectKind::Box, QRectF(4, 4, 20, 10)}}, {{ObjectKind::Box, stored}}});
    window->project().MarkSaved();
    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().Screens().size(), 2u);
    ShowScreen(1);
    QAction* undo = window->windowActions().Action(QStringLiteral("actUndo"));
    window->windowActions().UpdateActions();
    EXPECT_FALSE(undo->isEnabled());

    DiagramControl& box = *diagram().Control(0);
    Drag(box, QPointF(40, 20));
    ASSERT_NE(box.Bounds(), stored);
    window->windowActions().UpdateActions();
    EXPECT_TRUE(undo->isEnabled());
    view()->setFocus();
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(diagram().ControlCount(), 1);
    EXPECT_EQ(diagram().Control(0)->Bounds(), stored);
    window->windowActions().UpdateActions();
    EXPECT_FALSE(undo->isEnabled());

    window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
    ASSERT_FALSE(window->project().IsModified());
    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().Screens().size(), 2u);
    EXPECT_EQ(window->project().Screens()[1]->Diagram->Control(0)->Bounds(), stored);
}

} // namespace
