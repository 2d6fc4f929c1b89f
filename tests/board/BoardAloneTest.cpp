// The board built on its own, without a main window: a small store, the cells and boxes on a plain widget,
// the lists beside it, and the view's inputs and the lists pane given by the test.
#include "menubar/Menu.h"
#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "support/WindowlessControls.h"
#include "ui/grid/GridPayload.h"

#include <QApplication>
#include <QImage>

// Each test builds a lists view and a board over the sketched store, joined by Links callbacks
// back into this fixture, so a test steers them by setting view, docked and showings and reads
// back showings and board->state.
class BoardAlone : public StoreFixture {
protected:
    // The store must be set up before sketching, and the lists must exist before the board, which
    // is given *lists.
    void SetUp() override {
        StoreFixture::SetUp();
        // The menu item may be absent, so its text is set only when found.
        if (MenuItem* pane = Menu::instance().find(QStringLiteral("ViewHideList")))
            pane->setText(listtext::HideList);
        ids = sketch(homeId(), QStringLiteral("A:1 B:2{b1:1 b2:2} C:3 Done:0"));
        GoalLists::Links listLinks;
        listLinks.host = [this]() -> WindowHost& { return host; };
        listLinks.viewInputs = [this] { return inputs(); };
        listLinks.updateGrid = [this](bool rattle) { board->updateGrid(rattle); };
        // This callback, like updateGrid, dereferences board, which is still null until the board
        // is built below; neither may run before then.
        listLinks.boardCells = [this]() -> const std::array<GridStep, 10>& { return board->state.gs; };
        listLinks.tick = &tick;
        lists = std::make_unique<GoalLists>(controls.lists(), std::move(listLinks));
        BoardView::Links links;
        links.host = [this]() -> WindowHost& { return host; };
        links.viewInputs = [this] { return inputs(); };
        links.listsDocked = [this] { return docked; };
        links.showLists = [this] { ++showings; };
        links.rattle = &rattle;
        links.backburner = &backburner;
        links.tick = &tick;
        board = std::make_unique<BoardView>(controls.board(), *lists, std::move(links));
        host.prefs = std::make_unique<QMpreferences>();
        host.prefs->soundfx = true;
        // Runs last, once prefs exist, so the category list is filled with the fixture fully
        // wired.
        lists->DBpopulateCatsList();
    }
    void TearDown() override {
        // The board holds a reference to the lists, so it goes first; both go before the store is
        // torn down.
        board.reset();
        lists.reset();
        StoreFixture::TearDown();
    }

    // Starts from the test's own inputs and overlays the board's current set-aside id and chosen
    // cells, so lists and board narrow by the same state.
    ViewInputs inputs() const {
        ViewInputs v = view;
        v.setAside = board->state.backburner_id;
        v.cells = board->state.gridstep;
        return v;
    }
    // The names the cells show, cell by cell ("-" for an empty cell).
    QString shown() const {
        QStringList out;
        // Cells run 1 to 9; index 0 of the ten-entry array is not shown.
        for (int k = 1; k <= 9; ++k)
            out << (board->state.gs[k].id == 0 ? QStringLiteral("-") : board->state.gs[k].desc);
        return out.join(' ');
    }
    int filled() const {
        int n = 0;
        for (int k = 1; k <= 9; ++k)
            n += board->state.gs[k].id != 0;
        return n;
    }

    DesktopDoubles desktop;
    WindowlessControls controls;
    WindowHost host;
    SoundPlayer tick{QStringLiteral("tick")}, rattle{QStringLiteral("rattle")},
        backburner{QStringLiteral("backburner")};
    ViewInputs view;
    bool docked = false;
    int showings = 0;
    std::map<QString, int> ids;
    std::unique_ptr<GoalLists> lists;
    std::unique_ptr<BoardView> board;
};

