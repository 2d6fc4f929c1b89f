// The splitter rules and the start-up placement in numbers, without a window.
#include "ui/geometry/Docking.h"
#include "ui/geometry/Placement.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

struct ClampCase {
    double fraction;
    int height;
    int position;
};

// The horizontal bar brought back at a fraction of the window's height (docking strip 130, bar 8).
TEST(SplitterRules, RestoreClampCountsTheBarsThickness) {
    const ClampCase cases[] = {
        {0.6, 648, 388},   // 388.8
        {0.787, 648, 509}, // 509.98: the bar ends at 517, outside the strip
        {0.788, 648, 505}, // 510.62: ending at 518.6 it would lie in the strip
        {0.79, 648, 505},  // 511.92 would be docked: the pane could never come back
        {0.8, 648, 505},   // 518.4
        {1.5, 648, 505},    {0.79, 1000, 790}, {0.862, 1000, 862}, // ends at 870: outside the strip
        {0.863, 1000, 857},                                        // 863 + 8 > 870
    };
    for (const ClampCase& c : cases) {
        const int got =
            docking::restoreClamp(docking::proportional(c.fraction, 0, c.height), c.height, 8, 130);
        EXPECT_EQ(got, c.position) << c.fraction << " of " << c.height;
        EXPECT_FALSE(docking::docked(c.height, 130, got, 8)) << c.fraction << " of " << c.height;
    }
}

TEST(SplitterRules, DockedTestAndFractions) {
    EXPECT_FALSE(docking::docked(648, 130, 510, 8));
    EXPECT_TRUE(docking::docked(648, 130, 511, 8));
    EXPECT_FALSE(docking::docked(914, 130, 776, 8));
    EXPECT_TRUE(docking::docked(914, 130, 777, 8));
    EXPECT_EQ(docking::farEdge(648, 8), 640);
    // The vertical bar's fraction is of the width right of the categories column.
    EXPECT_EQ(docking::proportionalPosition(0.5, 248, 914), 581);
    EXPECT_EQ(docking::restoreClamp(docking::proportional(0.9, 248, 914), 914, 8, 130), 771);
    EXPECT_DOUBLE_EQ(docking::fraction(581, 248, 914), 0.5);
    // Truncation can lose a pixel, as it always has.
    EXPECT_EQ(docking::proportionalPosition(docking::fraction(381, 0, 648), 0, 648), 380);
    // A fraction from a damaged file stays within int.
    EXPECT_EQ(docking::proportionalPosition(1e12, 0, 648), INT_MAX);
}

// A bar's least position yields only where the window leaves the bar no place outside its strip, and then
// only as far as where a bar brought back from the edge stops (strip 130, bar 8, 5 clear of the strip).
TEST(SplitterRules, LeastPositionYieldsOnlyToAWindowTooSmallForIt) {
    const struct {
        int wanted, extent, least;
    } cases[] = {
        {376, 648, 376}, {376, 519, 376}, // 519 - 143: a restored bar stops at 376 itself
        {376, 518, 375}, {376, 494, 351}, {600, 914, 600}, {600, 743, 600},
        {600, 640, 497}, {376, 143, 0},   {376, 100, 0}, // no room at all: the bar may go anywhere
    };
    for (const auto& c : cases) {
        const int least = docking::leastPosition(c.wanted, c.extent, 8, 130);
        EXPECT_EQ(least, c.least) << c.wanted << " in " << c.extent;
        if (c.extent >= 143) {
            EXPECT_FALSE(docking::docked(c.extent, 130, least + 1, 8)) << "one past it is outside the strip";
            EXPECT_LE(least, docking::restoreClamp(c.extent, c.extent, 8, 130))
                << "a bar brought back stops where it may stand";
        }
    }
}

// The stored bounds as the preferences file gives them: four numbers, any of them an end of int (a QRect of
// those would overflow computing its right edge).
struct Stored {
    int left, top, width, height;
};
struct PlaceCase {
    const char* what;
    Stored stored;
    QRect placed;
};

const int kChrome = 24; // the menu bar

