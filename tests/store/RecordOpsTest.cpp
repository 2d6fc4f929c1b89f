// Adding, editing, moving and removing rows; each operation's commit and refill.
#include "store/StoreMessages.h"
#include "support/StoreFixture.h"

#include <limits>

using namespace DatabaseMethods;

// The new goal is expected to get 6 views, midway between the 4 and 8 of the two ordinary goals,
// so the priority goal's 100 does not pull the value up.
TEST_F(StoreFixture, AddGoalTakesTheMiddleViewsAndRefillsTheList) {
    goal(homeId(), {.views = 4});
    goal(homeId(), {.views = 8});
    goal(homeId(), {.views = 100, .priority = true});
    // The text mixes an apostrophe, a percent sign, double quotes and an underscore. SQL quoting
    // and LIKE patterns treat these specially, so the text must come back exactly as given.
    DBaddNameRecord("It's 100% \"done\"_now", 3, false, 0, homeId());
    // Adding a goal causes exactly one refill of the list.
    EXPECT_EQ(refills, 1);
    const int id = static_cast<int>(DB->lastInsertId());
    auto rs = DB->select("SELECT * FROM steps WHERE step_id = ?1", {id});
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->text(2), "It's 100% \"done\"_now") << "typed text is stored as typed";
    // Column 3 holds the fixture's fixed current time, the same stamp the date edits below write.
    EXPECT_EQ(rs->text(3), "2026-03-14 09:26:53");
    EXPECT_EQ(rs->text(4), "");
    EXPECT_EQ(rs->text(5), "false");
    EXPECT_EQ(rs->text(6), "3");
    EXPECT_EQ(rs->text(7), "0");
    EXPECT_EQ(rs->text(8), QString::number(homeId()));
    // Column 10 holds the views taken from the goals above.
    EXPECT_EQ(rs->text(10), "6");
    EXPECT_EQ(rs->text(11), "0");
    EXPECT_EQ(rs->text(12), "false");
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());

    // A category with no goals has nothing to take views from, so its first goal starts at 0.
    const int cat = category("Empty", 2);
    DBaddNameRecord("first", 1, false, 0, cat);
    EXPECT_EQ(DBreturnInteger(StoreQuery::stepColumn("views", DB->lastInsertId())), 0);
}

TEST_F(StoreFixture, RefusedInsertIsReportedNotSilent) {
    // The trigger makes every insert into steps abort, so the add must show the database's message
    // as a single alert and leave the table empty.
    EXPECT_TRUE(DB->execute(
        "CREATE TRIGGER no_more BEFORE INSERT ON steps BEGIN SELECT RAISE(ABORT, 'disk is full'); END"))
        << DB->lastError().toStdString();
    DBaddNameRecord("lost?", 1, false, 0, homeId());
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_EQ(doubles.alerts->messages[0], storemsg::kDatabaseErrorDash + "disk is full");
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 0);
}

TEST_F(StoreFixture, AddCategoryAndBackBurner) {
    DBaddCategoryRecord("Work", 2, "&hFF0000");
    EXPECT_EQ(CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryByOrder(2))).onview, "true");
    // The second argument does not reach the table: the row stores step 17 with a null excuse.
    DBaddBackBurnerRecord(17, "ignored");
    EXPECT_EQ(column("SELECT step_id || ',' || IFNULL(excuse_id, 'null') FROM backburners"),
              QStringList{"17,null"});
    // Adding a category or a back burner does not refill the list.
    EXPECT_EQ(refills, 0);
}

