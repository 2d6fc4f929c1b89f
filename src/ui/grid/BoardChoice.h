#pragma once
// What the nine board cells show, computed from the view's inputs and the goal store alone: the new draw, the
// in-place refill and the cell records. Nothing here reads a window; the board's entry points
// (DBpopulateGrid, DBreplaceGrid, DBpopulateGridStep in BoardView) take the inputs once and write the result
// back.
#include "ui/shared/GridStep.h"
#include "ui/shared/ViewInputs.h"

#include <array>
#include <vector>

namespace boardchoice {

using Cells = std::array<int, 10>; // the step id shown in cells 1 to 9, 0 for an empty cell; entry 0 unused

struct Choice {
    Cells cells{};
    // The entries chosen: shown ids grouped by category in ascending id, then 0 entries up to nine. After a
    // refill, the chosen entries that no cell took.
    std::vector<int> gridgoal;
};

// New draw: choose afresh among the shown categories' eligible items, place the nine entries at random
// positions, and count one view for the goal of every item placed (one transaction).
Choice newDraw(const ViewInputs& view);

// In-place refill: cells whose item is still chosen keep it; vacated cells (or, when none, the empty cells in
// a random order) take the rest, each newly placed item counting one view; the goal set aside is left out.
Choice refill(const ViewInputs& view);

// The cells of `view` whose item the board may show now (a candidate of a shown category, as the choices
// take them), the others empty. Reads only, and counts no view; a category that cannot be read leaves its
// cells as they are.
Cells showable(const ViewInputs& view);

using Records = std::array<GridStep, 10>;
// The cell records of `cells`, read from the store. Every record is emptied first (id, text, colour,
// progress); a cell whose id names no row stays empty and keeps the rest of its last record.
Records cellRecords(const Cells& cells, Records previous);

} // namespace boardchoice
