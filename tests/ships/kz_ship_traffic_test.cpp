// Cargo holds, the tractor beam's requests and release, wrecks, incidents, escort formations, the
// squadron's modes and the salvage statement, on ships and markets made by hand.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "host/host_system.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> posted, senders;

void record_message(const char *subject, const char *sender, const char *text)
{
    posted.push_back(std::string(subject) + "|" + text);
    senders.push_back(sender);
}

class TrafficTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        mt_create_angle_tables();
        mt_srand(3);
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        stations.assign(KZST_MAX_STATIONS, KZSTT_station{});
        squadron.assign(KZ_MAX_SHIPS, KZSHT_squadron_ship{});
        db = std::make_unique<KZSHT_ship_db>();
        kz_ships = ships.data();
        rn_polys = polys.data();
        kzst_stations = stations.data();
        kzsh_ship_db = db.get();
        kzshsq_squadron_ships = squadron.data();
        kzshsq_squadron_count = 0;
        kz_post_message = record_message;
        posted.clear();
        senders.clear();
        sl_system_state.race = 0;
        place(0, 0, KZ_MODE_USER, 0, 0, 0, 12.0f).player = 1;
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        rn_polys = nullptr;
        kzst_stations = nullptr;
        kzsh_ship_db = nullptr;
        kzshsq_squadron_ships = nullptr;
        kzshsq_squadron_count = 0;
        kz_post_message = nullptr;
        fr_active = nullptr;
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
        kz_reset_orientation(s.poly);
        s.purpose = s.base_purpose = purpose;
        s.mode = mode;
        s.design.radius = s.radius = radius;
        s.design.max_rotation = 100;
        s.max_speed = 40.0f;
        s.altitude = 100000.0f;
        s.step = 1;
        s.police_light_angle = -1;
        s.squadron_leader = -1;
        s.nearest_ship = s.nearest_station = s.station = -1;
        s.contract_links[0] = s.contract_links[1] = -1;
        s.choice[0][0] = s.choice[0][1] = s.choice[1][0] = s.choice[1][1] = -1;
        std::snprintf(s.registration, sizeof s.registration, "ABC-123");
        return s;
    }

    // One design in each of the categories of type bits 2, 4, 16 and 32.
    void designs()
    {
        for (int c : {1, 2, 4, 5}) {
            db->count[c] = 1;
            SDSHT_ship_design &d = db->designs[c][0];
            d.ship_type = static_cast<uint8_t>(c + 1);
            d.radius = 50.0f;
            d.max_velocity = 30.0f;
            for (SDSHT_weapon_pos &w : d.weapons)
                w.kind = 65535, w.row = 65535;
            for (int32_t &k : d.skin_choices)
                k = 31;
        }
    }

    uint32_t count_purpose(uint32_t purpose)
    {
        uint32_t n = 0;
        for (const KZSHT_ship &s : ships)
            n += s.poly && s.purpose == purpose;
        return n;
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<KZSTT_station> stations;
    std::vector<KZSHT_squadron_ship> squadron;
    std::unique_ptr<KZSHT_ship_db> db;
};

