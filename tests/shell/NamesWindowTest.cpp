// Names that the generated code could not declare, met in the main window: typed into the
// inspectors they are refused without a word (the old name comes back); a project file holding
// them opens with them changed and one warning listing the changes, and generates under the new
// names; a project file renamed by hand to a name that is no identifier generates nothing, says
// why and writes no file.
#include "DemoWindowTest.h"

#include "designer/InspectorPanel.h"
#include "platform/TextFile.h"
#include "shell/CompileCommands.h"
#include "shell/ShellGeneration.h"
#include "shell/WindowActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>

using namespace pw;

namespace {

class NamesWindowTest : public test::DemoWindowTest {
protected:
    PropertyGrid* screenGrid() const { return window->Inspector()->ScreenInspector(); }
    PropertyGrid* objectGrid() const { return window->Inspector()->ObjInspector(); }

    QStringList shown() const
    {
        QStringList texts;
        for (const FakeDialogs::Shown& s : dialogs.fake.shown)
            texts << s.instruction + s.content;
        return texts;
    }

    void GenerateCode() const
    {
        window->windowActions().UpdateActions(); // as at idle time
        QAction* generate = window->windowActions().Action(QStringLiteral("actGenerateCode"));
        ASSERT_TRUE(generate->isEnabled());
        generate->trigger();
        QApplication::processEvents();
    }
};

TEST_F(NamesWindowTest, NamesTypedIntoTheInspectorsThatCannotBeDeclaredAreRefused)
{
    for (const QString& typed : {QStringLiteral("int"), QStringLiteral("Begin"), QStringLiteral("DIM"),
                                 QString(41, u'S'), QStringLiteral("button1")}) {
        SCOPED_TRACE(typed.toStdString());
        TypeInto(screenGrid(), QStringLiteral("Name"), typed);
        EXPECT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("Screen1"));
        EXPECT_EQ(screenGrid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Screen1"));
        EXPECT_EQ(window->Designer()->screenTabs()->tabText(0), QStringLiteral("Screen1"));
    }
    // Forty characters are a screen name still.
    const QString forty = QStringLiteral("Main") + QString(36, u'_');
    TypeInto(screenGrid(), QStringLiteral("Name"), forty);
    EXPECT_EQ(window->project().CurrentScreen()->Name, forty);

    ClickObject(QStringLiteral("Label1"));
    for (const QString& typed : {QStringLiteral("dim"), QStringLiteral("while"), QStringLiteral("main_")}) {
        SCOPED_TRACE(typed.toStdString());
        TypeInto(objectGrid(), QStringLiteral("Name"), typed);
        EXPECT_EQ(objectGrid()->ItemOf(QStringLiteral("Name"))->text(1), typed == u"main_" ? typed : "Label1");
    }
    EXPECT_NE(diagram().FindControl(QStringLiteral("main_")), nullptr);
    EXPECT_EQ(diagram().FindControl(QStringLiteral("dim")), nullptr);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(NamesWindowTest, AProjectWithNamesThatCannotStayOpensRenamedAndGenerates)
{
    const QString path = work.filePath(QStringLiteral("Renamed.pnwrt"));
    QStringList lines = ReadTextLines(project);
    lines.replaceInStrings(QStringLiteral("ScreenName=Screen1"), QStringLiteral("ScreenName=dim"));
    lines.replaceInStrings(QStringLiteral("ActiveScreen=Screen1"), QStringLiteral("ActiveScreen=dim"));
    lines.replaceInStrings(QStringLiteral("object Label1: TDgrLabel"), QStringLiteral("object int: TDgrLabel"));
    lines.replaceInStrings(QStringLiteral("object Box1: TDgrBox"), QStringLiteral("object button1: TDgrBox"));
    WriteTextLines(path, lines);
    ASSERT_TRUE(window->project().files().OpenProject(path));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" was opened with warnings.\n\n"
                                                  "These names of the project were changed, so that every screen and "
                                                  "object bears a valid identifier of its own (letter case ignored) "
                                                  "that is no reserved word of C, Pascal or Basic, and no screen name "
                                                  "is longer than 40 characters:\n\n"
                                                  "Screen \"dim\" is now \"Screen1\".\n"
                                                  "Object \"int\" on screen \"Screen1\" is now \"Label1\".\n"
                                                  "Object \"button1\" on screen \"Screen1\" is now \"Box1\".")});

    // The views show the names the project holds, and the change waits to be saved.
    EXPECT_EQ(window->Designer()->screenTabs()->tabText(0), QStringLiteral("Screen1"));
    EXPECT_EQ(window->Inspector()->ScreensCB()->currentText(), QStringLiteral("Screen1"));
    EXPECT_EQ(screenGrid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Screen1"));
    QStringList components;
    for (int i = 0; i < window->Inspector()->ComponentsCB()->count(); ++i)
        components << window->Inspector()->ComponentsCB()->itemText(i);
    EXPECT_EQ(components, (QStringList{"Button1", "Label1", "Box1"}));
    EXPECT_TRUE(window->project().IsModified());

    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    GenerateCode();
    EXPECT_FALSE(window->generation().GenerationStopped) << shown().join(u'|').toStdString();
    QFile header(work.filePath(QStringLiteral("Renamed_Code/quillC PRO for PIC/Renamed_objects.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString objects = QString::fromLatin1(header.readAll());
    for (const char* declared : {" Screen1;", " Label1;", " Box1;", " Button1;"})
        EXPECT_TRUE(objects.contains(QLatin1String(declared))) << declared;
    for (const char* gone : {" dim;", " int;", " button1;"})
        EXPECT_FALSE(objects.contains(QLatin1String(gone))) << gone;
}

TEST_F(NamesWindowTest, AProjectFileNamedOtherThanAnIdentifierGeneratesNothing)
{
    const QString path = work.filePath(QStringLiteral("my proj'\u00fc.pnwrt"));
    ASSERT_TRUE(QFile::copy(project, path));
    ASSERT_TRUE(window->project().files().OpenProject(path));
    dialogs.fake.clear();
    GenerateCode();
    EXPECT_TRUE(window->generation().GenerationStopped);
    EXPECT_EQ(shown().last(), QStringLiteral("No code was generated: the generated files and units are named after "
                                             "the project, and the project name \"my proj'\u00fc\" is not an "
                                             "identifier. Save the project under a name of letters, digits and \"_\" "
                                             "(Project > Save Project As)."));
    for (const QString& text : shown())
        EXPECT_FALSE(text.contains(QStringLiteral("successfully"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("my proj'\u00fc_Code"))));
}

} // namespace
