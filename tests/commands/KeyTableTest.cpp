// The window's key table: each key with and without Ctrl (Command) and Shift, as held when the key is
// handled, routed to its action under its conditions; every other key does nothing; every key is handled.
#include "CommandsFixture.h"
#include "ui/lists/ListMessages.h"

namespace {

QString key(int code) {
    return QString(QChar(code));
}

} // namespace

class KeyTableTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        buttonAction = w->butviewdone->onAction;
        w->butviewdone->onAction = [this] { ++presses; };
        w->boardView().onUpdateGrid = [this](bool rattle) {
            if (rattle) ++rattles;
        };
    }
    void TearDown() override {
        w->butviewdone->onAction = buttonAction;
        if (listsDocked) w->ListShowHide();
        if (stepsMoved) placeStepsBar(stepsBar);
        CommandsFixture::TearDown();
    }

    struct State {
        QString focus = commandtext::Goals;
        bool goal = true;         // "Write" selected, else no goal
        bool step = true;         // its first step selected
        bool categories = true;   // a category shown
        bool listsDocked = false; // the lists pane docked away
        bool stepsDocked = false; // the steps pane docked at the right edge
        bool sounds = true;
        const char* off =
            ""; // buttons switched off: 'a' goal add, 'd' goal delete, 's' step add, 'x' step delete
    };
    void apply(const State& s) {
        if (!s.goal)
            w->GoalsBox->setListIndex(-1);
        else
            selectGoal("Write");
        if (s.step && s.goal) selectStep(0);
        if (!s.categories) showCategories(false);
        if (s.listsDocked) {
            w->ListShowHide();
            listsDocked = true;
        }
        if (s.stepsDocked) {
            stepsBar = w->WindowSplitter3->position();
            stepsMoved = true;
            placeStepsBar(w->Width() - w->WindowSplitter3->width());
        }
        winMain::host().prefs->soundfx = s.sounds;
        w->goalLists().state.Focus = s.focus;
        w->updateGoalsbuts();
        w->updateStepsbuts();
        const QString off = QString::fromLatin1(s.off);
        for (auto [letter, button] : {std::pair{'a', w->butGoalAdd}, std::pair{'d', w->butGoalDelete},
                                      std::pair{'s', w->butStepAdd}, std::pair{'x', w->butStepDelete}})
            if (off.contains(QLatin1Char(letter))) button->Disable();
    }
    void placeStepsBar(int position) {
        WindowSplitter* bar = w->WindowSplitter3;
        bar->setDockAfter(false);
        bar->setPosition(position);
        bar->setDockAfter(true);
    }
    // What the key did: the lists' commands, then "rattle", "sound", "press" and "find" as they happened.
    QStringList effects() const {
        QStringList out = routes;
        for (int i = 0; i < rattles; ++i)
            out << "rattle";
        for (int i = 0; i < desktop.sounds->played.size(); ++i)
            out << "sound";
        for (int i = 0; i < presses; ++i)
            out << "press";
        if (QWidget* field = w->MacOSXSearchField1.widget(); field && field->hasFocus()) out << "find";
        return out;
    }

    int presses = 0, rattles = 0;
    std::function<void()> buttonAction;
    bool listsDocked = false, stepsMoved = false;
    int stepsBar = 0;
};