TEST_F(TrafficTest, CargoFillsByPurposeAndRoomAndEmptiesByTheGiveFlag)
{
    struct Case {
        const char *what;
        uint8_t purpose;
        uint32_t leg;
        int32_t source_net, destination_net, stock;
        uint32_t free, unit, take;
        uint32_t loaded;
        int32_t stock_after;
    };
    const Case cases[] = {
        {"free 7, unit 3: at most 2", 3, 0, 1, 0, 1000, 7, 3, 0, 2, 1000},
        {"take flag takes from the stock", 3, 0, 1, 0, 1000, 7, 3, 1, 2, 998},
        {"local, leg 0, source net 0: nothing", 3, 0, 0, -5, 1000, 7, 1, 0, 0, 1000},
        {"local, leg 1, destination wants it", 3, 1, 0, -5, 1000, 50, 1, 0, 1, 1000},
        {"system trader, destination does not want it", 1, 0, 5, 0, 1000, 7, 1, 0, 0, 1000},
        {"system trader, both ends agree", 1, 0, 5, -1, 1000, 7, 1, 0, 7, 1000},
        {"a pirate loads nothing", 5, 0, 5, -1, 1000, 7, 1, 0, 0, 1000},
        {"no stock", 1, 0, 5, -1, 0, 7, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = place(1, c.purpose, 13, 0, 0, 0);
        s.target_choice = c.leg;
        s.design.cargo_capacity = 100;
        s.cargo_load = 100 - c.free;
        ECT_market_item source{}, destination{};
        source.net = c.source_net;
        source.current_stock = c.stock;
        destination.net = c.destination_net;
        uint32_t hold = 0;
        kzsh_load_hold_item(1, &hold, c.unit, &source, &destination, c.take);
        if (c.loaded == 1)
            EXPECT_GE(hold, 1u) << c.what;
        else
            EXPECT_EQ(hold, c.loaded) << c.what;
        EXPECT_EQ(s.cargo_load, 100 - c.free + hold * c.unit) << c.what;
        if (c.take)
            EXPECT_EQ(source.current_stock, c.stock - static_cast<int32_t>(hold)) << c.what;
        else
            EXPECT_EQ(source.current_stock, c.stock_after) << c.what;
    }

    // Loading stops within the goods once the hold is full; later rows stay empty.
    auto market = std::make_unique<ECT_market>(), wanting = std::make_unique<ECT_market>();
    for (int r = 0; r < EC_GOODS; ++r) {
        market->goods[r] = {0, 0, 5, 10, 1000, 1000};
        wanting->goods[r].net = -5;
    }
    KZSHT_ship &t = place(2, 1, 13, 0, 0, 0);
    t.design.cargo_capacity = 10;
    t.holds[4][0] = 3; // shield units take room too
    kzsh_load_ship_cargo(2, market.get(), wanting.get(), 1);
    EXPECT_EQ(t.holds[0][0], 7u);
    for (int r = 1; r < EC_GOODS; ++r)
        EXPECT_EQ(t.holds[0][r], 0u) << r;
    EXPECT_EQ(t.cargo_load, 10u);
    EXPECT_EQ(market->goods[0].current_stock, 993);

    // The load: goods, cannons and missiles by their unit sizes, and every equipment item.
    t.holds[1][4] = 3; // a light cannon row of unit size 2
    EXPECT_EQ(kzsh_det_cargo_load(&t), 7u + 3u + 3u * sdwd_guns[4].weight);

    // Unloading without the give flag destroys the cargo; equipment stays aboard.
    kzsh_unload_ship_cargo(2, market.get(), 0);
    EXPECT_EQ(t.holds[0][0], 0u);
    EXPECT_EQ(t.holds[1][4], 0u);
    EXPECT_EQ(t.holds[4][0], 3u);
    EXPECT_EQ(market->goods[0].current_stock, 993);
    EXPECT_EQ(t.cargo_load, 3u);
    t.holds[0][2] = 4;
    kzsh_unload_ship_cargo(2, market.get(), 1);
    EXPECT_EQ(market->goods[2].current_stock, 1004);

    // The value counts the missiles loaded in the magazines at the missile row's price.
    market->missiles[5].price = 100;
    market->equipment[0].price = 7;
    t.magazine_count = 1;
    t.magazines[0].loaded = 2;
    t.magazines[0].rows[0] = t.magazines[0].rows[1] = 5;
    EXPECT_EQ(kzsh_det_cargo_value(2, market.get()), 3 * 7 + 2 * 100);
}

// The two sub-munition rows of the missile catalogue weigh one unit each, as the catalogue says:
// they count in the load and a trader carries them like any other row.
TEST_F(TrafficTest, EveryMissileRowTakesItsCatalogueWeightAndIsTraded)
{
    KZSHT_ship &t = place(2, 1, 13, 0, 0, 0);
    t.design.cargo_capacity = 1000;
    t.holds[3][0] = 2;
    t.holds[3][1] = 3;
    EXPECT_EQ(kzsh_det_cargo_load(&t), 2u * sdwd_missiles[0].weight + 3u * sdwd_missiles[1].weight);
    EXPECT_EQ(kzsh_det_cargo_load(&t), 5u);

    auto market = std::make_unique<ECT_market>(), wanting = std::make_unique<ECT_market>();
    for (int r = 0; r < 2; ++r) {
        market->missiles[r] = {0, 0, 5, 10, 100, 100};
        wanting->missiles[r].net = -5;
    }
    t.holds[3][0] = t.holds[3][1] = 0;
    mt_seed(9);
    kzsh_load_ship_cargo(2, market.get(), wanting.get(), 1);
    EXPECT_GE(t.holds[3][0], 20u);
    EXPECT_GE(t.holds[3][1], 20u);
    EXPECT_EQ(t.cargo_load, t.holds[3][0] + t.holds[3][1]);
    // One draw for each row visited: 18 goods, 18 light cannons, 6 heavy cannons, 20 missiles.
    uint32_t next = mt_rand();
    mt_seed(9);
    for (int i = 0; i < 18 + 18 + 6 + 20; ++i)
        mt_rand();
    EXPECT_EQ(next, mt_rand());
}

TEST_F(TrafficTest, SalvageRequestsAnswerTheirCodesInOrder)
{
    struct Case {
        const char *what;
        float radii;
        float radius;
        uint8_t wreck_mode;
        float wx, wy, wz;
        uint32_t state;
        uint32_t code;
    };
    const float off59 = 300.0f * std::sin(59.0f * 3.14159265f / 180.0f);
    const float up59 = 300.0f * std::cos(59.0f * 3.14159265f / 180.0f);
    const Case cases[] = {
        {"straight above at 3.00 summed radii", 3.00f, 70.0f, 96, 0, 300, 0, 0, 0},
        {"3.01 summed radii", 3.01f, 70.0f, 96, 0, 300, 0, 0, 16},
        {"radius 69 against 100", 3.0f, 69.0f, 96, 0, 300, 0, 0, 17},
        {"size before not-a-wreck", 3.0f, 69.0f, 100, 0, 300, 0, 0, 17},
        {"held already", 3.0f, 70.0f, 100, 0, 300, 0, 0, 16},
        {"straight ahead", 3.0f, 70.0f, 99, 0, 0, 300, 0, 18},
        {"59 degrees off the up axis", 3.0f, 70.0f, 98, 0, up59, off59, 0, 0},
        {"beam busy", 3.0f, 70.0f, 96, 0, 300, 0, 11, 15},
        {"beam releasing", 3.0f, 70.0f, 96, 0, 300, 0, 15, 0},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = place(1, 5, 14, 0, 0, 0, c.radius);
        KZSHT_ship &w = place(2, KZ_PURPOSE_WRECK, c.wreck_mode, c.wx, c.wy, c.wz, 100.0f);
        s.nearest_ship = 2;
        s.nearest_ship_radii = c.radii;
        s.nearest_ship_distance = 300.0f;
        s.tractor_state = c.state;
        EXPECT_EQ(kzshsv_request_salvage(1), c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(s.tractor_state, KZ_TRACTOR_REACHING) << c.what;
            EXPECT_EQ(s.towed_ship, 2u) << c.what;
            EXPECT_EQ(w.mode, KZ_MODE_WRECKAGE_SALVAGE) << c.what;
            EXPECT_EQ(w.choice[0][0], 1) << c.what;
            EXPECT_EQ(w.choice[0][1], 1) << c.what;
        } else {
            EXPECT_EQ(w.mode, c.wreck_mode) << c.what;
        }
    }
}

TEST_F(TrafficTest, ABeamReleasedBeforeItsFirstFrameReleasesFor99Frames)
{
    KZSHT_ship &s = place(1, 5, 14, 0, 0, 0, 70.0f);
    KZSHT_ship &w = place(2, KZ_PURPOSE_WRECK, 96, 0, 300, 0);
    EXPECT_EQ(kzshsv_release_salvage(1), 0u); // no beam: nothing happens
    EXPECT_EQ(s.tractor_state, 0u);
    s.nearest_ship = 2;
    s.nearest_ship_radii = 3.0f;
    s.speed = 6.0f;
    ASSERT_EQ(kzshsv_request_salvage(1), 0u);
    EXPECT_EQ(kzshsv_release_salvage(1), 0u);
    EXPECT_EQ(s.tractor_state, 15u);
    EXPECT_EQ(w.mode, 99);
    EXPECT_EQ(w.mode_counter, 0u);
    EXPECT_GE(w.mode_duration, 500u);
    EXPECT_LE(w.mode_duration, 1499u);
    EXPECT_EQ(w.speed, 6.0f);
    int frames = 0;
    while (s.tractor_state == 15u && frames < 500) {
        kzshsv_move_tractor_beams();
        ++frames;
    }
    EXPECT_EQ(frames, 99);
    // Released with a counter of 2, the beam is idle the next frame.
    s.tractor_state = 10;
    s.tractor_counter = 2;
    w.purpose = KZ_PURPOSE_WRECK;
    kzshsv_release_salvage(1);
    kzshsv_move_tractor_beams();
    EXPECT_EQ(s.tractor_state, 0u);
}

TEST_F(TrafficTest, ABeamDrawsItsWreckUpAndTowsIt)
{
    KZSHT_ship &s = place(1, 5, 14, 0, 0, 0, 70.0f);
    KZSHT_ship &w = place(2, KZ_PURPOSE_WRECK, 96, 0, 250, 0);
    w.design.max_rotation = 30;
    w.poly->ax = 200;
    kz_reset_orientation(w.poly);
    s.nearest_ship = 2;
    s.nearest_ship_radii = 2.0f;
    ASSERT_EQ(kzshsv_request_salvage(1), 0u);
    int frames = 0;
    while (s.tractor_state == KZ_TRACTOR_REACHING && frames < 100) {
        kzshsv_move_tractor_beams();
        ++frames;
    }
    EXPECT_EQ(s.tractor_state, KZ_TRACTOR_TOWING);
    EXPECT_FLOAT_EQ(w.poly->y, 105.0f); // 1.5 radii above
    EXPECT_EQ(w.poly->ax, 0u);
    EXPECT_EQ(s.tractor_counter, static_cast<uint32_t>(frames));
    // A held ship that is no longer a wreck lets the beam go.
    w.purpose = 5;
    kzshsv_move_tractor_beams();
    EXPECT_EQ(s.tractor_state, 15u);
    // Dislodging frees a held wreck and tells the player of the player's own beam.
    std::vector<std::string> shown;
    static std::vector<std::string> *sink = &shown;
    kz_error_statement = [](const char *text) { sink->push_back(text); };
    KZSHT_ship &p = kz_ships[0];
    p.tractor_state = KZ_TRACTOR_TOWING;
    p.towed_ship = 2;
    w.purpose = KZ_PURPOSE_WRECK;
    w.mode = KZ_MODE_WRECKAGE_SALVAGE;
    w.choice[0][0] = 1;
    w.choice[0][1] = 0;
    kzshsv_dislodge_salvage(2);
    kz_error_statement = nullptr;
    EXPECT_EQ(p.tractor_state, 15u);
    EXPECT_EQ(w.mode, 99);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "SALVAGE DISLODGED");
}

