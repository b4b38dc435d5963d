#pragma once
// The main window's status bar (the selection, the current screen, the project file and the count
// of objects on the screen) and the zoom of the current screen with its slider and box on the
// "Zoom" tool bar.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QMainWindow;
class QSlider;
class QToolBar;

namespace pw {

class DesignerPanel;
class Project;
class StatusPanel;

class StatusAndZoom : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 999;

    // designer: the design surface that shows the zoom (none while the window is being built).
    StatusAndZoom(QMainWindow& window, Project& project, std::function<DesignerPanel*()> designer);

    // The four panels of the status bar.
    void CreateStatusBar();
    // The slider and the zoom box at the end of the "Zoom" tool bar.
    void CreateZoomControls(QToolBar& bar);

    QString StatusText(int panel) const;
    void UpdateStatusBar(const QString& selection, const QString& screen, const QString& file);
    void ShowScreenName(const QString& name);
    void ClearObjectCount();

    // The zoom of the current screen, bounded to kMinZoom..kMaxZoom; ZoomBy steps from it.
    void SetZoom(int percent);
    void ZoomBy(int delta);
    void ShowZoom(const QString& text);
    // The slider and the box work while a screen is current.
    void EnableZoom(bool enabled);

private:
    void ApplyZoomText();

    QMainWindow& m_window;
    Project& m_project;
    std::function<DesignerPanel*()> m_designer;
    QList<StatusPanel*> m_panels;
    QComboBox* m_zoomCombo = nullptr;
    QSlider* m_zoomSlider = nullptr;
    int m_previousZoom = 100;
};

} // namespace pw
