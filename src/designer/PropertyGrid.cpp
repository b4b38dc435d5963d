#include "designer/PropertyGrid.h"

#include "designer/InspectorModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QPaintEngine>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <algorithm>
#include <type_traits>
#include <utility>

namespace pw {

namespace {

constexpr int kRowCaptionRole = Qt::UserRole + 1;

bool IsEditable(const InspectorRow* row)
{
    return row && !row->ReadOnly &&
           (row->Kind == RowKind::Text || row->Kind == RowKind::Combo || row->Kind == RowKind::FontName);
}

// Flattened captions with what their items show apart from the values (the kind and whether the
// row takes a value), so that a refill with the same rows only updates the values.
QStringList RowShape(const InspectorRows& rows)
{
    QStringList out;
    for (const InspectorRow* row : FlattenRows(rows))
        out << row->Caption + u'/' + QString::number(int(row->Kind)) + (IsEditable(row) ? u'e' : u'r');
    return out;
}

// The editor of a pick-only row. Keys pick an entry without committing it: the row takes the
// entry picked when Enter, Tab or leaving the row commits it, as one edit of the selection. The
// text typed since the editor opened picks the entry that equals it, else the first that begins
// with it (letter case ignored): "1", "2" picks "12", where picking at each key would take "10"
// and then "20". While no entry begins with it nothing is picked, and committing then changes
// nothing; Backspace takes the last key back. The arrow, page and Home/End keys and the wheel move
// through the entries, again without committing. A choice made in the dropped list is committed
// at once.
class PickList : public QComboBox {
public:
    explicit PickList(QWidget* parent) : QComboBox(parent) {}

    // True while keys or the wheel move the choice: the combo then reports the entry as activated,
    // which here is no commit.
    bool MovedByKeys() const { return m_movedByKeys; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const QString text = event->text();
        if (plain && event->key() == Qt::Key_Backspace) {
            if (!m_typed.isEmpty())
                PickTyped(m_typed.chopped(1));
            event->accept();
            return;
        }
        // A blank opens the list, as it always does, unless it stands within a typed entry.
        const bool typing = plain && !text.isEmpty() && text.at(0).isPrint() && (text != u' ' || !m_typed.isEmpty());
        if (typing) {
            PickTyped(m_typed + text);
            event->accept();
            return;
        }
        m_typed.clear();
        const QScopedValueRollback moving(m_movedByKeys, true);
        QComboBox::keyPressEvent(event);
    }

#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override
    {
        m_typed.clear();
        const QScopedValueRollback moving(m_movedByKeys, true);
        QComboBox::wheelEvent(event);
    }
#endif

private:
    void PickTyped(const QString& typed)
    {
        if (m_typed.isEmpty())
            m_untypedIndex = currentIndex();
        m_typed = typed;
        if (typed.isEmpty()) {
            setCurrentIndex(m_untypedIndex);
            return;
        }
        int begins = -1;
        for (int i = 0; i < count(); ++i) {
            const QString entry = itemText(i);
            if (entry.compare(typed, Qt::CaseInsensitive) == 0) {
                setCurrentIndex(i);
                return;
            }
            if (begins < 0 && entry.startsWith(typed, Qt::CaseInsensitive))
                begins = i;
        }
        setCurrentIndex(begins);
    }

    QString m_typed;         // the keys typed since the editor opened, less those taken back
    int m_untypedIndex = -1; // the entry shown before the first of them
    bool m_movedByKeys = false;
};

} // namespace

// Editors of the value column: a line edit for text rows, a combo for the others. A choice picked
// from a dropped list is committed at once; keys only pick (PickList).
class PropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit PropertyGridDelegate(PropertyGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const InspectorRow* row = m_grid->RowOf(index);
        if (index.column() != 1 || !IsEditable(row))
            return nullptr;
        if (row->Kind == RowKind::Text) {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            return edit;
        }
        auto* combo = row->PickOnly ? new PickList(parent) : new QComboBox(parent);
        combo->setFrame(false);
        combo->addItems(row->Items);
        combo->setEditable(!row->PickOnly);
        if (!row->PickOnly)
            combo->setInsertPolicy(QComboBox::NoInsert);
        // A choice from the list (of a pick-only or an open combo) is committed at once.
        connect(combo, &QComboBox::activated, combo, [this, combo] {
            if (auto* pick = dynamic_cast<PickList*>(combo); pick && pick->MovedByKeys())
                return;
            auto* self = const_cast<PropertyGridDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        (void)option;
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString value = index.data(Qt::DisplayRole).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // The old text is selected: a key that opened the editor replaces it.
            edit->setText(value);
            edit->selectAll();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int i = combo->findText(value);
            combo->setCurrentIndex(i);
            if (combo->isEditable())
                combo->setEditText(value);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString value;
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            value = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Keys that picked no entry of a pick-only list change nothing.
            if (!combo->isEditable() && combo->currentIndex() < 0)
                return;
            value = combo->currentText();
        }
        const QString caption = index.data(kRowCaptionRole).toString();
        // Only a changed value is an edit; leaving a row untouched commits nothing.
        if (value != index.data(Qt::DisplayRole).toString())
            m_grid->Commit(caption, value);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect.adjusted(0, 0, 0, 0));
    }

