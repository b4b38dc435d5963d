/*
 * Builds the components palette as a tree with one category item per registry category and one
 * button item per block-registry entry from "TDgrLabel" on, each icon taken from a picture list.
 * That list holds the twelve built-in kinds' pictures first, drawn by their own painters, then
 * previews of custom-library items. An event filter on the tree's viewport routes presses and
 * moves to TreeMousePressed and TreeMouseMoved. A left press with no modifiers, on an editable and
 * visible layer, records the caption under the cursor and sets an override cursor; a move past the
 * drag distance starts a QDrag carrying that caption. A plain click instead asks the design view
 * to start inserting the kind.
 */
#include "designer/ObjectPalette.h"

#include "designer/DesignerPanel.h"
#include "diagram/Registry.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/ObjectPainters.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

namespace {

// One size for the tree's icons, the picture scaling, the drag pixmap and the drag cursor, so all
// of them match.
constexpr int kIconSize = 24;
// Only button items set this role; category items read back an empty string here, which is how
// clicks, presses and selection on a category come to nothing.
constexpr int kCaptionRole = Qt::UserRole + 1;

// The built-in pictures, in the order and under the names the palette has always kept them.
struct BuiltIn {
    const char* name;
    ObjectKind kind;
};
// RebuildPalette keeps exactly the first kBuiltInPictures pictures, so this array fixes that
// prefix of the picture list.
constexpr BuiltIn kBuiltIns[ObjectPalette::kBuiltInPictures] = {
    {"label", ObjectKind::Label},
    {"button", ObjectKind::Button},
    {"Rounded Button", ObjectKind::ButtonRound},
    {"Circle Button", ObjectKind::CircleButton},
    {"Image", ObjectKind::Image},
    {"checkBox", ObjectKind::CheckBox},
    {"Radio Button", ObjectKind::RadioButton},
    {"ProgressBar", ObjectKind::ProgressBar},
    {"Box", ObjectKind::Box},
    {"Rounded Box", ObjectKind::BoxRound},
    {"Circle", ObjectKind::Circle},
    {"Line", ObjectKind::Line},
};

// A kind's picture: a new object of the kind drawn by its own painter, white on black as on a
// KS0108 display, scaled to fit the icon.
QIcon KindPicture(ObjectKind kind)
{
    // A FileError while drawing still yields an entry, with an empty icon, so the built-in prefix
    // keeps its full length.
    try {
        DisplayContext context;
        context.UniqueName = nullptr;
        std::unique_ptr<DiagramControl> object = CreateDisplayObject(kind, context);
        if (!object)
            return {};
        Diagram diagram;
        diagram.Color = clBlack;
        diagram.AddControl(std::move(object));
        return QIcon(QPixmap::fromImage(ControlsPicture(diagram, kIconSize, context.Colors())));
    } catch (const FileError&) {
        // A picture that cannot be made leaves the button without one.
        return {};
    }
}

} // namespace

