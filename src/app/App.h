#pragma once
// The application object: start-up in its fixed order, and what it owns for the life of the process.
#include "platform/sql/Database.h"
#include "ui/shared/WindowHost.h"

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

// The preferences, the palette, the logo and the start-up flags are the host part that the main window is
// handed (see WindowHost).
class QuillmarchApp : public WindowHost {
public:
    QuillmarchApp();
    ~QuillmarchApp() override;

    Database dbfont; // the font list, in memory

    // The lock file beside the goal store: one copy of the program at a time works on the store. A lock left
    // by a copy that has ended (a crash) is taken over. False only when another running copy holds it.
    bool lockStore();
    void unlockStore() override; // once the store is closed
    void checkForUpdates() override;
    std::optional<PrintFontRow> printFont(const QString& family) override;
    QStringList fontFamilies() override;
    bool getSparkleprefs() override;
    void setSparkleprefs(bool on) override;
    AboutWindow* aboutWindow() override;

    // Raised once as the program starts; everything of start-up hangs off it.
    void Event_Open();
    void Event_OpenDocument(const QString&) {} // documents handed to the program are ignored
    void Event_Close() {}
    void start();
    void showmainscreen();
    void firstsetsparkle();
    void createFontDatabase();
    double extractversion(const QString& text);

    // Each step of start-up and the pause, so that tests can follow the order.
    std::function<void(const QString& step)> onStep;
    // The start was refused: another copy holds the store, or the store could not be opened or is damaged.
    bool startRefused = false;
    // The tick count (Ticks()) the pause of start-up is counted from: main() sets it to the process's start;
    // without it the pause counts from the beginning of `start`.
    std::optional<qint64> pauseFrom;

private:
    void step(const QString& name);
    std::unique_ptr<QLockFile> m_storeLock;
};

// The single application object.
QuillmarchApp& App();
void setApp(QuillmarchApp* app); // the object that App() returns; main() and tests own it

// Makes the main window, hidden, before the start.
void createMainWindow();
// The whole start: the Open event, then the window shown or, when the goal store failed or a quit was asked
// for while starting, a quit before the event loop. A second copy shows its alert and touches nothing.
// Returns false when the program should end at once.
bool startQuillmarch();
// The whole run, as main() makes it: the start, then the event loop until the quit. The process's exit
// status: 1 for a refused start, so that a session or script can tell it from a quit; 0 after a quit, also
// one asked for while starting.
int runQuillmarch();
// Ends the program as closing the main window does (File > Quit, a signal of the session); the window waits
// for an operation under way to end first.
void quitQuillmarch();
// The program's name, its desktop entry's name and its icon, which every window then carries: a desktop
// (X11 or Wayland) shows the icon and matches the windows to the installed entry.
void setDesktopIdentity();
// Installs the real desktop services (dialogs, sounds, screen, keyboard), the preferences' window hooks and
// the menu bar's application commands (File > Quit, the update item's own action).
void installProductionServices();
