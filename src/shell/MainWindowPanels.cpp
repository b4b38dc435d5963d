#include "shell/MainWindowInternal.h"

#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"

namespace pw {

using namespace mainwindow;

QDockWidget* MainWindow::AddPanel(const QString& name, const QString& caption, QWidget* content, int minWidth,
                                  int minHeight)
{
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name);
    dock->setWidget(content);
    if (minWidth > 0)
        dock->setMinimumWidth(minWidth);
    if (minHeight > 0)
        dock->setMinimumHeight(minHeight);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->hide();
    m_docks.insert(name, dock);
    return dock;
}

void MainWindow::CreateDockingPanels()
{
    auto* designer = new DesignerPanel(*m_project);
    m_designer = designer;
    auto* inspector = new InspectorPanel(*designer);
    m_inspector = inspector;
    AddPanel(QStringLiteral("OBJECT_INSPECTOR"), QStringLiteral("Object Inspector"), inspector, 301);
    AddPanel(QStringLiteral("DISPLAY"), QStringLiteral("Display"), designer, 320);
    AddPanel(QStringLiteral("TOOLS"), QStringLiteral("Components palette"), new ObjectPalette(*designer), 120, 100);
    designer->Commands.ZoomIn = [this] { ZoomBy(10); };
    designer->Commands.ZoomOut = [this] { ZoomBy(-10); };
    connect(designer, &DesignerPanel::popupMenuRequested, this, &MainWindow::ShowPopupMenu);
    connect(designer, &DesignerPanel::userCodeRequested, this, &MainWindow::ActivateUserCode);
    m_srcEditor = NewCodeView(false);
    m_srcEditor->setObjectName(QStringLiteral("SrcEditor"));
    // The user's own code gets the editing aids; the generated-code views stay plain.
    m_srcEditor->SetModifiedMarks(true);
    m_srcEditor->SetRightMargin(80);
    m_srcEditor->SetFolding(true);
    m_srcEditor->SetSmartTabs(true, 2);
    m_srcEditor->SetAutoIndent(true);
    m_srcEditor->SetEditMenu(true);
    connect(m_srcEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loadingUserCode)
            return;
        m_project->SrcEditor.Lines = m_srcEditor->toPlainText().split(u'\n');
        m_project->SrcEditor.Modified = true;
    });
    connect(m_srcEditor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = m_srcEditor->textCursor();
        m_project->SrcEditor.CaretLine = cursor.blockNumber() + 1;
        m_project->SrcEditor.CaretColumn = cursor.positionInBlock() + 1;
    });
    AddPanel(QStringLiteral("USER_CODE"), QStringLiteral("User Code"), m_srcEditor);
    Inspector()->userCodeRoutines().UserCodeEdited = [this] { SyncUserCodeView(); };
    Inspector()->ShowUserCode = [this](const QString& name) { GoToEventRoutine(name); };
    QAction* loadImage = Action(QStringLiteral("actLoadImage"));
    const auto loadImageExecute = [this] {
        QtPictureFileDialog dialog(this);
        Designer()->LoadImageFromDialog(dialog);
    };
    connect(loadImage, &QAction::triggered, this, loadImageExecute);
    Inspector()->LoadImageCommand = loadImageExecute;

    m_pager = new QTabWidget;
    m_pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    m_pager->setTabPosition(QTabWidget::South);
    m_pager->setDocumentMode(true);
    auto* generatedHolder = new QWidget;
    auto* holderLayout = new QVBoxLayout(generatedHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_pager);
    m_pager->hide();
    // Until code is generated the panel says where its pages come from.
    m_generatedHint = new QLabel(QStringLiteral("The generated files are shown here once the code is generated: "
                                                "Options > Generate Code (Ctrl+F9)."));
    m_generatedHint->setObjectName(QStringLiteral("GeneratedCodeHint"));
    m_generatedHint->setAlignment(Qt::AlignCenter);
    m_generatedHint->setWordWrap(true);
    m_generatedHint->setMargin(12);
    holderLayout->addWidget(m_generatedHint);
    QDockWidget* generatedDock =
        AddPanel(QStringLiteral("GENERATED_CODE"), QStringLiteral("Generated Code"), generatedHolder);
    // The code pages load their files when they come into sight: the panel shown or its tab
    // brought to the front, or another page chosen.
    connect(generatedDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        m_generatedCodeInSight = visible;
        ShowCurrentGeneratedPage();
    });
    connect(m_pager, &QTabWidget::currentChanged, this, [this] { ShowCurrentGeneratedPage(); });
    m_layerSelector = new LayerSelector(*Designer());
    AddPanel(QStringLiteral("LAYERS"), QStringLiteral("Layers"), m_layerSelector, 250);
    AddPanel(QStringLiteral("WELCOME"), QStringLiteral("Welcome"), m_welcome->Page(), 250);

    static const char* const captions[] = {"Inspector",      "Display", "Components Palette", "User Code",
                                           "Generated Code", "Layers",  "Welcome Page"};
    static const char* const actionNames[] = {"actViewInspector", "actViewDisplay",       "actViewTools",
                                              "actViewUserCode",  "actViewGeneratedCode", "actViewLayers",
                                              "actViewWelcome"};
    QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("ViewMenu"));
    for (int i = 0; i < PanelNames().size(); ++i) {
        QDockWidget* dock = m_docks.value(PanelNames()[i]);
        QAction* toggle = AddAction(QLatin1String(actionNames[i]), QLatin1String(captions[i]));
        toggle->setCheckable(true);
        connect(toggle, &QAction::triggered, dock, [dock] {
            dock->setVisible(!dock->isVisible());
            if (dock->isVisible())
                dock->raise();
        });
        view->addAction(toggle);
    }
    QMenu* bars = view->addMenu(QStringLiteral("Toolbars"));
    for (QToolBar* bar : m_toolBars)
        bars->addAction(bar->toggleViewAction());
    view->addAction(Action(QStringLiteral("actViewResourcePanel")));
    ApplyDefaultArrangement();
}

