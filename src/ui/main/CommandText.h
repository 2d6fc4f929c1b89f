#pragma once
// The main window's own texts for its commands: the caption of View > Show/Hide Completed, the line the
// enabling pass writes to the system log, the help tags with the controls that carry them, and what a screen
// reader calls the controls whose caption says too little.
#include "ui/geometry/GeometryText.h"

#include <QString>
#include <array>

namespace commandtext {

inline const QString ShowCompleted = QStringLiteral("Show Completed"); // completed goals are hidden
inline const QString HideCompleted = geometrytext::HideCompleted;      // they are shown
inline const QString EnableLog = QStringLiteral("QMKR8enablemenuitems");
inline const QString Goals = QStringLiteral("goals"); // `Focus`: the list that had the keyboard focus last
inline const QString Steps = QStringLiteral("steps");

struct HelpTag {
    const char* control; // the control's name
    const char* text;
};
// In the order they are set. The texts end without a full stop.
inline constexpr std::array<HelpTag, 12> HelpTags{{
    {"CatsList", "The Categories list displays all your categories and allows you to select which goals and "
                 "steps are shown in the grid and list areas"},
    {"GoalsBox", "The Goals list displays all your goals associated with the active Categories"},
    {"StepsBox", "The Steps list displays all your steps associated with the active goal in priority order"},
    {"butviewdone", "Shows/Hides completed goals and steps"},
    {"butGoalAdd", "Adds a new Goal"},
    {"butGoalDelete", "Deletes the selected goal"},
    {"butStepAdd", "Adds a new Step to the selected goal"},
    {"butStepDelete", "Deletes the selected step"},
    {"butEdit",
     "Launches the Manage Categories window where you can create new categories or edit and delete "
     "existing ones"},
    {"RattleCanvas", "Rattles up the grid"},
    {"BackburnerCanvas",
     "Drag a goal or step from the grid onto the Backburner drop box to temporarily remove it from the grid"},
    {"DoneCanvas", "Drag a goal or step from the grid onto the Tick drop box when it is complete"},
}};

// The names a screen reader reads for the controls whose caption is a symbol or that show no text of their
// own (the other buttons read their captions, the board its cells and boxes); the help tags above are read as
// the descriptions of their controls, whether or not they show.
struct ControlName {
    const char* control; // the control's name
    const char* name;
};
inline constexpr std::array<ControlName, 10> ControlNames{{
    {"CatsList", "Categories"},
    {"GoalsBox", "Goals"},
    {"StepsBox", "Steps"},
    {"butGoalAdd", "Add Goal"},
    {"butGoalDelete", "Delete Goal"},
    {"butStepAdd", "Add Step"},
    {"butStepDelete", "Delete Step"},
    {"MacOSXSearchField1", "Search"},
    {"SearchField", "Search"},
    {"butSearch", "Clear Search"},
}};
inline const QString ClearSearch = QStringLiteral("Clear Search"); // the search field's own cancel button
inline const QString SearchButton = QStringLiteral("Search");      // ...and its magnifier

} // namespace commandtext
