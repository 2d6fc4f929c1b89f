// The manager's one store operation on a real store: the moves with their order offsets, the rows written,
// deleted and added, names kept as data, and a failure at any statement undoing everything with one alert.
#include "store/CategoryManagerStore.h"
#include "store/StoreMessages.h"
#include "support/StoreFixture.h"

#include <QFile>

using namespace DatabaseMethods;

namespace {

class CommitStore : public StoreFixture {
protected:
    // Goals of a category "name:order" by order, then their steps "name:order" by goal and order.
    QStringList goalsOf(int cat) {
        return column(QStringLiteral("SELECT description || ':' || myorder FROM steps WHERE cat_id = ?1 AND "
                                     "parent_id = 0 ORDER BY myorder DESC"),
                      {cat});
    }
    QStringList stepsOf(int cat) {
        return column(QStringLiteral("SELECT description || ':' || myorder FROM steps WHERE cat_id = ?1 AND "
                                     "parent_id <> 0 ORDER BY parent_id, myorder"),
                      {cat});
    }
    QStringList categories() {
        return column(
            QStringLiteral("SELECT category_id || '|' || description || '|' || myorder || '|' || "
                           "IFNULL(mycolor, '') || '|' || onview FROM categories ORDER BY myorder"));
    }
    // Every row of the store, for comparisons of before and after.
    QStringList everything() {
        QStringList all = categories();
        all << column(QStringLiteral("SELECT step_id || '|' || description || '|' || myorder || '|' || "
                                     "IFNULL(parent_id, '') || '|' || cat_id FROM steps ORDER BY step_id"));
        return all;
    }
    QByteArray fileBytes() const {
        QFile f(dbPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Pending goals p1.. (orders 1..), completed goals c0, c-1, ... (orders 0, -1, ...), each with one step.
    void fill(int cat, const QString& prefix, int pending, int completed) {
        for (int k = 1; k <= pending; ++k) {
            const int g = goal(cat, {.name = prefix + QString::number(k), .order = k});
            step(g, {.name = prefix + QString::number(k) + "s", .order = 1});
        }
        for (int k = 0; k < completed; ++k) {
            const int g = goal(cat, {.name = prefix + "c" + QString::number(-k),
                                     .order = -k,
                                     .completed = "2026-01-02 10:00:00"});
            step(g, {.name = prefix + "c" + QString::number(-k) + "s", .order = 0});
        }
    }
    QString id(int cat) const { return QString::number(cat); }
};

} // namespace

TEST_F(CommitStore, MovedGoalsFollowTheTargetsPendingAndOldestCompletedGoals) {
    struct Case {
        const char* name;
        int targetPending, targetCompleted;
        QStringList wantTarget; // every goal of the target afterwards, "name:order"
    };
    const Case cases[] = {
        {"target with pending and completed goals",
         3,
         2,
         {"t3:3", "t2:2", "t1:1", "s2:5", "s1:4", "tc0:0", "tc-1:-1", "sc0:-2", "sc-1:-3"}},
        {"target without goals", 0, 0, {"s2:2", "s1:1", "sc0:0", "sc-1:-1"}},
        {"target with pending goals only", 2, 0, {"t2:2", "t1:1", "s2:4", "s1:3", "sc0:0", "sc-1:-1"}},
        {"target with completed goals only", 0, 1, {"s2:2", "s1:1", "tc0:0", "sc0:-1", "sc-1:-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DB->execute("DELETE FROM steps")) << DatabaseMethods::DB->lastError().toStdString();
        const int source = category("Source", 2);
        const int target = category("Target", 3);
        fill(source, "s", 2, 2);
        fill(target, "t", c.targetPending, c.targetCompleted);
        CategoryEdits e;
        e.rows = {{id(homeId()), "Home", "&h48BE78"}, {id(target), "Target", "&h112233"}};
        e.moves = {{id(source), id(target)}};
        e.deletions = {source};
        ASSERT_TRUE(DBcommitCategoryEdits(e));
        QStringList got = goalsOf(target);
        QStringList want = c.wantTarget;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        // The steps came along with their goals and kept their orders.
        EXPECT_EQ(stepsOf(target).size(), 4 + c.targetPending + c.targetCompleted);
        EXPECT_TRUE(stepsOf(target).contains("s1s:1"));
        EXPECT_TRUE(stepsOf(target).contains("sc-1s:0"));
        EXPECT_TRUE(goalsOf(source).isEmpty());
        EXPECT_EQ(column("SELECT COUNT(*) FROM categories WHERE category_id = ?1", {source}),
                  QStringList{"0"});
        EXPECT_TRUE(doubles.alerts->messages.isEmpty());
        EXPECT_TRUE(DB->execute("DELETE FROM categories WHERE category_id <> ?1", {homeId()}))
            << DatabaseMethods::DB->lastError().toStdString();
    }
}

TEST_F(CommitStore, MovesApplyInQueueOrderBeforeAnyDeletion) {
    const int a = category("A", 2);
    const int b = category("B", 3);
    const int c = category("C", 4);
    fill(a, "a", 1, 0);
    fill(b, "b", 1, 0);
    fill(c, "c", 1, 0);
    CategoryEdits e;
    e.rows = {{id(homeId()), "Home", "&h48BE78"}, {id(c), "C", "&h000001"}};
    e.moves = {{id(a), id(b)}, {id(b), id(c)}};
    e.deletions = {a, b};
    ASSERT_TRUE(DBcommitCategoryEdits(e));
    EXPECT_EQ(goalsOf(c), (QStringList{"a1:3", "b1:2", "c1:1"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps WHERE cat_id <> ?1", {c}), QStringList{"0"});

    // A category that received a move and is deleted without one takes the moved goals with it.
    const int d = category("D", 3);
    fill(d, "d", 1, 0);
    e = {};
    e.rows = {{id(homeId()), "Home", "&h48BE78"}};
    e.moves = {{id(c), id(d)}};
    e.deletions = {c, d};
    ASSERT_TRUE(DBcommitCategoryEdits(e));
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"0"});
    EXPECT_EQ(categories(), QStringList{id(homeId()) + "|Home|1|&h48BE78|1"});
}

TEST_F(CommitStore, AMoveNeverLeavesGoalsWithoutAStoredCategory) {
    const int source = category("Source", 2);
    fill(source, "s", 2, 1);
    const QStringList before = everything();
    for (const QString& target : {QString(), QStringLiteral("999"), QStringLiteral("abc"), id(source)}) {
        SCOPED_TRACE(target.toStdString());
        CategoryEdits e;
        e.rows = {{id(homeId()), "Home", "&h48BE78"}, {id(source), "Source", "&h112233"}};
        e.moves = {{id(source), target}};
        ASSERT_TRUE(DBcommitCategoryEdits(e));
        EXPECT_EQ(everything(), before) << "nothing moved";
    }
    // Deleted after such a move, the category goes with its goals: none is left in no category.
    CategoryEdits e;
    e.rows = {{id(homeId()), "Home", "&h48BE78"}};
    e.moves = {{id(source), QString()}};
    e.deletions = {source};
    ASSERT_TRUE(DBcommitCategoryEdits(e));
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"0"});
}

TEST_F(CommitStore, RowsAreWrittenByPositionAddedWhenNotStoredAndNamesAreData) {
    const int work = category("Work", 2, "&h7286EC");
    const int gone = category("Gone", 3, "&hFF6A67");
    goal(gone, {.name = "lost"});
    const QString hostile = QStringLiteral("'); DELETE FROM steps;--");
    const QString joined = QStringLiteral("a<*>b \"quoted\" 'single'");
    CategoryEdits e;
    e.rows = {
        {"", hostile, "&hB277EC"},                  // new, first
        {id(work), joined, "&h010203"},             // stored, renamed and recoloured
        {id(homeId()), "Home", ""},                 // stored, colour emptied: kept as it is
        {"", "New two", "&hFAD449"},                // new, last
        {id(work), "copy of Work", "&h999999"},     // a second row of one id is a copy: dropped
        {QStringLiteral("12345"), "Unknown id", ""} // an id naming no category: added as new
    };
    e.deletions = {gone, 0, 777};
    ASSERT_TRUE(DBcommitCategoryEdits(e));
    const QStringList got =
        column("SELECT description || '|' || myorder || '|' || IFNULL(mycolor, '') || '|' || "
               "onview FROM categories ORDER BY myorder");
    EXPECT_EQ(got, (QStringList{hostile + "|1|&hB277EC|1", joined + "|2|&h010203|1", "Home|3||1",
                                "New two|4|&hFAD449|1", "Unknown id|6||1"}));
    EXPECT_EQ(column("SELECT category_id FROM categories WHERE description = ?1", {joined}),
              QStringList{id(work)});
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"0"});
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());

