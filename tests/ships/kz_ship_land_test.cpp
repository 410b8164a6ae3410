// Landing and take-off on a hand-made planet with a small built surface on its sphere, two cities of
// one pad each: the request's codes, the ground landing and take-off of the player, an AI ship's
// city landing, a city with no free spot, and indices that name nothing.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float R = 10000.0f; // the planet's radius
const MTT_vector C = {1000.0f, 2000.0f, 3000.0f};

std::vector<uint32_t> camera_kinds;
void record_camera(uint32_t kind)
{
    camera_kinds.push_back(kind);
}

float length(const MTT_vector &v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class LandTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        mt_create_angle_tables();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        city_db = std::make_unique<FRBDT_city_db>();
        kz_ships = ships.data();
        rn_polys = polys.data();
        sl_planets = planets.data();
        sl_system_state.planet_count = 3;
        sl_system_state.current_planet = 1;
        sl_system_state.race = 0;
        frbd_city_db = city_db.get();
        kz_set_camera_kind = record_camera;
        camera_kinds.clear();
        sc_screen_mode = SC_FLIGHT;

        PLT_planet &p = planets[1];
        p.poly = &polys[RN_MAX_POLYS];
        p.poly->x = C.x, p.poly->y = C.y, p.poly->z = C.z;
        p.x = C.x, p.y = C.y, p.z = C.z;
        p.radius = R;
        p.city_count = 2;
        fr_active = p.poly;
        fr_planet = &p;

        // City 0 straight out along +z, city 1 along +x; each a building and one pad.
        city_db->planet = 1;
        city_db->cities = 2;
        city(0, {0.0f, 0.0f, R}, {0.0f, 400.0f, R});
        city(1, {R, 0.0f, 0.0f}, {R, 0.0f, 400.0f});

        player = &place(0, {0.0f, 0.0f, -(R + 500.0f)});
        player->player = 1;
        player->altitude = 500.0f;
        if (!fr_split_poly)
            fr_init();
        surface_toward({0.0f, 0.0f, -1.0f}); // under the player
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        rn_polys = nullptr;
        sl_planets = nullptr;
        sl_system_state.planet_count = 0;
        sl_system_state.current_planet = 0;
        frbd_city_db = nullptr;
        fr_active = nullptr;
        fr_planet = nullptr;
        fr_phase = 0;
        kz_set_camera_kind = nullptr;
        sc_screen_mode = SC_FLIGHT;
        TempDirTest::TearDown();
    }

    static MTT_vector at(const MTT_vector &local)
    {
        return {C.x + local.x, C.y + local.y, C.z + local.z};
    }
    void city(int i, const MTT_vector &base, const MTT_vector &pad)
    {
        SDBDT_build_inst &c = city_db->instances[i];
        c.size = 300.0f;
        MTT_vector b = at(base), p = at(pad);
        std::memcpy(c.base.world, &b, sizeof c.base.world);
        c.pad_count = 1;
        SDBDT_pad &d = c.pads[0];
        d.half_width = 100.0f;
        d.half_height = 10.0f;
        d.distance = length(pad);
        std::memcpy(d.part.world, &p, sizeof d.part.world);
        std::memcpy(d.anchor, &p, sizeof d.anchor);
    }
    KZSHT_ship &place(uint32_t i, const MTT_vector &local, float radius = 20.0f)
    {
        KZSHT_ship &s = kz_ships[i];
        s = KZSHT_ship{};
        s.poly = &polys[i];
        polys[i] = RNT_poly{};
        polys[i].in_use = 1;
        MTT_vector w = at(local);
        polys[i].x = w.x, polys[i].y = w.y, polys[i].z = w.z;
        kz_reset_orientation(s.poly);
        s.design.radius = s.radius = radius;
        s.design.max_rotation = 100;
        for (SDSHT_weapon_pos &w : s.design.weapons)
            w.kind = 65535, w.row = 65535, w.weapon = 65535;
        for (SDSHT_gear_state &g : s.design.gear)
            g.full_extension = 100;
        s.max_speed = 20.0f;
        s.max_acceleration = 1.0f;
        s.undercarriage_height = 5.0f;
        s.status = KZSH_STATUS_GEAR | KZSH_STATUS_GEAR_USABLE;
        s.altitude = 100000.0f;
        s.range = 1000.0f;
        s.step = 1;
        s.landing_city = -1;
        s.landing_planet = 1;
        return s;
    }
    // A small built surface toward dir (a unit vector) from the centre: a flat fan of eight faces
    // of open ground, 1000 units in radius, around a vertex on the sphere, its normal tipped from
    // dir by `tilt` (across, towards +x for dir -z), selected and seen as a build cycle sees it
    // from two radii out along dir. A ship on the line through that vertex has the sphere's
    // height above it exactly.
    void surface_toward(const MTT_vector &dir, float tilt = 0.0f)
    {
        FRT_fractal_poly &m = *fr_split_poly;
        for (int k = 0; k < 3; ++k)
            m.angles[k] = 0;
        m.position[0] = C.x, m.position[1] = C.y, m.position[2] = C.z;
        // Two axes across the fan's normal dir + tilt x u.
        MTT_vector u = std::fabs(dir.x) < 0.5f ? MTT_vector{1, 0, 0} : MTT_vector{0, 1, 0};
        MTT_vector w = {dir.y * u.z - dir.z * u.y, dir.z * u.x - dir.x * u.z, dir.x * u.y - dir.y * u.x};
        u = {w.y * dir.z - w.z * dir.y, w.z * dir.x - w.x * dir.z, w.x * dir.y - w.y * dir.x};
        MTT_vector across = {u.x - tilt * dir.x, u.y - tilt * dir.y, u.z - tilt * dir.z};
        const float l = length(across);
        across = {across.x / l, across.y / l, across.z / l};
        m.vertices[0] = {dir.x * R, dir.y * R, dir.z * R};
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * static_cast<float>(M_PI) / 4.0f;
            m.vertices[1 + i] = {dir.x * R + (across.x * std::cos(a) + w.x * std::sin(a)) * 1000.0f,
                                 dir.y * R + (across.y * std::cos(a) + w.y * std::sin(a)) * 1000.0f,
                                 dir.z * R + (across.z * std::cos(a) + w.z * std::sin(a)) * 1000.0f};
            FRT_fractal_face face{};
            face.type = 3;
            face.vertex[0] = 0;
            face.vertex[1] = static_cast<uint32_t>(1 + i);
            face.vertex[2] = static_cast<uint32_t>(1 + (i + 1) % 8);
            m.faces[i] = face;
        }
        m.vertex_count = 9;
        m.face_count = 8;
        MTT_vector look = {-dir.x, -dir.y, -dir.z};
        fr_view_pos[0] = C.x + dir.x * 2.0f * R;
        fr_view_pos[1] = C.y + dir.y * 2.0f * R;
        fr_view_pos[2] = C.z + dir.z * 2.0f * R;
        mt_det_vector_angles(&look, &look, &fr_view_angles[0], &fr_view_angles[1], &fr_view_angles[2]);
        for (int k = 0; k < 3; ++k)
            fr_view_offset[k] = m.position[k] - fr_view_pos[k];
        fr_transform_to_view(&m, fr_view_offset, fr_view_angles[0], fr_view_angles[1],
                             fr_view_angles[2]);
        fr_max_face_radius = 2000.0f;
        fr_phase = 15;
    }
    // Height of the ship's centre above the sphere.
    float height(const KZSHT_ship &s) const
    {
        return length({s.poly->x - C.x, s.poly->y - C.y, s.poly->z - C.z}) - R;
    }
    // Runs the player's frame until the mode is reached; false after too many frames.
    bool player_until(uint8_t mode, int frames = 3000)
    {
        for (int i = 0; i < frames && player->mode != mode; ++i)
            kz_determine_move_ship(player);
        return player->mode == mode;
    }
    bool ai_until(uint32_t index, uint8_t mode, int frames = 3000)
    {
        for (int i = 0; i < frames && kz_ships[index].mode != mode; ++i)
            kzshmv_execute_mode(index);
        return kz_ships[index].mode == mode;
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<PLT_planet> planets;
    std::unique_ptr<FRBDT_city_db> city_db;
    KZSHT_ship *player = nullptr;
};

