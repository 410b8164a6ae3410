// The autopilot's speed limit, target choice, the break-away turn, the combat roles' next modes,
// patrol legs and the police-light model, on ships and planets placed by hand.
#include "../core/test_support.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "galaxy/galaxy.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "weapons/weapons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;

class ShipAiTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        mt_create_angle_tables();
        mt_srand(1);
        game_seconds = 0; // the hits the tests record are stamped 0, so they are fresh
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(KZ_MAX_SHIPS + 40, RNT_poly{});
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        kz_ships = ships.data();
        sl_planets = planets.data();
        sl_system_state.planet_count = 0;
        sl_system_state.current_planet = 0;
        for (uint32_t &n : kzshmv_live_counts)
            n = 0;
        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        for (int c = 0; c < SP_CLASSES; ++c) {
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
        in_use_static_vbs = 0;
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        sl_planets = nullptr;
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
        TempDirTest::TearDown();
    }

    KZSHT_ship &place(uint32_t i, uint8_t purpose, uint8_t mode, float x, float y, float z,
                      float radius = 100.0f)
    {
        KZSHT_ship &s = kz_ships[i];
        s = KZSHT_ship{};
        s.poly = &polys[i];
        polys[i] = RNT_poly{};
        polys[i].in_use = 1;
        polys[i].x = x, polys[i].y = y, polys[i].z = z;
        polys[i].forward[2] = 1.0f;
        s.purpose = s.base_purpose = purpose;
        s.mode = mode;
        s.design.radius = s.radius = radius;
        s.design.max_rotation = 100;
        s.max_speed = 40.0f;
        s.max_acceleration = 1.0f;
        s.altitude = 100000.0f;
        s.step = 1;
        s.police_light_angle = -1;
        s.nearest_ship = s.nearest_station = -1;
        s.choice[0][0] = s.choice[0][1] = s.choice[1][0] = s.choice[1][1] = -1;
        for (KZSHT_attacker &a : s.attackers)
            a = {-1, 0, 0};
        for (SDSHT_weapon_pos &w : s.design.weapons)
            w.kind = 65535, w.row = 65535;
        return s;
    }

    PLT_planet &planet(uint32_t i, float x, float y, float z, float radius)
    {
        PLT_planet &p = sl_planets[i];
        p = PLT_planet{};
        p.poly = &polys[KZ_MAX_SHIPS + i];
        *p.poly = RNT_poly{};
        p.poly->in_use = 1;
        p.poly->x = x, p.poly->y = y, p.poly->z = z;
        p.radius = radius;
        p.station_index = -1;
        if (sl_system_state.planet_count <= i)
            sl_system_state.planet_count = i + 1;
        return p;
    }

    static void hit(KZSHT_ship &s, int slot, int32_t attacker, uint32_t sum)
    {
        s.attackers[slot] = {attacker, sum, 0};
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<PLT_planet> planets;
    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
};

TEST_F(ShipAiTest, SpeedLimitFallsWithHeightFromTheTopOfTheShell)
{
    planet(0, 0, 0, 0, 10.0f);
    planet(1, 0.0f, 0.0f, 0.0f, 10000.0f);
    sl_system_state.current_planet = 1;
    static SPT_d3d_poly_def shell{};
    shell.radius = 11000.0f; // 1000 thick: the limit is 30 below 1200
    const struct {
        bool with_shell;
        float height;
        float limit;
    } cases[] = {
        {false, 50000.0f, 530.0f},     {false, 50001.0f, 10000000.0f}, {false, 0.0f, 30.0f},
        {false, 25000.0f, 280.0f},     {true, 1000.0f, 30.0f},         {true, 3000.0f, 48.0f},
        {true, 60000.0f, 10000000.0f},
    };
    KZSHT_ship &s = place(1, 5, 13, 0, 0, 0);
    for (const auto &c : cases) {
        sl_planets[1].atmos_poly = nullptr;
        if (c.with_shell) {
            table[60].model = &shell;
            polys[KZ_MAX_SHIPS + 30].poly_def_id = 60;
            sl_planets[1].atmos_poly = &polys[KZ_MAX_SHIPS + 30];
        }
        s.poly->z = 10000.0f + c.height;
        EXPECT_FLOAT_EQ(kzshnv_det_planet_speed_limit(&s), c.limit) << c.height;
    }
}