TEST_F(TrafficTest, WrecksSpinDriftSlowFallAndVanishFarAway)
{
    KZSHT_ship &w = place(1, KZ_PURPOSE_WRECK, 96, 0, 0, 0);
    w.mode_duration = 1000;
    w.speed = 10.0f;
    w.salvager = 0;
    kzshwr_move_wreck(1);
    EXPECT_EQ(w.mode_counter, 1u);
    EXPECT_EQ(w.poly->ax, 49u); // (1000 - 1) x 50 / 1000 tenths of a degree
    MTT_vector moved = {w.poly->x, w.poly->y, w.poly->z};
    EXPECT_NEAR(mt_det_vector_length(&moved), 9.99f, 1e-3f);
    // It tumbles about its own axis but keeps drifting the way it was going.
    for (int i = 0; i < 50; ++i)
        kzshwr_move_wreck(1);
    EXPECT_GT(w.poly->ax, 49u);
    EXPECT_FLOAT_EQ(w.poly->y, 0.0f);
    EXPECT_GT(w.poly->z, 400.0f);
    // At the end of its time it lies still and lets go of its salvager pair.
    w.mode_counter = 1000;
    w.choice[0][0] = 1;
    w.choice[0][1] = 4;
    kzshwr_move_wreck(1);
    EXPECT_EQ(w.mode, 99);
    EXPECT_EQ(w.speed, 0.0f);
    EXPECT_EQ(w.choice[0][0], -1);
    EXPECT_EQ(w.choice[0][1], -1);

    // Low over a live surface it falls faster the longer it has drifted, at most 20.
    RNT_poly planet{};
    planet.y = -100000.0f;
    fr_active = &planet;
    struct Fall {
        uint32_t counter;
        float fall;
    };
    for (const Fall &f : {Fall{50, 10.0f}, Fall{100, 20.0f}, Fall{600, 20.0f}}) {
        place(1, KZ_PURPOSE_WRECK, 99, 0, 0, 0);
        w.mode_counter = f.counter;
        w.mode_duration = f.counter;
        w.altitude = 5000.0f;
        kzshwr_move_wreck(1);
        EXPECT_FLOAT_EQ(w.poly->y, -f.fall) << f.counter;
    }
    fr_active = nullptr;

    // Far from the player it is deleted, unless a contract holds it.
    place(1, KZ_PURPOSE_WRECK, 99, 0, 0, 0).range = 6000000.0f;
    w.contract_links[0] = 3;
    kzshwr_move_wreck(1);
    EXPECT_NE(w.poly, nullptr);
    w.contract_links[0] = -1;
    kzshwr_move_wreck(1);
    EXPECT_EQ(w.poly, nullptr);
}

