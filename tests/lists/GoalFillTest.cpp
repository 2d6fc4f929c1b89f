// The goal and step list fills: shown categories in list order, show completed, the search word (bound, with
// its wildcards), the re-selected row, and the steps greyed by a search.
#include "ListsFixture.h"
#include "support/ControlSupport.h"
#include "support/ModelLog.h"

#include <QLineEdit>
#include <functional>
#include <sqlite3.h>

using namespace DatabaseMethods;

// Each test starts from the store fixture's Home category plus the rows SetUp adds; the ids kept
// in the fields let tests build expected rows and aim SQL updates at one record without looking it
// up.
class GoalFillTest : public ListsFixture {
protected:
    // Home (order 1): a completed goal, then "Write report" with a pending and a completed step.
    // Work (order 2): "Call Bob" with priority, "ABC plan", and a goal whose name holds quotes.
    // Play (order 3, hidden): "Hidden goal".
    void SetUp() override {
        // The base SetUp runs first so the store and the Home category exist before category() and
        // goal() write to them.
        ListsFixture::SetUp();
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
        play = category(QStringLiteral("Play"), 3, QStringLiteral("&hFF6A67"), false);
        // Order 0 puts the completed goal ahead of Write report in Home, so with show completed on
        // it is row 0 and Write report is row 1; several tests below pick row 1 for that reason.
        done = goal(homeId(), {.name = "Old done", .order = 0, .completed = "2026-02-01 10:00:00"});
        report = goal(homeId(), {.name = "Write report", .order = 1});
        outline = step(report, {.name = "draft outline", .order = 1});
        // The completed step has order 0, so with show completed on it lists before "draft
        // outline"; its apostrophe is what the "it's" searches look for.
        step(report, {.name = "check it's right", .order = 0, .completed = "2026-02-02 10:00:00"});
        bob = goal(work, {.name = "Call Bob", .order = 1, .priority = true});
        goal(work, {.name = "ABC plan", .order = 2});
        // A name built like an SQL injection, so a search for it shows whether the word is bound
        // as a parameter or pasted into the query.
        goal(work, {.name = "x' OR '1'='1 trick", .order = 3});
        // Play is hidden, so this goal must never appear in the goal list, whatever the search
        // word.
        goal(play, {.name = "Hidden goal", .order = 1});
        // Only the category list is filled here; each test fills the goal list itself, so nothing
        // is selected or listed until it does.
        winMain::get().DBpopulateCatsList();
    }
    // Names in row order, which is the order the expectations below are written in.
    QStringList goals() { return columnOf(w->GoalsBox, GoalsBoxRow::Name); }
    int work = 0, play = 0, done = 0, report = 0, outline = 0, bob = 0;
};

TEST_F(GoalFillTest, ShownCategoriesInListOrderFilteredBySearchAndShowCompleted) {
    struct Case {
        bool showCompleted;
        const char* word;
        QStringList expected;
    };
    const QStringList workAll{"Call Bob", "ABC plan", "x' OR '1'='1 trick"};
    // The "%" case lists the same rows as the empty word with show completed off, because "%"
    // matches every name; "a_c" finds "ABC plan" because "_" matches its one "B" and case is
    // ignored.
    const Case cases[] = {
        {true, "", QStringList{"Old done", "Write report"} + workAll},
        {false, "", QStringList{"Write report"} + workAll},
        {true, "REPORT", {"Write report"}},             // the goal's own name, case ignored
        {false, "outline", {"Write report"}},           // one of its steps
        {false, "it's", {"Write report"}},              // only a completed step holds it
        {true, "nothing like it", {}},                  // neither
        {true, "x' OR '1'='1", {"x' OR '1'='1 trick"}}, // found as text, never as SQL
        {true, "a_c", {"ABC plan"}},                    // the wildcards keep their meaning
        {false, "%", QStringList{"Write report"} + workAll},
    };
    // Each case sets both inputs before its refill, so its result depends only on those two inputs
    // and not on the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        w->viewdone->setChecked(c.showCompleted);
        w->goalLists().state.searchword = QString::fromUtf8(c.word);
        winMain::get().DBpopulateGoalsBox();
        EXPECT_EQ(goals(), c.expected);
    }
    // No alert means every query ran, including the one with the quoted word.
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(GoalFillTest, EachShownRowListsTheGoalsOfItsOwnCategoryWhateverTheOrders) {
    // Orders with a gap (1, 3, 5): row 3 of the category list is Work. Read by order, it listed Play's goal
    // under Work's row.
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE categories SET myorder = 5 WHERE category_id = ?1"), {work}));
    // The category list is refilled so its rows follow the new orders: Home 1, Play 3, Work 5.
    winMain::get().DBpopulateCatsList();
    // Play is hidden but still has a row in the category list; only the goal list leaves it out.
    ASSERT_EQ(columnOf(w->CatsList, CatsListRow::Name), (QStringList{"All", "Home", "Play", "Work"}));
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(goals(),
              (QStringList{"Old done", "Write report", "Call Bob", "ABC plan", "x' OR '1'='1 trick"}));
    // The last goal row must name Work, so the goals are tied to their category by id, not by the
    // category's order number.
    EXPECT_EQ(columnOf(w->GoalsBox, GoalsBoxRow::CategoryName).last(), "Work");
}