TEST_F(LandTest, RequestCodesFollowTheChecksInOrder)
{
    struct Case {
        const char *name;
        uint8_t mode;
        float speed, altitude;
        bool surface, gear;
        MTT_vector local;
        uint32_t code;
        int32_t city;
    };
    const MTT_vector ground = {0.0f, 0.0f, -(R + 500.0f)}, over_city = {0.0f, 0.0f, R + 5000.0f};
    const MTT_vector high = {0.0f, 0.0f, -(R + 4000.5f)}, at_4000 = {0.0f, 0.0f, -(R + 4000.0f)};
    const Case cases[] = {
        {"speed 7", 0, 7.0f, 500.0f, true, true, ground, 0, -1},
        {"speed 7.01", 0, 7.01f, 500.0f, true, true, ground, 6, 5},
        {"auto-pilot", KZ_MODE_AUTO_PILOT, 0.0f, 500.0f, true, true, ground, 5, 5},
        {"already landing", 50, 0.0f, 500.0f, true, true, ground, 0, 5},
        {"no surface", 0, 0.0f, 500.0f, false, true, ground, 7, 5},
        {"no gear", 0, 0.0f, 500.0f, true, false, ground, 20, 5},
        {"4000.5 no city", 0, 0.0f, 4000.5f, true, true, high, 8, -1},
        {"4000 no city", 0, 0.0f, 4000.0f, true, true, at_4000, 0, -1},
        {"5000 over a city", 0, 0.0f, 5000.0f, true, true, over_city, 0, 0},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = place(0, c.local);
        s.player = 1;
        s.mode = c.mode;
        s.speed = c.speed;
        s.altitude = c.altitude;
        s.landing_city = 5;
        s.landing_planet = 9;
        if (!c.gear)
            s.status = 0;
        fr_active = c.surface ? planets[1].poly : nullptr;
        sc_screen_mode = SC_FLIGHT;
        EXPECT_EQ(kzld_request_landing(0), c.code) << c.name;
        EXPECT_EQ(s.landing_city, c.city) << c.name;
        bool accepted = c.code == 0 && c.mode == 0;
        EXPECT_EQ(s.mode, accepted ? KZ_MODE_LANDING_P1 : c.mode) << c.name;
        EXPECT_EQ(sc_screen_mode, accepted ? uint32_t(SC_PLANET_SURFACE) : uint32_t(SC_FLIGHT)) << c.name;
        if (accepted) {
            EXPECT_EQ(s.landing_planet, 1u) << c.name;
            EXPECT_NEAR(s.landing_down[2], c.local.z > 0.0f ? -1.0f : 1.0f, 1e-5f) << c.name;
        }
    }
    fr_active = planets[1].poly;

    // A lost Front Lower Leg leaves the gear unusable.
    KZSHT_ship &s = place(0, ground);
    s.player = 1;
    s.altitude = 500.0f;
    s.design.comp_count = 2;
    s.design.comps[0].type = 12; // front upper leg
    s.design.comps[1].type = 13; // front lower leg
    s.design.comps[0].max_damage = s.design.comps[1].max_damage = 10;
    kzshdm_det_ship_status(&s);
    EXPECT_NE(s.status & KZSH_STATUS_GEAR_USABLE, 0u);
    s.design.comps[1].damage = 10;
    kzshdm_det_ship_status(&s);
    EXPECT_EQ(kzld_request_landing(0), 20u);

    // The face under the ship must exist and face the way the ship stands from the centre.
    struct Face {
        MTT_vector toward;
        float tilt;
        uint32_t code;
    };
    const Face faces[] = {
        {{0.0f, 0.0f, -1.0f}, 0.2f, 0},  // normal off by about 0.2 across
        {{0.0f, 0.0f, -1.0f}, 0.4f, 10}, // off by more than 0.25
        {{1.0f, 0.0f, 0.0f}, 0.0f, 9},   // no face under the ship
    };
    for (const Face &f : faces) {
        surface_toward(f.toward, f.tilt);
        KZSHT_ship &t = place(0, ground);
        t.player = 1;
        t.altitude = 500.0f;
        EXPECT_EQ(kzld_request_landing(0), f.code) << f.toward.x << " " << f.tilt;
    }
    surface_toward({0.0f, 0.0f, -1.0f});
}

