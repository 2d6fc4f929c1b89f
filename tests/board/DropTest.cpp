// Cells dragged with the mouse onto the done and back-burner boxes of the real window: what the store holds
// afterwards, what the board shows and which sound played; drops the boxes must refuse or that find the row
// changed since the cell was filled.
#include "BoardWorkFixture.h"

#include "store/BoardDrops.h"
#include "store/StepEditing.h"

namespace {

struct DoneCase {
    const char* what;
    const char* before;
    const char* cell; // placed in cell 1; "A" fills cell 2
    const char* after;
};

} // namespace

class DropTest : public BoardWorkFixture {};

TEST_F(DropTest, DoneDropsCompleteTheCellsItemAndRefillTheBoard) {
    const DoneCase cases[] = {
        {"a goal cell", "A:1 B:2 C:3 D:0 E:-1", "B", "A:1 B:0 C:2 D:-1 E:-2"},
        {"a step cell", "A:1 G:2{s0:0 s1:1 s2:2}", "s1", "A:1 G:2{s0:-1 s1:0 s2:1}"},
        {"the last pending step completes the goal", "A:1 G:2{s0:0 s1:1} C:3 D:0", "s1",
         "A:1 C:2 D:-1 G:0{s0:-1 s1:0}"},
    };
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        desktop.sounds->played.clear();
        grids.clear();
        show(c.before, "A");
        place({c.cell, "A"});
        // The tick sounds before the store changes and before the board is refreshed.
        const QString before = home();
        QStringList atTheTick;
        desktop.sounds->onPlay = [&](const QString&) {
            atTheTick << home() << QString::number(grids.size());
        };
        dragCellOnto(1, w->DoneCanvas);
        desktop.sounds->onPlay = {};
        EXPECT_EQ(atTheTick, (QStringList{before, "0"}));
        EXPECT_EQ(home(), c.after);
        EXPECT_FALSE(boardShows(c.cell)) << board().toStdString();
        EXPECT_TRUE(boardShows("A")) << "a cell still chosen stays";
        EXPECT_EQ(grids, QList<bool>{false}) << "the board is refreshed in place once";
        EXPECT_EQ(played(), QStringList{w->tickmp.path()});
        EXPECT_EQ(w->boardView().state.dragging, 0);
        EXPECT_FALSE(w->boardView().state.doneDragOver) << "the box shows its idle look again";
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

TEST_F(DropTest, BackBurnerDropsSetTheGoalAsideAndTakeItOffTheBoard) {
    struct Case {
        const char* what;
        const char* cell;
        const char* goal;
    };
    const Case cases[] = {{"a step cell", "b1", "B"}, {"a priority goal", "P", "P"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM backburners"));
        desktop.sounds->played.clear();
        show("A:1 B:2{b1:1 b2:2} P:3", "A");
        ASSERT_TRUE(DatabaseMethods::DB->execute("UPDATE steps SET views = 4 WHERE description = 'A'"));
        ASSERT_TRUE(DatabaseMethods::DB->execute("UPDATE steps SET views = 40, priority = 1, bb = 2 "
                                                 "WHERE description = 'P'"));
        const int bb = intOf("bb", c.goal);
        const QString before = home();
        place({c.cell, "A"});
        dragCellOnto(1, w->BackburnerCanvas);
        EXPECT_EQ(home(), before) << "no order moves";
        EXPECT_EQ(intOf("bb", c.goal), bb + 1);
        EXPECT_EQ(intOf("views", c.goal), 4 + 5) << "the category's highest views without priority plus 5";
        EXPECT_EQ(intOf("priority", c.goal), 0);
        EXPECT_EQ(backBurners(), QStringList{QString::number(ids.at(c.goal))});
        EXPECT_FALSE(boardShows(c.cell)) << board().toStdString();
        EXPECT_EQ(w->boardView().state.backburner_id, 0);
        EXPECT_EQ(played(), QStringList{w->backburnermp.path()});
        EXPECT_TRUE(ordersHold());
    }
}

// The cell was filled before its row was completed elsewhere (or the board was restored from an old memory):
// the drop changes nothing, plays nothing, and the board shows the store again.
TEST_F(DropTest, AStaleCellChangesNothingButTheBoard) {
    show("A:1 B:2 G:3{g1:1 g2:2}", "A");
    place({"B", "g1", "A"});
    // Completed from the lists after the board was filled.
    ASSERT_EQ(DatabaseMethods::DBdropDone(ids.at("B")).outcome, DatabaseMethods::BoardDrop::Outcome::Done);
    ASSERT_EQ(DatabaseMethods::DBtickStep(ids.at("G"), ids.at("g1")).outcome,
              DatabaseMethods::StepEdit::Outcome::Done);
    const QString before = home();
    const QStringList rows = rowsBesidesViews();
    for (int p : {1, 2}) {
        for (Canvas* box : {w->DoneCanvas, w->BackburnerCanvas}) {
            SCOPED_TRACE(testing::Message() << p << " on " << box->objectName().toStdString());
            desktop.sounds->played.clear();
            grids.clear();
            place({"B", "g1", "A"});
            const QString shown = board();
            dragCellOnto(p, box);
            EXPECT_EQ(rowsBesidesViews(), rows) << lastPayload.toStdString() << " / " << shown.toStdString();
            EXPECT_TRUE(backBurners().isEmpty());
            EXPECT_TRUE(played().isEmpty());
            EXPECT_EQ(grids, QList<bool>{false});
            EXPECT_FALSE(boardShows("B")) << board().toStdString();
            EXPECT_FALSE(boardShows("g1")) << board().toStdString();
            EXPECT_TRUE(ordersHold());
        }
    }
    EXPECT_EQ(home(), before);
}

TEST_F(DropTest, ForeignAndMalformedDragsAreRefusedAndWriteNothing) {
    show("A:1 B:2{b1:1}", "A");
    place({"A", "b1"});
    const QString a = QString::number(ids.at("A"));
    const QStringList rows = stepRows();
    for (Canvas* box : {w->DoneCanvas, w->BackburnerCanvas}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Text from another program, even a well-formed cell's text or SQL.
        for (const QString& text : {a + "<*>0<*>1<*>1", QStringLiteral("1' OR '1'='1")}) {
            QMimeData plain;
            plain.setText(text);
            EXPECT_FALSE(dropOn(box, &plain));
        }
        // Our own type, but no board cell wrote it.
        const QStringList malformed = {
            QString(),
            QStringLiteral("garbage"),
            a + "<*>0<*>1",            // a field short
            a + "<*>0<*>1<*>1<*>1",    // a field too many
            "0<*>0<*>1<*>1",           // no row has id 0
            "-" + a + "<*>0<*>1<*>1",  // nor a negative one
            a + " OR 1=1<*>0<*>1<*>1", // not a whole number
            a + "<*>0<*>1<*>x",        // every field is one
            "99999999999<*>0<*>1<*>1", // beyond the integers
            a + "<*>-1<*>1<*>1",       // no parent below 0
        };
        for (const QString& text : malformed) {
            SCOPED_TRACE(text.toStdString());
            const std::unique_ptr<QMimeData> data(Canvas::privateData(text));
            EXPECT_FALSE(dropOn(box, data.get()));
        }
    }
    EXPECT_EQ(stepRows(), rows);
    EXPECT_TRUE(backBurners().isEmpty());
    EXPECT_TRUE(played().isEmpty());
    EXPECT_TRUE(grids.isEmpty()) << "nothing to refresh";
    EXPECT_TRUE(ordersHold());
}

// A store that fails in the middle of the drop: one alert, nothing written, the lists and the board show the
// store as it was.
TEST_F(DropTest, AFailedDropShowsOneAlertAndKeepsTheStore) {
    show("A:1 B:2 C:3 D:0", "A");
    place({"B", "A"});
    refuseWritesAfter(1);
    const QStringList rows = stepRows();
    dragCellOnto(1, w->DoneCanvas);
    allowWrites();
    EXPECT_EQ(stepRows(), rows);
    ASSERT_EQ(doubles.alerts->messages.size(), 1) << doubles.alerts->messages.join("\n").toStdString();
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith("Database Error - "));
    EXPECT_EQ(played(), QStringList{w->tickmp.path()})
        << "the drop was taken: its tick came before the write";
    EXPECT_TRUE(boardShows("B")) << "still pending, still chosen";
    EXPECT_EQ(columnOf(w->GoalsBox, GoalsBoxRow::Order), (QStringList{"0", "1", "2", "3"}));
}
