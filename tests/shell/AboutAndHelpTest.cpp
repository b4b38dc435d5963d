// The about box, the splash and their fade-in; the Help menu's commands through the main window:
// the help page (also from the resource collection's "What is this?"), the tip of the day and its
// start-up option in Settings.ini, the maker's pages and the roll-back tool. Addresses handed to
// the system's URL handler are caught here; pictures are written beside the test binary.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "model/Constants.h"
#include "dialogs/ResourceCollectionDialog.h"
#include "platform/FakeDialogs.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "shell/AboutBox.h"
#include "shell/HelpWindow.h"
#include "shell/ProjectCommands.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"
#include "shell/TipOfDay.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Receives the addresses the program hands to the system's URL handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A program data folder of the test's own: the real one's entries linked in, but for one left out.
void LinkDataFolder(const QTemporaryDir& folder, const QString& leftOut = {})
{
    for (const QFileInfo& entry :
         QDir(QStringLiteral(PW_DATA_DIR)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != leftOut) {
            ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), folder.filePath(entry.fileName())));
        }
}

void SavePicture(const QImage& picture, const char* name)
{
    EXPECT_TRUE(picture.save(QStringLiteral(PW_TEST_BINARY_DIR) + u'/' + QLatin1String(name)));
}

} // namespace

// ----- the renderer --------------------------------------------------------------------------------

TEST(AlphaBlendFormTest, FadeInRisesInEightyFiveStepsToExactlyOpaque)
{
    QList<int> alphas;
    for (int alpha = 0; alpha < 255;) {
        const int next = TAlphaBlendForm::NextAlpha(alpha);
        ASSERT_GT(next, alpha);
        ASSERT_LE(next, 255);
        alphas << (alpha = next);
    }
    EXPECT_EQ(alphas.size(), 85);
    EXPECT_EQ(alphas.mid(0, 6), (QList<int>{8, 16, 24, 32, 39, 46}));
    EXPECT_EQ(alphas.last(), 255);

    // The window's opacity follows step by step: the first at once, then one per timer tick.
    ProgramVersion = MainWindow::BuildVersion();
    SplashScreen splash;
    TAlphaBlendForm& renderer = splash.Renderer();
    QSignalSpy finished(&renderer, &TAlphaBlendForm::FadeFinished);
    renderer.ShowLayeredImage(splash, QStringLiteral("SPLASH_SCREEN"));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(570, 270));
    EXPECT_EQ(renderer.Alpha(), 8);
    EXPECT_EQ(renderer.Updates(), 1);
    EXPECT_NEAR(splash.windowOpacity(), 8 / 255.0, 0.01);
    for (int step = 2; step <= 85; ++step) {
        renderer.StepFade();
        ASSERT_EQ(renderer.Alpha(), alphas[step - 1]) << step;
    }
    EXPECT_EQ(renderer.Updates(), 85);
    EXPECT_FALSE(renderer.Fading());
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    renderer.StepFade(); // nothing after the end
    EXPECT_EQ(renderer.Updates(), 85);
    EXPECT_EQ(finished.count(), 1);
}

TEST(AlphaBlendFormTest, TimerStepsTheFadeEveryTenMilliseconds)
{
    // The timer drives the fade; a busy machine may fire it late, never early: the steps seen can
    // never outrun the time gone by at one step per 10 ms.
    SplashScreen splash;
    QElapsedTimer clock;
    clock.start();
    splash.Renderer().ShowLayeredImage(splash, QStringLiteral("SPLASH_SCREEN"));
    while (splash.Renderer().Updates() < 3 && clock.elapsed() < 10000)
        QTest::qWait(5);
    ASSERT_GE(splash.Renderer().Updates(), 3);
    const int steps = splash.Renderer().Updates();
    EXPECT_LE(steps, clock.elapsed() / 10 + 2); // the first step comes at once; timers may fire a little early
}

