/*
 * Checks the stored order invariant on the open store. orderBreaches reads every row of `steps`
 * once into memory and files each one either as a goal (parent 0, grouped by category) or as a
 * step (grouped by its parent). It runs checkSiblings on each of those groups, then checks for
 * orphaned steps, for steps in a category other than their goal's, and for the `uchild` flag of
 * each goal. ordersHold wraps the resulting list as a gtest assertion.
 */
#include "OrderInvariants.h"

#include "store/DatabaseMethods.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// One stored row. Only the columns the invariant looks at are kept.
struct Stored {
    qint64 id = 0, parent = 0, category = 0, order = 0;
    bool pending = true;
    bool hasStepsFlag = false;
};

QString joined(const std::vector<qint64>& values) {
    QStringList out;
    for (qint64 v : values)
        out << QString::number(v);
    return out.join(QStringLiteral(", "));
}

// One sibling set: pending orders exactly 1..k, completed orders distinct and 0 or below.
void checkSiblings(const QString& who, const QString& kind, const std::vector<const Stored*>& rows,
                   QStringList& breaches) {
    std::vector<qint64> pending, done;
    for (const Stored* r : rows)
        (r->pending ? pending : done).push_back(r->order);
    std::sort(pending.begin(), pending.end());
    std::sort(done.begin(), done.end());
    // Once sorted, the pending orders must equal 1, 2, …, k. For example, 3 and 1 sort to 1, 3;
    // index 1 expects 2 but finds 3, so the breach reads "pending steps at 1, 3". The break keeps
    // it to one breach per set.
    for (size_t k = 0; k < pending.size(); ++k) {
        if (pending[k] != static_cast<qint64>(k) + 1) {
            breaches << QStringLiteral("%1: pending %2 at %3").arg(who, kind, joined(pending));
            break;
        }
    }
    // On a sorted list, any repeat sits next to its twin. The last value is the largest, so
    // checking it alone proves that none are above 0: {-1, 0} holds, {-1, -1} and {0, 2} do not.
    const bool distinct = std::adjacent_find(done.begin(), done.end()) == done.end();
    if (!distinct || (!done.empty() && done.back() > 0))
        breaches << QStringLiteral("%1: completed %2 at %3").arg(who, kind, joined(done));
}

} // namespace

QStringList orderBreaches() {
    using DatabaseMethods::DB;
    if (!DB || !DB->isOpen()) return {QStringLiteral("no store is open")};
    auto rs = DB->select(QStringLiteral("SELECT step_id, parent_id, cat_id, myorder, completiondate, uchild "
                                        "FROM steps ORDER BY step_id"));
    if (!rs) return {QStringLiteral("the store cannot be read: ") + DB->lastError()};
    std::vector<Stored> rows;
    for (; !rs->eof(); rs->moveNext()) {
        Stored r;
        r.id = rs->integer(1);
        r.parent = rs->integer(2);
        r.category = rs->integer(3);
        r.order = rs->integer(4);
        // Both a NULL and an empty completion date count as pending.
        r.pending = rs->text(5).isEmpty();
        // Only the exact text "true" counts as the flag being set.
        r.hasStepsFlag = rs->text(6) == QLatin1String("true");
        rows.push_back(r);
    }
    rs.reset();

    // These maps hold pointers into `rows`. That is sound only because `rows` is not changed after
    // this point.
    std::map<qint64, const Stored*> goals;
    std::map<qint64, std::vector<const Stored*>> goalsOfCategory, stepsOfGoal;
    for (const Stored& r : rows) {
        if (r.parent == 0) {
            goals[r.id] = &r;
            goalsOfCategory[r.category].push_back(&r);
        } else {
            stepsOfGoal[r.parent].push_back(&r);
        }
    }

    QStringList breaches;
    for (const auto& [category, siblings] : goalsOfCategory)
        checkSiblings(QStringLiteral("category %1").arg(category), QStringLiteral("goals"), siblings,
                      breaches);
    for (const auto& [goal, siblings] : stepsOfGoal) {
        const QString who = QStringLiteral("goal %1").arg(goal);
        const auto found = goals.find(goal);
        // The parent is either missing or is itself a step. This is reported once, and the checks
        // on that goal's steps are skipped.
        if (found == goals.end()) {
            breaches << who + QStringLiteral(": steps without their goal");
            continue;
        }
        checkSiblings(who, QStringLiteral("steps"), siblings, breaches);
        for (const Stored* s : siblings) {
            if (s->category != found->second->category)
                breaches << QStringLiteral("step %1: in category %2, its goal in %3")
                                .arg(s->id)
                                .arg(s->category)
                                .arg(found->second->category);
        }
    }
    for (const auto& [id, goal] : goals) {
        // The ternary below reads `stepsOfGoal[id]` only when the key exists, so the map gains no
        // empty entries.
        const bool hasSteps = stepsOfGoal.count(id) > 0;
        if (goal->hasStepsFlag != hasSteps)
            breaches << QStringLiteral("goal %1: uchild %2 with %3 steps")
                            .arg(id)
                            .arg(goal->hasStepsFlag ? QStringLiteral("true") : QStringLiteral("false"))
                            .arg(hasSteps ? stepsOfGoal[id].size() : 0);
    }
    return breaches;
}

::testing::AssertionResult ordersHold() {
    const QStringList breaches = orderBreaches();
    if (breaches.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the stored orders are broken:\n"
                                         << breaches.join(QLatin1Char('\n')).toStdString();
}
