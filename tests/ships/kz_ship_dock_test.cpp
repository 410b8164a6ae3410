// Docking: the request's checks and port search, stale ports, docking at once, the approach and
// undocking of an AI ship, keeping clear of a station, the docked camera and the trader counts, on
// stations and ships placed by hand.
#include "base/maths.h"
#include "base/screen.h"
#include "buildings/buildings.h"
#include "ships/ships.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t FREE = 0xFFFFFFFFu;

class DockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mt_create_angle_tables();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(KZ_MAX_SHIPS, RNT_poly{});
        stations.assign(KZST_MAX_STATIONS, KZSTT_station{});
        kz_ships = ships.data();
        kzst_stations = stations.data();
        kz_set_camera_kind = nullptr;
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        kzst_stations = nullptr;
    }

    KZSTT_station &station(uint32_t i, float x, float y, float z, float radius,
                           uint32_t ay = 0)
    {
        KZSTT_station &s = stations[i];
        s = KZSTT_station{};
        s.in_use = 1;
        s.part_count = 1;
        s.radius = radius;
        s.position[0] = x, s.position[1] = y, s.position[2] = z;
        s.angles[1] = ay;
        MTT_vector up = {0.0f, 1.0f, 0.0f};
        mt_rotate_vector(&up, 0, ay, 0);
        s.up[0] = up.x, s.up[1] = up.y, s.up[2] = up.z;
        s.port_offset[0] = 0.0f;
        s.port_offset[1] = -300.0f;
        s.port_offset[2] = -1500.0f;
        for (KZSTT_dock_port &p : s.ports)
            p.occupant = FREE;
        sdst_set_docking_ports(&s);
        return s;
    }

    KZSHT_ship &ship(uint32_t i, uint8_t mode, float x, float y, float z)
    {
        KZSHT_ship &s = ships[i];
        s = KZSHT_ship{};
        s.poly = &polys[i];
        polys[i] = RNT_poly{};
        polys[i].in_use = 1;
        polys[i].x = x, polys[i].y = y, polys[i].z = z;
        polys[i].forward[2] = 1.0f;
        s.player = i == 0 ? 1 : 0;
        s.mode = mode;
        s.design.radius = s.radius = 60.0f;
        s.design.max_rotation = 100;
        s.max_speed = 20.0f;
        s.station = s.port = -1;
        s.nearest_station = -1;
        s.step = 1;
        s.home_station = -1;
        s.dest_kind = FREE;
        return s;
    }

    // A point d away from the station's port ring centre, in the port plane, towards port n.
    static void towards_port(const KZSTT_station &st, int n, float d, float *out)
    {
        MTT_vector u = {st.ports[n].world[0] - st.centre[0], st.ports[n].world[1] - st.centre[1],
                        st.ports[n].world[2] - st.centre[2]};
        mt_div_vector(&u, mt_det_vector_length(&u));
        out[0] = st.centre[0] + u.x * d;
        out[1] = st.centre[1] + u.y * d;
        out[2] = st.centre[2] + u.z * d;
    }

    static float distance(const RNT_poly *p, const float *q)
    {
        MTT_vector d = {p->x - q[0], p->y - q[1], p->z - q[2]};
        return mt_det_vector_length(&d);
    }

    // One update of a ship's docking mode, as the executor dispatches it.
    static void update(uint32_t i)
    {
        switch (kz_ships[i].mode) {
        case 17: kzst_avoid_station(i); break;
        case 32: kzdk_dock_init(i); break;
        case 33: kzdk_dock_p1(i); break;
        case 34: kzdk_dock_p2(i); break;
        case 35: kzdk_dock_p3(i); break;
        case 36: kzdk_docked(i); break;
        case 37: kzdk_start_undocking(i); break;
        case 38: kzdk_undock_p2(i); break;
        case 39: kzdk_dock_oor(i); break;
        default: break;
        }
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<KZSTT_station> stations;
};

