#include "shell/MainWindow.h"

#include "codegen/GenerationRun.h"

#include "model/ui/NewProjectDialog.h"
#include "model/ui/OptionsDialog.h"
#include "model/ui/SaveBoardDialog.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "shell/CodeView.h"
#include "shell/CppHighlighter.h"
#include "shell/GeneratedCodeFiles.h"
#include "shell/PasHighlighter.h"
#include "shell/ProgressWindow.h"
#include "shell/VbHighlighter.h"
#include "diagram/Control.h"
#include "diagram/Diagram.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#if __has_include("designer/DesignerPanel.h") && !defined(PW_SHELL_WITHOUT_DESIGNER)
#include "designer/DesignerPanel.h"
#define PW_HAVE_DESIGNER 1
#endif
#if __has_include("designer/ObjectPalette.h") && !defined(PW_SHELL_WITHOUT_DESIGNER)
#include "designer/ObjectPalette.h"
#define PW_HAVE_PALETTE 1
#endif
#if __has_include("designer/DesignerViews.h") && !defined(PW_SHELL_WITHOUT_DESIGNER)
#include "designer/DesignerViews.h"
#define PW_HAVE_DESIGNER_VIEWS 1
#endif

// Forwards to the design surface when the program is built with it.
#if defined(PW_HAVE_DESIGNER) && defined(PW_HAVE_PALETTE)
#define WITH_DESIGNER(call)                          \
    do {                                             \
        if (DesignerPanel* designer = Designer())    \
            designer->call;                          \
    } while (false)
#else
#define WITH_DESIGNER(call) \
    do {                    \
    } while (false)
#endif

namespace pw {

namespace {

// Whether the user sees a panel: shown and, when it shares its place with other panels as tabs,
// the tab in front. Qt keeps a tab behind another one "visible", so that is not enough.
bool IsPanelInSight(const QDockWidget* dock)
{
    return dock->isVisible() && !dock->visibleRegion().isEmpty();
}

const QString kMainSection = QStringLiteral("frmMain");
const QString kDockingSection = QStringLiteral("DockPanel1");
constexpr int kLayoutVersion = 1;

QString SettingsIniPath()
{
    return UserDir() + QStringLiteral("/Settings.ini");
}

QString DockingIniPath()
{
    return UserDir() + QStringLiteral("/docking.ini");
}

QString ProjectFilter()
{
    return QStringLiteral(" Panelwright Project (*.pnwrt)");
}

// A panel whose part of the program is built later: a caption in the middle.
QWidget* PlaceholderPanel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    return label;
}

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace

const QStringList& TfrmMain::PanelNames()
{
    static const QStringList names = {QStringLiteral("OBJECT_INSPECTOR"), QStringLiteral("DISPLAY"),
                                      QStringLiteral("TOOLS"),            QStringLiteral("USER_CODE"),
                                      QStringLiteral("GENERATED_CODE"),   QStringLiteral("LAYERS"),
                                      QStringLiteral("WELCOME")};
    return names;
}

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_cpp(std::make_unique<TSynCppSyn>())
    , m_pas(std::make_unique<TSynPasSyn>())
    , m_vb(std::make_unique<TSynVBSyn>())
{
    setObjectName(QStringLiteral("frmMain"));
    m_cpp->LoadDefaultScheme();
    m_pas->LoadDefaultScheme();
    m_vb->LoadDefaultScheme();

    try {
        m_settingsIni.Load(SettingsIniPath());
    } catch (const FileError&) {
        // An unreadable Settings.ini starts the program with its defaults.
    }
    m_controller.SetObserver(this);
    m_controller.FormCreate(&m_settingsIni);
    m_project = std::make_unique<Project>(m_controller);
    m_project->SetViews(this);
    m_project->SetFileDialogs(this);
    m_project->SetCodeGeneration(&m_generation);
    m_project->SetClipboard(&m_clipboard);
    m_project->MRUProjects = ReadRecentProjects(m_settingsIni, Project::kMaxRecentProjects);

    setDockNestingEnabled(true);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    setAcceptDrops(true);
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateDockingPanels();
    CreateStatusBar();
    m_progress = new TfrmProgress(this);
#if defined(PW_HAVE_DESIGNER) && defined(PW_HAVE_PALETTE) && defined(PW_HAVE_DESIGNER_VIEWS)
    // The design surface hears the project's flows and the settings first, then hands on to us.
    m_chainViews = std::make_unique<DesignerProjectViews>(*Designer(), this);
    m_chainObserver = std::make_unique<DesignerSettingsObserver>(*Designer(), this);
    m_project->SetViews(m_chainViews.get());
    m_controller.SetObserver(m_chainObserver.get());
#endif

    SetWindowCaption(Project::WindowCaption(QString()));
    resize(1180, 780);
    m_zoomCB->setEnabled(false);
    m_zoomSlider->setEnabled(false);
    SetCodeLanguage(m_settingsStore.CompilerKind);
    MRUProjectsChange();

    // Actions follow the project at idle time, and the user code's file is watched then too.
    m_idle = new QTimer(this);
    m_idle->setInterval(400);
    connect(m_idle, &QTimer::timeout, this, [this] {
        UpdateActions();
        CheckExternalChange();
    });
    m_idle->start();
    UpdateActions();
}

TfrmMain::~TfrmMain()
{
    m_idle->stop();
    m_project->SetViews(nullptr);
    m_project->SetFileDialogs(nullptr);
    m_project->SetCodeGeneration(nullptr);
    m_project->SetClipboard(nullptr);
    m_controller.SetObserver(nullptr);
    // The panels work on the project: they go before it does.
    qDeleteAll(m_docks);
    m_docks.clear();
}

DesignerPanel* TfrmMain::Designer() const
{
#if defined(PW_HAVE_DESIGNER) && defined(PW_HAVE_PALETTE)
    return static_cast<DesignerPanel*>(m_designer);
#else
    return nullptr;
#endif
}

// ----- building the window -------------------------------------------------------------------------

QAction* TfrmMain::AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_actions.insert(name, action);
    return action;
}

