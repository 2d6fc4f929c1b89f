#pragma once
// Filling the main window's lists from the goal store. The fills compute the rows of a list from the view's
// inputs and the store alone, in the column layouts of ListRows.h; the lists (GoalLists) build the inputs
// once and write the rows into their list boxes.
#include "ui/shared/ViewInputs.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace listfill {

struct CategoryRows {
    QVector<QStringList> rows; // the "All" row, then one row per category in order
    QStringList names;         // the categories' names in order, for Category > Assign Category
};
// Nothing (after the alert) when the store could not be read: the list and the submenu keep what they show.
std::optional<CategoryRows> categoryRows();

// The goals of the shown categories, category by category in list order and each by its order, narrowed by
// the search word and show completed. A category whose goals could not be read adds none, after its alert,
// and `whole` (when given) is set false.
QVector<QStringList> goalRows(const ViewInputs& view, bool* whole = nullptr);
// Reads the goals of the shown categories as goalRows does without a search word, and keeps them until the
// store changes: start-up reads them during the pause it makes anyway, so that the first fill of the goal
// list only writes them. With `rows` given, only the first shown categories in list order are read, until
// they give that many rows of the list.
void readGoalsAhead(const ViewInputs& view, int rows = -1);
// More rows than any screen shows of the goal list: what start-up reads ahead for the window's first paint.
inline constexpr int kFirstScreenRows = 200;
// The rows goalRows gives for the shown categories read already, up to the first one not read yet; nothing
// is read. `complete` says whether that was every shown category; `whole` is set false as by goalRows. With a
// search word, every row (nothing is read ahead with one).
QVector<QStringList> goalRowsReadAhead(const ViewInputs& view, bool* complete, bool* whole = nullptr);

// The steps of the goal `goalId` (a list cell: an id that is not a whole number lists nothing), completed
// ones only with show completed, each marked by whether its name holds the search word. Nothing (after the
// alert) when the store could not be read: the list keeps what it shows.
std::optional<QVector<QStringList>> stepRows(const QString& goalId, const ViewInputs& view);

} // namespace listfill
