#pragma once
// The frame of the main window: its docked panels, the named window layouts of the "Layouts" tool
// bar and the colour theme of the "Themes" tool bar. The window docks its panels here; the frame
// arranges them, saves and restores their arrangement and paints them in the chosen theme.
#include "shell/Themes.h"
#include "shell/WindowLayouts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QDockWidget;
class QMainWindow;
class QMenu;
class QTabWidget;
class QToolBar;
class QWidget;

namespace pw {

class DesignerPanel;
class FocusRing;
class IniFile;
class WelcomeCommands;

class WindowFrame : public QObject {
    Q_OBJECT
public:
    // The panels in the order the view commands address them.
    static const QStringList& PanelNames();

    // settings: the program settings (Settings.ini), where the chosen layout and theme are kept;
    // saveProgramSettings writes them all when the user saves a layout.
    WindowFrame(QMainWindow& window, IniFile& settings, std::function<void()> saveProgramSettings);

    // ----- docked panels ----------------------------------------------------------------------------
    // Docks a panel, hidden until the window's arrangement shows it.
    QDockWidget* AddPanel(const QString& name, const QString& caption, QWidget* content, int minWidth = 0,
                          int minHeight = 0);
    QDockWidget* Dock(const QString& panelName) const { return m_docks.value(panelName); }
    // Sets a panel's caption, which is also its tab's text in a tab group, laying out the main
    // window again only when the tab bar needs another size.
    void SetPanelCaption(QDockWidget* dock, const QString& caption);
    // Where the keys go when the panel that has them goes out of sight: the design surface.
    void SetFocusHome(QWidget* home) { m_focusHome = home; }
    // The panels go before the project they work on.
    void DeletePanels();
    // The View menu's commands that show and hide each panel (checked while it shows), in the order
    // of PanelNames.
    const QList<QAction*>& PanelActions() const { return m_panelActions; }
    void CreatePanelActions();
    void UpdatePanelActions();
    // The arrangement of the panels when no layout file exists yet.
    void ApplyDefaultArrangement();

    // ----- window layouts ---------------------------------------------------------------------------
    WindowLayouts& layouts() { return m_layouts; }
    // The editable combo of the "Layouts" tool bar, made at its start.
    QComboBox* LayoutCombo() const { return m_layoutCombo; }
    void CreateLayoutCombo(QToolBar& bar);
    void LoadLayoutList();
    void ApplyChosenLayout();
    // Shows the floating panels that a layout set before the window showed has held back; called
    // once the window is shown.
    void ShowHeldBackPanels();
    void SaveChosenLayout();
    void RemoveChosenLayout();
    // At closing, the chosen layout keeps the window's arrangement ("Default" is never written).
    void KeepChosenLayout();

    // ----- themes -----------------------------------------------------------------------------------
    // The parts of the window a theme paints besides its style sheet.
    struct ThemedParts {
        QWidget* inspector = nullptr;
        DesignerPanel* designer = nullptr;
        QWidget* resourcePanel = nullptr;
        QTabWidget* codePages = nullptr;
        WelcomeCommands* welcome = nullptr;
    };
    void SetThemedParts(const ThemedParts& parts) { m_themed = parts; }
    // The "Themes" tool bar with its theme combo, at the theme kept in Settings.ini.
    QToolBar* CreateThemesToolBar();
    QComboBox* ThemeCombo() const { return m_themeCombo; }
    // The ring around the widget that has the keyboard focus, in the theme's colour.
    FocusRing* focusRing() const { return m_focusRing; }
    const ThemeStyles& Styles() const { return m_styles; }
    void ApplyChosenTheme();
    void ApplyThemeToWelcomePage();

private:
    // A panel's content is shown only while the panel is in sight, its tab in front.
    void FollowSight(QDockWidget& dock, bool inSight);
    void ShowSetLayoutError(const QString& name, const QString& path, const QString& reason);
    void ShowDamagedLayoutError(const QString& name, const QString& path);

    QMainWindow& m_window;
    IniFile& m_settings;
    std::function<void()> m_saveProgramSettings;
    QHash<QString, QDockWidget*> m_docks;
    QList<QAction*> m_panelActions;
    WindowLayouts m_layouts;
    QComboBox* m_layoutCombo = nullptr;
    QComboBox* m_themeCombo = nullptr;
    ThemeStyles m_styles;
    ThemedParts m_themed;
    FocusRing* m_focusRing = nullptr;
    QPointer<QWidget> m_focusHome;
    QList<QPointer<QDockWidget>> m_heldBack; // floating panels waiting for the window to show
    bool m_focusAwaitsHome = false;          // a panel went out of sight with the keys before the surface showed
};

} // namespace pw
