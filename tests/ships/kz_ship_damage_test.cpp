// Ship damage: the lost-part cascade, the damage status, wrecks and destruction with their reports,
// the attacker lists and the whole-ship operations, on hand-made component lists.
#include "../core/test_support.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "weapons/weapons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One report captured from the game's message hook; subject, sender and text are copied so the
// test can compare them after the call returns.
struct Posted {
    std::string subject, sender, text;
};
// Kept at namespace scope because the hook is a plain function pointer and cannot capture a test
// object; SetUp clears it before each test.
std::vector<Posted> posted;

void record_message(const char *subject, const char *sender, const char *text)
{
    posted.push_back({subject, sender, text});
}

// Gives the damage code its global tables, backed by vectors that this fixture owns. Slot 0 holds
// the player's ship, and the tests build their other ships in slots 1 to 3.
class DamageTest : public TempDirTest {
protected:
    // The angle tables and a fixed seed are set before any ship is made. This way explosions and
    // random damage repeat the same draws on every run.
    void SetUp() override
    {
        TempDirTest::SetUp();
        mt_create_angle_tables();
        mt_srand(7);
        // The vectors are sized to the limits the damage code indexes by, and the global pointers
        // are aimed at their storage.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        sparks.assign(KZGN_MAX_GUN_FIRE, KZGNT_gun_fire{});
        lines.assign(RN_MAX_LINES, RNT_line{});
        text.assign(IN_TEXT_BUFFER_SIZE, '\0');
        kz_ships = ships.data();
        rn_polys = polys.data();
        rn_lines = lines.data();
        kzgn_gun_fire = sparks.data();
        ut_text_buffer = text.data();
        kz_post_message = record_message;
        posted.clear();
        sl_system_state.race = 0;
        game_seconds = 1000;
        // Slot 0 is a one-part ship flagged as the player, so the tests can use it as the
        // destroyer and to receive bounties.
        make(0, {4});
        kz_ships[0].player = 1;
    }
    // Every global is reset to null after its vector's storage, so nothing keeps pointing at freed
    // memory once the fixture is gone.
    void TearDown() override
    {
        kz_ships = nullptr;
        rn_polys = nullptr;
        rn_lines = nullptr;
        kzgn_gun_fire = nullptr;
        ut_text_buffer = nullptr;
        kz_post_message = nullptr;
        game_seconds = 0;
        TempDirTest::TearDown();
    }

