// Screen files and the clipboard commands on the current screen.
#include "ProjectTestSupport.h"

#include "diagram/DiagramText.h"

using namespace pw;
using namespace pw::test;

namespace {

// An open project of one screen with a box named "Box" (a name that is part of its class name),
// a button with an event routine and a group of two circles.
struct ScreenProject {
    explicit ScreenProject(ProjectHarness& h) : session(h.NewSession())
    {
        Project& project = p();
        project.SetProjectFileName(h.Path(QStringLiteral("Screens.pnwrt")));
        project.AddScreen();
        AddObject<TDgrBox>(project, ObjectKind::Box, 2, 2)->Name = QStringLiteral("Box");
        button = AddObject<TDgrButton>(project, ObjectKind::Button, 30, 2);
        button->OnUp = QStringLiteral("Press");
        TatDiagram& d = diagram();
        d.Select(AddObject<TDgrCircle>(project, ObjectKind::Circle, 2, 30));
        d.Select(AddObject<TDgrCircle>(project, ObjectKind::Circle, 30, 30));
        group = d.GroupSelection();
        group->Name = QStringLiteral("GroupObj1");
        d.UnselectAll();
    }
    Project& p() { return session->p(); }
    TatDiagram& diagram() { return *p().CurrentScreen()->Diagram; }

    std::unique_ptr<Session> session;
    TDgrButton* button = nullptr;
    GroupBlock* group = nullptr;
};

QStringList AllNames(const Project& p)
{
    QStringList names;
    for (const auto& screen : p.Screens()) {
        names << screen->Name << screen->Diagram->Name;
        for (const DiagramControl* c : screen->Diagram->Controls())
            names << c->Name;
    }
    return names;
}

// No two screens, diagrams or objects bear one name (letter case ignored).
void ExpectNamesUnique(const Project& p)
{
    QStringList names = AllNames(p);
    const qsizetype count = names.size();
    for (QString& n : names)
        n = n.toLower();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), count) << AllNames(p).join(u' ').toStdString();
}

} // namespace

TEST(ScreenFile, ExportWritesOneScreenAndAsksBeforeReplacing)
{
    ProjectHarness h;
    ScreenProject sp(h);
    sp.session->files.answers = {h.Path(QStringLiteral("Main"))};
    ASSERT_TRUE(sp.p().screenFiles().ExportScreenFromDialog());
    const QString file = h.Path(QStringLiteral("Main.scr"));
    const QStringList lines = ReadTextLines(file);
    EXPECT_EQ(lines.filter(QStringLiteral(": TatDiagram")).size(), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("\tScreenCount=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\tActiveScreen=")));
    EXPECT_EQ(lines.last(), QStringLiteral("SCREEN_SECTION_END"));
    EXPECT_FALSE(lines.contains(QStringLiteral("PROJECT_INFO_START")));
    EXPECT_TRUE(ReadFile(file).endsWith("SCREEN_SECTION_END\r\n"));

    const QByteArray before = ReadFile(file);
    sp.button->Name = QStringLiteral("Renamed");
    sp.session->files.answers = {h.Path(QStringLiteral("Main"))};
    h.dialogs.fake.answers = {mrNo};
    EXPECT_FALSE(sp.p().screenFiles().ExportScreenFromDialog());
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown.first().instruction,
              QStringLiteral("Screen with name \"Main.scr\" already exist. Do you want to override it?"));
    EXPECT_EQ(ReadFile(file), before);
}

TEST(ScreenFile, ExportedAndImportedTwiceGivesUniqueNames)
{
    ProjectHarness h;
    ScreenProject sp(h);
    Project& p = sp.p();
    const QString file = h.Path(QStringLiteral("Main.scr"));
    p.screenFiles().ExportScreenToFile(*p.CurrentScreen(), file);
    p.MarkSaved();

    ASSERT_TRUE(p.screenFiles().ImportScreen(file));
    ASSERT_TRUE(p.screenFiles().ImportScreen(file));
    ASSERT_EQ(p.Screens().size(), 3u);
    EXPECT_EQ(p.Screens()[1]->Name, QStringLiteral("Screen1_"));
    EXPECT_EQ(p.Screens()[2]->Name, QStringLiteral("Screen1__"));
    EXPECT_EQ(p.CurrentScreen(), p.Screens()[2].get());
    EXPECT_TRUE(p.IsModified());

    // Only the object names changed: classes, events and groups are intact.
    for (size_t i : {1u, 2u}) {
        const TatDiagram& d = *p.Screens()[i]->Diagram;
        const QString prefix = d.Name + u'_';
        const DiagramControl* box = d.FindControl(prefix + QStringLiteral("Box"));
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(box->ClassName(), QStringLiteral("TDgrBox"));
        const auto* button = dynamic_cast<const TDgrButton*>(d.FindControl(prefix + QStringLiteral("Button1")));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->OnUp, QStringLiteral("Press"));
        const auto* group = dynamic_cast<const GroupBlock*>(d.FindControl(prefix + QStringLiteral("GroupObj1")));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Members().size(), 2u);
    }
    EXPECT_NE(p.Screens()[1]->Diagram->Name, p.Screens()[2]->Diagram->Name);

    ExpectNamesUnique(p);

    int starts = 0;
    for (const auto& screen : p.Screens())
        starts += screen->StartScreen ? 1 : 0;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(p.HandlerNames(), QStringList({QStringLiteral("Press")}));
}