TEST_F(KeyTableTest, EachKeyGoesToItsActionUnderItsConditions) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, cmd = Qt::ControlModifier,
                                shiftCmd = Qt::ControlModifier | Qt::ShiftModifier, alt = Qt::AltModifier;
    struct Case {
        const char* name;
        int code;
        Qt::KeyboardModifiers held;
        State state;
        QStringList effects;
    };
    const Case cases[] = {
        {"Ctrl+Return: a new board with its sound", 13, cmd, {}, {"rattle", "sound"}},
        {"Ctrl+Return, sounds off", 13, cmd, {.sounds = false}, {"rattle"}},
        {"Ctrl+Return, lists docked away", 13, cmd, {.listsDocked = true}, {"rattle", "sound"}},
        {"Ctrl+Return, no category shown", 13, cmd, {.categories = false}, {"rattle", "sound"}},
        {"Return alone", 13, none, {}, {}},
        {"Alt+Return", 13, alt, {}, {}},
        {"Ctrl+Tab", 9, cmd, {}, {}},
        {"Ctrl+K", 'k', cmd, {}, {"press"}},
        {"K alone", 'k', none, {}, {}},
        {"Ctrl+K, lists docked away", 'k', cmd, {.listsDocked = true}, {}},
        {"Ctrl+K, no category shown", 'k', cmd, {.categories = false}, {}},
        {"Ctrl+Shift+K as a capital", 'K', shiftCmd, {}, {}},
        {"Ctrl+F", 'f', cmd, {}, {"find"}},
        {"F alone", 'f', none, {}, {}},
        {"Backspace, step list focused", 8, none, {.focus = commandtext::Steps}, {"DeleteStep"}},
        {"Delete, step list focused", 127, none, {.focus = commandtext::Steps}, {"DeleteStep"}},
        {"Ctrl+Delete, step list focused", 127, cmd, {.focus = commandtext::Steps}, {"DeleteStep"}},
        {"Backspace, step delete off: the goal is not deleted",
         8,
         none,
         {.focus = commandtext::Steps, .off = "x"},
         {}},
        {"Backspace, goal list focused", 8, none, {}, {"DeleteGoal"}},
        {"Delete, goal list focused, goal delete off", 127, none, {.off = "d"}, {}},
        {"Backspace before either list had the focus", 8, none, {.focus = ""}, {}},
        {"Ctrl+N", 'n', cmd, {}, {"AddGoal"}},
        {"Ctrl+N, steps pane docked", 'n', cmd, {.stepsDocked = true}, {"AddGoal"}},
        {"Ctrl+N, lists docked away", 'n', cmd, {.listsDocked = true}, {}},
        {"Ctrl+N, no category shown", 'n', cmd, {.categories = false}, {}},
        {"Ctrl+N, goal add off", 'n', cmd, {.off = "a"}, {}},
        {"N alone", 'n', none, {}, {}},
        {"Shift+Ctrl+N", 'n', shiftCmd, {}, {"AddStep"}},
        {"Shift+Ctrl+N, no goal selected", 'n', shiftCmd, {.goal = false}, {}},
        {"Shift+Ctrl+N, steps pane docked", 'n', shiftCmd, {.stepsDocked = true}, {}},
        {"Shift+Ctrl+N, lists docked away", 'n', shiftCmd, {.listsDocked = true}, {}},
        {"Shift+Ctrl+N, step add off", 'n', shiftCmd, {.off = "s"}, {}},
        {"Shift+Ctrl+N, no category shown", 'n', shiftCmd, {.categories = false}, {}},
        {"Escape", 27, none, {}, {}},
        {"an arrow", 30, cmd, {}, {}},
        {"a letter without a row", 'a', cmd, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the same start: the lists from the store, the panes shown, nothing recorded.
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
        w->GoalsBox->setFocus();
        QApplication::processEvents();
        routes.clear();
        presses = rattles = 0;
        desktop.sounds->played.clear();
        doubles.alerts->answers = {1}; // a deletion's question is answered "Cancel": the store stays as it is
        desktop.keyboard->held = c.held;
        apply(c.state);
        EXPECT_TRUE(w->Event_KeyDown(key(c.code))) << "every key is handled";
        QApplication::processEvents();
        EXPECT_EQ(effects(), c.effects);
        desktop.keyboard->held = none;
        if (listsDocked) w->ListShowHide();
        if (stepsMoved) placeStepsBar(stepsBar);
        listsDocked = stepsMoved = false;
        for (ListBox* list : {w->GoalsBox, w->StepsBox})
            if (list->isEditing()) list->endEdit();
        w->goalLists().state.addingstep = w->goalLists().state.uniquestep = w->goalLists().state.cellEdit =
            false;
    }
}

