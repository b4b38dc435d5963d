#include "shell/MainWindowInternal.h"

#include "designer/FontSelector.h"
#include "model/objects/DrawnExtent.h"
#include "dialogs/ExportProjectDialog.h"
#include "dialogs/WindowFit.h"
#include "dialogs/ResourceCollectionDialog.h"
#include "shell/AboutBox.h"
#include "shell/CodePanels.h"
#include "shell/CompileCommands.h"
#include "shell/ProjectCommands.h"
#include "shell/HandOver.h"
#include "shell/MakerLinks.h"
#include "shell/SettingsCommands.h"
#include "shell/StatusAndZoom.h"
#include "shell/UpdateCheck.h"
#include "shell/WelcomeCommands.h"
#include "shell/UpdateNotice.h"
#include "shell/WelcomePage.h"
#include <QCheckBox>

namespace pw {

using namespace mainwindow;

QString MainWindow::BuildVersion()
{
    return QStringLiteral(PW_PROGRAM_VERSION);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    if (ProgramVersion.isEmpty())
        ProgramVersion = BuildVersion();

    QStringList settingsIniOnDisk;
    try {
        m_settingsIni.Load(SettingsIniPath());
        settingsIniOnDisk = m_settingsIni.ToLines();
    } catch (const FileError&) {
        // An unreadable Settings.ini starts the program with its defaults.
    }
    // An older combined boards file becomes one file per board before the boards are loaded.
    SplitBoardDefinitionsAtStartUp();
    m_controller.Initialize(&m_settingsIni);
    m_project = std::make_unique<Project>(m_settingsStore);
    m_controller.SetProject(m_project.get());
    m_project->SetDialogs(this);
    m_project->SetFileDialogs(this);
    m_project->files().SetCodeGeneration(&m_generation);
    m_project->clipboardCommands().SetClipboard(&m_clipboard);
    m_project->SetMRUProjects(ReadRecentProjects(m_settingsIni, Project::kMaxRecentProjects));
    m_settingsCommands = new SettingsCommands(*this, *m_project, m_settingsIni, std::move(settingsIniOnDisk));

    setDockNestingEnabled(true);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    setAcceptDrops(true);
    m_frame = new WindowFrame(*this, m_settingsIni, [this] {
        m_settingsCommands->SaveProgramSettings(m_frame->LayoutCombo()->currentText());
    });
    m_status = new StatusAndZoom(*this, *m_project, [this] { return Designer(); });
    m_windowActions = new WindowActions(*this, [this] { m_settingsCommands->SaveSettingsIni(true); });
    m_windowActions->CreateActions();
    m_helpMenu = new HelpMenu(*this, m_settingsIni, [this] { m_settingsCommands->SaveSettingsIni(); });
    m_updateCheck = std::make_unique<UpdateCheck>(*this, m_settingsIni);
    m_welcome = new WelcomeCommands(*this, [this] { m_settingsCommands->SaveSettingsIni(); });
    m_windowActions->Register(m_helpMenu->Actions() + QList<QAction*>{m_updateCheck->CheckAction()} +
                              m_welcome->Actions());
    m_windowActions->CreateMenus();
    m_windowActions->CreateToolBars();
    CreateDockingPanels();
    m_status->CreateStatusBar();
    m_settingsCommands->CreateResourceBar(*statusBar(), m_windowActions->Action(QStringLiteral("actViewResourcePanel")),
                                          m_windowActions->Action(QStringLiteral("LocateResourceBtn")));
    m_projectCommands =
        new ProjectCommands(*this, *this, *m_project, m_settingsStore, *m_helpMenu, *m_settingsCommands, *Designer(),
                            {m_windowActions->Action(QStringLiteral("actImportObject")),
                             m_windowActions->Action(QStringLiteral("actDeleteObject"))},
                            [this] { m_windowActions->UpdateActions(); });
    m_compile = new CompileCommands(
        *m_project, m_settingsStore, m_generation, *m_frame->Dock(QStringLiteral("GENERATED_CODE")),
        [this] { m_windowActions->UpdateActions(); }, this);
    connect(m_codePanels, &CodePanels::editOfGeneratedCodeRefused, m_compile,
            &CompileCommands::AskToStartCompilerFromView);
    // The design surface hears the project's changes and the settings first (it connected as it
    // was built), then the window's panels.
    ConnectProject();
    m_handOver = new HandOver(*this, *m_project, m_closingApplication);
    connect(m_handOver, &HandOver::displayRequested, this, &MainWindow::ActivateDisplayPanel);
    connect(m_handOver, &HandOver::welcomeRequested, this, &MainWindow::ActivateWelcomePanel);

    SetWindowCaption(Project::WindowCaption(QString()));
    // Fits a screen of 1600 x 900 with the three tool-bar rows in full; a smaller screen gets as
    // much of it as its available area holds.
    FitFirstGeometry(*this, QSize(1500, 860));
    m_firstSize = size();
    m_status->EnableZoom(false);
    m_codePanels->SetCodeLanguage(m_project->target().Language);
    m_windowActions->RefreshRecentProjects();
    m_frame->SetThemedParts(
        {m_inspector, m_designer, m_settingsCommands->resourceBar(), m_codePanels->GeneratedCodePager(), m_welcome});
    m_frame->ApplyChosenTheme();

    m_windowActions->UpdateActions();
    m_updateCheck->AtStartUp();
}

MainWindow::~MainWindow()
{
    m_updateCheck->Stop();
    // The about box has no owner; it goes with the program's window.
    delete AboutBox::Current();
    // Nothing the panels do as they go reaches back into them through the project.
    m_project->disconnect();
    m_project->SetDialogs(nullptr);
    m_project->SetFileDialogs(nullptr);
    m_project->files().SetCodeGeneration(nullptr);
    m_project->clipboardCommands().SetClipboard(nullptr);
    m_controller.disconnect(this);
    m_controller.SetRequests(nullptr);
    // The panels work on the project: they go before it does.
    m_frame->DeletePanels();
}

DesignerPanel* MainWindow::Designer() const
{
    return m_designer;
}

InspectorPanel* MainWindow::Inspector() const
{
    return m_inspector;
}

// ----- start-up ------------------------------------------------------------------------------------

void MainWindow::FirstShow(const QStringList& commandLineProjects)
{
    const QByteArray geometry =
        QByteArray::fromBase64(m_settingsIni.ReadString(kMainSection, QStringLiteral("Geometry")).toLatin1());
    // A window no one placed (neither the user's last session nor its caller) is fitted again once
    // it is shown.
    const bool firstPlacement = geometry.isEmpty() && size() == m_firstSize;
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    RefreshDisplayCaption();
    m_frame->LoadLayoutList();
    // A place kept on another screen (or a larger one) is fitted to the screen the window opens on,
    // once the layout has set what the panels need.
    if (!geometry.isEmpty())
        FitIntoScreen(*this);
    const int showCmd = m_settingsIni.ReadInteger(kMainSection, QStringLiteral("ShowCmd"), 1);
    if (showCmd == 3)
        setWindowState(windowState() | Qt::WindowMaximized);
    show();
    m_frame->ShowHeldBackPanels();
    m_handOver->OpenCommandLineProjects(commandLineProjects);
    // Shown, the window knows its frame and what its panels need.
    if (firstPlacement && showCmd != 3)
        FitFirstGeometry(*this, size());
    m_helpMenu->ShowTipAtStartUp();
    // "Show Page On Startup" unchecked keeps the welcome page out of sight.
    if (m_welcome->page() && !m_welcome->page()->show_on_startup_cb()->isChecked())
        m_frame->Dock(QStringLiteral("WELCOME"))->hide();
}

// ----- commands ------------------------------------------------------------------------------------

// ----- closing -------------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event)
{
    Project& p = *m_project;
    if (!p.CloseAllowed()) {
        dmDialogs().ShowErrorDialog(
            QStringLiteral("Saving project in progress."),
            QStringLiteral("Saving project in progress. Please wait until it finishes and then try to close it again."),
            QString());
        event->ignore();
        return;
    }
    m_frame->KeepChosenLayout();
    m_closingApplication = true;
    p.SetKeepProjectName(true);
    const bool closed = p.files().CloseAskingToSave();
    p.SetKeepProjectName(false);
    m_closingApplication = false;
    if (!closed) {
        event->ignore();
        return;
    }
    m_settingsCommands->SaveProgramSettings(m_frame->LayoutCombo()->currentText());
    event->accept();
}

// ----- what the window shows of the project ---------------------------------------------------------

void MainWindow::ConnectProject()
{
    Project* p = m_project.get();
    connect(p, &Project::fileNameChanged, this,
            [this](const QString& path) { SetWindowCaption(Project::WindowCaption(path)); });
    connect(p, &Project::busyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // Every command's enabled state follows the signals that change it (saving and generating
    // wait while a save is under way; Save follows the modified flag).
    m_windowActions->FollowCommandStates();
    connect(p, &Project::screenAdded, this, [this](TMyScreen& screen, bool select) {
        if (select)
            CurrentScreenChanged(&screen);
    });
    connect(p, &Project::currentScreenChanged, this, &MainWindow::CurrentScreenChanged);
    connect(p, &Project::currentScreenNameChanged, this, &MainWindow::RefreshDisplayCaption);
    connect(p, &Project::zoomTextChanged, m_status, &StatusAndZoom::ShowZoom);
    connect(p, &Project::statusChanged, m_status, &StatusAndZoom::UpdateStatusBar);
    if (InspectorPanel* inspector = Inspector())
        connect(p, &Project::selectionCleared, inspector, &InspectorPanel::ClearObjectInspector);
    connect(p, &Project::opened, this, &MainWindow::ActivateDisplayPanel);
    connect(p, &Project::closed, this, &MainWindow::ProjectClosed);
    connect(p, &Project::closedByCommand, this, &MainWindow::ActivateWelcomePanel);
    connect(p, &Project::recentProjectsChanged, m_windowActions, &WindowActions::RecentProjectsChanged);
    m_codePanels->ConnectProject();

    connect(m_settingsCommands, &SettingsCommands::displaySizeChanged, m_projectCommands,
            &ProjectCommands::WarnObjectsOutsideDisplay);
    const SettingsController* settings = &m_controller;
    connect(settings, &SettingsController::codeLanguageChanged, m_codePanels, &CodePanels::SetCodeLanguage);
    connect(settings, &SettingsController::generatedFilesChanged, m_codePanels, &CodePanels::ShowGeneratedFiles);
}

void MainWindow::SetWindowCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void MainWindow::CurrentScreenChanged(TMyScreen* screen)
{
    RefreshDisplayCaption();
    if (!screen) {
        m_status->UpdateStatusBar(QString(), QString(), QDir::toNativeSeparators(m_project->ProjectFileName()));
        return;
    }
    m_status->SetZoom(int(screen->Diagram->Zoom));
    // The selection field names what is selected on the screen now shown, as the surface does.
    WITH_DESIGNER(RefreshStatus());
}

void MainWindow::RefreshDisplayCaption()
{
    TMyScreen* screen = m_project ? m_project->CurrentScreen() : nullptr;
    // The status bar names the same screen as the caption, a renamed one too.
    m_status->ShowScreenName(screen ? screen->Name : QString());
    QDockWidget* display = m_frame->Dock(QStringLiteral("DISPLAY"));
    const QString caption = screen ? QStringLiteral("Display: ") + screen->Name : QStringLiteral("Display");
    if (display->windowTitle() == caption)
        return;
    m_frame->SetPanelCaption(display, caption);
}

void MainWindow::ProjectClosed()
{
    RefreshDisplayCaption();
    m_status->ClearObjectCount();
    m_status->EnableZoom(false);
    m_status->ShowZoom(QString());
    m_settingsCommands->ShowResourceBar(false);
    if (InspectorPanel* inspector = Inspector())
        inspector->ClearAll();
}

void MainWindow::ActivateDisplayPanel()
{
    WITH_DESIGNER(RefreshFromProject());
    QDockWidget* dock = m_frame->Dock(QStringLiteral("DISPLAY"));
    dock->show();
    dock->raise();
    // The keys go to the design surface, not to the tool bar's edit box that had the focus.
    WITH_DESIGNER(view()->setFocus(Qt::OtherFocusReason));
}

void MainWindow::ActivateWelcomePanel()
{
    QDockWidget* dock = m_frame->Dock(QStringLiteral("WELCOME"));
    dock->show();
    dock->raise();
}

bool MainWindow::ShowNewProjectDialog(NewProjectForm& form)
{
    NewProjectDialog dialog(this);
    if (dialog.exec() != 1)
        return false;
    form.FileName = dialog.FileName();
    return true;
}

int MainWindow::ShowProjectSettingsDialog()
{
    return m_settingsCommands->ShowProjectSettingsDialog();
}

// ----- file dialogs --------------------------------------------------------------------------------

QString MainWindow::GetOpenFileName(Kind kind, const QString& initialFolder)
{
    QFileDialog dialog(this, QString(), initialFolder, FileFilter(kind));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A screen file's name may be typed without ".scr", as when exporting: the dialog looks for
    // the name with the extension, so that Open takes it.
    if (kind == Kind::Screen)
        dialog.setDefaultSuffix(QStringLiteral("scr"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString MainWindow::GetSaveFileName(Kind kind, const QString& initialFolder)
{
    const QString filter = FileFilter(kind);
    return QFileDialog::getSaveFileName(this, QString(), initialFolder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString MainWindow::GetFolder(const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(this, QString(), initialFolder);
}

// ----- projects dropped on the window -------------------------------------------------------------

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        m_project->files().OpenProject(urls.first().toLocalFile());
    event->acceptProposedAction();
}

} // namespace pw
