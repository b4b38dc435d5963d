// The event rows of the object inspector with the routines kept in the user code: a new name
// writes a skeleton, a changed name renames the routine, a name the project lists only names it,
// a routine that another event still names is never renamed away, and reserved words are refused.
#include "designer/InspectorModel.h"
#include "designer/UserCodeEventRoutines.h"
#include "model/Constants.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "platform/FakeDialogs.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Each test builds one of these per language: one screen and an inspector model whose event rows
// write through the routines into the project's user code. Members are built in declaration order,
// so the project is registered with the controller before the inspector host, routines and model
// exist, and the constructor body runs after all of them.
struct Routines {
    explicit Routines(int language)
    {
        TargetConfig t = controller.target();
        t.Language = quint8(language);
        controller.SetTarget(t);
        project.AddScreen();
        project.RefreshDisplayContext();
        model.SetScreenFonts({QStringLiteral("Tahoma")});
        // Counts every edit the routines make to the user code, so a test can check that one
        // double click is exactly one edit.
        routines.UserCodeEdited = [this] { ++edits; };
    }
    // The name is set directly rather than generated, so tests can give two objects chosen names.
    // The diagram takes the object, and the raw pointer returned is how the tests reach it later.
    DiagramControl* Add(ObjectKind kind, const QString& name)
    {
        auto object = CreateDisplayObject(kind, *project.displayContext());
        object->Name = name;
        return project.CurrentScreen()->Diagram->AddControl(std::move(object));
    }
    // Clearing the selection first makes this object the only one selected. Filling the inspector
    // loads its event rows, which later row commits and double clicks act on.
    void Select(DiagramControl* c)
    {
        project.CurrentScreen()->Diagram->UnselectAll();
        project.CurrentScreen()->Diagram->Select(c);
        model.FillObjectInspector(c);
    }
    const QStringList& code() const { return project.SrcEditor().Lines; }

    ScopedFakeDialogs dialogs;
    ProgramSettings settings;
    SettingsController controller{settings};
    Project project{controller.settings()};
    // The comma expression runs SetProject during member initialisation and stores true, so the
    // registration happens before the members below it are built.
    const bool attached_ = (controller.SetProject(&project), true);
    InspectorHost host;
    UserCodeEventRoutines routines{project};
    ObjectInspectorModel model{project, host, routines};
    int edits = 0;
};

const QString kOnClick = QStringLiteral("OnClick");

TEST(EventRoutines, DoubleClickWritesTheSkeletonAndATypedNameRenamesIt)
{
    Routines r(LanguageC);
    DiagramControl* button = r.Add(ObjectKind::Button, QStringLiteral("Button1"));
    r.project.EditUserCode(QStringList{"// Event Handlers"});
    r.Select(button);
    // An empty OnClick row on Button1 gets the object name plus the event name, "Button1OnClick".
    // Its skeleton follows a blank line after the existing text, and the name joins the project's
    // handler list.
    r.model.RowDoubleClicked(kOnClick);
    EXPECT_EQ(r.code(), (QStringList{"// Event Handlers", "", "void Button1OnClick() {", "", "}"}));
    EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("Button1OnClick"));
    EXPECT_EQ(r.project.HandlerNames(), QStringList{"Button1OnClick"});
    // The new name is offered as a choice in the object's other event rows.
    EXPECT_EQ(r.model.Row(QStringLiteral("OnUp"))->Items, QStringList{"Button1OnClick"});
    EXPECT_EQ(r.routines.RoutineBodyLine(QStringLiteral("Button1OnClick")), 3);
    EXPECT_EQ(r.edits, 1);
    EXPECT_TRUE(r.project.SrcEditor().Modified);

    // The user writes a body; a new name renames the header and keeps the body.
    QStringList counted = r.code();
    // Index 3 is the empty line inside the braces of the skeleton.
    counted[3] = QStringLiteral("  Count++;");
    r.project.EditUserCode(counted);
    r.model.CommitRow(kOnClick, QStringLiteral("StartClick"));
    EXPECT_EQ(r.code(), (QStringList{"// Event Handlers", "", "void StartClick() {", "  Count++;", "}"}));
    EXPECT_EQ(r.project.HandlerNames(), QStringList{"StartClick"});
    EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("StartClick"));
    // The rename is recorded as one undo step named after the row.
    EXPECT_EQ(r.project.CurrentScreen()->Diagram->UndoActionName(), kOnClick);

    // A name the project lists already adds nothing.
    DiagramControl* box = r.Add(ObjectKind::Box, QStringLiteral("Box1"));
    r.Select(box);
    // "StartClick" is already listed, so only the Box's OnPress changes and no skeleton is added:
    // the code stays at 5 lines.
    r.model.CommitRow(QStringLiteral("OnPress"), QStringLiteral("StartClick"));
    EXPECT_EQ(r.code().size(), 5);
    EXPECT_EQ(AsDisplayObject(box)->OnPress, QStringLiteral("StartClick"));

    // Clearing a row leaves the routine and its name.
    r.model.CommitRow(QStringLiteral("OnPress"), QString());
    EXPECT_EQ(AsDisplayObject(box)->OnPress, QString());
    EXPECT_EQ(r.project.HandlerNames(), QStringList{"StartClick"});
    EXPECT_EQ(r.code().size(), 5);
}

