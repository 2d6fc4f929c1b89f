// OK on the real manager: every kind of edit in one commit, the main window following the stored state, OK
// during an edit committing exactly once, names that look like SQL or like the record separator, and a commit
// that the store refuses: nothing written, one alert, the manager still open with the user's edits.
#include "ManagerFixture.h"

#include "store/StoreMessages.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace DatabaseMethods;

namespace {

class ManagerCommit : public ManagerFixture {
protected:
    QStringList assignEntries() {
        QStringList out;
        if (MenuItem* assign = CategoryAssignCategory())
            for (int k = 0; k < assign->count(); ++k)
                out << assign->item(k)->text();
        return out;
    }
    QStringList catsListNames() {
        QStringList out;
        for (int r = 0; r < w->CatsList->listCount(); ++r)
            out << w->CatsList->cell(r, CatsListRow::Name);
        return out;
    }
    QStringList goalsOf(int cat) {
        return column(
            "SELECT description || ':' || myorder FROM steps WHERE cat_id = ?1 AND parent_id = 0 ORDER "
            "BY step_id",
            {cat});
    }
};

} // namespace

TEST_F(ManagerCommit, EveryKindOfEditInOneCommitAndTheMainWindowFollows) {
    const int work = category("Work", 2, "&h7286EC");
    const int old = category("Old", 3, "&hFF6A67");
    const int play = category("Play", 4, "&hB277EC");
    // Work: pending 1..2, completed 0. Old: pending 1..2 with steps, completed 0 and -1.
    goal(work, {.name = "w1", .order = 1});
    goal(work, {.name = "w2", .order = 2});
    goal(work, {.name = "wc", .order = 0, .completed = "2026-01-02 10:00:00"});
    const int o1 = goal(old, {.name = "o1", .order = 1});
    step(o1, {.name = "o1 step a", .order = 1});
    step(o1, {.name = "o1 step b", .order = 0, .completed = "2026-01-03 10:00:00"});
    goal(old, {.name = "o2", .order = 2});
    goal(old, {.name = "oc0", .order = 0, .completed = "2026-01-02 10:00:00"});
    goal(old, {.name = "oc1", .order = -1, .completed = "2026-01-01 10:00:00"});
    const int lost = goal(play, {.name = "p1", .order = 1});
    step(lost, {.name = "p1 step", .order = 1});
    winMain::get().DBpopulateCatsList();
    grids.clear();

    open();
    // Rename Home, recolour Work, move Play to the top, add "New" under Work, delete Old moving its goals
    // into Work.
    clickName(0);
    doubleClickName(0);
    typeAndReturn(" & Garden");
    picker.picker->answers = {0x102030u};
    clickSwatch(1);
    drag(3, 0);
    ASSERT_EQ(names(), (QStringList{"Play", "Home & Garden", "Work", "Old"}));
    clickName(2);
    m->butCatAdd->Press();
    typeAndReturn("New");
    clickName(4);
    ASSERT_EQ(box()->cell(4, CatsBoxRow::Name), "Old");
    m->butCatDelete->Press();
    ASSERT_EQ(popupEntries(), (QStringList{catmsg::kDontMove, "Play", "Home & Garden", "Work"}));
    winDeleteCat::current()->categorypopup->setCurrentIndex(3);
    QTest::mouseClick(winDeleteCat::current()->DeleteButton, Qt::LeftButton);
    const QString newColour = box()->cell(3, CatsBoxRow::Color);
    EXPECT_EQ(newColour, "&hFAD449") << "painted when added among five rows";

    QTest::mouseClick(m->PushButton1, Qt::LeftButton);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_TRUE(m->movecat.isEmpty());
    EXPECT_TRUE(m->catdeleteid.isEmpty());

    EXPECT_EQ(stored(), (QStringList{"Play|1|&hB277EC", "Home & Garden|2|&h48BE78", "Work|3|&h102030",
                                     "New|4|" + newColour}));
    EXPECT_EQ(column("SELECT onview FROM categories WHERE description = 'New'"), QStringList{"true"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM categories WHERE category_id = ?1", {old}), QStringList{"0"});
    // Old's pending goals follow Work's two, its completed ones follow Work's oldest (0).
    EXPECT_EQ(goalsOf(work), (QStringList{"w1:1", "w2:2", "wc:0", "o1:3", "o2:4", "oc0:-1", "oc1:-2"}));
    EXPECT_EQ(
        column("SELECT description || ':' || myorder || ':' || cat_id FROM steps WHERE parent_id = ?1 ORDER "
               "BY step_id",
               {o1}),
        (QStringList{"o1 step a:1:" + QString::number(work), "o1 step b:0:" + QString::number(work)}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps WHERE cat_id NOT IN (SELECT category_id FROM categories)"),
              QStringList{"0"})
        << "no goal or step without a category";

    // The main window: the category list, the Assign Category entries and the board in place.
    EXPECT_EQ(catsListNames(), (QStringList{"All", "Play", "Home & Garden", "Work", "New"}));
    EXPECT_EQ(assignEntries(), (QStringList{"Play", "Home & Garden", "Work", "New"}));
    EXPECT_EQ(grids, QList<bool>{false});
    EXPECT_EQ(w->CatsList->cell(3, CatsListRow::Color), "&h102030");

    // The next opening starts from the store with empty queues.
    open();
    EXPECT_EQ(names(), (QStringList{"Play", "Home & Garden", "Work", "New"}));
    EXPECT_EQ(orderTexts(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(m->movecat.isEmpty() && m->catdeleteid.isEmpty());
}

TEST_F(ManagerCommit, DeletingWithoutAMoveTakesTheGoalsAndStepsAlongAndAMovedChainEndsWithTheLast) {
    const int a = category("A", 2);
    const int b = category("B", 3);
    const int c = category("C", 4);
    step(goal(a, {.name = "a1"}), {.name = "a1s"});
    step(goal(b, {.name = "b1"}), {.name = "b1s"});
    goal(c, {.name = "c1"});
    open();
    clickName(1);
    deleteSelected(2); // A into B
    clickName(1);
    deleteSelected(0); // B, with what it received, without a move
    EXPECT_EQ(m->movecat, QStringList{QString::number(a) + "<*>" + QString::number(b)});
    EXPECT_EQ(m->catdeleteid, (QList<qint64>{a, b}));
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT description FROM steps ORDER BY step_id"), QStringList{"c1"});
    EXPECT_EQ(stored(), (QStringList{"Home|1|&h48BE78", "C|2|&h112233"}));

    // Every row deleted: the category list holds the All row alone.
    open();
    clickName(0);
    deleteSelected(0);
    clickName(0);
    deleteSelected(0);
    m->PushButton1_Action();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"0"});
    EXPECT_EQ(catsListNames(), QStringList{"All"});
    EXPECT_TRUE(assignEntries().isEmpty());
}

TEST_F(ManagerCommit, OkWithoutChangesWritesTheSameValuesAndCloses) {
    category("Work", 2, "&h7286EC");
    const QStringList before = stored();
    open();
    QTest::keyClick(m, Qt::Key_Return); // no name open: Return is OK
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(grids, QList<bool>{false});
}

TEST_F(ManagerCommit, OkDuringAnEditCommitsOnceWithTheEditEnded) {
    category("Work", 2);
    struct Case {
        const char* name;
        std::function<void(ManagerCommit&)> edit;
        QStringList want;
    };
    const Case cases[] = {
        {"a new row being named",
         [](ManagerCommit& t) {
             t.m->butCatAdd->Press();
             QTest::keyClicks(t.editor(), "Typed");
         },
         {"Home|1|&h48BE78", "Work|2|&h112233", "Typed|3|&hFF6A67"}},
        {"a new row still empty",
         [](ManagerCommit& t) { t.m->butCatAdd->Press(); },
         {"Home|1|&h48BE78", "Work|2|&h112233"}},
        {"a stored name changed",
         [](ManagerCommit& t) {
             t.clickName(1);
             t.doubleClickName(1);
             QTest::keyClicks(t.editor(), "s");
         },
         {"Home|1|&h48BE78", "Works|2|&h112233"}},
        {"a stored name cleared",
         [](ManagerCommit& t) {
             t.clickName(1);
             t.doubleClickName(1);
             t.editor()->clear();
         },
         {"Home|1|&h48BE78", "Work|2|&h112233"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DB->execute("DELETE FROM categories WHERE myorder > 2"))
            << DatabaseMethods::DB->lastError().toStdString();
        EXPECT_TRUE(DB->execute("UPDATE categories SET description = 'Work' WHERE myorder = 2"))
            << DatabaseMethods::DB->lastError().toStdString();
        open();
        render(); // the rows are painted, the new one among them
        c.edit(*this);
        ASSERT_TRUE(m->cellEdit);
        render();
        int commits = 0;
        const auto refresh = [&] { ++commits; };
        grids.clear();
        w->boardView().onUpdateGrid = [&](bool) { refresh(); };
        m->PushButton1_Action();
        w->boardView().onUpdateGrid = [this](bool rattle) { grids << rattle; };
        EXPECT_EQ(commits, 1);
        EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(m->cellEdit || m->pendingcomplete);
        EXPECT_EQ(stored(), c.want);
    }
}

TEST_F(ManagerCommit, AChangeEventAfterTheEditHasEndedCommitsInsteadOfOk) {
    category("Work", 2);
    open();
    clickName(1);
    doubleClickName(1);
    QTest::keyClicks(m->CatsBox->activeEditor(), "s");
    // The list reports a selection change once the edit has ended, while OK is still ending it.
    int commits = 0;
    w->boardView().onUpdateGrid = [&](bool) { ++commits; };
    const auto lost = box()->onCellLostFocus;
    box()->onCellLostFocus = [&](int row, int column) {
        lost(row, column);
        m->CatsBox_Change();
    };
    m->PushButton1_Action();
    box()->onCellLostFocus = lost;
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(m->pendingcomplete);
    EXPECT_TRUE(m->catdeleteid.isEmpty());
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"), (QStringList{"Home", "Works"}));
}

TEST_F(ManagerCommit, NamesAreDataEverywhere) {
    const QStringList hostile = {QStringLiteral("'); DELETE FROM steps;--"), QStringLiteral("a<*>b<*>c"),
                                 QStringLiteral("\"double\" and 'single'"), QStringLiteral("R&D -")};
    const int work = category("Work", 2);
    step(goal(work, {.name = "Keep me"}), {.name = "and me"});
    open();
    clickName(1);
    doubleClickName(1);
    editor()->clear();
    typeAndReturn(hostile[0]);
    for (int k = 1; k < hostile.size(); ++k) {
        m->butCatAdd->Press();
        typeAndReturn(hostile[k]);
    }
    m->PushButton1_Action();
    ASSERT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("; ").toStdString();
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"), (QStringList{"Home"} + hostile));
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"2"});
    EXPECT_EQ(catsListNames(), (QStringList{"All", "Home"} + hostile));
    EXPECT_EQ(assignEntries(), (QStringList{"Home"} + hostile));
    // The goal list reads its category's name from the category record: the separator inside it is data.
    EXPECT_EQ(w->GoalsBox->cell(0, GoalsBoxRow::CategoryName), hostile[0]);
    open();
    EXPECT_EQ(names(), (QStringList{"Home"} + hostile));
}

TEST_F(ManagerCommit, ARefusedCommitLeavesTheStoreAsItWasWithOneAlertAndTheManagerOpenWithItsEdits) {
    const int work = category("Work", 2);
    const int old = category("Old", 3);
    goal(work, {.name = "w1"});
    step(goal(old, {.name = "o1"}), {.name = "o1s"});
    winMain::get().DBpopulateCatsList();
    open();
    clickName(0);
    doubleClickName(0);
    typeAndReturn(" renamed");
    drag(1, 0);
    m->butCatAdd->Press();
    typeAndReturn("New");
    clickName(3);
    ASSERT_EQ(box()->cell(3, CatsBoxRow::Name), "Old");
    deleteSelected(1); // into Work
    const QStringList rows = names();
    const QStringList moves = m->movecat;
    const QList<qint64> deletions = m->catdeleteid;
    ASSERT_EQ(rows, (QStringList{"Work", "New", "Home renamed"}));

    // The last statement of the commit fails: everything before it must be undone.
    EXPECT_TRUE(DB->execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON categories BEGIN SELECT RAISE(ABORT, 'disk I/O error'); "
        "END"))
        << DatabaseMethods::DB->lastError().toStdString();
    const QByteArray bytes = fileBytes();
    const QStringList mainWindowRows = catsListNames();
    doubles.alerts->messages.clear();
    grids.clear();
    QTest::mouseClick(m->PushButton1, Qt::LeftButton);
    EXPECT_EQ(doubles.alerts->messages, QStringList{storemsg::kDatabaseErrorDash + "disk I/O error"});
    EXPECT_EQ(fileBytes(), bytes);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(names(), rows);
    EXPECT_EQ(m->movecat, moves);
    EXPECT_EQ(m->catdeleteid, deletions);
    EXPECT_TRUE(grids.isEmpty()) << "nothing changed, nothing to refresh";
    EXPECT_EQ(catsListNames(), mainWindowRows);

    // Once the store takes writes again, the same OK stores exactly the edits.
    EXPECT_TRUE(DB->execute("DROP TRIGGER refuse")) << DatabaseMethods::DB->lastError().toStdString();
    doubles.alerts->messages.clear();
    m->PushButton1_Action();
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"), rows);
    EXPECT_EQ(column("SELECT cat_id FROM steps WHERE description IN ('o1', 'o1s') GROUP BY cat_id"),
              QStringList{QString::number(work)});
}

// Once OK has stored the new category and closed the manager, its controls, which a screen reader still
// finds, act on nothing however they are reached, and no path stores the same edits again; the next opening
// works from the store as ever.
TEST_F(ManagerCommit, TheClosedManagersControlsActOnNothingAndItsEditsAreStoredOnce) {
    category("Old", 2);
    const auto press = [](QObject* control) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // A push button takes a screen reader's press as a click animated for a moment: it is up once handled.
    const auto pressAndWait = [&](QPushButton* button) {
        press(button);
        ASSERT_TRUE(waitUntil([&] { return !button->isDown(); }));
    };
    const struct {
        const char* way;
        std::function<void()> act;
    } ways[] = {
        {"a screen reader's press on OK", [&] { pressAndWait(m->PushButton1); }},
        {"OK's handler", [&] { m->PushButton1_Action(); }},
        {"the commit itself", [&] { EXPECT_TRUE(m->completechanges()); }},
        {"an edit's end that owed OK its commit",
         [&] {
             m->pendingcomplete = true;
             m->CatsBox_Change();
         }},
        {"a screen reader's press on +", [&] { press(m->butCatAdd); }},
        {"+'s handler", [&] { m->butCatAdd_Action(); }},
        {"a screen reader's press on -", [&] { press(m->butCatDelete); }},
        {"a screen reader's Toggle on a name",
         [&] {
             QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box());
             QAccessibleInterface* name = list->tableInterface()->cellAt(1, CatsBoxRow::Name);
             name->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"a screen reader's press on Cancel", [&] { pressAndWait(m->PushButton3); }},
    };
    open();
    clickName(1);
    m->butCatAdd->Press();
    typeAndReturn("Work");
    clickName(0);
    QTest::mouseClick(m->PushButton1, Qt::LeftButton);
    ASSERT_FALSE(m->isVisible());
    const QStringList once{"Home|1|&h48BE78", "Old|2|&h112233",
                           "Work|3|" + box()->cell(2, CatsBoxRow::Color)};
    ASSERT_EQ(stored(), once);
    const QStringList rows = names();
    grids.clear();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        way.act();
        EXPECT_EQ(stored(), once);
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(names(), rows);
        EXPECT_EQ(box()->listIndex(), 0);
        EXPECT_FALSE(box()->isEditing());
        EXPECT_EQ(winDeleteCat::current(), nullptr);
        EXPECT_TRUE(grids.isEmpty()) << "nothing stored, nothing to refresh";
        EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    }

    // Opened again, the manager shows the store and stores its new edits, once.
    open();
    EXPECT_EQ(names(), (QStringList{"Home", "Old", "Work"}));
    clickName(2);
    doubleClickName(2);
    typeAndReturn("s");
    QTest::mouseClick(m->PushButton1, Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{once[0], once[1], "Works|3|" + once[2].section('|', 2)}));
    pressAndWait(m->PushButton1);
    EXPECT_EQ(column("SELECT COUNT(*) FROM categories"), QStringList{"3"});
}

