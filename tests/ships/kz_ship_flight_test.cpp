// The ship table, shields, magazines, crime, the frame update, the mode executor and the player's
// flight, on hand-made designs in a Ship Database of the test's own.
#include "../core/test_support.h"
#include "base/maths.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Points the ship module's globals (ship table, poly table and Ship Database) at vectors and a
// database owned by the fixture, so each test starts from zeroed records. Those globals outlive a
// test, so each one is set here and cleared again in TearDown.
class FlightTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The angle tables are built before any test turns, rotates or reads an angle through the
        // maths module.
        mt_create_angle_tables();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        db = std::make_unique<KZSHT_ship_db>();
        kz_ships = ships.data();
        rn_polys = polys.data();
        kzsh_ship_db = db.get();
        // Every design in every category gets radius 100 and capacity 60, so a generated ship's
        // size is known whatever design is drawn. The shield test's probe relies on radius 100
        // giving hull 31415.
        for (int c = 0; c < KZSH_CATEGORIES; ++c)
            for (int i = 0; i < KZSH_CATEGORY_DESIGNS; ++i)
                design(&db->designs[c][i], 100.0f, 60);
        design(&db->user_design, 50.0f, 30);
        // Each category claims four designs, so any drawn design number falls in 0 to 3, as the
        // creation tests check.
        for (uint32_t &n : db->count)
            n = 4;
        // Record 0 is the player's, at the origin facing +z.
        kz_ships[0].poly = &rn_polys[0];
        rn_polys[0].in_use = 1;
        rn_polys[0].forward[2] = 1.0f;
        kz_ships[0].player = 1;
        sl_system_state.race = 0;
        // The throttle hold is a global that the braking check expects to see go from 0 to 1, so
        // it is cleared for every test.
        kz_throttle_hold = 0;
        // The far pass walks fifty records a frame from a cursor that outlives a test.
        kzsh_far_cursor = 0;
    }
    void TearDown() override
    {
        // Cleared so that nothing run after this test reaches the vectors and database the fixture
        // is about to free.
        kz_ships = nullptr;
        rn_polys = nullptr;
        kzsh_ship_db = nullptr;
        TempDirTest::TearDown();
    }

    // Zeroes the whole design before setting radius, capacity, speed and acceleration, and puts
    // 65535 in every weapon slot's three fields. The magazine test then gives chosen slots kind
    // 20.
    static void design(SDSHT_ship_design *d, float radius, uint32_t capacity)
    {
        std::memset(d, 0, sizeof *d);
        d->ship_type = 3;
        d->radius = radius;
        d->cargo_capacity = capacity;
        d->max_velocity = 40.0f;
        d->max_acceleration = 3.0f;
        for (SDSHT_weapon_pos &w : d->weapons)
            w.kind = 65535, w.row = 65535, w.weapon = 65535;
    }

    // Generates a ship for the type mask with design -1 and reads its index back through the out
    // parameter. A nonzero return fails the test but still returns that index. Purpose and base
    // purpose are both overwritten, so tests see the purpose they asked for, not the generator's.
    uint32_t make(uint32_t mask = 4, uint8_t purpose = 1)
    {
        uint32_t index = 0;
        EXPECT_EQ(kzsh_generate_ship(nullptr, mask, -1, 0, nullptr, &index), 0);
        kz_ships[index].purpose = kz_ships[index].base_purpose = purpose;
        return index;
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::unique_ptr<KZSHT_ship_db> db;
};

// A registration reads "LLL-DDD": the first letter one of every other from A to W, the third from A to T.
bool is_registration(const std::string &r)
{
    auto in = [](char c, char low, char high) { return c >= low && c <= high; };
    // std::strchr also matches the string's terminator when asked for '\0', so the first character
    // is tested against '\0' before the letter lookup.
    return r.size() == 7 && r[0] != '\0' && std::strchr("ACEGIKMOQSUW", r[0]) && in(r[1], 'A', 'Z') &&
           in(r[2], 'A', 'T') && r[3] == '-' && in(r[4], '0', '9') && in(r[5], '0', '9') &&
           in(r[6], '0', '9');
}

