// Export Project: the destination checks, the copy of the project's files and code folder, the
// pictures gathered from outside into the exported images folder with their references made
// relative, clashing picture names, and the save of unsaved changes first (no export when that save
// is cancelled).
#include "ProjectTestSupport.h"

#include "model/files/Bitmaps.h"
#include "model/files/ProjectExport.h"
#include "platform/FakeDialogs.h"
#include "model/ProjectEdit.h"

#include <QDir>
#include <QFile>

using namespace pw;
using namespace pw::test;

namespace {

QByteArray Bmp(int width)
{
    BmpSpec spec;
    spec.width = width;
    spec.lit = [](int x, int y) { return x == y; };
    return BuildBmp(spec);
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The values of the PicturePath lines of a project file, in file order.
QStringList PicturePaths(const QString& projectFile)
{
    QStringList paths;
    for (const QString& line : ReadTextLines(projectFile))
        if (line.trimmed().startsWith(QLatin1String("PicturePath = ")))
            paths << line.trimmed().mid(14);
    return paths;
}

// A project "Proj/Demo.pnwrt" in a folder of its own, beside an "Out" folder and outside pictures.
class ProjectExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = harness.NewSession();
        folder = harness.Path(QStringLiteral("Proj"));
        out = harness.Path(QStringLiteral("Out"));
        QDir().mkpath(folder);
        QDir().mkpath(out);
        file = folder + QStringLiteral("/Demo.pnwrt");
        Project& p = session->p();
        p.SetProjectFileName(file);
        p.AddScreen();
        AddObject<TDgrButton>(p, ObjectKind::Button, 2, 2);
    }
    // An image object whose picture is the file (written first when bytes are given).
    TDgrImage* AddImage(const QString& picture, const QByteArray& bytes = Bmp(8))
    {
        if (!bytes.isEmpty())
            WriteBytes(picture, bytes);
        auto* image = AddObject<TDgrImage>(session->p(), ObjectKind::Image, 30, 30);
        image->Picture = Bmp(8);
        image->PicturePath = picture;
        return image;
    }
    void Save() { session->p().files().SaveProject(file, false, false); }
    int Export()
    {
        ProjectExport exporter(session->p());
        const int result = exporter.ExportProject(file, out);
        error = exporter.ErrorText;
        missing = exporter.MissingPictures;
        return result;
    }
    QString Out(const QString& name) const { return out + u'/' + name; }

    ProjectHarness harness;
    std::unique_ptr<Session> session;
    QString folder, out, file, error;
    QStringList missing;
};