TEST_F(ShipAiTest, ThreatChoiceWeighsNearestAgainstMostDamaging)
{
    const struct {
        uint8_t purpose;          // of the ship choosing
        uint8_t a_purpose, a_mode;
        float a_distance;
        uint32_t a_sum;
        float b_distance;
        uint32_t b_sum;
        uint32_t expected; // 2 = a, 3 = b
    } cases[] = {
        {5, 5, 14, 4000.0f, 300, 12000.0f, 900, 2},  // near while the worst is far: the nearest
        {5, 5, 14, 6000.0f, 300, 12000.0f, 900, 3},  // otherwise the most damaging
        {5, 5, 14, 4000.0f, 200, 12000.0f, 900, 3},  // 200 damage does not count
        {5, 5, 14, 7000.0f, 500, 6000.0f, 500, 2},   // a tie in damage: the first entry
        {7, 11, 14, 4000.0f, 900, 0.0f, 0, NONE},    // the law never turns on the law
        {7, 13, 14, 4000.0f, 900, 0.0f, 0, NONE},    // nor on the player's navy squadron
        {10, 12, 14, 4000.0f, 900, 0.0f, 0, NONE},   // aliens never on aliens
        {5, 5, 36, 4000.0f, 900, 0.0f, 0, NONE},     // docked: out of reach
    };
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, c.purpose, 14, 0, 0, 0);
        place(2, c.a_purpose, c.a_mode, c.a_distance, 0, 0);
        hit(s, 0, 2, c.a_sum);
        if (c.b_sum > 0) {
            place(3, 5, 14, 0, c.b_distance, 0);
            hit(s, 1, 3, c.b_sum);
        }
        uint32_t a;
        float d;
        kzshcb_det_main_attacker(1, &a, &d);
        EXPECT_EQ(a, c.expected) << c.a_distance << " " << c.a_sum;
        if (c.expected == NONE) {
            EXPECT_FLOAT_EQ(d, 1000000000.0f);
        }
        kz_ships[3].poly = nullptr;
    }
}

TEST_F(ShipAiTest, SearchesSkipCrowdedUnexposedAndWrongQuarry)
{
    const struct {
        uint8_t hunter;
        uint8_t quarry_purpose, quarry_mode;
        float radius;
        uint32_t attackers;
        bool found;
    } cases[] = {
        {5, 1, 14, 100.0f, 4, true},     // radius 100: the cap is 5
        {5, 1, 14, 100.0f, 5, false},
        {5, 1, 14, 250.0f, 9, true},     // cap 10
        {5, 1, 14, 250.0f, 10, false},
        {5, 1, 14, 1000.0f, 14, true},   // cap 15 at most
        {5, 1, 14, 1000.0f, 15, false},
        {5, 0, 0, 100.0f, 0, true},      // pirates hunt the player
        {16, 0, 0, 100.0f, 0, false},    // privateers do not
        {5, 1, 13, 100.0f, 0, false},    // a trader on its autopilot leg is no quarry
        {5, 1, 32, 100.0f, 0, true},     // until it starts docking
        {10, 5, 129, 100.0f, 0, false},  // a patrolling ship is no quarry
    };
    for (const auto &c : cases) {
        place(1, c.hunter, 128, 0, 0, 0);
        KZSHT_ship &q = place(2, c.quarry_purpose, c.quarry_mode, 3000.0f, 0, 0, c.radius);
        q.attacker_count = c.attackers;
        uint32_t found;
        float d;
        if (c.hunter == 16)
            kzshcb_find_privateer_prey(1, &found, &d);
        else if (c.hunter == 10)
            kzshcb_find_human(1, &found, &d);
        else
            kzshcb_find_trader(1, &found, &d);
        EXPECT_EQ(found, c.found ? 2u : NONE) << int(c.quarry_purpose) << " " << int(c.quarry_mode)
                                              << " " << c.attackers;
        EXPECT_FLOAT_EQ(d, c.found ? 3000.0f : 1000000000.0f);
    }
}

TEST_F(ShipAiTest, TheCensusCountsFightingModesOfShipsInUse)
{
    place(3, 1, 13, 0, 0, 0);
    const uint8_t modes[] = {13, 128, 36, 31, 121};
    for (uint32_t i = 0; i < 5; ++i)
        place(4 + i, 5, modes[i], 0, 0, 0).target_ship = &kz_ships[3];
    kz_ships[3].attacker_count = 77;
    kzshcb_count_attackers();
    EXPECT_EQ(kz_ships[3].attacker_count, 4u); // 36 counts not: modes below 32 or above 120 do
}