// The placement rules on one screen of 1024 x 768 (its panel takes the top 28 pixels) and on that one with a
// second of 1280 x 1024 on its right.
TEST(StartPlacement, OneScreen) {
    const QList<placement::Screen> screens = {{{0, 0, 1024, 768}, {0, 28, 1024, 740}}};
    const PlaceCase cases[] = {
        {"first run", {0, 44, 914, 648}, {0, 44, 914, 648}},
        {"left at the right margin", {1014, 100, 914, 648}, {0, 100, 914, 648}},
        {"left just inside", {1013, 100, 914, 648}, {1013, 100, 914, 648}},
        {"top at the bottom margin", {10, 713, 914, 648}, {10, 44, 914, 648}},
        {"top just inside", {10, 712, 914, 648}, {10, 712, 914, 648}},
        {"a little off the left edge", {-100, 50, 914, 648}, {-100, 50, 914, 648}},
        {"on no screen", {-3000, -3000, 914, 648}, {0, 44, 914, 648}},
        {"larger than the screen", {0, 44, 32767, 32767}, {0, 44, 1024, 740 - kChrome}},
        {"larger than the screen, lower down", {0, 100, 32767, 32767}, {0, 100, 1024, 668}}, // ends at 768
        {"larger than the screen, further right", {50, 44, 5000, 600}, {50, 44, 974, 648}},
        {"smaller than the window can be", {5, 50, 100, 0}, {5, 50, 914, 648}},
        {"ends of int", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {0, 44, 1024, 740 - kChrome}},
        {"larger than the screen, off its left edge", {-100, 50, 5000, 600}, {0, 50, 1024, 648}},
    };
    for (const PlaceCase& c : cases) {
        const Stored s = c.stored;
        EXPECT_EQ(placement::startBounds(s.left, s.top, s.width, s.height, screens, kChrome), c.placed)
            << c.what;
    }
}

// Screens too small for the usual 914 x 648: 1366 x 768 at 125 % with a panel of 28 at its top, and
// 1280 x 1024 at twice the scale. The window gives way to the screen and lies wholly on it.
TEST(StartPlacement, ScreensSmallerThanTheWindow) {
    const QList<placement::Screen> scaled125 = {{{0, 0, 1093, 614}, {0, 28, 1093, 586}}};
    const QList<placement::Screen> doubled = {{{0, 0, 640, 512}, {0, 0, 640, 512}}};
    EXPECT_EQ(placement::minimumSize({0, 28, 1024, 740}, kChrome), QSize(914, 648));
    EXPECT_EQ(placement::minimumSize(scaled125.first().available, kChrome), QSize(914, 586 - kChrome));
    EXPECT_EQ(placement::minimumSize(doubled.first().available, kChrome), QSize(640, 512 - kChrome));
    const struct {
        const QList<placement::Screen>& screens;
        PlaceCase place;
    } cases[] = {
        {scaled125, {"first run", {0, 44, 914, 648}, {0, 44, 914, 562}}},
        {scaled125, {"lower down: moved up", {0, 300, 914, 648}, {0, 52, 914, 562}}},
        {scaled125, {"further right: moved left", {500, 44, 914, 648}, {179, 44, 914, 562}}},
        {scaled125, {"larger than the screen", {0, 44, 32767, 32767}, {0, 44, 1093, 562}}},
        {scaled125, {"above and left of the screen", {-100, 10, 2000, 2000}, {0, 52, 1093, 562}}},
        {scaled125, {"smaller than the window can be", {5, 50, 100, 0}, {5, 50, 914, 562}}},
        {doubled, {"first run: moved up", {0, 44, 914, 648}, {0, 24, 640, 488}}},
        {doubled, {"on no screen", {3000, 3000, 914, 648}, {0, 24, 640, 488}}},
    };
    for (const auto& c : cases) {
        const Stored s = c.place.stored;
        EXPECT_EQ(placement::startBounds(s.left, s.top, s.width, s.height, c.screens, kChrome),
                  c.place.placed)
            << c.place.what;
    }
}

TEST(StartPlacement, TwoScreens) {
    const QList<placement::Screen> screens = {{{0, 0, 1024, 768}, {0, 28, 1024, 740}},
                                              {{1024, 0, 1280, 1024}, {1024, 0, 1280, 1024}}};
    const PlaceCase cases[] = {
        {"on the second screen", {2000, 100, 914, 648}, {2000, 100, 914, 648}},
        {"no margin rule with two screens", {1014, 713, 914, 648}, {1014, 713, 914, 648}},
        {"clamped to the screen it is on",
         {1100, 0, 5000, 5000},
         {1100, 0, 1204, 1024 - kChrome}}, // ends at 2304
        {"beyond the second screen", {5000, 100, 914, 648}, {0, 44, 914, 648}},
        {"below both", {100, 3000, 1200, 900}, {0, 44, 1024, 740 - kChrome}},
    };
    for (const PlaceCase& c : cases) {
        const Stored s = c.stored;
        EXPECT_EQ(placement::startBounds(s.left, s.top, s.width, s.height, screens, kChrome), c.placed)
            << c.what;
    }
}

} // namespace