void MainWindow::ApplyDefaultArrangement()
{
    auto d = [this](const char* name) { return m_docks.value(QLatin1String(name)); };
    for (QDockWidget* dock : m_docks)
        dock->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, d("TOOLS"));
    splitDockWidget(d("TOOLS"), d("DISPLAY"), Qt::Horizontal);
    splitDockWidget(d("DISPLAY"), d("OBJECT_INSPECTOR"), Qt::Horizontal);
    tabifyDockWidget(d("DISPLAY"), d("USER_CODE"));
    tabifyDockWidget(d("USER_CODE"), d("GENERATED_CODE"));
    tabifyDockWidget(d("GENERATED_CODE"), d("WELCOME"));
    tabifyDockWidget(d("OBJECT_INSPECTOR"), d("LAYERS"));
    for (QDockWidget* dock : m_docks)
        dock->show();
    resizeDocks({d("TOOLS"), d("DISPLAY"), d("OBJECT_INSPECTOR")}, {180, 650, 310},
                Qt::Horizontal); // the palette wide enough for its longest captions
    d("DISPLAY")->raise();
    d("OBJECT_INSPECTOR")->raise();
}

void MainWindow::ActivateUserCode()
{
    QDockWidget* dock = Dock(QStringLiteral("USER_CODE"));
    dock->show();
    dock->raise();
    m_srcEditor->setFocus(Qt::ShortcutFocusReason);
}

QDockWidget* MainWindow::Dock(const QString& panelName) const
{
    return m_docks.value(panelName);
}

void MainWindow::LoadLayoutList()
{
    m_layoutCombo->clear();
    if (m_layouts.Names().isEmpty()) {
        // The default arrangement is made by the program and kept as the layout "Default".
        ApplyDefaultArrangement();
        try {
            m_layouts.Write(QLatin1String(kDefaultLayoutName), saveState(kLayoutVersion));
        } catch (const FileError&) {
            // Without a writable layouts folder the program still runs with its arrangement.
        }
    }
    m_layoutCombo->addItems(m_layouts.Names());
    const QString last = m_settingsIni.ReadString(kMainSection, QStringLiteral("LastLayout"));
    int index = m_layoutCombo->findText(last, Qt::MatchFixedString);
    if (last.isEmpty() || index < 0)
        index = m_layoutCombo->findText(QLatin1String(kDefaultLayoutName), Qt::MatchFixedString);
    if (index >= 0)
        m_layoutCombo->setCurrentIndex(index);
    ApplyChosenLayout();
}

