#include "platform/system/Timings.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

namespace timings {

namespace {

struct Log {
    bool on = false;
    bool finished = false;
    QElapsedTimer clock;
    QString phase;
    qint64 phaseStart = 0; // ns
    QStringList lines;
};

Log& log() {
    static Log l;
    return l;
}

double ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

void write(const QString& line) {
    log().lines << line;
    std::fprintf(stderr, "quillmarch timings: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Logs the phase under way, if any.
qint64 endPhase() {
    Log& l = log();
    const qint64 now = l.clock.nsecsElapsed();
    if (!l.phase.isEmpty())
        write(QStringLiteral("%1 %2 ms (ended at %3 ms)")
                  .arg(l.phase)
                  .arg(ms(now - l.phaseStart), 0, 'f', 1)
                  .arg(ms(now), 0, 'f', 1));
    return now;
}

} // namespace

void enable() {
    Log& l = log();
    if (l.on) return;
    l.on = true;
    l.clock.start();
}

bool enabled() {
    return log().on;
}

void begin(const QString& name) {
    Log& l = log();
    if (!l.on || l.finished) return;
    l.phaseStart = endPhase();
    l.phase = name;
}

void finish(const QString& name) {
    Log& l = log();
    if (!l.on || l.finished) return;
    const qint64 now = endPhase();
    l.phase.clear();
    l.finished = true;
    write(QStringLiteral("%1 at %2 ms").arg(name).arg(ms(now), 0, 'f', 1));
}

QStringList lines() {
    return log().lines;
}

} // namespace timings
