// The input the window system kept while the store waited is told from the input made after the program
// answered again by the time stamped on it, in the window system's 32-bit clock: made before the answer, it
// is dropped; made after, or stamped in no clock of ours, it acts.
#include "platform/ui/StoreWait.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class Recorder : public QWidget {
public:
    QStringList got;

protected:
    void keyPressEvent(QKeyEvent* event) override { got << event->text(); }
};

// The 32 bits that the window system stamps.
quint64 stamped(quint64 time) {
    return time & 0xffffffffU;
}

TEST(StoreWait, InputIsDroppedWhenItWasMadeBeforeTheProgramAnswered) {
    const struct {
        const char* what;
        quint64 clockStart;
        qint64 (*stamp)(qint64 during, qint64 after); // from a moment of the wait and one after the answer
        bool acts;
    } cases[] = {
        {"made during the wait", 2000000000, [](qint64 d, qint64) { return d; }, false},
        {"made as the action began, before the wait", 2000000000, [](qint64 d, qint64) { return d - 5000; },
         false},
        {"made after the answer", 2000000000, [](qint64, qint64 a) { return a; }, true},
        {"made up by the program, unstamped", 2000000000, [](qint64, qint64) { return qint64(0); }, true},
        {"stamped in another clock, ahead of ours", 2000000000,
         [](qint64 d, qint64) { return d + 100000000; }, true},
        {"stamped in another clock, behind ours", 2000000000, [](qint64 d, qint64) { return d - 100000000; },
         true},
        // The window system's clock wraps between the wait and the answer.
        {"made during the wait, the clock about to wrap", 0xffffffffULL - 3,
         [](qint64 d, qint64) { return d; }, false},
        {"made after the answer, the clock wrapped", 0xffffffffULL - 3, [](qint64, qint64 a) { return a; },
         true},
    };
    const int desktopInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<quint64> clock{c.clockStart};
        storewait::setClock([&clock] { return ++clock; });
        Recorder target;
        target.show();
        const auto during = static_cast<qint64>(storewait::now());
        storewait::waitBegins();
        ASSERT_TRUE(QTest::qWaitFor([] { return !storewait::holding(); })) << "the program answered";
        const auto after = static_cast<qint64>(storewait::now());

        auto* key = new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        key->setTimestamp(stamped(static_cast<quint64>(c.stamp(during, after))));
        QCoreApplication::postEvent(&target, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(target.got, c.acts ? QStringList{"a"} : QStringList());

        storewait::uninstall();
        storewait::setClock({});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), desktopInterval);
    }
}

// The busy cursor shows from the wait's beginning until the program turns its event loop again, once however
// many waits the action has, one after it has drawn its answer among them.
TEST(StoreWait, TheBusyCursorShowsUntilTheProgramAnswers) {
    QWidget drawn;
    drawn.show();
    storewait::waitBegins();
    storewait::waitBegins();
    drawn.repaint();
    storewait::waitBegins();
    const QCursor* busy = QGuiApplication::overrideCursor();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->shape(), Qt::WaitCursor);
    EXPECT_TRUE(storewait::holding());
    ASSERT_TRUE(QTest::qWaitFor([] { return !storewait::holding(); }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    storewait::uninstall();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
