// Removal of old completed goals and steps, and its age rule.
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

TEST(AgeRule, WeeksAcrossYearEndsAndAtTheLimits) {
    struct Case {
        const char* what;
        QDate completed, today;
        int weeks;
        bool old;
    };
    // The expectations fit this rule: take today's day of year minus the completion's, adding 365
    // when the completion lies in any earlier year, and a row is old once the count reaches seven
    // times the weeks. For example, day 354 seen on day 3 gives 3 + 365 - 354 = 14 days, enough
    // for 2 weeks. Day 366 of a leap year seen on day 7 gives only 6 days. Day 300 seen on day 200
    // gives 265 days, short of the 364 that 52 weeks need.
    const Case cases[] = {
        {"day 100, 1 week, day 106", QDate(2026, 1, 1).addDays(99), QDate(2026, 1, 1).addDays(105), 1, false},
        {"day 100, 1 week, day 107", QDate(2026, 1, 1).addDays(99), QDate(2026, 1, 1).addDays(106), 1, true},
        {"20 Dec, 2 weeks, 2 Jan", QDate(2025, 12, 20), QDate(2026, 1, 2), 2, false},
        {"20 Dec, 2 weeks, 3 Jan", QDate(2025, 12, 20), QDate(2026, 1, 3), 2, true},
        {"31 Dec leap year, 1 week, 7 Jan", QDate(2024, 12, 31), QDate(2025, 1, 7), 1, false},
        {"31 Dec leap year, 1 week, 8 Jan", QDate(2024, 12, 31), QDate(2025, 1, 8), 1, true},
        {"two years back counts as last year", QDate(2024, 1, 1).addDays(299), QDate(2026, 1, 1).addDays(199),
         52, false},
        {"two years back, day 299", QDate(2024, 1, 1).addDays(299), QDate(2026, 1, 1).addDays(298), 52, true},
        {"a later year is this year", QDate(2027, 3, 1), QDate(2026, 3, 1), 0, true},
        {"0 weeks: today goes", QDate(2026, 5, 5), QDate(2026, 5, 5), 0, true},
        {"huge weeks never overflow", QDate(2000, 1, 1), QDate(2026, 5, 5), INT_MAX, false},
        {"hugely negative weeks", QDate(2026, 5, 5), QDate(2026, 5, 5), INT_MIN, true},
    };
    // INT_MAX weeks must not overflow into a small limit, and INT_MIN weeks makes anything old.
    for (const Case& c : cases)
        EXPECT_EQ(isOldEnough(c.completed, c.today, c.weeks), c.old) << c.what;
}

// The fixture fixes the clock so ages are measured from a known now. old lies months before it and
// recent lies one day before, and names() lists descriptions in insertion order.
class RemovalFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        doubles.clock->when = QDateTime(QDate(2026, 6, 30), QTime(12, 0));
    }
    const QString old = "2026-01-10 08:00:00";
    const QString recent = "2026-06-29 08:00:00";
    QStringList names() { return column("SELECT description FROM steps ORDER BY step_id"); }
};

TEST_F(RemovalFixture, OldCompletedGoalGoesWithAllItsSteps) {
    const int g = goal(homeId(), {.name = "old goal", .order = 0, .completed = old});
    step(g, {.name = "pending step", .order = 1});
    step(g, {.name = "old step", .order = 0, .completed = old});
    goal(homeId(), {.name = "recent goal", .order = -1, .completed = recent});
    goal(homeId(), {.name = "pending goal", .order = 1});
    DBaddBackBurnerRecord(g);
    // Switched on with 2 weeks, the old completed goal goes together with both its steps, the
    // pending one included. The recent completed goal and the pending goal stay.
    DBremoveCompleted(true, 2);
    EXPECT_EQ(names(), QStringList({"recent goal", "pending goal"}));
    // The back burner row for the removed goal is not deleted.
    EXPECT_EQ(DBreturnCount({"SELECT * FROM backburners"}), 1);
}

TEST_F(RemovalFixture, OldStepsOfPendingGoalsGoAloneAndUchildIsSettled) {
    const int lone = goal(homeId(), {.name = "lone", .order = 1});
    step(lone, {.name = "its only step", .order = 0, .completed = old});
    const int two = goal(homeId(), {.name = "two", .order = 2});
    step(two, {.name = "old one", .order = 0, .completed = old});
    step(two, {.name = "pending one", .order = 1});
    const int other = goal(homeId(), {.name = "other", .order = 3});
    step(other, {.name = "other's only step", .order = 0, .completed = old});
    // Old completed steps of pending goals are removed on their own, while their goals stay.
    DBremoveCompleted(true, 2);
    EXPECT_EQ(names(), QStringList({"lone", "two", "pending one", "other"}));
    // uchild turns false for goals left with no steps and stays true where a pending step remains.
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("uchild", lone)), "false");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("uchild", two)), "true");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("uchild", other)), "false");
}

TEST_F(RemovalFixture, OnlyRowsCompletedByDateAndOrder) {
    // Reopened by the repair: it has an old date but a pending order, and keeps its pending steps.
    const int reopened = goal(homeId(), {.name = "reopened", .order = 1, .completed = old});
    step(reopened, {.name = "pending", .order = 1});
    goal(homeId(), {.name = "no date", .order = 0});
    // Only rows with both an old completion date and a completed order count. reopened has order 1
    // and "no date" has no date, so all three rows stay.
    DBremoveCompleted(true, 2);
    EXPECT_EQ(names(), QStringList({"reopened", "pending", "no date"}));
}

TEST_F(RemovalFixture, SwitchedOffDoesNothing) {
    goal(homeId(), {.name = "old goal", .order = 0, .completed = old});
    // Switched off, even with 0 weeks, nothing is removed and no alert appears.
    DBremoveCompleted(false, 0);
    EXPECT_EQ(names(), QStringList({"old goal"}));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}
