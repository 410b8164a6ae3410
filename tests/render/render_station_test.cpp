// Stations on the null display: the detail table, the placement of parts, the six groups of
// states, the borrowed texture, the pass with its fog and the labels.
#include "draw_recorder.h"
#include "world_triangles.h"
#include "host/host_draw_trace.h"
#include "render_test_support.h"

#include "galaxy/galaxy.h"
#include "ships/ships.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Each test starts with one station in use, of radius 50 and with no parts, whose texture
// reference points at slot 80. Beside the textured sphere of the base fixture, it also makes an
// untextured sphere model.
class StationTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        station = std::make_unique<KZSTT_station>();
        untextured_id = make_sphere(10.0f, nullptr);
        // Slot 80 is a copy of slot 2, so a part that borrows the station's texture draws with
        // slot 2's surface; the borrowing test compares against bm_textures[80].surface.
        bm_textures[80] = bm_textures[2];
        station->in_use = 1;
        station->texture = 81; // slot 80
        station->radius = 50.0f;
    }
    void TearDown() override
    {
        // These are cleared before the base teardown because each refers to something that ends
        // with this test: slot 80 shares slot 2's surface, which the base fixture releases, and
        // the station tables live in each test's own unique_ptr.
        host_gfx_draw_observer = nullptr;
        bm_textures[80] = BMT_texture{};
        kzst_stations = nullptr;
        RenderTest::TearDown();
    }
    // Appends a part at index part_count and raises the count. The part starts from a default
    // record and uses the textured sphere. It is returned by reference so a test can then set its
    // angles or its model.
    SDT_design_comp &add(uint32_t piece, uint8_t mode, float x = 0, float y = 0, float z = 0)
    {
        SDT_design_comp &p = station->parts[station->part_count++];
        p = SDT_design_comp{};
        p.piece_id = piece;
        p.render_mode = mode;
        p.poly_def_id = sphere_id;
        p.position[0] = x;
        p.position[1] = y;
        p.position[2] = z;
        return p;
    }
    std::unique_ptr<KZSTT_station> station;
    uint32_t untextured_id = SP_NO_POLY_DEF;
};

