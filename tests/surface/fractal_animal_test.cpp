// Surface animals on a small hand-made life-planet mesh: parent triangles split once, each group of
// four faces (the centre face and its three corner faces) with chosen history ids, normals and
// heights. Placement, the merge across rebuilds, the cull, the movement and the kill.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform_bitmap.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float R0 = 10000.0f;
// These become the planet's shallow, rock-copy and snow-copy terrain levels in SetUp. The face
// tests treat LOW..HIGH as the land animals' height band and FLIER_HIGH as the fliers' limit.
constexpr float LOW = 0.4f, HIGH = 0.6f, FLIER_HIGH = 0.8f;
constexpr float LIFT = 5.0f; // the back-leg height of every test species

// One parent triangle split once: group g owns faces 4g..4g+3 and vertices 6g..6g+5.
struct Group {
    // History id of the centre face; the three corner faces get id*4+1..id*4+3.
    uint32_t id;
    uint8_t type = 3;
    // Heights of the centre face's three vertices, BC, CA and AB in that order.
    float heights[3] = {0.5f, 0.5f, 0.5f};
    // Becomes the face normal of the centre face only.
    float normal[3] = {0.0f, 0.0f, 1.0f};
    // Direction of the centre face's first vertex (BC); the flatness cases tilt it together with
    // the normal.
    float first_direction[3] = {0.0f, 0.0f, 1.0f};
    bool lose_parent = false; // the corner face beyond C-A has another history
    float shift = 0.0f;       // moves the group's corners along x
};

