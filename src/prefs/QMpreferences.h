#pragma once
// The user's settings for the life of the process, read from and written to the preferences file.
#include <QColor>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

// What the preferences need of windows that are built later. Each hook may be left empty: the default in its
// comment then holds.
struct PrefsHooks {
    // Whether the main window is shown; saves write nothing while it is hidden. Default: hidden.
    std::function<bool()> mainWindowVisible;
    // The main window's show-completed box, written as "viewdone". Default: the field `viewdone`.
    std::function<bool()> showCompleted;
    // The step ids shown in board cells 1 to 9 (0 for an empty cell), written as the grid memory.
    // Default: nine empty cells.
    std::function<std::array<qint32, 9>()> gridStepIds;
    // The main screen's size without panels and docks, for the window geometry repair.
    // Default: the primary screen's available geometry.
    std::function<QSize()> availableScreenSize;
    // The folder that holds the preferences file. Default: the user's configuration folder.
    std::function<QString()> preferencesFolder;
};
PrefsHooks& prefsHooks();

class QMpreferences {
public:
    QMpreferences() = default;
    virtual ~QMpreferences() = default;

    // Sets every field from the first-run values or from the preferences file, then repairs what the file
    // left unusable. A missing, unreadable, malformed or oversized file gives the first-run values.
    virtual void openprefs();
    // Writes the whole file at once while the main window is shown; does nothing while it is hidden.
    // A file that could not be read is first kept beside it as "Quillmarch Preferences.bad".
    // Returns false only when a write was due and failed: the user has been told, and the old file is whole.
    virtual bool saveprefs();

    QString prefsFile; // full path of "Quillmarch Preferences"
    qint32 winwidth = 0;
    qint32 winheight = 0;
    qint32 wintop = 0;
    qint32 winleft = 0;
    qint32 winsplit2p = 0;
    qint32 currentcat = 0;
    qint32 gridheight = 0;
    qint32 gridwidth = 0;
    QString pageSetupSettings;
    QString companylogo; // full path of the company logo; empty when none
    bool logofailed = false;
    QColor companycolor = QColor(0, 0, 0);
    qint32 winsplit2 = 0;
    qint32 winsplit3 = 0;
    bool viewdone = false;
    bool deletegoals = false;
    qint32 deletegoalsafter = 0;   // weeks
    std::array<qint32, 10> gsid{}; // step ids of board cells 1 to 9; index 0 unused
    bool tooltips = false;
    bool firstprefs = false;
    bool soundfx = false;
    QString printfontstyle;
    bool printgrid = false;
    qint32 printmultisteps = 0; // 0 the next step, 1 the next three, else all
    QString pageformat;
    QString printsettings;

private:
    void setFirstRunValues();
    void repairAfterLoading();
    bool keepUnreadableFile();
    bool m_unreadableFile = false; // the file that openprefs found could not be used: kept before a save
};