TEST_F(LandTest, AGroundLandingSettlesOnItsFeetAndTheTakeOffReturnsToFlight)
{
    player->speed = 3.0f;
    ASSERT_EQ(kzld_request_landing(0), 0u);
    ASSERT_EQ(camera_kinds, std::vector<uint32_t>{9});
    ASSERT_TRUE(player_until(KZ_MODE_LANDING_P3));
    // Where the surface gives no exact height the player's ship waits instead of guessing.
    fr_planet = nullptr;
    for (int i = 0; i < 20; ++i)
        kz_determine_move_ship(player);
    EXPECT_EQ(player->mode, KZ_MODE_LANDING_P3);
    EXPECT_EQ(player->mode_counter, 20u);
    fr_planet = &planets[1];
    ASSERT_TRUE(player_until(KZ_MODE_LANDED));
    EXPECT_NEAR(height(*player), player->undercarriage_height, 0.05f);
    EXPECT_EQ(player->speed, 0.0f);
    EXPECT_EQ(player->design.gear[0].extension, 100u);
    EXPECT_EQ(sc_screen_mode, uint32_t(SC_PLANET_SURFACE));
    // The player's ship stays landed until the take-off key.
    for (int i = 0; i < 50; ++i)
        kz_determine_move_ship(player);
    EXPECT_EQ(player->mode, KZ_MODE_LANDED);

    kzld_set_landing_camera();
    MTT_vector look = {player->poly->x - sc_view.x, player->poly->y - sc_view.y,
                       player->poly->z - sc_view.z};
    float d = length(look);
    // Landed, the camera stands 15 radii out across the ship's heading and half that above it.
    EXPECT_NEAR(d, 15.0f * player->design.radius * std::sqrt(1.25f), 1.0f);
    EXPECT_NEAR(sc_view.forward[0] * look.x / d + sc_view.forward[1] * look.y / d +
                    sc_view.forward[2] * look.z / d,
                1.0f, 1e-3f);

    kzld_start_takeoff(0);
    EXPECT_EQ(player->mode, KZ_MODE_TAKEOFF_P1);
    ASSERT_TRUE(player_until(KZ_MODE_USER));
    EXPECT_EQ(sc_screen_mode, uint32_t(SC_FLIGHT));
    EXPECT_EQ(camera_kinds.back(), 0u);
    EXPECT_EQ(player->design.gear[0].extension, 0u);
    EXPECT_GE(height(*player), 1000.0f);
}

