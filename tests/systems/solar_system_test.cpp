// Star systems on the fixture catalogue: orbits and spin, the preview against the full build, the
// jump's clearing and placing, the records and the mouse pick.
#include "../core/test_support.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "core/core_init.h"
#include "galaxy/galaxy.h"
#include "render/render.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "weapons/weapons.h"
#include "world/world.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs the game's start-up once per suite in a fresh temporary directory that holds the small
// galaxy catalogue, copied in as galaxy/gal_db.txt, and then checks the star systems built from
// it: orbit radii and periods, spin, the preview build against the full build, what a jump clears
// and where it places the player, the cleared planet record and its seeds, armed ship counts and
// the mouse pick. system_dir holds that directory. SetUpTestSuite fills it, each test's SetUp
// changes into it, TearDown changes back and TearDownTestSuite deletes it. All tests share the
// global planet, ship and render tables, so a test that changes sc_screen, sc_view or
// sl_system_state saves them first and restores them afterwards.
std::string system_dir;

// The start-up the game runs before its first jump, on the fixture catalogue, once per program.
class SolarSystemTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so pattern itself becomes the directory name. The
    // start-up calls below run with that directory as the working directory, so any file they open
    // by a relative path resolves inside it.
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/deepfield_systems_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        system_dir = pattern;
        // DF_TEST_DATA sits between two string literals and joins them at compile time, so only
        // system_dir is added at run time; the shell command makes galaxy/ and then copies the
        // small catalogue under the name gal_db.txt.
        std::string cmd = "mkdir -p " + system_dir + "/galaxy && cp " DF_TEST_DATA
                          "/../../data/galaxy/gal_db_small.txt " + system_dir + "/galaxy/gal_db.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(system_dir.c_str()), 0);
        sl_show_progress = 0;
        mt_create_angle_tables();
        in_connect_systems();
        in_allocate_pools();
        msg_init();
        gl_init();
        pl_init();
        pl_create_planet_models();
        in_create_user_ship();
        // The working directory is restored so that other suites in the same program keep their
        // own; each test goes back into system_dir through SetUp.
        ASSERT_EQ(chdir(cwd), 0);
    }
    static void TearDownTestSuite()
    {
        // The single quotes keep the path as one shell word.
        std::string cmd = "rm -rf '" + system_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        old_cwd_ = cwd;
        ASSERT_EQ(chdir(system_dir.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_cwd_.c_str()), 0); }
    std::string old_cwd_;
    // The file is read whole as raw bytes. A missing file gives an empty string, so a later find
    // on it returns npos and the expectation fails without a crash.
    static std::string read_file(const char *path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // A full build into "Planet", its old models released first as a jump does.
    static void build_full(int star, uint32_t time_value)
    {
        // Every one of the PL_MAX_PLANETS slots is released, not only the previous system's count,
        // before the table is refilled. The last argument, 0, selects the full build; the preview
        // passes 1 instead.
        for (int i = 0; i < PL_MAX_PLANETS; ++i)
            pl_delete_planet(&sl_planets[i]);
        sl_create_solar_system(star, sl_planets, sl_suns, &sl_system_state.main_count,
                               &sl_system_state.planet_count, time_value, 0);
    }
    // FNV-1a over the raw bytes of the model's vertex array, so two builds compare equal only if
    // every vertex matches byte for byte. A body with no model definition hashes to 0.
    static uint32_t model_hash(const PLT_planet &p)
    {
        SPT_d3d_poly_def *m = pl_det_poly_def(p.poly);
        return m ? sldp_fnv1a(sp_poly_def_vertices(m), m->vertex_count * sizeof(D3DVERTEX)) : 0;
    }
};

