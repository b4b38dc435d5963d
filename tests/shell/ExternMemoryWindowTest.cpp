// Extern Memory in the main window, offscreen: the project settings open on their "Resources"
// page with "Externally" chosen, the resource-file bar and its locate button follow, Cancel puts
// the project back as it was and OK keeps the external storage. A picture of the window with the
// bar is written beside the binary.
#include "DemoWindowTest.h"
#include "PixelChecks.h"
#include "UrlCatcher.h"

#include "dialogs/OptionsDialog.h"
#include "shell/SettingsCommands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// What the settings dialog and the window showed while Extern Memory's dialog was open.
struct SeenOpen {
    bool dialog = false;
    bool pagesShown = false;
    QString page;
    bool external = false;
    bool internal = false;
    bool barShown = false;
    bool locateEnabled = false;
};

class ExternMemoryTest : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        test::DemoWindowTest::SetUp();
        window->show();
        QApplication::processEvents();
        window->project().MarkSaved();
    }
    QWidget* Bar() const { return window->findChild<QWidget*>(QStringLiteral("resourcePanel")); }
    QAbstractButton* Locate() const { return window->findChild<QAbstractButton*>(QStringLiteral("LocateResourceBtn")); }

    // Runs Extern Memory; while its dialog is open, notes what shows and presses OK or Cancel.
    SeenOpen RunExternMemory(bool ok)
    {
        SeenOpen seen;
        QTimer::singleShot(0, [this, &seen, ok] {
            auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.dialog = true;
            seen.pagesShown = dialog->pages()->isVisible();
            seen.page = dialog->pages()->tabText(dialog->pages()->currentIndex());
            seen.external = dialog->findChild<QRadioButton*>(QStringLiteral("BinaryRB"))->isChecked();
            seen.internal = dialog->findChild<QRadioButton*>(QStringLiteral("CodeRB"))->isChecked();
            seen.barShown = Bar()->isVisible();
            seen.locateEnabled = Locate()->isEnabled();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QLatin1String(ok ? "OK" : "Cancel"))
                    button->click();
        });
        window->windowActions().UpdateActions();
        window->windowActions().Action(QStringLiteral("actExternMemory"))->trigger();
        return seen;
    }
};

TEST_F(ExternMemoryTest, OpensTheResourcesPageWithExternalStorageAndCancelLeavesTheProject)
{
    QAction* command = window->windowActions().Action(QStringLiteral("actExternMemory"));
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F10));
    window->windowActions().UpdateActions();
    EXPECT_TRUE(command->isEnabled());
    ASSERT_FALSE(window->project().target().Resources.External);
    window->windowActions().Action(QStringLiteral("actViewResourcePanel"))->setChecked(true);

    const SeenOpen seen = RunExternMemory(false);
    ASSERT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.pagesShown);
    EXPECT_EQ(seen.page, QStringLiteral("Resources"));
    EXPECT_TRUE(seen.external);
    EXPECT_FALSE(seen.internal);
    EXPECT_TRUE(seen.barShown);
    EXPECT_FALSE(seen.locateEnabled); // nothing generated yet

    // Cancel: the storage is internal again, the bar gone, the project untouched.
    EXPECT_FALSE(window->project().target().Resources.External);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_FALSE(window->project().IsModified());

    // Without a project there is nothing to set.
    window->project().files().CloseAskingToSave();
    window->windowActions().UpdateActions();
    EXPECT_FALSE(command->isEnabled());
}

TEST_F(ExternMemoryTest, OkKeepsExternalStorageAndTheBarFollowsItsViewCommand)
{
    // The bar stays away while View Resource Panel is unchecked.
    SeenOpen seen = RunExternMemory(true);
    ASSERT_TRUE(seen.dialog);
    EXPECT_FALSE(seen.barShown);
    EXPECT_TRUE(window->project().target().Resources.External);
    EXPECT_TRUE(window->project().IsModified());
    QApplication::processEvents();
    const test::Shot withoutBar(window.get());

    // With the resource file generated and the bar asked for, its button finds the file's folder.
    const QFileInfo res(window->settingsCommands().ResourceFilePath());
    ASSERT_TRUE(QDir().mkpath(res.absolutePath()));
    QFile file(res.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    window->windowActions().Action(QStringLiteral("actViewResourcePanel"))->setChecked(true);
    seen = RunExternMemory(true);
    EXPECT_TRUE(seen.barShown);
    EXPECT_TRUE(seen.locateEnabled);
    QApplication::processEvents();
    const test::Shot withBar(window.get());
    EXPECT_TRUE(withBar.Save(QStringLiteral("extern_memory_bar.png")));
    // The bar is drawn where it stands, its button with it, over what showed there before.
    const QRect bar = withBar.Region(Bar());
    EXPECT_TRUE(test::IsPainted(withBar.image, bar));
    EXPECT_TRUE(test::IsPainted(withBar.image, withBar.Region(Locate())));
    EXPECT_TRUE(test::Differs(withoutBar.image, withBar.image, bar, bar.width() * bar.height() / 4));

    test::UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    Locate()->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), res.absolutePath());
}

} // namespace
