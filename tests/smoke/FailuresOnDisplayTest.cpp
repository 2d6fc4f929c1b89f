// What the user meets on the real program when something outside it fails: a store whose write lock another
// program holds refuses a click on a category, and a desktop without a program that opens files leaves the
// Help commands to say where their file is.
#include "RealProgram.h"

#include <QDir>

namespace {

// The content of a first run's window, below its menu bar: the category list's rows, row 0 the All row.
constexpr int kContentHeight = 648;
QPoint categoryRow(QSize window, int row) {
    const int menuBar = window.height() - kContentHeight;
    return {24 + 99, menuBar + 77 + row * 21 + 10};
}

// Whether the store shows the category `name`.
std::optional<bool> storedOnView(const ProgramHome& home, const QString& name) {
    Database db;
    if (!db.connect(home.store())) return std::nullopt;
    auto rs = db.select("SELECT onview FROM categories WHERE description = ?1", {name});
    if (!rs || rs->eof()) return std::nullopt;
    return rs->text(1) == "true";
}

} // namespace

using FailuresOnDisplay = OnDisplay<>;

// Home with A and B, Work with C and D, both shown; another program holds the store while Work is clicked:
// its write lock, or a read it does not end. After the one alert the list shows Work as the store still has
// it, shown: the next click, with the store given back, hides it.
TEST_F(FailuresOnDisplay, ARefusedCategoryClickLeavesTheCategoryShownAsStored) {
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady(); }, 15000));
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    ASSERT_TRUE(program->endsCleanly());
    {
        Database db;
        ASSERT_TRUE(db.connect(home.store()));
        ASSERT_TRUE(db.execute("INSERT INTO categories (description, myorder, mycolor, onview) VALUES "
                               "('Work', 2, '&h7286EC', 1)"));
        const qint64 work = db.lastInsertId();
        auto home = db.select("SELECT category_id FROM categories WHERE description = 'Home'");
        ASSERT_TRUE(home && !home->eof());
        const qint64 homeId = home->integer(1);
        home.reset();
        const std::tuple<const char*, int, qint64> goals[] = {
            {"A", 1, homeId}, {"B", 2, homeId}, {"C", 1, work}, {"D", 2, work}};
        for (const auto& [name, order, category] : goals)
            ASSERT_TRUE(
                db.execute("INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, "
                           "cat_id, views, bb, priority) VALUES (?1, '2026-01-01 10:00:00', 0, ?2, 0, ?3, "
                           "0, 0, 0)",
                           {name, order, category}))
                << db.lastError().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    const QPoint work = categoryRow(x.sizeOf(window), 2);

    for (const auto& o : kOtherProgramHolds) {
        SCOPED_TRACE(std::string("another program holds ") + o.holds);
        {
            Database other;
            ASSERT_TRUE(other.connect(home.store()));
            ASSERT_TRUE(o.take(other));
            ASSERT_TRUE(x.click(window, work));
            const QString alert = x.otherWindowOf(program->pid(), window);
            ASSERT_FALSE(alert.isEmpty()) << "the refused write was not told";
            // Typed the moment the alert shows: the program has answered, and the key acts.
            ASSERT_TRUE(x.type(alert, "Return"));
            EXPECT_TRUE(x.gone(program->pid(), alert)) << "the Return typed into the alert closed it";
            ASSERT_TRUE(other.rollback());
        }
        EXPECT_EQ(storedOnView(home, "Work"), true);

        ASSERT_TRUE(x.click(window, work));
        EXPECT_TRUE(QTest::qWaitFor([&] { return storedOnView(home, "Work") == false; }, 10000))
            << "the list showed Work hidden after the refused click, so the next click showed it again";
        ASSERT_TRUE(x.click(window, work)); // shown again for the next case
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedOnView(home, "Work") == true; }, 10000));
    }
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

// Without xdg-open (a PATH that holds no program) Help > User Manual (Ctrl+1) cannot open the manual: an
// alert says so, where before nothing happened at all.
TEST_F(FailuresOnDisplay, HelpUserManualWithoutALauncherSaysSo) {
    QTemporaryDir noPrograms;
    QProcessEnvironment path;
    path.insert("PATH", noPrograms.path());
    ASSERT_NO_FATAL_FAILURE(startWithWindow(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady(); }, 15000));

    ASSERT_TRUE(x.type(window, "ctrl+1"));
    const QString alert = x.otherWindowOf(program->pid(), window);
    ASSERT_FALSE(alert.isEmpty()) << "nothing told the user that the manual did not open";
    ASSERT_TRUE(x.type(alert, "Return"));
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}
