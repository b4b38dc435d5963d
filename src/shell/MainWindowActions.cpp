#include "shell/MainWindowInternal.h"

#include "shell/NamedAction.h"
#include "shell/StatusAndZoom.h"
#include "shell/UpdateCheck.h"
#include "shell/WelcomeCommands.h"

#include <QToolButton>
#include <QTreeWidget>

namespace pw {

using namespace mainwindow;

QAction* MainWindow::AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = NewNamedAction(this, name, caption, shortcut);
    m_actions.insert(name, action);
    return action;
}

void MainWindow::CreateActions()
{
    Project& p = *m_project;
    connect(AddAction(QStringLiteral("actNewProject"), QStringLiteral("New Project"), QKeySequence::New),
            &QAction::triggered, this, [&p] { p.NewProjectFromDialog(); });
    connect(AddAction(QStringLiteral("actOpenProject"), QStringLiteral("Open Project"), QKeySequence::Open),
            &QAction::triggered, this, [&p] { p.OpenProjectFromDialog(); });
    connect(AddAction(QStringLiteral("actSaveProject"), QStringLiteral("Save Project"), QKeySequence::Save),
            &QAction::triggered, this, [&p] { p.Save(); });
    connect(AddAction(QStringLiteral("actSaveProjectAs"), QStringLiteral("Save Project As")), &QAction::triggered, this,
            [&p] { p.SaveAs(); });
    connect(AddAction(QStringLiteral("actCloseProject"), QStringLiteral("Close Project")), &QAction::triggered, this,
            [&p] { p.CloseAskingToSave(); });
    connect(AddAction(QStringLiteral("actExamplesProject"), QStringLiteral("Open Examples")), &QAction::triggered, this,
            [this] { m_project->OpenExampleFromDialog(ExamplesFolder()); });
    connect(AddAction(QStringLiteral("actProjectSettings"), QStringLiteral("Project Settings")), &QAction::triggered,
            this, [&p] { p.EditSettings(); });
    connect(AddAction(QStringLiteral("actExportProject"), QStringLiteral("Export Project")), &QAction::triggered, this,
            &MainWindow::ShowExportProject);
    connect(AddAction(QStringLiteral("actExit"), QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X)),
            &QAction::triggered, this, &QWidget::close);

    connect(AddAction(QStringLiteral("actGenerateCode"), QStringLiteral("Generate Code"),
                      QKeySequence(Qt::CTRL | Qt::Key_F9)),
            &QAction::triggered, this, &MainWindow::GenerateCode);
    connect(AddAction(QStringLiteral("actStartComiler"), QStringLiteral("Start Compiler"), QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, [this] { StartCompiler(); });

    connect(AddAction(QStringLiteral("actCut"), QStringLiteral("Cut (Ctrl + X)")), &QAction::triggered, this,
            [&p] { p.CutSelection(); });
    connect(AddAction(QStringLiteral("actCopy"), QStringLiteral("Copy (Ctrl + C)")), &QAction::triggered, this,
            [&p] { p.CopySelection(); });
    connect(AddAction(QStringLiteral("actPaste"), QStringLiteral("Paste (Ctrl + V)")), &QAction::triggered, this,
            [&p] { p.PasteClipboard(); });
    connect(AddAction(QStringLiteral("actDeleteSelected"), QStringLiteral("Delete Selected (Del)")),
            &QAction::triggered, this, [&p] { p.DeleteSelection(); });
    // Undo, Redo and Select All act on the current screen; the keys of the design surface run the
    // same commands. A menu caption names the key, the tool-bar button only the command.
    const auto captioned = [this](const char* name, const char* menuCaption, const char* buttonCaption) {
        QAction* action = AddAction(QLatin1String(name), QLatin1String(menuCaption));
        action->setIconText(QLatin1String(buttonCaption));
        return action;
    };
    connect(captioned("actUndo", "Undo (Ctrl + Z)", "Undo"), &QAction::triggered, this, &MainWindow::Undo);
    connect(captioned("actRedo", "Redo (Ctrl + Y)", "Redo"), &QAction::triggered, this, &MainWindow::Redo);
    connect(captioned("actSelectAll", "Select All (Ctrl + A)", "Select All"), &QAction::triggered, this,
            &MainWindow::SelectAll);
    // Load Image is wired to the design surface with the panels; until an image is selected it waits.
    AddAction(QStringLiteral("actLoadImage"), QStringLiteral("Load Image"))->setEnabled(false);
    for (const char* name : {"actCut", "actCopy", "actPaste", "actDeleteSelected"})
        Action(QLatin1String(name))
            ->setIconText(Action(QLatin1String(name))->text().section(QStringLiteral(" ("), 0, 0));

    // The screen list of the design surface.
    connect(captioned("actNewScreen", "Add", "New Screen"), &QAction::triggered, this,
            [this] { WITH_DESIGNER(AddNewScreen()); });
    connect(captioned("actDeleteScreen", "Delete", "Delete Screen"), &QAction::triggered, this,
            [this] { WITH_DESIGNER(AskAndDeleteScreen()); });
    connect(AddAction(QStringLiteral("actNextScreen"), QStringLiteral("Next Screen")), &QAction::triggered, this,
            [this] { WITH_DESIGNER(NextScreen()); });
    connect(AddAction(QStringLiteral("actPreviousScreen"), QStringLiteral("Previous Screen")), &QAction::triggered,
            this, [this] { WITH_DESIGNER(PreviousScreen()); });
    connect(AddAction(QStringLiteral("actSaveScreenToBMP"), QStringLiteral("Save Screen To BMP")), &QAction::triggered,
            this, &MainWindow::SaveScreenToBitmap);
    connect(AddAction(QStringLiteral("actExportScreen"), QStringLiteral("Export Screen")), &QAction::triggered, this,
            [&p] { p.ExportScreenFromDialog(); });
    connect(AddAction(QStringLiteral("actImportScreen"), QStringLiteral("Import Screen")), &QAction::triggered, this,
            [&p] { p.ImportScreenFromDialog(); });

    connect(AddAction(QStringLiteral("actImportObject"), QStringLiteral("Import Object")), &QAction::triggered, this,
            &MainWindow::ImportCustomObject);
    connect(AddAction(QStringLiteral("actDeleteObject"), QStringLiteral("Delete Custom Object")), &QAction::triggered,
            this, &MainWindow::DeleteCustomObject);

    connect(AddAction(QStringLiteral("actZoomIn"), QStringLiteral("Zoom In (+)")), &QAction::triggered, this,
            [this] { m_status->ZoomBy(10); });
    connect(AddAction(QStringLiteral("actZoomOut"), QStringLiteral("Zoom Out (-)")), &QAction::triggered, this,
            [this] { m_status->ZoomBy(-10); });

    connect(AddAction(QStringLiteral("actSetLayout"), QStringLiteral("Set Layout")), &QAction::triggered, m_frame,
            &WindowFrame::ApplyChosenLayout);
    connect(AddAction(QStringLiteral("actSaveLayout"), QStringLiteral("Save Layout")), &QAction::triggered, m_frame,
            &WindowFrame::SaveChosenLayout);
    connect(AddAction(QStringLiteral("actRemoveLayout"), QStringLiteral("Remove Layout")), &QAction::triggered, m_frame,
            &WindowFrame::RemoveChosenLayout);

    auto* resourcePanel = AddAction(QStringLiteral("actViewResourcePanel"), QStringLiteral("View Resource Panel"),
                                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    resourcePanel->setCheckable(true);
    connect(resourcePanel, &QAction::triggered, this, [this](bool on) {
        if (m_resourcePanel)
            m_resourcePanel->setVisible(on && m_project->ExternalResources);
    });
    connect(AddAction(QStringLiteral("LocateResourceBtn"), QStringLiteral("Locate resource  file")),
            &QAction::triggered, this, &MainWindow::OpenResourceFileFolder);
    connect(AddAction(QStringLiteral("actBatchTool"), QStringLiteral("Resource Collection"),
                      QKeySequence(Qt::CTRL | Qt::Key_F11)),
            &QAction::triggered, this, &MainWindow::ShowResourceCollection);

    connect(AddAction(QStringLiteral("actExternMemory"), QStringLiteral("Extern Memory"),
                      QKeySequence(Qt::CTRL | Qt::Key_F10)),
            &QAction::triggered, this, &MainWindow::ShowExternalMemorySettings);

    CreateArrangeActions();

    // "Import Project" stands hidden in the Project menu: the window holds it, so that its
    // shortcut reaches it.
    auto* importProject = AddAction(QStringLiteral("actImportProject"), QStringLiteral("Import Project"),
                                    QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(importProject, &QAction::triggered, this, &MainWindow::ShowImportProject);
    addAction(importProject);

    // Print and Print Preview keep their places in the Screen menu and tool bar, always disabled:
    // the program does not print.
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"actPrint", "Print"}, {"actPrintPreview", "Print Preview"}})
        AddAction(QLatin1String(name), QLatin1String(caption))->setEnabled(false);
    m_helpMenu = new HelpMenu(*this, m_settingsIni, [this] { SaveSettingsIni(); });
    for (QAction* action : m_helpMenu->Actions())
        m_actions.insert(action->objectName(), action);
    m_updateCheck = std::make_unique<UpdateCheck>(*this, m_settingsIni);
    m_welcome = new WelcomeCommands(*this, [this] { SaveSettingsIni(); });
    for (QAction* action : QList<QAction*>{m_updateCheck->CheckAction()} + m_welcome->Actions())
        m_actions.insert(action->objectName(), action);
}

