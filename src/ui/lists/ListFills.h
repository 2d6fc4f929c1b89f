#pragma once
// Filling the main window's lists from the goal store.
namespace DatabaseMethods {
// The category list: the "All" row, then row k = the category of order k; and Category > Assign Category with one
// entry per category.
void DBpopulateCatsList();
} // namespace DatabaseMethods
