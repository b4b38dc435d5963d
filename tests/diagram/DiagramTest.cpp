// The diagram component without object kinds: list order, selection, groups, layers, undo,
// registries, component text and the clipboard payload.
#include "diagram/DiagramText.h"
#include "diagram/PropertyBinder.h"
#include "platform/FileError.h"
#include <functional>
#include <gtest/gtest.h>

using namespace pw;

namespace {

Block* AddBlock(Diagram& d, const QString& name, double l, double t, double w, double h, int layer = 0)
{
    auto b = std::make_unique<DiagramBlock>();
    b->Name = name;
    b->SetBounds(l, t, w, h);
    b->Layer = layer;
    return static_cast<Block*>(d.AddControl(std::move(b)));
}

DiagramLine* AddLine(Diagram& d, const QString& name, QPointF p0, QPointF p1)
{
    auto l = std::make_unique<DiagramLine>();
    l->Name = name;
    l->SetFirstPoint(p0);
    l->SetSecondPoint(p1);
    return static_cast<DiagramLine*>(d.AddControl(std::move(l)));
}

QStringList Names(const std::vector<DiagramControl*>& list)
{
    QStringList names;
    for (const DiagramControl* c : list)
        names << c->Name;
    return names;
}

} // namespace

TEST(Diagram, OrderedListAndEvents)
{
    Diagram d;
    QStringList log;
    d.Events.InsertDControl = [&](DiagramControl* c) { log << "insert " + c->Name; };
    d.Events.RemoveDControl = [&](DiagramControl* c) { log << "remove " + c->Name; };
    d.Events.SelectDControl = [&](DiagramControl* c) { log << "select " + c->Name; };
    d.Events.UnselectDControl = [&](DiagramControl* c) { log << "unselect " + c->Name; };
    Block* a = AddBlock(d, "A", 0, 0, 10, 10);
    Block* b = AddBlock(d, "B", 0, 0, 10, 10);
    Block* c = AddBlock(d, "C", 0, 0, 10, 10);
    EXPECT_EQ(Names(d.Controls()), (QStringList{"A", "B", "C"}));
    d.SendToBack(c);
    EXPECT_EQ(Names(d.Controls()), (QStringList{"C", "A", "B"}));
    d.BringToFront(c);
    EXPECT_EQ(Names(d.Controls()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(d.FindControl("b"), b);
    d.Select(b);
    d.Select(a);
    d.Select(a);
    EXPECT_EQ(Names(d.Selection()), (QStringList{"B", "A"}));
    d.RemoveControl(b);
    EXPECT_EQ(Names(d.Selection()), (QStringList{"A"}));
    EXPECT_EQ(log, (QStringList{"insert A", "insert B", "insert C", "select B", "select A", "unselect B", "remove B"}));
    EXPECT_EQ(d.IndexOf(c), 1);
}

TEST(Diagram, SelectAllSkipsGroupMembersAndUnselectable)
{
    Diagram d;
    Block* a = AddBlock(d, "A", 0, 0, 10, 10);
    Block* b = AddBlock(d, "B", 20, 0, 10, 10);
    Block* c = AddBlock(d, "C", 40, 0, 10, 10);
    c->Restrictions = crNoSelect;
    d.Select(a);
    d.Select(b);
    GroupBlock* g = d.GroupSelection();
    ASSERT_TRUE(g);
    d.UnselectAll();
    d.SelectAll();
    EXPECT_EQ(d.Selection(), (std::vector<DiagramControl*>{g}));
}

// Select All is one selection change: the newly selected controls reported together, in list
// order, and one SelectionChanged; a listener of single selections hears of each, still once.
TEST(Diagram, SelectAllIsOneSelectionChange)
{
    Diagram d;
    Block* a = AddBlock(d, "A", 0, 0, 10, 10);
    AddBlock(d, "B", 20, 0, 10, 10);
    AddBlock(d, "C", 40, 0, 10, 10);
    d.Select(a);
    QStringList log;
    d.Events.SelectDControls = [&](const std::vector<DiagramControl*>& added) {
        log << "select " + Names(added).join(',');
    };
    d.Events.SelectDControl = [&](DiagramControl* c) { log << "one " + c->Name; };
    d.Events.SelectionChanged = [&] { log << "changed"; };
    d.SelectAll();
    EXPECT_EQ(log, (QStringList{"select B,C", "changed"}));
    EXPECT_EQ(Names(d.Selection()), (QStringList{"A", "B", "C"}));
    log.clear();
    d.SelectAll(); // nothing left to select: no change reported
    EXPECT_TRUE(log.isEmpty());

    d.UnselectAll();
    d.Events.SelectDControls = nullptr;
    log.clear();
    d.SelectAll();
    EXPECT_EQ(log, (QStringList{"one A", "one B", "one C", "changed"}));
}

// The other direction and the commands that unselect some and select others: each is one selection
// change (the unselected reported together, in selection order, and one SelectionChanged); a
// listener of single unselections hears of each, still with one change after them.
TEST(Diagram, UnselectingAndRegroupingAreOneSelectionChangeEach)
{
    Diagram d;
    Block* a = AddBlock(d, "A", 0, 0, 10, 10);
    Block* b = AddBlock(d, "B", 20, 0, 10, 10);
    Block* c = AddBlock(d, "C", 40, 0, 10, 10);
    QStringList log;
    d.Events.UnselectDControls = [&](const std::vector<DiagramControl*>& gone) {
        log << "unselect " + Names(gone).join(',');
    };
    d.Events.UnselectDControl = [&](DiagramControl* x) { log << "one off " + x->Name; };
    d.Events.SelectDControls = [&](const std::vector<DiagramControl*>& added) {
        log << "select " + Names(added).join(',');
    };
    d.Events.SelectDControl = [&](DiagramControl* x) { log << "one on " + x->Name; };
    d.Events.SelectionChanged = [&] { log << "changed"; };
    const auto after = [&](const std::function<void()>& command) {
        log.clear();
        command();
        return log;
    };

    d.SelectAll();
    EXPECT_EQ(after([&] { d.UnselectAll(); }), (QStringList{"unselect A,B,C", "changed"}));
    EXPECT_TRUE(after([&] { d.UnselectAll(); }).isEmpty());

    d.SelectAll();
    EXPECT_EQ(after([&] { d.UnselectControls({c, a}); }), (QStringList{"unselect A,C", "changed"}));
    EXPECT_EQ(Names(d.Selection()), QStringList{"B"});
    EXPECT_TRUE(after([&] { d.UnselectControls({a}); }).isEmpty());

    // Grouping: the members leave the selection and the group takes it, told once.
    d.SelectAll();
    GroupBlock* group = nullptr;
    EXPECT_EQ(after([&] { group = d.GroupSelection(); }), (QStringList{"unselect B,A,C", "one on ", "changed"}));
    EXPECT_EQ(d.Selection(), (std::vector<DiagramControl*>{group}));
    EXPECT_EQ(after([&] { d.UngroupSelection(); }), (QStringList{"unselect ", "select B,A,C", "changed"}));

    // Nested batches tell the change once, when the outermost ends, and only when there was one.
    EXPECT_EQ(after([&] {
                  const Diagram::SelectionBatch outer(d);
                  {
                      const Diagram::SelectionBatch inner(d);
                      d.Unselect(b);
                  }
                  d.Select(b);
                  log << "end";
              }),
              (QStringList{"one off B", "one on B", "end", "changed"}));
    EXPECT_TRUE(after([&] { const Diagram::SelectionBatch nothing(d); }).isEmpty());

    d.Events.UnselectDControls = nullptr;
    EXPECT_EQ(after([&] { d.UnselectAll(); }), (QStringList{"one off A", "one off C", "one off B", "changed"}));
}

TEST(Diagram, GroupsMoveAndScaleTheirMembers)
{
    Diagram d;
    Block* a = AddBlock(d, "A", 10, 10, 20, 10);
    DiagramLine* l = AddLine(d, "L", {50, 40}, {10, 20});
    d.Select(a);
    d.Select(l);
    GroupBlock* g = d.GroupSelection();
    ASSERT_TRUE(g);
    EXPECT_EQ(d.ControlCount(), 3);
    EXPECT_EQ(d.Control(2), g); // the group goes to the end of the list
    EXPECT_EQ(a->group(), g);
    EXPECT_EQ(g->Bounds(), QRectF(10, 10, 40, 30));
    g->SetLeft(0);
    EXPECT_DOUBLE_EQ(a->Left(), 0);
    EXPECT_EQ(l->FirstPoint(), QPointF(40, 40));
    g->SetWidth(80); // doubles every horizontal extent from the group's left
    EXPECT_DOUBLE_EQ(a->Width(), 40);
    EXPECT_EQ(l->FirstPoint(), QPointF(80, 40));
    EXPECT_EQ(l->SecondPoint(), QPointF(0, 20));
    // A group cannot take a control that is already grouped, nor contain itself.
    EXPECT_FALSE(g->AddMember(a));
    EXPECT_FALSE(g->AddMember(g));
    d.UnselectAll();
    d.Select(g);
    d.UngroupSelection();
    EXPECT_EQ(d.ControlCount(), 2);
    EXPECT_EQ(a->group(), nullptr);
    EXPECT_EQ(Names(d.Selection()), (QStringList{"A", "L"}));
}

TEST(Diagram, LayersDeleteTheirControlsAndRenumber)
{
    Diagram d;
    for (int i = 0; i < Diagram::kMaxLayers; ++i)
        EXPECT_EQ(d.AddLayer(QStringLiteral("Layer%1").arg(i)), i);
    EXPECT_EQ(d.AddLayer("Layer64"), -1);
    AddBlock(d, "A", 0, 0, 1, 1, 0);
    AddBlock(d, "B", 0, 0, 1, 1, 1);
    AddBlock(d, "C", 0, 0, 1, 1, 2);
    d.ActiveLayers = 0b1101; // layers 0, 2, 3
    d.DeleteLayer(1);
    EXPECT_EQ(Names(d.Controls()), (QStringList{"A", "C"}));
    EXPECT_EQ(d.Control(1)->Layer, 1);
    EXPECT_EQ(d.Layers.size(), 63u);
    EXPECT_EQ(d.Layers[1].LayerName, QStringLiteral("Layer2"));
    EXPECT_EQ(d.ActiveLayers, 0b111u);
    d.SetLayerActive(63, true);
    EXPECT_TRUE(d.IsLayerActive(63));
    EXPECT_FALSE(d.IsLayerActive(64));
}

TEST(Diagram, StretchHandles)
{
    DiagramBlock b;
    EXPECT_TRUE(b.IsStretchHandleVisible(2));
    b.HideStretchHandle(2);
    b.HideStretchHandle(10); // no such handle: nothing happens
    EXPECT_FALSE(b.IsStretchHandleVisible(2));
    EXPECT_EQ(b.HiddenHandles, 1 << 2);
}

TEST(UndoStack, CaptionsAndPositions)
{
    UndoStack s;
    EXPECT_EQ(s.UndoCaption(), QString());
    s.Push({QStringLiteral("first"), {}, {}}); // the bottom cannot be undone
    EXPECT_FALSE(s.CanUndo());
    EXPECT_EQ(s.UndoCaption(), QString());
    s.Push({QStringLiteral("second"), {}, {}});
    s.Push({QStringLiteral("third"), {}, {}});
    EXPECT_EQ(s.UndoCaption(), QStringLiteral("third"));
    EXPECT_EQ(s.StepBack()->caption, QStringLiteral("second"));
    EXPECT_EQ(s.UndoCaption(), QStringLiteral("second"));
    EXPECT_EQ(s.RedoCaption(), QStringLiteral("third"));
    s.Push({QStringLiteral("other"), {}, {}});
    EXPECT_EQ(s.RedoCaption(), QString());
    EXPECT_EQ(s.Count(), 3);
}

// Every change of the stack is told once it is done; a selection change heard while an undo step
// reads the diagram back finds an empty stack to ask, not the one being walked.
TEST(Diagram, UndoStackChangesAreToldAndReadSafelyDuringAStep)
{
    Diagram d;
    QStringList told;
    d.Events.UndoStackChanged = [&] { told << d.UndoActionName() + u'|' + d.RedoActionName(); };
    QStringList askedWhileRead;
    d.Events.SelectionChanged = [&] { askedWhileRead << d.UndoActionName() + u'|' + d.RedoActionName(); };
    d.Select(AddBlock(d, QStringLiteral("A"), 0, 0, 10, 10));
    d.SetUndoBaseline();
    d.PushUndoStack(QStringLiteral("move"));
    ASSERT_TRUE(d.Undo());
    d.Select(d.Control(0));
    askedWhileRead.clear();
    ASSERT_TRUE(d.Redo());
    EXPECT_FALSE(askedWhileRead.isEmpty()) << "the selected block goes as the diagram is read back";
    for (const QString& asked : std::as_const(askedWhileRead))
        EXPECT_EQ(asked, QStringLiteral("|"));
    EXPECT_FALSE(d.Redo()); // nothing to redo: nothing told
    d.ClearUndoStack();
    d.ClearUndoStack(); // already empty: nothing told
    EXPECT_EQ(told, QStringList({QStringLiteral("|"), QStringLiteral("move|"), QStringLiteral("|move"),
                                 QStringLiteral("move|"), QStringLiteral("|")}));
}

// An undo step keeps a control's object from the step before only while the control writes the
// same again: whatever changed in between, recorded or not (a field set directly, a name, a text
// cell, a picture, an unknown property, a group whose members moved in the list), undo and redo
// bring back each state exactly, and the controls a step left alone share their objects.
TEST(Diagram, UndoStepsKeepEveryChangeAndShareWhatStayed)
{
    Diagram d;
    d.AddLayer("Layer0");
    Block* a = AddBlock(d, "A", 0, 0, 10, 10);
    Block* b = AddBlock(d, "B", 20, 0, 10, 10);
    b->UnknownProperties.push_back({"Future.Thing", ComponentValue::Integer(7)});
    AddBlock(d, "C", 40, 0, 10, 10);
    DiagramLine* l = AddLine(d, "L", {0, 0}, {5, 5});
    d.Select(b);
    d.Select(l);
    d.GroupSelection()->Name = "G";
    d.SetUndoBaseline();
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"moved", [&] { a->SetLeft(3); }},
        {"renamed", [&] { a->Name = "A2"; }},
        {"cell text", [&] { a->TextCells[0].Text = "it's"; }},
        {"cell added", [&] { a->TextCells.emplace_back(); }},
        {"picture", [&] { a->Picture = QByteArray("\x00\x01", 2); }},
        {"unknown property", [&] { b->UnknownProperties[0].value = ComponentValue::Integer(8); }},
        {"members moved in the list", [&] { d.RemoveControl(d.FindControl("C")); }},
        {"nothing", [] {}},
    };
    QStringList states{WriteDiagramText(d)};
    for (const auto& step : steps) {
        step.change();
        d.PushUndoStack(QString::fromLatin1(step.what));
        states << WriteDiagramText(d);
    }
    for (int i = int(std::size(steps)); i > 0; --i) {
        ASSERT_TRUE(d.Undo());
        EXPECT_EQ(WriteDiagramText(d), states[i - 1]) << "undo " << steps[i - 1].what;
    }
    for (int i = 1; i <= int(std::size(steps)); ++i) {
        ASSERT_TRUE(d.Redo());
        EXPECT_EQ(WriteDiagramText(d), states[i]) << "redo " << steps[i - 1].what;
    }

    // The last step changed nothing: all its objects are those of the step before. A move of one
    // control after it makes a new object for that control alone.
    d.FindControl("A2")->MoveBy(1, 1);
    d.PushUndoStack("move A2");
    UndoStack& stack = d.undoStack();
    const UndoSnapshot nothing = *stack.StepBack();
    const UndoSnapshot before = *stack.StepBack();
    stack.StepForward();
    const UndoSnapshot moved = *stack.StepForward();
    ASSERT_EQ(moved.caption, "move A2");
    ASSERT_EQ(moved.controls.size(), 4u);
    for (size_t i = 0; i < moved.controls.size(); ++i) {
        EXPECT_EQ(nothing.controls[i], before.controls[i]) << i;
        EXPECT_EQ(moved.controls[i] == nothing.controls[i], moved.controls[i]->name != "A2") << i;
    }
}

