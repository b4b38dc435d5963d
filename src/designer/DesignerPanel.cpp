// The display panel: the screen list (tabs, new, delete, next, previous), zoom, the components
// combo, the snapshot command and the panel's side of the project's flows. The answers to the
// diagram's events are in DisplayHandlers.cpp.
#include "designer/DesignerPanel.h"

#include "designer/ObjectPalette.h"
#include "model/commands/LayerManager.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/DrawnExtent.h"
#include "model/NameHelpers.h"
#include "model/objects/ObjectPainters.h"
#include "model/ProjectEdit.h"
#include "diagram/OneBitImage.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QEvent>
#include <QHash>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace pw {

namespace {

// The screen tabs. A tab bar measures all its tabs again for every tab added or removed, which
// makes hundreds of screens cost their square; a tab's size depends only on its text, its place
// among the tabs and whether it is the current one (with the bar's font and style), so each is
// measured once until the font or style changes. The bar asks for every tab's size on each tab
// added, so the size last given for a tab is kept beside it and handed back while its text,
// place and state are the same, without looking the measured sizes up by name.
class ScreenTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        const int place = count() == 1 ? 0 : index == 0 ? 1 : index == count() - 1 ? 2 : 3;
        const bool current = index == currentIndex();
        const QString text = tabText(index);
        if (index >= 0 && index < int(m_lastSizes.size())) {
            const LastSize& last = m_lastSizes[size_t(index)];
            if (last.place == place && last.current == current && last.text == text)
                return last.size;
        }
        const QString key = QString::number(place) + (current ? u'*' : u' ') + text;
        auto it = m_sizes.constFind(key);
        if (it == m_sizes.constEnd())
            it = m_sizes.insert(key, QTabBar::tabSizeHint(index));
        if (index >= 0) {
            if (index >= int(m_lastSizes.size()))
                m_lastSizes.resize(size_t(index) + 1);
            m_lastSizes[size_t(index)] = {text, place, current, *it};
        }
        return *it;
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            m_sizes.clear();
            m_lastSizes.clear();
        }
        QTabBar::changeEvent(event);
    }
    // A paint prepares the look of every tab (measuring its text) and then draws only those in
    // sight, the current one and the edge tabs that mark a scrolled bar. The others need no more
    // than their place, so with hundreds of screens a paint costs what the visible tabs cost.
    void paintEvent(QPaintEvent* event) override
    {
        tabRect(0); // lays the tabs out first if they must be, with every tab measured in full
        m_painting = true;
        QTabBar::paintEvent(event);
        m_painting = false;
    }
    void initStyleOption(QStyleOptionTab* option, int index) const override
    {
        if (!m_painting || MayBeDrawn(index)) {
            QTabBar::initStyleOption(option, index);
            return;
        }
        option->rect = tabRect(index);
        option->state = isTabEnabled(index) ? QStyle::State_Enabled : QStyle::State_None;
    }

private:
    bool InSight(int index) const
    {
        const QRect r = tabRect(index);
        return r.right() >= 0 && r.left() <= width();
    }
    // In sight or next to a tab in sight (the bar marks the tab cut at its left edge), the
    // current tab (drawn last, on top) and the first and last tabs.
    bool MayBeDrawn(int index) const
    {
        return index == currentIndex() || index == 0 || index == count() - 1 || InSight(index) || InSight(index - 1) ||
               InSight(index + 1);
    }

    struct LastSize {
        QString text;
        int place = -1;
        bool current = false;
        QSize size;
    };
    mutable QHash<QString, QSize> m_sizes;
    mutable std::vector<LastSize> m_lastSizes;
    bool m_painting = false;
};