TEST_F(GoalFillTest, RowCarriesTheGoalAndItsCategory) {
    winMain::get().DBpopulateGoalsBox();
    ListBox* l = w->GoalsBox;
    // Show completed is on here: Old done, Write report, Call Bob, ABC plan and the quoted goal.
    ASSERT_EQ(l->listCount(), 5);
    // By the fixture's data, column 8 is "true" only for the completed goal, column 9 only for the
    // priority goal and column 10 only for the goal with steps; column 0 is the goal's order
    // within its category.
    const QStringList doneRow{
        "0",        "",     "",      "Old done", "Home", QString::number(done), QString::number(homeId()),
        "&h48BE78", "true", "false", "false"};
    const QStringList reportRow{"1",
                                "",
                                "",
                                "Write report",
                                "Home",
                                QString::number(report),
                                QString::number(homeId()),
                                "&h48BE78",
                                "false",
                                "false",
                                "true"};
    const QStringList bobRow{
        "1",        "",      "",     "Call Bob", "Work", QString::number(bob), QString::number(work),
        "&h7286EC", "false", "true", "false"};
    // All 11 columns are compared, with the column index streamed so a failure names the column.
    for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(l->cell(0, c), doneRow[c]) << c;
        EXPECT_EQ(l->cell(1, c), reportRow[c]) << c;
        EXPECT_EQ(l->cell(2, c), bobRow[c]) << c;
    }
    // The search reads the same columns.
    w->goalLists().state.searchword = QStringLiteral("Bob");
    // The filtered fill must produce a row identical to the unfiltered one, column by column.
    winMain::get().DBpopulateGoalsBox();
    ASSERT_EQ(l->listCount(), 1);
    for (int c = 0; c <= 10; ++c)
        EXPECT_EQ(l->cell(0, c), bobRow[c]) << c;
}

TEST_F(GoalFillTest, SelectedRowIsKeptByIndexAcrossRefills) {
    ListBox* l = w->GoalsBox;
    winMain::get().DBpopulateGoalsBox();
    // With no row selected, a fill selects row 0.
    EXPECT_EQ(l->listIndex(), 0) << "nothing selected before: the first row";
    l->setListIndex(3);
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(l->listIndex(), 3);
    // Hiding Home shortens the list: row 3 is now another goal, still selected by its index.
    EXPECT_TRUE(
        DB->execute(QStringLiteral("UPDATE categories SET onview = 0 WHERE category_id = ?1"), {homeId()}))
        << DB->lastError().toStdString();
    winMain::get().DBpopulateCatsList();
    winMain::get().DBpopulateGoalsBox();
    // With Home hidden only Work's three goals remain, rows 0 to 2, so index 3 is out of range and
    // nothing is selected.
    EXPECT_EQ(l->listIndex(), -1) << "no row 3 any more";
    // With no goal selected, the step list is emptied.
    EXPECT_EQ(w->StepsBox->listCount(), 0);
    // The next refill starts from no selection, so it picks row 0 again, now Call Bob.
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(l->listIndex(), 0);
    EXPECT_EQ(l->cell(0, GoalsBoxRow::Name), "Call Bob");
}

TEST_F(GoalFillTest, NoShownCategoryEmptiesBothLists) {
    winMain::get().DBpopulateGoalsBox();
    w->GoalsBox->setListIndex(1);
    // Row 1 is Write report, the goal with steps, so the step list has rows before the categories
    // are hidden.
    winMain::get().DBpopulateStepsBox(1);
    ASSERT_GT(w->StepsBox->listCount(), 0);
    // No WHERE clause: every category, Home included, is hidden.
    EXPECT_TRUE(DB->execute(QStringLiteral("UPDATE categories SET onview = 0")))
        << DB->lastError().toStdString();
    winMain::get().DBpopulateCatsList();
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(w->GoalsBox->listCount(), 0);
    EXPECT_EQ(w->StepsBox->listCount(), 0);
}

