// Another program holds the store's write lock: the program cannot answer while it waits, and the clicks and
// keys made meanwhile are kept by the window system. They were aimed at what the window showed, which the
// action has since changed: they are dropped, with the busy cursor shown while the program waits, however
// late they are handed over. Input made once the program has answered acts as always, the first key given to
// the alert that a refused action shows too.
//
// The window system stamps its input with the time it was made, and hands it over in that order; here the
// other program's thread stamps what it makes during the wait with a clock of the test's own, which moves on
// at each reading, as time does.
#include "platform/sql/Database.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/StoreWait.h"
#include "steps/StepsFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Far from the stamps Qt Test gives the clicks it makes (a count from 0), which the program takes as made in
// another clock and judges by when they come.
constexpr quint64 kClockStart = 2000000000;

class HeldLock : public StepsFixture {
protected:
    void SetUp() override {
        StepsFixture::SetUp();
        w->viewdone->setChecked(false);
        winMain::host().prefs->soundfx = false;
        clock = kClockStart;
        storewait::setClock([this] { return ++clock; });
        // The window's own observer, and a sign for the other program that the wait has begun.
        Database::setWaitObserver([this] {
            if (QThread::currentThread() == qApp->thread()) waitBegan = true;
            storewait::waitBegins();
        });
        show("G01:1 G02:2 G03:3 G04:4 G05:5 G06:6 G07:7 G08:8 G09:9 G10:10", "G01");
        // A key event made without a device names the primary keyboard, which is made at its first use: made
        // on the other program's thread it could not belong to the application and would never be freed.
        ASSERT_NE(QInputDevice::primaryKeyboard(), nullptr);
    }
    void TearDown() override {
        storewait::uninstall();
        storewait::setClock({});
        w->viewdone->setChecked(true);
        StepsFixture::TearDown();
    }

    // The goals as the list shows them, by row.
    QString goals() const {
        QStringList out;
        for (int r = 0; r < w->GoalsBox->listCount(); ++r)
            out << w->GoalsBox->cell(r, GoalsBoxRow::Name);
        return out.join(' ');
    }
    QString pending() {
        return column("SELECT description FROM steps WHERE parent_id = 0 AND completiondate IS NULL ORDER BY "
                      "myorder")
            .join(' ');
    }

    // Ticks the box of the goal in `row` while another program holds the write lock; once the program waits
    // for it, `duringWait` runs on the other program's thread, then the lock is let go.
    void tickWhileLocked(int row, const std::function<void()>& duringWait) {
        std::promise<bool> held;
        std::atomic<bool> clicked{false};
        std::thread other([path = dbPath(), &held, &clicked, this, duringWait] {
            Database db;
            const bool locked = db.connect(path) && db.execute("BEGIN IMMEDIATE");
            held.set_value(locked);
            if (!locked) return;
            // Held until the tick waits for it; a tick that never waits fails below instead of hanging here.
            while (!waitBegan && !clicked)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (waitBegan) duringWait();
            static_cast<void>(db.rollback());
        });
        const bool locked = held.get_future().get();
        if (locked) click(w->GoalsBox, row, GoalsBoxRow::Tick);
        clicked = true;
        other.join();
        ASSERT_TRUE(locked) << "the other program took the write lock";
        ASSERT_TRUE(waitBegan) << "the tick waited for the lock";
    }

    // A click at `at` in `widget` made at `stamp`, handed over as the window system hands it over: through
    // Qt's window system interface, which pairs it with the click before it into a double click.
    static void handOverClick(QWidget* widget, QPoint at, quint64 stamp) {
        QWindow* window = widget->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPointF local = widget->mapTo(widget->window(), at);
        const QPointF global = widget->mapToGlobal(at);
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, static_cast<int>(stamp));
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, static_cast<int>(stamp + 1));
    }
    // The same click made now, while the program waits: the window system keeps it, and hands it over once
    // the program turns its event loop again.
    void keepClick(QWidget* widget, QPoint at) {
        const quint64 stamp = storewait::now();
        QMetaObject::invokeMethod(
            qApp, [widget, at, stamp] { handOverClick(widget, at, stamp); }, Qt::QueuedConnection);
    }
    static QKeyEvent* keyMadeNow(QEvent::Type type, Qt::Key key, const QString& text) {
        auto* event = new QKeyEvent(type, key, Qt::NoModifier, text);
        event->setTimestamp(storewait::now());
        return event;
    }

    // The turn of the event loop that follows the action: what the other program posted during the wait is
    // handed over, as the window system hands over what it kept.
    static void letTheProgramAnswer() {
        EXPECT_TRUE(QTest::qWaitFor([] { return !storewait::holding(); }))
            << "the program answered again once it turned its event loop";
    }

    std::atomic<quint64> clock{kClockStart};
    std::atomic<bool> waitBegan{false};
};

// Tick G01, and while the program waits click G07's box in the seventh row: after the wait G08 lies there.
TEST_F(HeldLock, AClickMadeWhileTheProgramWaitsActsOnNothing) {
    QWidget* viewport = w->GoalsBox->viewport();
    const QPoint seventh = centre(w->GoalsBox, 6, GoalsBoxRow::Tick);
    tickWhileLocked(0, [&] { keepClick(viewport, seventh); });
    const QCursor* busy = QGuiApplication::overrideCursor();
    EXPECT_TRUE(busy && busy->shape() == Qt::WaitCursor) << "the busy cursor shows until the program answers";
    letTheProgramAnswer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_EQ(pending(), "G02 G03 G04 G05 G06 G07 G08 G09 G10") << "only the goal ticked before the wait";
    EXPECT_EQ(goals(), "G02 G03 G04 G05 G06 G07 G08 G09 G10");

    // Made after the program answered, a click acts on what the list shows.
    handOverClick(viewport, seventh, storewait::now());
    EXPECT_EQ(pending(), "G02 G03 G04 G05 G06 G07 G09 G10");
}

