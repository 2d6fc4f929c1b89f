// One failed user action shows one alert: the rattle, the category list's clicks, the search and the board's
// refresh, on a store whose writes are refused and on one that lacks a table. The next action may alert
// again.
#include "grid/BoardFixture.h"
#include "store/StoreMessages.h"

#include <QTest>

using namespace DatabaseMethods;

namespace {

// Three categories of four goals each, whose first goal has two steps, behind a board laid out on
// a fixed rectangle so that a refresh has cells to fill.
class ActionAlerts : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Category names run C0, C1, C2 with 2 + c as their second argument, so 2, 3 and 4.
        for (int c = 0; c < 3; ++c) {
            const int cat = category("C" + QString::number(c), 2 + c);
            const std::vector<int> ids = goals(cat, 4);
            for (int k = 1; k <= 2; ++k)
                step(ids.front(), {.name = "S" + QString::number(k), .order = k});
        }
        fillCategoryList();
        // The preferences are made fresh for each test and switched silent; TearDown drops them
        // again.
        winMain::host().prefs = std::make_unique<QMpreferences>();
        winMain::host().prefs->soundfx = false;
        winMain& w = win();
        // Fixed rectangles give the board the same size on every run before sizestepgrids lays out
        // its cells from them.
        w.layout().setRect(w.rect2, QRect(248, 0, 666, 422));
        w.layout().setRect(w.GridRectangle, QRect(248, 0, 612, 422));
        w.boardView().sizestepgrids();
    }
    void TearDown() override {
        winMain::host().prefs.reset();
        // The search action leaves its word behind, and a later test would otherwise start
        // filtered.
        win().goalLists().state.searchword.clear();
        BoardFixture::TearDown();
    }

public:
    // Clicks the centre of column 1 of `row`, through the viewport, as a mouse would; row 0 is the
    // list's row for all categories.
    void clickCategory(int row) {
        ListBox* list = win().CatsList;
        const QRect r = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

protected:
    DesktopDoubles desktop;
};

struct Action {
    const char* name;
    std::function<void(ActionAlerts&)> run;
};

// Each action is run twice per test, so each has to fail the same way on a second try.
const Action kActions[] = {
    {"rattle",
     [](ActionAlerts&) {
         winMain& w = winMain::get();
         QTest::mousePress(w.RattleCanvas, Qt::LeftButton, {}, QPoint(20, 20));
         QTest::mouseRelease(w.RattleCanvas, Qt::LeftButton, {}, QPoint(20, 20));
     }},
    {"category shown or hidden", [](ActionAlerts& t) { t.clickCategory(2); }},
    {"all categories", [](ActionAlerts& t) { t.clickCategory(0); }},
    {"search", [](ActionAlerts&) { winMain::get().PerformSearch("G"); }},
    {"board refresh", [](ActionAlerts&) { winMain::get().updateGrid(false); }},
};

} // namespace

TEST_F(ActionAlerts, AStoreThatRefusesWritesShowsOneAlertPerAction) {
    // Six triggers, one per write kind on each table, so any write to steps or categories aborts
    // with the read-only message.
    for (const char* table : {"steps", "categories"})
        for (const char* when : {"UPDATE", "INSERT", "DELETE"})
            EXPECT_TRUE(DB()->execute(
                QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                               "'attempt to write a readonly database'); END")
                    .arg(when, table)))
                << DB()->lastError().toStdString();
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        win().boardView().state.gridstep.fill(
            0); // an empty board: every refresh places goals and counts their views
        doubles.alerts->messages.clear();
        // Taken before the action and compared after it: a refused action must leave every views
        // and onview value as it was.
        const QStringList before = column("SELECT views || ':' || onview FROM steps, categories");
        a.run(*this);
        ASSERT_EQ(doubles.alerts->messages.size(), 1) << doubles.alerts->messages.join("\n").toStdString();
        EXPECT_TRUE(doubles.alerts->messages[0].contains("readonly"));
        EXPECT_EQ(column("SELECT views || ':' || onview FROM steps, categories"), before);
        EXPECT_FALSE(DB()->inTransaction()) << "the action's transaction is over";

        // Emptied again so the second run has goals to place and views to count, which means
        // writes that are refused again.
        win().boardView().state.gridstep.fill(0);
        a.run(*this);
        EXPECT_EQ(doubles.alerts->messages.size(), 2) << "the next action alerts again";
    }
}

TEST_F(ActionAlerts, AStoreWithoutATableShowsOneAlertPerAction) {
    // With steps gone, every action that reads or writes goals fails with SQLite's "no such table:
    // steps" message.
    ASSERT_TRUE(DB()->execute("DROP TABLE steps"));
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        doubles.alerts->messages.clear();
        a.run(*this);
        ASSERT_EQ(doubles.alerts->messages.size(), 1) << doubles.alerts->messages.join("\n").toStdString();
        EXPECT_TRUE(doubles.alerts->messages[0].contains("no such table: steps"));
        a.run(*this);
        EXPECT_EQ(doubles.alerts->messages.size(), 2) << "the next action alerts again";
    }
}

// Outside the failed action, the goal list still shows what is stored.
TEST_F(ActionAlerts, TheListsStillShowTheStoreAfterAFailedAction) {
    // Only updates to steps are refused, so the refresh fails while its reads still succeed.
    EXPECT_TRUE(DB()->execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON steps BEGIN SELECT RAISE(ABORT, 'refused'); END"))
        << DB()->lastError().toStdString();
    win().boardView().state.gridstep.fill(0);
    winMain::get().updateGrid(true);
    EXPECT_EQ(doubles.alerts->messages.size(), 1);
    // 12 is three categories times four goals, read back from the store after the refused refresh.
    EXPECT_EQ(win().GoalsBox->listCount(), 12) << "the goal list is filled from the store after the failure";
}