// rnst_detail gives the highest level of detail at which a piece is still placed, so a piece is
// placed exactly when lod <= rnst_detail(piece). For example, piece 9 has 0 and is placed at level
// 0 only, while piece 0 has 3 and is placed at all four levels.
TEST_F(StationTest, DetailTableKeepsEachPieceUpToItsLevelAndUnknownIdsOnlyNearest)
{
    struct Case {
        uint32_t piece, detail;
    };
    // Ids from 160 up lie past the table's 160 entries; they all read as 0, including UINT32_MAX.
    const Case cases[] = {{0, 3}, {3, 3},  {4, 1},  {7, 3},   {8, 1},    {9, 0},         {10, 1},
                          {11, 2}, {12, 2}, {13, 3}, {14, 1}, {15, 3},   {16, 0},        {159, 0},
                          {160, 0}, {5000, 0}, {UINT32_MAX, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(rnst_detail(c.piece), c.detail) << c.piece;
    EXPECT_EQ(rnst_detail_table.size(), 160u);

    // Which pieces a level of detail places.
    for (uint32_t piece = 0; piece < 17; ++piece)
        add(piece, 3, 10.0f, 0, 0);
    const float origin[3] = {0, 0, 0};
    for (uint32_t lod = 0; lod < 4; ++lod) {
        // At each level, world[0] starts at -1 so that a part left unplaced keeps that value. A
        // placed part, with no angles and the origin at zero, lands at x = 10.
        for (uint32_t i = 0; i < station->part_count; ++i)
            station->parts[i].world[0] = -1.0f;
        rnst_position_station_parts(station.get(), origin, lod, 0, 0, 0);
        for (uint32_t i = 0; i < station->part_count; ++i)
            EXPECT_EQ(station->parts[i].world[0] == 10.0f, lod <= rnst_detail(i))
                << "lod " << lod << " piece " << i;
    }
}

// The expected world position is the part's (x, 0, z), turned first by its own angles when they
// move it, then by the station's, plus the station position. The expected stored angles are the
// part's x and y angles with its z angle dropped, combined with the station's when the station is
// turned.
TEST_F(StationTest, PartsArePlacedByTheirOwnAndTheStationsAngles)
{
    struct Case {
        float x, z;
        uint32_t piece;
        uint32_t part[3];
        uint32_t st[3];
        bool moved_by_part; // the part's own angles move it
    };
    const Case cases[] = {
        // Station unturned: the part keeps (x, y, 0); its z angle moves it round the axis only.
        {10, 0, 3, {0, 0, 900}, {0, 0, 0}, true},
        {10, 5, 3, {300, 900, 450}, {0, 0, 0}, true},
        // On the axis, or piece 10: oriented by its angles, never moved by them.
        {0, 0, 3, {900, 900, 0}, {0, 0, 0}, false},
        {10, 0, 10, {0, 0, 900}, {0, 0, 0}, false},
        // A turned station turns the part and adds the part's (x, y, 0) by turning.
        {10, 0, 3, {0, 0, 0}, {0, 900, 0}, true},
        {10, 5, 3, {300, 200, 700}, {100, 400, 50}, true},
        {0, 0, 3, {300, 200, 700}, {100, 400, 50}, false},
    };
    const float pos[3] = {100, 200, 300};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.piece << " " << c.part[0] << " "
                                        << c.st[0]);
        // Each case keeps a single part at index 0, so its angles are the ones stored in
        // rnst_part_angles[0].
        station->part_count = 0;
        SDT_design_comp &p = add(c.piece, 3, c.x, 0, c.z);
        for (int i = 0; i < 3; ++i)
            p.angles[i] = c.part[i];
        rnst_position_station_parts(station.get(), pos, 0, c.st[0], c.st[1], c.st[2]);

        // Traced for {10, 0, 3, {0, 0, 0}, {0, 900, 0}}: (10, 0, 0) is unchanged by the zero part
        // angles. It is then turned by (0, 900, 0), and (100, 200, 300) is added.
        MTT_vector v = {c.x, 0, c.z};
        if (c.moved_by_part)
            mt_rotate_vector(&v, c.part[0], c.part[1], c.part[2]);
        mt_rotate_vector(&v, c.st[0], c.st[1], c.st[2]);
        EXPECT_NEAR(p.world[0], v.x + 100, 1e-3f);
        EXPECT_NEAR(p.world[1], v.y + 200, 1e-3f);
        EXPECT_NEAR(p.world[2], v.z + 300, 1e-3f);

        // With an unturned station the stored angles are just the part's first two. Otherwise the
        // part's x and y turn is added onto the station's angles.
        uint32_t a[3] = {c.part[0], c.part[1], 0};
        if (c.st[0] || c.st[1] || c.st[2]) {
            a[0] = c.st[0];
            a[1] = c.st[1];
            a[2] = c.st[2];
            mt_add_rotation(c.part[0], c.part[1], 0, &a[0], &a[1], &a[2]);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rnst_part_angles[0][i], a[i]) << i;
    }
}

