// The colour themes of the main window: the theme combo on the "Themes" tool bar, the styles it
// gives the window's parts, and the choice kept in Settings.ini.
#include "shell/MainWindowInternal.h"
#include "shell/Themes.h"
#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"

#include <QTabBar>

namespace pw {

using namespace mainwindow;

namespace {

// Uses the style's Light colour for the background and its Text colour for text. Auto-fill makes
// the palette's background actually paint. A null panel, one not created yet, is skipped.
void PaintPanel(QWidget* panel, const QString& style)
{
    if (!panel)
        return;
    const StyleColors c = ColorsOfStyle(style);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, c.Light);
    palette.setColor(QPalette::WindowText, c.Text);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

} // namespace

void MainWindow::CreateThemesToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Themes"));
    bar->setObjectName(QStringLiteral("ToolbarThemes"));
    m_toolBars << bar;
    m_themeCombo = new QComboBox(bar);
    m_themeCombo->setObjectName(QStringLiteral("ColorsCB"));
    m_themeCombo->addItems(ThemeNames());
    m_themeCombo->setMinimumWidth(140);
    bar->addWidget(m_themeCombo);
    // The saved index comes from the main section of Settings.ini. A value outside the combo's
    // range falls back to 0; with five themes, a stored 7 or -1 gives the first theme.
    const int index = m_settingsIni.ReadInteger(kMainSection, QStringLiteral("ColorsCB.ItemIndex"), 0);
    m_themeCombo->setCurrentIndex(index >= 0 && index < m_themeCombo->count() ? index : 0);
    // This is connected after the saved index is set, so restoring it does not apply the theme or
    // write the settings back.
    connect(m_themeCombo, &QComboBox::currentIndexChanged, this, [this] { ApplyChosenTheme(); });
}

void MainWindow::ApplyChosenTheme()
{
    // The new styles are worked out from the chosen index together with the current ones.
    m_styles = ThemeStylesFor(m_themeCombo->currentIndex(), m_styles);
    setStyleSheet(WindowStyleSheet(m_styles));
    PaintPanel(m_inspector, m_styles.Panels);
    PaintPanel(m_designer, m_styles.Panels);
    PaintPanel(m_resourcePanel, m_styles.ResourcePanel);
    // The pager may still be null; its tab bar is styled only when it exists.
    if (m_pager)
        m_pager->tabBar()->setStyleSheet(TabBarStyleSheet(m_styles.CodePages));
    // The designer's screen tabs are styled only when Designer() returns a panel.
    if (DesignerPanel* designer = Designer())
        designer->screenTabs()->setStyleSheet(TabBarStyleSheet(m_styles.DisplayTabs));
    ApplyThemeToWelcomePage();
    // Both the index and the caption are stored; CreateThemesToolBar reads the index back.
    m_settingsIni.WriteInteger(kMainSection, QStringLiteral("ColorsCB.ItemIndex"), m_themeCombo->currentIndex());
    m_settingsIni.WriteString(kMainSection, QStringLiteral("ColorsCB.Text"), m_themeCombo->currentText());
}

void MainWindow::ApplyThemeToWelcomePage()
{
    // The page is styled only when page() returns one.
    if (WelcomePage* page = m_welcome->page())
        page->ApplyStyle(m_styles.Pagers);
}

} // namespace pw
