// Editing in the manager: adding rows with "+", naming and renaming in place with the empty-name rules,
// reordering by dragging with the order texts, and the delete-category dialog with its queued moves.
#include "ManagerFixture.h"

#include "store/StoreMessages.h"

using namespace DatabaseMethods;

namespace {
// Gives these cases their own suite name while taking all setup, teardown and helpers from
// ManagerFixture unchanged.
class ManagerEdit : public ManagerFixture {};
} // namespace

// Each case reopens the manager over the same three stored rows, Home, C2 and C3. With nothing
// selected or the last row selected, the new row goes to the end at index 3. With row 0 selected,
// it goes directly below, at index 1.
TEST_F(ManagerEdit, PlusAddsBelowTheSelectionOrAtTheEndAndOpensTheName) {
    struct Case {
        const char* name;
        int selected; // -1: none
        int want;     // the new row's index among the four rows
    };
    const Case cases[] = {
        {"nothing selected", -1, 3},
        {"last row selected", 2, 3},
        {"inner row selected", 0, 1},
    };
    // Stores C2 and C3 with orders 2 and 3 after Home, so the list opens with three rows.
    fillTo(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.selected >= 0) clickName(c.selected);
        m->butCatAdd->Press();
        // ASSERT rather than EXPECT, so a missing fourth row stops the case before cell(c.want, …)
        // reads past the list.
        ASSERT_EQ(box()->listCount(), 4);
        EXPECT_TRUE(m->cellEdit);
        EXPECT_TRUE(m->addingstep);
        EXPECT_FALSE(m->pendingstep);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(box()->listIndex(), c.want);
        // The new row starts with every cell blank: no order text, name, id or colour until it is
        // committed.
        for (int col : {CatsBoxRow::Order, CatsBoxRow::Name, CatsBoxRow::Id, CatsBoxRow::Color})
            EXPECT_TRUE(box()->cell(c.want, col).isEmpty()) << col;
        // While a name is open, both "+" and "-" are off, but the Edit menu stays on.
        EXPECT_FALSE(addEnabled());
        EXPECT_FALSE(deleteEnabled());
        EXPECT_TRUE(EditMenu()->enabled());
        typeAndReturn("New");
        EXPECT_TRUE(m->isVisible()) << "Return ends the name, it does not press OK";
        // Ending the name with Return changes only the list. The stored rows stay as they were
        // until OK.
        EXPECT_EQ(stored(), (QStringList{"Home|1|&h48BE78", "C2|2|&h112233", "C3|3|&h112233"}));
        EXPECT_EQ(box()->cell(c.want, CatsBoxRow::Name), "New");
        EXPECT_TRUE(box()->cell(c.want, CatsBoxRow::Order).isEmpty()) << "no order text for a new row";
        EXPECT_FALSE(m->cellEdit || m->addingstep || m->pendingstep);
        EXPECT_TRUE(addEnabled());
        // Leaves without storing. The next case's four-row count depends on reopening over exactly
        // three stored rows.
        m->PushButton3_Action();
    }
    // In an empty list "+" adds the first row.
    EXPECT_TRUE(DB->execute("DELETE FROM categories")) << DatabaseMethods::DB->lastError().toStdString();
    open();
    m->butCatAdd->Press();
    EXPECT_EQ(box()->listCount(), 1);
    EXPECT_NE(editor(), nullptr);
}