TEST(AlphaBlendFormTest, PremultipliesEveryPixelByItsAlpha)
{
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 100, 50, 0));
    picture.setPixel(1, 0, qRgba(200, 100, 50, 255));
    picture.setPixel(2, 0, qRgba(255, 0, 255, 128));
    picture.setPixel(3, 0, qRgba(3, 254, 100, 1));
    TAlphaBlendForm::PremultiplyAlpha(picture);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(0));
    EXPECT_EQ(pixels[0], qRgba(0, 0, 0, 0));
    EXPECT_EQ(pixels[1], qRgba(200, 100, 50, 255));
    EXPECT_EQ(pixels[2], qRgba(128, 0, 128, 128));
    EXPECT_EQ(pixels[3], qRgba(0, 0, 0, 1)); // a × c div 255 rounds down
}

TEST(AlphaBlendFormTest, TextsOfEachWindowAndTheirPlaces)
{
    const QStringList addresses = {QStringLiteral("www.tessellon.com"), QStringLiteral("office@tessellon.com"),
                                   QStringLiteral("forum.tessellon.com")};
    const auto splash =
        TAlphaBlendForm::ImageTextsOf(QStringLiteral("TfrmSplash"), QStringLiteral("2.6.0.17"), addresses);
    ASSERT_EQ(splash.size(), 1);
    EXPECT_EQ(splash[0].text, QStringLiteral("VERSION 2.6.0.17"));
    EXPECT_EQ(splash[0].at, QPoint(338, 85));
    EXPECT_EQ(splash[0].pixelSize, 12);

    const auto about =
        TAlphaBlendForm::ImageTextsOf(QStringLiteral("TfrmAbout"), QStringLiteral("2.6.0.17"), addresses);
    ASSERT_EQ(about.size(), 1 + 7 + 1 + 3);
    EXPECT_EQ(about[0].text, QStringLiteral("VERSION 2.6.0.17"));
    EXPECT_EQ(about[0].at, QPoint(356, 100));
    EXPECT_EQ(about[0].pixelSize, 10);
    const int ys[] = {155, 170, 185, 200, 215, 230, 245, 290, 318, 348, 378};
    for (int i = 1; i < about.size(); ++i) {
        EXPECT_EQ(about[i].at, QPoint(204, ys[i - 1])) << i;
        EXPECT_EQ(about[i].pixelSize, 11);
        EXPECT_FALSE(about[i].text.isEmpty());
    }
    EXPECT_EQ(about[9].text, addresses[0]);
    EXPECT_EQ(about[11].text, addresses[2]);

    EXPECT_TRUE(
        TAlphaBlendForm::ImageTextsOf(QStringLiteral("TfrmMain"), QStringLiteral("2.6.0.17"), addresses).isEmpty());
    EXPECT_TRUE(
        TAlphaBlendForm::ImageTextsOf(QStringLiteral("tfrmabout"), QStringLiteral("2.6.0.17"), addresses).isEmpty());
}

TEST(AlphaBlendFormTest, SplashShowsTheProgramVersionWrittenOnItsPicture)
{
    ProgramVersion = MainWindow::BuildVersion();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion).hasMatch());
    SplashScreen splash;
    splash.Execute(); // returns when the picture is fully opaque
    EXPECT_FALSE(splash.Renderer().Fading());
    EXPECT_EQ(splash.Renderer().Updates(), 85);
    // The version's place differs from the bare picture: the text was written there.
    QImage bare = TAlphaBlendForm::LoadPicture(QStringLiteral("SPLASH_SCREEN"));
    TAlphaBlendForm::PremultiplyAlpha(bare);
    const QRect versionArea(338, 85, 160, 16);
    EXPECT_NE(splash.Picture().copy(versionArea), bare.copy(versionArea));
    EXPECT_EQ(splash.Picture().copy(0, 200, 570, 70), bare.copy(0, 200, 570, 70));
    SavePicture(splash.Picture(), "splash.png");
}

