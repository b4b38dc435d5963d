/*
 * Builds the main window's commands as QActions kept in a hash under their object names, and wires
 * each one's trigger to the project, the design surface, the window frame or the status bar. The
 * menus, tool bars and pop-up menus are then assembled by looking those names up, so
 * CreateActions, and the Register calls of the window's other parts, must run before CreateMenus
 * and CreateToolBars, with CreateViewMenu last. UpdateActions and its helpers recompute enabled
 * states from the project; FollowCommandStates ties them to the signals that change that state.
 * The recent-project menus, the pop-up twin and the welcome page are rebuilt from one cached list.
 */
#include "shell/WindowActions.h"

#include "shell/CompileCommands.h"
#include "shell/ProjectCommands.h"

#include "shell/MainWindowInternal.h"
#include "shell/Mnemonics.h"
#include "shell/NamedAction.h"
#include "shell/SettingsCommands.h"
#include "shell/StatusAndZoom.h"
#include "shell/ToolBarLayoutFilter.h"
#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"

#include <QClipboard>

namespace pw {

using namespace mainwindow;

// Parented to the window, so the window's QObject tree deletes this object; the callback is stored
// for RecentProjectsChanged.
WindowActions::WindowActions(MainWindow& window, std::function<void()> saveSettingsIfChanged)
    : QObject(&window), m_window(window), m_saveSettingsIfChanged(std::move(saveSettingsIfChanged))
{
}

WindowActions::~WindowActions() = default;

// Every command goes through here so Action(name) can find it later; a second action under the
// same name replaces the first in the hash, and later lookups see only the newer one.
QAction* WindowActions::AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = NewNamedAction(&m_window, name, caption, shortcut);
    m_actions.insert(name, action);
    return action;
}

// Keys each action by its objectName, so the caller must set the object name before registering; a
// name already present is overwritten.
void WindowActions::Register(const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        m_actions.insert(action->objectName(), action);
}

// May return null, so every caller here tests the result before using the design surface.
DesignerPanel* WindowActions::Designer() const
{
    return m_window.Designer();
}

