#pragma once
// What the category manager reads from the goal store when it opens, and the one operation that writes all of
// its edits when the user confirms them.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One stored category as the manager's list shows it; every field as the store reads it back.
struct ManagedCategory {
    QString id;
    QString name;
    QString order;
    QString color;
    QString onview;
};

// Everything the user did in the manager, as plain values.
struct CategoryEdits {
    struct Row {
        QString id; // empty (or naming no stored category) for a row the user added
        QString name;
        QString color; // stored as it is, empty or not
    };
    // The rows in list order: the category on row r gets the order r + 1.
    std::vector<Row> rows;
    // Goals and steps of `source` pass into `target`, in the order queued, before anything else.
    struct Move {
        QString source;
        QString target;
    };
    std::vector<Move> moves;
    // Categories removed with the goals and steps still in them once the moves are done; 0 names none.
    std::vector<qint64> deletions;
};

namespace DatabaseMethods {

// Every category by its order; nothing (the reason as DBlastError()) when the select fails.
std::optional<std::vector<ManagedCategory>> DBmanagedCategories();

// Writes the edits in one transaction, in this order:
// - each move: the source's pending goals follow the target's last pending goal, its completed goals follow
//   the target's oldest completed goal, the steps go with their goals; a move whose target is not a stored
//   category (or is its own source) moves nothing, so no goal is ever left without a category;
// - each row naming a stored category that is not deleted: its order, name and colour (the first such row
//   of an id only);
// - each deletion of a stored category: the category and every goal and step still in it;
// - each row naming no stored category (or a deleted one): a new shown category.
// On the first failure everything is rolled back and the database error alert is shown once; false then.
bool DBcommitCategoryEdits(const CategoryEdits& edits);

} // namespace DatabaseMethods

namespace CategoryManagerStore {
// Every statement the two operations run, for the test of their query plans.
QStringList statements();
} // namespace CategoryManagerStore
