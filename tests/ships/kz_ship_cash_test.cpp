// Cash added and taken through the one saturating call every payer uses.
#include "ships/ships.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ShipCash, SumsStayWithinZeroAndTheLargestSignedAmount)
{
    struct Case {
        uint32_t cash;
        int64_t amount;
        uint32_t want;
    };
    const Case cases[] = {
        {10000, 250, 10250},
        {10000, -250, 9750},
        {100, -250, 0},                                   // a charge above the cash never wraps
        {INT32_MAX - 5, 10, INT32_MAX},                   // a reward stops at the largest amount
        {0, int64_t{UINT32_MAX} * 3, INT32_MAX},          // a sum past 32 bits
        {UINT32_MAX, 0, INT32_MAX},                       // a stored cash past the largest amount
        {5, INT64_MIN / 2, 0},
    };
    for (const Case &c : cases) {
        KZSHT_ship ship{};
        ship.cash = c.cash;
        kzsh_add_cash(&ship, c.amount);
        EXPECT_EQ(ship.cash, c.want) << c.cash << " + " << c.amount;
    }
    kzsh_add_cash(nullptr, 5); // ignored
}

} // namespace
