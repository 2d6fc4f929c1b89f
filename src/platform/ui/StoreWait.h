#pragma once
// While a statement waits for another program's lock, the program cannot answer: the window system keeps
// the user's clicks and keys, and would hand them over once the action is done and the lists are refilled,
// onto rows that moved under the pointer. A wait shows the busy cursor instead, and the input made during it
// is dropped when the program answers again.
namespace storewait {

// From now on every wait of the store on this (the window) thread does so.
void install();
// Waits no longer do so (tests).
void uninstall();

// A wait begins: the busy cursor shows at once, and the input delivered from now until the program has
// handled what the window system kept (on its next turn of the event loop) is dropped. The store calls this
// through Database's wait observer; a wait on another thread is not the window's.
void waitBegins();
// Input is being dropped: a wait began and what was kept during it is not yet handled.
bool holding();

} // namespace storewait
