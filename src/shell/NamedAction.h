#pragma once
// An action known by its object name (the name menus, tool bars, layouts and tests look it up by).
#include <QAction>
#include <QKeySequence>

namespace pw {

inline QAction* NewNamedAction(QObject* owner, const QString& name, const QString& caption,
                               const QKeySequence& shortcut = {})
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

} // namespace pw
