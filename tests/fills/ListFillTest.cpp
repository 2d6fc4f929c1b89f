// The list fills on a fixture store with no window at all (this program has no widget application): rows in
// the lists' column layouts from the value of view inputs alone.
#include "store/BoardQueries.h"
#include "store/CategoryManagerStore.h"
#include "store/GoalEditing.h"
#include "store/GoalMoving.h"
#include "store/ListQueries.h"
#include "store/StepEditing.h"
#include "store/StoreMessages.h"
#include "support/StatementTrace.h"
#include "support/StoreFixture.h"
#include "ui/lists/ListFills.h"
#include "ui/shared/ListRows.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <set>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

class ListFill : public StoreFixture {
protected:
    // Home (order 1): a completed goal, then "Write report" with a pending and a completed step.
    // Work (order 3: a gap at 2, hidden in the store): "Call Bob" with priority, "ABC plan".
    void SetUp() override {
        StoreFixture::SetUp();
        work = category(QStringLiteral("Work"), 3, QStringLiteral("&h7286EC"), false);
        done = goal(homeId(), {.name = "Old done", .order = 0, .completed = "2026-02-01 10:00:00"});
        report = goal(homeId(), {.name = "Write report", .order = 1});
        outline = step(report, {.name = "draft outline", .order = 1});
        step(report, {.name = "check it's right", .order = 0, .completed = "2026-02-02 10:00:00"});
        bob = goal(work, {.name = "Call Bob", .order = 1, .priority = true});
        goal(work, {.name = "ABC plan", .order = 2});
    }
    static QStringList column(const QVector<QStringList>& rows, int c) {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.value(c);
        return out;
    }
    int work = 0, done = 0, report = 0, outline = 0, bob = 0;
};

TEST_F(ListFill, GoalRowsFollowTheShownCategoriesWordAndShowCompletedOfTheValue) {
    struct Case {
        std::vector<int> shown;
        const char* word;
        bool showCompleted;
        QStringList names;
    };
    const Case cases[] = {
        {{homeId(), work}, "", true, {"Old done", "Write report", "Call Bob", "ABC plan"}},
        {{work, homeId()}, "", false, {"Call Bob", "ABC plan", "Write report"}}, // the value's order
        {{homeId(), work}, "OUTLINE", true, {"Write report"}},                   // a step's name
        {{homeId(), work}, "it's", false, {"Write report"}},                     // a completed step's
        {{homeId(), work}, "a_c", true, {"ABC plan"}},                           // wildcards kept
        {{}, "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ViewInputs view;
        view.shownCategoryIds = c.shown;
        view.searchWord = QString::fromUtf8(c.word);
        view.showCompleted = c.showCompleted;
        EXPECT_EQ(column(listfill::goalRows(view), GoalsBoxRow::Name), c.names);
    }
    ViewInputs view;
    view.shownCategoryIds = {work};
    const QVector<QStringList> rows = listfill::goalRows(view);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"1", "", "", "Call Bob", "Work", QString::number(bob),
                                    QString::number(work), "&h7286EC", "false", "true", "false"}));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// The goal rows keep what the store read until it changes (views aside), and a search word tests every name