TEST_F(ProjectExportTest, DestinationInsideTheProjectOrEqualToItIsRefused)
{
    const QString root = harness.Path(QString());
    QFile::link(folder, root + QStringLiteral("/Link"));
    const struct {
        const char* destination;
        ExportPathProblem problem;
    } cases[] = {
        {"Proj/Out", ExportPathProblem::Subfolder},
        {"PROJ/out", ExportPathProblem::Subfolder}, // letter case ignored
        {"Link/Out", ExportPathProblem::Subfolder}, // through a link
        {"Proj", ExportPathProblem::SameFolder},
        {"Proj/", ExportPathProblem::SameFolder},
        {"Proj/Sub/..", ExportPathProblem::SameFolder},
        {"Link", ExportPathProblem::SameFolder},
        {"Out", ExportPathProblem::None},
        {"Project2", ExportPathProblem::None}, // a longer name is not a subfolder
    };
    for (const auto& c : cases) {
        QDir().mkpath(root + u'/' + QLatin1String(c.destination));
        EXPECT_EQ(CheckExportPaths(file, root + u'/' + QLatin1String(c.destination)), c.problem) << c.destination;
    }
    EXPECT_EQ(CheckExportPaths(QStringLiteral("  "), out), ExportPathProblem::Blank);
    EXPECT_EQ(CheckExportPaths(file, QString()), ExportPathProblem::Blank);

    // Through the dialog's logic: the error is shown, nothing is copied, the dialog stays open.
    Save();
    ExportProjectForm form(session->p());
    form.FormShow();
    EXPECT_EQ(form.InputPrjEdit, file);
    EXPECT_TRUE(form.SourceValid);
    EXPECT_FALSE(form.ExportProjectBtnEnabled);
    form.SetOutputFolder(folder + QStringLiteral("/Out"));
    EXPECT_TRUE(form.ExportProjectBtnEnabled);
    harness.dialogs.fake.clear();
    EXPECT_EQ(form.RunExport(), 0);
    ASSERT_EQ(harness.dialogs.fake.shown.size(), 1);
    const auto& shown = harness.dialogs.fake.shown[0];
    EXPECT_EQ(shown.kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(shown.instruction, "Invalid path.");
    EXPECT_EQ(shown.content, "Destination path can not be subfolder of source path.");
    EXPECT_EQ(shown.detail, "Please specify different destination path");
    EXPECT_TRUE(QDir(folder + QStringLiteral("/Out")).isEmpty());
    form.SetOutputFolder(folder);
    EXPECT_EQ(form.RunExport(), 0);
    EXPECT_EQ(harness.dialogs.fake.shown.last().instruction,
              "Can not export project to same folder destination. Choose another folder");
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Demo.pnwrt.tmp")));

    // The edit's flags: the extension exactly ".pnwrt", an existing file and folder.
    form.SetInputProject(folder + QStringLiteral("/Demo.PNWRT"));
    EXPECT_FALSE(form.SourceValid);
    form.SetInputProject(folder + QStringLiteral("/Gone.pnwrt"));
    EXPECT_FALSE(form.SourceValid);
    form.SetOutputFolder(harness.Path(QStringLiteral("Missing")));
    EXPECT_FALSE(form.DestinationValid);
}

TEST_F(ProjectExportTest, CopiesTheProjectItsCodeFolderAndAnOutsidePictureWhichItRepoints)
{
    const QString logo = harness.Path(QStringLiteral("Pictures/logo.bmp"));
    AddImage(logo, Bmp(16));
    Save();
    // The code tree: entries are copied by what they are, not by whether their names hold a dot.
    WriteBytes(folder + QStringLiteral("/Demo_Code/quillC/Demo_main.c"), "int main;\r\n");
    WriteBytes(folder + QStringLiteral("/Demo_Code/quillC/Makefile"), "all:\r\n");
    WriteBytes(folder + QStringLiteral("/Demo_Code/v1.2/notes.txt"), "kept\r\n");
    WriteBytes(folder + QStringLiteral("/Demo.ers"), "resources\r\n");
    // A hidden file is the user's and goes along; the half-written copy a killed generation left
    // beside a generated file is no part of the project.
    WriteBytes(folder + QStringLiteral("/Demo_Code/quillC/.build-notes"), "kept\r\n");
    WriteBytes(folder + QStringLiteral("/Demo_Code/quillC/.Demo_main.c.pwnew"), "int ma");

    ASSERT_EQ(Export(), ProjectExport::Exported) << error.toStdString();
    EXPECT_EQ(ReadFile(Out("Demo_Code/quillC/.build-notes")), "kept\r\n");
    EXPECT_FALSE(QFileInfo::exists(Out("Demo_Code/quillC/.Demo_main.c.pwnew")));
    EXPECT_TRUE(QFileInfo(Out("Demo_Code/quillC/Makefile")).isFile());
    EXPECT_EQ(ReadFile(Out("Demo_Code/quillC/Makefile")), "all:\r\n");
    EXPECT_TRUE(QFileInfo(Out("Demo_Code/v1.2")).isDir());
    EXPECT_EQ(ReadFile(Out("Demo_Code/v1.2/notes.txt")), "kept\r\n");
    EXPECT_EQ(ReadFile(Out("Demo_Code/quillC/Demo_main.c")), "int main;\r\n");
    EXPECT_EQ(ReadFile(Out("Demo.ers")), "resources\r\n");
    EXPECT_EQ(ReadFile(Out("Demo_Code/Images/logo.bmp")), Bmp(16));
    EXPECT_EQ(PicturePaths(Out("Demo.pnwrt")), QStringList{"'.\\Demo_Code\\Images\\logo.bmp'"});
    // Apart from the reference the file is the one saved.
    QStringList expected = ReadTextLines(file);
    for (QString& line : expected)
        if (line.contains(QLatin1String("PicturePath = ")))
            line = QStringLiteral("    PicturePath = '.\\Demo_Code\\Images\\logo.bmp'");
    EXPECT_EQ(ReadTextLines(Out("Demo.pnwrt")), expected);

    // Opened elsewhere, the exported project finds its picture beside itself.
    QFile::remove(logo);
    auto other = harness.NewSession();
    ASSERT_TRUE(other->p().files().OpenProject(Out("Demo.pnwrt")));
    const TatDiagram& d = *other->p().Screens()[0]->Diagram;
    const TDgrImage* image = nullptr;
    for (int i = 0; i < d.ControlCount() && !image; ++i)
        image = dynamic_cast<const TDgrImage*>(d.Control(i));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ExpandPicturePath(image->PicturePath, out), Out("Demo_Code/Images/logo.bmp"));
}

