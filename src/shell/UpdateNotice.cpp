/*
 * Shows the update check's result in a frameless window that slides up at the bottom-right of the
 * primary screen without taking focus, and drives an UpdateChecker through its signals. The
 * constructor builds the widgets and connects each checker signal to a change of text, buttons and
 * slide, then starts the check. A single-shot timer re-arms itself on each tick: Slide computes
 * the next top, and PlaceAtSlideTop cuts the window down to the part above the available area's
 * bottom. A busy cursor and a tray icon are held while work runs and are released on a result, on
 * dismissal or in the destructor. Modal dialogs hide the window, which comes back when they close.
 */
#include "shell/UpdateNotice.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace pw {

namespace {

// kLight fills the body and the buttons' hover state; kDark draws the border, the title panel and
// the buttons, as the style sheet below uses them.
const QColor kDark(2, 110, 102);
const QColor kLight(0, 164, 152);

// The button gets its look from the notice's style sheet through its type and object name; the
// caller puts it into a layout.
QPushButton* GlowButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void OpenFolderWithShell(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Adds the owner and user execute bits before starting, so a downloaded file without them can
// still run. The process is detached and runs in the file's own folder. The result only tells
// whether the process started.
bool RunWithShell(const QString& file)
{
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return QProcess::startDetached(file, {}, QFileInfo(file).absolutePath());
}

} // namespace

// The window flags make a small window with no frame that stays above other windows and does not
// accept focus.
UpdateNotice::UpdateNotice(bool startUp, const UpdateCheckSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      OpenFolder(OpenFolderWithShell), RunFile(RunWithShell), m_startUp(startUp), m_folder(settings.DownloadFolder)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Update Software"));
    // The notice must not take the keyboard from the user's work: it comes without being made the
    // active window, and the window system is told it takes no keys at all, so that a click on its
    // buttons leaves the keyboard where it was too.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The notice itself is the body; the window shows as much of it as has risen into the
    // available area, so that the window is never placed beyond the screen's edge (a window
    // manager keeps such a window partly in sight, or moves it back).
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("updateBody"));
    m_body->setFixedSize(kWidth, kHeight);
    m_body->setAttribute(Qt::WA_StyledBackground);
    // The body keeps its full size while the window's height may drop to 1 pixel. The window shows
    // only the part of the body that has risen into view.
    setFixedWidth(kWidth);
    setMinimumHeight(1);
    setMaximumHeight(kHeight);
    resize(kWidth, kHeight);
    // %1 is kLight and %2 is kDark. The rules select the body, the title panel and the info label
    // by their object names, so renaming any of them loses its colours.
    setStyleSheet(
        QStringLiteral("#updateBody { background: %1; border: 1px solid %2; }"
                       "#AdvPanel2 { background: %2; }"
                       "#AdvPanel2 QLabel { color: white; font-weight: bold; }"
                       "#updateInfoLabel { color: white; }"
                       "QPushButton { background: %2; color: white; border: 1px solid white; padding: 3px 12px; }"
                       "QPushButton:hover { background: %1; }")
            .arg(kLight.name(), kDark.name()));

    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* titlePanel = new QWidget(m_body);
    titlePanel->setObjectName(QStringLiteral("AdvPanel2"));
    titlePanel->setAttribute(Qt::WA_StyledBackground);
    auto* titleRow = new QHBoxLayout(titlePanel);
    titleRow->setContentsMargins(8, 2, 2, 2);
    m_title = new QLabel(titlePanel);
    m_title->setObjectName(QStringLiteral("Label1"));
    titleRow->addWidget(m_title, 1);
    m_close = GlowButton(QStringLiteral("X"), QStringLiteral("AdvGlowButton1"), titlePanel);
    titleRow->addWidget(m_close);
    layout->addWidget(titlePanel);