// once: whatever was read before, every fill gives the rows a fresh read of each category gives (the goals
// whose name, or one of whose steps' names, holds the word), with one category or ten shown, after each kind
// of change of the store, by the store's connection or another one.
TEST_F(ListFill, GoalRowsAreWhatAFreshReadGivesAfterEveryChangeOfTheStore) {
    std::vector<int> cats{homeId(), work};
    for (int c = 0; c < 8; ++c)
        cats.push_back(category("C" + QString::number(c), 4 + c));
    QRandomGenerator rng(7);
    std::vector<int> goals;
    for (int cat : cats) {
        for (int k = 1; k <= 4; ++k) {
            const bool completed = rng.bounded(4) == 0;
            goals.push_back(goal(cat, {.name = QStringLiteral("Goal %1 road").arg(rng.bounded(30)),
                                       .order = completed ? 1 - k : k,
                                       .completed = completed ? "2026-02-01 10:00:00" : ""}));
            for (int s = 1, n = rng.bounded(3); s <= n; ++s)
                step(goals.back(), {.name = QStringLiteral("Step %1 Oak").arg(rng.bounded(30)), .order = s});
        }
    }
    const auto fresh = [&](const ViewInputs& view) {
        QStringList ids;
        for (int cat : view.shownCategoryIds) {
            const auto goals = ListQuery::goals(cat, view.searchWord);
            for (const ListQuery::GoalRow& g : goals.value())
                if (view.showCompleted || g.completiondate.isEmpty()) ids << g.id + ":" + g.name;
        }
        return ids;
    };
    const auto filled = [&](const ViewInputs& view) {
        QStringList ids;
        for (const QStringList& row : listfill::goalRows(view))
            ids << row[GoalsBoxRow::Id] + ":" + row[GoalsBoxRow::Name];
        return ids;
    };
    const std::vector<std::function<void()>> changes{
        [] {},
        [&] { DBincreaseViews(QString::number(goals[3]), true, 2); },
        [&] {
            ASSERT_TRUE(
                DB->execute("UPDATE steps SET description = 'oak tree' WHERE step_id = ?1", {goals[5]}));
        },
        [&] { goal(cats[4], {.name = "new oak", .order = 5}); },
        [&] { ASSERT_TRUE(DB->execute("DELETE FROM steps WHERE step_id = ?1", {goals[9]})); },
        [&] { step(goals[12], {.name = "an oak step", .order = 3}); },
        [&] {
            ASSERT_TRUE(DB->execute(
                "UPDATE steps SET completiondate = '2026-03-01 10:00:00' WHERE step_id = ?1", {goals[14]}));
        },
        [&] { // another program's connection
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
            const QByteArray sql =
                QStringLiteral("UPDATE steps SET description = 'Other OAK' WHERE step_id = %1")
                    .arg(goals[20])
                    .toUtf8();
            EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        },
    };
    int compared = 0;
    for (size_t k = 0; k < changes.size(); ++k) {
        changes[k]();
        for (const std::vector<int>& shown :
             {cats, std::vector<int>{work}, std::vector<int>(cats.begin(), cats.begin() + 9)}) {
            for (const char* word : {"", "oak", "OAK", "%", "_oad", "Goal 1", "zz"}) {
                for (bool showCompleted : {true, false}) {
                    ViewInputs view;
                    view.shownCategoryIds = shown;
                    view.searchWord = QString::fromUtf8(word);
                    view.showCompleted = showCompleted;
                    ASSERT_EQ(filled(view), fresh(view))
                        << "change " << k << ", word " << word << ", " << shown.size() << " categories";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 300);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}

// Start-up reads the goals during its pause: the first fill of the goal list then reads none of them again,
// whatever word or show completed the view had when they were read ahead.
TEST_F(ListFill, GoalsReadAheadAreNotReadAgainByTheFirstFill) {
    ViewInputs view;
    view.shownCategoryIds = {homeId(), work};
    view.searchWord = QStringLiteral("oak");
    listfill::readGoalsAhead(view);
    view.searchWord.clear();
    for (bool showCompleted : {false, true}) {
        view.showCompleted = showCompleted;
        int goalReads = 0;
        sqlite3_trace_v2(
            DB->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* counter, void*, void* sql) {
                if (std::strstr(static_cast<const char*>(sql), "FROM steps")) ++*static_cast<int*>(counter);
                return 0;
            },
            &goalReads);
        const QVector<QStringList> rows = listfill::goalRows(view);
        sqlite3_trace_v2(DB->handle(), 0, nullptr, nullptr);
        EXPECT_EQ(goalReads, 0);
        QStringList names{"Write report", "Call Bob", "ABC plan"};
        if (showCompleted) names.prepend("Old done");
        EXPECT_EQ(column(rows, GoalsBoxRow::Name), names);
    }
}

TEST_F(ListFill, StepRowsMarkSearchMissesAndAnIdThatIsNoNumberListsNothing) {
    ViewInputs view;
    view.searchWord = QStringLiteral("outline");
    auto rows = listfill::stepRows(QString::number(report), view);
    ASSERT_TRUE(rows);
    EXPECT_EQ(column(*rows, StepsBoxRow::Name), (QStringList{"check it's right", "draft outline"}));
    EXPECT_EQ(column(*rows, StepsBoxRow::Match), (QStringList{"false", "true"}));
    EXPECT_EQ(rows->at(1), (QStringList{"1", "", "draft outline", QString::number(outline), "true"}));

    view.showCompleted = false;
    view.searchWord.clear();
    rows = listfill::stepRows(QString::number(report), view);
    ASSERT_TRUE(rows);
    EXPECT_EQ(column(*rows, StepsBoxRow::Match), (QStringList{"true"}));

    for (const QString& id : {QString(), QStringLiteral("abc")}) {
        rows = listfill::stepRows(id, view);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->isEmpty()) << id.toStdString();
    }
}

TEST_F(ListFill, CategoryRowsAndAFailedReadThatLeavesTheListsAsTheyWere) {
    const auto fill = listfill::categoryRows();
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->rows.size(), 3);
    EXPECT_EQ(fill->rows[0], (QStringList{"", "All", "", "", "&hB7B7B7", "false"}));
    EXPECT_EQ(fill->rows[2], (QStringList{"3", "Work", "", QString::number(work), "&h7286EC", "false"}));
    EXPECT_EQ(fill->names, (QStringList{"Home", "Work"}));

    ASSERT_TRUE(DB->execute(QStringLiteral("ALTER TABLE categories RENAME TO gone")));
    EXPECT_FALSE(listfill::categoryRows());
    ViewInputs view;
    view.shownCategoryIds = {homeId()};
    EXPECT_TRUE(listfill::goalRows(view).isEmpty());
    ASSERT_TRUE(DB->execute(QStringLiteral("ALTER TABLE gone RENAME TO categories")));
    ASSERT_TRUE(DB->execute(QStringLiteral("ALTER TABLE steps RENAME TO gone")));
    EXPECT_FALSE(listfill::stepRows(QString::number(report), view));
    ASSERT_TRUE(DB->execute(QStringLiteral("ALTER TABLE gone RENAME TO steps")));
    ASSERT_EQ(doubles.alerts->messages.size(), 3);
    for (const QString& m : doubles.alerts->messages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("Database Error ")) &&
                    !m.startsWith(QStringLiteral("Database Error -")))
            << m.toStdString();
}

