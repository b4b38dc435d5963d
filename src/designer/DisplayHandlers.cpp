// The display panel's answers to the events of the current screen's diagram and its view:
// painting around the display, hints, moves and resizes, keys and wheel, selection, removal,
// and every object added (by a click after a palette click, a palette drop, or a paste).
#include "designer/DesignerPanel.h"

#include "designer/ObjectPalette.h"
#include "model/files/Bitmaps.h"
#include "model/objects/CustomObjects.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/DrawnExtent.h"
#include "model/commands/LayerManager.h"
#include "model/ProjectEdit.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace pw {

namespace {

// The captions of the twelve kinds on the palette and the classes they create.
QString KindClassOfCaption(const QString& caption)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"Label", "TDgrLabel"},
        {"Button", "TDgrButton"},
        {"Rounded Button", "TDgrButtonRound"},
        {"Circle Button", "TDgrCircleButton"},
        {"Image", "TDgrImage"},
        {"CheckBox", "TDgrCheckBox"},
        {"Radio Button", "TDgrRadioButton"},
        {"ProgressBar", "TDgrProgressBar"},
        {"Box", "TDgrBox"},
        {"Rounded Box", "TDgrBoxRound"},
        {"Circle", "TDgrCircle"},
        {"Line", "TDgrLine"},
    };
    for (const auto& [c, cls] : kinds)
        if (caption == QLatin1String(c))
            return QString::fromLatin1(cls);
    return {};
}

// The selected controls that are not shown by a selected group around them.
std::vector<const DiagramControl*> SelectedOutsideGroups(const Diagram& d)
{
    std::vector<const DiagramControl*> outside;
    for (const DiagramControl* c : d.Selection()) {
        bool inSelectedGroup = false;
        for (const GroupBlock* g = c->group(); g; g = g->group())
            inSelectedGroup = inSelectedGroup || d.IsSelected(g);
        if (!inSelectedGroup)
            outside.push_back(c);
    }
    return outside;
}

bool HasOnlyModifiers(Qt::KeyboardModifiers m, Qt::KeyboardModifiers wanted)
{
    const Qt::KeyboardModifiers relevant = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (m & relevant) == wanted;
}

} // namespace

// ----- status, layers, components ---------------------------------------------------------------------------

void DesignerPanel::UpdateStatus(const QString& selection)
{
    m_project.SetStatus(selection);
}

void DesignerPanel::RefreshStatus()
{
    const TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return;
    const Diagram& d = *s->Diagram;
    const std::vector<const DiagramControl*> shown = SelectedOutsideGroups(d);
    if (shown.size() > 1)
        UpdateStatus(QString::number(d.SelectedCount()) + QStringLiteral(" objects selected"));
    else if (shown.size() == 1)
        UpdateStatus(shown.front()->Name);
    else
        UpdateStatus(QStringLiteral("No object selected"));
}

bool DesignerPanel::CurrentLayerEditable() const
{
    const TMyScreen* s = m_project.CurrentScreen();
    if (!s || s->Diagram->Layers.empty())
        return false;
    const DiagramLayer* layer = s->Diagram->LayerAt(s->CurrentLayer);
    return layer && layer->Editable;
}

int DesignerPanel::EnsureCurrentLayer()
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return -1;
    TatDiagram& d = *s->Diagram;
    if (d.Layers.empty()) {
        d.AddLayer(QStringLiteral("Layer") + QString::number(d.Layers.size()));
        s->CurrentLayer = int(d.Layers.size()) - 1;
    }
    if (!d.LayerAt(s->CurrentLayer))
        s->CurrentLayer = 0;
    return s->CurrentLayer;
}

// ----- the size rules ------------------------------------------------------------------------------------------

bool DesignerPanel::ApplyMinimumSizes(DiagramControl& control)
{
    // The progress bar's caption follows its position before it is measured.
    if (control.ClassName() == QLatin1String("TDgrProgressBar"))
        static_cast<TDgrProgressBar&>(control).UpdateCaption();
    bool changed = ApplyMinimumSizeWithin(control, m_project.displayContext()->measurer(), DisplayArea());
    if (control.IsGroup())
        for (DiagramControl* member : static_cast<GroupBlock&>(control).Members())
            changed = ApplyMinimumSizes(*member) || changed;
    return changed;
}