TEST_F(ShipAiTest, ChoosersTiesLightsAndTheNavysCriminalOption)
{
    // A pirate and a police ship each see a threat and a quarry at the same distance: the pirate
    // takes the quarry, the law the threat.
    for (uint8_t p : {uint8_t{5}, uint8_t{7}}) {
        KZSHT_ship &s = place(1, p, 128, 0, 0, 0);
        place(2, p == 5 ? 16 : 10, 14, 20000.0f, 0, 0); // threat
        place(3, p == 5 ? 1 : 5, 14, -20000.0f, 0, 0);  // quarry
        hit(s, 0, 2, 900);
        kzshnv_det_attack_target(1);
        EXPECT_EQ(s.mode, KZ_MODE_ATTACKING);
        EXPECT_EQ(s.target_ship, &kz_ships[p == 5 ? 3 : 2]) << int(p);
        EXPECT_EQ(s.choice[0][0], 1);
        EXPECT_EQ(s.attack_manoeuvre, 1);
        EXPECT_EQ(s.police_light_angle, p == 5 ? -1 : 0);
    }
    // Nothing within 5000000 clears the target.
    KZSHT_ship &far = place(1, 5, 128, 0, 0, 0);
    far.target_ship = &kz_ships[2];
    place(2, 1, 14, 6000000.0f, 0, 0);
    kz_ships[3].poly = nullptr;
    kzshnv_det_attack_target(1);
    EXPECT_EQ(far.target_ship, nullptr);
    EXPECT_EQ(far.mode, KZ_MODE_PATROL_MODE1);
    EXPECT_EQ(far.choice[0][0], -1);

    const struct {
        uint8_t navy;
        float distance;
        uint32_t raiders;
        bool taken;
    } cases[] = {
        {11, 8000.0f, 7, true}, {11, 8000.0f, 8, false}, {11, 12000.0f, 0, false},
        {13, 8000.0f, 0, true}, {14, 8000.0f, 0, false},
    };
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, c.navy, 128, 0, 0, 0);
        place(2, 5, 13, c.distance, 0, 0); // a pirate on an autopilot leg: criminal, not exposed
        kzshmv_live_counts[6] = c.raiders;
        kzshnv_det_attack_target(1);
        EXPECT_EQ(s.target_ship, c.taken ? &kz_ships[2] : nullptr)
            << int(c.navy) << " " << c.distance << " " << c.raiders;
    }
}

TEST_F(ShipAiTest, WarshipsHuntWarshipsWhileTurretsAnswerFighters)
{
    const struct {
        float fighter_distance;
        bool second;
    } cases[] = {{5000.0f, true}, {15000.0f, false}};
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, KZ_PURPOSE_RN_WSHIP, 128, 0, 0, 0, 400.0f);
        place(2, 10, 14, c.fighter_distance, 0, 0, 30.0f); // a fighter that has hit it
        place(3, KZ_PURPOSE_AF_WSHIP, 14, 0, 0, 40000.0f, 400.0f);
        hit(s, 0, 2, 900);
        kzshnv_det_attack_target(1);
        EXPECT_EQ(s.target_ship, &kz_ships[3]);
        EXPECT_EQ(s.second_target, c.second ? &kz_ships[2] : nullptr) << c.fighter_distance;
    }
}

TEST_F(ShipAiTest, BreakAwayTurnsFourHundredFiftyOverTheTurnRate)
{
    const struct {
        uint32_t rate;
        int turns;
    } cases[] = {{100, 4}, {450, 1}, {451, 0}, {0, 0}};
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, 5, 14, 0, 0, 0);
        place(2, 1, 14, 0, 0, 250.0f, 100.0f);
        s.design.max_rotation = c.rate;
        s.target_ship = &kz_ships[2];
        s.attack_manoeuvre = 4;
        int turns = 0;
        for (int u = 0; u < 8 && s.attack_manoeuvre == 4; ++u) {
            uint32_t ax = s.poly->ax, ay = s.poly->ay;
            kzshcb_break_away(&s);
            turns += (s.poly->ax != ax || s.poly->ay != ay) ? 1 : 0;
        }
        // A rate of 0 is taken as 1: 450 updates would pass before it stopped turning.
        EXPECT_EQ(turns, c.rate == 0 ? 8 : c.turns) << c.rate;
        if (c.rate != 0) {
            EXPECT_EQ(s.mode_counter, 450u);
        }
    }
}

