// The ship advert: which fighter it copies, when it renders, what reaches texture slot 19 and what
// it leaves of the main view's projection.
#include "../../render/render_test_support.h"

#include "base/profile.h"
#include "screens/dock/advert.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Fixture giving the advert its own ship table and design database, a player record in slot 0
// whose model is render poly 0, and a white 256x256 surface in texture slot 19;
// ad_forget_ship_advert runs before ad_init so no test starts with a ship kept from an earlier
// one.
class AdvertTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Every record starts without a model, so ships_in_table counts only records the advert
        // code claims and leaves claimed.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        db = std::make_unique<KZSHT_ship_db>();
        kz_ships = ships.data();
        kzsh_ship_db = db.get();
        // Each category's designs carry their category in the radius, so the copy tells its source.
        for (int c = 0; c < KZSH_CATEGORIES; ++c) {
            for (int i = 0; i < KZSH_CATEGORY_DESIGNS; ++i) {
                SDSHT_ship_design *d = &db->designs[c][i];
                std::memset(d, 0, sizeof *d);
                // A design's radius is 10 plus its category, so the first test can tell which
                // category the copied ship came from.
                d->radius = 10.0f + static_cast<float>(c);
                for (SDSHT_weapon_pos &w : d->weapons)
                    w.kind = 65535, w.row = 65535, w.weapon = 65535;
            }
            // Two designs per category let generation succeed; a test sets one count to 0 to make
            // it fail.
            db->count[c] = 2;
        }
        kz_ships[0].poly = &rn_polys[0];
        rn_polys[0].in_use = 1;
        // With -1, no station is near, so animated rendering stays off unless a case sets a
        // station.
        kz_ships[0].nearest_station = -1;
        sl_system_state.race = 0;
        // Animation is off, so only the frame counter decides when a render happens.
        in_user_settings.animated_adverts = 0;
        bm_textures[19] = BMT_texture{};
        bm_textures[19].surface = dd_create_surface(256, 256, HOST_CAPS_TEXTURE, 0);
        ASSERT_EQ(host_surface_fill(bm_textures[19].surface, nullptr, 0xFFFFFFu), HOST_OK);
        ad_forget_ship_advert();
        ad_init();
    }
    void TearDown() override
    {
        // The surface is released before the record is cleared, because clearing drops the only
        // handle to it.
        dd_release_surface(bm_textures[19].surface);
        bm_textures[19] = BMT_texture{};
        ad_forget_ship_advert();
        // These globals point into the fixture's vector and database, which are freed with the
        // fixture, so they are nulled here.
        kz_ships = nullptr;
        kzsh_ship_db = nullptr;
        RenderTest::TearDown();
    }
    uint32_t ships_in_table() const
    {
        uint32_t n = 0;
        for (const KZSHT_ship &s : ships)
            n += s.poly != nullptr;
        return n;
    }
    // Runs frames and counts the ones that rendered (each turns the ship 3 degrees).
    uint32_t renders(uint32_t frames)
    {
        uint32_t n = 0;
        for (uint32_t f = 0; f < frames; ++f) {
            // A render turns the ship, so a changed ad_y_angle marks a frame that rendered.
            const uint32_t before = ad_y_angle;
            ad_create_adverts();
            n += ad_y_angle != before;
        }
        return n;
    }

    std::vector<KZSHT_ship> ships;
    std::unique_ptr<KZSHT_ship_db> db;
};

TEST_F(AdvertTest, CopiesAFighterOfTheSystemsRaceAndGivesTheTableRecordBack)
{
    const struct {
        int32_t race;
        uint32_t type;
    } cases[] = {{0, KZ_TYPE_FIGHTER}, {1, KZ_TYPE_ALIEN_FIGHTER}, {-1, KZ_TYPE_ALIEN_FIGHTER}};
    for (const auto &c : cases) {
        sl_system_state.race = c.race;
        ad_init_ship_advert();
        ASSERT_TRUE(ad_ship_valid) << c.race;
        EXPECT_EQ(ad_ship.type, c.type) << c.race;
        EXPECT_EQ(ad_ship.design.radius, 10.0f + kzsh_type_category(c.type)) << c.race;
        EXPECT_EQ(ad_ship.poly, &ad_ship_model) << c.race;
        // The advert's ship draws through ad_ship_model, so record 0 should be the only one
        // holding a model after each copy.
        EXPECT_EQ(ships_in_table(), 1u) << "only the player's record stays claimed";
    }
}

