/*
 * Shows the LayerManager's rows in a grid and passes the user's clicks, name edits, Delete/Insert
 * keys and commands back to the manager. The constructor builds the commands, tool bar, grid and
 * pop-up menu, then fills in the manager's Host callbacks so that every change the manager makes
 * redraws the grid and signals layersChanged. While RefreshGrid writes cells, m_refreshing is set,
 * so the grid's own change and selection signals do not go back to the manager. m_editedRow names
 * the one row whose next name change counts as a user's rename.
 */
#include "designer/LayerSelector.h"

#include "designer/DesignerPanel.h"
#include "model/Project.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace pw {

namespace {

// The grid's pictures, drawn here: an eye (LayerVisible16), a struck-out eye (LayerUnvisible16),
// a closed padlock (lock-icon) and an open one (lock-off-icon).
QIcon LayerPicture(const QString& index)
{
    // The index chooses the picture: "1" is an open eye, "0" a grey struck-out eye, "2" a closed
    // padlock, and any other index an open padlock.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == QLatin1String("1") || index == QLatin1String("0")) {
        const bool shown = index == QLatin1String("1");
        const QColor ink = shown ? QColor(0x20, 0x50, 0xA0) : QColor(0xA0, 0xA0, 0xA0);
        QPainterPath eye;
        // Two quadratic curves run between the corners at (1,8) and (15,8), with control points at
        // y 1 and y 15, giving the eye's almond outline.
        eye.moveTo(1, 8);
        eye.quadTo(8, 1, 15, 8);
        eye.quadTo(8, 15, 1, 8);
        p.setPen(QPen(ink, 1.3));
        p.setBrush(Qt::white);
        p.drawPath(eye);
        p.setBrush(ink);
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        if (!shown) {
            p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.6));
            // The stroke runs corner to corner across the whole eye, from bottom left to top
            // right.
            p.drawLine(QPointF(2, 14), QPointF(14, 2));
        }
    } else {
        const bool locked = index == QLatin1String("2");
        const QColor ink = locked ? QColor(0xB0, 0x80, 0x10) : QColor(0x90, 0x90, 0x90);
        p.setPen(QPen(ink.darker(130), 1.5));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse. The open shackle is the same arc moved 4 units right, so only its left leg
        // reaches the body.
        if (locked)
            p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        else
            p.drawArc(QRectF(8.5, 0.5, 7, 9), 0, 180 * 16);
        // The legs drop from the arc's ends at y 6 to the body's top edge at y 7.5.
        p.drawLine(QPointF(locked ? 4.5 : 8.5, 6), QPointF(locked ? 4.5 : 8.5, 7.5));
        p.drawLine(QPointF(locked ? 11.5 : 15.5, 6), QPointF(locked ? 11.5 : 15.5, 7.5));
        p.setPen(QPen(ink.darker(150), 1));
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    }
    // The selected row shows the pictures as they are, not tinted with the selection colour.
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

} // namespace

