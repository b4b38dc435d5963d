#pragma once
// SplashScreen: the picture that shows while the program starts, faded in over about a second. The
// program creates its main window once the fade-in has ended and frees the splash after that.
#include "shell/AlphaBlendForm.h"

namespace pw {

class SplashScreen : public TLayeredWindow {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TfrmSplash"); }

    // Shows the picture "SPLASH_SCREEN" with the program's version and returns once it is fully
    // opaque (the window keeps painting meanwhile). Without its picture the program starts
    // without a splash; the reason goes to the error output.
    void Execute();
    TAlphaBlendForm& Renderer() { return *m_renderer; }

private:
    TAlphaBlendForm* m_renderer;
};

} // namespace pw
