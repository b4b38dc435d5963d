/*
 * Builds the docked inspector panel, owns both inspector models and connects them in both
 * directions. The constructor creates the models with the panel as their host, lays out the two
 * combos and the two property grids, and then wires everything together. The grids' commits,
 * clicks and row selections go to the models, and each model's RowsChanged callback pushes its
 * rows back into its grid. The designer's signals refill the inspectors and the combos, and the
 * combos are brought in line with the names through SyncComboItems. The host overrides pass the
 * models' requests on to the DesignerPanel, or to the ShowUserCode and LoadImageCommand callbacks.
 */
#include "designer/InspectorPanel.h"

#include "designer/PropertyGrid.h"
#include "diagram/Diagram.h"
#include "model/Project.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace pw {

namespace {

// Brings the combo's items to the names. Only the entries between the part both lists begin
// with and the part they end with are removed and inserted: a screen or object added, removed
// or renamed touches one entry instead of rebuilding the list. `shown` mirrors the items.
void SyncComboItems(QComboBox& combo, QStringList& shown, const QStringList& names)
{
    // A count that differs from the mirror means the combo was changed elsewhere, so the mirror is
    // rebuilt from the combo's items before the two lists are compared.
    if (combo.count() != shown.size()) { // changed behind our back: read it again
        shown.clear();
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
    }
    if (shown == names)
        return;
    // Example: shown [A,B,C,D] and names [A,X,D] give common 3, head 1 and tail 1. Rows 1 and 2
    // (B, C) are removed and [X] is inserted at row 1, which leaves A,X,D.
    const qsizetype common = std::min(shown.size(), names.size());
    qsizetype head = 0;
    while (head < common && shown[head] == names[head])
        ++head;
    qsizetype tail = 0;
    // The tail count is capped at common - head so that the head and the tail never overlap. For
    // shown [A,A] and names [A,A,A], head is 2, tail stays 0 and one A is inserted at row 2.
    while (tail < common - head && shown[shown.size() - 1 - tail] == names[names.size() - 1 - tail])
        ++tail;
    const qsizetype removed = shown.size() - head - tail;
    // A middle that was only grown removes nothing. An empty insert list, when the middle only
    // shrank, adds nothing.
    if (removed > 0)
        combo.model()->removeRows(int(head), int(removed));
    combo.insertItems(int(head), names.mid(head, names.size() - head - tail));
    shown = names;
}

} // namespace

