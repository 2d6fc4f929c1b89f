#pragma once
// What the nine board cells show: the new draw, the in-place refill and the cell records, over the goal store
// and the main window's board state (`gridstep`, `gs`, `searchword`, `backburner_id`, the category list).
#include "store/DatabaseMethods.h"

#include <vector>

namespace DatabaseMethods {

// The entries chosen by the last choice: shown ids grouped by category in ascending id, then 0 entries up to nine.
extern std::vector<int> gridgoal;

// Rebuilds the nine cell records from the cell ids, then repaints the main window.
void DBpopulateGridStep();

// New draw: choose afresh, place the nine entries at random positions, count one view per goal shown.
void DBpopulateGrid();
void DBformulateGridCats();
void DBformulateGridGoals(int categoryId, int n);

// In-place refill: cells whose item is still chosen keep it; vacated cells (or, when none, the empty cells in a
// random order) take the rest; `backburner_id` is left out of the choice.
void DBreplaceGrid();
void DBformulateSelectGridCats();
void DBformulateSelectGridGoals(int categoryId, int n);

} // namespace DatabaseMethods

// The statements of the board's choice, with their bound values.
namespace BoardQuery {
// The eligible rows of one category: without a word its pending goals; with a word its pending goals without
// steps whose name holds the word and its next actions that hold it. `backburner` (when not 0) is left out,
// together with its steps.
SqlQuery eligibleCount(const QVariant& catId, const QString& word, int backburner);
// The same rows as (step_id, views, priority, shown id), least shown first.
SqlQuery candidates(const QVariant& catId, const QString& word, int backburner);
} // namespace BoardQuery
