// Station layouts built from the real catalogue: the parts and ring lists of every kind, the
// docking ports, the ring turning and the independence of one build from the one before.
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "buildings/buildings.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

namespace {

class StationLayoutTest : public KitTest {
protected:
    static void SetUpTestSuite()
    {
        // fr_init runs only while fr_db is still null, so every test in the suite shares one
        // initialisation.
        if (!fr_db)
            fr_init();
    }
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        // An ASSERT in SetUp ends the test here when the shipped objects cannot be linked, and
        // none of the catalogue steps below run.
        ASSERT_TRUE(link_shipped_objects());
        sd_load_cylinder_profiles(21, 21);
        sdst_init();
        sdst_create_station_pieces();
        station = std::make_unique<KZSTT_station>();
    }
    // Resets the whole record to its value-initialised state before each build, so nothing from
    // the kind built before carries over. mt_srand(1234) fixes the random sequence, so two builds
    // of one kind draw the same numbers. Every call returns the same fixture-owned record, so a
    // caller that wants to keep a result must copy it first.
    KZSTT_station *build(uint32_t kind)
    {
        *station = KZSTT_station{};
        station->in_use = 1;
        station->kind = kind;
        mt_srand(1234);
        sdst_create_station(station.get());
        return station.get();
    }
    std::unique_ptr<KZSTT_station> station;
};

TEST_F(StationLayoutTest, EveryKindHasItsPartsAndRingLists)
{
    // Each row gives a kind, its expected total parts, its ring levels and the list length of each
    // of the three levels. A level inside ring_count may still hold an empty list: kind 4 has 3
    // levels with {84, 0, 24}, and kind 10 has {0, 12, 0}. Kind 12 expects the same numbers as
    // kind 0, and kind 10 the same as kind 11.
    const struct {
        uint32_t kind;
        uint32_t parts, rings;
        uint32_t lists[3];
    } cases[] = {
        {0, 217, 3, {36, 100, 36}},  {1, 178, 2, {68, 68, 0}},   {2, 107, 1, {68, 0, 0}},
        {3, 187, 3, {36, 70, 36}},   {4, 153, 3, {84, 0, 24}},   {5, 126, 2, {84, 0, 0}},
        {6, 83, 1, {44, 0, 0}},      {7, 174, 2, {28, 104, 0}},  {8, 205, 3, {28, 104, 28}},
        {9, 384, 3, {72, 104, 28}},  {10, 99, 3, {0, 12, 0}},    {11, 99, 3, {0, 12, 0}},
        {12, 217, 3, {36, 100, 36}},
    };
    for (const auto &c : cases) {
        KZSTT_station *s = build(c.kind);
        EXPECT_EQ(s->part_count, c.parts) << "kind " << c.kind;
        EXPECT_EQ(s->ring_count, c.rings) << "kind " << c.kind;
        for (uint32_t r = 0; r < 3; ++r)
            EXPECT_EQ(s->rings[r].count, c.lists[r]) << "kind " << c.kind << " level " << r;
        // Every list runs on from its level's first index, inside the layout.
        for (uint32_t r = 0; r < s->ring_count; ++r)
            for (uint32_t k = 0; k < s->rings[r].count; ++k) {
                // ASSERT rather than EXPECT ends the test at the first stray index. The +1 check
                // below means a list of 36 starting at part i covers exactly i to i+35.
                ASSERT_LT(s->rings[r].parts[k], s->part_count);
                if (k > 0) {
                    EXPECT_EQ(s->rings[r].parts[k], s->rings[r].parts[k - 1] + 1);
                }
            }
        // Angle 1 of every base part must lie in 0..3599, the range the ring turning wraps within.
        for (uint32_t i = 0; i < s->part_count; ++i)
            ASSERT_LT(s->base_parts[i].angles[1], 3600u) << "kind " << c.kind << " part " << i;
        EXPECT_GT(s->radius, 0.0f);
    }
}

TEST_F(StationLayoutTest, PortsRingTheAxisAtTheKindsHeightAndRadius)
{
    const struct {
        uint32_t kind;
        float height, radius;
    } cases[] = {{0, -300.0f, 1500.0f}, {9, 50.0f, 2300.0f}};
    for (const auto &c : cases) {
        KZSTT_station *s = build(c.kind);
        // The position is moved off the origin before the ports are set, so world = local +
        // position can be told apart from local. With x at 1000, each world x must be its local x
        // plus 1000.
        s->position[0] = 1000.0f;
        sdst_set_docking_ports(s);
        EXPECT_FLOAT_EQ(s->ports[0].local[0], 0.0f);
        EXPECT_FLOAT_EQ(s->ports[0].local[1], c.height);
        EXPECT_FLOAT_EQ(s->ports[0].local[2], c.radius);
        EXPECT_FLOAT_EQ(s->centre[0], 1000.0f);
        EXPECT_FLOAT_EQ(s->centre[1], c.height);
        for (int n = 0; n < KZST_PORTS; ++n) {
            const KZSTT_dock_port &p = s->ports[n];
            EXPECT_NEAR(std::hypot(p.local[0], p.local[2]), c.radius, 0.05f) << "port " << n;
            EXPECT_FLOAT_EQ(p.world[0], p.local[0] + 1000.0f);
            // The dot product of inward with a local offset of length radius comes to -radius, so
            // inward points back toward the axis. Every port starts with occupant all-ones.
            EXPECT_NEAR(p.inward[0] * p.local[0] + p.inward[2] * p.local[2], -c.radius, 0.05f);
            EXPECT_EQ(p.occupant, 0xFFFFFFFFu);
        }
        // Port 9 lies a quarter turn round from port 0.
        EXPECT_NEAR(std::fabs(s->ports[9].local[0]), c.radius, 0.05f);
    }
}

