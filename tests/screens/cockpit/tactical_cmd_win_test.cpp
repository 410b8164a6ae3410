// The squadron's command console: state codes, the orders' filters, the panels and their gadgets.
#include "scene/scene.h"
#include "screens/cockpit/lr_scanner.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "ui/window_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Swaps the global ship, squadron-entry and station tables for zero-filled arrays that the fixture
// owns, and puts the saved pointers back in TearDown. Each test therefore starts with an empty
// squadron, no target and ship 0 live at the origin as the player.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing () value-initialises every array, so any record a test never touches has a
        // null poly and zero fields.
        ships_.reset(new KZSHT_ship[KZ_MAX_SHIPS]());
        polys_.reset(new RNT_poly[KZ_MAX_SHIPS]());
        entries_.reset(new KZSHT_squadron_ship[KZ_MAX_SHIPS]());
        stations_.reset(new KZSTT_station[KZST_MAX_STATIONS]());
        saved_ships_ = kz_ships, saved_entries_ = kzshsq_squadron_ships, saved_count_ = kzshsq_squadron_count;
        saved_stations_ = kzst_stations;
        kz_ships = ships_.get();
        kzshsq_squadron_ships = entries_.get();
        kzshsq_squadron_count = 0;
        kzst_stations = stations_.get();
        // Ship 0 is made live at z 0. The panel test below reads a member's range from its z on
        // this basis: z 1234.9 gives 1234.
        live(0, 0.0f);
        tg_clear_target();
    }
    void TearDown() override
    {
        kz_ships = saved_ships_, kzshsq_squadron_ships = saved_entries_, kzshsq_squadron_count = saved_count_;
        kzst_stations = saved_stations_;
        tg_clear_target();
    }
    // Makes record i live with its own poly from polys_, at depth z. police_light_angle starts at
    // -1, which is the value the rendezvous and repair tests expect once an order clears the
    // combat target.
    KZSHT_ship &live(uint32_t i, float z, uint8_t mode = 0)
    {
        KZSHT_ship &s = ships_[i];
        s.poly = &polys_[i];
        s.poly->z = z;
        s.poly->in_use = 1;
        s.mode = mode;
        s.radius = 10.0f;
        s.police_light_angle = -1;
        s.nearest_station = -1;
        return s;
    }
    // A selected squadron entry for ship i.
    KZSHT_ship &member(uint32_t i, float z, uint8_t mode = 0)
    {
        // Entries are appended in call order, so the first member() call becomes entry 0 whatever
        // its ship index. The console functions take these entry numbers, not ship numbers. The
        // count must stay below KZ_MAX_SHIPS.
        KZSHT_squadron_ship &e = entries_[kzshsq_squadron_count++];
        e = {};
        e.ship = i;
        e.selected = 1;
        return live(i, z, mode);
    }
    // Writes the target globals directly instead of calling tg_set_target_ship, so no lock-on
    // value is touched.
    void target(uint32_t i)
    {
        tg_target_kind = TG_SHIP;
        tg_target_ship = i;
        tg_target_object = ships_[i].poly;
    }
    std::unique_ptr<KZSHT_ship[]> ships_;
    std::unique_ptr<RNT_poly[]> polys_;
    std::unique_ptr<KZSHT_squadron_ship[]> entries_;
    std::unique_ptr<KZSTT_station[]> stations_;
    KZSHT_ship *saved_ships_ = nullptr;
    KZSHT_squadron_ship *saved_entries_ = nullptr;
    uint32_t saved_count_ = 0;
    KZSTT_station *saved_stations_ = nullptr;
};