// The screen tabs' place below the surface. The bar scrolls, so it asks the panel for the room of
// its scroll buttons rather than of all its tabs; a tab added, removed or renamed then changes
// nothing the panel is laid out by, and lays out the bar alone instead of the panel, its dock and
// the whole main window. A change of the bar's height or minimum width is passed on. The holder is
// shown and hidden with the bar, so that a bar shown lays out the panel at once, before its next
// paint, as a bar in the panel's layout would.
class ScreenTabsHolder : public QWidget {
public:
    ScreenTabsHolder(QTabBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar)
    {
        bar->setParent(this);
        setSizePolicy(bar->sizePolicy());
        m_laidOut = Hints();
        setHidden(bar->isHidden());
        bar->installEventFilter(this);
    }
    QSize sizeHint() const override { return Hints().first; }
    QSize minimumSizeHint() const override { return Hints().second; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
            m_laidOut = Hints();
            setHidden(m_bar->isHidden());
        }
        return QWidget::eventFilter(watched, event);
    }
    bool event(QEvent* event) override
    {
        // The holder has no layout: the bar's requests come here.
        if (event->type() == QEvent::LayoutRequest) {
            PassOnSizeChange();
            return true;
        }
        return QWidget::event(event);
    }
    void showEvent(QShowEvent* event) override
    {
        // While hidden the bar's requests are not posted.
        PassOnSizeChange();
        QWidget::showEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        m_bar->setGeometry(rect());
        QWidget::resizeEvent(event);
    }

private:
    std::pair<QSize, QSize> Hints() const
    {
        if (m_bar->isHidden())
            return {QSize(0, 0), QSize(0, 0)};
        const QSize minimum = m_bar->minimumSizeHint();
        return {QSize(minimum.width(), m_bar->sizeHint().height()), minimum};
    }
    void PassOnSizeChange()
    {
        const auto hints = Hints();
        if (hints == m_laidOut)
            return;
        m_laidOut = hints;
        updateGeometry();
    }

    QTabBar* m_bar;
    std::pair<QSize, QSize> m_laidOut;
};

} // namespace

DesignerPanel::DesignerPanel(Project& project, QWidget* parent) : QWidget(parent), m_project(project)
{
    RegisterObjectKinds();
    RegisterObjectPainters();

    m_view = new DiagramView(this);
    m_view->setObjectName(QStringLiteral("atDiagram1"));
    m_tabs = new ScreenTabBar(this);
    m_tabs->setObjectName(QStringLiteral("advOfficeTabSet1"));
    m_tabs->setExpanding(false);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(new ScreenTabsHolder(m_tabs, this));
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { ScreenTabChanged(index); });

    m_view->SetPaintOptionsProvider([this](const Diagram& d) {
        for (const auto& screen : m_project.Screens())
            if (screen->Diagram.get() == &d)
                return ScreenPaintOptions(*screen, *m_project.displayContext(), true);
        PaintOptions o = PaintOptions::ForDiagram(d);
        o.ShowSelection = true;
        return o;
    });

    DiagramViewEvents& e = m_view->Events;
    e.AfterPaint = [this](QPainter& p) { SurfacePainted(p); };
    e.DControlMouseMove = [this](DiagramControl* c) { ControlMouseMove(c); };
    e.DControlMouseDown = [this](DiagramControl* c) { ControlMouseDown(c); };
    e.DControlMouseUp = [this](DiagramControl* c) { ControlMouseUp(c); };
    e.DControlClick = [this](DiagramControl* c) { ControlClicked(c); };
    e.DControlDblClick = [this](DiagramControl* c) { ControlDoubleClicked(c); };
    e.DControlResizing = [this](DiagramControl* c) { ControlResizing(c); };
    e.AfterMove = [this] { ControlsMoved(); };
    e.AfterResize = [this] { ControlsResized(); };
    e.KeyDown = [this](QKeyEvent* k) {
        FormKeyDown(k);
        SurfaceKeyDown(k);
    };
    e.MouseDown = [this](QMouseEvent* m) { SurfaceMouseDown(m); };
    e.MouseWheel = [this](bool up) { return SurfaceMouseWheel(up); };
    e.DragOver = [this](const QMimeData* d) { return DragOverSurface(d); };
    e.DragDrop = [this](const QMimeData* d, QPoint pos) { DropOnSurface(d, pos); };
    e.PlaceLibraryItem = [this](const QString& id, QPointF at) { return PlaceLibraryObject(id, at); };
    // Moves and resizes keep on the display what the target draws, which may reach past the
    // object's bounds.
    e.ExtentOf = [](const DiagramControl& c) {
        const Diagram* d = c.diagram();
        return d ? DrawnExtent(c, d->Grid.SizeX, d->Grid.SizeY) : c.Bounds();
    };

    DefaultCommands();
    RefreshFromProject();
    ConnectProject();
}

