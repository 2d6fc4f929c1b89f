// The print list filled from a real store: two shown categories and a hidden one, with and without a search
// word, for each choice of steps; a failed select.
#include "print/PrintList.h"
#include "store/StoreMessages.h"
#include "support/StatementTrace.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace DatabaseMethods;

namespace {

// Goals and steps given this completion time count as done; those without it are pending.
const QString kDone = QStringLiteral("2026-01-01 10:00:00");

// Errands is shown but holds only a completed goal; Garden is the hidden category.
class PrintListFill : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h0000FF"));
        garden = category(QStringLiteral("Garden"), 3, QStringLiteral("&h00FF00"), false);
        errands = category(QStringLiteral("Errands"), 4, QStringLiteral("&hFF0000"));

        const int trip = goal(homeId(), {.name = "Plan trip", .order = 1});
        // Plan trip has one completed step at order 0 and five pending steps at orders 1 to 5, so
        // the step choice decides how many of them print.
        step(trip, {.name = "renew passport", .order = 0, .completed = kDone});
        step(trip, {.name = "book flights", .order = 1});
        step(trip, {.name = "pack bags", .order = 2});
        step(trip, {.name = "find hotel", .order = 3});
        step(trip, {.name = "buy guide", .order = 4});
        step(trip, {.name = "print tickets", .order = 5});
        goal(homeId(), {.name = "Write report", .order = 2});
        // A completed goal is never listed.
        goal(homeId(), {.name = "Old goal", .order = 0, .completed = kDone});
        const int fence = goal(homeId(), {.name = "Paint fence", .order = 3});
        // Paint fence's only step is completed, so the goal prints with no step row under it.
        step(fence, {.name = "buy paint", .order = 0, .completed = kDone});

        const int bank = goal(work, {.name = "Call bank", .order = 1});
        // This completed step holds "trip", which makes Call bank match that search.
        step(bank, {.name = "ask about the trip", .order = 0, .completed = kDone});
        step(bank, {.name = "call back", .order = 1});
        goal(work, {.name = "Email boss", .order = 2});

        // This goal holds "trip" but sits in the hidden category, so no search prints it.
        goal(garden, {.name = "Plant roses trip", .order = 1});
        goal(errands, {.name = "Done errand", .order = 0, .completed = kDone});
        doubles.alerts->messages.clear();
    }

    // The shown categories in category order, as the category list gives them.
    ViewInputs view(const QString& word = {}) const {
        ViewInputs v;
        // Garden is left out here, as the category list leaves out hidden categories.
        v.shownCategoryIds = {homeId(), work, errands};
        v.searchWord = word;
        return v;
    }

    // Flattens each row to "kind:text" so whole lists compare in one assertion.
    static QStringList lines(const PrintList& list) {
        QStringList out;
        for (const PrintRow& r : list)
            out << r.kind + QLatin1Char(':') + r.text;
        return out;
    }

    int work = 0, garden = 0, errands = 0;
};