    // A ship whose components have the given types, each of maximum damage 100.
    KZSHT_ship *make(uint32_t index, std::vector<uint32_t> types)
    {
        // The slot is rebuilt from a zeroed ship, so calling make twice on the same slot starts
        // with fresh damage, hit entries and status.
        KZSHT_ship *s = &kz_ships[index];
        *s = KZSHT_ship{};
        // Each ship uses the polygon with the same index as its slot.
        s->poly = &rn_polys[index];
        rn_init_poly(s->poly);
        s->poly->in_use = 1;
        s->poly->forward[2] = 1.0f;
        s->purpose = s->base_purpose = 5;
        s->altitude = 100000.0f;
        s->radius = 60.0f;
        s->station = -1;
        s->squadron_leader = -1;
        std::snprintf(s->registration, sizeof s->registration, "ABC-123");
        for (auto &a : s->attackers)
            a = {-1, 0, 0};
        // 65535 fills every field of an unused weapon slot. It is also the row value the wing test
        // expects after a weapon is removed.
        for (SDSHT_weapon_pos &w : s->design.weapons)
            w = {65535, 65535, {0, 0, 0}, 65535, 65535};
        s->design.comp_count = static_cast<uint32_t>(types.size());
        for (size_t i = 0; i < types.size(); ++i) {
            SDSHT_ship_comp &c = s->design.comps[i];
            c = SDSHT_ship_comp{};
            c.type = types[i];
            c.max_damage = 100;
            c.size = 5.0f;
            c.model = 65535;
        }
        // The status is worked out once here, so each new ship starts with flags and engine
        // percentages that match its intact parts.
        kzshdm_det_ship_status(s);
        return s;
    }
    static bool lost(const KZSHT_ship *s, uint32_t c)
    {
        // A part counts as lost once its damage reaches its maximum. For example, damage 100
        // against a maximum of 100 is lost.
        return s->design.comps[c].damage >= s->design.comps[c].max_damage;
    }
    static void destroy(KZSHT_ship *s, std::initializer_list<uint32_t> comps)
    {
        // 65534 is far above the maximum of 100 that make gives each part, so every listed part
        // counts as lost.
        for (uint32_t c : comps)
            s->design.comps[c].damage = 65534;
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<KZGNT_gun_fire> sparks;
    std::vector<RNT_line> lines;
    std::vector<char> text;
};

TEST_F(DamageTest, CascadeTakesDependantsAndAPartMarkedEarlierWaitsForTheNextPass)
{
    struct Case {
        std::vector<uint32_t> types;
        uint32_t lost;
        std::vector<uint32_t> gone_in_one_pass;
    };
    const Case cases[] = {
        {{5, 6, 9}, 0, {0, 1, 2}},                // neck: cockpit and bridge
        {{6, 9}, 0, {0, 1}},                      // cockpit: bridge
        {{12, 13, 14, 15, 16, 17}, 0, {0, 1, 2}}, // front upper leg: lower leg and foot
        {{100, 101, 2, 100, 2, 10}, 5, {3, 4, 5}}, // a wing takes its own pod only
        {{100, 2, 18, 19}, 2, {0, 1, 2, 3}},      // fin, then the later fin wing's pod
        {{100, 2, 19, 18}, 3, {2, 3}},            // the fin wing lies earlier: its pod waits
        {{100, 101, 2, 3}, 3, {0, 1, 2, 3}},      // mounting: engines and cowlings
        {{23, 25, 26}, 0, {0, 1}},                // inner flapping wing 23: outer 25 only
    };
    // Each case destroys one part and runs a single pass of the cascade. It then lists every lost
    // index in ascending order and compares it with the expected list.
    for (const Case &c : cases) {
        KZSHT_ship *s = make(1, c.types);
        destroy(s, {c.lost});
        kzshdm_det_lost_parts(s);
        std::vector<uint32_t> gone;
        for (uint32_t i = 0; i < c.types.size(); ++i)
            if (lost(s, i))
                gone.push_back(i);
        EXPECT_EQ(gone, c.gone_in_one_pass) << "lost component " << c.lost << " of case "
                                            << &c - cases;
    }
    // The fin wing is at index 2, before the fin at index 3. So the pass that loses the fin takes
    // the wing after the scan has already passed the pod at index 0. The pod is only lost on the
    // second call.
    KZSHT_ship *s = make(1, {100, 2, 19, 18});
    destroy(s, {3});
    kzshdm_det_lost_parts(s);
    kzshdm_det_lost_parts(s);
    EXPECT_TRUE(lost(s, 0)) << "the next application takes the pod";
}

TEST_F(DamageTest, EnginePercentagesDisableOnlyWhenMainAndBoostersAreBothBelow30)
{
    struct Case {
        std::vector<uint32_t> types;
        std::vector<uint32_t> lost;
        bool disabled;
        uint32_t engines, boosters;
    };
    // Two mains (100), two boosters (101) and a retro (102). Losing one main leaves 50 percent,
    // and losing both boosters leaves 0.
    const std::vector<uint32_t> pods = {100, 100, 101, 101, 102};
    const Case cases[] = {
        {pods, {0, 1}, false, 0, 100},
        {pods, {0, 2, 3}, false, 50, 0},
        {pods, {0, 1, 2, 3}, true, 0, 0},
        {pods, {4}, false, 100, 100},  // the retro never disables
        {{100, 100}, {0, 1}, false, 0, 100}, // no boosters: counted intact, no division
        {{4, 9}, {1}, true, 100, 100}, // the bridge
    };
    // A damage of exactly 100 is enough to mark a part lost before the status is worked out again.
    for (const Case &c : cases) {
        KZSHT_ship *s = make(1, c.types);
        for (uint32_t i : c.lost)
            s->design.comps[i].damage = 100;
        kzshdm_det_ship_status(s);
        EXPECT_EQ((s->status & KZSH_STATUS_DISABLED) != 0, c.disabled) << &c - cases;
        EXPECT_EQ(s->engine_percent[1], c.engines) << &c - cases;
        EXPECT_EQ(s->engine_percent[2], c.boosters) << &c - cases;
    }
}

// Both flags are expected only for a type-4 ship that has the parts with types 4, 12 and 10. Type
// 1 clears both, and removing the type-12 part clears both as well.
TEST_F(DamageTest, GearAndWingFlagsAreClearedForLargeShipsAndShipsWithoutGear)
{
    struct Case {
        uint32_t type;
        std::vector<uint32_t> comps;
        bool gear, wings;
    };
    const Case cases[] = {
        {4, {4, 12, 10}, true, true},
        {1, {4, 12, 10}, false, false}, // large freighter
        {4, {4, 10}, false, false},     // wings but no landing gear
    };
    for (const Case &c : cases) {
        KZSHT_ship *s = make(1, c.comps);
        s->type = c.type;
        kzshdm_det_ship_status(s);
        EXPECT_EQ((s->status & KZSH_STATUS_GEAR_USABLE) != 0, c.gear) << c.type;
        EXPECT_EQ((s->status & KZSH_STATUS_LIFT_INTACT) != 0, c.wings) << c.type;
    }
}

TEST_F(DamageTest, WeaponOnALostWingIsRemovedAndItsOwnPartExplodesOnce)
{
    // The weapon row and the wing part are both 2. Destroying part 2 should remove the weapon,
    // reset its turret target and explode part 3.
    KZSHT_ship *s = make(1, {4, 12, 10, 120});
    s->design.weapons[0] = {0, 2, {0, 0, 0}, 2, 3};
    s->turret_targets[0][0] = 0;
    destroy(s, {2});
    kzshdm_det_ship_damage(s, nullptr);
    EXPECT_EQ(s->design.weapons[0].row, 65535);
    EXPECT_EQ(s->turret_targets[0][0], 65535);
    EXPECT_EQ(s->design.comps[3].damage, 100u) << "exploded and set to its maximum";
    // A spark slot counts as used when its line pointer is set. At least 200 used slots is the
    // count the test expects from two part explosions.
    int sparks_after = 0;
    for (const auto &f : sparks)
        sparks_after += f.line ? 1 : 0;
    EXPECT_GE(sparks_after, 200) << "two component explosions";
    // A second call finds nothing newly lost, so the number of used spark slots must not change.
    kzshdm_det_ship_damage(s, nullptr);
    int again = 0;
    for (const auto &f : sparks)
        again += f.line ? 1 : 0;
    EXPECT_EQ(again, sparks_after) << "nothing explodes twice";
}

TEST_F(DamageTest, PlayerDestroyingAFreshShipInSpaceGetsBothReports)
{
    // The destroyer is the player in slot 0, so there are two reports: first the disabled report,
    // then the destroyed report.
    KZSHT_ship *s = make(1, {4, 6, 9});
    kzshdm_destroy_ship(s, &kz_ships[0]);
    EXPECT_EQ(s->mode, KZ_MODE_EXPLODING);
    EXPECT_EQ(s->mode_counter, 0u);
    EXPECT_EQ(s->poly->effect, 150u);
    EXPECT_EQ(s->purpose, KZ_PURPOSE_WRECK);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].subject, "Ship Disabled");
    EXPECT_EQ(posted[0].text, "Ship ( Reg ABC-123) Disabled.");
    EXPECT_EQ(posted[1].subject, "Ship Destroyed");
    EXPECT_EQ(posted[1].sender, "Police");
    EXPECT_EQ(posted[1].text, "Ship ( Reg ABC-123) destroyed.");
    EXPECT_EQ(kz_ships[0].tally.values[0], 1u);
    EXPECT_EQ(kz_ships[0].tally.values[4], 1u) << "a pirate";
}