TEST(Registry, ClassesAndPaletteItems)
{
    EXPECT_TRUE(ClassRegistry::Instance().IsRegistered("tgroupblock"));
    EXPECT_FALSE(ClassRegistry::Instance().Register("TGroupBlock", nullptr));
    EXPECT_EQ(ClassRegistry::Instance().Create("TNoSuchClass", nullptr), nullptr);
    BlockRegistry& r = BlockRegistry::Instance();
    const int before = int(r.Items().size());
    r.Register({"LIB_Test", "Test", "Default", nullptr, "object x: TDiagramBlock\r\nend\r\n"});
    r.Register({"LIB_Test", "Test 2", "Default", nullptr, QString()});
    EXPECT_EQ(int(r.Items().size()), before + 1);
    EXPECT_EQ(r.Find("LIB_Test")->Caption, QStringLiteral("Test 2"));
    r.RemoveAt(r.IndexOf("LIB_Test"));
    EXPECT_EQ(r.IndexOf("LIB_Test"), -1);
}

TEST(DiagramText, RoundTripKeepsEverythingAndUnknownProperties)
{
    Diagram d;
    d.Name = "Diagram1";
    d.Color = clNavy;
    d.Zoom = 250;
    d.AddLayer("Layer0");
    d.AddLayer("Locked");
    d.Layers[1].Editable = false;
    d.ActiveLayers = 3;
    d.Page.PaperName = "240x128";
    Block* a = AddBlock(d, "A", 1.5, 2.25, 30, 15, 1);
    a->TextCells[0].Text = QStringLiteral("it's \u00e9");
    a->Picture = QByteArray("\x00\x01\xFE", 3);
    a->Restrictions = crNoRotation | crKeepRatio;
    a->HideStretchHandle(4);
    a->UnknownProperties.push_back({"Future.Thing", ComponentValue::Integer(7)});
    AddLine(d, "L", {0, 0}, {5, 5});
    d.Select(a);
    d.Select(d.Control(1));
    d.GroupSelection()->Name = "G";
    d.UnknownProperties.push_back({"Ruler.Visible", ComponentValue::Bool(true)});

    const QString text = WriteDiagramText(d);
    Diagram e;
    ReadDiagramText(text, e, nullptr);
    EXPECT_EQ(WriteDiagramText(e), text);
    EXPECT_EQ(e.Name, "Diagram1");
    EXPECT_DOUBLE_EQ(e.Zoom, 250);
    EXPECT_FALSE(e.Layers[1].Editable);
    ASSERT_EQ(e.ControlCount(), 3);
    auto* ea = dynamic_cast<Block*>(e.Control(0));
    EXPECT_EQ(ea->TextCells[0].Text, QStringLiteral("it's \u00e9"));
    EXPECT_EQ(ea->Picture, a->Picture);
    EXPECT_EQ(ea->Restrictions, a->Restrictions);
    EXPECT_FALSE(ea->IsStretchHandleVisible(4));
    ASSERT_EQ(ea->UnknownProperties.size(), 1u);
    EXPECT_EQ(ea->UnknownProperties[0].name, "Future.Thing");
    EXPECT_EQ(static_cast<GroupBlock*>(e.Control(2))->Members().size(), 2u);
    EXPECT_TRUE(e.Selection().empty());
    ASSERT_EQ(e.UnknownProperties.size(), 1u);
}

