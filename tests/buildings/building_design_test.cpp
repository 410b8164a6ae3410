// The building designs of a system built from the shipped meshes: the seeded record table, the
// style numbers, the piece builders' draws and the record operations' edge cases.
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "buildings/building_local.h"
#include "life/life.h"
#include "surface/surface.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace {

// fr_init runs once for the suite, only when fr_db is unset. SetUp then builds the shared state in
// order: texture slots, linked meshes, the tree texture path, vegetation, cylinder profiles and
// the station pieces, which design 44 is checked against. Last it installs a fresh record table as
// sdbd_build_db before sdbd_init.
class BuildingDesignTest : public KitTest {
protected:
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
    }
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
        // The garden and earthwork trees are built from the vegetation pieces.
        std::snprintf(bm_textures[66].path, sizeof bm_textures[66].path, "textures/tree.bmp");
        ve_init();
        sd_load_cylinder_profiles(21, 21);
        sdst_init();
        sdst_create_station_pieces();
        // TearDown clears sdbd_build_db before the fixture frees db, so the global never points at
        // a freed table.
        db = std::make_unique<SDBDT_build_db>();
        sdbd_build_db = db.get();
        sdbd_init();
    }
    void TearDown() override
    {
        sdbd_build_db = nullptr;
        KitTest::TearDown();
    }
    // The checks below read negative z as height, as in the garden at -5 standing 5 up.
    static float z_of(const SDBDT_build &b, uint32_t part) { return b.parts[part].position[2]; }
    std::unique_ptr<SDBDT_build_db> db;
};

// The fields a design is drawn and tested by, part by part.
void expect_same_design(const SDBDT_build &a, const SDBDT_build &b, int type)
{
    // Positions are compared bytewise with memcmp, so the two builds must agree to the last bit,
    // not just within a float tolerance.
    ASSERT_EQ(a.part_count, b.part_count) << "type " << type;
    for (uint32_t i = 0; i < a.part_count; ++i) {
        const SDT_design_comp &p = a.parts[i], &q = b.parts[i];
        EXPECT_EQ(std::memcmp(p.position, q.position, sizeof p.position), 0) << type << "/" << i;
        EXPECT_EQ(p.poly_def_id, q.poly_def_id) << type << "/" << i;
        EXPECT_EQ(p.piece_id, q.piece_id) << type << "/" << i;
        EXPECT_EQ(p.render_mode, q.render_mode) << type << "/" << i;
    }
    EXPECT_EQ(std::memcmp(&a.collision.shape, &b.collision.shape, sizeof a.collision.shape), 0)
        << "type " << type;
    EXPECT_EQ(a.ring_count, b.ring_count);
}