// Redirects the global planet, level, species table, view and callbacks for each test. It restores
// the random state and clears the species table afterwards, so later suites see them as before.
class AnimalTest : public TempDirTest {
protected:
    static void SetUpTestSuite()
    {
        // fr_db is created once per process and reused by any later suite.
        if (!fr_db)
            fr_init();
        mt_create_angle_tables();
    }
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        rand_state_ = mt_rand_state; // the later suites' draws stay as they were
        planet_ = PLT_planet{};
        planet_.type = 6;
        planet_.terrain_levels[PL_LEVEL_SHALLOW] = LOW;
        planet_.terrain_levels[PL_LEVEL_ROCK_COPY] = HIGH;
        planet_.terrain_levels[PL_LEVEL_SNOW_COPY] = FLIER_HIGH;
        fr_planet = &planet_;
        fr_planet_type = 6;
        fr_level = 6;
        fr_split_poly->position[0] = fr_split_poly->position[1] = fr_split_poly->position[2] = 0.0f;
        fr_split_poly->angles[0] = fr_split_poly->angles[1] = fr_split_poly->angles[2] = 0;
        // Fifteen species: 0..8 have body type 0 and 9..14 body type 4, the flier species in the
        // cases below. Every species has radius 20, back-leg height LIFT and run, walk and fly
        // speeds of 4, 2 and 6.
        fran_animal_db.count = 15;
        for (uint32_t s = 0; s < 15; ++s) {
            SDANT_animal &a = fran_animal_db.animals[s];
            a.body_type = s < 9 ? 0 : 4;
            a.design.radius = 20.0f;
            a.design.part_count = 0;
            a.design.limb_pairs[2].limbs[0].height = LIFT;
            a.design.sets[SDAN_SET_RUN].speed = 4.0f;
            a.design.sets[SDAN_SET_WALK].speed = 2.0f;
            a.design.sets[SDAN_SET_FLY].speed = 6.0f;
        }
        fran_reset_animals();
        sc_view = SCT_view{};
        // Together with the view window's last field, 64, this sets the cull's pixel limits used
        // in the cull test: 12 pixels minimum.
        in_user_settings.min_animal_size = 12.0f;
        rn_view_window = {0, 640, 320, 0, 480, 240, 64};
        // Null callbacks mean nothing is drawn, exploded or scattered unless a test installs its
        // own.
        fran_draw_animal = nullptr;
        fran_create_explosion = nullptr;
        fran_add_debris_object = nullptr;
    }
    void TearDown() override
    {
        fr_planet = nullptr;
        fr_planet_type = 0;
        fran_animal_db.count = 0;
        std::memset(static_cast<void *>(fran_animal_db.animals), 0, sizeof fran_animal_db.animals);
        fran_reset_animals();
        mt_rand_state = rand_state_;
        TempDirTest::TearDown();
    }

    // Builds the groups into the subdivided mesh, in order, as the last split left them.
    static void build(const std::vector<Group> &groups)
    {
        FRT_fractal_poly *m = fr_split_poly;
        // Four faces and six vertices per group. The corner window and cursor restart at 0 as
        // after a fresh split.
        m->face_count = static_cast<uint32_t>(groups.size() * 4);
        m->vertex_count = static_cast<uint32_t>(groups.size() * 6);
        fr_corner_window_start = 0;
        fr_corner_cursor = 0;
        for (uint32_t g = 0; g < groups.size(); ++g) {
            const Group &gr = groups[g];
            const uint32_t v0 = 6 * g, f0 = 4 * g;
            // Groups sit 3000 apart along x: group g's corner A is at (3000g + shift, 1000, R0),
            // and B and C are 866 to either side at y -500. Each triangle is equilateral with its
            // centroid at (3000g + shift, 0, R0).
            const float x = 3000.0f * static_cast<float>(g) + gr.shift;
            const MTT_vector corners[3] = {{x, 1000.0f, R0}, {x - 866.0f, -500.0f, R0},
                                           {x + 866.0f, -500.0f, R0}};
            for (int c = 0; c < 3; ++c) {
                m->vertices[v0 + c] = corners[c];
                const MTT_vector &a = corners[c], &b = corners[(c + 1) % 3];
                m->vertices[v0 + 3 + c] = {(a.x + b.x) / 2, (a.y + b.y) / 2, R0}; // AB, BC, CA
            }
            // Every vertex starts flat (+z) at height 0.5; the centre face's corners are
            // overwritten below.
            for (uint32_t v = v0; v < v0 + 6; ++v) {
                m->directions[v] = {0.0f, 0.0f, 1.0f};
                fr_db->height[v] = 0.5f;
            }
            const uint32_t a = v0, b = v0 + 1, c = v0 + 2, ab = v0 + 3, bc = v0 + 4, ca = v0 + 5;
            // Face 0 is the centre face over the three midpoints; faces 1..3 are the corner faces
            // at A, B and C. Paths are 4 for the centre and 5..7 for the corners.
            const uint32_t faces[4][3] = {{bc, ca, ab}, {a, ab, ca}, {b, bc, ab}, {c, ca, bc}};
            for (uint32_t k = 0; k < 4; ++k) {
                FRT_fractal_face &f = m->faces[f0 + k];
                f = FRT_fractal_face{};
                f.type = gr.type;
                f.path = static_cast<uint16_t>(k == 0 ? 4 : 4 + k);
                for (int n = 0; n < 3; ++n)
                    f.vertex[n] = faces[k][n];
                // For id 27 the corner faces get 109, 110 and 111.
                fr_db->history[f0 + k] = {0, k == 0 ? gr.id : gr.id * 4 + k};
            }
            if (gr.lose_parent)
                fr_db->history[f0 + 3].id = 0xABCDEF;
            // The centre face's vertex list is BC, CA, AB, so heights[0] and first_direction land
            // on the BC midpoint.
            const uint32_t *centre = m->faces[f0].vertex;
            for (int n = 0; n < 3; ++n)
                fr_db->height[centre[n]] = gr.heights[n];
            m->directions[centre[0]] = {gr.first_direction[0], gr.first_direction[1],
                                        gr.first_direction[2]};
            fr_db->face_normal[f0] = {gr.normal[0], gr.normal[1], gr.normal[2]};
        }
    }
    // One whole cycle's animal work: placement, then the merge into the other table.
    static void cycle(const std::vector<Group> &groups)
    {
        build(groups);
        fran_reset_cycle();
        // Each fran_create_animals call advances fran_face_cursor, one group's four faces per call
        // in the face test. The loop stops once every face has been seen, then the merge runs.
        while (fran_face_cursor < fr_split_poly->face_count)
            fran_create_animals();
        fran_create_act_animals();
    }
    // The table the last merge filled, which the survivors' checks read.
    static FRT_animal *active() { return fran_active_table(); }
    // The log file started by ut_start_logs in the test's temporary directory.
    std::string errors() { return read_file("error_fl.txt"); }

    PLT_planet planet_{};
    uint32_t rand_state_ = 0;
};