// The delete dialog closed by its Delete is still there until the next turn of the event loop: its buttons
// queue nothing more, pressed by a screen reader or by code, whatever row the manager has selected since.
TEST_F(ManagerCommit, TheClosedDeleteDialogsButtonsActOnNothing) {
    category("Work", 2);
    category("Play", 3);
    open();
    clickName(1);
    m->butCatDelete->Press();
    winDeleteCat* dialog = winDeleteCat::current();
    ASSERT_NE(dialog, nullptr);
    const QPointer<winDeleteCat> alive(dialog);
    dialog->DeleteButton->click();
    ASSERT_EQ(names(), (QStringList{"Home", "Play"}));
    ASSERT_TRUE(alive);
    box()->setListIndex(1);
    for (QPushButton* button : {dialog->DeleteButton, dialog->CancelButton}) {
        QAccessibleInterface* pressed = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(pressed && pressed->actionInterface());
        pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    dialog->DeleteButton_Action();
    dialog->CancelButton_Action();
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    EXPECT_EQ(names(), (QStringList{"Home", "Play"}));
    EXPECT_EQ(m->catdeleteid.size(), 1);
    QTest::mouseClick(m->PushButton1, Qt::LeftButton);
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"), (QStringList{"Home", "Play"}));
}

// Another program holds the store while OK is pressed after a rename: a read it does not end refuses the
// commit (one alert, nothing stored, the manager open with the rename), and a write lock held for a second,
// less than the store's wait, only makes OK wait before it stores the rename.
TEST_F(ManagerCommit, AnotherProgramHoldingTheStoreMakesOkWaitOrRefusesItWhole) {
    category("Work", 2);
    const struct {
        const char* holds;
        bool refused;
    } cases[] = {{"a read it does not end", true}, {"its write lock for a second", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        const QStringList before = stored();
        open();
        doubleClickName(1);
        typeAndReturn(" renamed");
        const QStringList rows = names();
        ASSERT_EQ(rows, (QStringList{"Home", "Work renamed"}));
        doubles.alerts->messages.clear();

        std::promise<bool> held;
        std::promise<void> done; // OK has been handled
        std::thread other([path = dbPath(), &held, read = c.refused, ended = done.get_future()] {
            Database db;
            const bool holding =
                db.connect(path) && (read ? db.execute("BEGIN") && db.select("SELECT count(*) FROM steps")
                                          : db.execute("BEGIN IMMEDIATE"));
            held.set_value(holding);
            // The read outlasts the store's wait; the write lock does not.
            if (read)
                ended.wait();
            else
                std::this_thread::sleep_for(std::chrono::seconds(1));
            static_cast<void>(db.rollback());
        });
        const bool holding = held.get_future().get();
        // The read is not given back in time; the wait for the write lock lasts far past its second, whatever
        // the load.
        DB->setBusyTimeout(c.refused ? 20 : 60000);
        if (holding) QTest::mouseClick(m->PushButton1, Qt::LeftButton);
        done.set_value();
        other.join();
        DB->setBusyTimeout(Database::kBusyTimeoutMs);
        ASSERT_TRUE(holding) << "the other program holds the store";

        if (c.refused) {
            EXPECT_EQ(doubles.alerts->messages,
                      QStringList{storemsg::kDatabaseErrorDash + "database is locked"});
            EXPECT_EQ(stored(), before);
            EXPECT_TRUE(m->isVisible());
            EXPECT_EQ(names(), rows);
            m->PushButton3_Action(); // Cancel
        } else {
            EXPECT_TRUE(doubles.alerts->messages.isEmpty())
                << doubles.alerts->messages.join('\n').toStdString();
            EXPECT_FALSE(m->isVisible());
            EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"), rows);
        }
    }
}
