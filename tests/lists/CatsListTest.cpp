// The category list: its rows and the Assign Category entries after each fill, showing, hiding and soloing
// categories with the stored flags, its colours, and the Manage Categories button.
#include "ListsFixture.h"

#include "ui/categories/winEditCategories.h"
#include "ui/main/winMain.h"

#include <QDialog>
#include <QPainter>

using namespace DatabaseMethods;

namespace {

// Walks the Assign Category submenu in order and returns each entry's text. On the way it checks
// that every entry's index matches its position and that each is named "CatItem", so a stale or
// out-of-order entry fails the calling test.
QStringList assignEntries() {
    QStringList out;
    MenuItem* assign = CategoryAssignCategory();
    for (int k = 0; k < assign->count(); ++k) {
        EXPECT_EQ(assign->item(k)->index(), k);
        EXPECT_EQ(assign->item(k)->name(), QStringLiteral("CatItem"));
        out << assign->item(k)->text();
    }
    return out;
}

} // namespace

// Adds categories on top of the fixture's Home and clicks rows through the list's own viewport.
// `work` and `play` hold the new ids.
class CatsListTest : public ListsFixture {
protected:
    // Home (order 1, from the fixture), Work (2, hidden), Play (3).
    void threeCategories() {
        // The last argument is the stored shown flag, so the stored flags for Home, Work and Play
        // start as "101".
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"), false);
        play = category(QStringLiteral("Play"), 3, QStringLiteral("&hFF6A67"), true);
    }
    void clickRow(int row) {
        // Clicks the centre of the row's Name cell, so the list's own click handling runs rather
        // than a direct call.
        const QRect r = w->CatsList->visualRect(w->CatsList->model()->index(row, CatsListRow::Name));
        QTest::mouseClick(w->CatsList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    int work = 0, play = 0;
};

// Row 0 is the All row, with no order or id and a grey colour. Its flag is "false" here because
// Work is hidden. The category rows follow by their stored order, and each row's six cells match
// the expected lists.
TEST_F(CatsListTest, FillGivesAllRowThenCategoriesByOrder) {
    threeCategories();
    winMain::get().DBpopulateCatsList();
    ListBox* l = w->CatsList;
    ASSERT_EQ(l->listCount(), 4);
    const QStringList all{"", "All", "", "", "&hB7B7B7", "false"};
    const QStringList home{"1", "Home", "", QString::number(homeId()), "&h48BE78", "true"};
    const QStringList workRow{"2", "Work", "", QString::number(work), "&h7286EC", "false"};
    const QStringList playRow{"3", "Play", "", QString::number(play), "&hFF6A67", "true"};
    const QList<QStringList> expected{all, home, workRow, playRow};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(l->cell(r, c), expected[r][c]) << r << "," << c;
    // A fill leaves no row selected.
    EXPECT_EQ(l->listIndex(), -1);
    EXPECT_EQ(assignEntries(), (QStringList{"Home", "Work", "Play"}));

    // Every category shown: the All row says so.
    EXPECT_TRUE(DB->execute(QStringLiteral("UPDATE categories SET onview = 1")))
        << DB->lastError().toStdString();
    // After every stored flag is set to 1, the refill works out the All row's flag again as
    // "true".
    winMain::get().DBpopulateCatsList();
    EXPECT_EQ(l->cell(0, CatsListRow::OnView), "true");
}

TEST_F(CatsListTest, AssignCategoryFollowsAddsRenamesAndRemovals) {
    threeCategories();
    winMain::get().DBpopulateCatsList();
    // Filling twice must rebuild the submenu rather than append to it, so it still holds three
    // entries.
    winMain::get().DBpopulateCatsList(); // a second fill doubles nothing
    EXPECT_EQ(assignEntries(), (QStringList{"Home", "Work", "Play"}));

    EXPECT_TRUE(DB->execute(
        QStringLiteral("UPDATE categories SET description = 'Office' WHERE category_id = ?1"), {work}))
        << DB->lastError().toStdString();
    category(QStringLiteral("Garden"), 4);
    winMain::get().DBpopulateCatsList();
    EXPECT_EQ(assignEntries(), (QStringList{"Home", "Office", "Play", "Garden"}));

    // Home is removed and every order is shifted down by one, so Office, Play and Garden take
    // orders 1 to 3 and lead both the list and the submenu.
    DBremoveCategoryRecord(homeId());
    EXPECT_TRUE(DB->execute(QStringLiteral("UPDATE categories SET myorder = myorder - 1")))
        << DB->lastError().toStdString();
    winMain::get().DBpopulateCatsList();
    EXPECT_EQ(assignEntries(), (QStringList{"Office", "Play", "Garden"}));
    EXPECT_EQ(columnOf(w->CatsList, CatsListRow::Name), (QStringList{"All", "Office", "Play", "Garden"}));

    // No category left: the All row alone, shown, and an empty submenu.
    EXPECT_TRUE(DB->execute(QStringLiteral("DELETE FROM categories"))) << DB->lastError().toStdString();
    // With no categories, the All row is still reported as shown, and the submenu is empty.
    winMain::get().DBpopulateCatsList();
    EXPECT_EQ(columnOf(w->CatsList, CatsListRow::OnView), (QStringList{"true"}));
    EXPECT_TRUE(assignEntries().isEmpty());
}

TEST_F(CatsListTest, FailedSelectLeavesListAndSubmenuAsTheyWere) {
    threeCategories();
    winMain::get().DBpopulateCatsList();
    // Renaming the table makes the category select fail while the earlier fill stays on screen.
    EXPECT_TRUE(DB->execute(QStringLiteral("ALTER TABLE categories RENAME TO gone")))
        << DB->lastError().toStdString();
    winMain::get().DBpopulateCatsList();
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    // The alert starts with "Database Error " but not with the "Database Error - " form.
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(QStringLiteral("Database Error ")));
    EXPECT_FALSE(doubles.alerts->messages[0].startsWith(QStringLiteral("Database Error - ")));
    EXPECT_EQ(columnOf(w->CatsList, CatsListRow::Name), (QStringList{"All", "Home", "Work", "Play"}));
    EXPECT_EQ(assignEntries(), (QStringList{"Home", "Work", "Play"}));
    // The table's name is put back, so the store is whole again after the test.
    EXPECT_TRUE(DB->execute(QStringLiteral("ALTER TABLE gone RENAME TO categories")))
        << DB->lastError().toStdString();
}

TEST_F(CatsListTest, ClicksShowHideAndSolo) {
    // The before and after strings give the stored flags of Home, Work and Play, which have orders
    // 1, 2 and 3. A row of 0 is the All row, and rows 1 to 3 are the categories.
    struct Case {
        const char* name;
        const char* before; // stored onview of Home, Work, Play
        int row;
        bool option;
        const char* after;
        const char* allRow; // the All row's flag after the click
    };
    const Case cases[] = {
        {"All with every category shown hides them all", "111", 0, false, "000", "false"},
        {"All with every category hidden shows them all", "000", 0, false, "111", "true"},
        {"All with some shown shows them all", "101", 0, false, "111", "true"},
        {"Option-click on All is a plain click", "101", 0, true, "111", "true"},
        {"a shown category hides", "111", 2, false, "101", "false"},
        {"a hidden category shows, the rest untouched", "101", 2, false, "111", "true"},
        {"Option-click solos a hidden category", "110", 3, true, "001", "false"},
        {"Option-click on the only shown one keeps it alone", "010", 2, true, "010", "false"},
    };
    threeCategories();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes each case's starting flags by order. For example, "101" stores 1 for Home, 0 for
        // Work and 1 for Play.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(DB->execute(QStringLiteral("UPDATE categories SET onview = ?1 WHERE myorder = ?2"),
                                    {c.before[k] == '1' ? 1 : 0, k + 1}))
                << DB->lastError().toStdString();
        winMain::get().DBpopulateCatsList();
        // Cleared before each click so that `grids` records only the boards this click asks for.
        grids.clear();
        // The Option key is simulated by holding Alt. It is released right after the click, so the
        // next case starts plain.
        desktop.keyboard->held = c.option ? Qt::AltModifier : Qt::NoModifier;
        clickRow(c.row);
        desktop.keyboard->held = Qt::NoModifier;

        EXPECT_EQ(storedOnView(), QString::fromLatin1(c.after));
        QString listed;
        for (int r = 1; r <= 3; ++r)
            listed += w->CatsList->cell(r, CatsListRow::OnView) == "true" ? '1' : '0';
        EXPECT_EQ(listed, QString::fromLatin1(c.after));
        // A plain toggle changes the row in place; All and solo refill from the store.
        if (c.row != 0 && !c.option)
            EXPECT_EQ(w->CatsList->cell(0, CatsListRow::OnView), "false");
        else
            EXPECT_EQ(w->CatsList->cell(0, CatsListRow::OnView), QString::fromLatin1(c.allRow));
        // One entry, `true`, means exactly one new board was drawn for the click.
        EXPECT_EQ(grids, QList<bool>{true}); // every click draws a new board
        EXPECT_EQ(w->CatsList->listIndex(), -1);
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// Work starts hidden, so its goal appears only after row 2 is clicked to show it. Clicking row 1
// then hides Home and drops Home's goal.
TEST_F(CatsListTest, ClickRefillsTheGoalListForTheShownCategories) {
    threeCategories();
    goal(homeId(), {.name = "Home goal"});
    goal(work, {.name = "Work goal"});
    winMain::get().DBpopulateCatsList();
    clickRow(2); // show Work
    EXPECT_EQ(columnOf(w->GoalsBox, GoalsBoxRow::Name), (QStringList{"Home goal", "Work goal"}));
    clickRow(1); // hide Home
    EXPECT_EQ(columnOf(w->GoalsBox, GoalsBoxRow::Name), (QStringList{"Work goal"}));
}