TEST_F(AnimalTest, FaceRulesPickTheSpeciesOrNoAnimal)
{
    // The next float above 0.7, to show that a flatness of exactly 0.7 is rejected.
    const float above = std::nextafter(0.7f, 1.0f);
    struct Case {
        const char *what;
        Group group;
        int species; // -1: no animal
    };
    // A type-3 face that is flat under a +z normal, with every corner at 0.5 inside the land band.
    auto land = [](uint32_t id) {
        Group g;
        g.id = id;
        return g;
    };
    auto with = [](Group g, auto change) {
        change(g);
        return g;
    };
    // Expected species: on land, id mod 10 (27 gives 7), with 9 turned into id mod 6 + 9 (29 gives
    // 9, then 14). Fliers get id mod 6 + 9 (27 gives 12). In the flatness cases, normal dot first
    // direction is 0.7 or just above it.
    const Case cases[] = {
        {"id 29 on land: 9 becomes 29 mod 6 + 9", land(29), 14},
        {"id 27 on land", land(27), 7},
        {"flatness exactly 0.7", with(land(27), [](Group &g) {
             g.normal[0] = 0.7f, g.normal[1] = 0.71414f, g.normal[2] = 0.0f;
             g.first_direction[0] = 1.0f, g.first_direction[2] = 0.0f;
         }), -1},
        {"flatness just above 0.7", with(land(27), [&](Group &g) {
             g.normal[0] = above, g.normal[1] = 0.71414f, g.normal[2] = 0.0f;
             g.first_direction[0] = 1.0f, g.first_direction[2] = 0.0f;
         }), 7},
        {"corners exactly at both animal limits", with(land(27), [](Group &g) {
             g.heights[0] = LOW, g.heights[1] = HIGH, g.heights[2] = LOW;
         }), 7},
        {"a corner above the animal band, land type", with(land(27), [](Group &g) {
             g.heights[1] = std::nextafter(HIGH, 1.0f);
         }), -1},
        {"type 7 is never land: a flier", with(land(27), [](Group &g) { g.type = 7; }), 27 % 6 + 9},
        {"flier corner exactly at the flier limit", with(land(27), [](Group &g) {
             g.type = 2, g.heights[2] = FLIER_HIGH;
         }), -1},
        {"flier corner just below the flier limit", with(land(27), [](Group &g) {
             g.type = 5, g.heights[2] = std::nextafter(FLIER_HIGH, 0.0f);
         }), 12},
        {"a missing parent corner", with(land(27), [](Group &g) { g.lose_parent = true; }), -1},
        {"city face", with(land(27), [](Group &g) { g.type = 8; }), -1},
    };
    for (const Case &c : cases) {
        fran_reset_animals();
        build({c.group});
        fran_create_animals();
        // One call takes one whole group, animal or not, so the cursor always moves past its four
        // faces.
        EXPECT_EQ(fran_face_cursor, 4u) << c.what;
        if (c.species < 0) {
            EXPECT_EQ(fran_animal_count, 0u) << c.what;
            continue;
        }
        ASSERT_EQ(fran_animal_count, 1u) << c.what;
        const FRT_animal &a = fran_animals[0];
        EXPECT_EQ(a.anim.species, c.species) << c.what;
        EXPECT_EQ(a.anim.design, &fran_animal_db.animals[c.species].design) << c.what;
        // identity[1] holds the centre face's history id, not a corner face's.
        EXPECT_EQ(a.identity[1], c.group.id) << c.what;
    }
}

