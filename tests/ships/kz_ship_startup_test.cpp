// The Ship Database's player and carried designs: loaded by the names their slots hold, the
// previous system's models freed first, a missing template logged without harm.
#include "../shipdesign/ship_test_support.h"
#include "base/settings.h"
#include "platform/platform_bitmap.h"
#include "screens/screens.h"
#include "ships/ships.h"

#include <fstream>
#include <sys/stat.h>

namespace {

class ShipStartupTest : public ShipTest {
protected:
    void SetUp() override
    {
        ShipTest::SetUp();
        db = std::make_unique<KZSHT_ship_db>();
        kzsh_ship_db = db.get();
        ASSERT_EQ(mkdir("ship_temps", 0755), 0);
        save_design("Redure", 0, 31);
        save_design("Hauler", 2, 47);
        kzsh_init_ship_types();
    }
    void TearDown() override
    {
        kzsh_ship_db = nullptr;
        ShipTest::TearDown();
    }

    void arrive(const char *user, const char *spare)
    {
        std::strcpy(db->user_design.name, user);
        std::strcpy(db->spare_design.name, spare);
        kzsh_create_sys_ships(0);
    }

    static int models_in_use()
    {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    }

    std::unique_ptr<KZSHT_ship_db> db;
};

TEST_F(ShipStartupTest, SlotsLoadTheirNamedDesignsAndAnArrivalFreesThePrevious)
{
    const struct {
        const char *user, *spare;
        const char *want_user, *want_spare;
        uint8_t user_type, spare_type;
    } cases[] = {
        {"Redure", "Hauler", "Redure", "Hauler", 0, 2},
        {"", "", "Redure", "Redure", 0, 0}, // no name chosen: the default design
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        arrive(c.user, c.spare);
        EXPECT_STREQ(db->user_design.name, c.want_user);
        EXPECT_STREQ(db->spare_design.name, c.want_spare);
        EXPECT_EQ(db->user_design.ship_type, c.user_type);
        EXPECT_EQ(db->spare_design.ship_type, c.spare_type);
        EXPECT_GT(db->user_design.comp_count, 0u);
        EXPECT_GT(db->spare_design.radius, 0.0f);
    }
    // A second arrival rebuilds both slots in the models the first one gave back.
    arrive("Redure", "Hauler");
    int loaded = models_in_use();
    arrive("Redure", "Hauler");
    arrive("Redure", "Hauler");
    EXPECT_EQ(models_in_use(), loaded);
    // The fixture's templates fill few categories: each empty one is one entry per arrival, and
    // nothing else goes wrong (the null display's progress box aside).
    EXPECT_EQ(errors().find("Unrecognised"), std::string::npos);
    EXPECT_EQ(errors().find("Unable"), std::string::npos);
    EXPECT_NE(errors().find("No ship templates for category 6"), std::string::npos);
}

TEST_F(ShipStartupTest, AMissingTemplateIsLoggedAndThePlayersDesignStillLoads)
{
    arrive("Redure", "Gone");
    EXPECT_NE(errors().find("Unable to open File ship_temps/sdsh_Gone.temp"), std::string::npos);
    EXPECT_STREQ(db->user_design.name, "Redure");
    EXPECT_EQ(db->user_design.ship_type, 0);
    EXPECT_GT(db->user_design.radius, 0.0f);
}

// A 2 x 2 grey picture of 24 bits.
void write_skin(const char *path)
{
    unsigned char b[54 + 16] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
                                2, 0, 0, 0, 1, 0, 24, 0};
    for (int i = 54; i < 70; ++i)
        b[i] = 0x80;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(b), sizeof b);
}

// The player's skin from the user settings: only a listed skin is read into the player's slot. A
// path not listed ("none1234", the left-out "ship_part.bmp", a skin that has gone) becomes the first
// skin found, in the slot and in the settings; the next arrival gives it slot 31 ahead of the
// system's skins.
TEST_F(ShipStartupTest, TheSettingsSkinIsReadOnlyWhenListed)
{
    ASSERT_EQ(mkdir("textures", 0755), 0);
    ASSERT_EQ(mkdir("textures/ships", 0755), 0);
    for (const char *name : {"textures/ships/ship_a.bmp", "textures/ships/ship_b.bmp",
                             "textures/ships/ship_part.bmp"})
        write_skin(name);
    for (int slot = 31; slot <= 44; ++slot)
        bm_textures[slot].path[0] = '\0';
    const INT_user_settings saved = in_user_settings;
    const struct {
        const char *skin;
        const char *worn; // what the player's slot and the settings then hold
    } cases[] = {
        {"none1234", "textures/ships/ship_a.bmp"},
        {"textures/ships/ship_part.bmp", "textures/ships/ship_a.bmp"},
        {"textures/ships/ship_gone.bmp", "textures/ships/ship_a.bmp"},
        {"textures/ships/ship_b.bmp", "textures/ships/ship_b.bmp"},
    };
    for (const auto &c : cases) {
        std::snprintf(in_user_settings.skin, sizeof in_user_settings.skin, "%s", c.skin);
        kzsh_init_ship_types();
        EXPECT_EQ(db->user_design.skin, 39u) << c.skin;
        EXPECT_STREQ(bm_textures[39].path, c.worn) << c.skin;
        EXPECT_STREQ(in_user_settings.skin, c.worn) << c.skin;
    }
    arrive("Redure", "Hauler");
    EXPECT_EQ(db->user_design.skin, 31u);
    EXPECT_STREQ(bm_textures[31].path, "textures/ships/ship_b.bmp");
    in_user_settings = saved;
    for (int slot = 31; slot <= 44; ++slot)
        bm_textures[slot].path[0] = '\0';
}

// With no skin in the folder the requested path is kept, nothing is read and one error is logged.
TEST_F(ShipStartupTest, WithoutAnySkinThePathIsKeptAndNothingIsRead)
{
    kzsh_init_ship_types();
    const INT_user_settings saved = in_user_settings;
    char path[IN_SKIN_PATH_SIZE] = "textures/ships/ship_b.bmp";
    bm_textures[39].path[0] = '\0';
    opus_load_ship_texture(path);
    EXPECT_STREQ(path, "textures/ships/ship_b.bmp");
    EXPECT_STREQ(bm_textures[39].path, "");
    const std::string log = errors();
    const size_t first = log.find("No Ship Textures Found : textures/ships/ship_b.bmp");
    EXPECT_NE(first, std::string::npos);
    in_user_settings = saved;
}

} // namespace
