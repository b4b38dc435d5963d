/*
 * Builds the start page widget: a left column of command links above the recent-projects list, a
 * tab pager with "Get Started" (two scroll boxes of link panels) and "Latest News", and a bottom
 * bar holding the given actions and the start-up check box. Every label link and panel-picture
 * click goes to LinkActivated. It triggers an enabled action or calls one of the Commands
 * callbacks, so the page never reaches the window itself. The news browser is filled by ShowNews,
 * driven by the NewsFeedDownload signals; each showing of the news tab starts a new download with
 * the address and cache path given to SetNewsFeed. Labels keep their source HTML so that
 * ApplyStyle can later recolour their links, while the event filter drives panel highlighting and
 * resizeEvent folds the bottom bar onto two rows.
 */
#include "shell/WelcomePage.h"

#include "shell/online/UpdateInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pw {

namespace {

const QString kCommand = QStringLiteral("cmd:");
// The links' own colour, and the property that keeps a label's text as written.
constexpr char kLinkColor[] = "#0080FF";
constexpr char kSourceHtml[] = "sourceHtml";
// Prefix of the demo links; LinkActivated strips it with mid(kExample.size()), so
// "example:Thermostat/Thermostat.pnwrt" reaches OpenExample as "Thermostat/Thermostat.pnwrt".
const QString kExample = QStringLiteral("example:");

// Joins the site address and the page text with nothing in between, so each page string must fit
// onto the address exactly as written.
QString Site(const char* page)
{
    return QLatin1String(kMakerWebSite) + QLatin1String(page);
}

QString Title()
{
    return QLatin1String(WelcomePage::kApplicationTitle);
}

// The pictures of the "Links" panels, drawn here so that they stay sharp and follow no file.
enum class Picture { Home, Shop, Compilers, ColourDisplay, Sharing, Packages };

// Paints on a 48 by 48 transparent pixmap: a translucent rounded square as backdrop, then 3-pixel
// round-capped strokes in the ink colour, with every shape's coordinates kept inside that square.
QPixmap PanelPicture(Picture picture)
{
    const int side = 48;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(2, 110, 102);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 164, 152, 40));
    // Inset by one pixel so the antialiased edge of the backdrop is not clipped at the pixmap
    // border.
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 8, 8);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (picture) {
    case Picture::Home:
        p.drawPolyline(QPolygonF({{10, 24}, {24, 11}, {38, 24}}));
        p.drawRect(QRectF(15, 23, 18, 14));
        p.drawLine(QPointF(24, 37), QPointF(24, 30));
        break;
    case Picture::Shop:
        p.drawRect(QRectF(12, 18, 24, 20));
        // QPainter arc angles are in sixteenths of a degree: from 0 to 180 * 16 draws the upper
        // half of the ellipse, standing above the rectangle.
        p.drawArc(QRectF(17, 9, 14, 16), 0, 180 * 16);
        break;
    case Picture::Compilers:
        p.drawPolyline(QPolygonF({{19, 14}, {11, 24}, {19, 34}}));
        p.drawPolyline(QPolygonF({{29, 14}, {37, 24}, {29, 34}}));
        break;
    case Picture::ColourDisplay: {
        QLinearGradient colours(12, 0, 36, 0);
        colours.setColorAt(0, QColor(230, 60, 60));
        colours.setColorAt(0.5, QColor(60, 180, 80));
        colours.setColorAt(1, QColor(60, 90, 220));
        p.fillRect(QRectF(12, 13, 24, 16), colours);
        p.drawRect(QRectF(10, 11, 28, 20));
        p.drawLine(QPointF(18, 37), QPointF(30, 37));
        break;
    }
    case Picture::Sharing:
        p.drawLine(QPointF(15, 24), QPointF(33, 14));
        p.drawLine(QPointF(15, 24), QPointF(33, 34));
        // The brush is set only after the two lines are drawn, so only the three dots come out
        // filled.
        p.setBrush(ink);
        for (const QPointF centre : {QPointF(15, 24), QPointF(33, 14), QPointF(33, 34)})
            p.drawEllipse(centre, 4, 4);
        break;
    case Picture::Packages:
        p.drawPolygon(QPolygonF({{24, 10}, {37, 17}, {37, 31}, {24, 38}, {11, 31}, {11, 17}}));
        p.drawPolyline(QPolygonF({{11, 17}, {24, 24}, {37, 17}}));
        p.drawLine(QPointF(24, 24), QPointF(24, 38));
        break;
    }
    return pixmap;
}

} // namespace