QRectF DesignerPanel::DisplayArea() const
{
    const DisplayContext& ctx = *m_project.displayContext();
    const TMyScreen* s = m_project.CurrentScreen();
    return pw::DisplayArea(ctx.DisplayWidth, ctx.DisplayHeight, s ? s->Diagram->Grid.SizeX : 1.0,
                           s ? s->Diagram->Grid.SizeY : 1.0);
}

bool DesignerPanel::KeepInsideDisplay(DiagramControl& control)
{
    const Diagram* d = control.diagram();
    return d && pw::KeepInsideDisplay(control, DisplayArea(), d->Grid.SizeX, d->Grid.SizeY);
}

void DesignerPanel::RefreshPositionRows(DiagramControl& control)
{
    ShowRows(control, PositionRows);
}

void DesignerPanel::RefreshSizeRows(DiagramControl& control)
{
    ShowRows(control, SizeRows);
}

void DesignerPanel::ShowRows(const DiagramControl& control,
                             std::vector<InspectorRowText> (*rowsOf)(const DiagramControl&, double, double))
{
    // An inspector without an object's rows passes the texts by.
    const Diagram* d = control.diagram();
    for (const InspectorRowText& row : rowsOf(control, d ? d->Grid.SizeX : 1, d ? d->Grid.SizeY : 1))
        emit inspectorRowTextChanged(row.Id, row.Text);
}

void DesignerPanel::SnapSizeToGrid(DiagramControl& control)
{
    // The size is rounded whether or not an inspector shows it.
    const std::vector<InspectorRowText> rows = pw::SnapSizeToGrid(control);
    for (const InspectorRowText& row : rows)
        emit inspectorRowTextChanged(row.Id, row.Text);
}

void DesignerPanel::CentreIfOutside(DiagramControl& control)
{
    const DisplayContext& ctx = *m_project.displayContext();
    pw::CentreIfOutside(control, ctx.DisplayWidth, ctx.DisplayHeight);
}

// ----- painting and hints ----------------------------------------------------------------------------------------

void DesignerPanel::SurfacePainted(QPainter& p)
{
    const Diagram* d = m_view->diagram();
    if (!d)
        return;
    // The page is the display: grey beyond its right and bottom edges, a frame around it.
    const QPointF corner = m_view->ToWindow(QPointF(d->Page.PaperWidth, d->Page.PaperHeight));
    const QPointF origin = m_view->ToWindow(QPointF(0, 0));
    const int x = qRound(corner.x());
    const int y = qRound(corner.y());
    const QSize port = m_view->viewport()->size();
    const QColor grey(0xA0, 0xA0, 0xA4); // $A4A0A0
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawRect(QRect(QPoint(x, 0), QPoint(port.width(), port.height())));
    p.drawRect(QRect(QPoint(0, y), QPoint(port.width(), port.height())));
    if (origin.x() > 0)
        p.drawRect(QRect(QPoint(0, 0), QPoint(qRound(origin.x()) - 1, port.height())));
    if (origin.y() > 0)
        p.drawRect(QRect(QPoint(0, 0), QPoint(port.width(), qRound(origin.y()) - 1)));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(qRound(origin.x()) - 1, qRound(origin.y()) - 1), QPointF(x + 1, y + 1)));
    p.restore();
}

void DesignerPanel::ControlMouseMove(DiagramControl* control)
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!control || !s || !m_project.settings().ShowObjectHints)
        return;
    TatDiagram& d = *s->Diagram;
    if (d.IsSelected(control)) {
        d.ShowHint = false;
        return;
    }
    d.ShowHint = true;
    if (GroupBlock* group = control->group()) {
        group->Hint = GroupHintText(*group);
        return;
    }
    if (control->IsBlock() || control->IsLine())
        control->Hint = ObjectHintText(*control);
}

// ----- mouse on objects, moves and resizes ------------------------------------------------------------------------

void DesignerPanel::ControlMouseDown(DiagramControl*)
{
    m_objectMouseDown = true;
}

void DesignerPanel::ControlMouseUp(DiagramControl*)
{
    m_objectMouseDown = false;
}

void DesignerPanel::ControlClicked(DiagramControl* control)
{
    if (TMyScreen* s = m_project.CurrentScreen(); s && control)
        s->CurrentLayer = control->Layer;
}

void DesignerPanel::ControlResizing(DiagramControl* control)
{
    m_objectMouseDown = false;
    // The kinds' minimum sizes hold at every step of the drag; a group's frame is its members'
    // bounds, so it grows with them.
    if (control)
        ApplyMinimumSizes(*control);
}

