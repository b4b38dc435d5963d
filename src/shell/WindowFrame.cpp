#include "shell/WindowFrame.h"

#include "shell/FocusRing.h"
#include "shell/MainWindowInternal.h"
#include "shell/NamedAction.h"
#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTimer>
#include <QVariant>

#include <utility>

namespace pw {

using namespace mainwindow;

namespace {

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

void ShowSystemLayoutError()
{
    dmDialogs().ShowErrorDialog(QStringLiteral("Cannot delete system section"),
                                QStringLiteral("Cannot delete system section"),
                                QStringLiteral("System section cannot be deleted."));
}

} // namespace

const QStringList& WindowFrame::PanelNames()
{
    static const QStringList names = {
        QStringLiteral("OBJECT_INSPECTOR"), QStringLiteral("DISPLAY"),        QStringLiteral("TOOLS"),
        QStringLiteral("USER_CODE"),        QStringLiteral("GENERATED_CODE"), QStringLiteral("LAYERS"),
        QStringLiteral("WELCOME")};
    return names;
}

WindowFrame::WindowFrame(QMainWindow& window, IniFile& settings, std::function<void()> saveProgramSettings)
    : QObject(&window), m_window(window), m_settings(settings), m_saveProgramSettings(std::move(saveProgramSettings)),
      m_focusRing(new FocusRing(window))
{
}

// ----- docked panels --------------------------------------------------------------------------------

QDockWidget* WindowFrame::AddPanel(const QString& name, const QString& caption, QWidget* content, int minWidth,
                                   int minHeight)
{
    auto* dock = new QDockWidget(caption, &m_window);
    dock->setObjectName(name);
    dock->setWidget(content);
    if (minWidth > 0)
        dock->setMinimumWidth(minWidth);
    if (minHeight > 0)
        dock->setMinimumHeight(minHeight);
    m_window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->hide();
    // A panel whose tab is behind another's is only moved out of the window, where Tab and the
    // keys would still reach it: its content is hidden while it is out of sight, keeping its size
    // so that the window is laid out as before.
    QSizePolicy policy = content->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    content->setSizePolicy(policy);
    connect(dock, &QDockWidget::visibilityChanged, this, [this, dock](bool inSight) { FollowSight(*dock, inSight); });
    // A panel taken out of its tab group as a window of its own says nothing of coming into
    // sight: it is looked at once it has moved.
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock] {
        QTimer::singleShot(0, dock,
                           [this, dock] { FollowSight(*dock, dock->isVisible() && !dock->visibleRegion().isEmpty()); });
    });
    m_docks.insert(name, dock);
    return dock;
}

void WindowFrame::FollowSight(QDockWidget& dock, bool inSight)
{
    QWidget* content = dock.widget();
    if (!content || content->isHidden() != inSight)
        return;
    QWidget* focused = content->window()->focusWidget();
    if (!inSight && content->isAncestorOf(focused)) {
        // The keys of a panel going out of sight go to the design surface. When that is not
        // shown yet (its tab comes forward next), they go nowhere until it is: a code editor
        // hidden with the focus would keep it.
        if (m_focusHome && m_focusHome->isVisible())
            m_focusHome->setFocus(Qt::OtherFocusReason);
        else
            focused->clearFocus();
        m_focusAwaitsHome = !m_focusHome || !m_focusHome->isVisible();
    }
    content->setVisible(inSight);
    if (inSight && m_focusAwaitsHome && m_focusHome && m_focusHome->isVisible()) {
        m_focusAwaitsHome = false;
        if (!m_window.focusWidget())
            m_focusHome->setFocus(Qt::OtherFocusReason);
    }
}

namespace {

// The tab of a panel docked in a tab group: the group's bar keeps the panel as each tab's data.
std::pair<QTabBar*, int> TabShowing(QMainWindow& window, const QDockWidget* dock)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i < bar->count(); ++i)
            if (qvariant_cast<quintptr>(bar->tabData(i)) == quintptr(dock))
                return {bar, i};
    return {nullptr, -1};
}

} // namespace