TEST_F(ConsoleTest, StateCodesByModeAndGoneShips)
{
    struct Case {
        uint8_t mode;
        uint32_t code;
        const char *text;
        bool available;
    };
    // Several modes share a code: 33 and 36 to 40 give DOCKING or DOCKED, 14 and 15 both give
    // ATTACK. tccmwn_available answers from the code alone. 32 marks a ship that is gone and 33 a
    // disabled one.
    const Case cases[] = {
        {0, 0, "OK", true},        {12, 32, "DEAD", false},     {14, 1, "ATTACK", true},  {15, 1, "ATTACK", true},
        {33, 2, "DOCKING", false}, {36, 3, "DOCKED", false},    {40, 3, "DOCKED", false}, {48, 4, "LANDING", false},
        {53, 4, "LANDING", false}, {56, 0, "OK", true},         {57, 0, "OK", true},      {58, 4, "LANDING", false},
        {55, 5, "LANDED", false},  {96, 33, "DISABLE", false},  {104, 33, "DISABLE", false},
        {112, 6, "SALVAGE", true}, {120, 6, "SALVAGE", true},   {144, 0, "OK", true},
    };
    member(1, 0.0f);
    for (const Case &c : cases) {
        ships_[1].mode = c.mode;
        // The argument is an entry index; entry 0 here holds ship 1.
        const uint32_t code = tccmwn_det_ship_state(0);
        EXPECT_EQ(code, c.code) << int(c.mode);
        EXPECT_STREQ(tccmwn_state_text(code), c.text) << int(c.mode);
        EXPECT_EQ(tccmwn_available(code), c.available) << int(c.mode);
    }
    // Codes without a text of their own fall back to UNKNOWN. 7 and 31 both lie between the codes
    // in use.
    EXPECT_STREQ(tccmwn_state_text(7), "UNKNOWN");
    EXPECT_STREQ(tccmwn_state_text(31), "UNKNOWN");
    // The entry's own state, a freed record and an index past the table all read as gone.
    entries_[0].state = 2;
    EXPECT_EQ(tccmwn_det_ship_state(0), 32u);
    entries_[0].state = 0;
    ships_[1].poly = nullptr;
    EXPECT_EQ(tccmwn_det_ship_state(0), 32u);
    // Finding the record freed also writes 3 into the entry's state, so this query changes the
    // squadron table.
    EXPECT_EQ(entries_[0].state, 3u);
    entries_[0] = {};
    entries_[0].ship = 500;
    EXPECT_EQ(tccmwn_det_ship_state(0), 32u);
    EXPECT_EQ(entries_[0].state, 3u);
    EXPECT_EQ(tccmwn_det_ship_state(7), 32u); // past the squadron
}

TEST_F(ConsoleTest, AttackReachesHostileTargetsWithin20000AndDropsATow)
{
    KZSHT_ship &near = member(1, 0.0f);
    // Ship 1 at z 0 and the pirate at z 20000 are exactly 20000 apart and are still ordered in.
    // Ship 2 at z -1 is one unit further, so the range check includes 20000 itself.
    KZSHT_ship &far = member(2, -1.0f);
    KZSHT_ship &docked = member(3, 0.0f, 36);
    KZSHT_ship &pirate = live(4, 20000.0f);
    pirate.purpose = KZ_PURPOSE_PIRACY;
    // Ship 1 tows wreck 5 first.
    KZSHT_ship &wreck = live(5, 10.0f, KZ_MODE_WRECKAGE_SALVAGE);
    wreck.choice[0][0] = 1, wreck.choice[0][1] = 1;
    near.tractor_state = KZ_TRACTOR_TOWING;
    near.towed_ship = 5;
    target(4);
    // Gadget 48 is the ATTACK button, which the panel test checks by its label.
    tccmwn_cmd_win_cb(0, 48);
    EXPECT_EQ(near.mode, KZ_MODE_ATTACKING);
    EXPECT_EQ(near.target_ship, &pirate);
    // The target's ship index goes into choice[0][1] and police_light_angle becomes 0. The
    // rendezvous test sees both reset to -1 later.
    EXPECT_EQ(near.choice[0][1], 4);
    EXPECT_EQ(near.police_light_angle, 0);
    EXPECT_NE(near.tractor_state, KZ_TRACTOR_TOWING); // let go of the wreck
    EXPECT_EQ(far.mode, 0);                            // 20001 away
    EXPECT_EQ(docked.mode, 36);
    // A trader is no attack target.
    near.mode = 0;
    // Purpose 1 is not KZ_PURPOSE_PIRACY, so the same order now leaves ship 1 alone.
    pirate.purpose = 1;
    tccmwn_attack_target();
    EXPECT_EQ(near.mode, 0);
}

TEST_F(ConsoleTest, OrdersLeaveAWreckInAnotherShipsBeam)
{
    // The player holds wreck 5; squadron ship 1 is flying to it, ship 2's beam is letting go of it.
    KZSHT_ship &player = ships_[0];
    player.tractor_state = KZ_TRACTOR_TOWING;
    player.towed_ship = 5;
    KZSHT_ship &wreck = live(5, 10.0f, KZ_MODE_WRECKAGE_SALVAGE);
    wreck.purpose = KZ_PURPOSE_WRECK;
    wreck.choice[0][0] = 1, wreck.choice[0][1] = 0;
    KZSHT_ship &flying = member(1, 0.0f, KZ_MODE_SALVAGE_MODE1);
    flying.choice[1][0] = 1, flying.choice[1][1] = 5;
    KZSHT_ship &letting_go = member(2, 0.0f);
    letting_go.tractor_state = 15;
    letting_go.towed_ship = 5;
    KZSHT_ship &pirate = live(4, 100.0f);
    pirate.purpose = KZ_PURPOSE_PIRACY;
    target(4);
    // Both members drop their link to wreck 5 by switching to attack, but the wreck stays in the
    // player's beam. The checks after rendezvous show its mode and the player's tow unchanged.
    tccmwn_attack_target();
    EXPECT_EQ(flying.mode, KZ_MODE_ATTACKING);
    EXPECT_EQ(letting_go.mode, KZ_MODE_ATTACKING);
    tccmwn_rendezvous();
    EXPECT_EQ(flying.mode, 144);
    EXPECT_EQ(player.tractor_state, KZ_TRACTOR_TOWING);
    EXPECT_EQ(wreck.mode, KZ_MODE_WRECKAGE_SALVAGE);
}

