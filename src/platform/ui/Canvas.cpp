#include "platform/ui/Canvas.h"

#include "platform/system/ModalLoop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
Canvas::DragRunner& runnerSlot() {
    static Canvas::DragRunner runner;
    return runner;
}

// A drop's handler runs inside the drag's own event loop; the drag is over by then, and cancelling it (as
// the end of the session does with every loop still open) would have the window system free it under us.
int g_dropsUnderWay = 0;
} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void Canvas::setDragRunner(DragRunner runner) {
    runnerSlot() = std::move(runner);
}

namespace {
QByteArray thisProcess() {
    return QByteArray::number(QCoreApplication::applicationPid());
}
} // namespace

QMimeData* Canvas::privateData(const QString& payload) {
    auto* data = new QMimeData;
    data->setData(QLatin1String(kPrivateDragType), payload.toUtf8());
    data->setData(QLatin1String(kPrivateDragProcess), thisProcess());
    return data;
}

bool Canvas::isOurs(const QMimeData* data) {
    return data && data->hasFormat(QLatin1String(kPrivateDragType)) &&
           data->data(QLatin1String(kPrivateDragProcess)) == thisProcess();
}

QString Canvas::payloadOf(const QMimeData* data) {
    if (!isOurs(data)) return {};
    return QString::fromUtf8(data->data(QLatin1String(kPrivateDragType)));
}

void Canvas::setBackdrop(const QPixmap& picture) {
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*) {
    if (!onPaint && m_backdrop.isNull()) return;
    QPainter p(this);
    if (!m_backdrop.isNull()) p.drawPixmap(0, 0, m_backdrop);
    if (onPaint) onPaint(p);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    m_pressed = onMouseDown && onMouseDown(pos.x(), pos.y());
}

// Double-clicks are timed by the callers from mouse-ups; the second press is an ordinary press.
void Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        if (onMouseDrag && !m_dragging) onMouseDrag(pos.x(), pos.y());
    } else if (!(event->buttons() & Qt::LeftButton)) {
        if (onMouseMove) onMouseMove(pos.x(), pos.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    const QPoint pos = event->position().toPoint();
    if (onMouseUp) onMouseUp(pos.x(), pos.y());
}

void Canvas::enterEvent(QEnterEvent*) {
    if (onMouseEnter) onMouseEnter();
}

void Canvas::leaveEvent(QEvent*) {
    if (onMouseExit) onMouseExit();
}

Qt::DropAction Canvas::startDrag(const QString& payload, const QPixmap& image, const QPoint& hotSpot) {
    // Qt frees a drag itself once it is over, on some platforms as soon as it is cancelled: it is only
    // reached through a guard once it has run.
    const QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(privateData(payload));
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(hotSpot);
    }
    m_dragging = true;
    Qt::DropAction result = Qt::IgnoreAction;
    if (runnerSlot()) {
        result = runnerSlot()(*drag, this);
    } else {
        // Dropped nowhere, as Escape during the drag does.
        const ModalLoop loop([] {
            if (g_dropsUnderWay == 0) QDrag::cancel();
        });
        result = drag->exec(Qt::MoveAction);
    }
    m_dragging = false;
    if (drag) drag->deleteLater();
    if (m_pressed) {
        m_pressed = false;
        const QPoint pos = mapFromGlobal(QCursor::pos());
        if (onMouseUp) onMouseUp(pos.x(), pos.y());
    }
    return result;
}

void Canvas::dragEnterEvent(QDragEnterEvent* event) {
    if (!isOurs(event->mimeData())) {
        event->ignore();
        return;
    }
    const QString payload = payloadOf(event->mimeData());
    if (onDragEnter && onDragEnter(payload)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void Canvas::dragMoveEvent(QDragMoveEvent* event) {
    if (!isOurs(event->mimeData())) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (onDragOver && onDragOver(pos.x(), pos.y(), payloadOf(event->mimeData()))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void Canvas::dragLeaveEvent(QDragLeaveEvent*) {
    if (onDragExit) onDragExit();
}

void Canvas::dropEvent(QDropEvent* event) {
    if (!isOurs(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (!onDropObject) return;
    ++g_dropsUnderWay;
    onDropObject(payloadOf(event->mimeData()));
    --g_dropsUnderWay;
}
