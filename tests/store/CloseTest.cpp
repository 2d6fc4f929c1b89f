// Closing the store never frees it under work that still holds one of its record sets or its transaction.
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

namespace {
class CloseTest : public StoreFixture {};
} // namespace

// DBclose leaves DB pointing at the same store while db->busy() is true, which holds while a
// record set is open or a Transaction is live. Once nothing holds the store, DBclose resets DB.
TEST_F(CloseTest, TheStoreStaysWhileARecordSetOrATransactionOfItIsLive) {
    goal(homeId(), {.name = "Write", .order = 1});
    Database* db = DB.get();
    EXPECT_FALSE(db->busy());
    {
        auto rs = DBselect({QStringLiteral("SELECT description FROM steps")});
        ASSERT_TRUE(rs);
        EXPECT_TRUE(db->busy());
        DBclose();
        ASSERT_EQ(DB.get(), db) << "a walk under way keeps its store";
        // The record set still reads after the close call. text(1) yields the first selected
        // column.
        EXPECT_EQ(rs->text(1), "Write");
        rs->close();
        EXPECT_FALSE(db->busy()) << "a closed record set holds nothing";
    }
    {
        Transaction t(db);
        EXPECT_TRUE(db->busy());
        DBclose();
        ASSERT_EQ(DB.get(), db);
        // Writes through the held transaction still work, and it still commits.
        EXPECT_TRUE(db->execute(QStringLiteral("UPDATE steps SET views = 3")));
        EXPECT_TRUE(t.commit());
    }
    EXPECT_FALSE(db->busy());
    DBclose();
    EXPECT_EQ(DB, nullptr) << "once nothing holds it, it closes";
}
