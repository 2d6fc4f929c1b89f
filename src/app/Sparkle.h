#pragma once
// The program's side of the update framework: three calls into it, the "Check For Updates..." menu item's
// own action, and the two update settings kept in the application's settings store (not in the
// preferences file).
#include <QByteArray>
#include <QSettings>
#include <memory>

namespace Sparkle {

// Each call resolves its framework function by name at the moment of the call. A missing function is
// written to the system log and the call does nothing, so a missing framework never stops the program.
void Initialize();
void CheckForUpdates(bool flag);
void CheckWithInterval(double interval);

} // namespace Sparkle

// The action of the application menu's "Check For Updates..." item, run before the main window's handler
// of the same item (which then calls Sparkle::CheckForUpdates(true)).
class SparkleCheckForUpdatesMenuItem {
public:
    // Hands the system the "sCUP" command; returns false so the menu handlers still run.
    static bool Event_Action();
    // The four bytes of a four-character code as a big-endian number; 0 for a code that is not 4 bytes.
    static quint32 OSTypeToUInt32(const QByteArray& code);
};

inline constexpr const char* kCheckAtStartupKey = "SUCheckAtStartup";
inline constexpr const char* kScheduledCheckIntervalKey = "SUScheduledCheckInterval";
inline constexpr int kScheduledCheckInterval = 259200; // three days, in seconds

// The settings store of the application's own name, where the two update settings live.
std::unique_ptr<QSettings> sparkleSettings();

// The stored "check at start-up" setting; false when missing. The preferences command sets its check box
// from it.
bool getSparkleprefs();
// Stores the check box's state: the flag, and the interval while checking is on (removed when off); then
// asks the framework to reschedule.
void setSparkleprefs(bool on);
// The first-run default, run at start-up: when checking is on but no valid interval is stored, stores it.
void firstsetsparkle();