void MainWindow::CreateMenus()
{
    QMenuBar* bar = menuBar();
    auto a = [this](const char* name) { return Action(QLatin1String(name)); };

    QMenu* project = bar->addMenu(QStringLiteral("Project"));
    project->addAction(a("actNewProject"));
    project->addAction(a("actOpenProject"));
    m_recentMenu = project->addMenu(QStringLiteral("Recent Projects"));
    m_recentMenu->setObjectName(QStringLiteral("RecentProjects1"));
    project->addAction(a("actSaveProject"));
    project->addAction(a("actSaveProjectAs"));
    project->addAction(a("actCloseProject"));
    project->addAction(a("actExportProject"));
    project->addAction(a("actExamplesProject"));
    project->addSeparator();
    project->addAction(a("actExit"));
    m_recentPopup = new QMenu(this);
    m_recentPopup->setObjectName(QStringLiteral("RecentPrjPopupMenu"));

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    // The design surface's pop-up menu holds the same commands as the Edit menu.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("AdvPopupMenu1"));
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

    // A menu shows its commands' states as they are now, not as at the last idle time.
    for (QMenu* menu : {edit, screen, m_popupMenu})
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateActions);
}

void MainWindow::CreateToolBars()
{
    auto add = [this](const QString& name, const QString& caption) {
        QToolBar* bar = addToolBar(caption);
        bar->setObjectName(name);
        m_toolBars << bar;
        return bar;
    };
    auto a = [this](const char* name) { return Action(QLatin1String(name)); };

    QToolBar* project = add(QStringLiteral("ToolbarProject"), QStringLiteral("Project"));
    for (const char* name : {"actNewProject", "actOpenProject", "actSaveProject", "actSaveProjectAs", "actCloseProject",
                             "actExamplesProject"})
        project->addAction(a(name));
    QToolBar* edit = add(QStringLiteral("ToolbarEdit"), QStringLiteral("Edit"));
    for (const char* name : {"actUndo", "actRedo", "actCut", "actCopy", "actPaste"})
        edit->addAction(a(name));
    QToolBar* options = add(QStringLiteral("ToolbarOptions"), QStringLiteral("Options"));
    for (const char* name : {"actProjectSettings", "actExternMemory", "actGenerateCode", "actStartComiler"})
        options->addAction(a(name));

    QToolBar* screens = add(QStringLiteral("ToolbarScreen"), QStringLiteral("Screen"));
    for (const char* name : {"actDeleteScreen", "actNewScreen", "actSaveScreenToBMP", "actPrintPreview", "actPrint",
                             "actExportScreen", "actImportScreen"})
        screens->addAction(a(name));
    CreateAlignToolBar();
    QToolBar* layouts = add(QStringLiteral("ToolbarLayouts"), QStringLiteral("Layouts"));
    m_frame->CreateLayoutCombo(*layouts);
    for (const char* name : {"actSetLayout", "actSaveLayout", "actRemoveLayout"})
        layouts->addAction(a(name));

    m_toolBars << m_frame->CreateThemesToolBar();
    QToolBar* zoom = add(QStringLiteral("ToolbarZoom"), QStringLiteral("Zoom"));
    zoom->addAction(a("actZoomIn"));
    zoom->addAction(a("actZoomOut"));
    m_status->CreateZoomControls(*zoom);

    add(QStringLiteral("ToolBarHelp"), QStringLiteral("Help"))->addAction(a("actHelp"));

    // Three rows, so that at the default size every bar shows all its buttons.
    const char* const rows[][4] = {{"ToolbarProject", "ToolbarEdit", "ToolbarOptions", "ToolBarHelp"},
                                   {"ToolbarScreen", "ToolbarZoom", "ToolbarLayouts", nullptr},
                                   {"ToolBarAlign", "ToolbarThemes", nullptr, nullptr}};
    for (const auto& row : rows) {
        if (&row != &rows[0])
            addToolBarBreak();
        for (const char* name : row)
            if (name)
                addToolBar(findChild<QToolBar*>(QLatin1String(name)));
    }

    for (QToolBar* bar : m_toolBars) {
        QAction* toggle = bar->toggleViewAction();
        toggle->setText(QStringLiteral("View ") + bar->windowTitle().section(u' ', 0, 0) + QStringLiteral(" Toolbar"));
    }
}