TEST_F(ShipAiTest, RolesChooseTheNextModeFromTheRememberedOne)
{
    // Every ship starts with its light at 300; the police light turns by 100 before the update.
    const struct {
        uint8_t purpose;
        uint8_t mode;
        bool target;
        int32_t choice_index;
        float altitude;
        uint8_t next;
        int32_t light;
    } cases[] = {
        {7, 18, true, 2, 100000.0f, 14, 0},      // avoidance over: back to the fight, lights on
        {7, 18, false, 2, 100000.0f, 128, -1},   // without a target: patrol, lights off
        {5, 18, true, 600, 100000.0f, 128, 300}, // a choice index beyond the table: patrol
        {18, 16, true, 2, 10000.0f, 128, -1},    // a raid warship low over a planet patrols
        {18, 16, true, 2, 100000.0f, 14, 0},     // and resumes in open space
        {7, 14, false, -1, 100000.0f, 130, 400}, // a fight that ends cruises on, lights on
        {11, 81, false, -1, 100000.0f, 128, 300},// out of the wormhole: a new leg
    };
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, c.purpose, c.mode, 0, 0, 0);
        place(2, 5, 14, 3000.0f, 0, 0);
        s.altitude = c.altitude;
        s.police_light_angle = 300;
        if (c.mode == 81)
            s.mode_counter = 99;
        if (c.target) {
            s.target_ship = &kz_ships[2];
            s.choice[0][0] = 1;
            s.choice[0][1] = c.choice_index;
        }
        KZSHT_role role = kzsh_combat_role(c.purpose);
        ASSERT_NE(role, nullptr);
        role(1);
        EXPECT_EQ(s.mode, c.next) << int(c.purpose) << " " << int(c.mode);
        EXPECT_EQ(s.police_light_angle, c.light) << int(c.purpose) << " " << int(c.mode);
        EXPECT_EQ(s.target_ship, c.next == 14 ? &kz_ships[2] : c.next == 128 ? nullptr : s.target_ship);
    }
    EXPECT_EQ(kzsh_combat_role(1), nullptr);
    EXPECT_EQ(kzsh_combat_role(8), nullptr); // the player's squadron police have their own role
}

TEST_F(ShipAiTest, AnUnknownRememberedModeSendsTheShipThroughAWormhole)
{
    KZSHT_ship &s = place(1, 10, 255, 0, 0, 0);
    s.mode_counter = 40;
    kzshal_raider(1);
    EXPECT_EQ(s.mode, KZ_MODE_WORMHOLE_ENTER);
    EXPECT_EQ(s.mode_counter, 0u);
    std::string log = read_file("error_fl.txt");
    EXPECT_NE(log.find("UNKNOWN MODE ff -> ff ( Ship ID 1)"), std::string::npos);
    EXPECT_NE(log.find("kzshal_raider"), std::string::npos);
}

TEST_F(ShipAiTest, PatrolLegsNeverGoToRecordZeroAndNeedTwoPlanets)
{
    planet(0, 0, 0, 0, 10.0f);
    KZSHT_ship &s = place(1, 7, 128, 0, 0, 0);
    kzshnv_patrol(1);
    EXPECT_EQ(s.mode, KZ_MODE_PATROL_MODE1); // only record 0: nowhere to go
    planet(1, 500000.0f, 0, 0, 5000.0f);
    planet(2, 0, 500000.0f, 0, 5000.0f);
    sl_system_state.current_planet = 1;
    bool seen[3] = {};
    for (int i = 0; i < 60; ++i) {
        place(1, 7, 128, 0, 0, 0);
        kzshnv_patrol(1);
        ASSERT_EQ(s.nav_kind, 4u);
        ASSERT_LT(s.nav_index, 3u);
        seen[s.nav_index] = true;
        EXPECT_EQ(s.mode, KZ_MODE_PATROL_MODE2); // 500000 away: under the autopilot
    }
    EXPECT_FALSE(seen[0]);
    EXPECT_TRUE(seen[1] && seen[2]);
}

// A cruise frame that meets the atmosphere rule still runs the leg-end and near-station tests: a
// climb below 2000 ends the leg, a station close by sends the ship round it; a ship that has just
// become a wreck stays one.
TEST_F(ShipAiTest, ACruiseFrameInTheAtmosphereStillEndsTheLegOrAvoidsTheStation)
{
    planet(0, 0, 0, 0, 10.0f);
    RNT_poly surface{};
    fr_active = &surface;
    struct Case {
        const char *what;
        float altitude;
        int32_t station;
        uint8_t mode;
    };
    const Case cases[] = {
        {"a climb below 2000 ends the leg", 1500.0f, -1, KZ_MODE_PATROL_MODE1},
        {"near a station while climbing", 1500.0f, 2, KZ_MODE_AVOID_STATION},
        {"high enough: the cruise goes on", 15000.0f, -1, KZ_MODE_PATROL_MODE3},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = place(1, 7, KZ_MODE_PATROL_MODE3, 0, 0, 0);
        s.nav_point[2] = 100000.0f;
        s.altitude = c.altitude;
        s.status = KZSH_STATUS_LIFT | KZSH_STATUS_LIFT_INTACT;
        s.nearest_station = c.station;
        s.nearest_station_radii = 1.0f;
        kzshnv_patrol(1);
        EXPECT_EQ(s.mode, c.mode) << c.what;
        EXPECT_EQ(s.purpose, 7) << c.what;
    }
    KZSHT_ship &w = place(1, 7, KZ_MODE_PATROL_MODE3, 0, 0, 0);
    w.nav_point[2] = 100000.0f;
    w.altitude = 1500.0f; // without wings: a wreck
    w.nearest_station = 2;
    w.nearest_station_radii = 1.0f;
    kzshnv_patrol(1);
    EXPECT_EQ(w.purpose, KZ_PURPOSE_WRECK);
    EXPECT_GE(w.mode, 96);
    EXPECT_LE(w.mode, 98);
    fr_active = nullptr;
}

