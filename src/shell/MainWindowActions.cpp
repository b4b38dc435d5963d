#include "shell/MainWindowInternal.h"

#include "shell/NamedAction.h"
#include "shell/StatusAndZoom.h"
#include "shell/UpdateCheck.h"
#include "shell/WelcomeCommands.h"

#include <QToolButton>
#include <QTreeWidget>

namespace pw {

using namespace mainwindow;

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
    connect(locate, &QToolButton::clicked, m_windowActions->Action(QStringLiteral("LocateResourceBtn")),
            &QAction::trigger);
    connect(m_windowActions->Action(QStringLiteral("LocateResourceBtn")), &QAction::changed, locate, [this, locate] {
        locate->setEnabled(m_windowActions->Action(QStringLiteral("LocateResourceBtn"))->isEnabled());
    });
    row->addWidget(locate);
    auto* hide = new QToolButton(m_resourcePanel);
    hide->setText(QStringLiteral("X"));
    connect(hide, &QToolButton::clicked, this, [this] {
        m_resourcePanel->hide();
        m_windowActions->Action(QStringLiteral("actViewResourcePanel"))->setChecked(false);
    });
    row->addWidget(hide);
    statusBar()->addPermanentWidget(m_resourcePanel);
    m_resourcePanel->hide();
    // "View Resource Panel" shows the bar while the project keeps its resources outside.
    connect(m_windowActions->Action(QStringLiteral("actViewResourcePanel")), &QAction::triggered, this,
            [this](bool on) { m_resourcePanel->setVisible(on && m_project->ExternalResources); });
}

void MainWindow::Undo()
{
    WITH_DESIGNER(UndoCurrentScreen());
    m_windowActions->UpdateActions();
}

void MainWindow::Redo()
{
    WITH_DESIGNER(RedoCurrentScreen());
    m_windowActions->UpdateActions();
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
    m_palettePopup->addAction(m_windowActions->Action(QStringLiteral("actImportObject")));
    m_palettePopup->addAction(m_windowActions->Action(QStringLiteral("actDeleteObject")));
    connect(m_palettePopup, &QMenu::aboutToShow, m_windowActions, &WindowActions::UpdateActions);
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
    m_windowActions->UpdateActions();
}

void MainWindow::DeleteCustomObject()
{
    m_library.DeleteCustomObject(Palette());
    m_windowActions->UpdateActions();
}

} // namespace pw
