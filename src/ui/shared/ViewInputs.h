#pragma once
// What narrows the goal and step lists and the board, and what the board shows now: the one value that the
// main window builds at each refresh and hands to the list fills and the board's choice, which read nothing
// else of it.
#include <QString>
#include <array>
#include <vector>

struct ViewInputs {
    std::vector<int> shownCategoryIds; // the shown categories, in category-list order
    QString searchWord;                // as typed; every statement binds it
    bool showCompleted = true;
    int setAside = 0; // the goal going to the back burner (0: none), left out of the board's choice
    std::array<int, 10> cells{}; // the step id shown in board cells 1 to 9 (0: empty); entry 0 unused
};