void DesignerPanel::ConnectProject()
{
    // Built before the window's other panels connect, the surface hears every change first.
    Project* p = &m_project;
    connect(p, &Project::fileNameChanged, this, [this](const QString& path) { m_view->setVisible(!path.isEmpty()); });
    connect(p, &Project::busyChanged, this,
            [this](bool busy) { m_view->SetDiagramCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor); });
    connect(p, &Project::screenAdded, this, &DesignerPanel::OnScreenAdded);
    connect(p, &Project::screensRead, this, &DesignerPanel::OnScreensRead);
    connect(p, &Project::screenReadAsCurrent, this, &DesignerPanel::OnScreenReadAsCurrent);
    connect(p, &Project::screenRemoved, this, &DesignerPanel::OnScreenRemoved);
    connect(p, &Project::currentScreenChanged, this, &DesignerPanel::OnCurrentScreenChanged);
    connect(p, &Project::displayColoursChanged, m_view, [this] { m_view->Refresh(); });
    connect(p, &Project::closed, this, &DesignerPanel::OnProjectClosed);
    const SettingsController* settings = &m_project.settingsLogic();
    connect(settings, &SettingsController::designerColoursChanged, m_view, [this] { m_view->Refresh(); });
    connect(settings, &SettingsController::screenRepaintNeeded, m_view, [this] { m_view->Refresh(); });
    connect(settings, &SettingsController::displaySizeApplied, this, &DesignerPanel::ApplyDisplaySizeToCurrentScreen);
    connect(settings, &SettingsController::objectHintsSwitched, this, &DesignerPanel::SetScreensShowHint);
}

DesignerPanel::~DesignerPanel()
{
    for (const auto& screen : m_project.Screens())
        DetachDiagram(*screen);
}

void DesignerPanel::SetLayerList(LayerManager* layers)
{
    m_layerList = layers;
    if (layers)
        layers->Rebuild(m_project.CurrentScreen());
}

int DesignerPanel::SelectedLayerRow() const
{
    return m_layerList ? m_layerList->SelectedRow() : -1;
}

void DesignerPanel::AttachPalette(ObjectPalette* palette)
{
    m_palette = palette;
}

ObjectPalette* DesignerPanel::palette() const
{
    return m_palette.data();
}

void DesignerPanel::DefaultCommands()
{
    Commands.Copy = [this] { m_project.clipboardCommands().CopySelection(); };
    Commands.Cut = [this] { m_project.clipboardCommands().CutSelection(); };
    Commands.Paste = [this] { m_project.clipboardCommands().PasteClipboard(); };
    Commands.DeleteSelected = [this] { m_project.clipboardCommands().DeleteSelection(); };
    Commands.Undo = [this] { UndoCurrentScreen(); };
    Commands.Redo = [this] { RedoCurrentScreen(); };
    Commands.SelectAll = [this] {
        if (TMyScreen* s = m_project.CurrentScreen())
            s->Diagram->SelectAll();
        m_view->Refresh();
    };
    Commands.ZoomIn = [this] { ZoomIn(); };
    Commands.ZoomOut = [this] { ZoomOut(); };
}

// ----- undo ---------------------------------------------------------------------------------------------------

