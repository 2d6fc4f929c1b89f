/*
 * Reads the category list for the category manager and commits its edits as one all-or-nothing
 * step. The commit reads the stored category ids once, then applies goal moves between categories,
 * then edited rows, then deletions, then added categories, in that order. Each stage checks ids
 * against that stored set. Each stage marks with goalsChanged the categories whose goals it
 * touched.
 */
#include "store/CategoryManagerStore.h"

#include "platform/sql/SqlText.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"

#include <QSet>
#include <algorithm>

namespace {

const QString kCategories = QStringLiteral("SELECT category_id, description, myorder, mycolor, onview FROM "
                                           "categories ORDER BY myorder");
const QString kStoredIds = QStringLiteral("SELECT category_id FROM categories");
// The target's highest pending order (0 without one) and its oldest completed order (1 without one).
const QString kTargetOrders =
    QStringLiteral("SELECT MAX(myorder), MIN(myorder) FROM steps WHERE parent_id = 0 AND "
                   "cat_id = ?1");
// Goals get their new orders; steps keep theirs; everything changes category.
const QString kMove =
    QStringLiteral("UPDATE steps SET myorder = CASE WHEN parent_id = 0 THEN (CASE WHEN "
                   "IFNULL(myorder, 0) > 0 THEN myorder + ?3 ELSE IFNULL(myorder, 0) - 1 + ?4 "
                   "END) ELSE myorder END, cat_id = ?2 WHERE cat_id = ?1");
const QString kEdit =
    QStringLiteral("UPDATE categories SET myorder = ?2, description = ?3, mycolor = ?4 WHERE "
                   "category_id = ?1");
const QString kRemoveSteps = QStringLiteral("DELETE FROM steps WHERE cat_id = ?1");
const QString kRemoveCategory = QStringLiteral("DELETE FROM categories WHERE category_id = ?1");
const QString kAdd =
    QStringLiteral("INSERT INTO categories (description, myorder, mycolor, onview) VALUES (?1, "
                   "?2, ?3, 1)");

using DatabaseMethods::DB;

// Nothing when the select fails, which makes the whole commit fail before anything is written.
std::optional<QSet<qint64>> storedIds() {
    auto rs = DB->select(kStoredIds);
    if (!rs) return std::nullopt;
    QSet<qint64> ids;
    for (; !rs->eof(); rs->moveNext())
        ids.insert(rs->integer(1));
    return ids;
}

bool write(const QString& sql, const SqlArgs& args) {
    return DatabaseMethods::detail::executeWrite(sql, args);
}

bool applyMoves(const CategoryEdits& edits, const QSet<qint64>& stored) {
    for (const CategoryEdits::Move& m : edits.moves) {
        const QVariant source = sqltext::id(m.source);
        const QVariant target = sqltext::id(m.target);
        // A move with an unreadable id, a target not stored, or a target equal to its source is
        // skipped, not failed.
        if (source.isNull() || target.isNull() || !stored.contains(target.toLongLong()) ||
            source.toLongLong() == target.toLongLong())
            continue;
        auto rs = DB->select(kTargetOrders, {target});
        if (!rs) return false;
        // With the target's goals at orders 3, 2, 1, 0 and -2, last is 3 and first is -2. A moved
        // pending goal of order 1 becomes 4, after the target's pending goals. A completed one of
        // order 0 becomes -3, below the target's completed goals.
        const qint64 last = rs->eof() ? 0 : std::max<qint64>(0, rs->integer(1));
        // When the target's least order is 1 or more it has no completed goal, so first is 1 and
        // moved completed goals keep their orders (0 - 1 + 1 = 0).
        const qint64 first = rs->eof() || rs->isNull(2) ? 1 : std::min<qint64>(1, rs->integer(2));
        rs.reset();
        if (!write(kMove, {source, target, qlonglong(last), qlonglong(first)})) return false;
        DatabaseMethods::detail::goalsChanged(source.toLongLong());
        DatabaseMethods::detail::goalsChanged(target.toLongLong());
    }
    return true;
}

bool applyRowsAndDeletions(const CategoryEdits& edits, const QSet<qint64>& stored) {
    QSet<qint64> deleted;
    for (qint64 id : edits.deletions)
        if (stored.contains(id)) deleted.insert(id);

    // A stored category keeps its id; a row of an id already written is a copy and is dropped.
    QSet<qint64> written;
    std::vector<int> added;
    for (int r = 0; r < static_cast<int>(edits.rows.size()); ++r) {
        const CategoryEdits::Row& row = edits.rows[static_cast<size_t>(r)];
        const qint64 id = sqltext::leadingInt64(row.id);
        // An unknown id, or one being deleted, becomes a new category at this row's position.
        if (!stored.contains(id) || deleted.contains(id)) {
            added.push_back(r);
            continue;
        }
        if (written.contains(id)) continue;
        written.insert(id);
        // A category's stored order is its row's position plus one, so the manager's list order
        // becomes the stored order.
        if (!write(kEdit, {qlonglong(id), r + 1, row.name, row.color})) return false;
    }
    // Deletions follow the moves, so goals moved out of a deleted category have already left it.
    // Its remaining steps go before its row.
    for (qint64 id : std::as_const(deleted)) {
        if (!write(kRemoveSteps, {qlonglong(id)}) || !write(kRemoveCategory, {qlonglong(id)})) return false;
        DatabaseMethods::detail::goalsChanged(id);
    }
    // Additions follow the deletions and take their order from their row's position, like edited
    // rows.
    for (int r : added) {
        const CategoryEdits::Row& row = edits.rows[static_cast<size_t>(r)];
        if (!write(kAdd, {row.name, r + 1, row.color})) return false;
        // A new category can take the id of one deleted earlier: whatever was known of that id is gone.
        DatabaseMethods::detail::goalsChanged(DB->lastInsertId());
    }
    return true;
}

} // namespace

namespace DatabaseMethods {

// Nothing when the select fails. Each category comes back as the text of its five columns, in
// stored order.
std::optional<std::vector<ManagedCategory>> DBmanagedCategories() {
    auto rs = DBselect({kCategories});
    if (!rs) return std::nullopt;
    std::vector<ManagedCategory> rows;
    for (; !rs->eof(); rs->moveNext())
        rows.push_back({rs->text(1), rs->text(2), rs->text(3), rs->text(4), rs->text(5)});
    return rows;
}

// A false from any stage fails the whole commit.
bool DBcommitCategoryEdits(const CategoryEdits& edits) {
    return detail::allOrNothing(
        [&] {
            const auto stored = storedIds();
            return stored && applyMoves(edits, *stored) && applyRowsAndDeletions(edits, *stored);
        },
        QStringLiteral("the category manager's commit"), true);
}

} // namespace DatabaseMethods

namespace CategoryManagerStore {
// Every statement this file runs of its own, for the test of their query plans.
QStringList statements() {
    return {kCategories, kStoredIds, kTargetOrders, kMove, kEdit, kRemoveSteps, kRemoveCategory, kAdd};
}
} // namespace CategoryManagerStore