TEST_F(ProjectExportTest, WithoutOutsidePicturesThereIsNoImagesFolder)
{
    auto* image = AddImage(QString(), {}); // a picture held in the project only
    image->PicturePath.clear();
    Save();
    WriteBytes(folder + QStringLiteral("/Demo_Code/quillC/Demo_main.c"), "int main;\r\n");
    ASSERT_EQ(Export(), ProjectExport::Exported) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Out("Demo_Code/quillC/Demo_main.c")).isFile());
    EXPECT_FALSE(QFileInfo::exists(Out("Demo_Code/Images")));
    EXPECT_EQ(PicturePaths(Out("Demo.pnwrt")), QStringList{"''"});
    EXPECT_EQ(ReadFile(Out("Demo.pnwrt")), ReadFile(file));
}

TEST_F(ProjectExportTest, ClashingPictureNamesFollowTheAnswers)
{
    const struct {
        int answer;
        QStringList references; // of the images from folders A and B
        QByteArray logo;        // what logo.bmp holds at the end
        int questions;
    } cases[] = {
        {mrNoToAll, {"logo_.bmp", "logo__.bmp"}, Bmp(8), 1},
        {mrYesToAll, {"logo.bmp", "logo.bmp"}, Bmp(32), 1},
        {mrNo, {"logo_.bmp", "logo__.bmp"}, Bmp(8), 2},
    };
    WriteBytes(folder + QStringLiteral("/Demo_Code/Images/logo.bmp"), Bmp(8));
    AddImage(folder + QStringLiteral("/Demo_Code/Images/logo.bmp"), {});
    AddImage(harness.Path(QStringLiteral("A/logo.bmp")), Bmp(16));
    AddImage(harness.Path(QStringLiteral("B/logo.bmp")), Bmp(32));
    // A second object on the same outside picture shares its copy and asks nothing more.
    AddImage(harness.Path(QStringLiteral("B/logo.bmp")), {});
    Save();
    for (const auto& c : cases) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        harness.dialogs.fake.clear();
        harness.dialogs.fake.answers = {c.answer, c.answer};
        ASSERT_EQ(Export(), ProjectExport::Exported) << error.toStdString();
        ASSERT_EQ(harness.dialogs.fake.shown.size(), c.questions) << c.answer;
        const auto& asked = harness.dialogs.fake.shown[0];
        EXPECT_EQ(asked.instruction, QStringLiteral("File \"") + Out("Demo_Code/Images/logo.bmp") +
                                         " already exists.\nDo you want to overwrite it?\n"
                                         "Selecting 'No' will create new file in the Images folder.");
        EXPECT_EQ(asked.buttons, MsgButtons::YesNoYesToAllNoToAll);
        const QString prefix = QStringLiteral("'.\\Demo_Code\\Images\\");
        EXPECT_EQ(PicturePaths(Out("Demo.pnwrt")),
                  (QStringList{prefix + "logo.bmp'", prefix + c.references[0] + u'\'', prefix + c.references[1] + u'\'',
                               prefix + c.references[1] + u'\''}))
            << c.answer;
        for (const QString& name : c.references)
            EXPECT_TRUE(QFileInfo::exists(Out("Demo_Code/Images/") + name)) << name.toStdString();
        EXPECT_EQ(ReadFile(Out("Demo_Code/Images/") + c.references[1]), Bmp(32));
        EXPECT_EQ(ReadFile(Out("Demo_Code/Images/logo.bmp")), c.logo);
    }
}