    // Tab and Shift+Tab commit the row and go on to the next or previous row that takes a value,
    // once this editor has closed.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                const bool forward = key == Qt::Key_Tab;
                QTimer::singleShot(0, m_grid, [grid = m_grid, forward] { grid->EditNeighbour(forward); });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The row widgets (the font-style buttons, a button row's holder) go back to the grid for the
    // next rows that show them, instead of being deleted with the rows they stood in.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (!m_keepRowWidgets || !m_grid->KeepRowWidget(editor))
            QStyledItemDelegate::destroyEditor(editor, index);
    }
    // The grid is going: what is left goes with it.
    void StopKeepingRowWidgets() { m_keepRowWidgets = false; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), option.fontMetrics.height() + 8));
        return s;
    }

private:
    PropertyGrid* m_grid;
    bool m_keepRowWidgets = true;
};

PropertyGrid::PropertyGrid(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setItemDelegate(new PropertyGridDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setRootIsDecorated(true);
    setIndentation(12);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setTabKeyNavigation(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setColumnWidth(0, 130);
    m_rowPictures.setMaxCost(8 * 1024 * 1024); // bytes: some two hundred rows
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !m_filling)
            emit rowSelected(CaptionOf(item));
    });
}

PropertyGrid::~PropertyGrid()
{
    if (auto* delegate = dynamic_cast<PropertyGridDelegate*>(itemDelegate()))
        delegate->StopKeepingRowWidgets();
    qDeleteAll(m_keptItems);
}

const InspectorRow* PropertyGrid::RowOf(const QModelIndex& index) const
{
    return FindRow(m_rows, index.siblingAtColumn(0).data(kRowCaptionRole).toString());
}

QString PropertyGrid::CaptionOf(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kRowCaptionRole).toString() : QString();
}

QTreeWidgetItem* PropertyGrid::ItemOf(const QString& caption) const
{
    for (QTreeWidgetItemIterator it(const_cast<PropertyGrid*>(this)); *it; ++it)
        if (CaptionOf(*it) == caption)
            return *it;
    return nullptr;
}

void PropertyGrid::AddRows(QTreeWidgetItem* parent, const InspectorRows& rows)
{
    for (const InspectorRow& row : rows) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, row.Caption);
        item->setData(0, kRowCaptionRole, row.Caption);
        item->setData(1, kRowCaptionRole, row.Caption);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (IsEditable(&row))
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (row.Kind == RowKind::Group) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setFirstColumnSpanned(false);
        }
        AddRows(item, row.Children);
        if (row.Kind == RowKind::Group)
            item->setExpanded(true);
    }
}

void PropertyGrid::ShowValues(const InspectorRows& rows)
{
    // The items by caption, found in one walk rather than one walk per row.
    QHash<QString, QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        items.insert(CaptionOf(*it), *it);
    for (const InspectorRow* row : FlattenRows(rows)) {
        QTreeWidgetItem* item = items.value(row->Caption);
        if (!item)
            continue;
        if (row->Kind == RowKind::FontStyle) {
            const QList<QToolButton*> buttons = FontStyleButtons();
            for (int i = 0; i < buttons.size(); ++i) {
                const QSignalBlocker block(buttons[i]);
                buttons[i]->setChecked(row->Styles & (1 << i));
            }
            continue;
        }
        if (row->Kind != RowKind::Button)
            item->setText(1, row->Value);
        else if (QToolButton* button = RowButton(row->Caption))
            if (auto* label = button->parentWidget()->findChild<QLabel*>())
                label->setText(row->Value);
    }
}

