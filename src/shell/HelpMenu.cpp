/*
 * Creates the Help menu's actions on the window and connects each one to a handler that opens the
 * help page, the tip dialog, the about box, one of the maker's pages read from the settings, or
 * the detached roll-back tool. The help window and the tip dialog are held in guarded pointers and
 * reused while they are open. Both delete themselves on close, so the next request builds a new
 * one. UpdateActions must run after construction for the roll-back command to appear.
 */
#include "shell/HelpMenu.h"

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "shell/AboutBox.h"
#include "shell/HelpWindow.h"
#include "shell/MakerLinks.h"
#include "shell/NamedAction.h"
#include "shell/TipOfDay.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace pw {

HelpMenu::HelpMenu(QWidget& window, IniFile& settings, std::function<void()> saveSettings)
    : QObject(&window), m_window(window), m_settings(settings), m_saveSettings(std::move(saveSettings))
{
    // The order of the AddAction calls is the order Actions() reports.
    connect(AddAction(QStringLiteral("actHelp"), QStringLiteral("Help"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            this, &HelpMenu::ShowHelp);
    connect(AddAction(QStringLiteral("actShowTipoftheDay"), QStringLiteral("Show Tip of the Day")), &QAction::triggered,
            this, &HelpMenu::ShowTipOfTheDay);
    connect(AddAction(QStringLiteral("actAbout"), QStringLiteral("About")), &QAction::triggered, this,
            &HelpMenu::ShowAboutBox);
    connect(AddAction(QStringLiteral("actTessellonSupportForums"), QStringLiteral("Tessellon Support Forums")),
            &QAction::triggered, this, &HelpMenu::OpenSupportForums);
    connect(AddAction(QStringLiteral("actTessellonWebPage"), QStringLiteral("Tessellon Web Page")), &QAction::triggered,
            this, &HelpMenu::OpenMakerWebPage);
    // Starts hidden and disabled; only UpdateActions reveals it, once the tool is found on disk.
    m_rollBack = AddAction(QStringLiteral("actUnBackup"), QStringLiteral("Roll back to previous version"));
    connect(m_rollBack, &QAction::triggered, this, &HelpMenu::StartRollBackTool);
    m_rollBack->setVisible(false);
    m_rollBack->setEnabled(false);
}

QAction* HelpMenu::AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = NewNamedAction(&m_window, name, caption, shortcut);
    // Recorded so that the window can list the actions under their names.
    m_actions.append(action);
    return action;
}

THelpWindow* HelpMenu::helpWindow() const
{
    return m_help;
}

TipOfDayDialog* HelpMenu::tipOfDayDialog() const
{
    return m_tipOfDay;
}

void HelpMenu::UpdateActions()
{
    // Looks at the disk on every call, so the command follows the tool appearing or vanishing.
    const bool rollBack = !RollBackToolPath().isEmpty();
    m_rollBack->setVisible(rollBack);
    m_rollBack->setEnabled(rollBack);
}

// ----- help ----------------------------------------------------------------------------------------

void HelpMenu::ShowHelp()
{
    ShowHelpTopic(QString());
}

void HelpMenu::ShowHelpTopic(const QString& keyword)
{
    const QString path = HelpFilePath();
    // Over a modal window (the resource collection) the help must belong to that window to be usable.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &m_window;
    // A window left under another owner, such as one opened before a modal dialog came up, is
    // deleted. The guarded pointer then reads null, so the branch below rebuilds it under the
    // current owner.
    if (m_help && m_help->parentWidget() != owner)
        delete m_help;
    if (!m_help) {
        auto* help = new THelpWindow(owner);
        help->setAttribute(Qt::WA_DeleteOnClose);
        // On failure the window is deleted before m_help is set, so m_help stays null and the next
        // request tries to load again.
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
    // ShowTopic scrolls to the top first, so an empty keyword lands on the table of contents.
    m_help->ShowTopic(keyword);
}

// ----- tip of the day ------------------------------------------------------------------------------

void HelpMenu::ShowTipAtStartUp()
{
    if (ReadShowTipsOnStartup(m_settings))
        ShowTipOfTheDay();
}

void HelpMenu::ShowTipOfTheDay()
{
    if (!m_tipOfDay) {
        // The first tip shown is picked at random from the range [0, number of tips).
        const int first = int(QRandomGenerator::global()->bounded(TipsOfTheDay().size()));
        auto* tip = new TipOfDayDialog(ReadShowTipsOnStartup(m_settings), first, &m_window);
        tip->setAttribute(Qt::WA_DeleteOnClose);
        // Stores the start-up choice when the dialog closes, then saves the settings.
        tip->OnClosed = [this](bool showOnStartup) {
            WriteShowTipsOnStartup(m_settings, showOnStartup);
            try {
                m_saveSettings();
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

void HelpMenu::ShowAboutBox()
{
    // A second "About" while a box is open does nothing.
    if (AboutBox::Current())
        return;
    auto* about = new AboutBox(MakerLinks::FromSettings(m_settings));
    try {
        // If the image cannot be shown, the box is deleted and the file error's message is shown
        // instead.
        about->ShowAboutImage();
    } catch (const FileError& e) {
        delete about;
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
    }
}

void HelpMenu::OpenSupportForums()
{
    // The links are read from the settings on each click, so edits to them take effect at once.
    QDesktopServices::openUrl(MakerLinks::FromSettings(m_settings).SupportForums);
}

void HelpMenu::OpenMakerWebPage()
{
    QDesktopServices::openUrl(MakerLinks::FromSettings(m_settings).WebPage);
}

// ----- roll-back tool ------------------------------------------------------------------------------

QString HelpMenu::RollBackToolPath()
{
    // Only the program's own folder: a file of that name elsewhere is not run.
    const QString path = FindCaseInsensitive(ProgramDataDir(), QStringLiteral("Uninstupd.exe"));
    // An empty result both hides the roll-back command and makes StartRollBackTool return early.
    return QFileInfo(path).isFile() ? path : QString();
}

void HelpMenu::StartRollBackTool()
{
    // Checked again because the tool may have gone since UpdateActions last looked.
    const QString tool = RollBackToolPath();
    if (tool.isEmpty())
        return;
    // The program does not wait for it.
    if (!QProcess::startDetached(tool, {}, QFileInfo(tool).absolutePath()))
        dmDialogs().MessageBox(QStringLiteral("\"") + QDir::toNativeSeparators(tool) +
                                   QStringLiteral("\" could not be started."),
                               MsgIcon::Error, MsgButtons::Ok);
}

} // namespace pw
