// Copy, Cut, Paste and Delete Selected on the current screen.
#include "model/Project.h"

#include <algorithm>

#include "diagram/DiagramText.h"
#include "model/objects/DrawnExtent.h"
#include "model/NameHelpers.h"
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

} // namespace

bool Project::CurrentLayerVisible() const
{
    const DiagramLayer* layer = m_currentScreen->Diagram->LayerAt(m_currentScreen->CurrentLayer);
    return !layer || layer->Visible;
}

bool Project::CurrentLayerEditable() const
{
    const DiagramLayer* layer = m_currentScreen->Diagram->LayerAt(m_currentScreen->CurrentLayer);
    return !layer || layer->Editable;
}

void Project::PlaceOnCurrentLayer(DiagramControl* control) const
{
    const DiagramLayer* layer = m_currentScreen->Diagram->LayerAt(m_currentScreen->CurrentLayer);
    if (!layer)
        return;
    control->Layer = m_currentScreen->CurrentLayer;
    control->LayerName = layer->LayerName;
}

bool Project::OnLockedLayer(const DiagramControl* control) const
{
    const DiagramLayer* layer = control->diagram() ? control->diagram()->LayerAt(control->Layer) : nullptr;
    return layer && !layer->Editable;
}

// Frees the controls; a group goes with every control inside it, except, when keepLocked is set,
// those on locked layers (they leave the group and stay).
void Project::DeleteControls(const std::vector<DiagramControl*>& controls, bool keepLocked)
{
    std::vector<DiagramControl*> all;
    for (DiagramControl* control : controls)
        CollectWithMembers(control, all);
    TatDiagram& d = *m_currentScreen->Diagram;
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

void Project::MakePastedNamesUnique(const std::vector<DiagramControl*>& pasted)
{
    // New controls already in a screen of the project (a paste) are counted there; their names
    // count only once settled, one by one in their order, as if they came in after every name of
    // the project. Controls about to be placed are not counted yet.
    m_names.Refresh(m_screens);
    std::vector<Diagram*> holders;
    for (const DiagramControl* c : pasted)
        if (Diagram* d = c->diagram(); d && std::find(holders.begin(), holders.end(), d) == holders.end())
            holders.push_back(d);
    std::erase_if(holders, [this](const Diagram* d) {
        return std::none_of(m_screens.begin(), m_screens.end(), [d](const auto& s) { return s->Diagram.get() == d; });
    });
    const auto counted = [&holders](const DiagramControl* c) {
        return std::find(holders.begin(), holders.end(), c->diagram()) != holders.end();
    };
    QStringList copied;
    for (const DiagramControl* c : pasted)
        if (counted(c)) {
            copied.append(c->Name.toLower());
            m_names.Remove(copied.last());
        }
    QStringList settled;
    for (DiagramControl* c : pasted) {
        if (!IsDeclarableName(c->Name, kMaxObjectNameLength) || m_names.Contains(c->Name))
            c->Name = m_names.FreeName(c->IsGroup() ? QStringLiteral("GroupObj") : c->ClassName());
        settled.append(c->Name.toLower());
        m_names.Add(settled.last());
    }
    // The counts go back to what the index last read of the screens, which are then read again.
    for (const QString& name : std::as_const(settled))
        m_names.Remove(name);
    for (const QString& name : std::as_const(copied))
        m_names.Add(name);
    for (Diagram* d : holders)
        d->NamesChanged();
}

bool Project::CanCopySelection() const
{
    return m_currentScreen && m_currentScreen->Diagram->SelectedCount() > 0;
}

bool Project::CanPasteClipboard() const
{
    return m_currentScreen && !m_clipboard->DiagramText().isEmpty();
}

bool Project::CanDeleteSelection() const
{
    return m_currentScreen && m_currentScreen->Diagram->SelectedCount() > 0;
}

void Project::CopySelection()
{
    if (!CanCopySelection() || !CurrentLayerVisible())
        return;
    m_clipboard->SetDiagramText(CopySelectionText(*m_currentScreen->Diagram));
}

void Project::CutSelection()
{
    if (!CanCopySelection() || !CurrentLayerVisible())
        return;
    TatDiagram& d = *m_currentScreen->Diagram;
    m_clipboard->SetDiagramText(CopySelectionText(d));
    DeleteControls(d.Selection(), false);
    d.PushUndoStack(QStringLiteral("Cut"));
    emit selectionCleared();
    setModified(true);
}

void Project::PasteClipboard()
{
    // Nothing is pasted onto a locked layer, from the menu as from the keys; the status bar says why.
    if (!m_currentScreen)
        return;
    if (!CurrentLayerEditable()) {
        const DiagramLayer* layer = m_currentScreen->Diagram->LayerAt(m_currentScreen->CurrentLayer);
        emit statusChanged(QStringLiteral("Nothing pasted: layer ") + layer->LayerName +
                               QStringLiteral(" is locked. Unlock it first, then paste."),
                           m_currentScreen->Name, m_projectFileName);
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
    TatDiagram& d = *m_currentScreen->Diagram;
    std::vector<DiagramControl*> pasted;
    try {
        // Names stay unique in the project, as every other way of adding an object keeps them;
        // they are settled before the objects join the screen, so that the surface, the
        // components combo and the status bar never show a name the file will not hold.
        pasted = PasteControlsText(d, text, m_context.get(),
                                   [this](const std::vector<DiagramControl*>& read) { MakePastedNamesUnique(read); });
    } catch (const FileError& e) {
        ReportError(e.message());
        return;
    }
    if (pasted.empty())
        return;
    // What the target draws of each pasted object (a group with its members) stays on the display.
    const QRectF display = DisplayArea(m_context->DisplayWidth, m_context->DisplayHeight, d.Grid.SizeX, d.Grid.SizeY);
    for (DiagramControl* c : pasted)
        if (!c->group())
            KeepInsideDisplay(*c, display, d.Grid.SizeX, d.Grid.SizeY);
    if (d.ControlCount() > 0 && d.Control(d.ControlCount() - 1)->IsGroup())
        PlaceOnCurrentLayer(d.Control(d.ControlCount() - 1));
    d.PushUndoStack(QStringLiteral("Paste"));
    setModified(true);
}

void Project::DeleteSelection()
{
    if (!CanDeleteSelection())
        return;
    TatDiagram& d = *m_currentScreen->Diagram;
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
            d.PushUndoStack(QStringLiteral("Delete"));
            emit selectionCleared();
            setModified(true);
        } else if (answer != mrNo) {
            setModified(true);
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
        d.PushUndoStack(QStringLiteral("Delete"));
        emit selectionCleared();
        setModified(true);
    } else if (answer == mrNo) {
        setModified(true);
    }
}

} // namespace pw
