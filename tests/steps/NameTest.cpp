// Naming steps: "+" opens a new row after the selected pending step (or at the end) and its name is stored
// with room made for it, the goal reopening when it was complete; an empty name stores nothing; a
// double-click renames, an emptied name comes back; the board is refreshed only where a cell shows the goal
// or one of its steps; and the buttons follow the edit.
#include "StepsFixture.h"

class NameTest : public StepsFixture {};

TEST_F(NameTest, PlusOpensARowAtItsPlaceAndTheNameIsStoredThere) {
    struct Case {
        const char* what;
        const char* before;
        const char* goal;
        const char* selected; // the step selected before "+", or nullptr
        const char* opened;   // the step list with the new row open
        const char* after;
    };
    const Case cases[] = {
        {"after the selected pending step", "A:1{a1:1 a2:2 a3:0}", "A", "a1", "a3:0 a1:1 :2 a2:2",
         "A:1{a1:1 a2:3 a3:0 new:2}"},
        {"at the end with no step selected", "A:1{a1:1 a2:2 a3:0}", "A", nullptr, "a3:0 a1:1 a2:2 :3",
         "A:1{a1:1 a2:2 a3:0 new:3}"},
        {"at the end with a done step selected", "A:1{a1:1 a2:0}", "A", "a2", "a2:0 a1:1 :2",
         "A:1{a1:1 a2:0 new:2}"},
        {"the first step of a goal", "A:1 B:2", "B", nullptr, ":1", "A:1 B:2{new:1}"},
        {"a completed goal reopens at the head of its category", "A:1 B:2 C:0{c1:0} D:-1", "C", nullptr,
         "c1:0 :1", "A:2 B:3 C:1{c1:0 new:1} D:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show(c.before, c.goal);
        if (c.selected) selectStep(c.selected);
        w->butStepAdd->Press();
        EXPECT_EQ(stepList(), c.opened);
        ASSERT_NE(editor(), nullptr);
        EXPECT_TRUE(w->goalLists().state.cellEdit && w->goalLists().state.addingstep &&
                    w->goalLists().state.uniquestep);
        EXPECT_EQ(buttons().at(3), '0') << "no step to delete while a new one is typed";
        typeAndReturn("new");
        EXPECT_EQ(home(), c.after);
        EXPECT_EQ(selectedGoal(), c.goal);
        EXPECT_EQ(stepList(), storedSteps()) << "the list shows the stored step";
        EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep ||
                     w->goalLists().state.uniquestep);
        EXPECT_EQ(buttons(), "1110") << "every button as the lists now stand (no step selected)";
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

TEST_F(NameTest, AnEmptyNewRowGoesAndStoresNothing) {
    show("A:1{a1:1 a2:2}", "A");
    selectStep("a1");
    grids.clear();
    w->butStepAdd->Press();
    typeAndReturn("");
    EXPECT_EQ(home(), "A:1{a1:1 a2:2}");
    EXPECT_EQ(stepList(), "a1:1 a2:2");
    EXPECT_TRUE(grids.isEmpty()) << "the board is not touched";
    EXPECT_EQ(buttons(), "1111");
}

// A name is data: quotes, the record separator and SQL are stored and shown as typed.
TEST_F(NameTest, NamesAreStoredAsTyped) {
    show("A:1{a1:1}", "A");
    const QString typed = QStringLiteral("it's \"done\" <*> x' OR '1'='1");
    w->butStepAdd->Press();
    typeAndReturn(typed);
    EXPECT_EQ(column("SELECT description FROM steps WHERE parent_id <> 0 ORDER BY myorder"),
              (QStringList{"a1", typed}));
    EXPECT_EQ(w->StepsBox->cell(1, StepsBoxRow::Name), typed);
    doubleClickStep(0);
    typeAndReturn(" <*> '");
    EXPECT_EQ(column("SELECT description FROM steps WHERE step_id = ?1", {ids["a1"]}),
              QStringList{"a1 <*> '"});
}

TEST_F(NameTest, PlusWhileANameIsTypedStoresItFirst) {
    show("A:1{a1:1}", "A");
    w->butStepAdd->Press();
    QTest::keyClicks(editor(), "first");
    w->butStepAdd->Press(); // the open name is stored, then a new row opens after the selection or at the end
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(home(), "A:1{a1:1 first:2}");
    typeAndReturn("second");
    EXPECT_EQ(home(), "A:1{a1:1 first:2 second:3}");
}

TEST_F(NameTest, RenamingInPlace) {
    show("A:1{a1:1 a2:2 a3:0}", "A");
    selectStep("a3");
    doubleClickStep(stepRow("a3"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->cursorPosition(), 2) << "the caret after the name";
    EXPECT_EQ(buttons(), "0100") << "edit mode while the name is typed: only \"+\" stays, to store it";
    typeAndReturn(" again");
    EXPECT_EQ(home(), "A:1{a1:1 a2:2 a3 again:0}") << "a done step keeps its place";
    EXPECT_EQ(buttons(), "1111") << "every button back when the edit ends";

    // An emptied name comes back, and nothing is stored.
    const QStringList before = column("SELECT description || creationdate FROM steps ORDER BY step_id");
    doubleClickStep(stepRow("a1"));
    editor()->selectAll();
    QTest::keyClick(editor(), Qt::Key_Backspace);
    typeAndReturn("");
    EXPECT_EQ(w->StepsBox->cell(stepRow("a1"), StepsBoxRow::Name), "a1");
    EXPECT_EQ(column("SELECT description || creationdate FROM steps ORDER BY step_id"), before);

    // Escape drops what was typed; the name as it was is written again.
    doubleClickStep(stepRow("a2"));
    QTest::keyClicks(editor(), "zzz");
    QTest::keyClick(editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(home(), "A:1{a1:1 a2:2 a3 again:0}");
    EXPECT_EQ(buttons(), "1111");
}

// The board is refreshed where a cell can show what changed: a rename only for a goal's next action on the
// board; a new step where the board shows the goal or one of its steps.
TEST_F(NameTest, TheBoardIsRefreshedOnlyWhereItShowsTheGoal) {
    show("A:1{a1:1 a2:2} B:2 C:3{c1:1}", "A");
    // The board shows A's next action and B; each refresh below may fill its other cells, so they are set
    // again before each case.
    const auto board = [&] {
        w->boardView().state.gs.fill(GridStep{});
        w->boardView().state.gs[4].id = ids["a1"];
        w->boardView().state.gs[4].parentid = QString::number(ids["A"]);
        w->boardView().state.gs[7].id = ids["B"];
        w->boardView().state.gs[7].parentid = QStringLiteral("0");
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        int refreshes;
    };
    const Case cases[] = {
        {"renaming the next action shown", [&] { doubleClickStep(stepRow("a1")), typeAndReturn("!"); }, 1},
        {"renaming a later step", [&] { doubleClickStep(stepRow("a2")), typeAndReturn("!"); }, 0},
        {"renaming the next action of a goal not shown",
         [&] {
             selectGoal("C");
             doubleClickStep(stepRow("c1"));
             typeAndReturn("!");
         },
         0},
        {"a new step of a goal whose step is shown",
         [&] {
             selectGoal("A");
             w->butStepAdd->Press();
             typeAndReturn("new a");
         },
         1},
        {"a new step of a goal shown itself",
         [&] {
             selectGoal("B");
             w->butStepAdd->Press();
             typeAndReturn("new b");
         },
         1},
        {"a new step of a goal not shown",
         [&] {
             selectGoal("C");
             w->butStepAdd->Press();
             typeAndReturn("new c");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board();
        grids.clear();
        c.act();
        EXPECT_EQ(grids.size(), c.refreshes);
    }
    EXPECT_EQ(home(), "A:1{a1!:1 a2!:2 new a:3} B:2{new b:1} C:3{c1!:1 new c:2}");
}

// A double-click with no row selected opens no editor, and nothing stays disabled for it.
TEST_F(NameTest, EditModeOnlyWhileAnEditorIsOpen) {
    show("A:1{a1:1}", "A");
    EXPECT_EQ(buttons(), "1110");
    QTest::mouseDClick(w->StepsBox->viewport(), Qt::LeftButton, {},
                       centre(w->StepsBox, 4, StepsBoxRow::Name));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(w->goalLists().state.cellEdit);
    EXPECT_EQ(buttons(), "1110");
}
