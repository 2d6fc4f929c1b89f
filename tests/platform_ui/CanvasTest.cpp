// The canvas: paint hook, press tracking, drops of the program's own type only, and the mouse-up after a
// drag.
#include "platform/ui/Canvas.h"
#include "support/UiDoubles.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The hook fills the square from 25 to 64 on both axes, so pixel 30,30 must carry its colour and
// pixel 5,5, outside the square, must not.
TEST(Canvas, PaintHookDrawsTheControl) {
    QWidget window;
    auto* canvas = new Canvas(&window);
    canvas->setGeometry(0, 0, 90, 90);
    canvas->onPaint = [](QPainter& g) { g.fillRect(25, 25, 40, 40, QColor(0x51, 0x51, 0x51)); };
    window.show();
    const QImage image = canvas->grab().toImage();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0x51, 0x51, 0x51));
    EXPECT_NE(image.pixelColor(5, 5), QColor(0x51, 0x51, 0x51));
}

TEST(Canvas, MouseUpAndDragOnlyForAPressTheHookTook) {
    // Run once with the press hook keeping the press and once with it refusing, to show that drag
    // and up events depend on that answer.
    for (const bool take : {true, false}) {
        QWidget window;
        auto* canvas = new Canvas(&window);
        canvas->setGeometry(0, 0, 100, 100);
        QStringList log;
        canvas->onMouseDown = [&](int x, int y) {
            // The comma operator logs the press and then returns take as the hook's answer.
            return log << QStringLiteral("down %1,%2").arg(x).arg(y), take;
        };
        canvas->onMouseDrag = [&](int x, int y) { log << QStringLiteral("drag %1,%2").arg(x).arg(y); };
        canvas->onMouseUp = [&](int x, int y) { log << QStringLiteral("up %1,%2").arg(x).arg(y); };
        window.show();
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(canvas, QPoint(15, 25));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(15, 25));
        // A refused press leaves only its own entry, though the test still sends a move and a
        // release.
        const QStringList expected =
            take ? QStringList{QStringLiteral("down 10,20"), QStringLiteral("drag 15,25"),
                               QStringLiteral("up 15,25")}
                 : QStringList{QStringLiteral("down 10,20")};
        EXPECT_EQ(log, expected);
    }
}