// CreateWelcomeTab reads entries 0, 1 and 2 by index for its pump station, thermostat and resource
// collection links, so this order and count must stay in step with those captions.
QStringList WelcomePage::DemoExamples()
{
    return {QStringLiteral("PumpStation/PumpStation.pnwrt"), QStringLiteral("Thermostat/Thermostat.pnwrt"),
            QStringLiteral("Resource_Collection_Demo/Resource_Collection_Demo.pnwrt")};
}

// Captures the digits of each size="N" and writes them back as a point size, e.g. size="11"
// becomes style="font-size:11pt"; a size that is not plain digits in double quotes is left as it
// was.
QString WelcomePage::RichText(const QString& html)
{
    static const QRegularExpression size(QStringLiteral("size=\"(\\d+)\""));
    QString text = html;
    text.replace(size, QStringLiteral("style=\"font-size:\\1pt\""));
    return text;
}

// The size 11 becomes 11pt through RichText; the text goes in unescaped, so callers pass captions
// without markup characters.
QString WelcomePage::TitleHtml(const QString& text)
{
    return QStringLiteral("<FONT face=\"TAHOMA\"  size=\"11\" ><B>") + text + QStringLiteral("</B></FONT>");
}

// The colour is written exactly as kLinkColor, because ApplyStyle finds it by the literal
// color="..." text in order to replace it.
QString WelcomePage::LinkHtml(const QString& address, const QString& caption)
{
    return QStringLiteral("<A href=\"") + address + QStringLiteral("\"><FONT color=\"") + QLatin1String(kLinkColor) +
           QStringLiteral("\" size=\"9\"  >") + caption + QStringLiteral("</FONT></A>");
}

// QLocale::c() keeps the day and month names in English whatever the system locale; note the two
// spaces before the year in the format.
QString WelcomePage::ProjectHint(const TRecentProject& project)
{
    return QStringLiteral("Location: ") + project.Path + QStringLiteral("\r\n") + QStringLiteral("Date: ") +
           QLocale::c().toString(project.FileAge, QStringLiteral("dddd, MMMM d,  yyyy hh:mm:ss"));
}