TEST_F(StationLayoutTest, RingsTurnOppositeWaysAndComeBackAfter3600Frames)
{
    KZSTT_station *s = build(0);
    const uint32_t even = s->rings[0].parts[0], odd = s->rings[1].parts[0];
    kzst_turn_docking_rings(s);
    // Level 0 turns one step forward. Level 1 adds 3599, which modulo 3600 is one step back: a
    // base of 0 becomes 3599.
    EXPECT_EQ(s->parts[even].angles[1], (s->base_parts[even].angles[1] + 1) % 3600);
    EXPECT_EQ(s->parts[odd].angles[1], (s->base_parts[odd].angles[1] + 3599) % 3600);
    // The first call above plus 3599 more makes 3600 turns. ring_angle wraps to 0, and every
    // part's angle is back to its base, each level having gone round once.
    for (int f = 1; f < 3600; ++f)
        kzst_turn_docking_rings(s);
    EXPECT_EQ(s->ring_angle, 0u);
    for (uint32_t i = 0; i < s->part_count; ++i)
        ASSERT_EQ(s->parts[i].angles[1], s->base_parts[i].angles[1]) << "part " << i;
}

TEST_F(StationLayoutTest, AKindComesOutTheSameWhateverWasBuiltBefore)
{
    // Frame layouts place level 1's spokes before level 1's hub sets its height.
    const uint32_t kinds[] = {4, 5, 9};
    for (uint32_t kind : kinds) {
        build(9);
        build(kind);
        // The copy is needed because the next build(2) overwrites the same record.
        auto first = std::make_unique<KZSTT_station>(*station);
        build(2);
        build(kind);
        EXPECT_EQ(station->part_count, first->part_count);
        // memcmp compares the raw bytes of part_count entries, padding included. The two builds of
        // a kind must therefore match byte for byte, whichever kind (9 or 2) was built before
        // them.
        EXPECT_EQ(std::memcmp(station->base_parts, first->base_parts,
                              station->part_count * sizeof(SDT_design_comp)),
                  0)
            << "kind " << kind;
    }
}

TEST_F(StationLayoutTest, OnlyTheFirstPartOfARingCarriesTheRingWideRecord)
{
    KZSTT_station *s = build(2);
    const uint32_t first = s->rings[0].parts[0];
    const SDT_comp_shape &ring = s->base_parts[first].shape;
    // Kind 2 has one ring level of 68 parts. Its first part carries shape kind 5 with a ±1250
    // extent.
    EXPECT_EQ(ring.kind, 5);
    EXPECT_FLOAT_EQ(ring.min[0], -1250.0f);
    EXPECT_FLOAT_EQ(ring.max[2], 1250.0f);
    // The strips and ring pieces after it carry none; spacers their own.
    EXPECT_EQ(s->base_parts[first + 1].shape.kind, -1);
    EXPECT_EQ(s->base_parts[first + 2].shape.kind, -1);
    EXPECT_EQ(s->base_parts[first + 3].shape.kind, 4);
}

TEST_F(StationLayoutTest, MovedStationTakesItsPortsAlong)
{
    KZSTT_station *s = build(1);
    const float before = s->ports[5].world[2];
    s->position[2] += 5000.0f;
    // kzst_reposition_station takes an index into kzst_stations, so the table is pointed at this
    // one record for index 0. It is set back to null at once, leaving no pointer to fixture memory
    // behind.
    kzst_stations = s; // record 0 of a one-record table
    kzst_reposition_station(0);
    kzst_stations = nullptr;
    EXPECT_FLOAT_EQ(s->ports[5].world[2], before + 5000.0f);
    // build zeroed the position, so after the 5000 move the centre z is exactly 5000.
    EXPECT_FLOAT_EQ(s->centre[2], 5000.0f);
}

