// Opening a project of several screens in the main window: the screen shown afterwards is the one
// the file names as active (or the last one read when it names none), with its objects in the
// panels, and every other screen is left as showing it once would leave it. The design surface is
// painted once for the opening.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/DiagramView.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/FocusRing.h"
#include "shell/HandOver.h"
#include "shell/MainWindow.h"
#include "shell/Themes.h"

#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// What showing a screen settles on it: page, zoom, layers and its objects' geometry.
QStringList ScreenState(const TMyScreen& screen)
{
    const TatDiagram& d = *screen.Diagram;
    QStringList state{screen.Name, d.Page.PaperName, QString::number(d.Zoom), QString::number(d.Layers.size()),
                      QString::number(screen.CurrentLayer)};
    for (const DiagramControl* c : d.Controls())
        if (const auto* block = dynamic_cast<const Block*>(c))
            state << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(c->Name)
                         .arg(block->Left())
                         .arg(block->Top())
                         .arg(block->Width())
                         .arg(block->Height());
    return state;
}

// Three screens of 2, 3 and 1 objects, the second one in portrait; a button far below its
// minimum size on the first screen. The second screen is the active one.
QString WriteThreeScreens(const QString& path)
{
    test::ProjectOnTarget made(
        path, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    Project& project = made.project;
    const int counts[] = {2, 3, 1};
    for (int s = 0; s < 3; ++s) {
        TMyScreen* screen = project.AddScreen();
        for (int i = 0; i < counts[s]; ++i) {
            auto control =
                CreateDisplayObject(i % 2 ? ObjectKind::Label : ObjectKind::Button, *project.displayContext());
            if (auto* block = dynamic_cast<Block*>(control.get()))
                block->SetBounds(4 + 30 * i, 4, s == 0 && i == 0 ? 2 : block->Width(),
                                 s == 0 && i == 0 ? 2 : block->Height());
            screen->Diagram->AddControl(std::move(control));
        }
    }
    project.Screens()[1]->SetOrientation(1);
    project.SelectScreen(project.Screens()[1].get());
    project.files().SaveProject(path, false, false);
    return path;
}

class OpenedScreenTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow({});
    }
    void TearDown() override { window.reset(); }

    // The window shows the screen at index with its name and objects everywhere it is named.
    void ExpectShown(int index, const QStringList& objectNames)
    {
        Project& p = window->project();
        DesignerPanel& designer = *window->Designer();
        ASSERT_EQ(p.Screens().size(), 3u);
        TMyScreen* shown = p.Screens()[size_t(index)].get();
        const QString name = shown->Name;
        EXPECT_EQ(p.CurrentScreen(), shown);
        EXPECT_EQ(designer.view()->diagram(), shown->Diagram.get());
        for (const auto& screen : p.Screens())
            EXPECT_EQ(screen->Diagram->Enabled, screen.get() == shown) << screen->Name.toStdString();
        EXPECT_EQ(designer.screenTabs()->count(), 3);
        EXPECT_EQ(designer.screenTabs()->currentIndex(), index);
        EXPECT_EQ(window->frame().Dock(QStringLiteral("DISPLAY"))->windowTitle(), QStringLiteral("Display: ") + name);
        EXPECT_EQ(window->status().StatusText(1), name);
        EXPECT_EQ(window->status().StatusText(3),
                  QStringLiteral("Total objects on screen: ") + QString::number(objectNames.size()));
        auto* screens = window->findChild<QComboBox*>(QStringLiteral("ScreensCB"));
        ASSERT_NE(screens, nullptr);
        EXPECT_EQ(screens->count(), 3);
        EXPECT_EQ(screens->currentText(), name);
        EXPECT_EQ(designer.ComponentNames(), objectNames);
    }

    // Showing each screen in turn afterwards changes nothing on any of them.
    void ExpectEveryScreenSettled()
    {
        Project& p = window->project();
        const int shown = p.IndexOfScreen(p.CurrentScreen());
        std::vector<QStringList> before;
        for (const auto& screen : p.Screens())
            before.push_back(ScreenState(*screen));
        for (int i = 0; i < int(p.Screens().size()); ++i)
            window->Designer()->SelectScreenAt(i);
        window->Designer()->SelectScreenAt(shown);
        for (size_t i = 0; i < p.Screens().size(); ++i)
            EXPECT_EQ(ScreenState(*p.Screens()[i]), before[i]);
    }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(OpenedScreenTest, TheActiveScreenIsShownWithItsObjectsAndEveryScreenIsSettled)
{
    const QString path = WriteThreeScreens(work.filePath(QStringLiteral("Three.pnwrt")));
    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().ProjectFileName(), path);
    ExpectShown(1, {QStringLiteral("Button2"), QStringLiteral("Label2"), QStringLiteral("Button3")});

    const Project& p = window->project();
    // The display size reached every page, turned for the portrait screen; the small display is
    // shown at 400 % on every screen.
    EXPECT_EQ(p.Screens()[0]->Diagram->Page.PaperName, QStringLiteral("128x64"));
    EXPECT_EQ(p.Screens()[1]->Diagram->Page.PaperName, QStringLiteral("64x128"));
    EXPECT_EQ(p.Screens()[2]->Diagram->Page.PaperName, QStringLiteral("128x64"));
    for (const auto& screen : p.Screens())
        EXPECT_EQ(screen->Diagram->Zoom, 400) << screen->Name.toStdString();
    // The button written at 2 x 2 on a screen not shown has its minimum size already.
    const auto* tiny = dynamic_cast<const Block*>(p.Screens()[0]->Diagram->Control(0));
    ASSERT_NE(tiny, nullptr);
    EXPECT_GT(tiny->Width(), 2);
    EXPECT_GT(tiny->Height(), 2);
    ExpectEveryScreenSettled();
}

