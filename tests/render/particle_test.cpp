// The particle pool, its emitters and mover, and the particle pass on the null device.
#include "render_test_support.h"

#include <cstring>

namespace {

// The fixture points the global particle pool, vertex scratch and index scratch at vectors it
// owns, and nulls them in TearDown.
class ParticleTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        pool.assign(PT_MAX_PARTICLES, PTT_particle{});
        pt_particles = pool.data();
        scratch.assign(SP_D3D_SCRATCH, D3DVERTEX{});
        sp_d3d_vertices = scratch.data();
        indexes.assign(SP_D3D_SCRATCH, 0);
        sp_d3d_vert_indexes = indexes.data();
        // The camera sits at the origin, so particle z values are their distance ahead.
        sc_view = SCT_view{};
        rn_view_window = {0, 1280, 640, 0, 1024, 512, static_cast<int32_t>(sc_screen.focal_length)};
    }
    void TearDown() override
    {
        pt_particles = nullptr;
        sp_d3d_vertices = nullptr;
        sp_d3d_vert_indexes = nullptr;
        RenderTest::TearDown();
    }
    std::vector<PTT_particle> pool;
    std::vector<D3DVERTEX> scratch;
    std::vector<uint16_t> indexes;
};

TEST_F(ParticleTest, HitSparkShowsRowsZeroZeroOneTwoAndIsGoneOnTheFifthFrame)
{
    const float heading[3] = {0.0f, 0.0f, 1.0f};
    // The hit emitter returns 0 on success; the full-pool test shows it returns 1 when refused.
    ASSERT_EQ(pt_create_hit_particle(1, 2, 3, 99.0f, heading, 2.0f), 0);
    PTT_particle &p = pt_particles[0];
    EXPECT_FLOAT_EQ(p.size, 4.0f) << "a spark's size does not depend on the hit";
    // Frame by frame the spark shows texture rows 0, 0, 0.3125 and 0.625, and the fourth move
    // frees it.
    const float rows[4] = {0.0f, 0.0f, 0.3125f, 0.625f};
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_EQ(p.in_use, 1u) << frame;
        EXPECT_FLOAT_EQ(p.frames[p.current_frame].tv0, rows[frame]) << frame;
        EXPECT_FLOAT_EQ(p.frames[p.current_frame].tu0, 0.0f);
        // With speed 2 along +z, each move adds 2 to z.
        EXPECT_FLOAT_EQ(p.z, 3.0f + 2.0f * frame) << "it drifts with the target's velocity";
        pt_move_particles();
    }
    EXPECT_EQ(p.in_use, 0u);

    ASSERT_EQ(pt_create_hit_particle(1, 2, 3, 4.0f, nullptr, 0.0f), 0);
    pt_move_particles();
    EXPECT_FLOAT_EQ(pt_particles[0].z, 3.0f) << "without a direction it stays put";
}

TEST_F(ParticleTest, ExplosionBallStepsThroughItsSheetAndIsFreedAtAge151)
{
    const float up[3] = {0.0f, 1.0f, 0.0f};
    mt_srand(7);
    ASSERT_EQ(pt_create_explosion_particle(0, 0, 100, 300.0f, up, 0.5f), 0);
    PTT_particle &p = pt_particles[0];
    EXPECT_FLOAT_EQ(p.size, 15.0f);
    struct Seen {
        uint32_t age;
        uint32_t cell;
    } want[] = {{11, 0}, {134, 0}, {135, 1}, {136, 1}, {137, 2}, {149, 8}, {150, 8}};
    int moves = 0;
    for (const Seen &s : want) {
        while (p.age < s.age) {
            pt_move_particles();
            ++moves;
        }
        EXPECT_EQ(p.current_frame, s.cell) << "age " << s.age;
    }
    // The move count covers every move up to age 150, so it pins the ball's starting age as well
    // as the timing of its cells.
    EXPECT_EQ(moves, 140);
    ASSERT_EQ(p.in_use, 1u);
    pt_move_particles();
    EXPECT_EQ(p.in_use, 0u) << "freed by the move to age 151";

    // Five random draws per ball, whichever branch it takes.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        mt_srand(seed);
        pt_create_explosion_particle(0, 0, 0, 300.0f, up, 1.0f);
        uint32_t after = mt_rand();
        mt_srand(seed);
        for (int i = 0; i < 5; ++i)
            mt_rand();
        EXPECT_EQ(mt_rand(), after) << seed;
    }
}

TEST_F(ParticleTest, AFullPoolRefusesEveryEmitterAndAFreedSlotStartsFromDefaults)
{
    // Every slot is marked in use, so no emitter can find a free one.
    for (auto &p : pool)
        p.in_use = 1;
    const float d[3] = {0, 1, 0};
    // When refused, pt_create_particle returns -1 and the three emitters return 1.
    EXPECT_EQ(pt_create_particle(0, 0, 0, 1, d, 1, nullptr), -1);
    EXPECT_EQ(pt_create_explosion_particle(0, 0, 0, 100, d, 1), 1);
    EXPECT_EQ(pt_create_hit_particle(0, 0, 0, 100, d, 1), 1);
    EXPECT_EQ(pt_create_volcano_particle(0, 0, 0, 1000, d, 80), 1);

    // The freed slot keeps stale growth and frame data, so the checks below show a new particle
    // resets them.
    pool[4000].in_use = 0;
    pool[4000].growth = 9.0f;
    pool[4000].frames[3].last_age = 7;
    ASSERT_EQ(pt_create_particle(1, 1, 1, 2, nullptr, 3, nullptr), 4000);
    const PTT_particle &p = pool[4000];
    EXPECT_FLOAT_EQ(p.growth, 0.0f);
    EXPECT_EQ(p.frames[3].last_age, 0xFFFFFFFFu);
    // The sixth argument becomes speed2; lifetime and frame_cycle start at 1.
    EXPECT_FLOAT_EQ(p.speed2, 3.0f);
    EXPECT_EQ(p.lifetime, 1u);
    EXPECT_EQ(p.frame_cycle, 1u);
}