TEST_F(AnimalTest, PlacementStandsTheAnimalOnItsFaceWithItsWaypoints)
{
    build({Group{27}, Group{29}});
    // Type 2 makes the second group's centre face a flier face; its corners stay at 0.5, below
    // FLIER_HIGH.
    fr_split_poly->faces[4].type = 2; // the second group's centre: a flier over low ground
    fran_create_animals();
    ASSERT_EQ(fran_animal_count, 2u);
    const FRT_animal &w = fran_animals[0];
    // The centroid of the centre face lies at (0, 0, R0): down is -z, raised by the back leg.
    EXPECT_NEAR(w.down[2], -1.0f, 1e-6f);
    EXPECT_NEAR(w.position[0], 0.0f, 1e-3f);
    EXPECT_NEAR(w.position[2], R0 + LIFT, 1e-2f);
    // A new animal's target starts at its own position.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(w.target[k], w.position[k]);
    // Waypoints: the face's corners (the midpoints BC, CA, AB of the parent), then the parent
    // corners beyond A-B, B-C and C-A: C, A, B of the parent.
    const MTT_vector *v = fr_split_poly->vertices;
    // Vertex indices of group 0: 3..5 are the midpoints AB, BC, CA and 0..2 the parent corners A,
    // B, C. Each waypoint is raised by LIFT along z like the position.
    const uint32_t order[6] = {4, 5, 3, 2, 0, 1};
    for (int p = 0; p < 6; ++p) {
        EXPECT_NEAR(w.waypoints[p][0], v[order[p]].x, 1e-3f) << p;
        EXPECT_NEAR(w.waypoints[p][2], v[order[p]].z + LIFT, 1e-2f) << p;
    }
    // The waypoint index starts at 6, one past the last waypoint. Action is 0 and link -1, and the
    // first leg lasts between 3 and 32 steps.
    EXPECT_EQ(w.waypoint, 6);
    EXPECT_EQ(w.action, 0);
    EXPECT_EQ(w.link, -1);
    EXPECT_GE(w.leg_steps, 3);
    EXPECT_LE(w.leg_steps, 32);
    uint32_t ax = 0, ay = 0, az = 0;
    const MTT_vector down = {w.down[0], w.down[1], w.down[2]};
    mt_det_vector_angles(&down, nullptr, &ax, &ay, &az);
    // Angles use ten units a degree (20 is two degrees below), so adding 2700 turns the first
    // angle by 270 degrees, wrapped into 0..3599.
    EXPECT_EQ(w.angles[0], (ax + 2700) % 3600);
    EXPECT_EQ(w.angles[1], ay);
    EXPECT_EQ(w.angles[2], 0u);
    // The flier hovers 800 above its back-leg height.
    const FRT_animal &f = fran_animals[1];
    EXPECT_EQ(f.anim.species, 29 % 6 + 9);
    // Centroid of group 1's centre face; the flier sits LIFT + 800 against its down vector from
    // there.
    const float m[3] = {3000.0f, 0.0f, R0};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(f.position[k], m[k] - f.down[k] * (LIFT + 800.0f), 1e-2f) << k;
}

TEST_F(AnimalTest, OnlyLifePlanetsPastLevelFiveCarryAnimals)
{
    // Three land groups at level 6 on a type-6 planet: every centre face carries one animal.
    cycle({Group{27}, Group{29}, Group{101}});
    ASSERT_EQ(fran_active_count, 3u);
    // A cycle stopped below level 6 places none and its merge drops every animal.
    fr_level = 5;
    cycle({Group{27}, Group{29}, Group{101}});
    EXPECT_EQ(fran_animal_count, 0u);
    EXPECT_EQ(fran_active_count, 0u);
    // Another planet type never places any.
    fr_level = 7;
    // At level 7 but on planet type 5, the cursor still passes the group's four faces, so a
    // cycle's loop still ends.
    fr_planet_type = 5;
    build({Group{27}});
    fran_create_animals();
    EXPECT_EQ(fran_animal_count, 0u);
    EXPECT_EQ(fran_face_cursor, 4u);
    EXPECT_EQ(errors().find("Mismatch"), std::string::npos);
}

