#include "dialogs/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pw {

namespace {

QSize Room(const QRect& available, const QMargins& frame)
{
    return {available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom()};
}

// A window shown before knows its frame; one not shown yet is given room for a usual one.
QMargins FrameOf(const QWidget& window)
{
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    return {std::max(inner.left() - outer.left(), kFrameAllowance.left()),
            std::max(inner.top() - outer.top(), kFrameAllowance.top()),
            std::max(outer.right() - inner.right(), kFrameAllowance.right()),
            std::max(outer.bottom() - inner.bottom(), kFrameAllowance.bottom())};
}

QSize MinimumOf(const QWidget& window)
{
    return window.minimumSizeHint().expandedTo(window.minimumSize());
}

} // namespace

QRect FitOnScreen(const QSize& preferred, const QSize& minimum, const QRect& available, const QMargins& frame)
{
    const QSize room = Room(available, frame);
    const QSize size = preferred.boundedTo(room).expandedTo(minimum);
    const int left = available.left() + frame.left() + std::max(0, (room.width() - size.width()) / 2);
    const int top = available.top() + frame.top() + std::max(0, (room.height() - size.height()) / 2);
    return {QPoint(left, top), size};
}

QRect FitWithin(const QRect& geometry, const QSize& minimum, const QRect& available, const QMargins& frame)
{
    const QSize size = geometry.size().boundedTo(Room(available, frame)).expandedTo(minimum);
    // The far edges first, so that a window larger than the area keeps its near edges in it.
    const auto place = [](int at, int length, int areaStart, int areaLength, int before, int after) {
        at = std::min(at, areaStart + areaLength - after - length);
        return std::max(at, areaStart + before);
    };
    return {place(geometry.left(), size.width(), available.left(), available.width(), frame.left(), frame.right()),
            place(geometry.top(), size.height(), available.top(), available.height(), frame.top(), frame.bottom()),
            size.width(), size.height()};
}

void FitFirstGeometry(QWidget& window, const QSize& preferred)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(preferred);
        return;
    }
    window.setGeometry(FitOnScreen(preferred, MinimumOf(window), screen->availableGeometry(), FrameOf(window)));
}

void FitIntoScreen(QWidget& window)
{
    const QRect geometry = window.geometry();
    // A dialog centred on its owner as it showed counts as placed, though Qt does not mark it so.
    const bool placed = window.testAttribute(Qt::WA_Moved) || window.isVisible();
    // A window given neither size nor place takes its own when shown.
    if (!placed && !window.testAttribute(Qt::WA_Resized))
        return;
    const QScreen* screen = placed ? QGuiApplication::screenAt(geometry.center()) : nullptr;
    if (!screen && window.parentWidget())
        screen = window.parentWidget()->screen();
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = FitWithin(geometry, MinimumOf(window), screen->availableGeometry(), FrameOf(window));
    if (!placed)
        window.resize(fitted.size());
    else if (fitted != geometry)
        window.setGeometry(fitted);
}

} // namespace pw