    // Read back as the manager's list reads it.
    const auto rows = DBmanagedCategories();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 5u);
    EXPECT_EQ((*rows)[0].name, hostile);
    EXPECT_EQ((*rows)[1].name, joined);
    EXPECT_EQ((*rows)[1].id, id(work));
    EXPECT_EQ((*rows)[1].order, "2");
    EXPECT_EQ((*rows)[1].onview, "true");
}

TEST_F(CommitStore, AFailureAtAnyStatementUndoesEverythingWithOneAlert) {
    const int a = category("A", 2);
    const int b = category("B", 3);
    const int c = category("C", 4);
    fill(a, "a", 2, 1);
    fill(b, "b", 1, 1);
    fill(c, "c", 1, 0);
    // Every kind of statement has rows to act on: A's goals move to B, C goes with its goals, a row is new.
    CategoryEdits e;
    e.rows = {{"", "New", "&h123456"}, {id(b), "B renamed", "&h654321"}, {id(homeId()), "Home", "&h48BE78"}};
    e.moves = {{id(a), id(b)}};
    e.deletions = {a, c};
    const char* refusals[] = {
        "CREATE TRIGGER refuse BEFORE UPDATE ON steps BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
        "CREATE TRIGGER refuse BEFORE UPDATE ON categories BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
        "CREATE TRIGGER refuse BEFORE DELETE ON steps BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
        "CREATE TRIGGER refuse BEFORE DELETE ON categories BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
        "CREATE TRIGGER refuse BEFORE INSERT ON categories BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
    };
    for (const char* refusal : refusals) {
        SCOPED_TRACE(refusal);
        ASSERT_TRUE(DB->execute(refusal));
        const QByteArray bytes = fileBytes();
        const QStringList before = everything();
        doubles.alerts->messages.clear();
        EXPECT_FALSE(DBcommitCategoryEdits(e));
        EXPECT_EQ(doubles.alerts->messages, QStringList{storemsg::kDatabaseErrorDash + "disk is full"});
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(fileBytes(), bytes);
        EXPECT_FALSE(DB->inTransaction());
        ASSERT_TRUE(DB->execute("DROP TRIGGER refuse"));
    }
    // The store takes the same edits once it accepts writes again.
    doubles.alerts->messages.clear();
    EXPECT_TRUE(DBcommitCategoryEdits(e));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"),
              (QStringList{"New", "B renamed", "Home"}));
}

TEST_F(CommitStore, InsideAFailedUserActionNothingIsWrittenAndNoSecondAlertShows) {
    const QStringList before = everything();
    {
        StoreAction action;
        EXPECT_TRUE(DB->execute(
            "CREATE TRIGGER refuse BEFORE UPDATE ON categories BEGIN SELECT RAISE(ABORT, 'no'); END"))
            << DatabaseMethods::DB->lastError().toStdString();
        CategoryEdits e;
        e.rows = {{id(homeId()), "Renamed", "&h48BE78"}, {"", "New", ""}};
        EXPECT_FALSE(DBcommitCategoryEdits(e));
        EXPECT_EQ(doubles.alerts->messages.size(), 1);
        EXPECT_FALSE(DBcommitCategoryEdits(e)); // the action has failed: refused, silently
        EXPECT_EQ(doubles.alerts->messages.size(), 1);
    }
    EXPECT_TRUE(DB->execute("DROP TRIGGER IF EXISTS refuse"))
        << DatabaseMethods::DB->lastError().toStdString();
    EXPECT_EQ(everything(), before);
}