TEST_F(AnimalTest, MergeKeepsASurvivorsStateAndRenewsOnlyItsWaypoints)
{
    cycle({Group{27}, Group{29}, Group{101}});
    ASSERT_EQ(fran_active_count, 3u);
    FRT_animal &old = active()[0];
    ASSERT_EQ(old.identity[1], 27u);
    // Marks every per-animal state field of the survivor so the merge can be seen to keep them
    // all.
    old.position[0] = 123.0f;
    old.step = 7;
    old.leg_steps = 40;
    old.anim.frame = 11;
    old.dead = 1;
    old.damage = 12;
    old.action = 2;
    fran_near_count = fran_visible_count = 1; // a cull's lists, into the table the merge leaves
    // Face 29 is gone, 27 and 101 remain (27's corners moved), 203 is new.
    std::vector<Group> next = {Group{27}, Group{101}, Group{203}};
    // Moves group 0's corners 50 along x: corner A goes from x 0 to x 50, while the survivor's
    // position stays 123.
    next[0].shift = 50.0f;
    cycle(next);
    ASSERT_EQ(fran_active_count, 3u);
    EXPECT_EQ(fran_near_count, 0u) << "no weapon reaches the old table after the merge";
    EXPECT_EQ(fran_visible_count, 0u);
    const FRT_animal *t = active();
    EXPECT_EQ(t[0].identity[1], 27u);
    EXPECT_EQ(t[1].identity[1], 101u);
    EXPECT_EQ(t[2].identity[1], 203u);
    EXPECT_EQ(t[0].position[0], 123.0f);
    EXPECT_EQ(t[0].step, 7);
    EXPECT_EQ(t[0].leg_steps, 40);
    EXPECT_EQ(t[0].anim.frame, 11);
    EXPECT_EQ(t[0].dead, 1);
    EXPECT_EQ(t[0].damage, 12);
    EXPECT_EQ(t[0].action, 2);
    EXPECT_NEAR(t[0].waypoints[4][0], 50.0f, 0.1f) << "corner A of the moved parent";
    // Every link is reset to -1 after the merge, survivors included.
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(t[k].link, -1);
    EXPECT_EQ(errors().find("Mismatch"), std::string::npos);
}

TEST_F(AnimalTest, DuplicateIdentityIsLoggedAndTheCountIsWhatWasWritten)
{
    cycle({Group{27}});
    ASSERT_EQ(fran_active_count, 1u);
    // Two groups with the same id 27: the logged lines report the duplicate and a count mismatch.
    // The active count stays at the single record that was written.
    cycle({Group{27}, Group{27}});
    const std::string log = errors();
    EXPECT_NE(log.find("Non Unique animal ID 0-1b 4"), std::string::npos) << log;
    EXPECT_NE(log.find("Retained + New Animal Mismatch 1 + 0 = 2 ( Prev 1)"), std::string::npos);
    EXPECT_NE(log.find("NON UNIQUE HIST 0-1b 0 4"), std::string::npos);
    EXPECT_EQ(fran_active_count, 1u) << "no record of an older cycle comes back";
}