// Every value a preview must share with the full build, whatever the time.
// b a full build; a another full build (exact) or a preview, whose relief and counts the solid
// builders may thin or cut down: fewer sites and volcanoes than asked.
void expect_same_parameters(const PLT_planet &a, const PLT_planet &b, const std::string &where,
                            bool exact = true)
{
    // With exact set, the atmosphere and the three site counts must match, and the LE checks below
    // then hold trivially. Without it, only the LE checks bind these four values: b's value must
    // be at most a's.
    if (exact) {
        EXPECT_EQ(a.atmos_thickness, b.atmos_thickness) << where;
        EXPECT_EQ(a.city_count, b.city_count) << where;
        EXPECT_EQ(a.base_count, b.base_count) << where;
        EXPECT_EQ(a.volcano_count, b.volcano_count) << where;
    }
    EXPECT_EQ(a.type, b.type) << where;
    EXPECT_EQ(a.radius, b.radius) << where;
    EXPECT_LE(b.atmos_thickness, a.atmos_thickness) << where;
    EXPECT_EQ(a.ring, b.ring) << where;
    EXPECT_EQ(a.ring_outer_radius, b.ring_outer_radius) << where;
    EXPECT_EQ(a.parent, b.parent) << where;
    EXPECT_EQ(a.moon_count, b.moon_count) << where;
    EXPECT_EQ(a.orbit_radius, b.orbit_radius) << where;
    EXPECT_EQ(a.orbit_period, b.orbit_period) << where;
    EXPECT_EQ(a.rotation_period, b.rotation_period) << where;
    EXPECT_LE(b.city_count, a.city_count) << where;
    EXPECT_LE(b.base_count, a.base_count) << where;
    EXPECT_LE(b.volcano_count, a.volcano_count) << where;
    EXPECT_EQ(a.population, b.population) << where;
    EXPECT_EQ(a.station_kind, b.station_kind) << where;
    EXPECT_STREQ(a.name, b.name) << where;
}

TEST_F(SolarSystemTest, OrbitRadiiAndPeriodsByKindOfBody)
{
    struct Case {
        const char *what;
        uint32_t number;
        int parent_type; // -1: a main planet
        float parent_radius, ring_outer;
        uint8_t ring;
        uint32_t moon_index;
        float radius;
        uint32_t base_period;
        uint32_t spread; // the random term reaches at most (base - 1) x spread / 2
    };
    const Case cases[] = {
        {"planet 1", 1, -1, 0, 0, 0, 0, 92480000.0f, 9413953, 1},
        {"planet 4", 4, -1, 0, 0, 0, 0, 279854112.0f, 279854112, 1},
        {"second moon of a ringed gas giant", 12, 1, 600000, 1800000, 1, 2, 4620000.0f, 2008695, 1},
        {"first moon of a gas giant", 12, 1, 600000, 1800000, 0, 1, 2400000.0f, 1043478, 1},
        {"moon of a life planet", 12, 6, 120000, 0, 0, 1, 1020000.0f, 237209, 8},
    };
    for (const Case &c : cases) {
        PLT_planet parent = {}, p = {};
        parent.type = static_cast<uint8_t>(c.parent_type < 0 ? 0 : c.parent_type);
        parent.radius = c.parent_radius;
        parent.ring = c.ring;
        parent.ring_outer_radius = c.ring_outer;
        p.number = c.number;
        p.moon_index = c.moon_index;
        // Three seeds vary the random term of the period. The radius must come out the same for
        // every seed.
        for (uint32_t seed : {1u, 777u, 123456u}) {
            mt_srand(seed);
            // A negative parent_type passes no parent, so the body is treated as a main planet and
            // its radius follows its number. The default parent record built above is never used
            // in that case.
            sl_det_planet_orbit(&p, c.parent_type < 0 ? nullptr : &parent, 0);
            EXPECT_EQ(p.orbit_radius, c.radius) << c.what;
            EXPECT_GE(p.orbit_period, c.base_period) << c.what;
            // Upper bound, worked for planet 1 with spread 1: 9413953 + (9413952 × 1) / 2 =
            // 9413953 + 4706976 = 14120929. Every case stays well inside uint32_t.
            EXPECT_LE(p.orbit_period, c.base_period + (c.base_period - 1) * c.spread / 2) << c.what;
            EXPECT_EQ(p.orbit_angle, 0u) << c.what; // time 0 is the start of every orbit
        }
    }
}

TEST_F(SolarSystemTest, PeriodsThatWouldDivideByZeroAreHeld)
{
    PLT_planet parent = {}, moon = {};
    parent.type = 6;
    parent.radius = 0.1f; // only a system file can give such a body
    moon.moon_index = 1;
    mt_srand(5);
    // A large time forces the angle to wrap; the angle must still come back below 3600 and the
    // period must be held at 10000 or more.
    sl_det_planet_orbit(&moon, &parent, 123456789);
    EXPECT_GE(moon.orbit_period, 10000u);
    EXPECT_LT(moon.orbit_angle, 3600u);

    PLT_planet planets[2] = {};
    for (uint32_t moons : {0u, 1u, 3u}) {
        planets[1].moon_count = moons;
        mt_srand(moons);
        // A two-entry table at the largest uint32_t time; only entry 1's period and angle are
        // checked.
        sl_set_planet_rotation(planets, 2, 0xFFFFFFFFu);
        uint32_t period = planets[1].rotation_period;
        // With moons, the period lies in (108000 − 36000 − moons × 3600, 108000]; for 3 moons that
        // is above 61200 and at most 108000. With no moons it lies in [864000, 3456000).
        if (moons) {
            EXPECT_LE(period, 108000u);
            EXPECT_GT(period, 108000u - 36000u - moons * 3600u);
        } else {
            EXPECT_GE(period, 864000u);
            EXPECT_LT(period, 864000u + 2592000u);
        }
        EXPECT_LT(planets[1].rotation_angle, 3600u);
    }
}

