// Each menu command chosen on the real window, checked by its effect: the category manager placed over the
// window, the about window shown after its wait and shown again, Find, Hide/Show List, Show/Hide Completed,
// the Assign Category entries, New Goal and New Step, Check For Updates...
#include "CommandsFixture.h"
#include "app/winSplash.h"
#include "ui/categories/winEditCategories.h"

#include <QTimer>
#include <cmath>

namespace {

bool choose(const char* name) {
    return Menu::instance().choose(Menu::instance().find(QString::fromLatin1(name)));
}

// A clock that moves one tick each time it is read, however fast the event loop turns.
class CountingTicks : public TickSource {
public:
    mutable qint64 now = 500;
    qint64 ticks() const override { return ++now; }
};

class CommandsHost : public WindowHost {
public:
    int checks = 0;
    void checkForUpdates() override { ++checks; }
    AboutWindow* aboutWindow() override { return winSplash::instance(); }
};

} // namespace

class MenuCommandsTest : public CommandsFixture {};

TEST_F(MenuCommandsTest, EveryCommandOfTheWindowHasItsHandler) {
    const MenuHandlers* handlers = MenuHandlers::of(w);
    ASSERT_NE(handlers, nullptr);
    for (const char* name : {"CategoryEditCategories", "CatItem", "HelpUserManual", "FilePreferences",
                             "FileNewGoal", "FileNewStep", "ViewHideCompleted", "ViewHideList", "EditFind",
                             "FileAbout", "HelpCheckforUpdates", "FilePrint", "FilePageSetup",
                             "HelpOnlineForum", "HelpVideoTutorials", "WindowMinimize", "WindowZoom"})
        EXPECT_TRUE(handlers->has(QString::fromLatin1(name))) << name;
    // The platform's own items and the text commands of the fields have none.
    for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditSelectAll", "EditDelete", "FileQuit"})
        EXPECT_FALSE(handlers->has(QString::fromLatin1(name))) << name;
}

TEST_F(MenuCommandsTest, ManageCategoriesOpensTheManagerOverTheWindow) {
    runPass();
    EXPECT_FALSE(choose("CategoryEditCategories")) << "reported as not handled";
    winEditCategories* manager = w->categoryManager();
    ASSERT_TRUE(manager->isVisible());
    // Centred across the window, a third of the free height down.
    const int left = static_cast<int>(w->Left() + w->Width() * 0.5 - manager->width() * 0.5);
    const int top = static_cast<int>(w->Top() + (w->Height() - manager->height()) / 3.0);
    EXPECT_EQ(manager->geometry().topLeft(), QPoint(left, top));
    EXPECT_EQ(manager->CatsBox->listCount(), 3) << "filled from the store";
    manager->hide();
}

TEST_F(MenuCommandsTest, AboutShowsTheSameWindowAfterItsWaitEachTime) {
    CommandsHost host;
    host.prefs = std::make_unique<QMpreferences>();
    host.dbcheck = true;
    winMain::setHost(&host);
    auto ticks = std::make_shared<CountingTicks>();
    services::setTickSource(ticks);

    QList<qint64> shownAt;
    QList<winSplash*> shown;
    bool canvasFocused = false;
    QTimer dismiss;
    dismiss.setInterval(1);
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
        winSplash* about = winSplash::instance();
        if (!about->isVisible()) return;
        shownAt << ticks->now;
        shown << about;
        canvasFocused = about->canvas()->hasFocus() || canvasFocused;
        QTest::mouseClick(about->canvas(), Qt::LeftButton, {}, QPoint(350, 100));
    });
    dismiss.start();
    QList<qint64> chosenAt;
    for (int i = 0; i < 2; ++i) {
        chosenAt << ticks->now;
        EXPECT_FALSE(choose("FileAbout"));
        EXPECT_FALSE(winSplash::instance()->isVisible()) << "the click dismissed it";
    }
    dismiss.stop();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], shown[1]) << "one window, shown again";
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(shownAt[i] - chosenAt[i], 20) << "shown " << i;
    EXPECT_TRUE(canvasFocused);

    winMain::setHost(nullptr);
    services::setTickSource(desktop.ticks);
}

