#include "shell/Splash.h"

#include "platform/FileError.h"

#include <QEventLoop>
#include <cstdio>

namespace pw {

SplashScreen::SplashScreen(QWidget* parent)
    : TLayeredWindow(QSize(570, 270), parent), m_renderer(new TAlphaBlendForm(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    // The splash only shows: keys and clicks do nothing, and it takes no focus from other windows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void SplashScreen::Execute()
{
    try {
        m_renderer->ShowLayeredImage(*this, QStringLiteral("SPLASH_SCREEN"));
    } catch (const FileError& e) {
        std::fprintf(stderr, "panelwright: no splash: %s\n", qPrintable(e.message()));
        return;
    }
    if (!m_renderer->Fading())
        return;
    QEventLoop loop;
    connect(m_renderer, &TAlphaBlendForm::FadeFinished, &loop, &QEventLoop::quit);
    // Only painting and the fade's timer: the program's windows do not exist yet.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pw
