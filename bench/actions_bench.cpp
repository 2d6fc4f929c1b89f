// What a user waits for, from the action to the repainted window, every category shown and show completed
// on: a rattle (a new draw), a click on a category's name (it is hidden, and shown again by the next click),
// a keystroke in the search field ("Goal 1" and "Goal 12" in turn) and show completed turned off and on. Each
// refreshes the goal and step lists and the board, as the window does.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>

namespace {

void Rattle(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        w.boardView().RattleCanvas_MouseDown(0, 0);
        w.boardView().RattleCanvas_MouseUp(0, 0);
        QApplication::processEvents();
    }
}

void CategoryClick(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        w.goalLists().CatsList_CellClick(1, CatsListRow::Name, 0, 0);
        QApplication::processEvents();
    }
    if (w.CatsList->cell(1, CatsListRow::OnView) != listtext::True) {
        w.goalLists().CatsList_CellClick(1, CatsListRow::Name, 0, 0);
        QApplication::processEvents();
    }
}

void SearchKeystroke(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    winMain& w = winMain::get();
    bool longer = false;
    for (auto _ : st) {
        longer = !longer;
        w.PerformSearch(longer ? QStringLiteral("Goal 12") : QStringLiteral("Goal 1"));
        QApplication::processEvents();
    }
    w.PerformSearch(QString());
    QApplication::processEvents();
}

void ShowCompleted(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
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
    registerForEachSize("Store/rattle", Rattle);
    registerForEachSize("Store/category click", CategoryClick);
    registerForEachSize("Store/search keystroke", SearchKeystroke);
    registerForEachSize("Store/show completed", ShowCompleted);
    return runWithRatiosInWindow(argc, argv, [] {});
}
