// With --timings each user action writes one line, from the input event that caused it to the end of the
// repaint that shows its result; without it nothing is written.
#include "GoalsFixture.h"
#include "platform/system/Timings.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& actionLine() {
    static const QRegularExpression line(
        QStringLiteral(R"(^action ([a-z-]+) wall_ms=(\d+\.\d) cpu_ms=(\d+\.\d)$)"));
    return line;
}

QStringList actionLines() {
    return timings::lines().filter(QRegularExpression(QStringLiteral("^action ")));
}

// How many action lines had been written at each paint of a widget of the window.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window)
            linesAtPaint << static_cast<int>(actionLines().size());
        return QObject::eventFilter(watched, event);
    }
    QList<int> linesAtPaint;

private:
    QWidget* m_window;
};

} // namespace

class ActionTimingsTest : public GoalsFixture {
protected:
    void TearDown() override {
        timings::disable();
        GoalsFixture::TearDown();
    }
    // The action lines written so far: with --timings, `k` + 1 of them, the last the action `name`, written
    // after a paint of the window; without, none.
    static void expectLine(bool on, int k, const char* name, const PaintWatch& paints) {
        const QStringList lines = actionLines();
        ASSERT_EQ(lines.size(), on ? k + 1 : 0) << lines.join('\n').toStdString();
        if (!on) return;
        const QRegularExpressionMatch m = actionLine().match(lines[k]);
        ASSERT_TRUE(m.hasMatch()) << lines[k].toStdString();
        EXPECT_EQ(m.captured(1), name);
        EXPECT_TRUE(paints.linesAtPaint.contains(k)) << "no paint before the line";
    }
    // Turns the event loop until `count` action lines are there, and a few turns more: no second line comes.
    static void settle(int count) {
        for (int turn = 0; turn < 50 && actionLines().size() < count; ++turn)
            QApplication::processEvents();
        for (int turn = 0; turn < 5; ++turn)
            QApplication::processEvents();
    }
};

TEST_F(ActionTimingsTest, AGoalsTickAndARattleByMouseOrKeyEachWriteOneLineAfterTheirRepaint) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "with --timings" : "without");
        if (on) timings::enable();
        showBoth("A:1 B:2 C:3", "W:1", "B");
        QApplication::processEvents();
        const int expected = on ? 1 : 0;

        PaintWatch paints(w);
        clickGoal("A", GoalsBoxRow::Tick);
        settle(expected);
        EXPECT_EQ(home(), "A:0 B:1 C:2") << "the click ticked the goal";
        // The list shows the goal completed only once it is painted: the line is not written before.
        expectLine(on, 0, "tick-goal", paints);

        const int views = static_cast<int>(column("SELECT SUM(views) FROM steps").value(0).toInt());
        QTest::mousePress(w->RattleCanvas, Qt::LeftButton, {}, QPoint(20, 20)); // shows the box pressed
        paints.linesAtPaint.clear();
        QTest::mouseRelease(w->RattleCanvas, Qt::LeftButton, {}, QPoint(20, 20));
        settle(2 * expected);
        EXPECT_GT(column("SELECT SUM(views) FROM steps").value(0).toInt(), views) << "a new draw";
        expectLine(on, 1, "rattle", paints);

        // Ctrl+Return draws a new board as the dice do, and counts as the same action.
        desktop.keyboard->held = Qt::ControlModifier;
        paints.linesAtPaint.clear();
        QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
        desktop.keyboard->held = Qt::NoModifier;
        settle(3 * expected);
        expectLine(on, 2, "rattle", paints);
        if (!on) {
            EXPECT_TRUE(timings::lines().isEmpty()) << timings::lines().join('\n').toStdString();
        }
    }
}

// A step dragged to another place is shown by a refill on a timer, after the release's handling: its line
// counts from the release and ends with that refill's repaint. A new step's name is stored when Return ends
// the edit: its line counts from that key.
TEST_F(ActionTimingsTest, ActionsShownAfterTheirEventCountFromIt) {
    const QRegularExpression& line = actionLine();
    timings::enable();
    show("A:1{s1:1 s2:2 s3:3}", "A");
    w->goalLists().DBpopulateStepsBox(w->GoalsBox->listIndex());
    QApplication::processEvents();

    PaintWatch paints(w);
    drag(2, 0);
    ASSERT_TRUE(reorderSettled());
    ASSERT_TRUE(QTest::qWaitFor([] { return actionLines().size() == 1; }, 5000));
    settle(1);
    EXPECT_EQ(stepList(), "s3:1 s1:2 s2:3");
    QStringList lines = actionLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    QRegularExpressionMatch m = line.match(lines[0]);
    ASSERT_TRUE(m.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(m.captured(1), "drag-step");
    // The refill waits for a 10 ms timer (which may fire up to 5% early): the user waited for it too.
    EXPECT_GE(m.captured(2).toDouble(), 9.0);
    EXPECT_TRUE(paints.linesAtPaint.contains(0)) << "no paint before the line";

    QTest::mouseClick(w->butStepAdd, Qt::LeftButton);
    typeAndReturn(QStringLiteral("s4"));
    settle(2);
    EXPECT_EQ(home(), "A:1{s1:3 s2:4 s3:1 s4:2}") << "added after the selected step";
    lines = actionLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    m = line.match(lines[1]);
    ASSERT_TRUE(m.hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(m.captured(1), "add-step");
}