// The lambdas capture the project by reference and use the window as the connection context, so
// each connection is dropped when the window is destroyed.
void WindowActions::CreateActions()
{
    MainWindow* w = &m_window;
    Project& p = m_window.project();
    connect(AddAction(QStringLiteral("actNewProject"), QStringLiteral("New Project"), QKeySequence::New),
            &QAction::triggered, w, [&p] { p.NewProjectFromDialog(); });
    connect(AddAction(QStringLiteral("actOpenProject"), QStringLiteral("Open Project"), QKeySequence::Open),
            &QAction::triggered, w, [&p] { p.files().OpenProjectFromDialog(); });
    connect(AddAction(QStringLiteral("actSaveProject"), QStringLiteral("Save Project"), QKeySequence::Save),
            &QAction::triggered, w, [&p] { p.files().Save(); });
    connect(AddAction(QStringLiteral("actSaveProjectAs"), QStringLiteral("Save Project As")), &QAction::triggered, w,
            [&p] { p.files().SaveAs(); });
    connect(AddAction(QStringLiteral("actCloseProject"), QStringLiteral("Close Project")), &QAction::triggered, w,
            [&p] { p.files().CloseAskingToSave(); });
    connect(AddAction(QStringLiteral("actExamplesProject"), QStringLiteral("Open Examples")), &QAction::triggered, w,
            [&p] { p.files().OpenExampleFromDialog(ExamplesFolder()); });
    connect(AddAction(QStringLiteral("actProjectSettings"), QStringLiteral("Project Settings")), &QAction::triggered, w,
            [&p] { p.EditSettings(); });
    connect(AddAction(QStringLiteral("actExportProject"), QStringLiteral("Export Project")), &QAction::triggered, w,
            [w] { w->projectCommands().ShowExportProject(); });
    connect(AddAction(QStringLiteral("actExit"), QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X)),
            &QAction::triggered, w, &QWidget::close);

    connect(AddAction(QStringLiteral("actGenerateCode"), QStringLiteral("Generate Code"),
                      QKeySequence(Qt::CTRL | Qt::Key_F9)),
            &QAction::triggered, w, [w] { w->compile().GenerateCode(); });
    // The name is spelled "actStartComiler" here and in every lookup below; the spellings must
    // stay identical or Action returns null.
    connect(AddAction(QStringLiteral("actStartComiler"), QStringLiteral("Start Compiler"), QKeySequence(Qt::Key_F9)),
            &QAction::triggered, w, [w] { w->compile().StartCompiler(); });

    // These four get no shortcut on the action itself; the caption only names the key, and the
    // tool-bar text is cut from it further down.
    connect(AddAction(QStringLiteral("actCut"), QStringLiteral("Cut (Ctrl + X)")), &QAction::triggered, w,
            [&p] { p.clipboardCommands().CutSelection(); });
    connect(AddAction(QStringLiteral("actCopy"), QStringLiteral("Copy (Ctrl + C)")), &QAction::triggered, w,
            [&p] { p.clipboardCommands().CopySelection(); });
    connect(AddAction(QStringLiteral("actPaste"), QStringLiteral("Paste (Ctrl + V)")), &QAction::triggered, w,
            [&p] { p.clipboardCommands().PasteClipboard(); });
    connect(AddAction(QStringLiteral("actDeleteSelected"), QStringLiteral("Delete Selected (Del)")),
            &QAction::triggered, w, [&p] { p.clipboardCommands().DeleteSelection(); });
    // Undo, Redo and Select All act on the current screen; the keys of the design surface run the
    // same commands. A menu caption names the key, the tool-bar button only the command.
    const auto captioned = [this](const char* name, const char* menuCaption, const char* buttonCaption) {
        // The menu shows the full caption with its key, while the icon text is what a tool-bar
        // button shows.
        QAction* action = AddAction(QLatin1String(name), QLatin1String(menuCaption));
        action->setIconText(QLatin1String(buttonCaption));
        return action;
    };
    connect(captioned("actUndo", "Undo (Ctrl + Z)", "Undo"), &QAction::triggered, w,
            [w] { w->projectCommands().Undo(); });
    connect(captioned("actRedo", "Redo (Ctrl + Y)", "Redo"), &QAction::triggered, w,
            [w] { w->projectCommands().Redo(); });
    connect(captioned("actSelectAll", "Select All (Ctrl + A)", "Select All"), &QAction::triggered, w,
            [w] { w->projectCommands().SelectAll(); });
    // Load Image is wired to the design surface with the panels; until an image is selected it waits.
    AddAction(QStringLiteral("actLoadImage"), QStringLiteral("Load Image"))->setEnabled(false);
    // Runs after the four actions exist: the icon text is the caption up to " (", so "Cut (Ctrl +
    // X)" becomes "Cut" and "Delete Selected (Del)" becomes "Delete Selected".
    for (const char* name : {"actCut", "actCopy", "actPaste", "actDeleteSelected"})
        Action(QLatin1String(name))
            ->setIconText(Action(QLatin1String(name))->text().section(QStringLiteral(" ("), 0, 0));

    // The screen list of the design surface.
    connect(captioned("actNewScreen", "Add", "New Screen"), &QAction::triggered, w,
            [this] { WITH_DESIGNER(AddNewScreen()); });
    connect(captioned("actDeleteScreen", "Delete", "Delete Screen"), &QAction::triggered, w,
            [this] { WITH_DESIGNER(AskAndDeleteScreen()); });
    connect(AddAction(QStringLiteral("actNextScreen"), QStringLiteral("Next Screen")), &QAction::triggered, w,
            [this] { WITH_DESIGNER(NextScreen()); });
    connect(AddAction(QStringLiteral("actPreviousScreen"), QStringLiteral("Previous Screen")), &QAction::triggered, w,
            [this] { WITH_DESIGNER(PreviousScreen()); });
    connect(AddAction(QStringLiteral("actSaveScreenToBMP"), QStringLiteral("Save Screen To BMP")), &QAction::triggered,
            w, [w] { w->projectCommands().SaveScreenToBitmap(); });
    connect(AddAction(QStringLiteral("actExportScreen"), QStringLiteral("Export Screen")), &QAction::triggered, w,
            [&p] { p.screenFiles().ExportScreenFromDialog(); });
    connect(AddAction(QStringLiteral("actImportScreen"), QStringLiteral("Import Screen")), &QAction::triggered, w,
            [&p] { p.screenFiles().ImportScreenFromDialog(); });

    connect(AddAction(QStringLiteral("actImportObject"), QStringLiteral("Import Object")), &QAction::triggered, w,
            [w] { w->projectCommands().ImportCustomObject(); });
    connect(AddAction(QStringLiteral("actDeleteObject"), QStringLiteral("Delete Custom Object")), &QAction::triggered,
            w, [w] { w->projectCommands().DeleteCustomObject(); });

    // Zoom In and Zoom Out pass equal steps of opposite sign, 10 and -10, to the same ZoomBy call.
    connect(AddAction(QStringLiteral("actZoomIn"), QStringLiteral("Zoom In (+)")), &QAction::triggered, w,
            [w] { w->status().ZoomBy(10); });
    connect(AddAction(QStringLiteral("actZoomOut"), QStringLiteral("Zoom Out (-)")), &QAction::triggered, w,
            [w] { w->status().ZoomBy(-10); });

    // The layout commands use the frame as receiver, so their connections last as long as the
    // frame does.
    WindowFrame* frame = &m_window.frame();
    connect(AddAction(QStringLiteral("actSetLayout"), QStringLiteral("Set Layout")), &QAction::triggered, frame,
            &WindowFrame::ApplyChosenLayout);
    connect(AddAction(QStringLiteral("actSaveLayout"), QStringLiteral("Save Layout")), &QAction::triggered, frame,
            &WindowFrame::SaveChosenLayout);
    connect(AddAction(QStringLiteral("actRemoveLayout"), QStringLiteral("Remove Layout")), &QAction::triggered, frame,
            &WindowFrame::RemoveChosenLayout);

    // The resource-file bar shows and hides with this command (the window wires it to the bar).
    AddAction(QStringLiteral("actViewResourcePanel"), QStringLiteral("View Resource Panel"),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R))
        ->setCheckable(true);
    connect(AddAction(QStringLiteral("LocateResourceBtn"), QStringLiteral("Locate resource  file")),
            &QAction::triggered, w, [w] { w->settingsCommands().OpenResourceFileFolder(); });
    connect(AddAction(QStringLiteral("actBatchTool"), QStringLiteral("Resource Collection"),
                      QKeySequence(Qt::CTRL | Qt::Key_F11)),
            &QAction::triggered, w, [w] { w->projectCommands().ShowResourceCollection(); });

    connect(AddAction(QStringLiteral("actExternMemory"), QStringLiteral("Extern Memory"),
                      QKeySequence(Qt::CTRL | Qt::Key_F10)),
            &QAction::triggered, w, [w] { w->settingsCommands().ShowExternalMemorySettings(); });

    // Creates m_arrange and the align, order and group actions; it must precede CreateMenus and
    // any UpdateActions, which look these actions up and dereference m_arrange.
    CreateArrangeActions();

    // "Import Project" stands hidden in the Project menu: the window holds it, so that its
    // shortcut reaches it.
    auto* importProject = AddAction(QStringLiteral("actImportProject"), QStringLiteral("Import Project"),
                                    QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(importProject, &QAction::triggered, w, [w] { w->projectCommands().ShowImportProject(); });
    m_window.addAction(importProject);

    // Print and Print Preview keep their places in the Screen menu and tool bar, always disabled:
    // the program does not print.
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"actPrint", "Print"}, {"actPrintPreview", "Print Preview"}})
        AddAction(QLatin1String(name), QLatin1String(caption))->setEnabled(false);
}