// Each case edits one column of a fresh goal with a different kind. The date kind writes the
// current time whatever value is passed, and nodate clears the column.
TEST_F(StoreFixture, EveryEditKind) {
    struct Case {
        QString kind;
        QString column;
        QString want; // as read back; "-" = unchanged
    };
    // The capitalised String case expects the same result as string, while an unknown or empty
    // kind leaves the column as it was.
    const Case cases[] = {
        {"string", "description", "renamed"}, {"integer", "myorder", "7"},
        {"boolean", "priority", "true"},      {"date", "completiondate", "2026-03-14 09:26:53"},
        {"nodate", "completiondate", ""},     {"String", "description", "renamed"},
        {"other", "description", "-"},        {"", "myorder", "-"},
    };
    for (const Case& c : cases) {
        // A fresh goal per case keeps one case's edit out of the next, and its completion date
        // gives nodate something to clear.
        const int g = goal(homeId(), {.name = "orig", .order = 2, .completed = "2020-01-01 00:00:00"});
        // The value is read before the edit so the unchanged cases have something to compare with.
        const QString before = DBreturnString(StoreQuery::stepColumn(c.column, g));
        DBeditNameRecord(StoreQuery::stepColumn(c.column, g), "renamed", 7, true, c.kind);
        EXPECT_EQ(DBreturnString(StoreQuery::stepColumn(c.column, g)), c.want == "-" ? before : c.want)
            << c.kind.toStdString();
    }
    // Categories take no dates.
    DBeditCategoryRecord(StoreQuery::categoryColumn("mycolor", homeId()), "x", 0, false, "date");
    // A date edit on a category changes nothing, so the home category keeps its stored colour.
    EXPECT_EQ(CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryById(homeId()))).color, "&h48BE78");
    // For the boolean kind the flag argument decides the value, so the text null is ignored and
    // false is written.
    DBeditCategoryRecord(StoreQuery::categoryColumn("onview", homeId()), "null", 0, false, "boolean");
    EXPECT_EQ(CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryById(homeId()))).onview, "false");
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(StoreFixture, EditOfSeveralRowsGivesEachTheSameValue) {
    const int g = goal(homeId(), {});
    step(g, {.order = 1});
    step(g, {.order = 2});
    // The query matches both steps of the goal, and each one gets the same current-time stamp.
    DBeditNameRecord(StoreQuery::stepsOfGoal(g, "completiondate"), "null", 0, false, "date");
    EXPECT_EQ(column("SELECT completiondate FROM steps WHERE parent_id = ?1", {g}),
              QStringList({"2026-03-14 09:26:53", "2026-03-14 09:26:53"}));
    // A null id matches no row, so the edit writes nothing and raises no alert.
    DBeditNameRecord(StoreQuery::stepColumn("views", QVariant()), "null", 5, false, "integer");
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << "no row matched: nothing written, nothing shown";
    // A query naming a missing column fails, unlike one that matches nothing, and produces exactly
    // one alert.
    DBeditNameRecord({"SELECT nosuch FROM steps"}, "null", 5, false, "integer");
    EXPECT_EQ(doubles.alerts->messages.size(), 1);
}

TEST_F(StoreFixture, IncreaseViews) {
    const int g = goal(homeId(), {.views = 3});
    EXPECT_TRUE(DB->execute("UPDATE steps SET views = NULL WHERE step_id = ?1", {g}))
        << DB->lastError().toStdString();
    DBincreaseViews(QString::number(g), true, 1);
    EXPECT_EQ(DBreturnInteger(StoreQuery::stepColumn("views", g)), 1) << "NULL counts from 0";
    // Up by 4 and then down by 2 takes the count from 1 to 1 + 4 - 2 = 3.
    DBincreaseViews(QString::number(g), true, 4);
    DBincreaseViews(QString::number(g), false, 2);
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("views", g)), "3");
    // An empty id and an id with no row change nothing, so the total over all rows stays at this
    // goal's 3.
    DBincreaseViews("", true, 1);
    DBincreaseViews("99999", true, 1);
    EXPECT_EQ(DBreturnInteger({"SELECT sum(views) FROM steps"}), 3);

    // A count at an end of the range stays there instead of wrapping to the other end.
    for (const auto& [stored, up] : {std::pair{std::numeric_limits<qint64>::max(), true},
                                     std::pair{std::numeric_limits<qint64>::min(), false}}) {
        // The stored value sits at one end of qint64, and one step further out must leave it
        // unchanged.
        ASSERT_TRUE(DB->execute("UPDATE steps SET views = ?1 WHERE step_id = ?2", {qlonglong(stored), g}));
        DBincreaseViews(QString::number(g), up, 1);
        EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("views", g)), QString::number(stored));
    }
}