TEST(AlphaBlendFormTest, MissingPictureThrowsAndLeavesTheWindowHidden)
{
    SplashScreen splash;
    EXPECT_THROW(splash.Renderer().ShowLayeredImage(splash, QStringLiteral("NO_SUCH_SCREEN")), FileError);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Renderer().Fading());
}

// ----- through the main window ---------------------------------------------------------------------

class HelpMenuTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void TearDown() override
    {
        window.reset();
        if (AboutBox* about = AboutBox::Current())
            delete about;
    }
    // Settings.ini of the user folder, written before the window reads it.
    void WriteSettings(const QString& section, const QString& key, const QString& value)
    {
        IniFile ini(user + QStringLiteral("/Settings.ini"));
        ini.WriteString(section, key, value);
        ini.Save(user + QStringLiteral("/Settings.ini"));
    }
    void Start(const QStringList& projects = {})
    {
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow(projects);
        QApplication::processEvents();
    }
    QAction* Action(const char* name) const { return window->windowActions().Action(QLatin1String(name)); }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(HelpMenuTest, HelpMenuHoldsItsCommandsEnabledAndTheRollBackHidden)
{
    Start();
    window->windowActions().UpdateActions();
    QMenu* help = nullptr;
    for (QAction* item : window->menuBar()->actions())
        if (item->text().remove(u'&') == QLatin1String("Help"))
            help = item->menu();
    ASSERT_NE(help, nullptr);
    QStringList texts;
    for (const QAction* action : help->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(u'&'));
    EXPECT_EQ(texts,
              (QStringList{"Help", "-", "Check For Updates", "Roll back to previous version", "Show Tip of the Day",
                           "Tessellon Support Forums", "Tessellon Web Page", "-", "About"}));
    for (const char* name :
         {"actHelp", "actShowTipoftheDay", "actTessellonSupportForums", "actTessellonWebPage", "actAbout"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    EXPECT_EQ(Action("actHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    // No roll-back tool in the program folder: the command is neither seen nor usable.
    EXPECT_FALSE(Action("actUnBackup")->isVisible());
    EXPECT_FALSE(Action("actUnBackup")->isEnabled());
}

TEST_F(HelpMenuTest, RollBackShowsOnlyWhileItsToolIsInTheProgramFolder)
{
    // The tool beside the real data in a program folder of the test's own.
    QTemporaryDir data;
    LinkDataFolder(data);
    const QByteArray oldData = qgetenv("PANELWRIGHT_DATA_DIR");
    qputenv("PANELWRIGHT_DATA_DIR", data.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PANELWRIGHT_DATA_DIR", oldData); });
    Start();
    window->windowActions().UpdateActions();
    EXPECT_FALSE(Action("actUnBackup")->isVisible());
    QFile tool(data.filePath(QStringLiteral("uninstupd.EXE")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    window->windowActions().UpdateActions();
    EXPECT_TRUE(Action("actUnBackup")->isVisible());
    EXPECT_TRUE(Action("actUnBackup")->isEnabled());
    EXPECT_EQ(QFileInfo(window->help().RollBackToolPath()).fileName(), QStringLiteral("uninstupd.EXE"));
    // The same name in the user folder is not the program's tool.
    tool.remove();
    QFile(user + QStringLiteral("/Uninstupd.exe")).open(QIODevice::WriteOnly);
    window->windowActions().UpdateActions();
    EXPECT_FALSE(Action("actUnBackup")->isVisible());
}

TEST_F(HelpMenuTest, HelpShowsTheLocalPageAndWhatIsThisItsResourceCollectionTopic)
{
    Start({project});
    Action("actHelp")->trigger();
    THelpWindow* help = window->help().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    const QString text = help->Browser()->toPlainText();
    for (const char* part : {"./build.sh run", "./build.sh test", "Glyph font format", "24-bit", "Resource Collection"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    EXPECT_EQ(help->Browser()->verticalScrollBar()->value(), 0); // the table of contents
    const test::Shot shot(help);
    EXPECT_TRUE(shot.Save(QStringLiteral("help_window.png")));
    // The page is drawn: its text, and the contents' links in the link colour near the top.
    const QRect page = shot.Region(help->Browser()->viewport());
    EXPECT_TRUE(test::Shows(shot.image, page, help->Browser()->palette().color(QPalette::Text), 0.01, 40));
    const QRect top(page.topLeft(), QSize(page.width(), page.height() / 3));
    EXPECT_TRUE(test::Shows(shot.image, top, help->Browser()->palette().color(QPalette::Link), 0.0, 40));

    // "What is this?" in the modal collection window: the help belongs to that window, at its topic.
    ResourceCollectionDialog* collection = window->projectCommands().resourceCollectionDialog();
    int scrolled = -1;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, collection, [&] {
        collection->Button(QStringLiteral("HelpBtn"))->click();
        if (THelpWindow* shown = window->help().helpWindow()) {
            owner = shown->parentWidget();
            scrolled = shown->Browser()->verticalScrollBar()->value();
        }
        collection->reject();
    });
    EXPECT_TRUE(collection->Button(QStringLiteral("HelpBtn"))->isEnabled());
    window->projectCommands().ShowResourceCollection();
    EXPECT_EQ(owner, collection);
    EXPECT_GT(scrolled, 0);
}

// A tip that sends the reader to a Help topic names one that the help page has; one that goes
// through the Help menu ends at a command of it.
TEST(TipOfTheDay, TipsNameOnlyHelpTopicsThatExist)
{
    QFile page(QStringLiteral(PW_DATA_DIR "/Help/panelwright.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QStringList topics;
    const QRegularExpression heading(QStringLiteral("<h2><a name=\"[^\"]+\"></a>([^<]+)</h2>"));
    for (auto it = heading.globalMatch(html); it.hasNext();)
        topics << it.next().captured(1);
    ASSERT_GE(topics.size(), 5);
    int named = 0;
    const QRegularExpression reference(QStringLiteral("Help topic \"([^\"]+)\""));
    for (const QString& tip : TipsOfTheDay()) {
        // A path through the Help menu ends at one of its commands.
        const QRegularExpressionMatch menu = QRegularExpression(QStringLiteral("Help ?-> ?([^)]+)\\)")).match(tip);
        EXPECT_TRUE(!tip.contains(QRegularExpression(QStringLiteral("Help ?->"))) ||
                    (menu.hasMatch() && menu.captured(1) == QLatin1String("Check for Updates")))
            << tip.toStdString();
        for (auto it = reference.globalMatch(tip); it.hasNext(); ++named)
            EXPECT_TRUE(topics.contains(it.next().captured(1))) << tip.toStdString();
    }
    EXPECT_EQ(named, 2);
}

TEST_F(HelpMenuTest, HelpWithoutItsPageSaysSo)
{
    QTemporaryDir data;
    LinkDataFolder(data, QStringLiteral("Help"));
    const QByteArray oldData = qgetenv("PANELWRIGHT_DATA_DIR");
    qputenv("PANELWRIGHT_DATA_DIR", data.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PANELWRIGHT_DATA_DIR", oldData); });
    Start();
    Action("actHelp")->trigger();
    EXPECT_EQ(window->help().helpWindow(), nullptr);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_TRUE(dialogs.fake.shown[0].instruction.startsWith(
        QStringLiteral("The help file \"Help/panelwright.html\" could not be read")));
}

TEST_F(HelpMenuTest, MakerPagesOpenTheirAddressesAndOnlyWebOnes)
{
    Start();
    UrlCatcher catcher;
    Action("actTessellonSupportForums")->trigger();
    Action("actTessellonWebPage")->trigger();
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("https://forum.tessellon.com/")));
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("https://www.tessellon.com/")));
    window.reset();

    // The settings name other addresses; one that is not http or https is not opened.
    WriteSettings(QStringLiteral("Links"), QStringLiteral("SupportForums"),
                  QStringLiteral("http://forum.example.org/board"));
    WriteSettings(QStringLiteral("Links"), QStringLiteral("WebPage"), QStringLiteral("file:///etc/passwd"));
    Start();
    catcher.urls.clear();
    Action("actTessellonSupportForums")->trigger();
    Action("actTessellonWebPage")->trigger();
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("http://forum.example.org/board")));
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("https://www.tessellon.com/")));
}

TEST_F(HelpMenuTest, AboutShowsOneBoxWithTheVersionItsLinksOpenAndEscapeOrAClickClose)
{
    WriteSettings(QStringLiteral("Links"), QStringLiteral("OfficeMail"), QStringLiteral("sales@example.org?cc=x@y.z"));
    Start();
    UrlCatcher catcher;
    Action("actAbout")->trigger();
    AboutBox* about = AboutBox::Current();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->size(), QSize(480, 526)); // the picture's size
    EXPECT_TRUE(about->Renderer().Fading());
    while (about->Renderer().Fading())
        about->Renderer().StepFade();
    EXPECT_EQ(about->Renderer().Updates(), 85);
    // The version (the program's four numbers) is written on the picture.
    const auto texts = TAlphaBlendForm::ImageTextsOf(about->ClassName(), ProgramVersion, about->AddressTexts());
    EXPECT_EQ(texts[0].text, QStringLiteral("VERSION ") + MainWindow::BuildVersion());
    for (const ImageText& text : texts) // every line fits on the picture
        EXPECT_LE(text.at.x() + QFontMetrics(TAlphaBlendForm::ImageFont(text.pixelSize)).horizontalAdvance(text.text),
                  about->Picture().width() - 8)
            << text.text.toStdString();
    QImage bare = TAlphaBlendForm::LoadPicture(QStringLiteral("ABOUT_SCREEN"));
    TAlphaBlendForm::PremultiplyAlpha(bare);
    EXPECT_NE(about->Picture().copy(356, 100, 60, 14), bare.copy(356, 100, 60, 14));
    SavePicture(about->Picture(), "about_box.png");

    // A second "About" makes no second box.
    Action("actAbout")->trigger();
    EXPECT_EQ(AboutBox::Current(), about);
    int boxes = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        boxes += qobject_cast<AboutBox*>(top) != nullptr;
    EXPECT_EQ(boxes, 1);

    // The three link areas lie over the drawn addresses and open them; a bad office address
    // gives the default one.
    const int tops[] = {323, 353, 382};
    for (int i = 0; i < 3; ++i) {
        QWidget* link = about->LinkLabel(i);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->objectName(), QStringLiteral("JvLinkLabel") + QString::number(i + 1));
        EXPECT_EQ(link->geometry().topLeft(), QPoint(204, tops[i]));
        EXPECT_EQ(link->height(), 13);
        QTest::mouseClick(link, Qt::LeftButton);
    }
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl(QStringLiteral("https://www.tessellon.com/")),
                                         QUrl(QStringLiteral("mailto:office@tessellon.com")),
                                         QUrl(QStringLiteral("https://forum.tessellon.com/"))}));
    EXPECT_TRUE(about->isVisible());

    // Escape closes and frees it; the next "About" makes a new one, which a click closes.
    QTest::keyClick(about, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AboutBox::Current(), nullptr);
    Action("actAbout")->trigger();
    ASSERT_NE(AboutBox::Current(), nullptr);
    QTest::mouseClick(AboutBox::Current(), Qt::LeftButton, {}, QPoint(40, 480));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AboutBox::Current(), nullptr);

    // An open about box goes with the main window.
    Action("actAbout")->trigger();
    ASSERT_NE(AboutBox::Current(), nullptr);
    EXPECT_FALSE(AboutBox::Current()->testAttribute(Qt::WA_QuitOnClose));
    window.reset();
    EXPECT_EQ(AboutBox::Current(), nullptr);
}