LayerSelector::LayerSelector(DesignerPanel& designer, QWidget* parent)
    : QWidget(parent), m_designer(designer), m_designerAlive(&designer), m_layers(designer.project())
{
    setObjectName(QStringLiteral("frmLayerSelector"));

    // UpdateActions looks commands up by these object names through Action, so a name here must
    // match the name used there.
    QAction* add = AddAction(QStringLiteral("actAddLayer"), QStringLiteral("Add Layer"));
    add->setToolTip(QStringLiteral("<b>New</b><br>Insert New Layer"));
    QAction* del = AddAction(QStringLiteral("actDeleteLayer"), QStringLiteral("Delete Layer"));
    del->setToolTip(QStringLiteral("<b>Delete layer</b><br>Delete selected Layer. All controls placed on this layer "
                                   "will be deleted permanently."));
    QAction* rename = AddAction(QStringLiteral("RenameLayer1"), QStringLiteral("Rename Layer"));
    QAction* visible = AddAction(QStringLiteral("actSetLayerVisible"), QStringLiteral("Visible"));
    visible->setCheckable(true);
    QAction* locked = AddAction(QStringLiteral("actLockLayer"), QStringLiteral("Locked"));
    locked->setCheckable(true);
    // Layers keep their order: the move commands are there, hidden and never enabled.
    QAction* up = AddAction(QStringLiteral("actMoveLayerUp"), QStringLiteral("Move Layer Up"));
    QAction* down = AddAction(QStringLiteral("actMoveLayerDown"), QStringLiteral("Move Layer Down"));
    for (QAction* move : {up, down}) {
        move->setVisible(false);
        move->setEnabled(false);
    }
    QAction* selectObjects =
        AddAction(QStringLiteral("Selectalllayerobjectes1"), QStringLiteral("Select All Layer Objects"));

    connect(add, &QAction::triggered, this, [this] { m_layers.AddLayer(); });
    connect(del, &QAction::triggered, this, [this] { m_layers.DeleteSelectedLayers(); });
    connect(visible, &QAction::triggered, this, [this] { m_layers.ToggleSelectedVisibility(); });
    connect(locked, &QAction::triggered, this, [this] { m_layers.ToggleSelectedLock(); });
    connect(selectObjects, &QAction::triggered, this, [this] { m_layers.SelectCurrentLayerObjects(); });
    // Renaming only starts when the current cell is in the name column. m_editedRow makes the
    // coming itemChanged for that row count as the edit.
    connect(rename, &QAction::triggered, this, [this] {
        const int row = m_grid->currentRow();
        if (row >= 0 && m_grid->currentColumn() == 1) {
            m_editedRow = row;
            m_grid->editItem(m_grid->item(row, 1));
        }
    });

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("AdvToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(add);
    m_toolBar->addAction(del);
    m_toolBar->addAction(up);
    m_toolBar->addAction(down);
    m_showAll = new QCheckBox(QStringLiteral("Show All Layers"), m_toolBar);
    m_showAll->setObjectName(QStringLiteral("AdvOfficeCheckBox2"));
    m_toolBar->addWidget(m_showAll);
    // This uses clicked rather than toggled, because RefreshGrid's setChecked emits only toggled
    // and so does not call SetShowAllLayers again.
    connect(m_showAll, &QCheckBox::clicked, this, [this](bool on) { m_layers.SetShowAllLayers(on); });

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("NextGrid1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Visible"), QStringLiteral("Layer name"), QStringLiteral("Lock layer")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With no edit triggers, a name is edited only through the rename command or a double click
    // the manager accepts.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setIconSize(QSize(16, 16));
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter takes Delete and Insert before the grid handles them (see eventFilter).
    m_grid->installEventFilter(this);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (QAction* a : {add, del, rename, visible, locked, up, down, selectObjects})
        m_popup->addAction(a);
    // The enabled and checked states are worked out again each time, just before the menu opens.
    connect(m_popup, &QMenu::aboutToShow, this, &LayerSelector::UpdateActions);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });

    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The manager takes the column first and then the row, the reverse of Qt's signal.
        m_layers.CellClicked(column, row);
        UpdateActions();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // CellDoubleClicked returns whether this double click may rename the layer. Only then does
        // the name cell open for editing.
        if (m_layers.CellDoubleClicked(column, row)) {
            m_editedRow = row;
            m_grid->editItem(m_grid->item(row, 1));
        }
    });
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &LayerSelector::GridSelectionChanged);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // RefreshGrid's setText also emits itemChanged. The m_refreshing check and the row check
        // keep those changes, and changes to other rows, away from NameEdited.
        if (m_refreshing || item->column() != 1 || item->row() != m_editedRow)
            return;
        // The marker is cleared before the manager is told, so a later change to the same row is
        // not taken as a second edit.
        m_editedRow = -1;
        m_layers.NameEdited(item->row(), item->text());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);

    // The manager calls RowsChanged after its rows change; the grid is redrawn first, so listeners
    // to layersChanged see it current.
    m_layers.Host.RowsChanged = [this] {
        RefreshGrid();
        emit layersChanged();
    };
    m_layers.Host.Repaint = [this] { m_designer.view()->Refresh(); };
    m_layers.Host.FillObjectInspector = [this](DiagramControl& c) { emit m_designer.objectInspected(c); };
    m_layers.Host.ShowSelectionText = [this](const QString& text) { m_designer.ShowSelectionText(text); };
    m_layers.Host.BuildSelectionInspector = [this] { emit m_designer.selectionInspected(); };
    m_layers.Host.ObjectsDeleted = [this] { m_designer.RefreshStatus(); };
    // The designer keeps a pointer to this manager until the destructor clears it.
    m_designer.SetLayerList(&m_layers);
    RefreshGrid();
}

LayerSelector::~LayerSelector()
{
    // m_designerAlive becomes null once the panel is destroyed. The reference m_designer is used
    // only while the panel still exists.
    if (m_designerAlive)
        m_designer.SetLayerList(nullptr);
}