TEST_F(TrafficTest, EscortSlotsStandAlternatelyEitherSide)
{
    KZSHT_ship &leader = place(1, 5, 81, 0, 0, 0, 50.0f);
    const double expected[] = {315, 45, 270, 90, 225, 135};
    for (uint32_t k = 0; k < 6; ++k) {
        KZSHT_ship &e = place(2, 5, 81, 0, 0, 0);
        kzshin_place_in_formation(&leader, &e, k, 10.0f);
        double angle = std::atan2(e.formation_offset[0], e.formation_offset[2]) * 180.0 / M_PI;
        if (angle < 0)
            angle += 360.0;
        EXPECT_NEAR(angle, expected[k], 0.1) << k;
        EXPECT_FLOAT_EQ(e.formation_offset[1], 10.0f - 10.0f * static_cast<float>(k / 2)) << k;
        float flat = std::hypot(e.formation_offset[0], e.formation_offset[2]);
        EXPECT_NEAR(flat, 400.0f, 0.05f) << k; // 350 beyond the leader's radius of 50
        EXPECT_FLOAT_EQ(e.poly->x, e.formation_offset[0]) << k;
    }
    // Slots past 15 wrap round the circle instead of reading past the tables.
    KZSHT_ship &e = place(2, 5, 81, 0, 0, 0);
    kzshin_place_in_formation(&leader, &e, 17, 10.0f);
    EXPECT_NEAR(std::hypot(e.formation_offset[0], e.formation_offset[2]), 400.0f, 0.05f);
}

TEST_F(TrafficTest, IncidentLimitsAndRaceSubstitutions)
{
    designs();
    struct Case {
        const char *what;
        int32_t race;
        uint32_t (*incident)(const float *);
        uint8_t present; // ten of these fly already
        bool comes;
        uint8_t made;    // the leader's purpose
    };
    const Case cases[] = {
        {"ten pirates against ten still come", 0, kzshin_create_pirate_incident, 5, true, 5},
        {"ten police against ten do not", 0, kzshin_create_police_incident, 7, false, 0},
        {"police in an unclaimed system", -1, kzshin_create_police_incident, 0, false, 0},
        {"police in an alien system: alien forces", 1, kzshin_create_police_incident, 0, true, 12},
        {"raiders in an alien system: pirates", 1, kzshin_create_raider_incident, 0, true, 16},
        {"raiders in a human system", 0, kzshin_create_raider_incident, 0, true, 10},
        {"alien forces in a human system raid", 0, kzshin_create_alien_forces_incident, 0, true, 15},
    };
    for (const Case &c : cases) {
        for (int i = 1; i < KZ_MAX_SHIPS; ++i) {
            kz_ships[i] = KZSHT_ship{};
            polys[i] = RNT_poly{};
        }
        for (int i = 1; i <= 10 && c.present; ++i)
            place(static_cast<uint32_t>(i), c.present, 14, 0, 0, 0);
        sl_system_state.race = c.race;
        sl_system_state.crime_level = sl_system_state.policing_level = 1; // limits of 10
        sl_system_state.alien_raider_level = sl_system_state.navy_level = 3;
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        uint32_t n = c.incident(centre);
        if (!c.comes) {
            EXPECT_EQ(n, 0u) << c.what;
            continue;
        }
        EXPECT_GE(n, 3u) << c.what;
        EXPECT_LE(n, 6u) << c.what;
        EXPECT_EQ(count_purpose(c.made), n + (c.present == c.made ? 10 : 0)) << c.what;
        const KZSHT_ship &leader = kz_ships[c.present ? 11 : 1];
        EXPECT_EQ(leader.mode, KZ_MODE_WORMHOLE_EXIT) << c.what;
        EXPECT_EQ(leader.attack_manoeuvre, 1) << c.what;
        EXPECT_EQ(leader.target_ship, &kz_ships[0]) << c.what;
        MTT_vector d = {leader.poly->x, leader.poly->y, leader.poly->z};
        float range = mt_det_vector_length(&d);
        EXPECT_GE(range, 7000.0f) << c.what;
        EXPECT_LT(range, 10000.0f) << c.what;
    }
    // The police group wears the police livery.
    sl_system_state.race = 0;
    for (int i = 1; i < KZ_MAX_SHIPS; ++i) {
        kz_ships[i] = KZSHT_ship{};
        polys[i] = RNT_poly{};
    }
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_GT(kzshin_create_police_incident(centre), 0u);
    EXPECT_EQ(kz_ships[1].design.skin, 45u);
    EXPECT_EQ(kz_ships[2].design.skin, 45u);
    // A pirate leader keeps a skin of its design, and its escorts wear the leader's.
    for (int c : {1, 2, 4, 5})
        for (int k = 0; k < 14; ++k)
            db->designs[c][0].skin_choices[k] = 31 + k;
    for (int i = 1; i < KZ_MAX_SHIPS; ++i) {
        kz_ships[i] = KZSHT_ship{};
        polys[i] = RNT_poly{};
    }
    uint32_t group = kzshin_create_pirate_incident(centre);
    ASSERT_GE(group, 3u);
    for (uint32_t i = 2; i <= group; ++i)
        EXPECT_EQ(kz_ships[i].design.skin, kz_ships[1].design.skin) << i;
}

