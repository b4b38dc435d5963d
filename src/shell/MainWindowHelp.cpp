// The Help menu: the help page, the tip of the day, the about box, the maker's pages and the
// roll-back tool.
#include "shell/MainWindowInternal.h"

#include "model/ui/ResourceCollectionDialog.h"
#include "shell/AboutBox.h"
#include "shell/HelpWindow.h"
#include "shell/MakerLinks.h"
#include "shell/TipOfDay.h"

#include <QRandomGenerator>

namespace pw {

using namespace mainwindow;

// Creates the Help menu's actions by name and connects each one to its command; F1 opens the help.
void MainWindow::CreateHelpActions()
{
    connect(AddAction(QStringLiteral("actHelp"), QStringLiteral("Help"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            this, &MainWindow::ShowHelp);
    connect(AddAction(QStringLiteral("actShowTipoftheDay"), QStringLiteral("Show Tip of the Day")), &QAction::triggered,
            this, &MainWindow::ShowTipOfTheDay);
    connect(AddAction(QStringLiteral("actAbout"), QStringLiteral("About")), &QAction::triggered, this,
            &MainWindow::ShowAboutBox);
    connect(AddAction(QStringLiteral("actTessellonSupportForums"), QStringLiteral("Tessellon Support Forums")),
            &QAction::triggered, this, &MainWindow::OpenSupportForums);
    connect(AddAction(QStringLiteral("actTessellonWebPage"), QStringLiteral("Tessellon Web Page")), &QAction::triggered,
            this, &MainWindow::OpenMakerWebPage);
    QAction* unBackup = AddAction(QStringLiteral("actUnBackup"), QStringLiteral("Roll back to previous version"));
    connect(unBackup, &QAction::triggered, this, &MainWindow::StartRollBackTool);
    // The roll-back entry stays hidden and disabled until UpdateHelpActions finds the tool.
    unBackup->setVisible(false);
    unBackup->setEnabled(false);
}

void MainWindow::UpdateHelpActions()
{
    // Checked on every update, so the entry appears or disappears as the tool file is put into or
    // taken out of the program's folder.
    const bool rollBack = !RollBackToolPath().isEmpty();
    QAction* unBackup = Action(QStringLiteral("actUnBackup"));
    unBackup->setVisible(rollBack);
    unBackup->setEnabled(rollBack);
}

// ----- help ----------------------------------------------------------------------------------------

void MainWindow::ShowHelp()
{
    ShowHelpTopic(QString());
}

void MainWindow::ShowHelpTopic(const QString& keyword)
{
    const QString path = HelpFilePath();
    // Over a modal window (the resource collection) the help must belong to that window to be usable.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    // A help window made for another owner is deleted so that a new one is parented to the window
    // now in front. For example, help first opened over the main window and then asked for from
    // the modal resource collection is built again under that dialog.
    if (m_help && m_help->parentWidget() != owner)
        delete m_help;
    if (!m_help) {
        auto* help = new THelpWindow(owner);
        // Closing the help window deletes it.
        help->setAttribute(Qt::WA_DeleteOnClose);
        // A file that cannot be loaded drops the half-built window before m_help takes it, and the
        // message names the program data folder.
        if (!help->Load(path)) {
            delete help;
            dmDialogs().MessageBox(QStringLiteral("The help file \"Help/panelwright.html\" could not be read from \"") +
                                       QDir::toNativeSeparators(ProgramDataDir()) + QStringLiteral("\"."),
                                   MsgIcon::Error, MsgButtons::Ok);
            return;
        }
        m_help = help;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
    // The window is shown and raised first, so an existing help window comes to the front
    // whichever topic is asked for.
    m_help->ShowTopic(keyword);
}

// ----- tip of the day ------------------------------------------------------------------------------

void MainWindow::ShowTipAtStartUp()
{
    if (ReadShowTipsOnStartup(m_settingsIni))
        ShowTipOfTheDay();
}

void MainWindow::ShowTipOfTheDay()
{
    // While m_tipOfDay holds a dialog, a new request reuses it and brings it to the front.
    if (!m_tipOfDay) {
        // The first tip is picked at random; with 20 tips, bounded(20) gives an index from 0 to
        // 19.
        const int first = int(QRandomGenerator::global()->bounded(TipsOfTheDay().size()));
        auto* tip = new TipOfDayDialog(ReadShowTipsOnStartup(m_settingsIni), first, this);
        tip->setAttribute(Qt::WA_DeleteOnClose);
        // When the dialog closes, its check-box choice is written to the settings and saved at
        // once.
        tip->OnClosed = [this](bool showOnStartup) {
            WriteShowTipsOnStartup(m_settingsIni, showOnStartup);
            try {
                SaveSettingsIni();
            } catch (const FileError&) {
                // Written again when the program closes.
            }
        };
        m_tipOfDay = tip;
    }
    m_tipOfDay->show();
    m_tipOfDay->raise();
    m_tipOfDay->activateWindow();
}

// ----- about box and the maker's pages -------------------------------------------------------------

void MainWindow::ShowAboutBox()
{
    // While AboutBox::Current() returns a box, the request does nothing.
    if (AboutBox::Current())
        return;
    auto* about = new AboutBox(MakerLinks::FromSettings(m_settingsIni));
    try {
        // If the image cannot be shown, the box is deleted and the file error is reported.
        about->ShowAboutImage();
    } catch (const FileError& e) {
        delete about;
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
    }
}

void MainWindow::OpenSupportForums()
{
    // The links are built from the settings on each call, so a changed entry is used the next time
    // the command runs.
    QDesktopServices::openUrl(MakerLinks::FromSettings(m_settingsIni).SupportForums);
}

void MainWindow::OpenMakerWebPage()
{
    QDesktopServices::openUrl(MakerLinks::FromSettings(m_settingsIni).WebPage);
}

// ----- roll-back tool ------------------------------------------------------------------------------

QString MainWindow::RollBackToolPath() const
{
    // Only the program's own folder: a file of that name elsewhere is not run.
    const QString path = FindCaseInsensitive(ProgramDataDir(), QStringLiteral("Uninstupd.exe"));
    // An empty result means no tool, and callers test only for that.
    return QFileInfo(path).isFile() ? path : QString();
}

void MainWindow::StartRollBackTool()
{
    const QString tool = RollBackToolPath();
    // The path is looked up again when the command runs, since the tool may have gone after the
    // menu was last updated.
    if (tool.isEmpty())
        return;
    // The program does not wait for it.
    if (!QProcess::startDetached(tool, {}, QFileInfo(tool).absolutePath()))
        dmDialogs().MessageBox(QStringLiteral("\"") + QDir::toNativeSeparators(tool) +
                                   QStringLiteral("\" could not be started."),
                               MsgIcon::Error, MsgButtons::Ok);
}

} // namespace pw