TEST_F(StoreFixture, MoveCategoryWithOffsets) {
    const int from = category("From", 2);
    const int to = category("To", 3);
    const int p1 = goal(from, {.order = 1});
    const int p2 = goal(from, {.order = 2});
    const int d0 = goal(from, {.order = 0, .completed = "2026-01-01 00:00:00"});
    const int d1 = goal(from, {.order = -1, .completed = "2026-01-01 00:00:00"});
    const int s = step(p1, {.order = 1});
    // With offsets 3 and -1, pending goals 1 and 2 become 4 and 5 and completed goals 0 and -1
    // become -2 and -3. Completed orders therefore move by the second offset minus one, and steps
    // keep their own order.
    DBmoveCategoryRecord(QString::number(from), QString::number(to), 3, -1);
    const auto orderOf = [&](int id) { return DBreturnInteger(StoreQuery::stepColumn("myorder", id)); };
    EXPECT_EQ(orderOf(p1), 4);
    EXPECT_EQ(orderOf(p2), 5);
    EXPECT_EQ(orderOf(d0), -2);
    EXPECT_EQ(orderOf(d1), -3);
    EXPECT_EQ(orderOf(s), 1) << "steps keep their order";
    // All five rows, four goals and the step, now carry the target category.
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps WHERE cat_id = ?1", {to}}), 5);
    // The category id is passed as text but stored as an integer.
    EXPECT_EQ(DBreturnString({"SELECT typeof(cat_id) FROM steps WHERE step_id = ?1", {s}}), "integer");

    // Into an empty category every goal keeps its order.
    const int empty = category("Empty", 4);
    // Offsets 0 and 1 shift pending goals by 0 and completed goals by 1 - 1 = 0.
    DBmoveCategoryRecord(QString::number(to), QString::number(empty), 0, 1);
    EXPECT_EQ(orderOf(p1), 4);
    EXPECT_EQ(orderOf(d0), -2);
}

TEST_F(StoreFixture, RemovingAGoalTakesItsStepsAndKeepsBackBurners) {
    const int g = goal(homeId(), {});
    step(g, {.order = 1});
    step(g, {.order = 0, .completed = "2026-01-01 00:00:00"});
    const int other = goal(homeId(), {.order = 2});
    step(other, {.order = 1});
    DBaddBackBurnerRecord(g);
    // The goal and both its steps are deleted, while the other goal and its step remain, so 2 rows
    // are left.
    DBremoveNameRecord(g);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps WHERE step_id = ?1 OR parent_id = ?1", {g}}), 0);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 2);
    // The back burner row naming the removed goal stays in place.
    EXPECT_EQ(DBreturnCount({"SELECT * FROM backburners"}), 1);
    EXPECT_EQ(refills, 1);
}

TEST_F(StoreFixture, RemovingStepsSettlesUchildOnlyWhenNoneIsLeft) {
    const int g = goal(homeId(), {});
    const int s1 = step(g, {.order = 1});
    const int s2 = step(g, {.order = 0, .completed = "2026-01-01 00:00:00"});
    const auto uchild = [&] { return DBreturnString(StoreQuery::stepColumn("uchild", g)); };
    ASSERT_EQ(uchild(), "true");
    // Removing the pending step still leaves a completed one, so the goal keeps children.
    DBremoveNameRecord(s1);
    EXPECT_EQ(uchild(), "true") << "a completed step remains";
    DBremoveNameRecord(s2);
    EXPECT_EQ(uchild(), "false");
    // An id with no row still refills the list, bringing the total to 3 refills for three calls,
    // and raises no alert.
    DBremoveNameRecord(424242);
    EXPECT_EQ(refills, 3);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(StoreFixture, RemovalWhoseSelectFailsDeletesNothing) {
    const int g = goal(homeId(), {});
    step(g, {.order = 1});
    EXPECT_TRUE(DB->execute("DROP INDEX parent_id_steps_Index")) << DB->lastError().toStdString();
    // With parent_id renamed, the removal's search for the goal's steps fails.
    EXPECT_TRUE(DB->execute("ALTER TABLE steps RENAME COLUMN parent_id TO parent"))
        << DB->lastError().toStdString();
    // The failed search stops the removal before anything is deleted, so both rows stay, yet the
    // list is still refilled once.
    DBremoveNameRecord(g);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 2);
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    // This error carries the plain prefix rather than the dash one.
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorPlain + "no such column"));
    EXPECT_EQ(refills, 1);
}

TEST_F(StoreFixture, RemovingACategoryTakesItsRows) {
    const int cat = category("Gone", 2);
    const int g = goal(cat, {});
    step(g, {.order = 1});
    goal(homeId(), {});
    // The category, its goal and its step go, while the home category and its goal remain, and no
    // refill happens.
    DBremoveCategoryRecord(cat);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM categories"}), 1);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 1);
    EXPECT_EQ(refills, 0);
}