TEST_F(ConsoleTest, SalvageNeedsARangeAndTheSizeRuleAndKeepsTheTow)
{
    KZSHT_ship &big = member(1, 0.0f);
    KZSHT_ship &small = member(2, 0.0f);
    // z -20001 puts this member one unit past the 20000 range from the wreck at the origin.
    KZSHT_ship &far = member(3, -20001.0f);
    big.radius = 8.0f, small.radius = 7.0f;
    // Mode 96 reads as state 33, DISABLE, in the state table above.
    KZSHT_ship &wreck = live(4, 0.0f, 96);
    wreck.radius = 10.0f; // 0.7 x 10 = 7: only a ship larger than 7 takes it
    KZSHT_ship &other = live(5, 10.0f, KZ_MODE_WRECKAGE_SALVAGE);
    other.choice[0][0] = 1, other.choice[0][1] = 1;
    big.tractor_state = KZ_TRACTOR_TOWING;
    big.towed_ship = 5;
    target(4);
    tccmwn_salvage_target();
    EXPECT_EQ(big.mode, KZ_MODE_SALVAGE_MODE1);
    EXPECT_EQ(big.choice[1][0], 1);
    EXPECT_EQ(big.choice[1][1], 4);
    // Unlike the attack order, salvage keeps big's tow of ship 5 in place.
    EXPECT_EQ(big.tractor_state, KZ_TRACTOR_TOWING);
    EXPECT_EQ(small.mode, 0);
    EXPECT_EQ(far.mode, 0);
}

TEST_F(ConsoleTest, RendezvousAndRepairClearTheCombatTarget)
{
    KZSHT_ship &a = member(1, 0.0f, KZ_MODE_ATTACKING);
    KZSHT_ship &b = member(2, 0.0f, KZ_MODE_ATTACKING);
    KZSHT_ship &c = member(3, 0.0f, KZ_MODE_ATTACKING);
    for (KZSHT_ship *s : {&a, &b, &c}) {
        s->police_light_angle = 0;
        s->target_ship = &ships_[0];
        s->choice[0][1] = 0;
    }
    stations_[2].in_use = 1;
    stations_[2].radius = 300.0f;
    // Station 2 has radius 300. b at 1.3 station radii is sent there, and c at 1.29 keeps
    // attacking, so the cut-off lies between these two values.
    b.nearest_station = 2, b.nearest_station_radii = 1.3f;
    c.nearest_station = 2, c.nearest_station_radii = 1.29f; // at the station already
    entries_[0].selected = 0;
    tccmwn_repair();
    EXPECT_EQ(a.mode, KZ_MODE_ATTACKING); // not selected
    EXPECT_EQ(b.mode, KZ_MODE_AUTO_PILOT);
    EXPECT_EQ(b.police_light_angle, -1);
    EXPECT_EQ(b.target_ship, nullptr);
    // nav_index takes the number of the station the ship is sent to.
    EXPECT_EQ(b.nav_index, 2u);
    EXPECT_EQ(c.mode, KZ_MODE_ATTACKING);
    tccmwn_rendezvous();
    EXPECT_EQ(c.mode, 144);
    // Rendezvous sets mode 144 and resets the target index and the police light to -1, even for a
    // ship that repair skipped.
    EXPECT_EQ(c.choice[0][1], -1);
    EXPECT_EQ(c.police_light_angle, -1);
}

