#include "controls/MacOSXSearchField.h"

#include "platform/system/Services.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {
// A small magnifier, drawn so the field needs no theme icon.
QIcon magnifier() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
    g.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    g.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return QIcon(p);
}
QIcon cancelIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x9A, 0x9A, 0x9A));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    g.setPen(QPen(Qt::white, 1.6));
    g.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    g.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return QIcon(p);
}
} // namespace

MacOSXSearchField::~MacOSXSearchField() = default;

bool MacOSXSearchField::Create(QWidget* window) {
    if (!window) {
        services::systemLog(QStringLiteral("CreateSearchField failed with error #-50"));
        return false;
    }
    m_edit = new QLineEdit(window);
    m_edit->setObjectName(QStringLiteral("MacOSXSearchField1"));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_icon = m_edit->addAction(magnifier(), QLineEdit::LeadingPosition);
    m_icon->setVisible(false);
    m_cancel = m_edit->addAction(cancelIcon(), QLineEdit::TrailingPosition);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setVisible(false);
    QObject::connect(m_cancel, &QAction::triggered, m_edit, [this] { cancel(); });
    QObject::connect(m_edit, &QLineEdit::textEdited, m_edit, [this](const QString& t) { textEdited(t); });
    QObject::connect(m_edit, &QLineEdit::returnPressed, m_edit, [this] { accepted(); });
    m_edit->show();
    return true;
}

void MacOSXSearchField::setLeft(int v) {
    if (m_edit) m_edit->move(v, m_edit->y());
}
void MacOSXSearchField::setTop(int v) {
    if (m_edit) m_edit->move(m_edit->x(), v);
}
void MacOSXSearchField::setWidth(int v) {
    if (m_edit) m_edit->resize(v, m_edit->height());
}
void MacOSXSearchField::setHeight(int v) {
    if (m_edit) m_edit->resize(m_edit->width(), v);
}
void MacOSXSearchField::setVisible(bool v) {
    if (m_edit) m_edit->setVisible(v);
}
void MacOSXSearchField::setHasSearchIcon(bool v) {
    if (m_icon) m_icon->setVisible(v);
}
void MacOSXSearchField::SetFocus() {
    if (m_edit) m_edit->setFocus(Qt::OtherFocusReason);
}

QString MacOSXSearchField::text() const { return m_edit ? m_edit->text() : QString(); }

void MacOSXSearchField::cancel() {
    if (!m_edit) return;
    m_edit->clear();
    m_cancel->setVisible(false);
    if (onSearchCleared) onSearchCleared();
}

void MacOSXSearchField::textEdited(const QString& text) {
    m_cancel->setVisible(!text.isEmpty());
    if (!m_live) return;
    if (text.isEmpty()) {
        if (onSearchCleared) onSearchCleared();
    } else if (onSearch) {
        onSearch(text);
    }
}

void MacOSXSearchField::accepted() {
    const QString t = m_edit->text();
    if (t.isEmpty()) {
        if (onSearchCleared) onSearchCleared();
    } else if (onSearch) {
        onSearch(t);
    }
}
