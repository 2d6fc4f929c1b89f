/*
 * Keeps one replaceable instance each of the alert presenter, the clock and the random source,
 * each in a function-local static slot that is filled with its default on first use, plus an
 * optional log sink. The setters put the default back when given an empty pointer, so a slot is
 * never empty. Callers always reach alerts through one fixed counting wrapper that forwards to
 * whatever presenter is in the slot at the moment of the call, which is how alertOpen() sees every
 * alert on screen. System log lines go to the installed sink when there is one, otherwise to
 * syslog.
 */
#include "platform/system/Services.h"

#include <QRandomGenerator>
#include <cstdio>
#include <syslog.h>

namespace {

// Until the widgets layer installs the real dialog, alerts go to standard error so none is lost.
class StderrAlerts : public AlertPresenter {
public:
    void alert(const QString& message) override {
        std::fprintf(stderr, "Quillmarch: %s\n", message.toLocal8Bit().constData());
    }
    // Shows only the message, drops the explanation and the buttons, and answers as if the default
    // button had been chosen.
    int ask(const QString& message, const QString&, const QStringList&, int defaultButton) override {
        alert(message);
        return defaultButton;
    }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class SystemRandom : public RandomSource {
public:
    int inRange(int low, int high) override {
        // An empty range draws nothing: inRange(5, 3) returns 5.
        if (high < low) return low;
        // bounded() excludes its upper bound, so one is added in 64 bits; this makes `high`
        // reachable without overflowing at INT_MAX.
        return static_cast<int>(
            QRandomGenerator::global()->bounded(static_cast<qint64>(low), static_cast<qint64>(high) + 1));
    }
};

std::shared_ptr<AlertPresenter>& alertSlot() {
    static std::shared_ptr<AlertPresenter> slot = std::make_shared<StderrAlerts>();
    return slot;
}
// How many alert or ask calls are under way at once; a nested alert raises it past 1.
int g_alertsOpen = 0;

// Counts the alerts on screen around the installed presenter, also when a test double stands in for the
// dialog.
class CountingAlerts : public AlertPresenter {
public:
    void alert(const QString& message) override {
        // Counts this call for as long as it lasts; the destructor takes the count back on return
        // and on an exception alike.
        const Open open;
        alertSlot()->alert(message);
    }
    int ask(const QString& message, const QString& explanation, const QStringList& buttons,
            int defaultButton) override {
        const Open open;
        return alertSlot()->ask(message, explanation, buttons, defaultButton);
    }

private:
    struct Open {
        Open() { ++g_alertsOpen; }
        ~Open() { --g_alertsOpen; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    };
};

std::shared_ptr<Clock>& clockSlot() {
    static std::shared_ptr<Clock> slot = std::make_shared<SystemClock>();
    return slot;
}
std::shared_ptr<RandomSource>& randomSlot() {
    static std::shared_ptr<RandomSource> slot = std::make_shared<SystemRandom>();
    return slot;
}
std::function<void(const QString&, services::LogLevel)>& logSink() {
    static std::function<void(const QString&, services::LogLevel)> sink;
    return sink;
}

} // namespace

namespace services {

AlertPresenter& alerts() {
    // The wrapper itself never changes; it reads the slot on each call, so a presenter installed
    // after a caller took this reference is still used.
    static CountingAlerts counting;
    return counting;
}
bool alertOpen() {
    return g_alertsOpen > 0;
}
void setAlerts(std::shared_ptr<AlertPresenter> presenter) {
    alertSlot() = presenter ? std::move(presenter) : std::make_shared<StderrAlerts>();
}
Clock& clock() {
    return *clockSlot();
}
void setClock(std::shared_ptr<Clock> clock) {
    clockSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
RandomSource& random() {
    return *randomSlot();
}
void setRandom(std::shared_ptr<RandomSource> source) {
    randomSlot() = source ? std::move(source) : std::make_shared<SystemRandom>();
}

void yieldToEventLoop() {}

void systemLog(const QString& line, LogLevel level) {
    if (logSink()) {
        logSink()(line, level);
        return;
    }
    const QByteArray text = line.toUtf8();
    syslog(LOG_USER | (level == LogLevel::Error ? LOG_ERR : LOG_NOTICE), "%s", text.constData());
}
void setSystemLogSink(std::function<void(const QString&)> sink) {
    if (!sink) {
        logSink() = {};
        return;
    }
    // Adapts a sink without a level to the two-argument form; the level is dropped.
    logSink() = [sink = std::move(sink)](const QString& line, LogLevel) { sink(line); };
}
void setSystemLogSinkWithLevel(std::function<void(const QString&, LogLevel)> sink) {
    logSink() = std::move(sink);
}

} // namespace services