TEST_F(StationTest, SixGroupsDrawTheirPartsInOrderUnderTheirStates)
{
    // One part of each mode, and a garden tree of mode 3.
    const uint8_t modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint8_t m : modes)
        add(3, m, 10.0f * m, 0, 0);
    add(9, 3, 500, 0, 0);
    const float pos[3] = {0, 0, 0};
    rnst_position_station_parts(station.get(), pos, 0, 0, 0, 0);
    d3d_set_render_state(22, 2); // the pass's clockwise culling

    // Holds one group's draw function and the values that every one of its recorded draws must
    // carry; xs gives the order in which its parts are drawn.
    struct Group {
        void (*draw)(KZSTT_station *, uint32_t);
        std::vector<float> xs; // the parts drawn, by position
        uint32_t src, dest, blend, key_blend, cull, z_write, specular;
        float diffuse_a, emissive_b, scale;
        bool textured;
    };
    const Group groups[] = {
        {rnst_render_station_mtrl, {50, 80, 90}, 2, 1, 0, 0, 2, 1, 1, 0.0f, 0.7f, 1.0f, false},
        {rnst_render_station_opaque, {0, 30, 50, 60, 80, 90}, 2, 1, 0, 0, 2, 1, 1, 0.5f, 0, 1.0f, true},
        {rnst_render_station_emissive, {40}, 2, 1, 0, 0, 2, 1, 1, 0.0f, 1.0f, 1.0f, true},
        {rnst_render_station_mesh, {60}, 2, 1, 0, 0, 1, 1, 1, 0.5f, 0, 1.0f, true},
        {rnst_render_station_trees, {500}, 2, 1, 0, 0, 1, 1, 0, 0.5f, 0, 0.6f, true},
        {rnst_render_station_alpha, {10, 20, 70}, 5, 6, 1, 1, 1, 0, 1, 0.5f, 0, 1.0f, true},
    };
    // These states are set once, before all six groups, and never reset between them. Each group
    // therefore begins from the states the one before it left, and must itself set what its draws
    // expect.
    d3d_set_render_state(19, 2);
    d3d_set_render_state(20, 1);
    d3d_set_render_state(14, 1);
    d3d_set_render_state(29, 1);
    int n = 0;
    for (const Group &g : groups) {
        SCOPED_TRACE(testing::Message() << "group " << n++);
        start_recording();
        g.draw(station.get(), 0);
        const auto &d = recorded_draws();
        // A wrong count stops the group here, so the loop below never reads past the recorded
        // draws.
        ASSERT_EQ(d.size(), g.xs.size());
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_NEAR(d[i].world[0], g.xs[i], 1e-3f);
            EXPECT_NEAR(d[i].scale, g.scale, 1e-6f);
            EXPECT_EQ(d[i].src, g.src);
            EXPECT_EQ(d[i].dest, g.dest);
            EXPECT_EQ(d[i].blend, g.blend);
            EXPECT_EQ(d[i].key_blend, g.key_blend);
            EXPECT_EQ(d[i].cull, g.cull);
            EXPECT_EQ(d[i].z_write, g.z_write);
            EXPECT_EQ(d[i].specular, g.specular);
            EXPECT_FLOAT_EQ(d[i].material.diffuse.a, g.diffuse_a);
            EXPECT_FLOAT_EQ(d[i].material.emissive.b, g.emissive_b);
            EXPECT_EQ(d[i].texture != nullptr, g.textured);
        }
    }
}

// A part whose model has no texture is drawn with the station's texture (slot 80) in the opaque
// group, but untextured in the material under-layer. Afterwards, its model's texture is null
// again.
TEST_F(StationTest, AnUntexturedPartBorrowsTheStationsTextureForOneDrawOutsideTheUnderLayer)
{
    SDT_design_comp &p = add(3, 5, 10, 0, 0);
    p.poly_def_id = untextured_id;
    const float pos[3] = {0, 0, 0};
    rnst_position_station_parts(station.get(), pos, 0, 0, 0, 0);
    start_recording();
    rnst_render_station_mtrl(station.get(), 0);
    rnst_render_station_opaque(station.get(), 0);
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].texture, nullptr) << "the under-layer is drawn untextured";
    EXPECT_EQ(d[1].texture, bm_textures[80].surface);
    EXPECT_EQ(sp_poly_table[untextured_id].model->texture, nullptr) << "given back";

    station->texture = 9999; // a damaged slot reference lends nothing
    start_recording();
    rnst_render_station_opaque(station.get(), 0);
    ASSERT_EQ(recorded_draws().size(), 1u);
    EXPECT_EQ(recorded_draws()[0].texture, nullptr);
}

