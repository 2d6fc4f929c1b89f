#pragma once
// While a statement waits for another program's lock, the program cannot answer: the window system keeps
// the user's clicks and keys, and would hand them over once the action is done and the lists are refilled,
// onto rows that moved under the pointer. A wait shows the busy cursor instead, and the input made before the
// program answers again is dropped, whenever it is handed over: before the refilled lists, or inside the
// alert the action shows. Input made once the program has answered acts, the first key given to that alert
// too.
//
// Input is told apart by the time the window system stamped on it, never by running other events inside the
// action: what a nested turn of the event loop would run (a quit, a deferred delete, other input) would land
// in code that is not done.
#include <QtGlobal>
#include <functional>

namespace storewait {

// From now on every wait of the store on this (the window) thread does so.
void install();
// Waits no longer do so (tests).
void uninstall();

// A wait begins: the busy cursor shows at once, and the input made from now until the program answers again
// (it turns its event loop, or draws what the action shows) is dropped. The store calls this through
// Database's wait observer; a wait on another thread is not the window's.
void waitBegins();
// A screen reader's action handed over now was sent before the program answered again: it acts on nothing.
bool holding();

// The clock in which the window system stamps its input, in milliseconds. X servers and Wayland compositors
// on Linux stamp with the system's monotonic clock, which is the default; tests set one of their own, and
// stamp the input they make with it.
void setClock(std::function<quint64()> clock);
quint64 now();

} // namespace storewait
