#pragma once
// The store's order invariant, checked on the rows of the open goal store after an editing test's actions:
// - the steps of each goal: the pending ones (no completion date) hold the orders 1..k, without a gap or a
//   repeat; the completed ones hold distinct orders of 0 or below;
// - the goals of each category: the same;
// - a goal's `uchild` is true exactly while the goal has steps; a step lies in its goal's category and its
// goal
//   is stored.
//
//     EXPECT_TRUE(ordersHold());            // anywhere a store is open
//     EXPECT_TRUE(ordersHold()) << "after the drag";
#include <QStringList>
#include <gtest/gtest.h>

// Every breach of the invariant found in the open store, one line each ("goal 12: pending steps at 1, 3");
// empty when it holds. A store that cannot be read is one breach.
QStringList orderBreaches();

// The same as a gtest assertion, the breaches as its message.
::testing::AssertionResult ordersHold();
