// Start-up reads only the goal list's first screen ahead, paints the window with it and fills the rest right
// after that first paint; input that comes before then finds the whole list.
#include "StartupFixture.h"
#include "platform/sql/Database.h"
#include "support/ModelLog.h"
#include "support/StatementTrace.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <set>

namespace {

// Records the goal list's row count at each of its paints.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(ListBox* list) : QObject(list), m_list(list) {
        list->viewport()->installEventFilter(this);
    }
    QList<int> counts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) counts << m_list->listCount();
        return false;
    }

private:
    ListBox* m_list;
};

} // namespace

// A store of three shown categories of 150 goals each, made by a first run; the second run is the one under
// test, with every read of goals counted from the start-up's "goal rows" step on.
class FirstScreen : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        ASSERT_TRUE(startQuillmarch());
        winMain::get().close();
        delete &winMain::get();
        Database db;
        ASSERT_TRUE(db.connect(StoreOpening::file()));
        for (const char* name : {"Work", "Play"})
            ASSERT_TRUE(
                db.execute(QStringLiteral("INSERT INTO categories (description, myorder, mycolor, onview) "
                                          "SELECT ?1, (SELECT MAX(myorder) + 1 FROM categories), mycolor, "
                                          "onview FROM categories WHERE myorder = 1"),
                           {QString::fromLatin1(name)}));
        for (const char* name : {"Home", "Work", "Play"}) {
            auto category =
                db.select(QStringLiteral("SELECT category_id FROM categories WHERE description = ?1"),
                          {QString::fromLatin1(name)});
            ASSERT_TRUE(category && !category->eof());
            ids << category->text(1).toInt();
            ASSERT_TRUE(db.execute(
                QStringLiteral(
                    "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 150) "
                    "INSERT INTO steps (description, myorder, parent_id, cat_id, views, bb, priority, "
                    "uchild) SELECT ?1 || ' ' || k, k, 0, ?2, 0, 0, 0, 0 FROM n"),
                {QString::fromLatin1(name), ids.back()}));
        }
        nextRun();
    }
    // A new application for the run under test, counting the reads of goals from its "goal rows" step on.
    void nextRun() {
        second = std::make_unique<QuillmarchApp>();
        second->onStep = [this](const QString& s) {
            if (s == QLatin1String("goal rows")) reads.trace.attach();
        };
        setApp(second.get());
    }
    void TearDown() override {
        reads.trace.detach();
        if (winMain::exists()) delete &winMain::get();
        second.reset();
        setApp(app.get());
        Startup::TearDown();
    }
    static QStringList names(ListBox* list) {
        QStringList out;
        for (int r = 0; r < list->listCount(); ++r)
            out << list->cell(r, GoalsBoxRow::Name);
        return out;
    }
    static QStringList goalsOf(const char* category) {
        QStringList out;
        for (int k = 1; k <= 150; ++k)
            out << QStringLiteral("%1 %2").arg(QLatin1String(category)).arg(k);
        return out;
    }

    QList<int> ids; // Home, Work, Play
    GoalReads reads{false};
    std::unique_ptr<QuillmarchApp> second;
};

TEST_F(FirstScreen, TheFirstPaintShowsTheFirstCategoriesAndTheRestFollowsRightAfterIt) {
    ASSERT_TRUE(startQuillmarch());
    winMain& w = winMain::get();
    ListBox* goals = w.GoalsBox;
    // Home's 150 rows are less than a screen's worth read ahead: Work's are read too, Play's are not.
    EXPECT_EQ(reads.categories, (std::multiset<int>{ids[0], ids[1]}));
    EXPECT_EQ(names(goals), goalsOf("Home") + goalsOf("Work"));
    EXPECT_FALSE(w.goalLists().goalsBoxComplete());
    EXPECT_EQ(goals->listIndex(), 0);

    auto* painted = new PaintWatch(goals);
    ModelLog changes(goals->model());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.goalLists().goalsBoxComplete(); }));
    ASSERT_FALSE(painted->counts.isEmpty());
    EXPECT_EQ(painted->counts.first(), 300) << "the first paint shows the first screen read ahead";
    // The rest comes in one insertion below the rows shown, read once; the rows read ahead are not read
    // again.
    EXPECT_EQ(changes.lines, QStringList{"inserted 300-449"});
    EXPECT_EQ(reads.categories, (std::multiset<int>{ids[0], ids[1], ids[2]}));
    EXPECT_EQ(names(goals), goalsOf("Home") + goalsOf("Work") + goalsOf("Play"));
    EXPECT_EQ(goals->listIndex(), 0);
    EXPECT_EQ(goals->scrollPosition(), 0);
    QApplication::processEvents();
    EXPECT_EQ(reads.categories.size(), 3U) << "nothing is read again once the list is whole";
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// A key or a click that reaches the application before the rest is filled is handled on the whole list.
TEST_F(FirstScreen, InputBeforeTheRestIsFilledFindsTheWholeList) {
    struct Case {
        const char* what;
        std::function<void(winMain&)> input;
        int selected;
    };
    const Case cases[] = {
        {"the Down key on the last row read ahead",
         [](winMain& w) {
             w.GoalsBox->setListIndex(299);
             QTest::keyClick(w.GoalsBox, Qt::Key_Down);
         },
         300},
        {"a click on a row",
         [](winMain& w) {
             QTest::mouseClick(w.GoalsBox->viewport(), Qt::LeftButton, {},
                               QPoint(w.GoalsBox->width() / 2, 2 * ListBox::kRowHeight + 5));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reads.categories.clear();
        ASSERT_TRUE(startQuillmarch());
        winMain& w = winMain::get();
        ASSERT_EQ(w.GoalsBox->listCount(), 300);
        c.input(w);
        EXPECT_TRUE(w.goalLists().goalsBoxComplete());
        EXPECT_EQ(w.GoalsBox->listCount(), 450);
        EXPECT_EQ(w.GoalsBox->listIndex(), c.selected);
        EXPECT_EQ(w.GoalsBox->cell(449, GoalsBoxRow::Name), "Play 150");
        EXPECT_EQ(reads.categories, (std::multiset<int>{ids[0], ids[1], ids[2]}));
        QApplication::processEvents(); // the first paint, after which nothing is left to fill
        EXPECT_EQ(reads.categories.size(), 3U);
        reads.trace.detach();
        w.close();
        delete &w;
        nextRun();
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}