void TfrmMain::CreateActions()
{
    Project& p = *m_project;
    connect(AddAction(QStringLiteral("actNewProject"), QStringLiteral("New Project"), QKeySequence::New),
            &QAction::triggered, this, [&p] { p.actNewProjectExecute(); });
    connect(AddAction(QStringLiteral("actOpenProject"), QStringLiteral("Open Project"), QKeySequence::Open),
            &QAction::triggered, this, [&p] { p.actOpenProjectExecute(); });
    connect(AddAction(QStringLiteral("actSaveProject"), QStringLiteral("Save Project"), QKeySequence::Save),
            &QAction::triggered, this, [&p] { p.actSaveProjectExecute(); });
    connect(AddAction(QStringLiteral("actSaveProjectAs"), QStringLiteral("Save Project As")), &QAction::triggered,
            this, [&p] { p.actSaveProjectAsExecute(); });
    connect(AddAction(QStringLiteral("actCloseProject"), QStringLiteral("Close Project")), &QAction::triggered, this,
            [&p] { p.actCloseProjectExecute(); });
    connect(AddAction(QStringLiteral("actExamplesProject"), QStringLiteral("Open Examples")), &QAction::triggered,
            this, [this] { m_project->actExamplesProjectExecute(ExamplesFolder()); });
    connect(AddAction(QStringLiteral("actProjectSettings"), QStringLiteral("Project Settings")), &QAction::triggered,
            this, [&p] { p.actProjectSettingsExecute(); });
    connect(AddAction(QStringLiteral("actExit"), QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X)),
            &QAction::triggered, this, &QWidget::close);

    connect(AddAction(QStringLiteral("actGenerateCode"), QStringLiteral("Generate Code"), QKeySequence(Qt::CTRL | Qt::Key_F9)),
            &QAction::triggered, this, &TfrmMain::GenerateCodeClick);
    connect(AddAction(QStringLiteral("actStartComiler"), QStringLiteral("Start Comiler"), QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, [this] { StartCompiler(); });

    connect(AddAction(QStringLiteral("actCut"), QStringLiteral("Cut (Ctrl + X)")), &QAction::triggered, this,
            [&p] { p.actCutExecute(); });
    connect(AddAction(QStringLiteral("actCopy"), QStringLiteral("Copy (Ctrl + C)")), &QAction::triggered, this,
            [&p] { p.actCopyExecute(); });
    connect(AddAction(QStringLiteral("actPaste"), QStringLiteral("Paste (Ctrl + V)")), &QAction::triggered, this,
            [&p] { p.actPasteExecute(); });
    connect(AddAction(QStringLiteral("actDeleteSelected"), QStringLiteral("Delete Selected (Del)")), &QAction::triggered,
            this, [&p] { p.actDeleteSelectedExecute(); });
    connect(AddAction(QStringLiteral("actExportScreen"), QStringLiteral("Export Screen")), &QAction::triggered, this,
            [&p] { p.actExportScreenExecute(); });
    connect(AddAction(QStringLiteral("actImportScreen"), QStringLiteral("Import Screen")), &QAction::triggered, this,
            [&p] { p.actImportScreenExecute(); });

    connect(AddAction(QStringLiteral("actZoomIn"), QStringLiteral("Zoom In (+)")), &QAction::triggered, this,
            [this] { ZoomBy(10); });
    connect(AddAction(QStringLiteral("actZoomOut"), QStringLiteral("Zoom Out (-)")), &QAction::triggered, this,
            [this] { ZoomBy(-10); });

    connect(AddAction(QStringLiteral("actSetLayout"), QStringLiteral("Set Layout")), &QAction::triggered, this,
            &TfrmMain::actSetLayoutExecute);
    connect(AddAction(QStringLiteral("actSaveLayout"), QStringLiteral("Save Layout")), &QAction::triggered, this,
            &TfrmMain::actSaveLayoutExecute);
    connect(AddAction(QStringLiteral("actRemoveLayout"), QStringLiteral("Remove Layout")), &QAction::triggered, this,
            &TfrmMain::actRemoveLayoutExecute);

    auto* resourcePanel = AddAction(QStringLiteral("actViewResourcePanel"), QStringLiteral("View Resource Panel"),
                                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    resourcePanel->setCheckable(true);
    connect(resourcePanel, &QAction::triggered, this, [this](bool on) {
        if (m_resourcePanel)
            m_resourcePanel->setVisible(on && m_project->ExternalResources);
    });
    AddAction(QStringLiteral("LocateResourceBtn"), QStringLiteral("Locate resource  file"));

    // Commands whose windows come with later parts of the program: present, not yet enabled.
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"actBatchTool", "Resource Collection"},
                                                                    {"actExportProject", "Export Project"},
                                                                    {"actImportProject", "Import Project"},
                                                                    {"actExternMemory", "Extern Memory"},
                                                                    {"actCheckForUpdates", "Check For Updates"},
                                                                    {"actShowTipoftheDay", "Show Tip of the Day"},
                                                                    {"actHelp", "Help"},
                                                                    {"actAbout", "About"},
                                                                    {"actPrint", "Print"},
                                                                    {"actPrintPreview", "Print Preview"}})
        AddAction(QLatin1String(name), QLatin1String(caption))->setEnabled(false);
}

void TfrmMain::CreateMenus()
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
    edit->addAction(a("actCut"));
    edit->addAction(a("actCopy"));
    edit->addAction(a("actPaste"));
    edit->addSeparator();
    edit->addAction(a("actDeleteSelected"));

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    QMenu* screen = bar->addMenu(QStringLiteral("Screen"));
    screen->setObjectName(QStringLiteral("ScreenMenu"));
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
    help->addAction(a("actShowTipoftheDay"));
    help->addSeparator();
    help->addAction(a("actAbout"));
}

