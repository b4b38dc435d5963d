// The screen list: new, delete, next and previous screens, switching by tab, unique names, the
// one start screen; zoom bounds; the one-bit snapshot command.
#include "DesignerTestSupport.h"

#include "diagram/OneBitImage.h"
#include "platform/FileError.h"

#include <QFile>
#include <QTabBar>

namespace pw::test {
namespace {

// Collects the screen names in project order, the order the tab bar is expected to match.
QStringList ScreenNames(const Project& p)
{
    QStringList names;
    for (const auto& s : p.Screens())
        names << s->Name;
    return names;
}

// Reads the tab captions in bar order, so a tab list can be compared directly with ScreenNames.
QStringList TabTexts(const DesignerPanel& panel)
{
    QStringList texts;
    for (int i = 0; i < panel.screenTabs()->count(); ++i)
        texts << panel.screenTabs()->tabText(i);
    return texts;
}

// Counts the screens flagged as start screen; ExpectConsistent requires this count to be exactly
// 1.
int StartScreens(const Project& p)
{
    int n = 0;
    for (const auto& s : p.Screens())
        n += s->StartScreen ? 1 : 0;
    return n;
}

// Screens, tabs and the surface agree, and exactly one screen starts the program.
void ExpectConsistent(const DesignerSession& s)
{
    EXPECT_EQ(TabTexts(*s.panel), ScreenNames(s.project));
    EXPECT_EQ(s.panel->screenTabs()->currentIndex(), s.project.IndexOfScreen(s.project.CurrentScreen()));
    // With no current screen the view must show no diagram at all, not a stale one.
    EXPECT_EQ(s.panel->view()->diagram(),
              s.project.CurrentScreen() ? s.project.CurrentScreen()->Diagram.get() : nullptr);
    EXPECT_EQ(StartScreens(s.project), 1);
}

TEST(ScreenList, NewScreensGetUniqueNamesAndBecomeCurrent)
{
    DesignerSession s;
    EXPECT_EQ(ScreenNames(s.project), QStringList{QStringLiteral("Screen1")});
    EXPECT_EQ(s.screen().Diagram->Name, QStringLiteral("Diagram1"));
    ExpectConsistent(s);

    // A name already borne by an object (letter case ignored) is skipped.
    s.Add(ObjectKind::Box, 0, 0)->Name = QStringLiteral("sCrEeN2");
    // "Screen2" is already an object's name (checked case-insensitively), so the new screen skips
    // to Screen3, while its diagram is still numbered Diagram2.
    s.panel->AddNewScreen();
    EXPECT_EQ(ScreenNames(s.project), (QStringList{QStringLiteral("Screen1"), QStringLiteral("Screen3")}));
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen3"));
    EXPECT_EQ(s.project.CurrentScreen()->Diagram->Name, QStringLiteral("Diagram2"));
    // Screen1 keeps the start flag; a new screen never takes it.
    EXPECT_FALSE(s.project.CurrentScreen()->StartScreen);
    ASSERT_EQ(s.project.CurrentScreen()->Diagram->Layers.size(), 1u);
    EXPECT_EQ(s.project.CurrentScreen()->Diagram->Layers[0].LayerName, QStringLiteral("Layer0"));
    ExpectConsistent(s);
}

TEST(ScreenList, NewScreenNeedsAnOpenProject)
{
    DesignerSession s;
    // An empty project file name counts as no open project, so CanAddScreen is false and
    // AddNewScreen leaves the one screen alone.
    s.project.SetProjectFileName(QString());
    EXPECT_FALSE(s.panel->CanAddScreen());
    s.panel->AddNewScreen();
    EXPECT_EQ(s.project.Screens().size(), 1u);
}

TEST(ScreenList, DeletingSelectsTheNeighbourAndKeepsOneStartScreen)
{
    struct Case {
        int deleted; // index of the current screen deleted
        QString expectedCurrent;
    };
    // Traced on three screens: deleting index 1 selects the previous screen (Screen1); index 0 has
    // no previous, so Screen2 becomes current; index 2 is last, so Screen2 is selected again.
    const Case cases[] = {
        {1, QStringLiteral("Screen1")}, {0, QStringLiteral("Screen2")}, {2, QStringLiteral("Screen2")}};
    for (const Case& c : cases) {
        DesignerSession s;
        s.panel->AddNewScreen();
        s.panel->AddNewScreen();
        s.project.Screens()[0]->StartScreen = false;
        // The start flag is moved onto the screen about to be deleted, so the check below shows it
        // passing to the new current screen.
        s.project.Screens()[size_t(c.deleted)]->StartScreen = true; // the start screen goes
        s.panel->SelectScreenAt(c.deleted);
        // One scripted Yes answers the delete question; the message texts use the 1-based name, so
        // index 1 reads "Screen2".
        s.dialogs.fake.answers = {mrYes};
        s.panel->AskAndDeleteScreen();
        ASSERT_EQ(s.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(s.dialogs.fake.shown[0].instruction, QStringLiteral("Delete Screen%1 ?").arg(c.deleted + 1));
        EXPECT_EQ(s.dialogs.fake.shown[0].content,
                  QStringLiteral("Are you sure you want to delete Screen%1 ?").arg(c.deleted + 1));
        EXPECT_EQ(s.dialogs.fake.shown[0].detail,
                  QStringLiteral("Deleting screen will also cause deleting of all objects on that screen"));
        EXPECT_EQ(s.project.Screens().size(), 2u);
        EXPECT_EQ(s.project.CurrentScreen()->Name, c.expectedCurrent) << c.deleted;
        EXPECT_TRUE(s.project.CurrentScreen()->StartScreen);
        EXPECT_TRUE(s.project.IsModified());
        ExpectConsistent(s);
    }
}

TEST(ScreenList, DeleteAnsweredNoOrOnlyScreenChangesNothing)
{
    DesignerSession s;
    // With a single screen only the refusal is shown and nothing is asked or deleted.
    s.panel->AskAndDeleteScreen();
    ASSERT_EQ(s.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(s.dialogs.fake.shown[0].instruction,
              QStringLiteral("You can not delete this screen. Projects must contain at least one screen."));
    EXPECT_EQ(s.project.Screens().size(), 1u);

    s.panel->AddNewScreen();
    // Answering No keeps both screens and leaves Screen2, the last added, current.
    s.dialogs.fake.answers = {mrNo};
    s.panel->AskAndDeleteScreen();
    EXPECT_EQ(s.project.Screens().size(), 2u);
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen2"));
    ExpectConsistent(s);
}

TEST(ScreenList, NextAndPreviousWrapAroundAndTabsSwitch)
{
    DesignerSession s;
    s.panel->NextScreen(); // one screen: nothing
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen1"));
    s.panel->AddNewScreen();
    s.panel->AddNewScreen();
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen3"));
    // From the last screen NextScreen wraps to the first, and PreviousScreen from the first wraps
    // back to the last.
    s.panel->NextScreen();
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen1"));
    s.panel->PreviousScreen();
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen3"));
    s.panel->PreviousScreen();
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen2"));
    ExpectConsistent(s);

    // A click on a tab switches to its screen.
    QTabBar* tabs = s.panel->screenTabs();
    // Clicks the centre of tab 0's rectangle, as a user would.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(s.project.CurrentScreen()->Name, QStringLiteral("Screen1"));
    ExpectConsistent(s);
}

TEST(ScreenList, SelectingAScreenOfAProjectWithoutStartScreenMakesItTheStart)
{
    DesignerSession s;
    s.panel->AddNewScreen();
    for (const auto& screen : s.project.Screens())
        screen->StartScreen = false;
    // With no start screen in the project, selecting a screen makes it the start and leaves the
    // others unflagged.
    s.panel->SelectScreenAt(0);
    EXPECT_TRUE(s.project.Screens()[0]->StartScreen);
    EXPECT_FALSE(s.project.Screens()[1]->StartScreen);
}

TEST(ScreenList, CloseAndReopenRebuildTheTabs)
{
    DesignerSession s;
    s.panel->AddNewScreen();
    // Closing empties the tab bar and detaches the view; setting a file name and adding a screen
    // rebuilds a single tab.
    s.project.CloseProject();
    EXPECT_EQ(s.panel->screenTabs()->count(), 0);
    EXPECT_EQ(s.panel->view()->diagram(), nullptr);
    s.project.SetProjectFileName(s.folder.filePath(QStringLiteral("Other.pnwrt")));
    s.project.AddScreen(nullptr);
    ExpectConsistent(s);
    EXPECT_EQ(TabTexts(*s.panel), QStringList{QStringLiteral("Screen1")});
}

// The tabs of a project being read are laid out once at the end of the read: they still name every
// screen in order, with the active one in front, whether the bar had fewer tabs or more before.
TEST(ScreenList, OpeningAProjectShowsOneTabPerScreenWithTheActiveOneInFront)
{
    DesignerSession s;
    for (int i = 0; i < 3; ++i)
        s.panel->AddNewScreen();
    s.panel->SelectScreenAt(2);
    const QString four = s.folder.filePath(QStringLiteral("Four.pnwrt"));
    // Saves a four-screen project whose current screen is index 2, then adds two more so the bar
    // holds six tabs before the smaller file is opened.
    s.project.files().SaveProject(four, false, false);
    s.panel->AddNewScreen();
    s.panel->AddNewScreen();
    s.project.MarkSaved();
    ASSERT_EQ(s.panel->screenTabs()->count(), 6);

    ASSERT_TRUE(s.project.files().OpenProject(four));
    ExpectConsistent(s);
    EXPECT_EQ(TabTexts(*s.panel), (QStringList{"Screen1", "Screen2", "Screen3", "Screen4"}));
    // The current index saved with the project is restored on opening.
    EXPECT_EQ(s.panel->screenTabs()->currentIndex(), 2);
    EXPECT_FALSE(s.panel->screenTabs()->isHidden());

    s.panel->AddNewScreen();
    ExpectConsistent(s);
    // Numbering continues from the opened screens, so the next screen is Screen5 at index 4.
    EXPECT_EQ(s.panel->screenTabs()->tabText(4), QStringLiteral("Screen5"));
}

// The screen tabs prepare only the tabs they may draw; what they show is what a plain tab bar
// with the same tabs shows, at either end of a long list, in its middle and scrolled by the
// arrows (tabs cut at the bar's edges included).
TEST(ScreenList, ManyTabsPaintAsAPlainTabBar)
{
    DesignerSession s;
    // Together with the first screen this gives 60 tabs, enough for the bar to need its scroll
    // arrows.
    for (int i = 0; i < 59; ++i)
        s.panel->AddNewScreen();
    QTabBar* tabs = s.panel->screenTabs();
    // The plain bar copies every appearance setting of the screen tabs so the pixel comparison
    // depends only on how tabs are prepared.
    QTabBar plain;
    plain.setExpanding(tabs->expanding());
    plain.setShape(tabs->shape());
    plain.setDrawBase(tabs->drawBase());
    plain.setFont(tabs->font());
    plain.setStyle(tabs->style());
    for (int i = 0; i < tabs->count(); ++i)
        plain.addTab(tabs->tabText(i));
    plain.resize(tabs->size());
    // The last added screen is current, so the plain bar starts there too.
    plain.setCurrentIndex(tabs->count() - 1);
    plain.show();
    QApplication::processEvents();

    const auto expectSameLook = [&](const char* when) {
        QApplication::processEvents();
        ASSERT_EQ(plain.currentIndex(), tabs->currentIndex()) << when;
        // Both grabs are converted to one format so the comparison is of pixels, not of image
        // formats.
        const QImage shown = tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected) << when;
    };
    expectSameLook("last screen");
    // Checks the middle, the first and a later tab, each selected on both bars.
    for (int index : {30, 0, 45}) {
        s.panel->SelectScreenAt(index);
        plain.setCurrentIndex(index);
        expectSameLook("screen selected");
    }
    for (const char* arrow : {"ScrollLeftButton", "ScrollRightButton"}) {
        for (QTabBar* bar : {tabs, &plain}) {
            // QTabBar names its scroll buttons by these object names; each arrow is clicked three
            // times on both bars before comparing.
            auto* button = bar->findChild<QWidget*>(QLatin1String(arrow));
            ASSERT_NE(button, nullptr) << arrow;
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(button, Qt::LeftButton);
        }
        expectSameLook(arrow);
    }
    // Keeps an image of the many-tab bar in the build folder; a failed save fails the test.
    EXPECT_TRUE(tabs->grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/screen_tabs_many.png")));
}

// The screen tabs keep each tab's size instead of measuring it again for every tab added: after
// renames, deletes, a tab that moved from last to middle and a new current tab, every tab is still
// as large as a plain tab bar makes it for the same texts.
TEST(ScreenList, TabsKeepTheSizeOfTheirTextPlaceAndState)
{
    DesignerSession s;
    // With the first screen this makes five, indices 0 to 4.
    for (int i = 0; i < 4; ++i)
        s.panel->AddNewScreen();
    QTabBar* tabs = s.panel->screenTabs();
    const auto expectPlainSizes = [&](const char* step) {
        SCOPED_TRACE(step);
        QTabBar plain;
        plain.setFont(tabs->font());
        // The reference bar neither expands nor draws a base, so its tab rectangles hold only
        // their natural size.
        plain.setExpanding(false);
        plain.setShape(tabs->shape());
        plain.setDrawBase(false);
        for (int i = 0; i < tabs->count(); ++i)
            plain.addTab(tabs->tabText(i));
        plain.setCurrentIndex(tabs->currentIndex());
        plain.resize(tabs->size());
        ASSERT_EQ(plain.count(), int(s.project.Screens().size()));
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(tabs->tabRect(i).size(), plain.tabRect(i).size()) << "tab " << i;
    };
    expectPlainSizes("added");

    // Renaming the model directly changes no tab; RefreshScreenTabs must be called for the new
    // texts to be measured.
    s.project.Screens()[1]->Name = QStringLiteral("AMuchLongerNameThanBefore");
    s.project.Screens()[3]->Name = QStringLiteral("S");
    s.panel->RefreshScreenTabs();
    expectPlainSizes("renamed");

    s.panel->SelectScreenAt(1);
    expectPlainSizes("other current");

    // Index 4 is the last tab; after the delete, "S" at index 3 is last, and the added screen
    // takes the end again.
    s.panel->SelectScreenAt(4);
    s.panel->DeleteScreen(); // the last tab goes: the one before it is last now
    s.panel->AddNewScreen();
    expectPlainSizes("deleted and added");
    ExpectConsistent(s);
}

TEST(Zoom, IsBoundedAndFollowsWheelAndKeys)
{
    DesignerSession s;
    // A 128 x 64 display is shown at 400 %.
    EXPECT_EQ(s.panel->Zoom(), 400);
    // Zero and negative values clamp to kMinZoom rather than being rejected.
    s.panel->SetZoom(0);
    EXPECT_EQ(s.panel->Zoom(), DiagramView::kMinZoom);
    s.panel->SetZoom(-50);
    EXPECT_EQ(s.diagram().Zoom, DiagramView::kMinZoom);
    // Zooming out further at the minimum keeps the zoom positive.
    for (int i = 0; i < 5; ++i)
        s.panel->ZoomOut();
    EXPECT_GT(s.diagram().Zoom, 0);
    // An oversized value clamps to kMaxZoom.
    s.panel->SetZoom(1e9);
    EXPECT_EQ(s.panel->Zoom(), DiagramView::kMaxZoom);

    s.panel->SetZoom(200);
    // One wheel notch (delta 120) raises 200 to 210; two notches down then give 190, so each notch
    // is 10.
    QWheelEvent up(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.surface(), &up);
    EXPECT_EQ(s.panel->Zoom(), 210);
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.surface(), &down);
    QApplication::sendEvent(s.surface(), &down);
    EXPECT_EQ(s.panel->Zoom(), 190);
    // "=" and "-" step the zoom by the same 10 as the wheel.
    s.Key(Qt::Key_Equal);
    EXPECT_EQ(s.panel->Zoom(), 200);
    s.Key(Qt::Key_Minus);
    EXPECT_EQ(s.panel->Zoom(), 190);
}

// The BMP of a 128 x 64 display with the pixels of one rectangle set, written out byte by byte.
QByteArray ExpectedSnapshot(int left, int top, int width, int height)
{
    // 128 pixels at one bit each make 16 bytes per row, already a multiple of four, so rows need
    // no padding.
    const int w = 128, h = 64, rowBytes = 16;
    QByteArray bytes;
    const auto u16 = [&](int v) { bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](qint64 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    bytes.append("BM");
    // File size is 62 header bytes plus 16 × 64 = 1024 pixel bytes, 1086 in all; 62 is also the
    // pixel data offset (14 file header + 40 info header + 8 palette).
    u32(62 + rowBytes * h);
    u16(0), u16(0);
    u32(62);
    // Info header: its size 40, width, positive height (rows stored bottom-up), one plane, one bit
    // per pixel, no compression, 1024 image bytes, resolution in pixels per metre, two palette
    // entries.
    u32(40), u32(w), u32(h), u16(1), u16(1), u32(0), u32(rowBytes * h), u32(3780), u32(3780), u32(2), u32(0);
    // The two four-byte palette entries the header announced.
    bytes.append(QByteArray::fromHex("00000000FFFFFF00"));
    // Rows go bottom-up, so y runs from 63 down to 0.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        if (y >= top && y < top + height)
            for (int x = left; x < left + width; ++x)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        bytes.append(row);
    }
    return bytes;
}

// Records the folder the save dialog was opened at and returns the scripted answer; an empty
// answer is how the test cancels.
class ScriptedSnapshotDialog : public SnapshotFileDialog {
public:
    QString answer;
    QString askedFolder;
    QString GetSaveFileName(const QString& initialFolder) override
    {
        askedFolder = initialFolder;
        return answer;
    }
};

TEST(Snapshot, WritesTheScreenByteExactWhateverTheZoom)
{
    DesignerSession s;
    s.Add(ObjectKind::Box, 9, 5); // 30 x 15 at grid 1
    s.panel->SetZoom(250);
    ScriptedSnapshotDialog dialog;
    // A ".png" name is given, but the file is written as shot.bmp and no PNG appears.
    dialog.answer = s.folder.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(s.panel->CanSaveScreenToBitmap());
    ASSERT_TRUE(s.panel->SaveScreenToBitmap(dialog));
    EXPECT_TRUE(dialog.askedFolder.endsWith(QStringLiteral("/Projects/Demo_Code/Images/")))
        << dialog.askedFolder.toStdString();

    QFile written(s.folder.filePath(QStringLiteral("shot.bmp")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The bytes match the unzoomed 1:1 layout although the view is at 250 %, and the zoom is left
    // unchanged.
    EXPECT_EQ(written.readAll(), ExpectedSnapshot(9, 5, 30, 15));
    EXPECT_FALSE(QFile::exists(s.folder.filePath(QStringLiteral("shot.png"))));
    EXPECT_EQ(s.panel->Zoom(), 250);
    // The folder of the saved file is remembered for the next picture dialog.
    EXPECT_EQ(s.panel->OpenPictureDialogFolder, s.folder.path());

    // A name without an extension gets ".bmp"; cancelling writes nothing.
    dialog.answer = s.folder.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(s.panel->SaveScreenToBitmap(dialog));
    EXPECT_TRUE(QFile::exists(s.folder.filePath(QStringLiteral("plain.bmp"))));
    dialog.answer.clear();
    EXPECT_FALSE(s.panel->SaveScreenToBitmap(dialog));
}

TEST(Snapshot, AnUnwritableFileIsReportedNotClaimed)
{
    DesignerSession s;
    ScriptedSnapshotDialog dialog;
    // "missing" is created as a file, so the folders on this path cannot be made; the save returns
    // false and exactly one error message is shown.
    dialog.answer = s.folder.filePath(QStringLiteral("missing/folder/deeper/x.bmp"));
    QFile blocker(s.folder.filePath(QStringLiteral("missing")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a folder should be
    blocker.close();
    EXPECT_FALSE(s.panel->SaveScreenToBitmap(dialog));
    ASSERT_EQ(s.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(s.dialogs.fake.shown[0].icon, MsgIcon::Error);
}

} // namespace
} // namespace pw::test
