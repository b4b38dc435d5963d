// The project's name index against the rule it stands in for: every free name and every "is it
// taken" the index answers is what GenerateUniqueName and IsNameUsed over all screens answer,
// after objects and screens come and go, renames in place, undo and redo, paste and open; and the
// settling of names read from outside by the same rule.
#include "ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace pw;
using namespace pw::test;

namespace {

const QStringList kBases = {QStringLiteral("TMyScreen"), QStringLiteral("TatDiagram"), QStringLiteral("TDgrButton"),
                            QStringLiteral("TDgrLabel"), QStringLiteral("GroupObj"),   QStringLiteral("TDgrCheckBox")};

// The index answers as the rule over the whole project does; returns the free names (as the
// rule gives them) for a closer look.
QStringList ExpectIndexAgrees(Project& p, const char* where)
{
    QStringList free;
    for (const QString& base : kBases) {
        const QString expected = GenerateUniqueName(base, p.Screens());
        EXPECT_EQ(p.UniqueName(base), expected) << where << ": " << base.toStdString();
        free << expected;
    }
    const QSet<QString> used = CollectUsedNames(p.Screens());
    for (const QString& name : used)
        EXPECT_TRUE(p.IsNameUsed(name.toUpper())) << where << ": " << name.toStdString();
    for (const QString& name : free)
        EXPECT_FALSE(p.IsNameUsed(name)) << where << ": " << name.toStdString();
    return free;
}

DiagramControl* Place(Project& p, ObjectKind kind)
{
    return AddObject<DiagramControl>(p, kind, 4, 4);
}

QStringList ControlNames(const TatDiagram& d)
{
    QStringList names;
    for (const DiagramControl* c : d.Controls())
        names << c->Name;
    return names;
}

// A project of one screen in a folder of its own.
struct OneScreenProject {
    explicit OneScreenProject(const QString& fileName)
    {
        p.SetProjectFileName(h.Path(fileName));
        p.AddScreen();
    }
    ~OneScreenProject() { p.MarkSaved(); }
    ProjectHarness h;
    std::unique_ptr<Session> session = h.NewSession();
    Project& p = session->p();
};

TEST(NameIndex, FreeNamesFollowObjectsScreensAndRenames)
{
    OneScreenProject one(QStringLiteral("Names.pnwrt"));
    Project& p = one.p;
    ExpectIndexAgrees(p, "one empty screen");

    for (int i = 0; i < 5; ++i)
        Place(p, ObjectKind::Button);
    Place(p, ObjectKind::Label);
    EXPECT_EQ(ExpectIndexAgrees(p, "placed").mid(2, 2), (QStringList{"Button6", "Label2"}));

    // A gap below the highest number is found again, whatever the letter case of the names.
    TatDiagram& d = *p.CurrentScreen()->Diagram;
    d.RemoveControl(d.FindControl(QStringLiteral("Button2")));
    EXPECT_EQ(ExpectIndexAgrees(p, "deleted").at(2), QStringLiteral("Button2"));
    d.FindControl(QStringLiteral("Button4"))->Name = QStringLiteral("BUTTON2");
    d.NamesChanged();
    EXPECT_EQ(ExpectIndexAgrees(p, "renamed into the gap").at(2), QStringLiteral("Button4"));

    // Names that only look like free names: other digits, leading zeros, other words.
    for (const char* name : {"Button04", "Button", "Button4x", "xButton4", "Screen2", "label2", "Diagram2"}) {
        Place(p, ObjectKind::Box)->Name = QLatin1String(name);
        d.NamesChanged();
        ExpectIndexAgrees(p, name);
    }

    // Screens join and leave; a screen renamed in place (as the inspector does).
    p.AddScreen();
    p.AddScreen();
    ExpectIndexAgrees(p, "screens added");
    p.Screens()[1]->Name = QStringLiteral("Screen7");
    p.Screens()[1]->Diagram->NamesChanged();
    ExpectIndexAgrees(p, "screen renamed");
    p.SelectScreen(p.Screens()[0].get());
    p.RemoveScreen(p.Screens()[1].get());
    ExpectIndexAgrees(p, "screen removed");
}

// Many placements and deletions in a seeded random order: the cursor of each word must never
// skip a free number nor offer a taken one.
TEST(NameIndex, AgreesWithTheRuleOverARandomRunOfPlacementsAndDeletions)
{
    OneScreenProject one(QStringLiteral("Random.pnwrt"));
    Project& p = one.p;
    p.AddScreen();
    std::mt19937 random(21);
    const ObjectKind kinds[] = {ObjectKind::Button, ObjectKind::Label, ObjectKind::CheckBox};
    for (int step = 0; step < 300; ++step) {
        p.SelectScreen(p.Screens()[random() % 2].get());
        TatDiagram& d = *p.CurrentScreen()->Diagram;
        if (d.ControlCount() > 0 && random() % 3 == 0)
            d.RemoveControl(d.Control(int(random() % unsigned(d.ControlCount()))));
        else
            Place(p, kinds[random() % 3]);
        if (step % 10 == 0)
            ExpectIndexAgrees(p, "random run");
        const QString expected = GenerateUniqueName(QStringLiteral("TDgrButton"), p.Screens());
        ASSERT_EQ(p.UniqueName(QStringLiteral("TDgrButton")), expected) << "step " << step;
    }
}

// A free name is none that the generated program would declare twice with a name borne: an
// object "Button3_Caption" keeps "Button3" from a new button, "Screen2ScreenID" keeps "Screen2"
// from a new screen; once that object is gone the name is free again. The names themselves are not
// taken.
TEST(NameIndex, AFreeNameMakesNoNameThatMeetsOneBorne)
{
    OneScreenProject one(QStringLiteral("Derived.pnwrt"));
    Project& p = one.p;
    Place(p, ObjectKind::Button);
    Place(p, ObjectKind::Button);
    TatDiagram& d = *p.CurrentScreen()->Diagram;
    DiagramControl* caption = Place(p, ObjectKind::Label);
    caption->Name = QStringLiteral("Button3_Caption");
    Place(p, ObjectKind::Box)->Name = QStringLiteral("SCREEN2SCREENID");
    d.NamesChanged();
    EXPECT_EQ(ExpectIndexAgrees(p, "derived names borne").mid(0, 3), (QStringList{"Screen3", "Diagram2", "Button4"}));
    EXPECT_FALSE(p.IsNameUsed(QStringLiteral("Button3")));

    d.RemoveControl(caption);
    EXPECT_EQ(ExpectIndexAgrees(p, "caption gone").at(2), QStringLiteral("Button3"));
}

TEST(NameIndex, UndoRedoPasteAndOpenKeepTheIndexTrue)
{
    OneScreenProject one(QStringLiteral("Undo.pnwrt"));
    Project& p = one.p;
    const QString path = p.ProjectFileName();
    TatDiagram& d = *p.CurrentScreen()->Diagram;
    d.SetUndoBaseline();
    Place(p, ObjectKind::Button);
    Place(p, ObjectKind::Button);
    d.PushUndoStack(QStringLiteral("Insert"));
    d.FindControl(QStringLiteral("Button1"))->Name = QStringLiteral("Start");
    d.NamesChanged();
    d.PushUndoStack(QStringLiteral("Obj name"));
    EXPECT_EQ(ExpectIndexAgrees(p, "renamed").at(2), QStringLiteral("Button1"));

    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(ExpectIndexAgrees(p, "rename undone").at(2), QStringLiteral("Button3"));
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(ExpectIndexAgrees(p, "insert undone").at(2), QStringLiteral("Button1"));
    ASSERT_TRUE(d.Redo());
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(ExpectIndexAgrees(p, "redone").at(2), QStringLiteral("Button1"));

    // Pasted copies take the next free names in their order; a name not taken stays.
    d.SelectAll();
    p.clipboardCommands().CopySelection();
    d.FindControl(QStringLiteral("Start"))->Name = QStringLiteral("Go");
    d.NamesChanged();
    p.clipboardCommands().PasteClipboard();
    EXPECT_EQ(ControlNames(d), (QStringList{"Go", "Button2", "Start", "Button1"}));
    ExpectIndexAgrees(p, "pasted");
    p.clipboardCommands().PasteClipboard();
    EXPECT_EQ(ControlNames(d), (QStringList{"Go", "Button2", "Start", "Button1", "Button3", "Button4"}));
    ExpectIndexAgrees(p, "pasted again");

    // A control about to be placed (a library object) is named before it joins.
    auto placed = CreateDisplayObject(ObjectKind::Button, *p.displayContext());
    placed->Name = QStringLiteral("Go");
    p.MakePastedNamesUnique({placed.get()});
    EXPECT_EQ(placed->Name, QStringLiteral("Button5"));
    ExpectIndexAgrees(p, "named before placing");

    p.files().SaveProject(path, false, false);
    auto other = one.h.NewSession();
    ASSERT_TRUE(other->p().files().OpenProject(path));
    ExpectIndexAgrees(other->p(), "opened");
    EXPECT_EQ(other->p().UniqueName(QStringLiteral("TDgrButton")), QStringLiteral("Button5"));
}

// Adding a screen recolours only what needs it: screens whose colours and objects did not change
// since they were last coloured are left alone, others (an object that joined, a background set
// by hand) are coloured again.
TEST(NameIndex, AddingAScreenRecoloursOnlyScreensThatChanged)
{
    OneScreenProject one(QStringLiteral("Colours.pnwrt"));
    Project& p = one.p;
    auto* box = AddObject<TDgrBox>(p, ObjectKind::Box, 2, 2);
    p.AddScreen();
    const DisplayColors colors = DrawColors(p.displayContext()->ControllerName);
    EXPECT_EQ(box->Color, colors.Draw);

    // Painted over by hand: a screen that did not change keeps it, which shows that it was not
    // recoloured; a screen that an object joined is, and so is a screen told that it changed.
    box->Color = 0x123456;
    p.AddScreen();
    EXPECT_EQ(box->Color, 0x123456);
    auto* joined = AddObject<TDgrBox>(p, ObjectKind::Box, 2, 2);
    joined->Color = 0x123456;
    p.AddScreen();
    EXPECT_EQ(joined->Color, colors.Draw);
    EXPECT_EQ(box->Color, 0x123456);
    p.Screens()[0]->Diagram->NamesChanged();
    p.AddScreen();
    EXPECT_EQ(box->Color, colors.Draw);

    // A background set by hand goes back to the clear colour, as before.
    p.Screens()[0]->Diagram->Color = 0x654321;
    p.AddScreen();
    EXPECT_EQ(p.Screens()[0]->Diagram->Color, colors.Clear);
}

} // namespace