// Stations 0 and 2 are in use and placed on either side of the axis, 2000 ahead; station 1 is
// free. Each station has a mode 0 part and a mode 1 part of piece 3, and Alt is held so that
// labels are drawn.
TEST_F(StationTest, APassDrawsStationsInUseInFogAndLabelsThemWhileAltIsHeld)
{
    auto table = std::make_unique<KZSTT_station[]>(KZST_MAX_STATIONS);
    kzst_stations = table.get();
    // The window matches the 1280 by 1024 screen of the base fixture. The label check below adds
    // 640 and 512, half the screen's width and height, to each cull entry's screen position.
    rn_view_window = {0, 1280, 640, 0, 1024, 512, static_cast<int32_t>(sc_screen.focal_length)};
    for (int i = 0; i < 3; ++i) {
        KZSTT_station &s = table[i];
        s.in_use = i != 1;
        s.radius = 100.0f;
        s.position[0] = static_cast<float>(i) * 300.0f - 300.0f;
        s.position[2] = 2000.0f;
        s.part_count = 2;
        s.parts[0].poly_def_id = s.parts[1].poly_def_id = sphere_id;
        s.parts[0].piece_id = 3;
        s.parts[1].piece_id = 3;
        s.parts[1].render_mode = 1;
    }
    // A layout count past the part list, as a damaged saved game may carry.
    table[2].part_count = 100000;
    rn_surface_fog_start = 10.0f;
    rn_surface_fog_end = 20.0f;
    rn_fog_enable = 1;
    gl_label_back_colour = 0x123456;
    di_keys[DIK_LMENU] = 0x80;

    start_recording();
    rnst_render_stations();
    // Alt is let go straight after the first pass, so the second pass below draws no labels.
    di_keys[DIK_LMENU] = 0;
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 4u) << "two stations of two parts; the free record is skipped";
    EXPECT_EQ(d[0].fog, 1u);
    // The fog states are stored as float bits, so they are read back with bit_cast.
    EXPECT_EQ(std::bit_cast<float>(d3d_render_states[36]), 20.0f);
    EXPECT_EQ(std::bit_cast<float>(d3d_render_states[37]), 100.0f);
    EXPECT_EQ(d3d_render_states[140], 3u);
    EXPECT_EQ(state(28), 0u) << "fog off at the end";
    EXPECT_EQ(state(41), 0u) << "colour keying left off";
    EXPECT_EQ(state(14), 1u) << "depth writes left on";
    EXPECT_NE(traces().find("Render Stations"), std::string::npos);
    // The trace for station 2 shows its stored part count of 100000, yet its draws above stay at
    // two.
    EXPECT_NE(traces().find("Render Station Type 0 No Poly 100000 Detail "), std::string::npos);

    // Each visible station got its box up and to the right of its centre, filled with the
    // label background below the text line.
    uint32_t w = 0, h = 0, bpp = 0;
    const uint32_t *image = static_cast<const uint32_t *>(host_gfx_image(&w, &h, &bpp));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(bpp, 32u);
    ASSERT_EQ(cl_cull_count, 2u);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const CLT_cull_object &o = cl_cull_list[i];
        // The label's box starts 0.6 of the projected radius to the right of and above the
        // station's centre, truncated to whole pixels. A pixel 11 rows down and 40 columns in lies
        // in the box's background; one 100 columns in lies past the box and stays black.
        int32_t offset = static_cast<int32_t>(0.6f * o.proj_radius);
        int32_t x = o.screen_x + 640 + offset, y = o.screen_y + 512 - offset;
        EXPECT_EQ(image[static_cast<size_t>(y + 11) * w + x + 40] & 0xFFFFFF, 0x123456u) << i;
        EXPECT_EQ(image[static_cast<size_t>(y + 11) * w + x + 100] & 0xFFFFFF, 0u) << i;
    }
    size_t filled = 0;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        filled += (image[i] & 0xFFFFFF) == 0x123456;
    // Both boxes are the same size, so half the background pixels make one box. That box must be
    // larger than 90 by 10 pixels and at most 95 by 16.
    size_t one_box = filled / 2;
    EXPECT_GT(one_box, 90u * 10u);
    EXPECT_LT(one_box, 95u * 16u + 1u);

    // Without the Alt key no label; the stations are drawn as before.
    std::fill(const_cast<uint32_t *>(image), const_cast<uint32_t *>(image) + w * h, 0u);
    rnst_render_stations();
    size_t unlabelled = 0;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        unlabelled += (image[i] & 0xFFFFFF) == 0x123456;
    EXPECT_EQ(unlabelled, 0u);
    EXPECT_EQ(errors(), "");
}