TEST_F(DockTest, RequestChecksModeRangeAndNearness)
{
    station(0, 0.0f, 0.0f, 0.0f, 1000.0f);
    struct Case {
        const char *what;
        uint8_t mode;
        float z; // along the station's z axis, where port 0 faces
        uint32_t result;
    };
    const Case cases[] = {
        {"exactly 1.8 radii is out of range", 0, 1800.0f, 1},
        {"just inside 1.8 radii", 0, 1799.0f, 0},
        {"exactly 0.8 radii is not too close", 0, 800.0f, 0},
        {"inside 0.8 radii is too close", 0, 700.0f, 2},
        {"an avoiding ship asking is never too close", 41, 700.0f, 0},
        {"docking init asks", 32, 1500.0f, 0},
        {"a wreck's mode asks", 97, 1500.0f, 0},
        {"the autopilot is busy", KZ_MODE_AUTO_PILOT, 1500.0f, 4},
        {"an AI ship already docking", 34, 1500.0f, 4},
        {"docked", 36, 1500.0f, 4},
    };
    for (const Case &c : cases) {
        for (KZSTT_dock_port &p : kzst_stations[0].ports)
            p.occupant = FREE;
        KZSHT_ship &s = ship(5, c.mode, 0.0f, 0.0f, c.z);
        EXPECT_EQ(kzdk_request_docking(5), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(s.mode, 33) << c.what;
            EXPECT_EQ(s.station, 0) << c.what;
            EXPECT_EQ(s.port, 0) << c.what;
            EXPECT_EQ(kzst_stations[0].ports[0].occupant, 5u) << c.what;
        } else {
            EXPECT_EQ(s.mode, c.mode) << c.what;
            EXPECT_EQ(s.station, -1) << c.what;
        }
    }
    // The player asking again on the way keeps its port; a station without a layout is skipped.
    KZSHT_ship &player = ship(0, 0, 0.0f, 0.0f, 1500.0f);
    ASSERT_EQ(kzdk_request_docking(0), 0u);
    const int32_t port = player.port;
    player.mode = 35;
    EXPECT_EQ(kzdk_request_docking(0), 0u);
    EXPECT_EQ(player.port, port);
    kzst_stations[0].part_count = 0;
    ship(6, 0, 0.0f, 0.0f, 1500.0f);
    EXPECT_EQ(kzdk_request_docking(6), 1u);
    EXPECT_EQ(kzdk_request_docking(KZ_MAX_SHIPS), 4u);
}

TEST_F(DockTest, TheLowerIndexWinsAndThePortSearchFansOutFromTheFacingPort)
{
    KZSTT_station &far = station(2, 0.0f, 0.0f, 0.0f, 1000.0f, 900);
    station(7, 400.0f, 0.0f, 1400.0f, 1000.0f);
    // Facing port 10 of station 2 (turned a quarter about y): the ship lies in its direction.
    float at[3];
    towards_port(far, 10, 1500.0f, at);
    const int expected[] = {10, 11, 9, 12, 8, 13, 7};
    for (int n : expected) {
        ship(9, 0, at[0], at[1], at[2]);
        ASSERT_EQ(kzdk_request_docking(9), 0u);
        EXPECT_EQ(kz_ships[9].station, 2) << "the nearer station 7 comes later by index";
        EXPECT_EQ(kz_ships[9].port, n);
        kz_ships[9].poly = nullptr; // the reservation goes stale with its ship ...
        far.ports[n].occupant = 100 + static_cast<uint32_t>(n); // ... so hold the port by a live one
        ship(100 + static_cast<uint32_t>(n), 36, 0.0f, 0.0f, 0.0f);
    }
    // Wrapping: facing port 0 with 0, 1 and 35 taken gives 35's neighbour on the low side.
    KZSTT_station &st = station(0, 0.0f, 0.0f, 0.0f, 1000.0f);
    for (int n : {0, 1, 35, 2}) {
        st.ports[n].occupant = 200 + static_cast<uint32_t>(n);
        ship(200 + static_cast<uint32_t>(n), 33, 0.0f, 0.0f, 0.0f);
    }
    ship(9, 0, 0.0f, 0.0f, 1500.0f);
    ASSERT_EQ(kzdk_request_docking(9), 0u);
    EXPECT_EQ(kz_ships[9].port, 34);
    // Every port taken: 3, nothing changed.
    for (int n = 0; n < KZST_PORTS; ++n)
        st.ports[n].occupant = 9;
    ship(10, 0, 0.0f, 0.0f, 1500.0f);
    kz_ships[9].mode = 33;
    EXPECT_EQ(kzdk_request_docking(10), 3u);
    EXPECT_EQ(kz_ships[10].mode, 0);
}

