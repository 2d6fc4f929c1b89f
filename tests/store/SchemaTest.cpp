#include "support/StoreFixture.h"
TEST_F(StoreFixture, Placeholder) { EXPECT_EQ(DatabaseMethods::DBreturnCount({"SELECT * FROM categories"}), 1); }
