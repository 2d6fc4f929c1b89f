#include "ui/grid/BoardChoice.h"

#include "platform/system/Services.h"
#include "store/BoardQueries.h"
#include "store/DatabaseMethods.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using services::yieldToEventLoop;

namespace boardchoice {

namespace {

using BoardQuery::Candidate;

// The candidates of one category, priority items and the others, each least shown first (the query's order).
// A new draw takes the first n of each group and looks up what they show itself; a refill compares what every
// candidate shows with the board.
bool readCandidates(int categoryId, const ViewInputs& view, std::vector<Candidate>& priority,
                    std::vector<Candidate>& others, bool withShown = true, int enough = 0) {
    const auto rows = BoardQuery::candidates(categoryId, view.searchWord, view.setAside, withShown, enough);
    if (!rows) return false;
    for (const Candidate& c : *rows)
        (c.priority ? priority : others).push_back(c);
    return true;
}

// A random order of `items`, drawn through the random source.
template <typename T> void shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()); i >= 2; --i) {
        const int j = DatabaseMethods::DBreturnRandom(1, i);
        std::swap(items[i - 1], items[j - 1]);
    }
}

// New draw, one category: its n least shown items, priority items first.
void DBformulateGridGoals(int categoryId, int n, const ViewInputs& view, std::vector<int>& gridgoal) {
    std::vector<Candidate> priority, others;
    if (!readCandidates(categoryId, view, priority, others, false, n)) return;
    const int fromPriority = std::min(n, static_cast<int>(priority.size()));
    for (int k = 0; k < fromPriority; ++k)
        gridgoal.push_back(priority[k].id);
    const int fromOthers = std::min(n - fromPriority, static_cast<int>(others.size()));
    for (int k = 0; k < fromOthers; ++k)
        gridgoal.push_back(others[k].id);
}

// What the board's cells show, for a refill that reads what a candidate shows only where it may matter.
// Without an empty cell a candidate is on the board only when it is a cell's item or a cell's item's goal
// (its next action is shown), so the others are never looked up for that test. With an empty cell, a goal
// whose steps have no next action shows 0 and counts as on the board: what every candidate shows is read with
// them then.
struct Board {
    const Cells& cells;
    bool emptyCell = false;
    std::unordered_set<int> related; // the cells' items and their goals

    explicit Board(const Cells& c) : cells(c) {
        emptyCell = std::find(cells.begin() + 1, cells.end(), 0) != cells.end();
        if (emptyCell) return;
        for (int p = 1; p <= 9; ++p) {
            related.insert(cells[p]);
            if (const int parent = DatabaseMethods::DBreturnParent(cells[p]); parent != 0)
                related.insert(parent);
            yieldToEventLoop();
        }
    }
    bool holds(int shown) const { return std::find(cells.begin() + 1, cells.end(), shown) != cells.end(); }
};

// In-place refill, one category: its items already on the board first, then the least shown of those not yet
// chosen; priority items before the others.
void DBformulateSelectGridGoals(int categoryId, int n, const ViewInputs& view, const Board& board,
                                std::vector<int>& gridgoal) {
    std::vector<Candidate> priority, others;
    if (!readCandidates(categoryId, view, priority, others, board.emptyCell)) return;
    // What a candidate shows, read once when it is first needed (read with the candidates with an empty
    // cell).
    std::unordered_map<int, int> shownById;
    const auto shown = [&](const Candidate& c) {
        if (board.emptyCell) return c.shown;
        const auto [at, added] = shownById.try_emplace(c.id, 0);
        if (added) at->second = BoardQuery::shownOf(c.id);
        return at->second;
    };
    const auto onBoard = [&](const Candidate& c) {
        if (!board.emptyCell && !board.related.count(c.id)) return false;
        return board.holds(shown(c));
    };
    const auto chosen = [&](int item) {
        return std::find(gridgoal.begin(), gridgoal.end(), item) != gridgoal.end();
    };
    int counter = 0;
    for (const auto* group : {&priority, &others}) {
        for (const Candidate& c : *group) {
            if (counter >= n) break;
            if (onBoard(c)) {
                gridgoal.push_back(shown(c));
                ++counter;
            }
        }
        for (const Candidate& c : *group) {
            if (counter >= n) break;
            if (!chosen(shown(c))) {
                gridgoal.push_back(shown(c));
                ++counter;
            }
        }
    }
}