TEST_F(GoalFillTest, StepListMarksSearchMissesAndFollowsShowCompleted) {
    struct Case {
        bool showCompleted;
        const char* word;
        QStringList names, matches;
    };
    const Case cases[] = {
        {true, "", {"check it's right", "draft outline"}, {"true", "true"}},
        {false, "", {"draft outline"}, {"true"}},
        {true, "OUTLINE", {"check it's right", "draft outline"}, {"false", "true"}},
        {false, "it's", {"draft outline"}, {"false"}}, // the goal stays for its completed step
        {true, "report", {"check it's right", "draft outline"}, {"false", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        w->viewdone->setChecked(c.showCompleted);
        w->goalLists().state.searchword = QString::fromUtf8(c.word);
        // Clearing the selection lets the refill choose its own row, as it would on a fresh fill.
        w->GoalsBox->setListIndex(-1);
        winMain::get()
            .DBpopulateGoalsBox(); // selects Write report (the first row when show completed is off)
        // Only with show completed on and no word does Old done come first and push Write report
        // to row 1; in every other case Write report is row 0.
        const int row = w->viewdone->isChecked() && QString::fromUtf8(c.word).isEmpty() ? 1 : 0;
        // When the refill chose a different row, Write report is selected and its steps are filled
        // explicitly so the checks below read its steps.
        if (w->GoalsBox->listIndex() != row) {
            w->GoalsBox->setListIndex(row);
            winMain::get().DBpopulateStepsBox(row);
        }
        ASSERT_EQ(w->GoalsBox->cell(row, GoalsBoxRow::Name), "Write report");
        EXPECT_EQ(columnOf(w->StepsBox, StepsBoxRow::Name), c.names);
        // Match is "true" for a step when there is no word or the step holds it; for "report" both
        // are "false" because only the goal's own name matches.
        EXPECT_EQ(columnOf(w->StepsBox, StepsBoxRow::Match), c.matches);
        EXPECT_EQ(w->StepsBox->listIndex(), -1) << "a goal refill leaves no step selected";
    }
}

TEST_F(GoalFillTest, StepListRowsAndSelectionKeptByItsOwnRefill) {
    winMain::get().DBpopulateGoalsBox();
    w->GoalsBox->setListIndex(1);
    winMain::get().DBpopulateStepsBox(1);
    ListBox* s = w->StepsBox;
    ASSERT_EQ(s->listCount(), 2);
    // Row 1 is "draft outline": order 1 and pending, so its tick cell is empty.
    EXPECT_EQ(s->cell(1, StepsBoxRow::Order), "1");
    EXPECT_EQ(s->cell(1, StepsBoxRow::Tick), "");
    EXPECT_EQ(s->cell(1, StepsBoxRow::Id), QString::number(outline));
    s->setListIndex(1);
    // Refilling the same goal's steps keeps the selected step row.
    winMain::get().DBpopulateStepsBox(1);
    EXPECT_EQ(s->listIndex(), 1);
}

TEST_F(GoalFillTest, RowThatNamesNoGoalListsNoSteps) {
    winMain::get().DBpopulateGoalsBox();
    // An empty id must not become 0, which would list every goal as a step.
    for (int row : {-1, 99}) {
        winMain::get().DBpopulateStepsBox(row);
        EXPECT_EQ(w->StepsBox->listCount(), 0) << row;
    }
    // A row with only its order cell set, so its id cell is empty.
    w->GoalsBox->addRow(QStringLiteral("4")); // a new goal's row: no id yet
    // lastIndex is the row just added.
    winMain::get().DBpopulateStepsBox(w->GoalsBox->lastIndex());
    EXPECT_EQ(w->StepsBox->listCount(), 0);
}

TEST_F(GoalFillTest, StoreRefillsTheGoalListAfterAddsAndRemovals) {
    winMain::get().DBpopulateGoalsBox();
    // There is no explicit refill here or after the removal; the store's add and remove must
    // refill the goal list themselves.
    DBaddNameRecord(QStringLiteral("New goal"), 4, false, 0, work);
    EXPECT_TRUE(goals().contains("New goal"));
    DBremoveNameRecord(bob);
    EXPECT_FALSE(goals().contains("Call Bob"));
}

// A refill of exactly what the goal list shows (a rattle only counts views) leaves the list as it is; every
// change of what it would show, of the store by this or another connection, of the view's inputs, or of the
// list itself, refills it.
TEST_F(GoalFillTest, ARefillOfWhatTheListShowsIsLeftOutAndEveryChangeRefills) {
    ListBox* l = w->GoalsBox;
    winMain::get().DBpopulateGoalsBox();
    const QStringList all = goals();
    // The generation counts writes to the list's contents; an unchanged value means a refill wrote
    // nothing.
    quint64 written = l->contentGeneration();
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(l->contentGeneration(), written) << "the same rows again: left out";
    const int viewsBefore = orders("SELECT SUM(views) FROM steps").at(0);
    // A rattle raises the view counts in the steps table; views are not a listed column, so the
    // list must stay as it was.
    w->updateGrid(true); // a rattle
    EXPECT_GT(orders("SELECT SUM(views) FROM steps").at(0), viewsBefore);
    EXPECT_EQ(l->contentGeneration(), written) << "views are not listed";
    EXPECT_EQ(goals(), all);

    struct Case {
        const char* change;
        std::function<void()> make;
        std::function<void()> undo;
        QStringList want;
    };
    // The helper returns a closure so the SQL runs only when a case's make or undo is called; an
    // ASSERT inside it ends only that closure.
    const auto sql = [](const QString& text, const SqlArgs& args = {}) {
        return [text, args] { ASSERT_TRUE(DB->execute(text, args)) << DB->lastError().toStdString(); };
    };
    // A second sqlite connection on the same file, so the change is made outside DB and the refill
    // must still see it.
    const auto other = [this](const char* text) {
        return [this, text] {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
    };
    // Expected list for both rename cases: only Call Bob's row differs.
    QStringList renamed = all;
    renamed[renamed.indexOf("Call Bob")] = "Call Ann";
    QStringList pending = all;
    // With show completed off, only the completed goal drops out.
    pending.removeAll("Old done");
    const Case cases[] = {
        {"a goal renamed", sql("UPDATE steps SET description = 'Call Ann' WHERE step_id = ?1", {bob}),
         sql("UPDATE steps SET description = 'Call Bob' WHERE step_id = ?1", {bob}), renamed},
        {"renamed by another program",
         other("UPDATE steps SET description = 'Call Ann' WHERE description = 'Call Bob'"),
         other("UPDATE steps SET description = 'Call Bob' WHERE description = 'Call Ann'"), renamed},
        {"a cell edited in the list", [&] { l->setCell(1, GoalsBoxRow::Name, "scribble"); }, [] {}, all},
        {"a row added to the list",
         [&] {
             // A typed row has no stored goal, so the refill removes it and the list is back to
             // all.
             l->addRow(QStringList{"9", "", "", "typed"});
         },
         [] {}, all},
        {"a search word",
         [&] { w->goalLists().state.searchword = "Bob"; },
         [&] { w->goalLists().state.searchword.clear(); },
         {"Call Bob"}},
        {"show completed off", [&] { w->viewdone->setChecked(false); },
         [&] { w->viewdone->setChecked(true); }, pending},
        {"a category hidden",
         [&] { w->CatsList->setCell(2, CatsListRow::OnView, listtext::False); },
         [&] { w->CatsList->setCell(2, CatsListRow::OnView, listtext::True); },
         {"Old done", "Write report"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The generation is read again before each change, so each case checks only its own
        // refill.
        written = l->contentGeneration();
        c.make();
        winMain::get().DBpopulateGoalsBox();
        EXPECT_NE(l->contentGeneration(), written);
        EXPECT_EQ(goals(), c.want);
        // The undo and a refill restore all, so every case starts from the same list.
        c.undo();
        winMain::get().DBpopulateGoalsBox();
        EXPECT_EQ(goals(), all);
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}

// A refill writes only the rows that changed: the goal list is never reset, the rows before a change are
// untouched, and the scroll position and the selected row stay where the user has them. The category and
// step lists are refilled the same way.
TEST_F(GoalFillTest, ARefillChangesOnlyTheRowsThatChangedAndKeepsTheScrollAndTheSelection) {
    // 117 more Work goals, making 122 rows with show completed on.
    for (int k = 4; k <= 120; ++k)
        goal(work, {.name = QStringLiteral("More %1").arg(k), .order = k});
    winMain::get().DBpopulateGoalsBox();
    ListBox* l = w->GoalsBox;
    ASSERT_EQ(l->listCount(), 122);
    // The rows are looked up after the fill, so the expected log lines use the real row numbers.
    const int rowOf100 = static_cast<int>(goals().indexOf("More 100"));
    const int rowOf60 = static_cast<int>(goals().indexOf("More 60"));
    // What the three lists tell their views, by list.
    ModelLog cats(w->CatsList->model(), QStringLiteral("CatsList"));
    ModelLog goalLog(l->model(), QStringLiteral("GoalsBox"));
    ModelLog steps(w->StepsBox->model(), QStringLiteral("StepsBox"));
    const auto seen = [&] { return cats.lines + goalLog.lines + steps.lines; };
    const auto forget = [&] {
        for (ModelLog* log : {&cats, &goalLog, &steps})
            log->lines.clear();
    };
    const auto sql = [](const QString& text, const SqlArgs& args = {}) {
        ASSERT_TRUE(DB->execute(text, args)) << DB->lastError().toStdString();
    };
    // Processing events first lets the view lay out all rows, so the scroll position set next is
    // not clamped to a smaller range.
    QApplication::processEvents(); // the rows laid out: the scroll range holds them
    l->setListIndex(25);
    l->setScrollPosition(20);
    QApplication::processEvents();
    ASSERT_EQ(l->scrollPosition(), 20);
    // The id is kept so the check can tell the same goal is still selected, not just the same
    // index.
    const QString selected = l->cell(25, GoalsBoxRow::Id);

    struct Case {
        const char* change;
        std::function<void()> make;
        QStringList expected;
    };
    const Case cases[] = {
        {"a goal far below renamed",
         [&] { sql("UPDATE steps SET description = 'Renamed' WHERE description = 'More 100'"); },
         {QStringLiteral("GoalsBox changed %1-%1").arg(rowOf100)}},
        {"a goal far below deleted",
         [&] { sql("DELETE FROM steps WHERE description = 'More 60'"); },
         {QStringLiteral("GoalsBox removed %1-%1").arg(rowOf60)}},
        {"a goal added at the end",
         [&] { goal(work, {.name = "Last", .order = 121}); },
         {"GoalsBox inserted 121-121"}},
        {"nothing changed", [] {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        forget();
        c.make();
        winMain::get().DBpopulateGoalsBox();
        QApplication::processEvents();
        // Exactly one line per case, or none when nothing changed: no reset and no write to any
        // other row of any of the three lists.
        EXPECT_EQ(seen(), c.expected);
        EXPECT_EQ(l->scrollPosition(), 20);
        EXPECT_EQ(l->listIndex(), 25);
        EXPECT_EQ(l->cell(25, GoalsBoxRow::Id), selected);
    }
    // The rows before the changes are the same three goals as before.
    EXPECT_EQ(goals().mid(0, 3), (QStringList{"Old done", "Write report", "Call Bob"}));
    EXPECT_TRUE(goals().contains("Renamed") && goals().contains("Last") && !goals().contains("More 60"));

    // A category renamed: its row alone changes in the category list.
    forget();
    sql("UPDATE categories SET description = 'Jobs' WHERE category_id = ?1", {work});
    winMain::get().DBpopulateCatsList();
    // Work is row 2 of the category list, and the rename touches that row alone.
    EXPECT_EQ(seen(), QStringList{"CatsList changed 2-2"});
    // A step renamed: its row alone changes in the step list.
    l->setListIndex(1);
    ASSERT_EQ(l->cell(1, GoalsBoxRow::Name), "Write report");
    // The steps are filled before the log is cleared, so only the rename's refill is counted.
    winMain::get().DBpopulateStepsBox(1);
    forget();
    sql("UPDATE steps SET description = 'draft it' WHERE step_id = ?1", {outline});
    winMain::get().DBpopulateStepsBox(1);
    // Row 1 of the step list is the renamed "draft outline".
    EXPECT_EQ(seen(), QStringList{"StepsBox changed 1-1"});
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}

// The goals another word finds are a new list, shown from its top; a refill for the same word keeps the
// scroll.
TEST_F(GoalFillTest, ANewSearchShowsItsGoalsFromTheTop) {
    for (int k = 4; k <= 120; ++k)
        goal(work, {.name = QStringLiteral("More %1").arg(k), .order = k});
    ListBox* l = w->GoalsBox;
    winMain::get().DBpopulateGoalsBox();
    QApplication::processEvents();
    l->setListIndex(100);
    l->setScrollPosition(90);
    QApplication::processEvents();
    ASSERT_EQ(l->scrollPosition(), 90);

    // "More 11" matches More 11 and More 110 to More 119: 11 rows.
    w->goalLists().state.searchword = QStringLiteral("More 11"); // More 11 and More 110 to 119
    winMain::get().DBpopulateGoalsBox();
    QApplication::processEvents();
    ASSERT_EQ(l->listCount(), 11);
    EXPECT_EQ(l->listIndex(), -1) << "the selected row is gone";
    // The old position 90 would have been clamped to the end of an 11-row list; a new word starts
    // from 0 instead.
    EXPECT_EQ(l->scrollPosition(), 0) << "not the last rows, where the old scroll position was clamped";
    EXPECT_EQ(l->cell(0, GoalsBoxRow::Name), "More 11");

    l->setListIndex(5);
    l->setScrollPosition(2);
    QApplication::processEvents();
    ASSERT_EQ(l->scrollPosition(), 2) << "the list is taller than the view";
    // The new name still contains "More 11", so the row stays in the same search and only its text
    // changes.
    ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET description = 'More 119 renamed' WHERE "
                                           "description = 'More 119'")));
    winMain::get().DBpopulateGoalsBox();
    QApplication::processEvents();
    // Row 10 is the last of the 11, where More 119 was.
    EXPECT_EQ(l->cell(10, GoalsBoxRow::Name), "More 119 renamed");
    EXPECT_EQ(l->scrollPosition(), 2) << "the same word's refill keeps the scroll";
    EXPECT_EQ(l->listIndex(), 5);

    w->goalLists().state.searchword.clear();
    // Clearing the word is also a new search, so the full 122 rows are shown from the top.
    winMain::get().DBpopulateGoalsBox();
    QApplication::processEvents();
    EXPECT_EQ(l->listCount(), 122);
    EXPECT_EQ(l->scrollPosition(), 0);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}

TEST_F(GoalFillTest, FailedGoalSelectAlertsForEachShownCategory) {
    // The list ends empty rather than stale.
    winMain::get().DBpopulateGoalsBox();
    // With the steps table renamed, every goal query fails.
    EXPECT_TRUE(DB->execute(QStringLiteral("ALTER TABLE steps RENAME TO gone")))
        << DB->lastError().toStdString();
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(w->GoalsBox->listCount(), 0);
    // One alert per shown category, Home and Work, so at least two.
    EXPECT_GE(doubles.alerts->messages.size(), 2);
    for (const QString& m : doubles.alerts->messages)
        EXPECT_TRUE(m.startsWith("Database Error ")) << m.toStdString();
    // The table is put back under its own name for whatever uses the store after this test.
    EXPECT_TRUE(DB->execute(QStringLiteral("ALTER TABLE gone RENAME TO steps")))
        << DB->lastError().toStdString();
}

TEST_F(GoalFillTest, SearchFieldSetsTheWordAsTypedAndRefreshesWithoutANewDraw) {
    QLineEdit* field = w->MacOSXSearchField1.widget();
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("it's"));
    // Return commits the typed word to the view state.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(w->goalLists().state.searchword, "it's");
    // One board refresh, with the rattle flag false.
    EXPECT_EQ(grids, QList<bool>{false});
    EXPECT_EQ(goals(), (QStringList{"Write report"}));

    clickSearchFieldCancel(w->MacOSXSearchField1);
    EXPECT_EQ(w->goalLists().state.searchword, "");
    EXPECT_EQ(goals().size(), 5);
    EXPECT_EQ(columnOf(w->StepsBox, StepsBoxRow::Match), (QStringList{}));
    // Row 1 is Write report; with no word both of its steps match.
    w->GoalsBox->setListIndex(1);
    winMain::get().DBpopulateGoalsBox();
    EXPECT_EQ(columnOf(w->StepsBox, StepsBoxRow::Match), (QStringList{"true", "true"}));
}

TEST_F(GoalFillTest, FindPutsTheFocusInTheSearchField) {
    // Qt gives keyboard focus only to widgets in the active window, so the window is made active
    // before focus is checked.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    w->GoalsBox->setFocus();
    w->findsetfocus();
    // Events are processed so the focus change has taken effect before it is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->MacOSXSearchField1.widget());
}
