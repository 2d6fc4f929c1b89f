// The order repair of opening: the orders that the call-by-call repair reaches when it is run until it
// settles, in a number of statements that does not grow with the size of the gaps.
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"
#include "store/StoreOpening.h"
#include "support/StoreFixture.h"

#include <QRandomGenerator>
#include <limits>
#include <map>
#include <set>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

const QString kDone = "2026-01-01 00:00:00";

// Every row's order as stored, with its storage class, so that 3 and 3.0 or a kept 2.5 tell apart.
QStringList storedOrders() {
    QStringList out;
    auto rs = DB->select("SELECT step_id, typeof(myorder), myorder FROM steps ORDER BY step_id");
    for (; rs && !rs->eof(); rs->moveNext())
        out << rs->text(1) + ":" + rs->text(2) + ":" + rs->text(3);
    return out;
}

int traceCount(unsigned, void* counter, void*, void*) {
    ++*static_cast<int*>(counter);
    return 0;
}

// The statements the store runs while `work` runs.
int statementsOf(const std::function<void()>& work) {
    int count = 0;
    sqlite3_trace_v2(DB->handle(), SQLITE_TRACE_STMT, traceCount, &count);
    work();
    sqlite3_trace_v2(DB->handle(), 0, nullptr, nullptr);
    return count;
}

class SettleFixture : public StoreFixture {
protected:
    void insert(const QVariant& order, int parent, int cat, const QString& done) {
        ASSERT_TRUE(
            DB->execute("INSERT INTO steps (description, myorder, parent_id, cat_id, uchild, views, bb, "
                        "priority, completiondate) VALUES ('x', ?1, ?2, ?3, 0, 0, 0, 0, ?4)",
                        {order, parent, cat, done.isEmpty() ? QVariant() : QVariant(done)}))
            << DB->lastError().toStdString();
    }
    int insertGoal(const QVariant& order, int cat) {
        insert(order, 0, cat, QString());
        return static_cast<int>(DB->lastInsertId());
    }

    // The same store, repaired by the repeated calls (on the fixture's file) and by the opening's repair (on
    // a copy); both results, as stored.
    std::pair<QStringList, QStringList> bothRepairs() {
        const QString copy = dir.path() + "/copy.rsd";
        QFile::remove(copy);
        EXPECT_TRUE(DB->backupTo(copy)) << DB->lastError().toStdString();
        EXPECT_TRUE(StoreOpening::repairUntilSettled(DBcheckStepOrder));
        EXPECT_TRUE(StoreOpening::repairUntilSettled(DBcheckNameOrder));
        const QStringList repeated = storedOrders();
        EXPECT_TRUE(DBconnect(copy));
        EXPECT_TRUE(DB->execute("PRAGMA synchronous = OFF")) << DB->lastError().toStdString();
        EXPECT_TRUE(DBsettleOrders());
        const QStringList settled = storedOrders();
        EXPECT_FALSE(DBcheckStepOrder()) << "settled: the call-by-call repair finds nothing";
        EXPECT_FALSE(DBcheckNameOrder());
        EXPECT_TRUE(DBconnect(dbPath()));
        EXPECT_TRUE(DB->execute("PRAGMA synchronous = OFF")) << DB->lastError().toStdString();
        return {repeated, settled};
    }
};

} // namespace

// Stores broken at random: gaps, repeats, fractions, NULLs, goals on the wrong side of 0 for their steps,
// categories out of order; every other store has wild orders, mostly repeats. Each is repaired both ways, and
// the stored orders must agree row by row.
TEST_F(SettleFixture, RandomlyBrokenStoresSettleAsTheRepeatedRepairDoes) {
    EXPECT_TRUE(DB->execute("PRAGMA synchronous = OFF")) << DB->lastError().toStdString();
    for (quint32 seed = 1; seed <= 200; ++seed) {
        QRandomGenerator rng(seed);
        const bool wild = seed % 2 == 0;
        EXPECT_TRUE(DB->execute("DELETE FROM steps")) << DB->lastError().toStdString();
        EXPECT_TRUE(DB->execute("DELETE FROM categories WHERE category_id <> ?1", {homeId()}))
            << DB->lastError().toStdString();
        std::vector<int> cats{homeId()};
        const int extra = rng.bounded(3);
        for (int c = 0; c < extra; ++c)
            cats.push_back(category("C" + QString::number(c), 2 + c + rng.bounded(2)));
        const auto order = [&](int i, bool step) -> QVariant {
            if (wild) {
                const int r = rng.bounded(14) - 5;
                return rng.bounded(3) == 0 ? QVariant(r + 0.25 * (rng.bounded(7) - 3))
                                           : QVariant(qlonglong(r));
            }
            switch (rng.bounded(10)) {
            case 0:
                return QVariant(qlonglong(i + rng.bounded(12))); // a gap
            case 1:
                return QVariant(qlonglong(i - 1)); // a repeat
            case 2:
                return QVariant(i + 0.5 * (rng.bounded(2) ? 1 : -1)); // a fraction
            case 3:
                return QVariant(qlonglong(-rng.bounded(8))); // completed
            case 4:
                return step && rng.bounded(4) == 0 ? QVariant() : QVariant(qlonglong(i));
            default:
                return QVariant(qlonglong(i));
            }
        };
        for (int cat : cats) {
            const int goals = rng.bounded(wild ? 12 : 8);
            for (int i = 1; i <= goals; ++i) {
                const int g = insertGoal(order(i, false), cat);
                const int steps = rng.bounded(wild ? 8 : 5);
                for (int k = 1; k <= steps; ++k) {
                    const QVariant o = order(k, true);
                    insert(o, g, cat, o.isValid() && o.toDouble() <= 0 ? kDone : QString());
                }
            }
        }
        const QStringList before = storedOrders();
        const auto [repeated, settled] = bothRepairs();
        ASSERT_EQ(settled, repeated) << "seed " << seed << ", before: " << before.join(" ").toStdString();
        ASSERT_TRUE(doubles.alerts->messages.isEmpty())
            << "seed " << seed << ": " << doubles.alerts->messages.join("|").toStdString();
    }
}