// With no categories, clicking All has no flags to write, yet it still asks for one new board and
// raises no alert.
TEST_F(CatsListTest, AllRowAloneWritesNothingButDrawsANewBoard) {
    EXPECT_TRUE(DB->execute(QStringLiteral("DELETE FROM categories"))) << DB->lastError().toStdString();
    winMain::get().DBpopulateCatsList();
    clickRow(0);
    EXPECT_EQ(grids, QList<bool>{true});
    EXPECT_EQ(columnOf(w->CatsList, CatsListRow::Name), (QStringList{"All"}));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(CatsListTest, KeyboardFocusGoesToTheGoalList) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    winMain::get().DBpopulateCatsList();
    // Giving the category list focus hands it on to the goal list and records "goals" as the focus
    // state.
    w->CatsList->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->GoalsBox);
    EXPECT_EQ(w->goalLists().state.Focus, "goals");
}

TEST_F(CatsListTest, PaletteHoldsTheTenColours) {
    // Index 0 stays invalid, and indexes 1 to 10 hold the colours. For example, index 1 is (72,
    // 190, 120), which is Home's "&h48BE78".
    winMain::host().catCol = {};
    w->setCatCols();
    EXPECT_FALSE(winMain::host().catCol[0].isValid());
    EXPECT_EQ(winMain::host().catCol[1], QColor(72, 190, 120));
    EXPECT_EQ(winMain::host().catCol[5], QColor(250, 212, 73));
    EXPECT_EQ(winMain::host().catCol[10], QColor(155, 153, 90));
}