TEST_F(AnimalTest, CullLevelsListsAndTheCubeDecideWhoMoves)
{
    // Scale 64: an animal 64 ahead projects its radius unchanged, in pixels. The cube's half-size
    // is 150 x 64 / 12 = 800.
    struct Case {
        float radius;
        uint32_t level;
    };
    // At distance 64 and scale 64 the pixel size equals the radius. Levels change at 45, 35 and 20
    // pixels: 45 gives level 0, 44.5 gives 1, 20 gives 2 and 19.5 gives 3.
    const Case cases[] = {{45.0f, 0}, {44.5f, 1}, {35.0f, 1}, {34.5f, 2}, {20.0f, 2}, {19.5f, 3}};
    std::vector<FRT_animal> table(9);
    for (uint32_t k = 0; k < 6; ++k) {
        fran_animal_db.animals[k].design.radius = cases[k].radius;
        table[k].anim.species = static_cast<uint8_t>(k);
        table[k].position[2] = 64.0f;
        // A leg of 100 steps lets one move raise step from 5 to 6 without starting a new leg.
        table[k].leg_steps = 100;
    }
    table[6] = table[0]; // dead
    table[6].dead = 1;
    table[7] = table[0]; // outside the cube
    // At z 800, exactly the cube's half-size, the animal counts as outside: it is deactivated but
    // still visible-sized.
    table[7].position[2] = 800.0f;
    table[8] = table[0]; // too small: 11.5 pixels
    fran_animal_db.animals[6].design.radius = 11.5f;
    table[8].anim.species = 6;
    for (FRT_animal &a : table) {
        a.step = 5;
        a.active = 1;
    }
    // The second argument is the 150 in the cube's 150 x 64 / 12 = 800.
    fran_cull_animal(static_cast<uint32_t>(table.size()), 150.0f, table.data());
    ASSERT_EQ(fran_visible_count, 6u);
    for (uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(fran_visible_animals[k].animal, &table[k]);
        EXPECT_EQ(fran_visible_animals[k].detail, cases[k].level) << cases[k].radius;
    }
    EXPECT_EQ(fran_near_count, 7u) << "the six and the small one; not the dead one";
    for (uint32_t k = 0; k < fran_near_count; ++k)
        EXPECT_NE(fran_near_animals[k].animal, &table[6]);
    EXPECT_EQ(table[6].active, 0);
    EXPECT_EQ(table[7].active, 0);
    // The small animal is neither drawn nor deactivated: size limits only the visible list, and it
    // stays near.
    EXPECT_EQ(table[8].active, 1);
    fran_move_animals(static_cast<uint32_t>(table.size()), table.data());
    EXPECT_EQ(table[0].step, 6);
    EXPECT_EQ(table[6].step, 5) << "a dead animal never moves";
    EXPECT_EQ(table[7].step, 5) << "outside the cube the leg waits";
    // Counts start again on every call, and only a life planet culls.
    fr_planet_type = 5;
    fran_cull_animal(static_cast<uint32_t>(table.size()), 150.0f, table.data());
    EXPECT_EQ(fran_visible_count, 0u);
    EXPECT_EQ(fran_near_count, 0u);
}

TEST_F(AnimalTest, DrawingAnimatesOnlyTheVisibleAnimals)
{
    std::vector<FRT_animal> table(2);
    for (FRT_animal &a : table) {
        a.anim = {&fran_animal_db.animals[0].design, 0, 1, 0};
        a.position[2] = 64.0f;
    }
    table[1].position[2] = -64.0f; // behind the camera
    // The lambda must convert to a plain function pointer, so it cannot capture and counts through
    // a static.
    static int drawn;
    drawn = 0;
    fran_draw_animal = [](SDANT_design *, const float *, uint32_t, uint32_t, uint32_t, uint32_t) {
        ++drawn;
    };
    fran_cull_animal(2, 150.0f, table.data());
    ASSERT_EQ(fran_visible_count, 1u);
    fran_render_animal();
    EXPECT_EQ(drawn, 1);
}

// Runs frames until the animal starts a new leg; the frames the old one lasted.
int frames_of_leg(FRT_animal *a)
{
    // f counts frames; the check runs before each move, so it returns how many moves were made
    // before step first exceeded leg_steps. It returns -1 if that never happens within the loop's
    // bound.
    for (int f = 1; f < 200000; ++f) {
        const bool turn = a->step > a->leg_steps;
        if (turn && f > 1)
            return f - 1;
        fran_move_animal(a);
    }
    return -1;
}

