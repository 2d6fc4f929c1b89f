#pragma once
// The main window's board entry points: each builds the view's inputs once from the window, runs the board's
// choice (ui/grid/BoardChoice.h) and writes the result into the window's board state.
namespace DatabaseMethods {

// New draw, its views counted.
void DBpopulateGrid();
// In-place refill of the cells whose item is no longer chosen.
void DBreplaceGrid();
// Rebuilds the nine cell records from the cell ids, then repaints the main window.
void DBpopulateGridStep();

} // namespace DatabaseMethods