// Looks up every command by name, including the help actions, which other parts of the window must
// have registered beforehand.
void WindowActions::CreateMenus()
{
    QMenuBar* bar = m_window.menuBar();
    auto a = [this](const char* name) { return Action(QLatin1String(name)); };

    QMenu* project = bar->addMenu(QStringLiteral("Project"));
    project->addAction(a("actNewProject"));
    project->addAction(a("actOpenProject"));
    // Left empty here; RefreshRecentProjects fills it and its pop-up twin.
    m_recentMenu = project->addMenu(QStringLiteral("Recent Projects"));
    m_recentMenu->setObjectName(QStringLiteral("RecentProjects1"));
    project->addAction(a("actSaveProject"));
    project->addAction(a("actSaveProjectAs"));
    project->addAction(a("actCloseProject"));
    project->addAction(a("actExportProject"));
    project->addAction(a("actExamplesProject"));
    project->addSeparator();
    project->addAction(a("actExit"));
    // Parented to the window but not placed in the menu bar; it receives the same recent-project
    // entries as the submenu.
    m_recentPopup = new QMenu(&m_window);
    m_recentPopup->setObjectName(QStringLiteral("RecentPrjPopupMenu"));

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    // The design surface's pop-up menu holds the same commands as the Edit menu.
    m_popupMenu = new QMenu(&m_window);
    m_popupMenu->setObjectName(QStringLiteral("AdvPopupMenu1"));
    // Both menus get the same QAction objects, so one setEnabled call updates the Edit menu and
    // the pop-up together.
    for (QMenu* menu : {edit, m_popupMenu}) {
        menu->addAction(a("actUndo"));
        menu->addAction(a("actRedo"));
        menu->addSeparator();
        menu->addAction(a("actCut"));
        menu->addAction(a("actCopy"));
        menu->addAction(a("actPaste"));
        menu->addSeparator();
        menu->addAction(a("actLoadImage"));
        menu->addSeparator();
        menu->addAction(a("actDeleteSelected"));
        menu->addAction(a("actSelectAll"));
        // The pop-up menu sets the group commands apart from the drawing order.
        AddArrangeCommands(menu, menu == m_popupMenu);
    }

    // Created empty so it keeps its place between Edit and Screen; CreateViewMenu finds it again
    // by the object name "ViewMenu".
    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    QMenu* screen = bar->addMenu(QStringLiteral("Screen"));
    screen->setObjectName(QStringLiteral("ScreenMenu"));
    screen->addAction(a("actNewScreen"));
    screen->addAction(a("actDeleteScreen"));
    screen->addSeparator();
    screen->addAction(a("actSaveScreenToBMP"));
    screen->addSeparator();
    screen->addAction(a("actNextScreen"));
    screen->addAction(a("actPreviousScreen"));
    screen->addSeparator();
    screen->addAction(a("actImportScreen"));
    screen->addAction(a("actExportScreen"));
    screen->addSeparator();
    screen->addAction(a("actPrintPreview"));
    screen->addAction(a("actPrint"));

    QMenu* zoom = bar->addMenu(QStringLiteral("Zoom"));
    zoom->addAction(a("actZoomIn"));
    zoom->addAction(a("actZoomOut"));

    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    options->addAction(a("actGenerateCode"));
    options->addAction(a("actStartComiler"));
    options->addAction(a("actExternMemory"));
    options->addAction(a("actBatchTool"));
    options->addAction(a("actProjectSettings"));

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->addAction(a("actHelp"));
    help->addSeparator();
    help->addAction(a("actCheckForUpdates"));
    help->addAction(a("actUnBackup"));
    help->addAction(a("actShowTipoftheDay"));
    help->addAction(a("actTessellonSupportForums"));
    help->addAction(a("actTessellonWebPage"));
    help->addSeparator();
    help->addAction(a("actAbout"));

    // A menu shows its commands' states as they are now; the roll-back tool may have come or gone
    // since the Help menu last showed.
    for (QMenu* menu : {edit, screen, m_popupMenu})
        connect(menu, &QMenu::aboutToShow, this, &WindowActions::UpdateActions);
    // The Help menu refreshes only the help actions, not the whole command set.
    connect(help, &QMenu::aboutToShow, this, [this] { m_window.help().UpdateActions(); });
}

