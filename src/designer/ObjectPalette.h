#pragma once
// The object palette in the "Components palette" panel: the categories of the block registry ("Common",
// "Basic", then those of library items) with one button per registered kind, in registry order.
// A click on a button arms the design surface to place that kind at the next click on it; a press
// and drag carries the kind onto the surface, which creates it at the drop point. A press first
// checks the current layer: no objects go to a locked or hidden layer.
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "designer/DesignerPanel.h"
#include "model/objects/CustomObjects.h"

class QTreeWidget;
class QTreeWidgetItem;
class QMimeData;

namespace pw {

class ObjectPalette : public QWidget, public LibraryPalette {
    Q_OBJECT
public:
    // The format of a palette drag's data: the button's caption as UTF-8.
    static constexpr const char* kMimeType = "application/x-panelwright-palette-item";
    static constexpr int kBuiltInPictures = 12;

    explicit ObjectPalette(DesignerPanel& designer, QWidget* parent = nullptr);
    ~ObjectPalette() override;

    // Rebuilds categories and buttons from the block registry (from the entry "TDgrLabel" on) and
    // the pictures after the twelve built-in ones: those of the library's items.
    void RebuildPalette() override;
    // The custom-object library whose item pictures the palette shows (not owned; may be none).
    void SetLibrary(const CustomObjectLibrary* library);

    // The categories in order, and the button captions of one category in order.
    QStringList Categories() const;
    QStringList Buttons(const QString& category) const;
    // The button's place on screen (for tests and the tour), or an empty rectangle.
    QRect ButtonRect(const QString& caption) const;
    QTreeWidget* tree() const { return m_tree; }

    // The button the last click selected, or empty; Delete Custom Object clears it.
    QString SelectedButton() const override;
    // The category of the selected button, or empty.
    QString SelectedCategory() const override;
    void ClearSelectedButton() override;
    // The button under the mouse at the last press that passed the layer checks, or empty.
    QString DraggedItem() const { return m_draggedItem; }
    // After a drop on the surface (or when it was refused): no drag item, cursors back.
    void EndDrag();

    // The data a drag of the button carries.
    static QMimeData* MimeDataFor(const QString& caption);
    // The picture of a caption (the first whose name matches without regard to case).
    QIcon PictureFor(const QString& caption) const;

    // ----- handlers ------------------------------------------------------------------------------------
    void KindButtonClicked(const QString& caption);
    // A press at a point of the tree's viewport with the given buttons and modifiers.
    void TreeMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void TreeMouseMoved(Qt::MouseButtons buttons, QPoint pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Picture {
        QString name;
        QIcon icon;
    };
    void LoadBuiltInPictures();
    QString CaptionAt(QPoint pos) const;
    void SetDragCursor(const QString& caption);
    void RestoreCursor();
    void StartDrag();

    QPointer<DesignerPanel> m_designer; // the palette may outlive the panel it was docked beside
    const CustomObjectLibrary* m_library = nullptr;
    QTreeWidget* m_tree = nullptr;
    std::vector<Picture> m_pictures; // pngToolsImages
    QString m_draggedItem;
    QPoint m_pressPos;
    bool m_overrideCursor = false;
};

} // namespace pw
