#pragma once
// The preferences window's texts, shared by the code and its tests.
#include <QString>
#include <QStringList>

namespace prefswin {
inline const QString kTitle = QStringLiteral("Quillmarch Preferences");
inline const QString kGeneral = QStringLiteral("General");
inline const QString kPrinting = QStringLiteral("Printing");

inline const QString kCompletedGoals = QStringLiteral("Completed Goals");
inline const QString kDeleteGoals = QStringLiteral("Delete completed Goals and any associated Steps.");
inline const QString kAfterWeeks = QStringLiteral("After               weeks"); // the field sits in the gap
// The field in that gap as a screen reader reads it: the label around it is no name for it.
inline const QString kWeeksName = QStringLiteral("Weeks before completed goals are deleted");
inline const QString kSoundEffects = QStringLiteral("Sound Effects");
inline const QString kSoundFx = QStringLiteral("Play rattler, backburner and tick sound effects");
inline const QString kTooltips = QStringLiteral("Tooltips");
inline const QString kShowTooltips = QStringLiteral("Show tooltips on main screen");
inline const QString kUpdates = QStringLiteral("Updates");
inline const QString kCheckUpdates = QStringLiteral("Automatically check for version updates");

inline const QString kGrid = QStringLiteral("Grid");
inline const QString kShowGrid = QStringLiteral("Show Grid");
inline const QString kMultistepGoals = QStringLiteral("Multistep Goals");
inline const QString kShow = QStringLiteral("Show:");
inline const QStringList kStepChoices = {QStringLiteral("next step"), QStringLiteral("next 3 steps"),
                                         QStringLiteral("all steps")};
inline const QString kFont = QStringLiteral("Font");
inline const QString kStyle = QStringLiteral("Style:");
// What the two pop-ups choose, as a screen reader reads their labels; the pop-ups read the entry chosen.
inline const QString kStepsName = QStringLiteral("Multistep goals: steps to show");
inline const QString kFontName = QStringLiteral("Print font");

inline const QString kCancel = QStringLiteral("Cancel");
inline const QString kOK = QStringLiteral("OK");

inline const QString kMaxWeeks = QStringLiteral("The maximum number of weeks you can enter here is 52.");
inline constexpr int kWeeksLimit = 52;
// The family chosen when the stored one is not installed.
inline const QString kFallbackFont = QStringLiteral("Georgia");
} // namespace prefswin