// The object name is what the row layout in CreateToolBars finds the bar by, and m_toolBars feeds
// both the layout filters and the Toolbars submenu.
QToolBar* WindowActions::AddToolBar(const QString& name, const QString& caption)
{
    QToolBar* bar = m_window.addToolBar(caption);
    bar->setObjectName(name);
    m_toolBars << bar;
    return bar;
}

void WindowActions::CreateToolBars()
{
    auto a = [this](const char* name) { return Action(QLatin1String(name)); };

    QToolBar* project = AddToolBar(QStringLiteral("ToolbarProject"), QStringLiteral("Project"));
    for (const char* name : {"actNewProject", "actOpenProject", "actSaveProject", "actSaveProjectAs", "actCloseProject",
                             "actExamplesProject"})
        project->addAction(a(name));
    QToolBar* edit = AddToolBar(QStringLiteral("ToolbarEdit"), QStringLiteral("Edit"));
    for (const char* name : {"actUndo", "actRedo", "actCut", "actCopy", "actPaste"})
        edit->addAction(a(name));
    QToolBar* options = AddToolBar(QStringLiteral("ToolbarOptions"), QStringLiteral("Options"));
    for (const char* name : {"actProjectSettings", "actExternMemory", "actGenerateCode", "actStartComiler"})
        options->addAction(a(name));

    QToolBar* screens = AddToolBar(QStringLiteral("ToolbarScreen"), QStringLiteral("Screen"));
    for (const char* name : {"actDeleteScreen", "actNewScreen", "actSaveScreenToBMP", "actPrintPreview", "actPrint",
                             "actExportScreen", "actImportScreen"})
        screens->addAction(a(name));
    // Adds ToolBarAlign, which the third row below places by name, and sets the short button texts
    // of the align actions.
    CreateAlignToolBar();
    QToolBar* layouts = AddToolBar(QStringLiteral("ToolbarLayouts"), QStringLiteral("Layouts"));
    // The layout combo is added before the three buttons, so it sits at the bar's left.
    m_window.frame().CreateLayoutCombo(*layouts);
    for (const char* name : {"actSetLayout", "actSaveLayout", "actRemoveLayout"})
        layouts->addAction(a(name));

    // The themes bar comes from the frame rather than AddToolBar, so it is appended to m_toolBars
    // by hand; the third row places it by the name "ToolbarThemes".
    m_toolBars << m_window.frame().CreateThemesToolBar();
    QToolBar* zoom = AddToolBar(QStringLiteral("ToolbarZoom"), QStringLiteral("Zoom"));
    zoom->addAction(a("actZoomIn"));
    zoom->addAction(a("actZoomOut"));
    m_window.status().CreateZoomControls(*zoom);

    AddToolBar(QStringLiteral("ToolBarHelp"), QStringLiteral("Help"))->addAction(a("actHelp"));

    // Three rows, so that at the default size every bar shows all its buttons.
    const char* const rows[][4] = {{"ToolbarProject", "ToolbarEdit", "ToolbarOptions", "ToolBarHelp"},
                                   {"ToolbarScreen", "ToolbarZoom", "ToolbarLayouts", nullptr},
                                   {"ToolBarAlign", "ToolbarThemes", nullptr, nullptr}};
    // Re-adding each bar by name moves it to the end of the top tool-bar area in row order; the
    // null slots pad the shorter rows and are skipped.
    for (const auto& row : rows) {
        // Compares addresses so that a break comes only before the second and third rows.
        if (&row != &rows[0])
            m_window.addToolBarBreak();
        for (const char* name : row)
            if (name)
                m_window.addToolBar(m_window.findChild<QToolBar*>(QLatin1String(name)));
    }

    // Each toggle is named from the first word of the bar's title: "Align and Distribute" gives
    // "View Align Toolbar", and "Zoom" gives "View Zoom Toolbar".
    for (QToolBar* bar : m_toolBars) {
        new ToolBarLayoutFilter(*bar);
        QAction* toggle = bar->toggleViewAction();
        toggle->setText(QStringLiteral("View ") + bar->windowTitle().section(u' ', 0, 0) + QStringLiteral(" Toolbar"));
    }
}

