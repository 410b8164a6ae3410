// The radar's blips on a null-back-end display at 16 and 32 bits.
#include "../../ui/ui_test_support.h"

#include "base/maths.h"
#include "render/render.h"
#include "scene/scene.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <vector>

namespace {

class RadarTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        mt_create_angle_tables();
        screen(300, 200);
    }
    static void range(uint32_t r)
    {
        rd_range = r;
        rd_scale_x = 100.0f / static_cast<float>(r);
        rd_scale_y = rd_scale_z = 50.0f / static_cast<float>(r);
        rd_half_height = 120 / 2 - 6; // the shipped 240 x 120 image
    }
    // The pixels one blip lights around the centre (150, 100).
    PixelSet blip(float x, float y, float z, RDT_clip c = {0, 0, 299, 199})
    {
        clear();
        RNT_poly me = {};
        rd_draw_blip(lock(), c, 150, 100, &me, x, y, z, -1.0f, 0xDF0000);
        return lit();
    }
};

TEST_P(RadarTest, BlipsScaleWithTheRangeAndStopAtIt)
{
    struct Case {
        uint32_t range;
        float x, y, z;
        PixelSet want;
    };
    const Case cases[] = {
        {2000, 0, 0, 0, {{150, 100}, {151, 100}}},          // the player's own two-pixel dot
        {2000, 1000, 0, 0, {{200, 100}, {201, 100}}},       // 50 px right at range 2000
        {10000, 1000, 0, 0, {{160, 100}, {161, 100}}},      // 10 px at range 10000
        {2000, 2000, 0, 0, {{250, 100}, {251, 100}}},       // exactly at the range: drawn
        {2000, 2001, 0, 0, {}},                             // beyond it: not
        {2000, 0, 1400, -1400, {}},                         // in range, but the stalk leaves the image
        {2000, 0, 200, 0, {{150, 100}, {150, 101}, {150, 102}, {150, 103}, {150, 104}, {150, 105}, {151, 105}}},
    };
    for (const Case &c : cases) {
        range(c.range);
        EXPECT_EQ(blip(c.x, c.y, c.z), c.want) << "range " << c.range << " at " << c.x << " " << c.y << " " << c.z;
    }
    range(2000);
    const PixelSet one = blip(1000, 0, 0);
    EXPECT_EQ(px(200, 100), stored(0xDF0000));
    EXPECT_EQ(one.size(), 2u);
}

// Ring asteroids show in green while a ring field is live, at the distance the cull stored, and
// a destroyed one not at all.
TEST_P(RadarTest, RingAsteroidsShowWhileTheFieldIsLive)
{
    range(2000);
    FRT_ring_asteroid rocks[2] = {};
    rocks[0].position[0] = 1000.0f;
    rocks[1].position[0] = -1000.0f;
    rocks[1].destroyed = 1;
    FRT_ring_near near[3] = {{&rocks[0], 1000.0f}, {&rocks[1], 1000.0f}, {&rocks[0], 2500.0f}};
    RNT_poly ring = {};
    RNT_poly me = {};
    frrg_near_asteroids = near;
    frrg_near_count = 3;
    struct Case {
        RNT_poly *active;
        PixelSet want;
    };
    const Case cases[] = {{&ring, {{200, 100}, {201, 100}}}, {nullptr, {}}};
    for (const Case &c : cases) {
        frrg_active = c.active;
        clear();
        rd_draw_ring_blips(lock(), {0, 0, 299, 199}, 150, 100, &me);
        EXPECT_EQ(lit(), c.want) << (c.active ? "live" : "no field");
    }
    frrg_active = &ring;
    clear();
    rd_draw_ring_blips(lock(), {0, 0, 299, 199}, 150, 100, &me);
    EXPECT_EQ(px(200, 100), stored(0x00DF00));
    frrg_active = nullptr;
    frrg_near_asteroids = nullptr;
    frrg_near_count = 0;
}