TEST_F(OpenedScreenTest, WithoutAnActiveScreenTheLastScreenReadIsShown)
{
    const QString path = WriteThreeScreens(work.filePath(QStringLiteral("NoActive.pnwrt")));
    QStringList lines = ReadTextLines(path);
    const qsizetype removed =
        lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("ActiveScreen")); });
    ASSERT_EQ(removed, 1);
    WriteTextLines(path, lines);

    window->handOver().OpenProjectFromOutside(path);
    ASSERT_EQ(window->project().ProjectFileName(), path);
    ExpectShown(2, {QStringLiteral("Button4")});
    ExpectEveryScreenSettled();
}

// The program started with the project on its command line, and the project opened into the
// window already shown: either way the surface is painted once, and it has the keyboard focus and
// its ring as before.
TEST(OpenedScreenPaint, OpeningPaintsTheDesignSurfaceOnce)
{
    for (const bool onCommandLine : {true, false}) {
        SCOPED_TRACE(onCommandLine ? "on the command line" : "into the shown window");
        test::ShellTestFolder folder;
        const QString path = WriteThreeScreens(folder.work.filePath(QStringLiteral("Three.pnwrt")));
        ScopedFakeDialogs dialogs;
        test::WindowUnderTest window;
        window.resize(1180, 780);
        DiagramView* surface = window.Designer()->view();
        test::EventCount paints(surface->viewport(), QEvent::Paint);
        if (onCommandLine) {
            window.FirstShow({path});
        } else {
            window.FirstShow({});
            test::Settle();
            paints.count = 0;
            window.handOver().OpenProjectFromOutside(path);
        }
        test::Settle();
        ASSERT_EQ(window.project().ProjectFileName(), path);
        EXPECT_EQ(paints.count, 1);

        ASSERT_EQ(window.frame().focusRing()->Target(), surface);
        // What the window shows, not a fresh paint of the surface.
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QColor ring = FocusRingColor(window.frame().Styles());
        EXPECT_EQ(shown.pixelColor(surface->mapTo(&window, QPoint(0, surface->height() / 2))), ring);
        EXPECT_EQ(shown.pixelColor(surface->mapTo(&window, QPoint(surface->width() / 2, 1))), ring);
    }
}

// Shift or Ctrl held alone on the design surface changes nothing it shows, so nothing is repainted,
// neither as the key goes down nor as it comes up.
TEST(OpenedScreenPaint, AModifierKeyAloneRepaintsNothing)
{
    test::ShellTestFolder folder;
    const QString path = WriteThreeScreens(folder.work.filePath(QStringLiteral("Three.pnwrt")));
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({path});
    test::Settle();
    DiagramView* surface = window.Designer()->view();
    ASSERT_EQ(QApplication::focusWidget(), surface);
    test::EventCount paints(surface->viewport(), QEvent::Paint);
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control}) {
        const Qt::KeyboardModifier held = key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier;
        QTest::keyPress(surface, key, held);
        test::Settle();
        QTest::keyRelease(surface, key, Qt::NoModifier);
        test::Settle();
    }
    EXPECT_EQ(paints.count, 0);
}

} // namespace