TEST(EventRoutines, ARoutineAnotherObjectNamesIsNotRenamedAway)
{
    Routines r(LanguageC);
    DiagramControl* one = r.Add(ObjectKind::Button, QStringLiteral("Button1"));
    DiagramControl* two = r.Add(ObjectKind::Button, QStringLiteral("Button2"));
    AsDisplayObject(one)->OnClick = QStringLiteral("Shared");
    AsDisplayObject(two)->OnClick = QStringLiteral("Shared");
    // Both buttons name one listed routine, set directly so that no skeleton is written for it.
    r.project.SetHandlerNames({"Shared"});
    r.project.EditUserCode(QStringList{"void Shared() { Count++; }"});
    r.Select(one);
    // Button2 still names "Shared", so the commit writes a fresh "Own" skeleton instead of
    // renaming. The expected handler lists here and below are in alphabetical order.
    r.model.CommitRow(kOnClick, QStringLiteral("Own"));
    EXPECT_EQ(r.code(), (QStringList{"void Shared() { Count++; }", "", "void Own() {", "", "}"}));
    EXPECT_EQ(r.project.HandlerNames(), (QStringList{"Own", "Shared"}));
    EXPECT_EQ(AsDisplayObject(one)->OnClick, QStringLiteral("Own"));
    EXPECT_EQ(AsDisplayObject(two)->OnClick, QStringLiteral("Shared"));

    // Button2 alone names it now: renaming through it renames the one-line routine, body kept.
    r.Select(two);
    // Only Button2 names "Shared" now, so the header is renamed in place even with the whole
    // routine on one line.
    r.model.CommitRow(kOnClick, QStringLiteral("Counted"));
    EXPECT_EQ(r.code()[0], QStringLiteral("void Counted() { Count++; }"));
    EXPECT_EQ(r.project.HandlerNames(), (QStringList{"Counted", "Own"}));
}

TEST(EventRoutines, AMissingOldRoutineGetsANewSkeleton)
{
    // Pascal, the routine removed by hand: the new name gets a skeleton before "end.".
    Routines r(LanguagePascal);
    DiagramControl* button = r.Add(ObjectKind::Button, QStringLiteral("Button1"));
    // The object names "Gone" and the project lists it, but the code has no such routine to
    // rename.
    AsDisplayObject(button)->OnUp = QStringLiteral("Gone");
    r.project.SetHandlerNames({"Gone"});
    r.project.EditUserCode(QStringList{"implementation", "// Event Handlers", "end."});
    r.Select(button);
    r.model.CommitRow(QStringLiteral("OnUp"), QStringLiteral("Back"));
    EXPECT_EQ(r.code(), (QStringList{"implementation", "// Event Handlers", "procedure Back();", "begin", "", "end;",
                                     "", "end.", ""}));
    EXPECT_EQ(r.project.HandlerNames(), (QStringList{"Back", "Gone"}));
    EXPECT_EQ(r.routines.RoutineBodyLine(QStringLiteral("Back")), 3);
}

