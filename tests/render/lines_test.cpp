// Lines, dust streaks, general sprites and the sprite quads on the null device.
#include "render_test_support.h"

#include <cmath>

namespace {

// The fixture points the renderer's global vertex, line, star and sprite arrays at vectors it
// owns, and nulls them in TearDown so no pointer outlives them.
class LinesTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        scratch.assign(SP_D3D_SCRATCH, D3DVERTEX{});
        sp_d3d_vertices = scratch.data();
        sp_d3d_vertex_count = 0;
        lines.assign(RN_MAX_LINES, RNT_line{});
        rn_lines = lines.data();
        stars.assign(SP_MAX_STARS, SPT_star{});
        sp_stars = stars.data();
        sprites.assign(RN_MAX_SPRITES, RNT_sprite{});
        rn_sprites = sprites.data();
        // The view window's focal length is taken from sc_screen, so projection here matches the
        // screen set up by the base fixture.
        rn_view_window = {0, 1280, 640, 0, 1024, 512, static_cast<int32_t>(sc_screen.focal_length)};
    }
    void TearDown() override
    {
        sp_d3d_vertices = nullptr;
        rn_lines = nullptr;
        sp_stars = nullptr;
        rn_sprites = nullptr;
        RenderTest::TearDown();
    }
    // A dust point straight ahead at the given depth, last seen at the previous depth.
    SPT_star &dust(int i, float depth, float previous)
    {
        // The helper resets the slot before filling it, so no field from an earlier case carries
        // over.
        SPT_star &s = sp_stars[i];
        s = SPT_star{};
        s.in_use = 1;
        s.z = depth;
        s.v = 0.25f;
        s.screen_x = 640.0f;
        s.screen_y = 512.0f;
        s.depth = previous;
        return s;
    }
    std::vector<D3DVERTEX> scratch;
    std::vector<RNT_line> lines;
    std::vector<SPT_star> stars;
    std::vector<RNT_sprite> sprites;
};

TEST_F(LinesTest, AllLinesAreOneListWithTheirStripAndPositionNormals)
{
    rn_lines[5] = {{1, 2, 3}, {4, 5, 6}, {}, 0.5f, 0.75f, 1};
    rn_lines[2999] = {{7, 8, 9}, {10, 11, 12}, {}, 0.1f, 0.0f, 1};
    rn_lines[6] = {{0, 0, 0}, {1, 1, 1}, {}, 0.0f, 0.0f, 0};
    uint32_t draws = host_gfx_stats.draws;
    rn_render_lines();
    EXPECT_EQ(host_gfx_stats.draws - draws, 1u);
    ASSERT_EQ(sp_d3d_vertex_count, 4u);
    const D3DVERTEX &a = sp_d3d_vertices[0], &b = sp_d3d_vertices[1];
    EXPECT_FLOAT_EQ(a.tv, 0.75f);
    EXPECT_FLOAT_EQ(b.tv, 1.0f) << "the strip of a line at 0.75 ends at the texture's bottom";
    EXPECT_FLOAT_EQ(b.tu, 0.5f);
    // A vertex's normal holds its own position: the second vertex is the first line's end, 4, 5,
    // 6.
    EXPECT_FLOAT_EQ(b.nx, 4.0f);
    EXPECT_FLOAT_EQ(b.nz, 6.0f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[3].x, 10.0f);
    // The trace counts vertices: two lines are logged as 4.
    EXPECT_NE(traces().find("Number of lines : 4"), std::string::npos);
    EXPECT_EQ(state(19), 2u); // left adding nothing
    EXPECT_EQ(state(20), 1u);
    EXPECT_EQ(errors(), "");
}

TEST_F(LinesTest, DustIsDrawnOnlyWhenTheAmbientsBlueByteIsAbove128)
{
    struct Case {
        uint32_t ambient;
        uint32_t vertices;
    } cases[] = {{0xFFFF80, 0}, {0x000081, 2}, {0xFFFFFF, 2}};
    for (const Case &c : cases) {
        dust(0, 50.0f, 51.0f);
        sp_d3d_vertex_count = 0;
        rn_ambient_colour = c.ambient;
        rn_render_lines_and_dust(0);
        EXPECT_EQ(sp_d3d_vertex_count, c.vertices) << std::hex << c.ambient;
    }
    // After the last case the ambient state is that case's 0xFFFFFF.
    EXPECT_EQ(state(139), 0xFFFFFFu) << "the dust's ambient is the scene's";
    EXPECT_FLOAT_EQ(host_gfx_stats.light0.diffuse.r, 1.0f) << "the sun light is put back";
}