// A trader the station traffic makes counts at the station it belongs to, so the next incident
// does not make it again.
TEST_F(TrafficTest, IncidentTradersCountAtTheirStation)
{
    designs();
    std::vector<PLT_planet> planets(PL_MAX_PLANETS);
    sl_planets = planets.data();
    planets[1].city_count = 1;
    stations[3].in_use = 1;
    stations[3].planet = 1;
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    kzshin_create_local_trader(centre, 3);
    uint32_t sale = 0, system = 0, local = 0, counted = 0;
    EXPECT_EQ(kzst_count_station_traders(3, &sale, &system, &local, &counted), 1u);
    EXPECT_EQ(local, 1u);
    EXPECT_EQ(count_purpose(3), 1u);
    sl_planets = nullptr;
}

TEST_F(TrafficTest, SquadronShipsCloseHoldRejoinAndLeave)
{
    KZSHT_ship &leader = kz_ships[0];
    leader.max_speed = 40.0f;
    struct Case {
        const char *what;
        uint8_t mode;
        float from_point; // along x from the formation point
        uint8_t leader_mode;
        uint8_t next;
    };
    const Case cases[] = {
        {"80 away closing: holds", 144, 80.0f, 0, 145},
        {"120 away holding: closes", 145, 120.0f, 0, 144},
        {"15000 away, leader on autopilot: rejoins", 144, 15000.0f, 13, 146},
        {"15000 away, leader flying: closes", 144, 15000.0f, 0, 144},
        {"40000 away: rejoins", 145, 40000.0f, 0, 146},
    };
    for (const Case &c : cases) {
        leader.mode = c.leader_mode;
        KZSHT_ship &s = place(1, KZ_PURPOSE_U_POLICE, c.mode, c.from_point, 0, 500, 20.0f);
        s.squadron_leader = 0;
        s.formation_offset[2] = 500.0f;
        s.max_speed = 0.0f;
        kzshsql_move_squadron_ship(1);
        EXPECT_EQ(s.mode, c.next) << c.what;
    }
    // A docking leader within 1500 takes the ship into docking.
    leader.mode = KZ_MODE_STATION_DOCK_INIT;
    KZSHT_ship &s = place(1, KZ_PURPOSE_U_POLICE, 145, 0, 0, 500, 20.0f);
    s.squadron_leader = 0;
    s.formation_offset[2] = 500.0f;
    EXPECT_EQ(kzshsql_follow_leader_mode(1), KZ_MODE_STATION_DOCK_INIT);
    // A docked squadron ship waits while its leader is docked.
    leader.mode = KZ_MODE_STATION_DOCKED;
    s.mode = KZ_MODE_STATION_DOCKED;
    EXPECT_EQ(kzshsql_check_squadron_mode(1), 1);
    // Without a leader it leaves through a wormhole and its entry is marked gone.
    kzshsq_squadron_ships[0] = {1, 0, KZ_PURPOSE_U_POLICE, 0, 0, 0.0f, 0, 0};
    kzshsq_squadron_count = 1;
    s.squadron_leader = -1;
    s.mode = 144;
    kzshsql_move_squadron_ship(1);
    EXPECT_EQ(s.mode, KZ_MODE_WORMHOLE_ENTER);
    EXPECT_EQ(kzshsq_squadron_ships[0].state, 3u);
    // After the wormhole the role deletes it.
    s.mode_counter = 200;
    s.range = 100000.0f;
    kzshsql_squadron(1);
    EXPECT_EQ(s.poly, nullptr);
}