void WindowFrame::SetPanelCaption(QDockWidget* dock, const QString& caption)
{
    const auto [bar, tab] = TabShowing(m_window, dock);
    if (!bar || !bar->isVisible()) {
        dock->setWindowTitle(caption);
        return;
    }
    // A new tab text asks the whole main window to be laid out again, with every dock measured,
    // although a caption such as "Display: Screen12" after "Display: Screen11" needs no other room.
    // The bar takes the text as a hidden bar does (its tabs laid out when next asked) and asks
    // for the window's layout only when its size hints changed: then it takes the text once more,
    // as a shown bar does, which also keeps the current tab in sight.
    const QSize hint = bar->sizeHint();
    const QSize minimum = bar->minimumSizeHint();
    bar->setAttribute(Qt::WA_WState_Visible, false);
    dock->setWindowTitle(caption);
    bar->setAttribute(Qt::WA_WState_Visible, true);
    if (bar->sizeHint() != hint || bar->minimumSizeHint() != minimum)
        bar->setTabText(tab, bar->tabText(tab));
    else
        bar->update();
}

void WindowFrame::DeletePanels()
{
    qDeleteAll(m_docks);
    m_docks.clear();
}

void WindowFrame::CreatePanelActions()
{
    static const char* const captions[] = {"Inspector",      "Display", "Components Palette", "User Code",
                                           "Generated Code", "Layers",  "Welcome Page"};
    static const char* const actionNames[] = {"actViewInspector", "actViewDisplay",       "actViewTools",
                                              "actViewUserCode",  "actViewGeneratedCode", "actViewLayers",
                                              "actViewWelcome"};
    for (int i = 0; i < PanelNames().size(); ++i) {
        QDockWidget* dock = Dock(PanelNames()[i]);
        QAction* toggle = NewNamedAction(&m_window, QLatin1String(actionNames[i]), QLatin1String(captions[i]));
        toggle->setCheckable(true);
        connect(toggle, &QAction::triggered, dock, [dock] {
            dock->setVisible(!dock->isVisible());
            if (dock->isVisible())
                dock->raise();
        });
        // The check mark follows the panel at once: shown, hidden, or its tab brought forward.
        connect(dock, &QDockWidget::visibilityChanged, toggle,
                [toggle, dock] { toggle->setChecked(dock->isVisible()); });
        m_panelActions << toggle;
    }
}

void WindowFrame::UpdatePanelActions()
{
    for (int i = 0; i < m_panelActions.size(); ++i)
        m_panelActions[i]->setChecked(Dock(PanelNames()[i])->isVisible());
}

void WindowFrame::ApplyDefaultArrangement()
{
    auto d = [this](const char* name) { return m_docks.value(QLatin1String(name)); };
    for (QDockWidget* dock : m_docks)
        dock->setFloating(false);
    m_window.addDockWidget(Qt::LeftDockWidgetArea, d("TOOLS"));
    m_window.splitDockWidget(d("TOOLS"), d("DISPLAY"), Qt::Horizontal);
    m_window.splitDockWidget(d("DISPLAY"), d("OBJECT_INSPECTOR"), Qt::Horizontal);
    m_window.tabifyDockWidget(d("DISPLAY"), d("USER_CODE"));
    m_window.tabifyDockWidget(d("USER_CODE"), d("GENERATED_CODE"));
    m_window.tabifyDockWidget(d("GENERATED_CODE"), d("WELCOME"));
    m_window.tabifyDockWidget(d("OBJECT_INSPECTOR"), d("LAYERS"));
    for (QDockWidget* dock : m_docks)
        dock->show();
    m_window.resizeDocks({d("TOOLS"), d("DISPLAY"), d("OBJECT_INSPECTOR")}, {180, 650, 310},
                         Qt::Horizontal); // the palette wide enough for its longest captions
    d("DISPLAY")->raise();
    d("OBJECT_INSPECTOR")->raise();
}

// ----- window layouts -------------------------------------------------------------------------------

void WindowFrame::CreateLayoutCombo(QToolBar& bar)
{
    m_layoutCombo = new QComboBox(&bar);
    m_layoutCombo->setObjectName(QStringLiteral("layoutCB"));
    m_layoutCombo->setEditable(true);
    m_layoutCombo->setInsertPolicy(QComboBox::NoInsert);
    m_layoutCombo->setMinimumWidth(120);
    bar.addWidget(m_layoutCombo);
}