// The category step shared by both choices: shares, top-up passes, random trim, one call per category.
std::vector<int> DBformulateGridCats(const ViewInputs& view, bool inPlace) {
    std::vector<int> gridgoal;
    const std::vector<int>& ids = view.shownCategoryIds;
    const int n = static_cast<int>(ids.size());
    const int share = n >= 10 ? 1 : n > 0 ? 9 / n : 0;
    const int setAside = inPlace ? view.setAside : 0;
    // Each category's count up to its share first: when the shares fill the nine slots, no more of the counts
    // is used; otherwise the whole count is read for each category that has its share (a count below it is
    // whole already).
    std::vector<int> counts;
    int filled = 0;
    for (int id : ids) {
        counts.push_back(BoardQuery::eligibleCountUpTo(id, view.searchWord, setAside, share));
        filled += counts.back();
        yieldToEventLoop();
    }
    if (filled < 9) {
        for (size_t k = 0; k < ids.size(); ++k) {
            if (counts[k] < share) continue;
            counts[k] = BoardQuery::eligibleCount(ids[k], view.searchWord, setAside);
            yieldToEventLoop();
        }
    }
    std::vector<int> slotList;
    if (n > 0) {
        for (int k = 0; k < n; ++k)
            for (int s = 0; s < std::min(share, counts[k]); ++s)
                slotList.push_back(ids[k]);

        std::vector<int> sorted(n);
        for (int k = 0; k < n; ++k)
            sorted[k] = k;
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return counts[a] < counts[b]; });

        // Top-up passes, largest count first, until nine slots or every eligible item holds one.
        bool done = slotList.size() >= 9;
        while (!done) {
            int total = 0;
            bool added = false;
            for (int k = n - 1; k >= 0 && !done; --k) {
                const int c = sorted[k];
                total += counts[c];
                if (std::count(slotList.begin(), slotList.end(), ids[c]) < counts[c]) {
                    slotList.push_back(ids[c]);
                    added = true;
                }
                if (slotList.size() == 9)
                    done = true;
                else if (k == 0 && (total == static_cast<int>(slotList.size()) || !added)) {
                    slotList.resize(9, 0);
                    done = true;
                }
            }
        }
        while (slotList.size() > 9) {
            slotList.erase(slotList.begin() +
                           (DatabaseMethods::DBreturnRandom(1, static_cast<int>(slotList.size())) - 1));
            yieldToEventLoop();
        }
        std::sort(slotList.begin(), slotList.end());
        std::optional<Board> board;
        if (inPlace) board.emplace(view.cells);
        for (size_t k = 0; k < slotList.size();) {
            size_t end = k;
            while (end < slotList.size() && slotList[end] == slotList[k])
                ++end;
            if (slotList[k] != 0) {
                if (inPlace)
                    DBformulateSelectGridGoals(slotList[k], static_cast<int>(end - k), view, *board,
                                               gridgoal);
                else
                    DBformulateGridGoals(slotList[k], static_cast<int>(end - k), view, gridgoal);
            }
            k = end;
            yieldToEventLoop();
        }
        if (!inPlace) {
            for (int& entry : gridgoal) {
                entry = BoardQuery::shownIdOf(entry);
                yieldToEventLoop();
            }
        }
    }
    if (gridgoal.size() < 9) gridgoal.resize(9, 0);
    return gridgoal;
}

} // namespace

Choice newDraw(const ViewInputs& view) {
    Choice choice;
    choice.gridgoal = DBformulateGridCats(view, false);
    std::vector<int> order(choice.gridgoal.begin(), choice.gridgoal.begin() + 9);
    shuffle(order);
    std::copy(order.begin(), order.end(), choice.cells.begin() + 1);
    BoardQuery::countViews(order);
    return choice;
}

Choice refill(const ViewInputs& view) {
    Choice choice{view.cells, DBformulateGridCats(view, true)};
    Cells& cells = choice.cells;
    std::vector<int>& gridgoal = choice.gridgoal;
    std::vector<int> listed;
    for (int p = 1; p <= 9; ++p) {
        const auto found = std::find(gridgoal.rbegin(), gridgoal.rend(), cells[p]);
        if (found != gridgoal.rend())
            gridgoal.erase(std::next(found).base());
        else if (cells[p] != 0)
            listed.push_back(p);
        yieldToEventLoop();
    }
    if (listed.empty()) {
        for (int p = 1; p <= 9; ++p)
            if (cells[p] == 0) listed.push_back(p);
        shuffle(listed);
    }
    std::vector<int> placed;
    for (auto q = listed.rbegin(); q != listed.rend(); ++q) {
        if (gridgoal.empty()) {
            cells[*q] = 0;
        } else {
            cells[*q] = gridgoal.back();
            gridgoal.pop_back();
            placed.push_back(cells[*q]);
        }
        yieldToEventLoop();
    }
    BoardQuery::countViews(placed);
    return choice;
}

Cells showable(const ViewInputs& view) {
    Cells cells = view.cells;
    if (std::all_of(cells.begin() + 1, cells.end(), [](int id) { return id == 0; })) return cells;
    std::unordered_set<int> shown;
    bool read = true;
    for (int categoryId : view.shownCategoryIds) {
        const auto rows = BoardQuery::candidates(categoryId, view.searchWord, view.setAside, true);
        if (!rows) {
            read = false;
            continue;
        }
        for (const Candidate& c : *rows)
            if (c.shown != 0) shown.insert(c.shown);
        yieldToEventLoop();
    }
    if (!read) return cells; // what the store holds cannot be told: nothing is taken off the board
    for (int p = 1; p <= 9; ++p)
        if (!shown.count(cells[p])) cells[p] = 0;
    return cells;
}

Records cellRecords(const Cells& cells, Records records) {
    for (int p = 1; p <= 9; ++p) {
        GridStep& g = records[p];
        g.id = 0;
        g.desc.clear();
        g.catcolor.clear();
        g.percentage = 0.0;
        yieldToEventLoop();
    }
    for (int p = 1; p <= 9; ++p) {
        if (const auto row = BoardQuery::cell(cells[p])) {
            GridStep& g = records[p];
            g.id = row->id;
            g.desc = row->desc;
            g.catcolor = row->catcolor;
            g.percentage = row->percentage;
            g.parentid = row->parentid;
            g.catid = row->catid;
            g.order = row->order;
        }
        yieldToEventLoop();
    }
    return records;
}

} // namespace boardchoice