// Names read from outside: the first declarable bearer keeps a name; the others get free names
// that no kept name is, also a kept name that comes later ("Screen1" after "int").
TEST(NameSettling, KeptNamesComeFirstAndNewNamesAvoidThem)
{
    std::vector<NameClaim> claims = {
        {QStringLiteral("int"), QStringLiteral("TMyScreen"), kMaxScreenNameLength},
        {QStringLiteral("Screen1"), QStringLiteral("TMyScreen"), kMaxScreenNameLength},
        {QStringLiteral("SCREEN1"), QStringLiteral("TDgrButton")},
        {QStringLiteral("Button1"), QStringLiteral("TDgrButton")},
        {QString(41, u'x'), QStringLiteral("TMyScreen"), kMaxScreenNameLength},
        {QString(41, u'x'), QStringLiteral("TDgrLabel")},
        {QString(), QStringLiteral("GroupObj")},
    };
    NameIndex names;
    names.Add(QStringLiteral("diagram1"));
    names.Add(QStringLiteral("screen2"));
    SettleNames(claims, names, LanguageC, _arPIC);
    QStringList settled;
    for (const NameClaim& c : claims)
        settled << c.name + (c.renamed ? QStringLiteral(" renamed") : QString());
    EXPECT_EQ(settled, (QStringList{"Screen3 renamed", "Screen1", "Button2 renamed", "Button1", "Screen4 renamed",
                                    QString(41, u'x'), "GroupObj1 renamed"}));
    for (const char* name : {"screen3", "button2", "screen4", "groupobj1"})
        EXPECT_TRUE(names.Contains(QLatin1String(name))) << name;
}

