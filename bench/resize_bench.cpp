// One step of a live resize of the main window: the window 10 pixels wider and taller (or back), with every
// goal of each generated store in the goal list, the steps of the first goal in the step list and nine cells
// on the board; the bars placed at their fractions, the board laid out, and the window painted again.
// At 60 frames a second a step may take 16 ms.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

using namespace DatabaseMethods;

namespace {

// Counts the paints of the goal list, to show that every step paints the window again.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

PaintCounter& counter() {
    static auto* c = new PaintCounter; // kept to the end, past the window it watches
    return *c;
}

// The window on that store with a full board, counted as it paints.
void prepare(const StoreSize& size) {
    windowOn(size);
    winMain& w = winMain::get();
    const auto& cells = w.boardView().state.gridstep;
    if (std::all_of(cells.begin(), cells.end(), [](int id) { return id == 0; })) {
        w.updateGrid(true);
        QApplication::processEvents();
    }
    w.GoalsBox->viewport()->removeEventFilter(&counter());
    w.GoalsBox->viewport()->installEventFilter(&counter());
}

void LiveResizeStep(benchmark::State& st, const StoreSize& size) {
    prepare(size);
    winMain& w = winMain::get();
    const QSize extra = w.size() - w.content()->size();
    counter().paints = 0;
    int step = 0;
    for (auto _ : st) {
        const int d = (step++ % 2 == 0) ? 10 : 0;
        w.resize(QSize(1100 + d, 760 + d) + extra);
        QApplication::processEvents(); // the layout's and the lists' work, and the repaint
    }
    st.counters["goals"] = w.GoalsBox->listCount();
    st.counters["paints/step"] = static_cast<double>(counter().paints) / static_cast<double>(step);
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("live resize step, 10 px", LiveResizeStep);
    return runWithRatiosInWindow(argc, argv, [] {});
}
