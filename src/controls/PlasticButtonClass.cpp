#include "controls/PlasticButtonClass.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PlasticButtonClass::PlasticButtonClass(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
}

void PlasticButtonClass::open() {
    if (onOpen) onOpen();
}

void PlasticButtonClass::Press() {
    if (Toggles) Value = !Value;
    update();
    if (onAction) onAction();
}

void PlasticButtonClass::Enable() {
    if (isEnabled()) return;
    setEnabled(true);
    update();
}

bool PlasticButtonClass::looksPressed() const { return (m_down && m_inside) || (Toggles && Value); }

void PlasticButtonClass::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    if (looksPressed()) {
        fill.setColorAt(0, QColor(0x9A, 0x9C, 0xA3));
        fill.setColorAt(1, QColor(0xC4, 0xC6, 0xCC));
    } else {
        fill.setColorAt(0, QColor(0xFB, 0xFB, 0xFB));
        fill.setColorAt(1, QColor(0xD9, 0xDA, 0xDE));
    }
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    g.fillPath(path, fill);
    g.setPen(QColor(0x7A, 0x7C, 0x82));
    g.drawPath(path);

    QFont f = TextFont.isEmpty() ? font() : QFont(TextFont);
    f.setPixelSize(TextSize > 0 ? TextSize : 12);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    g.setFont(f);
    QColor text = TextColor;
    if (!isEnabled()) text.setAlpha(110);
    g.setPen(text);
    g.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Caption);
}

void PlasticButtonClass::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_down = m_inside = true;
    update();
}

void PlasticButtonClass::mouseMoveEvent(QMouseEvent* e) {
    if (!m_down) return;
    const bool inside = rect().contains(e->position().toPoint());
    if (inside != m_inside) {
        m_inside = inside;
        update();
    }
}

void PlasticButtonClass::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_down || e->button() != Qt::LeftButton) return;
    const bool inside = rect().contains(e->position().toPoint());
    m_down = m_inside = false;
    if (inside) Press();
    else update();
}

void PlasticButtonClass::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        m_down = m_inside = false;
        update();
    }
    QWidget::changeEvent(e);
}