// "far" cannot stay where C writes its constants in the far forms (AVR), and stays elsewhere.
TEST(NameSettling, ANameIsSettledForTheCompilersArchitecture)
{
    for (const TArchitecture architecture : {_arAVR, _arPIC}) {
        std::vector<NameClaim> claims = {{QStringLiteral("far"), QStringLiteral("TDgrBox")},
                                         {QStringLiteral("small"), QStringLiteral("TDgrBox")}};
        NameIndex names;
        SettleNames(claims, names, LanguageC, architecture);
        EXPECT_EQ(claims[0].name, architecture == _arAVR ? QStringLiteral("Box1") : QStringLiteral("far"));
        EXPECT_EQ(claims[0].renamed, architecture == _arAVR);
        EXPECT_EQ(claims[1].name, QStringLiteral("small"));
    }
}

// A new name makes no name that the generated program declares twice: not "ButtonRound1" beside
// "ButtonRound1_Caption" (its caption array), nor "Screen1" beside "Screen1ScreenID" (its
// identifier constant).
TEST(NameSettling, ANewNameMakesNoClashInTheGeneratedProgram)
{
    std::vector<NameClaim> claims = {
        {QStringLiteral("int"), QStringLiteral("TMyScreen"), kMaxScreenNameLength},
        {QStringLiteral("Screen1ScreenID"), QStringLiteral("TDgrLabel")},
        {QStringLiteral("Glcd_Box"), QStringLiteral("TDgrButtonRound")},
        {QStringLiteral("ButtonRound1_CAPTION"), QStringLiteral("TDgrLabel")},
    };
    NameIndex names;
    SettleNames(claims, names, LanguageC, _arAVR);
    QStringList settled;
    for (const NameClaim& c : claims)
        settled << c.name + (c.renamed ? QStringLiteral(" renamed") : QString());
    EXPECT_EQ(settled,
              (QStringList{"Screen2 renamed", "Screen1ScreenID", "ButtonRound2 renamed", "ButtonRound1_CAPTION"}));
}

// The renames' message stays within the screen: long names are cut, and past twenty the rest
// are counted.
TEST(NameSettling, TheMessageIsBounded)
{
    std::vector<ImportRename> renames;
    renames.push_back({QString(300, u'a'), QStringLiteral("Screen1"), {}});
    for (int i = 0; i < 24; ++i)
        renames.push_back({QStringLiteral("int"), QStringLiteral("Box%1").arg(i + 1), QStringLiteral("Screen1")});
    const QStringList lines = ImportRenamesMessage(renames, QStringLiteral("the screen file")).split(u'\n');
    ASSERT_EQ(lines.size(), 2 + 20 + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("These names of the screen file were changed")));
    EXPECT_EQ(lines[2], QStringLiteral("Screen \"") + QString(45, u'a') + QStringLiteral("...\" is now \"Screen1\"."));
    EXPECT_EQ(lines[21], QStringLiteral("Object \"int\" on screen \"Screen1\" is now \"Box19\"."));
    EXPECT_EQ(lines[22], QStringLiteral("... and 5 more."));

    renames.resize(21); // one more than twenty is listed, not counted
    EXPECT_EQ(ImportRenamesMessage(renames).split(u'\n').size(), 2 + 21);
}
