#include "dialogs/WindowFit.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

TEST(WindowFit, PreferredSizeWhereItFitsElseWhatTheScreenGives)
{
    const QMargins frame(4, 30, 4, 4);
    const struct {
        const char* screen;
        QRect available;
        QSize minimum;
        QRect expected;
    } cases[] = {
        // Room to spare: the preferred size, centred.
        {"1920x1080 under a top panel", QRect(0, 28, 1920, 1052), QSize(600, 400), QRect(210, 137, 1500, 860)},
        // A laptop: both sides shrink to the area, the frame inside it.
        {"1366x768 above a task bar", QRect(0, 0, 1366, 728), QSize(600, 400), QRect(4, 30, 1358, 694)},
        // 1920 x 1080 at a scale of 1.5.
        {"1280x720", QRect(0, 0, 1280, 720), QSize(600, 400), QRect(4, 30, 1272, 686)},
        // The second of two screens: placed on it.
        {"second screen", QRect(1920, 0, 1600, 900), QSize(600, 400), QRect(1970, 33, 1500, 860)},
        // A window that cannot be smaller than its minimum keeps it and starts at the area's corner.
        {"too small for the minimum", QRect(0, 0, 800, 600), QSize(900, 700), QRect(4, 30, 900, 700)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitOnScreen(QSize(1500, 860), c.minimum, c.available, frame), c.expected) << c.screen;
}

TEST(WindowFit, KeptPlaceFittedIntoTheAreaItComesBackOn)
{
    const QMargins frame(4, 30, 4, 4);
    const struct {
        const char* kept;
        QRect geometry;
        QRect available;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"inside already: stays", QRect(100, 80, 800, 500), QRect(0, 0, 1280, 720), QSize(600, 400),
         QRect(100, 80, 800, 500)},
        // Filled a 1366 x 768 screen, back on 1280 x 720: both sides shrink, its corner stays.
        {"from a larger screen", QRect(4, 30, 1358, 734), QRect(0, 0, 1280, 720), QSize(600, 400),
         QRect(4, 30, 1272, 686)},
        // Fits, but reaches past the right and bottom edges: moved in, its size kept.
        {"past the far edges", QRect(900, 500, 600, 400), QRect(0, 0, 1280, 720), QSize(600, 400),
         QRect(676, 316, 600, 400)},
        // Its title bar above the area's top (a panel there): moved down.
        {"under a top panel", QRect(200, 10, 600, 400), QRect(0, 28, 1280, 692), QSize(600, 400),
         QRect(200, 58, 600, 400)},
        // Kept on a second screen to the left that is gone: on this one.
        {"left of the area", QRect(-1500, 100, 800, 500), QRect(0, 0, 1280, 720), QSize(600, 400),
         QRect(4, 100, 800, 500)},
        // Its minimum larger than the area: the minimum, its near edges in the area.
        {"minimum larger than the area", QRect(300, 200, 1000, 700), QRect(0, 0, 800, 600), QSize(900, 700),
         QRect(4, 30, 900, 700)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitWithin(c.geometry, c.minimum, c.available, frame), c.expected) << c.kept;
}

} // namespace