TEST_F(StationLayoutTest, DesignScreenBuildsItsOwnStationAndSetsItsViews)
{
    // SetUp's sdst_init has already made the window and the design station. Gadgets are addressed
    // by index: 10 is the type label, 20 the choice, 30 APPLY.
    ASSERT_NE(sdst_main_win, nullptr);
    ASSERT_NE(sdst_design_station, nullptr);
    EXPECT_STREQ(sdst_main_win->title, "MAIN");
    const WNT_gadget *type = sdst_main_win->panes[0].body.gadgets;
    EXPECT_STREQ(type[10].label, "STATION TYPE");
    EXPECT_EQ(type[20].kind, WN_CHOICE);
    EXPECT_STREQ(type[30].label, "APPLY");
    EXPECT_EQ(sdst_view_mode, 0u);
    EXPECT_EQ(sdst_view_angles[0], 300u);
    EXPECT_EQ(sdst_design_type, 0u);
    // The type spin rebuilds the screen's own record; the system's stations are not touched.
    KZSTT_station *saved = kzst_stations;
    kzst_stations = nullptr;
    // The callback is called as (pane, gadget). Pane 0, gadget 10 rebuilds the design station from
    // sdst_design_type. Type 40 yields the same counts as kind 11 (99 parts, 3 rings) and is
    // itself reset to 11, as the check after the loop shows.
    for (auto [kind, parts, rings] : {std::tuple{9u, 384u, 3u}, {0u, 217u, 3u}, {40u, 99u, 3u}}) {
        sdst_design_type = kind;
        sdst_main_win_cb(0, 10);
        EXPECT_EQ(sdst_design_station->part_count, parts) << kind;
        EXPECT_EQ(sdst_design_station->ring_count, rings) << kind;
        EXPECT_EQ(sdst_design_station->texture, 79u) << "slot 78";
    }
    EXPECT_EQ(sdst_design_type, 11u) << "a type past the spin's range comes back to 11";
    kzst_stations = saved;
    // TOP sets its angles and hides the angle gadgets; 3D keeps them and shows the gadgets.
    const WNT_gadget *view = sdst_main_win->panes[1].body.gadgets;
    // Pane 1, gadget 13 (TOP) sets mode 2, angles 900 and 1800, ticks box 13 and marks gadget 20
    // unused. Gadget 12 (3D) sets mode 1 and keeps the angles, shows gadgets 20 to 22 and empties
    // box 13. Gadget 11 (ROTATE) resets angle 0 to 300 and keeps angle 1.
    sdst_main_win_cb(1, 13);
    EXPECT_EQ(sdst_view_mode, 2u);
    EXPECT_EQ(sdst_view_angles[0], 900u);
    EXPECT_EQ(sdst_view_angles[1], 1800u);
    EXPECT_EQ(view[13].kind, WN_TICKED_BOX);
    EXPECT_EQ(view[20].kind, WN_GADGET_UNUSED);
    sdst_main_win_cb(1, 12);
    EXPECT_EQ(sdst_view_mode, 1u);
    EXPECT_EQ(sdst_view_angles[0], 900u);
    EXPECT_EQ(sdst_view_angles[1], 1800u);
    EXPECT_EQ(sdst_view_angles[2], 0u);
    for (int g = 20; g <= 22; ++g)
        EXPECT_NE(view[g].kind, WN_GADGET_UNUSED) << g;
    EXPECT_EQ(view[13].kind, WN_EMPTY_BOX);
    sdst_main_win_cb(1, 11);
    EXPECT_EQ(sdst_view_angles[0], 300u);
    EXPECT_EQ(sdst_view_angles[1], 1800u) << "ROTATE turns on from where the view was";
}

// With more names than rows, the drop-down opens ten rows around the chosen name; each entry
// still names its texture by its place in the whole list.
TEST_F(StationLayoutTest, TextureDropDownShowsTenRowsAroundTheChosenName)
{
    // Twenty-five files, t100 to t124, exist before sdst_init re-reads the folder.
    std::filesystem::create_directories("textures/stations");
    for (int i = 0; i < 25; ++i)
        std::ofstream("textures/stations/t" + std::to_string(100 + i) + ".bmp") << "BM";
    sdst_texture_choice = 0;
    sdst_init();
    const WNT_gadget &choice = sdst_main_win->panes[0].body.gadgets[20];
    const struct {
        uint32_t chosen, first;
    } cases[] = {{0, 0}, {20, 15}, {24, 15}, {12, 7}, {3, 0}};
    for (const auto &c : cases) {
        sdst_texture_choice = c.chosen; // what a pick in the open list writes
        sdst_get_user_input();
        ASSERT_EQ(choice.a.u, 10u) << c.chosen;
        const auto *rows = static_cast<const WNT_list_item *>(choice.d);
        for (uint32_t r = 0; r < 10; ++r)
            EXPECT_EQ(rows[r].id, c.first + r) << c.chosen;
        // The length 26 is exactly that of "textures/stations/tNNN.bmp", so only those characters
        // are compared.
        EXPECT_EQ(std::string(rows[c.chosen - c.first].text, 26),
                  "textures/stations/t" + std::to_string(100 + c.chosen) + ".bmp");
    }
    EXPECT_EQ(sdst_main_win->panes[0].body.gadgets[10].kind, WN_SLIDER_INT)
        << "the type is a spin number like the building screen's";
}

} // namespace
