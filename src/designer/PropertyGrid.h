#pragma once
// The property grid of the inspectors: a caption column and a value column over the rows of an
// InspectorRows list. Text rows edit in place, combo rows drop their list (pick-only or open to
// typing), the font-style row shows four toggle buttons, a button row a "..." button, groups are
// expanded. The grid keeps no values of its own: every committed value, button click and
// double-click is reported, and the owner shows the rows again.
//
// Keyboard: typing on a row starts editing it, F2 or Enter opens the editor, Enter commits,
// Escape puts the old value back, Tab and Shift+Tab commit and go to the next or previous row;
// leaving a row commits its value too. In a pick-only list the keys typed pick the entry that
// begins with them, committed as one value by Enter, Tab or leaving the row; a choice made in the
// dropped list is committed at once. Enter on an empty event row names its routine.
#include "designer/InspectorRows.h"

#include <QCache>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QTreeWidget>

class QToolButton;

namespace pw {

class PropertyGrid : public QTreeWidget {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);
    ~PropertyGrid() override;

    // Shows the rows: values in place when the captions are the same, rebuilt otherwise.
    void SetRows(const InspectorRows& rows);
    QTreeWidgetItem* ItemOf(const QString& caption) const;
    QString CaptionOf(const QTreeWidgetItem* item) const;
    // Opens the editor of a row (the current row becomes that one).
    void EditRow(const QString& caption);
    // The toggle buttons of the font-style row (bold, italic, underline, strike-out), when shown.
    QList<QToolButton*> FontStyleButtons() const;
    QToolButton* RowButton(const QString& caption) const;
    int SplitterPosition() const { return columnWidth(0); }
    // Opens the editor of the next (or previous) row that takes a value.
    void EditNeighbour(bool forward);
    // Rows painted before are shown again from their pictures (on by default); off, every row is
    // painted anew, as the tests compare, and the pictures kept wait.
    void KeepRowPictures(bool keep);
    int KeptRowPictures() const { return int(m_rowPictures.count()); }
    // How many times rows were built as items of the tree: rows of the shape shown before, the
    // grid emptied between or not, take the items they had.
    int ItemBuilds() const { return m_itemBuilds; }

signals:
    void rowCommitted(const QString& caption, const QString& value);
    void fontStyleClicked(pw::TFontStyles styles);
    void rowDoubleClicked(const QString& caption);
    void rowSelected(const QString& caption);
    void enterPressed();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class PropertyGridDelegate;
    const InspectorRow* RowOf(const QModelIndex& index) const;
    QTreeWidgetItem* EditableNeighbour(bool forward) const;
    void AddRows(QTreeWidgetItem* parent, const InspectorRows& rows);
    void ShowValues(const InspectorRows& rows);
    void AttachWidgets(const InspectorRows& rows);
    void KeepItems();
    void PutBackKeptItems();
    void DropKeptItems();
    void Commit(const QString& caption, const QString& value);
    QWidget* MakeRowWidget(const InspectorRow& row);
    // Takes a row widget whose row went (already hidden) to be shown again; false for others.
    bool KeepRowWidget(QWidget* widget);
    void PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QByteArray RowPictureKey(const QPainter& painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const;

    InspectorRows m_rows;
    // Row widgets whose rows went, by kind of row, ready for the next rows that show one.
    QHash<QString, QWidget*> m_spareRowWidgets;
    // The shape of the last rows shown and where they were scrolled to.
    QStringList m_scrolledShape;
    // The shape the tree's items were made for; the items of the last rows shown, taken out of the
    // tree while it shows none (not owned by it), and the shape they were made for.
    QStringList m_itemsShape;
    QList<QTreeWidgetItem*> m_keptItems;
    QStringList m_keptShape;
    int m_itemBuilds = 0;
    int m_scrolledTo = 0;
    bool m_committing = false;
    bool m_filling = false;
    // Pictures of rows as painted, by all that their painting depends on: showing another object
    // of a kind shown before paints only the rows whose values differ.
    bool m_keepRowPictures = true;
    bool m_wholeWidthExposed = false; // the paint under way reaches across the grid
    mutable QCache<QByteArray, QImage> m_rowPictures;
    mutable std::vector<std::pair<QFont, QString>> m_fontKeys; // fonts met, with their keys
};

} // namespace pw