TEST(Canvas, AcceptsOnlyThePrivateDragType) {
    QWidget window;
    auto* done = new Canvas(&window);
    done->setGeometry(0, 0, 90, 90);
    done->setAcceptsPrivateDrops(true);
    QStringList dropped;
    done->onDropObject = [&](const QString& payload) { dropped << payload; };
    window.show();

    // Plain text with a payload of the same shape must be refused both on entering and on
    // dropping.
    QMimeData text;
    text.setText(QStringLiteral("42<*>0<*>3<*>2"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction | Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(done, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(done, &drop);
    EXPECT_TRUE(dropped.isEmpty());

    // Our type from another process (another copy of the program), or with no process named.
    for (const QByteArray& process :
         {QByteArray::number(QCoreApplication::applicationPid() + 1), QByteArray()}) {
        QMimeData other;
        other.setData(QLatin1String(kPrivateDragType), QByteArrayLiteral("42<*>0<*>3<*>2"));
        if (!process.isEmpty()) other.setData(QLatin1String(kPrivateDragProcess), process);
        QDragEnterEvent enter1(QPoint(10, 10), Qt::MoveAction, &other, Qt::LeftButton, {});
        QApplication::sendEvent(done, &enter1);
        EXPECT_FALSE(enter1.isAccepted());
        QDropEvent drop1(QPointF(10, 10), Qt::MoveAction, &other, Qt::LeftButton, {});
        QApplication::sendEvent(done, &drop1);
        EXPECT_TRUE(dropped.isEmpty());
    }

    // privateData hands back a new QMimeData that no drag takes over here, so the unique_ptr owns
    // and frees it.
    std::unique_ptr<QMimeData> ours(Canvas::privateData(QStringLiteral("42<*>0<*>3<*>2")));
    QDragEnterEvent enter2(QPoint(10, 10), Qt::MoveAction, ours.get(), Qt::LeftButton, {});
    QApplication::sendEvent(done, &enter2);
    EXPECT_TRUE(enter2.isAccepted());
    QDropEvent drop2(QPointF(10, 10), Qt::MoveAction, ours.get(), Qt::LeftButton, {});
    QApplication::sendEvent(done, &drop2);
    // Only this last drop reaches the hook, so the list holds exactly one payload.
    EXPECT_EQ(dropped, QStringList{QStringLiteral("42<*>0<*>3<*>2")});
}

TEST(Canvas, DragDeliversThePayloadThenRunsTheMouseUp) {
    struct Case {
        bool refuse; // the target's drag-over answer
        QStringList log;
    };
    // An accepted drag-over leads to the drop hook; a refused one leads to the exit hook instead,
    // and both end with the cell's mouse-up.
    const Case cases[] = {
        {false, {QStringLiteral("over"), QStringLiteral("drop 57<*>42<*>3<*>1"), QStringLiteral("up")}},
        {true, {QStringLiteral("over"), QStringLiteral("exit"), QStringLiteral("up")}},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* cell = new Canvas(&window);
        cell->setGeometry(0, 0, 100, 100);
        auto* target = new Canvas(&window);
        target->setGeometry(200, 0, 90, 90);
        target->setAcceptsPrivateDrops(true);
        QStringList log;
        target->onDragOver = [&](int, int, const QString&) {
            // The comma operator logs the call and then returns c.refuse, where true refuses the
            // drop.
            return log << QStringLiteral("over"), c.refuse;
        };
        target->onDragExit = [&] { log << QStringLiteral("exit"); };
        target->onDropObject = [&](const QString& p) { log << QStringLiteral("drop ") + p; };
        cell->onMouseDown = [](int, int) { return true; };
        // The drag starts from inside the drag hook, with a transparent picture and the hook's
        // point as its hot spot.
        cell->onMouseDrag = [&](int x, int y) {
            QPixmap image(100, 100);
            image.fill(Qt::transparent);
            cell->startDrag(QStringLiteral("57<*>42<*>3<*>1"), image, QPoint(x, y));
        };
        cell->onMouseUp = [&](int, int) { log << QStringLiteral("up"); };
        // Declared after the hooks that the drag reaches and before any press; the target and
        // point set here are what the test relies on, and exactly one drag is expected through it.
        DragDelivery delivery;
        delivery.target = target;
        delivery.at = QPoint(40, 40);
        window.show();
        QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseMove(cell, QPoint(40, 50));
        // The drag took the release; a late one must not run the mouse-up twice.
        QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(40, 50));
        // "up" appears once and last, so the mouse-up ran after the drag had ended.
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(delivery.drags, 1);
    }
}

// Some window systems free the drag themselves once it is over, at once when it is cancelled (as the end of
// the session cancels it): the canvas goes on without it, the cell's mouse-up run as after any drag.
TEST(Canvas, ADragThatTheWindowSystemFreesEndsAsAnyOther) {
    QWidget window;
    auto* canvas = new Canvas(&window);
    canvas->setGeometry(0, 0, 100, 100);
    QStringList log;
    canvas->onMouseDown = [](int, int) { return true; };
    canvas->onMouseUp = [&](int, int) { log << QStringLiteral("up"); };
    canvas->onMouseDrag = [&](int, int) {
        log << QStringLiteral("drag");
        QPointer<QDrag> freed;
        // This runner deletes the drag and reports no action taken, as a window system that frees
        // the drag at once would.
        Canvas::setDragRunner([&freed](QDrag& drag, QWidget*) {
            freed = &drag;
            delete &drag;
            return Qt::IgnoreAction;
        });
        canvas->startDrag(QStringLiteral("1<*>0<*>1<*>1"), QPixmap(), QPoint());
        // Putting back the empty runner keeps later drags in the process from reaching this one.
        Canvas::setDragRunner({});
        // The QPointer turning null shows that the runner really did free the drag before
        // startDrag returned.
        EXPECT_TRUE(freed.isNull());
    };
    window.show();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(10, 20));
    // No release is sent at all, so the mouse-up in the log can only come from the drag's end.
    QTest::mouseMove(canvas, QPoint(40, 50));
    // Flushing deferred deletions lets anything queued by deleteLater go now, before the log is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // One drag and then one mouse-up are expected, just as after a drag that ends normally.
    EXPECT_EQ(log, (QStringList{"drag", "up"}));
}
