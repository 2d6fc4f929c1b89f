#include "controls/PlasticButtonClass.h"

#include "platform/ui/AnchorLayout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kCapWidth = 11;
constexpr int kPieceHeight = 25;
constexpr int kStretchedColumns = 5;

// Draws the three pieces of one look (or the masks) at their places on a face `width` wide.
void drawPieces(QPainter& g, int width, const QPixmap& left, const QPixmap& middle, const QPixmap& right) {
    if (!left.isNull()) g.drawPixmap(0, 0, left);
    if (!middle.isNull())
        g.drawPixmap(QRect(kCapWidth, 0, width - 2 * kCapWidth, kPieceHeight), middle,
                     QRect(0, 0, kStretchedColumns, kPieceHeight));
    if (!right.isNull()) g.drawPixmap(width - kCapWidth, 0, right);
}

// Qt sees a canvas with a picture: a screen reader is told of a push button that reads its caption (or the
// name its window gave it, where the caption is a symbol), is dimmed with it, is pressed in while a toggling
// button's Value is on, and can be pressed.
class PlasticButtonAccessible : public QAccessibleWidget {
public:
    explicit PlasticButtonAccessible(PlasticButtonClass* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->Caption;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->Toggles) {
            s.checkable = true;
            s.checked = button()->Value;
        }
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (button()->isEnabled()) {
            button()->Press();
        }
    }

private:
    PlasticButtonClass* button() const { return static_cast<PlasticButtonClass*>(widget()); }
};

QAccessibleInterface* buttonAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("PlasticButtonClass")) return nullptr;
    auto* button = qobject_cast<PlasticButtonClass*>(object);
    return button ? new PlasticButtonAccessible(button) : nullptr;
}

} // namespace

PlasticButtonPieces PlasticButtonPieces::fromPictures(const std::function<QPixmap(int id)>& picture) {
    PlasticButtonPieces p;
    for (int look = 0; look < 3; ++look) {
        const int first = look == 0 ? 168 : look == 1 ? 174 : 177;
        p.left[look] = picture(first);
        p.middle[look] = picture(first + 1);
        p.right[look] = picture(first + 2);
    }
    p.leftMask = picture(171);
    p.middleMask = picture(172);
    p.rightMask = picture(173);
    return p;
}

PlasticButtonClass::PlasticButtonClass(QWidget* parent) : Canvas(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&buttonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setMouseTracking(false);
    onMouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    onMouseDrag = [this](int x, int y) { Event_MouseDrag(x, y); };
    onMouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
}

void PlasticButtonClass::setPieces(const PlasticButtonPieces& pieces) {
    m_pieces = pieces;
}

bool PlasticButtonClass::Enabled() const {
    // The button's own setting, whatever its parents say.
    return !testAttribute(Qt::WA_ForceDisabled);
}

QColor PlasticButtonClass::dimmedColor(const QColor& text) {
    // Adding 127 overflows a channel above 128; the sum is held at white instead.
    return QColor(std::min(255, text.red() + 127), std::min(255, text.green() + 127),
                  std::min(255, text.blue() + 127));
}

void PlasticButtonClass::Enable() {
    if (Enabled()) return;
    setEnabled(true);
    m_mode = Value ? Pressed : Normal;
    DrawButton();
}

void PlasticButtonClass::Disable() {
    if (!Enabled()) return;
    setEnabled(false);
    m_mode = Dimmed;
    DrawButton();
}

void PlasticButtonClass::Press() {
    if (Toggles) {
        Value = !Value;
        m_mode = Value ? Pressed : Normal;
    } else {
        m_mode = Normal;
    }
    DrawButton();
    if (Toggles) {
        QAccessible::State flipped; // the states that changed
        flipped.checked = true;
        QAccessibleStateChangeEvent changed(this, flipped);
        QAccessible::updateAccessibility(&changed);
    }
    if (onAction) onAction();
}

void PlasticButtonClass::setCaption(const QString& caption) {
    Caption = caption;
    DrawButton();
}

bool PlasticButtonClass::isInside(qint32 x, qint32 y) const {
    return x >= 0 && x <= width() && y >= 0 && y <= height();
}

