// The step list's "-" button: it asks first; Delete removes the selected step, closes its gap and settles its
// goal (completed with its last pending step, reopened when its only done step goes); Cancel changes nothing.
#include "StepsFixture.h"
#include "ui/lists/ListMessages.h"

class DeleteTest : public StepsFixture {};

TEST_F(DeleteTest, MinusAsksAndDeletesTheSelectedStep) {
    struct Case {
        const char* what;
        const char* before;
        const char* goal;
        const char* step;
        int answer; // 0 Delete, 1 Cancel
        const char* after;
    };
    const Case cases[] = {
        {"a pending step", "A:1{a1:1 a2:2 a3:0}", "A", "a1", 0, "A:1{a2:1 a3:0}"},
        {"cancelled", "A:1{a1:1 a2:2 a3:0}", "A", "a1", 1, "A:1{a1:1 a2:2 a3:0}"},
        {"the last pending step completes the goal", "A:1 B:2{b1:1 b2:0} C:3", "B", "b1", 0,
         "A:1 B:0{b2:0} C:2"},
        {"the only step of a complete goal reopens it", "A:1 C:0{c1:0} D:-1", "C", "c1", 0, "A:2 C:1 D:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show(c.before, c.goal);
        selectStep(c.step);
        doubles.alerts->messages.clear();
        doubles.alerts->answers = {c.answer};
        grids.clear();
        w->butStepDelete->Press();
        EXPECT_EQ(doubles.alerts->messages, QStringList{listmsg::kDeleteStep});
        EXPECT_EQ(home(), c.after);
        EXPECT_EQ(grids.size(), c.answer == 0 ? 1 : 0);
        if (c.answer == 0) {
            EXPECT_EQ(selectedStep(), "(none)");
            EXPECT_FALSE(w->butStepDelete->isEnabled());
        }
        EXPECT_TRUE(ordersHold());
    }
}

TEST_F(DeleteTest, WithNoStepSelectedMinusAsksNothing) {
    show("A:1{a1:1}", "A");
    w->DeleteStep();
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_EQ(home(), "A:1{a1:1}");
}
