#include "ui/geometry/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace placement {

namespace {
constexpr int kRightMargin = 10;  // on one screen, a left this close to the right edge is not used
constexpr int kBottomMargin = 55; // ... nor a top this close to the bottom
constexpr int kLeft = 0;          // what is used instead
constexpr int kTop = 44;
// Stored numbers are read from a file: far beyond any screen they only need to stay far beyond, and away
// from the ends of int, where a rectangle's edges would not fit.
constexpr int kFar = 1000000;

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}
} // namespace

QSize minimumSize(const QRect& available, int chrome) {
    return QSize(std::clamp(available.width(), 0, kMinWidth),
                 std::clamp(available.height() - chrome, 0, kMinHeight));
}

const Screen* homeScreen(const QRect& bounds, const QList<Screen>& screens) {
    const Screen* home = nullptr;
    qint64 most = 0;
    for (const Screen& s : screens) {
        const qint64 shown = overlap(bounds, s.available);
        if (shown > most) {
            most = shown;
            home = &s;
        }
    }
    return home;
}

QRect startBounds(int left, int top, int width, int height, const QList<Screen>& screens, int chrome) {
    // The window is never smaller than its minimum: the bounds it will have are what must meet a screen.
    QRect r(std::clamp(left, -kFar, kFar), std::clamp(top, -kFar, kFar), std::clamp(width, kMinWidth, kFar),
            std::clamp(height, kMinHeight, kFar));
    if (screens.size() == 1) {
        const QRect full = screens.first().full;
        if (r.left() >= full.width() - kRightMargin) r.moveLeft(kLeft);
        if (r.top() >= full.height() - kBottomMargin) r.moveTop(kTop);
    }
    // The screen that shows most of the window is its screen; bounds on no screen (one unplugged since) are
    // not used.
    const Screen* home = homeScreen(r, screens);
    bool placedHere = false;
    if (!home && !screens.isEmpty()) {
        r.moveTopLeft(QPoint(kLeft, kTop));
        home = &screens.first();
        placedHere = true;
    }
    if (!home) return r;
    const QRect& area = home->available;
    const QSize least = minimumSize(area, chrome);
    // A window moved here, or cut down to its screen, lies wholly within the screen's area: it starts inside
    // the area, its top stays and its size gives way, down to the minimum; beyond that the window moves up
    // and left. Bounds that fit as stored (partly off the screen or not) are kept as they are.
    if (placedHere || r.width() > area.width() || r.height() > area.height() - chrome) {
        if (r.left() < area.left()) r.moveLeft(area.left());
        if (r.top() < area.top()) r.moveTop(area.top() + chrome);
        r.setWidth(std::max(least.width(), std::min({r.width(), area.width(), area.right() + 1 - r.left()})));
        r.setHeight(std::max(least.height(),
                             std::min({r.height(), area.height() - chrome, area.bottom() + 1 - r.top()})));
        if (r.right() > area.right()) r.moveLeft(area.right() + 1 - r.width());
        if (r.bottom() > area.bottom()) r.moveTop(area.bottom() + 1 - r.height());
    }
    return r;
}

QList<Screen> attachedScreens() {
    QList<Screen> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) out.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary) out.append({s->geometry(), s->availableGeometry()});
    return out;
}

} // namespace placement
