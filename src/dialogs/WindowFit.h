#pragma once
// Where a window opens: its preferred size where the screen's available area holds it, otherwise
// as much of the area as there is, centred in it; and a size and place kept from an earlier
// session fitted into the area of the screen it comes back on.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace pw {

// The room a window manager's frame takes around a window whose frame is not known yet (before
// the window is first shown): borders and a title bar.
inline constexpr QMargins kFrameAllowance{4, 30, 4, 4};

// The window's geometry (inside its frame) for the preferred size on a screen whose available
// area is given, the frame taking its margins around it: the preferred size where it fits, each
// side shrunk to what the area leaves where it does not (never below minimum); centred in the
// area, its frame never above or left of it.
QRect FitOnScreen(const QSize& preferred, const QSize& minimum, const QRect& available, const QMargins& frame);

// A geometry kept from before (inside its frame) fitted into the available area: each side
// shrunk to what the area leaves (never below minimum), then moved as little as needed for the
// frame to lie inside the area; one that lies inside already stays as it is.
QRect FitWithin(const QRect& geometry, const QSize& minimum, const QRect& available, const QMargins& frame);

// Gives a top-level window its first size and place on the screen it opens on.
void FitFirstGeometry(QWidget& window, const QSize& preferred);

// Fits a top-level window's size, and its place where it was given one, into the available area
// of the screen it lies on (the screen under its centre, else its owner's or its own): a size and
// place kept on a larger screen, or on one no longer there, or a window grown while shown, do not
// leave it reaching past the edges. A window not placed keeps the place it gets when shown (a
// dialog centred on its owner), and only its size is fitted.
void FitIntoScreen(QWidget& window);

} // namespace pw