void TfrmMain::CreateToolBars()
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
    QToolBar* options = add(QStringLiteral("ToolbarOptions"), QStringLiteral("Options"));
    for (const char* name : {"actProjectSettings", "actGenerateCode", "actStartComiler"})
        options->addAction(a(name));

    QToolBar* layouts = add(QStringLiteral("ToolbarLayouts"), QStringLiteral("Layouts"));
    m_layoutCB = new QComboBox(layouts);
    m_layoutCB->setObjectName(QStringLiteral("layoutCB"));
    m_layoutCB->setEditable(true);
    m_layoutCB->setInsertPolicy(QComboBox::NoInsert);
    m_layoutCB->setMinimumWidth(120);
    layouts->addWidget(m_layoutCB);
    for (const char* name : {"actSetLayout", "actSaveLayout", "actRemoveLayout"})
        layouts->addAction(a(name));

    QToolBar* zoom = add(QStringLiteral("ToolbarZoom"), QStringLiteral("Zoom"));
    zoom->addAction(a("actZoomIn"));
    zoom->addAction(a("actZoomOut"));
    m_zoomSlider = new QSlider(Qt::Horizontal, zoom);
    m_zoomSlider->setObjectName(QStringLiteral("JvxSlider1"));
    m_zoomSlider->setRange(kMinZoom, 500);
    m_zoomSlider->setValue(100);
    m_zoomSlider->setFixedWidth(120);
    zoom->addWidget(m_zoomSlider);
    m_zoomCB = new QComboBox(zoom);
    m_zoomCB->setObjectName(QStringLiteral("DgrZoomSelector1"));
    m_zoomCB->setEditable(true);
    m_zoomCB->setInsertPolicy(QComboBox::NoInsert);
    for (int z : {25, 50, 100, 150, 200, 300, 400, 500})
        m_zoomCB->addItem(QString::number(z) + u'%');
    m_zoomCB->setCurrentText(QStringLiteral("100%"));
    zoom->addWidget(m_zoomCB);
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_project->CurrentScreen && int(m_project->CurrentScreen->Diagram->Zoom) != value)
            SetZoom(value);
    });
    // The zoom box takes a typed or chosen "<number>%": larger numbers stop at the largest zoom,
    // a text without a number brings back the zoom before the edit.
    auto applyZoomText = [this] {
        if (!m_project->CurrentScreen)
            return;
        m_previousZoom = int(m_project->CurrentScreen->Diagram->Zoom);
        QString text = m_zoomCB->currentText().trimmed();
        const qsizetype percent = text.indexOf(u'%');
        bool ok = false;
        const int value = (percent < 0 ? text : text.left(percent)).trimmed().toInt(&ok);
        SetZoom(ok && value > 0 ? value : m_previousZoom);
    };
    connect(m_zoomCB, &QComboBox::textActivated, this, applyZoomText);
    connect(m_zoomCB->lineEdit(), &QLineEdit::returnPressed, this, applyZoomText);

    for (QToolBar* bar : m_toolBars) {
        QAction* toggle = bar->toggleViewAction();
        toggle->setText(QStringLiteral("View ") + bar->windowTitle().section(u' ', 0, 0) + QStringLiteral(" Toolbar"));
    }
}