// A ship that follows its landing leader stays in the landing mode: its counter climbs by 50 an
// update to the hover at 900, where it holds until the leader flies on.
TEST_F(TrafficTest, ASquadronShipFollowsItsLandingLeaderIntoTheHover)
{
    KZSHT_ship &leader = kz_ships[0];
    leader.mode = KZ_MODE_LANDING_P1;
    KZSHT_ship &s = place(1, KZ_PURPOSE_U_POLICE, 145, 0, 0, 500, 20.0f);
    s.squadron_leader = 0;
    s.formation_offset[2] = 500.0f;
    s.status = KZSH_STATUS_LIFT | KZSH_STATUS_LIFT_INTACT;
    s.speed = 5.0f;
    kzshsql_move_squadron_ship(1);
    ASSERT_EQ(s.mode, KZ_MODE_SQUADRON_LANDING);
    EXPECT_EQ(s.mode_counter, 0u);
    for (uint32_t update = 1; update <= 18; ++update) {
        kzshsql_move_squadron_ship(1);
        ASSERT_EQ(s.mode, KZ_MODE_SQUADRON_LANDING) << "update " << update;
        ASSERT_EQ(s.mode_counter, 50u * update) << "update " << update;
    }
    EXPECT_FLOAT_EQ(s.speed, 0.7f * s.max_speed);
    EXPECT_FLOAT_EQ(s.acceleration, -0.4f);
    // Landed, the leader keeps it hovering; flying on, it takes the ship back to the formation.
    leader.mode = KZ_MODE_LANDED;
    for (int update = 0; update < 4; ++update) {
        kzshsql_move_squadron_ship(1);
        EXPECT_EQ(s.mode, KZ_MODE_SQUADRON_LANDING);
        EXPECT_GE(s.mode_counter, 900u);
    }
    leader.mode = KZ_MODE_USER;
    kzshsql_move_squadron_ship(1);
    EXPECT_EQ(s.mode, 144);
    EXPECT_FLOAT_EQ(s.acceleration, 0.1f);
}

// A squadron ship 5000000 or more from the player is moved by its squadron step as a far outcome
// and again as its mode's handler; one in the far-only mode still answers for a lost leader.
TEST_F(TrafficTest, AFarSquadronShipTakesItsStepAsAFarOutcome)
{
    KZSHT_ship &leader = place(2, KZ_PURPOSE_U_NAVY, KZ_MODE_USER, 0, 0, 20000, 20.0f);
    KZSHT_ship &s = place(1, KZ_PURPOSE_U_POLICE, 144, 0, 0, 0, 20.0f);
    s.squadron_leader = 2;
    s.far = 1;
    s.range = 6000000.0f;
    kzshmv_execute_mode(1);
    EXPECT_EQ(s.mode, 144);
    EXPECT_FLOAT_EQ(s.speed, 0.8f); // two steps of 0.4 towards the formation point ahead
    s.mode = 147;
    leader.mode = 97; // the leader drifts as a wreck
    kzshmv_execute_mode(1);
    EXPECT_EQ(s.mode, KZ_MODE_WORMHOLE_ENTER);
}

// A hovering ship whose leader docks nearby follows it into docking.
TEST_F(TrafficTest, AHoveringSquadronShipDocksWithItsLeader)
{
    KZSHT_ship &leader = kz_ships[0];
    leader.mode = 33; // on its docking approach
    KZSHT_ship &s = place(1, KZ_PURPOSE_U_POLICE, KZ_MODE_SQUADRON_LANDING, 0, 0, 500, 20.0f);
    s.squadron_leader = 0;
    s.status = KZSH_STATUS_LIFT | KZSH_STATUS_LIFT_INTACT;
    kzshsql_move_squadron_ship(1);
    EXPECT_EQ(s.mode, KZ_MODE_STATION_DOCK_INIT);
}

// A hovering squadron ship lines up with the current planet whether or not its surface is built.
TEST_F(TrafficTest, AHoveringSquadronShipLinesUpWithTheCurrentPlanet)
{
    std::vector<PLT_planet> planets(PL_MAX_PLANETS);
    RNT_poly planet_model{};
    planet_model.x = 20000.0f; // beside the ship, far off along +x
    planet_model.z = 500.0f;
    planets[2].poly = &planet_model;
    struct Case {
        const char *what;
        bool table;
        bool surface;
        bool turns;
    };
    const Case cases[] = {
        {"the current planet without its surface", true, false, true},
        {"the live surface with no planet table", false, true, true},
        {"no planet at all", false, false, false},
    };
    for (const Case &c : cases) {
        sl_planets = c.table ? planets.data() : nullptr;
        sl_system_state.planet_count = 3;
        sl_system_state.current_planet = 2;
        fr_active = c.surface ? &planet_model : nullptr;
        kz_ships[0].mode = KZ_MODE_LANDING_P1;
        KZSHT_ship &s = place(1, KZ_PURPOSE_U_POLICE, KZ_MODE_SQUADRON_LANDING, 0, 0, 500, 20.0f);
        s.squadron_leader = 0;
        s.formation_offset[2] = 500.0f;
        s.status = KZSH_STATUS_LIFT | KZSH_STATUS_LIFT_INTACT;
        kzshsql_move_squadron_ship(1);
        EXPECT_EQ(s.mode, KZ_MODE_SQUADRON_LANDING) << c.what;
        const bool turned = s.poly->ax != 0 || s.poly->ay != 0 || s.poly->az != 0;
        EXPECT_EQ(turned, c.turns) << c.what;
    }
    sl_planets = nullptr;
    sl_system_state = SLT_system_state{};
}

