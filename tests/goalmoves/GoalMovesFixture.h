#pragma once
// The real main window over two sketched categories, Home and Work, whose goal list is worked with the mouse:
// dragging goals, the category column's contextual menu and the show-completed button. After every test the
// stored orders must hold.
#include "platform/ui/Menus.h"
#include "steps/StepsFixture.h"
#include "ui/grid/BoardView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

class GoalMovesFixture : public StepsFixture {
protected:
    void SetUp() override {
        StepsFixture::SetUp();
        w->draggoalstimer->setMode(Timer::Mode::Off);
        w->GoalsBox->setDragReorderRows(false);
        work = category(QStringLiteral("Work"), 2);
    }
    void TearDown() override {
        setPopupChooser({});
        StepsFixture::TearDown();
    }

    // Home's and Work's goals from sketches, shown in the window with `goal` selected.
    void show2(const QString& homeGoals, const QString& workGoals, const QString& goal) {
        ids = sketch(homeId(), homeGoals);
        ids.merge(sketch(work, workGoals));
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
        selectGoal(goal);
    }
    QString workSketch() { return sketchOf(work); }

    // The goal list as shown: "name:order" by row.
    QString goalList() const {
        QStringList out;
        for (int r = 0; r < w->GoalsBox->listCount(); ++r)
            out << w->GoalsBox->cell(r, GoalsBoxRow::Name) + ':' + w->GoalsBox->cell(r, GoalsBoxRow::Order);
        return out.join(' ');
    }
    int goalRow(const QString& name) const { return rowOf(w->GoalsBox, GoalsBoxRow::Name, name); }

    // Drags the goal list's row `from` onto row `to` with the mouse, pressing in `column`.
    void dragGoal(int from, int to, int column = GoalsBoxRow::Name) {
        dragRow(w->GoalsBox, from, to, column);
    }
    // Lets the goal list's reorder timer run.
    bool goalsSettled() { return reorderSettled(w->draggoalstimer); }

    // A contextual click on the goal list's row and column. The menu is recorded as "name" or "[name]" for a
    // checked entry; the entry named `choose` is chosen (none when empty). Returns whether a menu was shown.
    bool contextClick(int row, int column, const QString& choose = {}) {
        ListBox* list = w->GoalsBox;
        const QPoint at = centre(list, row, column);
        bool shown = false;
        menu.clear();
        setPopupChooser([&](QMenu& m, const QPoint&) -> QAction* {
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* a : m.actions()) {
                const QString name = a->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
                menu << (a->isChecked() ? '[' + name + ']' : name);
                if (name == choose) chosen = a;
            }
            return chosen;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        setPopupChooser({});
        return shown;
    }

    // The step ids the board's nine cells show.
    QList<int> boardIds() const {
        QList<int> out;
        for (int k = 1; k <= 9; ++k)
            out << w->boardView().state.gridstep[static_cast<size_t>(k)];
        return out;
    }
    // The board as drawn from the store with `goal` in its first cell.
    void putOnBoard(const QString& goal) {
        w->boardView().state.gridstep.fill(0);
        w->boardView().state.gridstep[1] = ids[goal];
        winMain::get().DBpopulateGridStep();
    }

    QString completedCaption() const {
        return Menu::instance().find(QStringLiteral("ViewHideCompleted"))->text();
    }

    int work = 0;
    QStringList menu;
};
