#pragma once
// Where a window first opens: its preferred size where the screen's available area holds it,
// otherwise as much of the area as there is, centred in it.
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

// Gives a top-level window its first size and place on the screen it opens on.
void FitFirstGeometry(QWidget& window, const QSize& preferred);

} // namespace pw
