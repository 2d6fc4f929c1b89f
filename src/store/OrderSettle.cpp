// The order repair of opening. DBcheckStepOrder and DBcheckNameOrder mend one defect per sibling set per
// call, so a gap of a million places took a million calls. Here one pass over the table reads every row's
// order once and finds the sets out of order; for each of those the same calls are played on a copy of its
// rows in memory until they change nothing (a run of calls that would each close a gap by one place is played
// as one move), and only the rows whose order ends up different are written, in one transaction. Each
// sibling set evolves on its own under the calls, so settling the sets one by one gives what the repeated
// calls give, and a set in order is one they leave as it is.
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace DatabaseMethods {

namespace {

// SQLite's order of stored values: NULL, then numbers by value, then text, then blobs.
int storageClass(const QVariant& v) {
    if (v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return 1;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 2;
    }
}

int compareValues(const QVariant& a, const QVariant& b) {
    const int ca = storageClass(a), cb = storageClass(b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    if (ca == 1) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        // long double holds every 64-bit integer exactly, as SQLite compares them.
        const long double x = a.typeId() == QMetaType::LongLong ? static_cast<long double>(a.toLongLong())
                                                                : static_cast<long double>(a.toDouble());
        const long double y = b.typeId() == QMetaType::LongLong ? static_cast<long double>(b.toLongLong())
                                                                : static_cast<long double>(b.toDouble());
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const QByteArray x = ca == 2 ? a.toString().toUtf8() : a.toByteArray();
    const QByteArray y = cb == 2 ? b.toString().toUtf8() : b.toByteArray();
    return x < y ? -1 : y < x ? 1 : 0;
}

// A goal whose steps say which part of the order it belongs in.
enum class Wants { Nothing, Pending, Completed };

struct SetRow {
    qint64 id = 0;
    QVariant stored; // the order as the file holds it
    QVariant value;  // the order as the repair has left it so far
    qint64 read = 0; // the whole number the store reads from value
    Wants wants = Wants::Nothing;
};

// One sibling set, kept in the order of the repair's walk ("ORDER BY myorder, step_id").
class SiblingSet {
public:
    std::vector<SetRow> rows;
    QVariant parent;    // the steps of one goal: their parent_id
    bool goals = false; // the goals of one category: each is first moved to the part its steps say

    // Plays the calls until one changes nothing; false when it would not settle (never seen; a guard only).
    bool settle() {
        const size_t limit = 1024 + 16 * rows.size();
        for (size_t call = 0; call < limit; ++call) {
            if (!playCall()) return true;
        }
        return false;
    }

private:
    static bool before(const SetRow& a, const SetRow& b) {
        const int c = compareValues(a.value, b.value);
        return c < 0 || (c == 0 && a.id < b.id);
    }

    // The walk of the next call. Between calls only rows with equal orders change places, so an insertion
    // sort costs little.
    void sortWalk() {
        for (size_t i = 1; i < rows.size(); ++i) {
            for (size_t j = i; j > 0 && before(rows[j], rows[j - 1]); --j)
                std::swap(rows[j], rows[j - 1]);
        }
    }

    void setOrder(SetRow& r, qint64 v) {
        r.read = v;
        r.value = QVariant(qlonglong(v));
    }

    // The ripple: every row whose order matches moves by `by`, written back as a whole number.
    template <typename Matches> void ripple(Matches matches, qint64 by) {
        for (SetRow& r : rows)
            if (matches(r.read)) setOrder(r, detail::orderPlus(r.read, by));
    }

    // Whether the ripple, followed by writing `target` into row i (none when i is past the end), changes
    // any stored value.
    template <typename Matches> bool changes(Matches matches, qint64 by, size_t i, qint64 target) const {
        for (size_t j = 0; j < rows.size(); ++j) {
            const SetRow& r = rows[j];
            if (j == i) {
                if (detail::orderWriteChanges(r.value, r.read, target)) return true;
            } else if (matches(r.read) &&
                       detail::orderWriteChanges(r.value, r.read, detail::orderPlus(r.read, by))) {
                return true;
            }
        }
        return false;
    }

    // Whether a run of the same gap repair may be played as one move: the walk reads ascending orders and the
    // rows that move are whole numbers already, so each call of the run would find the same gap at the same
    // place and move the same rows.
    template <typename Matches> bool runnable(Matches matches) const {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0 && rows[i].read < rows[i - 1].read) return false;
            if (matches(rows[i].read) && rows[i].value.typeId() != QMetaType::LongLong) return false;
        }
        return true;
    }

    // The repair of the defect at row i, exactly as one call makes it, or the whole run of gap repairs;
    // false, changing nothing, where the defect sits at an end of the range and no move mends it.
    bool mend(size_t i, qint64 prev, qint64 v) {
        constexpr size_t none = std::numeric_limits<size_t>::max();
        if (detail::orderGapAfter(prev, v)) {
            const quint64 gap = detail::orderDistance(prev, v) - 1; // the missing values
            if (prev < 0) {
                const auto below = [v](qint64 r) { return r < v; };
                if (!changes(below, 1, none, 0)) return false;
                // The completed rows move up until the gap is closed or the last of them reaches 0; a move
                // too long for one number is made in two.
                const quint64 toZero = detail::orderDistance(prev, 0);
                const quint64 run = runnable(below)
                                        ? std::min({gap, toZero, quint64(std::numeric_limits<qint64>::max())})
                                        : 1;
                ripple(below, static_cast<qint64>(run));
            } else {
                const auto from = [v](qint64 r) { return r >= v; };
                if (!changes(from, -1, none, 0)) return false;
                ripple(from, runnable(from) ? -static_cast<qint64>(gap) : -1);
            }
        } else if (prev < 1) { // two equal completed values
            const auto atOrBelow = [prev](qint64 r) { return r <= prev; };
            if (!changes(atOrBelow, -1, i, prev)) return false;
            ripple(atOrBelow, -1);
            setOrder(rows[i], prev);
        } else { // two equal pending values
            const auto above = [prev](qint64 r) { return r > prev; };
            const qint64 next = detail::orderPlus(prev, 1);
            if (!changes(above, 1, i, next)) return false;
            ripple(above, 1);
            setOrder(rows[i], next);
        }
        return true;
    }

    // One call of DBcheckStepOrder (or DBcheckNameOrder) on this set: true when it changed something.
    bool playCall() {
        sortWalk();
        for (size_t i = 0; i < rows.size(); ++i) {
            SetRow& g = rows[i];
            const qint64 v = g.read;
            if (goals && g.wants == Wants::Pending && v <= 0) { // reopen: the category's next action
                ripple([v](qint64 r) { return r < v; }, 1);
                ripple([](qint64 r) { return r >= 1; }, 1);
                setOrder(g, 1);
                return true;
            }
            if (goals && g.wants == Wants::Completed && v >= 1) { // complete: the most recent completed goal
                ripple([v](qint64 r) { return r > v; }, -1);
                ripple([](qint64 r) { return r <= 0; }, -1);
                setOrder(g, 0);
                return true;
            }
            if (i > 0 && !detail::orderFollows(rows[i - 1].read, v) && mend(i, rows[i - 1].read, v))
                return true;
        }
        return false;
    }
};

// The rows of one walk query, in its order.
bool readSet(const SqlQuery& q, SiblingSet& set) {
    auto rs = DBselect(q);
    if (!rs) return false;
    for (; !rs->eof(); rs->moveNext()) {
        SetRow r;
        r.id = rs->integer(1);
        r.stored = r.value = rs->value(2);
        r.read = rs->integer(2);
        set.rows.push_back(std::move(r));
    }
    return DB->lastError().isEmpty();
}

struct ParentSteps {
    bool any = false;
    qint64 last = 0; // the largest step order, 0 when none is above 0
};

// The sets that the repair must settle, each already settled in memory; the sets in order are left out.
struct Unsettled {
    std::vector<SiblingSet> sets;
    std::vector<qint64> stepParents;    // the goals whose steps were found out of order
    std::vector<qint64> goalCategories; // the categories whose goals were found out of order
};

enum class Scan { Done, Odd, Failed, NotSettling };

// The categories that the goal repair visits, in its order: for k = 1 .. the number of categories, the one
// whose order is k (none when no category has it).
std::optional<std::vector<qint64>> visitedCategories() {
    std::vector<qint64> ids;
    const int n = DBreturnCount({QStringLiteral("SELECT category_id FROM categories")});
    for (int k = 1; k <= n; ++k) {
        const QVariant c =
            sqltext::id(CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryByOrder(k))).id);
        if (!c.isNull()) ids.push_back(c.toLongLong());
    }
    if (!DB->lastError().isEmpty()) return std::nullopt;
    return ids;
}