TEST_F(BuildingDesignTest, SameSeedSameDesignsAndTheTypesShapes)
{
    sdbd_create_sys_build(33001, db.get());
    // The whole table is copied before the second build overwrites it in place.
    auto first = std::make_unique<SDBDT_build_db>(*db);
    sdbd_create_sys_build(33001, db.get());
    for (int t = 0; t < SDBD_MAX_BUILDS; ++t)
        expect_same_design(first->builds[t], db->builds[t], t);

    // Types 0 to 44 are designed; every later record must stay empty.
    for (int t = 0; t < 45; ++t)
        EXPECT_GT(db->builds[t].part_count, 0u) << "type " << t;
    for (int t = 45; t < SDBD_MAX_BUILDS; ++t)
        EXPECT_EQ(db->builds[t].part_count, 0u);
    // Types 13 and 14 must repeat type 12 part for part.
    expect_same_design(db->builds[12], db->builds[13], 13);
    expect_same_design(db->builds[12], db->builds[14], 14);

    // Type 17 has one ring, at part 1, 52.5 up, and collision shape kind 4 with value 140.
    const SDBDT_build &t17 = db->builds[17];
    ASSERT_EQ(t17.ring_count, 1u);
    EXPECT_EQ(t17.ring_list[0], 1u);
    EXPECT_FLOAT_EQ(z_of(t17, 1), -52.5f);
    EXPECT_EQ(t17.collision.shape.kind, 4);
    EXPECT_FLOAT_EQ(t17.collision.shape.value1, 140.0f);

    // Disk designs 38 to 40 with their part counts. Parts 4 to 18 are the trees, piece 140, and
    // parts 19 to 43 the spacer towers.
    const struct {
        int type;
        uint32_t parts;
    } disks[] = {{38, 47}, {39, 49}, {40, 49}};
    for (const auto &d : disks) {
        const SDBDT_build &b = db->builds[d.type];
        EXPECT_EQ(b.part_count, d.parts) << d.type;
        EXPECT_EQ(b.collision.shape.kind, 4);
        EXPECT_FLOAT_EQ(b.collision.shape.value1, 616.0f);
        // Trees 110 to 436.7 from the axis at -78.4; spacer towers 504 out, -89.6 to -203.
        for (uint32_t i = 4; i < 19; ++i) {
            const float *p = b.parts[i].position;
            const float r = std::hypot(p[0], p[1]);
            // The bounds sit 0.1 outside 110 and 436.7 to allow for rounding in hypot.
            EXPECT_GE(r, 109.9f);
            EXPECT_LE(r, 436.8f);
            EXPECT_NEAR(p[2], -78.4f, 1e-3f);
            EXPECT_EQ(b.parts[i].piece_id, 140u);
        }
        for (uint32_t i = 19; i < 44; ++i) {
            const float *p = b.parts[i].position;
            EXPECT_NEAR(std::hypot(p[0], p[1]), 504.0f, 1e-2f);
            EXPECT_LE(p[2], -89.59f);
            EXPECT_GE(p[2], -203.01f);
        }
    }
    // Type 39 stacks its last three parts at 56, 280 and 595.
    EXPECT_FLOAT_EQ(z_of(db->builds[39], 46), 56.0f);
    EXPECT_FLOAT_EQ(z_of(db->builds[39], 47), 280.0f);
    EXPECT_FLOAT_EQ(z_of(db->builds[39], 48), 595.0f);
    EXPECT_EQ(db->builds[40].parts[45].poly_def_id, sdbd_piece_ids[SDBD_SPACER9]);

    // Type 44 is three station pieces: frame, glass and a spacer 900 out along x. Its collision
    // value equals its radius.
    const SDBDT_build &t44 = db->builds[44];
    ASSERT_EQ(t44.part_count, 3u);
    EXPECT_EQ(t44.parts[0].poly_def_id, sdst_piece_ids[SDST_RING_FRAME1]);
    EXPECT_EQ(t44.parts[1].poly_def_id, sdst_piece_ids[SDST_RING_GLASS1]);
    EXPECT_EQ(t44.parts[2].poly_def_id, sdst_piece_ids[SDST_SPACER_R1]);
    EXPECT_FLOAT_EQ(t44.parts[2].position[0], 900.0f);
    EXPECT_EQ(t44.collision.shape.value1, t44.collision.radius);

    // Elevator cabin at -E/2, foundations at -(H - 10), terraces at -(H - H/3).
    EXPECT_FLOAT_EQ(z_of(db->builds[41], 1), -560.0f);
    // The elevator cabin at -560 is -E/2 with E = 1120; its collision value is half that again.
    EXPECT_FLOAT_EQ(db->builds[41].collision.shape.value1, 280.0f);
    // Foundations at -(H - 10) = -130 give H = 140, so the terraces stand at -(140 - 46.67) ≈
    // -93.33.
    EXPECT_FLOAT_EQ(z_of(db->builds[0], 0), -130.0f);
    EXPECT_NEAR(z_of(db->builds[10], 0), -(140.0f - 140.0f / 3), 1e-4f);
    // Gardens: the garden 5 up, three trees on the ground.
    EXPECT_FLOAT_EQ(z_of(db->builds[32], 0), -5.0f);
    // Four parts: the garden and its three trees.
    EXPECT_EQ(db->builds[32].part_count, 4u);
    // Every placed shared piece has a model.
    for (int t = 0; t < 45; ++t)
        for (uint32_t i = 0; i < db->builds[t].part_count; ++i)
            EXPECT_NE(db->builds[t].parts[i].poly_def_id, SP_NO_POLY_DEF) << t << "/" << i;
}

