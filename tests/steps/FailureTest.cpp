// A store that refuses a write in the middle of a user action: the tick, the reopening, the new step, the
// rename, the drag and the deletion each leave every row as it was, show one database error alert, and the
// lists show the store again.
#include "StepsFixture.h"
#include "store/StoreMessages.h"
#include "ui/lists/ListMessages.h"

class FailureTest : public StepsFixture {};

TEST_F(FailureTest, AFailedActionLeavesTheStoreAsItWasWithOneAlert) {
    struct Case {
        const char* what;
        const char* goal;
        int allowed; // the rows written before the refusal
        std::function<void()> act;
    };
    const Case cases[] = {
        {"ticking the last pending step", "B", 1, [this] { tick("b1"); }},
        {"reopening a step of a completed goal", "D", 1, [this] { tick("d1"); }},
        {"a new step for a completed goal", "D", 1,
         [this] {
             w->butStepAdd->Press();
             typeAndReturn("new");
         }},
        {"a rename", "B", 0,
         [this] {
             doubleClickStep(stepRow("b2"));
             typeAndReturn("!");
         }},
        {"a drag", "A", 1,
         [this] {
             drag(2, 0);
             ASSERT_TRUE(reorderSettled());
         }},
        {"a deletion", "B", 1,
         [this] {
             doubles.alerts->answers = {0};
             selectStep("b1");
             w->butStepDelete->Press();
         }},
    };
    show("A:1{a1:1 a2:2 a3:3} B:2{b1:1 b2:0} C:3 D:0{d1:0}", "A");
    const QString before = home();
    const QStringList stored = stepRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* db = DatabaseMethods::DB.get();
        refuseWritesAfter(c.allowed);
        selectGoal(c.goal);
        const QString list = stepList();
        doubles.alerts->messages.clear();
        doubles.alerts->answers.clear();
        c.act();
        QStringList alerts = doubles.alerts->messages;
        alerts.removeAll(listmsg::kDeleteStep);
        ASSERT_EQ(alerts.size(), 1) << alerts.join("\n").toStdString();
        EXPECT_EQ(alerts[0], storemsg::kDatabaseErrorDash + kRefused);
        EXPECT_EQ(home(), before);
        EXPECT_EQ(stepRows(), stored);
        EXPECT_EQ(column("SELECT n FROM writes"), QStringList{"0"})
            << "the writes before the refusal are undone";
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(selectedGoal(), c.goal);
        EXPECT_EQ(stepList(), list) << "the lists show the store again";
        EXPECT_EQ(stepList(), storedSteps());
        EXPECT_EQ(ticksPlayed(), 0) << "no sound for a tick that did not happen";
        EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep ||
                     w->goalLists().state.uniquestep);
        allowWrites();
    }
}