// Every sibling set read with its orders, as the repair reads them: the steps of every parent, then the goals
// of each category visited. Rows of any kind of value are kept as they are stored.
Scan readEverySet(Unsettled& out) {
    std::vector<SiblingSet> sets;
    {
        auto rs =
            DBselect({QStringLiteral("SELECT parent_id, step_id, myorder FROM steps WHERE parent_id > 0 "
                                     "ORDER BY parent_id, myorder, step_id")});
        if (!rs) return Scan::Failed;
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant p = rs->value(1);
            if (sets.empty() || compareValues(p, sets.back().parent) != 0) {
                sets.emplace_back();
                sets.back().parent = p;
            }
            SetRow r;
            r.id = rs->integer(2);
            r.stored = r.value = rs->value(3);
            r.read = rs->integer(3);
            sets.back().rows.push_back(std::move(r));
        }
        if (!DB->lastError().isEmpty()) return Scan::Failed;
    }
    // What the goal repair reads of each goal's steps once the step repair has settled them. A goal's steps
    // are those whose parent equals its id, as a whole number stored as an integer or as a real.
    std::map<qint64, ParentSteps> stepsOf;
    for (SiblingSet& s : sets) {
        if (!s.settle()) return Scan::NotSettling;
        const QVariant& p = s.parent;
        const bool whole = p.typeId() == QMetaType::LongLong ||
                           (p.typeId() == QMetaType::Double && p.toDouble() == std::trunc(p.toDouble()) &&
                            std::abs(p.toDouble()) < 9e18);
        if (whole) {
            ParentSteps& ps = stepsOf[p.toLongLong()];
            for (const SetRow& r : s.rows) {
                ps.any = true;
                ps.last = std::max(ps.last, r.read);
            }
        }
        services::yieldToEventLoop();
    }
    const auto categories = visitedCategories();
    if (!categories) return Scan::Failed;
    for (qint64 c : *categories) {
        SiblingSet goals;
        goals.goals = true;
        if (!readSet({QStringLiteral("SELECT step_id, myorder FROM steps WHERE parent_id = 0 AND cat_id = ?1 "
                                     "ORDER BY myorder, step_id"),
                      {c}},
                     goals))
            return Scan::Failed;
        for (SetRow& g : goals.rows) {
            const auto found = stepsOf.find(g.id);
            if (found == stepsOf.end() || !found->second.any) continue;
            g.wants = found->second.last >= 1 ? Wants::Pending : Wants::Completed;
        }
        if (!goals.settle()) return Scan::NotSettling;
        sets.push_back(std::move(goals));
        services::yieldToEventLoop();
    }
    out.sets = std::move(sets);
    return Scan::Done;
}