// Only near ships of the low-flying kinds are measured; every other ship reads 100000, a far
// pirate included, so an altitude measured before it left the player's neighbourhood is not kept.
TEST_F(ShipAiTest, AltitudesAreKeptOnlyForNearLowFlyingShips)
{
    KZSHT_ship &far_pirate = place(1, KZ_PURPOSE_PIRACY, KZ_MODE_PATROL_MODE_OOR, 0, 0, 0);
    far_pirate.range = 6000000.0f;
    far_pirate.altitude = 1500.0f;
    KZSHT_ship &trader = place(2, 1, KZ_MODE_AUTO_PILOT, 0, 0, 0);
    trader.range = 100.0f;
    trader.altitude = 5000.0f;
    kzsh_altitude_cursor = 0;
    kzshmv_det_ship_altitude();
    EXPECT_FLOAT_EQ(far_pirate.altitude, 100000.0f);
    EXPECT_FLOAT_EQ(trader.altitude, 100000.0f);
}

// A light-speed spark starts on the hull, at a vertex of a part's model, and takes its strip,
// length and speed from one of the two spark rows.
TEST_F(ShipAiTest, JumpSparksLeaveAVertexOfAPartAlongTheNose)
{
    std::vector<RNT_line> lines(RN_MAX_LINES);
    std::vector<KZGNT_gun_fire> sparks(KZGN_MAX_GUN_FIRE);
    rn_lines = lines.data();
    kzgn_gun_fire = sparks.data();
    SPT_d3d_poly_def *m = nullptr;
    uint32_t size_class = 0, id = sp_find_free_poly_def_table();
    ASSERT_EQ(sp_find_free_poly_def(3, &m, &size_class), 0);
    sp_poly_table[id] = {size_class, m};
    m->vertex_count = 1;
    sp_poly_def_vertices(m)[0].x = 10.0f;
    KZSHT_ship &s = place(1, 5, KZ_MODE_MATERIALISING, 100.0f, 0, 0);
    s.range = 100.0f;
    s.design.comp_count = 1;
    s.design.comps[0].pos[2] = 5.0f;
    s.design.comps[0].model = id;
    for (int n = 0; n < 2; ++n) {
        kzshmv_execute_mode(1); // materialising: one spark an update
        const KZGNT_gun_fire &f = sparks[n];
        ASSERT_EQ(f.line, &lines[n]);
        const SDWDT_gun &row = *f.row;
        ASSERT_TRUE(&row == &sdwd_guns[0] || &row == &sdwd_guns[1]);
        EXPECT_FLOAT_EQ(lines[n].start[0], 110.0f);
        EXPECT_FLOAT_EQ(lines[n].start[2], s.poly->z + 5.0f);
        EXPECT_FLOAT_EQ(lines[n].end[2], s.poly->z + 5.0f + static_cast<float>(row.shot_size));
        EXPECT_FLOAT_EQ(lines[n].u, row.shot_offset[0]);
        EXPECT_FLOAT_EQ(lines[n].v, row.shot_offset[1]);
        EXPECT_FLOAT_EQ(f.velocity[2], row.shot_speed);
        EXPECT_EQ(f.source, &s);
    }
    rn_lines = nullptr;
    kzgn_gun_fire = nullptr;
}

