// What the store's operations say they changed in the goal list: each names the categories whose goals it
// changed, and no category it leaves out reads differently afterwards; whatever cannot say precisely what it
// changed (a repair, a removal, the category manager, a failure, a rollback, another connection) makes the
// goal list read everything again.
#include "store/BoardDrops.h"
#include "store/BoardQueries.h"
#include "store/CategoryManagerStore.h"
#include "store/GoalEditing.h"
#include "store/GoalMoving.h"
#include "store/ListQueries.h"
#include "store/StepEditing.h"
#include "support/StatementTrace.h"
#include "support/StoreFixture.h"

#include <QRegularExpression>
#include <functional>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <tuple>
#include <vector>

using namespace DatabaseMethods;

namespace {

using Ids = std::map<QString, int>;

struct Case {
    const char* what;
    std::function<void(const Ids&)> change;
    // The categories named, by name; nothing: the goal list reads everything again.
    std::optional<std::set<QString>> named;
};

class GoalListChanges : public StoreFixture {
protected:
    // Home: A and C pending, B with two pending steps, D with one, E completed with its completed step.
    // Work: W, X pending, Y completed. Garden: G.
    Ids build() {
        EXPECT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps")));
        EXPECT_TRUE(
            DB->execute(QStringLiteral("DELETE FROM categories WHERE category_id <> ?1"), {homeId()}));
        Ids ids{{"Home", homeId()}};
        ids["Work"] = category(QStringLiteral("Work"), 2);
        ids["Garden"] = category(QStringLiteral("Garden"), 3);
        ids.merge(sketch(homeId(), QStringLiteral("A:1 B:2{b1:1 b2:2} C:3 D:4{d1:1} E:0{e1:0}")));
        ids.merge(sketch(ids["Work"], QStringLiteral("W:1 X:2 Y:0")));
        ids.merge(sketch(ids["Garden"], QStringLiteral("G:1")));
        return ids;
    }
    // Every category's goal rows as the goal list reads them.
    std::map<QString, QStringList> goalLists(const Ids& ids) {
        std::map<QString, QStringList> lists;
        for (const char* name : {"Home", "Work", "Garden"}) {
            const auto goals = ListQuery::goals(ids.at(name), QString());
            for (const ListQuery::GoalRow& g : goals.value())
                lists[name] << QStringList{g.order, g.name, g.id, g.completiondate, g.priority, g.hasSteps}
                                   .join(QLatin1Char('|'));
        }
        return lists;
    }