TEST(ScreenFile, BrokenScreenFileLeavesTheProjectAsItWas)
{
    ProjectHarness h;
    ScreenProject sp(h);
    Project& p = sp.p();
    const QString good = h.Path(QStringLiteral("Main.scr"));
    p.screenFiles().ExportScreenToFile(*p.CurrentScreen(), good);
    QStringList lines = ReadTextLines(good);

    const QString unknownClass = h.Path(QStringLiteral("Class.scr"));
    WriteTextLines(unknownClass,
                   QStringList(lines).replaceInStrings(QStringLiteral(": TDgrBox"), QStringLiteral(": TDgrNone")));
    const QString badColour = h.Path(QStringLiteral("Colour.scr"));
    WriteTextLines(badColour, QStringList(lines).replaceInStrings(QStringLiteral("ScreenColor=clSilver"),
                                                                  QStringLiteral("ScreenColor=notacolour")));
    const QString noSection = h.Path(QStringLiteral("Section.scr"));
    WriteTextLines(noSection, lines.mid(0, lines.indexOf(QStringLiteral("SCREEN_SECTION"))));

    const QString badText = h.Path(QStringLiteral("Text.scr"));
    QStringList damaged = lines;
    damaged[1] += QStringLiteral(" ~");
    WriteTextLines(badText, damaged);

    for (const QString& file : {unknownClass, badColour, noSection, badText}) {
        SCOPED_TRACE(file.toStdString());
        h.dialogs.fake.clear();
        sp.session->files.answers = {file};
        EXPECT_FALSE(p.screenFiles().ImportScreenFromDialog());
        EXPECT_EQ(h.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(p.Screens().size(), 1u);
        EXPECT_EQ(p.CurrentScreen(), p.Screens()[0].get());
    }
    // A component-text error names the file it was found in.
    EXPECT_EQ(h.dialogs.fake.shown.first().instruction,
              QDir::toNativeSeparators(badText) + QStringLiteral(": Line 2: Invalid character '~'"));
    // No project open or no file: nothing.
    EXPECT_FALSE(p.screenFiles().ImportScreen(h.Path(QStringLiteral("Missing.scr"))));
}

// An imported screen's names follow the rule of every name: a screen name in use gets "_" until
// it is free (the name of an object counts as in use), and a name the code could not declare (a
// reserved word, an over-long name) is changed to a free one and said in one message.
TEST(ScreenFile, ImportedNamesThatCannotStayAreChanged)
{
    // The message's first lines are those of every list of renames (its words are tested with the
    // project import's).
    const QString header = ImportRenamesMessage({}, QStringLiteral("the imported screen")) + u'\n';
    const QString longName(300, u'L');
    const struct {
        QString stored;
        QString imported;
        QString message; // empty: none
    } cases[] = {
        {"dim", "Screen2", header + "Screen \"dim\" is now \"Screen2\"."},
        {"BUTTON1", "BUTTON1_", {}},
        {longName, "Screen2", header + "Screen \"" + QString(45, u'L') + "...\" is now \"Screen2\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.left(20).toStdString());
        ProjectHarness h;
        ScreenProject sp(h);
        Project& p = sp.p();
        const QString file = h.Path(QStringLiteral("Main.scr"));
        p.screenFiles().ExportScreenToFile(*p.CurrentScreen(), file);
        WriteTextLines(file, ReadTextLines(file).replaceInStrings(QStringLiteral("\tScreenName=Screen1"),
                                                                  QStringLiteral("\tScreenName=") + c.stored));
        ASSERT_TRUE(p.screenFiles().ImportScreen(file));
        ASSERT_EQ(p.Screens().size(), 2u);
        EXPECT_EQ(p.Screens()[1]->Name, c.imported);
        EXPECT_EQ(ShownInstructions(h.dialogs.fake), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        ExpectNamesUnique(p);
    }
}

// Pasted text may come from anywhere: an object named after a reserved word, over-long or taken
// is pasted under a free name, as a copy beside its original always is.
TEST(Clipboard, PastedNamesThatCannotStayAreChanged)
{
    for (const QString& stored : {QStringLiteral("dim"), QStringLiteral("SCREEN1"), QString(256, u'B')}) {
        SCOPED_TRACE(stored.left(20).toStdString());
        ProjectHarness h;
        ScreenProject sp(h);
        Project& p = sp.p();
        TatDiagram& d = sp.diagram();
        d.Select(sp.button);
        p.clipboardCommands().CopySelection();
        const QString text = sp.session->clipboard.DiagramText();
        ASSERT_TRUE(text.contains(QStringLiteral("object Button1: TDgrButton")));
        sp.session->clipboard.SetDiagramText(
            QString(text).replace(QStringLiteral("object Button1:"), QStringLiteral("object ") + stored + u':'));
        p.clipboardCommands().PasteClipboard();
        ASSERT_EQ(d.SelectedCount(), 1);
        EXPECT_EQ(d.Selection().front()->Name, QStringLiteral("Button2"));
        EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
    }
}

TEST(Clipboard, CopyPasteKeepsNamesUniqueAndRespectsHiddenLayers)
{
    ProjectHarness h;
    ScreenProject sp(h);
    Project& p = sp.p();
    TatDiagram& d = sp.diagram();
    d.Select(sp.button);
    p.clipboardCommands().CopySelection();
    ASSERT_FALSE(sp.session->clipboard.DiagramText().isEmpty());
    p.MarkSaved();
    p.clipboardCommands().PasteClipboard();
    ASSERT_EQ(d.SelectedCount(), 1);
    const auto* pasted = dynamic_cast<const TDgrButton*>(d.Selection().front());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Name, QStringLiteral("Button2"));
    EXPECT_EQ(pasted->OnUp, QStringLiteral("Press"));
    EXPECT_TRUE(p.IsModified());

    // A hidden current layer: copy leaves the clipboard alone, paste says why and does nothing.
    d.Layers[0].Visible = false;
    sp.session->clipboard.SetDiagramText(QStringLiteral("before"));
    p.clipboardCommands().CopySelection();
    EXPECT_EQ(sp.session->clipboard.DiagramText(), QStringLiteral("before"));
    const int controls = d.ControlCount();
    p.clipboardCommands().PasteClipboard();
    EXPECT_EQ(d.ControlCount(), controls);
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown.first().instruction,
              QStringLiteral("You can not paste object to layer if it is not visible. Make a layer visible first then "
                             "paste an object."));
}

TEST(Clipboard, CutTakesTheSelectionAway)
{
    ProjectHarness h;
    ScreenProject sp(h);
    TatDiagram& d = sp.diagram();
    d.Select(sp.group);
    sp.p().clipboardCommands().CutSelection();
    EXPECT_EQ(d.ControlCount(), 2); // the box and the button stay
    EXPECT_TRUE(sp.p().IsModified());
    EXPECT_TRUE(sp.session->clipboard.DiagramText().contains(QStringLiteral("GroupObj1")));
}

TEST(Clipboard, DeleteSelectedDeletesExactlyWhatItListed)
{
    ProjectHarness h;
    ScreenProject sp(h);
    Project& p = sp.p();
    TatDiagram& d = sp.diagram();
    d.AddLayer(QStringLiteral("Locked"));
    d.Layers[1].Editable = false;
    DiagramControl* box = d.FindControl(QStringLiteral("Box"));
    sp.button->Layer = 1;

    // One object on a locked layer: no question, nothing deleted.
    d.Select(sp.button);
    p.clipboardCommands().DeleteSelection();
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
    EXPECT_EQ(d.ControlCount(), 5);

    // One object: Cancel deletes nothing, Yes deletes it.
    d.UnselectAll();
    d.Select(box);
    h.dialogs.fake.answers = {mrCancel};
    p.clipboardCommands().DeleteSelection();
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown.first().instruction, QStringLiteral("Delete Box ?"));
    EXPECT_EQ(h.dialogs.fake.shown.first().detail,
              QStringLiteral("If you choose \"Yes\" selected object will be deleted"));
    EXPECT_EQ(d.ControlCount(), 5);

    // Several: the locked button is not listed and stays; the group goes with its members.
    h.dialogs.fake.clear();
    d.UnselectAll();
    d.Select(box);
    d.Select(sp.button);
    d.Select(sp.group);
    h.dialogs.fake.answers = {mrYes};
    p.clipboardCommands().DeleteSelection();
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    const auto& asked = h.dialogs.fake.shown.first();
    EXPECT_EQ(asked.instruction, QStringLiteral("Delete  \"Box\", \"GroupObj1\" ?"));
    EXPECT_EQ(asked.content, QStringLiteral("Are you sure you want to delete \"Box\", \"GroupObj1\"  ?"));
    EXPECT_EQ(asked.detail, QStringLiteral("If you choose \"Yes\" all of the selected objects will be deleted."));
    ASSERT_EQ(d.ControlCount(), 1);
    EXPECT_EQ(d.Control(0), sp.button);
}