TEST_F(ShipAiTest, PoliceLightsAreTwoConesOfEighteenTriangles)
{
    uint32_t id = 65535;
    kzshpl_create_police_lights(&id, 5, 300, 0, 0);
    ASSERT_NE(id, 65535u);
    SPT_d3d_poly_def *m = sp_poly_table[id].model;
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "POLICE LIGHTS");
    EXPECT_EQ(m->vertex_count, 39u);
    EXPECT_EQ(m->index_count, 108u);
    EXPECT_FLOAT_EQ(m->radius, 1000.0f);
    EXPECT_EQ(m->texture, &bm_textures[20]);
    const D3DVERTEX *v = sp_poly_def_vertices(m);
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].tu, 5.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[0].tv, 0.97265625f);
    for (int k = 1; k < 39; ++k) {
        float len = std::sqrt(v[k].x * v[k].x + v[k].y * v[k].y + v[k].z * v[k].z);
        EXPECT_NEAR(len, k < 20 ? std::sqrt(0.25f * 0.25f + 1.44f) : std::sqrt(1.25f), 1e-3f) << k;
        EXPECT_FLOAT_EQ(v[k].tv, 0.625f);
        EXPECT_FLOAT_EQ(v[k].nx, 1.0f);
    }
    // The cone leans 30 degrees about x: its axis point (0, 0, 1.2) turned gives y = -+0.6.
    float axis_y = 0.0f, axis_z = 0.0f;
    for (int k = 1; k < 19; ++k)
        axis_y += v[k].y / 18.0f, axis_z += v[k].z / 18.0f;
    EXPECT_NEAR(std::fabs(axis_y), 0.6f, 1e-3f);
    EXPECT_NEAR(axis_z, 1.2f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(v[19].x, v[1].x, 1e-4f); // the ring closes at 3600
    const uint16_t *idx = m->indexes;
    EXPECT_EQ(idx[0], 0);
    EXPECT_EQ(idx[1], 1);
    EXPECT_EQ(idx[2], 2);
    EXPECT_EQ(idx[18 * 3 + 1], 20);
    EXPECT_EQ(idx[107], 38);
}

TEST_F(ShipAiTest, PlayerRequestsStartOnlyInManualFlightAndCancelOtherwise)
{
    planet(0, 0, 0, 0, 10.0f);
    planet(1, 0, 0, 400000.0f, 20000.0f);
    KZSHT_ship &p = place(0, 0, KZ_MODE_USER, 0, 0, 0, 50.0f);
    p.player = 1;
    KZNVT_player_target t = {2, 0, 0, 1, 0, 0};
    kzshnv_auto_pilot_request(&p, &t);
    EXPECT_EQ(p.mode, KZ_MODE_AUTO_PILOT);
    EXPECT_EQ(p.nav_kind, 4u);
    EXPECT_FLOAT_EQ(p.nav_point[2], 400000.0f);
    EXPECT_FLOAT_EQ(p.nav_distance, 20000.0f);
    kzshnv_auto_pilot_request(&p, &t); // again: the run is cancelled
    EXPECT_EQ(p.halt, 1);
    EXPECT_EQ(p.nav_kind, NONE);
    p.speed = 30.0f;
    for (int i = 0; i < 100 && p.mode == KZ_MODE_AUTO_PILOT; ++i) {
        float before = p.speed;
        kzshnv_move_auto_pilot(&p);
        EXPECT_LE(p.speed, before);
    }
    EXPECT_EQ(p.mode, KZ_MODE_USER);
    EXPECT_FLOAT_EQ(p.speed, 0.0f);
    // A freed ship, a station not in use and an unknown kind change nothing.
    p.halt = 0;
    for (KZNVT_player_target bad : {KZNVT_player_target{0, 7, 0, 0, 0, 0},
                                    KZNVT_player_target{1, 0, 3, 0, 0, 0},
                                    KZNVT_player_target{255, 0, 0, 0, 0, 0}}) {
        kzshnv_auto_pilot_request(&p, &bad);
        EXPECT_EQ(p.mode, KZ_MODE_USER) << bad.kind;
    }
}

// A far ship ending its straight approach to a point above the planet's surface is set down above
// that point, outward from the centre, not on the side it came from.
TEST_F(ShipAiTest, AFarShipEndingASurfaceApproachIsSetDownAboveThePoint)
{
    planet(0, 0, 0, 0, 10.0f);
    planet(1, 0, 0, 0, 100000.0f);
    sl_system_state.current_planet = 1;
    KZSHT_ship &s = place(1, 5, KZ_MODE_AUTO_PILOT, 0, 104000.0f, 5000.0f);
    s.far = 1;
    const float point[3] = {0.0f, 104000.0f, 0.0f};
    kzshnv_set_nav_target(&s, KZNV_KIND_SURFACE, 1, point, 1000.0f);
    s.autopilot_step = 6;
    kzshnv_move_auto_pilot(&s);
    EXPECT_EQ(s.autopilot_step, 3);
    EXPECT_NEAR(s.poly->x, 0.0f, 1.0f);
    EXPECT_NEAR(s.poly->y, 114000.0f, 1.0f);
    EXPECT_NEAR(s.poly->z, 0.0f, 1.0f);
}

