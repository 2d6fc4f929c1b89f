/*
 * Moves a bar inside its parent, either by mouse drag or through setPosition, and keeps the
 * attached controls laid out against it. A press records where the pointer grabbed the bar. Each
 * move then turns the pointer into a parent coordinate, clamps it between the minimum areas and
 * calls setPosition. setPosition snaps the bar into the docking strip, places it through
 * AnchorLayout, resizes the attached controls and raises onSplitterMoved.
 */
#include "platform/ui/WindowSplitter.h"

#include "platform/ui/AnchorLayout.h"

#include <QMouseEvent>
#include <QPainter>

WindowSplitter::WindowSplitter(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(kThickness, kThickness);
}

bool WindowSplitter::isHorizontal() const {
    // A square bar, such as the 8×8 one the constructor makes, tells nothing and is not cached.
    // The first shape that is not square is kept from then on. Until then a square counts as
    // horizontal.
    if (m_horizontal < 0 && width() != height()) m_horizontal = width() > height() ? 1 : 0;
    return m_horizontal == 1 || (m_horizontal < 0 && width() >= height());
}

int WindowSplitter::parentExtent() const {
    const QWidget* p = parentWidget();
    if (!p) return 0;
    return isHorizontal() ? p->height() : p->width();
}

bool WindowSplitter::inDockingStrip() const {
    const int thickness = isHorizontal() ? height() : width();
    return parentExtent() - m_dockAfterSize < position() + thickness;
}

void WindowSplitter::setPosition(int position) {
    const int thickness = isHorizontal() ? height() : width();
    // Example: extent 600, dock size 50, thickness 8. Any position above 542 (since 600-50 < p+8)
    // snaps to 592, leaving the bar flush with the far edge.
    if (m_dockAfter && parentExtent() - m_dockAfterSize < position + thickness)
        position = parentExtent() - thickness;
    QRect r = AnchorLayout::wantedGeometry(this);
    if (isHorizontal())
        r.moveTop(position);
    else
        r.moveLeft(position);
    AnchorLayout::setGeometry(this, r);
    layoutAttached();
    if (onSplitterMoved) onSplitterMoved();
}

void WindowSplitter::addControl(QWidget* control, bool beforeSplitter) {
    if (!control) return;
    const QRect g = AnchorLayout::wantedGeometry(control);
    const QRect bar = geometry();
    int gap;
    if (isHorizontal())
        gap = beforeSplitter ? bar.top() - (g.top() + g.height()) : g.top() - (bar.top() + height());
    else
        gap = beforeSplitter ? bar.left() - (g.left() + g.width()) : g.left() - (bar.left() + width());
    m_attached.append({control, beforeSplitter, gap});
}

void WindowSplitter::layoutAttached() {
    const bool horizontal = isHorizontal();
    const int pos = position();
    const int farSide = pos + (horizontal ? height() : width());
    for (const Attached& a : m_attached) {
        // A control deleted after it was attached reads as null through QPointer and is skipped.
        if (!a.control) continue;
        QRect r = AnchorLayout::wantedGeometry(a.control);
        if (horizontal) {
            if (a.before) {
                // A control before the bar keeps its top and stretches, so its far edge stays gap
                // pixels short of the bar.
                r.setHeight(pos - a.gap - r.top());
            } else {
                // A control after the bar keeps its far edge: its top follows the bar plus the
                // gap, and its height takes up the difference.
                const int bottom = r.top() + r.height();
                r.moveTop(farSide + a.gap);
                r.setHeight(bottom - r.top());
            }
        } else {
            if (a.before) {
                r.setWidth(pos - a.gap - r.left());
            } else {
                const int right = r.left() + r.width();
                r.moveLeft(farSide + a.gap);
                r.setWidth(right - r.left());
            }
        }
        AnchorLayout::setGeometry(a.control, r);
    }
}

void WindowSplitter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cursor is chosen on every resize because the orientation can only be known once the bar
    // has a size that is not square.
    setCursor(isHorizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void WindowSplitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (onPaint) {
        onPaint(p);
        return;
    }
    p.fillRect(rect(), QColor(0x6A, 0x6A, 0x6A));
    p.setPen(QColor(0x9A, 0x9A, 0x9A));
    const QPoint c = rect().center();
    for (int i = -1; i <= 1; ++i) {
        const QPoint dot = isHorizontal() ? QPoint(c.x() + i * 5, c.y()) : QPoint(c.x(), c.y() + i * 5);
        p.drawPoint(dot);
    }
}

void WindowSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_dragging = true;
    const QPoint pos = event->position().toPoint();
    // m_grab is the pointer's offset inside the bar along its travel, so the bar keeps that offset
    // instead of jumping its edge under the pointer.
    m_grab = isHorizontal() ? pos.y() : pos.x();
}

void WindowSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    const QPoint inParent = mapToParent(event->position().toPoint());
    int wanted = (isHorizontal() ? inParent.y() : inParent.x()) - m_grab;
    const int thickness = isHorizontal() ? height() : width();
    const int most = parentExtent() - thickness - m_minAfter;
    // Example: extent 600, thickness 8 and minAfter 100 give most 492. With minBefore 50, a drag
    // asking for 20 stays at 50. If the two minimums overlap, minBefore wins because max is
    // applied last.
    wanted = std::max(m_minBefore, std::min(wanted, most));
    // The bar follows the mouse live; setPosition snaps it into the docking strip's edge.
    if (wanted != position()) setPosition(wanted);
}

void WindowSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    // Raised only when a left-button drag started on this bar ends.
    if (onMouseUp) onMouseUp();
}
