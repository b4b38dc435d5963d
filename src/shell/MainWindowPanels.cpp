/*
 * Builds the main window's docking panels and connects them to each other. The designer panel is
 * made first because the inspector, the palette, the layer selector and the code panels are all
 * built on it. Each panel is added to the frame under an object name and a caption. Commands that
 * cross panels are wired as signals or lambdas. Only after the last panel is added does the frame
 * make the view actions, hand them to the view menu and arrange the docks.
 */
#include "shell/MainWindowInternal.h"

#include "shell/CodePanels.h"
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
    // Keyboard focus goes back to the designer's view.
    m_frame->SetFocusHome(designer->view());
    m_frame->AddPanel(QStringLiteral("TOOLS"), QStringLiteral("Components palette"), new ObjectPalette(*designer), 120,
                      100);
    // Each zoom command steps the status bar's zoom by 10, one way or the other, so m_status must
    // already exist when these run.
    designer->Commands.ZoomIn = [this] { m_status->ZoomBy(10); };
    designer->Commands.ZoomOut = [this] { m_status->ZoomBy(-10); };
    connect(designer, &DesignerPanel::popupMenuRequested, m_windowActions, &WindowActions::ShowPopupMenu);
    m_codePanels = new CodePanels(*m_project, *inspector, this);
    connect(designer, &DesignerPanel::userCodeRequested, m_codePanels, &CodePanels::ActivateUserCode);
    connect(m_codePanels, &CodePanels::displayRequested, this, &MainWindow::ActivateDisplayPanel);
    m_frame->AddPanel(QStringLiteral("USER_CODE"), QStringLiteral("User Code"), m_codePanels->SrcEditorView());
    QAction* loadImage = m_windowActions->Action(QStringLiteral("actLoadImage"));
    // One lambda serves both the menu action and the inspector's command, so both open the same
    // picture dialog. The dialog is local and lasts only for the call.
    const auto loadImageExecute = [this] {
        QtPictureFileDialog dialog(this);
        Designer()->LoadImageFromDialog(dialog);
    };
    connect(loadImage, &QAction::triggered, this, loadImageExecute);
    Inspector()->LoadImageCommand = loadImageExecute;

    // The dock that AddPanel returns for the generated code is handed to the code panels to
    // follow.
    m_codePanels->FollowGeneratedCodeDock(m_frame->AddPanel(
        QStringLiteral("GENERATED_CODE"), QStringLiteral("Generated Code"), m_codePanels->GeneratedCodePanel()));
    m_layerSelector = new LayerSelector(*Designer());
    m_frame->AddPanel(QStringLiteral("LAYERS"), QStringLiteral("Layers"), m_layerSelector, 250);
    m_frame->AddPanel(QStringLiteral("WELCOME"), QStringLiteral("Welcome"), m_welcome->Page(), 250);

    // This must come after the last AddPanel so that every panel, the welcome page included, gets
    // a view action before the menu and the arrangement are built.
    m_frame->CreatePanelActions();
    m_windowActions->CreateViewMenu(m_frame->PanelActions());
    m_frame->ApplyDefaultArrangement();
}

} // namespace pw
