// The solar map on a small hand-made system: set-up, the view's key and zoom limits, picks, ship
// placement and the planet window's pages.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "platform/platform_input.h"
#include "ships/ships.h"
#include "ships/ships_ai.h"
#include "screens/maps/solar_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Scratch directory made by SetUpTestSuite and removed with everything in it by TearDownTestSuite.
std::string map_dir;
// Model poly of each body made by make_body, indexed by record number; sl_planets[i].poly points
// into this array.
RNT_poly body_polys[5];
// slmp_app.target_planet points here, so a pick writes the chosen record here; SetUp resets it to
// 1 before each test.
uint32_t target_planet;
uint8_t target_kind;
// Poly of kz_ships[0]; the ship-placement and autopilot tests set its x, y and z before asking for
// a map position.
RNT_poly ship_poly;

// Returns SP_NO_POLY_DEF when either the table slot or the three-vertex definition can't be had;
// otherwise it records the definition's size class and radius in the claimed slot and returns that
// slot's id.
uint32_t make_model(float radius)
{
    const uint32_t id = sp_find_free_poly_def_table();
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (id == SP_NO_POLY_DEF || sp_find_free_poly_def(3, &model, &size_class) != 0)
        return SP_NO_POLY_DEF;
    model->vertex_count = 3;
    model->radius = radius;
    sp_poly_table[id] = {size_class, model};
    return id;
}

// Zeroes record i and fills its position, size, parent and moon index; visible_radius is 1.2 times
// the radius, the factor the ship-placement test uses for its map radius R.
void make_body(uint32_t i, uint8_t type, float x, float z, float radius, uint32_t parent, uint32_t moon)
{
    PLT_planet &p = sl_planets[i];
    // Zeroed first so every field not set below, such as ring and city_count, starts at zero.
    std::memset(static_cast<void *>(&p), 0, sizeof p);
    p.number = i;
    p.type = type;
    p.x = x, p.z = z;
    p.radius = radius;
    p.visible_radius = radius * 1.2f;
    p.parent = parent;
    p.moon_index = moon;
    // Distance from the origin: body 2 at x 2e8 gets 2e8, and moon 3 at 2.03e8 gets 2.03e8
    // although it lies 3e6 from its parent.
    p.orbit_radius = std::sqrt(x * x + z * z);
    p.station_index = -1;
    p.ring_poly_id = PL_NONE;
    RNT_poly &m = body_polys[i];
    rn_init_poly(&m);
    m.x = x, m.z = z;
    // Each body gets a model whose radius equals the body's radius.
    m.poly_def_id = make_model(radius);
    p.poly = &m;
    std::snprintf(p.name, sizeof p.name, "Body %u", i);
}

