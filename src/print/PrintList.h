#pragma once
// The print list: one row for every line of the booklet, filled from the goal store by File > Print and
// walked from its first row to its last by the booklet's page loop. A "cat" row heads each shown category
// that has something to print, a "goal" row stands for each of its pending goals (narrowed by the search
// word) and "step" rows follow their goal, as many as the print preference asks for.
#include "ui/shared/ViewInputs.h"

#include <QString>
#include <QVector>

// The columns of a print list row that the booklet reads.
struct PrintRow {
    QString pending; // column 1: "7" on a pending step's row, empty on the others
    QString text;    // column 3: the category's, goal's or step's description
    QString color;   // column 7: the category's colour text
    QString kind;    // column 11: "cat", "goal" or "step"

    bool operator==(const PrintRow&) const = default;
};
using PrintList = QVector<PrintRow>;

namespace printrow {
inline const QString Cat = QStringLiteral("cat");
inline const QString Goal = QStringLiteral("goal");
inline const QString Step = QStringLiteral("step");
inline const QString PendingStep = QStringLiteral("7");
} // namespace printrow

// The whole list anew: the shown categories in the category list's order, the pending goals of each in order
// (with a search word only those that hold it or have a step that does), each followed by its step rows: with
// `printmultisteps` 0 its next step, with 1 its pending steps of orders 1 to 3, with any other value all its
// pending steps. One read per category brings its goals with their steps.
PrintList DBpopulatePrintGoalsBox(const ViewInputs& view, int printmultisteps);

// Appends the step rows of one goal, its pending steps' names as the read gave them.
void DBpopulatePrintStepsBox(const QStringList& steps, const QString& colour, PrintList& list);