QDockWidget* TfrmMain::AddPanel(const QString& name, const QString& caption, QWidget* content, int minWidth,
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

CodeView* TfrmMain::NewCodeView(bool readOnly)
{
    auto* view = new CodeView;
    view->setReadOnly(readOnly);
    if (readOnly)
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->installEventFilter(this);
    return view;
}

void TfrmMain::CreateDockingPanels()
{
    AddPanel(QStringLiteral("OBJECT_INSPECTOR"), QStringLiteral("Object Inspector"), PlaceholderPanel(QStringLiteral("Object Inspector")), 301);
#if defined(PW_HAVE_DESIGNER) && defined(PW_HAVE_PALETTE)
    auto* designer = new DesignerPanel(*m_project);
    m_designer = designer;
    AddPanel(QStringLiteral("DISPLAY"), QStringLiteral("Display"), designer, 320);
    AddPanel(QStringLiteral("TOOLS"), QStringLiteral("Components palette"), new ObjectPalette(*designer), 120, 100);
    designer->Commands.ZoomIn = [this] { ZoomBy(10); };
    designer->Commands.ZoomOut = [this] { ZoomBy(-10); };
    QMenu* screens = menuBar()->findChild<QMenu*>(QStringLiteral("ScreenMenu"));
    const auto addScreenCommand = [&](const char* name, const char* caption, auto run) {
        QAction* action = AddAction(QLatin1String(name), QLatin1String(caption));
        connect(action, &QAction::triggered, this, run);
        screens->insertAction(screens->actions().value(0), action);
    };
    addScreenCommand("actNewScreen", "Add", [designer] { designer->actNewScreenExecute(); });
    addScreenCommand("actDeleteScreen", "Delete", [designer] { designer->actDeleteScreenExecute(); });
    addScreenCommand("actNextScreen", "Next Screen", [designer] { designer->actNextScreenExecute(); });
    addScreenCommand("actPreviousScreen", "Previous Screen", [designer] { designer->actPreviousScreenExecute(); });
#else
    AddPanel(QStringLiteral("DISPLAY"), QStringLiteral("Display"), PlaceholderPanel(QStringLiteral("Display")), 320);
    AddPanel(QStringLiteral("TOOLS"), QStringLiteral("Components palette"), PlaceholderPanel(QStringLiteral("Components")), 120, 100);
#endif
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

    m_pager = new QTabWidget;
    m_pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    m_pager->setTabPosition(QTabWidget::South);
    m_pager->setDocumentMode(true);
    auto* generatedHolder = new QWidget;
    auto* holderLayout = new QVBoxLayout(generatedHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_pager);
    m_pager->hide();
    AddPanel(QStringLiteral("GENERATED_CODE"), QStringLiteral("Generated Code"), generatedHolder);
    AddPanel(QStringLiteral("LAYERS"), QStringLiteral("Layers"), PlaceholderPanel(QStringLiteral("Layers")), 250);
    AddPanel(QStringLiteral("WELCOME"), QStringLiteral("Welcome"), PlaceholderPanel(QStringLiteral("Welcome")), 250);

    static const char* const captions[] = {"Inspector", "Display", "Components Pallete", "User Code",
                                           "Generated Code", "Layers", "Welcome Page"};
    static const char* const actionNames[] = {"actViewInspector", "actViewDisplay", "actViewTools", "actViewUserCode",
                                              "actViewGeneratedCode", "actViewLayers", "actViewWelcome"};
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

void TfrmMain::ApplyDefaultArrangement()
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
    resizeDocks({d("TOOLS"), d("DISPLAY"), d("OBJECT_INSPECTOR")}, {130, 700, 310}, Qt::Horizontal);
    d("DISPLAY")->raise();
    d("OBJECT_INSPECTOR")->raise();
}

void TfrmMain::CreateStatusBar()
{
    static const char* const hints[] = {"Current object name", "Current Screen Name", "Current Project Name", ""};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setToolTip(QLatin1String(hints[i]));
        label->setMinimumWidth(i == 2 ? 400 : 120);
        m_statusPanels << label;
        statusBar()->addWidget(label, i == 2 ? 1 : 0);
    }
    // The resource-file bar sits above the status bar and shows only for external resources.
    m_resourcePanel = new QWidget(this);
    m_resourcePanel->setObjectName(QStringLiteral("resourcePanel"));
    auto* row = new QHBoxLayout(m_resourcePanel);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new QLabel(QStringLiteral("Extern Memory Selected"), m_resourcePanel));
    auto* locate = new QPushButton(QStringLiteral("Locate resource  file"), m_resourcePanel);
    locate->setObjectName(QStringLiteral("LocateResourceBtn"));
    connect(Action(QStringLiteral("LocateResourceBtn")), &QAction::changed, locate,
            [this, locate] { locate->setEnabled(Action(QStringLiteral("LocateResourceBtn"))->isEnabled()); });
    row->addWidget(locate);
    auto* hide = new QPushButton(QStringLiteral("X"), m_resourcePanel);
    connect(hide, &QPushButton::clicked, this, [this] {
        m_resourcePanel->hide();
        Action(QStringLiteral("actViewResourcePanel"))->setChecked(false);
    });
    row->addWidget(hide);
    statusBar()->addPermanentWidget(m_resourcePanel);
    m_resourcePanel->hide();
}

QDockWidget* TfrmMain::Dock(const QString& panelName) const
{
    return m_docks.value(panelName);
}

QList<CodeView*> TfrmMain::GeneratedCodeViews() const
{
    QList<CodeView*> views;
    for (int i = 0; i < m_pager->count(); ++i)
        views << qobject_cast<CodeView*>(m_pager->widget(i));
    return views;
}

QString TfrmMain::StatusText(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

// ----- start-up ------------------------------------------------------------------------------------

void TfrmMain::FirstShow(const QStringList& commandLineProjects)
{
    const QByteArray geometry = QByteArray::fromBase64(m_settingsIni.ReadString(kMainSection, QStringLiteral("Geometry")).toLatin1());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    RefreshDisplayCaption();
    LoadLayoutList();
    const int showCmd = m_settingsIni.ReadInteger(kMainSection, QStringLiteral("ShowCmd"), 1);
    if (showCmd == 3)
        setWindowState(windowState() | Qt::WindowMaximized);
    show();
    OpenCommandLineProjects(commandLineProjects);
}

void TfrmMain::OpenCommandLineProjects(const QStringList& paths)
{
    if (paths.isEmpty()) {
        ActivateWelcomePanel();
        return;
    }
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        m_project->OpenProject(QFileInfo(path).absoluteFilePath());
        ActivateDisplayPanel();
    }
}

void TfrmMain::OpenProjectFromOutside(const QString& path)
{
    RestoreInstance();
    m_project->OpenProject(QFileInfo(path).absoluteFilePath());
}

void TfrmMain::RestoreInstance()
{
    if (isMinimized())
        showNormal();
    if (isHidden())
        show();
    raise();
    activateWindow();
}

// ----- commands ------------------------------------------------------------------------------------

bool TfrmMain::SaveWithGeneration()
{
    try {
        m_project->SaveProject(m_project->ProjectFileName, false, true);
        return !m_generation.GenerationStopped;
    } catch (const FileError& e) {
        m_generation.GenerationStopped = true;
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
    } catch (const std::exception& e) {
        m_generation.GenerationStopped = true;
        dmDialogs().MessageBox(QString::fromLocal8Bit(e.what()), MsgIcon::Error, MsgButtons::Ok);
    }
    return false;
}

void TfrmMain::GenerateCodeClick()
{
    if (!m_project->IsProjectOpen())
        return;
    SaveWithGeneration();
    UpdateActions();
    if (m_generation.GenerationStopped)
        return;
    QDockWidget* generated = Dock(QStringLiteral("GENERATED_CODE"));
    if (IsPanelInSight(generated)) {
        m_project->ShowGeneratedFiles();
        return;
    }
    if (m_settingsStore.show_gen_code_cb)
        return;
    if (dmDialogs().ShowConfirmDialog(QStringLiteral("Generated code"),
                                      QStringLiteral("Your code has been succesfully generated. Would you like to see your code?"),
                                      QStringLiteral("If you choose \"Yes\" you will see generated code in separated window.")) != mrYes)
        return;
    m_project->ShowGeneratedFiles();
    generated->show();
    generated->raise();
}