TEST_F(ShipAiTest, NavIndicesThatNameNothingCancelTheRun)
{
    planet(0, 0, 0, 0, 10.0f);
    planet(1, 0, 0, 400000.0f, 20000.0f);
    sl_planets[1].city_count = 1;
    const struct {
        uint32_t kind, index;
    } cases[] = {{1, 500}, {2, 30}, {2, 3}, {4, 2}, {65536, 9}, {8192, 1 | 1u << 16}};
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, 5, KZ_MODE_AUTO_PILOT, 0, 0, 0);
        const float point[3] = {0.0f, 0.0f, 1000.0f};
        kzshnv_set_nav_target(&s, c.kind, c.index, point, 100.0f);
        kzshnv_move_auto_pilot(&s);
        EXPECT_EQ(s.halt, 1) << c.kind << " " << c.index;
        EXPECT_EQ(s.nav_kind, NONE);
    }
}

} // namespace

namespace {

std::string posted_subject, posted_text;
void capture_message(const char *subject, const char *, const char *text)
{
    posted_subject = subject;
    posted_text = text;
}

TEST_F(ShipAiTest, AFightTurnsToDefenceOnlyWhenDamagedAndThreatened)
{
    const struct {
        uint32_t sum, max;
        float threat_distance;
        uint8_t mode;
    } cases[] = {
        {30, 100, 3000.0f, KZ_MODE_DEFENDING}, // over 29 percent, threat within 4000
        {29, 100, 3000.0f, KZ_MODE_ATTACKING}, // 29 percent is not over
        {30, 100, 5000.0f, KZ_MODE_ATTACKING}, // the threat too far
        {30, 0, 3000.0f, KZ_MODE_ATTACKING},   // no maximum yet: 0 percent
    };
    for (const auto &c : cases) {
        KZSHT_ship &s = place(1, 5, KZ_MODE_ATTACKING, 0, 0, 0);
        place(2, 1, 14, 0, 0, 20000.0f);
        place(3, 7, 14, c.threat_distance, 0, 0);
        s.target_ship = &kz_ships[2];
        s.attack_manoeuvre = 1;
        s.damage_sums[0] = c.sum;
        s.damage_sums[1] = c.max;
        hit(s, 0, 3, 900);
        kzshcb_attack(&s);
        EXPECT_EQ(s.mode, c.mode) << c.sum << "/" << c.max << " " << c.threat_distance;
        EXPECT_EQ(s.target_ship, &kz_ships[c.mode == KZ_MODE_DEFENDING ? 3 : 2]);
    }
    // A target gone ends the fight and the ship coasts on.
    KZSHT_ship &s = place(1, 5, KZ_MODE_ATTACKING, 0, 0, 0);
    s.target_ship = &kz_ships[2];
    kz_ships[2].poly = nullptr;
    s.speed = 10.0f;
    kzshcb_attack(&s);
    EXPECT_EQ(s.mode, KZ_MODE_ENDED);
    EXPECT_EQ(s.target_ship, nullptr);
    EXPECT_FLOAT_EQ(s.poly->z, 10.0f);
}

TEST_F(ShipAiTest, TradersAnswerAttackersLargeFreightersWithTurretsOnly)
{
    // The system's large freighters are of hull type 7; a ship is one by its hull, whatever its
    // type bit says.
    auto db = std::make_unique<KZSHT_ship_db>();
    for (auto &category : db->designs)
        for (SDSHT_ship_design &d : category)
            d.ship_type = 255;
    db->count[0] = db->count[1] = 1;
    db->designs[0][0].ship_type = 7;
    db->designs[1][0].ship_type = 9;
    kzsh_ship_db = db.get();
    for (uint8_t hull : {uint8_t{7}, uint8_t{9}}) {
        KZSHT_ship &s = place(1, 1, KZ_MODE_AUTO_PILOT, 0, 0, 0);
        s.type = KZ_TYPE_MEDIUM_FREIGHTER;
        s.design.ship_type = hull;
        s.design.gear[0].extension = s.design.gear[1].extension = 900;
        s.mode_counter = 50;
        place(2, 5, 14, 3000.0f, 0, 0);
        hit(s, 0, 2, 900);
        kzshtr_det_defence(1);
        bool large = hull == 7;
        EXPECT_EQ(s.target_ship, &kz_ships[2]);
        EXPECT_EQ(s.second_target, &kz_ships[2]);
        EXPECT_EQ(s.mode, large ? KZ_MODE_AUTO_PILOT : KZ_MODE_DEFENDING);
        EXPECT_EQ(s.attack_manoeuvre, large ? 6 : 1);
        EXPECT_EQ(s.design.gear[0].extension, large ? 900u : 0u);
        EXPECT_EQ(s.mode_counter, large ? 50u : 0u);
        // Out of the attacker list, the defence ends.
        s.attackers[0] = {-1, 0, 0};
        kzshtr_det_defence(1);
        EXPECT_EQ(s.target_ship, nullptr);
    }
    KZSHT_ship &docked = place(1, 1, KZ_MODE_STATION_DOCKED, 0, 0, 0);
    place(2, 5, 14, 3000.0f, 0, 0);
    hit(docked, 0, 2, 900);
    kzshtr_det_defence(1);
    EXPECT_EQ(docked.target_ship, nullptr);
    EXPECT_EQ(docked.mode, KZ_MODE_STATION_DOCKED);
    kzsh_ship_db = nullptr;
}

TEST_F(ShipAiTest, AnObstacleOnThePathGivesAWaypointBesideIt)
{
    planet(0, 0, 0, -9000000.0f, 10.0f);
    planet(1, 0, 0, 500000.0f, 50000.0f);
    planet(2, 0, 0, 1000000.0f, 10000.0f);
    sl_system_state.current_planet = 1;
    KZSHT_ship &s = place(1, 5, KZ_MODE_AUTO_PILOT, 1000.0f, 0, 0);
    kzshnv_set_planet_nav_target(&s, 2);
    kzshnv_det_route(&s);
    EXPECT_EQ(s.autopilot_step, 2);
    MTT_vector w = {s.nav_point2[0], s.nav_point2[1], s.nav_point2[2] - 500000.0f};
    EXPECT_NEAR(mt_det_vector_length(&w), 100000.0f, 1.0f); // twice the radius out
    EXPECT_GT(w.x, 0.0f);                                   // on the ship's side
    // With nothing between, straight on.
    planet(1, 0, 400000.0f, 500000.0f, 50000.0f);
    kzshnv_det_route(&s);
    EXPECT_EQ(s.autopilot_step, 1);
    // At rest and not halted, a ship always accelerates.
    s.speed = s.acceleration = 0.0f;
    kzshnv_det_auto_pilot_speed(&s, 4000.0f, s.poly->ax, s.poly->ay);
    EXPECT_GT(s.speed, 0.0f);
}

TEST_F(ShipAiTest, ACaptureBountyWithoutAStationIsNothing)
{
    KZSHT_ship &w = place(1, KZ_PURPOSE_WRECK, 96, 0, 0, 0);
    w.station = -1;
    KZSHT_ship &s = place(2, 5, 14, 0, 0, 0);
    s.cash = 500;
    gldb_post_message = capture_message;
    kzshal_reward_capture(1, 2);
    gldb_post_message = nullptr;
    EXPECT_EQ(s.cash, 500u);
    EXPECT_EQ(posted_subject, "ALIEN RAIDER CAPTURED");
    EXPECT_EQ(posted_text, "ALIEN RAIDER captured\n\nBounty \xA3" "0\n\nYour account has been credited.");
}

} // namespace