void MainWindow::ApplyChosenLayout()
{
    const QString name = m_layoutCombo->currentText();
    const QString path = m_layouts.FileToRead(name);
    if (path.isEmpty())
        return;
    QByteArray state;
    try {
        state = m_layouts.Read(name);
    } catch (const FileError& e) {
        ShowSetLayoutError(name, path, e.message());
        return;
    }
    if (!restoreState(state, kLayoutVersion)) {
        ShowDamagedLayoutError(name, path);
        return;
    }
    m_settingsIni.WriteString(kMainSection, QStringLiteral("LastLayout"), name);
}

void MainWindow::ShowSetLayoutError(const QString& name, const QString& path, const QString& reason)
{
    dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"),
                                QStringLiteral("Failed to load \"") + name + u'"',
                                QStringLiteral("Error occurred in attempt to load \"") +
                                    QDir::toNativeSeparators(path) + QStringLiteral("\"\r\n") + reason);
}

// The file was read but holds no arrangement this program can restore: saying that it cannot be
// accessed would send the user looking at permissions.
void MainWindow::ShowDamagedLayoutError(const QString& name, const QString& path)
{
    dmDialogs().ShowErrorDialog(QStringLiteral("Layout file damaged"),
                                QStringLiteral("The layout file \"") + QDir::toNativeSeparators(path) +
                                    QStringLiteral("\" is damaged."),
                                QStringLiteral("The layout \"") + name +
                                    QStringLiteral("\" was not loaded; the window keeps its arrangement. Save the "
                                                   "layout again to replace the damaged file."));
}

void MainWindow::SaveChosenLayout()
{
    const QString name = m_layoutCombo->currentText().trimmed();
    if (IsDefaultLayoutName(name)) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Cannot delete system section"),
                                    QStringLiteral("Cannot delete system section"),
                                    QStringLiteral("System section cannot be deleted."));
        return;
    }
    const bool listed = m_layoutCombo->findText(name, Qt::MatchFixedString) >= 0;
    if (listed &&
        dmDialogs().ShowConfirmDialog(
            QStringLiteral("Overwrite \"") + name + QStringLiteral("\"?"),
            QStringLiteral("Do you want to overwrite \"") + name + QStringLiteral("\"?"),
            QStringLiteral("You are trying to modify an existing layout. If you choose \"Yes\", the old layout "
                           "will be replaced by the new one. Choose \"No\" to keep the old layout intact.")) != mrYes)
        return;
    try {
        m_layouts.Write(name, saveState(kLayoutVersion));
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(
            QStringLiteral("File not accessible"), QStringLiteral("Failed to save \"") + name + u'"',
            QStringLiteral("Error occurred in attempt to save \"") +
                QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + QStringLiteral("\"\r\n") + e.message());
        return;
    }
    m_settingsIni.WriteString(kMainSection, QStringLiteral("LastLayout"), name);
    if (!listed)
        m_layoutCombo->addItem(name);
    m_layoutCombo->setCurrentText(name);
    SaveProgramSettings();
}

void MainWindow::RemoveChosenLayout()
{
    const QString name = m_layoutCombo->currentText().trimmed();
    if (IsDefaultLayoutName(name)) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Cannot delete system section"),
                                    QStringLiteral("Cannot delete system section"),
                                    QStringLiteral("System section cannot be deleted."));
        return;
    }
    const int index = m_layoutCombo->findText(name, Qt::MatchFixedString);
    const auto failed = [&](const QString& why) {
        dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"),
                                    QStringLiteral("Failed to delete \"") + name + u'"',
                                    QStringLiteral("Error occurred in attempt to delete \"") +
                                        QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + u'"' +
                                        (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    };
    // Only a listed layout is deleted: a typed name is never turned into a file to remove.
    if (index < 0 || !IsValidLayoutName(name)) {
        failed({});
        return;
    }
    if (dmDialogs().ShowConfirmDialog(
            QStringLiteral("Delete \"") + name + QStringLiteral("\"?"),
            QStringLiteral("Do you want to delete \"") + name + QStringLiteral("\"?"),
            QStringLiteral("You are trying to delete existing layout. If you choose \"Yes\", the "
                           "layout will be permanently deleted. Choose \"No\" to keep the layout.")) != mrYes)
        return;
    try {
        m_layouts.Remove(name);
    } catch (const FileError& e) {
        failed(e.message());
        return;
    }
    // A layout shipped with the program stays listed while its file is there.
    if (!m_layouts.Exists(name))
        m_layoutCombo->removeItem(index);
    if (m_layoutCombo->count() > 0)
        m_layoutCombo->setCurrentIndex(0);
}

} // namespace pw