ObjectPalette::ObjectPalette(DesignerPanel& designer, QWidget* parent) : QWidget(parent), m_designer(&designer)
{
    // Kinds and painters must be registered before LoadBuiltInPictures creates objects and
    // RebuildPalette reads the block registry.
    RegisterObjectKinds();
    RegisterObjectPainters();
    setObjectName(QStringLiteral("DiagramButtons1"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(kIconSize, kIconSize));
    m_tree->setIndentation(12);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setToolTip(QStringLiteral("Click on control and then click on display to insert"));
    m_tree->setStyleSheet(
        QStringLiteral("QTreeWidget::item { min-height: 29px; }"
                       "QTreeWidget::item:hover, QTreeWidget::item:selected { background: #87CEEB; color: black; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // Mouse events reach the viewport, not the tree widget, so the filter sits there and
    // eventFilter checks for it.
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString caption = item ? item->data(0, kCaptionRole).toString() : QString();
        if (!caption.isEmpty())
            KindButtonClicked(caption);
    });
    LoadBuiltInPictures();
    RebuildPalette();
    // The destructor undoes this, but only while the designer still holds this palette.
    m_designer->AttachPalette(this);
}

ObjectPalette::~ObjectPalette()
{
    // The application must not be left with a drag cursor pushed by this palette.
    RestoreCursor();
    // m_designer is a QPointer, so it reads null once the panel is gone, and the check skips it.
    if (m_designer && m_designer->palette() == this)
        m_designer->AttachPalette(nullptr);
}

void ObjectPalette::LoadBuiltInPictures()
{
    // Cleared first, so a second load does not append the built-ins twice.
    m_pictures.clear();
    for (const BuiltIn& b : kBuiltIns)
        m_pictures.push_back({QString::fromLatin1(b.name), KindPicture(b.kind)});
}

// The first case-insensitive match wins. A library item captioned "box" therefore shows the
// built-in "Box" picture.
QIcon ObjectPalette::PictureFor(const QString& caption) const
{
    for (const Picture& picture : m_pictures)
        if (picture.name.compare(caption, Qt::CaseInsensitive) == 0)
            return picture.icon;
    return {};
}

void ObjectPalette::SetLibrary(const CustomObjectLibrary* library)
{
    m_library = library;
    RebuildPalette();
}

void ObjectPalette::RebuildPalette()
{
    // Pictures after the built-in ones belong to library items, named after their buttons.
    if (m_pictures.size() > size_t(kBuiltInPictures))
        m_pictures.resize(size_t(kBuiltInPictures));
    if (m_library)
        for (const LibraryItem& item : m_library->Items()) {
            const QImage preview = item.PreviewImage();
            // An item with no preview adds no picture; its button then gets the empty icon
            // PictureFor returns.
            if (!preview.isNull())
                m_pictures.push_back(
                    {item.Caption, QIcon(QPixmap::fromImage(preview.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                                                           Qt::SmoothTransformation)))});
        }
    m_tree->clear();

    const auto& items = BlockRegistry::Instance().Items();
    // A missing "TDgrLabel" gives a negative index, which is clamped to 0 so the whole registry is
    // used.
    const int first = std::max(0, BlockRegistry::Instance().IndexOf(QStringLiteral("TDgrLabel")));
    // Categories are kept in order of first appearance; empty and repeated names are skipped.
    QStringList categories;
    for (int i = first; i < int(items.size()); ++i)
        if (!items[size_t(i)].Category.isEmpty() && !categories.contains(items[size_t(i)].Category))
            categories.append(items[size_t(i)].Category);

    QFont categoryFont = m_tree->font();
    categoryFont.setBold(true);
    QFont buttonFont = m_tree->font();
    buttonFont.setBold(true);
    std::vector<QTreeWidgetItem*> categoryItems;
    for (const QString& name : categories) {
        auto* item = new QTreeWidgetItem(m_tree, QStringList{name});
        item->setForeground(0, QColor(0x80, 0x80, 0x80));
        item->setFont(0, categoryFont);
        // Categories are enabled but not selectable, so SelectedButton and SelectedCategory never
        // report one.
        item->setFlags(Qt::ItemIsEnabled);
        categoryItems.push_back(item);
    }
    for (int i = first; i < int(items.size()); ++i) {
        const BlockRegistryItem& entry = items[size_t(i)];
        const qsizetype c = categories.indexOf(entry.Category);
        // Entries with an empty category have no category item and get no button.
        if (c < 0)
            continue;
        auto* button = new QTreeWidgetItem(categoryItems[size_t(c)], QStringList{entry.Caption});
        button->setData(0, kCaptionRole, entry.Caption);
        button->setFont(0, buttonFont);
        button->setIcon(0, PictureFor(entry.Caption));
        button->setSizeHint(0, QSize(30, 29));
    }
    m_tree->expandAll();
}

QStringList ObjectPalette::Categories() const
{
    QStringList names;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        names.append(m_tree->topLevelItem(i)->text(0));
    return names;
}

QStringList ObjectPalette::Buttons(const QString& category) const
{
    QStringList names;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* cat = m_tree->topLevelItem(i);
        if (cat->text(0) != category)
            continue;
        for (int j = 0; j < cat->childCount(); ++j)
            names.append(cat->child(j)->data(0, kCaptionRole).toString());
    }
    return names;
}

QRect ObjectPalette::ButtonRect(const QString& caption) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* cat = m_tree->topLevelItem(i);
        for (int j = 0; j < cat->childCount(); ++j)
            if (cat->child(j)->data(0, kCaptionRole).toString() == caption)
                return m_tree->visualItemRect(cat->child(j));
    }
    return {};
}

QString ObjectPalette::CaptionAt(QPoint pos) const
{
    const QTreeWidgetItem* item = m_tree->itemAt(pos);
    return item ? item->data(0, kCaptionRole).toString() : QString();
}

