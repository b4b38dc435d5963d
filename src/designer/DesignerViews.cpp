#include "designer/DesignerViews.h"

#include "designer/DesignerPanel.h"

namespace pw {

// ----- project views -----------------------------------------------------------------------------

DesignerProjectViews::DesignerProjectViews(DesignerPanel& panel, ProjectViews* next)
    : m_panel(panel), m_next(next ? next : &m_none)
{
}

void DesignerProjectViews::SetWindowCaption(const QString& caption)
{
    m_next->SetWindowCaption(caption);
}
void DesignerProjectViews::SetBusyCursor(bool busy)
{
    m_panel.view()->SetDiagramCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    m_next->SetBusyCursor(busy);
}
void DesignerProjectViews::SetSaveActionsEnabled(bool enabled)
{
    m_next->SetSaveActionsEnabled(enabled);
}

void DesignerProjectViews::ScreenAdded(TMyScreen& screen, bool select)
{
    m_panel.OnScreenAdded(screen, select);
    m_next->ScreenAdded(screen, select);
}

void DesignerProjectViews::ScreensRead()
{
    m_panel.OnScreensRead();
    m_next->ScreensRead();
}

void DesignerProjectViews::ScreenReadAsCurrent(TMyScreen& screen)
{
    m_panel.OnScreenReadAsCurrent(screen);
    m_next->ScreenReadAsCurrent(screen);
}

void DesignerProjectViews::ScreenRemoved(TMyScreen& screen)
{
    m_panel.OnScreenRemoved(screen);
    m_next->ScreenRemoved(screen);
}

void DesignerProjectViews::CurrentScreenChanged(TMyScreen* screen)
{
    m_panel.OnCurrentScreenChanged(screen);
    m_next->CurrentScreenChanged(screen);
}

void DesignerProjectViews::SetCurrentDiagramVisible(bool visible)
{
    m_panel.view()->setVisible(visible);
    m_next->SetCurrentDiagramVisible(visible);
}

void DesignerProjectViews::ShowZoom(const QString& text)
{
    m_next->ShowZoom(text);
}

void DesignerProjectViews::DisplayColoursApplied(const DisplayColors& colors)
{
    m_panel.view()->Refresh();
    m_next->DisplayColoursApplied(colors);
}

void DesignerProjectViews::RefreshDisplayCaption()
{
    m_next->RefreshDisplayCaption();
}
void DesignerProjectViews::UpdateStatusBar(const QString& selection, const QString& screen, const QString& file)
{
    m_next->UpdateStatusBar(selection, screen, file);
}
void DesignerProjectViews::ClearObjectInspector()
{
    m_next->ClearObjectInspector();
}
void DesignerProjectViews::ProjectClosing()
{
    m_next->ProjectClosing();
}

void DesignerProjectViews::ProjectClosed()
{
    m_panel.OnProjectClosed();
    m_next->ProjectClosed();
}

void DesignerProjectViews::ShowGeneratedFiles()
{
    m_next->ShowGeneratedFiles();
}
void DesignerProjectViews::ClearGeneratedCodeViews()
{
    m_next->ClearGeneratedCodeViews();
}
void DesignerProjectViews::UserCodeReplaced()
{
    m_next->UserCodeReplaced();
}
void DesignerProjectViews::ActivateDisplayPanel()
{
    m_next->ActivateDisplayPanel();
}
void DesignerProjectViews::ActivateWelcomePanel()
{
    m_next->ActivateWelcomePanel();
}
void DesignerProjectViews::RecentProjectsChanged()
{
    m_next->RecentProjectsChanged();
}
void DesignerProjectViews::RefreshLocateResourceButton()
{
    m_next->RefreshLocateResourceButton();
}
bool DesignerProjectViews::ShowNewProjectDialog(NewProjectForm& form)
{
    return m_next->ShowNewProjectDialog(form);
}
int DesignerProjectViews::ShowProjectSettingsDialog()
{
    return m_next->ShowProjectSettingsDialog();
}

// ----- settings observer ----------------------------------------------------------------------------

DesignerSettingsObserver::DesignerSettingsObserver(DesignerPanel& panel, SettingsObserver* next)
    : m_panel(panel), m_next(next ? next : &m_none)
{
}

void DesignerSettingsObserver::SetDesignerColours(TColor drawColor, TColor clearColor)
{
    m_panel.view()->Refresh();
    m_next->SetDesignerColours(drawColor, clearColor);
}

void DesignerSettingsObserver::SetCodeLanguage(int compilerKind)
{
    m_next->SetCodeLanguage(compilerKind);
}

bool DesignerSettingsObserver::HasCurrentScreen() const
{
    return m_panel.project().CurrentScreen != nullptr;
}

bool DesignerSettingsObserver::CurrentScreenIsPortrait() const
{
    const TMyScreen* s = m_panel.project().CurrentScreen;
    return s && s->Orientation != 0;
}

void DesignerSettingsObserver::ApplyDisplaySizeToCurrentScreen(int width, int height, const QString& zoomText)
{
    m_panel.ApplyDisplaySizeToCurrentScreen(width, height, zoomText);
    m_next->ApplyDisplaySizeToCurrentScreen(width, height, zoomText);
}

void DesignerSettingsObserver::RepaintCurrentScreen()
{
    m_panel.view()->Refresh();
    m_next->RepaintCurrentScreen();
}

void DesignerSettingsObserver::SetScreensShowHint(bool show)
{
    m_panel.SetScreensShowHint(show);
    m_next->SetScreensShowHint(show);
}

void DesignerSettingsObserver::ProjectModified()
{
    m_panel.project().DiagramModified = true;
    m_next->ProjectModified();
}

void DesignerSettingsObserver::ShowResourcePanel()
{
    m_next->ShowResourcePanel();
}
void DesignerSettingsObserver::HideResourcePanel()
{
    m_next->HideResourcePanel();
}
void DesignerSettingsObserver::RefreshLocateResourceButton()
{
    m_next->RefreshLocateResourceButton();
}
void DesignerSettingsObserver::OpenCompilerUpgradePage(const QString& compilerName)
{
    m_next->OpenCompilerUpgradePage(compilerName);
}

QString DesignerSettingsObserver::ProjectFileName() const
{
    const QString name = m_next->ProjectFileName();
    return name.isEmpty() ? m_panel.project().ProjectFileName : name;
}

void DesignerSettingsObserver::ConvertEventsCode()
{
    m_next->ConvertEventsCode();
}
void DesignerSettingsObserver::SetOutputFolder(const QString& folder)
{
    m_next->SetOutputFolder(folder);
}
void DesignerSettingsObserver::ShowGeneratedFiles()
{
    m_next->ShowGeneratedFiles();
}
int DesignerSettingsObserver::ShowSaveBoardDialog(QString& boardName)
{
    return m_next->ShowSaveBoardDialog(boardName);
}

} // namespace pw