TEST_F(LandTest, ThePlayerOverACityLandsOnItsPadAndEntersTheCityScreen)
{
    KZSHT_ship &s = place(0, {0.0f, 400.0f, R + 3000.0f});
    s.player = 1;
    s.altitude = 3000.0f;
    player = &s;
    const float across = length({0.0f, 400.0f, R});
    surface_toward({0.0f, 400.0f / across, R / across}); // under the city
    ASSERT_EQ(kzld_request_landing(0), 0u);
    EXPECT_EQ(s.landing_city, 0);
    ASSERT_TRUE(player_until(KZ_MODE_CITY_LANDED));
    EXPECT_EQ(sc_screen_mode, uint32_t(SC_CITY_DOCKED));
    const float *pad = city_db->instances[0].pads[0].part.world;
    MTT_vector from_pad = {s.landing_spot[0] - pad[0], s.landing_spot[1] - pad[1],
                           s.landing_spot[2] - pad[2]};
    EXPECT_NEAR(length(from_pad), 10.0f, 0.9f * 100.0f); // on the pad's top, inside its width
    MTT_vector from_spot = {s.poly->x - s.landing_spot[0], s.poly->y - s.landing_spot[1],
                            s.poly->z - s.landing_spot[2]};
    EXPECT_NEAR(length(from_spot), s.undercarriage_height, 0.05f);
    kzld_start_takeoff(0);
    EXPECT_EQ(sc_screen_mode, uint32_t(SC_PLANET_SURFACE));
}