TEST(DiagramText, MembershipSurvivesRenamingInTheText)
{
    Diagram d;
    d.Name = "Diagram1";
    AddBlock(d, "A", 0, 0, 1, 1);
    AddBlock(d, "B", 0, 0, 1, 1);
    d.SelectAll();
    d.GroupSelection()->Name = "GroupObj1";
    // What screen import does: object names in the text get a prefix.
    QString text = WriteDiagramText(d);
    text.replace("object A:", "object Diagram2_A:").replace("object B:", "object Diagram2_B:");
    Diagram e;
    ReadDiagramText(text, e, nullptr);
    auto* g = dynamic_cast<GroupBlock*>(e.FindControl("GroupObj1"));
    ASSERT_TRUE(g);
    EXPECT_EQ(Names(g->Members()), (QStringList{"Diagram2_A", "Diagram2_B"}));
}

TEST(DiagramText, FaultyTextLeavesTheDiagramAlone)
{
    Diagram d;
    AddBlock(d, "Keep", 0, 0, 1, 1);
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"object D: TatDiagram\r\n  object X: TNoSuchClass\r\n  end\r\nend\r\n", "Class TNoSuchClass not found"},
        {"object D: TatDiagram\r\n  object X: TDiagramBlock\r\n    Left = 'wide'\r\n  end\r\nend\r\n",
         "Line 3: Invalid property value: Left"},
        {"object D: TatDiagram\r\n  Color = 'red'\r\nend\r\n", "Line 2: Invalid property value: Color"},
        {"object D: TatDiagram\r\n  SelectionMode = 3\r\nend\r\n", "Line 2: Invalid property value: SelectionMode"},
    };
    for (const auto& c : cases) {
        try {
            ReadDiagramText(QString::fromLatin1(c.text), d, nullptr);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        ASSERT_EQ(d.ControlCount(), 1);
        EXPECT_EQ(d.Control(0)->Name, "Keep");
    }
}

