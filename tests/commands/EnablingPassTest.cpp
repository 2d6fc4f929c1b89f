// The enabling pass: the items' states, captions and Assign Category marks over the window's state; nothing
// before the goal store is open; one log line per pass once it is; run before a menu opens and before a
// shortcut is matched, so that the shortcut of an item the pass disables does nothing.
#include "CommandsFixture.h"

#include <QMenu>

class EnablingPassTest : public CommandsFixture {
protected:
    struct State {
        QString focus = commandtext::Goals;
        QString goal = QStringLiteral("Write"); // empty: no goal selected
        bool categoriesShown = true;
        bool paneShown = true;
        bool showCompleted = true;
        bool namingNewGoal = false; // a new goal's name is being typed: its row's name is still empty
    };
    // The lists as the store has them, the entries new and the log empty.
    void reset() {
        w->goalLists().state.cellEdit = false;
        w->viewdone->setChecked(true);
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
        logged.clear();
    }
    void apply(const State& s) {
        item("ViewHideList")->setText(s.paneShown ? geometrytext::HideList : geometrytext::ShowList);
        w->viewdone->setChecked(s.showCompleted);
        if (!s.categoriesShown) {
            showCategories(false);
            winMain::get().DBpopulateGoalsBox(); // the goal list follows the shown categories
        }
        if (s.goal.isEmpty())
            w->GoalsBox->setListIndex(-1);
        else
            selectGoal(s.goal);
        if (s.namingNewGoal) {
            w->GoalsBox->setCell(w->GoalsBox->listIndex(), GoalsBoxRow::Name, QString());
            w->goalLists().state.cellEdit = true;
        }
        w->goalLists().state.Focus = s.focus;
    }
    // New Goal, New Step, Show/Hide Completed, Assign Category, Edit > Delete: '1' enabled.
    static QString states() {
        QString out;
        for (const char* name :
             {"FileNewGoal", "FileNewStep", "ViewHideCompleted", "CategoryAssignCategory", "EditDelete"})
            out += item(name)->enabled() ? '1' : '0';
        return out;
    }
    // The Assign Category entries: 'x' checked, '1' enabled and not checked, '0' disabled.
    static QString entries() {
        QString out;
        for (int k = 0; k < CategoryAssignCategory()->count(); ++k)
            out += entry(k)->checked() ? 'x' : entry(k)->enabled() ? '1' : '0';
        return out;
    }
};