TEST_F(LandTest, AnAIShipFliesInLandsOnAPadAndLeavesRepaired)
{
    KZSHT_ship &s = place(1, {3000.0f, 400.0f, R + 3000.0f});
    s.purpose = s.base_purpose = 3;
    s.nav_kind = KZNV_KIND_CITY;
    s.nav_index = 1u | (0u << 16);
    s.mode = KZ_MODE_CITY_LANDING_INIT;
    s.mode_duration = 5;
    ASSERT_TRUE(ai_until(1, KZ_MODE_LANDING_P1));
    EXPECT_EQ(s.landing_city, 0);
    ASSERT_TRUE(ai_until(1, KZ_MODE_CITY_LANDING_P2));
    EXPECT_GT(s.ground_height, kzld_det_approach_height());
    ASSERT_TRUE(ai_until(1, KZ_MODE_CITY_LANDED));
    EXPECT_EQ(s.landing_pad, 0u);
    MTT_vector from_spot = {s.poly->x - s.landing_spot[0], s.poly->y - s.landing_spot[1],
                            s.poly->z - s.landing_spot[2]};
    EXPECT_NEAR(length(from_spot), s.undercarriage_height, 0.05f);

    // The stay ends after its duration with the ship repaired.
    s.design.comp_count = 1;
    s.design.comps[0].type = 12;
    s.design.comps[0].max_damage = 10;
    s.design.comps[0].damage = 4;
    ASSERT_TRUE(ai_until(1, KZ_MODE_ENDED, 10));
    EXPECT_EQ(s.design.comps[0].damage, 0u);
    EXPECT_EQ(s.mode_counter, 0u);

    // A far ship landed at the city that comes into range is put on its spot and takes off.
    KZSHT_ship &far = place(3, {0.0f, 0.0f, R + 90000.0f});
    far.purpose = 3;
    far.nav_kind = KZNV_KIND_CITY;
    far.nav_index = 1u;
    far.mode = KZ_MODE_CITY_LANDED;
    far.far = 1;
    kzshmv_execute_mode(3);
    EXPECT_EQ(far.mode, KZ_MODE_TAKEOFF_P1);
    EXPECT_EQ(far.mode_counter, 50u);
    EXPECT_EQ(far.poly->z, far.landing_spot[2]);
    const float *pad = city_db->instances[0].pads[0].part.world;
    EXPECT_LT(length({far.poly->x - pad[0], far.poly->y - pad[1], far.poly->z - pad[2]}), 90.0f);
    EXPECT_NEAR(far.landing_down[2], -1.0f, 1e-3f);

    // In an alien system the approach is 200 higher.
    sl_system_state.race = 1;
    EXPECT_EQ(kzld_det_approach_height(), 1200.0f);
    sl_system_state.race = 0;
    EXPECT_EQ(kzld_det_approach_height(), 1000.0f);
}

TEST_F(LandTest, ACityWithNoFreeSpotSendsTheShipAway)
{
    const MTT_vector above_pad = {0.0f, 400.0f, R + 2000.0f};
    auto arriving = [&]() -> KZSHT_ship & {
        KZSHT_ship &s = place(1, above_pad);
        s.mode = KZ_MODE_CITY_LANDING_P1;
        s.landing_city = 0;
        s.landing_planet = 1;
        MTT_vector down = {0.0f, -400.0f, -(R + 2000.0f)};
        float l = length(down);
        s.landing_down[0] = down.x / l, s.landing_down[1] = down.y / l, s.landing_down[2] = down.z / l;
        return s;
    };
    // Free: a spot on the pad.
    KZSHT_ship &free_ship = arriving();
    kzld_execute_mode(1, false);
    EXPECT_EQ(free_ship.mode, KZ_MODE_CITY_LANDING_P2);

    // A wide ship standing on the pad covers every spot: the arriving ship leaves.
    KZSHT_ship &blocker = place(2, {0.0f, 400.0f, R + 15.0f}, 300.0f);
    blocker.mode = KZ_MODE_CITY_LANDED;
    KZSHT_ship &s = arriving();
    EXPECT_EQ(kzld_det_landing_spot(1), 1u);
    kzld_execute_mode(1, false);
    EXPECT_EQ(s.mode, KZ_MODE_TAKEOFF_P3);
    // The take-off from there climbs at once to its last phase and flies off.
    kzld_execute_mode(1, false);
    EXPECT_EQ(s.mode, KZ_MODE_TAKEOFF_P4);
    ASSERT_TRUE(ai_until(1, KZ_MODE_ENDED, 50));

    // A city without pads: its own position is the fallback, and the ship leaves too.
    blocker.poly = nullptr;
    city_db->instances[0].pad_count = 0;
    KZSHT_ship &t = arriving();
    kzld_execute_mode(1, false);
    EXPECT_EQ(t.mode, KZ_MODE_TAKEOFF_P3);
    EXPECT_EQ(t.landing_spot[2], city_db->instances[0].base.world[2]);
}