QString ObjectPalette::SelectedButton() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // The current item can outlive a cleared selection, so it must also be selected to count.
    return item && item->isSelected() ? item->data(0, kCaptionRole).toString() : QString();
}

QString ObjectPalette::SelectedCategory() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item && item->isSelected() && item->parent() ? item->parent()->text(0) : QString();
}

void ObjectPalette::ClearSelectedButton()
{
    m_tree->clearSelection();
    // Both are cleared; with only the selection cleared, the current item could still be selected
    // again by keys.
    m_tree->setCurrentItem(nullptr);
}

QMimeData* ObjectPalette::MimeDataFor(const QString& caption)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), caption.toUtf8());
    return data;
}

// ----- cursors ---------------------------------------------------------------------------------------------

void ObjectPalette::SetDragCursor(const QString& caption)
{
    const QIcon icon = PictureFor(caption);
    // The cursor's hotspot is the picture's top-left corner. A caption with no picture uses the
    // copy cursor.
    const QCursor cursor = icon.isNull() ? QCursor(Qt::DragCopyCursor) : QCursor(icon.pixmap(kIconSize), 0, 0);
    // Once an override is pushed, later presses replace it instead of stacking, so one
    // restoreOverrideCursor undoes it.
    if (m_overrideCursor)
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
    m_overrideCursor = true;
    if (m_designer)
        m_designer->view()->SetDiagramCursor(cursor);
}

void ObjectPalette::RestoreCursor()
{
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
}

void ObjectPalette::EndDrag()
{
    m_draggedItem.clear();
    RestoreCursor();
}

// ----- handlers --------------------------------------------------------------------------------------------

void ObjectPalette::KindButtonClicked(const QString& caption)
{
    TMyScreen* screen = m_designer ? m_designer->project().CurrentScreen() : nullptr;
    if (!screen || caption.isEmpty())
        return;
    // The twelve kinds are registered under their class names; anything else is a library item.
    const QString id = DesignerPanel::RegistryIdOfCaption(caption);
    m_designer->view()->StartInserting(id);
}

void ObjectPalette::TreeMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    // A press with any of these modifiers starts nothing.
    const Qt::KeyboardModifiers relevant = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (button != Qt::LeftButton || (modifiers & relevant))
        return;
    TMyScreen* screen = m_designer ? m_designer->project().CurrentScreen() : nullptr;
    if (!screen)
        return;
    // The press is ignored when the current layer index names no layer.
    const DiagramLayer* layer = screen->Diagram->LayerAt(screen->CurrentLayer);
    if (!layer)
        return;
    if (!layer->Editable) {
        dmDialogs().MessageBox(
            QStringLiteral("You can not add objects to locked layer. Unlock layer first, then add the object."),
            MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    if (!layer->Visible) {
        dmDialogs().MessageBox(
            QStringLiteral(
                "You can not add objects to invisible layer. Make layer visible first, then add the object."),
            MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    // The press position is set even when no button is hit; an empty caption also clears a drag
    // left from an earlier press.
    m_draggedItem = CaptionAt(pos);
    m_pressPos = pos;
    if (m_draggedItem.isEmpty())
        return;
    SetDragCursor(m_draggedItem);
}

void ObjectPalette::TreeMouseMoved(Qt::MouseButtons buttons, QPoint pos)
{
    // The check runs before the button test, so moving over the palette ends a pending drag even
    // with no button held.
    if (!m_designer || !m_designer->isVisible()) {
        // Nothing can be dropped on a hidden display.
        if (!m_draggedItem.isEmpty())
            EndDrag();
        return;
    }
    if (m_draggedItem.isEmpty() || !(buttons & Qt::LeftButton))
        return;
    // With a drag distance of 10, a move from (10,10) to (13,14) has Manhattan length 7 and starts
    // no drag.
    if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    StartDrag();
}

void ObjectPalette::StartDrag()
{
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the mime data made here.
    drag->setMimeData(MimeDataFor(m_draggedItem));
    const QIcon icon = PictureFor(m_draggedItem);
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(kIconSize));
    // exec runs its own event loop and returns only when the drop or cancel is done.
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    // A drag that ended anywhere but on the display leaves nothing armed.
    if (action == Qt::IgnoreAction)
        EndDrag();
}

bool ObjectPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            TreeMousePressed(e->button(), e->modifiers(), e->position().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            TreeMouseMoved(e->buttons(), e->position().toPoint());
        }
    }
    // The base result is always returned, so presses still reach the tree for selection and
    // itemClicked.
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