void WindowFrame::LoadLayoutList()
{
    m_layoutCombo->clear();
    if (m_layouts.Names().isEmpty()) {
        // The default arrangement is made by the program and kept as the layout "Default".
        ApplyDefaultArrangement();
        try {
            m_layouts.Write(QLatin1String(kDefaultLayoutName), m_window.saveState(kLayoutVersion));
        } catch (const FileError&) {
            // Without a writable layouts folder the program still runs with its arrangement.
        }
    }
    m_layoutCombo->addItems(m_layouts.Names());
    const QString last = m_settings.ReadString(kMainSection, QStringLiteral("LastLayout"));
    int index = m_layoutCombo->findText(last, Qt::MatchFixedString);
    if (last.isEmpty() || index < 0)
        index = m_layoutCombo->findText(QLatin1String(kDefaultLayoutName), Qt::MatchFixedString);
    if (index >= 0)
        m_layoutCombo->setCurrentIndex(index);
    ApplyChosenLayout();
}

void WindowFrame::ApplyChosenLayout()
{
    const QString name = m_layoutCombo->currentText();
    const QString path = m_layouts.FileToRead(name);
    if (path.isEmpty())
        return;
    QByteArray state;
    try {
        state = m_layouts.Read(name);
    } catch (const FileError& e) {
        ShowSetLayoutError(name, path, e.message());
        return;
    }
    if (!m_window.restoreState(state, kLayoutVersion)) {
        ShowDamagedLayoutError(name, path);
        return;
    }
    // A floating panel is a window of its own that the window manager keeps above the main window
    // only when the main window was on the screen before it: one shown first is stacked as a
    // stranger, below the main window and behind it again at every click. Until the window shows,
    // the floating panels wait.
    if (!m_window.isVisible())
        for (QDockWidget* dock : std::as_const(m_docks))
            if (dock->isFloating() && !dock->isHidden()) {
                dock->hide();
                m_heldBack << dock;
            }
    m_settings.WriteString(kMainSection, QStringLiteral("LastLayout"), name);
}

void WindowFrame::ShowHeldBackPanels()
{
    for (QDockWidget* dock : std::exchange(m_heldBack, {}))
        if (dock && dock->isFloating())
            dock->show();
}

void WindowFrame::ShowSetLayoutError(const QString& name, const QString& path, const QString& reason)
{
    dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"),
                                QStringLiteral("Failed to load \"") + name + u'"',
                                QStringLiteral("Error occurred in attempt to load \"") +
                                    QDir::toNativeSeparators(path) + QStringLiteral("\"\r\n") + reason);
}

// The file was read but holds no arrangement this program can restore: saying that it cannot be
// accessed would send the user looking at permissions.
void WindowFrame::ShowDamagedLayoutError(const QString& name, const QString& path)
{
    dmDialogs().ShowErrorDialog(QStringLiteral("Layout file damaged"),
                                QStringLiteral("The layout file \"") + QDir::toNativeSeparators(path) +
                                    QStringLiteral("\" is damaged."),
                                QStringLiteral("The layout \"") + name +
                                    QStringLiteral("\" was not loaded; the window keeps its arrangement. Save the "
                                                   "layout again to replace the damaged file."));
}

void WindowFrame::SaveChosenLayout()
{
    const QString name = m_layoutCombo->currentText().trimmed();
    if (IsDefaultLayoutName(name)) {
        ShowSystemLayoutError();
        return;
    }
    const bool listed = m_layoutCombo->findText(name, Qt::MatchFixedString) >= 0;
    if (listed &&
        dmDialogs().ShowConfirmDialog(
            QStringLiteral("Overwrite \"") + name + QStringLiteral("\"?"),
            QStringLiteral("Do you want to overwrite \"") + name + QStringLiteral("\"?"),
            QStringLiteral("You are trying to modify an existing layout. If you choose \"Yes\", the old layout "
                           "will be replaced by the new one. Choose \"No\" to keep the old layout intact.")) != mrYes)
        return;
    try {
        m_layouts.Write(name, m_window.saveState(kLayoutVersion));
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(
            QStringLiteral("File not accessible"), QStringLiteral("Failed to save \"") + name + u'"',
            QStringLiteral("Error occurred in attempt to save \"") +
                QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + QStringLiteral("\"\r\n") + e.message());
        return;
    }
    m_settings.WriteString(kMainSection, QStringLiteral("LastLayout"), name);
    if (!listed)
        m_layoutCombo->addItem(name);
    m_layoutCombo->setCurrentText(name);
    m_saveProgramSettings();
}

