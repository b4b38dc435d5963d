/*
 * Sends the dialogs module's messages through a StartUpMessages while the main window is built.
 * Boxes that only inform are kept, and boxes that need an answer close the splash and go through
 * at once. Afterwards the real module is put back and the kept messages are shown, with the splash
 * gone.
 */
#include "shell/StartUp.h"

#include "shell/MainWindow.h"
#include "shell/Splash.h"

#include <QScopeGuard>

namespace pw {

StartUpMessages::StartUpMessages(TdmDialogs& shown, std::function<void()> closeSplash)
    : m_shown(shown), m_closeSplash(std::move(closeSplash))
{
}

void StartUpMessages::CloseSplash()
{
    // std::exchange empties m_closeSplash before calling it, so the splash is closed at most once
    // and later calls do nothing.
    if (m_closeSplash)
        std::exchange(m_closeSplash, {})();
}

void StartUpMessages::ShowErrorDialog(const QString& instruction, const QString& content, const QString& detail)
{
    m_collected.append({Collected::Kind::Error, instruction, content, detail, MsgIcon::Error});
}

void StartUpMessages::ShowInfoDialog(const QString& instruction, const QString& content, const QString& detail)
{
    m_collected.append({Collected::Kind::Info, instruction, content, detail, MsgIcon::Information});
}

int StartUpMessages::MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    // An Ok-only box asks nothing, so it is kept and answered mrOk at once; any other buttons need
    // the user's choice now.
    if (buttons == MsgButtons::Ok) {
        m_collected.append({Collected::Kind::Message, text, {}, {}, icon});
        return mrOk;
    }
    CloseSplash();
    return m_shown.MessageBox(text, icon, buttons);
}

int StartUpMessages::ShowConfirmDialog(const QString& instruction, const QString& content, const QString& detail)
{
    CloseSplash();
    return m_shown.ShowConfirmDialog(instruction, content, detail);
}

int StartUpMessages::ShowWarningDialog(const QString& instruction, const QString& content, const QString& detail)
{
    CloseSplash();
    return m_shown.ShowWarningDialog(instruction, content, detail);
}

QString StartUpMessages::Collected::Text() const
{
    QStringList parts;
    // Blank parts are dropped and the rest trimmed: instruction "Board A ", empty content and
    // detail "x" give Board A and x on two lines.
    for (const QString& part : {instruction, content, detail})
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    return parts.join(u'\n');
}

void StartUpMessages::ShowCollected()
{
    CloseSplash();
    // Taking the list out leaves it empty, so a second call shows nothing again.
    const QList<Collected> collected = std::exchange(m_collected, {});
    if (collected.size() == 1) {
        const Collected& c = collected.front();
        switch (c.kind) {
        case Collected::Kind::Error: m_shown.ShowErrorDialog(c.instruction, c.content, c.detail); return;
        case Collected::Kind::Info: m_shown.ShowInfoDialog(c.instruction, c.content, c.detail); return;
        case Collected::Kind::Message: m_shown.MessageBox(c.instruction, c.icon, MsgButtons::Ok); return;
        }
    }
    if (collected.isEmpty())
        return;
    QStringList texts;
    for (const Collected& c : collected)
        texts.append(c.Text());
    m_shown.ShowErrorDialog(QStringLiteral("Some files could not be read at start-up."),
                            texts.join(QStringLiteral("\n\n")), QString());
}

std::unique_ptr<MainWindow> CreateMainWindowBehindSplash(std::unique_ptr<SplashScreen> splash)
{
    TdmDialogs& shown = dmDialogs();
    // The lambda holds splash by reference; messages lives only in this scope, so the reference
    // outlasts every call to it.
    StartUpMessages messages(shown, [&splash] { splash.reset(); });
    SetDialogs(&messages);
    // Should MainWindow's constructor throw, the guard puts the real module back before messages,
    // which it points to, is destroyed.
    auto restore = qScopeGuard([&shown] { SetDialogs(&shown); });
    auto window = std::make_unique<MainWindow>();
    restore.dismiss();
    // The real module is back before the kept messages are shown, so a dialog raised meanwhile
    // goes straight to the screen.
    SetDialogs(&shown);
    messages.ShowCollected();
    return window;
}

} // namespace pw