    // Plain text, so versions and error reasons from the checker are shown exactly as given.
    m_info = new QLabel(CheckingText(), m_body);
    m_info->setObjectName(QStringLiteral("updateInfoLabel"));
    m_info->setTextFormat(Qt::PlainText);
    m_info->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_info, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_yes = GlowButton(QStringLiteral("Yes"), QStringLiteral("glowYesBtn"), m_body);
    m_no = GlowButton(QStringLiteral("No"), QStringLiteral("glowNoBtn"), m_body);
    m_openFolder = GlowButton(QStringLiteral("Open Folder"), QStringLiteral("glowOpenFolderBtn"), m_body);
    m_run = GlowButton(QStringLiteral("Run..."), QStringLiteral("glowRunBtn"), m_body);
    // All four answer buttons start hidden and disabled. ShowButtons and the Downloaded handler
    // switch them on in pairs, and HideButtons switches all four off.
    for (QPushButton* button : {m_yes, m_no, m_openFolder, m_run}) {
        buttons->addWidget(button);
        button->hide();
        button->setEnabled(false);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, &UpdateNotice::DownloadUpdate);
    connect(m_no, &QPushButton::clicked, this, &UpdateNotice::Dismiss);
    connect(m_close, &QPushButton::clicked, this, &UpdateNotice::Dismiss);
    connect(m_openFolder, &QPushButton::clicked, this, &UpdateNotice::OpenDownloadFolder);
    connect(m_run, &QPushButton::clicked, this, &UpdateNotice::RunInstaller);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Each 10 ms tick moves the notice up 6 pixels when sliding in (Slide subtracts 1, then 5) or
    // down 4 when sliding out (minus 1, plus 5). Because the timer is single-shot, each tick
    // decides for itself whether to restart it.
    m_timer->setInterval(10);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdateNotice::SlideStepTick);

    m_checker = new UpdateChecker(this);
    m_checker->ApplicationName = settings.ApplicationName;
    m_checker->ApplicationVersion = settings.ApplicationVersion;
    m_checker->InfoURL = settings.InfoURL;
    m_checker->UserName = settings.UserName;
    m_checker->Password = settings.Password;
    m_title->setText(m_checker->ApplicationName);

    // Just below the screen, its right edge at that of the area the desktop's panels leave: out
    // of sight until the first step of its slide.
    m_top = ScreenGeometry().height();
    // Moved but not shown. The first PlaceAtSlideTop that finds part of the notice above the
    // available bottom shows it.
    move(AvailableGeometry().right() + 1 - kWidth, ScreenGeometry().top() + m_top);

    // An update is available: the notice slides in with Yes and No, and the tray icon stays until
    // one of them is clicked.
    connect(m_checker, &UpdateChecker::Available, this, [this](const QString& version) {
        ShowResult(UpdateAvailableText(version), true);
        ShowButtons();
    });
    // Up to date: at start-up only the text changes and the notice never slides in, so it stays
    // below the screen.
    connect(m_checker, &UpdateChecker::NoUpdate, this, [this] {
        HideButtons();
        ShowResult(UpToDateText(), !m_startUp);
        RemoveTrayIcon();
    });
    // Only the close button is left, even if Yes and No were shown before.
    connect(m_checker, &UpdateChecker::NotOnline, this, [this](const QString& reason) {
        HideButtons();
        m_close->show();
        ShowResult(NotOnlineText(reason), true);
    });
    connect(m_checker, &UpdateChecker::UpdateError, this,
            [this](const QString& reason) { ShowResult(UpdateErrorText(reason), true); });
    connect(m_checker, &UpdateChecker::DownloadError, this, [this](const QString& reason) {
        HideButtons();
        m_close->show();
        ShowResult(DownloadErrorText(reason), true);
    });
    connect(m_checker, &UpdateChecker::DownloadProgress, this, [this](qint64 received, qint64 total) {
        // Integer percent: 512 of 2048 bytes gives " 25%". A total of zero or less shows 0%.
        m_info->setText(DownloadingText() + QStringLiteral(" %1%").arg(total > 0 ? received * 100 / total : 0));
    });
    connect(m_checker, &UpdateChecker::Downloaded, this, [this](const QString& path) {
        // Kept for OpenDownloadFolder and RunInstaller; both do nothing while it is empty.
        m_downloaded = path;
        m_close->show();
        for (QPushButton* button : {m_openFolder, m_run}) {
            button->show();
            button->setEnabled(true);
        }
        ShowResult(DownloadedText(), true);
    });

    // SetBusy(true) comes before Check, so the SetBusy(false) in ShowResult always has a cursor of
    // its own to restore.
    HideButtons();
    AddTrayIcon();
    SetBusy(true);
    m_checker->Check();
}

UpdateNotice::~UpdateNotice()
{
    // m_checker is a child object, so it still exists here; QObject deletes it only after this
    // body has run.
    RemoveTrayIcon();
    m_checker->Abort();
    SetBusy(false);
}

bool UpdateNotice::Sliding() const
{
    // True while the next tick is pending. A slide that has reached its end leaves the timer
    // stopped.
    return m_timer->isActive();
}

void UpdateNotice::ShowButtons()
{
    for (QPushButton* button : {m_yes, m_no}) {
        button->show();
        button->setEnabled(true);
    }
}

void UpdateNotice::HideButtons()
{
    for (QPushButton* button : {m_yes, m_no, m_openFolder, m_run}) {
        button->hide();
        button->setEnabled(false);
    }
}

void UpdateNotice::ShowResult(const QString& text, bool slideIn)
{
    // Every result ends the busy state. With slideIn false only the text changes, and the notice
    // stays where it is.
    SetBusy(false);
    m_info->setText(text);
    if (slideIn)
        StartSlide(true);
}

