// Dragging a cell out of the board: what the drag carries and shows, the cell drawn as the empty slot while
// it is out, and the cell filled again however the drag ends.
#include "BoardWorkFixture.h"

#include "ui/grid/CellPainting.h"

class DragTest : public BoardWorkFixture {};

TEST_F(DragTest, TheDragCarriesTheCellAndItsPictureHeldWhereItWasGrabbed) {
    show("A:1 B:2 C:3 D:4 E:5 F:6 X:7 G:8{g1:1 g2:2}", "A");
    place({"X", "g1"});
    const QString cat = QString::number(homeId());
    const struct {
        int p;
        QString payload;
    } cases[] = {
        {1, QString::number(ids.at("X")) + "<*>0<*>" + cat + "<*>7"},
        {2, QString::number(ids.at("g1")) + "<*>" + QString::number(ids.at("G")) + "<*>" + cat + "<*>1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        QPixmap image;
        QPoint hotSpot;
        QString payload;
        Canvas::setDragRunner([&](QDrag& drag, QWidget*) {
            image = drag.pixmap();
            hotSpot = drag.hotSpot();
            payload = Canvas::payloadOf(drag.mimeData());
            EXPECT_TRUE(Canvas::isOurs(drag.mimeData()));
            return Qt::IgnoreAction;
        });
        const QPoint grab(30, 40);
        dragCell(c.p, grab);
        Canvas::setDragRunner({});
        EXPECT_EQ(payload, c.payload);
        // The drag begins at the first move with the button down, 8 pixels on from the press.
        EXPECT_EQ(hotSpot, grab + QPoint(8, 8)) << "the picture is held where the pointer took it";
        const QSize size = cell(c.p)->size();
        ASSERT_EQ(image.size(), size) << "the cell's own size";
        const QImage img = image.toImage();
        const QColor tile = cellpaint::tileColour(w->boardView().state.gs[static_cast<size_t>(c.p)].catcolor);
        EXPECT_EQ(img.pixelColor(size.width() / 2, 14), tile) << "the tile in its category colour";
        for (const QPoint outside :
             {QPoint(5, 5), QPoint(10, 10), QPoint(size.width() - 6, size.height() / 2),
              QPoint(size.width() / 2, size.height() - 4)})
            EXPECT_EQ(img.pixelColor(outside).alpha(), 0) << outside.x() << "," << outside.y();
    }
}

TEST_F(DragTest, TheCellIsAnEmptySlotWhileDraggedAndFilledAgainAfterADragLetGoAnywhere) {
    show("A:1 B:2", "A");
    place({"A", "B"});
    const QImage filled = cell(1)->grab().toImage();
    QImage during;
    int draggingDuring = -1;
    Canvas::setDragRunner([&](QDrag&, QWidget*) {
        draggingDuring = w->boardView().state.dragging;
        during = cell(1)->grab().toImage();
        return Qt::IgnoreAction; // let go outside any box
    });
    dragCell(1);
    Canvas::setDragRunner({});
    EXPECT_EQ(draggingDuring, 1);
    const QSize size = cell(1)->size();
    EXPECT_EQ(during.pixelColor(size.width() / 2, size.height() / 2), cellpaint::kSlot) << "the grey slot";
    EXPECT_EQ(w->boardView().state.dragging, 0) << "cleared when the drag returned";
    EXPECT_EQ(cell(1)->grab().toImage(), filled) << "filled again";
    EXPECT_EQ(home(), "A:1 B:2");
    EXPECT_TRUE(played().isEmpty());

    // A later mouse-up clears it too, should anything have left it set.
    w->boardView().state.dragging = 1;
    QTest::mouseClick(cell(1), Qt::LeftButton, {}, tileCentre(1));
    EXPECT_EQ(w->boardView().state.dragging, 0);
}

TEST_F(DragTest, AnEmptyCellStartsNoDrag) {
    show("A:1", "A");
    place({"A"});
    int drags = 0;
    Canvas::setDragRunner([&](QDrag&, QWidget*) { return ++drags, Qt::IgnoreAction; });
    dragCell(5);
    Canvas::setDragRunner({});
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(w->boardView().state.dragging, 0);
}