TEST_F(AdvertTest, AFailedGenerationKeepsTheShipUnlessItsSystemWasLeft)
{
    ad_init_ship_advert();
    ASSERT_TRUE(ad_ship_valid);
    const uint32_t type = ad_ship.type;
    // With no fighter designs, the next generation fails and the earlier ship must survive.
    db->count[kzsh_type_category(KZ_TYPE_FIGHTER)] = 0;
    ad_init_ship_advert();
    EXPECT_TRUE(ad_ship_valid);
    EXPECT_EQ(ad_ship.type, type);
    EXPECT_EQ(renders(1), 1u) << "the first frame renders the kept ship";

    // A jump frees the designs the copy was drawn from: with no new ship nothing is drawn.
    ad_forget_ship_advert();
    ad_init_ship_advert();
    EXPECT_FALSE(ad_ship_valid);
    ad_init();
    EXPECT_EQ(renders(1), 0u);
    ad_ship_advert();
    EXPECT_EQ(ad_y_angle, 0u);
}

TEST_F(AdvertTest, RendersOnTheFirstFrameThenEvery601UnlessAnimatedNearAStation)
{
    // The counter starts at 600, so frame 1 renders, frames 2 to 601 do not, and frame 602
    // renders.
    EXPECT_EQ(renders(1), 1u) << "the counter starts at 600";
    EXPECT_EQ(renders(600), 0u);
    EXPECT_EQ(renders(1), 1u) << "frame 602 brings a new ship";

    const struct {
        const char *what;
        uint32_t animated;
        int32_t station;
        float distance;
        uint32_t expect;
    } cases[] = {
        {"animated near a station", 1, 3, 9999.0f, 10},
        {"animated at 10000", 1, 3, 10000.0f, 0},
        {"animated with no station", 1, -1, 10.0f, 0},
        {"not animated near a station", 0, 3, 10.0f, 0},
    };
    for (const auto &c : cases) {
        // With the counter reset to 0, no counter render falls within 10 frames, so only animated
        // mode can render; the cases show the station distance must be below 10000.
        ad_frame_counter = 0;
        in_user_settings.animated_adverts = c.animated;
        kz_ships[0].nearest_station = c.station;
        kz_ships[0].nearest_station_distance = c.distance;
        EXPECT_EQ(renders(10), c.expect) << c.what;
    }
}

TEST_F(AdvertTest, ThePassIsTimedAndLeavesTheMainProjectionAlone)
{
    const SCT_screen before = sc_screen;
    for (int f = 0; f < 3; ++f) {
        // Zeroing the counts means a nonzero end count proves this pass closed its profile slot.
        ut_profile_slots[UT_PROF_ADVERTS].start_count = 0;
        ut_profile_slots[UT_PROF_ADVERTS].end_count = 0;
        ad_create_adverts();
        EXPECT_NE(ut_profile_slots[UT_PROF_ADVERTS].end_count, 0u) << "frame " << f;
        EXPECT_EQ(sc_screen.hfov, before.hfov);
        EXPECT_EQ(sc_screen.vfov, before.vfov);
        EXPECT_EQ(sc_screen.hfov_tangent, before.hfov_tangent);
        EXPECT_EQ(sc_screen.vfov_tangent, before.vfov_tangent);
    }
}

TEST_F(AdvertTest, TheCopyStaysInsideTheTargetAndTheBackBuffer)
{
    const struct {
        uint32_t tw, th, bw, bh;
        HostRect expect;
        bool any;
    } cases[] = {
        {256, 256, 1280, 1024, {0, 0, 250, 188}, true},
        {128, 64, 1280, 1024, {0, 0, 128, 64}, true},
        {256, 256, 200, 100, {0, 0, 200, 100}, true},
        {0, 256, 1280, 1024, {0, 0, 0, 188}, false},
    };
    for (const auto &c : cases) {
        // Each field starts at -1, so a field left unwritten shows up in the checks.
        HostRect r{-1, -1, -1, -1};
        EXPECT_EQ(ad_clip_rect(c.tw, c.th, c.bw, c.bh, &r), c.any);
        EXPECT_EQ(r.right, c.expect.right);
        EXPECT_EQ(r.bottom, c.expect.bottom);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
    }
    // A board texture smaller than the picture takes what fits.
    dd_release_surface(bm_textures[19].surface);
    bm_textures[19].surface = dd_create_surface(64, 32, HOST_CAPS_TEXTURE, 0);
    ASSERT_EQ(host_surface_fill(bm_textures[19].surface, nullptr, 0xFFFFFFu), HOST_OK);
    // After the reset the next frame renders, and ad_renders counts that copy even though the
    // texture is smaller than the picture.
    ad_reset_ship_advert();
    const uint32_t copied = ad_renders;
    EXPECT_EQ(renders(1), 1u);
    EXPECT_EQ(ad_renders, copied + 1);
    EXPECT_EQ(errors().find("Failed to Blit"), std::string::npos) << errors();
}

} // namespace
