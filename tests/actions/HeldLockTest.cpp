// Another program holds the store's write lock for less than the wait: the program cannot answer while it
// waits, and the clicks and keys made meanwhile are kept by the window system. They were aimed at what the
// window showed, which the action has since changed: they are dropped, with the busy cursor shown while the
// program waits. Input made after the wait acts as always.
#include "platform/sql/Database.h"
#include "platform/ui/StoreWait.h"
#include "steps/StepsFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

class HeldLock : public StepsFixture {
protected:
    void SetUp() override {
        StepsFixture::SetUp();
        w->viewdone->setChecked(false);
        winMain::host().prefs->soundfx = false;
        // The window's own observer, and a sign for the other program that the wait has begun.
        Database::setWaitObserver([this] {
            if (QThread::currentThread() == qApp->thread()) waitBegan = true;
            storewait::waitBegins();
        });
        show("G01:1 G02:2 G03:3 G04:4 G05:5 G06:6 G07:7 G08:8 G09:9 G10:10", "G01");
    }
    void TearDown() override {
        storewait::uninstall();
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

    // The turn of the event loop that follows the action: what the other program posted during the wait is
    // handed over, as the window system hands over what it kept.
    static void letTheProgramAnswer() {
        QCoreApplication::processEvents();
        EXPECT_FALSE(storewait::holding());
    }

    std::atomic<bool> waitBegan{false};
};

// Tick G01, and while the program waits click G07's box in the seventh row: after the wait G08 lies there.
TEST_F(HeldLock, AClickMadeWhileTheProgramWaitsActsOnNothing) {
    QWidget* viewport = w->GoalsBox->viewport();
    const QPoint seventh = centre(w->GoalsBox, 6, GoalsBoxRow::Tick);
    const QPoint global = viewport->mapToGlobal(seventh);
    // As the window system hands over what it kept: once the program answers again.
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, seventh, global, Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, seventh, global, Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
    tickWhileLocked(0, [&] {
        QCoreApplication::postEvent(viewport, press);
        QCoreApplication::postEvent(viewport, release);
    });
    const QCursor* busy = QGuiApplication::overrideCursor();
    EXPECT_TRUE(busy && busy->shape() == Qt::WaitCursor) << "the busy cursor shows until the program answers";
    letTheProgramAnswer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_EQ(pending(), "G02 G03 G04 G05 G06 G07 G08 G09 G10") << "only the goal ticked before the wait";
    EXPECT_EQ(goals(), "G02 G03 G04 G05 G06 G07 G08 G09 G10");

    // After the wait a click acts on what the list shows.
    click(w->GoalsBox, 6, GoalsBoxRow::Tick);
    EXPECT_EQ(pending(), "G02 G03 G04 G05 G06 G07 G09 G10");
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
    auto* press = new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    auto* release = new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    tickWhileLocked(0, [&] {
        QCoreApplication::postEvent(field, press);
        QCoreApplication::postEvent(field, release);
    });
    letTheProgramAnswer();
    EXPECT_EQ(field->text(), QString());
    QTest::keyClick(field, Qt::Key_Y);
    EXPECT_EQ(field->text(), "y");
    field->clear();
}

} // namespace
