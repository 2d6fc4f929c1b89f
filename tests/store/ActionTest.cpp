// A user action on the store: one transaction, its first failure rolls it back with one alert, the rest of
// its writes are refused silently while its reads still run, and the next action starts afresh.
#include "store/StoreMessages.h"
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

namespace {
int views(int id) {
    return DBreturnInteger(StoreQuery::stepColumn("views", id));
}
} // namespace

TEST_F(StoreFixture, AFailedActionShowsOneAlertAndLeavesNothingHalfWritten) {
    const int a = goal(homeId(), {.name = "A", .order = 1});
    const int b = goal(homeId(), {.name = "B", .order = 2});
    EXPECT_TRUE(DB->execute(
        QString("CREATE TRIGGER frozen BEFORE UPDATE OF views ON steps WHEN OLD.step_id = %1 BEGIN "
                "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
            .arg(b)))
        << DB->lastError().toStdString();
    {
        StoreAction action;
        EXPECT_TRUE(DB->inTransaction());
        DBincreaseViews(QString::number(a), true, 5);
        EXPECT_EQ(views(a), 5);
        EXPECT_FALSE(StoreAction::failed());
        DBincreaseViews(QString::number(b), true, 5); // refused by the store: the action ends here
        EXPECT_TRUE(StoreAction::failed());
        EXPECT_EQ(views(a), 0) << "rolled back at the failure, so the reads see the store as it was";
        DBincreaseViews(QString::number(a), true, 5);
        DBaddNameRecord("C", 3, false, 0, homeId());
        DBeditNameRecord(StoreQuery::stepColumn("description", a), "renamed", 0, false, EditKind::String);
        DBremoveNameRecord(a);
        DBsqlExecute("CREATE TABLE extra (x)");
        EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 2) << "reads still run";
        EXPECT_EQ(DBreturnCount({"SELECT * FROM nowhere"}), 0);
    }
    ASSERT_EQ(doubles.alerts->messages.size(), 1) << doubles.alerts->messages.join("\n").toStdString();
    EXPECT_EQ(doubles.alerts->messages[0],
              storemsg::kDatabaseErrorDash + "attempt to write a readonly database");
    EXPECT_FALSE(DB->inTransaction());
    EXPECT_EQ(column("SELECT description || views FROM steps ORDER BY step_id"), (QStringList{"A0", "B0"}));
    EXPECT_FALSE(DB->tableList()->contains("extra"));

    // The next action alerts again, once.
    {
        StoreAction action;
        DBincreaseViews(QString::number(b), true, 1);
        DBincreaseViews(QString::number(b), true, 1);
    }
    EXPECT_EQ(doubles.alerts->messages.size(), 2);

    // A nested action is part of the outer one; the outer one commits the whole.
    {
        StoreAction outer;
        DBincreaseViews(QString::number(a), true, 1);
        {
            StoreAction inner;
            DBincreaseViews(QString::number(a), true, 1);
        }
        EXPECT_TRUE(DB->inTransaction());
    }
    EXPECT_FALSE(DB->inTransaction());
    EXPECT_EQ(views(a), 2);
    EXPECT_EQ(doubles.alerts->messages.size(), 2);
    EXPECT_FALSE(StoreAction::failed());
}

TEST_F(StoreFixture, OutsideAnActionEveryFailureStillAlerts) {
    const int a = goal(homeId(), {});
    EXPECT_TRUE(
        DB->execute("CREATE TRIGGER frozen BEFORE UPDATE ON steps BEGIN SELECT RAISE(ABORT, 'refused'); END"))
        << DB->lastError().toStdString();
    DBincreaseViews(QString::number(a), true, 1);
    DBincreaseViews(QString::number(a), true, 1);
    EXPECT_EQ(doubles.alerts->messages.size(), 2);
}

// A walk that goes on after its failed row writes nothing more: not the rest of the rows outside any
// transaction, and no other path either.
TEST_F(StoreFixture, AFailedActionWritesNothingAfterItsFailure) {
    const int a = goal(homeId(), {.name = "A", .order = 1});
    const int b = goal(homeId(), {.name = "B", .order = 2});
    goal(homeId(), {.name = "C", .order = 3});
    EXPECT_TRUE(
        DB->execute(QString("CREATE TRIGGER frozen BEFORE UPDATE ON steps WHEN OLD.step_id = %1 BEGIN SELECT "
                            "RAISE(ABORT, 'refused'); END")
                        .arg(b)))
        << DB->lastError().toStdString();
    {
        StoreAction action;
        DBrippleNameRecord(StoreQuery::goalsOfCategory(homeId()),
                           true); // A moves, B is refused, C is not tried
        EXPECT_FALSE(DB->execute("UPDATE steps SET views = 9 WHERE step_id = ?1", {a}));
    }
    EXPECT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = 0 ORDER BY step_id"),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(views(a), 0);
    EXPECT_TRUE(DB->execute("UPDATE steps SET views = 9 WHERE step_id = ?1", {a})) << "writes again after it";
}