TEST_F(DockTest, StalePortsAndIndicesThatNameNothing)
{
    KZSTT_station &st = station(3, 0.0f, 0.0f, 0.0f, 1000.0f);
    ship(1, 36, 0, 0, 0);
    ship(2, 0, 0, 0, 0);  // no longer docking
    ship(3, 40, 0, 0, 0); // forced docking far away keeps its reservation
    ship(4, 36, 0, 0, 0);
    polys[4].in_use = 0;
    st.ports[0].occupant = 1;
    st.ports[1].occupant = 2;
    st.ports[2].occupant = 3;
    st.ports[3].occupant = 4;
    st.ports[4].occupant = 7;    // no model
    st.ports[5].occupant = 4000; // outside the table
    kzdk_free_stale_ports(3);
    const uint32_t expected[] = {1, FREE, 3, FREE, FREE, FREE};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(st.ports[n].occupant, expected[n]) << "port " << n;

    // A ship without a port: releasing and placing change nothing.
    KZSHT_ship &s = ship(8, 32, 5.0f, 6.0f, 7.0f);
    kzdk_release_port(8);
    EXPECT_EQ(kzdk_place_at_port(8), 0u);
    EXPECT_EQ(polys[8].x, 5.0f);
    for (auto [station_index, port] : std::initializer_list<std::pair<int, int>>{{3, 40}, {31, 0}, {-5, 2}, {12, 0}}) {
        s.station = station_index, s.port = port;
        kzdk_place_at_port(8);
        kzdk_release_port(8);
        EXPECT_EQ(polys[8].z, 7.0f);
    }
    // Its port held by another ship: releasing leaves that ship's reservation.
    s.station = 3, s.port = 0;
    kzdk_release_port(8);
    EXPECT_EQ(st.ports[0].occupant, 1u);
    EXPECT_EQ(s.station, -1);
    // A dock-init ship whose nav target is no station ends its mode.
    s.mode = 32, s.nav_kind = 2, s.nav_index = 29;
    kzdk_dock_init(8);
    EXPECT_EQ(s.mode, KZ_MODE_ENDED);
    EXPECT_EQ(kzdk_dock_at_station(8, 30), 3);
    EXPECT_EQ(kzdk_dock_at_station(8, 12), 3);
}

TEST_F(DockTest, DockingAtOnceRestsOutsideThePortFacingTheStation)
{
    KZSTT_station &st = station(4, 50000.0f, -2000.0f, 9000.0f, 2500.0f, 1200);
    st.ports[0].occupant = 77;
    ship(77, 36, 0, 0, 0);
    KZSHT_ship &s = ship(12, 3, 0.0f, 0.0f, 1800.0f);
    s.speed = 30.0f;
    ASSERT_EQ(kzdk_dock_at_station(12, 4), 0);
    EXPECT_EQ(s.mode, 36);
    EXPECT_EQ(s.port, 1);
    EXPECT_EQ(s.speed, 0.0f);
    EXPECT_EQ(st.ports[1].occupant, 12u);
    // The centre sits the docking offset (the design radius) beyond the port, out from the ring.
    EXPECT_NEAR(distance(s.poly, st.ports[1].world), 60.0f, 0.01f);
    EXPECT_NEAR(distance(s.poly, st.centre), 1560.0f, 0.05f);
    // Facing the station's centre line: forward across the up vector points at the axis.
    MTT_vector f = {s.poly->forward[0], s.poly->forward[1], s.poly->forward[2]};
    MTT_vector in = {st.ports[1].inward[0], st.ports[1].inward[1], st.ports[1].inward[2]};
    EXPECT_GT(mt_dot_product(&f, &in), 0.999f);
    for (int n = 0; n < KZST_PORTS; ++n)
        if (st.ports[n].occupant == FREE) {
            st.ports[n].occupant = 77;
        }
    ship(13, 3, 0, 0, 0);
    EXPECT_EQ(kzdk_dock_at_station(13, 4), 3);
    EXPECT_EQ(kz_ships[13].station, -1);
}

