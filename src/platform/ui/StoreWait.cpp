#include "platform/ui/StoreWait.h"

#include "platform/sql/Database.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMouseEvent>
#include <QThread>

namespace storewait {

namespace {

// How long the kept input may take to be handled: it is all there already, so this bounds only a stream
// of other events arriving meanwhile.
constexpr int kDrainMs = 100;

class InputDropper : public QObject {
public:
    // Aimed at what the window showed before the wait: a press, a key, a wheel turn or a shortcut. A release
    // or a drag of a button whose press was dropped goes with it, so that no widget sees half a click; one
    // pressed before the wait ends as it began.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_droppedButtons |= static_cast<QMouseEvent*>(event)->button();
            return true;
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (!(m_droppedButtons & button)) return false;
            m_droppedButtons &= ~Qt::MouseButtons(button);
            removeWhenDone();
            return true;
        }
        case QEvent::MouseMove:
            return (static_cast<QMouseEvent*>(event)->buttons() & m_droppedButtons) != 0;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
            return m_holding;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

    void start() {
        if (!m_installed) QCoreApplication::instance()->installEventFilter(this);
        m_installed = true;
        m_holding = true;
    }
    // What the window system kept is handled: new input acts again, but for the rest of a click begun
    // during the wait.
    void stopHolding() {
        m_holding = false;
        removeWhenDone();
    }
    bool holding() const { return m_holding; }
    void remove() {
        if (m_installed && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        m_installed = false;
        m_holding = false;
        m_droppedButtons = {};
    }

private:
    void removeWhenDone() {
        if (!m_holding && !m_droppedButtons) remove();
    }

    Qt::MouseButtons m_droppedButtons;
    bool m_holding = false;
    bool m_installed = false;
};

InputDropper& dropper() {
    static InputDropper instance;
    return instance;
}

// The program answers again: the busy cursor goes, and new input acts.
void stopHolding() {
    if (!dropper().holding()) return; // stopped already (uninstalled while the kept input was queued)
    dropper().stopHolding();
    QGuiApplication::restoreOverrideCursor();
}

void dropKeptInput() {
    // Everything the window system kept during the wait is queued by now; it is handled, and dropped, here.
    // This runs as a posted event, and a nested turn of the event loop does not hand over the other posted
    // events of the same turn: they are sent first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, kDrainMs);
    stopHolding();
}

} // namespace

void waitBegins() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || dropper().holding()) return;
    dropper().start();
    // Shown now, while the thread waits: the cursor is the window system's to draw.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QMetaObject::invokeMethod(app, &dropKeptInput, Qt::QueuedConnection);
}

bool holding() {
    return dropper().holding();
}

void install() {
    Database::setWaitObserver(&waitBegins);
}

void uninstall() {
    Database::setWaitObserver({});
    stopHolding();
    dropper().remove();
}

} // namespace storewait
