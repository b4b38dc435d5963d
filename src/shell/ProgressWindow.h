#pragma once
// ProgressWindow: a small borderless window with a message and a progress bar, shown over another
// window while a long operation runs (the resource collection reports through the main window).
#include <QWidget>

class QLabel;
class QProgressBar;

namespace pw {

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Centres the window over the form on each axis where the form is larger; none: no change.
    void CenterOver(const QWidget* form);
    // Text, bar at percent (0..100, clamped), shown; closed again at 100.
    void Report(const QString& text, int percent, const QWidget* over);

    QProgressBar* ProgressBar = nullptr;
    QLabel* Label1 = nullptr;
};

} // namespace pw