TEST_F(ManagerEdit, EmptyNamesNeverStay) {
    category("Work", 2);
    open();
    // A new row left empty goes, and no other order text changes.
    clickName(0);
    m->butCatAdd->Press();
    pressReturn();
    EXPECT_EQ(names(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(orderTexts(), (QStringList{"1", "2"}));
    EXPECT_FALSE(m->cellEdit || m->addingstep);
    // An existing name cleared comes back as it was when the edit began.
    clickName(1);
    doubleClickName(1);
    // goalEdit holds the name as it was when the double-click opened the edit. A cleared name is
    // restored from it.
    EXPECT_EQ(m->goalEdit, "Work");
    clearAndReturn();
    EXPECT_EQ(names(), (QStringList{"Home", "Work"}));
    // Spaces are a name, new or existing.
    doubleClickName(1);
    editor()->selectAll();
    typeAndReturn("   ");
    // Work's row, now "   ", is still selected, so the new row goes below it at index 2.
    m->butCatAdd->Press();
    typeAndReturn("  ");
    EXPECT_EQ(names(), (QStringList{"Home", "   ", "  "}));
    // Escape in a name drops what was typed.
    doubleClickName(0);
    QTest::keyClicks(editor(), "zzz");
    QTest::keyClick(editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(box()->cell(0, CatsBoxRow::Name), "Home");
    EXPECT_TRUE(m->isVisible()) << "Escape in a name is not the manager's Cancel";
    // Commits the list. Stored orders follow list positions, so the two space-only names get 2 and
    // 3.
    m->PushButton1_Action();
    EXPECT_EQ(stored(), (QStringList{"Home|1|&h48BE78", "   |2|&h112233", "  |3|&hFF6A67"}));
}

TEST_F(ManagerEdit, PlusDuringAnEditKeepsThatNameAndOpensTheNextRowBelow) {
    open();
    m->butCatAdd->Press();
    QTest::keyClicks(editor(), "First");
    // Pressing "+" with "First" still open commits it at index 1 and opens a new row at index 2.
    m->butCatAdd->Press(); // the open name ends and hands over to the new row
    EXPECT_TRUE(m->cellEdit);
    EXPECT_TRUE(m->addingstep);
    EXPECT_FALSE(m->pendingstep);
    EXPECT_EQ(names(), (QStringList{"Home", "First", ""}));
    EXPECT_EQ(box()->listIndex(), 2);
    // While the open name is empty, "+" is off and a press that reaches it anyway does nothing.
    EXPECT_FALSE(addEnabled());
    // A press while "+" is off must not add a row, so the count stays at three.
    m->butCatAdd->Press();
    EXPECT_EQ(box()->listCount(), 3);
    QTest::keyClicks(editor(), "Second");
    EXPECT_TRUE(addEnabled());
    m->butCatAdd->Press();
    // The row added after "Second" is left empty, so Return removes it and only three rows remain.
    pressReturn(); // the third row ends empty and goes
    EXPECT_EQ(names(), (QStringList{"Home", "First", "Second"}));
    // During a rename, "+" keeps the new name too.
    doubleClickName(0);
    QTest::keyClicks(editor(), " too");
    // Home is the row being renamed, so the new row opens directly below it at index 1, ahead of
    // First.
    m->butCatAdd->Press();
    typeAndReturn("Third");
    EXPECT_EQ(names(), (QStringList{"Home too", "Third", "First", "Second"}));
    // The stored order must match the list order, including the row inserted between existing
    // ones.
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"),
              (QStringList{"Home too", "Third", "First", "Second"}));
}

TEST_F(ManagerEdit, PlusStopsAtTwentyFiveRows) {
    // 23 rows are stored, so the first "+" makes 24 and the next makes 25, the limit.
    fillTo(23);
    open();
    m->butCatAdd->Press();
    typeAndReturn("24th");
    EXPECT_TRUE(addEnabled());
    m->butCatAdd->Press();
    QTest::keyClicks(editor(), "2");
    // Typing makes the name non-empty, but "+" stays off because the list already has 25 rows.
    EXPECT_FALSE(addEnabled()) << "typing into the 25th row";
    typeAndReturn("5th");
    EXPECT_EQ(box()->listCount(), 25);
    EXPECT_FALSE(addEnabled());
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT COUNT(*) FROM categories"), QStringList{"25"});
    // The new row has no order text, yet it is stored with its position, 25.
    EXPECT_EQ(column("SELECT myorder FROM categories WHERE description = '25th'"), QStringList{"25"});
}

TEST_F(ManagerEdit, DraggingRewritesTheOrderTextsAndOkStoresTheNewOrder) {
    struct Case {
        int from, to;
        QStringList names;
    };
    const Case cases[] = {
        {1, 3, {"Home", "C3", "C4", "C2", "C5"}},
        {4, 0, {"C5", "Home", "C2", "C3", "C4"}},
        {2, 2, {"Home", "C2", "C3", "C4", "C5"}},
    };
    fillTo(5);
    for (const Case& c : cases) {
        // Traces the cases as 13, 40 and 22.
        SCOPED_TRACE(c.from * 10 + c.to);
        open();
        // The orders before the list moves the row: the second of five to index 3 gives 1, 4, 2, 3, 5.
        QStringList seen;
        // Wraps the list's reorder handler and snapshots the order texts right after it returns.
        // Restoring the handler afterwards keeps later drags from writing into `seen`.
        const auto list = box()->onDragReorderRows;
        box()->onDragReorderRows = [&](int p, int parent) {
            const bool r = list(p, parent);
            seen = orderTexts();
            return r;
        };
        drag(c.from, c.to);
        box()->onDragReorderRows = list;
        // Only the first case has its intermediate orders checked. There, C2 gets "4" and C3 and
        // C4 drop to "2" and "3", all before the row moves.
        if (c.from == 1) {
            EXPECT_EQ(seen, (QStringList{"1", "4", "2", "3", "5"}));
        }
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(orderTexts(), (QStringList{"1", "2", "3", "4", "5"}));
        // The dragged row stays selected at the index it was dropped on. Dropping a row on itself
        // leaves the order unchanged.
        EXPECT_EQ(box()->listIndex(), c.to);
        m->PushButton3_Action();
    }
    open();
    drag(1, 3);
    // A single drag followed by OK must reach the store, with myorder renumbered 1 to 5.
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT description FROM categories ORDER BY myorder"),
              (QStringList{"Home", "C3", "C4", "C2", "C5"}));
    EXPECT_EQ(column("SELECT myorder FROM categories ORDER BY myorder"),
              (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(ManagerEdit, AnEmptyOrderTextCountsAsZeroAndTheCommitStoresPositions) {
    category("Work", 2);
    open();
    m->butCatAdd->Press();
    typeAndReturn("New");
    ASSERT_EQ(names(), (QStringList{"Home", "Work", "New"}));
    // The new row has an empty order text, so Home takes "0" when dropped onto it.
    drag(0, 2); // Home onto the new row
    EXPECT_EQ(names(), (QStringList{"Work", "New", "Home"}));
    EXPECT_EQ(box()->cell(2, CatsBoxRow::Order), "0");
    // Commit ignores the order texts "2", "" and "0" and stores list positions 1, 2 and 3.
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT description || myorder FROM categories ORDER BY myorder"),
              (QStringList{"Work1", "New2", "Home3"}));
}

TEST_F(ManagerEdit, TheDeleteDialogOffersOnlyStoredCategoriesAndKeepsTheEntryToRowMap) {
    const int work = category("Work", 2);
    const int play = category("Play", 3);
    const int twin = category("Play", 4); // same name: the entry's place, not its text, picks the row
    open();
    // Selecting the last stored row puts "Unsaved" at index 4. Work, at row 1, is then chosen for
    // deletion.
    clickName(3);
    m->butCatAdd->Press();
    typeAndReturn("Unsaved");
    clickName(1);
    m->butCatDelete->Press();
    winDeleteCat* d = winDeleteCat::current();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), catmsg::kDeleteTitle);
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->size(), QSize(400, 240));
    EXPECT_EQ(d->StaticText1->text(), catmsg::kDeleteWarning);
    EXPECT_EQ(d->StaticText2->text(), catmsg::kDeleteMoveHint);
    EXPECT_TRUE(d->DeleteButton->isDefault());
    // The dialog is centred horizontally and placed a third of the spare height down. For example,
    // in a 1000×840 main window at 0,0 it opens at 300,200.
    const QRect main = m->mainWindowBounds();
    EXPECT_EQ(d->geometry().topLeft(), QPoint(static_cast<int>(main.left() + main.width() * 0.5 - 200),
                                              static_cast<int>(main.top() + (main.height() - 240) / 3.0)));
    // "Unsaved" is not stored: goals moved there would belong to no category.
    EXPECT_EQ(popupEntries(), (QStringList{catmsg::kDontMove, "Home", "Play", "Play"}));
    EXPECT_EQ(d->categorypopup->currentIndex(), 0);
    // Entry 0, do not move, maps to row −1. The remaining entries skip Work's row 1.
    EXPECT_EQ(d->rowOfEntry(0), -1);
    EXPECT_EQ(d->rowOfEntry(1), 0);
    EXPECT_EQ(d->rowOfEntry(2), 2);
    EXPECT_EQ(d->rowOfEntry(3), 3);
    // Picks the second "Play", stored as twin, to show that the move target comes from the row
    // map, not from the text.
    d->categorypopup->setCurrentIndex(3);
    const QPointer<winDeleteCat> shown = d;
    QTest::mouseClick(d->DeleteButton, Qt::LeftButton);
    EXPECT_FALSE(shown->isVisible());
    // The dialog is only hidden when Delete is clicked. It is destroyed once the deferred
    // deletions are flushed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(winDeleteCat::current(), nullptr);
    // The queued move pairs the deleted id with the target id, separated by "<*>".
    EXPECT_EQ(m->movecat, QStringList{QString::number(work) + "<*>" + QString::number(twin)});
    EXPECT_EQ(m->catdeleteid, QList<qint64>{work});
    EXPECT_EQ(names(), (QStringList{"Home", "Play", "Play", "Unsaved"}));
    EXPECT_EQ(orderTexts(), (QStringList{"1", "2", "3", "-1"})) << "rows below lowered, the new one to -1";
    // The selection is cleared after a delete, which also turns "-" off.
    EXPECT_EQ(box()->listIndex(), -1);
    EXPECT_FALSE(deleteEnabled());
    Q_UNUSED(play);
}

