#include "model/ui/QtDialogs.h"
#include "shell/AppFonts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panelwright"));
    pw::RegisterBundledFonts();

    pw::QtDialogs dialogs;
    pw::SetDialogs(&dialogs);

    int status = 0;
    {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Panelwright"));
        window.resize(1024, 700);
        window.show();
        status = app.exec();
    }
    pw::SetDialogs(nullptr);
    return status;
}