bool DesignerPanel::UndoCurrentScreen()
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return false;
    // The selection the step reads away and the one it ends with are one change for the panels.
    const Diagram::SelectionBatch oneChange(*s->Diagram);
    {
        DiagramReadGuard reading(*this);
        if (!s->Diagram->Undo())
            return false;
    }
    m_project.ApplyDisplayColours();
    AfterUndoStep(*s);
    return true;
}

bool DesignerPanel::RedoCurrentScreen()
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return false;
    const Diagram::SelectionBatch oneChange(*s->Diagram);
    {
        DiagramReadGuard reading(*this);
        if (!s->Diagram->Redo())
            return false;
    }
    AfterUndoStep(*s);
    return true;
}

void DesignerPanel::AfterUndoStep(TMyScreen& screen)
{
    // The screen's own settings came back with the diagram: its name shows on its tab, in the
    // caption and in the screen inspector again.
    screen.SetShowGrid(screen.ShowGrid);
    KeepOneStartScreen(screen);
    SyncTabs();
    m_project.NotifyCurrentScreenNameChanged();
    emit screenInspected(&screen);
    FillComponentsCB();
    if (m_layerList)
        m_layerList->Rebuild(&screen);
    SelectLastControl(*screen.Diagram);
    m_view->UpdateScrollRange();
    m_view->Refresh();
    ProjectEdit(m_project).Commit();
}

void DesignerPanel::KeepOneStartScreen(const TMyScreen& restored)
{
    // The other screens' flags are not in this screen's snapshot: a start flag that came back
    // takes the others' away, and a project left without one gets its first screen again.
    const auto& screens = m_project.Screens();
    if (restored.StartScreen) {
        for (const auto& s : screens)
            if (s.get() != &restored)
                s->StartScreen = false;
    } else if (!screens.empty() &&
               std::none_of(screens.begin(), screens.end(), [](const auto& s) { return s->StartScreen; })) {
        screens.front()->StartScreen = true;
    }
}

void DesignerPanel::SelectLastControl(Diagram& diagram)
{
    // The restored diagram's last control is selected, which also brings the status bar's object
    // count and the components combo up to date; a group may be resized again but not rotated.
    DiagramControl* last = diagram.Control(diagram.ControlCount() - 1);
    if (!last) {
        SurfaceSelectionChanged();
        return;
    }
    if (last->IsGroup())
        last->Restrictions = crNoRotation;
    diagram.Select(last);
}

// ----- the project's side ---------------------------------------------------------------------------------

void DesignerPanel::AttachDiagram(TMyScreen& screen)
{
    DiagramEvents& e = screen.Diagram->Events;
    e.InsertDControl = [this](DiagramControl* c) { ControlInserted(c); };
    e.RemoveDControl = [this](DiagramControl* c) { ControlRemoved(c); };
    e.SelectDControl = [this](DiagramControl* c) { ControlSelected(c); };
    e.SelectDControls = [this](const std::vector<DiagramControl*>& c) { ControlsSelected(c); };
    e.UnselectDControl = [this](DiagramControl* c) { ControlUnselected(c); };
    e.UnselectDControls = [this](const std::vector<DiagramControl*>& c) { ControlsUnselected(c); };
    e.SelectionChanged = [this] { SurfaceSelectionChanged(); };
    e.UndoStackChanged = [this] { emit undoStackChanged(); };
}

void DesignerPanel::DetachDiagram(TMyScreen& screen)
{
    screen.Diagram->Events = DiagramEvents{};
}

void DesignerPanel::RefreshFromProject()
{
    for (const auto& screen : m_project.Screens())
        AttachDiagram(*screen);
    SyncTabs();
    OnCurrentScreenChanged(m_project.CurrentScreen());
}

