// The "Resource Collection" command of the main window: the window lists what is added, OK
// changes the project, and a font and a picture held only in the collection reach the generated
// resources, in the program and in the binary resource file, also after the project is reopened.
#include "ShellTestSupport.h"
#include "model/BmpBuilder.h"

#include "model/ui/ResourceCollectionDialog.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pw;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every text file of the folder with the extension, joined.
QString FolderText(const QString& folder, const QString& pattern)
{
    QString text;
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files))
        text += QString::fromLatin1(ReadBytes(folder + name));
    return text;
}

// The numbers of "... name[N] = { ... };" in C source.
QByteArray ArrayBytes(const QString& source, const QString& name)
{
    const qsizetype at = source.indexOf(u' ' + name + u'[');
    if (at < 0)
        return {};
    const qsizetype open = source.indexOf(u'{', at);
    const qsizetype close = source.indexOf(QLatin1String("};"), open);
    QString body = source.mid(open + 1, close - open - 1);
    body.remove(QRegularExpression(QStringLiteral("//[^\\n]*")));
    QByteArray bytes;
    for (const QString& item : body.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = item.trimmed().toInt(&ok, 0);
        if (ok)
            bytes.append(char(value));
    }
    return bytes;
}

class ResourceCollectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        project = test::PrepareDemoProject(work.path());
        logo = work.filePath(QStringLiteral("logo.bmp"));
        test::BmpSpec spec;
        spec.width = 16;
        spec.height = 8;
        spec.lit = [](int x, int y) { return x == y || x == 15 - y; };
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::BuildBmp(spec));
        file.close();
        window = std::make_unique<TfrmMain>();
        window->FirstShow({project});
    }
    void TearDown() override
    {
        window->project().DiagramModified = false;
        window.reset();
    }
    // Runs the command; while the window is open, add does its clicks, then OK or Cancel.
    void RunCommand(const std::function<void(TfrmResourceCollection&)>& add, bool ok)
    {
        TfrmResourceCollection& form = *window->ResourceCollectionForm();
        form.ChoosePictures = [this] { return QStringList{logo}; };
        form.ChooseFont = [] {
            return std::optional<FontChoice>(FontChoice{QStringLiteral("Tahoma"), QStringLiteral("12"), QStringLiteral("48"),
                                                        QStringLiteral("57"), 0});
        };
        QTimer::singleShot(0, &form, [&] {
            add(form);
            if (ok)
                form.Button(QStringLiteral("OkBtn"))->click();
            else
                form.reject();
        });
        window->UpdateActions();
        ASSERT_TRUE(window->Action(QStringLiteral("actBatchTool"))->isEnabled());
        window->Action(QStringLiteral("actBatchTool"))->trigger();
        EXPECT_FALSE(window->project().ResourceCollectionShown);
    }
    QString Generate()
    {
        dialogs.fake.answers = {mrOk, mrYes, mrYes};
        window->GenerateCodeClick();
        EXPECT_FALSE(window->generation().GenerationStopped);
        return window->project().OutputFolderOf(window->project().ProjectFileName);
    }

    QTemporaryDir work;
    QString project, logo;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(ResourceCollectionWindowTest, CancelKeepsTheProjectAsItWas)
{
    RunCommand([](TfrmResourceCollection& form) {
        form.Button(QStringLiteral("AddImagesBtn"))->click();
        form.Button(QStringLiteral("AddFontBtn"))->click();
        EXPECT_EQ(form.Pages()->tabText(0), QStringLiteral("Image List (1)"));
    }, false);
    EXPECT_FALSE(window->project().DiagramModified);
    EXPECT_FALSE(window->project().ExternalResources);
    EXPECT_EQ(window->ResourceCollectionForm()->Pages()->tabText(0), QStringLiteral("Image List (0)"));
    EXPECT_EQ(window->project().ownResourceCollection().ObjectCount(), 0);
}

TEST_F(ResourceCollectionWindowTest, CollectionFontAndPictureReachTheGeneratedResources)
{
    RunCommand([&](TfrmResourceCollection& form) {
        form.Button(QStringLiteral("AddImagesBtn"))->click();
        form.Button(QStringLiteral("AddFontBtn"))->click();
        QTableWidget* images = form.ImageGrid();
        EXPECT_EQ(images->item(0, 0)->text(), QStringLiteral("logo"));
        EXPECT_EQ(images->item(0, 1)->text(), QStringLiteral("BMP"));
        EXPECT_EQ(form.FontGrid()->item(0, 2)->text(), QStringLiteral("48..57"));
        EXPECT_EQ(form.FontGrid()->item(0, 3)->text(), QStringLiteral("Regular"));
        form.Pages()->setCurrentIndex(1);
        EXPECT_TRUE(form.grab().save(QStringLiteral(PW_TEST_BINARY_DIR "/resource_collection_fonts.png")));
        form.Pages()->setCurrentIndex(0);
        EXPECT_TRUE(form.grab().save(QStringLiteral(PW_TEST_BINARY_DIR "/resource_collection_images.png")));
    }, true);
    EXPECT_TRUE(window->project().ExternalResources);
    EXPECT_TRUE(window->project().DiagramModified);

    // In the program: the picture's array and the font's.
    const QString folder = Generate();
    const QString source = FolderText(folder, QStringLiteral("*_resources.c"));
    const QByteArray picture = ArrayBytes(source, QStringLiteral("logo_bmp"));
    EXPECT_FALSE(picture.isEmpty()) << source.left(400).toStdString();
    // The label's font and the collection's 12-point one.
    QSet<QString> fonts;
    for (auto it = QRegularExpression(QStringLiteral(" (Tahoma\\d+x\\d+_Regular)\\[")).globalMatch(source); it.hasNext();)
        fonts.insert(it.next().captured(1));
    EXPECT_EQ(fonts.size(), 2) << QStringList(fonts.values()).join(u' ').toStdString();
    EXPECT_TRUE(ReadTextLines(work.filePath(QStringLiteral("Demo.ers")))
                    .contains(QStringLiteral("  object _Resource_Collection_Image001: TDgrImage")));

    // Reopened, the collection file is read when the generator asks for it; outside the program
    // the picture stands in the binary file at the address the declarations give.
    ASSERT_TRUE(window->project().OpenProject(project));
    EXPECT_TRUE(window->project().ExternalResources);
    EXPECT_TRUE(window->project().ownResourceCollection().FilePending);
    window->settings().CodeRB = false;
    window->settings().BinaryRB = true;
    Generate();
    const QStringList res = QDir(folder).entryList({QStringLiteral("*.RES")}, QDir::Files);
    ASSERT_EQ(res.size(), 1);
    const QByteArray file = ReadBytes(folder + res[0]);
    const QRegularExpression address(QStringLiteral("const unsigned long (\\w+)\\s*= 0x([0-9A-Fa-f]+);"));
    QMap<QString, uint> addresses;
    for (auto it = address.globalMatch(FolderText(folder, QStringLiteral("*.c"))); it.hasNext();) {
        const auto match = it.next();
        addresses[match.captured(1)] = match.captured(2).toUInt(nullptr, 16);
    }
    ASSERT_TRUE(addresses.contains(QStringLiteral("logo_bmp"))) << addresses.keys().join(u' ').toStdString();
    const uint at = addresses.value(QStringLiteral("logo_bmp"));
    ASSERT_LE(at + picture.size(), uint(file.size()));
    EXPECT_EQ(file.mid(at, picture.size()), picture);
    for (const QString& font : fonts)
        EXPECT_TRUE(addresses.contains(font)) << font.toStdString();
}

} // namespace