// Builds with seed 7 and closes the diagnostic log so the file is complete. It then finds the
// report header that names sizeof(SDT_poly_def). Each piece name must follow in table order,
// padded or cut to 20 characters, and exactly 22 of them must read "NOT USED". The ground names
// follow, marked "No Vert". The log is reopened for appending so later tests keep writing to it.
TEST_F(BuildingDesignTest, ReportListsEveryPieceWithTwentyTwoUnused)
{
    sdbd_create_sys_build(7, db.get());
    ut_close_diag_log();
    const std::string diag = read_file("diag_fl.txt");
    const size_t at = diag.find("\n\n\nSIZE OF SD POLY " + std::to_string(sizeof(SDT_poly_def)));
    ASSERT_NE(at, std::string::npos);
    int unused = 0;
    size_t from = at;
    for (int i = 0; i < SDBD_PIECE_COUNT; ++i) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "\n%-20.20s : ", sdbd_piece_names[i]);
        const size_t line = diag.find(prefix, from);
        ASSERT_NE(line, std::string::npos) << sdbd_piece_names[i];
        unused += diag.compare(line + std::strlen(prefix), 8, "NOT USED") == 0;
        // Each search starts just past the previous match, so names out of order fail to be found.
        from = line + 1;
    }
    EXPECT_EQ(unused, 22);
    for (const char *name : sdbd_ground_names) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "\n%-20.20s : No Vert", name);
        EXPECT_NE(diag.find(prefix, from), std::string::npos) << name;
    }
    ut_open_diag_log("a");
}

// Making the spacer pieces must leave the generator untouched. The pillar must draw exactly three
// numbers: its end state is compared with seed 5 followed by three plain mt_rand calls. The radius
// is one of 35, 28, 140/6 ≈ 23.33 or 20; 140/6 is compared with a tolerance.
TEST_F(BuildingDesignTest, SpacersDrawNothingAndThePillarThree)
{
    mt_srand(5);
    const uint32_t before = mt_rand_state;
    sdbd_create_spacer_pieces();
    EXPECT_EQ(mt_rand_state, before);
    sdbd_create_pillar_piece();
    mt_srand(5);
    mt_rand();
    mt_rand();
    mt_rand();
    const uint32_t three = mt_rand_state;
    mt_srand(5);
    sdbd_create_pillar_piece();
    EXPECT_EQ(mt_rand_state, three);
    const float r = sdbd_values.pillar_radius;
    EXPECT_TRUE(r == 35.0f || r == 28.0f || std::fabs(r - 140.0f / 6) < 1e-4f || r == 20.0f);
}

