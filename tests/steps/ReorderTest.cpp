// Dragging steps with the mouse: a pending step dropped on a pending step's place takes it, the steps between
// make room, and the timer selects the moved step at its new place after the lists and the board are
// refreshed; a drag of a done step, or onto a done step's place, writes nothing and the list shows the stored
// order again with the dragged row selected at its old place.
#include "StepsFixture.h"

class ReorderTest : public StepsFixture {};

TEST_F(ReorderTest, DraggingPendingStepsWritesTheNewOrder) {
    struct Case {
        const char* what;
        int from, to; // rows of the step list: s0 (done), s1 .. s4
        const char* after;
        const char* list;
        const char* selected;
        bool accepted;
    };
    const char* before = "A:1{s0:0 s1:1 s2:2 s3:3 s4:4}";
    const Case cases[] = {
        {"the last up to the first place", 4, 1, "A:1{s0:0 s1:2 s2:3 s3:4 s4:1}", "s0:0 s4:1 s1:2 s2:3 s3:4",
         "s4", true},
        {"the first down to the third place", 1, 3, "A:1{s0:0 s1:3 s2:1 s3:2 s4:4}",
         "s0:0 s2:1 s3:2 s1:3 s4:4", "s1", true},
        {"one place down", 2, 3, "A:1{s0:0 s1:1 s2:3 s3:2 s4:4}", "s0:0 s1:1 s3:2 s2:3 s4:4", "s2", true},
        {"a done step", 0, 2, before, "s0:0 s1:1 s2:2 s3:3 s4:4", "s0", false},
        {"onto a done step's place", 3, 0, before, "s0:0 s1:1 s2:2 s3:3 s4:4", "s3", false},
        {"below the last row, onto the last place", 2, 7, "A:1{s0:0 s1:1 s2:4 s3:2 s4:3}",
         "s0:0 s1:1 s3:2 s4:3 s2:4", "s2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show(before, "A");
        grids.clear();
        drag(c.from, c.to);
        EXPECT_EQ(home(), c.after);
        ASSERT_TRUE(reorderSettled());
        EXPECT_EQ(stepList(), c.list);
        EXPECT_EQ(selectedStep(), c.selected);
        EXPECT_EQ(grids.size(), c.accepted ? 1 : 0) << "the timer refreshes the lists and the board in place";
        EXPECT_FALSE(w->goalLists().state.returndrag);
        EXPECT_EQ(w->goalLists().state.returndragpos, -1);
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// Dropped back on its own place (after moving away and back), a step is accepted: its order is written as it
// was and the timer selects it again.
TEST_F(ReorderTest, DroppedOnItsOwnPlace) {
    show("A:1{s1:1 s2:2 s3:3}", "A");
    ListBox* list = w->StepsBox;
    QWidget* vp = list->viewport();
    const QPoint at = centre(list, 1, StepsBoxRow::Name);
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    QTest::mouseMove(vp, at + QPoint(0, 15));
    QTest::mouseMove(vp, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    ASSERT_TRUE(reorderSettled());
    EXPECT_EQ(home(), "A:1{s1:1 s2:2 s3:3}");
    EXPECT_EQ(selectedStep(), "s2");
    EXPECT_EQ(grids.size(), 1);
}

TEST_F(ReorderTest, ClickingIntoTheStepListGivesItTheFocus) {
    show("A:1{s1:1 s2:2}", "A");
    click(w->GoalsBox, 0, GoalsBoxRow::Name);
    EXPECT_EQ(w->goalLists().state.Focus, "goals");
    selectStep("s2");
    EXPECT_EQ(w->goalLists().state.Focus, "steps");
    EXPECT_EQ(buttons(), "1111") << "the selection change set the step buttons";
}
