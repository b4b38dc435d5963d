#include "dialogs/QtDialogs.h"
#include "shell/AppFonts.h"
#include "model/Constants.h"
#include "shell/HandOver.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <csignal>
#include <memory>

int main(int argc, char** argv)
{
    // A write past the file-size limit (ulimit -f) then fails with "File too large" and is reported
    // like a full disk, the files left as they were, instead of ending the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panelwright"));
    const QStringList parameters = QApplication::arguments().mid(1);
    // A program already running for this user and user folder takes the start over; one that does
    // not take it (the reason is on the error output) ends this start with a failure status. Until
    // this start listens itself, a start beside it waits to look: it then finds this one.
    const QString instanceName = pw::SingleInstanceServerName();
    pw::StartLock startLock(instanceName);
    switch (pw::AlreadyRunning(parameters, instanceName, 5000, pw::kAnswerTimeoutMs, &startLock)) {
    case pw::HandOverResult::TakenOver: return 0;
    case pw::HandOverResult::Failed: return 1;
    case pw::HandOverResult::NoInstance: break;
    }
    // Starts from now on connect and wait until the window takes their projects.
    pw::SingleInstanceServer instance;
    instance.Listen(instanceName, pw::SingleInstanceServer::Answering::Later);
    startLock.Release();
    // The window title is the program's own (" Tessellon Panelwright v.<version> - <file>"): no
    // display name, which the window system would append to it a second time.
    pw::RegisterBundledFonts();

    pw::QtDialogs dialogs;
    pw::SetDialogs(&dialogs);

    int status = 0;
    {
        // The splash shows the program's version until the main window exists.
        pw::ProgramVersion = pw::MainWindow::BuildVersion();
        auto splash = std::make_unique<pw::SplashScreen>();
        splash->Execute();
        const auto window = pw::CreateMainWindowBehindSplash(std::move(splash));
        window->handOver().AcceptHandOvers(instance);
        window->FirstShow(parameters);
        status = app.exec();
    }
    pw::SetDialogs(nullptr);
    return status;
}