TEST_F(ParticleTest, VolcanoBallSlowsToRestAndItsPullStaysBelowHalfTheLaunchSpeed)
{
    const float up[3] = {0.0f, 1.0f, 0.0f};
    for (uint32_t seed = 1; seed < 8; ++seed) {
        mt_srand(seed);
        // A fresh pool for each seed, so the ball always takes slot 0.
        pool.assign(PT_MAX_PARTICLES, PTT_particle{});
        pt_particles = pool.data();
        ASSERT_EQ(pt_create_volcano_particle(0, 0, 0, 1000.0f, up, 80.0f), 0);
        PTT_particle &p = pt_particles[0];
        float launch = p.max_speed;
        // Depending on the random draws, the ball launches at one of two speeds.
        EXPECT_TRUE(launch == 80.0f || launch == 136.0f) << launch;
        while (p.in_use) {
            pt_move_particles();
            EXPECT_GE(p.speed, 0.0f);
            // Checked after every move until the ball frees itself.
            EXPECT_LE(p.speed2, launch / 2.0f);
        }
    }
}

TEST_F(ParticleTest, PassBatchesByTextureInDepthOrderAndWithinTheScratchLists)
{
    uint32_t draws = host_gfx_stats.draws;
    // With an empty pool nothing is drawn, but the blend states are still set.
    rnpt_render_particles();
    EXPECT_EQ(host_gfx_stats.draws, draws) << "no particle, no draw";
    EXPECT_EQ(state(19), 2u);
    EXPECT_EQ(state(20), 1u);

    // Far to near: texture 1, 2, 1: three batches, never merging the two of texture 1.
    for (int i = 0; i < 3; ++i) {
        pt_create_particle(0, 0, 300.0f - 100.0f * i, 4.0f, nullptr, 0,
                           &bm_textures[i == 1 ? 2 : 1]);
    }
    // These two are skipped: one is too near and one is too small on screen, so only the three
    // quads above give 18 indices.
    pt_create_particle(0, 0, 4.0f, 1.0f, nullptr, 0, &bm_textures[1]); // within the near limit
    pt_create_particle(0, 0, 5000.0f, 0.5f, nullptr, 0, &bm_textures[1]); // under 3 pixels
    draws = host_gfx_stats.draws;
    uint32_t indices = host_gfx_stats.indices_drawn;
    rnpt_render_particles();
    EXPECT_EQ(host_gfx_stats.draws - draws, 3u);
    EXPECT_EQ(host_gfx_stats.indices_drawn - indices, 18u);

    pool.assign(PT_MAX_PARTICLES, PTT_particle{});
    pt_particles = pool.data();
    // 5000 quads of six indices are 30000 indices; a full batch holds 2166 quads, 12996 indices,
    // so the last batch gets 668.
    for (int i = 0; i < 5000; ++i)
        pt_create_particle(static_cast<float>(i % 50), static_cast<float>(i / 50), 500.0f, 4.0f,
                           nullptr, 0, &bm_textures[1]);
    draws = host_gfx_stats.draws;
    indices = host_gfx_stats.indices_drawn;
    rnpt_render_particles();
    EXPECT_EQ(host_gfx_stats.draws - draws, 3u) << "2166, 2166 and 668 quads";
    EXPECT_EQ(host_gfx_stats.indices_drawn - indices, 30000u);
    EXPECT_NE(traces().find("Render Particles"), std::string::npos);
    EXPECT_EQ(errors(), "");
}

TEST_F(ParticleTest, AQuadMapsItsFrameCornersToTheSquaresCorners)
{
    pt_create_particle(0, 0, 100.0f, 2.0f, nullptr, 0, &bm_textures[1]);
    // The frame's texture rectangle runs from u 0, v 0.3125 to u 0.30859375, v 0.62109375.
    pt_particles[0].frames[0] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 0.3125f, 0.30859375f, 0.62109375f};
    rnpt_render_particles();
    // The scratch keeps the last batch's vertices: (-s, -s) first, (s, s) third.
    EXPECT_FLOAT_EQ(sp_d3d_vertices[0].x, -2.0f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[0].y, -2.0f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[0].tv, 0.3125f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[2].x, 2.0f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[2].y, 2.0f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[2].tu, 0.30859375f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[2].tv, 0.62109375f);
    // Two triangles, 0 1 3 and 1 2 3, share the diagonal from vertex 1 to vertex 3.
    const uint16_t want[6] = {0, 1, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sp_d3d_vert_indexes[i], want[i]);
}

} // namespace