// Draws one station both part by part and batched, and requires the same triangles one for one,
// with the same states and within the case's tolerance. Below level 4 the batched drawing must
// also use fewer draws; at level 4 only the equal counts are checked.
TEST_F(StationTest, ABatchedStationDrawsTheTrianglesOfItsPartsInFewerDraws)
{
    // Parts of every group, two models (one borrowing the station's texture), turned ones, the
    // axis, piece 10, a tree and parts seen only up close; three of them on two turning rings.
    struct Part {
        uint32_t piece;
        uint8_t mode;
        float x, y, z;
        uint32_t ax, ay, az;
        bool untextured;
    };
    const Part parts[] = {
        {3, 3, 100, 0, 0, 0, 0, 0, false},     {3, 1, -80, 20, 0, 300, 0, 900, false},
        {4, 5, 0, 50, 120, 0, 450, 0, true},   {3, 6, 60, -40, 60, 1200, 100, 0, false},
        {9, 3, -30, 0, -90, 0, 0, 0, false},   {10, 4, 40, 40, 40, 0, 2000, 300, false},
        {3, 2, 0, 70, 0, 0, 700, 0, true},     {16, 7, 20, 20, -150, 50, 50, 50, false},
        {3, 8, 150, 10, 30, 0, 1800, 0, false}, {3, 9, -150, -10, 30, 900, 0, 0, true},
        {10, 3, 0, -60, 0, 0, 0, 0, false},    {1, 3, 200, 0, 0, 0, 0, 1800, false},
    };
    for (const Part &p : parts) {
        SDT_design_comp &c = add(p.piece, p.mode, p.x, p.y, p.z);
        c.angles[0] = p.ax;
        c.angles[1] = p.ay;
        c.angles[2] = p.az;
        if (p.untextured)
            c.poly_def_id = untextured_id;
    }
    // The base layout is a copy of the parts taken before the rings below are turned 125 times.
    // The comparison therefore includes parts 0, 10 and 11 as the rings leave them.
    for (uint32_t i = 0; i < station->part_count; ++i)
        station->base_parts[i] = station->parts[i];
    station->ring_count = 2;
    station->rings[0].count = 2;
    station->rings[0].parts[0] = 0;
    station->rings[0].parts[1] = 10; // piece 10 on the axis turns with its ring
    station->rings[1].count = 1;
    station->rings[1].parts[0] = 11;
    for (int f = 0; f < 125; ++f)
        kzst_turn_docking_rings(station.get());
    auto table = std::make_unique<KZSTT_station[]>(KZST_MAX_STATIONS);
    kzst_stations = table.get();
    // The station goes into slot 1 of the table; the last test shows that only a station in the
    // table is drawn from a batch.
    table[1] = *station;

    struct Case {
        uint32_t lod, ax, ay, az;
        float tolerance; // a turned station's parts take angles rounded to tenths of a degree
    };
    const Case cases[] = {{0, 0, 0, 0, 1e-3f}, {1, 0, 0, 0, 1e-3f}, {3, 0, 0, 0, 1e-3f},
                          {0, 200, 1300, 50, 0.05f}, {4, 0, 0, 0, 1e-3f}};
    const float position[3] = {500, -200, 3000};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "lod " << c.lod << " angles " << c.ax << " " << c.ay);
        std::vector<WorldTriangle> drawn[2];
        uint32_t draws[2] = {};
        for (int batched = 0; batched < 2; ++batched) {
            // Both runs start from the same culling and depth-write states. The draws are counted
            // from host_gfx_stats before and after each run.
            rnstb_enabled = batched == 1;
            d3d_set_render_state(22, 2); // the pass's clockwise culling
            d3d_set_render_state(14, 1);
            world_triangles().clear();
            host_gfx_draw_observer = record_triangles;
            const uint32_t before = host_gfx_stats.draws;
            rnst_render_station(&table[1], position, c.lod, c.ax, c.ay, c.az);
            draws[batched] = host_gfx_stats.draws - before;
            drawn[batched] = world_triangles();
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        if (c.lod < 4) {
            EXPECT_GT(drawn[0].size(), 0u);
            EXPECT_LT(draws[1], draws[0]);
        }
        // Each part-by-part triangle takes the first unused batched triangle with the same states
        // within tolerance. Since the sizes are already equal, no unmatched triangle means a
        // one-to-one match.
        std::vector<bool> used(drawn[1].size(), false);
        size_t unmatched = 0;
        for (const WorldTriangle &a : drawn[0]) {
            size_t best = drawn[1].size();
            for (size_t k = 0; k < drawn[1].size(); ++k)
                if (!used[k] && same_states(a, drawn[1][k]) &&
                    distance(a, drawn[1][k]) <= c.tolerance) {
                    best = k;
                    break;
                }
            if (best == drawn[1].size())
                ++unmatched;
            else
                used[best] = true;
        }
        EXPECT_EQ(unmatched, 0u);
    }
    // Across all the cases, at least one batched draw must have been made.
    EXPECT_GT(rnstb_batched_draws, 0u);
    EXPECT_EQ(errors(), "");
}