WelcomePage::WelcomePage(Commands commands, QWidget* parent) : QWidget(parent), m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("frmWelcome"));
    // The theme's page colour lies under the whole page, the left column included.
    setAttribute(Qt::WA_StyledBackground, true);
    // Made before the tabs and parented to the page, so it is deleted with the page; its signals
    // are connected at the end of the constructor.
    m_download = new NewsFeedDownload(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* body = new QHBoxLayout;
    m_body = body;
    outer->addLayout(body, 1);

    // Left column: the quick commands, then the recent projects.
    auto* left = new QVBoxLayout;
    // Each entry is a caption, a link from the cmd: set that LinkActivated recognises, and a tool
    // tip; an empty hint leaves the label without a tool tip.
    for (const auto& [caption, link, hint] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Open default examples", "cmd:examples", ""},
             {"Open existing project", "cmd:open", ""},
             {"Create new project", "cmd:new", "Create a new package"},
             {"Help", "cmd:help", ""}}) {
        QLabel* label = HtmlLabel(LinkHtml(QLatin1String(link), QLatin1String(caption)));
        label->setToolTip(QLatin1String(hint));
        left->addWidget(label);
    }
    left->addSpacing(10);
    left->addWidget(HtmlLabel(TitleHtml(QStringLiteral("Recent Projects"))));
    m_recent = new QListWidget(this);
    m_recent->setObjectName(QStringLiteral("AdvSmoothImageListBox1"));
    m_recent->setIconSize(QSize(24, 24));
    // With a custom policy a right click emits customContextMenuRequested and no default menu
    // appears.
    m_recent->setContextMenuPolicy(Qt::CustomContextMenu);
    m_recent->setMinimumWidth(200);
    // Filtered so that the mouse over the list falls into the last case of eventFilter and clears
    // the panel highlight.
    m_recent->installEventFilter(this);
    left->addWidget(m_recent, 1);
    body->addLayout(left);
    // A left click passes the item's row with button 0; without a callback the click only selects
    // the item.
    connect(m_recent, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_commands.ProjectItemClicked)
            m_commands.ProjectItemClicked(m_recent->row(item), 0);
    });
    // A right click on empty space does nothing; on an item it first makes that item current, so
    // SelectedProject reports it, and then passes button 1.
    connect(m_recent, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QListWidgetItem* item = m_recent->itemAt(pos);
        if (!item)
            return;
        m_recent->setCurrentItem(item);
        if (m_commands.ProjectItemClicked)
            m_commands.ProjectItemClicked(m_recent->row(item), 1);
    });
    // The page owns this menu and adds no actions to it here; ppmWelcome hands it out.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("ppmWelcome"));

    m_pager = new QTabWidget(this);
    m_pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    m_getStarted = new QTabWidget(m_pager);
    m_getStarted->setObjectName(QStringLiteral("AdvOfficePager11"));
    m_getStarted->addTab(CreateWelcomeTab(), QStringLiteral("Welcome"));
    m_getStarted->addTab(CreateLinksTab(), QStringLiteral("Links"));
    // "Get Started" is added first, so "Latest News" is tab index 1, which the currentChanged
    // handler below depends on.
    m_pager->addTab(m_getStarted, QStringLiteral("Get Started"));
    m_pager->addTab(CreateNewsTab(), QStringLiteral("Latest News"));
    body->addWidget(m_pager, 3);
    // Every showing of "Latest News" fetches the news again.
    connect(m_pager, &QTabWidget::currentChanged, this, [this](int index) {
        // Each switch to tab 1 shows the placeholder and starts a new download.
        if (index == 1)
            ShowLatestNews();
    });

    // Bottom bar: the window's project commands and the start-up choice.
    m_commandButtons = new QHBoxLayout;
    // Null actions are skipped, so a missing command leaves no empty button; setDefaultAction
    // makes each button follow its action's text and enabled state.
    for (QAction* action : {m_commands.OpenProject, m_commands.NewProject, m_commands.OpenExamples}) {
        if (!action)
            continue;
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setCursor(Qt::PointingHandCursor);
        // Filtered so that hovering a button clears the panel highlight.
        button->installEventFilter(this);
        m_commandButtons->addWidget(button);
    }
    m_showOnStartup = new QCheckBox(QStringLiteral("Show Page On Startup"), this);
    m_showOnStartup->setObjectName(QStringLiteral("show_on_startup_cb"));
    m_showOnStartup->setChecked(true);
    // Grid column 0 holds the buttons, column 1 stretches, column 2 holds the check box;
    // FoldBottomBar moves the box to row 1.
    m_bottom = new QGridLayout;
    m_bottom->addLayout(m_commandButtons, 0, 0);
    m_bottom->setColumnStretch(1, 1);
    m_bottom->addWidget(m_showOnStartup, 0, 2);
    outer->addLayout(m_bottom);

    // A successful download replaces the whole list with one HTML entry per feed item.
    connect(m_download, &NewsFeedDownload::Loaded, this, [this](const QList<NewsItem>& items) {
        QStringList html;
        for (const NewsItem& item : items)
            html << NewsItemHtml(item);
        ShowNews(html);
    });
    // A failed download keeps the "downloading" line and puts the error under it.
    connect(m_download, &NewsFeedDownload::Failed, this, [this](const QString& reason) {
        ShowNews({NewsDownloadingHtml(), NewsDownloadErrorHtml(reason)});
    });
    // A feed that cannot be read says so, and the news last read stay listed below.
    connect(m_download, &NewsFeedDownload::Malformed, this, [this](const QString& reason) {
        // The message comes first; when LoadCachedNewsFeed returns nothing, only the message is
        // shown.
        QStringList html{NewsMalformedHtml(reason)};
        if (const auto cached = LoadCachedNewsFeed(m_cachePath))
            for (const NewsItem& item : *cached)
                html << NewsItemHtml(item);
        ShowNews(html);
    });
}

