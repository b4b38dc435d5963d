#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panelwright"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Panelwright"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