TEST_F(PrintListFill, PendingGoalsOfTheShownCategoriesWithTheStepsAsked) {
    const QStringList home{"cat:Home", "goal:Plan trip"};
    const QStringList homeRest{"goal:Write report", "goal:Paint fence"};
    const QStringList workAll{"cat:Work", "goal:Call bank", "step:call back", "goal:Email boss"};
    // Choice 0 prints one step of Plan trip, 1 prints three, and 2 prints all five, the same as 7.
    // "trip" and "TRIP" give the same goals, so the search ignores case.
    const struct {
        QString word;
        int multisteps;
        QStringList rows;
    } cases[] = {
        {"", 0, home + QStringList{"step:book flights"} + homeRest + workAll},
        {"", 1,
         home + QStringList{"step:book flights", "step:pack bags", "step:find hotel"} + homeRest + workAll},
        {"", 2,
         home +
             QStringList{"step:book flights", "step:pack bags", "step:find hotel", "step:buy guide",
                         "step:print tickets"} +
             homeRest + workAll},
        {"", 7, // any other value: every pending step
         home +
             QStringList{"step:book flights", "step:pack bags", "step:find hotel", "step:buy guide",
                         "step:print tickets"} +
             homeRest + workAll},
        // A goal whose name holds the word, and one whose completed step does, with their steps whatever they
        // say; the hidden category's match is left out.
        {"trip", 0, home + QStringList{"step:book flights", "cat:Work", "goal:Call bank", "step:call back"}},
        {"TRIP", 1,
         home + QStringList{"step:book flights", "step:pack bags", "step:find hotel", "cat:Work",
                            "goal:Call bank", "step:call back"}},
        // A step's word prints its goal; "_" keeps its pattern meaning.
        {"pa_nt", 2, {"cat:Home", "goal:Paint fence"}},
        {"nothing like it", 1, {}},
    };
    // The same rows when so many categories are shown that all are read at once: empty ones shown among
    // them, in their order, print nothing.
    std::vector<int> many;
    // Eight empty categories at orders 10 to 17, shown only in the second read of each case.
    for (int k = 0; k < 8; ++k)
        many.push_back(category(QStringLiteral("Empty %1").arg(k), 10 + k));
    int selects = 0;
    // Counts only the select that reads a category's goals and steps.
    StatementTrace trace([&](const QString& sql) {
        if (sql.startsWith(QLatin1String("SELECT g.step_id"))) ++selects;
    });
    for (const auto& c : cases) {
        selects = 0;
        const PrintList list = DBpopulatePrintGoalsBox(view(c.word), c.multisteps);
        EXPECT_EQ(lines(list), c.rows) << c.word.toStdString() << " / " << c.multisteps;
        EXPECT_EQ(selects, 3) << "a read per category";
        ViewInputs all = view(c.word);
        const std::vector<int> few = all.shownCategoryIds;
        // Eleven ids in all: two empty ones, then the three usual ones, then six more empty ones.
        all.shownCategoryIds = {many[0], many[1]};
        all.shownCategoryIds.insert(all.shownCategoryIds.end(), few.begin(), few.end());
        all.shownCategoryIds.insert(all.shownCategoryIds.end(), many.begin() + 2, many.end());
        selects = 0;
        EXPECT_EQ(lines(DBpopulatePrintGoalsBox(all, c.multisteps)), c.rows)
            << c.word.toStdString() << " / " << c.multisteps << ", every category shown";
        EXPECT_EQ(selects, 1) << "one read for every category";
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(PrintListFill, RowsCarryTheCategoryColourAndMarkPendingSteps) {
    // With choice 0 the nine rows are Home, Plan trip, book flights, Write report, Paint fence,
    // Work, Call bank, call back and Email boss, which puts call back at index 7.
    const PrintList list = DBpopulatePrintGoalsBox(view(), 0);
    ASSERT_EQ(list.size(), 9);
    // Category and goal rows leave the first field empty and step rows carry "7"; every row takes
    // its category's colour.
    EXPECT_EQ(list[0], (PrintRow{"", "Home", "&h48BE78", "cat"}));
    EXPECT_EQ(list[1], (PrintRow{"", "Plan trip", "&h48BE78", "goal"}));
    EXPECT_EQ(list[2], (PrintRow{"7", "book flights", "&h48BE78", "step"}));
    EXPECT_EQ(list[7], (PrintRow{"7", "call back", "&h0000FF", "step"}));
}

TEST_F(PrintListFill, NothingShownOrNothingPendingGivesAnEmptyList) {
    ViewInputs none;
    EXPECT_TRUE(DBpopulatePrintGoalsBox(none, 1).isEmpty());
    ViewInputs onlyDone;
    onlyDone.shownCategoryIds = {errands};
    // A shown category with nothing pending gives no rows, not even its own category row.
    EXPECT_TRUE(DBpopulatePrintGoalsBox(onlyDone, 1).isEmpty());
}

TEST_F(PrintListFill, AFailedSelectShowsOneAlertAndAddsNothing) {
    // With the steps table gone, every category's select fails.
    ASSERT_TRUE(DB->execute(QStringLiteral("DROP TABLE steps")));
    {
        // Three categories are shown, yet the action ends with only one alert.
        StoreAction action; // one File > Print
        EXPECT_TRUE(DBpopulatePrintGoalsBox(view(), 1).isEmpty());
    }
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorDash));
}

} // namespace