TEST_F(ManagerEdit, LeavingTheDeleteDialogWithoutDeleteQueuesNothing) {
    category("Work", 2);
    // The Ctrl+D way also needs the desktop keyboard double to report Ctrl as held. It is set for
    // the whole loop and cleared before the plain d.
    desktop.keyboard->held = Qt::ControlModifier;
    const std::function<void(winDeleteCat*)> ways[] = {
        [](winDeleteCat* d) { QTest::mouseClick(d->CancelButton, Qt::LeftButton); },
        [](winDeleteCat* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](winDeleteCat* d) { QTest::keyClick(d, Qt::Key_D, Qt::ControlModifier); },
    };
    open();
    // Work stays selected across the loop because no way of leaving deletes it.
    clickName(1);
    for (const auto& leave : ways) {
        m->butCatDelete->Press();
        winDeleteCat* d = winDeleteCat::current();
        ASSERT_NE(d, nullptr);
        // A move target is chosen before leaving to show that a chosen move is dropped too.
        d->categorypopup->setCurrentIndex(1);
        const QPointer<winDeleteCat> left = d;
        leave(d);
        EXPECT_FALSE(left->isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(left.isNull()) << "gone for good";
        EXPECT_EQ(winDeleteCat::current(), nullptr);
        EXPECT_TRUE(m->movecat.isEmpty());
        EXPECT_TRUE(m->catdeleteid.isEmpty());
        EXPECT_EQ(names(), (QStringList{"Home", "Work"}));
        EXPECT_EQ(orderTexts(), (QStringList{"1", "2"}));
    }
    // A plain d is typed into the dialog, not a close.
    desktop.keyboard->held = Qt::NoModifier;
    // Work is still selected, so "-" opens the dialog again.
    m->butCatDelete->Press();
    QTest::keyClick(winDeleteCat::current(), Qt::Key_D);
    EXPECT_NE(winDeleteCat::current(), nullptr);
    // Return presses Delete.
    const QPointer<winDeleteCat> d = winDeleteCat::current();
    // No move target was chosen, so Return deletes Work without queuing a move.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(winDeleteCat::current(), nullptr);
    EXPECT_EQ(names(), QStringList{"Home"});
}

TEST_F(ManagerEdit, DeletingTheLastRowAndFromAFullList) {
    open();
    clickName(0);
    m->butCatDelete->Press();
    // With no other stored row, the popup offers only "do not move".
    EXPECT_EQ(popupEntries(), QStringList{catmsg::kDontMove});
    QTest::mouseClick(winDeleteCat::current()->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(box()->listCount(), 0);
    EXPECT_TRUE(m->movecat.isEmpty());
    EXPECT_EQ(m->catdeleteid, QList<qint64>{homeId()});
    EXPECT_FALSE(deleteEnabled());
    EXPECT_TRUE(addEnabled());
    // Leaving without OK keeps Home stored, so filling to 25 below gives exactly 25 rows.
    m->PushButton3_Action();

    fillTo(25);
    open();
    EXPECT_FALSE(addEnabled());
    // Deleting row 24 brings the list to 24 rows before anything is stored.
    clickName(24);
    deleteSelected(0);
    EXPECT_TRUE(addEnabled()) << "below the limit again, though nothing is stored yet";
    // "-" with nothing selected opens no dialog.
    m->butCatDelete->Press();
    EXPECT_EQ(winDeleteCat::current(), nullptr);
}

TEST_F(ManagerEdit, AnAddedRowDeletedAgainLeavesNothingBehind) {
    const int work = category("Work", 2);
    goal(work, {.name = "Keep"});
    open();
    m->butCatAdd->Press();
    typeAndReturn("Brief");
    clickName(2);
    deleteSelected(0);
    // The unsaved row has no id, so its delete is queued as 0.
    EXPECT_EQ(m->catdeleteid, QList<qint64>{0});
    m->PushButton1_Action();
    EXPECT_EQ(stored(), (QStringList{"Home|1|&h48BE78", "Work|2|&h112233"}));
    // Committing a delete queued with id 0 removes no stored category, and Work's goal still
    // exists.
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"1"});
}
