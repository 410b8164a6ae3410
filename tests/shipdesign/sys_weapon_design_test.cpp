// The weapon catalogues and the models their rows are given at start-up.
#include "ship_test_support.h"

#include <set>

namespace {

using WeaponModelTest = ShipTest;

TEST_F(WeaponModelTest, EveryRowGetsItsOwnModelAndSizeClass)
{
    // Every size class is set to -1 first, so rows 0 and 1 still holding -1 shows that the
    // builders never touch them.
    for (SDWDT_gun &g : sdwd_guns)
        g.size_class = -1;
    sdwd_create_missile_types();
    sdwd_create_gun_types();
    sdwd_create_beam_weapon_types();
    std::set<uint32_t> ids;
    // Each model must exist below id 3000 and carry the expected name with no spheres. The set of
    // ids seen so far checks that no other row shares it.
    auto expect_model = [&](uint32_t id, const char *name) {
        ASSERT_LT(id, 3000u);
        ASSERT_NE(sp_poly_table[id].model, nullptr);
        EXPECT_STREQ(sp_poly_table[id].model->name, name);
        EXPECT_EQ(sp_poly_table[id].model->sphere_count, 0u);
        EXPECT_TRUE(ids.insert(id).second) << "shared id " << id;
    };
    for (int r = 2; r < 20; ++r) {
        expect_model(sdwd_guns[r].model, r <= 10 ? "RAIL GUN" : "LASER");
        // Size classes restart with each block of nine: rows 2 and 11 give 0, and rows 10 and 19
        // give 8.
        EXPECT_EQ(sdwd_guns[r].size_class, (r - 2) % 9);
    }
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(sdwd_guns[r].size_class, -1);
        EXPECT_EQ(sdwd_guns[r].model, 0xFFFFFFFFu);
    }
    for (int r = 0; r < SDWD_BEAM_WEAPONS; ++r) {
        expect_model(sdwd_beam_weapons[r].model, "PLASMA CANNON");
        EXPECT_EQ(sdwd_beam_weapons[r].size_class, r);
    }
    for (int r = 0; r < SDWD_MISSILES; ++r) {
        expect_model(sdwd_missiles[r].model, "MISSILE");
        // Half length and body radius follow from the length: a length of 10 gives 5 and 0.9.
        EXPECT_FLOAT_EQ(sdwd_missiles[r].half_length, 0.5f * sdwd_missiles[r].length);
        EXPECT_FLOAT_EQ(sdwd_missiles[r].body_radius, 0.09f * sdwd_missiles[r].length);
    }
    // The bomblet rows are built last.
    EXPECT_GT(sdwd_missiles[0].model, 0u);
    // No builder may log an error.
    EXPECT_EQ(error_entries(), 0);
}

TEST(WeaponTableTest, RowsHoldTheirValues)
{
    // Reads the tables with no fixture set-up and checks single fields of gun, beam and missile
    // rows.
    EXPECT_STREQ(sdwd_guns[10].name, "RAILGUN C-9");
    EXPECT_EQ(sdwd_guns[19].life, 4000u);
    EXPECT_EQ(sdwd_guns[2].colours[1], 0x00FF00u);
    EXPECT_EQ(sdwd_guns[12].colours[2], 0xB00000u);
    EXPECT_FLOAT_EQ(sdwd_guns[14].shot_offset[0], 0.703125f);
    EXPECT_FLOAT_EQ(sdwd_guns[14].beam_offset[1], 0.3125f);
    EXPECT_STREQ(sdwd_beam_weapons[5].name, "PLASMA CANNON C-6");
    EXPECT_FLOAT_EQ(sdwd_beam_weapons[3].pod_offset, 2.2f);
    EXPECT_EQ(sdwd_beam_weapons[0].bolt_colour, 0xDF0000u);
    EXPECT_STREQ(sdwd_missiles[17].name, "VULCAN'S HAMMER");
    EXPECT_EQ(sdwd_missiles[16].child_rows[1], 5);
    EXPECT_EQ(sdwd_missiles[0].missile_class, -1);
    EXPECT_EQ(sdwd_missiles[18].shield_damage, 640000u);
}

} // namespace
