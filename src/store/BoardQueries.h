#pragma once
// The reads behind the board's choice and its cell records, and its one write: the views counted for the
// items a draw or refill puts on the board.
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace BoardQuery {

// An item the board may show: a pending goal without steps, or a goal's next action.
struct Candidate {
    int id = 0;    // the eligible row: a goal, or with a search word also a next action
    int shown = 0; // what its cell shows: a goal with steps by its next action (0 without one), else the row
    bool priority = false;
};

// The number of eligible rows of one category: without a word its pending goals; with a word its pending
// goals without steps whose name holds the word and its next actions that hold it. `setAside` (when not 0) is
// left out, together with its steps. 0 after the alert when the select fails. Without a word, counted among
// the kept candidates (see `candidates`) when they are kept.
int eligibleCount(int categoryId, const QString& word, int setAside);
// The same count, but counting no further than `upTo` (1 or more): what the board's shares need when every
// category has its share.
int eligibleCountUpTo(int categoryId, const QString& word, int setAside, int upTo);
// The same rows, least shown first (ties by id). Nothing after the alert when the select fails. Without
// `withShown` each candidate's `shown` is left 0 and not read (a new draw looks it up only for the items it
// chooses); with `enough` above 0 the reading stops once that many priority items and that many others are
// read.
// Without a word or what they show, the candidates read whole (also by a new draw, unless one is set aside)
// are kept until the store changes that category's goals or their views.
std::optional<std::vector<Candidate>> candidates(int categoryId, const QString& word, int setAside,
                                                 bool withShown = true, int enough = 0);
// Drops the kept candidates, so that the next call reads from the store.
void forgetCandidates();
// The item a chosen goal shows: its next action when it has steps (0 without one), else itself.
int shownIdOf(int entry);
// What the candidate `id` shows, as `candidates` reads it with `withShown`: for the few candidates whose
// `shown` a refill needs.
int shownOf(int id);

// One more view for the goal of each placed item that is not 0 (a next action counts for its goal), in one
// transaction; a failure is reported once and leaves no view counted.
void countViews(const std::vector<int>& placed);

// What a cell that shows the row `stepId` draws.
struct CellRow {
    int id = 0;
    QString desc, order, parentid, catid;
    QString catcolor;      // empty when its category is gone
    double percentage = 0; // a next action's share of its goal's steps done; 0 for a goal
};
// Nothing when no row has that id, or after the plain alert when the select fails.
std::optional<CellRow> cell(int stepId);
// What a filled cell reads again at each paint: its goal's priority flag and its goal's name. An id that is
// not a whole number selects nothing.
bool priority(const QVariant& goalId);
QString description(const QVariant& goalId);

} // namespace BoardQuery