namespace {

constexpr char kRowWidgetKey[] = "pwRowWidgetKey";

// What makes two row widgets alike: the font-style row's button names, a button row's caption.
QString RowWidgetKey(const InspectorRow& row)
{
    if (row.Kind == RowKind::FontStyle)
        return QStringLiteral("FontStyle/") + row.Items.join(u'/');
    if (row.Kind == RowKind::Button)
        return QStringLiteral("Button/") + row.Caption;
    return QString();
}

} // namespace

bool PropertyGrid::KeepRowWidget(QWidget* widget)
{
    const QString key = widget->property(kRowWidgetKey).toString();
    if (key.isEmpty() || widget->parentWidget() != viewport())
        return false;
    // Hidden already by the view; one kept per kind of row.
    if (QWidget* older = m_spareRowWidgets.value(key); older && older != widget)
        older->deleteLater();
    m_spareRowWidgets.insert(key, widget);
    return true;
}

QWidget* PropertyGrid::MakeRowWidget(const InspectorRow& row)
{
    if (QWidget* spare = m_spareRowWidgets.take(RowWidgetKey(row)))
        return spare;
    auto* holder = new QWidget;
    holder->setProperty(kRowWidgetKey, RowWidgetKey(row));
    auto* layout = new QHBoxLayout(holder);
    if (row.Kind == RowKind::FontStyle) {
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(1);
        static const char* const texts[] = {"B", "I", "U", "S"};
        for (int i = 0; i < 4; ++i) {
            auto* button = new QToolButton(holder);
            button->setObjectName(row.Items.value(i));
            button->setText(QLatin1String(texts[i]));
            button->setToolTip(row.Items.value(i));
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            QFont f = button->font();
            f.setBold(i == 0);
            f.setItalic(i == 1);
            f.setUnderline(i == 2);
            f.setStrikeOut(i == 3);
            button->setFont(f);
            layout->addWidget(button);
            connect(button, &QToolButton::toggled, this, [this] {
                TFontStyles styles = 0;
                const QList<QToolButton*> buttons = FontStyleButtons();
                for (int j = 0; j < buttons.size(); ++j)
                    if (buttons[j]->isChecked())
                        styles |= TFontStyles(1 << j);
                emit fontStyleClicked(styles);
            });
        }
        layout->addStretch(1);
    } else {
        layout->setContentsMargins(4, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(new QLabel(holder), 1);
        auto* button = new QToolButton(holder);
        button->setObjectName(row.Caption);
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        const QString caption = row.Caption;
        connect(button, &QToolButton::clicked, this, [this, caption] { emit rowDoubleClicked(caption); });
    }
    return holder;
}

void PropertyGrid::AttachWidgets(const InspectorRows& rows)
{
    for (const InspectorRow* row : FlattenRows(rows))
        if (row->Kind == RowKind::FontStyle || row->Kind == RowKind::Button)
            setItemWidget(ItemOf(row->Caption), 1, MakeRowWidget(*row));
}

void PropertyGrid::SetRows(const InspectorRows& rows)
{
    // Nothing shown and nothing to show: the grid is left as it is, without a repaint.
    if (rows.empty() && m_rows.empty() && topLevelItemCount() == 0)
        return;
    const QStringList shape = RowShape(rows);
    // Where the user had scrolled the rows shown, kept over an empty grid between: selecting
    // another object unselects the one shown first.
    if (!m_rows.empty() && topLevelItemCount() > 0) {
        m_scrolledShape = RowShape(m_rows);
        m_scrolledTo = verticalScrollBar()->value();
    }
    const bool sameShape = shape == m_scrolledShape && !m_rows.empty() && topLevelItemCount() > 0;
    m_rows = rows;
    if (sameShape) {
        ShowValues(m_rows);
        return;
    }
    if (m_committing) {
        // Rows are not taken down under an editor that is closing: rebuilt once it has.
        QTimer::singleShot(0, this, [this] {
            const InspectorRows again = m_rows;
            m_rows.clear();
            SetRows(again);
        });
        return;
    }
    m_filling = true;
    const QString current = CaptionOf(currentItem());
    if (m_rows.empty()) {
        KeepItems();
    } else if (!m_keptItems.isEmpty() && shape == m_keptShape) {
        PutBackKeptItems();
    } else {
        DropKeptItems();
        clear();
        AddRows(nullptr, m_rows);
        ++m_itemBuilds;
    }
    m_itemsShape = m_rows.empty() ? QStringList() : shape;
    AttachWidgets(m_rows);
    ShowValues(m_rows);
    if (QTreeWidgetItem* item = ItemOf(current))
        setCurrentItem(item, 1, QItemSelectionModel::NoUpdate);
    m_filling = false;
    setEnabled(true);
    // An emptied grid is laid out when it is painted next: rows shown again before that (an object
    // selected in place of another) find the scroll bar and the columns as they left them.
    if (m_rows.empty())
        return;
    // Laid out, scroll bar and header included, now rather than after the first paint, which
    // would then find that the rows need a scroll bar and paint the grid and the bar again. A
    // scroll bar that comes or goes with the rows changes the viewport's width, and the header
    // stretches the value column to it; told of that, the view would repaint the column once more
    // on a timer, after the first paint. A rebuilt grid is painted whole anyway: the header stays
    // quiet, and the row widgets are placed again for the new width after.
    {
        const QSignalBlocker quiet(header());
        executeDelayedItemsLayout();
        updateGeometries();
    }
    updateGeometries();
    // The same rows come back where they were scrolled to; other rows start at the top.
    if (shape == m_scrolledShape)
        verticalScrollBar()->setValue(m_scrolledTo);
}

// Emptied, the grid shows no rows, but keeps their items out of the tree: an object shown next is
// most often of the kind shown last (an object placed or selected in place of another, whose
// inspector is emptied as the other is unselected), and its rows then take the same items back
// with new values instead of being built again.
void PropertyGrid::KeepItems()
{
    DropKeptItems();
    // No current or selected row while nothing is shown, and none when the items come back.
    selectionModel()->clear();
    // The row widgets go back to the spares first: a view with widgets on its rows lays itself out
    // at once as rows leave or come, taking the scroll bar away and bringing it back even when the
    // rows come back before the grid is painted.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (itemWidget(*it, 1))
            closePersistentEditor(*it, 1);
    m_keptItems = invisibleRootItem()->takeChildren();
    m_keptShape = m_itemsShape;
}

void PropertyGrid::PutBackKeptItems()
{
    const QList<QTreeWidgetItem*> items = std::exchange(m_keptItems, {});
    addTopLevelItems(items);
    // The view forgot which rows were expanded when they left it: the groups open again.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() > 0)
            (*it)->setExpanded(true);
}

void PropertyGrid::DropKeptItems()
{
    qDeleteAll(std::exchange(m_keptItems, {}));
}

void PropertyGrid::Commit(const QString& caption, const QString& value)
{
    m_committing = true;
    emit rowCommitted(caption, value);
    m_committing = false;
}

void PropertyGrid::EditRow(const QString& caption)
{
    QTreeWidgetItem* item = ItemOf(caption);
    if (!item)
        return;
    setCurrentItem(item, 1);
    editItem(item, 1);
}

QList<QToolButton*> PropertyGrid::FontStyleButtons() const
{
    QTreeWidgetItem* item = ItemOf(QStringLiteral("Font Style"));
    QWidget* holder = item ? itemWidget(item, 1) : nullptr;
    return holder ? holder->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly) : QList<QToolButton*>{};
}