QAction* LayerSelector::AddAction(const QString& name, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    m_actions << action;
    return action;
}

QAction* LayerSelector::Action(const QString& name) const
{
    // This is a linear search over the commands made by AddAction; an unknown name gives nullptr.
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void LayerSelector::RefreshGrid()
{
    // The flag stays set until the selection and check box are restored, so the signals those
    // steps emit are ignored.
    m_refreshing = true;
    const std::vector<LayerRow> rows = m_layers.Rows();
    // setRowCount drops rows past the new count or adds empty ones; the loop below creates the
    // missing items.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const LayerRow& row = rows[size_t(r)];
        const QString texts[3] = {row.Visible, row.Name, row.Lock};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = m_grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r, c, item);
            }
            // Only what differs is set: every change repaints its cell and has the grid measure
            // its columns again, and most refreshes (another screen, a selection) change nothing.
            const Qt::ItemFlags flags = c == 1 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                                               : Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (item->flags() != flags)
                item->setFlags(flags);
            if (c == 1) {
                item->setText(texts[c]);
            } else if (item->data(Qt::UserRole).toString() != texts[c] || item->icon().isNull()) {
                // The picture columns hold the picture's index as their data, shown as the picture.
                item->setData(Qt::UserRole, texts[c]);
                item->setIcon(Picture(texts[c]));
            }
        }
    }
    // The grid's selection is rebuilt from the manager's selected rows, so the manager's selection
    // is what the grid shows.
    m_grid->clearSelection();
    for (int row : m_layers.SelectedRows())
        for (int c = 0; c < 3; ++c)
            m_grid->item(row, c)->setSelected(true);
    // NoUpdate moves the current cell to the manager's row without touching the selection just
    // set. The column is kept, or becomes 0 when there is no current cell.
    if (m_layers.SelectedRow() >= 0)
        m_grid->setCurrentCell(m_layers.SelectedRow(), std::max(0, m_grid->currentColumn()),
                               QItemSelectionModel::NoUpdate);
    m_showAll->setChecked(m_layers.ShowAllLayers());
    m_refreshing = false;
    // This runs after the flag is cleared, so the command states reflect the refreshed rows.
    UpdateActions();
}

const QIcon& LayerSelector::Picture(const QString& index)
{
    // Each index is drawn on its first request only; later refreshes reuse the cached icon.
    auto it = m_pictures.find(index);
    if (it == m_pictures.end())
        it = m_pictures.insert(index, LayerPicture(index));
    return *it;
}

void LayerSelector::GridSelectionChanged()
{
    if (m_refreshing)
        return;
    std::vector<int> rows;
    // Because the grid selects whole rows, selectedRows lists every row with a selected cell. The
    // current row goes along as the manager's single selected row.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    m_layers.SetSelection(std::move(rows), m_grid->currentRow());
    UpdateActions();
}

void LayerSelector::UpdateActions()
{
    // Renaming needs an open project and a selected row; selecting a layer's objects and the
    // show-all box need a current screen.
    const bool open = m_designer.project().IsProjectOpen();
    Action(QStringLiteral("actAddLayer"))->setEnabled(m_layers.CanAddLayer());
    Action(QStringLiteral("actDeleteLayer"))->setEnabled(m_layers.CanDeleteLayers());
    Action(QStringLiteral("RenameLayer1"))->setEnabled(open && m_layers.SelectedRow() >= 0);
    QAction* visible = Action(QStringLiteral("actSetLayerVisible"));
    visible->setEnabled(m_layers.CanToggleVisibility());
    visible->setChecked(m_layers.CurrentLayerVisible());
    QAction* locked = Action(QStringLiteral("actLockLayer"));
    locked->setEnabled(m_layers.CanToggleLock());
    locked->setChecked(m_layers.CurrentLayerLocked());
    Action(QStringLiteral("Selectalllayerobjectes1"))->setEnabled(m_designer.project().CurrentScreen() != nullptr);
    m_showAll->setEnabled(m_designer.project().CurrentScreen() != nullptr);
}

bool LayerSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both keys are consumed here, so the grid never sees them; the manager gets true for
        // Delete and false for Insert.
        if (key == Qt::Key_Delete || key == Qt::Key_Insert) {
            m_layers.DeleteOrInsertKeyPressed(key == Qt::Key_Delete);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
