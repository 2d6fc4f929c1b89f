// The guards of step editing: a tick on a row without a stored step, a click past the last row, and a click
// that lands on a list an edit's commit has just refilled write nothing; with no goal selected a new step is
// dropped unwritten; the buttons never stay disabled once the edit is over.
#include "StepsFixture.h"

class GuardTest : public StepsFixture {};

TEST_F(GuardTest, ATickOnARowWithoutAStoredStepOrPastTheEndDoesNothing) {
    show("A:1{a1:1 a2:2}", "A");
    const QString before = home();
    // The new row holds only its order text.
    w->StepsBox->insertRow(1, QStringLiteral("2"));
    EXPECT_FALSE(w->goalLists().StepsBox_CellClick(1, StepsBoxRow::Tick, 5, 5));
    w->StepsBox->removeRow(1);
    // Below the last row.
    click(w->StepsBox, 5, StepsBoxRow::Tick);
    EXPECT_EQ(home(), before);
    EXPECT_EQ(ticksPlayed(), 0);
    EXPECT_TRUE(grids.isEmpty());
    // A row that names no goal: nothing to keep in step with the tick.
    w->GoalsBox->setCell(w->GoalsBox->listIndex(), GoalsBoxRow::Id, QString());
    tick("a1");
    EXPECT_EQ(home(), before);
}

// A click that ends an open edit is placed after the edit's commit. When the commit refilled the list, the
// row under the pointer may be another step than the one the user aimed at: the click does nothing.
TEST_F(GuardTest, AClickOnAListTheCommitRefilledDoesNothing) {
    struct Case {
        const char* what;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"a new step stored", "new", "A:1{a1:1 a2:2 a3:3 new:4}"},
        {"a new row left empty", "", "A:1{a1:1 a2:2 a3:3}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show("A:1{a1:1 a2:2 a3:3}", "A");
        w->butStepAdd->Press();
        QTest::keyClicks(editor(), c.typed);
        // The last row: with the empty row gone it is past the end, with the step stored it is that step.
        click(w->StepsBox, 3, StepsBoxRow::Tick);
        EXPECT_EQ(editor(), nullptr) << "the click ended the edit";
        EXPECT_EQ(home(), c.after) << "the commit ran, the click ticked nothing";
        EXPECT_EQ(selectedStep(), "(none)");
        EXPECT_EQ(ticksPlayed(), 0);
        EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep);
        // The next click is the user's own, on the list as it is now.
        QApplication::processEvents();
        tick("a1");
        EXPECT_EQ(ticksPlayed(), 1);
        desktop.sounds->played.clear();
    }
}

// A rename that refills nothing leaves the click as it was aimed.
TEST_F(GuardTest, AClickEndingAnEditThatKeptTheRowsGoesAhead) {
    show("A:1{a1:1 a2:2}", "A");
    doubleClickStep(stepRow("a2"));
    QTest::keyClicks(editor(), "!");
    click(w->StepsBox, stepRow("a1"), StepsBoxRow::Tick);
    EXPECT_EQ(home(), "A:1{a1:0 a2!:1}");
}

TEST_F(GuardTest, WithNoGoalSelectedANewStepIsDroppedUnwritten) {
    show("A:1{a1:1}", "A");
    w->butStepAdd->Press();
    QTest::keyClicks(editor(), "orphan");
    w->GoalsBox->setListIndex(-1); // the step list keeps the row being typed
    EXPECT_EQ(w->StepsBox->listCount(), 2);
    typeAndReturn("");
    EXPECT_EQ(home(), "A:1{a1:1}");
    EXPECT_EQ(w->StepsBox->listCount(), 0) << "no goal selected: an empty step list";
    EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep ||
                 w->goalLists().state.uniquestep);
    // Nor does "+" open a row for no goal.
    w->AddStep();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(w->goalLists().state.addingstep);
}

// While a new step is typed the step list keeps its rows with no goal selected: the selected step has no
// category to take its colour from, and is painted plain.
TEST_F(GuardTest, WithNoGoalSelectedTheSelectedStepIsPaintedPlain) {
    show("A:1{a1:1 a2:2}", "A");
    selectStep("a2");
    ASSERT_EQ(rgbAt(render(w->StepsBox), centre(w->StepsBox, 1, StepsBoxRow::Name) + QPoint(60, 0)),
              0x48BE78u)
        << "in its goal's colour while the goal is selected";
    w->butStepAdd->Press(); // the new row at the end
    w->GoalsBox->setListIndex(-1);
    ASSERT_EQ(w->StepsBox->listCount(), 3);
    ASSERT_EQ(selectedStep(), "a2");
    const QImage img = render(w->StepsBox);
    EXPECT_EQ(rgbAt(img, centre(w->StepsBox, 1, StepsBoxRow::Name) + QPoint(60, 0)), 0xB7B7B7u);
    typeAndReturn("");
    EXPECT_EQ(home(), "A:1{a1:1 a2:2}");
}

// Whatever ends an edit, the buttons come back as the lists stand: Return, Escape, a click elsewhere, "+".
TEST_F(GuardTest, EveryEndOfAnEditBringsTheButtonsBack) {
    show("A:1{a1:1 a2:2}", "A");
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"Return", [&] { QTest::keyClick(editor(), Qt::Key_Return); }},
        {"Escape", [&] { QTest::keyClick(editor(), Qt::Key_Escape); }},
        {"a click on the goal list", [&] { click(w->GoalsBox, 0, GoalsBoxRow::Name); }},
        {"taking the window's focus", [&] { takeWindowFocus(w); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        selectStep("a1");
        doubleClickStep(stepRow("a1"));
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(buttons(), "0100");
        end();
        QApplication::processEvents();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_FALSE(w->goalLists().state.cellEdit);
        const bool stepSelected = w->StepsBox->listIndex() >= 0;
        EXPECT_EQ(buttons(), stepSelected ? "1111" : "1110");
    }
    EXPECT_EQ(home(), "A:1{a1:1 a2:2}");
}
