// An image object's picture generates the same picture array whether it was just loaded with the
// "Load Image" command, was left with the default picture of a new image, was loaded before the
// display size changed in the project settings, or was read back from the saved project; the
// project reader sizes the matrix to the picture (within the display).
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "model/BmpBuilder.h"
#include "dialogs/DialogTestSupport.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/PropertyGrid.h"
#include "dialogs/OptionsDialog.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "shell/StatusAndZoom.h"
#include "designer/DiagramView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace pw;

namespace {

TDgrImage* FindImage(MainWindow& window, const QString& name)
{
    return dynamic_cast<TDgrImage*>(window.project().CurrentScreen()->Diagram->FindControl(name));
}

// A checker pattern with a border, so that both lit and black pixels reach every edge.
bool Pattern(int x, int y)
{
    return x == 0 || y == 0 || (x / 3 + y / 2) % 2 == 0;
}

const QString kResources = QStringLiteral("quillC PRO for PIC/Demo_resources.c");

// The project Demo.pnwrt of one screen and the one-bit picture logo.bmp (the pattern) in work.
void WriteProjectAndLogo(const QTemporaryDir& work, const char* controller, const char* size, int pictureWidth,
                         int pictureHeight)
{
    test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
    test::WriteProject(work.filePath(QStringLiteral("Demo.pnwrt")),
                       {QStringLiteral("quillC PRO for PIC"), QLatin1String(controller), QLatin1String(size)});
    test::BmpSpec spec;
    spec.width = pictureWidth;
    spec.height = pictureHeight;
    spec.lit = Pattern;
    QFile file(work.filePath(QStringLiteral("logo.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::BuildBmp(spec));
}

// A new image on the current screen that keeps the default picture.
TDgrImage* AddImage(MainWindow& window, const QString& name)
{
    auto image = CreateDisplayObject(ObjectKind::Image, *window.project().displayContext());
    image->Name = name;
    window.project().CurrentScreen()->Diagram->AddControl(std::move(image));
    return FindImage(window, name);
}

// Selects the image and gives it the picture through the window's "Load Image" action (the real
// file dialog).
void LoadPicture(MainWindow& window, TDgrImage* image, const QString& picture)
{
    TatDiagram& d = *window.project().CurrentScreen()->Diagram;
    d.UnselectAll();
    d.Select(image);
    window.windowActions().UpdateActions();
    ASSERT_TRUE(window.windowActions().Action(QStringLiteral("actLoadImage"))->isEnabled());
    test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(picture);
        static_cast<QDialog*>(dialog)->accept();
    });
    window.windowActions().Action(QStringLiteral("actLoadImage"))->trigger();
    ASSERT_EQ(image->PicturePath, picture);
}

// Generate Code; the generated files with their time stamps taken out.
QMap<QString, QString> GenerateCode(MainWindow& window, ScopedFakeDialogs& dialogs, const QString& codeFolder)
{
    dialogs.fake.clear();
    window.compile().GenerateCode();
    EXPECT_FALSE(window.generation().GenerationStopped);
    return test::GeneratedFiles(codeFolder);
}

// Saves, reopens and generates again; every file must equal the ones generated before.
void ExpectSameAfterReopening(MainWindow& window, ScopedFakeDialogs& dialogs, const QString& projectFile,
                              const QString& codeFolder, const QMap<QString, QString>& fresh)
{
    ASSERT_TRUE(window.project().files().Save());
    // The reopened run must write the pictures again (the events code stays: it is the user's).
    ASSERT_TRUE(QFile::remove(codeFolder + u'/' + kResources));
    ASSERT_TRUE(window.project().files().OpenProject(projectFile));
    const QMap<QString, QString> reopened = GenerateCode(window, dialogs, codeFolder);
    EXPECT_EQ(reopened.keys(), fresh.keys());
    ASSERT_TRUE(fresh.contains(kResources)) << fresh.keys().join(u' ').toStdString();
    EXPECT_TRUE(fresh.value(kResources).contains(QLatin1String("logo_bmp")));
    for (const QString& name : fresh.keys())
        EXPECT_EQ(reopened.value(name).toStdString(), fresh.value(name).toStdString()) << name.toStdString();
}

TEST(ImageRoundTripWindowTest, LoadedAndDefaultPicturesGenerateTheSameArraysAfterSavingAndReopening)
{
    struct Case {
        const char* controller;
        const char* size;
        int displayWidth;
        int displayHeight;
        int pictureWidth;
        int pictureHeight;
    };
    const Case cases[] = {
        {"KS0108", "128x64", 128, 64, 21, 13},
        {"KS0108", "128x64", 128, 64, 150, 80}, // larger than the display both ways
        {"T6963C", "240x128", 240, 128, 21, 13},
        {"T6963C", "240x128", 240, 128, 300, 20}, // wider than the display
        {"T6963C", "240x128", 240, 128, 30, 140}, // higher than the display
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.pictureWidth) + "x" +
                     std::to_string(c.pictureHeight));
        QTemporaryDir work;
        WriteProjectAndLogo(work, c.controller, c.size, c.pictureWidth, c.pictureHeight);
        const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));
        const QString logo = work.filePath(QStringLiteral("logo.bmp"));

        ScopedFakeDialogs dialogs;
        test::WindowUnderTest window;
        window.FirstShow({projectFile});
        ASSERT_EQ(window.project().ProjectFileName(), projectFile);

        // A new image keeps the default picture; a second one gets the logo through the command.
        AddImage(window, QStringLiteral("Placeholder"));
        TDgrImage* loaded = AddImage(window, QStringLiteral("Logo"));
        LoadPicture(window, loaded, logo);
        ASSERT_EQ(loaded->PictureWidth, c.pictureWidth);
        ASSERT_TRUE(dialogs.fake.shown.isEmpty()) << dialogs.fake.shown[0].instruction.toStdString();

        const QString codeFolder = work.filePath(QStringLiteral("Demo_Code"));
        const QMap<QString, QString> fresh = GenerateCode(window, dialogs, codeFolder);
        EXPECT_TRUE(fresh.value(kResources).contains(QLatin1String("no_image_GLCD_bmp")));
        ExpectSameAfterReopening(window, dialogs, projectFile, codeFolder, fresh);

        // The reader sizes each matrix to its picture, within the display.
        for (const auto& [name, width, height] :
             {std::tuple{"Placeholder", 37, 31}, std::tuple{"Logo", c.pictureWidth, c.pictureHeight}}) {
            const TDgrImage* image = FindImage(window, QLatin1String(name));
            ASSERT_NE(image, nullptr) << name;
            EXPECT_EQ(image->PictureWidth, width) << name;
            EXPECT_EQ(image->PictureHeight, height) << name;
            EXPECT_EQ(image->PixelMatrix.Columns(), std::min(width, c.displayWidth)) << name;
            EXPECT_EQ(image->PixelMatrix.Rows(), std::min(height, c.displayHeight)) << name;
        }
    }
}

