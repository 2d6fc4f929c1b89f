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

inline constexpr int kMinWidth = 914; // the content is never smaller
inline constexpr int kMinHeight = 648;

// `screens` lists the primary screen first; `chrome` is what the window adds above its content (the menu
// bar). On one screen a left at its right edge or a top at its bottom edge is replaced (0 and 44); bounds
// that meet no screen open at 0, 44; no size is larger than the available area of the screen the window
// opens on, nor smaller than the minimum, and a window moved to 0, 44 or cut down to its screen ends within
// that area.
QRect startBounds(int left, int top, int width, int height, const QList<Screen>& screens, int chrome);

// The screens attached now, the primary one first.
QList<Screen> attachedScreens();

} // namespace placement
