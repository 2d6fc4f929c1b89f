#pragma once
// Where the main window opens: its content rectangle (below the in-window menu bar) from the stored bounds
// and the screens attached now.
#include <QList>
#include <QRect>

namespace placement {

struct Screen {
    QRect full;      // the whole screen
    QRect available; // without panels and docks
};

inline constexpr int kMinWidth = 914; // the content is never smaller, on a screen that has room for it
inline constexpr int kMinHeight = 648;

// The smallest content on a screen with the `available` area: the minimum, or all that the screen has room
// for below the window's `chrome` when that is less.
QSize minimumSize(const QRect& available, int chrome);

// `screens` lists the primary screen first; `chrome` is what the window adds above its content (the menu
// bar). On one screen a left at its right edge or a top at its bottom edge is replaced (0 and 44); bounds
// that meet no screen open at 0, 44; no size is larger than the available area of the screen the window
// opens on, nor smaller than the minimum on that screen, and a window moved to 0, 44 or cut down to its
// screen ends within that area, moved up and left as far as the minimum makes it.
QRect startBounds(int left, int top, int width, int height, const QList<Screen>& screens, int chrome);

// The screen that shows most of `bounds`; null when none does.
const Screen* homeScreen(const QRect& bounds, const QList<Screen>& screens);

// The screens attached now, the primary one first.
QList<Screen> attachedScreens();

} // namespace placement