// An empty build gives collision kind 1 and radius 0. A part with no model, and one naming table
// entry 2000, add nothing even when lifted 500.
TEST_F(BuildingDesignTest, ExtentsStartAtTheOriginAndSkipPartsWithoutModels)
{
    SDBDT_build b{};
    sdbd_det_build_extents(&b);
    EXPECT_EQ(b.collision.shape.kind, 1);
    EXPECT_EQ(b.collision.radius, 0.0f);
    // A part naming no model, and one naming a free table entry: both add nothing.
    b.part_count = 2;
    b.parts[0].poly_def_id = SP_NO_POLY_DEF;
    b.parts[0].position[2] = -500.0f;
    b.parts[1].poly_def_id = 2000;
    sdbd_det_build_extents(&b);
    EXPECT_EQ(b.collision.radius, 0.0f);
    EXPECT_EQ(b.collision.shape.min[2], 0.0f);

    // One spacer (half-width 140, 35 high, from 35 to 0) 100 up: the box reaches the origin.
    sdbd_create_spacer_pieces();
    // The spacer spans z -100 to -65, so min z reaches -100. Max z stays 0 because the box starts
    // at the origin.
    b.part_count = 1;
    b.parts[0].poly_def_id = sdbd_piece_ids[SDBD_SPACER1];
    b.parts[0].position[2] = -100.0f;
    sdbd_det_build_extents(&b);
    EXPECT_NEAR(b.collision.shape.min[2], -100.0f, 1e-2f);
    EXPECT_EQ(b.collision.shape.max[2], 0.0f); // the part reaches only -65
    EXPECT_NEAR(b.collision.shape.max[0], 140.0f, 1e-2f);
    // The radius must exceed the lift plus the half-width, 100 + 140.
    EXPECT_GT(b.collision.radius, 100.0f + 140.0f);
}

// The directories are made relative to the working directory and must not exist yet. Only
// lowercase build*.bmp names are kept, sorted, so Build2.bmp, build9.txt and other.bmp drop out.
TEST_F(BuildingDesignTest, TextureListIsSortedFilteredAndBounded)
{
    ASSERT_EQ(mkdir("textures", 0755), 0);
    ASSERT_EQ(mkdir("textures/building", 0755), 0);
    for (const char *n : {"build3.bmp", "build1.bmp", "Build2.bmp", "build9.txt", "other.bmp"})
        std::ofstream("textures/building/" + std::string(n)) << "x";
    sdbd_list_build_textures();
    ASSERT_EQ(sdbd_texture_count, 2u);
    EXPECT_STREQ(sdbd_texture_names[0], "textures/building/build1.bmp");
    EXPECT_STREQ(sdbd_texture_names[1], "textures/building/build3.bmp");

    // That makes 207 matching files; the list stops at 200.
    for (int i = 0; i < 205; ++i)
        std::ofstream("textures/building/build" + std::to_string(1000 + i) + ".bmp") << "x";
    sdbd_list_build_textures();
    EXPECT_EQ(sdbd_texture_count, 200u);
}

// With no textures directory, one error entry naming the lack is logged. One random number is
// still drawn, so later draws follow the same sequence either way.
TEST_F(BuildingDesignTest, NoTextureFileStillBuildsWithOneErrorEntry)
{
    const int before = error_entries();
    mt_srand(9);
    sdbd_assign_build_texture();
    const uint32_t after = mt_rand_state;
    EXPECT_EQ(error_entries(), before + 1);
    EXPECT_NE(errors().find("No building textures"), std::string::npos);
    mt_srand(9);
    mt_rand();
    EXPECT_EQ(after, mt_rand_state); // the draw is still made
}

