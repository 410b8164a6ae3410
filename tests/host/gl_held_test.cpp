// The record of what GL holds: a value goes to GL once, again only when it changes, and always
// after the record is forgotten (a device reset, a context made anew) or when everything is resent.
#include "host/host_gl_held.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Combine {
    uint32_t op, arg1, arg2;
};

// One step against the record: set a value, or forget it (a device reset).
struct Step {
    bool forget;
    uint32_t op; // the combine operation set
    bool resend;
    bool sent; // expected: the value went to GL
};

struct Case {
    const char *name;
    std::vector<Step> steps;
};

TEST(HostGlHeld, SendsOnlyWhatGlDoesNotHold)
{
    const Case cases[] = {
        {"first value goes", {{false, 4, false, true}}},
        {"set twice, sent once", {{false, 4, false, true}, {false, 4, false, false}}},
        {"changed, sent again", {{false, 4, false, true}, {false, 5, false, true}, {false, 5, false, false}}},
        {"back to an earlier value, sent", {{false, 4, false, true}, {false, 5, false, true}, {false, 4, false, true}}},
        {"after a reset, sent again", {{false, 4, false, true}, {true, 0, false, false}, {false, 4, false, true}, {false, 4, false, false}}},
        {"resend sends the same value", {{false, 4, false, true}, {false, 4, true, true}, {false, 4, false, false}}},
    };
    for (const Case &c : cases) {
        HostGlHeld<Combine> held;
        int n = 0;
        for (const Step &s : c.steps) {
            ++n;
            if (s.forget) {
                held.forget();
                EXPECT_FALSE(held.holds(Combine{4, 2, 1})) << c.name << ", step " << n;
                continue;
            }
            const Combine v = {s.op, 2, 1};
            EXPECT_EQ(held.send(v, s.resend), s.sent) << c.name << ", step " << n;
            EXPECT_TRUE(held.holds(v)) << c.name << ", step " << n;
        }
    }
}

TEST(HostGlHeld, EveryFieldCounts)
{
    HostGlHeld<Combine> held;
    held.send(Combine{4, 2, 1});
    EXPECT_TRUE(held.send(Combine{4, 2, 0})); // the last field alone differs
    EXPECT_TRUE(held.send(Combine{4, 3, 0}));
    EXPECT_FALSE(held.send(Combine{4, 3, 0}));
}

} // namespace