TEST_F(CatsListTest, DrawsOwnColourForShownGreyForHiddenAndTheAreaBelow) {
    threeCategories();
    winMain::get().DBpopulateCatsList();
    ListBox* l = w->CatsList;
    const QImage img = render(l);
    // The sample point is 4 pixels inside the right edge of column 1 and 3 pixels down, clear of
    // the name text.
    const QPoint in(l->actualColumnWidth(1) - 4, 3); // clear of the name
    EXPECT_EQ(rgbAt(img, cellAt(l, 0, 1) + in), 0xB7B7B7u) << "All row";
    EXPECT_EQ(rgbAt(img, cellAt(l, 1, 1) + in), 0x48BE78u) << "shown Home";
    EXPECT_EQ(rgbAt(img, cellAt(l, 2, 1) + in), 0xB7B7B7u) << "hidden Work";
    EXPECT_EQ(rgbAt(img, cellAt(l, 3, 1) + in), 0xFF6A67u) << "shown Play";
    // Row 5 lies below the four filled rows, rows 0 to 3, so it shows the grey of the empty area.
    EXPECT_EQ(rgbAt(img, cellAt(l, 5, 1) + QPoint(5, 5)), 0x868686u) << "below the last row";

    // From 27 rows on, the area below the last row is left to the list's own background.
    for (int k = 4; k <= 26; ++k)
        category(QStringLiteral("C%1").arg(k), k);
    winMain::get().DBpopulateCatsList();
    ASSERT_EQ(l->listCount(), 27);
    QImage cell(198, 21, QImage::Format_RGB32);
    cell.fill(Qt::magenta);
    QPainter g(&cell);
    // Painting row 27 returns false and leaves the magenta untouched. The mask drops the alpha
    // byte so the colour compares with `rgbAt`.
    EXPECT_FALSE(w->goalLists().CatsList_CellBackgroundPaint(g, 27, 1, cell.size()));
    g.end();
    EXPECT_EQ(rgbAt(cell, QPoint(5, 5)), QColor(Qt::magenta).rgb() & 0xFFFFFF);
}

