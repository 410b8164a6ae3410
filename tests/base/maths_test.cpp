// The seeded generator, the angle tables and the turn arithmetic must repeat bit for bit.
#include "base/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(RandomTest, SeedOneGivesTheKnownSequence)
{
    // mt_srand returns the first draw after seeding, so 41 is the first value of the sequence and
    // mt_rand continues from it.
    EXPECT_EQ(mt_srand(1), 41u);
    EXPECT_EQ(mt_rand(), 18467u);
    EXPECT_EQ(mt_rand(), 6334u);
    EXPECT_EQ(mt_rand(), 26500u);
}

TEST(RandomTest, SameSeedRepeatsTheSameDraws)
{
    uint32_t first[20], second[20];
    first[0] = mt_srand(12345);
    for (int i = 1; i < 20; ++i)
        first[i] = mt_rand();
    second[0] = mt_srand(12345);
    for (int i = 1; i < 20; ++i)
        second[i] = mt_rand();
    EXPECT_EQ(0, std::memcmp(first, second, sizeof first));
}

class AngleTest : public ::testing::Test {
protected:
    // The tables are built once for the whole suite, since every test below reads them.
    static void SetUpTestSuite() { mt_create_angle_tables(); }
};

// Angles are in tenths of a degree, with 3600 a full turn; the tables hold an entry at 3600
// itself, and the tangent at 900 and 2700 is huge but finite.
TEST_F(AngleTest, TablesAreFiniteAtQuarterTurnsAndCloseAtTheFullTurn)
{
    EXPECT_TRUE(std::isfinite(mt_tan_table[900]));
    EXPECT_TRUE(std::isfinite(mt_tan_table[2700]));
    EXPECT_GT(std::fabs(mt_tan_table[900]), 1.0e6f);
    EXPECT_NEAR(mt_sin_table[3600], mt_sin_table[0], 1e-6f);
    EXPECT_NEAR(mt_cos_table[3600], mt_cos_table[0], 1e-6f);
    EXPECT_FLOAT_EQ(mt_sin_table[900], 1.0f);
}

TEST_F(AngleTest, IndexBeyondTheTableWrapsInsteadOfReadingPastIt)
{
    // 3600 is kept as it is, because the table has an entry there; anything above it wraps modulo
    // 3600, so 7250 gives 50.
    EXPECT_EQ(mt_angle_index(3600), 3600u);
    EXPECT_EQ(mt_angle_index(3601), 1u);
    EXPECT_EQ(mt_angle_index(7250), 50u);
    EXPECT_EQ(mt_angle_index(0xFFFFFFFFu), 0xFFFFFFFFu % 3600u);
    EXPECT_EQ(mt_sin(3600 + 900), mt_sin_table[900]);
}

TEST_F(AngleTest, ZeroTurnLeavesTheVectorBitForBitAndInverseUndoesATurn)
{
    MTT_vector v = {0.3f, -1.7f, 2.25f};
    MTT_vector w = v;
    mt_rotate_vector(&w, 0, 0, 0);
    EXPECT_EQ(0, std::memcmp(&v, &w, sizeof v));
    mt_rotate_vector(&w, 450, 1234, 3000);
    mt_inv_rotate_vector(&w, 450, 1234, 3000);
    EXPECT_NEAR(w.x, v.x, 1e-5f);
    EXPECT_NEAR(w.y, v.y, 1e-5f);
    EXPECT_NEAR(w.z, v.z, 1e-5f);
}

TEST_F(AngleTest, QuarterTurnAboutYTakesForwardToPlusX)
{
    MTT_vector v = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&v, 0, 900, 0);
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

struct AnglesCase {
    MTT_vector d;
    uint32_t ax, ay, az;
};

// Exact quarter turns come out one tenth short: straight up gives 899, straight down 2701, and 45
// degrees gives 449. The outputs start at 9 so that a value left unwritten would show.
TEST_F(AngleTest, DirectionAnglesComeOutOneTenthShortAtExactTurns)
{
    const AnglesCase cases[] = {
        {{0, 0, 1}, 0, 0, 0},       {{0, 1, 0}, 899, 0, 0},  {{0, -1, 0}, 2701, 0, 0},
        {{0, 0, -1}, 0, 1799, 0},   {{1, 0, 1}, 0, 449, 0},  {{1, 0, 0}, 0, 899, 0},
        {{-1, 0, 0}, 0, 2701, 0},
    };
    for (const AnglesCase &c : cases) {
        uint32_t ax = 9, ay = 9, az = 9;
        mt_det_vector_angles(&c.d, nullptr, &ax, &ay, &az);
        EXPECT_EQ(ax, c.ax) << c.d.x << " " << c.d.y << " " << c.d.z;
        EXPECT_EQ(ay, c.ay) << c.d.x << " " << c.d.y << " " << c.d.z;
        EXPECT_EQ(az, c.az);
    }
}

