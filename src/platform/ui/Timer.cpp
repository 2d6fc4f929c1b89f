/*
 * Wraps a QTimer whose timeout calls fire. Every mode or period change goes through setMode, which
 * stops the timer and starts a full period again.
 */
#include "platform/ui/Timer.h"

Timer::Timer(QObject* parent, int periodMs, Mode mode)
    : QObject(parent), m_mode(Mode::Off), m_period(periodMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
    setMode(mode);
}

void Timer::setMode(Mode mode) {
    m_mode = mode;
    m_timer.stop();
    if (mode == Mode::Off) return;
    m_timer.setSingleShot(mode == Mode::Single);
    // The constructor does not clamp the period, so a negative period given there starts here as
    // 0.
    m_timer.start(std::max(0, m_period));
}

void Timer::setPeriod(int ms) {
    m_period = std::max(0, ms);
    if (m_mode != Mode::Off) setMode(m_mode);
}

void Timer::reset() {
    if (m_mode != Mode::Off) setMode(m_mode);
}

void Timer::fire() {
    if (m_mode == Mode::Single) m_mode = Mode::Off; // before the action, which may start it again
    if (onAction) onAction();
}