TEST_F(CatsListTest, ManageCategoriesShowsTheManagerOverTheMainWindow) {
    w->butEdit->Press();
    QWidget* manager = w->categoryManager();
    ASSERT_TRUE(manager->isVisible());
    EXPECT_EQ(manager->objectName(), "winEditCategories");
    const QRect g = manager->geometry();
    // The manager is centred across the main window and placed a third of the spare height down
    // from its top.
    EXPECT_NEAR(g.left(), w->Left() + w->Width() * 0.5 - manager->width() * 0.5, 1.0);
    EXPECT_NEAR(g.top(), w->Top() + (w->Height() - manager->height()) / 3.0, 1.0);
    // The manager is hidden again at the end of the test.
    manager->hide();
}

// A click whose write is refused, after writes of the same click that stood, is rolled back whole: the
// category list shows the flags the store kept, the goal list the goals of the categories the store shows,
// with one alert.
TEST_F(CatsListTest, ARefusedClickLeavesTheListsShowingWhatTheStoreKept) {
    // `allowed` counts the category rows written before the next write is refused, so for example
    // 2 lets Home alone write both Home and Work first.
    struct Case {
        const char* what;
        int row;
        Qt::KeyboardModifiers held;
        int allowed; // the category rows written before the refusal
    };
    const Case cases[] = {
        {"hiding Work", 2, Qt::NoModifier, 0}, {"showing Play", 3, Qt::NoModifier, 0},
        {"the All row", 0, Qt::NoModifier, 1}, {"Work alone", 2, Qt::AltModifier, 1},
        {"Home alone", 1, Qt::AltModifier, 2},
    };
    DesktopDoubles desktop;
    // This time Work is shown and Play hidden, so the store holds "110" before the clicks. Every
    // case expects "110" afterwards, which shows the whole click was rolled back.
    work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"), true);
    play = category(QStringLiteral("Play"), 3, QStringLiteral("&hFF6A67"), false);
    // Home and Work each get two goals and Play one. Only the goals of the shown Home and Work
    // appear, giving "A B C D".
    sketch(homeId(), "A:1 B:2");
    sketch(work, "C:1 D:2");
    sketch(play, "P:1");
    winMain::get().DBpopulateCatsList();
    winMain::get().updateGrid(false);
    const auto goalNames = [this] { return columnOf(w->GoalsBox, GoalsBoxRow::Name).join(' '); };
    ASSERT_EQ(goalNames(), "A B C D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refuseWritesAfter(c.allowed, true);
        doubles.alerts->messages.clear();
        desktop.keyboard->held = c.held;
        clickRow(c.row);
        desktop.keyboard->held = Qt::NoModifier;
        // Writes are allowed again right after the click, so the checks below and the next case
        // read and write normally.
        allowWrites();
        EXPECT_EQ(doubles.alerts->messages.size(), 1);
        EXPECT_EQ(storedOnView(), "110");
        QString shown;
        // Starts at row 1 to skip the All row. The All row is expected to read False because Play
        // stays hidden.
        for (int r = 1; r < w->CatsList->listCount(); ++r)
            shown += w->CatsList->cell(r, CatsListRow::OnView) == listtext::True ? '1' : '0';
        EXPECT_EQ(shown, "110") << "the category list";
        EXPECT_EQ(w->CatsList->cell(0, CatsListRow::OnView), listtext::False);
        EXPECT_EQ(goalNames(), "A B C D");
    }
}