void DesignerPanel::SyncTabs()
{
    // A project being read adds its screens one by one: the tabs and the screen lists catch up
    // once at the end (OnScreensRead) rather than being rebuilt for every screen.
    if (m_project.LoadingProject())
        return;
    m_syncingTabs = true;
    const int screens = int(m_project.Screens().size());
    // A visible bar lays out all its tabs on every tab added; hidden, it does so once when shown.
    if (screens - m_tabs->count() > 1)
        m_tabs->hide();
    while (m_tabs->count() > screens)
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < screens; ++i) {
        const QString& name = m_project.Screens()[size_t(i)]->Name;
        if (i >= m_tabs->count())
            m_tabs->addTab(name);
        else if (m_tabs->tabText(i) != name)
            m_tabs->setTabText(i, name);
    }
    const int current = m_project.IndexOfScreen(m_project.CurrentScreen());
    if (current >= 0)
        m_tabs->setCurrentIndex(current);
    m_tabs->setVisible(m_tabs->count() > 0);
    m_syncingTabs = false;
    emit screensChanged();
}

void DesignerPanel::OnScreenAdded(TMyScreen& screen, bool select)
{
    AttachDiagram(screen);
    screen.Diagram->ShowHint = m_project.settings().ShowObjectHints;
    show();
    SyncTabs();
    if (select) {
        m_syncingTabs = true;
        m_tabs->setCurrentIndex(m_project.IndexOfScreen(&screen));
        m_syncingTabs = false;
    }
    // A project being read fills the inspector once, for the screen it shows at the end.
    if (!m_project.LoadingProject())
        emit screenInspected(&screen);
}

void DesignerPanel::OnScreensRead()
{
    SyncTabs();
}

void DesignerPanel::OnScreenRemoved(TMyScreen& screen)
{
    DetachDiagram(screen);
    if (m_view->diagram() == screen.Diagram.get())
        m_view->SetDiagram(nullptr);
    const int i = m_project.IndexOfScreen(&screen);
    // While the project closes the tabs stay until it is empty; a tab already gone stays gone.
    if (i >= 0 && m_tabs->count() == int(m_project.Screens().size()) && !m_project.ClosingProject()) {
        m_syncingTabs = true;
        m_tabs->removeTab(i);
        m_syncingTabs = false;
    }
    emit screensChanged();
}

void DesignerPanel::OnProjectClosed()
{
    m_syncingTabs = true;
    // Hidden, the bar does not lay out the tabs left after each removal.
    const bool shown = !m_tabs->isHidden();
    m_tabs->hide();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(m_tabs->count() - 1);
    m_tabs->setVisible(shown);
    m_syncingTabs = false;
    m_view->SetDiagram(nullptr);
    m_componentNames.clear();
    m_componentIndex = -1;
    m_componentsText.clear();
    emit componentsChanged();
    emit screensChanged();
}

void DesignerPanel::OnCurrentScreenChanged(TMyScreen* screen)
{
    m_view->CancelInserting();
    m_project.NotifySelectionCleared();
    if (!screen) {
        if (m_layerList)
            m_layerList->Rebuild(nullptr);
        m_view->SetDiagram(nullptr);
        m_componentNames.clear();
        m_componentIndex = -1;
        m_componentsText.clear();
        emit componentsChanged();
        emit currentScreenChanged(nullptr);
        return;
    }
    // A diagram without layers gets its first one, so that new objects always have a layer.
    EnsureCurrentLayer();
    m_view->SetDiagram(screen->Diagram.get());
    const int index = m_project.IndexOfScreen(screen);
    if (index >= 0 && index < m_tabs->count() && m_tabs->currentIndex() != index) {
        m_syncingTabs = true;
        m_tabs->setCurrentIndex(index);
        m_syncingTabs = false;
    }
    ApplyScreenMinimumSizes(*screen);
    emit screenInspected(screen);
    FillComponentsCB();
    if (m_layerList)
        m_layerList->Rebuild(screen);
    SurfaceSelectionChanged();
    emit currentScreenChanged(screen);
    emit zoomChanged(Zoom());
}

