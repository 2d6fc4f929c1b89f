#pragma once
// What the application hands down to its main window: the preferences, the category palette, the start-up
// flags, and the calls that only the application can make (its font list among them). The application object
// is the host (it derives from this); a window without one (tests of the views) uses a host of its own that
// does nothing.
#include "platform/print/PrintState.h"
#include "prefs/QMpreferences.h"

#include <QColor>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class QWidget;

// The about window as the About command uses it: one window, kept between showings.
class AboutWindow {
public:
    virtual ~AboutWindow() = default;
    virtual void focusCanvas() = 0;              // the picture takes the keyboard focus
    virtual void showModal(QWidget* parent) = 0; // returns when the window has been dismissed
};

class WindowHost {
public:
    virtual ~WindowHost() = default;

    std::unique_ptr<QMpreferences> prefs;
    std::array<QColor, 11> catCol{}; // the category palette, entries 1 to 10
    bool memquit = false;            // quit without writing the preferences
    bool dbcheck = false;            // the goal store is open
    bool startingUp = false;         // start-up runs and has not handed over to the event loop

    // Gives up the lock on the goal store, once the store is closed.
    virtual void unlockStore() {}
    // Help > Check For Updates... (the window's handler, after the item's own action).
    virtual void checkForUpdates() {}
    // The print font of a family from the application's font list: the face with the highest version.
    virtual std::optional<PrintFontRow> printFont(const QString&) { return std::nullopt; }
    // The families of the application's font list, sorted, each once: the print font's choices.
    virtual QStringList fontFamilies() { return {}; }
    // The update setting "check at start-up" as stored, and storing it (with its interval) for the
    // preferences window.
    virtual bool getSparkleprefs() { return false; }
    virtual void setSparkleprefs(bool) {}
    // The about window, made on first use.
    virtual AboutWindow* aboutWindow() { return nullptr; }
};