TEST(DiagramText, HostileMembershipIsIgnored)
{
    const char* text = "object D: TatDiagram\r\n"
                       "  object A: TDiagramBlock\r\n  end\r\n"
                       "  object G1: TGroupBlock\r\n    Members = (0 1 2 99 -5)\r\n  end\r\n"
                       "  object G2: TGroupBlock\r\n    Members = (0 1 2)\r\n  end\r\n"
                       "end\r\n";
    Diagram d;
    ReadDiagramText(QString::fromLatin1(text), d, nullptr);
    auto* g1 = static_cast<GroupBlock*>(d.Control(1));
    auto* g2 = static_cast<GroupBlock*>(d.Control(2));
    EXPECT_EQ(Names(g1->Members()), (QStringList{"A", "G2"})); // itself and bad indexes skipped
    EXPECT_TRUE(g2->Members().empty());                        // A taken, G1 would be a cycle
}

TEST(DiagramText, ClipboardPayloadCopiesTheSelection)
{
    Diagram d;
    d.Name = "Diagram1";
    AddBlock(d, "A", 0, 0, 1, 1);
    AddBlock(d, "B", 0, 0, 1, 1);
    AddBlock(d, "C", 5, 5, 1, 1);
    d.Select(d.Control(0));
    d.Select(d.Control(1));
    d.GroupSelection()->Name = "G";
    d.Select(d.Control(2));
    d.Unselect(d.Control(3));
    const QString payload = CopySelectionText(d); // C alone
    d.UnselectAll();
    d.Select(d.Control(3));
    const QString group = CopySelectionText(d); // G with its members

    Diagram target;
    auto pasted = PasteControlsText(target, payload, nullptr);
    EXPECT_EQ(Names(pasted), (QStringList{"C"}));
    pasted = PasteControlsText(target, group, nullptr);
    EXPECT_EQ(Names(pasted), (QStringList{"A", "B", "G"}));
    EXPECT_EQ(Names(target.Selection()), (QStringList{"G"}));
    EXPECT_EQ(static_cast<GroupBlock*>(pasted[2])->Members().size(), 2u);
    EXPECT_EQ(target.ControlCount(), 4);
}