TEST_F(DockTest, AnAiShipApproachesDocksWaitsAndLeaves)
{
    for (uint32_t ay : {0u, 2300u}) {
        KZSTT_station &st = station(1, -3000.0f, 700.0f, 4000.0f, 2000.0f, ay);
        // 1.5 radii out and 600 above the port plane, facing port 19, which is taken.
        float at[3];
        towards_port(st, 19, 3000.0f, at);
        KZSHT_ship &s = ship(20, 32, at[0] + st.up[0] * 600.0f, at[1] + st.up[1] * 600.0f,
                             at[2] + st.up[2] * 600.0f);
        s.nav_kind = 2, s.nav_index = 1;
        st.ports[19].occupant = 21;
        ship(21, 36, 0, 0, 0);
        std::vector<int> modes = {32};
        for (int frame = 0; frame < 5000 && s.mode != 36; ++frame) {
            update(20);
            if (modes.empty() || modes.back() != s.mode)
                modes.push_back(s.mode);
        }
        EXPECT_EQ(modes, (std::vector<int>{32, 33, 34, 35, 36})) << "station turned " << ay;
        ASSERT_GE(s.port, 0);
        EXPECT_NE(s.port, 19);
        EXPECT_EQ(st.ports[s.port].occupant, 20u);
        // Docked just inside its port: the centre less than the offset beyond it.
        EXPECT_LT(distance(s.poly, st.centre) - 60.0f, 1500.0f);
        EXPECT_GT(distance(s.poly, st.centre) - 60.0f, 1490.0f);
        EXPECT_LT(distance(s.poly, st.ports[s.port].world), 70.0f);

        s.mode_duration = 3;
        for (int frame = 0; frame < 4; ++frame)
            update(20);
        EXPECT_EQ(s.mode, KZ_MODE_ENDED);
        const int32_t port = s.port;
        s.mode = 37;
        int frames = 0;
        for (; frames < 2000 && s.mode == 37; ++frames)
            update(20);
        EXPECT_EQ(s.mode, 38);
        EXPECT_EQ(s.station, -1);
        EXPECT_EQ(s.port, -1);
        EXPECT_EQ(st.ports[port].occupant, FREE);
        EXPECT_GE(distance(s.poly, st.centre), 3000.0f);
        const float depart[3] = {s.nav_point[0], s.nav_point[1], s.nav_point[2]};
        for (frames = 0; frames < 5000 && s.mode == 38; ++frames)
            update(20);
        EXPECT_EQ(s.mode, KZ_MODE_ENDED);
        EXPECT_LT(distance(s.poly, depart), 4000.0f);
    }
}

TEST_F(DockTest, CirclingStepsTheShorterWayAndStopsWithinTwoTenths)
{
    KZSTT_station &st = station(0, 0.0f, 0.0f, 0.0f, 1000.0f);
    struct Case {
        int32_t start; // the ship's angle about the axis, tenths of a degree
        int32_t after; // after one step towards port 5 (angle 500)
    };
    // 1800 apart goes the negative way; 1900 apart the other way round.
    const Case cases[] = {{700, 698}, {2300, 2298}, {2400, 2402}, {300, 302}, {503, 502}, {502, 502}};
    for (const Case &c : cases) {
        // Half a tenth off the angle, away from 0, so that truncation (towards 0 on either side of
        // the half turn) reads it back exactly.
        float a = (static_cast<float>(c.start) + (c.start > 1800 ? -0.5f : 0.5f)) *
                  6.2831854820251465f / 3600.0f;
        const MTT_vector p = {2000.0f * std::sin(a), 0.0f, 2000.0f * std::cos(a)};
        KZSHT_ship &s = ship(3, 34, p.x + st.centre[0], st.centre[1], p.z + st.centre[2]);
        s.station = 0, s.port = 5;
        st.ports[5].occupant = 3;
        kzdk_dock_p2(3);
        MTT_vector q = {s.poly->x - st.centre[0], 0.0f, s.poly->z - st.centre[2]};
        int32_t angle = static_cast<int32_t>(std::trunc(std::atan2(q.x, q.z) * 3600.0 / 6.2831854820251465));
        if (angle < 0)
            angle += 3600;
        EXPECT_EQ(angle, c.after) << "from " << c.start;
    }
}