TEST_F(ConsoleTest, SelectionButtonsAndPanelTexts)
{
    member(1, 0.0f);
    member(2, 0.0f, 36); // docked
    member(3, 0.0f, 12); // exploding
    for (uint32_t i = 0; i < 3; ++i)
        entries_[i].selected = 0;
    // Gadget 20 is SELECT ALL. The exploding ship (mode 12, state 32) is the one it leaves
    // unselected.
    tccmwn_cmd_win_cb(0, 20);
    EXPECT_EQ(entries_[0].selected, 1u);
    EXPECT_EQ(entries_[1].selected, 1u); // docked ships too, until drawn
    EXPECT_EQ(entries_[2].selected, 0u);
    // Gadgets below 20 are the entry panels. A click on entry 1's panel clears its selection,
    // because DOCKED is not available.
    tccmwn_cmd_win_cb(0, 1); // a click on the docked ship's panel: not available
    EXPECT_EQ(entries_[1].selected, 0u);
    // Gadget 22 flips both entries here (0 off, 1 on). Gadget 21 then clears entry 1.
    tccmwn_cmd_win_cb(0, 22);
    EXPECT_EQ(entries_[0].selected, 0u);
    EXPECT_EQ(entries_[1].selected, 1u);
    tccmwn_cmd_win_cb(0, 21);
    EXPECT_EQ(entries_[1].selected, 0u);

    struct Case {
        uint32_t entry;
        const char *name;
        float z, speed;
        const char *title;
        int32_t range, velocity;
    };
    // Titles pad or cut the design name to nine characters before the colon, so "Viper Mk II Long"
    // gives "Viper Mk ". The range is truncated and clamps at INT32_MAX (z -5e30). The velocity is
    // the speed times ten, truncated: 12.34 gives 123.
    const Case cases[] = {
        {0, "Viper Mk II Long", 1234.9f, 12.34f, "Viper Mk :OK", 1234, 123},
        {1, "Cobra", -5e30f, 0.0f, "Cobra    :DOCKED", 2147483647, 0},
        {2, "Asp", 0.0f, 0.0f, "DESTROYED", 0, 0},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = ships_[entries_[c.entry].ship];
        std::snprintf(s.design.name, sizeof s.design.name, "%s", c.name);
        s.poly->z = c.z;
        s.speed = c.speed;
        char title[80];
        int32_t range = -1, velocity = -1;
        // A destroyed entry still returns true, but its title is DESTROYED with zero range and
        // zero velocity.
        EXPECT_TRUE(tccmwn_panel_text(c.entry, title, sizeof title, &range, &velocity));
        EXPECT_STREQ(title, c.title);
        EXPECT_EQ(range, c.range) << c.name;
        EXPECT_EQ(velocity, c.velocity) << c.name;
    }
}

TEST_F(ConsoleTest, PanelsStopAtTwentyAndLieClearOfTheButtons)
{
    static WNT_window console;
    WNT_window *saved = scwn_cmd_win;
    scwn_cmd_win = &console;
    wn_init_window(&console);
    tccmwn_create_cmd_win();
    EXPECT_EQ(console.x, 200);
    EXPECT_EQ(console.y, 10);
    // Twenty-one members is one more than the panel slots, so entry 20 (ship 21) gets no panel.
    for (uint32_t i = 1; i <= 21; ++i)
        member(i, 0.0f);
    live(30, 0.0f).purpose = KZ_PURPOSE_AF_WSHIP;
    target(30);
    tccmwn_update_cmd_win();
    const WNT_pane_body &b = console.panes[0].body;
    EXPECT_EQ(b.gadgets[19].kind, WN_OWNER_BUTTON);
    EXPECT_EQ(b.gadgets[19].b.u, 19u);
    EXPECT_EQ(b.gadgets[20].kind, WN_PRESS_BUTTON);
    EXPECT_STREQ(b.gadgets[20].label, "SELECT ALL");
    EXPECT_STREQ(b.gadgets[48].label, "ATTACK");
    EXPECT_EQ(b.gadgets[51].kind, WN_GADGET_UNUSED);
    int32_t x = 0, y = 0;
    // Panel 7 lands at (340, 97). Panel 8 starts at x 670, which must clear the button column: 452
    // + 90 + 95 = 637.
    tccmwn_panel_place(7, &x, &y);
    EXPECT_EQ(x, 340);
    EXPECT_EQ(y, 97);
    EXPECT_EQ(b.gadgets[8].x, 670); // the ninth continues right of the button column
    EXPECT_GE(b.gadgets[8].x, 452 + 90 + 95);
    // The pane's content must reach at least 106 pixels past the last panel's x.
    EXPECT_GE(b.g.content_width, b.gadgets[19].x + 106);
    // Orders still reach the entries without a panel.
    tccmwn_rendezvous();
    EXPECT_EQ(ships_[21].mode, 144);
    // Past 20 entries the gadget numbers above 19 are still the buttons.
    for (uint32_t i = 31; i <= 39; ++i)
        member(i, 0.0f);
    // Thirty entries now exist. Every selection is cleared so that SELECT ALL must set each one,
    // including the ten entries without a panel.
    for (uint32_t i = 0; i < kzshsq_squadron_count; ++i)
        entries_[i].selected = 0;
    tccmwn_cmd_win_cb(0, 20);
    for (uint32_t i = 0; i < kzshsq_squadron_count; ++i)
        EXPECT_EQ(entries_[i].selected, 1u) << i;
    scwn_cmd_win = saved;
}

} // namespace