// Every set's rows (id and order, as stored), by set: a goal's steps under "s<goal id>", a category's goals
// under "c<category id>".
std::map<QString, QStringList> rowsBySet() {
    std::map<QString, QStringList> sets;
    auto rs = DB->select("SELECT step_id, parent_id, cat_id, myorder FROM steps ORDER BY step_id");
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString set = rs->integer(2) == 0 ? "c" + rs->text(3) : "s" + rs->text(2);
        sets[set] << rs->text(1) + ":" + rs->text(4);
    }
    return sets;
}

// The sets whose rows differ between two snapshots.
std::set<QString> changedSets(const std::map<QString, QStringList>& before,
                              const std::map<QString, QStringList>& after) {
    std::set<QString> changed;
    for (const auto& [set, rows] : after)
        if (!before.count(set) || before.at(set) != rows) changed.insert(set);
    return changed;
}

// The opening's single pass finds exactly the sets that the call-by-call repair finds out of order: the steps
// of the goals that one DBcheckStepOrder call mends, and, once the steps are settled, the goals of the
// categories that one DBcheckNameOrder call mends. Stores of whole-number orders broken at random: gaps,
// repeats, goals on the wrong side of 0 for their steps, categories out of order (those the repair never
// visits keep their disorder).
TEST_F(SettleFixture, TheSinglePassFindsTheSetsThatTheCallByCallRepairMends) {
    EXPECT_TRUE(DB->execute("PRAGMA synchronous = OFF")) << DB->lastError().toStdString();
    int found = 0;
    for (quint32 seed = 1; seed <= 150; ++seed) {
        QRandomGenerator rng(seed);
        EXPECT_TRUE(DB->execute("DELETE FROM steps")) << DB->lastError().toStdString();
        EXPECT_TRUE(DB->execute("DELETE FROM categories WHERE category_id <> ?1", {homeId()}))
            << DB->lastError().toStdString();
        std::vector<int> cats{homeId()};
        for (int c = 0, extra = rng.bounded(4); c < extra; ++c)
            cats.push_back(category("C" + QString::number(c), 2 + c + rng.bounded(2)));
        const auto order = [&](int i) -> qlonglong {
            switch (rng.bounded(8)) {
            case 0:
                return i + rng.bounded(4); // a gap
            case 1:
                return i - 1; // a repeat
            case 2:
                return -rng.bounded(4); // completed
            default:
                return i;
            }
        };
        for (int cat : cats) {
            for (int i = 1, goals = rng.bounded(7); i <= goals; ++i) {
                const int g = insertGoal(QVariant(order(i)), cat);
                for (int k = 1, steps = rng.bounded(4); k <= steps; ++k) {
                    const qlonglong o = order(k);
                    insert(QVariant(o), g, cat, o <= 0 ? kDone : QString());
                }
            }
        }
        const auto single = detail::setsFoundOutOfOrder();
        ASSERT_TRUE(single) << "seed " << seed << ": whole numbers only, one pass";
        std::set<QString> got;
        for (qint64 p : single->first)
            got.insert("s" + QString::number(p));
        for (qint64 c : single->second)
            got.insert("c" + QString::number(c));

        const auto before = rowsBySet();
        const QString copy = dir.path() + "/copy.rsd";
        QFile::remove(copy);
        ASSERT_TRUE(DB->backupTo(copy)) << DB->lastError().toStdString();
        DBcheckStepOrder();
        std::set<QString> want;
        for (const QString& set : changedSets(before, rowsBySet()))
            if (set.startsWith('s')) want.insert(set);
        ASSERT_TRUE(DBconnect(copy));
        EXPECT_TRUE(StoreOpening::repairUntilSettled(DBcheckStepOrder));
        const auto stepsSettled = rowsBySet();
        DBcheckNameOrder();
        for (const QString& set : changedSets(stepsSettled, rowsBySet()))
            if (set.startsWith('c')) want.insert(set);
        ASSERT_TRUE(DBconnect(dbPath()));
        EXPECT_TRUE(DB->execute("PRAGMA synchronous = OFF")) << DB->lastError().toStdString();

        ASSERT_EQ(got, want) << "seed " << seed;
        found += static_cast<int>(got.size());
    }
    EXPECT_GT(found, 100) << "the stores were broken";
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}

