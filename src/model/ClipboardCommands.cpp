#include "model/ClipboardCommands.h"

#include <algorithm>

#include "diagram/DiagramText.h"
#include "model/objects/DrawnExtent.h"
#include "model/Project.h"
#include "model/ProjectEdit.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"

#include <QSet>

namespace pw {

namespace {

// The control and, for a group, every control inside it.
void CollectWithMembers(DiagramControl* control, std::vector<DiagramControl*>& out)
{
    out.push_back(control);
    if (control->IsGroup())
        for (DiagramControl* member : static_cast<GroupBlock*>(control)->Members())
            CollectWithMembers(member, out);
}

QString InQuotes(const QString& text)
{
    return u'"' + text + u'"';
}

bool OnLockedLayer(const DiagramControl* control)
{
    const DiagramLayer* layer = control->diagram() ? control->diagram()->LayerAt(control->Layer) : nullptr;
    return layer && !layer->Editable;
}

} // namespace

ClipboardCommands::ClipboardCommands(Project& project) : m_project(project) {}

void ClipboardCommands::SetClipboard(DiagramClipboard* clipboard)
{
    m_clipboard = clipboard ? clipboard : &m_ownClipboard;
}

const DiagramLayer* ClipboardCommands::CurrentLayer() const
{
    const TMyScreen& screen = *m_project.CurrentScreen();
    return screen.Diagram->LayerAt(screen.CurrentLayer);
}

bool ClipboardCommands::CurrentLayerVisible() const
{
    const DiagramLayer* layer = CurrentLayer();
    return !layer || layer->Visible;
}

bool ClipboardCommands::CurrentLayerEditable() const
{
    const DiagramLayer* layer = CurrentLayer();
    return !layer || layer->Editable;
}

void ClipboardCommands::PlaceOnCurrentLayer(DiagramControl* control) const
{
    const DiagramLayer* layer = CurrentLayer();
    if (!layer)
        return;
    control->Layer = m_project.CurrentScreen()->CurrentLayer;
    control->LayerName = layer->LayerName;
}

// Frees the controls; a group goes with every control inside it, except, when keepLocked is set,
// those on locked layers (they leave the group and stay).
void ClipboardCommands::DeleteControls(const std::vector<DiagramControl*>& controls, bool keepLocked)
{
    std::vector<DiagramControl*> all;
    for (DiagramControl* control : controls)
        CollectWithMembers(control, all);
    TatDiagram& d = *m_project.CurrentScreen()->Diagram;
    QSet<DiagramControl*> done;
    std::vector<DiagramControl*> doomed;
    for (DiagramControl* control : all) {
        if (done.contains(control) || d.IndexOf(control) < 0)
            continue;
        done.insert(control);
        if (keepLocked && OnLockedLayer(control))
            continue;
        doomed.push_back(control);
    }
    // The selection loses them in one change before they go.
    const TatDiagram::SelectionBatch oneChange(d);
    d.UnselectControls(doomed);
    for (DiagramControl* control : doomed)
        d.RemoveControl(control);
}

bool ClipboardCommands::CanCopySelection() const
{
    return m_project.CurrentScreen() && m_project.CurrentScreen()->Diagram->SelectedCount() > 0;
}

bool ClipboardCommands::CanPasteClipboard() const
{
    return m_project.CurrentScreen() && !m_clipboard->DiagramText().isEmpty();
}

bool ClipboardCommands::CanDeleteSelection() const
{
    return m_project.CurrentScreen() && m_project.CurrentScreen()->Diagram->SelectedCount() > 0;
}

void ClipboardCommands::CopySelection()
{
    if (!CanCopySelection() || !CurrentLayerVisible())
        return;
    m_clipboard->SetDiagramText(CopySelectionText(*m_project.CurrentScreen()->Diagram));
}

void ClipboardCommands::CutSelection()
{
    if (!CanCopySelection() || !CurrentLayerVisible())
        return;
    TatDiagram& d = *m_project.CurrentScreen()->Diagram;
    m_clipboard->SetDiagramText(CopySelectionText(d));
    DeleteControls(d.Selection(), false);
    ProjectEdit(m_project, &d).Commit(QStringLiteral("Cut"));
    m_project.NotifySelectionCleared();
}

void ClipboardCommands::PasteClipboard()
{
    // Nothing is pasted onto a locked layer, from the menu as from the keys; the status bar says why.
    if (!m_project.CurrentScreen())
        return;
    if (!CurrentLayerEditable()) {
        const DiagramLayer* layer = CurrentLayer();
        m_project.SetStatus(QStringLiteral("Nothing pasted: layer ") + layer->LayerName +
                            QStringLiteral(" is locked. Unlock it first, then paste."));
        return;
    }
    if (!CurrentLayerVisible()) {
        dmDialogs().MessageBox(
            QStringLiteral("You can not paste object to layer if it is not visible. Make a layer visible "
                           "first then paste an object."),
            MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    const QString text = m_clipboard->DiagramText();
    if (text.isEmpty())
        return;
    TatDiagram& d = *m_project.CurrentScreen()->Diagram;
    const std::shared_ptr<const DisplayContext> context = m_project.displayContext();
    std::vector<DiagramControl*> pasted;
    try {
        // Names stay unique in the project, as every other way of adding an object keeps them;
        // they are settled before the objects join the screen, so that the surface, the
        // components combo and the status bar never show a name the file will not hold.
        pasted = PasteControlsText(d, text, context.get(), [this](const std::vector<DiagramControl*>& read) {
            m_project.MakePastedNamesUnique(read);
        });
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return;
    }
    if (pasted.empty())
        return;
    // What the target draws of each pasted object (a group with its members) stays on the display.
    const QRectF display = DisplayArea(context->DisplayWidth, context->DisplayHeight, d.Grid.SizeX, d.Grid.SizeY);
    for (DiagramControl* c : pasted)
        if (!c->group())
            KeepInsideDisplay(*c, display, d.Grid.SizeX, d.Grid.SizeY);
    if (d.ControlCount() > 0 && d.Control(d.ControlCount() - 1)->IsGroup())
        PlaceOnCurrentLayer(d.Control(d.ControlCount() - 1));
    ProjectEdit(m_project, &d).Commit(QStringLiteral("Paste"));
}

void ClipboardCommands::DeleteSelection()
{
    if (!CanDeleteSelection())
        return;
    TatDiagram& d = *m_project.CurrentScreen()->Diagram;
    const std::vector<DiagramControl*> selection = d.Selection();
    const auto withoutLayer = [&](const DiagramControl* c) { return d.LayerAt(c->Layer) == nullptr; };

    if (selection.size() == 1) {
        DiagramControl* object = selection.front();
        if (withoutLayer(object))
            PlaceOnCurrentLayer(object);
        if (OnLockedLayer(object))
            return;
        const int answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("Delete ") + object->Name + QStringLiteral(" ?"),
            QStringLiteral("Are you sure you want to delete ") + object->Name + QStringLiteral(" ?"),
            QStringLiteral("If you choose ") + InQuotes(QStringLiteral("Yes")) +
                QStringLiteral(" selected object will be deleted"));
        if (answer == mrYes) {
            DeleteControls({object}, true);
            ProjectEdit(m_project, &d).Commit(QStringLiteral("Delete"));
            m_project.NotifySelectionCleared();
        } else if (answer != mrNo) {
            ProjectEdit(m_project).Commit();
        }
        return;
    }

    // What the question lists is exactly what goes: members come with their group, objects on
    // locked layers stay.
    std::vector<DiagramControl*> listed;
    QString list = QStringLiteral(" ");
    for (DiagramControl* object : selection) {
        if (object->group())
            continue;
        if (withoutLayer(object))
            PlaceOnCurrentLayer(object);
        if (OnLockedLayer(object))
            continue;
        listed.push_back(object);
        list += InQuotes(object->Name) + QStringLiteral(", ");
    }
    if (listed.empty())
        return;
    list.remove(list.size() - 2, 1); // the comma after the last name
    const int answer =
        dmDialogs().ShowConfirmDialog(QStringLiteral("Delete ") + list + u'?',
                                      QStringLiteral("Are you sure you want to delete") + list + QStringLiteral(" ?"),
                                      QStringLiteral("If you choose ") + InQuotes(QStringLiteral("Yes")) +
                                          QStringLiteral(" all of the selected objects will be deleted."));
    if (answer == mrYes) {
        DeleteControls(listed, true);
        ProjectEdit(m_project, &d).Commit(QStringLiteral("Delete"));
        m_project.NotifySelectionCleared();
    } else if (answer == mrNo) {
        ProjectEdit(m_project).Commit();
    }
}

} // namespace pw
