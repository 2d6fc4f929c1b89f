// One step of a live resize of the main window: the window 10 pixels wider and taller (or back), with the
// 5,000 goals of the generated store in the goal list, the steps of the first goal in the step list and nine
// cells on the board; the bars placed at their fractions, the board laid out, and the window painted again.
// At 60 frames a second a step may take 16 ms.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QEvent>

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

struct Fixture : BenchFile {
    PaintCounter counter;
    Fixture() : BenchFile(kBenchmarkStore, QStringLiteral("resize.rsd")) {
        connectStore();
        winMain& w = winMain::get();
        w.viewdone->setChecked(true); // every goal of the store in the list
        DBpopulateCatsList();
        w.updateGrid(true);
        w.show();
        w.GoalsBox->viewport()->installEventFilter(&counter);
        QApplication::processEvents();
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

void LiveResizeStep(benchmark::State& st) {
    winMain& w = winMain::get();
    const QSize extra = w.size() - w.content()->size();
    fx().counter.paints = 0;
    int step = 0;
    for (auto _ : st) {
        const int d = (step++ % 2 == 0) ? 10 : 0;
        w.resize(QSize(1100 + d, 760 + d) + extra);
        QApplication::processEvents(); // the layout's and the lists' work, and the repaint
    }
    st.counters["goals"] = w.GoalsBox->listCount();
    st.counters["paints/step"] = static_cast<double>(fx().counter.paints) / static_cast<double>(step);
}

} // namespace

BENCHMARK(LiveResizeStep)->Name("live resize step, 10 px")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
