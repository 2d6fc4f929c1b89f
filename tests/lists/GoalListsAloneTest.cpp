// The lists built on their own, without a main window: a small store, the list boxes and buttons on a plain
// widget, and the board's side given by the test. What the lists read of the view comes only from the inputs
// they are given, and what they ask of the board goes only through the calls they are given.
#include "menubar/Menu.h"
#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "support/WindowlessControls.h"

#include <QApplication>

class GoalListsAlone : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        if (MenuItem* pane = Menu::instance().find(QStringLiteral("ViewHideList")))
            pane->setText(listtext::HideList);
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
        ids = sketch(homeId(), QStringLiteral("Old:0 Report:1{draft:1 sent:0} Shop:2"));
        ids[QStringLiteral("Call")] = goal(work, {.name = "Call", .order = 1});
        lists = make();
        lists->DBpopulateCatsList();
    }
    void TearDown() override {
        lists.reset();
        StoreFixture::TearDown();
    }

    std::unique_ptr<GoalLists> make() {
        GoalLists::Links links;
        links.host = [this]() -> WindowHost& { return host; };
        links.viewInputs = [this] { return view; };
        links.updateGrid = [this](bool rattle) { grids << rattle; };
        links.boardCells = [this]() -> const std::array<GridStep, 10>& { return cells; };
        links.tick = &tick;
        return std::make_unique<GoalLists>(controls.lists(), std::move(links));
    }
    QStringList namesIn(ListBox* list, int column) const {
        QStringList out;
        for (int r = 0; r < list->listCount(); ++r)
            out << list->cell(r, column);
        return out;
    }
    int rowOf(const QString& name) const {
        return static_cast<int>(namesIn(controls.GoalsBox, GoalsBoxRow::Name).indexOf(name));
    }

    DesktopDoubles desktop;
    WindowlessControls controls;
    WindowHost host;
    SoundPlayer tick{QStringLiteral("tick")};
    ViewInputs view;
    std::array<GridStep, 10> cells{};
    QList<bool> grids; // every board refresh the lists asked for, with its rattle flag
    std::map<QString, int> ids;
    int work = 0;
    std::unique_ptr<GoalLists> lists;
};

TEST_F(GoalListsAlone, FillTheGoalAndStepListsFromTheInputsTheyAreGiven) {
    struct Case {
        std::vector<int> shown; // by category: 0 Home, 1 Work
        bool showCompleted;
        QString word;
        QStringList goals;
        QStringList steps; // of the first goal listed
    };
    const Case cases[] = {
        {{0}, true, {}, {"Old", "Report", "Shop"}, {}},
        {{0}, false, {}, {"Report", "Shop"}, {"draft"}},
        {{0, 1}, false, {}, {"Report", "Shop", "Call"}, {"draft"}},
        {{1, 0}, false, {}, {"Call", "Report", "Shop"}, {}},
        {{0}, true, QStringLiteral("draft"), {"Report"}, {"sent", "draft"}},
        {{}, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        view = ViewInputs{};
        for (int k : c.shown)
            view.shownCategoryIds.push_back(k == 0 ? homeId() : work);
        view.showCompleted = c.showCompleted;
        view.searchWord = c.word;
        SCOPED_TRACE(c.goals.join(',').toStdString());
        controls.GoalsBox->setListIndex(-1);
        lists->DBpopulateGoalsBox();
        EXPECT_EQ(namesIn(controls.GoalsBox, GoalsBoxRow::Name), c.goals);
        EXPECT_EQ(namesIn(controls.StepsBox, StepsBoxRow::Name), c.steps);
    }
    EXPECT_EQ(namesIn(controls.CatsList, CatsListRow::Name), (QStringList{"All", "Home", "Work"}));
    EXPECT_TRUE(grids.isEmpty()); // a fill asks nothing of the board
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(GoalListsAlone, EditsReachTheStoreAndAskTheBoardThroughTheirLinks) {
    view.shownCategoryIds = {homeId()};
    view.showCompleted = false;
    lists->DBpopulateGoalsBox();
    ASSERT_EQ(namesIn(controls.GoalsBox, GoalsBoxRow::Name), (QStringList{"Report", "Shop"}));

    // A renamed goal refreshes the board only while a cell shows it or one of its steps.
    struct Rename {
        const char* goal;
        int cellId; // what cell 1 shows (0: empty)
        QString cellParent;
        int refreshes;
    };
    const QString report = QString::number(ids.at("Report"));
    const Rename renames[] = {
        {"Shop", 0, "0", 0},
        {"Shop", ids.at("Shop"), "0", 1},
        {"Report", ids.at("draft"), report, 1}, // its step, by the step's parent
        {"Report", ids.at("Shop"), "0", 0},
    };
    for (const Rename& r : renames) {
        SCOPED_TRACE(r.goal);
        cells = {};
        cells[1].id = r.cellId;
        cells[1].parentid = r.cellParent;
        grids.clear();
        const int row = rowOf(QString::fromLatin1(r.goal));
        ASSERT_GE(row, 0);
        controls.GoalsBox->setCell(row, GoalsBoxRow::Name, QStringLiteral("%1 2").arg(r.goal));
        lists->GoalsBox_CellLostFocus(row, GoalsBoxRow::Name);
        EXPECT_EQ(grids.size(), r.refreshes);
        controls.GoalsBox->setCell(row, GoalsBoxRow::Name, QString::fromLatin1(r.goal));
        lists->GoalsBox_CellLostFocus(row, GoalsBoxRow::Name);
    }

    // A tick of a goal without steps completes it in the store and asks for an in-place refresh, with the
    // tick sound the lists were given.
    host.prefs = std::make_unique<QMpreferences>();
    host.prefs->soundfx = true;
    grids.clear();
    lists->GoalsBox_CellClick(rowOf(QStringLiteral("Shop")), GoalsBoxRow::Tick, 0, 0);
    EXPECT_EQ(grids, QList<bool>{false});
    EXPECT_EQ(desktop.sounds->played, QStringList{"tick"});
    EXPECT_EQ(column(QStringLiteral("SELECT completiondate IS NOT NULL FROM steps WHERE step_id = ?1"),
                     {ids.at("Shop")}),
              QStringList{"1"});
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(GoalListsAlone, TheStoreRefillsTheLatestListsAndThoseBeforeThemWhenTheyGo) {
    view.shownCategoryIds = {homeId()};
    const auto refillThroughTheStore = [] {
        ASSERT_TRUE(storeHooks().populateGoalsBox);
        storeHooks().populateGoalsBox();
    };
    WindowlessControls otherControls;
    GoalLists::Links links;
    links.host = [this]() -> WindowHost& { return host; };
    links.viewInputs = [this] { return view; };
    links.updateGrid = [](bool) {};
    links.boardCells = [this]() -> const std::array<GridStep, 10>& { return cells; };
    links.tick = &tick;
    {
        GoalLists later(otherControls.lists(), links);
        refillThroughTheStore();
        EXPECT_EQ(otherControls.GoalsBox->listCount(), 3);
        EXPECT_EQ(controls.GoalsBox->listCount(), 0);
    }
    refillThroughTheStore(); // the lists made first take the refill back
    EXPECT_EQ(controls.GoalsBox->listCount(), 3);
}
