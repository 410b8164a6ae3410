// Planet models on the shipped template sets: terrain classes and real solid builds, atmosphere
// values, ring rows and ramps, the nebulae and the near-planet slots.
#include "../galaxy/system_file_fixture.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "surface/surface.h"

#include <cmath>
#include <cstring>

namespace {

// Side of the square maps that stand in for the two near-planet textures, 64 × 64 = 4096 texels
// each; the near-planet test works whole rows from it, so a budget of 625 texels becomes (625 +
// 63) / 64 = 10 rows.
constexpr uint16_t MAP_SIZE = 64;

// Builds on SystemFileTest. Engine start-up runs once for the whole process, and each test saves,
// and later restores, the screen, near-planet, surface-texture and race globals that the tests
// overwrite.
class PlanetModelTest : public SystemFileTest {
protected:
    static void SetUpTestSuite()
    {
        SystemFileTest::SetUpTestSuite();
        // SystemFileTest's suite setup above still runs on every call. The static flag lets the
        // angle tables, pools and planet models below be created only on the first call.
        static bool started = false;
        if (started)
            return;
        started = true;
        sl_show_progress = 0;
        mt_create_angle_tables();
        in_connect_systems();
        in_allocate_pools();
        pl_init();
        pl_create_planet_models();
    }

    void SetUp() override
    {
        SystemFileTest::SetUp();
        // Each of these globals is written by some test and put back in TearDown, so one test's
        // values never reach the next.
        saved_mode_ = sc_screen_mode;
        saved_near_ = sl_app.near_planets;
        saved_texture_planet_ = fr_text_planet;
        saved_race_ = sl_system_state.race;
        sl_system_state.race = 0;
        // Each near-planet slot's texture is saved and then replaced by a zeroed MAP_SIZE square
        // backed by maps_. Textures the tests build therefore land in fixture memory. map_capacity
        // is given in texels (4096), not bytes.
        for (int s : {TX_SLOT_NEAR_PLANET, TX_SLOT_NEAR_PLANET + 1}) {
            saved_slots_[s - TX_SLOT_NEAR_PLANET] = bm_textures[s];
            maps_[s - TX_SLOT_NEAR_PLANET].assign(MAP_SIZE * MAP_SIZE, 0);
            BMT_texture &t = bm_textures[s];
            t = {};
            t.width = t.height = MAP_SIZE;
            t.pixels = maps_[s - TX_SLOT_NEAR_PLANET].data();
            t.map_capacity = MAP_SIZE * MAP_SIZE;
        }
        // Both slot states begin free, so selection tests see no slot left over from an earlier
        // test.
        nptx_near_planet_slot[0] = nptx_near_planet_slot[1] = PL_NONE;
    }

    void TearDown() override
    {
        // The real textures go back before the fixture and its maps_ vectors are destroyed, so the
        // slots never keep pixel pointers into freed memory.
        for (int k = 0; k < 2; ++k)
            bm_textures[TX_SLOT_NEAR_PLANET + k] = saved_slots_[k];
        nptx_near_planet_slot[0] = nptx_near_planet_slot[1] = PL_NONE;
        sc_screen_mode = saved_mode_;
        sl_app.near_planets = saved_near_;
        fr_text_planet = saved_texture_planet_;
        sl_system_state.race = saved_race_;
        SystemFileTest::TearDown();
    }

    // A planet of the test star with its parameters drawn, as the system builder leaves it.
    static PLT_planet make_planet(uint8_t type, uint32_t number, uint32_t continents)
    {
        // Starts from a cleared planet and fills in only what the detail draw reads: star,
        // catalogue id, orbit number, type and parent radius.
        PLT_planet p;
        pl_clear_planet(&p);
        p.star = START;
        p.hip_id = static_cast<uint32_t>(HIP_IDS[START]);
        p.number = number;
        p.type = type;
        p.parent_radius = PL_SUN_RADIUS;
        // Reseeding from the planet's own seed makes the detail draw repeat exactly for the same
        // star, number and type. The atmosphere test relies on this to count draws.
        mt_srand(pl_det_planet_seed(&p));
        pl_det_planet_detail(&p);
        // Set after the detail draw so the test's continent count is the one kept, whatever the
        // draw chose.
        p.continents = continents;
        return p;
    }

