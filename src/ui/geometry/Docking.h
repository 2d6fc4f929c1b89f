#pragma once
// The rules of the main window's two splitter bars, in numbers: when a bar counts as docked, its position as
// a fraction of the window and back, and where a bar goes when the lists pane is brought back. A bar's
// `before` is what lies in front of its travel and takes no part in its fraction: nothing for the horizontal
// bar (a fraction of the window's height), the categories column for the vertical one (a fraction of the
// width right of it).
namespace docking {

// The bar ends within the docking strip of the window's far edge.
bool docked(int extent, int dockAfterSize, int position, int thickness);

// The position as a fraction of the window's extent beyond `before`, and back; `proportional` is not
// truncated.
double fraction(int position, int before, int extent);
double proportional(double fraction, int before, int extent);
int proportionalPosition(double fraction, int before, int extent);

// The bar touching the window's far edge.
int farEdge(int extent, int thickness);

// Where a bar coming back from the edge goes: its proportional position, unless the bar would end inside the
// docking strip there (the pane would stay docked), in which case it stops just outside the strip.
int restoreClamp(double proportionalValue, int extent, int thickness, int dockAfterSize);

// The least position a bar may take in a window of `extent`: `wanted`, unless the window is too small for it
// to leave the bar any place outside the docking strip. Then it yields to where a bar coming back from the
// edge stops, so that the pane beyond the bar can still be shown. Never below 0.
int leastPosition(int wanted, int extent, int thickness, int dockAfterSize);

} // namespace docking