TEST(ImageRoundTripWindowTest, AnImageAfterTheDisplaySizeChangedInTheSettingsGeneratesWhatTheReopenedProjectDoes)
{
    struct Case {
        const char* controller;
        const char* size;
        int pictureWidth;
        int pictureHeight;
        const char* newController; // picked in the dialog: it sets the size (first of its list)
        const char* newSize;       // picked after it, unless none
        int newWidth;
        int newHeight;
    };
    const Case cases[] = {
        {"T6963C", "240x128", 300, 140, "T6963C", "128x128", 128, 128}, // narrower
        {"T6963C", "240x64", 200, 100, "T6963C", "240x128", 240, 128},  // higher
        {"KS0108", "128x64", 150, 80, "T6963C", nullptr, 240, 64},      // the controller sets it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.size + " to " + std::to_string(c.newWidth) + "x" +
                     std::to_string(c.newHeight));
        QTemporaryDir work;
        WriteProjectAndLogo(work, c.controller, c.size, c.pictureWidth, c.pictureHeight);
        const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));

        ScopedFakeDialogs dialogs;
        test::WindowUnderTest window;
        window.FirstShow({projectFile});
        ASSERT_EQ(window.project().ProjectFileName(), projectFile);
        TDgrImage* logo = AddImage(window, QStringLiteral("Logo"));
        LoadPicture(window, logo, work.filePath(QStringLiteral("logo.bmp")));
        const TPixelMatrix loaded = logo->PixelMatrix;

        // The new display picked in the dialog, then Cancel or OK.
        const auto changeSettings = [&](const char* button) {
            bool seen = false;
            test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
                seen = true;
                EXPECT_TRUE(test::pick(dialog->findChild<QComboBox*>(QStringLiteral("ControllerCB")),
                                       QLatin1String(c.newController)));
                if (c.newSize) {
                    EXPECT_TRUE(
                        test::pick(dialog->findChild<QComboBox*>(QStringLiteral("SizeCB")), QLatin1String(c.newSize)));
                }
                dialog->findChild<QPushButton*>(QLatin1String(button))->click();
            });
            window.windowActions().UpdateActions();
            window.windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
            ASSERT_TRUE(seen);
        };
        changeSettings("CancelBtn");
        EXPECT_TRUE(logo->PixelMatrix == loaded);
        changeSettings("Ok_btn");
        ASSERT_EQ(window.project().target().DisplayWidth, c.newWidth);
        ASSERT_EQ(window.project().target().DisplayHeight, c.newHeight);
        EXPECT_EQ(logo->PixelMatrix.Columns(), std::min(c.pictureWidth, c.newWidth));
        EXPECT_EQ(logo->PixelMatrix.Rows(), std::min(c.pictureHeight, c.newHeight));

        const QString codeFolder = work.filePath(QStringLiteral("Demo_Code"));
        ExpectSameAfterReopening(window, dialogs, projectFile, codeFolder, GenerateCode(window, dialogs, codeFolder));
    }
}