TEST_F(DamageTest, WantedCriminalReportListsOnlyItsOffencesAndAlienSpacePaysNothing)
{
    // Race 0 pays the bounty and race 1 does not, with the same wanted ship in both passes. The
    // player's cash starts at 100, so a paid reward of 6666 leaves 6766.
    for (int32_t race : {0, 1}) {
        posted.clear();
        sl_system_state.race = race;
        KZSHT_ship *s = make(1, {4});
        s->crime.status = 4;
        s->crime.piracy = 2;
        s->crime.murder = 1;
        kz_ships[0].cash = 100;
        kzshdm_det_bounty_message(s, &kz_ships[0]);
        ASSERT_EQ(posted.size(), 1u) << race;
        if (race == 0) {
            EXPECT_EQ(posted[0].subject, "WANTED CRIMINAL DESTROYED");
            EXPECT_EQ(posted[0].text,
                      "Ship ( Reg ABC-123) destroyed.\n\nWANTED for the following Crimes:\n"
                      "\nPiracy                      x 2\nMurder                      x 1"
                      "\n\nREWARD \xA3" "6666\n\nYour account has been credited.");
            EXPECT_EQ(kz_ships[0].cash, 6766u);
        } else {
            EXPECT_EQ(posted[0].subject, "Ship Destroyed");
            EXPECT_EQ(posted[0].sender, "Onboard Computer");
            EXPECT_EQ(kz_ships[0].cash, 100u);
        }
    }
}