TEST_F(LinesTest, DustStreaksFollowTheCameraAndStrayPointsArePlacedAnew)
{
    struct Case {
        const char *what;
        float depth, previous, old_x;
        bool drawn;
        float min_ahead, max_ahead; // where a re-placed point lands
    } cases[] = {
        {"in view", 50.0f, 60.0f, 640.0f, true, 0, 0},
        {"behind the camera", 4.0f, 5.0f, 640.0f, false, 30.0f - 35.0f, 129.0f + 34.0f},
        {"drifted far away", 130.0f, 140.0f, 640.0f, false, -35.0f, 14.0f + 34.0f},
        {"came from outside the view", 50.0f, 60.0f, 1280.0f, false, 30.0f - 35.0f, 163.0f},
        {"at the camera's plane", 0.0f, 60.0f, 640.0f, false, 30.0f - 35.0f, 163.0f},
    };
    for (const Case &c : cases) {
        // Each case starts with the camera at the origin looking along +z.
        sc_view = SCT_view{};
        sc_view.forward[2] = 1.0f;
        SPT_star &s = dust(0, c.depth, c.previous);
        s.screen_x = c.old_x;
        sc_view.z = 0.0f;
        // With the camera 3 ahead of the last frame, a drawn streak's tail sits at depth + 3, as
        // the in-view case checks.
        s.camera_z = -3.0f; // the camera moved 3 ahead since the last frame
        sp_d3d_vertex_count = 0;
        rn_render_stars(0, 20);
        if (c.drawn) {
            ASSERT_EQ(sp_d3d_vertex_count, 2u) << c.what;
            EXPECT_FLOAT_EQ(sp_d3d_vertices[1].z, c.depth + 3.0f)
                << "the tail is where the point seemed to be a frame ago";
            EXPECT_FLOAT_EQ(sp_d3d_vertices[1].tv, 0.5f);
            EXPECT_FLOAT_EQ(s.old_depth, c.previous);
        } else {
            EXPECT_EQ(sp_d3d_vertex_count, 0u) << c.what;
            EXPECT_GE(s.z, c.min_ahead) << c.what;
            EXPECT_LE(s.z, c.max_ahead) << c.what;
            // A point placed anew starts with no camera movement behind it.
            EXPECT_FLOAT_EQ(s.camera_z, 0.0f);
        }
    }
}

TEST_F(LinesTest, SpriteQuadsFaceTheCameraAndTheScratchIsNeverOverrun)
{
    const float centre[3] = {10.0f, 20.0f, 30.0f};
    sp_d3d_vertex_count = 0;
    // The first two arguments are half sizes: centred on 10, 20, a 2 by 3 sprite spans x 8 to 12
    // and y 17 to 23.
    rn_add_d3d_sprite(2.0f, 3.0f, centre, 0, 0, 0);
    ASSERT_EQ(sp_d3d_vertex_count, 6u);
    // Two triangles, (8,17) (8,23) (12,17) and (12,23) (12,17) (8,23), share the diagonal between
    // (12,17) and (8,23); u and v run from 0 to 1 across the square.
    const float want[6][4] = {{8, 17, 0, 0}, {8, 23, 0, 1}, {12, 17, 1, 0},
                              {12, 23, 1, 1}, {12, 17, 1, 0}, {8, 23, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(sp_d3d_vertices[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(sp_d3d_vertices[i].y, want[i][1]) << i;
        EXPECT_FLOAT_EQ(sp_d3d_vertices[i].z, 30.0f) << i;
        EXPECT_FLOAT_EQ(sp_d3d_vertices[i].tu, want[i][2]) << i;
        EXPECT_FLOAT_EQ(sp_d3d_vertices[i].tv, want[i][3]) << i;
        EXPECT_FLOAT_EQ(sp_d3d_vertices[i].nz, -1.0f) << i;
    }
    // Turned half round about y, the square's normal points the other way.
    rn_add_d3d_sprite(2.0f, 3.0f, centre, 0, 1800, 0);
    // The new square's first vertex is mirrored to x 12 and its normal flips to +1.
    EXPECT_NEAR(sp_d3d_vertices[6].nz, 1.0f, 1e-5f);
    EXPECT_NEAR(sp_d3d_vertices[6].x, 12.0f, 1e-4f);

    // Six vertices from 12990 still fit, ending at 12996; each later square would pass the end and
    // is dropped whole.
    sp_d3d_vertex_count = 12990;
    rn_add_d3d_sprite(1.0f, 1.0f, centre, 0, 0, 0);
    EXPECT_EQ(sp_d3d_vertex_count, 12996u);
    rn_add_d3d_sprite(1.0f, 1.0f, centre, 0, 0, 0);
    rn_add_d3d_sprite(1.0f, 1.0f, centre, 0, 0, 0);
    EXPECT_EQ(sp_d3d_vertex_count, 12996u) << "a square past the end is refused";
    std::string e = errors();
    EXPECT_NE(e.find("Sprite list full"), std::string::npos);
    // Two squares were refused, yet the message appears once: its first and last positions are the
    // same.
    EXPECT_EQ(e.find("Sprite list full"), e.rfind("Sprite list full")) << "logged once a frame";

    uint32_t draws = host_gfx_stats.draws;
    // The whole list goes out in one draw, and drawing does not reset its count.
    rn_draw_d3d_sprite_list(&bm_textures[1]);
    EXPECT_EQ(host_gfx_stats.draws - draws, 1u);
    EXPECT_EQ(sp_d3d_vertex_count, 12996u) << "the list keeps its count";
}

TEST_F(LinesTest, GeneralSpritesInViewAreDrawnFarthestFirstAndAdditive)
{
    sc_view = SCT_view{};
    for (int i = 0; i < 3; ++i) {
        // Three sprites straight ahead at z 100, 200 and 300; switching the middle one's kind to
        // 64 leaves two to draw.
        rn_sprites[i] = RNT_sprite{0.0f, 0.0f, 100.0f * (i + 1), 128, 1, 5.0f, &bm_textures[1]};
    }
    rn_sprites[1].kind = 64; // not a third-pass sprite
    uint32_t draws = host_gfx_stats.draws;
    rn_render_gen_sprites();
    EXPECT_EQ(host_gfx_stats.draws - draws, 2u);
    // The last world translation is the nearest sprite's, so drawing went from far to near.
    EXPECT_FLOAT_EQ(host_gfx_stats.transforms[HOST_TRANSFORM_WORLD][14], 100.0f)
        << "the nearest is drawn last";
    EXPECT_NE(traces().find("Render Sprites"), std::string::npos);

    // With no sprite of the drawn kind left, the pass makes no draw at all.
    for (auto &s : sprites)
        s.kind = 64;
    draws = host_gfx_stats.draws;
    rn_render_gen_sprites();
    EXPECT_EQ(host_gfx_stats.draws, draws);
}

} // namespace