// A click on G08's name made during the wait is dropped; the click that follows on the same spot once the
// program has answered, well within the double-click interval of the first, selects G09, the goal now there,
// and opens no name for typing: the dropped click leaves nothing for it to pair with.
TEST_F(HeldLock, AClickAfterTheWaitIsASingleClickWhateverWasDroppedBeforeIt) {
    QWidget* viewport = w->GoalsBox->viewport();
    const QPoint eighth = centre(w->GoalsBox, 7, GoalsBoxRow::Name);
    tickWhileLocked(0, [&] { keepClick(viewport, eighth); });
    letTheProgramAnswer();
    ASSERT_EQ(goals(), "G02 G03 G04 G05 G06 G07 G08 G09 G10");

    handOverClick(viewport, eighth, storewait::now());
    EXPECT_EQ(selectedGoal(), "G09");
    EXPECT_FALSE(w->GoalsBox->isEditing()) << "the click was taken for the second of a double click";

    // The double clicks made after it are double clicks again.
    const QPoint third = centre(w->GoalsBox, 2, GoalsBoxRow::Name);
    const quint64 first = storewait::now() + 2000;
    handOverClick(viewport, third, first);
    handOverClick(viewport, third, first + 100);
    EXPECT_TRUE(w->GoalsBox->isEditing()) << "a double click opens the name";
    if (w->GoalsBox->isEditing()) w->GoalsBox->endEdit();
}

// A screen reader's Toggle on the seventh row's box, handed over once the program answers again, acts on
// nothing either.
TEST_F(HeldLock, AScreenReadersActionMadeWhileTheProgramWaitsActsOnNothing) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w->GoalsBox);
    ASSERT_TRUE(table && table->tableInterface());
    const QAccessible::Id seventh =
        QAccessible::uniqueId(table->tableInterface()->cellAt(6, GoalsBoxRow::Tick));
    tickWhileLocked(0, [&] {
        QMetaObject::invokeMethod(
            qApp,
            [seventh] {
                if (QAccessibleInterface* cell = QAccessible::accessibleInterface(seventh))
                    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            },
            Qt::QueuedConnection);
    });
    letTheProgramAnswer();
    EXPECT_EQ(pending(), "G02 G03 G04 G05 G06 G07 G08 G09 G10");
}

// Keys typed into the search field while the program waits are dropped as well; typed after it, they type.
TEST_F(HeldLock, KeysMadeWhileTheProgramWaitsAreDropped) {
    QLineEdit* field = w->SearchField;
    ASSERT_NE(field, nullptr);
    field->setFocus();
    tickWhileLocked(0, [&] {
        QCoreApplication::postEvent(field, keyMadeNow(QEvent::KeyPress, Qt::Key_X, QStringLiteral("x")));
        QCoreApplication::postEvent(field, keyMadeNow(QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x")));
    });
    letTheProgramAnswer();
    EXPECT_EQ(field->text(), QString());
    QCoreApplication::postEvent(field, keyMadeNow(QEvent::KeyPress, Qt::Key_Y, QStringLiteral("y")));
    QCoreApplication::postEvent(field, keyMadeNow(QEvent::KeyRelease, Qt::Key_Y, QStringLiteral("y")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == "y"; }));
    field->clear();
}

// The other program does not let go: the tick is refused, and its alert shows once the lists show the store.
// Return pressed as the alert appears (at its first paint) answers it; no event of the wait is run inside the
// tick to drop it.
TEST_F(HeldLock, AKeyGivenToTheAlertAsItShowsAnswersIt) {
    services::setAlerts(std::make_shared<DialogAlerts>());
    struct AlertWatch : QObject {
        int painted = 0;
        bool stayedOpen = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (!box || event->type() != QEvent::Paint || painted++ > 0) return false;
            QWidget* focused = QApplication::focusWidget();
            QWidget* target = focused && box->isAncestorOf(focused) ? focused : box;
            QCoreApplication::postEvent(target, keyMadeNow(QEvent::KeyPress, Qt::Key_Return, "\r"));
            QCoreApplication::postEvent(target, keyMadeNow(QEvent::KeyRelease, Qt::Key_Return, "\r"));
            // Handed over after the key: an alert still open then did not take it. Closed here, so that the
            // test ends either way.
            QMetaObject::invokeMethod(
                this,
                [this, open = QPointer<QMessageBox>(box)] {
                    if (!open || !open->isVisible()) return;
                    stayedOpen = true;
                    open->reject();
                },
                Qt::QueuedConnection);
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    Database other;
    ASSERT_TRUE(other.connect(dbPath()));
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    DatabaseMethods::DB->setBusyTimeout(20); // nobody lets go: the wait's length is moot

    click(w->GoalsBox, 0, GoalsBoxRow::Tick);

    DatabaseMethods::DB->setBusyTimeout(Database::kBusyTimeoutMs);
    ASSERT_TRUE(other.rollback());
    qApp->removeEventFilter(&watch);
    services::setAlerts(doubles.alerts);
    EXPECT_TRUE(waitBegan);
    EXPECT_GT(watch.painted, 0) << "the alert showed";
    EXPECT_FALSE(watch.stayedOpen) << "the Return given to the alert as it showed was dropped";
    EXPECT_EQ(pending(), "G01 G02 G03 G04 G05 G06 G07 G08 G09 G10");
    EXPECT_EQ(goals(), "G01 G02 G03 G04 G05 G06 G07 G08 G09 G10");
}

} // namespace