// After an edit the goal rows are what a fresh read gives, and only the categories the edit changed are read
// again; whatever cannot say what it changed has every category read again.
TEST_F(ListFill, AnEditReadsAgainOnlyTheCategoriesItChanged) {
    const int garden = category(QStringLiteral("Garden"), 4);
    const int plant = goal(garden, {.name = "Plant", .order = 1});
    ViewInputs view;
    view.shownCategoryIds = {homeId(), work, garden};
    view.showCompleted = true;
    const auto fresh = [&] {
        QStringList rows;
        for (int cat : view.shownCategoryIds) {
            const auto goals = ListQuery::goals(cat, QString());
            const auto c = ListQuery::category(cat);
            for (const ListQuery::GoalRow& g : goals.value())
                rows << g.id + ":" + g.name + ":" + g.order + ":" + c->name + ":" + c->color + ":" +
                            g.hasSteps;
        }
        return rows;
    };
    const auto filled = [&] {
        QStringList rows;
        for (const QStringList& row : listfill::goalRows(view))
            rows << row[GoalsBoxRow::Id] + ":" + row[GoalsBoxRow::Name] + ":" + row[GoalsBoxRow::Order] +
                        ":" + row[GoalsBoxRow::CategoryName] + ":" + row[GoalsBoxRow::Color] + ":" +
                        row[GoalsBoxRow::HasSteps];
        return rows;
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::set<int> read;
    };
    const std::set<int> every{homeId(), work, garden};
    const Case cases[] = {
        // A rename, or a pending goal's first step, changes one row in place: that row alone is read again.
        {"a goal renamed in Work", [&] { DBrenameGoal(bob, "Call Alice"); }, {}},
        {"a goal added in Garden", [&] { DBaddGoal(garden, "Water", 1); }, {garden}},
        {"a step renamed", [&] { DBrenameStep(outline, "final outline"); }, {}},
        {"a goal assigned from Work to Home", [&] { DBassignCategory(bob, homeId()); }, {work, homeId()}},
        {"a step added in Home", [&] { DBaddStep(report, "print it", 2); }, {}},
        {"a first step added to a goal", [&] { DBaddStep(bob, "dial", 1); }, {}},
        {"views counted", [&] { BoardQuery::countViews({plant}); }, {}},
        {"a goal ticked in Garden", [&] { DBtickGoal(plant); }, {garden}},
        // A rename or a new colour changes the rows' category columns, read from the category alone.
        {"a category renamed and recoloured",
         [&] {
             CategoryEdits edits;
             edits.rows.push_back({QString::number(garden), "Yard", "&h112233"});
             DBcommitCategoryEdits(edits);
         },
         {}},
        {"a category's goals moved into another",
         [&] {
             CategoryEdits edits;
             edits.moves.push_back({QString::number(work), QString::number(garden)});
             DBcommitCategoryEdits(edits);
         },
         {work, garden}},
        {"an edit that failed",
         [&] {
             refuseWritesAfter(0);
             DBtickGoal(plant);
             allowWrites();
         },
         every},
        // The new category takes the deleted one's id, last of all: none of Garden's goals may show under it.
        {"a category deleted and one added",
         [&] {
             CategoryEdits edits;
             edits.rows.push_back({QString(), "Shed", "&h445566"});
             edits.deletions.push_back(garden);
             DBcommitCategoryEdits(edits);
             ASSERT_TRUE(ListQuery::category(garden)) << "the new category has an id of its own";
         },
         {garden}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(filled(), fresh()); // every category read and kept
        c.edit();
        QStringList rows;
        std::set<int> read;
        {
            GoalReads reads;
            rows = filled();
            read = reads.distinct();
        }
        EXPECT_EQ(rows, fresh());
        EXPECT_EQ(read, c.read);
    }
}

// An action that fails is rolled back whole: rows read in the middle of it, after an edit that the rollback
// undid, are not kept.
TEST_F(ListFill, AnActionRolledBackLeavesNoRowOfTheEditsItUndid) {
    ViewInputs view;
    view.shownCategoryIds = {homeId(), work};
    {
        StoreAction action;
        ASSERT_TRUE(DBrenameGoal(bob, "Call Alice").done());
        EXPECT_EQ(column(listfill::goalRows(view), GoalsBoxRow::Name),
                  (QStringList{"Old done", "Write report", "Call Alice", "ABC plan"}));
        DBerrorAlert(storemsg::kDatabaseErrorDash); // the action fails here
    }
    EXPECT_EQ(column(listfill::goalRows(view), GoalsBoxRow::Name),
              (QStringList{"Old done", "Write report", "Call Bob", "ABC plan"}));
    EXPECT_EQ(doubles.alerts->messages.size(), 1);
}

} // namespace
