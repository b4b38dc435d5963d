/*
 * Filters the ActionChanged events of a tool bar and of its buttons, and lets one through only
 * when the action's layout-relevant properties differ from those last let through for that
 * watcher. A recorded look is kept for each pair of watcher and action: filled at construction,
 * updated as changes pass, and dropped when an action leaves the bar or a button is destroyed.
 * When a button's event is swallowed, the action's other state is copied onto the button by hand.
 */
#include "shell/ToolBarLayoutFilter.h"

#include <QAction>
#include <QActionEvent>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

namespace pw {

ToolBarLayoutFilter::ToolBarLayoutFilter(QToolBar& bar) : QObject(&bar), m_bar(bar)
{
    for (const QAction* action : bar.actions()) {
        m_laidOut.insert({&bar, action}, LookOf(*action));
        WatchButtonOf(*action);
    }
    bar.installEventFilter(this);
}

ToolBarLayoutFilter::Look ToolBarLayoutFilter::LookOf(const QAction& action)
{
    return {action.isVisible(),       action.isSeparator(), action.text(),           action.iconText(),
            action.icon().cacheKey(), action.font(),        action.menu<QObject*>(), int(action.priority())};
}

void ToolBarLayoutFilter::WatchButtonOf(const QAction& action)
{
    auto* button = qobject_cast<QToolButton*>(m_bar.widgetForAction(const_cast<QAction*>(&action)));
    if (!button || button->defaultAction() != &action || m_laidOut.contains({button, &action}))
        return;
    m_laidOut.insert({button, &action}, LookOf(action));
    button->installEventFilter(this);
    // The entry goes with its button, so a later button at the same address starts with no record.
    connect(button, &QObject::destroyed, this, [this, button, &action] { m_laidOut.remove({button, &action}); });
}

bool ToolBarLayoutFilter::SameLook(const QObject* watched, const QAction& action)
{
    const Look look = LookOf(action);
    auto known = m_laidOut.find({watched, &action});
    if (known == m_laidOut.end()) {
        m_laidOut.insert({watched, &action}, look);
        return false;
    }
    // A first sighting is recorded and let through, because nothing is known yet about what was
    // laid out.
    if (*known == look)
        return true;
    *known = look;
    return false;
}

bool ToolBarLayoutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ActionRemoved && watched == &m_bar) {
        m_laidOut.remove({&m_bar, static_cast<QActionEvent*>(event)->action()});
        return false;
    }
    if (event->type() != QEvent::ActionChanged)
        return false;
    QAction* action = static_cast<QActionEvent*>(event)->action();
    if (watched == &m_bar) {
        // The bar hears of a change before the action's button does.
        WatchButtonOf(*action);
        return SameLook(watched, *action);
    }
    auto* button = qobject_cast<QToolButton*>(watched);
    // Returning true below stops the button's own handling, which would set its icon again and ask
    // for a layout.
    if (!button || button->defaultAction() != action || !SameLook(watched, *action))
        return false;
    // What the button would take from its action besides its look.
    button->setToolTip(action->toolTip());
    button->setStatusTip(action->statusTip());
    button->setWhatsThis(action->whatsThis());
    button->setCheckable(action->isCheckable());
    button->setChecked(action->isChecked());
    button->setEnabled(action->isEnabled());
    return true;
}

} // namespace pw
