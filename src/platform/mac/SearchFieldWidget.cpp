/*
 * Builds the look of a search field: a styled QLineEdit carrying two line-edit actions, a
 * magnifier in front and a cancel icon behind. Both icons are painted into pixmaps when the widget
 * is built, and both actions start hidden until the view turns them on. The show methods only
 * switch an action's visibility, except showMenuArrow, which repaints the magnifier when the arrow
 * flag changes. searchButton and cancelButton look among the edit's direct child buttons for the
 * one that displays each action.
 */
#include "platform/mac/SearchFieldWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Drawn here so the field needs no icon theme.
QIcon magnifier(bool withArrow) {
    // The arrow version is 22 pixels wide so the triangle, drawn between x 15.5 and 20.5, fits to
    // the right of the lens; the plain one is 16.
    QPixmap p(withArrow ? 22 : 16, 16);
    // Only the drawn strokes should show over the white field, so the pixmap starts fully
    // transparent.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 1.6));
    g.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    // The handle starts near the lens rim on its 45° diagonal (lens centre 6.5, 6.5, radius 4, so
    // the rim point is about 9.3, 9.3).
    g.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    if (withArrow) {
        QPainterPath arrow;
        // A downward triangle 5 pixels wide at y 7 with its tip at (18, 10), in the same grey as
        // the lens.
        arrow.moveTo(15.5, 7);
        arrow.lineTo(20.5, 7);
        arrow.lineTo(18, 10);
        arrow.closeSubpath();
        g.fillPath(arrow, QColor(0x5A, 0x5A, 0x5A));
    }
    return QIcon(p);
}

QIcon cancelIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x9A, 0x9A, 0x9A));
    g.setPen(Qt::NoPen);
    // A grey disc fills almost the whole 16-pixel square, and the white cross is drawn over it
    // afterwards.
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    g.setPen(QPen(Qt::white, 1.6));
    g.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    g.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return QIcon(p);
}

QAbstractButton* buttonOf(const QLineEdit* edit, const QAction* action) {
    // A button counts as the action's button if its "defaultAction" property holds the action or
    // the action is in its own action list; null when no direct child matches.
    for (QAbstractButton* b : edit->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->property("defaultAction").value<QObject*>() == action || b->actions().contains(action))
            return b;
    return nullptr;
}

} // namespace

SearchFieldWidget::SearchFieldWidget(QWidget* parent) : QLineEdit(parent) {
    // The stylesheet draws its own focus rim, so the platform focus rectangle would add a second
    // one.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // A rounded white field with a thin grey rim, as a search field is drawn.
    setStyleSheet(
        // The wider rim of the focus takes the place of a pixel of padding, so the text stays where it is.
        QStringLiteral("SearchFieldWidget { background: white; color: black; border: 1px solid #8C8C8C;"
                       " border-radius: 9px; padding: 0px 3px; }"
                       "SearchFieldWidget:focus { border: 2px solid #6A9AD8; padding: 0px 2px; }"
                       "SearchFieldWidget:disabled { background: #EEEEEE; color: #8C8C8C; }"));
    m_search = addAction(magnifier(false), QLineEdit::LeadingPosition);
    m_search->setObjectName(QStringLiteral("search"));
    // The view decides whether the magnifier shows, through showSearchIcon.
    m_search->setVisible(false);
    m_cancel = addAction(cancelIcon(), QLineEdit::TrailingPosition);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setVisible(false);
}

QAbstractButton* SearchFieldWidget::searchButton() const {
    return buttonOf(this, m_search);
}
QAbstractButton* SearchFieldWidget::cancelButton() const {
    return buttonOf(this, m_cancel);
}

void SearchFieldWidget::showSearchIcon(bool on) {
    m_search->setVisible(on);
}
void SearchFieldWidget::showCancelButton(bool on) {
    m_cancel->setVisible(on);
}

void SearchFieldWidget::showMenuArrow(bool on) {
    // m_menuArrow starts false, matching the magnifier(false) icon set in the constructor, so the
    // icon is repainted only on a real change.
    if (on == m_menuArrow) return;
    m_menuArrow = on;
    m_search->setIcon(magnifier(on));
}
