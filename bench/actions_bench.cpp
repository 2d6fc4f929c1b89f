// What a user waits for, from the action to the repainted window, every category shown and show completed
// on: a rattle (a new draw), a click on a category's name (it is hidden, and shown again by the next click),
// a keystroke in the search field (the store's search word and the same one letter longer in turn: "Goal 1"
// and "Goal 12" on the even shape, "car" and "card" on the heavy one) and show completed turned off and on.
// Each refreshes the goal and step lists and the board, as the window does. A rattle, a category click and a
// search keystroke are also timed right after a write: a goal of a shown category (category 1, while the
// click is on category 2) ticked done and reopened through the store before each, outside the timing, so
// that what the action reads of that category is read again. The search keystrokes follow a first search, as
// they follow the search's names read right after start-up's first paint; a search that has to read the
// names itself is timed on its own.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "store/WordMatches.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>

namespace {

// A write the goal list shows, the store left as it was: the goal without steps of category 1 ticked done
// and reopened.
void writeBefore(benchmark::State& st, const EditGoals& g, bool afterWrite) {
    if (!afterWrite) return;
    st.PauseTiming();
    DatabaseMethods::DBtickGoal(g.solo);
    DatabaseMethods::DBtickGoal(g.solo);
    st.ResumeTiming();
}

void Rattle(benchmark::State& st, const StoreSize& size, bool afterWrite) {
    const EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        writeBefore(st, g, afterWrite);
        w.boardView().RattleCanvas_MouseDown(0, 0);
        w.boardView().RattleCanvas_MouseUp(0, 0);
        QApplication::processEvents();
    }
}

// Right after a write the click is on category 2 (row 2), the write in category 1.
void CategoryClick(benchmark::State& st, const StoreSize& size, bool afterWrite) {
    const EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    const int row = afterWrite ? 2 : 1;
    for (auto _ : st) {
        writeBefore(st, g, afterWrite);
        w.goalLists().CatsList_CellClick(row, CatsListRow::Name, 0, 0);
        QApplication::processEvents();
    }
    if (w.CatsList->cell(row, CatsListRow::OnView) != listtext::True) {
        w.goalLists().CatsList_CellClick(row, CatsListRow::Name, 0, 0);
        QApplication::processEvents();
    }
}

void SearchKeystroke(benchmark::State& st, const StoreSize& size, bool afterWrite) {
    const EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    // The names read, as right after start-up: what follows is every keystroke.
    w.PerformSearch(QString::fromUtf8(size.word));
    QApplication::processEvents();
    bool longer = true;
    for (auto _ : st) {
        writeBefore(st, g, afterWrite);
        longer = !longer;
        w.PerformSearch(QString::fromUtf8(longer ? size.longerWord : size.word));
        QApplication::processEvents();
    }
    w.PerformSearch(QString());
    QApplication::processEvents();
}

// A keystroke into the empty field with the search's names not read: what a search costs when they were
// dropped (another program's commit, a rollback), or when it comes before start-up could read them.
void FirstSearch(benchmark::State& st, const StoreSize& size) {
    editWindowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        w.PerformSearch(QString());
        QApplication::processEvents();
        WordQuery::forget();
        st.ResumeTiming();
        w.PerformSearch(QString::fromUtf8(size.word));
        QApplication::processEvents();
    }
    w.PerformSearch(QString());
    QApplication::processEvents();
}

void ShowCompleted(benchmark::State& st, const StoreSize& size) {
    editWindowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        w.viewdone->setChecked(!w.viewdone->isChecked());
        w.updateGrid(false);
        QApplication::processEvents();
    }
    w.viewdone->setChecked(true);
    w.updateGrid(false);
}

} // namespace

int main(int argc, char** argv) {
    using St = benchmark::State;
    using Size = const StoreSize&;
    registerForEachSize("Store/rattle", [](St& st, Size size) { Rattle(st, size, false); });
    registerForEachSize("Store/category click", [](St& st, Size size) { CategoryClick(st, size, false); });
    registerForEachSize("Store/search keystroke",
                        [](St& st, Size size) { SearchKeystroke(st, size, false); });
    // Paused writes make Google Benchmark's own choice of iterations slow: a fixed count instead.
    const auto fixed = [](benchmark::internal::Benchmark* b) { b->Iterations(10); };
    registerForEachSize(
        "Store/rattle right after a write", [](St& st, Size size) { Rattle(st, size, true); }, fixed);
    registerForEachSize(
        "Store/category click right after a write", [](St& st, Size size) { CategoryClick(st, size, true); },
        fixed);
    registerForEachSize(
        "Store/search keystroke right after a write",
        [](St& st, Size size) { SearchKeystroke(st, size, true); }, fixed);
    registerForEachSize("Store/first search keystroke", FirstSearch, fixed);
    registerForEachSize("Store/show completed", ShowCompleted);
    return runWithRatiosInWindow(argc, argv, [] {});
}