// Sizes follow the captions as they are measured here, before anything is drawn. A size the rules
// change is a change to the project: it is marked modified (after opening, once reading is done),
// so that the change is neither silent nor lost.
void DesignerPanel::ApplyScreenMinimumSizes(TMyScreen& screen)
{
    if (!ApplyMinimumSizesWithin(*screen.Diagram, m_project.displayContext()->measurer(), DisplayArea()))
        return;
    if (m_project.LoadingProject())
        m_project.SetSizesChangedWhileLoading(true);
    else
        ProjectEdit(m_project).Commit();
}

void DesignerPanel::OnScreenReadAsCurrent(TMyScreen& screen)
{
    EnsureCurrentLayer();
    ApplyScreenMinimumSizes(screen);
}

void DesignerPanel::ApplyDisplaySizeToCurrentScreen(int width, int height, const QString& zoomText)
{
    TMyScreen* screen = m_project.CurrentScreen();
    if (!screen)
        return;
    screen->Diagram->Grid.SizeX = 1;
    screen->Diagram->Grid.SizeY = 1;
    bool ok = false;
    const qsizetype percent = zoomText.indexOf(u'%');
    const int zoom = zoomText.left(percent < 0 ? zoomText.size() : percent).trimmed().toInt(&ok);
    if (ok)
        SetZoom(zoom);
    screen->ApplyPageSize(width, height);
    m_view->UpdateScrollRange();
    m_view->Refresh();
}

void DesignerPanel::SetScreensShowHint(bool show)
{
    for (const auto& screen : m_project.Screens())
        screen->Diagram->ShowHint = show;
}

// ----- screen list commands -----------------------------------------------------------------------------------

bool DesignerPanel::CanAddScreen() const
{
    return m_project.IsProjectOpen();
}

bool DesignerPanel::CanDeleteScreen() const
{
    return m_project.IsProjectOpen() && !m_project.Screens().empty();
}

void DesignerPanel::AddNewScreen()
{
    if (!CanAddScreen())
        return;
    m_project.AddScreen(nullptr);
}

void DesignerPanel::AskAndDeleteScreen()
{
    TMyScreen* screen = m_project.CurrentScreen();
    if (!screen)
        return;
    if (m_project.Screens().size() > 1) {
        const QString& name = screen->Name;
        const int answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("Delete ") + name + QStringLiteral(" ?"),
            QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral(" ?"),
            QStringLiteral("Deleting screen will also cause deleting of all objects on that screen"));
        if (answer == mrYes)
            DeleteScreen();
    } else {
        dmDialogs().MessageBox(
            QStringLiteral("You can not delete this screen. Projects must contain at least one screen."),
            MsgIcon::Information, MsgButtons::Ok);
    }
}

void DesignerPanel::DeleteScreen()
{
    TMyScreen* screen = m_project.CurrentScreen();
    if (!screen)
        return;
    if (!m_project.RemoveScreen(screen)) {
        ProjectEdit(m_project).Commit();
        return;
    }
    if (m_project.Screens().empty())
        hide();
    SyncTabs();
}

void DesignerPanel::NextScreen()
{
    const int n = int(m_project.Screens().size());
    const int i = m_project.IndexOfScreen(m_project.CurrentScreen());
    if (n < 2 || i < 0)
        return;
    SelectScreenAt((i + 1) % n);
}

void DesignerPanel::PreviousScreen()
{
    const int n = int(m_project.Screens().size());
    const int i = m_project.IndexOfScreen(m_project.CurrentScreen());
    if (n < 2 || i < 0)
        return;
    SelectScreenAt((i + n - 1) % n);
}

void DesignerPanel::SelectScreenAt(int index)
{
    if (m_selectingScreen || index < 0 || index >= int(m_project.Screens().size()))
        return;
    m_selectingScreen = true;
    try {
        m_componentNames.clear();
        m_componentIndex = -1;
        m_project.SelectScreen(m_project.Screens()[size_t(index)].get());
        m_project.NotifyCurrentScreenNameChanged();
    } catch (...) {
        m_selectingScreen = false;
        throw;
    }
    m_selectingScreen = false;
}