    static float length(const MTT_vector &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

    uint32_t saved_mode_ = 0;
    const int32_t *saved_near_ = nullptr;
    int32_t saved_texture_planet_ = -1;
    int32_t saved_race_ = 0;
    BMT_texture saved_slots_[2] = {};
    // Pixel storage for the two replacement near-planet textures, one vector per slot.
    std::vector<uint32_t> maps_[2];
};

TEST_F(PlanetModelTest, HeightAndFaceClassesFollowTheTables)
{
    PLT_planet p;
    pl_clear_planet(&p);
    // Thresholds for the height classes. A height below 0.3 stays in the lowest class, and each
    // threshold it reaches moves it up one band.
    const float levels[6] = {-1.0f, 0.3f, 0.4f, 0.6f, 0.7f, 0.9f};
    std::memcpy(p.terrain_levels, levels, sizeof levels);
    struct Height {
        float h;
        uint8_t cls;
        int counter;
    } const heights[] = {{0.0f, 1, 0}, {0.3f, 7, 1}, {0.399f, 7, 1}, {0.4f, 3, 2}, {0.6f, 4, 3},
                         {0.7f, 5, 4}, {0.9f, 6, 5}, {1.5f, 6, 5}};
    // Each call adds exactly one to the counter of the band it picks. For example, 0.399 is at
    // least 0.3 but below 0.4, so it gets class 7 and counter 1, while 1.5, past the last
    // threshold, stays with class 6 and counter 5.
    for (const Height &c : heights) {
        uint32_t counts[6] = {};
        EXPECT_EQ(plsl_det_height_class(&p, c.h, counts), c.cls) << c.h;
        EXPECT_EQ(counts[c.counter], 1u) << c.h;
    }

    // Faces that mix only classes 1 and 7 get 16 plus one bit per class-7 corner: {7,7,1} gives 16
    // + 1 + 2 = 19. Otherwise a class held by two corners wins, and {1,5,6}, with all three
    // different, gives 3.
    struct Face {
        uint8_t a, b, c, cls;
    } const faces[] = {
        {7, 1, 1, 17}, {1, 7, 1, 18}, {7, 7, 1, 19}, {1, 1, 7, 20}, {7, 1, 7, 21}, {1, 7, 7, 22},
        {1, 1, 1, 1},  {1, 3, 3, 3},  {3, 3, 7, 3},  {7, 4, 4, 4},  {5, 5, 6, 5},  {5, 6, 6, 6},
        {4, 4, 5, 4},  {4, 5, 5, 5},  {1, 5, 6, 3},
    };
    for (const Face &f : faces) {
        uint32_t counts[6] = {};
        for (uint8_t cls : {f.a, f.b, f.c}) {
            // Turns a corner class into its counter slot (1→0, 7→1, 3..6→2..5), the same slots the
            // height table fills. Classes 0 and 2 never occur in the face table.
            const int index[] = {-1, 0, -1, 2, 3, 4, 5, 1};
            ++counts[index[cls]];
        }
        EXPECT_EQ(plsl_det_face_class(f.a, f.b, f.c, counts), f.cls)
            << int(f.a) << "," << int(f.b) << "," << int(f.c);
    }
}

TEST_F(PlanetModelTest, SolidBuildsShapeSeasCratersAndSites)
{
    // Each case builds a real mesh. Type 3 gets a fixed radius, atmosphere thickness, 3 cities and
    // 1 base; a case with no continents asks for 2 cities and 1 base.
    struct Case {
        uint8_t type;
        uint32_t number, continents;
    } const cases[] = {{3, 2, 2}, {6, 1, 2}, {7, 3, 3}, {6, 4, 0}};
    for (const Case &c : cases) {
        const std::string where = "type " + std::to_string(c.type) + " continents " + std::to_string(c.continents);
        PLT_planet &p = sl_planets[c.number];
        p = make_planet(c.type, c.number, c.continents);
        if (c.type == 3)
            p.radius = 100000.0f, p.atmos_thickness = 5000.0f, p.city_count = 3, p.base_count = 1;
        if (c.continents == 0)
            p.city_count = 2, p.base_count = 1;
        // Kept because the build may place fewer cities than asked; it may not place more.
        uint32_t cities_asked = p.city_count;
        SDT_comp_poly_def *mesh = nullptr;
        pl_generate_planet_poly_def(&p, 0, nullptr, &mesh);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(p.texture_template, PL_NONE) << where;

        // Seas are flat at 0.06 of the thickness below the radius; cities level only their own faces.
        std::vector<bool> site_vertex(mesh->vertex_count, false);
        // City and base faces are levelled, which moves their corners. Those vertices are left out
        // of the flat-sea check below.
        for (uint32_t k = 0; k < p.city_count + p.base_count; ++k)
            for (int j = 0; j < 3; ++j)
                site_vertex[mesh->faces[p.cities[k].face].vertex[j]] = true;
        uint32_t seas = 0;
        for (uint32_t v = 0; v < mesh->vertex_count; ++v) {
            // A vertex at height 0.47 or less counts as sea and must sit at radius − 0.06 ×
            // thickness. For type 3 that is 100000 − 300 = 99700, within 0.1.
            if (site_vertex[v] || p.vertex_heights[v] > 0.47f)
                continue;
            ++seas;
            EXPECT_NEAR(length(mesh->vertices[v]), p.radius - 0.06f * p.atmos_thickness, p.radius * 1e-6f)
                << where << " vertex " << v;
        }
        EXPECT_GT(seas, 0u) << where;
        // The relief takes the texture's clamp rule: a planet whose texture shows continents has
        // land vertices too (forcing the plain clamp left about one in a hundred above the beach).
        uint32_t land = 0;
        // Land means a height at or above the beach level. For type 6 it must make up more than a
        // tenth of the vertices and less than vertex_count / 10 × 9, both worked with integer
        // division.
        for (uint32_t v = 0; v < mesh->vertex_count; ++v)
            land += p.vertex_heights[v] >= p.terrain_levels[PL_LEVEL_BEACH] ? 1u : 0u;
        if (c.type == 6) {
            EXPECT_GT(land, mesh->vertex_count / 10) << where;
            EXPECT_LT(land, mesh->vertex_count / 10 * 9) << where;
        }

        // The crater draw counter must be 30 to 70 for type 7 and zero for type 6; type 3 is not
        // checked.
        if (c.type == 7) {
            EXPECT_GE(plsl_crater_draws, 30u) << where;
            EXPECT_LE(plsl_crater_draws, 70u) << where;
        } else if (c.type == 6) {
            EXPECT_EQ(plsl_crater_draws, 0u) << where;
        }
        EXPECT_LE(p.city_count, cities_asked) << where;
        EXPECT_GT(p.city_count, 0u) << where;
        // Every placed city sits on a site face whose three corners share one radius to one part
        // in a million. Its stored heights must agree: top = rise + highest corner.
        for (uint32_t k = 0; k < p.city_count; ++k) {
            const SDT_poly_face &f = mesh->faces[p.cities[k].face];
            EXPECT_EQ(f.terrain, PL_CLASS_SITE) << where;
            float r0 = length(mesh->vertices[f.vertex[0]]);
            EXPECT_NEAR(length(mesh->vertices[f.vertex[1]]), r0, r0 * 1e-6f) << where << " city " << k;
            EXPECT_NEAR(length(mesh->vertices[f.vertex[2]]), r0, r0 * 1e-6f) << where << " city " << k;
            EXPECT_EQ(p.cities[k].rise_copy, p.cities[k].rise);
            EXPECT_EQ(p.cities[k].top_height, p.cities[k].rise + p.cities[k].highest_corner);
        }
        // With no continents the bases are dropped, and cities take land faces in increasing face
        // order.
        if (c.continents == 0) {
            // The first land faces in mesh order, and no bases.
            EXPECT_EQ(p.base_count, 0u) << where;
            EXPECT_LT(p.cities[0].face, p.cities[1].face) << where;
        }
        EXPECT_LE(p.volcano_count, static_cast<uint32_t>(PL_MAX_VOLCANOES));
        for (uint32_t k = 0; k < p.volcano_count; ++k)
            EXPECT_EQ(mesh->faces[p.volcanoes[k].face].terrain, PL_CLASS_VOLCANO) << where;
    }
}

TEST_F(PlanetModelTest, AtmosphereDrawsByTypeAndTakesTheFileValuesGiven)
{
    struct Draws {
        uint8_t type;
        int draws;
    } const draws[] = {{3, 3}, {6, 1}, {7, 2}};
    // The check passes only if the atmosphere draw reseeds from the planet seed and then calls
    // mt_rand exactly the listed number of times: 3 for type 3, 1 for type 6, 2 for type 7.
    for (const Draws &d : draws) {
        PLT_planet p = make_planet(d.type, 2, 1);
        plat_det_atmos_detail(&p);
        uint32_t after = mt_rand_state;
        mt_srand(pl_det_planet_seed(&p));
        for (int k = 0; k < d.draws; ++k)
            mt_rand();
        EXPECT_EQ(mt_rand_state, after) << int(d.type);
        // The drawn atmosphere texture stays in 100..105. Fog density is checked only for types
        // other than 6.
        EXPECT_GE(p.atmos_texture, 100u);
        EXPECT_LE(p.atmos_texture, 105u);
        if (d.type != 6) {
            EXPECT_GE(p.fog_density, 0.5f);
            EXPECT_LE(p.fog_density, 1.48f);
        }
    }

    // A planet with no file values gives the drawn texture that the cases without a file type
    // expect.
    PLT_planet base = make_planet(6, 1, 1);
    plat_det_atmos_detail(&base);
    struct Override {
        const char *what;
        uint32_t file_type;
        float density;
        uint32_t fog, sky_tint;
        uint32_t texture;
        float expected_density;
        uint32_t dark_fog;
        float tint_red;
    } const overrides[] = {
        {"nothing given", PL_NONE, 0.0f, 0, 0, base.atmos_texture, 1.0f, 0x404040, 69.0f / 255.0f},
        {"type 3", 103, 0.0f, 0, 0, 103, 1.0f, 0x404040, 69.0f / 255.0f},
        {"type past 105", 106, 0.0f, 0, 0, base.atmos_texture, 1.0f, 0x404040, 69.0f / 255.0f},
        {"density 4.0", PL_NONE, 4.0f, 0, 0, base.atmos_texture, 1.0f, 0x404040, 69.0f / 255.0f},
        {"density 3.9", PL_NONE, 3.9f, 0, 0, base.atmos_texture, 3.9f, 0x404040, 69.0f / 255.0f},
        {"fog", PL_NONE, 0.0f, 0xFF8040, 0, base.atmos_texture, 1.0f, 0x3F2010, 69.0f / 255.0f},
        {"sky tint", PL_NONE, 0.0f, 0, 0xFF0000, base.atmos_texture, 1.0f, 0x404040, 1.0f},
    };
    // Each case sets one file value on a fresh type-6 planet. Type 103 is taken but 106 is not.
    // Density 3.9 is kept while 4.0 falls back to 1.0. Fog 0xFF8040 darkens channel by channel to
    // a quarter: 0xFF / 4 = 0x3F, 0x80 / 4 = 0x20, 0x40 / 4 = 0x10.
    for (const Override &o : overrides) {
        PLT_planet p = make_planet(6, 1, 1);
        p.atmos_file_type = o.file_type;
        p.file_fog_density = o.density;
        p.file_fog_colour = o.fog;
        p.file_sky_tint = o.sky_tint;
        plat_det_atmos_detail(&p);
        EXPECT_EQ(p.atmos_texture, o.texture) << o.what;
        // Compared exactly, so a kept file density must pass through unchanged.
        EXPECT_EQ(p.fog_density, o.expected_density) << o.what;
        EXPECT_EQ(p.dark_fog_colour, o.dark_fog) << o.what;
        EXPECT_EQ(p.atmos_sky_tint[0], o.tint_red) << o.what;
    }
}

TEST_F(PlanetModelTest, AShellRebuildKeepsItsPlacedModelAndEntry)
{
    PLT_planet &p = sl_planets[1];
    p = make_planet(6, 1, 1);
    ASSERT_EQ(plat_create_planet_atmos(&p, 0), 0);
    RNT_poly *shell = p.atmos_poly;
    ASSERT_NE(shell, nullptr);
    uint32_t id = shell->poly_def_id;
    ASSERT_LT(id, static_cast<uint32_t>(SP_POLY_TABLE_SIZE));
    EXPECT_EQ(shell->kind, RN_KIND_ATMOSPHERE);
    SPT_d3d_poly_def *model = sp_poly_table[id].model;
    // A second build on the same planet must reuse the placed shell, its table entry and its model
    // rather than adding new ones.
    ASSERT_EQ(plat_create_planet_atmos(&p, 0), 0);
    EXPECT_EQ(p.atmos_poly, shell);
    EXPECT_EQ(shell->poly_def_id, id);
    EXPECT_EQ(sp_poly_table[id].model, model);
    // The shell model's radius is 1.07 times the planet radius, within one part in ten thousand.
    EXPECT_NEAR(model->radius, p.radius * 1.07f, p.radius * 1e-4f);
    // The shell and its model entry are released by hand so the model counts in the nebula tests
    // stay unchanged.
    shell->in_use = 0;
    sp_poly_table[id].model->vertex_count = 0;
    sp_poly_table[id].model = nullptr;
}

TEST_F(PlanetModelTest, RingRowsCopyAndDarkenTheirFirstRow)
{
    // There are 17 rows of ring colours, so every index picked below must be under 17.
    ASSERT_EQ(plrg_colour_rows, 17u);
    std::vector<uint32_t> image(PLRG_SIZE * PLRG_SIZE, 0);
    struct Case {
        uint32_t gas_index, texture, row;
        uint32_t colours[3];
    } const cases[] = {
        {0, 113, 0, {0, 0, 0}},
        {2, 115, 40, {0, 0, 0}},
        {2, 160, 168, {0, 0, 0}},
        {1, 114, 20, {0x102030, 0x405060, 0}}, // two of three: the table's replace all
        {3, 116, 60, {0x102030, 0x405060, 0x708090}},
    };
    for (const Case &c : cases) {
        PLT_planet p = make_planet(1, 4, 0);
        p.gas_index = c.gas_index;
        p.texture = c.texture;
        std::memcpy(p.ring_colours, c.colours, sizeof c.colours);
        // The row base as the ring model works it out.
        uint32_t row = c.gas_index * 20 + (c.texture >= 151 && c.texture <= 181 ? 128 : 0);
        // Row base = 20 × gas index, plus 128 when the texture lies in 151..181. For gas index 2
        // and texture 160: 40 + 128 = 168.
        ASSERT_EQ(row, c.row);
        plrg_create_ring_text(&p, image.data(), row);
        EXPECT_LT(p.ring_colour_index, 17u);
        // When all three colours are given the first is kept. With the third left zero all three
        // are replaced, so the first changes and the third becomes non-zero.
        if (c.colours[2]) {
            EXPECT_EQ(p.ring_colours[0], c.colours[0]);
        } else {
            EXPECT_NE(p.ring_colours[0], c.colours[0]);
            EXPECT_NE(p.ring_colours[2], 0u);
        }
        const uint32_t *r0 = &image[row * PLRG_SIZE];
        bool structured = false;
        // Row 0 must hold more than one colour, not a flat fill.
        for (uint32_t x = 1; x < PLRG_SIZE; ++x)
            structured = structured || r0[x] != r0[0];
        EXPECT_TRUE(structured) << row;
        // Rows 1 to 3 repeat row 0 byte for byte.
        for (uint32_t r = 1; r < 4; ++r)
            EXPECT_EQ(std::memcmp(r0, r0 + r * PLRG_SIZE, PLRG_SIZE * 4), 0) << row + r;
        // Row 4 is row 0 darkened channel by channel to 28/80: a channel of 160 becomes 160 × 28 /
        // 80 = 56.
        for (uint32_t x = 0; x < PLRG_SIZE; ++x) {
            uint32_t dark = r0[4 * PLRG_SIZE + x];
            for (int shift : {16, 8, 0})
                EXPECT_EQ((dark >> shift) & 0xFF, ((r0[x] >> shift) & 0xFF) * 28 / 80) << x;
        }
    }
}

TEST_F(PlanetModelTest, RampsStayInTheirRow)
{
    // Three 256-pixel rows. The outer two keep the value 0x123456 so any write past the middle row
    // shows up.
    std::vector<uint32_t> image(3 * 256, 0x123456);
    uint32_t *row = &image[256];
    std::fill(row, row + 256, 0);
    row[255] = 0xFAFAFA;
    // A from colour of -1 is the start pixel plus 5, capped: pixel 0 of the run keeps it.
    plrg_draw_ring_ramp(row, -1, 0x000000, 3, 255, 1);
    // 0xFA + 5 is capped at 0xFF in each channel. The run starts on the row's last pixel and must
    // not continue into the next row.
    EXPECT_EQ(row[255], 0xFFFFFFu);
    EXPECT_EQ(image[512], 0x123456u);
    // A to colour of -1 past the row's start reads pixel 0; the run writes nothing before it.
    row[0] = 0x808080;
    // The run goes backwards from pixel 3 with count 10, but stops at pixel 0. Pixel 3 takes the
    // from colour.
    plrg_draw_ring_ramp(row, 0x202020, -1, 10, 3, -1);
    EXPECT_EQ(row[3], 0x202020u);
    EXPECT_EQ(image[255], 0x123456u);
    // The cubic ramp: from + (to - from) x i^3 / count^3.
    plrg_draw_ring_ramp(row, 0x000000, 0xFF0000, 4, 100, 1);
    // With count 4 the divisor is 4³ = 64: pixel 101 (i = 1) gets 255 × 1 / 64 = 3, and pixel 103
    // (i = 3) gets 255 × 27 / 64 = 107, in the red byte.
    EXPECT_EQ(row[101], static_cast<uint32_t>(255 * 1 / 64) << 16);
    EXPECT_EQ(row[103], static_cast<uint32_t>(255 * 27 / 64) << 16);
}

TEST_F(PlanetModelTest, SoftRingFadesFromBaseToHalfUnderItsStripes)
{
    // Filled with 0x123456 so pixels the soft ring does not paint can be told apart.
    std::vector<uint32_t> image(PLRG_SIZE * PLRG_SIZE, 0x123456);
    PLT_planet p = make_planet(1, 4, 0);
    p.gas_index = 2;
    const uint32_t row = 40;
    plrg_create_soft_ring_text(&p, image.data(), row);
    const uint32_t *r0 = &image[row * PLRG_SIZE];
    uint32_t base = p.ring_colours[0];
    // The last pixel of the row is the base colour. Pixel 0 is about half of it in each channel,
    // within 2.
    EXPECT_EQ(r0[255], base);
    for (int shift : {16, 8, 0}) {
        int32_t half = static_cast<int32_t>((base >> shift) & 0xFF) / 2;
        EXPECT_NEAR(static_cast<int32_t>((r0[0] >> shift) & 0xFF), half, 2);
    }
    // The same seed picks the same row of the tables as the banded ring.
    PLT_planet banded = make_planet(1, 4, 0);
    banded.gas_index = 2;
    std::vector<uint32_t> other(PLRG_SIZE * PLRG_SIZE, 0);
    plrg_create_ring_text(&banded, other.data(), row);
    // Both rings take the same colour row from the same seed.
    EXPECT_EQ(banded.ring_colour_index, p.ring_colour_index);
    EXPECT_EQ(std::memcmp(r0, r0 + 3 * PLRG_SIZE, PLRG_SIZE * 4), 0);
    // Like the banded ring, rows 0 to 3 match and row 4 holds the 28/80 darkening.
    EXPECT_EQ(r0[4 * PLRG_SIZE + 255] & 0xFF, (base & 0xFF) * 28 / 80);
    // The 20 rows are all it paints.
    EXPECT_EQ(image[row * PLRG_SIZE - 1], 0x123456u);
    // The pixel just before the row base and the one just after the last ring row both keep the
    // fill value.
    EXPECT_EQ(image[(row + PLRG_ROWS) * PLRG_SIZE], 0x123456u);
    // A row base that leaves no room for 20 rows paints nothing.
    plrg_create_soft_ring_text(&p, image.data(), PLRG_SIZE - PLRG_ROWS + 1);
    // With only PLRG_ROWS − 1 rows left nothing is painted, so the image's last pixel keeps the
    // fill value.
    EXPECT_EQ(image.back(), 0x123456u);
}

TEST_F(PlanetModelTest, RecolourPaintsTheSystemsRingsInTheWindowColours)
{
    // The ring slot, window settings, planet count, first two planets and screen depth are all
    // saved here and restored at the end.
    BMT_texture saved = bm_textures[PLRG_RING_SLOT];
    INT_window_settings saved_settings = in_window_settings;
    uint32_t saved_count = sl_system_state.planet_count;
    PLT_planet saved_planets[2] = {sl_planets[0], sl_planets[1]};
    std::vector<uint32_t> map(PLRG_SIZE * PLRG_SIZE, 0);
    BMT_texture &t = bm_textures[PLRG_RING_SLOT];
    t = {};
    t.width = t.height = PLRG_SIZE;
    t.pixels = map.data();
    uint32_t saved_bpp = sc_screen.bits_per_pixel;
    sc_screen.bits_per_pixel = 32;

    in_window_settings.frame_colour = 0x60A0CF;
    in_window_settings.corner_colour = 0x0082A0;
    // Only the low three bytes become the ring colour: 0xFF800020 gives 0x800020.
    in_window_settings.button_colour = 0xFF800020; // the top byte is no colour
    // Planet 1 uses gas index 1, so its ring starts at row 20 of the shared image. Its placeholder
    // colours of 7 must all be replaced.
    sl_planets[0] = make_planet(21, 0, 0);
    sl_planets[1] = make_planet(1, 1, 0);
    sl_planets[1].gas_index = 1;
    sl_planets[1].texture = 114;
    sl_planets[1].ring_colours[0] = sl_planets[1].ring_colours[1] = sl_planets[1].ring_colours[2] = 7;
    sl_system_state.planet_count = 2;
    plrg_recolour_ring_texts();

    const PLT_planet &g = sl_planets[1];
    EXPECT_EQ(g.ring_colours[0], 0x60A0CFu);
    EXPECT_EQ(g.ring_colours[1], 0x0082A0u);
    EXPECT_EQ(g.ring_colours[2], 0x800020u);
    const uint32_t *r0 = &plrg_image[20 * PLRG_SIZE];
    bool painted = false;
    for (uint32_t x = 0; x < PLRG_SIZE; ++x)
        painted = painted || r0[x] != 0;
    EXPECT_TRUE(painted);
    // At 32 bits per pixel the slot's map must be a straight copy of the shared ring image.
    EXPECT_EQ(std::memcmp(map.data(), plrg_image, map.size() * 4), 0);

    // Start-up brings the built-in colours back.
    plrg_init();
    // After plrg_init the built-in table comes back, so a fresh ring no longer takes the frame
    // colour.
    PLT_planet fresh = make_planet(1, 1, 0);
    fresh.gas_index = 1;
    std::vector<uint32_t> image(PLRG_SIZE * PLRG_SIZE, 0);
    plrg_create_ring_text(&fresh, image.data(), 20);
    EXPECT_NE(fresh.ring_colours[0], 0x60A0CFu);

    sl_planets[0] = saved_planets[0];
    sl_planets[1] = saved_planets[1];
    sl_system_state.planet_count = saved_count;
    in_window_settings = saved_settings;
    sc_screen.bits_per_pixel = saved_bpp;
    t = saved;
}

TEST_F(PlanetModelTest, RingCopyPacksSixteenBitPixels)
{
    ASSERT_NE(plrg_image, nullptr);
    BMT_texture saved = bm_textures[PLRG_RING_SLOT];
    uint32_t saved_bpp = sc_screen.bits_per_pixel;
    std::vector<uint32_t> map(PLRG_SIZE * PLRG_SIZE, 0);
    BMT_texture &t = bm_textures[PLRG_RING_SLOT];
    t = {};
    t.width = t.height = PLRG_SIZE;
    t.pixels = map.data();
    // The first pixel of the shared image is saved and restored, since later tests read the same
    // image.
    uint32_t first = plrg_image[0];
    plrg_image[0] = 0xFFFFFF;
    sc_screen.bits_per_pixel = 16;
    EXPECT_EQ(plrg_copy_ring_text(), 0);
    // At 16 bits per pixel the map is read as 16-bit values, and white packs to 0xFFDF.
    EXPECT_EQ(static_cast<uint16_t *>(t.pixels)[0], 0xFFDF);
    sc_screen.bits_per_pixel = 32;
    EXPECT_EQ(plrg_copy_ring_text(), 0);
    EXPECT_EQ(map[0], 0xFFFFFFu);
    plrg_image[0] = first;
    sc_screen.bits_per_pixel = saved_bpp;
    t = saved;
}

TEST_F(PlanetModelTest, TheSameStarGivesTheSameSkyAndTwoModels)
{
    // Counts the table entries that hold a model; the nebula calls must leave this count as they
    // found it.
    auto models_in_use = [] {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    };
    int before = models_in_use();
    sl_system_state.hip_id = HIP_IDS[START];
    sl_system_state.sky_template = -1;
    nb_generate_nebulae();
    // Kept to show that generating again for the same star gives the same choices.
    uint32_t colour = nb_colour_index, size = nb_patch_size, blobs = nb_blob_count;
    EXPECT_EQ(nb_bnebula_ambient, 0xFFFFFFu);
    // The threshold follows from the patch size: a size of 150 gives 150 / 150 × 2 + 1 = 3.
    EXPECT_EQ(nb_patch_threshold, static_cast<float>(size) / 150.0f * 2.0f + 1.0f);
    ASSERT_NE(nb_dnebula_poly_id, SP_NO_POLY_DEF);
    ASSERT_NE(nb_bnebula_poly_id, SP_NO_POLY_DEF);
    EXPECT_GT(sp_poly_table[nb_dnebula_poly_id].model->vertex_count, 0u);
    nb_generate_nebulae();
    // A second generation replaces the two nebula models rather than adding two more.
    EXPECT_EQ(models_in_use(), before + 2);
    EXPECT_EQ(nb_colour_index, colour);
    EXPECT_EQ(nb_patch_size, size);
    EXPECT_EQ(nb_blob_count, blobs);
    // The colour index comes from the first draw after seeding with the star's catalogue id,
    // shifted right by 4 and taken modulo 11.
    mt_srand(static_cast<uint32_t>(HIP_IDS[START]));
    EXPECT_EQ(nb_colour_index, (mt_rand() >> 4) % 11);
    nb_delete_nebulae();
    EXPECT_EQ(models_in_use(), before);
}

TEST_F(PlanetModelTest, TheBandNebulaTakesTheBrightModelsPlaceUntilDeleted)
{
    auto models_in_use = [] {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    };
    // Clears any nebula left by an earlier test so the count below starts from none.
    nb_delete_nebulae();
    int before = models_in_use();
    sl_system_state.hip_id = HIP_IDS[START];
    ASSERT_EQ(nb_generate_band_nebula(), 0);
    ASSERT_NE(nb_bnebula_poly_id, SP_NO_POLY_DEF);
    EXPECT_GT(sp_poly_table[nb_bnebula_poly_id].model->vertex_count, 0u);
    // Every triangle lies on the sky's sphere, faces the origin and samples inside the texture.
    const SDT_comp_poly_def *mesh = pl_temp_planet;
    // Each face is checked for its three corners, its distance from the origin (4 000 000 within
    // 0.1 %), and uv values no larger than 255.
    ASSERT_EQ(mesh->face_count, 540u);
    for (uint32_t f = 0; f < mesh->face_count; ++f) {
        const SDT_poly_face &face = mesh->faces[f];
        ASSERT_EQ(face.vertex_count, 3);
        for (int c = 0; c < 3; ++c) {
            ASSERT_LT(face.vertex[c], mesh->vertex_count);
            EXPECT_NEAR(length(mesh->vertices[face.vertex[c]]), 4000000.0f, 4000.0f);
            EXPECT_LE(face.uv[c][0], 255);
            EXPECT_LE(face.uv[c][1], 255);
        }
        // A negative dot product with a corner's position means the normal points back toward the
        // origin, where the viewer sits.
        EXPECT_LT(mt_dot_product(&face.normal, &mesh->vertices[face.vertex[0]]), 0.0f) << f;
    }
    // A second band replaces the first; deleting frees it, and a second delete finds none.
    ASSERT_EQ(nb_generate_band_nebula(), 0);
    // Only one band model is in use after two generations.
    EXPECT_EQ(models_in_use(), before + 1);
    EXPECT_EQ(nb_delete_bnebula(), 0);
    EXPECT_EQ(nb_bnebula_poly_id, SP_NO_POLY_DEF);
    EXPECT_EQ(models_in_use(), before);
    // Deleting a band that is already gone reports 1. The dark nebula was removed before this
    // test, so its delete reports 1 too.
    EXPECT_EQ(nb_delete_bnebula(), 1);
    EXPECT_EQ(nb_delete_dnebula(), 1);

    struct Case {
        uint32_t code;
        uint16_t u, v;
    } const cells[] = {{0, 155, 87}, {3, 155, 9}, {4, 59, 58}, {7, 253, 160}, {8, 253, 58}, {9, 253, 58},
                       {0xFFFFFFFFu, 253, 58}};
    // Codes 8, 9 and the largest uint32 all map to (253, 58), so codes above 7 share one cell.
    for (const Case &c : cells) {
        uint16_t u = 0, v = 0;
        nb_det_band_uv(c.code, &u, &v);
        EXPECT_EQ(u, c.u) << c.code;
        EXPECT_EQ(v, c.v) << c.code;
    }
}

TEST_F(PlanetModelTest, NearPlanetSlotsStartFreeAndFollowTheScreen)
{
    sl_system_state.planet_count = 6;
    // Planet 0 is type 21, planets 1 to 3 are type 1, and 4 and 5 are type 6. A template of 0 is
    // given to all six.
    for (uint32_t n = 0; n < 6; ++n)
        sl_planets[n] = make_planet(n == 0 ? 21 : (n <= 3 ? 1 : 6), n, 1);
    for (uint32_t n = 0; n < 6; ++n)
        sl_planets[n].texture_template = 0;
    sc_screen_mode = 0;
    fr_text_planet = -1;
    in_user_settings.near_text_create = 5000;

    // Gas giants and the sun get no slot.
    int32_t near[3] = {1, 2, 0};
    sl_app.near_planets = near;
    nptx_select_near_planets();
    EXPECT_EQ(nptx_near_planet_slot[0], PL_NONE);
    EXPECT_EQ(nptx_near_planet_slot[1], PL_NONE);

    // Two solid planets: each slot starts one with an eighth of the budget, whole rows at a time.
    near[0] = 4, near[1] = 5, near[2] = -1;
    nptx_select_near_planets();
    EXPECT_EQ(nptx_near_planet_slot[0], 4u | NPTX_GENERATING);
    EXPECT_EQ(nptx_near_planet_slot[1], 5u | NPTX_GENERATING);
    // An eighth of 5000 is 625 texels. Rounded up to whole 64-texel rows that is 10 rows per step.
    EXPECT_EQ(nptx_rows[0], (5000u / 8 + MAP_SIZE - 1) / MAP_SIZE);
    // A budget from a damaged settings file is held to the range.
    EXPECT_EQ(nptx_det_texel_budget(0), NPTX_MIN_BUDGET);
    // A zero budget is raised to the minimum and the largest uint32 is lowered to the maximum.
    EXPECT_EQ(nptx_det_texel_budget(0xFFFFFFFFu), NPTX_MAX_BUDGET);

    int calls = 0;
    // Each call's return value is added to calls; the loop ends once the generating flag clears or
    // calls reaches 100.
    while ((nptx_near_planet_slot[0] & NPTX_GENERATING) && calls < 100)
        calls += nptx_create_near_planet_text(0, nullptr, 5000);
    // When generation finishes only the planet number stays in the slot. One more call then
    // returns 0.
    EXPECT_EQ(nptx_near_planet_slot[0], 4u);
    EXPECT_EQ(nptx_create_near_planet_text(0, nullptr, 5000), 0);

    // The planet whose surface texture is built frees its slot.
    fr_text_planet = 4;
    // With no near planets listed, planet 4 is the one whose surface texture is being built, and
    // its slot is freed.
    near[0] = -1, near[1] = -1;
    nptx_select_near_planets();
    EXPECT_EQ(nptx_near_planet_slot[0], PL_NONE);
    fr_text_planet = -1;

    // A slot made on the galactic map is freed once the map is left.
    sc_screen_mode = 2;
    // A requested slot on screen mode 2 is built and tagged for the map.
    nptx_near_planet_slot[1] = 5u | NPTX_REQUESTED;
    EXPECT_EQ(nptx_create_near_planet_text(1, &sl_planets[5], 5000), 1);
    EXPECT_TRUE(nptx_near_planet_slot[1] & NPTX_FOR_MAP);
    sc_screen_mode = 0;
    // Back on screen mode 0, the next call frees a slot that was tagged for the map.
    EXPECT_EQ(nptx_create_near_planet_text(1, nullptr, 5000), 0);
    EXPECT_EQ(nptx_near_planet_slot[1], PL_NONE);
}

} // namespace
