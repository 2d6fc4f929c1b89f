#pragma once
// The real main window over two sketched categories, its goal list worked with the mouse and keys as a user
// does; the board is refreshed from the store as the window refreshes it. After every test the stored orders
// must hold.
#include "steps/StepsFixture.h"
#include "ui/lists/ListMessages.h"

#include <algorithm>

class GoalsFixture : public StepsFixture {
protected:
    void SetUp() override {
        StepsFixture::SetUp();
        w->GoalsBox->setDragReorderRows(false);
        if (w->GoalsBox->isEditing()) w->GoalsBox->endEdit();
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h445566"));
    }
    void TearDown() override {
        if (w->GoalsBox->isEditing()) w->GoalsBox->endEdit();
        w->goalLists().state.searchword.clear();
        w->viewdone->setChecked(true);
        StepsFixture::TearDown();
    }

    // Home's goals from one sketch and Work's from another, shown with `goal` selected and the board drawn.
    void showBoth(const QString& homeGoals, const QString& workGoals, const QString& goal) {
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        w->boardView().state.gs.fill(GridStep{});
        w->boardView().state.gridstep.fill(0);
        ids = sketch(homeId(), homeGoals);
        for (const auto& [name, id] : sketch(work, workGoals))
            ids[name] = id;
        winMain::get().DBpopulateCatsList();
        w->updateGrid(false);
        if (!goal.isEmpty()) selectGoal(goal);
        grids.clear();
        desktop.sounds->played.clear();
        doubles.alerts->messages.clear();
    }
    QString workGoals() { return sketchOf(work); }

    // The goal list as shown: "name:order" by row, "?" for the name of a row not stored yet.
    QString goalList() const {
        QStringList out;
        for (int r = 0; r < w->GoalsBox->listCount(); ++r) {
            const QString name = w->GoalsBox->cell(r, GoalsBoxRow::Name);
            out << (name.isEmpty() ? QStringLiteral("?") : name) + ':' +
                       w->GoalsBox->cell(r, GoalsBoxRow::Order);
        }
        return out.join(' ');
    }
    int goalRow(const QString& name) const { return rowOf(w->GoalsBox, GoalsBoxRow::Name, name); }
    // What the board's cells show, by name, sorted.
    QStringList board() {
        QStringList out;
        for (int k = 1; k <= 9; ++k) {
            if (w->boardView().state.gridstep[static_cast<size_t>(k)] == 0) continue;
            out << column("SELECT description FROM steps WHERE step_id = ?1",
                          {w->boardView().state.gridstep[static_cast<size_t>(k)]});
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    void clickGoal(const QString& name, int column) { click(w->GoalsBox, goalRow(name), column); }
    void doubleClickGoal(const QString& name) {
        QTest::mouseDClick(w->GoalsBox->viewport(), Qt::LeftButton, {},
                           centre(w->GoalsBox, goalRow(name), GoalsBoxRow::Name));
    }
    QLineEdit* goalEditor() const { return w->GoalsBox->activeEditor(); }
    // Types into the open goal name and ends the edit with Return (the list ends it on the next turn).
    void typeGoal(const QString& text) {
        ASSERT_NE(goalEditor(), nullptr);
        QTest::keyClicks(goalEditor(), text);
        QTest::keyClick(goalEditor(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(goalEditor(), nullptr);
    }
    QString priorityOf(const QString& goal) {
        return column("SELECT priority FROM steps WHERE step_id = ?1", {ids[goal]}).value(0);
    }
    // Goal "+", goal "-", File > New Goal: '1' enabled.
    QString goalButtons() const {
        QString out;
        for (bool on : {w->butGoalAdd->isEnabled(), w->butGoalDelete->isEnabled(),
                        Menu::instance().find(QStringLiteral("FileNewGoal"))->enabled()})
            out += on ? '1' : '0';
        return out;
    }

    int work = 0;
};