QToolButton* PropertyGrid::RowButton(const QString& caption) const
{
    QTreeWidgetItem* item = ItemOf(caption);
    QWidget* holder = item ? itemWidget(item, 1) : nullptr;
    return holder ? holder->findChild<QToolButton*>(caption) : nullptr;
}

bool PropertyGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The caption column edits the value beside it.
    if (index.isValid() && index.column() == 0 && trigger != NoEditTriggers)
        return QTreeWidget::edit(index.siblingAtColumn(1), trigger, event);
    return QTreeWidget::edit(index, trigger, event);
}

QTreeWidgetItem* PropertyGrid::EditableNeighbour(bool forward) const
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return nullptr;
    do {
        item = forward ? itemBelow(item) : itemAbove(item);
    } while (item && !(item->flags() & Qt::ItemIsEditable));
    return item;
}

void PropertyGrid::EditNeighbour(bool forward)
{
    if (QTreeWidgetItem* item = EditableNeighbour(forward)) {
        setCurrentItem(item, 1);
        editItem(item, 1);
    }
}

QModelIndex PropertyGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Tab and Shift+Tab go from row to row (the value column), skipping rows that take no text.
    if (action == MoveNext || action == MovePrevious) {
        QTreeWidgetItem* item = EditableNeighbour(action == MoveNext);
        return item ? indexFromItem(item, 1) : currentIndex();
    }
    return QTreeWidget::moveCursor(action, modifiers);
}

void PropertyGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != EditingState) {
        QTreeWidgetItem* item = currentItem();
        const QString caption = CaptionOf(item);
        const InspectorRow* row = FindRow(m_rows, caption);
        if (row && IsEventRow(row->Id) && row->Value.isEmpty()) {
            emit rowDoubleClicked(caption);
        } else if (row && IsEditable(row)) {
            editItem(item, 1);
        } else {
            emit enterPressed();
        }
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void PropertyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    const QString caption = CaptionOf(item);
    const InspectorRow* row = FindRow(m_rows, caption);
    if (row && (IsEventRow(row->Id) || row->Kind == RowKind::Button)) {
        setCurrentItem(item, 1);
        emit rowDoubleClicked(caption);
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void PropertyGrid::KeepRowPictures(bool keep)
{
    m_keepRowPictures = keep;
}

void PropertyGrid::PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // Thin lines between the rows and between caption and value, as inspectors draw them.
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    const int x = columnViewportPosition(1) - 1;
    painter->drawLine(QPoint(x, option.rect.top()), QPoint(x, option.rect.bottom()));
    painter->restore();
}

namespace {

// The image a painter paints on (a window's backing store), when it is one.
const QImage* TargetImage(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(engine->paintDevice());
}

// A key made of the values appended: numbers as their bytes, texts with their length.
class KeyWriter {
public:
    KeyWriter(QByteArray& key, std::vector<std::pair<QFont, QString>>& fonts) : m_key(key), m_fonts(fonts)
    {
        m_key.reserve(512);
    }

    template <typename T>
    KeyWriter& operator<<(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_key.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    KeyWriter& operator<<(QStringView text)
    {
        *this << text.size();
        m_key.append(reinterpret_cast<const char*>(text.data()), text.size() * qsizetype(sizeof(QChar)));
        return *this;
    }
    KeyWriter& operator<<(const QString& text) { return *this << QStringView(text); }
    // Fonts compare quicker than their keys are made: the few fonts of a grid keep theirs.
    KeyWriter& operator<<(const QFont& font)
    {
        auto it = std::find_if(m_fonts.begin(), m_fonts.end(), [&font](const std::pair<QFont, QString>& known) {
            return known.first == font && known.first.resolveMask() == font.resolveMask();
        });
        if (it == m_fonts.end()) {
            if (m_fonts.size() >= 8)
                m_fonts.erase(m_fonts.begin());
            m_fonts.emplace_back(font, font.key());
            it = m_fonts.end() - 1;
        }
        return *this << it->second;
    }
    KeyWriter& operator<<(const QPen& pen)
    {
        return *this << pen.color().rgba() << pen.widthF() << int(pen.style()) << int(pen.capStyle())
                     << int(pen.joinStyle()) << int(pen.brush().style());
    }
    KeyWriter& operator<<(const QVariant& value)
    {
        if (!value.isValid())
            return *this << char(0);
        if (value.typeId() == QMetaType::QString)
            return *this << char(1) << value.toString();
        QByteArray other;
        QDataStream out(&other, QIODevice::WriteOnly);
        out << value;
        return *this << char(2) << other.size() << QLatin1StringView(other);
    }
    KeyWriter& operator<<(QLatin1StringView bytes)
    {
        m_key.append(bytes.data(), bytes.size());
        return *this;
    }

private:
    QByteArray& m_key;
    std::vector<std::pair<QFont, QString>>& m_fonts;
};

} // namespace

// Everything the painting of the row reads: its cells' data and state, the view's geometry, focus,
// palette and font, the painter's state. Empty when the row is to be painted directly: the selected
// and the current row, any row of a paint that does not reach across the grid, while the mouse is
// over the grid (the style may mark the row under it) or while a value is being edited, and on a
// painter that is not plainly moved or a background that is not a plain colour.
QByteArray PropertyGrid::RowPictureKey(const QPainter& painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QWidget* port = viewport();
    const QBrush background = port->palette().brush(port->backgroundRole());
    const QTransform& moved = painter.worldTransform();
    const QImage* target = TargetImage(painter);
    if (!m_keepRowPictures || !m_wholeWidthExposed || !target || target->devicePixelRatio() != 1.0 ||
        state() == EditingState || port->underMouse() || !port->autoFillBackground() ||
        background.style() != Qt::SolidPattern || moved.type() > QTransform::TxTranslate || moved.dx() != 0 ||
        moved.dy() != 0 || painter.opacity() != 1.0)
        return {};
    // The selected and the current row are painted in place: their highlight is shaded by where
    // it lies on the device.
    const QTreeWidgetItem* item = itemFromIndex(index);
    const QModelIndex current = currentIndex();
    if (!item || (option.state & QStyle::State_Selected) ||
        selectionModel()->isRowSelected(index.row(), index.parent()) ||
        (current.isValid() && current.parent() == index.parent() && current.row() == index.row()))
        return {};
    QByteArray key;
    KeyWriter out(key, m_fontKeys);
    out << int(target->format());
    out << option.rect << int(option.state) << int(option.features) << int(option.direction)
        << option.palette.cacheKey() << int(option.palette.currentColorGroup()) << option.font
        << option.showDecorationSelected << int(option.viewItemPosition) << int(option.decorationPosition)
        << int(option.displayAlignment) << int(option.textElideMode) << option.decorationSize;
    out << background.color().rgba() << palette().cacheKey() << int(palette().currentColorGroup())
        << palette().color(QPalette::Midlight).rgba() << font();
    out << painter.font() << int(painter.renderHints()) << int(painter.layoutDirection())
        << int(painter.compositionMode()) << int(painter.backgroundMode()) << painter.brushOrigin() << painter.pen()
        << int(painter.brush().style()) << painter.brush().color().rgba();
    out << port->width() << header()->offset() << indentation() << rootIsDecorated() << itemsExpandable() << isEnabled()
        << hasFocus() << isActiveWindow() << int(selectionBehavior());
    out << item->childCount() << item->isExpanded() << isFirstColumnSpanned(index.row(), index.parent());
    // The branch column shows the item's depth and, for each level, whether more rows follow.
    for (const QTreeWidgetItem* at = item; at; at = at->parent()) {
        const QTreeWidgetItem* parent = at->parent();
        auto* self = const_cast<QTreeWidgetItem*>(at);
        const int position = parent ? parent->indexOfChild(self) : indexOfTopLevelItem(self);
        const int count = parent ? parent->childCount() : topLevelItemCount();
        out << (position + 1 < count);
    }
    static const int roles[] = {Qt::DisplayRole,    Qt::DecorationRole, Qt::FontRole,          Qt::ForegroundRole,
                                Qt::BackgroundRole, Qt::CheckStateRole, Qt::TextAlignmentRole, Qt::ToolTipRole};
    for (int column = 0; column < columnCount(); ++column) {
        const QModelIndex cell = index.siblingAtColumn(column);
        out << column << columnViewportPosition(column) << columnWidth(column) << isColumnHidden(column)
            << int(cell.flags()) << selectionModel()->isSelected(cell) << (indexWidget(cell) != nullptr)
            << isPersistentEditorOpen(cell);
        for (int role : roles)
            out << item->data(column, role);
    }
    return key;
}

void PropertyGrid::paintEvent(QPaintEvent* event)
{
    // The view paints a row only in the columns the exposed part reaches: a row is pictured only
    // when it is painted across the whole grid.
    m_wholeWidthExposed = event->rect().left() <= 0 && event->rect().right() >= viewport()->width() - 1;
    QTreeWidget::paintEvent(event);
    m_wholeWidthExposed = false;
}

void PropertyGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QByteArray key = RowPictureKey(*painter, option, index);
    if (key.isEmpty()) {
        PaintRow(painter, option, index);
        return;
    }
    // The row is pictured over the whole width of the grid, on the background the grid is filled
    // with before its rows are painted, and shown where it stands.
    const QPoint at(0, option.rect.top());
    if (const QImage* picture = m_rowPictures.object(key)) {
        painter->drawImage(at, *picture);
        return;
    }
    auto picture = std::make_unique<QImage>(viewport()->width(), option.rect.height(), TargetImage(*painter)->format());
    picture->fill(viewport()->palette().brush(viewport()->backgroundRole()).color());
    {
        QPainter p(picture.get());
        p.translate(-at);
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.setBrush(painter->brush());
        p.setBrushOrigin(painter->brushOrigin());
        p.setBackground(painter->background());
        p.setBackgroundMode(painter->backgroundMode());
        p.setRenderHints(painter->renderHints());
        p.setLayoutDirection(painter->layoutDirection());
        PaintRow(&p, option, index);
    }
    painter->drawImage(at, *picture);
    const qsizetype bytes = picture->sizeInBytes();
    m_rowPictures.insert(key, picture.release(), bytes);
}

} // namespace pw