// With record 0 held, two make() calls get 1 and 2. Deleting record 1 nulls its poly, which frees
// it, so the next make() gets 1 again.
TEST_F(FlightTest, CreationTakesTheLowestFreeRecordAndADeletedOneIsReused)
{
    uint32_t a = make(), b = make();
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    const KZSHT_ship &s = kz_ships[a];
    EXPECT_EQ(s.type, 4u);
    EXPECT_LT(s.design_number, 4u);
    EXPECT_EQ(s.mode, KZ_MODE_MATERIALISING);
    EXPECT_EQ(s.station, -1);
    EXPECT_EQ(s.port, -1);
    EXPECT_EQ(s.poly->colour, 0xDF0000u);
    // The registration is read as exactly seven characters, so the check does not depend on a
    // terminator after them.
    EXPECT_TRUE(is_registration(std::string(s.registration, 7))) << std::string(s.registration, 7);
    kz_delete_ship(&kz_ships[a]);
    EXPECT_EQ(kz_ships[a].poly, nullptr);
    EXPECT_EQ(make(), a);
}

TEST_F(FlightTest, CreationRefusesAFullTableAMaskWithoutDesignsAndClaimsNothing)
{
    // Pointing every record but the player's at poly 0 makes the table full. A refusal must return
    // 1, claim no poly and leave the out index at its earlier 7.
    for (int i = 1; i < KZ_MAX_SHIPS; ++i)
        kz_ships[i].poly = &rn_polys[0];
    uint32_t index = 7;
    EXPECT_EQ(kzsh_generate_ship(nullptr, 4, -1, 0, nullptr, &index), 1);
    EXPECT_EQ(rn_polys[1].in_use, 0);
    EXPECT_EQ(index, 7u);
    for (int i = 1; i < KZ_MAX_SHIPS; ++i)
        kz_ships[i].poly = nullptr;
    // A mask naming no loaded category, or none of the bits 1-64, is refused rather than drawn for
    // ever or divided by an empty count.
    db->count[2] = 0;
    EXPECT_EQ(kzsh_generate_ship(nullptr, 4, -1, 0, nullptr, &index), 1);
    EXPECT_EQ(kzsh_generate_ship(nullptr, 128, -1, 0, nullptr, &index), 1);
    EXPECT_EQ(rn_polys[1].in_use, 0);
    EXPECT_NE(read_file("error_fl.txt").find("No ship design for type mask"), std::string::npos);
    // A design number beyond the category's count draws one of its designs.
    db->count[2] = 4;
    // A requested design 25, beyond the category's four, still succeeds and yields a number below
    // 4.
    EXPECT_EQ(kzsh_generate_ship(nullptr, 4, 25, 0, nullptr, &index), 0);
    EXPECT_LT(kz_ships[index].design_number, 4u);
}

