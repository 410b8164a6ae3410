// A restart after the player's death: the default design goes into the Ship Database's player slot,
// whatever design the player flew before.
#include "../shipdesign/ship_test_support.h"
#include "base/pool.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "render/render.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class RestartTest : public ShipTest {
protected:
    void SetUp() override
    {
        ShipTest::SetUp();
        if (!rn_polys)
            rn_polys = static_cast<RNT_poly *>(in_malloc((RN_MAX_POLYS + 1) * sizeof(RNT_poly), "Polygons"));
        if (!rn_lines)
            rn_lines = static_cast<RNT_line *>(in_malloc(RN_MAX_LINES * sizeof(RNT_line), "Lines"));
        if (!sl_planets)
            sl_planets = static_cast<PLT_planet *>(in_malloc(PL_MAX_PLANETS * sizeof(PLT_planet), "Planet"));
        if (!kz_ships)
            kz_ships = static_cast<KZSHT_ship *>(in_malloc(KZ_MAX_SHIPS * sizeof(KZSHT_ship), "Ships"));
        if (!msg_messages)
            msg_init();
        static uint32_t explore[GL_MAX_HIP_ID];
        static int32_t hip[GL_MAX_HIP_ID];
        std::memset(hip, 0xff, sizeof hip);
        if (!gl_explore_db)
            gl_explore_db = explore;
        if (!gl_hip_indexes)
            gl_hip_indexes = hip;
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
    std::unique_ptr<KZSHT_ship_db> db;
};

// The player flies another design, as after a purchase at the yard or a load: the restart gives
// back the default one, in the Ship Database and in the ship, with the new game's category.
TEST_F(RestartTest, TheRestartedPlayerFliesTheDefaultDesign)
{
    sdsh_load_ship_design("Hauler", &db->user_design);
    std::snprintf(kzsh_player_design_name, sizeof kzsh_player_design_name, "%s", "Hauler");
    in_create_user_ship();
    kzsh_player_category = 2;
    ASSERT_STREQ(kz_ships[0].design.name, "Hauler");

    in_restart_game();
    EXPECT_STREQ(db->user_design.name, "Redure");
    EXPECT_EQ(db->user_design.ship_type, 0);
    EXPECT_STREQ(kz_ships[0].design.name, "Redure");
    EXPECT_EQ(kz_ships[0].design.ship_type, 0);
    EXPECT_FLOAT_EQ(kz_ships[0].radius, db->user_design.radius);
    EXPECT_STREQ(kzsh_player_design_name, "Redure");
    EXPECT_EQ(kzsh_player_category, 4u);
}

} // namespace

namespace {

// The free "Poly Table" entries, then the free records of each pool class.
std::vector<uint32_t> model_free_counts()
{
    std::vector<uint32_t> counts(1 + SP_CLASSES, 0);
    for (int id = 0; id < SP_POLY_TABLE_SIZE; ++id)
        counts[0] += sp_poly_table[id].model == nullptr;
    for (uint32_t c = 0; c < SP_CLASSES; ++c)
        for (uint32_t r = 0; r < sp_poly_classes[c].records; ++r) {
            const uint8_t *record = sp_poly_defs[c] + static_cast<size_t>(r) * sp_poly_def_record_size(c + 1);
            counts[1 + c] += reinterpret_cast<const SPT_d3d_poly_def *>(record)->vertex_count == 0;
        }
    return counts;
}

// Each restart loads the default design over the one it replaces, whose models it gives back.
TEST_F(RestartTest, RestartsGiveBackTheModelsOfTheDesignTheyReplace)
{
    in_restart_game();
    const std::vector<uint32_t> after_first = model_free_counts();
    for (int i = 1; i < 20; ++i)
        in_restart_game();
    EXPECT_EQ(model_free_counts(), after_first);
}

} // namespace