bool TfrmMain::StartCompiler()
{
    if (!m_project->IsProjectOpen())
        return false;
    // A project whose save or generation failed is not handed to the compiler: it would compile
    // code that does not match the design.
    if (m_project->DiagramModified && !SaveWithGeneration())
        return false;
    return LaunchCompiler(true);
}

bool TfrmMain::LaunchCompiler(bool offerDownload)
{
    (void)offerDownload; // no download addresses are known for the compilers
    const QString compiler = m_settingsStore.CompilerCB;
    const CompilerInfo info = CompilerOf(compiler);
    const QString projectFile = m_project->OutputFolderOf(m_project->ProjectFileName) +
                                QFileInfo(m_project->ProjectFileName).completeBaseName() + info.ProjectExtension;
    const CompilerCommand command = FindCompilerCommand(compiler, projectFile, SettingsIniPath());
    if (command.Program.isEmpty() || info.ExecutableName.isEmpty() && command.Arguments.isEmpty()) {
        dmDialogs().MessageBox(QStringLiteral("Registry entry for compiler not found. Please install ") + compiler +
                                   QStringLiteral(" and then try again."),
                               MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    return QProcess::startDetached(command.Program, command.Arguments, QFileInfo(projectFile).absolutePath());
}

bool TfrmMain::AskToStartCompilerFromView()
{
    if (dmDialogs().MessageBox(QStringLiteral("You can not edit code here. Would you like to run ") +
                                   m_settingsStore.CompilerCB + u'?',
                               MsgIcon::Question, MsgButtons::YesNo) == mrYes)
        return LaunchCompiler(false);
    return false;
}

void TfrmMain::SetZoom(int percent)
{
    TMyScreen* screen = m_project->CurrentScreen;
    if (!screen)
        return;
    percent = qBound(kMinZoom, percent, kMaxZoom);
    screen->Diagram->Zoom = percent;
    const QSignalBlocker blockSlider(m_zoomSlider);
    const QSignalBlocker blockBox(m_zoomCB);
    m_zoomSlider->setValue(percent);
    m_zoomCB->setCurrentText(QString::number(percent) + u'%');
    WITH_DESIGNER(SetZoom(percent));
}

void TfrmMain::ZoomBy(int delta)
{
    if (!m_project->CurrentScreen)
        return;
    m_previousZoom = int(m_project->CurrentScreen->Diagram->Zoom);
    SetZoom(m_previousZoom + delta);
}

QString TfrmMain::ExamplesFolder() const
{
    const auto folder = RegReadValue({RegRoot::LocalMachine, RegRoot::CurrentUser},
                                     QStringLiteral("Software\\Tessellon\\Panelwright"), QStringLiteral("Projects"));
    if (!folder || folder->isEmpty())
        return {};
    const QString path = NormalizeStoredPath(*folder);
    // A relative folder lies in the program data.
    return QDir::isAbsolutePath(path) ? path : QDir(ProgramDataDir()).absoluteFilePath(path);
}

void TfrmMain::UpdateActions()
{
    Project& p = *m_project;
    const bool open = p.IsProjectOpen();
    const bool saving = !p.CloseAllowed;
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = Action(QLatin1String(name)))
            a->setEnabled(on);
    };
    enable("actSaveProject", p.actSaveProjectUpdate() && !saving);
    enable("actSaveProjectAs", p.actSaveProjectAsUpdate() && !saving);
    enable("actCloseProject", p.actCloseProjectUpdate());
    enable("actProjectSettings", p.actProjectSettingsUpdate());
    enable("actGenerateCode", open && !saving);
    enable("actStartComiler", open && !saving);
    enable("actExamplesProject", !ExamplesFolder().isEmpty());
    enable("actZoomIn", open && p.CurrentScreen);
    enable("actZoomOut", open && p.CurrentScreen);
    enable("actCopy", p.actCopyUpdate());
    enable("actCut", p.actCopyUpdate());
    enable("actPaste", p.actPasteUpdate());
    enable("actDeleteSelected", p.actDeleteSelectedUpdate());
    enable("actExportScreen", p.actExportScreenUpdate());
    enable("actImportScreen", p.actImportScreenUpdate());
    enable("actViewResourcePanel", m_settingsStore.BinaryRB);
    for (int i = 0; i < PanelNames().size(); ++i) {
        static const char* const names[] = {"actViewInspector", "actViewDisplay", "actViewTools", "actViewUserCode",
                                            "actViewGeneratedCode", "actViewLayers", "actViewWelcome"};
        Action(QLatin1String(names[i]))->setChecked(Dock(PanelNames()[i])->isVisible());
    }
    m_zoomCB->setEnabled(p.CurrentScreen != nullptr);
    m_zoomSlider->setEnabled(p.CurrentScreen != nullptr);
}

void TfrmMain::CheckExternalChange()
{
    if (m_askingExternalChange || !m_project->IsProjectOpen())
        return;
    UserCodeBuffer& code = m_project->SrcEditor;
    const QString path = code.FileName.isEmpty() ? m_project->EventsFileName(m_project->ProjectFileName) : code.FileName;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return;
    const QDateTime date = info.lastModified();
    // One question per outside change: after Cancel the same change is not asked about again.
    if (date == code.FileDate || date == m_declinedEventsDate)
        return;
    m_askingExternalChange = true;
    const auto done = qScopeGuard([this] { m_askingExternalChange = false; });
    int answer = mrYes;
    if (m_settingsStore.cbShow_Warrning)
        answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("File \"") + m_project->ProjectName + QStringLiteral("\" has changed"),
            QStringLiteral("File \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" has changed outside of\r\n") +
                QStringLiteral("Do you want to load new content?"),
            QStringLiteral("Choose \"Yes\" to load new file content. Existing content will be lost.\r\n") +
                QStringLiteral("Choose \"No\" to keep current content and to ignore external changes."));
    try {
        if (answer == mrYes) {
            const int firstVisible = m_srcEditor->verticalScrollBar()->value();
            code.LoadFromFile(path);
            ShowUserCode();
            m_srcEditor->verticalScrollBar()->setValue(firstVisible);
            m_declinedEventsDate = {};
        } else if (answer == mrNo) {
            code.FileDate = date;
            m_declinedEventsDate = {};
        } else {
            m_declinedEventsDate = date;
        }
    } catch (const FileError&) {
        // A file that cannot be read now is looked at again at the next idle time.
    }
}