// One row of the single pass: the set it belongs to (a goal's id for a step, a category's for a goal), its
// order and its id, all whole numbers as stored.
struct Entry {
    qint64 set;
    qint64 order;
    qint64 id;
    bool operator<(const Entry& o) const {
        return set != o.set ? set < o.set : order != o.order ? order < o.order : id < o.id;
    }
};

// The orders of a set read ascending follow each other by one.
bool consecutive(const Entry* begin, const Entry* end) {
    for (const Entry* e = begin + 1; e < end; ++e)
        if (!detail::orderFollows(e[-1].order, e->order)) return false;
    return true;
}

SiblingSet siblingSetOf(const Entry* begin, const Entry* end, bool goals) {
    SiblingSet s;
    s.goals = goals;
    s.parent = QVariant(qlonglong(begin->set));
    for (const Entry* e = begin; e < end; ++e) {
        SetRow r;
        r.id = e->id;
        r.stored = r.value = QVariant(qlonglong(e->order));
        r.read = e->order;
        s.rows.push_back(std::move(r));
    }
    return s;
}

// One pass over the table: every row's parent, category, id and order, sorted in memory into the sets the
// repair walks. A set found in order is done with; only the others are settled. A store whose parents,
// categories or orders are not all whole numbers stored as integers (nothing that the program writes) is
// "odd": its sets are read again as the repair reads them, value by value.
Scan scanEverySet(Unsettled& out) {
    std::vector<Entry> steps, goals;
    {
        auto rs = DBselect({QStringLiteral("SELECT parent_id, cat_id, step_id, myorder FROM steps")});
        if (!rs) return Scan::Failed;
        for (; !rs->eof(); rs->moveNext()) {
            if (rs->isNull(1)) continue; // in no set
            if (!rs->isInteger(1)) {
                // A real parent below 0 is in no set; anything else might be in one: "parent_id > 0" holds
                // for every text.
                if (rs->value(1).typeId() == QMetaType::Double && rs->value(1).toDouble() < 0) continue;
                return Scan::Odd;
            }
            const qint64 parent = rs->integer(1);
            if (parent < 0) continue;
            if (parent == 0 && !rs->isInteger(2)) continue; // no category's id selects it
            if (!rs->isInteger(4)) return Scan::Odd;
            const Entry e{parent == 0 ? rs->integer(2) : parent, rs->integer(4), rs->integer(3)};
            (parent == 0 ? goals : steps).push_back(e);
        }
        if (!DB->lastError().isEmpty()) return Scan::Failed;
    }
    std::sort(steps.begin(), steps.end());
    std::sort(goals.begin(), goals.end());

    // Each goal's highest step order once its steps are settled, by goal.
    std::vector<std::pair<qint64, qint64>> lastStep;
    for (size_t i = 0; i < steps.size();) {
        size_t end = i;
        while (end < steps.size() && steps[end].set == steps[i].set)
            ++end;
        const Entry* b = steps.data() + i;
        const Entry* e = steps.data() + end;
        qint64 last = std::max<qint64>(0, e[-1].order);
        if (!consecutive(b, e)) {
            SiblingSet s = siblingSetOf(b, e, false);
            if (!s.settle()) return Scan::NotSettling;
            last = 0;
            for (const SetRow& r : s.rows)
                last = std::max(last, r.read);
            out.stepParents.push_back(b->set);
            out.sets.push_back(std::move(s));
        }
        lastStep.push_back({b->set, last});
        i = end;
    }
    services::yieldToEventLoop();

    const auto categories = visitedCategories();
    if (!categories) return Scan::Failed;
    for (qint64 c : *categories) {
        const auto b = std::lower_bound(
            goals.begin(), goals.end(),
            Entry{c, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()});
        auto e = b;
        while (e != goals.end() && e->set == c)
            ++e;
        if (b == e) continue;
        const auto wants = [&](const Entry& g) {
            const auto found =
                std::lower_bound(lastStep.begin(), lastStep.end(),
                                 std::pair<qint64, qint64>{g.id, std::numeric_limits<qint64>::min()});
            if (found == lastStep.end() || found->first != g.id) return Wants::Nothing;
            return found->second >= 1 ? Wants::Pending : Wants::Completed;
        };
        bool inOrder = consecutive(&*b, &*b + (e - b));
        for (auto g = b; inOrder && g != e; ++g) {
            const Wants w = wants(*g);
            inOrder = !(w == Wants::Pending && g->order <= 0) && !(w == Wants::Completed && g->order >= 1);
        }
        if (inOrder) continue;
        SiblingSet s = siblingSetOf(&*b, &*b + (e - b), true);
        for (SetRow& r : s.rows)
            r.wants = wants(Entry{c, r.read, r.id});
        if (!s.settle()) return Scan::NotSettling;
        out.goalCategories.push_back(c);
        out.sets.push_back(std::move(s));
        services::yieldToEventLoop();
    }
    return Scan::Done;
}