// A store holding an order that is not a whole number is read set by set (the single pass gives up on it),
// and a consistent one is found in order.
TEST_F(SettleFixture, TheSinglePassGivesOverOddOrdersAndFindsNothingInAConsistentStore) {
    const int g = insertGoal(QVariant(qlonglong(1)), homeId());
    insert(QVariant(qlonglong(1)), g, homeId(), QString());
    insert(QVariant(qlonglong(0)), g, homeId(), kDone);
    insertGoal(QVariant(qlonglong(0)), homeId());
    const auto consistent = detail::setsFoundOutOfOrder();
    ASSERT_TRUE(consistent);
    EXPECT_TRUE(consistent->first.empty());
    EXPECT_TRUE(consistent->second.empty());
    insert(QVariant(2.5), g, homeId(), QString());
    EXPECT_FALSE(detail::setsFoundOutOfOrder());
    const auto [repeated, settled] = bothRepairs();
    EXPECT_EQ(settled, repeated);
}

// The cases that hid the window or overflowed: orders at and near both ends of the 64-bit range (2^63 itself
// only as a real), a huge order, a fraction, text, NULL and a gap of 400. Each takes the same handful of
// statements, whatever the size of its gap, and ends where the repeated repair ends, or, where that would
// take too many calls, at the orders given.
TEST_F(SettleFixture, ExtremeOrdersSettleInAHandfulOfStatements) {
    EXPECT_TRUE(DB->execute("PRAGMA synchronous = OFF")) << DB->lastError().toStdString();
    constexpr qlonglong kMax = std::numeric_limits<qlonglong>::max();
    constexpr qlonglong kMin = std::numeric_limits<qlonglong>::min();
    const QVariant max(kMax), min(kMin), nearMax(kMax - 1), nearMin(kMin + 1), past(9223372036854775808.0),
        pastMin(-9223372036854775808.0), text("abc"), null;
    const auto n = [](qlonglong v) { return QVariant(v); };
    const QString maxText = QString::number(kMax), minText = QString::number(kMin);
    struct Case {
        std::vector<QVariant> goals; // orders of the Home category's goals
        std::vector<QVariant> steps; // orders of the steps of its first goal
        QStringList want;            // myorder of every row in insertion order; empty: as the repeated repair
        bool repeated = false;       // also compared with the repeated repair when `want` is given
    };
    const Case cases[] = {
        {{n(1)}, {n(1), n(2), QVariant(1e9)}, {"1", "1", "2", "3"}},
        {{n(1), n(2), QVariant(1e12)}, {}, {"1", "2", "3"}},
        {{QVariant(-1e9), n(0), n(1)}, {}, {"-1", "0", "1"}},
        {{QVariant(-1e12), n(-1), QVariant(5e9)}, {}, {"-1", "0", "1"}},
        {{n(1)}, {n(1), QVariant(2.5), n(4)}, {}},
        {{QVariant(-2.5), n(0), QVariant(2.5), n(7)}, {}, {}},
        {{n(1), n(402), n(403)}, {}, {}},
        {{n(1)}, {n(-400), n(1), n(2)}, {}},
        {{n(3)}, {n(1), n(402)}, {}},
        {{n(1)}, {n(1), text, n(2)}, {}},
        {{n(1)}, {null, null, n(1)}, {}},
        {{n(1)}, {null, text, text}, {}},
        // The ends of the range, as pending and as completed orders.
        {{n(1), n(2), max}, {}, {"1", "2", "3"}},
        {{n(1), n(2), nearMax}, {}, {"1", "2", "3"}},
        {{n(1), n(2), past}, {}, {"1", "2", "3"}},
        {{n(1), max, max}, {}, {"1", "2", "3"}},
        {{min, n(0), n(1)}, {}, {"-1", "0", "1"}},
        {{nearMin, n(0), n(1)}, {}, {"-1", "0", "1"}},
        {{pastMin, n(1)}, {}, {"0", "1"}},
        {{n(1)}, {min, n(1)}, {"1", "0", "1"}},
        {{n(1)}, {n(1), max}, {"1", "1", "2"}},
        // Two equal orders at an end cannot be parted: they stay, and the rest of the set is still mended.
        {{max, max}, {}, {maxText, maxText}, true},
        {{min, min}, {}, {minText, minText}, true},
        {{nearMax, nearMax, max}, {}, {QString::number(kMax - 1), maxText, maxText}, true},
        {{min, min, n(-3), n(0)}, {}, {"-3", "-2", "-1", "0"}},
        // A goal moved into the part its steps say, past an order at the end of the range.
        {{min, max}, {n(1)}, {"1", "2", "1"}},
        {{n(1), min}, {n(0)}, {"0", "-1", "0"}},
    };
    for (const Case& c : cases) {
        const auto fill = [&] {
            EXPECT_TRUE(DB->execute("DELETE FROM steps")) << DB->lastError().toStdString();
            std::vector<int> ids;
            for (const QVariant& o : c.goals)
                ids.push_back(insertGoal(o, homeId()));
            for (const QVariant& o : c.steps)
                insert(o, ids.front(), homeId(), o.isNull() || o.toDouble() <= 0 ? kDone : QString());
        };
        fill();
        const QStringList before = storedOrders();
        if (c.want.isEmpty() || c.repeated) {
            const auto [repeated, settled] = bothRepairs();
            EXPECT_EQ(settled, repeated) << before.join(" ").toStdString();
        }
        fill(); // the broken store again, for the count
        const int rows = static_cast<int>(c.goals.size() + c.steps.size());
        bool odd = false; // an order that is no integer: the sets are read once more, one by one
        for (const auto* orders : {&c.goals, &c.steps})
            for (const QVariant& o : *orders)
                odd = odd || o.typeId() != QMetaType::LongLong;
        const int statements = statementsOf([] { EXPECT_TRUE(DBsettleOrders()); });
        // Begin, the steps, the category count, Home, its goals, one write per row at most, commit.
        EXPECT_LE(statements, 6 + (odd ? 1 : 0) + rows) << before.join(" ").toStdString();
        if (!c.want.isEmpty()) {
            EXPECT_EQ(column("SELECT myorder FROM steps ORDER BY step_id"), c.want)
                << before.join(" ").toStdString();
        }
        EXPECT_FALSE(DBcheckStepOrder()) << before.join(" ").toStdString();
        EXPECT_FALSE(DBcheckNameOrder()) << before.join(" ").toStdString();
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}

// The repeated repair on a huge gap: orders read as 64-bit numbers, so one call moves the rows by one place
// and never turns 5e9 into 2147483647.
TEST_F(SettleFixture, OrdersReadAsSixtyFourBitNumbers) {
    const int g = goal(homeId(), {});
    step(g, {.order = 1});
    const int far = step(g, {.order = 1});
    EXPECT_TRUE(DB->execute("UPDATE steps SET myorder = 5000000000 WHERE step_id = ?1", {far}))
        << DB->lastError().toStdString();
    EXPECT_TRUE(DBcheckStepOrder());
    EXPECT_EQ(column("SELECT myorder FROM steps WHERE step_id = ?1", {far}), QStringList{"4999999999"});
    auto rs = DB->select("SELECT myorder, 1e20, -1e20, '7e9x' FROM steps WHERE step_id = ?1", {far});
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->integer(1), 4999999999LL);
    EXPECT_EQ(rs->integer(2), std::numeric_limits<qint64>::max());
    EXPECT_EQ(rs->integer(3), std::numeric_limits<qint64>::min());
    EXPECT_EQ(rs->integer(4), 7000000000LL);
    EXPECT_EQ(DBreturnInteger(StoreQuery::stepColumn("myorder", far)), INT_MAX)
        << "the 32-bit store answers take the nearest value, never a wrapped one";
}

// A store that refuses the repair's writes: one alert, nothing written, and opening goes on.
TEST_F(SettleFixture, RefusedWritesRollTheWholeRepairBackWithOneAlert) {
    const int g = goal(homeId(), {});
    for (int o : {1, 5, 9})
        step(g, {.order = o});
    goal(homeId(), {.order = 4});
    EXPECT_TRUE(DB->execute(
        "CREATE TRIGGER frozen BEFORE UPDATE OF myorder ON steps WHEN NEW.myorder = 3 BEGIN SELECT "
        "RAISE(ABORT, 'attempt to write a readonly database'); END"))
        << DB->lastError().toStdString();
    const QStringList before = storedOrders();
    EXPECT_FALSE(DBsettleOrders());
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorDash + "attempt to write"));
    EXPECT_EQ(storedOrders(), before);
}
