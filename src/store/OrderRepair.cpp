// Brings the stored sibling orders back into shape: one repair per sibling set per call, so each call narrows
// a gap by one, moves one of two equal values, or moves one goal into the part of the order its steps say.
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <limits>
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

struct Row {
    QVariant id;
    qint64 order;
    QVariant stored; // the order as the file holds it
};

// Whether a ripple of the set's rows by `by`, followed by writing `target` into the row `written` (none when
// it is past the end), changes any stored order.
template <typename Matches>
bool changes(const std::vector<Row>& rows, Matches matches, qint64 by, size_t written, qint64 target) {
    for (size_t j = 0; j < rows.size(); ++j) {
        const Row& r = rows[j];
        if (j == written) {
            if (detail::orderWriteChanges(r.stored, r.order, target)) return true;
        } else if (matches(r.order) &&
                   detail::orderWriteChanges(r.stored, r.order, detail::orderPlus(r.order, by))) {
            return true;
        }
    }
    return false;
}

// Mends the defect at row i, whose order does not follow the one before it; InOrder, changing nothing, where
// the defect sits at an end of the range and no move mends it.
Outcome mend(const SqlQuery& set, const std::vector<Row>& rows, size_t i) {
    constexpr size_t none = std::numeric_limits<size_t>::max();
    const qint64 prev = rows[i - 1].order;
    const qint64 v = rows[i].order;
    const QVariant& rowId = rows[i].id;
    bool ok;
    if (detail::orderGapAfter(prev, v)) {
        if (prev < 0) {
            if (!changes(
                    rows, [v](qint64 r) { return r < v; }, 1, none, 0))
                return Outcome::InOrder;
            ok = detail::rippleStep(set, true, v, 0, QStringLiteral("<"));
        } else {
            if (!changes(
                    rows, [v](qint64 r) { return r >= v; }, -1, none, 0))
                return Outcome::InOrder;
            ok = detail::rippleStep(set, false, v, 0, QStringLiteral(">="));
        }
    } else if (prev < 1) { // two equal completed values
        if (!changes(
                rows, [prev](qint64 r) { return r <= prev; }, -1, i, prev))
            return Outcome::InOrder;
        ok = detail::rippleStep(set, false, prev, 0, QStringLiteral("<=")) && writeOrder(rowId, prev);
    } else { // two equal pending values: every row above prev moves up, this one takes the place after it
        const qint64 next = detail::orderPlus(prev, 1);
        if (!changes(
                rows, [prev](qint64 r) { return r > prev; }, 1, i, next))
            return Outcome::InOrder;
        ok = detail::rippleStep(set, true, prev, 0, QStringLiteral(">")) && writeOrder(rowId, next);
    }
    return ok ? Outcome::Repaired : Outcome::Failed;
}

// The set's rows in ascending order, ties in the order they were stored; nullopt after the alert on failure.
std::optional<std::vector<Row>> walk(const SqlQuery& q) {
    auto rs = DBselect(q);
    if (!rs) {
        alertDash();
        return std::nullopt;
    }
    std::vector<Row> rows;
    for (; !rs->eof(); rs->moveNext()) {
        rows.push_back({rs->value(1), rs->integer(2), rs->value(2)});
        services::yieldToEventLoop();
    }
    return rows;
}

// Walks one set up to its first defect and mends it.
Outcome repairSet(const std::vector<Row>& rows, const SqlQuery& set) {
    for (size_t i = 1; i < rows.size(); ++i) {
        if (detail::orderFollows(rows[i - 1].order, rows[i].order)) continue;
        const Outcome outcome = mend(set, rows, i);
        if (outcome != Outcome::InOrder) return outcome;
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
            } else if (i > 0 && !detail::orderFollows((*rows)[i - 1].order, g.order)) {
                outcome = mend(set, *rows, i);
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
