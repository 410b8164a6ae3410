// The shared vertex placement of the batch builders.
#include "base/models.h"

#include <gtest/gtest.h>

namespace {

// Each case places two copies of one vertex. The two-element call checks that every slot is
// written, not just the first. Rows of m act on row vectors, so the fourth row holds the
// translation: for "moved", (1,2,3) plus (10,20,30) gives (11,22,33), while the normal (0,0,1)
// stays as it is under either rule.
TEST(ModelVertices, VerticesArePlacedAndNormalsTurnedByTheChosenRule)
{
    // Position (1,2,3), normal (0,0,1) and texture coordinates 0.25 and 0.75. The texture
    // coordinates must come through unchanged in every case.
    const D3DVERTEX in = {1, 2, 3, 0, 0, 1, 0.25f, 0.75f};
    struct Case {
        const char *what;
        float m[16];
        SPT_normal_rule rule;
        float p[3], n[3];
    };
    // For "turned", (1,2,3) gives 1·(0,0,-1) + 2·(0,1,0) + 3·(1,0,0) = (3,2,-1). In "squashed
    // flat" the third row is zero, so z drops to 0 and the inverse-transpose rule is expected to
    // give a zero normal.
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, SP_NORMALS_BY_MATRIX,
         {1, 2, 3}, {0, 0, 1}},
        {"moved", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1},
         SP_NORMALS_BY_INVERSE_TRANSPOSE, {11, 22, 33}, {0, 0, 1}},
        // A quarter turn about y in row vectors: x goes to -z, z to x.
        {"turned", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, SP_NORMALS_BY_MATRIX,
         {3, 2, -1}, {1, 0, 0}},
        {"turned, inverse transpose", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
         SP_NORMALS_BY_INVERSE_TRANSPOSE, {3, 2, -1}, {1, 0, 0}},
        // Scaled by 2: the device shortens the normals by the scale; the matrix lengthens them.
        {"scaled, inverse transpose", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1},
         SP_NORMALS_BY_INVERSE_TRANSPOSE, {2, 4, 6}, {0, 0, 0.5f}},
        {"scaled, matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1},
         SP_NORMALS_BY_MATRIX, {2, 4, 6}, {0, 0, 2}},
        {"squashed flat: no normal", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         SP_NORMALS_BY_INVERSE_TRANSPOSE, {1, 2, 0}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        D3DVERTEX out[2] = {};
        const D3DVERTEX two[2] = {in, in};
        sp_place_vertices(two, 2, c.m, c.rule, out);
        for (const D3DVERTEX &o : out) {
            EXPECT_FLOAT_EQ(o.x, c.p[0]);
            EXPECT_FLOAT_EQ(o.y, c.p[1]);
            EXPECT_FLOAT_EQ(o.z, c.p[2]);
            // Normals are compared with a tolerance because the inverse-transpose rule computes
            // them. Texture coordinates are compared exactly because they are copied.
            EXPECT_NEAR(o.nx, c.n[0], 1e-6f);
            EXPECT_NEAR(o.ny, c.n[1], 1e-6f);
            EXPECT_NEAR(o.nz, c.n[2], 1e-6f);
            EXPECT_EQ(o.tu, 0.25f);
            EXPECT_EQ(o.tv, 0.75f);
        }
    }
}

} // namespace
