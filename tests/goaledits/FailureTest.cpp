// A store that refuses a write in the middle of a user action of the goal list: the tick, the reopening, the
// priority, the new goal, the rename and the deletion each leave every row as it was, show one database error
// alert, and the lists show the store again.
#include "GoalsFixture.h"
#include "store/StoreMessages.h"

class FailureTest : public GoalsFixture {};

TEST_F(FailureTest, AFailedActionLeavesTheStoreAsItWasWithOneAlert) {
    struct Case {
        const char* what;
        int allowed; // the rows written before the refusal
        std::function<void()> act;
    };
    const Case cases[] = {
        {"completing a goal", 1, [this] { clickGoal("A", GoalsBoxRow::Tick); }},
        {"reopening a goal", 1, [this] { clickGoal("E", GoalsBoxRow::Tick); }},
        {"a priority", 1, [this] { clickGoal("C", GoalsBoxRow::Priority); }},
        {"a new goal", 1,
         [this] {
             w->butGoalAdd->Press();
             typeGoal("new");
         }},
        {"a rename", 0,
         [this] {
             doubleClickGoal("C");
             typeGoal("!");
         }},
        {"deleting a goal with steps", 1,
         [this] {
             doubles.alerts->answers = {0};
             w->butGoalDelete->Press();
         }},
    };
    showBoth("A:1 B:2{b1:1 b2:0} C:3 E:0", "W:1", "B");
    const QStringList stored = stepRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* db = DatabaseMethods::DB.get();
        selectGoal("B");
        const QString list = goalList();
        const QStringList cells = board();
        refuseWritesAfter(c.allowed);
        doubles.alerts->messages.clear();
        doubles.alerts->answers.clear();
        c.act();
        QStringList alerts = doubles.alerts->messages;
        alerts.removeAll(listmsg::kDeleteGoal);
        ASSERT_EQ(alerts.size(), 1) << alerts.join("\n").toStdString();
        EXPECT_EQ(alerts[0], storemsg::kDatabaseErrorDash + kRefused);
        EXPECT_EQ(stepRows(), stored);
        EXPECT_EQ(column("SELECT n FROM writes"), QStringList{"0"})
            << "the writes before the refusal are undone";
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(goalList(), list) << "the lists show the store again";
        EXPECT_EQ(board(), cells);
        EXPECT_EQ(ticksPlayed(), 0) << "no sound for a tick that did not happen";
        EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep);
        allowWrites();
    }
}
