#pragma once
// Adapters that let the project's flows and the settings controller reach the designer panel.
// Each handles what concerns the design surface and hands every call on to the next view or
// observer in the chain (the main window's own), so the shell plugs in one chain:
//
//   DesignerProjectViews views(panel, &shellViews);        project.SetViews(&views);
//   DesignerSettingsObserver observer(panel, &shellObs);    settings.SetObserver(&observer);
#include "model/ProjectServices.h"
#include "model/SettingsController.h"

namespace pw {

class DesignerPanel;

class DesignerProjectViews : public ProjectViews {
public:
    explicit DesignerProjectViews(DesignerPanel& panel, ProjectViews* next = nullptr);
    void SetNext(ProjectViews* next) { m_next = next ? next : &m_none; }

    void SetWindowCaption(const QString& caption) override;
    void SetBusyCursor(bool busy) override;
    void SetSaveActionsEnabled(bool enabled) override;
    void ScreenAdded(TMyScreen& screen, bool select) override;
    void ScreensRead() override;
    void ScreenReadAsCurrent(TMyScreen& screen) override;
    void ScreenRemoved(TMyScreen& screen) override;
    void CurrentScreenChanged(TMyScreen* screen) override;
    void SetCurrentDiagramVisible(bool visible) override;
    void ShowZoom(const QString& text) override;
    void DisplayColoursApplied(const DisplayColors& colors) override;
    void RefreshDisplayCaption() override;
    void UpdateStatusBar(const QString& selection, const QString& screen, const QString& file) override;
    void ClearObjectInspector() override;
    void ProjectClosing() override;
    void ProjectClosed() override;
    void ShowGeneratedFiles() override;
    void ClearGeneratedCodeViews() override;
    void UserCodeReplaced() override;
    void ActivateDisplayPanel() override;
    void ActivateWelcomePanel() override;
    void RecentProjectsChanged() override;
    void RefreshLocateResourceButton() override;
    bool ShowNewProjectDialog(NewProjectForm& form) override;
    int ShowProjectSettingsDialog() override;

private:
    DesignerPanel& m_panel;
    NoProjectViews m_none;
    ProjectViews* m_next;
};

class DesignerSettingsObserver : public SettingsObserver {
public:
    explicit DesignerSettingsObserver(DesignerPanel& panel, SettingsObserver* next = nullptr);
    void SetNext(SettingsObserver* next) { m_next = next ? next : &m_none; }

    void SetDesignerColours(TColor drawColor, TColor clearColor) override;
    void SetCodeLanguage(int compilerKind) override;
    bool HasCurrentScreen() const override;
    bool CurrentScreenIsPortrait() const override;
    void ApplyDisplaySizeToCurrentScreen(int width, int height, const QString& zoomText) override;
    void RepaintCurrentScreen() override;
    void SetScreensShowHint(bool show) override;
    void ProjectModified() override;
    void ShowResourcePanel() override;
    void HideResourcePanel() override;
    void RefreshLocateResourceButton() override;
    void OpenCompilerUpgradePage(const QString& compilerName) override;
    QString ProjectFileName() const override;
    void ConvertEventsCode() override;
    void SetOutputFolder(const QString& folder) override;
    void ShowGeneratedFiles() override;
    int ShowSaveBoardDialog(QString& boardName) override;

private:
    DesignerPanel& m_panel;
    SettingsObserver m_none;
    SettingsObserver* m_next;
};

} // namespace pw
