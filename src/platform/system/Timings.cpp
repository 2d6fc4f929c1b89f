#include "platform/system/Timings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace timings {

namespace detail {
bool on = false;
} // namespace detail

namespace {

qint64 clockNs(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The boot clock counts on through a suspend, as the process's start time in /proc does.
qint64 bootNs() {
    return clockNs(CLOCK_BOOTTIME);
}

// User and system time of every thread of the process.
qint64 cpuNs() {
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

double ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

// A user input event: the moment it began to be handled, and its kind, which tells its later deliveries from
// the next event.
struct Input {
    bool seen = false; // an input event has come since the log was turned on
    bool open = false; // its handling has not ended yet (no marker has come back since)
    int kind = 0;      // press, release, double-click, key or drop
    qint64 wall = 0;   // ns on the boot clock
    qint64 cpu = 0;    // ns of processor time
};

struct Action {
    QByteArray name;
    qint64 wall = 0;
    qint64 cpu = 0;
};

struct Log {
    bool finished = false;
    qint64 origin = 0; // ns on the boot clock: the start of the process, or of main()
    QString phase;
    qint64 phaseStart = 0; // ns since the origin
    QStringList lines;
    Input input;
    std::vector<Action> pending;
    QObject* watcher = nullptr; // sees the input events and receives the markers
    bool markerOnItsWay = false;
};

Log& log() {
    static Log l;
    return l;
}

void write(const QString& line) {
    log().lines << line;
    std::fprintf(stderr, "quillmarch timings: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void writePhase(const QString& name, qint64 start, qint64 end) {
    write(QStringLiteral("%1 %2 ms (ended at %3 ms)")
              .arg(name)
              .arg(ms(end - start), 0, 'f', 1)
              .arg(ms(end), 0, 'f', 1));
}

// Logs the phase under way, if any.
qint64 endPhase() {
    Log& l = log();
    const qint64 now = bootNs() - l.origin;
    if (!l.phase.isEmpty()) writePhase(l.phase, l.phaseStart, now);
    return now;
}

// --- User actions ----------------------------------------------------------------------------------------

QEvent::Type markerType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Posted below every other priority, so it arrives after the repaint that the handling of an input event
// asked for (posted itself, at low priority). It comes round twice: a repaint asked for while the posted
// events of one turn were delivered (after a layout, say) is delivered on the next turn.
struct Marker : QEvent {
    explicit Marker(int turns) : QEvent(markerType()), turns(turns) {}
    int turns;
};
constexpr int kMarkerPriority = Qt::LowEventPriority - 100;

void postMarker(QObject* to, int turns) {
    QCoreApplication::postEvent(to, new Marker(turns), kMarkerPriority);
}

// One marker at a time ends every action pending.
void postMarkerOnce() {
    Log& l = log();
    if (l.markerOnItsWay || !l.watcher) return;
    l.markerOnItsWay = true;
    postMarker(l.watcher, 1);
}

void endActions() {
    Log& l = log();
    if (l.pending.empty()) return;
    const qint64 wall = bootNs();
    const qint64 cpu = cpuNs();
    for (const Action& a : l.pending)
        write(QStringLiteral("action %1 wall_ms=%2 cpu_ms=%3")
                  .arg(QString::fromLatin1(a.name))
                  .arg(ms(wall - a.wall), 0, 'f', 1)
                  .arg(ms(cpu - a.cpu), 0, 'f', 1));
    l.pending.clear();
}

// The kind of user input an event is (0: none). A key press is first offered to the shortcuts: a
// shortcut that takes it leaves no key press to deliver.
int inputKind(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
        return 1;
    case QEvent::MouseButtonRelease:
        return 2;
    case QEvent::MouseButtonDblClick:
        return 3;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        return 4;
    case QEvent::Drop:
        return 5;
    default:
        return 0;
    }
}

// Sees every event of the application before it is delivered, while the log is on.
class Watcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (const int kind = inputKind(event->type())) inputEvent(kind);
        return QObject::eventFilter(watched, event);
    }
    bool event(QEvent* event) override {
        if (event->type() != markerType()) return QObject::event(event);
        const int turns = static_cast<Marker*>(event)->turns;
        if (turns > 0) {
            postMarker(this, turns - 1);
        } else {
            log().markerOnItsWay = false;
            log().input.open = false;
            endActions();
        }
        return true;
    }

private:
    void inputEvent(int kind) {
        Input& in = log().input;
        // The same event on its way from the window to the widget and up to the widget's parents (or a key
        // offered to the shortcuts, then pressed); events of one kind that came faster than they were handled
        // count from the first.
        if (in.open && in.kind == kind) return;
        in.kind = kind;
        in.wall = bootNs();
        in.cpu = cpuNs();
        in.seen = true;
        in.open = true;
        postMarkerOnce();
    }
};

// Once an application object exists (now, or when main() makes it).
void watchInput() {
    Log& l = log();
    if (!detail::on || l.watcher || !QCoreApplication::instance()) return;
    l.watcher = new Watcher;
    QCoreApplication::instance()->installEventFilter(l.watcher);
}

} // namespace

qint64 processStartNs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // After the command's name in parentheses (which may hold spaces and parentheses itself) come the
    // fields from the third on; the start time is the 22nd, in clock ticks since boot.
    const qsizetype paren = text.lastIndexOf(')');
    if (paren < 0) return -1;
    const QList<QByteArray> fields = text.mid(paren + 2).split(' ');
    if (fields.size() < 20) return -1;
    bool ok = false;
    const qint64 ticks = fields[19].toLongLong(&ok);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticks < 0 || perSecond <= 0) return -1;
    return ticks * (1000000000 / perSecond);
}

namespace {
// The process's age at `now` on the boot clock; -1 for a start time in the future, or an hour back, which is
// no reading of this process's start.
qint64 processAgeAt(qint64 now) {
    const qint64 start = processStartNs();
    if (start < 0 || start > now || now - start >= qint64(3600) * 1000000000) return -1;
    return now - start;
}
} // namespace

qint64 processAgeNs() {
    return processAgeAt(bootNs());
}

void enable() {
    Log& l = log();
    if (detail::on) return;
    detail::on = true;
    const qint64 now = bootNs();
    const qint64 age = processAgeAt(now);
    // Where the start cannot be read, main() stands in for it.
    l.origin = age >= 0 ? now - age : now;
    if (age >= 0) writePhase(QStringLiteral("before main"), 0, age);
    qAddPreRoutine(watchInput); // at once when the application object exists already
}

bool enabled() {
    return detail::on;
}

void begin(const QString& name) {
    Log& l = log();
    if (!detail::on || l.finished) return;
    l.phaseStart = endPhase();
    l.phase = name;
}

void finish(const QString& name) {
    Log& l = log();
    if (!detail::on || l.finished) return;
    const qint64 now = endPhase();
    l.phase.clear();
    l.finished = true;
    write(QStringLiteral("%1 at %2 ms").arg(name).arg(ms(now), 0, 'f', 1));
}

void detail::action(const char* name) {
    Log& l = log();
    watchInput();
    if (!l.watcher || !l.input.seen) return; // no user input yet: start-up's own settings
    for (const Action& a : l.pending)
        if (a.name == name) return;
    l.pending.push_back({QByteArray(name), l.input.wall, l.input.cpu});
    // Done after its input's handling ended (a timer, a dialog's own loop): ends after the repaint to come.
    postMarkerOnce();
}

QStringList lines() {
    return log().lines;
}

void disable() {
    Log& l = log();
    detail::on = false;
    delete l.watcher; // removes its filter; markers on their way go with it
    l = Log{};
}

} // namespace timings
