#pragma once
// Opening the goal store at start-up, and the two maintenance methods that no command runs.
#include <QString>
#include <functional>

// What opening calls on the windows; each is optional until the window exists.
struct OpenHooks {
    std::function<void()> resetBoardCells;             // the nine board cells become empty
    std::function<void()> createCategoryManagerHidden; // its buttons are updated by the category list fill
    std::function<void()> populateCatsList;
    std::function<void()> quit; // asks the application to quit
};

// The application's flags that opening sets.
struct OpenFlags {
    bool dbcheck = false; // the store is open
    bool memquit = false; // quit without writing the preferences
};

namespace StoreOpening {

QString folder(); // "Quillmarch" in the user's application-data folder
QString file();   // "QuillmarchData.rsd" in it
// Each repair loop stops after this many rounds; a real store settles far sooner.
inline constexpr int kRepairRounds = 10000;

void opendatabase(const OpenHooks& hooks, OpenFlags& flags);
void CreateTutorial();
// Checks that the four tables are there; the connection stays open.
void checkdatabase(const OpenHooks& hooks, OpenFlags& flags);
// Copies the store to "QuillmarchDataBackup.rsd" beside it; false after an alert when the copy failed.
bool backupdatabase();
// Runs `pass` until it reports no change, at most `rounds` times; false after the alert when it never
// settled.
bool repairUntilSettled(const std::function<bool()>& pass, int rounds = kRepairRounds);

} // namespace StoreOpening