// On a screen turned to portrait in the screen inspector (the project's display size swaps), a
// loaded picture generates the same arrays after saving and reopening.
TEST(ImageRoundTripWindowTest, AnImageOnAPortraitScreenGeneratesWhatTheReopenedProjectDoes)
{
    QTemporaryDir work;
    WriteProjectAndLogo(work, "T6963C", "240x128", 300, 140);
    const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    window.FirstShow({projectFile});
    ASSERT_EQ(window.project().ProjectFileName(), projectFile);
    PropertyGrid* screenRows = window.Inspector()->ScreenInspector();
    emit screenRows->rowCommitted(QStringLiteral("Orientation"), QStringLiteral("Portrait"));
    ASSERT_EQ(window.project().CurrentScreen()->Orientation, 1);
    ASSERT_EQ(window.project().target().DisplayWidth, 128);
    ASSERT_EQ(window.project().target().DisplayHeight, 240);
    TDgrImage* logo = AddImage(window, QStringLiteral("Logo"));
    LoadPicture(window, logo, work.filePath(QStringLiteral("logo.bmp")));
    ASSERT_EQ(logo->PictureWidth, 300);

    const QString codeFolder = work.filePath(QStringLiteral("Demo_Code"));
    ExpectSameAfterReopening(window, dialogs, projectFile, codeFolder, GenerateCode(window, dialogs, codeFolder));
}

// A project whose image stores no picture and names a picture file that is gone opens with a
// warning that the image is shown as the no-picture image: the design surface shows it so, just
// as it shows a new image's own no-picture image, and saving writes the file as it was read.
TEST(ImageRoundTripWindowTest, AnImageWhosePictureCannotBeReadShowsTheNoPictureImage)
{
    QTemporaryDir work;
    WriteProjectAndLogo(work, "T6963C", "240x128", 21, 13);
    const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));
    ScopedFakeDialogs dialogs;
    {
        test::WindowUnderTest window;
        window.FirstShow({projectFile});
        ASSERT_EQ(window.project().ProjectFileName(), projectFile);
        // Below the demo's objects, each image on the screen alone.
        AddImage(window, QStringLiteral("Placeholder"))->SetBounds(2, 80, 37, 31);
        TDgrImage* lost = AddImage(window, QStringLiteral("Lost"));
        lost->SetBounds(60, 80, 37, 31);
        lost->PicturePath = QStringLiteral(".\\gone.bmp");
        ASSERT_TRUE(window.project().files().Save());
    }
    // Its picture kept only as the file's name, as a project written elsewhere may have it.
    QStringList lines = ReadTextLines(projectFile);
    const qsizetype object = lines.indexOf(QStringLiteral("  object Lost: TDgrImage"));
    ASSERT_GE(object, 0);
    const qsizetype data = lines.indexOf(QStringLiteral("    Picture.Data = {"), object);
    ASSERT_GT(data, object);
    qsizetype end = data;
    while (end < lines.size() && !lines[end].endsWith(u'}'))
        ++end;
    lines.erase(lines.begin() + data, lines.begin() + end + 1);
    WriteTextLines(projectFile, lines);
    const QByteArray written = test::ReadBytes(projectFile);

    dialogs.fake.clear();
    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({projectFile});
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_TRUE(
        dialogs.fake.shown[0].instruction.contains(QStringLiteral("they are shown as the no-picture image:\nLost")))
        << dialogs.fake.shown[0].instruction.toStdString();
    const TDgrImage* lost = FindImage(window, QStringLiteral("Lost"));
    ASSERT_NE(lost, nullptr);
    ASSERT_TRUE(lost->PictureUnreadable);
    ASSERT_TRUE(lost->Picture.isEmpty());
    // The file keeps what it stored: no picture, the file's name.
    ASSERT_FALSE(window.project().IsModified());
    ASSERT_TRUE(window.project().files().Save());
    EXPECT_EQ(test::ReadBytes(projectFile).toStdString(), written.toStdString());

    window.status().SetZoom(200);
    QApplication::processEvents();
    DiagramView* view = window.Designer()->view();
    const QImage surface = view->viewport()->grab().toImage();
    surface.save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/image_without_picture.png"));
    const auto frame = [&](const QString& name) {
        const QRectF bounds = window.project().CurrentScreen()->Diagram->FindControl(name)->Bounds();
        return QRectF(view->ToWindow(bounds.topLeft()), view->ToWindow(bounds.bottomRight()))
            .toRect()
            .adjusted(1, 1, -1, -1);
    };
    const QRect placeholder = frame(QStringLiteral("Placeholder"));
    const QRect shown = frame(QStringLiteral("Lost"));
    ASSERT_EQ(placeholder.size(), shown.size());
    EXPECT_TRUE(test::IsPainted(surface, shown));
    EXPECT_EQ(surface.copy(shown), surface.copy(placeholder));
}

} // namespace