Scan unsettledSets(Unsettled& out) {
    const Scan scan = scanEverySet(out);
    if (scan != Scan::Odd) return scan;
    out = Unsettled{};
    return readEverySet(out);
}

} // namespace

namespace detail {
std::optional<std::pair<std::vector<qint64>, std::vector<qint64>>> setsFoundOutOfOrder() {
    Unsettled found;
    if (scanEverySet(found) != Scan::Done) return std::nullopt;
    return std::pair{found.stepParents, found.goalCategories};
}
} // namespace detail

bool DBsettleOrders() {
    if (!DB || !DB->isOpen()) return false;
    StoreAction action; // one transaction, one alert
    const auto fail = [] {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return false;
    };
    Unsettled found;
    switch (unsettledSets(found)) {
    case Scan::Failed:
    case Scan::Odd:
        return fail();
    case Scan::NotSettling:
        detail::showStoreAlert(storemsg::kDatabaseErrorDash + storemsg::kRepairUnfinished);
        return false;
    case Scan::Done:
        break;
    }

    // Only the rows whose order changed are written, all in one transaction.
    Transaction t(DB.get());
    for (const SiblingSet& s : found.sets) {
        for (const SetRow& r : s.rows) {
            if (r.value.typeId() == r.stored.typeId() && compareValues(r.value, r.stored) == 0) continue;
            if (!detail::executeWrite(QStringLiteral("UPDATE steps SET myorder = ?1 WHERE step_id = ?2"),
                                      {r.value, r.id}))
                return fail();
        }
    }
    if (!t.commit()) return fail();
    return true;
}

} // namespace DatabaseMethods
