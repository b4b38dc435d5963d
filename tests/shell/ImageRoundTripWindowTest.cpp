// An image object's picture generates the same picture array whether it was just loaded with the
// "Load Image" command, was left with the default picture of a new image, or was read back from
// the saved project; the project reader sizes the matrix to the picture (within the display).
#include "ShellTestSupport.h"
#include "model/BmpBuilder.h"
#include "model/ui/DialogTestSupport.h"

#include "designer/DesignerPanel.h"
#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <gtest/gtest.h>

using namespace pw;

namespace {

TDgrImage* FindImage(TfrmMain& window, const QString& name)
{
    return dynamic_cast<TDgrImage*>(window.project().CurrentScreen->Diagram->FindControl(name));
}

// A checker pattern with a border, so that both lit and black pixels reach every edge.
bool Pattern(int x, int y) { return x == 0 || y == 0 || (x / 3 + y / 2) % 2 == 0; }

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
        {"KS0108", "128x64", 128, 64, 150, 80},    // larger than the display both ways
        {"T6963C", "240x128", 240, 128, 21, 13},
        {"T6963C", "240x128", 240, 128, 300, 20},  // wider than the display
        {"T6963C", "240x128", 240, 128, 30, 140},  // higher than the display
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.pictureWidth) + "x" +
                     std::to_string(c.pictureHeight));
        QTemporaryDir work;
        test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
        const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));
        test::WriteProject(projectFile, {QStringLiteral("quillC PRO for PIC"), QLatin1String(c.controller),
                                         QLatin1String(c.size)});
        test::BmpSpec spec;
        spec.width = c.pictureWidth;
        spec.height = c.pictureHeight;
        spec.lit = Pattern;
        const QString logo = work.filePath(QStringLiteral("logo.bmp"));
        {
            QFile file(logo);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test::BuildBmp(spec));
        }

        ScopedFakeDialogs dialogs;
        TfrmMain window;
        window.FirstShow({projectFile});
        ASSERT_EQ(window.project().ProjectFileName, projectFile);
        TatDiagram& d = *window.project().CurrentScreen->Diagram;

        // A new image keeps the default picture; a second one gets the logo through the command.
        for (const char* name : {"Placeholder", "Logo"}) {
            auto image = CreateDisplayObject(ObjectKind::Image, *window.project().displayContext());
            image->Name = QLatin1String(name);
            d.AddControl(std::move(image));
        }
        TDgrImage* loaded = FindImage(window, QStringLiteral("Logo"));
        d.UnselectAll();
        d.Select(loaded);
        window.UpdateActions();
        ASSERT_TRUE(window.Action(QStringLiteral("actLoadImage"))->isEnabled());
        test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
            dialog->selectFile(logo);
            static_cast<QDialog*>(dialog)->accept();
        });
        window.Action(QStringLiteral("actLoadImage"))->trigger();
        ASSERT_EQ(loaded->PicturePath, logo);
        ASSERT_EQ(loaded->PictureWidth, c.pictureWidth);
        ASSERT_TRUE(dialogs.fake.shown.isEmpty()) << dialogs.fake.shown[0].instruction.toStdString();

        const QString codeFolder = work.filePath(QStringLiteral("Demo_Code"));
        const auto generate = [&] {
            dialogs.fake.clear();
            window.GenerateCodeClick();
            EXPECT_FALSE(window.generation().GenerationStopped);
            return test::GeneratedFiles(codeFolder);
        };
        const QMap<QString, QString> fresh = generate();
        ASSERT_TRUE(window.project().actSaveProjectExecute());
        // The reopened run must write the pictures again (the events code stays: it is the user's).
        const QString resources = QStringLiteral("quillC PRO for PIC/Demo_resources.c");
        ASSERT_TRUE(QFile::remove(codeFolder + u'/' + resources));

        ASSERT_TRUE(window.project().OpenProject(projectFile));
        // The reader sizes each matrix to its picture, within the display.
        for (const auto& [name, width, height] : {std::tuple{"Placeholder", 37, 31},
                                                  std::tuple{"Logo", c.pictureWidth, c.pictureHeight}}) {
            const TDgrImage* image = FindImage(window, QLatin1String(name));
            ASSERT_NE(image, nullptr) << name;
            EXPECT_EQ(image->PictureWidth, width) << name;
            EXPECT_EQ(image->PictureHeight, height) << name;
            EXPECT_EQ(image->PixelMatrix.Columns(), std::min(width, c.displayWidth)) << name;
            EXPECT_EQ(image->PixelMatrix.Rows(), std::min(height, c.displayHeight)) << name;
        }
        const QMap<QString, QString> reopened = generate();

        EXPECT_EQ(reopened.keys(), fresh.keys());
        ASSERT_TRUE(fresh.contains(resources)) << fresh.keys().join(u' ').toStdString();
        EXPECT_TRUE(fresh.value(resources).contains(QLatin1String("logo_bmp")));
        EXPECT_TRUE(fresh.value(resources).contains(QLatin1String("no_image_GLCD_bmp")));
        for (const QString& name : fresh.keys())
            EXPECT_EQ(reopened.value(name).toStdString(), fresh.value(name).toStdString()) << name.toStdString();
        window.project().DiagramModified = false;
    }
}

} // namespace