void WindowFrame::RemoveChosenLayout()
{
    const QString name = m_layoutCombo->currentText().trimmed();
    if (IsDefaultLayoutName(name)) {
        ShowSystemLayoutError();
        return;
    }
    const int index = m_layoutCombo->findText(name, Qt::MatchFixedString);
    const auto failed = [&](const QString& why) {
        dmDialogs().ShowErrorDialog(QStringLiteral("File not accessible"),
                                    QStringLiteral("Failed to delete \"") + name + u'"',
                                    QStringLiteral("Error occurred in attempt to delete \"") +
                                        QDir::toNativeSeparators(m_layouts.FileToWrite(name)) + u'"' +
                                        (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    };
    // Only a listed layout is deleted: a typed name is never turned into a file to remove.
    if (index < 0 || !IsValidLayoutName(name)) {
        failed({});
        return;
    }
    if (dmDialogs().ShowConfirmDialog(
            QStringLiteral("Delete \"") + name + QStringLiteral("\"?"),
            QStringLiteral("Do you want to delete \"") + name + QStringLiteral("\"?"),
            QStringLiteral("You are trying to delete existing layout. If you choose \"Yes\", the "
                           "layout will be permanently deleted. Choose \"No\" to keep the layout.")) != mrYes)
        return;
    try {
        m_layouts.Remove(name);
    } catch (const FileError& e) {
        failed(e.message());
        return;
    }
    // A layout shipped with the program stays listed while its file is there.
    if (!m_layouts.Exists(name))
        m_layoutCombo->removeItem(index);
    if (m_layoutCombo->count() > 0)
        m_layoutCombo->setCurrentIndex(0);
}

void WindowFrame::KeepChosenLayout()
{
    const QString layout = m_layoutCombo->currentText().trimmed();
    if (IsDefaultLayoutName(layout) || !IsValidLayoutName(layout))
        return;
    try {
        m_layouts.Write(layout, m_window.saveState(kLayoutVersion));
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(
            QStringLiteral("File not accessible."), u'"' + layout + QStringLiteral("\" could not be accessed"),
            QStringLiteral("IDE attempted to write settings to \"") +
                QDir::toNativeSeparators(m_layouts.FileToWrite(layout)) + QStringLiteral("\".\r\n") +
                QStringLiteral("The following error occurred: \"") + e.message() + u'"');
    }
}

// ----- themes ---------------------------------------------------------------------------------------

QToolBar* WindowFrame::CreateThemesToolBar()
{
    QToolBar* bar = m_window.addToolBar(QStringLiteral("Themes"));
    bar->setObjectName(QStringLiteral("ToolbarThemes"));
    m_themeCombo = new QComboBox(bar);
    m_themeCombo->setObjectName(QStringLiteral("ColorsCB"));
    m_themeCombo->addItems(ThemeNames());
    m_themeCombo->setMinimumWidth(140);
    bar->addWidget(m_themeCombo);
    const int index = m_settings.ReadInteger(kMainSection, QStringLiteral("ColorsCB.ItemIndex"), 0);
    m_themeCombo->setCurrentIndex(index >= 0 && index < m_themeCombo->count() ? index : 0);
    connect(m_themeCombo, &QComboBox::currentIndexChanged, this, [this] { ApplyChosenTheme(); });
    return bar;
}

void WindowFrame::ApplyChosenTheme()
{
    m_styles = ThemeStylesFor(m_themeCombo->currentIndex(), m_styles);
    m_window.setStyleSheet(WindowStyleSheet(m_styles));
    m_focusRing->SetColor(FocusRingColor(m_styles));
    PaintPanel(m_themed.inspector, m_styles.Panels);
    PaintPanel(m_themed.designer, m_styles.Panels);
    PaintPanel(m_themed.resourcePanel, m_styles.ResourcePanel);
    if (m_themed.codePages)
        m_themed.codePages->tabBar()->setStyleSheet(TabBarStyleSheet(m_styles.CodePages));
    if (m_themed.designer)
        m_themed.designer->screenTabs()->setStyleSheet(TabBarStyleSheet(m_styles.DisplayTabs));
    ApplyThemeToWelcomePage();
    m_settings.WriteInteger(kMainSection, QStringLiteral("ColorsCB.ItemIndex"), m_themeCombo->currentIndex());
    m_settings.WriteString(kMainSection, QStringLiteral("ColorsCB.Text"), m_themeCombo->currentText());
}

void WindowFrame::ApplyThemeToWelcomePage()
{
    if (WelcomePage* page = m_themed.welcome ? m_themed.welcome->page() : nullptr)
        page->ApplyStyle(m_styles.Pagers);
}

} // namespace pw