// The roll is measured from the up vector: an up vector along +x gives 899, one tenth short of a
// quarter turn.
TEST_F(AngleTest, UpVectorGivesTheRoll)
{
    MTT_vector d = {0, 0, 1};
    MTT_vector up = {0, 1, 0};
    uint32_t ax, ay, az;
    mt_det_vector_angles(&d, &up, &ax, &ay, &az);
    EXPECT_EQ(az, 0u);
    MTT_vector side = {1, 0, 0};
    mt_det_vector_angles(&d, &side, &ax, &ay, &az);
    EXPECT_EQ(az, 899u);
}

TEST_F(AngleTest, AddRotationComposesAHeadingChange)
{
    uint32_t ax = 0, ay = 300, az = 0;
    mt_add_rotation(0, 200, 0, &ax, &ay, &az);
    EXPECT_EQ(ax, 0u);
    // The composed heading may differ by one tenth from the plain sum of 300 and 200.
    EXPECT_NEAR(static_cast<int>(ay), 500, 1);
    EXPECT_EQ(az, 0u);
}

struct TurnCase {
    int32_t angle, target, min, max, expected;
};

TEST(TurnAngleTest, StepsTowardsTheTargetTheShortWay)
{
    // Within 300 of the target the step shrinks: from 10 to 3590 is 20 down across zero, so the
    // step is 5 + 45 * 20 / 300 = 8, giving 2.
    const TurnCase cases[] = {
        {10, 3590, 5, 50, 2},      // across the seam, slowed near the target
        {0, 1800, 10, 10, 3590},   // a tie at half a turn turns down
        {100, 105, 10, 10, 105},   // within one step: the target
        {100, 1000, 5, 50, 150},   // far: the full step up
        {1000, 100, 5, 50, 950},   // far: the full step down
        {100, 250, 5, 50, 127},    // 150 away: 5 + 45 * 150 / 300 = 27 (22.5 truncated)
        {3550, 50, 10, 10, 3560},  // up across the seam
        {3595, 5, 10, 10, 5},
    };
    for (const TurnCase &c : cases)
        EXPECT_EQ(mt_turn_angle(c.angle, c.target, c.min, c.max), c.expected)
            << c.angle << " -> " << c.target;
}

TEST(VectorTest, FaceNormalOfEqualPointsIsZeroAndOfATriangleIsUnit)
{
    MTT_vector p = {1, 2, 3}, n;
    // Three equal points give a zero normal rather than NaN; the triangle, wound counterclockwise
    // in the z = 0 plane, gives +z.
    mt_det_face_normal(&p, &p, &p, &n);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
    MTT_vector a = {0, 0, 0}, b = {2, 0, 0}, c = {0, 2, 0};
    mt_det_face_normal(&a, &b, &c, &n);
    EXPECT_FLOAT_EQ(n.z, 1.0f);
    float pa, pb, pc, pd;
    MTT_vector a2 = {0, 0, 5}, b2 = {2, 0, 5}, c2 = {0, 2, 5};
    // For the same triangle lifted to z = 5, the plane's d term comes out as 5.
    mt_det_face_plane(&a2, &b2, &c2, &pa, &pb, &pc, &pd);
    EXPECT_FLOAT_EQ(pd, 5.0f);
}

TEST(VectorTest, CrossProductFollowsTheRightHandRule)
{
    MTT_vector x = {1, 0, 0}, y = {0, 1, 0}, out;
    mt_cross_product(&x, &y, &out);
    EXPECT_EQ(out.z, 1.0f);
    mt_sub_vector(&x, &y, &out);
    EXPECT_EQ(out.x, -1.0f);
    EXPECT_EQ(out.y, 1.0f);
}

struct TriangleCase {
    float x, y;
    int inside;
};

TEST(PointInTriangleTest, EdgesAndCornersCountAsInside)
{
    MTT_vector a = {0, 0, 0}, b = {10, 0, 0}, c = {0, 10, 0};
    const TriangleCase cases[] = {
        {2, 2, 1}, {0, 0, 1}, {10, 0, 1}, {5, 0, 1}, {5, 5, 1},
        {20, 0, 0}, {-5, 0, 0}, {6, 6, 0}, {-1, -1, 0},
    };
    for (const TriangleCase &t : cases)
        EXPECT_EQ(mt_point_in_triangle(&a, &b, &c, t.x, t.y), t.inside) << t.x << "," << t.y;
    EXPECT_EQ(mt_point_in_triangle(&a, &a, &a, 3, 4), 1); // degenerate: every point
    EXPECT_EQ(mt_point_in_triangle(&a, &c, &b, 2, 2), 1); // either winding
}

} // namespace
