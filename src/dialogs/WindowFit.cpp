#include "dialogs/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pw {

QRect FitOnScreen(const QSize& preferred, const QSize& minimum, const QRect& available, const QMargins& frame)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = preferred.boundedTo(room).expandedTo(minimum);
    const int left = available.left() + frame.left() + std::max(0, (room.width() - size.width()) / 2);
    const int top = available.top() + frame.top() + std::max(0, (room.height() - size.height()) / 2);
    return {QPoint(left, top), size};
}

void FitFirstGeometry(QWidget& window, const QSize& preferred)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(preferred);
        return;
    }
    // A window shown before knows its frame; one not shown yet is given room for a usual one.
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QMargins frame(std::max(known.left(), kFrameAllowance.left()), std::max(known.top(), kFrameAllowance.top()),
                         std::max(known.right(), kFrameAllowance.right()),
                         std::max(known.bottom(), kFrameAllowance.bottom()));
    window.setGeometry(FitOnScreen(preferred, window.minimumSizeHint().expandedTo(window.minimumSize()),
                                   screen->availableGeometry(), frame));
}

} // namespace pw