TEST(EventRoutines, ADoubleClickGoesIntoTheRoutineWhateverItsLayoutAndAddsNoSecond)
{
    // Read as 0-based indices, the expected body line is the line after "{" in C (index 4, then 1)
    // and the "begin" line in Pascal (index 4).
    const struct {
        int language;
        QStringList code;
        int body; // the line the editor goes to
    } cases[] = {
        {LanguageC, {"// Event Handlers", "void", "Button1OnClick (void)", "{", "  Count++;", "}"}, 4},
        {LanguageC, {"__attribute__((used)) void Helper(void) { } void Button1OnClick(void) {", "  Count++;", "}"}, 1},
        {LanguagePascal,
         {"implementation", "// Event Handlers", "procedure", "  Button1OnClick();", "  begin", "    Count := 1;",
          "  end;", "end."},
         4},
    };
    for (const auto& c : cases) {
        // The routine the object names, and one typed in by hand that no object names yet.
        for (const bool named : {true, false}) {
            Routines r(c.language);
            DiagramControl* button = r.Add(ObjectKind::Button, QStringLiteral("Button1"));
            if (named) {
                AsDisplayObject(button)->OnClick = QStringLiteral("Button1OnClick");
                r.project.SetHandlerNames({"Button1OnClick"});
            }
            r.project.EditUserCode(c.code);
            r.Select(button);
            r.model.RowDoubleClicked(kOnClick);
            // The code is unchanged in both passes: a routine found under any of these layouts
            // gets no second skeleton. When the object did not name it, it now does and the name
            // is listed.
            EXPECT_EQ(r.code(), c.code) << c.language << " " << named;
            EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("Button1OnClick"));
            EXPECT_EQ(r.project.HandlerNames(), QStringList{"Button1OnClick"});
            EXPECT_EQ(r.routines.RoutineBodyLine(QStringLiteral("Button1OnClick")), c.body) << c.language;
        }
    }
}

TEST(EventRoutines, RefusedNamesLeaveRowObjectAndCodeAlone)
{
    struct Case {
        int language;
        const char* name;
    };
    // The C cases cover a keyword, a leading digit and two other names. "BUTTON1" differs from the
    // object's name Button1 only in letter case. The Pascal and Basic cases include words in mixed
    // and lower case.
    const Case cases[] = {
        {LanguageC, "while"},      {LanguageC, "1st"},      {LanguageC, "screen1"}, {LanguageC, "BUTTON1"},
        {LanguagePascal, "Begin"}, {LanguagePascal, "end"}, {LanguageBasic, "Sub"}, {LanguageBasic, "dim"},
    };
    for (const Case& c : cases) {
        Routines r(c.language);
        DiagramControl* button = r.Add(ObjectKind::Button, QStringLiteral("Button1"));
        AsDisplayObject(button)->OnClick = QStringLiteral("Go");
        r.project.SetHandlerNames({"Go"});
        r.project.EditUserCode(QStringList{"x"});
        r.Select(button);
        r.model.CommitRow(kOnClick, QLatin1String(c.name));
        EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("Go")) << c.name;
        EXPECT_EQ(r.model.RowText(kOnClick), QStringLiteral("Go")) << c.name;
        EXPECT_EQ(r.code(), QStringList{"x"}) << c.name;
        // A refused name is dropped without any dialog, and the row shows the old name again.
        EXPECT_TRUE(r.dialogs.fake.shown.isEmpty()) << c.name;
    }
    // The same word is a fine name in a language that does not reserve it.
    Routines c(LanguageC);
    DiagramControl* button = c.Add(ObjectKind::Button, QStringLiteral("Button1"));
    c.Select(button);
    // "begin" is among the refused words for Pascal, yet C accepts it as a routine name.
    c.model.CommitRow(kOnClick, QStringLiteral("begin"));
    EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("begin"));
}

} // namespace
} // namespace pw
