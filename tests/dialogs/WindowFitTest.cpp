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

} // namespace