// The label shows the RichText form, while the property keeps the raw HTML for ApplyStyle.
// External links are not opened by the label, so every link, web addresses included, passes
// through LinkActivated.
QLabel* WelcomePage::HtmlLabel(const QString& html, const QString& name)
{
    auto* label = new QLabel(RichText(html), this);
    // Kept as written, so that a theme can give the links a colour that reads on its page.
    label->setProperty(kSourceHtml, html);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
    connect(label, &QLabel::linkActivated, this, &WelcomePage::LinkActivated);
    return label;
}

// The linkPanel and highlighted properties are what the selectors in ApplyStyle match. Listing the
// panel in m_panels and naming the picture LinkPicture are how eventFilter tells these widgets
// apart.
QFrame* WelcomePage::LinkPanel(const QString& title, const QString& text, const QString& links, const QPixmap& picture,
                               const QString& pictureLink)
{
    auto* panel = new QFrame(this);
    panel->setProperty("linkPanel", true);
    panel->setProperty("highlighted", false);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->installEventFilter(this);
    auto* row = new QHBoxLayout(panel);
    if (!picture.isNull()) {
        auto* image = new QLabel(panel);
        image->setObjectName(QStringLiteral("LinkPicture"));
        image->setPixmap(picture);
        image->setAlignment(Qt::AlignTop);
        image->setCursor(Qt::PointingHandCursor);
        image->setProperty("link", pictureLink);
        image->installEventFilter(this);
        row->addWidget(image);
    }
    auto* layout = new QVBoxLayout;
    row->addLayout(layout, 1);
    layout->addWidget(HtmlLabel(TitleHtml(title)));
    if (!text.isEmpty()) {
        // A plain label, so it has no link handling and no stored source for ApplyStyle; its
        // colour comes from the style sheet alone.
        auto* label = new QLabel(text, panel);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addWidget(HtmlLabel(links));
    m_panels << panel;
    return panel;
}

void WelcomePage::Highlight(QFrame* panel)
{
    // Enter events repeat while the mouse stays on one panel; this return keeps the shadow from
    // being rebuilt each time.
    if (panel == m_highlighted)
        return;
    // The panel under the mouse stands out with the theme's hot colours, a border and a shadow;
    // the one before goes back to the page's colour.
    const auto show = [](QFrame* frame, bool on) {
        frame->setProperty("highlighted", on);
        if (on) {
            auto* shadow = new QGraphicsDropShadowEffect(frame);
            shadow->setBlurRadius(8);
            shadow->setOffset(2, 2);
            shadow->setColor(QColor(0, 0, 0, 90));
            // The frame owns the effect; setting another effect, or nullptr below, deletes the one
            // before it.
            frame->setGraphicsEffect(shadow);
        } else {
            frame->setGraphicsEffect(nullptr);
        }
        // Style sheet selectors on dynamic properties are only re-evaluated on repolish; without
        // it the [highlighted="true"] rule would not take effect.
        frame->style()->unpolish(frame);
        frame->style()->polish(frame);
        frame->update();
    };
    if (m_highlighted)
        show(m_highlighted, false);
    m_highlighted = panel;
    if (m_highlighted)
        show(m_highlighted, true);
}

// The width the bottom bar needs on one row, compared with the body's width. For example, margins
// 6 + 6, body 500, buttons 300, spacing 6 and check box 150 give a bar of 462 and a result of 512.
int WelcomePage::OneRowWidth() const
{
    const QMargins margins = layout()->contentsMargins();
    const int bar = m_commandButtons->minimumSize().width() + 2 * m_bottom->horizontalSpacing() +
                    m_showOnStartup->minimumSizeHint().width();
    return margins.left() + margins.right() + std::max(m_body->minimumSize().width(), bar);
}

// Allows the page to shrink to the folded width, where the check box sits below the buttons. With
// the numbers above the folded width is 12 + max(500, 300, 150) = 512, and the smaller of that and
// Qt's own hint is used.
QSize WelcomePage::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    const QMargins margins = layout()->contentsMargins();
    const int folded = margins.left() + margins.right() +
                       std::max({m_body->minimumSize().width(), m_commandButtons->minimumSize().width(),
                                 m_showOnStartup->minimumSizeHint().width()});
    size.setWidth(std::min(size.width(), folded));
    return size;
}

void WelcomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With the example above, any width under 512 folds the bar and any width of 512 or more puts
    // it back on one row.
    FoldBottomBar(width() < OneRowWidth());
}

void WelcomePage::FoldBottomBar(bool fold)
{
    // Resize events come often; the guard re-lays the grid only when the state actually changes.
    if (fold == m_bottomFolded)
        return;
    m_bottomFolded = fold;
    m_bottom->removeWidget(m_showOnStartup);
    if (fold)
        m_bottom->addWidget(m_showOnStartup, 1, 0, 1, 3, Qt::AlignRight);
    else
        m_bottom->addWidget(m_showOnStartup, 0, 2);
    // The page's minimum height follows its rows.
    updateGeometry();
}

// The order of the checks matters: a QLabel is also a QFrame, so the picture label passes the cast
// but fails the m_panels check and reaches the LinkPicture branch.
bool WelcomePage::eventFilter(QObject* watched, QEvent* event)
{
    auto* panel = qobject_cast<QFrame*>(watched);
    if (panel && m_panels.contains(panel)) {
        if (event->type() == QEvent::Enter)
            Highlight(panel);
    } else if (watched->objectName() == QLatin1String("LinkPicture")) {
        // A release of any mouse button on the picture follows the link stored on it.
        if (event->type() == QEvent::MouseButtonRelease)
            LinkActivated(watched->property("link").toString());
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        // The page's background, the bottom buttons and the recent list.
        Highlight(nullptr);
    }
    // Events are always passed on, so hovering and clicking behave as normal for the watched
    // widgets.
    return QWidget::eventFilter(watched, event);
}

std::pair<QScrollArea*, QVBoxLayout*> WelcomePage::ScrollBox(const QString& name)
{
    // widgetResizable makes the content follow the box's width, so the panels' labels wrap instead
    // of scrolling sideways.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    content->setMouseTracking(true); // the mouse over the background clears the highlight
    content->installEventFilter(this);
    auto* layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    return {scroll, layout};
}

QWidget* WelcomePage::CreateWelcomeTab()
{
    auto [scroll, layout] = ScrollBox(QStringLiteral("WelcomeScrollBox"));
    layout->addWidget(LinkPanel(QStringLiteral("Welcome to ") + Title(), QString(),
                                LinkHtml(QStringLiteral("cmd:help"), Title() + QStringLiteral(" Help")) +
                                    QStringLiteral("<BR>") +
                                    LinkHtml(Site("panelwright"), Title() + QStringLiteral(" web page"))));
    layout->addWidget(LinkPanel(
        QStringLiteral("Get started with ") + Title(),
        QStringLiteral("Design the screens of your display, set the events of its objects and let the program "
                       "write the code for your compiler."),
        LinkHtml(Site("panelwright/first-project"), QStringLiteral("Make a first project")) + QStringLiteral("<BR>") +
            LinkHtml(kExample + DemoExamples()[0], QStringLiteral("Demo: Pump station")) + QStringLiteral("<BR>") +
            LinkHtml(kExample + DemoExamples()[1], QStringLiteral("Demo: Thermostat")) + QStringLiteral("<BR>") +
            LinkHtml(kExample + DemoExamples()[2], QStringLiteral("Demo: Resource collection"))));
    layout->addStretch();
    return scroll;
}

