// Brings the stored sibling orders back into shape: one repair per sibling set per call, so each call narrows
// a gap by one, moves one of two equal values, or moves one goal into the part of the order its steps say.
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <vector>

namespace DatabaseMethods {

namespace {

enum class Outcome { InOrder, Repaired, Failed };

void alertDash() {
    DBerrorAlert(storemsg::kDatabaseErrorDash);
}

bool writeOrder(const QVariant& rowId, qint64 order) {
    return detail::editRows(StoreQuery::stepColumn(QStringLiteral("myorder"), rowId), QStringLiteral("null"),
                            order, true, EditKind::Integer, true);
}

// Mends the first defect found after `prev`, at the row `rowId` whose order is v.
Outcome mend(const SqlQuery& set, qint64 prev, qint64 v, const QVariant& rowId) {
    bool ok;
    if (v > prev + 1) { // a gap
        ok = prev + 1 < 1 ? detail::rippleStep(set, true, v, 0, QStringLiteral("<"))
                          : detail::rippleStep(set, false, v, 0, QStringLiteral(">="));
    } else if (prev + 1 < 2) { // two equal completed values
        ok = detail::rippleStep(set, false, prev, 0, QStringLiteral("<=")) && writeOrder(rowId, prev);
    } else { // two equal pending values
        ok = detail::rippleStep(set, true, prev + 1, 0, QStringLiteral(">=")) && writeOrder(rowId, prev + 1);
    }
    return ok ? Outcome::Repaired : Outcome::Failed;
}

struct Row {
    QVariant id;
    qint64 order;
};

// The set's rows in ascending order, ties in the order they were stored; nullopt after the alert on failure.
std::optional<std::vector<Row>> walk(const SqlQuery& q) {
    auto rs = DBselect(q);
    if (!rs) {
        alertDash();
        return std::nullopt;
    }
    std::vector<Row> rows;
    for (; !rs->eof(); rs->moveNext()) {
        rows.push_back({rs->value(1), rs->integer(2)});
        services::yieldToEventLoop();
    }
    return rows;
}

// Walks one set up to its first defect and mends it.
Outcome repairSet(const std::vector<Row>& rows, const SqlQuery& set) {
    for (size_t i = 1; i < rows.size(); ++i) {
        const qint64 prev = rows[i - 1].order;
        if (rows[i].order != prev + 1) return mend(set, prev, rows[i].order, rows[i].id);
    }
    return Outcome::InOrder;
}

// Whether goal g has steps, and its largest step order (0 when none is above 0).
struct Steps {
    bool any = false;
    qint64 last = 0;
};
Steps stepsOf(const QVariant& goalId) {
    Steps s;
    auto rs = DBselect({QStringLiteral("SELECT myorder FROM steps WHERE parent_id = ?1"), {goalId}});
    if (!rs) {
        alertDash();
        return s;
    }
    for (; !rs->eof(); rs->moveNext()) {
        s.any = true;
        s.last = std::max<qint64>(s.last, rs->integer(1));
    }
    return s;
}

// Ends a pass: its one commit. A pass whose commit fails changed nothing on disk.
bool finishPass(Transaction& t, bool changed) {
    if (t.commit()) return changed;
    alertDash();
    return false;
}

} // namespace

bool DBcheckStepOrder() {
    if (!DB || !DB->isOpen()) return false;
    Transaction t(DB.get());
    bool changed = false;
    // Only the parents that exist: an id that no step names has an empty set with nothing to repair.
    std::vector<QVariant> parents;
    if (auto rs =
            DBselect({QStringLiteral("SELECT DISTINCT parent_id FROM steps WHERE parent_id > 0 ORDER BY "
                                     "parent_id")})) {
        for (; !rs->eof(); rs->moveNext())
            parents.push_back(rs->value(1));
    } else {
        alertDash();
    }
    for (const QVariant& p : parents) {
        const auto rows =
            walk({QStringLiteral(
                      "SELECT step_id, myorder FROM steps WHERE parent_id = ?1 ORDER BY myorder, step_id"),
                  {p}});
        if (!rows) continue;
        const Outcome outcome = repairSet(*rows, StoreQuery::stepsOfGoal(p));
        // A store that refuses writes would find the same defect on every pass: stop, having changed nothing.
        if (outcome == Outcome::Failed) return finishPass(t, false);
        if (outcome == Outcome::Repaired) changed = true;
        services::yieldToEventLoop();
    }
    return finishPass(t, changed);
}

bool DBcheckNameOrder() {
    if (!DB || !DB->isOpen()) return false;
    Transaction t(DB.get());
    bool changed = false;
    const int n = DBreturnCount({QStringLiteral("SELECT category_id FROM categories")});
    for (int k = 1; k <= n; ++k) {
        const QVariant c =
            sqltext::id(CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryByOrder(k))).id);
        const auto rows =
            walk({QStringLiteral("SELECT step_id, myorder FROM steps WHERE parent_id = 0 AND cat_id = "
                                 "?1 ORDER BY myorder, step_id"),
                  {c}});
        if (!rows) continue;
        const SqlQuery set = StoreQuery::goalsOfCategory(c);
        Outcome outcome = Outcome::InOrder;
        for (size_t i = 0; i < rows->size() && outcome == Outcome::InOrder; ++i) {
            const Row& g = (*rows)[i];
            const Steps steps = stepsOf(g.id);
            if (steps.any && g.order <= 0 && steps.last >= 1) { // completed, but a step is pending: reopen
                outcome = detail::rippleStep(set, true, g.order, 0, QStringLiteral("<")) &&
                                  detail::rippleStep(set, true, 1, 0, QStringLiteral(">=")) &&
                                  writeOrder(g.id, 1)
                              ? Outcome::Repaired
                              : Outcome::Failed;
            } else if (steps.any && g.order >= 1 && steps.last <= 0) { // pending, but every step is done
                outcome = detail::rippleStep(set, false, g.order, 0, QStringLiteral(">")) &&
                                  detail::rippleStep(set, false, 0, 0, QStringLiteral("<=")) &&
                                  writeOrder(g.id, 0)
                              ? Outcome::Repaired
                              : Outcome::Failed;
            } else if (i > 0 && g.order != (*rows)[i - 1].order + 1) {
                outcome = mend(set, (*rows)[i - 1].order, g.order, g.id);
            }
            services::yieldToEventLoop();
        }
        if (outcome == Outcome::Failed) return finishPass(t, false);
        if (outcome == Outcome::Repaired) changed = true;
        services::yieldToEventLoop();
    }
    return finishPass(t, changed);
}

} // namespace DatabaseMethods
