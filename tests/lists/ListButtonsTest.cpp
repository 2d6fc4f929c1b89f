// The goal and step buttons and their menu items over selection, edit state, shown categories and the lists
// pane; edit mode; and the step list emptied when no goal is selected.
#include "ListsFixture.h"

namespace {

bool itemOn(const char* name) {
    return Menu::instance().find(QString::fromLatin1(name))->enabled();
}

} // namespace

class ListButtonsTest : public ListsFixture {
protected:
    enum class Cats { AllRowOnly, AllHidden, OneShown };
    struct State {
        Cats cats = Cats::OneShown;
        int goal = 0;          // selected goal row, -1 none
        bool goalNamed = true; // false: a new goal's row whose name is still empty
        int step = -1;         // selected step row
        bool cellEdit = false, uniquestep = false;
        bool paneShown = true;
        bool editMode = false; // ineditmode(true) instead of the two updates
    };
    void apply(const State& s) {
        // First, since selecting the goal below runs the goal list's change handling, which reads it.
        Menu::instance().find("ViewHideList")->setText(s.paneShown ? "Hide List" : "Show List");
        ListBox* c = w->CatsList;
        c->deleteAllRows();
        c->addRow(QStringList{"", "All", "", "", "&hB7B7B7", "false"});
        if (s.cats != Cats::AllRowOnly) {
            c->addRow(QStringList{"1", "Home", "", "1", "&h48BE78", "false"});
            c->addRow(
                QStringList{"2", "Work", "", "2", "&h7286EC", s.cats == Cats::OneShown ? "true" : "false"});
        }
        ListBox* g = w->GoalsBox;
        g->deleteAllRows();
        g->addRow(QStringList{"1", "", "", s.goalNamed ? "Goal" : "", "Home", "5", "1", "&h48BE78", "false"});
        g->setListIndex(s.goal);
        ListBox* st = w->StepsBox;
        st->deleteAllRows();
        st->addRow(QStringList{"1", "", "Step", "9", "true"});
        st->setListIndex(s.step);
        w->goalLists().state.cellEdit = s.cellEdit;
        w->goalLists().state.uniquestep = s.uniquestep;
        if (s.editMode) {
            w->goalLists().ineditmode(true);
        } else {
            w->updateGoalsbuts();
            w->updateStepsbuts();
        }
    }
    // Goal add, show completed, View > Show/Hide Completed, File > New Goal, goal delete, step add,
    // File > New Step, step delete: '1' enabled, '0' disabled.
    QString states() {
        QString out;
        for (bool on : {w->butGoalAdd->isEnabled(), w->butviewdone->isEnabled(), itemOn("ViewHideCompleted"),
                        itemOn("FileNewGoal"), w->butGoalDelete->isEnabled(), w->butStepAdd->isEnabled(),
                        itemOn("FileNewStep"), w->butStepDelete->isEnabled()})
            out += on ? '1' : '0';
        return out;
    }
};

TEST_F(ListButtonsTest, StatesFollowTheLists) {
    struct Case {
        const char* name;
        State state;
        const char* expected;
    };
    const Case cases[] = {
        {"goal and step selected", {.step = 0}, "11111111"},
        {"no step selected", {}, "11111110"},
        {"no goal selected", {.goal = -1, .step = 0}, "11110000"},
        {"only the All row", {.cats = Cats::AllRowOnly}, "00001110"},
        {"every category hidden", {.cats = Cats::AllHidden}, "00001110"},
        {"new goal row, nothing edited", {.goalNamed = false}, "11110110"},
        {"new goal row while its name is typed", {.goalNamed = false, .cellEdit = true}, "11110000"},
        {"goal name typed", {.step = 0, .cellEdit = true}, "11110111"},
        {"new step typed", {.step = 0, .cellEdit = true, .uniquestep = true}, "11111110"},
        {"edit mode", {.step = 0, .cellEdit = true, .editMode = true}, "11100100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.state);
        EXPECT_EQ(states(), QString::fromLatin1(c.expected));
    }
}

TEST_F(ListButtonsTest, DockedPaneDisablesAllButShowCompletedWhichKeepsItsState) {
    // Step delete follows the step selection alone.
    apply({.step = 0});
    apply({.step = 0, .paneShown = false});
    EXPECT_EQ(states(), "01000001");
    apply({.cats = Cats::AllHidden, .step = 0});
    apply({.step = 0, .paneShown = false});
    EXPECT_EQ(states(), "00000001");
}

TEST_F(ListButtonsTest, ActiveCategoryStopsAtTheFirstShownCategory) {
    apply({.cats = Cats::OneShown});
    EXPECT_TRUE(w->goalLists().state.activecategory);
    apply({.cats = Cats::AllHidden});
    EXPECT_FALSE(w->goalLists().state.activecategory);
}

TEST_F(ListButtonsTest, NoGoalSelectedEmptiesTheStepList) {
    apply({.goal = -1});
    EXPECT_EQ(w->StepsBox->listCount(), 0);
}

TEST_F(ListButtonsTest, LeavingEditModeGivesTheStatesBack) {
    apply({.step = 0, .editMode = true});
    w->goalLists().ineditmode(false);
    EXPECT_EQ(states(), "11111111");
}

TEST_F(ListButtonsTest, CopyFollowsTheNameEditWhileTheGoalListHasFocus) {
    for (bool editing : {false, true}) {
        w->goalLists().state.cellEdit = editing;
        w->GoalsBox->enableMenuItems();
        EXPECT_EQ(EditCopy()->enabled(), editing);
    }
}

TEST_F(ListButtonsTest, EveryGoalFillSetsTheStepButtonsForTheSelectionItLeaves) {
    goal(homeId(), {.name = "Plant trees", .order = 1});
    for (bool shown : {false, true, false}) {
        SCOPED_TRACE(shown ? "a goal listed" : "no goal listed");
        EXPECT_TRUE(DatabaseMethods::DB->execute(QStringLiteral("UPDATE categories SET onview = ?1"),
                                                 {shown ? 1 : 0}))
            << DatabaseMethods::DB->lastError().toStdString();
        winMain::get().DBpopulateCatsList();
        // The other state beforehand, as the last fill or the window's creation left it.
        w->butStepAdd->setEnabled(!shown);
        Menu::instance().find(QStringLiteral("FileNewStep"))->setEnabled(!shown);

        winMain::get().DBpopulateGoalsBox();

        EXPECT_EQ(w->GoalsBox->listIndex(), shown ? 0 : -1);
        EXPECT_EQ(w->butStepAdd->isEnabled(), shown);
        EXPECT_EQ(itemOn("FileNewStep"), shown);
        EXPECT_FALSE(w->butStepDelete->isEnabled());
    }
}

// Hiding the lists pane turns the step "+" off; showing it again must turn it back on for the goal still
// selected, not only once another goal is clicked.
TEST_F(ListButtonsTest, ShowingTheListsAgainGivesTheStepButtonsBack) {
    goal(homeId(), {.name = "Plant trees", .order = 1});
    winMain::get().DBpopulateCatsList();
    winMain::get().DBpopulateGoalsBox();
    ASSERT_EQ(w->GoalsBox->listIndex(), 0);
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown again" : "hidden");
        w->ListShowHide();
        ASSERT_EQ(w->listsPaneShown(), shown);
        EXPECT_EQ(w->butStepAdd->isEnabled(), shown);
        EXPECT_EQ(itemOn("FileNewStep"), shown);
    }
}