QWidget* WelcomePage::CreateLinksTab()
{
    auto [scroll, layout] = ScrollBox(QStringLiteral("LinksScrollBox"));
    // The same page address serves both the text link and the picture link of each panel.
    const struct {
        const char* title;
        const char* text;
        const char* page;
        const char* caption;
        Picture picture;
    } panels[] = {
        {"Tessellon", "News, downloads and support for all our tools.", "", "Tessellon home page", Picture::Home},
        {"Shop", "Development boards, displays with touch panels and licences.", "shop", "Visit the shop",
         Picture::Shop},
        {"Compilers", "The quillC, quillPascal and quillBasic compilers for PIC, dsPIC, PIC32, AVR, ARM and 8051.",
         "compilers", "Compilers page", Picture::Compilers},
        {"Chromaslate",
         "Chromaslate is Panelwright's sibling for colour TFT displays: the same way of designing screens and "
         "events, with colours, gradients and pictures in full colour.",
         "chromaslate", "Chromaslate web page", Picture::ColourDisplay},
        {"Project sharing", "Share your projects with other users and find theirs.", "share", "Project-sharing site",
         Picture::Sharing},
        {"Package manager", "Libraries for the compilers, installed with a click.", "packages", "Package manager",
         Picture::Packages},
    };
    for (const auto& p : panels)
        layout->addWidget(LinkPanel(QLatin1String(p.title), QLatin1String(p.text),
                                    LinkHtml(Site(p.page), QLatin1String(p.caption)), PanelPicture(p.picture),
                                    Site(p.page)));
    layout->addStretch();
    return scroll;
}

QWidget* WelcomePage::CreateNewsTab()
{
    m_news = new QTextBrowser(this);
    m_news->setObjectName(QStringLiteral("rssListBox"));
    m_news->setToolTip(QStringLiteral("Click on the link to see the full content"));
    // The browser does not navigate on its own; only links that pass IsOpenableLink reach
    // OpenLink.
    m_news->setOpenLinks(false);
    m_news->setOpenExternalLinks(false);
    connect(m_news, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (IsOpenableLink(url) && m_commands.OpenLink)
            m_commands.OpenLink(url);
    });
    return m_news;
}

// The four cmd: links are matched exactly, and a null or disabled action is ignored. Example links
// call OpenExample with the prefix removed. Anything else, such as "cmd:other", is treated as a
// URL and passed on only if IsOpenableLink accepts it.
void WelcomePage::LinkActivated(const QString& link)
{
    auto trigger = [](QAction* action) {
        if (action && action->isEnabled())
            action->trigger();
    };
    if (link == QLatin1String("cmd:examples"))
        trigger(m_commands.OpenExamples);
    else if (link == QLatin1String("cmd:open"))
        trigger(m_commands.OpenProject);
    else if (link == QLatin1String("cmd:new"))
        trigger(m_commands.NewProject);
    else if (link == QLatin1String("cmd:help"))
        trigger(m_commands.Help);
    else if (link.startsWith(kExample)) {
        if (m_commands.OpenExample)
            m_commands.OpenExample(link.mid(kExample.size()));
    } else if (IsOpenableLink(QUrl(link)) && m_commands.OpenLink)
        m_commands.OpenLink(QUrl(link));
}

void WelcomePage::RefreshProjectlist(const std::vector<TRecentProject>& projects)
{
    // Every open and close comes here, mostly with the list as it is: a list that would come out
    // the same (same entries and picture, none marked missing, none selected, not scrolled) is
    // left alone.
    const qint64 windowIcon = QApplication::windowIcon().cacheKey();
    // The icon key and the style are compared as well, since either one changes the picture the
    // items would carry.
    if (projects == m_projects && !m_projectMarked && windowIcon == m_projectIconKey && style() == m_projectIconStyle &&
        !m_recent->currentItem() && m_recent->selectedItems().isEmpty() &&
        m_recent->verticalScrollBar()->value() == 0 && m_recent->horizontalScrollBar()->value() == 0)
        return;
    m_projects = projects;
    m_projectMarked = false;
    m_projectIconKey = windowIcon;
    m_projectIconStyle = style();
    // Without a window icon, the style's file icon is used instead.
    const QIcon icon =
        QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : QApplication::windowIcon();
    // Repainting is paused so that clear() and the additions draw once instead of once per item;
    // the rebuild also drops the selection, the scroll position and any red marks.
    m_recent->setUpdatesEnabled(false);
    m_recent->clear();
    for (const TRecentProject& project : m_projects) {
        auto* item = new QListWidgetItem(icon, project.Name, m_recent);
        item->setToolTip(ProjectHint(project));
    }
    m_recent->setUpdatesEnabled(true);
}