TEST(PropertyBinder, ReadsNamesWithoutRegardToCase)
{
    std::vector<ComponentProperty> stored = {{"pen.COLOR", ComponentValue::Ident("clRed")},
                                             {"Extra", ComponentValue::Integer(1)}};
    DiagramPen pen;
    PropertyBinder b(stored);
    b.Pen("Pen", pen);
    EXPECT_EQ(pen.Color, clRed);
    ASSERT_EQ(b.Unconsumed().size(), 1u);
    EXPECT_EQ(b.Unconsumed()[0].name, "Extra");
}

TEST(Diagram, TakeControlsKeepsGroupsForAnotherDiagram)
{
    Diagram temporary;
    AddBlock(temporary, "A", 0, 0, 1, 1);
    AddBlock(temporary, "B", 3, 0, 1, 1);
    temporary.SelectAll();
    temporary.GroupSelection()->Name = "G";
    auto taken = temporary.TakeControls();
    EXPECT_EQ(temporary.ControlCount(), 0);
    Diagram target;
    for (auto& c : taken)
        target.AddControl(std::move(c));
    auto* g = dynamic_cast<GroupBlock*>(target.FindControl("G"));
    ASSERT_TRUE(g);
    EXPECT_EQ(Names(g->Members()), (QStringList{"A", "B"}));
    EXPECT_EQ(g->Members()[0]->diagram(), &target);
}