TEST_F(SolarSystemTest, PreviewAndFullBuildAgreeForEveryStar)
{
    for (uint32_t star = 0; star < gl_star_count; ++star) {
        const std::string where = "star " + std::to_string(star);
        PLT_sun sun = {};
        uint32_t main_count = 0, count = 0;
        // The preview (last argument 1) goes into gl_planets and a local sun; the full build then
        // fills sl_planets at the same time, 12345. Angles and x/z positions must therefore match
        // exactly.
        sl_create_solar_system(static_cast<int>(star), gl_planets, &sun, &main_count, &count, 12345, 1);
        build_full(static_cast<int>(star), 12345);
        ASSERT_EQ(count, sl_system_state.planet_count) << where;
        ASSERT_EQ(main_count, sl_system_state.main_count) << where;
        EXPECT_GE(main_count, 4u) << where;
        EXPECT_LE(main_count, 10u) << where;
        // Every star's entry 1 is type 6, and every main planet from index 4 up has a type of at
        // most 2.
        EXPECT_EQ(sl_planets[1].type, 6) << where;
        for (uint32_t i = 4; i < main_count; ++i)
            EXPECT_LE(sl_planets[i].type, 2) << where << " planet " << i;
        // A star whose race lookup returns -1 must count no cities on entry 0.
        if (sl_det_star_race(static_cast<int>(star), nullptr, nullptr) == -1) {
            EXPECT_EQ(sl_planets[0].city_count, 0u) << where;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const std::string body = where + " body " + std::to_string(i);
            // The preview is a and the full build is b, so the full build's atmosphere and counts
            // may be at most the preview's.
            expect_same_parameters(gl_planets[i], sl_planets[i], body, false);
            EXPECT_EQ(gl_planets[i].orbit_angle, sl_planets[i].orbit_angle) << body;
            EXPECT_EQ(gl_planets[i].x, sl_planets[i].x) << body;
            EXPECT_EQ(gl_planets[i].z, sl_planets[i].z) << body;
            EXPECT_NE(sl_planets[i].poly, nullptr) << body;
        }
        // Slots past the planet count must read PL_EMPTY_TYPE.
        for (uint32_t i = count; i < PL_MAX_PLANETS; ++i)
            EXPECT_EQ(sl_planets[i].type, PL_EMPTY_TYPE) << where;
    }
}

TEST_F(SolarSystemTest, SameStarLaterOnlyTurnsOrbitsAndSpin)
{
    int star = gldb_find_hip_id(3821);
    ASSERT_GE(star, 0);
    build_full(star, 100);
    // Static storage keeps this PL_MAX_PLANETS copy off the stack.
    static PLT_planet first[PL_MAX_PLANETS];
    uint32_t hashes[PL_MAX_PLANETS];
    uint32_t tilts[PL_MAX_PLANETS];
    // The copy, the hashes and the tilts are taken before the second build_full deletes and
    // rebuilds the table in place.
    std::memcpy(first, sl_planets, sizeof first);
    for (int i = 0; i < PL_MAX_PLANETS; ++i) {
        hashes[i] = model_hash(sl_planets[i]);
        tilts[i] = sl_planets[i].poly ? sl_planets[i].poly->ax : 0;
    }
    uint32_t count = sl_system_state.planet_count;
    // The same star much later: the parameters, the model vertices (compared by hash) and the ax
    // tilt must all be unchanged, while at least one orbit or rotation angle must differ.
    build_full(star, 5000000);
    ASSERT_EQ(sl_system_state.planet_count, count);
    bool moved = false;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string body = "body " + std::to_string(i);
        expect_same_parameters(first[i], sl_planets[i], body);
        EXPECT_EQ(hashes[i], model_hash(sl_planets[i])) << body;
        EXPECT_EQ(tilts[i], sl_planets[i].poly ? sl_planets[i].poly->ax : 0) << body;
        moved = moved || first[i].orbit_angle != sl_planets[i].orbit_angle ||
                first[i].rotation_angle != sl_planets[i].rotation_angle;
    }
    EXPECT_TRUE(moved);
}