TEST_F(FlightTest, ShieldUnitsFollowPurposeHullAndCapacity)
{
    const struct {
        uint8_t purpose;
        float radius;
        uint32_t capacity;
        uint32_t units;
    } cases[] = {
        {KZ_PURPOSE_PIRACY, 178.0f, 60, 36}, // hull 99538: 9 x 4
        {KZ_PURPOSE_PIRACY, 178.0f, 40, 30}, // the hold caps at 3/4 of 40
        {KZ_PURPOSE_PIRACY, 10.0f, 2, 1},    // the cap wins over the floor of 3
        {KZ_PURPOSE_FOR_SALE, 178.0f, 60, 0},
        {1, 100.0f, 60, 6},                  // hull 31415: 3 x 2
        {1, 10.0f, 60, 2},
        {1, 100.0f, 9, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        uint32_t i = make(4, c.purpose);
        KZSHT_ship &s = kz_ships[i];
        s.radius = c.radius;
        s.design.cargo_capacity = c.capacity;
        kzsh_init_shields(i);
        // Shield units are kept in holds[4][0], and each unit is worth 10000 of max_shields. A
        // for-sale ship starts with no shields, every other ship with full shields.
        EXPECT_EQ(s.holds[4][0], c.units);
        EXPECT_EQ(s.max_shields, static_cast<int32_t>(c.units * 10000));
        EXPECT_EQ(s.shields, c.purpose == KZ_PURPOSE_FOR_SALE ? 0 : s.max_shields);
        // Deleting each case's ship lets the next case's make() reuse the same record.
        kz_delete_ship(&s);
    }
    KZSHT_ship probe = {};
    probe.radius = 100.0f;
    EXPECT_EQ(kzsh_det_hull(&probe), 31415);
}

TEST_F(FlightTest, MagazinesLoadHalfAtLevelOneAndOnlyFiveMountsGetOne)
{
    for (int r = 0; r < SDWD_MISSILES; ++r) {
        // (r - 2) / 3 truncates towards zero, so rows 0 and 1 also get class 0. The check that the
        // first magazine's rows are 2 or above shows those two rows are never drawn.
        sdwd_missiles[r].missile_class = (r - 2) / 3;
        sdwd_missiles[r].kind = r % 3 == 1 ? 2 : 0; // a cluster row in each class
    }
    uint32_t i = make();
    KZSHT_ship &s = kz_ships[i];
    // Six mounts, at slots 0, 3 and so on up to 15, are given kind 20. Only five magazines result,
    // on mounts 0, 3, 6, 9 and 12.
    for (int w = 0; w < 6; ++w)
        s.design.weapons[w * 3].kind = 20;
    kzsh_init_missile_magazines(i, 1);
    EXPECT_EQ(s.magazine_count, 5u);
    for (uint32_t m = 0; m < 5; ++m) {
        EXPECT_EQ(s.magazines[m].capacity, 5u);
        EXPECT_EQ(s.magazines[m].loaded, 2u);
        EXPECT_EQ(s.magazines[m].mount, m * 3);
    }
    for (uint32_t k = 0; k < 2; ++k) {
        uint32_t row = s.magazines[0].rows[k];
        EXPECT_GE(row, 2u);
        EXPECT_EQ(sdwd_missiles[row].missile_class, 0);
        EXPECT_NE(sdwd_missiles[row].kind, 2);
    }
    EXPECT_EQ(sdwd_missiles[s.magazines[4].rows[0]].kind, 2); // the last holds the cluster
    // Level 0 leaves the same magazines with nothing loaded.
    kzsh_init_missile_magazines(i, 0);
    EXPECT_EQ(s.magazines[0].loaded, 0u);
}

TEST_F(FlightTest, OffencesCountWhenTheTotalCrossesTheirThresholds)
{
    uint32_t a = make(4, 1), v = make(4, 1), police = make(4, KZ_PURPOSE_POLICE),
             pirate = make(4, KZ_PURPOSE_PIRACY), navy = make(4, KZ_PURPOSE_NAVY);
    for (uint32_t i : {a, v, police, pirate, navy})
        kz_ships[i].crime = {};
    // Records ship a as the victim's first attacker with an earlier damage total, then reports new
    // damage. The offence sees previous plus new: 0 + 150 does not count as criminal damage, but
    // 150 + 60 = 210 does.
    auto hit = [&](uint32_t victim, uint32_t previous, uint32_t damage, uint32_t kill) {
        kz_ships[victim].attackers[0] = {static_cast<int32_t>(a), previous, 0};
        kzshcr_record_offence(a, victim, damage, 0, kill);
    };
    KZSHT_crime_record &c = kz_ships[a].crime;
    hit(v, 0, 150, 0);
    EXPECT_EQ(c.criminal_damage, 0u);
    hit(v, 150, 60, 0);
    EXPECT_EQ(c.criminal_damage, 1u);
    // A total of 1900 + 200 = 2100 against a police ship counts as police assault and not as
    // common assault.
    hit(police, 1900, 200, 0);
    EXPECT_EQ(c.police_assault, 1u);
    EXPECT_EQ(c.common_assault, 0u);
    hit(pirate, 0, 5000, 1);
    EXPECT_EQ(c.murder, 0u);
    sl_system_state.race = 1; // outside human space only navy victims count
    hit(v, 0, 5000, 1);
    EXPECT_EQ(c.murder, 0u);
    hit(navy, 0, 5000, 1);
    EXPECT_EQ(c.murder, 1u);
    kzshcr_det_crime_status_index(a);
    EXPECT_EQ(c.status, 5u);
    EXPECT_STREQ(kzshcr_status_name(c.status), "Murderer");

    c = {};
    c.police_murder = 1;
    kzshcr_det_crime_status_index(a);
    EXPECT_STREQ(kzshcr_status_name(c.status), "Cop Killer");
    EXPECT_GE(kzshcr_det_bounty(a), 8333u);
    c = {};
    c.common_assault = 6;
    kzshcr_det_crime_status_index(a);
    EXPECT_EQ(c.status, 2u);
    EXPECT_EQ(kzshcr_det_bounty(a), 0u);
    c = {};
    // Status 6 with the largest police_murder count must hold the bounty at the top value.
    c.police_murder = 0xFFFFFFFFu;
    c.status = 6;
    EXPECT_EQ(kzshcr_det_bounty(a), 0xFFFFFFFFu); // saturates rather than wrapping

    c = {};
    c.piracy = 2;
    c.criminal_damage = 4;
    c.status = 4;
    // The reward is far larger than the 15 left below 0x7FFFFFFF, so the victim's cash stops at
    // that value.
    kz_ships[v].cash = 0x7FFFFFF0u;
    static std::vector<std::string> inbox;
    inbox.clear();
    // The lambda captures nothing, so it converts to the hook's plain function pointer. That is
    // why inbox is a static it can reach without a capture.
    kz_post_message = [](const char *subject, const char *sender, const char *text) {
        inbox.insert(inbox.end(), {subject, sender, text});
    };
    kzshcr_capture_criminal(a, v);
    kz_post_message = nullptr;
    EXPECT_EQ(kz_ships[v].cash, 0x7FFFFFFFu);
    ASSERT_EQ(inbox.size(), 3u);
    EXPECT_EQ(inbox[0], "WANTED CRIMINAL APPREHENDED");
    EXPECT_EQ(inbox[1], "Police");
    std::string t = inbox[2];
    EXPECT_NE(t.find("\nPiracy                      x 2"), std::string::npos);
    EXPECT_EQ(t.find("Criminal"), std::string::npos);
    EXPECT_NE(t.find("REWARD \xA3" "3334"), std::string::npos);
}

TEST_F(FlightTest, ThePlayersFlightWrapsInputsStopsAtZeroAndHoldsItsAngles)
{
    KZSHT_ship &p = kz_ships[0];
    p.max_speed = 40.0f;
    kz_reset_orientation(p.poly);
    // q is a copy of the player, but it is pointed at its own copy of the poly. Without that, both
    // moves would turn the same poly and the wrap comparison would mean nothing.
    KZSHT_ship q = p;
    RNT_poly qp = *p.poly;
    q.poly = &qp;
    kz_move_user_ship(&p, -10, 0);
    // Inputs of -10 and 3590 must give the same roll, so the input is taken modulo 3600 tenths of
    // a degree.
    kz_move_user_ship(&q, 3590, 0);
    EXPECT_EQ(p.poly->az, q.poly->az);
    EXPECT_NE(p.poly->az, 0u);

    // Zero input holds the angles from the second frame on.
    p.poly->ax = 100, p.poly->ay = 200, p.poly->az = 300;
    kz_reset_orientation(p.poly);
    // The first zero-input frame after a reset may still change the angles, so the held values are
    // read after it.
    kz_move_user_ship(&p, 0, 0);
    uint32_t held[3] = {p.poly->ax, p.poly->ay, p.poly->az};
    for (int f = 0; f < 1000; ++f)
        kz_move_user_ship(&p, 0, 0);
    EXPECT_EQ(p.poly->ax, held[0]);
    EXPECT_EQ(p.poly->ay, held[1]);
    EXPECT_EQ(p.poly->az, held[2]);

    // Braking through zero stops exactly and holds the throttle; no move that frame.
    p.speed = 0.05f;
    p.acceleration = -0.1f;
    float z = p.poly->z;
    kz_move_user_ship(&p, 0, 0);
    EXPECT_EQ(p.speed, 0.0f);
    EXPECT_EQ(p.acceleration, 0.0f);
    EXPECT_EQ(kz_throttle_hold, 1u);
    EXPECT_EQ(p.poly->z, z);
    // The speed limit holds only below 20 and for ordinary throttle, not for the boost.
    p.max_speed = 11.0f;
    // Acceleration 1.5 would give 11.5 and is cut to the 11 limit. Acceleration 5 reaches 15
    // uncut.
    p.speed = 10.0f, p.acceleration = 1.5f;
    kz_move_user_ship(&p, 0, 0);
    EXPECT_EQ(p.speed, 11.0f);
    p.speed = 10.0f, p.acceleration = 5.0f;
    kz_move_user_ship(&p, 0, 0);
    EXPECT_EQ(p.speed, 15.0f);
}

TEST_F(FlightTest, FarShipsAreVisitedEveryTenFramesAndMovedAsForTwenty)
{
    kz_ships[0].poly->x = 0;
    for (int n = 0; n < 450; ++n) {
        uint32_t i = make(4, 1);
        kz_ships[i].poly->x = 6000000.0f;
        kz_ships[i].range = 6000000.0f;
        kz_ships[i].mode = KZ_MODE_WORMHOLE_EXIT;
        kz_ships[i].mode_counter = 0;
        kz_ships[i].speed = 0.0f;
    }
    // In 40 frames each far ship is visited 4 times, and each visit advances mode_counter by 20: 4
    // × 20 = 80.
    for (int f = 0; f < 40; ++f)
        kzshmv_move_system_ships();
    for (int i = 1; i <= 450; ++i) {
        EXPECT_EQ(kz_ships[i].update_count, 4u) << i;
        EXPECT_EQ(kz_ships[i].mode_counter, 80u) << i;
    }
    // Exactly 5000000 is far.
    uint32_t edge = make(4, 1);
    kz_ships[edge].poly->x = 5000000.0f;
    kz_ships[edge].range = 5000000.0f;
    // A ship at exactly 5000000 gets no update in this one frame, so it is not taken as near.
    kzshmv_move_system_ships();
    EXPECT_EQ(kz_ships[edge].update_count, 0u);
}

// The diagnostics counts are copied between the near and the far pass: they hold this frame's
// near updates only, while the update counts go on to take the far visits too.
TEST_F(FlightTest, DiagnosticsCountTheFramesNearUpdatesByGroup)
{
    for (int n = 0; n < 5; ++n) {
        uint32_t i = make(4, 2);
        float range = n < 3 ? 0.0f : 6000000.0f;
        kz_ships[i].poly->x = range;
        kz_ships[i].range = range;
    }
    // The pirate count is seeded with 7 to show that a frame's pass resets every group count, not
    // only the groups it adds to.
    op_diag_ship_counts[OP_DIAG_PIRATE] = 7;
    kzshmv_move_system_ships();
    EXPECT_EQ(op_diag_ship_counts[OP_DIAG_GALACTIC_TRADE], 3u);
    EXPECT_EQ(kzshmv_update_counts[1], 5u);
    EXPECT_EQ(op_diag_ship_counts[OP_DIAG_PIRATE], 0u);
    EXPECT_EQ(op_diag_ship_counts[OP_DIAG_SYSTEM_TRADE], 0u);
}

TEST_F(FlightTest, FarOutcomesAndHandlersOfTheExecutor)
{
    const struct {
        uint8_t mode;
        float range;
        uint8_t want;
    } cases[] = {
        {34, 6000000.0f, KZ_MODE_STATION_DOCKED},
        {32, 6000000.0f, 40},
        {50, 6000000.0f, KZ_MODE_LANDED},
        {KZ_MODE_TAKEOFF_P2, 6000000.0f, KZ_MODE_ENDED},
        {KZ_MODE_AVOID_SHIP, 6000000.0f, KZ_MODE_ENDED},
        {KZ_MODE_AVOID_SHIP, 100.0f, KZ_MODE_ENDED}, // against no ship it ends at once
        {KZ_MODE_ENGAGE_LIGHT_DRV, 100.0f, KZ_MODE_ENGAGE_LIGHT_DRV},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        uint32_t i = make(4, 1);
        KZSHT_ship &s = kz_ships[i];
        s.mode = c.mode;
        s.range = c.range;
        // The far flag follows the same 5000000 edge as the range.
        s.far = c.range >= 5000000.0f;
        s.nearest_ship = 0;
        s.fire_counter = 0;
        s.fire_side = -1;
        s.mode_duration = 1000; // a docked ship waits this long before leaving
        kzshmv_execute_mode(i);
        EXPECT_EQ(s.mode, c.want);
        // Each case starts with fire_side at -1 and must end with it at 1.
        EXPECT_EQ(s.fire_side, 1);
        kz_delete_ship(&s);
    }
    // An AI ship's light jump: 51 updates engaging, then it leaves the table at the end.
    uint32_t i = make(4, 1);
    KZSHT_ship &s = kz_ships[i];
    s.mode = KZ_MODE_INIT_LIGHT_JUMP;
    s.speed = 0.0f;
    s.range = 100.0f;
    s.far = 0;
    int updates = 0;
    // Deletion nulls the poly, which ends the loop. The 2000 cap stops a ship that never leaves
    // from hanging the test.
    while (s.poly && updates < 2000) {
        kzshmv_execute_mode(i);
        ++updates;
    }
    EXPECT_EQ(s.poly, nullptr);
    EXPECT_EQ(updates, 1 + 51 + 400 + 150);
}

// Kept at namespace scope because the release hook takes only a ship index and has no context
// pointer.
std::vector<uint32_t> released;
void record_release(uint32_t ship)
{
    released.push_back(ship);
}

// A ship that has finished materialising is not the one the display had locked on: the lock-on
// starts again. The player's own ship releases nothing.
TEST_F(FlightTest, AShipThatFinishesMaterialisingReleasesTheLockOnIt)
{
    released.clear();
    kz_ship_lock_release_hook = record_release;
    uint32_t i = make(4, 5);
    KZSHT_ship &s = kz_ships[i];
    s.range = 100.0f;
    // With effect 149 one update leaves the ship materialising. The next update finishes it into
    // attacking and reports it to the hook exactly once.
    s.poly->effect = 149;
    kzshmv_execute_mode(i);
    EXPECT_EQ(s.mode, KZ_MODE_MATERIALISING);
    EXPECT_TRUE(released.empty());
    kzshmv_execute_mode(i);
    EXPECT_EQ(s.mode, KZ_MODE_ATTACKING);
    EXPECT_EQ(released, std::vector<uint32_t>{i});
    KZSHT_ship &p = kz_ships[0];
    p.mode = KZ_MODE_MATERIALISING;
    // The player's ship finishing with effect 150 moves to recovering view and must not call the
    // hook.
    p.poly->effect = 150;
    kz_determine_move_ship(&p);
    EXPECT_EQ(p.mode, KZ_MODE_RECOVERING_VIEW);
    EXPECT_EQ(released.size(), 1u);
    // The hook is cleared so no later test pushes into released.
    kz_ship_lock_release_hook = nullptr;
}

TEST_F(FlightTest, WingsAndResultTexts)
{
    SDSHT_ship_comp wing = {};
    wing.type = 25;
    float p[3] = {1.0f, 0.0f, 0.0f};
    // A wing component of type 25 given 200 must turn the point (1, 0, 0) to (cos 500, -sin 500)
    // through the maths module's own tables.
    kzsh_move_anim_comp_point(p, &wing, 200);
    EXPECT_NEAR(p[0], mt_cos(500), 1e-6f);
    EXPECT_NEAR(p[1], -mt_sin(500), 1e-6f);
    EXPECT_STREQ(kzsh_action_result_text(6), "Velocity to high to Land");
    EXPECT_STREQ(kzsh_action_result_text(2), "Too Close to Space Station infra structure");
    EXPECT_STREQ(kzsh_action_result_text(19), "No Target");
    // An index past the last result gives an empty text. An unknown mode or purpose gives
    // "UNKNOWN".
    EXPECT_STREQ(kzsh_action_result_text(21), "");
    EXPECT_STREQ(kzsh_mode_name(255), "UNKNOWN");
    EXPECT_STREQ(kzsh_purpose_name(30), "UNKNOWN");
    // Angles wrap: 3595 and -3590 both lie within 30 tenths of zero, and 1800 does not.
    EXPECT_TRUE(kz_angle_within(3595, 30));
    EXPECT_TRUE(kz_angle_within(-3590, 30));
    EXPECT_FALSE(kz_angle_within(1800, 30));
}

} // namespace