void TfrmMain::ReportProgress(const QString& text, int percent, QWidget* form)
{
    m_progress->Report(text, percent, form ? form : this);
}

// ----- recent projects -----------------------------------------------------------------------------

void TfrmMain::MRUProjectsChange()
{
    m_recentMenu->clear();
    m_recentPopup->clear();
    m_recentProjects = ExistingRecentProjects(m_project->MRUProjects);
    for (const TRecentProject& entry : m_recentProjects) {
        const QString caption = RecentMenuCaption(entry.Index, QDir::toNativeSeparators(entry.Path));
        for (QMenu* menu : {m_recentMenu, m_recentPopup})
            connect(menu->addAction(caption), &QAction::triggered, this,
                    [this, path = entry.Path] { RecentProjectMenuClicked(RecentMenuCaption(0, path)); });
    }
    m_recentMenu->setEnabled(!m_recentProjects.empty());
}

void TfrmMain::RecentProjectMenuClicked(const QString& caption)
{
    const QString path = PathOfRecentMenuCaption(caption);
    if (QFileInfo(path).isFile() && path.endsWith(QStringLiteral(".pnwrt"), Qt::CaseInsensitive))
        m_project->OpenProject(path);
}

void TfrmMain::RecentProjectsChanged()
{
    MRUProjectsChange();
    WriteRecentProjects(m_settingsIni, m_project->MRUProjects);
    try {
        m_settingsIni.Save(SettingsIniPath());
    } catch (const FileError&) {
        // The list is written again when the program closes.
    }
}

// ----- layouts -------------------------------------------------------------------------------------

void TfrmMain::LoadLayoutList()
{
    m_layoutCB->clear();
    if (m_layouts.Names().isEmpty()) {
        // The default arrangement is made by the program and kept as the layout "Default".
        ApplyDefaultArrangement();
        try {
            m_layouts.Write(QLatin1String(kDefaultLayoutName), saveState(kLayoutVersion));
        } catch (const FileError&) {
            // Without a writable layouts folder the program still runs with its arrangement.
        }
    }
    m_layoutCB->addItems(m_layouts.Names());
    const QString last = m_settingsIni.ReadString(kMainSection, QStringLiteral("LastLayout"));
    int index = m_layoutCB->findText(last, Qt::MatchFixedString);
    if (last.isEmpty() || index < 0)
        index = m_layoutCB->findText(QLatin1String(kDefaultLayoutName), Qt::MatchFixedString);
    if (index >= 0)
        m_layoutCB->setCurrentIndex(index);
    actSetLayoutExecute();
}

void TfrmMain::ApplyLayoutState(const QByteArray& state)
{
    if (!restoreState(state, kLayoutVersion))
        throw FileError(QStringLiteral("Not a layout file"));
}

void TfrmMain::actSetLayoutExecute()
{
    const QString name = m_layoutCB->currentText();
    if (!m_layouts.Exists(name))
        return;
    try {
        ApplyLayoutState(m_layouts.Read(name));
        m_settingsIni.WriteString(kMainSection, QStringLiteral("LastLayout"), name);
    } catch (const FileError&) {
        ShowSetLayoutError(name);
    }
}

void TfrmMain::ShowSetLayoutError(const QString& name)
{
    dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"), QStringLiteral("Failed to load \"") + name + u'"',
                                QStringLiteral("Error occured in attempt to load \"") +
                                    QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + u'"');
}

void TfrmMain::actSaveLayoutExecute()
{
    const QString name = m_layoutCB->currentText().trimmed();
    if (IsDefaultLayoutName(name)) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Cannot delete system section"), QStringLiteral("Cannot delete system section"),
                                    QStringLiteral("System section cannot be deleted."));
        return;
    }
    const bool listed = m_layoutCB->findText(name, Qt::MatchFixedString) >= 0;
    if (listed && dmDialogs().ShowConfirmDialog(
                      QStringLiteral("Overwrite \"") + name + QStringLiteral("\"?"),
                      QStringLiteral("Do you want to overwrite \"") + name + QStringLiteral("\"?"),
                      QStringLiteral("You are trying to modify an existing layout. If you choose \"Yes\", the old layout "
                                     "will be replaced by the new one. Choose \"No\" to keep the old layout intact.")) != mrYes)
        return;
    try {
        m_layouts.Write(name, saveState(kLayoutVersion));
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"), QStringLiteral("Failed to save \"") + name + u'"',
                                    QStringLiteral("Error occured in attempt to save \"") +
                                        QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + QStringLiteral("\"\r\n") +
                                        e.message());
        return;
    }
    m_settingsIni.WriteString(kMainSection, QStringLiteral("LastLayout"), name);
    if (!listed)
        m_layoutCB->addItem(name);
    m_layoutCB->setCurrentText(name);
    SaveProgramSettings();
}