TEST_F(AnimalTest, LegsLastTheirStepsPlusOneFrame)
{
    for (uint16_t steps : {3, 17, 32}) {
        FRT_animal a{};
        a.anim.species = 0;
        a.waypoint = 6;
        a.leg_steps = steps;
        // A leg of 3 steps lasts 4 frames: step must go past leg_steps, not merely reach it.
        EXPECT_EQ(frames_of_leg(&a), steps + 1) << steps;
    }
    // Standing at a corner of its face: a walker that was standing stands again, 60-119 steps.
    uint32_t shortest = 1000, longest = 0;
    // Over seeds 1..299 the draws must stay within 60..119 and reach below 65 and above 114,
    // covering nearly the whole range.
    for (uint32_t seed = 1; seed < 300; ++seed) {
        mt_srand(seed);
        FRT_animal a{};
        a.anim.species = 0;
        a.waypoint = 1;
        a.velocity[0] = 3.0f;
        fran_det_animal_leg(&a);
        EXPECT_EQ(a.waypoint, 1);
        EXPECT_EQ(a.velocity[0], 0.0f);
        EXPECT_EQ(a.anim.mode, 0);
        shortest = std::min<uint32_t>(shortest, a.leg_steps);
        longest = std::max<uint32_t>(longest, a.leg_steps);
    }
    EXPECT_GE(shortest, 60u);
    EXPECT_LE(longest, 119u);
    EXPECT_LT(shortest, 65u);
    EXPECT_GT(longest, 114u);
}

TEST_F(AnimalTest, AZeroLengthLegKeepsStillForOneFrame)
{
    FRT_animal a{};
    a.anim.species = 0;
    a.action = 2;
    a.waypoint = 0;
    a.down[2] = -1.0f;
    a.angles[0] = 1200;
    // Every waypoint lies at the animal's own position (the origin), so whichever is chosen the
    // leg has zero length.
    for (auto &w : a.waypoints)
        w[0] = w[1] = w[2] = 0.0f;
    fran_det_animal_leg(&a);
    EXPECT_EQ(a.anim.mode, 1);
    EXPECT_EQ(a.velocity[0], 0.0f);
    EXPECT_EQ(a.velocity[1], 0.0f);
    EXPECT_EQ(a.velocity[2], 0.0f);
    EXPECT_EQ(a.leg_steps, 0);
    // Mode 1 with zero velocity and zero steps: the leg ends after a single move.
    EXPECT_EQ(a.angles[0], 1200u) << "no heading to face: the old one stays";
    fran_move_animal(&a); // step 0 -> 1
    EXPECT_GT(a.step, a.leg_steps) << "the next frame starts a new leg";
}

TEST_F(AnimalTest, LongLegsAreClampedToTheStepCounter)
{
    FRT_animal a{};
    a.anim.species = 0;
    a.action = 2;
    a.waypoint = 0;
    a.down[2] = -1.0f;
    // 1000 units at 0.001 a step would be 1,000,000 steps; the result must land between 60000 and
    // 65535.
    fran_animal_db.animals[0].design.sets[SDAN_SET_WALK].speed = 0.001f;
    for (auto &w : a.waypoints)
        w[0] = 1000.0f; // wherever it heads, 1000 away
    fran_det_animal_leg(&a);
    EXPECT_GT(a.leg_steps, 60000) << "1000 units at 0.001 a frame";
    EXPECT_LT(a.leg_steps, 65535) << "the counter can still pass it";
}

TEST_F(AnimalTest, VelocityAlongDownStillGivesAHeading)
{
    FRT_animal a{};
    // Velocity parallel to down leaves no ground-plane component, yet a heading must still be set
    // and the call must return 1.
    a.down[2] = 1.0f;
    a.velocity[2] = 5.0f;
    a.angles[0] = a.angles[1] = a.angles[2] = 1234;
    EXPECT_EQ(fran_face_animal_ground(&a, a.down, 1), 1);
    EXPECT_FALSE(a.angles[0] == 1234 && a.angles[1] == 1234 && a.angles[2] == 1234);
    for (uint32_t v : a.angles)
        EXPECT_LT(v, 3600u);
}

