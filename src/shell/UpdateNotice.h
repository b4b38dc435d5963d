#pragma once
// UpdateNotice, the update notice ("Update Software"): a small borderless window that slides up
// from the bottom-right corner of the screen with the result of the update check, and a
// notification-area icon while the check runs (where the desktop has a notification area). The
// user did not ask for it at start-up: it never takes the keyboard from the window the user works
// in, and it is only ever shown within the area the desktop's panels leave. On
// "Yes" it downloads the update into the user's folder, checked against its size and checksum;
// it then offers to open that folder or, after a confirmation, to run the installer. It never
// starts anything on its own, and the program keeps running.
#include "shell/online/UpdateChecker.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace pw {

// What the check is given.
struct UpdateCheckSettings {
    QString ApplicationName = QStringLiteral("Panelwright");
    QString ApplicationVersion = QStringLiteral("1.0");
    QUrl InfoURL;
    QString UserName;
    QString Password;
    QString DownloadFolder;
};

class UpdateNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 343;
    static constexpr int kHeight = 150;

    // Builds the notice below the screen and starts the check; startUp: the check at start-up,
    // which says nothing when the program is up to date.
    UpdateNotice(bool startUp, const UpdateCheckSettings& settings, QWidget* parent = nullptr);
    // Aborts a request that still runs; nothing waits for it.
    ~UpdateNotice() override;

    UpdateChecker& checker() { return *m_checker; }
    QLabel* updateInfoLabel() const { return m_info; }
    QPushButton* glowYesBtn() const { return m_yes; }
    QPushButton* glowNoBtn() const { return m_no; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* OpenFolderButton() const { return m_openFolder; }
    QPushButton* RunButton() const { return m_run; }
    bool TrayIconShown() const { return m_trayShown; }
    bool SlidingIn() const { return m_slideIn; }
    bool Sliding() const;
    bool StartUp() const { return m_startUp; }
    // The window whose keys the notice must never keep: when the user clicked the notice and the
    // window system made it the active window after all, closing it gives the activation back.
    void SetWorkWindow(QWidget* window) { m_workWindow = window; }
    // The notice's top relative to the screen as the slide has it (the window shows the part of
    // the notice above the available area's bottom edge).
    int SlideTop() const { return m_top; }
    QString DownloadedFile() const { return m_downloaded; }

    // How the downloaded update is opened; the program's own by default (tests record instead).
    std::function<void(const QString& folder)> OpenFolder;
    std::function<bool(const QString& file)> RunFile;

    void DownloadUpdate();
    void Dismiss();
    void OpenDownloadFolder();
    void RunInstaller();
    void SlideStepTick();

    // The taskbar's edge (0 top, 1 bottom, 2 left, 3 right, -1 unknown) and thickness, from the
    // taskbar's rectangle given relative to the screen; no taskbar is an empty rectangle.
    static int TaskbarEdge(const QRect& taskbar, const QSize& screen);
    static int TaskbarThicknessOf(const QRect& taskbar, const QSize& screen);
    // Where the desktop's panels leave room: the strip between the screen and its available area.
    static QRect TaskbarRect(const QRect& screen, const QRect& available);
    // One timer tick: the new top (relative to the screen) and whether the slide goes on.
    struct SlideStep {
        int top;
        bool more;
    };
    static SlideStep Slide(int top, bool in, int screenHeight, int height, int taskbarThickness);

protected:
    // While a modal dialog is up the notice steps out of its way, and comes back when it closes:
    // staying on top, it would cover the dialog's buttons.
    bool event(QEvent* event) override;

private:
    void ShowButtons();
    void HideButtons();
    void ShowResult(const QString& text, bool slideIn);
    void StartSlide(bool in);
    // Puts the notice where the slide has it: the window covers the part of the notice in the
    // available area, hidden while there is none. False when none of it is in sight.
    bool PlaceAtSlideTop();
    void GiveBackTheKeys();
    void AddTrayIcon();
    void RemoveTrayIcon();
    void SetBusy(bool busy);
    QRect ScreenGeometry() const;
    QRect AvailableGeometry() const;
    int TaskbarThickness() const;

    bool m_startUp;
    bool m_slideIn = true;
    int m_top = 0;
    QPointer<QWidget> m_workWindow;
    QWidget* m_body = nullptr;
    bool m_trayShown = false;
    bool m_busy = false;
    bool m_blocked = false;            // a modal dialog is up
    bool m_shownWhenUnblocked = false; // it was in sight, or came into it, while one was
    QString m_folder;
    QString m_downloaded;
    UpdateChecker* m_checker = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_timer = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    QPushButton* m_openFolder = nullptr;
    QPushButton* m_run = nullptr;
};

} // namespace pw