void PlasticButtonClass::DrawButton() {
    const int w = width();
    const int h = height();
    // The face is made at the screen's own resolution. Made at one pixel per pixel of the window and then
    // stretched to a fractional scale, each fourth column and row of its caption came out twice.
    const double dpr = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(w * dpr)), static_cast<int>(std::ceil(h * dpr)));
    QImage face(pixels, QImage::Format_ARGB32_Premultiplied);
    if (face.isNull()) return; // no picture of that size: the button keeps the face it had
    face.setDevicePixelRatio(dpr);
    face.fill(Qt::transparent);
    QImage mask(pixels, QImage::Format_RGB32);
    mask.setDevicePixelRatio(dpr);
    mask.fill(Qt::black);

    // The pieces are pictures of one pixel per pixel of the window: at a whole scale each pixel becomes a
    // square of them, at a fractional one they are blended rather than some rows and columns doubled.
    const bool fractional = dpr != std::floor(dpr);
    const int look = static_cast<int>(m_mode);
    {
        QPainter g(&face);
        g.setRenderHint(QPainter::SmoothPixmapTransform, fractional);
        drawPieces(g, w, m_pieces.left[look], m_pieces.middle[look], m_pieces.right[look]);
    }
    {
        QPainter g(&mask);
        g.setRenderHint(QPainter::SmoothPixmapTransform, fractional);
        drawPieces(g, w, m_pieces.leftMask, m_pieces.middleMask, m_pieces.rightMask);
    }

    QFont font = TextFont.isEmpty() || TextFont == QLatin1String("System")
                     ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                     : QFont(TextFont);
    if (TextSize > 0) font.setPixelSize(TextSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    const QFontMetrics metrics(font);
    const double captionWidth = QFontMetricsF(font).horizontalAdvance(Caption);
    const int x = static_cast<int>((w - captionWidth) / 2);
    const int y = static_cast<int>((h - metrics.height()) / 2.0 + metrics.ascent());
    {
        QPainter g(&face);
        g.setRenderHint(QPainter::TextAntialiasing);
        g.setFont(font);
        g.setPen(m_mode == Dimmed ? dimmedColor(TextColor) : TextColor);
        g.drawText(QPointF(x, y), Caption);
    }

    // Pixel for pixel: setAlphaChannel paints the mask in the face's own coordinates, so with the ratio set
    // it would stretch the mask by the ratio once more.
    face.setDevicePixelRatio(1);
    face.setAlphaChannel(mask.convertToFormat(QImage::Format_Grayscale8));
    face.setDevicePixelRatio(dpr);
    setBackdrop(QPixmap::fromImage(face));
}

void PlasticButtonClass::open() {
    if (m_opened) return;
    m_opened = true;
    Event_Open();
}

void PlasticButtonClass::Event_Open() {
    // The window's handler runs first, so what it sets is in place before the face is prepared.
    if (onOpen) onOpen();
    QRect r = AnchorLayout::wantedGeometry(this);
    r.setHeight(kPieceHeight);
    AnchorLayout::setGeometry(this, r);
    m_lastWidth = width();
    m_mode = Enabled() ? Normal : Dimmed;
    if (Value) m_mode = Pressed;
    DrawButton();
}

void PlasticButtonClass::Event_Paint() {
    if (width() == m_lastWidth) return;
    m_mode = Enabled() ? Normal : Dimmed;
    DrawButton();
    m_lastWidth = width();
}

bool PlasticButtonClass::Event_MouseDown(qint32, qint32) {
    m_mode = Pressed;
    DrawButton();
    return true;
}

void PlasticButtonClass::Event_MouseDrag(qint32 x, qint32 y) {
    m_mode = isInside(x, y) ? Pressed : Normal;
    DrawButton();
}

void PlasticButtonClass::Event_MouseUp(qint32 x, qint32 y) {
    if (isInside(x, y)) Press();
}

bool PlasticButtonClass::Event_KeyDown(const QString&) {
    return false;
}

void PlasticButtonClass::paintEvent(QPaintEvent* event) {
    // A width change is noticed when the button is drawn; the new face is then drawn at once.
    Event_Paint();
    // So is a move to a screen of another scale, which keeps the look.
    if (!backdrop().isNull() && backdrop().devicePixelRatio() != devicePixelRatioF()) DrawButton();
    Canvas::paintEvent(event);
}

void PlasticButtonClass::showEvent(QShowEvent* event) {
    open();
    Canvas::showEvent(event);
}

void PlasticButtonClass::keyPressEvent(QKeyEvent* event) {
    if (!Event_KeyDown(event->text())) event->ignore();
}