TEST_F(HelpMenuTest, TipOfTheDayShowsItsTipsAndKeepsItsStartUpOptionInSettings)
{
    // The test folder's Settings.ini turns the tip off at start-up.
    Start();
    EXPECT_EQ(window->help().tipOfDayDialog(), nullptr);

    Action("actShowTipoftheDay")->trigger();
    TipOfDayDialog* tip = window->help().tipOfDayDialog();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Tips and Tricks"));
    EXPECT_FALSE(tip->ShowCheckBox()->isChecked());
    EXPECT_EQ(tip->ShowCheckBox()->text(), QStringLiteral("&Show Tips on Startup"));
    EXPECT_EQ(tip->NextButton()->text(), QStringLiteral("&Next Tip"));
    EXPECT_EQ(tip->CloseButton()->text(), QStringLiteral("&Close"));
    ASSERT_EQ(TipsOfTheDay().size(), 22);
    EXPECT_EQ(tip->TipText(), TipsOfTheDay()[tip->CurrentTip()]);
    const int first = tip->CurrentTip();
    for (int i = 0; i < 22; ++i)
        tip->NextButton()->click();
    EXPECT_EQ(tip->CurrentTip(), first); // round the list and back
    const test::Shot before(tip);
    tip->NextButton()->click();
    EXPECT_EQ(tip->TipText(), TipsOfTheDay()[(first + 1) % 22]);
    const test::Shot after(tip);
    EXPECT_TRUE(after.Save(QStringLiteral("tip_of_the_day.png")));
    // The next tip's text is drawn in place of the first one.
    auto* text = tip->findChild<QLabel*>(QStringLiteral("TipText"));
    ASSERT_NE(text, nullptr);
    const QRect area = after.Region(text);
    EXPECT_TRUE(test::IsPainted(after.image, area));
    EXPECT_TRUE(test::Differs(before.image, after.image, area, 50));

    // Checking the box and closing keeps the option in Settings.ini; the next start shows the tip.
    tip->ShowCheckBox()->setChecked(true);
    tip->CloseButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->help().tipOfDayDialog(), nullptr);
    EXPECT_EQ(IniFile(user + QStringLiteral("/Settings.ini"))
                  .ReadString(QStringLiteral("ShowToolTip"), QStringLiteral("ShowOnStartUp")),
              QStringLiteral("True"));
    window.reset();
    Start();
    ASSERT_NE(window->help().tipOfDayDialog(), nullptr);
    EXPECT_TRUE(window->help().tipOfDayDialog()->isVisible());
    EXPECT_TRUE(window->help().tipOfDayDialog()->ShowCheckBox()->isChecked());

    // Unchecked again: saved at the close, and the start after it shows nothing.
    window->help().tipOfDayDialog()->ShowCheckBox()->setChecked(false);
    window->help().tipOfDayDialog()->CloseButton()->click();
    window.reset();
    EXPECT_FALSE(ReadShowTipsOnStartup(IniFile(user + QStringLiteral("/Settings.ini"))));
    Start();
    EXPECT_EQ(window->help().tipOfDayDialog(), nullptr);
}

TEST(TipOfDaySettingsTest, MissingOptionMeansShownAndStoredTextsAreRead)
{
    IniFile ini;
    EXPECT_TRUE(ReadShowTipsOnStartup(ini)); // a first start shows the tip
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, bool>>{
             {"True", true}, {"FALSE", false}, {"0", false}, {"1", true}, {"false", false}}) {
        ini.WriteString(QStringLiteral("ShowToolTip"), QStringLiteral("ShowOnStartUp"), QLatin1String(text));
        EXPECT_EQ(ReadShowTipsOnStartup(ini), expected) << text;
    }
    WriteShowTipsOnStartup(ini, true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("ShowToolTip"), QStringLiteral("ShowOnStartUp")), QStringLiteral("True"));
}

#include "AboutAndHelpTest.moc"
