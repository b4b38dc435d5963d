#pragma once
// The adapter that lets the settings controller reach the designer panel. It handles what
// concerns the design surface and hands every call on to the next observer in the chain (the main
// window's own), so the shell plugs in one chain:
//
//   DesignerSettingsObserver observer(panel, &shellObs);    settings.SetObserver(&observer);
#include "model/SettingsController.h"

namespace pw {

class DesignerPanel;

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