void UpdateNotice::StartSlide(bool in)
{
    m_slideIn = in;
    // Restarting an active single-shot timer only resets its 10 ms wait, so a change of direction
    // mid-slide continues from the current m_top.
    m_timer->start();
}

void UpdateNotice::DownloadUpdate()
{
    // Yes hides every button, close included, until the Downloaded or DownloadError handler shows
    // close again.
    RemoveTrayIcon();
    SetBusy(true);
    m_info->setText(DownloadingText());
    m_close->hide();
    HideButtons();
    m_checker->Download(m_folder);
}

void UpdateNotice::Dismiss()
{
    // A window system that made the clicked notice the active window after all gets the keys
    // back to the user's work at once, not only once the notice is gone.
    if (isActiveWindow())
        GiveBackTheKeys();
    // The slide out starts from wherever the notice is. SetBusy(false) does nothing when no work
    // was running, as when a shown result is dismissed.
    StartSlide(false);
    m_checker->Abort();
    SetBusy(false);
    RemoveTrayIcon();
}

void UpdateNotice::OpenDownloadFolder()
{
    // Opens the folder that holds the file, not the file itself.
    if (!m_downloaded.isEmpty())
        OpenFolder(QFileInfo(m_downloaded).absolutePath());
}

// The installer is started only when the user says so here, and the program stays open.
void UpdateNotice::RunInstaller()
{
    if (m_downloaded.isEmpty())
        return;
    // Any answer other than Yes cancels. An error box is shown only when RunFile reports that the
    // process did not start.
    if (dmDialogs().ShowConfirmDialog(QStringLiteral("Run the update?"),
                                      QStringLiteral("The downloaded installer will be started:\n") +
                                          QDir::toNativeSeparators(m_downloaded),
                                      QStringLiteral("Its size and checksum were checked against the update "
                                                     "information. Panelwright keeps running; close it when the "
                                                     "installer asks you to.")) != mrYes)
        return;
    if (!RunFile(m_downloaded))
        dmDialogs().MessageBox(QStringLiteral("The installer could not be started: ") +
                                   QDir::toNativeSeparators(m_downloaded),
                               MsgIcon::Error, MsgButtons::Ok);
}

bool UpdateNotice::event(QEvent* event)
{
    // Only the first WindowBlocked records whether the notice was visible. A repeat while blocked
    // would otherwise record the hidden state.
    if (event->type() == QEvent::WindowBlocked && !m_blocked) {
        m_blocked = true;
        m_shownWhenUnblocked = isVisible();
        // Not while Qt is still showing the notice (it tells a window it is blocked as it shows).
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the queued call runs: an unblock in between leaves the notice
                // shown.
                if (m_blocked)
                    hide();
            },
            Qt::QueuedConnection);
    } else if (event->type() == QEvent::WindowUnblocked && m_blocked) {
        m_blocked = false;
        // Shown again only if it was in sight, or PlaceAtSlideTop brought it into sight while the
        // dialog was up. A slide that ended out of sight leaves it hidden.
        if (m_shownWhenUnblocked)
            show();
    }
    return QWidget::event(event);
}

void UpdateNotice::SlideStepTick()
{
    const QRect screen = ScreenGeometry();
    // Never lower than the area the desktop's panels leave, whichever edge the taskbar was taken
    // to be on.
    const int belowAvailable = screen.bottom() - AvailableGeometry().bottom();
    // Example: on a 1080-pixel screen whose available area ends at 1039, belowAvailable is 1079 -
    // 1039 = 40. A left taskbar 60 wide gives max(60, 0) = 60, so the notice rests 60 pixels
    // higher than the screen's bottom would allow.
    const SlideStep step =
        Slide(m_top, m_slideIn, screen.height(), kHeight, std::max(TaskbarThickness(), belowAvailable));
    m_top = step.top;
    const bool inSight = PlaceAtSlideTop();
    // Sliding out ends once nothing of the notice is left in sight.
    if (step.more && (m_slideIn || inSight))
        m_timer->start();
}

bool UpdateNotice::PlaceAtSlideTop()
{
    const QRect screen = ScreenGeometry();
    const QRect available = AvailableGeometry();
    const int top = screen.top() + m_top;
    // Example: with the available bottom at 1039, a top of 1000 gives 40 rows in sight, a top of
    // 1080 gives 0, and a top of 880 gives 160, clamped to 150.
    const int inSight = std::clamp(available.bottom() + 1 - top, 0, int(kHeight));
    if (inSight == 0) {
        // While a dialog blocks the notice it stays hidden; only the flag changes, so
        // WindowUnblocked does not bring back a notice that has gone out of sight.
        if (m_blocked) {
            m_shownWhenUnblocked = false;
        } else if (!isHidden()) {
            // Read before hide(), since hiding changes which window is active.
            const bool active = isActiveWindow();
            hide();
            if (active)
                GiveBackTheKeys();
        }
        return false;
    }
    // One request for place and size together: the window is never, even for a moment, where its
    // old size would reach past the area.
    setGeometry(available.right() + 1 - kWidth, top, kWidth, inSight);
    if (m_blocked)
        m_shownWhenUnblocked = true;
    else if (isHidden())
        show();
    return true;
}