// Needs CreateMenus and CreateToolBars done first: it finds the View menu by name and lists the
// toggles of m_toolBars.
void WindowActions::CreateViewMenu(const QList<QAction*>& panelActions)
{
    QMenu* view = m_window.menuBar()->findChild<QMenu*>(QStringLiteral("ViewMenu"));
    // Registering makes the panel actions findable by name like the window's own.
    Register(panelActions);
    view->addActions(panelActions);
    QMenu* bars = view->addMenu(QStringLiteral("Toolbars"));
    for (QToolBar* bar : m_toolBars)
        bars->addAction(bar->toggleViewAction());
    view->addAction(Action(QStringLiteral("actViewResourcePanel")));
    // The View menu is the last to be filled: now every menu and command gets its letter.
    AssignMnemonics(*m_window.menuBar());
}

// An unknown name does nothing, so a command that was never created is skipped without error.
void WindowActions::Enable(const char* name, bool on) const
{
    if (QAction* a = Action(QLatin1String(name)))
        a->setEnabled(on);
}

// Each state is a pure function of the current project, so calling this repeatedly is harmless;
// several commands are also held disabled while the project is saving.
void WindowActions::UpdateActions()
{
    Project& p = m_window.project();
    const bool open = p.IsProjectOpen();
    // The project is treated as saving whenever it refuses to close; Save, Save As, code
    // generation, Resource Collection and Export wait until then.
    const bool saving = !p.CloseAllowed();
    Enable("actSaveProject", p.files().CanSave() && !saving);
    Enable("actSaveProjectAs", p.files().CanSaveAs() && !saving);
    Enable("actCloseProject", p.files().CanClose());
    Enable("actProjectSettings", p.CanEditSettings());
    Enable("actExternMemory", open);
    Enable("actGenerateCode", open && !saving);
    Enable("actStartComiler", open && !saving);
    Enable("actBatchTool", open && !saving);
    Enable("actExportProject", open && !saving);
    // Open Examples is enabled only when an examples folder was found.
    Enable("actExamplesProject", !ExamplesFolder().isEmpty());
    Enable("actZoomIn", open && p.CurrentScreen());
    Enable("actZoomOut", open && p.CurrentScreen());
    // The selection commands and Paste use their own helpers, which also run alone on narrower
    // signals.
    UpdateEditActions();
    UpdatePasteAction();
    // Delete, Next, Previous and Save To BMP need at least one screen; Add needs only an open
    // project.
    const bool withScreens = open && !p.Screens().empty();
    Enable("actNewScreen", open);
    Enable("actDeleteScreen", withScreens);
    Enable("actNextScreen", withScreens);
    Enable("actPreviousScreen", withScreens);
    Enable("actSaveScreenToBMP", withScreens);
    Enable("actExportScreen", p.screenFiles().CanExportScreen());
    Enable("actImportScreen", p.screenFiles().CanImportScreen());
    // The resource-panel toggle is enabled only when the target keeps its resources externally.
    Enable("actViewResourcePanel", m_window.project().target().Resources.External);
    m_window.help().UpdateActions();
    // Without a design surface a null palette is passed, so the rule in CustomObjectLibrary
    // decides that case too.
    Enable("actDeleteObject", CustomObjectLibrary::CanDeleteCustomObject(Designer() ? Designer()->palette() : nullptr));
    m_window.frame().UpdatePanelActions();
    if (LayerSelector* layers = m_window.LayerPanel())
        layers->UpdateActions();
    // Zoom controls on the status bar follow whether there is a current screen, like the two zoom
    // commands.
    m_window.status().EnableZoom(p.CurrentScreen() != nullptr);
}