// A "ships" line keeps its columns whatever the registration: an empty one prints as "-".
TEST_F(TrafficTest, ShipsDumpLinesKeepTheirColumnsForAnEmptyRegistration)
{
    place(1, 1, 0, 100.0f, 0, 0).registration[0] = '\0';
    place(2, 1, 0, 200.0f, 0, 0);
    setenv("DEEPFIELD_DUMP", "dump.txt", 1);
    ASSERT_EQ(host_dump_open(), 0);
    unsetenv("DEEPFIELD_DUMP");
    host_dump_set_frame(5);
    kzsh_dump_ships();
    host_dump_close();
    std::istringstream lines(read_file("dump.txt"));
    std::string line;
    std::vector<std::vector<std::string>> fields;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        fields.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    ASSERT_EQ(fields.size(), 3u);
    for (const auto &f : fields)
        ASSERT_EQ(f.size(), fields[0].size()) << "ship " << f[2];
    EXPECT_EQ(fields[1][2], "1");
    EXPECT_EQ(fields[1][3], "-");
    EXPECT_EQ(fields[2][3], "ABC-123");
}

TEST_F(TrafficTest, SalvageStatementAndManifestTexts)
{
    KZSHT_ship &w = place(2, KZ_PURPOSE_WRECK, 36, 0, 0, 0);
    std::snprintf(w.design.name, sizeof w.design.name, "HAULER");
    w.station = 40;
    w.holds[0][1] = 5;
    kzshsv_create_salvage_statement(2, 0);
    std::string text = kzshsv_statement_text;
    EXPECT_EQ(w.station, 1); // an illegal station index is replaced
    EXPECT_NE(read_file("error_fl.txt").find("Illegal Station ID 40"), std::string::npos);
    EXPECT_EQ(text.find("\nShip Salvaged by"), std::string::npos); // the player's own salvage
    EXPECT_NE(text.find("\nSalvaged Ship           : HAULER"), std::string::npos);
    EXPECT_NE(text.find("\nRegistration            : ABC-123"), std::string::npos);
    EXPECT_NE(text.find("\nMarket Value of Ship    : \xA3" "0"), std::string::npos);
    std::string underline = "\n" + std::string(31, ' ') + std::string(8, '\a');
    EXPECT_NE(text.find(underline + "\nTotal Cost                   : \xA3      0"),
              std::string::npos);
    char line[80];
    std::snprintf(line, sizeof line, "\n%-20.20s         : %-6d", ec_goods[1].name, 5);
    EXPECT_NE(text.find(std::string("\n\n\nCARGO MANIFEST\n---------------------------------------") +
                        line),
              std::string::npos);
    EXPECT_NE(text.find("\n\nYour account has been credited : \xA3" "0"), std::string::npos);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].substr(0, 18), "Salvage Statement|");

    // A salvager other than the player is named.
    place(3, 5, 116, 0, 0, 0);
    kzshsv_create_salvage_statement(2, 3);
    EXPECT_EQ(std::string(kzshsv_statement_text).find("\nShip Salvaged by        : ABC-123\n"), 0u);

    // The manifest adds nothing to a text past 4600 characters, and stops once past it.
    std::vector<char> big(6000, '\0');
    std::memset(big.data(), 'x', 4601);
    kzshsv_create_cargo_manifest(2, big.data(), big.size());
    EXPECT_EQ(std::strlen(big.data()), 4601u);
    big[4590] = '\0';
    for (int r = 0; r < EC_GOODS; ++r)
        w.holds[0][r] = 1;
    kzshsv_create_cargo_manifest(2, big.data(), big.size());
    size_t length = std::strlen(big.data());
    EXPECT_GT(length, 4600u);
    EXPECT_LT(length, 4590u + 2 * 100u);
}

TEST_F(TrafficTest, SettlementPaysThePlayerAndRescuesSquadronShips)
{
    KZSHT_ship &w = place(2, KZ_PURPOSE_WRECK, 36, 0, 0, 0);
    w.design.cargo_capacity = 40;
    w.base_purpose = KZ_PURPOSE_PIRACY;
    w.station = 0;
    stations[0].in_use = 1;
    stations[0].market.goods[1].price = 50;
    w.holds[0][1] = 10;
    w.choice[0][0] = 1;
    w.choice[0][1] = 0;
    kz_ships[0].cash = 1000;
    kzshsv_settle_salvage(2);
    EXPECT_EQ(kz_ships[0].tally.values[1], 1u);
    EXPECT_EQ(kz_ships[0].tally.values[3], 40u);
    EXPECT_EQ(kz_ships[0].tally.values[5], 1u);
    EXPECT_EQ(kz_ships[0].cash, 1000u + 10u * 50u);
    EXPECT_EQ(w.holds[0][1], 0u);
    EXPECT_EQ(stations[0].market.goods[1].current_stock, 10);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0].substr(0, 18), "Salvage Statement|");

    // The player's squadron ship brought in: a rescue message, no payment.
    posted.clear();
    kzshsq_squadron_ships[0] = {2, 0, KZ_PURPOSE_U_POLICE, 0, 0, 0.0f, 0, 0};
    kzshsq_squadron_count = 1;
    kzshsv_settle_salvage(2);
    EXPECT_EQ(kz_ships[0].cash, 1500u);
    EXPECT_EQ(w.purpose, 9);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], "Rescue Statement|\nShip ABC-123 rescued");
}

