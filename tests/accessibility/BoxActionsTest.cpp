// A screen reader works the boxes of the lists through their cells' actions: Toggle or Press on a goal's or a
// step's box or star, or on a category, does what a click on it does, and a click and an action alike tell
// the screen reader that the box changed. The other cells' Toggle selects their row, as it always has.
#include "RecordingBridge.h"
#include "goaledits/GoalsFixture.h"
#include "store/ListQueries.h"
#include "store/StoreMessages.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QDialog>
#include <algorithm>

namespace {

QAccessibleInterface* cellOf(ListBox* list, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* cell =
        table && table->tableInterface() ? table->tableInterface()->cellAt(row, column) : nullptr;
    EXPECT_NE(cell, nullptr) << list->objectName().toStdString() << " " << row << "," << column;
    return cell;
}

// How many times a screen reader was told that the cell was ticked or unticked.
int checkedChangesOf(QAccessible::Id cell) {
    return static_cast<int>(std::count_if(recordingbridge::events().begin(), recordingbridge::events().end(),
                                          [&](const recordingbridge::Event& e) {
                                              return e.id == cell && e.type == QAccessible::StateChanged &&
                                                     e.changedStates.checked;
                                          }));
}

enum class Way { Click, Toggle, Press };

class BoxActions : public GoalsFixture {
protected:
    // Home's and Work's goals as every case starts, both categories shown, "B" selected with its step.
    void start() {
        ListQuery::setShown(homeId(), true);
        ListQuery::setShown(work, true);
        showBoth(QStringLiteral("A:1 B:2{b1:1} C:3 D:0"), QStringLiteral("W:1"), QStringLiteral("B"));
        recordingbridge::clear();
    }
    // Everything a click or an action may change: the store, the lists, the sounds and the alerts.
    QString outcome() {
        QStringList starred;
        for (const char* goal : {"A", "B", "C", "D"})
            if (priorityOf(goal) == listtext::True) starred << goal;
        return QStringList{home(),
                           starred.join(QLatin1Char(',')),
                           workGoals(),
                           storedOnView(),
                           goalList(),
                           stepList(),
                           selectedGoal(),
                           selectedStep(),
                           QString::number(ticksPlayed()),
                           doubles.alerts->messages.join(QLatin1Char('|'))}
            .join(QStringLiteral(" / "));
    }
};

TEST_F(BoxActions, AScreenReadersActionOnABoxDoesWhatAClickDoesAndBothAreHeard) {
    const int tick = GoalsBoxRow::Tick;
    struct Case {
        const char* what;
        ListBox* list;
        int nameColumn;
        const char* row; // the name its row reads
        int column;
        int refusedAfter; // rows the store writes before it refuses one; -1: none refused
    };
    const Case cases[] = {
        {"completing a goal", w->GoalsBox, GoalsBoxRow::Name, "A", tick, -1},
        {"reopening a goal", w->GoalsBox, GoalsBoxRow::Name, "D", tick, -1},
        {"a goal's priority", w->GoalsBox, GoalsBoxRow::Name, "C", GoalsBoxRow::Priority, -1},
        {"completing a step and its goal", w->StepsBox, StepsBoxRow::Name, "b1", StepsBoxRow::Tick, -1},
        {"hiding a category", w->CatsList, CatsListRow::Name, "Work", CatsListRow::Name, -1},
        {"a goal the store refuses to complete", w->GoalsBox, GoalsBoxRow::Name, "A", tick, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        const QString before = outcome();
        QString clicked;
        for (const Way way : {Way::Click, Way::Toggle, Way::Press}) {
            SCOPED_TRACE(static_cast<int>(way));
            start();
            const int row = rowOf(c.list, c.nameColumn, QString::fromLatin1(c.row));
            QAccessibleInterface* cell = cellOf(c.list, row, c.column);
            ASSERT_TRUE(cell && cell->state().checkable);
            const QAccessible::Id id = QAccessible::uniqueId(cell);
            const bool checked = cell->state().checked;
            if (c.refusedAfter >= 0) refuseWritesAfter(c.refusedAfter);
            if (way == Way::Click) {
                click(c.list, row, c.column);
            } else {
                ASSERT_NE(cell->actionInterface(), nullptr);
                cell->actionInterface()->doAction(way == Way::Toggle
                                                      ? QAccessibleActionInterface::toggleAction()
                                                      : QAccessibleActionInterface::pressAction());
            }
            allowWrites();
            const QString after = outcome();
            if (way == Way::Click)
                clicked = after;
            else
                EXPECT_EQ(after, clicked);
            if (c.refusedAfter < 0) {
                EXPECT_NE(after, before) << "the box did something";
                EXPECT_TRUE(doubles.alerts->messages.isEmpty());
                EXPECT_EQ(checkedChangesOf(id), 1) << "from " << checked;
            } else {
                EXPECT_EQ(doubles.alerts->messages,
                          QStringList{storemsg::kDatabaseErrorDash + QString::fromLatin1(kRefused)});
                EXPECT_EQ(checkedChangesOf(id), 0);
            }
        }
    }
}

// A tick is told to the screen reader on the ticked box, before the refill moves its row or leaves it out; a
// screen reader reads that cell afterwards, as it reads every announcement. It must read back as the ticked
// goal's or step's box in its new row, or as gone, never as the box of whatever row took the old place.
TEST_F(BoxActions, ATickThatMovesOrRemovesItsRowIsReadBackOnTheTickedBoxOrAsGone) {
    enum class Back { Ticked, Unticked, Gone };
    struct Case {
        const char* what;
        ListBox* list;
        int nameColumn;
        int tickColumn;
        const char* row;
        bool completedShown;
        Back back;
    };
    const int goalName = GoalsBoxRow::Name, goalTick = GoalsBoxRow::Tick;
    const int stepName = StepsBoxRow::Name, stepTick = StepsBoxRow::Tick;
    const Case cases[] = {
        {"the first goal completed, completed hidden", w->GoalsBox, goalName, goalTick, "A", false,
         Back::Gone},
        {"a goal completed, completed hidden", w->GoalsBox, goalName, goalTick, "C", false, Back::Gone},
        {"a goal completed, completed shown", w->GoalsBox, goalName, goalTick, "C", true, Back::Ticked},
        {"the oldest completed goal reopened", w->GoalsBox, goalName, goalTick, "F", true, Back::Unticked},
        {"the first step completed, completed hidden", w->StepsBox, stepName, stepTick, "b1", false,
         Back::Gone},
        {"a step completed, completed shown", w->StepsBox, stepName, stepTick, "b2", true, Back::Ticked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Way way : {Way::Click, Way::Toggle, Way::Press}) {
            SCOPED_TRACE(static_cast<int>(way));
            w->viewdone->setChecked(c.completedShown);
            showBoth(QStringLiteral("A:1 B:2{b1:1 b2:2 b3:3} C:3 E:4 D:0 F:-1"), QStringLiteral("W:1"),
                     QStringLiteral("B"));
            recordingbridge::clear();
            const QString name = QString::fromLatin1(c.row);
            const int row = rowOf(c.list, c.nameColumn, name);
            ASSERT_GE(row, 0);
            QAccessibleInterface* cell = cellOf(c.list, row, c.tickColumn);
            ASSERT_TRUE(cell && cell->state().checkable);
            const QAccessible::Id id = QAccessible::uniqueId(cell);
            if (way == Way::Click)
                click(c.list, row, c.tickColumn);
            else
                cell->actionInterface()->doAction(way == Way::Toggle
                                                      ? QAccessibleActionInterface::toggleAction()
                                                      : QAccessibleActionInterface::pressAction());
            ASSERT_EQ(checkedChangesOf(id), 1);
            ASSERT_TRUE(doubles.alerts->messages.isEmpty());
            // The row the box stood in now shows another goal or step, whose box is another cell.
            ASSERT_LT(row, c.list->listCount());
            ASSERT_NE(c.list->cell(row, c.nameColumn), name);
            EXPECT_NE(QAccessible::uniqueId(cellOf(c.list, row, c.tickColumn)), id);

            QAccessibleInterface* told = QAccessible::accessibleInterface(id);
            const bool gone = !told || !told->isValid();
            EXPECT_EQ(gone, c.back == Back::Gone);
            if (gone) continue;
            EXPECT_EQ(told->text(QAccessible::Name), listtext::Done);
            EXPECT_EQ(told->state().checked, c.back == Back::Ticked);
            ASSERT_NE(told->tableCellInterface(), nullptr);
            const int now = told->tableCellInterface()->rowIndex();
            EXPECT_EQ(c.list->cell(now, c.nameColumn), name);
            EXPECT_EQ(cellOf(c.list, now, c.tickColumn), told);
        }
    }
}

// A cell that is no box keeps Qt's Toggle: it selects its row, which stays selected.
TEST_F(BoxActions, ToggleOnAnyOtherCellSelectsItsRow) {
    start();
    const int row = goalRow(QStringLiteral("C"));
    QAccessibleInterface* name = cellOf(w->GoalsBox, row, GoalsBoxRow::Name);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->state().checkable);
    EXPECT_EQ(name->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::toggleAction()});
    const QString stored = home();
    name->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(selectedGoal(), QStringLiteral("C"));
    EXPECT_TRUE(name->state().selected);
    name->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(selectedGoal(), QStringLiteral("C"));
    EXPECT_EQ(home(), stored);
    // The cell is the child that Qt's table views name in their focus and selection events: their grid
    // counts a heading row and a heading column, hidden or not.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w->GoalsBox);
    const int across = GoalsBoxRow::Shown + 1;
    EXPECT_EQ(table->indexOfChild(name), (row + 1) * across + GoalsBoxRow::Name + 1);
    EXPECT_EQ(table->child((row + 1) * across + GoalsBoxRow::Name + 1), name);
    EXPECT_EQ(table->childCount(), (w->GoalsBox->listCount() + 1) * across);
}

// While another window is modal no click reaches the lists, and no screen reader's action does either.
TEST_F(BoxActions, NoActionReachesAListBehindAModalWindow) {
    start();
    QAccessibleInterface* box = cellOf(w->GoalsBox, goalRow(QStringLiteral("A")), GoalsBoxRow::Tick);
    ASSERT_NE(box, nullptr);
    const QString before = outcome();
    {
        QDialog modal;
        modal.setModal(true);
        modal.show();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == &modal; }));
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(outcome(), before);
    }
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_NE(outcome(), before);
}

} // namespace