TEST_F(SolarSystemTest, JumpClearsTheOldSystemAndPlacesThePlayerBesidePlanetOne)
{
    // One live item is planted in each table the jump must clear: a render line, a particle, a
    // missile, a gun shot's line pointer, and ship 9 pointing at a live render poly.
    rn_lines[5].in_use = 1;
    pt_particles[7].in_use = 1;
    kzms_missiles[3].poly.in_use = 1;
    kzgn_gun_fire[2].line = &rn_lines[5];
    kz_ships[9].poly = &rn_polys[1500];
    rn_polys[1500].in_use = 1;
    // The player's poly is kept by pointer to show that the jump leaves ship 0's poly in place and
    // still in use.
    RNT_poly *player = kz_ships[0].poly;
    ASSERT_NE(player, nullptr);
    int star = gldb_find_hip_id(0);
    ASSERT_GE(star, 0);
    // Second argument 0 is a plain jump that places the player; the restoring test passes 1.
    sl_jump_to_solar_system(star, 0, 100);

    EXPECT_EQ(rn_lines[5].in_use, 0);
    EXPECT_EQ(pt_particles[7].in_use, 0u);
    EXPECT_EQ(kzms_missiles[3].poly.in_use, 0);
    EXPECT_EQ(kzgn_gun_fire[2].line, nullptr);
    EXPECT_EQ(kz_ships[9].poly, nullptr);
    EXPECT_EQ(kz_ships[0].poly, player);
    EXPECT_EQ(player->in_use, 1);
    EXPECT_EQ(sl_system_state.star, star);
    EXPECT_EQ(sl_system_state.current_planet, 1u);
    const RNT_poly *planet = sl_planets[1].poly;
    ASSERT_NE(planet, nullptr);
    const SPT_d3d_poly_def *model = pl_det_poly_def(planet);
    ASSERT_NE(model, nullptr);
    // The player ends up on planet one's x axis, four model radii from its centre; for example, a
    // model radius of 2 gives an x offset of 8 with equal y and z.
    EXPECT_FLOAT_EQ(player->x - planet->x, 4.0f * model->radius);
    EXPECT_FLOAT_EQ(player->y, planet->y);
    EXPECT_FLOAT_EQ(player->z, planet->z);
}

TEST_F(SolarSystemTest, RestoringJumpLeavesThePlayerWhereTheLoaderPutsIt)
{
    RNT_poly *player = kz_ships[0].poly;
    ASSERT_NE(player, nullptr);
    player->x = 1.0f;
    player->y = 2.0f;
    player->z = 3.0f;
    int star = gldb_find_hip_id(59803);
    ASSERT_GE(star, 0);
    // The restoring jump (second argument 1) leaves the coordinates set above untouched and
    // generates ship 0 alone, so slots 1 to KZ_MAX_SHIPS − 1 have no poly.
    sl_jump_to_solar_system(star, 1, 100);
    EXPECT_EQ(player->x, 1.0f);
    EXPECT_EQ(player->y, 2.0f);
    EXPECT_EQ(player->z, 3.0f);
    EXPECT_EQ(kz_ships_generated, 1u); // the player's ship alone
    for (int i = 1; i < KZ_MAX_SHIPS; ++i)
        EXPECT_EQ(kz_ships[i].poly, nullptr) << i;
}

