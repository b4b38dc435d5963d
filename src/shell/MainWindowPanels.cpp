#include "shell/MainWindowInternal.h"

#include "shell/StatusAndZoom.h"
#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"

namespace pw {

using namespace mainwindow;

void MainWindow::CreateDockingPanels()
{
    auto* designer = new DesignerPanel(*m_project);
    m_designer = designer;
    auto* inspector = new InspectorPanel(*designer);
    m_inspector = inspector;
    m_frame->AddPanel(QStringLiteral("OBJECT_INSPECTOR"), QStringLiteral("Object Inspector"), inspector, 301);
    m_frame->AddPanel(QStringLiteral("DISPLAY"), QStringLiteral("Display"), designer, 320);
    m_frame->AddPanel(QStringLiteral("TOOLS"), QStringLiteral("Components palette"), new ObjectPalette(*designer), 120,
                      100);
    designer->Commands.ZoomIn = [this] { m_status->ZoomBy(10); };
    designer->Commands.ZoomOut = [this] { m_status->ZoomBy(-10); };
    connect(designer, &DesignerPanel::popupMenuRequested, m_windowActions, &WindowActions::ShowPopupMenu);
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
    m_frame->AddPanel(QStringLiteral("USER_CODE"), QStringLiteral("User Code"), m_srcEditor);
    Inspector()->userCodeRoutines().UserCodeEdited = [this] { SyncUserCodeView(); };
    Inspector()->ShowUserCode = [this](const QString& name) { GoToEventRoutine(name); };
    QAction* loadImage = m_windowActions->Action(QStringLiteral("actLoadImage"));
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
        m_frame->AddPanel(QStringLiteral("GENERATED_CODE"), QStringLiteral("Generated Code"), generatedHolder);
    // The code pages load their files when they come into sight: the panel shown or its tab
    // brought to the front, or another page chosen.
    connect(generatedDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        m_generatedCodeInSight = visible;
        ShowCurrentGeneratedPage();
    });
    connect(m_pager, &QTabWidget::currentChanged, this, [this] { ShowCurrentGeneratedPage(); });
    m_layerSelector = new LayerSelector(*Designer());
    m_frame->AddPanel(QStringLiteral("LAYERS"), QStringLiteral("Layers"), m_layerSelector, 250);
    m_frame->AddPanel(QStringLiteral("WELCOME"), QStringLiteral("Welcome"), m_welcome->Page(), 250);

    m_frame->CreatePanelActions();
    m_windowActions->CreateViewMenu(m_frame->PanelActions());
    m_frame->ApplyDefaultArrangement();
}

void MainWindow::ActivateUserCode()
{
    QDockWidget* dock = m_frame->Dock(QStringLiteral("USER_CODE"));
    dock->show();
    dock->raise();
    m_srcEditor->setFocus(Qt::ShortcutFocusReason);
}

} // namespace pw