void UpdateNotice::GiveBackTheKeys()
{
    // m_workWindow is a QPointer, so a work window that has been deleted reads as null here.
    if (m_workWindow && m_workWindow->isVisible())
        m_workWindow->activateWindow();
}

UpdateNotice::SlideStep UpdateNotice::Slide(int top, bool in, int screenHeight, int height, int taskbarThickness)
{
    // Moves one pixel first, then checks. Example: screen 1080, height 150 and taskbar 40 give a
    // limit of 890. From 891 the top goes to 890, which is not below 890, so it steps on to 885
    // with more. The next tick makes 884 and stops there. Sliding out stops once top - 1 is past
    // screenHeight.
    top -= 1;
    if (in) {
        if (top < screenHeight - height - taskbarThickness)
            return {top, false};
        return {top - 5, true};
    }
    if (top > screenHeight)
        return {top, false};
    return {top + 5, true};
}

int UpdateNotice::TaskbarEdge(const QRect& taskbar, const QSize& screen)
{
    // The rules are tried in order (bottom, top, left, right) and the first match wins. Example:
    // on 1920x1080 a strip at {0,0,60,1080} fails the first two rules and matches left (2) because
    // its top is 0.
    if (taskbar.isEmpty())
        return -1;
    const int halfWidth = screen.width() / 2, halfHeight = screen.height() / 2;
    // Edges as the window system gives them: right and bottom just past the rectangle.
    const int left = taskbar.x(), top = taskbar.y();
    const int right = taskbar.x() + taskbar.width(), bottom = taskbar.y() + taskbar.height();
    if (top > halfHeight && right >= screen.width())
        return 1;
    if (top < halfHeight && bottom <= halfWidth)
        return 0;
    if (left < halfWidth && top <= 0)
        return 2;
    if (left >= halfWidth)
        return 3;
    return -1;
}

int UpdateNotice::TaskbarThicknessOf(const QRect& taskbar, const QSize& screen)
{
    // Top and bottom taskbars give their height, side taskbars their width, and an unknown edge
    // gives 0.
    switch (TaskbarEdge(taskbar, screen)) {
    case 0:
    case 1: return taskbar.height();
    case 2:
    case 3: return taskbar.width();
    default: return 0;
    }
}

QRect UpdateNotice::TaskbarRect(const QRect& screen, const QRect& available)
{
    const int w = screen.width(), h = screen.height();
    // Gaps use Qt's inclusive right() and bottom(), so each is a pixel count. Example: screen 0,0
    // 1920x1080 with the available bottom at 1039 gives bottomGap 40 and {0,1040,1920,40}. Only
    // the first non-zero gap is returned, checking bottom, then top, left and right. The result is
    // relative to the screen's corner.
    const int topGap = available.top() - screen.top();
    const int bottomGap = screen.bottom() - available.bottom();
    const int leftGap = available.left() - screen.left();
    const int rightGap = screen.right() - available.right();
    if (bottomGap > 0)
        return {0, h - bottomGap, w, bottomGap};
    if (topGap > 0)
        return {0, 0, w, topGap};
    if (leftGap > 0)
        return {0, 0, leftGap, h};
    if (rightGap > 0)
        return {w - rightGap, 0, rightGap, h};
    return {};
}

QRect UpdateNotice::ScreenGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a fixed 1024x768 is assumed so that the slide still has sizes to
    // work with.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect UpdateNotice::AvailableGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : ScreenGeometry();
}

int UpdateNotice::TaskbarThickness() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect geometry = screen->geometry();
    return TaskbarThicknessOf(TaskbarRect(geometry, screen->availableGeometry()), geometry.size());
}

void UpdateNotice::AddTrayIcon()
{
    // The icon is created once and kept, hidden, between uses. Without a system tray the check
    // runs with no icon.
    if (m_trayShown || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!m_tray) {
        // A stock reload icon stands in when the application has no window icon.
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_BrowserReload);
        m_tray = new QSystemTrayIcon(icon, this);
        m_tray->setToolTip(QStringLiteral("Tessellon Panelwright is checking for update..."));
    }
    m_tray->show();
    m_trayShown = true;
}

void UpdateNotice::RemoveTrayIcon()
{
    if (!m_trayShown)
        return;
    m_tray->hide();
    m_trayShown = false;
}

void UpdateNotice::SetBusy(bool busy)
{
    // m_busy pairs each setOverrideCursor with exactly one restore, since Qt keeps override
    // cursors on a stack.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace pw
