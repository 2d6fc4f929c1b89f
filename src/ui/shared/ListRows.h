#pragma once
// The column layouts of the category, goal, step and category-manager lists. Besides the columns the user
// sees, each row carries hidden columns with the ids, orders, colours and flags of the record it shows; the
// painters, handlers, the board, menu enabling and printing find a row's record through them.
#include <QColor>
#include <QPalette>
#include <QString>

class QComboBox;

// Category list: row 0 is the "All" row, row k the category whose order is k.
namespace CatsListRow {
inline constexpr int Order = 0;  // myorder; empty on the All row
inline constexpr int Name = 1;   // the only shown column; "All" on row 0
inline constexpr int Swatch = 2; // empty, width 0
inline constexpr int Id = 3;     // category_id; empty on the All row
inline constexpr int Color = 4;  // colour text; &hB7B7B7 on the All row
inline constexpr int OnView = 5; // "true"/"false"; on the All row "true" when every category was shown
inline constexpr int Shown = 3;
inline const QString Widths = QStringLiteral("0,1*,0,0,0,0");
} // namespace CatsListRow

// Goal list: one row per goal of the shown categories, category by category in list order.
namespace GoalsBoxRow {
inline constexpr int Order = 0;        // myorder; below 1 = completed
inline constexpr int Tick = 1;         // painted
inline constexpr int Priority = 2;     // painted
inline constexpr int Name = 3;         // description
inline constexpr int CategoryName = 4; // the goal's category's description
inline constexpr int Id = 5;           // step_id
inline constexpr int CategoryId = 6;   // cat_id
inline constexpr int Color = 7;        // colour text of the category
inline constexpr int Completed = 8;    // "true"/"false"; empty on a pending row
inline constexpr int HasPriority = 9;  // "true"/"false"
inline constexpr int HasSteps = 10;    // "true"/"false"
inline constexpr int Shown = 5;
inline const QString Widths = QStringLiteral("0,21,21,1*,140,0,0,0,0,0");
} // namespace GoalsBoxRow

// Step list: the steps of the selected goal in order.
namespace StepsBoxRow {
inline constexpr int Order = 0; // myorder; below 1 = completed
inline constexpr int Tick = 1;  // painted
inline constexpr int Name = 2;  // description, the only editable column
inline constexpr int Id = 3;    // step_id
inline constexpr int Match = 4; // "false" when a search word is set and the name misses it, else "true"
inline constexpr int Shown = 3;
inline const QString Widths = QStringLiteral("0,21,1*,0,0");
} // namespace StepsBoxRow

// Category manager list: one row per category in order when the manager opens.
namespace CatsBoxRow {
inline constexpr int Order = 0;
inline constexpr int Name = 1;   // edited in place
inline constexpr int Swatch = 2; // painted
inline constexpr int Id = 3;     // empty for a row not stored yet
inline constexpr int Color = 4;  // colour text
inline constexpr int Shown = 3;
inline const QString Widths = QStringLiteral("0,1*,20,0,0");
} // namespace CatsBoxRow

namespace listtext {
inline const QString True = QStringLiteral("true");
inline const QString False = QStringLiteral("false");
inline const QString All = QStringLiteral("All");
inline const QString AllRowColor = QStringLiteral("&hB7B7B7");
inline const QString HideList = QStringLiteral("Hide List"); // View > Hide/Show List while the pane is shown
// What a screen reader calls the box and the star at the left of a goal's or a step's row.
inline const QString Done = QStringLiteral("Done");
inline const QString DoneBySteps = QStringLiteral("Done when its steps are done"); // a goal with steps
inline const QString Priority = QStringLiteral("Priority");
// View > Show/Hide Completed: what choosing it does.
inline const QString HideCompleted = QStringLiteral("Hide Completed");
inline const QString ShowCompleted = QStringLiteral("Show Completed");
} // namespace listtext

namespace listcolor {
inline const QColor EmptyRow(0xB7, 0xB7, 0xB7);      // rows below the last goal or step; hidden categories
inline const QColor CatsEmptyArea(0x86, 0x86, 0x86); // the category list below its last row
inline const QColor CompletedText(100, 100, 100);
// The colour that a colour text ("&hRRGGBB") names; black when the text names none.
QColor fromText(const QString& colourText);
// A colour as a screen reader says it: "red", "light blue", "dark grey", "olive".
QString inWords(const QColor& colour);
// A name drawn on a category's own colour: white on a dark colour, black on a light one, whichever stands
// out more.
QColor nameOn(const QColor& fill);
// The lists, the board and the category manager draw fixed light colours and black text: they keep this
// light palette of their own whatever the desktop's theme, so that nothing of theirs takes a dark theme's
// colours.
QPalette lightPalette();
// Gives the list that `popup` opens the light palette. The list is a window of its own, which takes no colour
// from the window the pop-up is on, and the style may draw its rows as menu items, taking the desktop's menu
// colours for every role the list's palette leaves open: under a dark theme it would open dark.
void keepPopupListLight(QComboBox& popup);
} // namespace listcolor