TEST_F(DamageTest, AlienRaiderWithoutAStationPaysNoBounty)
{
    KZSHT_ship *s = make(1, {4});
    s->base_purpose = KZ_PURPOSE_A_RAIDER;
    s->station = -1;
    // Warnings are switched on only for this one call and then set back, so the warning file in
    // the temporary directory holds the message about the missing bounty.
    uint32_t warnings = ut_warnings_on;
    ut_warnings_on = 1;
    kzshdm_det_bounty_message(s, &kz_ships[0]);
    ut_warnings_on = warnings;
    EXPECT_TRUE(posted.empty()) << "no bounty, and a raider gets no second message";
    EXPECT_EQ(kz_ships[0].cash, 0u);
    EXPECT_NE(read_file("warn_fl.txt").find("bounty"), std::string::npos);
}

TEST_F(DamageTest, HitsOnThePlayerAreNotRecordedAndEntriesExpireAt181SecondsOr20001Units)
{
    make(1, {4});
    // Slot 0 is the player, so a hit on it leaves every entry at -1.
    kzshdm_register_hit(0, 1, 10);
    for (const auto &a : kz_ships[0].attackers)
        EXPECT_EQ(a.ship, -1);
    struct Case {
        uint32_t age;
        float distance;
        bool kept;
    };
    // Each limit is tested on both sides. An age of 180 seconds is kept and 181 expires. A
    // distance of 20000 is kept and 20001 expires.
    for (Case c : {Case{180, 100.0f, true}, Case{181, 100.0f, false}, Case{10, 20000.0f, true},
                   Case{10, 20001.0f, false}}) {
        KZSHT_ship *v = make(2, {4});
        KZSHT_ship *a = make(3, {4});
        a->poly->x = c.distance;
        game_seconds = 1000;
        // Two hits by the same ship share entry 9, so their amounts add up: 50 plus 25 gives 75.
        kzshdm_register_hit(2, 3, 50);
        kzshdm_register_hit(2, 3, 25);
        EXPECT_EQ(v->attackers[9].ship, 3) << "the last free entry";
        EXPECT_EQ(v->attackers[9].count, 75u);
        game_seconds = 1000 + c.age;
        kzshdm_expire_hits(2);
        EXPECT_EQ(v->attackers[9].ship == 3, c.kept) << c.age << " " << c.distance;
    }
}

TEST_F(DamageTest, RandomDamageDrawsForEveryPartButAMaximumBelowTwoTakesNothing)
{
    // Three parts, with the middle one at a maximum of 1. That part must stay undamaged even
    // though a number is still drawn for it.
    KZSHT_ship *s = make(1, {4, 4, 4});
    s->design.comps[1].max_damage = 1;
    mt_srand(99);
    kzshdm_damage_ship_randomly(s, nullptr);
    EXPECT_EQ(s->design.comps[1].damage, 0u);
    uint32_t after = mt_rand();
    // After reseeding with 99 and skipping three values, the fourth value must equal the next draw
    // after the damage call. This shows exactly one draw per part.
    mt_srand(99);
    mt_rand();
    mt_rand();
    mt_rand();
    EXPECT_EQ(mt_rand(), after) << "one draw for each of the three parts";
}

TEST_F(DamageTest, RepairLeavesShipsForSaleAlone)
{
    // The same damaged part is repaired only after the purpose changes from for-sale to 5.
    KZSHT_ship *s = make(1, {4, 100});
    s->design.comps[1].damage = 40;
    s->purpose = KZ_PURPOSE_FOR_SALE;
    kzshdm_repair_ship(s);
    EXPECT_EQ(s->design.comps[1].damage, 40u);
    s->purpose = 5;
    kzshdm_repair_ship(s);
    EXPECT_EQ(s->design.comps[1].damage, 0u);
}

} // namespace
