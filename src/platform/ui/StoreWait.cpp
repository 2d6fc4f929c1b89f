#include "platform/ui/StoreWait.h"

#include "platform/sql/Database.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QThread>
#include <ctime>
#include <utility>

namespace storewait {

namespace {

quint64 monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<quint64>(t.tv_sec) * 1000U + static_cast<quint64>(t.tv_nsec) / 1000000U;
}

std::function<quint64()>& clockSlot() {
    static std::function<quint64()> clock = monotonicMs;
    return clock;
}

// How far `a` lies after `b`. The window system's stamps are 32 bits wide and wrap every 49 days: they are
// compared as such.
qint32 after(quint64 a, quint64 b) {
    return static_cast<qint32>(static_cast<quint32>(a) - static_cast<quint32>(b));
}

// A stamp this long before the wait, or later than now, is not in our clock (a remote X server's own, an
// event made up without one): such input is judged by when it comes, not by when it was made.
constexpr qint32 kLongBeforeMs = 60000;
constexpr qint32 kAheadMs = 1000;

class InputDropper : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            // The drag of a button whose press was dropped goes with it.
            return (static_cast<QMouseEvent*>(event)->buttons() & m_droppedButtons) != 0;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            m_keyDropped = dropped(static_cast<QInputEvent*>(event));
            return m_keyDropped;
        case QEvent::Shortcut:
            // Matched from the key just judged, and stamped with nothing of its own.
            return m_keyDropped;
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
            return dropped(static_cast<QInputEvent*>(event));
        case QEvent::Paint:
        case QEvent::Expose:
            // The program draws what the action shows: from here on the user sees its answer.
            if (m_phase == Phase::Waiting) answer();
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

    void waitBegins() {
        if (m_phase == Phase::Waiting) return; // the program has not answered since the last wait began
        m_phase = Phase::Waiting;
        m_waitBegan = now();
        m_screenReaderHeld = true;
        const quint64 cycle = ++m_cycle;
        if (!m_filtering) QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
        // Shown now, while the thread waits: the cursor is the window system's to draw. Once, though the
        // action may wait again after drawing its answer, before the turn of the event loop that takes it
        // off.
        if (!std::exchange(m_cursorShown, true)) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // Runs at the first turn of the event loop after the wait: the program answers again.
        QMetaObject::invokeMethod(
            this,
            [this, cycle] {
                if (cycle != m_cycle) return;
                if (m_phase == Phase::Waiting) answer();
                restoreCursor();
                removeWhenDone();
                // A screen reader's action is handed over as an event posted by the accessibility bus's
                // thread: every one sent during the wait lies between the call that got here and this one.
                QMetaObject::invokeMethod(
                    this,
                    [this, cycle] {
                        if (cycle != m_cycle) return;
                        m_screenReaderHeld = false;
                        removeWhenDone();
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    bool screenReaderHeld() const { return m_screenReaderHeld; }

    void remove() {
        ++m_cycle;
        restoreCursor();
        restoreDoubleClicks();
        if (m_filtering && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        m_filtering = false;
        m_phase = Phase::Idle;
        m_screenReaderHeld = false;
        m_droppedButtons = {};
        m_keyDropped = false;
        m_madeSince = false;
    }

private:
    enum class Phase {
        Idle,
        Waiting, // a wait began and the program has not answered since
        Answered // input made before m_answeredAt is still being handed over
    };

    void answer() {
        m_phase = Phase::Answered;
        m_answeredAt = now();
        m_madeSince = false;
    }

    // Made before the program answered again. Everything handed over before it did was.
    bool dropped(const QInputEvent* event) {
        if (m_phase == Phase::Waiting) return true;
        if (m_phase != Phase::Answered) return false;
        const quint64 stamp = event->timestamp();
        const quint64 current = now();
        if (stamp == 0) return false; // made up by the program, from input judged already
        const bool ours = after(stamp, m_waitBegan) >= -kLongBeforeMs && after(stamp, current) <= kAheadMs;
        if (ours && after(stamp, m_answeredAt) <= 0) return true;
        // The window system hands input over in the order it was made: what it kept is all handled.
        m_madeSince = true;
        removeWhenDone();
        return false;
    }

    bool press(const QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        if (!dropped(event)) {
            // A press after a dropped one was judged a single click as it came in: the double clicks are
            // back.
            if (event->type() == QEvent::MouseButtonPress) restoreDoubleClicks();
            return false;
        }
        m_droppedButtons |= button;
        // Qt pairs each press with the one before it to make a double click before any filter sees it: with
        // no interval, the next press pairs with none, as a dropped click leaves nothing behind.
        if (!m_doubleClicksHeld) {
            m_doubleClicksHeld = true;
            QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        }
        return true;
    }

    // The release of a button whose press was dropped goes with it; one pressed before the wait ends as it
    // began, so that no widget sees half a click.
    bool release(const QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        if (!(m_droppedButtons & button)) return false;
        m_droppedButtons &= ~Qt::MouseButtons(button);
        removeWhenDone();
        return true;
    }

    void restoreDoubleClicks() {
        if (!m_doubleClicksHeld) return;
        m_doubleClicksHeld = false;
        // The desktop's own interval, as before.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
        removeWhenDone();
    }

    void restoreCursor() {
        if (!std::exchange(m_cursorShown, false)) return;
        QGuiApplication::restoreOverrideCursor();
    }

    void removeWhenDone() {
        if (m_phase == Phase::Answered && m_madeSince && !m_droppedButtons && !m_doubleClicksHeld &&
            !m_screenReaderHeld && !m_cursorShown) {
            if (m_filtering) QCoreApplication::instance()->removeEventFilter(this);
            m_filtering = false;
            m_phase = Phase::Idle;
        }
    }

    Phase m_phase = Phase::Idle;
    quint64 m_cycle = 0;
    quint64 m_waitBegan = 0;
    quint64 m_answeredAt = 0;
    bool m_madeSince = false; // input made after the answer was handed over
    bool m_filtering = false;
    bool m_cursorShown = false;
    bool m_screenReaderHeld = false;
    bool m_doubleClicksHeld = false;
    bool m_keyDropped = false;
    Qt::MouseButtons m_droppedButtons;
};

InputDropper& dropper() {
    static InputDropper instance;
    return instance;
}

} // namespace

void waitBegins() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    dropper().waitBegins();
}

bool holding() {
    return dropper().screenReaderHeld();
}

void setClock(std::function<quint64()> clock) {
    clockSlot() = clock ? std::move(clock) : monotonicMs;
}

quint64 now() {
    return clockSlot()();
}

void install() {
    Database::setWaitObserver(&waitBegins);
}

void uninstall() {
    Database::setWaitObserver({});
    dropper().remove();
}

} // namespace storewait
