/*
 * Runs the main window's project commands: the resource collection, export and import dialogs, the
 * custom-object library behind the palette's popup, undo, redo and other current-screen commands,
 * and the warning about objects that fall outside the display. The constructor creates the
 * library, the progress window and the long-lived dialogs once, all parented to the window. The
 * export dialog and the resource collection both report through ReportProgress into the one
 * ProgressWindow. m_updateActions runs after library changes and before the palette popup shows.
 */
#include "shell/ProjectCommands.h"

#include "shell/MainWindowInternal.h"

#include "designer/FontSelector.h"
#include "model/objects/DrawnExtent.h"
#include "model/ProjectEdit.h"
#include "dialogs/ExportProjectDialog.h"
#include "dialogs/ImportProjectDialog.h"
#include "dialogs/ResourceCollectionDialog.h"
#include "shell/HelpMenu.h"
#include "shell/SettingsCommands.h"

#include <QMenu>
#include <QTreeWidget>

namespace pw {

using namespace mainwindow;

QString ExamplesFolder()
{
    // The value is read from the listed registry roots. A missing or empty value gives an empty
    // string, which the welcome page treats as no examples installed.
    const auto folder = RegReadValue({RegRoot::LocalMachine, RegRoot::CurrentUser},
                                     QStringLiteral("Software\\Tessellon\\Panelwright"), QStringLiteral("Projects"));
    if (!folder || folder->isEmpty())
        return {};
    const QString path = NormalizeStoredPath(*folder);
    // A relative folder lies in the program data.
    return QDir::isAbsolutePath(path) ? path : QDir(ProgramDataDir()).absoluteFilePath(path);
}

ProjectCommands::ProjectCommands(QWidget& window, ProjectFileDialogs& fileDialogs, Project& project,
                                 ProgramSettings& settings, HelpMenu& help, SettingsCommands& placements,
                                 DesignerPanel& designer, const QList<QAction*>& paletteActions,
                                 std::function<void()> updateActions)
    : QObject(&window), m_window(window), m_fileDialogs(fileDialogs), m_project(project), m_settings(settings),
      m_help(help), m_placements(placements), m_designer(designer), m_updateActions(std::move(updateActions))
{
    CreateLibrary(paletteActions);
    m_progress = new ProgressWindow(&m_window);
    CreateResourceCollectionDialog();
    m_exportProject = new ExportProjectDialog(m_project, &m_window);
    m_exportProject->form().OnProgress = [this](const QString& text, int percent) {
        // Empty text is passed on as it is and not prefixed. Otherwise "Exporting " is added, and
        // the window is centred over the export dialog.
        ReportProgress(text.isEmpty() ? text : QStringLiteral("Exporting ") + text, percent, m_exportProject);
    };
}

void ProjectCommands::ReportProgress(const QString& text, int percent, QWidget* form)
{
    // With no form given, the window centres over the main window.
    m_progress->Report(text, percent, form ? form : &m_window);
}

// ----- resource collection and export ----------------------------------------------------------------

// One window for every project; the collection reports its progress here and tells the project
// when OK changed it. Its "Add Font" shows a font selector of its own, made with it, owned by the
// main window, whose OK reads "Add".
void ProjectCommands::CreateResourceCollectionDialog()
{
    ResourceCollection& collection = m_project.ownResourceCollection();
    m_resourceCollection = new ResourceCollectionDialog(collection, &m_window);
    // Left marks the collection as no longer shown; ShowResourceCollection marks it shown before
    // running.
    m_resourceCollection->Left = [this] { m_project.SetResourceCollectionShown(false); };
    // One selector is made here and reused for every Add Font.
    auto* fontSelector = new FontSelectorDialog(&m_window);
    fontSelector->Ok_btn->setText(QStringLiteral("Add"));
    m_resourceCollection->ChooseFont = [fontSelector] { return RunFontSelector(*fontSelector); };
    collection.OnProgress = [this](const QString& text, int percent) {
        ReportProgress(text, percent, m_resourceCollection);
    };
    m_resourceCollection->ShowHelpTopic = [this](const QString& keyword) { m_help.ShowHelpTopic(keyword); };
    // After a change, the external-resources flag follows whether the collection has any
    // resources, and the change is committed as a project edit.
    collection.OnChanged = [this] {
        m_project.SetExternalResources(m_project.resourceCollection().HasResources());
        ProjectEdit(m_project).Commit();
    };
}

void ProjectCommands::ShowResourceCollection()
{
    // The picture filter is set again on every showing.
    m_resourceCollection->PictureFilter = QStringLiteral("Monochrome bitmap files (*.bmp)|*.bmp");
    m_project.SetResourceCollectionShown(true);
    m_resourceCollection->exec();
}

void ProjectCommands::ShowExportProject()
{
    m_exportProject->exec();
}

void ProjectCommands::ShowImportProject()
{
    ImportProjectDialog dialog(m_project, &m_window);
    // The import dialog shares its place with the export dialog.
    m_placements.RestoreDialogPlacement(dialog, QStringLiteral("frmExportProject"));
    dialog.exec();
    // The placement is kept after closing, under the export dialog's name.
    m_placements.KeepDialogPlacement(dialog, QStringLiteral("frmExportProject"));
}

// ----- custom objects ---------------------------------------------------------------------------------

void ProjectCommands::CreateLibrary(const QList<QAction*>& paletteActions)
{
    m_palettePopup = new QMenu(&m_window);
    m_palettePopup->setObjectName(QStringLiteral("PalettePopupMenu"));
    m_palettePopup->addActions(paletteActions);
    // The actions are refreshed before the popup appears.
    connect(m_palettePopup, &QMenu::aboutToShow, this, [this] { m_updateActions(); });
    // The library is loaded with the project's display context.
    m_library.Load(m_project.displayContext().get());
    // Without a palette, the tree gets no popup and the library is not attached.
    if (ObjectPalette* palette = m_designer.palette()) {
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

void ProjectCommands::ImportCustomObject()
{
    m_library.ImportCustomObject(m_fileDialogs, m_designer.palette());
    // Actions are refreshed after each import or delete.
    m_updateActions();
}

void ProjectCommands::DeleteCustomObject()
{
    m_library.DeleteCustomObject(m_designer.palette());
    m_updateActions();
}

// ----- the current screen ------------------------------------------------------------------------------

void ProjectCommands::Undo()
{
    m_designer.UndoCurrentScreen();
}

void ProjectCommands::Redo()
{
    m_designer.RedoCurrentScreen();
}

void ProjectCommands::SelectAll()
{
    m_designer.Commands.SelectAll();
}

void ProjectCommands::SaveScreenToBitmap()
{
    QtSnapshotFileDialog dialog(&m_window);
    m_designer.SaveScreenToBitmap(dialog);
}

QStringList ProjectCommands::ObjectsOutsideDisplay() const
{
    // Checks every screen against the target's DisplaySize.
    return pw::ObjectsOutsideDisplay(m_project.Screens(), m_project.target().DisplaySize);
}

void ProjectCommands::WarnObjectsOutsideDisplay()
{
    // Objects are not moved for the user: one warning names those that no longer fit.
    const QStringList outside = ObjectsOutsideDisplay();
    if (outside.isEmpty())
        return;
    // This separator goes between the heading, each name and the closing advice.
    const QString lineBreak = QStringLiteral("\n\r");
    dmDialogs().MessageBox(QStringLiteral("The display is now ") + m_project.target().DisplaySize +
                               QStringLiteral(" pixels. These objects lie partly or wholly outside it:") + lineBreak +
                               outside.join(lineBreak) + lineBreak +
                               QStringLiteral("Move or resize them to bring them back onto the display."),
                           MsgIcon::Warning, MsgButtons::Ok);
}

} // namespace pw
