/*
 * Lets the settings controller's observer calls reach the designer panel: each override does the
 * panel's share, such as redrawing the surface, applying display sizes or hints, or marking the
 * project modified, then hands the same call to the next observer. With no next observer given,
 * calls go to the default SettingsObserver member, so forwarding never goes through a null
 * pointer. The two current-screen queries are answered from the panel's project alone and are not
 * forwarded.
 */
#include "designer/DesignerViews.h"

#include "designer/DesignerPanel.h"

namespace pw {

// ----- settings observer ----------------------------------------------------------------------------

DesignerSettingsObserver::DesignerSettingsObserver(DesignerPanel& panel, SettingsObserver* next)
    : m_panel(panel), m_next(next ? next : &m_none)
{
}

void DesignerSettingsObserver::SetDesignerColours(TColor drawColor, TColor clearColor)
{
    // The colours are not read here; the surface is only redrawn before the call goes on.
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
    // Any non-zero Orientation counts as portrait; no current screen answers false.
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
    // The project is flagged modified first, then the rest of the chain is told.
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
    // The chain's answer wins; an empty one falls back to the project's own file name.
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
