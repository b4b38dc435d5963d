#pragma once
// Keeps a tool bar from laying out again for action changes that do not touch its buttons' sizes.
// A tool bar, and each of its buttons, takes every change of an action as a new look: the button
// sets its icon again, which asks for a new layout, and the bar's new layout lays out the whole
// main window with all its docks. Yet a command turning enabled or disabled (Cut as the selection
// comes and goes, Undo after every step) only needs its button repainted. The filter lets a
// change through when it changes what the bar lays out (whether the action is shown or a
// separator, its texts, icon, font, menu and priority), and otherwise gives the button the
// action's state itself.
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

class QAction;
class QToolBar;

namespace pw {

class ToolBarLayoutFilter : public QObject {
public:
    // Watches the bar and its buttons (and goes with the bar).
    explicit ToolBarLayoutFilter(QToolBar& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Look {
        bool visible = true;
        bool separator = false;
        QString text;
        QString iconText;
        qint64 icon = 0;
        QFont font;
        QObject* menu = nullptr;
        int priority = 0;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const QAction& action);
    void WatchButtonOf(const QAction& action);
    // Whether the change leaves the watched widget's look of the action as it last passed.
    bool SameLook(const QObject* watched, const QAction& action);

    QToolBar& m_bar;
    // The look each watched widget (the bar, a button) last took of an action.
    QHash<QPair<const QObject*, const QAction*>, Look> m_laidOut;
};

} // namespace pw
