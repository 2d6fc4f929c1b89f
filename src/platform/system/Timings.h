#pragma once
// Where the program spends its time, for `--timings` on the command line.
//
// Start-up: each phase of the start (the loader and libraries before main(), Qt, opening the store, the page
// check, the repair, the fills, the first paint) is written to standard error with how long it took and when
// it ended, counted from the start of the process (from main() where /proc cannot say when that was).
//
//   quillmarch timings: before main 38.0 ms (ended at 38.0 ms)
//   quillmarch timings: repair 41.2 ms (ended at 380.5 ms)
//   quillmarch timings: first paint at 612.9 ms
//
// User actions: one line each, from the input event (mouse press, release or double-click, key press, drop)
// that caused it to the end of the repaint that shows its result, on the wall clock and in processor time
// (user and system, all threads of the process):
//
//   quillmarch timings: action tick-goal wall_ms=14.2 cpu_ms=11.9
//
// Without the option nothing is measured or written, and an action costs one test of a flag.
#include <QString>

namespace timings {

// Turns the log on and starts its clock; main() calls it first thing when asked to.
void enable();
bool enabled();
// Ends the phase under way (logging it) and begins `name`.
void begin(const QString& name);
// Ends the phase under way and logs `name` as the last mark of start-up ("first paint"); later calls do
// nothing.
void finish(const QString& name);

// The handler that performed a user action names it (`tick-goal`, `rattle`, ...). Its line is written once
// the window has repainted after the input event that caused it, or, when nothing is left to repaint, at
// the end of that event's handling. A name given again before its line is written counts once.
inline void action(const char* name);

// The lines written so far, for tests.
QStringList lines();
// The process's start on the boot clock (CLOCK_BOOTTIME), in ns, from /proc/self/stat; -1 where it cannot
// be read. For tests.
qint64 processStartNs();
// How long the process has run, in ns, from its start in /proc/self/stat (whose clock counts hundredths of a
// second); -1 where that cannot be read.
qint64 processAgeNs();
// Turns the log off and forgets its lines and its clock, for tests.
void disable();

namespace detail {
extern bool on;
void action(const char* name);
} // namespace detail

inline void action(const char* name) {
    if (detail::on) detail::action(name);
}

} // namespace timings