void MainWindow::CreateResourceBar()
{
    // The resource-file bar sits above the status bar and shows only for external resources.
    m_resourcePanel = new QWidget(this);
    m_resourcePanel->setObjectName(QStringLiteral("resourcePanel"));
    auto* row = new QHBoxLayout(m_resourcePanel);
    row->setContentsMargins(4, 0, 4, 0);
    auto* title = new QLabel(QStringLiteral("Extern Memory Selected"), m_resourcePanel);
    title->setToolTip(QStringLiteral("The resource file holds the project's fonts and images, for the "
                                     "microcontroller's code memory or for external media such as MMC/SD cards."));
    row->addWidget(title);
    // Small buttons: the bar shares the status bar's row with the object count.
    auto* locate = new QToolButton(m_resourcePanel);
    locate->setText(QStringLiteral("Locate resource  file"));
    locate->setObjectName(QStringLiteral("LocateResourceBtn"));
    connect(locate, &QToolButton::clicked, Action(QStringLiteral("LocateResourceBtn")), &QAction::trigger);
    connect(Action(QStringLiteral("LocateResourceBtn")), &QAction::changed, locate,
            [this, locate] { locate->setEnabled(Action(QStringLiteral("LocateResourceBtn"))->isEnabled()); });
    row->addWidget(locate);
    auto* hide = new QToolButton(m_resourcePanel);
    hide->setText(QStringLiteral("X"));
    connect(hide, &QToolButton::clicked, this, [this] {
        m_resourcePanel->hide();
        Action(QStringLiteral("actViewResourcePanel"))->setChecked(false);
    });
    row->addWidget(hide);
    statusBar()->addPermanentWidget(m_resourcePanel);
    m_resourcePanel->hide();
}