TEST_F(AnimalTest, AFlierNearlyOnCourseSettlesAndFliesStraight)
{
    FRT_animal a{};
    a.anim.species = 9;
    a.speed = 6.0f;
    a.down[1] = -1.0f;
    // Target straight ahead on z, with down along -y; the loop stops at 100 frames if the flier
    // never settles.
    a.target[2] = 5000.0f;
    a.angles[0] = 20; // 2 degrees off in pitch and yaw
    a.angles[1] = 20;
    int frames = 0;
    while (!a.settled && frames < 100) {
        fran_fly_animal(&a);
        ++frames;
    }
    ASSERT_TRUE(a.settled) << "settles once its roll has";
    const float v[3] = {a.velocity[0], a.velocity[1], a.velocity[2]};
    const float p[3] = {a.position[0], a.position[1], a.position[2]};
    // Once settled, five more frames must leave velocity unchanged and advance the position by
    // exactly the velocity each frame.
    for (int f = 0; f < 5; ++f)
        fran_fly_animal(&a);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a.velocity[k], v[k]);
        EXPECT_NEAR(a.position[k], p[k] + 5.0f * v[k], 1e-3f);
    }
    // Near the seam the plain difference is large: it keeps steering.
    FRT_animal s{};
    s.anim.species = 9;
    s.speed = 6.0f;
    s.down[1] = -1.0f;
    s.target[2] = 5000.0f;
    // 3590 is one degree short of a full turn, yet as a plain difference it is large, so for 20
    // frames the flier keeps steering.
    s.angles[1] = 3590;
    for (int f = 0; f < 20; ++f) {
        fran_fly_animal(&s);
        EXPECT_EQ(s.settled, 0) << f;
    }
}

TEST_F(AnimalTest, KillingBurstsTheAnimalIntoItsModelledParts)
{
    // Statics because the captureless callbacks below must reach them. The global poly table is
    // swapped for this table during the kill only.
    static std::vector<SPT_poly_entry> table(SP_POLY_TABLE_SIZE);
    static SPT_d3d_poly_def model{};
    SPT_poly_entry *old_table = sp_poly_table;
    table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
    table[60].model = table[61].model = &model;
    sp_poly_table = table.data();
    SDANT_design &d = fran_animal_db.animals[3].design;
    d.radius = 33.0f;
    d.part_count = 4;
    d.parts[0].poly_def_id = 60;
    d.parts[1].poly_def_id = SDAN_FREE_SLOT;
    d.parts[2].poly_def_id = 61;
    // Parts 60 and 61 have a model; the free slot and the modelless entry 62 are skipped, so only
    // 60 and 61 become debris.
    d.parts[3].poly_def_id = 62; // an empty "Poly Table" entry
    static int explosions, debris;
    static float size;
    static BMT_texture *texture;
    static uint32_t material, sound;
    static std::vector<uint32_t> models;
    explosions = debris = 0;
    models.clear();
    fran_create_explosion = [](const float *, const float *, float s, float speed, BMT_texture *t,
                               uint32_t m, uint32_t snd) {
        ++explosions;
        size = s, texture = t, material = m, sound = snd;
        EXPECT_EQ(speed, 0.0f);
    };
    fran_add_debris_object = [](const float *, float s, float scale, const float *, float,
                                uint32_t model) {
        EXPECT_EQ(s, 33.0f);
        EXPECT_EQ(scale, 1.0f);
        models.push_back(model);
        return 0;
    };
    FRT_animal a{};
    a.anim.species = 3;
    fran_destroy_animal(&a);
    // The global table is put back right after the kill, before any check.
    sp_poly_table = old_table;
    EXPECT_EQ(a.dead, 1);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(size, 33.0f);
    // The explosion is expected to take the design's radius 33, zero speed, texture 21, material 0
    // and sound 1.
    EXPECT_EQ(texture, &bm_textures[21]);
    EXPECT_EQ(material, 0u);
    EXPECT_EQ(sound, 1u);
    EXPECT_EQ(models, (std::vector<uint32_t>{60, 61}));
    (void)debris;
}

} // namespace
