// The print commands built on their own, without a main window: what a print reads of the view and the board
// comes only from the calls they are given.
#include "PrintCommandFixture.h"
#include "print/BookletMessages.h"
#include "print/PrintCommands.h"

// Builds each PrintCommands from three lambdas over this fixture's fields, so a test sets what a
// print reads and counts every read; the commands keep `this`, so the fixture must outlive them.
class PrintCommandsAlone : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        host.prefs = std::make_unique<QMpreferences>();
        host.prefs->pageformat = printformat::kNone;
        host.prefs->printsettings = printformat::kNone;
        host.prefs->printgrid = true;
        host.prefs->printmultisteps = 1;
        host.prefs->printfontstyle = QStringLiteral("DejaVu Serif");
        // The print goes to scripted dialogs and an in-memory output; TearDown sets both back to
        // null so no later test prints into these doubles.
        services::setPrintDialogs(dialogs);
        services::setPrintOutput(output);
        const int g = goal(homeId(), {.name = "Plan trip", .order = 1});
        step(g, {.name = "book flights", .order = 1});
        // Board cell 1 mirrors the stored goal; the other nine cells stay value-initialised.
        cells[1].id = g;
        cells[1].desc = QStringLiteral("Plan trip");
        cells[1].parentid = QStringLiteral("0");
    }
    void TearDown() override {
        services::setPrintDialogs(nullptr);
        services::setPrintOutput(nullptr);
        StoreFixture::TearDown();
    }
    PrintCommands make() {
        PrintCommands::Links links;
        links.host = [this]() -> WindowHost& { return host; };
        // The view is returned at the moment of the call, so a test may change `view` after make()
        // and the print still sees the change.
        links.viewInputs = [this] {
            ++inputReads;
            return view;
        };
        links.boardCells = [this]() -> const std::array<GridStep, 10>& {
            ++cellReads;
            return cells;
        };
        return PrintCommands(std::move(links));
    }

    WindowHost host;
    ViewInputs view;
    std::array<GridStep, 10> cells{};
    int inputReads = 0, cellReads = 0;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<MemoryPrintOutput> output = std::make_shared<MemoryPrintOutput>();
};

// Without a session the list is still filled (or left empty when Home is hidden), the user is told
// there is no session, nothing is sent and the board is never read; with a session one sheet is
// sent after one board read.
TEST_F(PrintCommandsAlone, PrintFillsItsListFromTheGivenInputsAndPrintsTheGivenBoard) {
    struct Case {
        bool homeShown;
        bool session;
        QStringList listed; // the print list's texts
        QStringList alerts; // what the user was told
        int sheetsSent;     // prints that reached the output
        int boardReads;     // the booklet read the board's cells
    };
    const Case cases[] = {
        {true, false, {"Home", "Plan trip", "book flights"}, {bookletmsg::kNoSession}, 0, 0},
        {false, false, {}, {bookletmsg::kNoSession}, 0, 0},
        {true, true, {"Home", "Plan trip", "book flights"}, {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        PrintCommands commands = make();
        view.shownCategoryIds = c.homeShown ? std::vector<int>{homeId()} : std::vector<int>{};
        dialogs->session = c.session;
        // Both scripted answers are true in every case, so only the session and the shown
        // categories differ between cases.
        dialogs->answers = {true, true};
        output->sent.clear();
        doubles.alerts->messages.clear();
        inputReads = cellReads = 0;
        // Reset before each print so every case starts from the same page format.
        host.prefs->pageformat = printformat::kNone;

        commands.FilePrint_Action();
        QStringList listed;
        for (const auto& row : commands.state.PrintLB)
            listed << row.text;
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(doubles.alerts->messages, c.alerts);
        EXPECT_EQ(output->sent.size(), c.sheetsSent);
        // Each print reads the view inputs exactly once, whether or not it goes on to print.
        EXPECT_EQ(inputReads, 1);
        EXPECT_EQ(cellReads, c.boardReads);
    }
}