void TfrmMain::actRemoveLayoutExecute()
{
    const QString name = m_layoutCB->currentText().trimmed();
    if (IsDefaultLayoutName(name)) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Cannot delete system section"), QStringLiteral("Cannot delete system section"),
                                    QStringLiteral("System section cannot be deleted."));
        return;
    }
    const int index = m_layoutCB->findText(name, Qt::MatchFixedString);
    const auto failed = [&](const QString& why) {
        dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"), QStringLiteral("Failed to delete \"") + name + u'"',
                                    QStringLiteral("Error occured in attempt to delete \"") +
                                        QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + u'"' +
                                        (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    };
    // Only a listed layout is deleted: a typed name is never turned into a file to remove.
    if (index < 0 || !IsValidLayoutName(name)) {
        failed({});
        return;
    }
    if (dmDialogs().ShowConfirmDialog(QStringLiteral("Delete \"") + name + QStringLiteral("\"?"),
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
        m_layoutCB->removeItem(index);
    if (m_layoutCB->count() > 0)
        m_layoutCB->setCurrentIndex(0);
}

// ----- closing -------------------------------------------------------------------------------------

void TfrmMain::SaveProgramSettings()
{
    m_settingsIni.WriteString(kMainSection, QStringLiteral("Geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    m_settingsIni.WriteInteger(kMainSection, QStringLiteral("ShowCmd"), isMaximized() ? 3 : 1);
    m_settingsIni.WriteString(kMainSection, QStringLiteral("LastLayout"), m_layoutCB->currentText());
    m_settingsIni.WriteString(kMainSection, QStringLiteral("LastProject"), m_project->ProjectFileName);
    WriteRecentProjects(m_settingsIni, m_project->MRUProjects);
    try {
        SaveProgramOptions(m_settingsStore, m_settingsIni);
        m_settingsIni.Save(SettingsIniPath());
        IniFile docking(DockingIniPath());
        docking.WriteString(kDockingSection, QStringLiteral("State"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
        docking.Save(DockingIniPath());
    } catch (const FileError&) {
        // Program settings that cannot be written are lost, the project is not.
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    Project& p = *m_project;
    if (!p.CloseAllowed) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Saving project in progress."),
                                    QStringLiteral("Saving project in progress. Please whait until it finishes and then try to close it again."),
                                    QString());
        event->ignore();
        return;
    }
    const QString layout = m_layoutCB->currentText().trimmed();
    if (!IsDefaultLayoutName(layout) && IsValidLayoutName(layout)) {
        try {
            m_layouts.Write(layout, saveState(kLayoutVersion));
        } catch (const FileError& e) {
            dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible."),
                                        u'"' + layout + QStringLiteral("\" could not be accessed"),
                                        QStringLiteral("IDE attempted to write settings to \"") +
                                            QDir::toNativeSeparators(m_layouts.FileToWrite(layout)) + QStringLiteral("\".\r\n") +
                                            QStringLiteral("The following error occured: \"") + e.message() + u'"');
        }
    }
    m_closingApplication = true;
    p.KeepProjectName = true;
    const bool closed = p.actCloseProjectExecute();
    p.KeepProjectName = false;
    m_closingApplication = false;
    if (!closed) {
        event->ignore();
        return;
    }
    SaveProgramSettings();
    m_idle->stop();
    event->accept();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        m_project->OpenProject(urls.first().toLocalFile());
    event->acceptProposedAction();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_srcEditor) {
        if (m_project->IsProjectOpen())
            m_project->SetDiagramModified(true);
        if (key->key() == Qt::Key_F12) {
            ActivateDisplayPanel();
            return true;
        }
        return false;
    }
    if (auto* view = qobject_cast<CodeView*>(watched); view && view->isReadOnly()) {
        // Reading and copying are free; only what would edit the text is refused.
        if (IsNavigationKey(key->key()) || IsModifierKey(key->key()) || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::SelectAll))
            return false;
        AskToStartCompilerFromView();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ----- ProjectViews --------------------------------------------------------------------------------

void TfrmMain::SetWindowCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TfrmMain::SetBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmMain::SetSaveActionsEnabled(bool enabled)
{
    Action(QStringLiteral("actGenerateCode"))->setEnabled(enabled);
    Action(QStringLiteral("actSaveProject"))->setEnabled(enabled);
    // A save ends here; when it wrote the user's code, the editor's marks of modified lines go.
    if (enabled && m_srcEditor && !m_project->SrcEditor.Modified)
        m_srcEditor->ClearModifiedMarks();
}

void TfrmMain::ScreenAdded(TMyScreen& screen, bool select)
{
    if (select)
        CurrentScreenChanged(&screen);
}

void TfrmMain::ScreenRemoved(TMyScreen& screen)
{
    (void)screen;
}

void TfrmMain::CurrentScreenChanged(TMyScreen* screen)
{
    RefreshDisplayCaption();
    if (screen)
        SetZoom(int(screen->Diagram->Zoom));
    UpdateStatusBar(QString(), screen ? screen->Name : QString(), QDir::toNativeSeparators(m_project->ProjectFileName));
}

void TfrmMain::ShowZoom(const QString& text)
{
    const QSignalBlocker block(m_zoomCB);
    m_zoomCB->setCurrentText(text);
}

void TfrmMain::RefreshDisplayCaption()
{
    TMyScreen* screen = m_project ? m_project->CurrentScreen : nullptr;
    Dock(QStringLiteral("DISPLAY"))->setWindowTitle(screen ? QStringLiteral("Display: ") + screen->Name : QStringLiteral("Display"));
}

void TfrmMain::UpdateStatusBar(const QString& selection, const QString& screen, const QString& file)
{
    m_statusPanels[0]->setText(selection);
    m_statusPanels[1]->setText(screen);
    m_statusPanels[2]->setText(m_statusPanels[2]->fontMetrics().elidedText(file, Qt::ElideMiddle, 400));
    m_statusPanels[2]->setToolTip(file);
    if (TMyScreen* current = m_project->CurrentScreen) {
        int count = 0;
        for (const DiagramControl* control : current->Diagram->Controls())
            if (!control->group())
                ++count;
        m_statusPanels[3]->setText(QStringLiteral("Total objects on screen: ") + QString::number(count));
    }
}

void TfrmMain::ProjectClosed()
{
    RefreshDisplayCaption();
    m_zoomCB->setEnabled(false);
    m_zoomSlider->setEnabled(false);
    m_resourcePanel->hide();
    m_declinedEventsDate = {};
}

void TfrmMain::ShowGeneratedFiles()
{
    // The settings store may ask while the window is still being built.
    if (!m_project || !m_pager)
        return;
    Project& p = *m_project;
    const QString folder = p.OutputFolder.isEmpty() ? p.OutputFolderOf(p.ProjectFileName) : p.OutputFolder;
    const QString name = QFileInfo(p.ProjectFileName).completeBaseName();
    const QStringList files = GeneratedCodeFiles(folder, name, m_settingsStore.CompilerKind);
    if (!files.isEmpty()) {
        m_pager->show();
        while (m_pager->count() > files.size()) {
            QWidget* page = m_pager->widget(m_pager->count() - 1);
            m_pager->removeTab(m_pager->count() - 1);
            delete page;
        }
        while (m_pager->count() < files.size())
            m_pager->addTab(NewCodeView(true), QString());
        // Every generated file has a page of its own that shows that file.
        for (int i = 0; i < files.size(); ++i) {
            m_pager->setTabText(i, files[i]);
            auto* view = qobject_cast<CodeView*>(m_pager->widget(i));
            view->setObjectName(QStringLiteral("SynEdit") + QString::number(i + 1));
            view->SetHighlighter(HighlighterFor(m_settingsStore.CompilerKind));
            LoadFileInto(view, folder + files[i]);
        }
    }
    ShowUserCode();
    const CaretPosition caret = ReadCaretFile(p.EventsFileName(p.ProjectFileName));
    QTextBlock block = m_srcEditor->document()->findBlockByNumber(qMax(0, caret.Line - 1));
    if (block.isValid()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qBound(0, caret.Column - 1, block.length() - 1));
        m_srcEditor->setTextCursor(cursor);
    }
}

void TfrmMain::LoadFileInto(CodeView* view, const QString& path)
{
    try {
        view->setPlainText(ReadTextLines(path).join(u'\n'));
    } catch (const FileError& e) {
        view->setPlainText(e.message());
    }
}

void TfrmMain::ClearGeneratedCodeViews()
{
    while (m_pager->count() > 0) {
        QWidget* page = m_pager->widget(0);
        m_pager->removeTab(0);
        delete page;
    }
    m_pager->hide();
}

void TfrmMain::ShowUserCode()
{
    m_loadingUserCode = true;
    m_srcEditor->setPlainText(m_project->SrcEditor.Lines.join(u'\n'));
    m_srcEditor->document()->setModified(false);
    m_srcEditor->ClearModifiedMarks();
    m_loadingUserCode = false;
}

void TfrmMain::UserCodeReplaced()
{
    ShowUserCode();
}

void TfrmMain::ActivateDisplayPanel()
{
    WITH_DESIGNER(RefreshFromProject());
    QDockWidget* dock = Dock(QStringLiteral("DISPLAY"));
    dock->show();
    dock->raise();
}

void TfrmMain::ActivateWelcomePanel()
{
    QDockWidget* dock = Dock(QStringLiteral("WELCOME"));
    dock->show();
    dock->raise();
}

void TfrmMain::RefreshLocateResourceButton()
{
    if (!m_project || !Action(QStringLiteral("LocateResourceBtn")))
        return;
    // The name the generation run gives the binary resource file.
    const QString& file = m_project->ProjectFileName;
    const QString res = BinaryResourceFilePath(m_project->OutputFolderOf(file), ProjectNameOf(file));
    Action(QStringLiteral("LocateResourceBtn"))->setEnabled(QFileInfo::exists(res));
}

bool TfrmMain::ShowNewProjectDialog(NewProjectForm& form)
{
    TfrmNewProject dialog(this);
    if (dialog.exec() != 1)
        return false;
    form.FileNameEdit = dialog.FileName();
    return true;
}

int TfrmMain::ShowProjectSettingsDialog()
{
    TfrmOptions dialog(m_controller, this);
    return dialog.exec() == mrOk ? mrOk : mrCancel;
}

// ----- file dialogs --------------------------------------------------------------------------------

QString TfrmMain::GetOpenFileName(Kind kind, const QString& initialFolder)
{
    const QString filter = kind == Kind::Project ? ProjectFilter() : QStringLiteral("Screen files(*.scr)");
    return QFileDialog::getOpenFileName(this, QString(), initialFolder, filter);
}

QString TfrmMain::GetSaveFileName(Kind kind, const QString& initialFolder)
{
    const QString filter = kind == Kind::Project ? ProjectFilter() : QStringLiteral("Screen files(*.scr)");
    return QFileDialog::getSaveFileName(this, QString(), initialFolder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString TfrmMain::GetFolder(const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(this, QString(), initialFolder);
}

// ----- settings observer ---------------------------------------------------------------------------

Highlighter* TfrmMain::HighlighterFor(int compilerKind) const
{
    switch (compilerKind) {
    case 2:
        return m_pas.get();
    case 3:
        return m_vb.get();
    default:
        return m_cpp.get();
    }
}

void TfrmMain::SetCodeLanguage(int compilerKind)
{
    if (!m_srcEditor)
        return;
    m_srcEditor->SetHighlighter(HighlighterFor(compilerKind));
    for (CodeView* view : GeneratedCodeViews())
        view->SetHighlighter(HighlighterFor(compilerKind));
}

bool TfrmMain::HasCurrentScreen() const
{
    return m_project && m_project->CurrentScreen;
}

void TfrmMain::ProjectModified()
{
    if (m_project)
        m_project->SetDiagramModified(true);
}

QString TfrmMain::ProjectFileName() const
{
    return m_project ? m_project->ProjectFileName : QString();
}

void TfrmMain::SetOutputFolder(const QString& folder)
{
    if (m_project)
        m_project->OutputFolder = folder;
}

int TfrmMain::ShowSaveBoardDialog(QString& boardName)
{
    return RunSaveBoardDialog(this, m_settingsStore.BoardCBItems, boardName);
}

} // namespace pw
