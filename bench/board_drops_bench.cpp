// A board cell dropped on the done box and on the back-burner box, on the generated store of 5,000 goals and
// 20,000 steps with every category shown and completed goals listed: timed as the user meets it, from the
// drop to the repainted window (the payload read, the row read again, the store's writes, the goal and step
// lists refilled, the board brought up to date in place and the nine cells read again). Each drop takes the
// item of the first filled cell; the store keeps the changes, as the user's would.
#include "benchstore.h"

#include "platform/ui/Canvas.h"
#include "store/DatabaseMethods.h"
#include "ui/grid/GridPayload.h"
#include "ui/main/winMain.h"

#include <QApplication>

using namespace DatabaseMethods;

namespace {

struct Fixture {
    Fixture() {
        windowOn(kBenchmarkStore);
        winMain& w = winMain::get();
        w.updateGrid(true); // a full board
        QApplication::processEvents();
    }
    // The payload of the first filled cell, as its drag would carry it.
    static QString firstCell() {
        const winMain& w = winMain::get();
        for (int p = 1; p <= 9; ++p)
            if (w.boardView().state.gs[static_cast<size_t>(p)].id != 0)
                return gridpayload::compose(w.boardView().state.gs[static_cast<size_t>(p)]);
        return {};
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

// Drops the first filled cell on `box` at each turn.
void Drop(benchmark::State& st, void (BoardView::*box)(const QString&)) {
    fx();
    BoardView& board = winMain::get().boardView();
    for (auto _ : st) {
        st.PauseTiming();
        const QString payload = Fixture::firstCell();
        st.ResumeTiming();
        (board.*box)(payload);
        QApplication::processEvents();
    }
}
void DoneDrop(benchmark::State& st) {
    Drop(st, &BoardView::DoneCanvas_DropObject);
}
void BackBurnerDrop(benchmark::State& st) {
    Drop(st, &BoardView::BackburnerCanvas_DropObject);
}

void timed(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(DoneDrop)->Name("done drop of a board cell, with the lists and the board")->Apply(timed);
BENCHMARK(BackBurnerDrop)
    ->Name("back-burner drop of a board cell, with the lists and the board")
    ->Apply(timed);

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