void MainWindow::UpdateActions()
{
    Project& p = *m_project;
    const bool open = p.IsProjectOpen();
    const bool saving = !p.CloseAllowed;
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = Action(QLatin1String(name)))
            a->setEnabled(on);
    };
    enable("actSaveProject", p.CanSave() && !saving);
    enable("actSaveProjectAs", p.CanSaveAs() && !saving);
    enable("actCloseProject", p.CanClose());
    enable("actProjectSettings", p.CanEditSettings());
    enable("actExternMemory", open);
    enable("actGenerateCode", open && !saving);
    enable("actStartComiler", open && !saving);
    enable("actBatchTool", open && !saving);
    enable("actExportProject", open && !saving);
    enable("actExamplesProject", !ExamplesFolder().isEmpty());
    enable("actZoomIn", open && p.CurrentScreen);
    enable("actZoomOut", open && p.CurrentScreen);
    enable("actCopy", p.CanCopySelection());
    enable("actCut", p.CanCopySelection());
    enable("actPaste", p.CanPasteClipboard());
    enable("actDeleteSelected", p.CanDeleteSelection());
    const TatDiagram* diagram = p.CurrentScreen ? p.CurrentScreen->Diagram.get() : nullptr;
    enable("actUndo", diagram && !diagram->UndoActionName().isEmpty());
    enable("actRedo", diagram && !diagram->RedoActionName().isEmpty());
    enable("actSelectAll", diagram && diagram->ControlCount() > 0);
    const bool withScreens = open && !p.Screens.empty();
    enable("actNewScreen", open);
    enable("actDeleteScreen", withScreens);
    enable("actNextScreen", withScreens);
    enable("actPreviousScreen", withScreens);
    enable("actSaveScreenToBMP", withScreens);
    UpdateArrangeActions();
    enable("actExportScreen", p.CanExportScreen());
    enable("actImportScreen", p.CanImportScreen());
    enable("actViewResourcePanel", m_settingsStore.Target().Resources.External);
    m_helpMenu->UpdateActions();
    enable("actDeleteObject", CustomObjectLibrary::CanDeleteCustomObject(Palette()));
    // Without a current screen the command keeps its state.
    if (p.CurrentScreen && Designer())
        enable("actLoadImage", Designer()->CanLoadImage());
    m_frame->UpdatePanelActions();
    if (m_layerSelector)
        m_layerSelector->UpdateActions();
    m_status->EnableZoom(p.CurrentScreen != nullptr);
}