TEST_F(ProjectExportTest, UnsavedChangesAreSavedWithCodeGenerationFirst)
{
    Save();
    AddObject<TDgrLabel>(session->p(), ObjectKind::Label, 4, 40)->Name = QStringLiteral("AddedLater");
    ProjectEdit(session->p()).Commit();
    ASSERT_EQ(Export(), ProjectExport::Exported) << error.toStdString();
    EXPECT_EQ(session->generation.runs, 1);
    EXPECT_FALSE(session->p().IsModified());
    EXPECT_TRUE(ReadTextLines(file).contains(QStringLiteral("  object AddedLater: TDgrLabel")));
    EXPECT_EQ(ReadFile(Out("Demo.pnwrt")), ReadFile(file));

    // Nothing unsaved: no save.
    ASSERT_EQ(Export(), ProjectExport::Exported);
    EXPECT_EQ(session->generation.runs, 1);

    // The save cancelled at the question about the events code changed outside: no export.
    Project& p = session->p();
    const QString events = p.EventsFileName(file);
    p.EditUserCode({QStringLiteral("int mine = 1;")});
    Save();
    p.EditUserCode({QStringLiteral("int mine = 2;")});
    WriteBytes(events, "int theirs = 3;\r\n");
    harness.dialogs.fake.answers = {mrCancel};
    EXPECT_EQ(Export(), ProjectExport::ProjectFileFailed);
    EXPECT_EQ(error, QStringLiteral("The project was not saved, so it was not exported."));
    EXPECT_EQ(ReadFile(events), QByteArray("int theirs = 3;\r\n"));
    EXPECT_TRUE(p.IsModified());
    EXPECT_EQ(session->generation.runs, 1);
}

TEST_F(ProjectExportTest, OlderPictureNamesInTheScreenSectionAreRewrittenToo)
{
    const QString logo = harness.Path(QStringLiteral("Pictures/logo.bmp"));
    AddImage(logo);
    Save();
    QStringList lines = ReadTextLines(file);
    const qsizetype count = lines.indexOf(QStringLiteral("\tScreenCount=1"));
    ASSERT_GT(count, 0);
    lines.insert(count, QStringLiteral("\t\t\tPictureName=") + logo);
    lines.insert(count, QStringLiteral("\t\t\tPictureName=") + folder + QStringLiteral("/pics/own.bmp"));
    WriteTextLines(file, lines);
    ASSERT_EQ(Export(), ProjectExport::Exported) << error.toStdString();
    const QStringList exported = ReadTextLines(Out("Demo.pnwrt"));
    EXPECT_TRUE(exported.contains(QStringLiteral("\t\t\tPictureName=.\\Demo_Code\\Images\\logo.bmp")));
    EXPECT_TRUE(exported.contains(QStringLiteral("\t\t\tPictureName=.\\pics\\own.bmp")));
}

