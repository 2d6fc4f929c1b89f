#pragma once
// Ends the program as closing its window does when the session asks it to stop (SIGTERM, SIGINT, SIGHUP), so
// the store is closed and the preferences are written. An open alert, confirmation or other dialog is
// cancelled first, as nobody is there to answer it.

// Catches the signals; needs no application object, so main() calls it first and a signal that comes while
// the program is still starting is kept until events are handled.
void catchQuitSignals();
// Hands the caught signals to the application object's event handling (catching them first when not done
// yet).
void installQuitOnSignal();
// Drops the signals caught but not handled yet, so a program started again in the same process (as tests do)
// does not end at once for a signal meant for the run before it.
void discardQuitSignals();
