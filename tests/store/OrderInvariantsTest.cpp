// The test support's order checker finds each kind of broken order, and nothing in a sound store.
#include "support/OrderInvariants.h"
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

// For each case the steps are cleared, the sketch is built, an optional UPDATE is applied, and the
// result is checked against the checker.
TEST_F(StoreFixture, TheOrderCheckerFindsEveryKindOfBreach) {
    struct Case {
        const char* what;
        const char* sketch;
        const char* fix; // an UPDATE run after the sketch, or empty
        const char* breach;
    };
    const Case cases[] = {
        {"a sound store", "A:1{a1:1 a2:0 a3:-1} B:2 C:0{c1:0} D:-1", "", ""},
        {"a gap among the pending steps", "A:1{a1:1 a2:3}", "", "pending steps at 1, 3"},
        {"two pending goals at one place", "A:1 B:1", "", "pending goals at 1, 1"},
        {"no pending goal at 1", "A:2 B:3", "", "pending goals at 2, 3"},
        {"two completed steps at one place", "A:1{a1:0 a2:0}", "", "completed steps at 0, 0"},
        {"a completed goal at a pending place", "A:1",
         "UPDATE steps SET completiondate = 'x' WHERE myorder = 1", "completed goals at 1"},
        {"a pending step at a completed place", "A:1{a1:1}",
         "UPDATE steps SET completiondate = NULL, myorder = 0 "
         "WHERE parent_id <> 0",
         "pending steps at 0"},
        {"a goal with steps and no flag", "A:1{a1:1}", "UPDATE steps SET uchild = 0",
         "uchild false with 1 steps"},
        {"a goal flagged without steps", "A:1", "UPDATE steps SET uchild = 1", "uchild true with 0 steps"},
        {"a step in another category", "A:1{a1:1}", "UPDATE steps SET cat_id = 99 WHERE parent_id <> 0",
         "in category 99"},
        {"steps without their goal", "A:1{a1:1}", "DELETE FROM steps WHERE parent_id = 0",
         "steps without their goal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from no steps, with only the fixture's home category left.
        ASSERT_TRUE(DB->execute("DELETE FROM steps"));
        sketch(homeId(), QString::fromUtf8(c.sketch));
        // An empty fix string means the sketch alone is the case.
        if (*c.fix) {
            ASSERT_TRUE(DB->execute(QString::fromUtf8(c.fix))) << DB->lastError().toStdString();
        }
        const QStringList breaches = orderBreaches();
        // An empty breach marks a case that must pass the checker.
        if (!*c.breach) {
            EXPECT_TRUE(ordersHold());
        } else {
            EXPECT_FALSE(ordersHold());
            // The expected breach only needs to appear among those listed, so others may be
            // reported beside it.
            EXPECT_TRUE(breaches.join('\n').contains(QString::fromUtf8(c.breach)))
                << breaches.join('\n').toStdString();
        }
    }
}