void DesignerPanel::ScreenTabChanged(int index)
{
    if (m_syncingTabs || index < 0)
        return;
    if (index != m_project.IndexOfScreen(m_project.CurrentScreen()))
        SelectScreenAt(index);
}

void DesignerPanel::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
    QWidget::keyPressEvent(event);
}

// ----- zoom -----------------------------------------------------------------------------------------------------

double DesignerPanel::Zoom() const
{
    const TMyScreen* s = m_project.CurrentScreen();
    return s ? DiagramView::BoundedZoom(s->Diagram->Zoom) : 100.0;
}

void DesignerPanel::SetZoom(double percent)
{
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return;
    const double before = s->Diagram->Zoom;
    if (m_view->diagram() == s->Diagram.get())
        m_view->SetZoom(percent);
    else
        s->Diagram->Zoom = DiagramView::BoundedZoom(percent);
    if (s->Diagram->Zoom != before)
        emit zoomChanged(s->Diagram->Zoom);
}

void DesignerPanel::ZoomIn()
{
    SetZoom(Zoom() + 10);
}

void DesignerPanel::ZoomOut()
{
    SetZoom(Zoom() - 10);
}

// ----- components combo ------------------------------------------------------------------------------------------

void DesignerPanel::FillComponentsCB()
{
    m_componentNames.clear();
    m_componentIndex = -1;
    m_componentsText.clear();
    if (const TMyScreen* s = m_project.CurrentScreen())
        for (int i = 0; i < s->Diagram->ControlCount(); ++i)
            m_componentNames.append(s->Diagram->Control(i)->Name);
    emit componentsChanged();
}

void DesignerPanel::SelectComponent(const QString& name)
{
    m_componentIndex = name.isNull() ? -1 : int(m_componentNames.indexOf(name));
    m_componentsText = m_componentIndex >= 0 ? name : QString();
    emit componentsChanged();
}

void DesignerPanel::SetComponentsText(const QString& text)
{
    m_componentIndex = -1;
    m_componentsText = text;
    emit componentsChanged();
}

// ----- snapshot -----------------------------------------------------------------------------------------------------

QString QtSnapshotFileDialog::GetSaveFileName(const QString& initialFolder)
{
    return QFileDialog::getSaveFileName(m_parent, QString(), initialFolder, QStringLiteral("Bitmap(*.bmp)"));
}

bool DesignerPanel::CanSaveScreenToBitmap() const
{
    return m_project.IsProjectOpen() && !m_project.Screens().empty();
}

void DesignerPanel::SaveDiagramToBmp(const QString& fileName)
{
    const TMyScreen* screen = m_project.CurrentScreen();
    if (!screen)
        return;
    // The snapshot is painted at one diagram unit per pixel whatever the zoom, which stays.
    m_project.RefreshDisplayContext();
    WriteOneBitBmp(RenderScreenOneBit(*screen, *m_project.displayContext()),
                   ForceFileExt(fileName, QStringLiteral(".bmp")));
}

bool DesignerPanel::SaveScreenToBitmap(SnapshotFileDialog& dialog)
{
    if (!CanSaveScreenToBitmap())
        return false;
    if (SaveBMPDialogFolder.isEmpty())
        SaveBMPDialogFolder = ProgramDataDir() + QStringLiteral("/Projects/") +
                              ExtractFileNameNoExt(m_project.ProjectFileName()) + QStringLiteral("_Code/Images/");
    const QString chosen = dialog.GetSaveFileName(SaveBMPDialogFolder);
    if (chosen.isEmpty())
        return false;
    const QString fileName = ForceFileExt(chosen, QStringLiteral(".bmp"));
    try {
        SaveDiagramToBmp(fileName);
    } catch (const FileError& e) {
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    OpenPictureDialogFolder = QFileInfo(fileName).absolutePath();
    return true;
}

} // namespace pw
