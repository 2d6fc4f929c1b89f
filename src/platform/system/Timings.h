#pragma once
// Where start-up spends its time: with `--timings` on the command line the program writes each phase of its
// start (opening the store, the page check, the repair, the fills, the first paint) to standard error with
// how long it took and when it ended, counted from the start of main().
//
//   quillmarch timings: repair 41.2 ms (ended at 380.5 ms)
//
// Without the option nothing is measured or written.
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
// The lines written so far, for tests.
QStringList lines();

} // namespace timings
