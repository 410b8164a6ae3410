// The seeded generator must give the same sequence on every run and machine.
#include "core/core.h"

#include <gtest/gtest.h>

TEST(RandomTest, SeedOneGivesTheKnownSequence)
{
    EXPECT_EQ(mt_srand(1), 41u);
    EXPECT_EQ(mt_rand(), 18467u);
    EXPECT_EQ(mt_rand(), 6334u);
    EXPECT_EQ(mt_rand(), 26500u);
}