TEST_P(RadarTest, EveryPixelStaysInsideTheClip)
{
    range(2000);
    // A clip of the image's rectangle only: the blip 50 px right falls outside and writes nothing.
    EXPECT_TRUE(blip(1000, 0, 0, {140, 90, 160, 110}).empty());
    // Half a blip: the end pixel inside, its right neighbour past the clip's edge.
    EXPECT_EQ(blip(1000, 0, 0, {140, 90, 200, 110}), (PixelSet{{200, 100}}));
    // Non-finite positions draw nothing.
    EXPECT_TRUE(blip(std::numeric_limits<float>::quiet_NaN(), 0, 0).empty());
    EXPECT_TRUE(blip(std::numeric_limits<float>::infinity(), 0, 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, RadarTest, ::testing::Values(16, 32));

// The aggressor list stands in the radar's right pane from the window's first build: without the
// scanners (no rebuild ever comes) and after a rebuild of the window (a display-mode change)
// alike; the scanners then turn it into the rebuilt list of up to four rows.
TEST(RadarWindow, TheAggressorListStandsWithOrWithoutTheScanners)
{
    static WNT_window w;
    std::vector<KZSHT_ship> ships(KZ_MAX_SHIPS);
    KZSHT_ship *const saved_ships = kz_ships;
    WNT_window *const saved_win = scwn_radar_win;
    kz_ships = ships.data();
    scwn_radar_win = &w;
    sc_screen.width = 640, sc_screen.height = 480;
    struct Case {
        uint8_t scanners;
        int32_t width, list_y, list_width, list_rows;
    };
    const Case cases[] = {{0, 250, 10, 20, 4}, {1, 445, 0, 21, 0}, {0, 250, 10, 20, 4}};
    for (const Case &c : cases) {
        ships[0].holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] = c.scanners;
        rd_create_radar_win();
        const WNT_gadget &list = w.panes[1].body.gadgets[11];
        SCOPED_TRACE(testing::Message() << "scanners " << int(c.scanners));
        EXPECT_EQ(w.width, c.width);
        ASSERT_EQ(list.kind, WN_LIST);
        EXPECT_STREQ(list.label, "AGGRESSOR SHIPS");
        EXPECT_EQ(list.x, 0);
        EXPECT_EQ(list.y, c.list_y);
        EXPECT_EQ(list.width, c.list_width);
        EXPECT_EQ(list.height, c.list_rows);
        EXPECT_EQ(list.d, static_cast<void *>(rd_aggressor_rows));
    }
    kz_ships = saved_ships;
    scwn_radar_win = saved_win;
}

TEST(TargetTrunc, FloatsOutsideI32AreClamped)
{
    EXPECT_EQ(tg_trunc(1.9f), 1);
    EXPECT_EQ(tg_trunc(-1.9f), -1);
    EXPECT_EQ(tg_trunc(3e10f), INT32_MAX);
    EXPECT_EQ(tg_trunc(-3e10f), INT32_MIN);
    EXPECT_EQ(tg_trunc(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace

#include "ships/ships.h"

#include <memory>
#include <vector>

namespace {

// Choosing a ship: a free record is refused, the same ship keeps its lock, another restarts it.
TEST(TargetChoice, OnlyAnotherShipRestartsTheLockOn)
{
    auto ships = std::make_unique<KZSHT_ship[]>(KZ_MAX_SHIPS);
    RNT_poly a = {}, b = {};
    ships[3].poly = &a;
    ships[4].poly = &b;
    KZSHT_ship *saved = kz_ships;
    kz_ships = ships.get();
    tg_clear_target();
    EXPECT_FALSE(tg_set_target_ship(5));
    EXPECT_FALSE(tg_set_target_ship(KZ_MAX_SHIPS));
    EXPECT_EQ(tg_target_kind, TG_NONE);
    ASSERT_TRUE(tg_set_target_ship(3));
    EXPECT_EQ(tg_target_object, &a);
    tg_target_lock = 50;
    ASSERT_TRUE(tg_set_target_ship(3));
    EXPECT_EQ(tg_target_lock, 50);
    ASSERT_TRUE(tg_set_target_ship(4));
    EXPECT_EQ(tg_target_lock, 0);
    EXPECT_EQ(tg_target_ship, 4u);
    // A target whose record is freed is dropped by the next drawing.
    ships[4].poly = nullptr;
    tg_draw_target();
    EXPECT_EQ(tg_target_kind, TG_NONE);
    EXPECT_EQ(tg_marker.drawn, '-');
    kz_ships = saved;
}

// An asteroid target is placed at its fragment's model and dropped once the fragment has gone.
TEST(TargetChoice, AFragmentTargetFollowsItsModelUntilItGoes)
{
    mt_create_angle_tables();
    std::vector<FRT_asteroid> fragments(FRRG_MAX_ASTEROIDS);
    RNT_poly rock = {};
    rock.in_use = 1;
    rock.z = 1000.0f;
    fragments[7].poly = &rock;
    fragments[7].radius = 50.0f;
    FRT_asteroid *saved = frrg_asteroids;
    frrg_asteroids = fragments.data();
    const SCT_view saved_view = sc_view;
    const RNT_view_window saved_window = rn_view_window;
    sc_view = {};
    rn_view_window = {0, 300, 150, 0, 200, 100, 150};
    tg_clear_target();
    tg_target_kind = TG_ASTEROID;
    tg_target_asteroid = 7;
    TGT_position t;
    ASSERT_TRUE(tg_det_target_screen_pos(&t));
    EXPECT_EQ(t.p.z, 1000.0f);
    EXPECT_EQ(t.sx, 0);
    EXPECT_EQ(t.sy, 0);
    EXPECT_EQ(tg_target_fragment(), &fragments[7]);
    for (uint32_t bad : {FRRG_MAX_ASTEROIDS, 8}) { // past the table, and a free slot
        tg_target_kind = TG_ASTEROID;
        tg_target_asteroid = bad;
        EXPECT_FALSE(tg_det_target_screen_pos(&t)) << bad;
        EXPECT_EQ(tg_target_kind, TG_NONE) << bad;
    }
    tg_target_kind = TG_ASTEROID;
    tg_target_asteroid = 7;
    fragments[7].poly = nullptr;
    EXPECT_FALSE(tg_det_target_screen_pos(&t));
    EXPECT_EQ(tg_target_kind, TG_NONE);
    frrg_asteroids = saved;
    sc_view = saved_view;
    rn_view_window = saved_window;
}

} // namespace

#include "render/render.h"
#include "systems/systems.h"

namespace {

// The target display on a 300 x 200 screen: the camera at the origin looking down +z, the view
// window the whole screen with a projection scale of 150 pixels.
class TargetDisplayTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        mt_create_angle_tables();
        screen(300, 200);
        sc_screen.half_width = 150;
        sc_screen.half_height = 100;
        sc_screen.focal_length = 150;
        rn_view_window = {0, 300, 150, 0, 200, 100, 150};
        sc_view = {};
        ships_ = std::make_unique<KZSHT_ship[]>(KZ_MAX_SHIPS);
        planets_ = std::make_unique<PLT_planet[]>(PL_MAX_PLANETS);
        saved_ships_ = kz_ships;
        saved_planets_ = sl_planets;
        kz_ships = ships_.get();
        sl_planets = planets_.get();
        ships_[0].poly = &me_;
        me_.in_use = 1;
        rd_aggressor_count = 0;
        tg_clear_target();
    }
    void TearDown() override
    {
        tg_clear_target();
        rd_aggressor_count = 0;
        kz_ships = saved_ships_;
        sl_planets = saved_planets_;
        BackBufferTest::TearDown();
    }
    // A ship target at (x, y, z).
    void ship_at(float x, float y, float z)
    {
        target_ = {};
        target_.in_use = 1;
        target_.x = x, target_.y = y, target_.z = z;
        ships_[7].poly = &target_;
        ships_[7].radius = 10.0f;
        ASSERT_TRUE(tg_set_target_ship(7));
    }
    PixelSet draw()
    {
        clear();
        tg_draw_target();
        return lit();
    }
    PixelSet lit_after_draw_in(uint32_t colour)
    {
        draw();
        return lit_in(stored(colour));
    }

    std::unique_ptr<KZSHT_ship[]> ships_;
    std::unique_ptr<PLT_planet[]> planets_;
    KZSHT_ship *saved_ships_ = nullptr;
    PLT_planet *saved_planets_ = nullptr;
    RNT_poly me_ = {}, target_ = {}, planet_ = {};
};

// A target straight behind gets no marker and no lock-on progress, but its dart still shows; a
// target ahead gets both, and the lock grows only with the marker.
TEST_P(TargetDisplayTest, BehindOnlyTheDartAheadTheMarker)
{
    ship_at(100.0f, 0.0f, -1000.0f);
    const PixelSet behind = draw();
    EXPECT_EQ(tg_marker.drawn, '-');
    EXPECT_EQ(tg_target_lock, 0);
    EXPECT_FALSE(behind.empty());
    // The dart lies on the 60-pixel square to the right of the middle, in its own colour.
    for (const auto &[x, y] : behind) {
        EXPECT_GE(x, 150 + 60 - 11);
        EXPECT_LE(x, 150 + 60 + 11);
    }
    EXPECT_EQ(lit_in(stored(0x008080)), behind);

    ship_at(0.0f, 0.0f, 1000.0f);
    draw();
    EXPECT_EQ(tg_marker.drawn, 'O'); // no fixed guns: always out of range
    EXPECT_EQ(tg_marker.sx, 0);
    EXPECT_EQ(tg_target_lock, 1);
}

// The attackers' darts need the scanners aboard.
TEST_P(TargetDisplayTest, AttackerDartsOnlyWithTheScanners)
{
    ship_at(0.0f, 0.0f, 1000.0f); // dead ahead: its own dart is not drawn
    tg_target_lock = 50;           // brackets in yellow, away from the darts' red
    rd_aggressor_count = 1;
    rd_aggressor_markers[0] = {};
    rd_aggressor_markers[0].camera[1] = -500.0f;
    rd_aggressor_markers[0].camera[2] = 100.0f;
    EXPECT_TRUE(lit_after_draw_in(0xDF0000).empty());
    ships_[0].holds[4][1] = 1;
    const PixelSet darts = lit_after_draw_in(0xDF0000);
    ASSERT_FALSE(darts.empty());
    for (const auto &[x, y] : darts)
        EXPECT_LE(y, 100 - 80 + 11); // above the middle, on the 80-pixel square
}

// Cities are marked at their landing edge and bases at their centre, turned with the planet;
// either counts as in view up to 1000 pixels beyond the view's edge.
TEST_P(TargetDisplayTest, CitiesAndBasesTurnWithTheirPlanet)
{
    planet_.in_use = 1;
    planet_.z = 10000.0f;
    PLT_planet &p = planets_[2];
    p.poly = &planet_;
    p.city_count = 1;
    p.base_count = 1;
    p.cities[0].anchor[0] = 1000.0f; // 15 px right at depth 10000
    p.cities[1].centre[1] = 2000.0f; // 30 px down
    tg_target_planet = 2;
    tg_target_object = &planet_;
    const struct {
        uint8_t kind;
        uint32_t ay;
        float x;
        int32_t sx, sy;
    } cases[] = {
        {TG_CITY, 0, 1000.0f, 15, 0},
        {TG_BASE, 0, 0.0f, 0, 30},
        {TG_CITY, 1800, 1000.0f, -15, 0},         // the planet half turned about y
        {TG_CITY, 0, 900000.0f, TG_OFF_VIEW, TG_OFF_VIEW}, // 13500 px out: beyond the margin
        {TG_CITY, 0, 50000.0f, 750, 0},            // 600 px beyond the edge: within the margin
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.ay << " " << c.x);
        tg_target_kind = c.kind;
        planet_.ay = c.ay;
        p.cities[0].anchor[0] = c.x;
        TGT_position t;
        ASSERT_TRUE(tg_det_target_screen_pos(&t));
        EXPECT_EQ(t.sx, c.sx);
        EXPECT_EQ(t.sy, c.sy);
    }
    // A base index beyond the planet's bases places nothing.
    tg_target_kind = TG_BASE;
    tg_target_base = 1;
    TGT_position t;
    EXPECT_FALSE(tg_det_target_screen_pos(&t));
}

INSTANTIATE_TEST_SUITE_P(Depths, TargetDisplayTest, ::testing::Values(32));

} // namespace