    // Every kind of change the store's operations make, each with the categories it names.
    std::vector<Case> changes() {
        const auto move = [](const Ids& ids, const char* from, const char* to) {
            CategoryEdits edits;
            edits.moves.push_back({QString::number(ids.at(from)), QString::number(ids.at(to))});
            ASSERT_TRUE(DBcommitCategoryEdits(edits));
        };
        using Names = std::set<QString>;
        return {
            {"a goal ticked done", [](const Ids& i) { DBtickGoal(i.at("A")); }, Names{"Home"}},
            {"a completed goal reopened", [](const Ids& i) { DBtickGoal(i.at("Y")); }, Names{"Work"}},
            {"a goal's priority", [](const Ids& i) { DBswitchGoalPriority(i.at("W")); }, Names{"Work"}},
            {"a goal added", [](const Ids& i) { DBaddGoal(i.at("Garden"), "New", 1); }, Names{"Garden"}},
            {"a goal renamed", [](const Ids& i) { DBrenameGoal(i.at("X"), "Ex"); }, Names{"Work"}},
            {"a goal deleted", [](const Ids& i) { DBdeleteGoal(i.at("C")); }, Names{"Home"}},
            {"a goal dragged", [](const Ids& i) { DBmoveGoal(i.at("X"), 1); }, Names{"Work"}},
            {"a goal assigned", [](const Ids& i) { DBassignCategory(i.at("A"), i.at("Garden")); },
             Names{"Home", "Garden"}},
            {"a step ticked, others pending", [](const Ids& i) { DBtickStep(i.at("B"), i.at("b1")); },
             Names{}},
            {"the last pending step ticked", [](const Ids& i) { DBtickStep(i.at("D"), i.at("d1")); },
             Names{"Home"}},
            {"a completed step reopened", [](const Ids& i) { DBtickStep(i.at("E"), i.at("e1")); },
             Names{"Home"}},
            {"a step added", [](const Ids& i) { DBaddStep(i.at("A"), "a1", 1); }, Names{"Home"}},
            {"a step renamed", [](const Ids& i) { DBrenameStep(i.at("b1"), "bee"); }, Names{}},
            {"a goal renamed as a step", [](const Ids& i) { DBrenameStep(i.at("W"), "Double"); },
             Names{"Work"}},
            {"a step dragged", [](const Ids& i) { DBmoveStep(i.at("B"), i.at("b2"), 1); }, Names{}},
            {"a step deleted, one left", [](const Ids& i) { DBdeleteStep(i.at("B"), i.at("b1")); }, Names{}},
            {"a goal's only step deleted", [](const Ids& i) { DBdeleteStep(i.at("D"), i.at("d1")); },
             Names{"Home"}},
            {"a goal dropped done", [](const Ids& i) { DBdropDone(i.at("G")); }, Names{"Garden"}},
            {"a step dropped done", [](const Ids& i) { DBdropDone(i.at("d1")); }, Names{"Home"}},
            {"a step's goal on the back burner", [](const Ids& i) { DBdropBackBurner(i.at("b1")); },
             Names{"Home"}},
            {"views counted",
             [](const Ids& i) {
                 BoardQuery::countViews({i.at("W"), i.at("b1")});
             },
             Names{}},
            {"a tick refused", [](const Ids& i) { DBtickGoal(i.at("B")); }, Names{}},
            {"two edits",
             [](const Ids& i) {
                 DBrenameGoal(i.at("X"), "Ex");
                 DBaddGoal(i.at("Garden"), "N", 1);
             },
             Names{"Work", "Garden"}},
            {"the category manager's commit", [&](const Ids& i) { move(i, "Work", "Garden"); },
             Names{"Work", "Garden"}},
            // Everything is read again.
            {"an order repair",
             [](const Ids& i) {
                 ASSERT_TRUE(DB->execute("UPDATE steps SET myorder = 9 WHERE step_id = ?1", {i.at("C")}));
                 while (DBcheckNameOrder()) {
                 }
             },
             std::nullopt},
            {"a write no operation names",
             [](const Ids& i) {
                 ASSERT_TRUE(DB->execute("UPDATE steps SET priority = 1 WHERE step_id = ?1", {i.at("W")}));
             },
             std::nullopt},
            {"an edit that failed",
             [this](const Ids& i) {
                 refuseWritesAfter(1);
                 EXPECT_FALSE(DBtickGoal(i.at("A")).done());
                 allowWrites();
             },
             std::nullopt},
            {"an edit that stood in an action that failed",
             [this](const Ids& i) {
                 StoreAction action;
                 EXPECT_TRUE(DBrenameGoal(i.at("X"), "Ex").done());
                 refuseWritesAfter(0);
                 EXPECT_FALSE(DBtickGoal(i.at("A")).done());
                 allowWrites();
             },
             std::nullopt},
            {"another connection's commit",
             [this](const Ids& i) {
                 sqlite3* other = nullptr;
                 ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
                 const QByteArray sql =
                     QStringLiteral("UPDATE steps SET description = 'O' WHERE step_id = %1")
                         .arg(i.at("G"))
                         .toUtf8();
                 EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                 sqlite3_close(other);
             },
             std::nullopt},
        };
    }
};

} // namespace

TEST_F(GoalListChanges, EachOperationNamesTheCategoriesItChangedAndNoOtherReadsDifferently) {
    for (const Case& c : changes()) {
        SCOPED_TRACE(c.what);
        const Ids ids = build();
        const auto before = goalLists(ids);
        const QString version = DBcontentVersion();
        c.change(ids);
        // Changed whole or a goal's row in place: both are named.
        std::optional<std::set<qint64>> named;
        if (const auto changed = DBgoalListChangesSince(version)) {
            named = changed->categories;
            for (const auto& [category, goals] : changed->goals)
                named->insert(category);
        }
        ASSERT_EQ(named.has_value(), c.named.has_value());
        if (!named) continue;
        std::set<QString> names;
        for (const auto& [name, id] : ids)
            if (named->count(id) && (name == "Home" || name == "Work" || name == "Garden"))
                names.insert(name);
        EXPECT_EQ(names, *c.named);
        EXPECT_EQ(named->size(), names.size());
        const auto after = goalLists(ids);
        for (const char* name : {"Home", "Work", "Garden"})
            if (!names.count(name)) {
                EXPECT_EQ(after.at(name), before.at(name)) << name << " is not named";
            }
    }
}

// The board's kept candidates after each change are what a fresh read gives: an operation's named categories
// and the views it changed are read again.
TEST_F(GoalListChanges, KeptBoardCandidatesAreWhatAFreshReadGivesAfterEveryChange) {
    for (const Case& c : changes()) {
        SCOPED_TRACE(c.what);
        const Ids ids = build();
        BoardQuery::forgetCandidates();
        const auto candidates = [&] {
            std::map<QString, std::vector<std::tuple<int, bool>>> all;
            for (const char* name : {"Home", "Work", "Garden"}) {
                const auto rows = BoardQuery::candidates(ids.at(name), {}, 0, false);
                EXPECT_TRUE(rows) << name;
                for (const BoardQuery::Candidate& k : rows ? *rows : std::vector<BoardQuery::Candidate>())
                    all[name].emplace_back(k.id, k.priority);
            }
            return all;
        };
        candidates();
        c.change(ids);
        const auto kept = candidates();
        BoardQuery::forgetCandidates();
        EXPECT_EQ(kept, candidates());
    }
}