// Enumeration and set names this program does not know (written by a newer program, or by hand)
// are kept as stored and written back in their place; the field keeps its value meanwhile, and a
// field changed afterwards writes its own value again.
TEST(DiagramText, UnknownEnumerationNamesAreKeptAndWrittenBack)
{
    Diagram d;
    d.Name = "D";
    AddBlock(d, "A", 0, 0, 10, 10)->Pen.Style = PenStyle::psDash;
    QString text = WriteDiagramText(d);
    const struct {
        const char* from;
        const char* to;
    } unknown[] = {
        {"PageSettings.Orientation = poPortrait", "PageSettings.Orientation = poSideways"},
        {"Pen.Style = psDash", "Pen.Style = psFancy"},
        {"Alignment = taCenter", "Alignment = taJustify"},
        {"Restrictions = []", "Restrictions = [crNoMove, crWarp]"},
    };
    for (const auto& u : unknown) {
        ASSERT_TRUE(text.contains(QLatin1String(u.from))) << u.from;
        text.replace(QLatin1String(u.from), QLatin1String(u.to));
    }

    Diagram e;
    ReadDiagramText(text, e, nullptr);
    EXPECT_EQ(WriteDiagramText(e), text);
    auto* a = static_cast<Block*>(e.FindControl("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Pen.Style, PenStyle::psSolid); // the new block's own style stays
    QStringList kept;
    for (const KeptValue& k : a->KeptValues)
        kept << k.name;
    EXPECT_EQ(kept, (QStringList{"Pen.Style", "TextCells[0].Alignment", "Restrictions"}));
    ASSERT_EQ(e.KeptValues.size(), 1u);
    EXPECT_EQ(e.KeptValues[0].name, "PageSettings.Orientation");

    // Read back from its own output (undo, paste) it is the same again.
    Diagram f;
    ReadDiagramText(WriteDiagramText(e), f, nullptr);
    EXPECT_EQ(WriteDiagramText(f), text);

    // A field the user set afterwards writes its own value.
    a->Pen.Style = PenStyle::psDot;
    e.Page.Orientation = PageOrientation::poLandscape;
    const QString changed = WriteDiagramText(e);
    EXPECT_TRUE(changed.contains("Pen.Style = psDot"));
    EXPECT_TRUE(changed.contains("PageSettings.Orientation = poLandscape"));
    EXPECT_TRUE(changed.contains("Alignment = taJustify"));
}