// Two parts sharing the sphere's texture make one batched draw. Giving one of them the untextured
// model, which borrows the station's texture, must bring a second draw, so the batch is built
// again rather than reused.
TEST_F(StationTest, ABatchIsBuiltAgainWhenTheLayoutChangesAndAStationCopyGoesPartByPart)
{
    add(3, 3, 100, 0, 0);
    add(3, 3, -100, 0, 0);
    auto table = std::make_unique<KZSTT_station[]>(KZST_MAX_STATIONS);
    kzst_stations = table.get();
    KZSTT_station &s = table[0];
    s = *station;
    const float position[3] = {0, 0, 500};
    rnstb_enabled = true;
    const uint32_t before = host_gfx_stats.draws;
    rnst_render_station(&s, position, 0, 0, 0, 0);
    EXPECT_EQ(host_gfx_stats.draws - before, 1u) << "two parts of one texture: one draw";

    s.parts[1].poly_def_id = untextured_id; // now the station's texture: a second draw
    uint32_t from = host_gfx_stats.draws;
    rnst_render_station(&s, position, 0, 0, 0, 0);
    EXPECT_EQ(host_gfx_stats.draws - from, 2u);

    *station = s; // a copy outside the table
    // The table station drops to one part after the copy, so the copy still has two. Drawn part by
    // part, the copy makes two draws, and the table station's batch is built again for one draw.
    s.part_count = 1;
    from = host_gfx_stats.draws;
    rnst_render_station(station.get(), position, 0, 0, 0, 0);
    EXPECT_EQ(host_gfx_stats.draws - from, 2u) << "a copy outside the table: part by part";
    from = host_gfx_stats.draws;
    rnst_render_station(&s, position, 0, 0, 0, 0);
    EXPECT_EQ(host_gfx_stats.draws - from, 1u) << "one part left";
    EXPECT_EQ(errors(), "");
}

} // namespace
