/*
 * Paints the widget as a borderless filled rectangle, square or with rounded corners, and calls
 * the optional onMouseEnter callback whenever the mouse enters.
 */
#include "ui/main/Rectangle.h"

#include <QPainter>

Rectangle::Rectangle(const QColor& fill, int cornerOval, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_corner(cornerOval) {}

void Rectangle::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (m_corner <= 0) {
        g.fillRect(rect(), m_fill);
        return;
    }
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(m_fill);
    // The corner value is the oval's diameter, so it is halved for the radii: 10 gives 5-pixel
    // corners.
    g.drawRoundedRect(QRectF(rect()), m_corner / 2.0, m_corner / 2.0);
}

void Rectangle::enterEvent(QEnterEvent* event) {
    if (onMouseEnter) onMouseEnter();
    QWidget::enterEvent(event);
}