void DesignerPanel::ControlsResized()
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return;
    if (s->Diagram->SelectedCount() == 1) {
        DiagramControl& c = *s->Diagram->Selection().front();
        RefreshPositionRows(c);
        SnapSizeToGrid(c);
        ApplyMinimumSizes(c);
        // Snapping and the size rules may have carried an edge past the display.
        if (KeepInsideDisplay(c))
            RefreshPositionRows(c);
    }
    ProjectEdit(m_project).Commit();
    m_view->Refresh();
}

void DesignerPanel::ControlsMoved()
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return;
    if (s->Diagram->SelectedCount() == 1)
        RefreshPositionRows(*s->Diagram->Selection().front());
    ProjectEdit(m_project).Commit();
}

void DesignerPanel::ControlDoubleClicked(DiagramControl* control)
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s || !control || !control->group())
        return;
    TatDiagram& d = *s->Diagram;
    GroupBlock* group = control->group();
    const TatDiagram::SelectionBatch oneChange(d);
    if (d.IsSelected(group)) {
        d.Unselect(group);
        d.Select(control);
    } else if (d.IsSelected(control)) {
        d.Unselect(control);
    } else {
        d.Select(control);
    }
}

// ----- keys, mouse buttons, wheel -----------------------------------------------------------------------------------

void DesignerPanel::SurfaceKeyDown(QKeyEvent* event)
{
    TMyScreen* s = m_project.CurrentScreen();
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool keypad = mods & Qt::KeypadModifier;

    // A modifier alone changes nothing shown (it acts only with another key or the mouse), so it
    // leaves the surface unpainted.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr)
        return;

    // The plus and minus keys of the main keyboard zoom, whatever else is held.
    if (!keypad && (key == Qt::Key_Equal || key == Qt::Key_Plus)) {
        Commands.ZoomIn();
        return;
    }
    if (!keypad && (key == Qt::Key_Minus || key == Qt::Key_Underscore)) {
        Commands.ZoomOut();
        return;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if ((mods & Qt::ControlModifier) && arrow && s && s->Diagram->SelectedCount() > 0) {
        emit objectInspected(*s->Diagram->Selection().front());
        ProjectEdit(m_project).Commit();
    }
    if (key == Qt::Key_F12)
        emit userCodeRequested();

    // The editing keys act only on an editable current layer; a paste there is refused with a
    // word in the status bar.
    if (!CurrentLayerEditable()) {
        const DiagramLayer* layer = s ? s->Diagram->LayerAt(s->CurrentLayer) : nullptr;
        if (layer && key == Qt::Key_V && HasOnlyModifiers(mods, Qt::ControlModifier))
            Commands.Paste();
        return;
    }
    if (key == Qt::Key_Delete) {
        Commands.DeleteSelected();
        return;
    }
    if (HasOnlyModifiers(mods, Qt::ControlModifier)) {
        switch (key) {
        case Qt::Key_C: Commands.Copy(); break;
        case Qt::Key_V: Commands.Paste(); break;
        case Qt::Key_X: Commands.Cut(); break;
        case Qt::Key_Z: Commands.Undo(); break;
        case Qt::Key_Y: Commands.Redo(); break; // as the menu says; Shift+Ctrl+Z too
        case Qt::Key_A: Commands.SelectAll(); break;
        default: break;
        }
    } else if (HasOnlyModifiers(mods, Qt::ShiftModifier | Qt::ControlModifier)) {
        if (key == Qt::Key_Z)
            Commands.Redo();
    } else if (key == Qt::Key_Escape && s) {
        s->Diagram->UnselectAll();
    }
    m_view->Refresh();
}

void DesignerPanel::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        emit userCodeRequested();
    } else if (event->key() == Qt::Key_Escape) {
        m_view->CancelInserting();
        if (m_palette)
            m_palette->EndDrag();
        m_view->SetDiagramCursor(Qt::ArrowCursor);
    }
}

void DesignerPanel::SurfaceMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit popupMenuRequested(event->globalPosition().toPoint());
}

bool DesignerPanel::SurfaceMouseWheel(bool up)
{
    if (up)
        Commands.ZoomIn();
    else
        Commands.ZoomOut();
    return true;
}

// ----- selection ---------------------------------------------------------------------------------------------------