TEST_F(EnablingPassTest, ItemsFollowTheWindowsState) {
    struct Case {
        const char* name;
        State state;
        const char* states;
        const char* entries; // Home, Work, Play
        const QString& completedCaption;
    };
    const Case cases[] = {
        {"goal of the first category, goal list focused", {}, "11111", "x11", commandtext::HideCompleted},
        {"goal of the third category", {.goal = "Swim"}, "11111", "11x", commandtext::HideCompleted},
        {"goal list focused, no goal selected", {.goal = ""}, "10111", "111", commandtext::HideCompleted},
        // New entries are enabled by the menus themselves (their handler is registered); the pass leaves
        // them.
        {"step list focused", {.focus = commandtext::Steps}, "11101", "111", commandtext::HideCompleted},
        {"neither list focused yet", {.focus = ""}, "11100", "111", commandtext::HideCompleted},
        {"lists pane docked away", {.paneShown = false}, "00011", "x11", commandtext::HideCompleted},
        {"every category hidden",
         {.goal = "", .categoriesShown = false},
         "00011",
         "111",
         commandtext::HideCompleted},
        {"completed goals hidden", {.showCompleted = false}, "11111", "x11", commandtext::ShowCompleted},
        {"a new goal's name typed", {.namingNewGoal = true}, "10111", "x11", commandtext::HideCompleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        apply(c.state);
        runPass();
        EXPECT_EQ(states(), c.states);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(item("ViewHideCompleted")->text(), c.completedCaption);
        for (const char* name : {"FileQuit", "FilePreferences", "EditMenu", "EditFind", "ViewHideList"})
            EXPECT_TRUE(item(name)->enabled()) << name;
        EXPECT_EQ(logged, QStringList{commandtext::EnableLog});
    }
    reset();
}

TEST_F(EnablingPassTest, EntriesKeepTheirMarksWhileTheGoalListIsNotFocused) {
    apply({.goal = "Swim"});
    runPass();
    ASSERT_EQ(entries(), "11x");
    w->goalLists().state.Focus = commandtext::Steps;
    runPass();
    EXPECT_FALSE(item("CategoryAssignCategory")->enabled());
    EXPECT_EQ(entries(), "11x") << "only the submenu is switched off";
}

TEST_F(EnablingPassTest, FocusComesFromTheListsThatTookIt) {
    const auto focus = [this](QWidget* list) {
        w->setFocus(); // from elsewhere, so that the list takes the focus anew
        QApplication::processEvents();
        list->setFocus();
        QApplication::processEvents();
    };
    focus(w->StepsBox);
    ASSERT_EQ(w->goalLists().state.Focus, commandtext::Steps);
    runPass();
    EXPECT_EQ(states().right(2), "01") << "steps: no Assign Category, but Delete";
    focus(w->GoalsBox);
    ASSERT_EQ(w->goalLists().state.Focus, commandtext::Goals);
    runPass();
    EXPECT_EQ(states().right(2), "11");
}

TEST_F(EnablingPassTest, NothingChangesBeforeTheStoreIsOpen) {
    winMain::host().dbcheck = false;
    w->GoalsBox->setListIndex(-1);
    w->StepsBox->addRow(QStringList{"1", "", "left over", "99", "true"});
    item("FileNewStep")->setEnabled(true); // not enabled automatically: only the pass would change these
    item("CategoryAssignCategory")->setEnabled(false);
    item("EditMenu")->setEnabled(false);
    item("ViewHideCompleted")->setText(commandtext::ShowCompleted);
    w->goalLists().state.Focus = commandtext::Goals;
    runPass();
    EXPECT_TRUE(item("FileNewStep")->enabled());
    EXPECT_FALSE(item("CategoryAssignCategory")->enabled());
    EXPECT_FALSE(item("EditMenu")->enabled());
    EXPECT_EQ(item("ViewHideCompleted")->text(), commandtext::ShowCompleted);
    EXPECT_EQ(w->StepsBox->listCount(), 1) << "no button update ran";
    EXPECT_TRUE(logged.isEmpty());

    winMain::host().dbcheck = true;
    runPass();
    EXPECT_FALSE(item("FileNewStep")->enabled());
    EXPECT_TRUE(item("CategoryAssignCategory")->enabled());
    EXPECT_EQ(item("ViewHideCompleted")->text(), commandtext::HideCompleted);
    EXPECT_EQ(w->StepsBox->listCount(), 0) << "no goal selected: the step list is emptied";
    EXPECT_EQ(logged, QStringList{commandtext::EnableLog});
}

TEST_F(EnablingPassTest, RunsBeforeEachMenuOpens) {
    apply({.goal = "Swim"});
    for (const char* title : {"FileMenu", "EditMenu", "CategoryMenu", "ViewMenu", "WindowMenu", "HelpMenu"}) {
        SCOPED_TRACE(title);
        logged.clear();
        item("ViewHideCompleted")->setText(QStringLiteral("stale"));
        QMenu* menu = item(title)->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(w->mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        menu->hide();
        EXPECT_EQ(logged, QStringList{commandtext::EnableLog});
        EXPECT_EQ(item("ViewHideCompleted")->text(), commandtext::HideCompleted);
    }
}

TEST_F(EnablingPassTest, AShortcutOfAnItemThePassDisablesDoesNothing) {
    w->GoalsBox->setListIndex(-1);
    w->GoalsBox->setFocus();
    QApplication::processEvents();
    item("FileNewStep")->setEnabled(true); // left on by an earlier state: the pass switches it off first
    desktop.keyboard->held = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyClick(w->GoalsBox, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(item("FileNewStep")->enabled());
    EXPECT_TRUE(routes.isEmpty());
    EXPECT_FALSE(w->StepsBox->isEditing());
    EXPECT_FALSE(logged.isEmpty()) << "the pass ran for the shortcut";

    // With a goal selected the same keys open a new step, once.
    selectGoal("Write");
    QTest::keyClick(w->GoalsBox, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(routes, QStringList{"AddStep"});
    EXPECT_TRUE(w->StepsBox->isEditing());
}

TEST_F(EnablingPassTest, APaneDockedAwayTakesNewGoalsShortcut) {
    selectGoal("Write");
    w->GoalsBox->setFocus();
    QApplication::processEvents();
    item("ViewHideList")->setText(geometrytext::ShowList);
    desktop.keyboard->held = Qt::ControlModifier;
    QTest::keyClick(w->GoalsBox, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(item("FileNewGoal")->enabled());
    EXPECT_TRUE(routes.isEmpty());
}
