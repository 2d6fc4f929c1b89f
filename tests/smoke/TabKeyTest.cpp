// Tab and Shift+Tab typed into the real window, through the X server's keyboard: the focus stays in the list
// the user chose, so the Backspace after it deletes from that list.
#include "RealProgram.h"

namespace {

QStringList namesIn(const ProgramHome& home) {
    Database db;
    QStringList names;
    if (!db.connect(home.store())) return names;
    auto rs = db.select("SELECT description FROM steps ORDER BY step_id");
    while (rs && !rs->eof()) {
        names << rs->text(1);
        rs->moveNext();
    }
    return names;
}

} // namespace

// Each key in a run of its own, from the same start: a goal with one step, typed as a user does, the step
// selected with the arrow keys.
class TabKey : public ::testing::TestWithParam<const char*> {};

TEST_P(TabKey, BackspaceAfterItDeletesTheSelectedStepNotItsGoal) {
    if (const QString why = VirtualDisplay::missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString() << ": typing into the real window needs a virtual X display";
    VirtualDisplay x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    ProgramHome home;
    Program program(home, x.display());
    ASSERT_TRUE(program.start());
    const QString window = x.windowOf(program.pid());
    ASSERT_FALSE(window.isEmpty()) << "the window never showed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady(); }, 15000));
    ASSERT_TRUE(x.type(window, "ctrl+n"));
    ASSERT_TRUE(x.xdotool({"type", "Garden"}));
    ASSERT_TRUE(x.type(window, "Return"));
    ASSERT_TRUE(x.type(window, "ctrl+shift+n"));
    ASSERT_TRUE(x.xdotool({"type", "Dig"}));
    ASSERT_TRUE(x.type(window, "Return"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return namesIn(home) == QStringList({"Garden", "Dig"});
        },
        10000))
        << namesIn(home).join(", ").toStdString();
    ASSERT_TRUE(x.type(window, "Down"));

    ASSERT_TRUE(x.type(window, GetParam()));
    ASSERT_TRUE(x.type(window, "BackSpace"));
    const QString question = x.otherWindowOf(program.pid(), window);
    ASSERT_FALSE(question.isEmpty()) << "Backspace asked nothing";
    ASSERT_TRUE(x.type(question, "Return")); // Delete, the default

    EXPECT_TRUE(QTest::qWaitFor([&] { return namesIn(home) == QStringList{"Garden"}; }, 10000))
        << "the step goes, its goal stays: " << namesIn(home).join(", ").toStdString();
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program.endsCleanly());
}

INSTANTIATE_TEST_SUITE_P(Smoke, TabKey, ::testing::Values("Tab", "shift+Tab"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Tab" : "ShiftTab"); });