void DesignerPanel::ControlSelected(DiagramControl* control)
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s || !control)
        return;
    ShowSelectionChangeOf(*control);
    TatDiagram& d = *s->Diagram;
    d.SelMode = control->IsGroup() ? SelectionMode::slmGroup : SelectionMode::slmMultiple;
    if (!m_componentNames.contains(control->Name))
        return;
    SelectComponent(control->Name);
    UpdateStatus(control->Name);
    if (SelectedOutsideGroups(d).size() > 1)
        UpdateStatus(QString::number(d.SelectedCount()) + QStringLiteral(" objects selected"));
    s->CurrentLayer = control->Layer;
    s->SelectedName = control->Name;
}

void DesignerPanel::ControlsSelected(const std::vector<DiagramControl*>& controls)
{
    // Several objects selected by one command (Select All): the panels hear of it once, and show
    // what they would have shown after the objects were selected one by one.
    TMyScreen* s = m_project.CurrentScreen();
    if (!s || controls.empty())
        return;
    if (controls.size() == 1) {
        ControlSelected(controls.front());
        return;
    }
    TatDiagram& d = *s->Diagram;
    if (d.SelectedCount() == int(controls.size())) {
        // One by one, the first would have been a selection of one: its layer made active.
        if (m_layerList)
            m_layerList->DeselectAllRows();
        d.SetLayerActive(controls.front()->Layer, true);
    }
    for (DiagramControl* c : controls)
        ShowSelectionChangeOf(*c);
    d.SelMode = controls.back()->IsGroup() ? SelectionMode::slmGroup : SelectionMode::slmMultiple;
    // The last object the components box knows gives the screen its current layer and name; the
    // box itself gets the count from the selection change that follows.
    const auto known = std::find_if(controls.rbegin(), controls.rend(),
                                    [this](const DiagramControl* c) { return m_componentNames.contains(c->Name); });
    if (known == controls.rend())
        return;
    const DiagramControl& last = **known;
    if (SelectedOutsideGroups(d).size() > 1) {
        UpdateStatus(QString::number(d.SelectedCount()) + QStringLiteral(" objects selected"));
    } else {
        SelectComponent(last.Name);
        UpdateStatus(last.Name);
    }
    s->CurrentLayer = last.Layer;
    s->SelectedName = last.Name;
}

void DesignerPanel::ControlUnselected(DiagramControl* control)
{
    ControlsUnselected({control});
}

void DesignerPanel::ControlsUnselected(const std::vector<DiagramControl*>& controls)
{
    // However many were unselected by the command, the inspector, the components box and the
    // layer list hear of it once; each object's handles repaint in place.
    m_project.NotifySelectionCleared();
    SelectComponent(QString());
    std::vector<int> layers;
    for (const DiagramControl* c : controls) {
        if (!c)
            continue;
        ShowSelectionChangeOf(*c);
        layers.push_back(c->Layer);
    }
    if (m_layerList && !layers.empty())
        m_layerList->DeselectRows(layers);
}

void DesignerPanel::ShowSelectionChangeOf(const DiagramControl& control)
{
    // The diagram tells the selection change that follows: the handles repaint in place.
    m_view->RefreshControl(control);
    m_selectionChangeShown = true;
}

void DesignerPanel::SurfaceSelectionChanged()
{
    // Called by the diagram after one control was selected or unselected (already repainted in
    // place), or by a command that changed the screen in other ways too.
    const bool shownInPlace = std::exchange(m_selectionChangeShown, false);
    TMyScreen* s = m_project.CurrentScreen();
    if (!s) {
        emit selectionChanged();
        return;
    }
    TatDiagram& d = *s->Diagram;
    const std::vector<DiagramControl*> selection = d.Selection();
    if (selection.size() == 1) {
        DiagramControl* c = selection.front();
        // Left alone after a shift-click took the others away: the object is named again.
        if (m_componentNames.contains(c->Name))
            SelectComponent(c->Name);
        emit objectInspected(*c);
        // The object's layer alone is marked in the layer list, which is refilled once for it, or
        // not at all when it shows that already (an undo step has just rebuilt it so).
        if (m_layerList && c->Layer >= 0 && c->Layer < m_layerList->RowCount()) {
            if (m_layerList->SelectedRows() != std::vector<int>{c->Layer} || m_layerList->SelectedRow() != c->Layer)
                m_layerList->SelectOnly(c->Layer);
        } else if (m_layerList) {
            m_layerList->DeselectAllRows();
        }
        d.SetLayerActive(c->Layer, true);
    } else if (selection.size() > 1) {
        int k = 0;
        std::vector<int> layers;
        layers.reserve(selection.size());
        for (DiagramControl* c : selection) {
            if (c->IsGroup()) {
                auto* group = static_cast<GroupBlock*>(c);
                const auto& members = group->Members();
                const bool keepsRatio = std::any_of(members.begin(), members.end(), [](const DiagramControl* m) {
                    return m->HasRestriction(crKeepRatio);
                });
                if (keepsRatio) {
                    group->Restrictions |= crKeepRatio;
                    for (int key : {2, 4, 6, 8})
                        group->HideStretchHandle(key);
                }
            }
            if (!c->group())
                ++k;
            layers.push_back(c->Layer);
        }
        if (k > 0)
            SetComponentsText(QString::number(k) + QStringLiteral(" objects selected"));
        if (m_layerList)
            m_layerList->SelectRows(layers);
        emit selectionInspected();
    } else {
        if (m_layerList)
            m_layerList->DeselectAllRows();
    }
    RefreshStatus();
    if (!shownInPlace)
        m_view->Refresh();
    emit selectionChanged();
}