TEST_F(LandTest, IndicesThatNameNothingAreRefusedWithoutReadingPastTheTables)
{
    // Pad and city counts from a damaged record are bounded by the tables.
    city_db->instances[0].pad_count = 5000;
    city_db->cities = 5000;
    KZSHT_ship &over = place(0, {0.0f, 0.0f, R + 5000.0f});
    over.player = 1;
    over.altitude = 5000.0f;
    EXPECT_EQ(kzld_find_landing_city(0), 0);
    city_db->instances[0].pad_count = 1;
    city_db->cities = 2;

    struct Case {
        const char *name;
        int32_t city;
        uint32_t planet;
    };
    const Case cases[] = {
        {"city -1", -1, 1}, {"city past the count", 2, 1}, {"city past the table", 70000, 1},
        {"planet past the count", 0, 3}, {"planet past the table", 0, 0xFFFFu},
        {"planet without a model", 0, 2},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = place(1, {0.0f, 0.0f, R + 2000.0f});
        const RNT_poly before = *s.poly;
        s.landing_city = c.city;
        s.landing_planet = c.planet;
        EXPECT_EQ(kzld_det_landing_spot(1), 1u) << c.name;
        s.nav_kind = KZNV_KIND_CITY;
        s.nav_index = c.planet | (static_cast<uint32_t>(c.city) << 16);
        EXPECT_EQ(kzld_place_at_landing_spot(1), 1u) << c.name;
        EXPECT_EQ(s.poly->z, before.z) << c.name;
        s.mode = KZ_MODE_CITY_LANDING_P1;
        s.landing_city = c.city;
        s.landing_planet = c.planet;
        kzld_execute_mode(1, false);
        EXPECT_EQ(s.mode, KZ_MODE_TAKEOFF_P3) << c.name;
    }

    // A city of another planet with a model: its record's place, turned with the planet.
    PLT_planet &other = planets[2];
    RNT_poly other_model{};
    other_model.x = 50000.0f;
    other_model.ay = 900;
    other.poly = &other_model;
    other.city_count = 1;
    other.cities[0].centre[2] = 700.0f;
    KZSHT_ship &s = place(1, {0.0f, 0.0f, R + 2000.0f});
    s.nav_kind = KZNV_KIND_CITY;
    s.nav_index = 2u;
    EXPECT_EQ(kzld_place_at_landing_spot(1), 1u);
    MTT_vector expect = {0.0f, 0.0f, 700.0f};
    mt_rotate_vector(&expect, 0, 900, 0);
    EXPECT_NEAR(s.poly->x, 50000.0f + expect.x, 1e-2f);
    EXPECT_NEAR(s.poly->z, expect.z, 1e-2f);

    // An AI ship sent to a city the loaded planet lacks ends its errand; one sent to another
    // planet's city is landed at once.
    KZSHT_ship &lost = place(1, {0.0f, 0.0f, R + 2000.0f});
    lost.nav_kind = KZNV_KIND_CITY;
    lost.nav_index = 1u | (7u << 16);
    lost.mode = KZ_MODE_CITY_LANDING_INIT;
    kzld_execute_mode(1, false);
    EXPECT_EQ(lost.mode, KZ_MODE_ENDED);
    lost.nav_index = 2u;
    lost.mode = KZ_MODE_CITY_LANDING_INIT;
    kzld_execute_mode(1, false);
    EXPECT_EQ(lost.mode, KZ_MODE_CITY_LANDED);
    // So is one sent to a city of the current planet while its cities are not laid out.
    city_db->planet = -1;
    lost.nav_index = 1u;
    lost.mode = KZ_MODE_CITY_LANDING_INIT;
    kzld_execute_mode(1, false);
    EXPECT_EQ(lost.mode, KZ_MODE_CITY_LANDED);
}

