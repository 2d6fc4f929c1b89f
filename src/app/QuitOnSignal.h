#pragma once
// Ends the program as closing its window does when the session asks it to stop (SIGTERM, SIGINT, SIGHUP), so the
// store is closed and the preferences are written.
void installQuitOnSignal();