// ----- modified, removal, insertion ------------------------------------------------------------------------------------

void DesignerPanel::ControlRemoved(DiagramControl* control)
{
    if (!control)
        return;
    m_view->RefreshControl(*control);
    const qsizetype i = m_componentNames.indexOf(control->Name);
    if (i < 0)
        return;
    m_componentNames.removeAt(i);
    if (m_componentIndex == int(i))
        m_componentsText.clear();
    m_componentIndex =
        m_componentIndex > int(i) ? m_componentIndex - 1 : (m_componentIndex == int(i) ? -1 : m_componentIndex);
    m_project.NotifySelectionCleared();
    emit componentsChanged();
}

void DesignerPanel::ControlInserted(DiagramControl* control)
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!control || control->IsGroup() || !s || m_readingDiagram > 0)
        return;
    TatDiagram& d = *s->Diagram;
    // The layer list's selected row names the layer, but only a layer that exists: a new object
    // never lands on a layer that is not there.
    const int row = SelectedLayerRow();
    if (d.LayerAt(row))
        s->CurrentLayer = row;
    const int layer = EnsureCurrentLayer();
    control->Layer = layer;
    control->LayerName = d.Layers[size_t(layer)].LayerName;

    m_componentNames.append(control->Name);
    SelectComponent(control->Name);
    ProjectEdit(m_project).Commit();
    // A new object shows in the display's colours at once (a radio button's caption among them),
    // as every object does once its screen is shown.
    if (DisplayObject* object = AsDisplayObject(control))
        object->ApplyDisplayColors(m_project.displayContext()->Colors());
    CentreIfOutside(*control);
    ApplyMinimumSizes(*control);
    // A group's members move with their group (pastes and library objects place it whole).
    if (!control->group())
        KeepInsideDisplay(*control);
    if (control->ClassName() == QLatin1String("TDgrImage")) {
        auto* image = static_cast<TDgrImage*>(control);
        if (image->PicturePath.contains(QLatin1String("no_image"))) {
            const QString folder = m_project.ProjectFileName().isEmpty()
                                       ? QString()
                                       : QFileInfo(m_project.ProjectFileName()).absolutePath();
            LoadImagePixels(*image, *m_project.displayContext(), folder);
        }
    }
    m_view->RefreshControl(*control);
    m_view->SetDiagramCursor(Qt::ArrowCursor);
    if (m_palette)
        m_palette->EndDrag();
}

// ----- drag and drop from the palette ---------------------------------------------------------------------------------

bool DesignerPanel::DragOverSurface(const QMimeData* mime)
{
    return mime && mime->hasFormat(QString::fromLatin1(ObjectPalette::kMimeType));
}

QString DesignerPanel::RegistryIdOfCaption(const QString& caption)
{
    const QString kindClass = KindClassOfCaption(caption);
    if (!kindClass.isEmpty())
        return kindClass;
    for (const BlockRegistryItem& item : BlockRegistry::Instance().Items())
        if (!item.LibraryText.isEmpty() && item.Caption == caption)
            return item.Id;
    return QStringLiteral("LIB_") + caption;
}

DiagramControl* DesignerPanel::CreatePaletteObject(const QString& caption)
{
    std::unique_ptr<DiagramControl> owned = DiagramView::CreateRegistryControl(
        RegistryIdOfCaption(caption), m_project.CurrentScreen()->Diagram->Context.get());
    return owned.release();
}

