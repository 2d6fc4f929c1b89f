// A user action whose write the store refuses is rolled back whole, with the writes of it that stood: after
// it the category, goal and step lists and the board show what the store holds, as a fresh start would show
// it. The windows are compared with the store's own reads after every action, refused or not.
#include "board/BoardWorkFixture.h"
#include "store/BoardQueries.h"
#include "store/ListQueries.h"
#include "store/StoreMessages.h"
#include "ui/lists/ListMessages.h"

#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <set>
#include <sqlite3.h>
#include <thread>

namespace {

class RollbackTest : public BoardWorkFixture {
protected:
    void SetUp() override {
        BoardWorkFixture::SetUp();
        w->draggoalstimer->setMode(Timer::Mode::Off);
        w->GoalsBox->setDragReorderRows(false);
        w->viewdone->setChecked(true);
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h445566"));
        garden = category(QStringLiteral("Garden"), 3, QStringLiteral("&h7286EC"), false);
        winMain::host().prefs->soundfx = false;
    }
    void TearDown() override {
        for (ListBox* list : {w->GoalsBox, w->StepsBox})
            if (list->isEditing()) list->endEdit();
        w->goalLists().state.searchword.clear();
        w->viewdone->setChecked(true);
        BoardWorkFixture::TearDown();
    }

    // Home, Work and the hidden Garden from sketches, the lists filled and a board drawn.
    void build() {
        // As the last case left them: a search, completed goals hidden.
        w->goalLists().state.searchword.clear();
        w->viewdone->setChecked(true);
        allowWrites();
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        ASSERT_TRUE(
            DatabaseMethods::DB->execute("UPDATE categories SET onview = category_id <> ?1", {garden}));
        ids = sketch(homeId(), "A:1 B:2{b1:1} C:3 D:0{d1:0}");
        ids.merge(sketch(work, "W:1{w1:1 w2:2 w3:0} X:2 Y:0"));
        ids.merge(sketch(garden, "G:1"));
        w->boardView().state.gridstep.fill(0);
        winMain::get().DBpopulateCatsList();
        w->updateGrid(true);
        doubles.alerts->messages.clear();
    }

    // What the windows show against what the store's reads give now, with no kept rows: the category list's
    // flags, the goal list and the step list row by row, and a board whose every cell is an item the board
    // may show with the record of that item.
    void expectTheStoreShown(const std::string& after) {
        SCOPED_TRACE("after " + after);
        ASSERT_FALSE(w->GoalsBox->isEditing() || w->StepsBox->isEditing());
        const auto cats = ListQuery::categories();
        ASSERT_TRUE(cats);
        ASSERT_EQ(w->CatsList->listCount(), cats->size() + 1);
        std::vector<int> shown;
        for (int k = 0; k < cats->size(); ++k) {
            const ListQuery::CategoryRow& c = cats->at(k);
            EXPECT_EQ(w->CatsList->cell(k + 1, CatsListRow::Id), c.id);
            EXPECT_EQ(w->CatsList->cell(k + 1, CatsListRow::OnView), c.onview) << c.name.toStdString();
            if (c.onview == listtext::True) shown.push_back(c.id.toInt());
        }
        const QString word = w->goalLists().state.searchword;
        const bool completed = w->viewdone->isChecked();
        QStringList goals;
        for (int id : shown) {
            const auto rows = ListQuery::goals(id, word);
            ASSERT_TRUE(rows);
            for (const ListQuery::GoalRow& g : *rows)
                if (completed || g.completiondate.isEmpty())
                    goals << g.name + ':' + g.order + ':' + g.priority + ':' + g.hasSteps;
        }
        EXPECT_EQ(rowsOf(w->GoalsBox, {GoalsBoxRow::Name, GoalsBoxRow::Order, GoalsBoxRow::HasPriority,
                                       GoalsBoxRow::HasSteps}),
                  goals);
        QStringList steps;
        if (const int row = w->GoalsBox->listIndex(); row >= 0) {
            const auto rows = ListQuery::steps(w->GoalsBox->cell(row, GoalsBoxRow::Id), word);
            ASSERT_TRUE(rows);
            for (const ListQuery::StepRow& s : *rows)
                if (completed || s.completiondate.isEmpty()) steps << s.name + ':' + s.order;
        }
        EXPECT_EQ(rowsOf(w->StepsBox, {StepsBoxRow::Name, StepsBoxRow::Order}), steps);

        BoardQuery::forgetCandidates();
        std::set<int> showable;
        for (int id : shown) {
            const auto rows = BoardQuery::candidates(id, word, 0);
            ASSERT_TRUE(rows);
            for (const BoardQuery::Candidate& c : *rows)
                showable.insert(c.shown);
        }
        for (int p = 1; p <= 9; ++p) {
            const int id = w->boardView().state.gridstep[static_cast<size_t>(p)];
            const GridStep& cell = w->boardView().state.gs[static_cast<size_t>(p)];
            EXPECT_EQ(cell.id, id) << "cell " << p;
            if (id == 0) continue;
            EXPECT_TRUE(showable.count(id)) << "cell " << p << " shows " << cell.desc.toStdString();
            EXPECT_EQ(cell.desc, column("SELECT description FROM steps WHERE step_id = ?1", {id}).value(0));
        }
    }