void WelcomePage::MarkProjectMissing(int index)
{
    // An index outside the list gives a null item and nothing happens.
    if (QListWidgetItem* item = m_recent->item(index)) {
        item->setForeground(QColor(0xFF, 0, 0));
        // Forces the next RefreshProjectlist to rebuild, which clears the red colour.
        m_projectMarked = true;
    }
}

int WelcomePage::SelectedProject() const
{
    QListWidgetItem* item = m_recent->currentItem();
    // After clearSelection the current item can remain without being selected, so both are
    // required; otherwise the result is -1.
    return item && item->isSelected() ? m_recent->row(item) : -1;
}

void WelcomePage::ClearProjectSelection()
{
    // Both are cleared, since the skip check in RefreshProjectlist requires no current item and no
    // selection.
    m_recent->clearSelection();
    m_recent->setCurrentItem(nullptr);
}

void WelcomePage::SetNewsFeed(const QUrl& url, const QString& cachePath)
{
    // Only stored here: the address is used by the next ShowLatestNews, and the cache path both by
    // that download and by the Malformed handler.
    m_feedUrl = url;
    m_cachePath = cachePath;
}

void WelcomePage::ShowLatestNews()
{
    // The placeholder stays until one of the download's signals replaces it.
    ShowNews({NewsDownloadingHtml()});
    m_download->Start(m_feedUrl, m_cachePath);
}

void WelcomePage::ShowNews(const QStringList& items)
{
    // NewsItems returns these raw fragments; the browser gets each one converted, wrapped in a div
    // and followed by a rule.
    m_newsItems = items;
    QString html;
    for (const QString& item : items)
        html += QStringLiteral("<div>") + RichText(item) + QStringLiteral("</div><hr/>");
    m_news->setHtml(html);
}

void WelcomePage::ApplyStyle(const QString& pagerStyle)
{
    const StyleColors c = ColorsOfStyle(pagerStyle);
    const QColor hover = StateColorsOf(c).HoverGround;
    // Titles, texts and links read on the page and on a link panel under the mouse alike.
    const QColor text = ReadableOn({c.Light, hover}, c.Text);
    const QColor link = ReadableOn({c.Light, hover}, QColor(kLinkColor));
    setStyleSheet(
        QStringLiteral("#frmWelcome, #frmWelcome QScrollArea > QWidget > QWidget { background: %1; }"
                       "#frmWelcome QLabel, #frmWelcome QCheckBox { color: %4; }"
                       "QFrame[linkPanel=\"true\"] { background: %1; border: 1px solid transparent; }"
                       "QFrame[linkPanel=\"true\"][highlighted=\"true\"] { background: %2; border: 1px solid %3; }"
                       "#AdvSmoothImageListBox1::item:hover, #AdvSmoothImageListBox1::item:selected "
                       "{ background: %2; color: %4; }")
            .arg(c.Light.name(), hover.name(), c.Border.name(), text.name()));
    const QString written = QStringLiteral("color=\"%1\"").arg(QLatin1String(kLinkColor));
    // QColor::name gives lower-case hex; it is upper-cased here to match the form the page's HTML
    // uses.
    const QString shown = QStringLiteral("color=\"%1\"").arg(link.name().toUpper());
    // Each label is rebuilt from its stored source, not from its current text, so repeated theme
    // changes always start from the written colour; labels without a stored source are skipped.
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString html = label->property(kSourceHtml).toString();
        if (!html.isEmpty())
            label->setText(RichText(QString(html).replace(written, shown)));
    }
}

} // namespace pw