TEST_F(MenuCommandsTest, CheckForUpdatesAsksTheApplication) {
    CommandsHost host;
    host.dbcheck = true;
    winMain::setHost(&host);
    MenuItem* updates = item("HelpCheckforUpdates");
    const auto ownAction = updates->onAction;
    int ownActions = 0;
    updates->onAction = [&] {
        ++ownActions;
        return false; // lets the window's handler run as well
    };
    choose("HelpCheckforUpdates");
    EXPECT_EQ(ownActions, 1);
    EXPECT_EQ(host.checks, 1);
    updates->onAction = ownAction;
    winMain::setHost(nullptr);
}

TEST_F(MenuCommandsTest, FindPutsTheFocusInTheSearchField) {
    w->GoalsBox->setFocus();
    QApplication::processEvents();
    runPass();
    EXPECT_FALSE(choose("EditFind"));
    QWidget* field = w->MacOSXSearchField1.widget();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(waitUntil([&] { return field->hasFocus(); }));
}

TEST_F(MenuCommandsTest, HideListAndShowListFollowEachOther) {
    runPass();
    EXPECT_FALSE(choose("ViewHideList"));
    EXPECT_EQ(item("ViewHideList")->text(), geometrytext::ShowList);
    EXPECT_FALSE(w->rect3->isVisible());
    runPass();
    EXPECT_FALSE(item("FileNewGoal")->enabled());
    EXPECT_FALSE(choose("ViewHideList"));
    EXPECT_EQ(item("ViewHideList")->text(), geometrytext::HideList);
    EXPECT_TRUE(w->rect3->isVisible());
}

TEST_F(MenuCommandsTest, ShowCompletedPressesTheButtonAndItsCaptionFollowsTheSwitch) {
    const auto buttonAction = w->butviewdone->onAction;
    int presses = 0;
    w->butviewdone->onAction = [&] {
        ++presses;
        w->viewdone->setChecked(!w->viewdone->isChecked()); // what the button's own action flips
    };
    for (const QString& caption : {commandtext::ShowCompleted, commandtext::HideCompleted}) {
        runPass();
        EXPECT_FALSE(choose("ViewHideCompleted"));
        runPass();
        EXPECT_EQ(item("ViewHideCompleted")->text(), caption);
    }
    EXPECT_EQ(presses, 2);
    w->butviewdone->onAction = buttonAction;
}

TEST_F(MenuCommandsTest, AssignCategoryMovesToTheEntrysCategoryUnlessItIsTheGoalsOwn) {
    w->goalLists().state.Focus = commandtext::Goals;
    selectGoal("Swim"); // in Play, the category of order 3
    runPass();
    ASSERT_TRUE(entry(2)->checked());
    EXPECT_FALSE(Menu::instance().choose(entry(2)));
    EXPECT_TRUE(routes.isEmpty()) << "the goal's own category";
    EXPECT_FALSE(Menu::instance().choose(entry(0)));
    EXPECT_FALSE(Menu::instance().choose(entry(1)));
    EXPECT_EQ(routes, (QStringList{"AssignCategory 1", "AssignCategory 2"}));

    // With no goal selected the entries are on, and none does anything.
    routes.clear();
    w->GoalsBox->setListIndex(-1);
    runPass();
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(entry(k)->enabled());
        Menu::instance().choose(entry(k));
    }
    EXPECT_TRUE(routes.isEmpty());
}

TEST_F(MenuCommandsTest, AssignCategoryIsOffWhileTheGoalListIsNotFocused) {
    w->goalLists().state.Focus = commandtext::Steps;
    selectGoal("Swim");
    runPass();
    Menu::instance().choose(entry(0));
    EXPECT_TRUE(routes.isEmpty());
}

TEST_F(MenuCommandsTest, NewGoalAndNewStepOpenTheirRows) {
    selectGoal("Write");
    runPass();
    EXPECT_FALSE(choose("FileNewGoal"));
    EXPECT_EQ(routes, QStringList{"AddGoal"});
    ASSERT_TRUE(w->GoalsBox->isEditing()) << "a new goal's row opened for typing";
    // Nothing typed: the new goal's row goes when its edit ends, and the user selects a goal again.
    w->GoalsBox->endEdit();
    selectGoal("Write");
    runPass();
    EXPECT_FALSE(choose("FileNewStep"));
    EXPECT_EQ(routes, (QStringList{"AddGoal", "AddStep"}));
    ASSERT_TRUE(w->StepsBox->isEditing()) << "a new step's row opened for typing";
    EXPECT_EQ(w->StepsBox->listCount(), 3);
}