InspectorPanel::InspectorPanel(DesignerPanel& designer, QWidget* parent)
    : QWidget(parent), m_designer(designer), m_userCodeRoutines(designer.project())
{
    setObjectName(QStringLiteral("frmInspector"));
    Project& project = designer.project();
    // The models take the panel itself as their InspectorHost. m_routines already points at
    // m_userCodeRoutines, because it is declared and initialised before the models.
    m_objects = std::make_unique<ObjectInspectorModel>(project, *this, *m_routines);
    m_screens = std::make_unique<ScreenInspectorModel>(project, *this);

    auto* screensBox = new QGroupBox(QStringLiteral("Screens"), this);
    m_screensCB = new QComboBox(screensBox);
    m_screensCB->setObjectName(QStringLiteral("ScreensCB"));
    m_screenGrid = new PropertyGrid(screensBox);
    m_screenGrid->setObjectName(QStringLiteral("ScreenInspector"));
    m_screenGrid->setToolTip(QStringLiteral("Screen properties"));
    auto* screensLayout = new QVBoxLayout(screensBox);
    screensLayout->setContentsMargins(4, 4, 4, 4);
    screensLayout->addWidget(m_screensCB);
    screensLayout->addWidget(m_screenGrid);

    auto* componentsBox = new QGroupBox(QStringLiteral("Components"), this);
    m_componentsCB = new QComboBox(componentsBox);
    m_componentsCB->setObjectName(QStringLiteral("ComponentsCB"));
    m_componentsCB->setToolTip(QStringLiteral("Select component"));
    m_objGrid = new PropertyGrid(componentsBox);
    m_objGrid->setObjectName(QStringLiteral("ObjInspector"));
    auto* componentsLayout = new QVBoxLayout(componentsBox);
    componentsLayout->setContentsMargins(4, 4, 4, 4);
    componentsLayout->addWidget(m_componentsCB);
    componentsLayout->addWidget(m_objGrid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(screensBox);
    layout->addWidget(componentsBox, 1);
    // The screen inspector holds seven rows: it takes what they need and no more, and scrolls
    // them in a window a small screen leaves short.
    const int rowHeight = fontMetrics().height() + 8;
    // Example: a font height of 13 gives a row height of 21, so the grid keeps between 69 and 153
    // pixels.
    m_screenGrid->setMinimumHeight(3 * rowHeight + 6);
    m_screenGrid->setMaximumHeight(7 * rowHeight + 6);

    // Each model's rows are pushed into its grid whenever they change, so the grids never read the
    // models on their own.
    m_objects->RowsChanged = [this] { m_objGrid->SetRows(m_objects->Rows()); };
    m_screens->RowsChanged = [this] { m_screenGrid->SetRows(m_screens->Rows()); };
    connect(m_objGrid, &PropertyGrid::rowCommitted, this,
            [this](const QString& caption, const QString& value) { m_objects->CommitRow(caption, value); });
    connect(m_objGrid, &PropertyGrid::fontStyleClicked, this,
            [this](TFontStyles s) { m_objects->FontStyleClicked(s); });
    connect(m_objGrid, &PropertyGrid::rowDoubleClicked, this,
            [this](const QString& c) { m_objects->RowDoubleClicked(c); });
    connect(m_objGrid, &PropertyGrid::rowSelected, this, [this](const QString& c) { m_objects->SelectRow(c); });
    connect(m_objGrid, &PropertyGrid::enterPressed, this, [this] { m_objects->EnterPressed(); });
    connect(m_screenGrid, &PropertyGrid::rowCommitted, this,
            [this](const QString& caption, const QString& value) { m_screens->CommitRow(caption, value); });

    // The combo's entries are built in the order of project.Screens(), so the activated index is
    // also the screen's index in the project.
    connect(m_screensCB, &QComboBox::activated, this, [this](int index) { m_designer.SelectScreenAt(index); });
    connect(m_componentsCB, &QComboBox::activated, this,
            [this](int index) { m_objects->SelectComponent(m_componentsCB->itemText(index)); });
    connect(&m_designer, &DesignerPanel::screensChanged, this, [this] { RefreshScreensCB(); });
    connect(&m_designer, &DesignerPanel::currentScreenChanged, this, [this] { RefreshScreensCB(); });
    connect(&m_designer, &DesignerPanel::componentsChanged, this, [this] { RefreshComponentsCB(); });

    connect(&m_designer, &DesignerPanel::objectInspected, this, &InspectorPanel::FillObjectInspector);
    connect(&m_designer, &DesignerPanel::selectionInspected, this, &InspectorPanel::BuildSelectionInspector);
    connect(&m_designer, &DesignerPanel::screenInspected, this, &InspectorPanel::FillScreenInspector);
    connect(&m_designer, &DesignerPanel::inspectorRowTextChanged, this, &InspectorPanel::SetInspectorRowText);
    // Both combos are filled once here, because the designer's signals only fire on later changes.
    RefreshScreensCB();
    RefreshComponentsCB();
}

InspectorPanel::~InspectorPanel() = default;

void InspectorPanel::SetEventRoutines(EventRoutineService* routines)
{
    // A null service falls back to the panel's own user-code routine service. The object model is
    // always handed the current one.
    m_routines = routines ? routines : &m_userCodeRoutines;
    m_objects->SetEventRoutines(*m_routines);
}

void InspectorPanel::RefreshScreensCB()
{
    const Project& project = m_designer.project();
    QStringList names;
    names.reserve(qsizetype(project.Screens().size()));
    for (const auto& screen : project.Screens())
        names << screen->Name;
    SyncComboItems(*m_screensCB, m_screensShown, names);
    // The current screen's index is selected after the sync, so a renamed or reordered list still
    // shows the right screen.
    m_screensCB->setCurrentIndex(project.IndexOfScreen(project.CurrentScreen()));
    // With no current screen left, the screen inspector is emptied.
    if (!project.CurrentScreen())
        m_screens->Clear();
}

void InspectorPanel::RefreshComponentsCB()
{
    SyncComboItems(*m_componentsCB, m_componentsShown, m_designer.ComponentNames());
    const int index = m_designer.ComponentIndex();
    // While several objects are selected the index is negative, and the combo turns editable only
    // so that it can show the designer's summary text.
    m_componentsCB->setCurrentIndex(index);
    // "2 objects selected" stands in the box while several objects are selected.
    m_componentsCB->setEditable(index < 0 && !m_designer.ComponentsText().isEmpty());
    if (m_componentsCB->isEditable())
        m_componentsCB->setEditText(m_designer.ComponentsText());
}

void InspectorPanel::ClearObjectInspector()
{
    m_objects->Clear();
}

void InspectorPanel::ClearAll()
{
    // The models are cleared first, so the combos that follow are refilled from the project's and
    // the designer's present state.
    m_objects->Clear();
    m_screens->Clear();
    RefreshScreensCB();
    RefreshComponentsCB();
}

// ----- the design surface's signals ------------------------------------------------------------------------------------

void InspectorPanel::FillObjectInspector(DiagramControl& control)
{
    m_objects->FillObjectInspector(&control);
}

void InspectorPanel::BuildSelectionInspector()
{
    m_objects->BuildSelectionInspector();
}

void InspectorPanel::SetInspectorRowText(int rowId, const QString& text)
{
    m_objects->SetRowText(rowId, text);
}

void InspectorPanel::FillScreenInspector(TMyScreen* screen)
{
    m_screens->FillScreenInspector(screen);
    // The screens combo is refreshed after the screen inspector, so it follows the screen that is
    // now current.
    RefreshScreensCB();
}

// ----- InspectorHost ---------------------------------------------------------------------------------------

bool InspectorPanel::ObjectMouseDown() const
{
    return m_designer.ObjectMouseDown();
}

void InspectorPanel::ObjectChanged(DiagramControl& control)
{
    // Minimum sizes are applied before the size rows are read, so the rows show the grown
    // geometry.
    m_designer.ApplyMinimumSizes(control);
    // The object shown alone may have grown to fit a new caption or font.
    const TMyScreen* s = m_designer.project().CurrentScreen();
    // The size rows belong to the single-object inspector, so they are rewritten only when this
    // control is the one selected object of the current screen.
    if (s && s->Diagram->SelectedCount() == 1 && s->Diagram->IsSelected(&control))
        m_designer.RefreshSizeRows(control);
}

void InspectorPanel::Repaint()
{
    // The scroll range is brought up to date before the view repaints.
    m_designer.view()->UpdateScrollRange();
    m_designer.view()->Refresh();
}

void InspectorPanel::ObjectRenamed(const QString&, const QString& newName)
{
    // The designer's component list is refilled first, so that the new name can be found and
    // selected in it.
    m_designer.FillComponentsCB();
    const qsizetype i = m_designer.ComponentNames().indexOf(newName);
    if (i >= 0)
        m_componentsCB->setCurrentIndex(int(i));
    // The current screen's remembered selection name follows the rename.
    if (TMyScreen* s = m_designer.project().CurrentScreen())
        s->SelectedName = newName;
    // The status bar names the selection by its new name.
    m_designer.RefreshStatus();
}

void InspectorPanel::ScreenRenamed(TMyScreen&)
{
    // The screen tabs, the project's listeners and the screens combo each take the new name.
    m_designer.RefreshScreenTabs();
    m_designer.project().NotifyCurrentScreenNameChanged();
    RefreshScreensCB();
}

void InspectorPanel::ShowEventRoutine(const QString& name)
{
    // Nothing happens while the main window has not set the callback; LoadImage below behaves the
    // same way.
    if (ShowUserCode)
        ShowUserCode(name);
}

void InspectorPanel::LoadImage()
{
    if (LoadImageCommand)
        LoadImageCommand();
}

} // namespace pw