DiagramControl* DesignerPanel::PlaceLibraryObject(const QString& registryId, QPointF at)
{
    TMyScreen* s = m_project.CurrentScreen();
    const BlockRegistryItem* item = DiagramView::FindRegistryItem(registryId);
    if (!s || !item || item->LibraryText.isEmpty())
        return nullptr;
    TatDiagram& d = *s->Diagram;
    LibraryObject object;
    try {
        object = CreateObjectFromLibraryText(item->LibraryText, item->Id, d);
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Custom object"),
                                    QStringLiteral("The custom object \"%1\" cannot be placed.").arg(item->Caption),
                                    e.message());
        return nullptr;
    }
    std::vector<DiagramControl*> controls;
    for (const auto& c : object.Controls)
        controls.push_back(c.get());
    // Every object of the project keeps a name of its own, as after a paste.
    m_project.MakePastedNamesUnique(controls);
    DiagramControl* result = object.Result;
    const QRectF bounds = result->Bounds();
    result->MoveBy(at.x() - bounds.left(), at.y() - bounds.top());
    for (auto& c : object.Controls)
        d.AddControl(std::move(c));
    // The members took the current layer as they joined the diagram; the group goes with them.
    const int layer = EnsureCurrentLayer();
    result->Layer = layer;
    result->LayerName = d.Layers[size_t(layer)].LayerName;
    KeepInsideDisplay(*result);
    d.UnselectAll();
    d.Select(result);
    return result;
}

void DesignerPanel::DropOnSurface(const QMimeData*, QPoint windowPos)
{
    TMyScreen* s = m_project.CurrentScreen();
    const QString caption = m_palette ? m_palette->DraggedItem() : QString();
    if (caption.isEmpty() || !s)
        return;
    TatDiagram& d = *s->Diagram;
    m_view->CancelInserting();

    const DisplayContext& ctx = *m_project.displayContext();
    const double z = m_view->Scale();
    const double gx = d.Grid.SizeX > 0 ? d.Grid.SizeX : 1.0;
    const double gy = d.Grid.SizeY > 0 ? d.Grid.SizeY : 1.0;
    // The drop point on the diagram, through the scrolling as well as the zoom.
    const QPointF at = QPointF(windowPos) + QPointF(m_view->ScrollOffset());
    if (at.x() <= RoundHalfEven(z * ctx.DisplayWidth * gx) && at.y() <= RoundHalfEven(z * ctx.DisplayHeight * gy)) {
        const QPointF pos(at.x() / z, at.y() / z);
        const QString id = RegistryIdOfCaption(caption);
        const BlockRegistryItem* entry = DiagramView::FindRegistryItem(id);
        if (entry && !entry->LibraryText.isEmpty()) {
            const QPointF snapped = d.SnapPoint(pos);
            if (PlaceLibraryObject(id, snapped)) {
                ProjectEdit(m_project, &d).Commit(QStringLiteral("addComponent"));
                if (!m_componentNames.isEmpty())
                    SelectComponent(m_componentNames.last());
            }
        } else if (std::unique_ptr<DiagramControl> owned(CreatePaletteObject(caption)); owned) {
            if (owned->IsLine()) {
                auto* line = static_cast<DiagramLine*>(owned.get());
                line->SetFirstPoint(pos);
                line->SetSecondPoint(pos + QPointF(20, 20));
            } else if (owned->IsBlock()) {
                // The grid is forced on: a block lands on the nearest grid step.
                auto* block = static_cast<Block*>(owned.get());
                const QPointF snapped = d.SnapPoint(pos);
                block->SetLeft(snapped.x());
                block->SetTop(snapped.y());
            }
            DiagramControl* control = d.AddControl(std::move(owned));
            d.UnselectAll();
            d.Select(control);
            const int layer = EnsureCurrentLayer();
            control->Layer = layer;
            control->LayerName = d.Layers[size_t(layer)].LayerName;
            ProjectEdit(m_project, &d).Commit(QStringLiteral("addComponent"));
            if (!m_componentNames.isEmpty())
                SelectComponent(m_componentNames.last());
        }
    }
    m_view->CancelInserting();
    if (m_palette) {
        m_palette->ClearSelectedButton();
        m_palette->RebuildPalette();
        m_palette->EndDrag();
    }
    m_view->SetDiagramCursor(Qt::ArrowCursor);
    m_view->UpdateScrollRange();
    m_view->Refresh();
}

} // namespace pw