// The free-form styles: each type built from several seeds, the same each time, with its parts in
// the order and at the places its generator gives them.
TEST_F(BuildingDesignTest, FreeFormTypesPlaceTheirPartsInOrder)
{
    // h is the storey height. base is where the core and legs stand.
    const float h = 10.0f, base = -2.75f;
    const SDBDT_build_design &d = sdbd_design;
    // Each build seeds with mt_seed and sets sdbd_current_type before sdbd_create_build. The
    // design's parameters are then read back from sdbd_design.
    auto build = [&](uint32_t type, uint32_t seed, SDBDT_build *out) {
        mt_seed(seed);
        sdbd_current_type = type;
        sdbd_create_build(out, SDBD_BUILD_TEXTURE);
    };
    auto distance = [](const SDT_design_comp &p) { return std::hypot(p.position[0], p.position[1]); };
    // Each type is built from seeds 1 to 24. The flags record that some seed gave two storeys and,
    // for 101 and 103, that both the ringed or crowned form and the plain one appeared.
    for (uint32_t type : {100u, 101u, 102u, 103u, 104u}) {
        bool crowned = false, plain = false, two_storeys = false;
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(testing::Message() << "type " << type << " seed " << seed);
            auto first = std::make_unique<SDBDT_build>();
            auto again = std::make_unique<SDBDT_build>();
            build(type, seed, first.get());
            build(type, seed, again.get());
            const SDBDT_build &b = *again;
            expect_same_design(*first, b, static_cast<int>(type));
            const uint32_t n = d.leg_count, m = d.storeys;
            ASSERT_GE(n, 2u);
            ASSERT_LE(n, 14u);
            // Core, legs, base plate: the core 10 high from -2.75, the plate reaching up to it.
            ASSERT_GE(b.part_count, n + 4);
            EXPECT_EQ(b.parts[0].piece_id, 1u);
            EXPECT_FLOAT_EQ(z_of(b, 0), base);
            EXPECT_EQ(b.parts[n + 1].piece_id, 1u);
            EXPECT_FLOAT_EQ(z_of(b, n + 1), 8.0f);
            for (uint32_t i = 1; i <= n; ++i) {
                EXPECT_EQ(b.parts[i].piece_id, 0u) << i;
                EXPECT_FLOAT_EQ(z_of(b, i), base) << i;
                if (type != 100) {
                    EXPECT_EQ(b.parts[i].poly_def_id, b.parts[1].poly_def_id) << i; // one leg model
                }
            }
            for (uint32_t i = 0; i < b.part_count; ++i) {
                EXPECT_NE(b.parts[i].poly_def_id, SP_NO_POLY_DEF) << i;
                EXPECT_EQ(b.parts[i].render_mode, 3) << i;
            }
            // The storeys from -12.75 up, each 10 higher; the top on the last.
            const uint32_t storeys = n + 2;
            // Only type 103 puts crown pillars after the top.
            const uint32_t top = b.part_count - 1 - (type == 103 ? d.crown_count : 0); // the crown last
            EXPECT_EQ(b.parts[top].piece_id, 3u);
            // For m = 2: -10 - 20 - 2.75 = -32.75.
            EXPECT_FLOAT_EQ(z_of(b, top), -h - static_cast<float>(m) * h + base);
            two_storeys |= m == 2;
            switch (type) {
            case 100:
                // Type 100 has half as many legs as core segments. Each storey adds a body and
                // then a ring, and the ring's index goes into ring_list. For n = 3 and m = 2 that
                // is 1 + 3 + 1 + 4 + 1 = 10 parts.
                EXPECT_EQ(n, (d.core_block.segments) / 2);
                EXPECT_EQ(b.part_count, 1 + n + 1 + 2 * m + 1); // a ring on every storey
                EXPECT_EQ(b.ring_count, m);
                for (uint32_t i = 0; i < m; ++i) {
                    EXPECT_EQ(b.parts[storeys + 2 * i].piece_id, 2u);
                    EXPECT_FLOAT_EQ(z_of(b, storeys + 2 * i), -h - static_cast<float>(i) * h + base);
                    EXPECT_EQ(b.parts[storeys + 2 * i + 1].piece_id, 4u);
                    EXPECT_EQ(b.ring_list[i], storeys + 2 * i + 1);
                }
                break;
            case 101: {
                EXPECT_EQ(n, d.core_block.segments);
                for (uint32_t i = 1; i <= n; ++i) {
                    EXPECT_NEAR(distance(b.parts[i]), 4.0f, 1e-3f) << i;
                    // Legs are spaced 3600/n apart in integer units: n = 4 gives 0, 900, 1800,
                    // 2700, and n = 7 steps by 514.
                    EXPECT_EQ(b.parts[i].angles[2], 3600 / n * (i - 1)) << i;
                }
                const bool ringed = b.ring_count == 1;
                plain |= !ringed;
                // A ringed 101 has one more part than a plain one.
                EXPECT_EQ(b.part_count, 1 + n + 1 + m + (ringed ? 1u : 0u) + 1);
                EXPECT_FLOAT_EQ(d.footprint_x, (d.leg_b + 5.0f) * 1.2f);
                break;
            }
            case 102:
            case 103: {
                EXPECT_EQ(n, d.core_block.segments);
                EXPECT_GE(n, 10u);
                EXPECT_EQ(b.ring_count, 0u);
                const uint32_t crown = type == 103 ? d.crown_count : 0;
                // Type 103 has either no crown or one pillar per leg.
                EXPECT_TRUE(crown == 0 || crown == n);
                crowned |= crown != 0;
                plain |= type == 103 && crown == 0;
                EXPECT_EQ(b.part_count, 1 + n + 1 + m + 1 + crown);
                // Crown pillars stand on the legs, straight above them.
                for (uint32_t i = 0; i < crown; ++i) {
                    // The crown pillars are the last parts. Pillar i pairs with leg 1 + i, lifted
                    // by leg_a and with the same x.
                    const SDT_design_comp &c = b.parts[b.part_count - crown + i], &leg = b.parts[1 + i];
                    EXPECT_EQ(c.piece_id, 2u);
                    EXPECT_FLOAT_EQ(c.position[2], base - d.leg_a);
                    EXPECT_FLOAT_EQ(c.position[0], leg.position[0]);
                }
                for (uint32_t i = 1; i <= n; ++i) // at the core's corners
                    EXPECT_GT(distance(b.parts[i]), 5.0f) << i;
                EXPECT_FLOAT_EQ(d.footprint_x, (type == 102 ? d.leg_b : d.leg_w) + d.core_block.start_x);
                break;
            }
            case 104: {
                // Each storey has a body and then n pillars. For n = 4 and m = 2 that is 1 + 4 + 1
                // + 10 + 1 = 17 parts.
                EXPECT_EQ(b.part_count, 1 + n + 1 + m * (n + 1) + 1);
                float s = 1.0f;
                for (uint32_t i = 0; i < m; ++i) {
                    s *= d.taper;
                    const uint32_t body = storeys + i * (n + 1);
                    EXPECT_EQ(b.parts[body].piece_id, 2u);
                    EXPECT_EQ(d.storey_areas[i].pillar_count, n);
                    for (uint32_t j = 0; j < n; ++j) {
                        const SDT_design_comp &p = b.parts[body + 1 + j];
                        EXPECT_FLOAT_EQ(p.position[2], -h * static_cast<float>(i + 1) + base);
                        // The pillar rings shrink with their storeys.
                        EXPECT_NEAR(distance(p), distance(b.parts[1 + j]) * 0.85f * s / 0.9f, 1e-3f);
                        EXPECT_EQ(p.poly_def_id, b.parts[1].poly_def_id);
                    }
                }
                EXPECT_GE(d.taper, 0.8f);
                EXPECT_LE(d.taper, 0.89f);
                break;
            }
            }
        }
        EXPECT_TRUE(two_storeys) << type;
        if (type == 103) {
            EXPECT_TRUE(crowned && plain) << "both crowns";
        }
        if (type == 101) {
            EXPECT_TRUE(plain) << "a 101 without the ringed storey";
        }
    }
    // Building again frees the old models: a rebuild takes no more model slots.
    auto out = std::make_unique<SDBDT_build>();
    // The same seed is rebuilt each time, so the design is unchanged. Part 0 keeping its id shows
    // that the freed slot is taken again.
    build(104, 3, out.get());
    const uint32_t id = out->parts[0].poly_def_id;
    for (int k = 0; k < 3; ++k)
        build(104, 3, out.get());
    EXPECT_EQ(out->parts[0].poly_def_id, id);
}

} // namespace