TEST_F(SolarSystemTest, PlanetTypeOutsideTheTableEndsTheProgram)
{
    PLT_planet p;
    pl_clear_planet(&p);
    p.type = 9;
    p.star = 0;
    p.hip_id = 1;
    p.number = 1;
    // EXPECT_EXIT runs the call in a child process, which must exit with code 1. The child writes
    // error_fl.txt into the working directory, system_dir, and the parent reads that file
    // afterwards.
    EXPECT_EXIT(pl_generate_planet(&p, nullptr, 1), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(read_file("error_fl.txt").find("Unrecognised Planet Type 9"), std::string::npos);
}

TEST_F(SolarSystemTest, ClearedRecordAndCachedSeeds)
{
    PLT_planet p;
    // The 0x5A filler goes into every byte, so each field checked below proves that
    // pl_clear_planet wrote it.
    std::memset(&p, 0x5A, sizeof p);
    pl_clear_planet(&p);
    EXPECT_EQ(p.type, PL_EMPTY_TYPE);
    EXPECT_EQ(p.seed, PL_NONE);
    EXPECT_EQ(p.texture_template, PL_NONE);
    EXPECT_EQ(p.ring_poly_id, PL_NONE);
    EXPECT_EQ(p.space_station, PL_NONE);
    EXPECT_EQ(p.station_kind, 0);
    EXPECT_EQ(p.station_index, 0);
    EXPECT_EQ(p.radius, 0.0f);
    EXPECT_EQ(p.description[0], '\0');

    ASSERT_GE(gl_star_count, 2u);
    p.star = 0;
    p.hip_id = 1000;
    p.number = 2;
    // The first call computes the seed and stores it in the record. Changing hip_id afterwards
    // does not change it, so the stored value comes back.
    EXPECT_EQ(pl_det_planet_seed(&p), 17384u);
    p.hip_id = 5;
    EXPECT_EQ(pl_det_planet_seed(&p), 17384u); // cached
    // The second seed is compared against catalogue entry 1's hip_id plus number shifted left by
    // 13 bits; for number 2 that adds 16384.
    EXPECT_EQ(pl_det_planet_seed2(&p), static_cast<uint32_t>(gl_galaxy_db[1].hip_id) + (2u << 13));
}

TEST_F(SolarSystemTest, ArmedShipCountsByLevelAndRace)
{
    struct Case {
        uint32_t level;
        int32_t race;
        uint32_t pirates, aliens, navy, alien_navy, police;
    };
    // Columns are level, race, and then the pirate, alien, navy, alien navy and police counts.
    // Levels 0 and 6 give all zeros. For race 0, level 5 gives 60 for each kind and 30 for alien
    // navy. For race 1 at level 5, pirates and navy drop to 30 and alien navy rises to 60.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},        {1, 0, 10, 10, 10, 5, 10},  {3, 0, 30, 30, 30, 15, 30},
        {5, 0, 60, 60, 60, 30, 60},   {5, 1, 30, 60, 30, 60, 60}, {4, -1, 20, 40, 20, 40, 40},
        {6, 0, 0, 0, 0, 0, 0},
    };
    // The whole state is saved and restored because the loop overwrites its levels and race.
    SLT_system_state saved = sl_system_state;
    for (const Case &c : cases) {
        sl_system_state.crime_level = sl_system_state.alien_raider_level = c.level;
        sl_system_state.navy_level = sl_system_state.policing_level = c.level;
        sl_system_state.race = c.race;
        EXPECT_EQ(sl_det_no_pirate_ships(), c.pirates) << c.level << " " << c.race;
        EXPECT_EQ(sl_det_no_alien_ships(), c.aliens) << c.level << " " << c.race;
        EXPECT_EQ(sl_det_no_navy_ships(), c.navy) << c.level << " " << c.race;
        EXPECT_EQ(sl_det_no_alien_navy_ships(), c.alien_navy) << c.level << " " << c.race;
        EXPECT_EQ(sl_det_no_police_ships(), c.police) << c.level << " " << c.race;
    }
    sl_system_state = saved;
}

TEST_F(SolarSystemTest, MousePickFindsTheNearSideOnly)
{
    int star = gldb_find_hip_id(3821);
    ASSERT_GE(star, 0);
    build_full(star, 0);
    PLT_planet *p = &sl_planets[1];
    ASSERT_NE(p->poly, nullptr);
    // Planet one is moved onto the z axis, ten radii away and unrotated, so the centre (400, 300)
    // of an 800 by 600 view looks straight at it.
    p->poly->x = p->poly->y = 0.0f;
    p->poly->z = 10.0f * p->radius;
    p->poly->ax = p->poly->ay = p->poly->az = 0;
    SCT_screen screen_saved = sc_screen;
    SCT_view view_saved = sc_view;
    sc_screen.vfov_tangent = 0.57735f;
    // The view is zeroed for the test; both saved copies are put back at the end.
    sc_view = {};
    const SPT_d3d_poly_def *model = pl_det_poly_def(p->poly);
    int v = pl_det_mouse_vertex(p, 400, 300, 0, 800, 0, 600);
    ASSERT_GE(v, 0);
    // The picked vertex has a negative model z, the side toward the camera. A click in the corner
    // at (5, 5) misses and returns -1.
    EXPECT_LT(sp_poly_def_vertices(const_cast<SPT_d3d_poly_def *>(model))[v].z, 0.0f); // facing us
    EXPECT_EQ(pl_det_mouse_vertex(p, 5, 5, 0, 800, 0, 600), -1);
    p->poly->z = -10.0f * p->radius; // behind the camera: never divided by
    EXPECT_EQ(pl_det_mouse_vertex(p, 400, 300, 0, 800, 0, 600), -1);
    sc_screen = screen_saved;
    sc_view = view_saved;
}

} // namespace