// Cut uses the same test as Copy, so both are always enabled or disabled together.
void WindowActions::UpdateEditActions()
{
    Project& p = m_window.project();
    Enable("actCopy", p.clipboardCommands().CanCopySelection());
    Enable("actCut", p.clipboardCommands().CanCopySelection());
    Enable("actDeleteSelected", p.clipboardCommands().CanDeleteSelection());
    // With no current screen the diagram is null, which disables Undo, Redo and Select All.
    const TatDiagram* diagram = p.CurrentScreen() ? p.CurrentScreen()->Diagram.get() : nullptr;
    // Undo and Redo are enabled exactly when the diagram names a step to undo or redo; an empty
    // name means none.
    Enable("actUndo", diagram && !diagram->UndoActionName().isEmpty());
    Enable("actRedo", diagram && !diagram->RedoActionName().isEmpty());
    // Select All needs at least one control on the diagram.
    Enable("actSelectAll", diagram && diagram->ControlCount() > 0);
    UpdateArrangeActions();
    // Without a current screen the command keeps its state.
    if (p.CurrentScreen() && Designer())
        Enable("actLoadImage", Designer()->CanLoadImage());
}

// Kept separate so that a clipboard change refreshes only Paste.
void WindowActions::UpdatePasteAction()
{
    Enable("actPaste", m_window.project().clipboardCommands().CanPasteClipboard());
}