namespace {

// The categories whose board candidates are read from the store while it lives.
struct CandidateReads {
    std::set<int> categories;
    StatementTrace trace{[this](const QString& sql) {
        static const QRegularExpression read(
            QStringLiteral("^SELECT step_id, views, priority FROM steps WHERE cat_id = (\\d+) "));
        if (const auto m = read.match(sql); m.hasMatch()) categories.insert(m.captured(1).toInt());
    }};
};

} // namespace

// A new draw, which needs only each category's least shown few, keeps what it reads all the same (their order
// by views has SQLite read every candidate); and the board's counts without a word come from the kept rows,
// the same as a count in the store, with a goal set aside or not: a count in the store walks a category's
// completed goals through its index up to the pending ones.
TEST_F(GoalListChanges, ANewDrawKeepsWhatItReadsAndTheCountsComeFromTheKeptRows) {
    const Ids ids = build();
    // With a priority goal and another one read, a new draw of one item has what it needs of Home.
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET priority = 1 WHERE step_id = ?1"), {ids.at("C")}));
    BoardQuery::forgetCandidates();
    std::set<int> reads;
    int counts = 0;
    StatementTrace trace([&](const QString& sql) {
        static const QRegularExpression read(
            QStringLiteral("^SELECT step_id, views, priority FROM steps WHERE cat_id = (\\d+) "));
        if (const auto m = read.match(sql); m.hasMatch()) reads.insert(m.captured(1).toInt());
        if (sql.startsWith(QLatin1String("SELECT COUNT(*)"))) ++counts;
    });
    const std::set<int> every{ids.at("Home"), ids.at("Work"), ids.at("Garden")};
    for (int draw = 0; draw < 2; ++draw) {
        reads.clear();
        for (const char* name : {"Home", "Work", "Garden"})
            ASSERT_TRUE(BoardQuery::candidates(ids.at(name), {}, 0, false, 1));
        EXPECT_EQ(reads, draw == 0 ? every : std::set<int>()) << "draw " << draw;
    }
    for (const char* name : {"Home", "Work", "Garden"}) {
        for (const char* aside : {"", "A", "W", "Y", "G", "b1"}) {
            const int setAside = *aside ? ids.at(aside) : 0;
            trace.detach();
            const int want =
                DBreturnInteger({QStringLiteral("SELECT COUNT(*) FROM steps WHERE cat_id = ?1 AND "
                                                "parent_id = 0 AND myorder > 0 AND step_id <> ?2"),
                                 {ids.at(name), setAside}});
            trace.attach();
            EXPECT_EQ(BoardQuery::eligibleCount(ids.at(name), {}, setAside), want) << name << " " << aside;
            EXPECT_EQ(BoardQuery::eligibleCountUpTo(ids.at(name), {}, setAside, 2), std::min(want, 2))
                << name << " " << aside;
        }
    }
    EXPECT_EQ(counts, 0) << "counted in the store";
}

// Only a category whose goals changed is read again; set aside or not, the kept rows serve, and counted views
// move a goal among them.
TEST_F(GoalListChanges, OnlyTheCategoriesAChangeTouchedAreReadAgainForTheBoard) {
    const Ids ids = build();
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET views = '7 views' WHERE step_id = ?1"), {ids.at("G")}));
    BoardQuery::forgetCandidates();
    const auto readAll = [&](int setAside) {
        for (const char* name : {"Home", "Work", "Garden"})
            ASSERT_TRUE(BoardQuery::candidates(ids.at(name), {}, setAside, false));
    };
    readAll(0);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::set<QString> read;
    };
    const Step steps[] = {
        {"nothing", [] {}, {}},
        {"a step renamed", [&] { DBrenameStep(ids.at("b1"), "bee"); }, {}},
        {"a goal set aside", [] {}, {}},
        // A counted goal moves among the kept rows; where a goal's views are not a whole number, only the
        // store knows the order, and the category is read again.
        {"views counted in Work", [&] { BoardQuery::countViews({ids.at("W")}); }, {}},
        {"views counted in Garden", [&] { BoardQuery::countViews({ids.at("G")}); }, {"Garden"}},
        {"a goal ticked in Garden", [&] { DBtickGoal(ids.at("G")); }, {"Garden"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        CandidateReads reads;
        readAll(step.what == std::string("a goal set aside") ? ids.at("A") : 0);
        std::set<QString> read;
        for (const char* name : {"Home", "Work", "Garden"})
            if (reads.categories.count(ids.at(name))) read.insert(name);
        EXPECT_EQ(read, step.read);
    }
}