TEST_F(LandTest, PastAStationPadsAnchorTheApproachSwervesAround)
{
    // City 0's pad is a station pad, its frame standing on the planet; the approach point above
    // the anchor is G.
    SDBDT_pad &pad = city_db->instances[0].pads[0];
    pad.station_pad = 1;
    MTT_vector in = {-pad.part.world[0] + C.x, -pad.part.world[1] + C.y, -pad.part.world[2] + C.z};
    mt_det_vector_angles(&in, nullptr, &pad.part.angles[0], &pad.part.angles[1], &pad.part.angles[2]);
    const float l = length(in);
    const MTT_vector down = {in.x / l, in.y / l, in.z / l};
    const MTT_vector g = {pad.anchor[0] - down.x * 1000.0f, pad.anchor[1] - down.y * 1000.0f,
                          pad.anchor[2] - down.z * 1000.0f};
    auto at_offset = [&](float x) -> KZSHT_ship & {
        MTT_vector side = {x, 0.0f, 0.0f};
        mt_rotate_vector(&side, pad.part.angles[0], pad.part.angles[1], pad.part.angles[2]);
        KZSHT_ship &s = place(1, {g.x - C.x + side.x, g.y - C.y + side.y, g.z - C.z + side.z});
        s.landing_city = 0;
        s.landing_pad = 0;
        s.landing_down[0] = down.x, s.landing_down[1] = down.y, s.landing_down[2] = down.z;
        return s;
    };
    // 300 to the side, heading at G: the ship heads level, straight away from it.
    KZSHT_ship &near_ship = at_offset(300.0f);
    MTT_vector d = {g.x - near_ship.poly->x, g.y - near_ship.poly->y, g.z - near_ship.poly->z};
    float dl = length(d);
    d = {d.x / dl, d.y / dl, d.z / dl};
    MTT_vector steered = d;
    kzld_steer_past_pad_centre(1, &steered, 5000.0f);
    EXPECT_EQ(near_ship.steer_off, 1u);
    EXPECT_NEAR(steered.x * down.x + steered.y * down.y + steered.z * down.z, 0.0f, 5e-3f);
    EXPECT_NEAR(steered.x * d.x + steered.y * d.y + steered.z * d.z, -1.0f, 5e-3f);
    // 500 out: only a ship already steering away keeps to it.
    KZSHT_ship &mid = at_offset(500.0f);
    mid.steer_off = 1;
    steered = d;
    kzld_steer_past_pad_centre(1, &steered, 5000.0f);
    EXPECT_EQ(mid.steer_off, 1u);
    mid.steer_off = 0;
    kzld_steer_past_pad_centre(1, &steered, 5000.0f);
    EXPECT_EQ(mid.steer_off, 0u);
    // 2000 out, heading at G from nearer than the approach point: it aims at the point 100
    // beyond its own distance from G, 30 degrees round G.
    KZSHT_ship &far_ship = at_offset(2000.0f);
    d = {g.x - far_ship.poly->x, g.y - far_ship.poly->y, g.z - far_ship.poly->z};
    dl = length(d);
    d = {d.x / dl, d.y / dl, d.z / dl};
    steered = d;
    kzld_steer_past_pad_centre(1, &steered, 5000.0f);
    EXPECT_EQ(far_ship.steer_off, 0u);
    const double a = dl, b = dl + 100.0, pi = 3.14159265358979;
    const double q = std::sqrt(a * a + b * b - 2.0 * a * b * std::cos(pi / 6.0));
    EXPECT_NEAR(steered.x * d.x + steered.y * d.y + steered.z * d.z, (a * a + q * q - b * b) / (2.0 * a * q),
                5e-3);
}

} // namespace