class SolarMapTest : public ::testing::Test {
protected:
    // Runs once per suite: it copies the small galaxy database into a scratch directory, works
    // from there while logs and the galaxy are set up, allocates the shared tables, makes four
    // bodies, then returns to the old working directory.
    static void SetUpTestSuite()
    {
        // mkdtemp writes the created directory's name back into this buffer in place of the Xs.
        char pattern[] = "/tmp/deepfield_slmp_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        map_dir = pattern;
        // The copy is renamed gal_db.txt under galaxy/ in the scratch directory.
        std::string cmd = "mkdir -p " + map_dir + "/galaxy && cp " DF_TEST_DATA
                          "/../../data/galaxy/gal_db_small.txt " + map_dir + "/galaxy/gal_db.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Logs and database files opened by relative path in the calls below land in the scratch
        // directory.
        ASSERT_EQ(chdir(map_dir.c_str()), 0);
        ut_start_logs();
        ut_open_diag_log("w");
        mt_create_angle_tables();
        ut_text_buffer = static_cast<char *>(in_malloc(IN_TEXT_BUFFER_SIZE, "Text Buffer"));
        sl_planets = static_cast<PLT_planet *>(in_malloc(PL_MAX_PLANETS * sizeof(PLT_planet), "Planet"));
        kz_ships = static_cast<KZSHT_ship *>(in_malloc(KZ_MAX_SHIPS * sizeof(KZSHT_ship), "Ships"));
        kzst_stations = static_cast<KZSTT_station *>(in_malloc(KZST_MAX_STATIONS * sizeof(KZSTT_station), "Stations"));
        sp_poly_table = static_cast<SPT_poly_entry *>(
            in_malloc(SP_POLY_TABLE_SIZE * sizeof(SPT_poly_entry), "Poly Table"));
        // One pool per size class, sized as record size times that class's record count.
        for (int c = 0; c < SP_CLASSES; ++c)
            sp_poly_defs[c] = static_cast<uint8_t *>(in_malloc(
                sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records, sp_poly_classes[c].label));
        // Star 0 is also the star whose exploration records the planet window tests set and read.
        sl_system_state.star = 0;
        gl_init();
        gldb_create_explore_db();
        // Cleared, then pointed at this file's target variables so picks can be checked here.
        slmp_app = {};
        slmp_app.target_planet = &target_planet;
        slmp_app.target_kind = &target_kind;
        slmpwn_window_init();
        // The sun, a life planet, a ringed gas giant (the outermost main planet) and its moon.
        make_body(0, 24, 0.0f, 0.0f, 12480000.0f, 0, 0);
        // Main planet at 92,480,000 on the negative x side.
        make_body(1, 6, -92480000.0f, 0.0f, 118000.0f, 0, 0);
        make_body(2, 1, 200000000.0f, 0.0f, 800000.0f, 0, 0);
        sl_planets[2].ring = 1;
        // Moon of record 2 with moon index 1, 3,000,000 beyond its parent.
        make_body(3, 4, 203000000.0f, 0.0f, 20000.0f, 2, 1);
        // Counts the sun with the main planets: records 0, 1 and 2.
        sl_system_state.main_count = 3;
        sl_system_state.planet_count = 4;
        rn_init_poly(&ship_poly);
        kz_ships[0].poly = &ship_poly;
        ASSERT_EQ(chdir(cwd), 0);
    }
    static void TearDownTestSuite()
    {
        // Quoted so the shell takes the directory as a single argument.
        std::string cmd = "rm -rf '" + map_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Sets a 1280 by 1024 screen, clears all key and mouse state so nothing held in one test
    // carries into the next, and rebuilds the map so view distance, pitch, yaw and snap start
    // fresh.
    void SetUp() override
    {
        saved_screen_ = sc_screen;
        sc_screen.width = 1280, sc_screen.height = 1024;
        sc_screen.half_width = 640, sc_screen.half_height = 512;
        sc_screen.vfov_tangent = 0.5f; // a focal length of 1024
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
        di_mouse_state = {};
        di_old_mouse_state = {};
        slmpwn_snap_to_planet = 1;
        target_planet = 1;
        gldb_create_explore_db(); // what a test explored is unexplored again
        // Rebuilds the map for all four records, undoing zoom, turns and snaps made by an earlier
        // test.
        slmp_init_solar_system_map(sl_planets, 4);
        slmp_det_camera();
    }
    void TearDown() override { sc_screen = saved_screen_; }

    // Holds a key for count frames: the first frame sees a fresh press because the old state is 0,
    // later frames see it held; afterwards both states are cleared so the key is released.
    static void frames(uint8_t key, int count)
    {
        for (int i = 0; i < count; ++i) {
            di_keys[key] = 0x80;
            slmp_key_input();
            di_old_keys[key] = 0x80;
        }
        di_keys[key] = di_old_keys[key] = 0;
    }
    // A left click at a screen point, as the frame's input sees it.
    static void click(int32_t x, int32_t y)
    {
        // Pressed now and not before, so the input code sees a new press; the button is then
        // released so a later frame doesn't press again.
        game_mouse_x = x, game_mouse_y = y;
        di_mouse_state.buttons[0] = 0x80;
        di_old_mouse_state.buttons[0] = 0;
        slmp_key_input();
        di_mouse_state.buttons[0] = 0;
    }
    // Recomputes camera and culling so screen positions match the current view; returns null when
    // the object is not among the culled entries, and the pointer stays valid only until the next
    // cull.
    static const CLT_cull_object *entry_of(uint32_t index)
    {
        slmp_det_camera();
        slmp_cull_map_objects(slmp_map_polys);
        for (uint16_t i = 0; i < slmp_map_object_count; ++i)
            if (slmp_map_objects[i].index == index)
                return &slmp_map_objects[i];
        return nullptr;
    }
    // Projected radius in pixels; a third of the screen's focal length is 1024 / 3, about 341.3
    // pixels.
    static float on_screen(const RNT_poly *m)
    {
        return slmp_model_radius(m) * m->scale / slmp_view_dist * slmp_focal_length;
    }
    // Restored by TearDown, since SetUp overwrites the shared screen.
    SCT_screen saved_screen_;
};

TEST_F(SolarMapTest, SetUpScalesTheSystemAndOpensOnTheOutermostMainOrbit)
{
    // Outermost main orbit 2e8 at orbit scale 0.002 gives 400,000; over tan of 300 (about 0.57735)
    // and times 1.2 that is about 831,400.
    EXPECT_FLOAT_EQ(slmp_view_dist, 200000000.0f * 0.002f / mt_tan(300) * 1.2f);
    EXPECT_NEAR(slmp_view_dist, 200000000.0f * 0.002f / 0.57735f * 1.2f, 5.0f);
    EXPECT_EQ(slmp_max_view_dist, slmp_view_dist);
    // Four records with 72 lines each.
    EXPECT_EQ(slmp_orbit_count, 4u * 72u);
    EXPECT_EQ(slmp_orbit_lines[0].colour, 0x000000DFu);
    // Four bodies, then the player marker and the target marker.
    const uint8_t kinds[6] = {SLMP_KIND_SUN, SLMP_KIND_BODY, SLMP_KIND_RINGED, SLMP_KIND_BODY, SLMP_KIND_PLAYER,
                              SLMP_KIND_TARGET};
    // Sun 0.0035, ringed giant 0.03, the other two bodies 0.07.
    const float scales[4] = {0.0035f, 0.07f, 0.03f, 0.07f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(slmp_map_kinds[i], kinds[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(slmp_map_polys[i].scale, scales[i]) << i;
    // The moon: its offset at the moon scale, moved by its parent at the orbit scale.
    EXPECT_FLOAT_EQ(slmp_map_polys[3].x, 3000000.0f * 0.02f + 200000000.0f * 0.002f);
    // The player marker has no model id (all bits set) yet is in use; the target marker is not in
    // use.
    EXPECT_EQ(slmp_map_polys[4].poly_def_id, 0xFFFFFFFFu);
    EXPECT_EQ(slmp_map_polys[4].in_use, 1);
    EXPECT_EQ(slmp_map_polys[5].in_use, 0);
    EXPECT_EQ(slmp_pitch, 300);
    EXPECT_EQ(slmp_yaw, 0);
    EXPECT_EQ(slmp_snap_planet, -1);
    EXPECT_EQ(slmpwn_view_mode, SLMPWN_VIEW_SUN);
}

TEST_F(SolarMapTest, SunAloneOpensAtItsOwnSizeTimesTen)
{
    slmp_init_solar_system_map(sl_planets, 1);
    // One record has no main orbit, so 12,480,000 × 0.0035 × 10 = 436,800.
    EXPECT_FLOAT_EQ(slmp_view_dist, 12480000.0f * 0.0035f * 10.0f);
    float pos[3];
    ship_poly.x = 50000000.0f, ship_poly.y = ship_poly.z = 0.0f;
    slmp_det_ship_map_position(0, pos);
    // With no body to sit by, the ship is placed at the orbit scale: 5e7 × 0.002 = 100,000.
    EXPECT_FLOAT_EQ(pos[0], 50000000.0f * 0.002f);
}

// The opening distance comes from the outermost main orbit however small the system; only a
// system without a main planet, or with one at no distance, falls back on the sun's size.
TEST_F(SolarMapTest, OpeningDistanceFollowsTheOutermostMainOrbitOfAnySystem)
{
    const float sun_floor = 12480000.0f * 0.0035f * 10.0f; // 436800
    struct Case {
        const char *what;
        uint32_t mains; // records 1 ... mains are main planets, the rest moons of record 1
        uint32_t count;
        float orbits[4];
        float want;
    };
    const Case cases[] = {
        {"one main planet at 1e8", 1, 2, {0, 1e8f}, 1e8f * 0.002f / 0.57735f * 1.2f},
        {"three main planets, the last at 1e8", 3, 4, {0, 3e7f, 6e7f, 1e8f}, 1e8f * 0.002f / 0.57735f * 1.2f},
        {"two main planets and a moon, the last main at 5e7", 2, 4, {0, 3e7f, 5e7f, 2e6f},
         5e7f * 0.002f / 0.57735f * 1.2f},
        {"three main planets, the last at 2e8", 3, 4, {0, 5e7f, 1e8f, 2e8f}, 2e8f * 0.002f / 0.57735f * 1.2f},
        {"no main planet", 0, 1, {0}, sun_floor},
        {"a main planet at no distance", 1, 2, {0, 0}, sun_floor},
    };
    // Works on a copy, so the shared sl_planets records stay as they are.
    PLT_planet table[4];
    for (const Case &c : cases) {
        for (uint32_t i = 0; i < 4; ++i) {
            table[i] = sl_planets[i];
            table[i].parent = i <= c.mains ? 0 : 1;
            table[i].moon_index = i <= c.mains ? 0 : 1;
            table[i].orbit_radius = c.orbits[i];
        }
        // main_count counts the sun, so one main planet gives 2.
        sl_system_state.main_count = c.mains + 1;
        slmp_init_solar_system_map(table, c.count);
        EXPECT_NEAR(slmp_view_dist, c.want, c.want * 1e-5f) << c.what;
        EXPECT_EQ(slmp_max_view_dist, slmp_view_dist) << c.what;
    }
    // Restores the shared system for the tests that follow.
    sl_system_state.main_count = 3;
    slmp_init_solar_system_map(sl_planets, 4);
}

TEST_F(SolarMapTest, KeysTurnWithinTheirLimits)
{
    // DirectInput scan codes for the arrow keys.
    constexpr uint8_t UP = 0xC8, DOWN = 0xD0, LEFT = 0xCB, RIGHT = 0xCD;
    struct Case {
        uint8_t key;
        int32_t pitch, yaw;
        int frames;
        int32_t want_pitch, want_yaw;
    };
    // The cases imply 30 a frame: pitch stops at 0 and at 895, and yaw wraps at 3600, so 3590 + 30
    // = 20, 10 − 30 = 3580, and 120 frames of 30 come back to 0.
    const Case cases[] = {
        {UP, 60, 0, 5, 0, 0},          {DOWN, 850, 0, 5, 895, 0},  {LEFT, 300, 3590, 1, 300, 20},
        {RIGHT, 300, 10, 1, 300, 3580}, {RIGHT, 300, 0, 120, 300, 0},
    };
    for (const Case &c : cases) {
        slmp_pitch = c.pitch, slmp_yaw = c.yaw;
        frames(c.key, c.frames);
        EXPECT_EQ(slmp_pitch, c.want_pitch) << int(c.key);
        EXPECT_EQ(slmp_yaw, c.want_yaw) << int(c.key);
    }
}

TEST_F(SolarMapTest, ZoomStopsAtTenPixelsThirdOfTheScreenAndTheMaximumDistance)
{
    // DirectInput scan codes for Page Up and Page Down.
    constexpr uint8_t PAGE_UP = 0xC9, PAGE_DOWN = 0xD1;
    frames(PAGE_DOWN, 50);
    EXPECT_FLOAT_EQ(slmp_view_dist, slmp_max_view_dist); // no snapped body: only the maximum holds it
    const CLT_cull_object *moon = entry_of(3); // small enough to reach 10 pixels within the maximum
    ASSERT_NE(moon, nullptr);
    // Clicking the moon snaps to it, and the zoom limits then follow its size on screen.
    click(moon->screen_x, moon->screen_y);
    ASSERT_EQ(slmp_snap_planet, 3);
    // 400 frames are enough to reach each limit, so the size shows where zoom stopped.
    frames(PAGE_UP, 400);
    EXPECT_NEAR(on_screen(slmp_snap_model), 1024.0f / 3.0f, 0.01f);
    frames(PAGE_DOWN, 400);
    EXPECT_NEAR(on_screen(slmp_snap_model), 10.0f, 0.001f);
}

TEST_F(SolarMapTest, PicksTakeBodiesOnlyAndSnapOffChangesOnlyTheTarget)
{
    float pos[3];
    // 472,000 world units beyond planet 1 in x.
    ship_poly.x = -92480000.0f + 472000.0f, ship_poly.y = ship_poly.z = 0.0f;
    slmp_det_ship_map_position(0, pos);
    RNT_poly &marker = slmp_map_polys[slmp_player_marker];
    marker.x = pos[0], marker.y = pos[1], marker.z = pos[2];
    // Move the marker clear of planet 1 so only the marker lies under the pointer.
    marker.y += 60000.0f;
    const CLT_cull_object *m = entry_of(slmp_player_marker);
    ASSERT_NE(m, nullptr);
    // The marker lies under the pointer, but neither snap nor target changes.
    click(m->screen_x, m->screen_y);
    EXPECT_EQ(slmp_snap_planet, -1);
    EXPECT_EQ(target_planet, 1u);

    // With snap off, a pick only changes the target and the window's planet; camera, look-at point
    // and distance stay.
    slmpwn_snap_to_planet = 0;
    const CLT_cull_object *gas = entry_of(2);
    ASSERT_NE(gas, nullptr);
    const float dist = slmp_view_dist;
    click(gas->screen_x, gas->screen_y);
    EXPECT_EQ(target_planet, 2u);
    EXPECT_EQ(slmp_snap_planet, -1);
    EXPECT_EQ(slmp_snap_model, nullptr);
    EXPECT_EQ(slmp_look_at[0], 0.0f);
    EXPECT_EQ(slmp_view_dist, dist);
    EXPECT_EQ(slmpwn_planet_id, 2u);

    slmpwn_snap_to_planet = 1;
    const CLT_cull_object *sun = entry_of(0);
    ASSERT_NE(sun, nullptr);
    // With snap on again, picking the sun snaps to it and sets the window's sun view.
    click(sun->screen_x, sun->screen_y);
    EXPECT_EQ(slmp_snap_planet, 0);
    EXPECT_EQ(target_planet, 0u);
    EXPECT_EQ(slmpwn_view_mode, SLMPWN_VIEW_SUN);
}

TEST_F(SolarMapTest, ShipNearABodySitsByItUntilFourMapRadiiThenComesFromTheSun)
{
    // Planet 1's map radius: 118,000 × 0.07 × 1.2 = 9,912; each map unit is 500 world units.
    const float R = 118000.0f * 0.07f * 1.2f;
    const float world_per_map = 1.0f / 0.002f;
    float pos[3];
    // Three map radii above planet 1.
    ship_poly.x = -92480000.0f, ship_poly.y = 3.0f * R * world_per_map, ship_poly.z = 0.0f;
    slmp_det_ship_map_position(0, pos);
    EXPECT_NEAR(pos[0], slmp_map_polys[1].x, 1.0f);
    // The height is the world offset at the orbit scale: 3 × 9,912 = 29,736.
    EXPECT_NEAR(pos[1], 3.0f * R, 1.0f);
    // Five: on its direction from the sun at the orbit scale of planet 1.
    ship_poly.y = 5.0f * R * world_per_map;
    slmp_det_ship_map_position(0, pos);
    const float d0 = std::sqrt(ship_poly.x * ship_poly.x + ship_poly.y * ship_poly.y);
    // Reduces to the world position times 0.002.
    EXPECT_NEAR(pos[0], ship_poly.x / d0 * d0 * 0.002f, 1.0f);
    EXPECT_NEAR(pos[1], ship_poly.y / d0 * d0 * 0.002f, 1.0f);
}

// The destination box's second line through a run: engaged, the autopilot's planning step moves on
// while the line still offers to disengage; after A it reads "Disengaging Autopilot" until the ship
// has slowed to rest and the mode leaves AUTO_PILOT.
TEST_F(SolarMapTest, AutopilotLineFollowsTheDisengageRequestNotThePlanningStep)
{
    KZSHT_ship &s = kz_ships[0];
    // The ship is restored at the end, since later tests share kz_ships[0].
    const KZSHT_ship saved = s;
    s.player = 1;
    s.mode = KZ_MODE_USER;
    s.speed = s.acceleration = 0.0f;
    s.max_acceleration = 5.0f;
    ship_poly.x = -80000000.0f, ship_poly.y = ship_poly.z = 0.0f;
    EXPECT_STREQ(slmp_autopilot_state_text(), "'A' to engage Autopilot");
    // Snapped planet and destination vertex give the A key a destination.
    slmp_snap_planet = 1;
    slmp_dest_vertex = 0;
    frames(DIK_A, 1);
    ASSERT_EQ(s.mode, KZ_MODE_AUTO_PILOT);
    EXPECT_STREQ(slmp_autopilot_state_text(), "'A' to disengage current heading");
    for (uint8_t step : {1, 2, 3, 5}) {
        s.autopilot_step = step;
        EXPECT_STREQ(slmp_autopilot_state_text(), "'A' to disengage current heading") << int(step);
    }
    // A second A while moving asks to disengage; the mode stays AUTO_PILOT until the ship is at
    // rest.
    s.speed = 300.0f;
    frames(DIK_A, 1);
    EXPECT_EQ(s.mode, KZ_MODE_AUTO_PILOT);
    EXPECT_STREQ(slmp_autopilot_state_text(), "Disengaging Autopilot");
    int updates = 0;
    // Bounded at 1000 updates so a ship that never slows ends the loop.
    for (; updates < 1000 && s.mode == KZ_MODE_AUTO_PILOT; ++updates) {
        EXPECT_STREQ(slmp_autopilot_state_text(), "Disengaging Autopilot");
        kzshnv_det_auto_pilot_speed(&s, 4000.0f, ship_poly.ax, ship_poly.ay);
    }
    EXPECT_EQ(s.mode, KZ_MODE_USER);
    EXPECT_STREQ(slmp_autopilot_state_text(), "'A' to engage Autopilot");
    // Clears the destination so later tests open without one.
    slmp_snap_planet = slmp_dest_vertex = -1;
    s = saved;
}

/* ---- the planet window ---- */

uint8_t kind_of(int pane, int gadget)
{
    // Kind of a gadget in a pane of the planet window's body.
    return slmpwn_planet_win->panes[pane].body.gadgets[gadget].kind;
}

TEST_F(SolarMapTest, UnexploredPlanetShowsOnlyAutopilotDetailsAndRotate)
{
    // Cities alone don't add gadgets while the planet is unexplored; SetUp rebuilt the exploration
    // database.
    sl_planets[1].city_count = 2;
    slmpwn_rotate = 1;
    slmpwn_show_body(1);
    int shown = 0;
    for (int g = 0; g < WN_MAX_GADGETS; ++g)
        shown += kind_of(1, g) != WN_GADGET_UNUSED;
    EXPECT_EQ(shown, 3);
    // The three shown are press button 5, push button 10 and check box 60.
    EXPECT_EQ(kind_of(1, 5), WN_PRESS_BUTTON);
    EXPECT_EQ(kind_of(1, 10), WN_PUSH_BUTTON);
    EXPECT_EQ(kind_of(1, 60), WN_CHECK_BOX);
    slmpwn_rotate = 0;
    // Turning rotation off through check box 60 brings up slider 61.
    slmpwn_planet_win_cb(1, 60);
    EXPECT_EQ(kind_of(1, 61), WN_SLIDER_INT);
    slmpwn_rotate = 1;
}

TEST_F(SolarMapTest, PageButtonsPackFromTheLeftAndACityBringsItsAutopilot)
{
    gldb_set_planet_explored(sl_system_state.star, 1);
    ASSERT_NE(gldb_det_planet_explored(sl_system_state.star, 1), 0);
    struct Case {
        uint32_t cities;
        bool station;
        int32_t stations_x, flora_x;
    };
    // Page buttons sit 70 apart from x 80: station at 80 pushes flora to 150; cities add one at 80
    // and push the others one step; without a station gadget 30 is unused.
    const Case cases[] = {{0, true, 80, 150}, {2, true, 150, 220}, {2, false, -1, 150}};
    for (const Case &c : cases) {
        sl_planets[1].city_count = c.cities;
        sl_planets[1].station_index = c.station ? 3 : -1;
        kzst_stations[3].in_use = c.station ? 1 : 0;
        slmpwn_show_body(1);
        const WNT_pane_body &b = slmpwn_planet_win->panes[1].body;
        if (c.stations_x < 0)
            EXPECT_EQ(b.gadgets[30].kind, WN_GADGET_UNUSED);
        else
            EXPECT_EQ(b.gadgets[30].x, c.stations_x);
        EXPECT_EQ(b.gadgets[40].x, c.flora_x);
        EXPECT_EQ(b.gadgets[50].x, c.flora_x + 70);
    }
    sl_planets[1].city_count = 2;
    std::snprintf(sl_planets[1].cities[1].name, PL_NAME_SIZE, "Portside");
    slmpwn_show_body(1);
    // Gadget 20 opens the city pane 4, with no autopilot button until a city is chosen.
    slmpwn_planet_win_cb(1, 20);
    EXPECT_EQ(slmpwn_planet_win->panes[4].type, WN_PANE_BUTTONS);
    EXPECT_EQ(kind_of(4, 19), WN_GADGET_UNUSED);
    // Gadget 11 chooses city 1, showing its name and its autopilot button.
    slmpwn_planet_win_cb(4, 11);
    EXPECT_EQ(slmpwn_city_id, 1u);
    EXPECT_EQ(kind_of(4, 19), WN_PRESS_BUTTON);
    EXPECT_STREQ(kind_of(4, 19) ? slmpwn_planet_win->panes[4].body.gadgets[19].label : "", "AUTO PILOT TO CITY");
    EXPECT_NE(std::strstr(slmpwn_city_text, "Portside"), nullptr);
    kzst_stations[3].in_use = 0;
}

TEST_F(SolarMapTest, ErrorWindowStaysHiddenWithoutATimeOutAndCutsLongTexts)
{
    // With no time-out the error window is never shown.
    in_window_settings.error_timeout = 0;
    slmpwn_display_error("FAILED TO SAVE GAME");
    EXPECT_EQ(slmpwn_error_win->hidden, 1u);
    in_window_settings.error_timeout = 5;
    // Longer than the buffer, so only SLMPWN_ERROR_TEXT_SIZE − 1 characters are kept.
    std::string longer(SLMPWN_ERROR_TEXT_SIZE + 500, 'x');
    longer += "%s%n";
    slmpwn_display_error(longer.c_str());
    EXPECT_EQ(slmpwn_error_win->hidden, 0u);
    EXPECT_EQ(std::strlen(slmpwn_error_text), SLMPWN_ERROR_TEXT_SIZE - 1);
    // Hidden again so later tests start without an error window.
    slmpwn_error_win->hidden = 1;
}

} // namespace
