#pragma once
// The real main window over a small sketched store, worked with the mouse and keys as a user does; after
// every test the stored orders must hold.
#include "lists/ListsFixture.h"
#include "prefs/QMpreferences.h"
#include "support/OrderInvariants.h"

#include <QLineEdit>
#include <map>

class StepsFixture : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        w->goalLists().state.addingstep = w->goalLists().state.returndrag = false;
        w->goalLists().state.returndragpos = -1;
        w->goalLists().state.gooddrag = 0;
        w->goalLists().state.goalEdit.clear();
        // The recorded focus must match the widgets': a list that kept the focus from an earlier test (or
        // took it when the window was first shown) gets no focus-in from the next click.
        w->goalLists().state.Focus.clear();
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        w->boardView().state.gs.fill(GridStep{});
        w->boardView().state.gridstep.fill(0);
        w->dragstepstimer->setMode(Timer::Mode::Off);
        winMain::host().prefs = std::make_unique<QMpreferences>();
        winMain::host().prefs->soundfx = true;
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        EXPECT_TRUE(ordersHold()) << "after the test's actions";
        if (w->StepsBox->isEditing()) w->StepsBox->endEdit();
        winMain::host().prefs.reset();
        ListsFixture::TearDown();
    }

    // The goals of Home from a sketch (see StoreFixture::sketch), shown in the window with `goal` selected.
    void show(const QString& goals, const QString& goal) {
        ids = sketch(homeId(), goals);
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
        selectGoal(goal);
    }
    QString home() { return sketchOf(homeId()); }

    static int rowOf(ListBox* list, int column, const QString& name) {
        for (int r = 0; r < list->listCount(); ++r)
            if (list->cell(r, column) == name) return r;
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }
    int stepRow(const QString& name) const { return rowOf(w->StepsBox, StepsBoxRow::Name, name); }
    void selectGoal(const QString& name) {
        w->GoalsBox->setListIndex(rowOf(w->GoalsBox, GoalsBoxRow::Name, name));
    }
    QString selectedGoal() const {
        const int row = w->GoalsBox->listIndex();
        return row < 0 ? QStringLiteral("(none)") : w->GoalsBox->cell(row, GoalsBoxRow::Name);
    }
    QString selectedStep() const {
        const int row = w->StepsBox->listIndex();
        return row < 0 ? QStringLiteral("(none)") : w->StepsBox->cell(row, StepsBoxRow::Name);
    }
    // The step list as shown: "name:order" by row.
    QString stepList() const {
        QStringList out;
        for (int r = 0; r < w->StepsBox->listCount(); ++r)
            out << w->StepsBox->cell(r, StepsBoxRow::Name) + ':' + w->StepsBox->cell(r, StepsBoxRow::Order);
        return out.join(' ');
    }
    // The selected goal's steps as stored, in the same form and order.
    QString storedSteps() {
        const QString id = w->GoalsBox->cell(w->GoalsBox->listIndex(), GoalsBoxRow::Id);
        return column("SELECT description || ':' || myorder FROM steps WHERE parent_id = ?1 ORDER BY myorder",
                      {id.toInt()})
            .join(' ');
    }

    static QPoint centre(ListBox* list, int row, int column) {
        if (row < list->listCount()) return list->visualRect(list->model()->index(row, column)).center();
        return cellAt(list, row, column) + QPoint(5, ListBox::kRowHeight / 2);
    }
    static void click(ListBox* list, int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(list, row, column));
    }
    void tick(const QString& step) { click(w->StepsBox, stepRow(step), StepsBoxRow::Tick); }
    void selectStep(const QString& step) { click(w->StepsBox, stepRow(step), StepsBoxRow::Name); }
    void doubleClickStep(int row) {
        QTest::mouseDClick(w->StepsBox->viewport(), Qt::LeftButton, {},
                           centre(w->StepsBox, row, StepsBoxRow::Name));
    }
    // Drags a list's row `from` onto row `to` with the mouse, pressing in `column`.
    static void dragRow(ListBox* list, int from, int to, int column) {
        QWidget* vp = list->viewport();
        const QPoint a = centre(list, from, column), b = centre(list, to, column);
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        QTest::mouseMove(vp, a + QPoint(0, to > from ? 6 : -6));
        QTest::mouseMove(vp, b);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    }
    // Lets a list's reorder timer run until the drag it began has ended.
    bool reorderSettled(Timer* reorder) {
        return waitUntil([this, reorder] {
            return reorder->mode() == Timer::Mode::Off && w->goalLists().state.gooddrag == 0;
        });
    }
    // Drags the step list's row `from` onto row `to` with the mouse.
    void drag(int from, int to) { dragRow(w->StepsBox, from, to, StepsBoxRow::Name); }
    bool reorderSettled() { return reorderSettled(w->dragstepstimer); }

    QLineEdit* editor() const { return w->StepsBox->activeEditor(); }
    // Types into the open name and ends the edit with Return (the list ends it on the next turn).
    void typeAndReturn(const QString& text) {
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(editor(), nullptr);
    }

    int ticksPlayed() const { return static_cast<int>(desktop.sounds->played.size()); }
    // Goal delete, step add, File > New Step, step delete: '1' enabled.
    QString buttons() const {
        QString out;
        for (bool on :
             {w->butGoalDelete->isEnabled(), w->butStepAdd->isEnabled(),
              Menu::instance().find(QStringLiteral("FileNewStep"))->enabled(), w->butStepDelete->isEnabled()})
            out += on ? '1' : '0';
        return out;
    }

    std::map<QString, int> ids;
};
