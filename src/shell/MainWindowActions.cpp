/*
 * Holds the edit commands and the custom-object library of the main window. Undo and Redo go to
 * the design surface through WITH_DESIGNER and then refresh every action's enabled state, since
 * what can be undone has changed. SelectAll and the bitmap snapshot go to the surface alone.
 * CreateLibrary loads the library for the project's display context, hands it to the palette and
 * gives the palette's tree a pop-up menu with the import and delete actions. Those two commands
 * act on the palette and refresh the actions afterwards.
 */
#include "shell/MainWindowInternal.h"

#include "shell/NamedAction.h"
#include "shell/StatusAndZoom.h"
#include "shell/UpdateCheck.h"
#include "shell/WelcomeCommands.h"

#include <QToolButton>
#include <QTreeWidget>

namespace pw {

using namespace mainwindow;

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
        // The dialog lives on this stack frame, so it is destroyed when the block ends, after the
        // surface has used it to ask for the file.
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
    // Refreshing the actions as the menu opens lets import and delete show whether they apply to
    // the item just right-clicked.
    connect(m_palettePopup, &QMenu::aboutToShow, m_windowActions, &WindowActions::UpdateActions);
    m_library.Load(m_project->displayContext().get());
    if (ObjectPalette* palette = Designer() ? Designer()->palette() : nullptr) {
        palette->SetLibrary(&m_library);
        QTreeWidget* tree = palette->tree();
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](QPoint pos) {
            // The button under the mouse is the one the commands act on.
            if (QTreeWidgetItem* item = tree->itemAt(pos); item && item->parent()) {
                // Only an item with a parent becomes current; a click on a top-level item or on
                // empty space leaves the selection as it was.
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