namespace {

// A far ship moves twenty frames at once and accelerates twenty times as hard: from rest 3700000
// short of its goal one update carries it 6000000, past the 200000 arrival window. The step that
// reaches or passes the goal is the arrival; before, the ship flew back and forth over the goal
// without end.
TEST_F(ShipAiTest, AFarShipWhoseStepPassesItsGoalArrives)
{
    planet(0, 0, 0, -5000000.0f, 10.0f);
    for (float gap : {3700000.0f, 150000000.0f}) {
        planet(1, 0, 0, gap, 1000.0f);
        KZSHT_ship &s = place(1, 1, KZ_MODE_AUTO_PILOT, 0, 0, 0);
        s.far = 1;
        s.max_acceleration = 15.0f;
        kzshnv_set_planet_nav_target(&s, 1);
        int updates = 0;
        for (; updates < 200 && s.autopilot_step != 3; ++updates) {
            s.step = 20;
            kzshnv_move_auto_pilot(&s);
        }
        EXPECT_EQ(s.autopilot_step, 3) << gap;
        float d = std::fabs(s.poly->z - gap) + std::fabs(s.poly->x) + std::fabs(s.poly->y);
        EXPECT_LE(d, 10001.0f) << gap << " after " << updates << " updates";
    }
}

} // namespace