TEST_F(KeyTableTest, KeysThatTheListsLeaveReachTheWindow) {
    selectGoal("Write");
    selectStep(0);
    w->StepsBox->setFocus();
    QApplication::processEvents();
    w->goalLists().state.Focus = commandtext::Steps;
    doubles.alerts->answers = {0}; // "Delete"
    QTest::keyClick(w->StepsBox, Qt::Key_Backspace);
    EXPECT_EQ(routes, QStringList{"DeleteStep"});
    EXPECT_EQ(doubles.alerts->messages, QStringList{listmsg::kDeleteStep});
    EXPECT_EQ(sketchOf(homeId()), "Read:2 Write:1{w2:1}") << "the step went, after the question";
}

TEST_F(KeyTableTest, ModifiersAreThoseHeldWhenTheKeyIsHandled) {
    // The event says Ctrl, but it was let go before the key was handled: no new board.
    desktop.keyboard->held = Qt::NoModifier;
    QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(rattles, 0);
    // The event came without it, but Ctrl is down now.
    desktop.keyboard->held = Qt::ControlModifier;
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(rattles, 1);
    EXPECT_EQ(desktop.sounds->played.size(), 1);
}

TEST_F(KeyTableTest, ShiftCtrlNArrivesAsTheLowerCaseLetter) {
    selectGoal("Write");
    w->goalLists().state.Focus = commandtext::Goals;
    // The menu's shortcut is out of the way: the window's own key handling decides.
    item("FileNewStep")->setKeyboardShortcut(QString());
    desktop.keyboard->held = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    item("FileNewStep")->setKeyboardShortcut(QStringLiteral("Cmd+Shift+N"));
    EXPECT_EQ(routes, QStringList{"AddStep"});
    EXPECT_TRUE(w->StepsBox->isEditing());
}

// Tab and Shift+Tab go nowhere: from a list, the search field or the window itself (after a click on the
// board) the focus, the selections and the list that a deletion acts on stay as they were, and an open
// name keeps its editor.
TEST_F(KeyTableTest, TabAndShiftTabLeaveTheFocusWhereItIs) {
    selectGoal("Write");
    selectStep(0);
    const int goalRow = w->GoalsBox->listIndex();
    struct Start {
        const char* name;
        QWidget* widget;
    };
    const Start starts[] = {{"goal list", w->GoalsBox},
                            {"step list", w->StepsBox},
                            {"search field", w->MacOSXSearchField1.widget()},
                            {"the window", w}};
    const std::pair<Qt::Key, Qt::KeyboardModifiers> tabs[] = {{Qt::Key_Tab, Qt::NoModifier},
                                                              {Qt::Key_Backtab, Qt::ShiftModifier},
                                                              {Qt::Key_Tab, Qt::ShiftModifier}};
    for (const Start& s : starts) {
        ASSERT_TRUE(s.widget);
        s.widget->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), s.widget) << s.name;
        const QString focus = w->goalLists().state.Focus;
        for (const auto& [key, held] : tabs) {
            SCOPED_TRACE(testing::Message() << s.name << ", key " << key << ", modifiers " << held);
            QTest::keyClick(s.widget, key, held);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), s.widget);
            EXPECT_EQ(w->goalLists().state.Focus, focus);
            EXPECT_EQ(w->GoalsBox->listIndex(), goalRow);
            EXPECT_EQ(w->StepsBox->listIndex(), 0);
        }
    }
    EXPECT_TRUE(routes.isEmpty()) << routes.join(", ").toStdString();

    // What was seen: a step selected, Tab, Backspace asked to delete the goal and all its steps.
    w->StepsBox->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    doubles.alerts->answers = {1}; // "Cancel"
    QTest::keyClick(w->StepsBox, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(doubles.alerts->messages, QStringList{listmsg::kDeleteStep});

    // Typing a name: Tab neither ends the edit nor moves on.
    w->GoalsBox->editCell(goalRow, GoalsBoxRow::Name);
    ASSERT_TRUE(w->GoalsBox->isEditing());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    for (const auto& [key, held] : tabs) {
        QTest::keyClick(editor, key, held);
        QApplication::processEvents();
        EXPECT_TRUE(w->GoalsBox->isEditing());
        EXPECT_EQ(QApplication::focusWidget(), editor);
    }
    w->GoalsBox->endEdit();
    EXPECT_EQ(sketchOf(homeId()), "Read:2 Write:1{w1:1 w2:2}") << "nothing stored or moved";
}
