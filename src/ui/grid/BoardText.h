#pragma once
// The board's own texts: what a screen reader calls its cells and boxes, shared by the code and its tests.
#include <QString>

namespace boardtext {
inline const QString EmptyCell = QStringLiteral("Empty cell");
inline const QString GoalCell = QStringLiteral("Goal"); // a cell showing a goal: its description
inline const QString NextActionOf = QStringLiteral("Next action of %1"); // a cell showing a step: its goal
// The same where the cell shows the star of a goal with priority.
inline const QString PriorityGoalCell = QStringLiteral("Priority goal");
inline const QString NextActionOfPriority = QStringLiteral("Next action of priority goal %1");
inline const QString RattleBox = QStringLiteral("Rattle box");
inline const QString BackburnerBox = QStringLiteral("Back-burner box");
inline const QString DoneBox = QStringLiteral("Done box");
} // namespace boardtext