TEST_F(DockTest, AnAvoidingShipCloseByAsksToDockAndTheCameraLooksBack)
{
    KZSTT_station &st = station(6, 0.0f, 0.0f, 0.0f, 3000.0f);
    KZSHT_ship &s = ship(30, 17, 0.0f, 0.0f, 1900.0f);
    s.nearest_station = 6;
    s.nearest_station_distance = 1900.0f;
    s.nearest_station_radii = 0.6f;
    kzst_avoid_station(30);
    EXPECT_EQ(s.mode, 33) << "not refused as too close";
    EXPECT_EQ(s.station, 6);
    // Far out: the mode ends; with no station at all it ends at once.
    KZSHT_ship &t = ship(31, 17, 0.0f, 0.0f, 9000.0f);
    t.nearest_station = 6;
    t.nearest_station_distance = 9000.0f;
    t.nearest_station_radii = 2.6f;
    kzst_avoid_station(31);
    EXPECT_EQ(t.mode, KZ_MODE_ENDED);
    EXPECT_GT(polys[31].z, 9000.0f);

    // The docked view: 2.5 radii out beyond the player's port, a quarter radius below the plane.
    KZSHT_ship &player = ship(0, 36, 0, 0, 0);
    player.station = 6, player.port = 9;
    kzdk_set_docking_camera();
    float out[3];
    towards_port(st, 9, 1.0f, out);
    for (int k = 0; k < 3; ++k)
        out[k] -= st.centre[k];
    EXPECT_NEAR(sc_view.x, out[0] * 7500.0f, 0.5f);
    EXPECT_NEAR(sc_view.y, -750.0f, 0.01f);
    EXPECT_NEAR(sc_view.z, out[2] * 7500.0f, 0.5f);
    MTT_vector look = {-sc_view.x, -sc_view.y, -sc_view.z};
    mt_div_vector(&look, mt_det_vector_length(&look));
    MTT_vector f = {sc_view.forward[0], sc_view.forward[1], sc_view.forward[2]};
    EXPECT_GT(mt_dot_product(&f, &look), 0.999f);
    EXPECT_EQ(sc_view.speed, 0.0f);
}

TEST_F(DockTest, TraderCountsTakeBothEndsOfTheRoute)
{
    station(2, 0, 0, 0, 1000.0f);
    auto trader = [&](uint32_t i, uint8_t purpose, int32_t home, uint32_t dest_kind, uint32_t dest) {
        KZSHT_ship &s = ship(i, 36, 0, 0, 0);
        s.purpose = purpose, s.home_station = home, s.dest_kind = dest_kind, s.destination = dest;
    };
    trader(1, 1, 2, 2, 2);      // a system trader from here back here: twice
    trader(2, 1, 5, 2, 2);      // bound here
    trader(3, 3, 2, 8192, 2);   // a local trader to a city: planet|city 2 is no station
    trader(4, 2, 2, 2, 9);      // counted only
    trader(5, 4, 2, 2, 2);      // for sale here: once
    trader(6, 4, 3, 2, 2);      // for sale elsewhere
    trader(7, 5, 2, 2, 2);      // a pirate counts nowhere
    trader(0, 1, 2, 2, 2);      // the player never counts
    uint32_t sale = 9, system = 9, local = 9, counted = 9;
    EXPECT_EQ(kzst_count_station_traders(2, &sale, &system, &local, &counted), 6u);
    EXPECT_EQ(sale, 1u);
    EXPECT_EQ(system, 3u);
    EXPECT_EQ(local, 1u);
    EXPECT_EQ(counted, 1u);
    EXPECT_EQ(kzst_count_station_traders(11, &sale, &system, &local, &counted), 0u);
    EXPECT_EQ(sale + system + local + counted, 0u);
}

} // namespace