    static QStringList rowsOf(ListBox* list, std::initializer_list<int> columns) {
        QStringList rows;
        for (int r = 0; r < list->listCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << list->cell(r, c);
            rows << cells.join(':');
        }
        return rows;
    }

    // The alerts of the last action, without its questions.
    QStringList alerts() const {
        QStringList out = doubles.alerts->messages;
        out.removeAll(listmsg::kDeleteGoal);
        out.removeAll(listmsg::kDeleteStep);
        return out;
    }

    int goalRow(const QString& name) const { return rowOf(w->GoalsBox, GoalsBoxRow::Name, name); }
    void typeInto(ListBox* list, const QString& text) {
        QLineEdit* editor = list->activeEditor();
        if (!editor) return;
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    struct Case {
        const char* what;
        std::function<void()> act;
        bool writes = true; // false: it only reads, and needs no lock
        // The move is one action and the board's refresh after it, on a later turn, another: a refusal in the
        // second leaves the first stored.
        bool twoActions = false;
    };
    // Every kind of user action on the store, each on the store that build() makes.
    std::vector<Case> everyKindOfAction() {
        return {
            {"a category clicked", [this] { click(w->CatsList, 2, CatsListRow::Name); }},
            {"a goal added",
             [this] {
                 w->GoalsBox->setListIndex(goalRow("B"));
                 w->butGoalAdd->Press();
                 typeInto(w->GoalsBox, "N");
             }},
            {"a goal renamed",
             [this] {
                 QTest::mouseDClick(w->GoalsBox->viewport(), Qt::LeftButton, {},
                                    centre(w->GoalsBox, goalRow("A"), GoalsBoxRow::Name));
                 typeInto(w->GoalsBox, "A2");
             }},
            {"a goal ticked done", [this] { click(w->GoalsBox, goalRow("C"), GoalsBoxRow::Tick); }},
            {"a goal made a priority", [this] { click(w->GoalsBox, goalRow("C"), GoalsBoxRow::Priority); }},
            {"a goal deleted",
             [this] {
                 selectGoal("C");
                 doubles.alerts->answers = {0};
                 w->butGoalDelete->Press();
             }},
            {"a goal dragged",
             [this] {
                 dragRow(w->GoalsBox, goalRow("C"), goalRow("A"), GoalsBoxRow::Name);
                 ASSERT_TRUE(reorderSettled(w->draggoalstimer));
             },
             true, true},
            {"a goal assigned to another category",
             [this] {
                 selectGoal("C");
                 w->AssignCategory(2, 0);
             }},
            {"a first step added",
             [this] {
                 selectGoal("A");
                 w->butStepAdd->Press();
                 typeInto(w->StepsBox, "a1");
             }},
            {"a step ticked done",
             [this] {
                 selectGoal("W");
                 tick("w1");
             }},
            {"a step dragged",
             [this] {
                 selectGoal("W");
                 drag(stepRow("w2"), stepRow("w1"));
                 ASSERT_TRUE(reorderSettled());
             },
             true, true},
            {"a goal's only step deleted",
             [this] {
                 selectGoal("B");
                 selectStep("b1");
                 doubles.alerts->answers = {0};
                 w->butStepDelete->Press();
             }},
            {"a cell dropped done", [this] { dragCellOnto(1, w->DoneCanvas); }},
            {"a cell on the back burner", [this] { dragCellOnto(1, w->BackburnerCanvas); }},
            {"a new board", [this] { w->updateGrid(true); }},
            {"a search", [this] { w->PerformSearch(QStringLiteral("w")); }},
            {"show completed", [this] { w->butviewdone->Press(); }, false},
        };
    }

    // The whole store, every row of both tables, to tell whether an action wrote anything.
    QStringList storeRows() {
        return stepRows() + column("SELECT category_id || '|' || description || '|' || myorder || '|' || "
                                   "IFNULL(mycolor, '') || '|' || onview FROM categories");
    }

    int work = 0, garden = 0;
};

} // namespace

// The edits whose board refresh is written after their own rows: a refusal at each write in turn leaves no
// cell naming a row that is no longer stored, nor a goal shown plain that has its steps back.
TEST_F(RollbackTest, EachWriteRefusedInTurnLeavesTheWindowsShowingTheStore) {
    for (const Case& c : everyKindOfAction()) {
        for (int allowed = 0; allowed <= 8; ++allowed) {
            SCOPED_TRACE(c.what + std::string(", refused after ") + std::to_string(allowed) + " writes");
            build();
            const QStringList stored = stepRows();
            refuseWritesAfter(allowed, true);
            c.act();
            const bool refused = alerts().join('\n').contains(QLatin1String(kRefused));
            allowWrites();
            EXPECT_LE(alerts().size(), 1) << alerts().join('\n').toStdString();
            if (refused && !c.twoActions) {
                EXPECT_EQ(stepRows(), stored) << "rolled back whole";
            }
            expectTheStoreShown(c.what);
        }
    }
}

// Another program does not let go of the store past the action's wait: its read refuses the action's commit,
// its write lock refuses the action as it begins. Either way the action is undone whole, with one alert, and
// nothing behind the alert shows the undone change (a typed row, a ticked box): the windows show the store
// as it still is.
TEST_F(RollbackTest, AnActionRefusedByAnotherProgramLeavesTheWindowsShowingTheStore) {
    const struct {
        const char* holds;
        bool writeLock;
    } holds[] = {{"a read it does not end", false}, {"its write lock", true}};
    for (const auto& hold : holds) {
        for (const Case& c : everyKindOfAction()) {
            SCOPED_TRACE(c.what + std::string(", another program holding ") + hold.holds);
            build();
            const QStringList stored = storeRows();
            Database other;
            ASSERT_TRUE(other.connect(dbPath()));
            if (hold.writeLock) {
                ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
            } else {
                ASSERT_TRUE(other.execute("BEGIN"));
                ASSERT_TRUE(other.select("SELECT count(*) FROM steps"))
                    << "the read holds its lock until it ends";
            }
            DatabaseMethods::DB->setBusyTimeout(20); // nobody lets go: the wait's length is moot
            doubles.alerts->whileShown = [&](const QString&) {
                expectTheStoreShown(c.what + std::string(", alert"));
            };
            c.act();
            doubles.alerts->whileShown = {};
            ASSERT_TRUE(other.rollback());
            DatabaseMethods::DB->setBusyTimeout(Database::kBusyTimeoutMs);

            EXPECT_EQ(storeRows(), stored) << "nothing of the action stands";
            EXPECT_EQ(alerts(), c.writes ? QStringList{storemsg::kDatabaseErrorDash + "database is locked"}
                                         : QStringList());
            expectTheStoreShown(c.what);
            EXPECT_TRUE(ordersHold());
        }
    }
}

// Another program holds the write lock for a second, less than the action's wait: every action waits for it,
// whether it reads before it writes or not, and is stored without an alert.
TEST_F(RollbackTest, EveryActionWaitsForALockHeldLessThanItsWait) {
    // The store's wait, counted, and far longer than the hold, so that a loaded machine cannot make the
    // second outlast it.
    std::atomic<int> waits{0};
    sqlite3_busy_handler(
        DatabaseMethods::DB->handle(),
        [](void* count, int) {
            ++*static_cast<std::atomic<int>*>(count);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 1;
        },
        &waits);
    for (const Case& c : everyKindOfAction()) {
        SCOPED_TRACE(c.what);
        build();
        waits = 0;
        std::atomic<bool> acted{false};
        std::promise<bool> held;
        std::thread holder([path = dbPath(), &held, &waits, &acted] {
            Database other;
            const bool locked = other.connect(path) && other.execute("BEGIN IMMEDIATE");
            held.set_value(locked);
            if (!locked) return;
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // Held until the action waits for it, or is over without needing it.
            while (waits == 0 && !acted)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            static_cast<void>(other.rollback());
        });
        const bool locked = held.get_future().get();
        if (locked) c.act();
        acted = true;
        holder.join();
        ASSERT_TRUE(locked) << "the other program took the write lock";

        if (c.writes) {
            EXPECT_GT(waits, 0) << "the action waited for the lock";
        }
        EXPECT_EQ(alerts(), QStringList());
        expectTheStoreShown(c.what);
        EXPECT_TRUE(ordersHold());
    }
    DatabaseMethods::DB->setBusyTimeout(Database::kBusyTimeoutMs);
}

// Random runs of the user's actions, through the calls the menus, keys and mouse make, on a small store that
// refuses a write at a random point of about half of them.
TEST_F(RollbackTest, RandomActionsWithRefusedWritesLeaveTheWindowsShowingTheStore) {
    using Rng = std::mt19937;
    const auto pick = [](Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // A row of the list, -1 when it has none.
    const auto rowIn = [&](Rng& rng, ListBox* list) {
        return list->listCount() ? pick(rng, list->listCount()) : -1;
    };
    const auto selectIn = [&](Rng& rng, ListBox* list) {
        const int row = rowIn(rng, list);
        if (row >= 0) list->setListIndex(row);
        return row;
    };
    const auto filledCell = [&](Rng& rng) {
        std::vector<int> filled;
        for (int p = 1; p <= 9; ++p)
            if (w->boardView().state.gridstep[static_cast<size_t>(p)] != 0) filled.push_back(p);
        return filled.empty() ? 0 : filled[static_cast<size_t>(pick(rng, static_cast<int>(filled.size())))];
    };
    int named = 0;
    const auto newName = [&named] { return QStringLiteral("n%1").arg(++named); };

    struct Action {
        std::string name;
        std::function<void(Rng&)> run;
    };
    std::vector<Action> actions = {
        {"category click", [&](Rng& rng) { click(w->CatsList, rowIn(rng, w->CatsList), CatsListRow::Name); }},
        {"category alone",
         [&](Rng& rng) {
             desktop.keyboard->held = Qt::AltModifier;
             click(w->CatsList, 1 + pick(rng, w->CatsList->listCount() - 1), CatsListRow::Name);
             desktop.keyboard->held = Qt::NoModifier;
         }},
        {"rattle",
         [&](Rng&) {
             QTest::mousePress(w->RattleCanvas, Qt::LeftButton, {}, QPoint(20, 20));
             QTest::mouseRelease(w->RattleCanvas, Qt::LeftButton, {}, QPoint(20, 20));
         }},
        {"search",
         [&](Rng& rng) {
             static const char* const words[] = {"", "", "1", "n", "w", "_1", "%"};
             w->PerformSearch(QString::fromLatin1(words[pick(rng, 7)]));
         }},
        {"show completed", [&](Rng&) { w->butviewdone->Press(); }},
        {"goal priority",
         [&](Rng& rng) {
             if (const int r = rowIn(rng, w->GoalsBox); r >= 0) click(w->GoalsBox, r, GoalsBoxRow::Priority);
         }},
        {"assign category",
         [&](Rng& rng) {
             if (selectIn(rng, w->GoalsBox) >= 0) w->AssignCategory(1 + pick(rng, 3), 0);
         }},
        {"done drop",
         [&](Rng& rng) {
             if (const int p = filledCell(rng)) dragCellOnto(p, w->DoneCanvas);
         }},
        {"back-burner drop",
         [&](Rng& rng) {
             if (const int p = filledCell(rng)) dragCellOnto(p, w->BackburnerCanvas);
         }},
    };

    // The goal list's and the step list's own actions: tick, add, rename, delete and drag a row.
    struct Rows {
        const char* noun;
        ListBox* list;
        int tickColumn, nameColumn;
        PlasticButtonClass *add, *remove;
        Timer* reorder;
    };
    for (const Rows& r : {Rows{"goal", w->GoalsBox, GoalsBoxRow::Tick, GoalsBoxRow::Name, w->butGoalAdd,
                               w->butGoalDelete, w->draggoalstimer},
                          Rows{"step", w->StepsBox, StepsBoxRow::Tick, StepsBoxRow::Name, w->butStepAdd,
                               w->butStepDelete, w->dragstepstimer}}) {
        const auto named = [&r](const char* verb) { return r.noun + std::string(" ") + verb; };
        actions.push_back({named("tick"), [&, r](Rng& rng) {
                               if (const int row = rowIn(rng, r.list); row >= 0)
                                   click(r.list, row, r.tickColumn);
                           }});
        actions.push_back({named("add"), [&, r](Rng& rng) {
                               selectIn(rng, r.list);
                               if (!r.add->isEnabled()) return;
                               r.add->Press();
                               typeInto(r.list, newName());
                           }});
        actions.push_back({named("rename"), [&, r](Rng& rng) {
                               if (const int row = rowIn(rng, r.list); row >= 0) {
                                   QTest::mouseDClick(r.list->viewport(), Qt::LeftButton, {},
                                                      centre(r.list, row, r.nameColumn));
                                   typeInto(r.list, newName());
                               }
                           }});
        actions.push_back({named("delete"), [&, r](Rng& rng) {
                               if (selectIn(rng, r.list) < 0 || !r.remove->isEnabled()) return;
                               doubles.alerts->answers = {0};
                               r.remove->Press();
                           }});
        actions.push_back({named("drag"), [&, r](Rng& rng) {
                               const int from = rowIn(rng, r.list), to = rowIn(rng, r.list);
                               if (from < 0 || from == to) return;
                               dragRow(r.list, from, to, r.nameColumn);
                               ASSERT_TRUE(reorderSettled(r.reorder));
                           }});
    }

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    build();
    int refusedActions = 0;
    for (int n = 0; n < 400; ++n) {
        const Action& a = actions[static_cast<size_t>(pick(rng, static_cast<int>(actions.size())))];
        const bool refuse = pick(rng, 2) == 0;
        if (refuse) refuseWritesAfter(pick(rng, 5), true);
        doubles.alerts->messages.clear();
        doubles.alerts->answers.clear();
        w->activateWindow();
        a.run(rng);
        refusedActions += alerts().join('\n').contains(QLatin1String(kRefused));
        allowWrites();
        const std::string what = std::to_string(n) + ": " + a.name + (refuse ? " (refusing)" : "");
        ASSERT_LE(alerts().size(), 1) << what << "\n" << alerts().join('\n').toStdString();
        expectTheStoreShown(what);
        ASSERT_TRUE(ordersHold()) << what;
        if (HasFailure()) break;
        if (n % 100 == 99) build(); // the store's goals run out as they are ticked and deleted
    }
    EXPECT_GT(refusedActions, 20) << "the run refused a write in the middle of enough actions";
}
