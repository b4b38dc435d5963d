/*
 * A fixed-size borderless tool window holding a progress bar and a label at fixed coordinates.
 * Each Report call clamps the percent, re-centres over a form, updates the text and bar, and shows
 * or closes the window.
 */
#include "shell/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>

namespace pw {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setFixedSize(248, 60);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(20, 16, 209, 19);
    ProgressBar->setRange(0, 100);
    // The bar reads 50 until the first report.
    ProgressBar->setValue(50);
    ProgressBar->setTextVisible(false);
    Label1 = new QLabel(this);
    Label1->setGeometry(20, 38, 220, 18);
}

void ProgressWindow::CenterOver(const QWidget* form)
{
    if (!form)
        return;
    const QRect f = form->frameGeometry();
    QPoint at = pos();
    // For a form 800 wide and this window 248 wide, x becomes the form's left edge plus 276. A
    // narrower form leaves x as it was.
    if (f.width() > width())
        at.setX(f.left() + (f.width() - width()) / 2);
    if (f.height() > height())
        at.setY(f.top() + (f.height() - height()) / 2);
    move(at);
}

void ProgressWindow::Report(const QString& text, int percent, const QWidget* over)
{
    percent = qBound(0, percent, 100);
    CenterOver(over);
    Label1->setText(text);
    // repaint() paints at once instead of scheduling an update.
    Label1->repaint();
    const int min = ProgressBar->minimum();
    const int max = ProgressBar->maximum();
    // Maps the percent onto the bar's range; with 0..100, the value equals the percent.
    ProgressBar->setValue(min + percent * (max - min) / 100);
    const bool wasShowing = isVisible();
    if (wasShowing)
        raise();
    else
        show();
    // At 100 the window closes instead of repainting.
    if (percent == 100)
        close();
    else
        repaint();
}

} // namespace pw
