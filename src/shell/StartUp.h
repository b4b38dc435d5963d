#pragma once
// The program's start behind its splash. The splash stays on top of every window, so a message
// box shown while it is up would lie under it and the start would look hung. While the main
// window is created, the messages that only inform (an unreadable board file, a custom object
// that does not read, ...) are collected; the splash is closed and then they are shown in one box.
// A message that asks something cannot wait: the splash is closed first and it is shown at once.
#include "platform/Dialogs.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace pw {

class MainWindow;
class SplashScreen;

class StartUpMessages : public TdmDialogs {
public:
    // shown: where the messages go; closeSplash: takes the splash out of sight (called once,
    // before the first message is shown).
    StartUpMessages(TdmDialogs& shown, std::function<void()> closeSplash);

    void ShowErrorDialog(const QString& instruction, const QString& content, const QString& detail) override;
    int ShowConfirmDialog(const QString& instruction, const QString& content, const QString& detail) override;
    int ShowWarningDialog(const QString& instruction, const QString& content, const QString& detail) override;
    void ShowInfoDialog(const QString& instruction, const QString& content, const QString& detail) override;
    int MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons) override;

    // Closes the splash and shows what was collected: one message as it was given, several in
    // one box, one after the other.
    void ShowCollected();

private:
    struct Collected {
        enum class Kind { Error, Info, Message } kind;
        QString instruction; // a plain message's text
        QString content;
        QString detail;
        MsgIcon icon = MsgIcon::None;
        QString Text() const;
    };
    void CloseSplash();

    TdmDialogs& m_shown;
    std::function<void()> m_closeSplash;
    QList<Collected> m_collected;
};

// Creates the main window while the splash shows (the splash is freed before any message
// appears) and then shows the start-up messages; the dialogs module is the one installed before.
std::unique_ptr<MainWindow> CreateMainWindowBehindSplash(std::unique_ptr<SplashScreen> splash);

} // namespace pw
