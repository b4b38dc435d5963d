// The designer's commands on the selection in the main window: the "Align and Distribute" family,
// grouping, send to back and bring to front, with their menu, tool bar and enabled states. What
// they do is ArrangeCommands' (model); here they become actions.
#include "shell/WindowActions.h"

#include "shell/MainWindowInternal.h"

#include "model/commands/ArrangeCommands.h"

namespace pw {

using namespace mainwindow;

namespace {

struct ArrangeAction {
    const char* name;
    const char* caption;
    void (ArrangeCommands::*run)();
    int minimum;        // selected objects the command needs (0: its own rule)
    const char* button; // the tool-bar button's shorter caption (the menu and the tip keep the full one)
};

// In the order of the "Align and Distribute" menu; a null name stands for a separator.
const ArrangeAction kAlignActions[] = {
    {"actAlignLeft", "Align Left", &ArrangeCommands::AlignLeft, 2, "Left"},
    {"actAlignRight", "Align Right", &ArrangeCommands::AlignRight, 2, "Right"},
    {"actAlignVertialCenters", "Align Vertical Centers", &ArrangeCommands::AlignVerticalCenters, 2, "Vert. Centers"},
    {nullptr, nullptr, nullptr, 0, nullptr},
    {"actAlignTop", "Align Top", &ArrangeCommands::AlignTop, 2, "Top"},
    {"actAlignBottom", "Align Bottom", &ArrangeCommands::AlignBottom, 2, "Bottom"},
    {"actAlignHorizontalCenters", "Align Horizontal Centers", &ArrangeCommands::AlignHorizontalCenters, 2,
     "Horz. Centers"},
    {nullptr, nullptr, nullptr, 0, nullptr},
    {"actMakeSameWidth", "Make Same Width", &ArrangeCommands::MakeSameWidth, 2, "Same Width"},
    {"actMakeSameHeight", "Make Same Height", &ArrangeCommands::MakeSameHeight, 2, "Same Height"},
    {"actMakeSameSize", "Make Same Size", &ArrangeCommands::MakeSameSize, 2, "Same Size"},
    {"actSpaceEquallyHorz", "Space Equally Horizontal", &ArrangeCommands::SpaceEquallyHorizontally, 3, "Space Horz."},
    {"actSpaceEquallyVert", "Space Equally Vertical", &ArrangeCommands::SpaceEquallyVertically, 3, "Space Vert."},
    {"actStickHorizontal", "Stick Horizontal", &ArrangeCommands::StickHorizontally, 2, "Stick Horz."},
    {"actStickVertical", "Stick Vertical", &ArrangeCommands::StickVertically, 2, "Stick Vert."},
};

const ArrangeAction kOrderActions[] = {
    {"actBringToFront", "Bring to Front", &ArrangeCommands::BringToFront, 0, nullptr},
    {"actSendToBack", "Send To Back", &ArrangeCommands::SendToBack, 0, nullptr},
    {"actGroupSelecteds", "Group Selected", &ArrangeCommands::GroupSelection, 0, nullptr},
    {"actUngroupSelecteds", "Ungroup Selected", &ArrangeCommands::UngroupSelection, 0, nullptr},
};

} // namespace

void WindowActions::CreateArrangeActions()
{
    m_arrange = std::make_unique<ArrangeCommands>(m_window.project());
    m_arrange->Changed = [this](bool selectionTold) {
        // Names (a new group), inspector rows and the surface follow the change; after grouping
        // and ungrouping the selection's panels heard of it once already, and the surface repaints.
        if (DesignerPanel* designer = Designer()) {
            designer->FillComponentsCB();
            if (selectionTold)
                designer->view()->Refresh();
            else
                designer->SurfaceSelectionChanged();
        }
        UpdateActions();
    };
    const auto add = [this](const ArrangeAction& a) {
        QAction* action = AddAction(QLatin1String(a.name), QLatin1String(a.caption));
        const auto run = a.run;
        connect(action, &QAction::triggered, &m_window, [this, run] { ((*m_arrange).*run)(); });
    };
    for (const ArrangeAction& a : kAlignActions)
        if (a.name)
            add(a);
    for (const ArrangeAction& a : kOrderActions)
        add(a);
}

QMenu* WindowActions::AddAlignMenu(QMenu* menu)
{
    QMenu* align = menu->addMenu(QStringLiteral("Align and Distribute"));
    for (const ArrangeAction& a : kAlignActions) {
        if (a.name)
            align->addAction(Action(QLatin1String(a.name)));
        else
            align->addSeparator();
    }
    return align;
}

void WindowActions::AddArrangeCommands(QMenu* menu, bool separateGroupCommands)
{
    menu->addSeparator();
    AddAlignMenu(menu);
    menu->addSeparator();
    menu->addAction(Action(QStringLiteral("actBringToFront")));
    menu->addAction(Action(QStringLiteral("actSendToBack")));
    if (separateGroupCommands)
        menu->addSeparator();
    menu->addAction(Action(QStringLiteral("actGroupSelecteds")));
    menu->addAction(Action(QStringLiteral("actUngroupSelecteds")));
}

void WindowActions::CreateAlignToolBar()
{
    QToolBar* bar = AddToolBar(QStringLiteral("ToolBarAlign"), QStringLiteral("Align and Distribute"));
    for (const ArrangeAction& a : kAlignActions)
        if (a.name) {
            QAction* action = Action(QLatin1String(a.name));
            action->setIconText(QLatin1String(a.button));
            action->setToolTip(QLatin1String(a.caption));
            bar->addAction(action);
        }
}

void WindowActions::UpdateArrangeActions()
{
    for (const ArrangeAction& a : kAlignActions)
        if (a.name)
            Action(QLatin1String(a.name))->setEnabled(m_arrange->CanAlign(a.minimum));
    Action(QStringLiteral("actBringToFront"))->setEnabled(m_arrange->CanBringToFront());
    Action(QStringLiteral("actSendToBack"))->setEnabled(m_arrange->CanSendToBack());
    Action(QStringLiteral("actGroupSelecteds"))->setEnabled(m_arrange->CanGroupSelection());
    Action(QStringLiteral("actUngroupSelecteds"))->setEnabled(m_arrange->CanUngroupSelection());
}

} // namespace pw
