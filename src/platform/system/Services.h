#pragma once
// Services that the rest of the program reaches through one seam each, so tests can install doubles.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Modal alerts: the caution icon, one "OK" button, plain text. Confirmations ask with two or three buttons.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void alert(const QString& message) = 0;
    // Returns the index of the chosen button in `buttons`.
    virtual int ask(const QString& message, const QString& explanation, const QStringList& buttons,
                    int defaultButton) = 0;
};

// The clock behind "now".
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Whole numbers drawn anew on each call, low and high both included.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int inRange(int low, int high) = 0;
};

namespace services {

// The presenter installed, reached through a counter of the alerts on screen.
AlertPresenter& alerts();
void setAlerts(std::shared_ptr<AlertPresenter> presenter); // nullptr restores the default
// An alert or confirmation is being shown: the operation that asked for it has not finished.
bool alertOpen();
Clock& clock();
void setClock(std::shared_ptr<Clock> clock);
RandomSource& random();
void setRandom(std::shared_ptr<RandomSource> source);

// Long loops call this after each row. It does nothing: handling a click in the middle of a renumbering or a
// list fill would act on half-changed state, and the work is fast enough without it.
void yieldToEventLoop();

// Writes one line to the system log (failed platform calls: "<call> failed with error #<code>"), as a notice
// or as an error.
enum class LogLevel { Notice, Error };
void systemLog(const QString& line, LogLevel level = LogLevel::Notice);
void setSystemLogSink(std::function<void(const QString&)> sink); // tests capture lines; empty = syslog
// Tests that check the level capture lines with it; empty = syslog.
void setSystemLogSinkWithLevel(std::function<void(const QString&, LogLevel)> sink);

} // namespace services

inline void showAlert(const QString& message) {
    services::alerts().alert(message);
}