// Must run after the design surface and layer panel exist; whichever of them is missing at that
// moment gets no connections, and none are added later.
void WindowActions::FollowCommandStates()
{
    Project* p = &m_window.project();
    // The project's own changes: open, close, save, screens, the modified flag.
    const auto all = [this] { UpdateActions(); };
    // All these project signals trigger the full UpdateActions, with this object as context so the
    // connections end with it.
    connect(p, &Project::modifiedChanged, this, all);
    connect(p, &Project::savingChanged, this, all);
    connect(p, &Project::fileNameChanged, this, all);
    connect(p, &Project::opened, this, all);
    connect(p, &Project::closed, this, all);
    connect(p, &Project::screensRead, this, all);
    connect(p, &Project::currentScreenChanged, this, all);
    // A project being read or closed adds or removes its screens one by one: the commands follow
    // once, when it is read (screensRead) or closed.
    connect(p, &Project::screenAdded, this, [this, p] {
        // While a project is being read, the per-screen signals are ignored; screensRead then
        // triggers one update.
        if (!p->LoadingProject())
            UpdateActions();
    });
    connect(p, &Project::screenRemoved, this, [this, p] {
        // Likewise, removals during a close are ignored, and the closed signal brings the one
        // update.
        if (!p->ClosingProject())
            UpdateActions();
    });
    // Switching external resources changes the resource-panel toggle, among others.
    connect(&m_window.settingsLogic(), &SettingsController::externalResourcesSwitched, this, all);

    // The commands on the selection and the undo steps of the screen shown.
    const auto edit = [this] { UpdateEditActions(); };
    // Selection, component and undo-stack changes touch only the edit commands, so the cheaper
    // UpdateEditActions is enough.
    if (DesignerPanel* designer = Designer()) {
        connect(designer, &DesignerPanel::selectionChanged, this, edit);
        connect(designer, &DesignerPanel::componentsChanged, this, edit);
        connect(designer, &DesignerPanel::undoStackChanged, this, edit);
    }
    // A layer locked or unlocked frees or holds the selection's arrange commands.
    if (LayerSelector* layers = m_window.LayerPanel())
        connect(layers, &LayerSelector::layersChanged, this, edit);
    // Paste follows the system clipboard, whoever changed it.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &WindowActions::UpdatePasteAction);
}

// popup returns at once; the chosen command runs through its triggered connection.
void WindowActions::ShowPopupMenu(QPoint globalPos)
{
    m_popupMenu->popup(globalPos);
}

// ----- recent projects ------------------------------------------------------------------------------

void WindowActions::RefreshRecentProjects()
{
    // Rebuilds from the project's list as filtered by ExistingRecentProjects.
    std::vector<TRecentProject> recent = ExistingRecentProjects(m_window.project().MRUProjects());
    // Reopening a recent project, or closing one, leaves the menus as they are.
    if (recent != m_recentProjects || m_recentMenu->actions().size() != qsizetype(recent.size())) {
        // Both menus are cleared and rebuilt together when the list differs from the cache or the
        // submenu's entry count no longer matches it; three equal entries with three menu items
        // leave both menus alone.
        m_recentMenu->clear();
        m_recentPopup->clear();
        m_recentProjects = std::move(recent);
        for (const TRecentProject& entry : m_recentProjects) {
            // The caption combines the entry's Index with the path in the platform's separators.
            const QString caption = RecentMenuCaption(entry.Index, QDir::toNativeSeparators(entry.Path));
            // Each entry gets one action in each menu; the lambda keeps the path and rebuilds a
            // caption with index 0 for OpenRecentProjectFromMenu to parse back.
            for (QMenu* menu : {m_recentMenu, m_recentPopup})
                connect(menu->addAction(caption), &QAction::triggered, &m_window,
                        [this, path = entry.Path] { OpenRecentProjectFromMenu(RecentMenuCaption(0, path)); });
        }
    }
    // Only the submenu is disabled when the list is empty; the pop-up twin is simply left without
    // entries.
    m_recentMenu->setEnabled(!m_recentProjects.empty());
    // The welcome page, when present, is refreshed on every call, even when the menus were not
    // rebuilt.
    if (WelcomePage* page = m_window.welcome().page())
        page->RefreshProjectlist(m_recentProjects);
}

// The path is recovered from the caption, so the caption format and PathOfRecentMenuCaption must
// agree.
void WindowActions::OpenRecentProjectFromMenu(const QString& caption)
{
    const QString path = PathOfRecentMenuCaption(caption);
    // Opens only an existing file ending in ".pnwrt" in any letter case; any other path is ignored
    // without a message.
    if (QFileInfo(path).isFile() && path.endsWith(QStringLiteral(".pnwrt"), Qt::CaseInsensitive))
        m_window.project().files().OpenProject(path);
}

// The order matters: menus first, then the list into the program settings, then the write to disk.
void WindowActions::RecentProjectsChanged()
{
    RefreshRecentProjects();
    WriteRecentProjects(m_window.programSettings(), m_window.project().MRUProjects());
    // Every open and close comes here; reopening a recent project leaves the list as it was.
    try {
        // Only FileError is caught; any other exception leaves this method.
        m_saveSettingsIfChanged();
    } catch (const FileError&) {
        // The list is written again when the program closes.
    }
}

} // namespace pw