TEST_F(BoardAlone, DrawsFromTheStoreNarrowedByTheInputsItIsGiven) {
    struct Case {
        bool homeShown;
        QString word;
        QStringList expected; // the items drawn, in any cells
    };
    // With home shown and no word, four rows are listed but only A, C and b1 are drawn; the word C
    // leaves one of each; hiding home leaves nothing.
    const Case cases[] = {
        {true, {}, {"A", "C", "b1"}}, // a goal with steps shows its next action
        {true, QStringLiteral("C"), {"C"}},
        {false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        view = ViewInputs{};
        if (c.homeShown) view.shownCategoryIds = {homeId()};
        view.searchWord = c.word;
        // Chosen cells are cleared so each case fills the board afresh rather than keeping the
        // last case's items.
        board->state.gridstep.fill(0);
        board->updateGrid(true);
        QStringList drawn = shown().split(' ');
        drawn.removeAll(QStringLiteral("-"));
        drawn.sort();
        EXPECT_EQ(drawn, c.expected);
        // The lists were refilled from the same inputs.
        EXPECT_EQ(controls.GoalsBox->listCount(), c.homeShown ? (c.word.isEmpty() ? 4 : 1) : 0);
    }
    // The cells paint what the board holds: a filled cell differs from an empty one.
    controls.window.show();
    QApplication::processEvents();
    view.shownCategoryIds = {homeId()};
    view.searchWord.clear();
    board->updateGrid(true);
    int filledCell = 0, emptyCell = 0;
    for (int k = 1; k <= 9; ++k)
        (board->state.gs[k].id ? filledCell : emptyCell) = k;
    ASSERT_TRUE(filledCell && emptyCell);
    const QImage a = controls.StepCanvas[filledCell]->grab().toImage();
    // Scaled to the filled cell's size so that the images differ by their pixels, not merely by
    // their sizes.
    const QImage b = controls.StepCanvas[emptyCell]->grab().toImage().scaled(a.size());
    EXPECT_NE(a, b);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(BoardAlone, ADropOnTheDoneBoxCompletesTheCellAndRefillsInPlace) {
    view.shownCategoryIds = {homeId()};
    board->updateGrid(true);
    int cellOfA = 0;
    for (int k = 1; k <= 9; ++k)
        if (board->state.gs[k].id == ids.at("A")) cellOfA = k;
    ASSERT_NE(cellOfA, 0);
    // The same text a drag of that cell would carry, handed straight to the drop handler without a
    // mouse drag.
    const QString payload = gridpayload::compose(board->state.gs[cellOfA]);

    board->DoneCanvas_DropObject(payload);
    EXPECT_FALSE(shown().split(' ').contains(QStringLiteral("A")));
    EXPECT_EQ(filled(), 2); // B's next action and C; nothing else is pending
    EXPECT_EQ(desktop.sounds->played, QStringList{"tick"});
    EXPECT_EQ(column(QStringLiteral("SELECT completiondate IS NOT NULL FROM steps WHERE step_id = ?1"),
                     {ids.at("A")}),
              QStringList{"1"});
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(BoardAlone, ADoubleClickedCellOpensItsGoalInTheListsBringingThePaneBackFirst) {
    view.shownCategoryIds = {homeId()};
    controls.window.show();
    board->updateGrid(true);
    int cellOfC = 0;
    for (int k = 1; k <= 9; ++k)
        if (board->state.gs[k].id == ids.at("C")) cellOfC = k;
    ASSERT_NE(cellOfC, 0);
    struct Case {
        bool docked;
        int showings;
    };
    // Undocked lists need no showing; docked ones are shown exactly once before the goal is opened
    // for editing.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        docked = c.docked;
        showings = 0;
        board->StepCanvas_DoubleClick(cellOfC);
        EXPECT_EQ(showings, c.showings);
        ASSERT_TRUE(controls.GoalsBox->isEditing());
        EXPECT_EQ(controls.GoalsBox->cell(controls.GoalsBox->listIndex(), GoalsBoxRow::Name), "C");
        // Ends the edit so the next case starts with the lists not editing.
        controls.GoalsBox->endEdit();
    }
}