TEST_F(TrafficTest, AWantedWreckBroughtInTellsThePlayerOfTheCaptureAndItsReward)
{
    KZSHT_ship &w = place(2, KZ_PURPOSE_WRECK, 36, 0, 0, 0);
    w.base_purpose = KZ_PURPOSE_PIRACY;
    w.station = 0;
    stations[0].in_use = 1;
    w.choice[0][0] = 1;
    w.choice[0][1] = 0;
    w.crime = {};
    w.crime.piracy = 2;
    w.crime.common_assault = 1;
    w.crime.status = 4;
    const uint32_t bounty = kzshcr_det_bounty(2);
    ASSERT_GT(bounty, 0u);
    kz_ships[0].cash = 0;
    kzshsv_settle_salvage(2);
    EXPECT_EQ(kz_ships[0].cash, bounty);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].substr(0, 18), "Salvage Statement|");
    EXPECT_EQ(posted[1].substr(0, 29), "WANTED CRIMINAL APPREHENDED|S");
    EXPECT_EQ(senders[1], "Police");
    EXPECT_NE(posted[1].find("\nCommon Assault              x 1"), std::string::npos);
    EXPECT_NE(posted[1].find("\n\nREWARD \xA3" + std::to_string(bounty)), std::string::npos);

    // In a system that is not human the police take nobody into custody.
    posted.clear();
    sl_system_state.race = 1;
    kzshsv_settle_salvage(2);
    for (const std::string &p : posted)
        EXPECT_EQ(p.find("WANTED CRIMINAL APPREHENDED"), std::string::npos);
}

} // namespace

namespace {

TEST_F(TrafficTest, TradersLeaveTheWormholeForTheirLegAndShipsForSaleStay)
{
    kz_ships[0].poly->x = 1.0e9f; // far from everything placed here
    stations[2].in_use = stations[5].in_use = 1;
    stations[5].position[0] = 40000.0f;
    stations[5].radius = 700.0f;
    struct Case {
        const char *what;
        uint8_t purpose;
        uint32_t leg;
        int32_t end_b; // station of end B; -1 a station record not in use
        uint8_t mode;
        uint32_t nav_index;
    };
    const Case cases[] = {
        {"system trader on leg 1 heads for end B", 1, 1, 5, KZ_MODE_AUTO_PILOT, 5},
        {"system trader on leg 0 heads for end A", 1, 0, 5, KZ_MODE_AUTO_PILOT, 2},
        {"an end that names no station: it leaves", 1, 1, 9, KZ_MODE_WORMHOLE_ENTER, 0},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = place(1, c.purpose, KZ_MODE_WORMHOLE_EXIT, 0, 0, 0);
        s.mode_counter = 99;
        s.target_choice = c.leg;
        s.choice[0][0] = s.choice[1][0] = 2;
        s.choice[0][1] = 2;
        s.choice[1][1] = c.end_b;
        kzshtr_system_trade(1);
        EXPECT_EQ(s.mode, c.mode) << c.what;
        if (c.mode == KZ_MODE_AUTO_PILOT) {
            EXPECT_EQ(s.nav_kind, KZNV_KIND_STATION) << c.what;
            EXPECT_EQ(s.nav_index, c.nav_index) << c.what;
            EXPECT_EQ(s.target_choice, c.leg) << c.what;
        }
    }
    // A ship for sale goes back to the mode it was in, for 100 frames.
    KZSHT_ship &f = place(1, KZ_PURPOSE_FOR_SALE, KZ_MODE_WORMHOLE_EXIT, 0, 0, 0);
    f.mode_counter = 99;
    kzshtr_for_sale(1);
    EXPECT_EQ(f.mode, KZ_MODE_WORMHOLE_EXIT);
    EXPECT_EQ(f.mode_duration, 100u);
}

} // namespace

namespace {

// Far from the player a trader waiting in forced docking is put straight into a port; the docked
// mode ends at once on its long count and the trader trades and flies on. It must give the port
// up as it goes, or it keeps naming a port that the station hands to the next ship.
TEST_F(TrafficTest, AFarTraderForcedIntoAPortGivesItUpAsItFliesOn)
{
    kz_ships[0].poly->x = 1.0e9f;
    stations[2].in_use = stations[5].in_use = 1;
    stations[2].part_count = stations[5].part_count = 1;
    stations[2].radius = stations[5].radius = 700.0f;
    stations[5].position[0] = 40000.0f;
    for (KZSTT_station &st : stations)
        for (KZSTT_dock_port &p : st.ports)
            p.occupant = 0xFFFFFFFFu;
    KZSHT_ship &s = place(1, 1, KZ_MODE_STATION_FRC_DOCK, 40000.0f, 0, 0);
    s.far = 1;
    s.range = 1.0e9f;
    s.step = 20;
    s.mode_counter = 1790;
    s.target_choice = 1;
    s.choice[0][0] = s.choice[1][0] = 2;
    s.choice[0][1] = 2;
    s.choice[1][1] = 5;
    const float at[3] = {40000.0f, 0.0f, 0.0f};
    kzshnv_set_nav_target(&s, KZNV_KIND_STATION, 5, at, 700.0f);
    kzshtr_system_trade(1);
    EXPECT_EQ(s.mode, KZ_MODE_AUTO_PILOT);
    EXPECT_EQ(s.target_choice, 0u);
    EXPECT_EQ(s.nav_index, 2u);
    EXPECT_EQ(s.station, -1);
    EXPECT_EQ(s.port, -1);
    for (const KZSTT_dock_port &p : stations[5].ports)
        EXPECT_EQ(p.occupant, 0xFFFFFFFFu);
}

} // namespace