// The code folder's links are never followed: one to the project's folder (which would nest
// copies of the code folder) and one to a folder outside are left out and named in the closing
// message; one inside the code folder arrives as a link into the exported one.
TEST_F(ProjectExportTest, LinksOutOfTheCodeFolderAreNamedNotFollowed)
{
    Save();
    const QString code = folder + QStringLiteral("/Demo_Code");
    WriteBytes(code + QStringLiteral("/quillC/Demo_main.c"), "int main;\r\n");
    WriteBytes(harness.Path(QStringLiteral("Private/key.txt")), "secret");
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), code + QStringLiteral("/loop")));
    ASSERT_TRUE(QFile::link(harness.Path(QStringLiteral("Private")), code + QStringLiteral("/outside")));
    ASSERT_TRUE(QFile::link(QStringLiteral("quillC"), code + QStringLiteral("/alias")));

    ExportProjectForm form(session->p());
    form.FormShow();
    form.SetOutputFolder(out);
    harness.dialogs.fake.clear();
    EXPECT_EQ(form.RunExport(), mrOk);
    ASSERT_EQ(harness.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(harness.dialogs.fake.shown[0].content,
              "You have successfully exported the project. All files from the project are now copied to \"" + out +
                  "\"\n\nThese links lead out of the folder being copied or to nothing, and were not copied:\n" + code +
                  "/loop\n" + code + "/outside");
    EXPECT_EQ(ReadFile(Out("Demo_Code/quillC/Demo_main.c")), "int main;\r\n");
    EXPECT_EQ(QFileInfo(Out("Demo_Code/alias")).symLinkTarget(), Out("Demo_Code/quillC"));
    EXPECT_FALSE(QFileInfo(Out("Demo_Code/loop")).isSymLink());
    EXPECT_FALSE(QFileInfo(Out("Demo_Code/outside")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Out("Demo_Code/loop")));
}

TEST_F(ProjectExportTest, FailuresAreReportedAndNamed)
{
    AddImage(harness.Path(QStringLiteral("Pictures/gone.bmp")), {});
    Save();
    WriteBytes(folder + QStringLiteral("/Demo_Code/quillC/Demo_main.c"), "int main;\r\n");

    // A picture that is no longer there is named in the success message; its reference stays.
    ExportProjectForm form(session->p());
    form.FormShow();
    form.SetOutputFolder(out);
    harness.dialogs.fake.clear();
    int closedWith = 0;
    EXPECT_EQ(form.RunExport([&](int result) {
        closedWith = result;
        EXPECT_TRUE(harness.dialogs.fake.shown.isEmpty()); // closed before the message
    }),
              mrOk);
    EXPECT_EQ(closedWith, mrOk);
    ASSERT_EQ(harness.dialogs.fake.shown.size(), 1);
    const auto& done = harness.dialogs.fake.shown[0];
    EXPECT_EQ(done.kind, FakeDialogs::Kind::Info);
    EXPECT_EQ(done.instruction, "Project successfully exported!");
    EXPECT_EQ(done.content,
              "You have successfully exported the project. All files from the project are now copied to \"" + out +
                  u'"');
    EXPECT_TRUE(done.detail.contains(harness.Path(QStringLiteral("Pictures/gone.bmp"))));
    EXPECT_EQ(PicturePaths(Out("Demo.pnwrt")),
              QStringList{u'\'' + harness.Path(QStringLiteral("Pictures/gone.bmp")) + u'\''});

    // The code folder cannot be made in the destination: result 2 and the error dialog.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    WriteBytes(Out("Demo_Code"), "in the way");
    harness.dialogs.fake.clear();
    EXPECT_EQ(form.RunExport([&](int result) { closedWith = result; }), mrCancel);
    EXPECT_EQ(closedWith, mrCancel);
    ASSERT_EQ(harness.dialogs.fake.shown.size(), 1);
    const auto& failed = harness.dialogs.fake.shown[0];
    EXPECT_EQ(failed.kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(failed.instruction, "Exporting project error.");
    EXPECT_EQ(failed.content, "Error occurred while exporting the project.");
    EXPECT_TRUE(failed.detail.startsWith("Error occurred while exporting the project \"Demo.pnwrt\"."));
    EXPECT_FALSE(QFileInfo::exists(Out("Demo.pnwrt")));

    // A project file that does not read: result 1, nothing written.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    WriteTextLines(file, {QStringLiteral("object Diagram1: TatDiagram"), QStringLiteral("  Left = ")});
    EXPECT_EQ(Export(), ProjectExport::ProjectFileFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(out).isEmpty());
}

} // namespace
