#pragma once
// The docked layer list (LayerSelector, "Layers"): a tool bar (new layer, delete layer, the
// hidden move buttons, "Show All Layers") over a three-column grid of the current screen's layers
// (visibility picture, name, lock picture) with its pop-up menu. What the commands do is the
// LayerManager's; the form shows its rows and passes clicks, edits and keys to it.
#include "model/commands/LayerManager.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;
class QTableWidget;
class QToolBar;

namespace pw {

class DesignerPanel;

class LayerSelector : public QWidget {
    Q_OBJECT
public:
    explicit LayerSelector(DesignerPanel& designer, QWidget* parent = nullptr);
    ~LayerSelector() override;

    LayerManager& layers() { return m_layers; }
    QTableWidget* Grid() const { return m_grid; }
    QCheckBox* ShowAllLayersBox() const { return m_showAll; }
    QMenu* PopupMenu() const { return m_popup; }
    QAction* Action(const QString& name) const;
    // Shows the rows again and sets the commands' enabled and checked states.
    void RefreshGrid();
    void UpdateActions();

signals:
    // The rows changed (a layer added, deleted, renamed, shown, hidden, locked or unlocked) or
    // their selection did.
    void layersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddAction(const QString& name, const QString& caption);
    void GridSelectionChanged();
    // The grid's pictures are drawn once and kept: every refresh puts one on each row's cells.
    const QIcon& Picture(const QString& index);

    DesignerPanel& m_designer;
    QPointer<DesignerPanel> m_designerAlive; // the panels may go in any order
    LayerManager m_layers;
    QToolBar* m_toolBar = nullptr;
    QTableWidget* m_grid = nullptr;
    QCheckBox* m_showAll = nullptr;
    QMenu* m_popup = nullptr;
    QList<QAction*> m_actions;
    bool m_refreshing = false;
    int m_editedRow = -1;
    QHash<QString, QIcon> m_pictures;
};

} // namespace pw