void MainWindow::Undo()
{
    WITH_DESIGNER(UndoCurrentScreen());
    UpdateActions();
}

void MainWindow::Redo()
{
    WITH_DESIGNER(RedoCurrentScreen());
    UpdateActions();
}

void MainWindow::SelectAll()
{
    WITH_DESIGNER(Commands.SelectAll());
}

void MainWindow::SaveScreenToBitmap()
{
    if (DesignerPanel* designer = Designer()) {
        QtSnapshotFileDialog dialog(this);
        designer->SaveScreenToBitmap(dialog);
    }
}

// ----- custom objects ---------------------------------------------------------------------------------

LibraryPalette* MainWindow::Palette() const
{
    if (DesignerPanel* designer = Designer())
        return designer->palette();
    return nullptr;
}

void MainWindow::CreateLibrary()
{
    m_palettePopup = new QMenu(this);
    m_palettePopup->setObjectName(QStringLiteral("PalettePopupMenu"));
    m_palettePopup->addAction(Action(QStringLiteral("actImportObject")));
    m_palettePopup->addAction(Action(QStringLiteral("actDeleteObject")));
    connect(m_palettePopup, &QMenu::aboutToShow, this, &MainWindow::UpdateActions);
    m_library.Load(m_project->displayContext().get());
    if (ObjectPalette* palette = Designer() ? Designer()->palette() : nullptr) {
        palette->SetLibrary(&m_library);
        QTreeWidget* tree = palette->tree();
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](QPoint pos) {
            // The button under the mouse is the one the commands act on.
            if (QTreeWidgetItem* item = tree->itemAt(pos); item && item->parent()) {
                tree->setCurrentItem(item);
                item->setSelected(true);
            }
            m_palettePopup->popup(tree->viewport()->mapToGlobal(pos));
        });
    }
}

void MainWindow::ImportCustomObject()
{
    m_library.ImportCustomObject(*this, Palette());
    UpdateActions();
}

void MainWindow::DeleteCustomObject()
{
    m_library.DeleteCustomObject(Palette());
    UpdateActions();
}

void MainWindow::ShowPopupMenu(QPoint globalPos)
{
    m_popupMenu->popup(globalPos);
}

} // namespace pw
