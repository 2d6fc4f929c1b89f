#pragma once
// The real main window over a small sketched store with chosen cells on the board, worked with the mouse as a
// user does; the stored orders must hold after every action.
#include "resources/Resources.h"
#include "steps/StepsFixture.h"
#include "ui/grid/BoardView.h"

#include <QMimeData>
#include <initializer_list>
#include <memory>

class BoardWorkFixture : public StepsFixture {
protected:
    void SetUp() override {
        StepsFixture::SetUp();
        w->boardView().state.dragging = w->boardView().state.backburner_id = 0;
        w->boardView().state.doneDragOver = w->boardView().state.backburnerDragOver = false;
        w->boardView().sizestepgrids();
        QApplication::processEvents();
        // The cells keep their last mouse-up from test to test, as they do for the window's life: the ticks
        // go on from where the last test left them, as the system's do.
        static qint64 ticks = 0;
        ticks += 1'000'000;
        desktop.ticks->now = ticks;
    }
    void TearDown() override {
        if (w->GoalsBox->isEditing()) w->GoalsBox->endEdit();
        if (w->splitter2InStrip()) w->ListShowHide(); // the next test finds the pane shown
        desktop.keyboard->held = Qt::NoModifier;
        StepsFixture::TearDown();
    }

    // The board shows the named rows in cells 1, 2, ... and nothing else.
    void place(std::initializer_list<const char*> names) {
        w->boardView().state.gridstep.fill(0);
        int p = 1;
        for (const char* name : names)
            w->boardView().state.gridstep[static_cast<size_t>(p++)] = ids.at(QString::fromUtf8(name));
        winMain::get().DBpopulateGridStep();
        QApplication::processEvents();
    }
    // The names the board shows, cell by cell ("-" for an empty cell).
    QString board() {
        QStringList out;
        for (int p = 1; p <= 9; ++p) {
            const GridStep& cell = w->boardView().state.gs[static_cast<size_t>(p)];
            out << (cell.id == 0 ? QStringLiteral("-") : cell.desc);
        }
        return out.join(' ');
    }
    bool boardShows(const char* name) { return board().split(' ').contains(QString::fromUtf8(name)); }

    DoubleClickCanvas* cell(int p) const { return w->StepCanvas[static_cast<size_t>(p)]; }
    QPoint tileCentre(int p) const { return cell(p)->rect().center(); }

    // Presses cell p in its tile and moves: the cell is dragged out, the drag delivered by `delivery`.
    void dragCell(int p, QPoint grab = {}) {
        const QPoint at = grab.isNull() ? tileCentre(p) : grab;
        desktop.ticks->now += 1000; // no double-click with an earlier mouse-up
        QTest::mousePress(cell(p), Qt::LeftButton, {}, at);
        QTest::mouseMove(cell(p), at + QPoint(8, 8));
        // The system drag takes the release; the test's own press must still be let go, or the next press
        // would go to this cell.
        QTest::mouseRelease(cell(p), Qt::LeftButton, {}, at + QPoint(8, 8));
        QApplication::processEvents();
    }
    void dragCellOnto(int p, Canvas* box) {
        DragDelivery delivery;
        delivery.target = box;
        delivery.at = QPoint(box->width() / 2, box->height() / 2);
        dragCell(p);
        lastPayload = delivery.lastPayload;
    }
    QString lastPayload;

    // Sends a drag of `data` over `box` and lets it go there; whether the box took it.
    static bool dropOn(Canvas* box, QMimeData* data) {
        const QPoint at(box->width() / 2, box->height() / 2);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        // Dropped all the same, as a drag that skipped the enter would be: the drop must refuse it too.
        QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
        return enter.isAccepted();
    }

    QStringList played() const { return desktop.sounds->played; }
    QStringList backBurners() { return column(QStringLiteral("SELECT step_id FROM backburners")); }
    int intOf(const char* column, const char* name) {
        return DatabaseMethods::DBreturnInteger(
            {QStringLiteral("SELECT %1 FROM steps WHERE step_id = ?1").arg(QLatin1String(column)),
             {ids.at(QString::fromUtf8(name))}});
    }
    // Every row's name, dates, order, parent, category, back-burner count and priority: all a drop may change
    // but the views, which a board refresh counts.
    QStringList rowsBesidesViews() {
        return column(QStringLiteral(
            "SELECT step_id || '|' || IFNULL(description, '') || '|' || IFNULL(completiondate, '') || '|' || "
            "IFNULL(uchild, '') || '|' || IFNULL(myorder, '') || '|' || IFNULL(parent_id, '') || '|' || "
            "IFNULL(cat_id, '') || '|' || IFNULL(bb, '') || '|' || IFNULL(priority, '') FROM steps ORDER BY "
            "step_id"));
    }
};
