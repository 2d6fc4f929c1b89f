#pragma once
// Filling the main window's lists from the goal store.
namespace DatabaseMethods {
// The category list: the "All" row, then row k = the category of order k; and Category > Assign Category with
// one entry per category.
void DBpopulateCatsList();
// The goal list: the goals of the shown categories (narrowed by the search word and show completed), the
// selected row kept, then the step list of the selected goal and the step buttons.
void DBpopulateGoalsBox();
// The step list of the goal on row `goalRow` of the goal list.
void DBpopulateStepsBox(int goalRow);
} // namespace DatabaseMethods
