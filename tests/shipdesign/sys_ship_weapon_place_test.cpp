// Weapon slots: mount classes, weapon rows by grade, the clear field of fire and the fitting.
#include "ship_test_support.h"

namespace {

using ShipWeaponTest = ShipTest;

// Each case pairs a classifier with a measure and the class and size it must give. 14.9 and 15,
// and 12.9 and 13, sit on either side of a class boundary. Below 13 the turret has no class (-1,
// size 0).
TEST(ShipMountTest, ClassesAndSizesByMeasure)
{
    struct Case {
        SDSHWT_mount_size (*det)(float);
        float measure;
        int32_t cls;
        float size;
    } cases[] = {
        {sdshwp_det_heavy_mount, 14.9f, 0, 5.0f},  {sdshwp_det_heavy_mount, 15.0f, 1, 7.5f},
        {sdshwp_det_heavy_mount, 90.0f, 5, 25.0f}, {sdshwp_det_turret_mount, 12.9f, -1, 0.0f},
        {sdshwp_det_turret_mount, 13.0f, 0, 1.1f}, {sdshwp_det_turret_mount, 115.0f, 8, 10.0f},
        {sdshwp_det_wing_mount, 5.9f, 0, 4.0f},    {sdshwp_det_wing_mount, 40.0f, 8, 40.0f},
        {sdshwp_det_tail_mount, 25.0f, 2, 9.0f},   {sdshwp_det_tail_mount, 119.9f, 7, 35.0f},
    };
    for (const Case &c : cases) {
        SDSHWT_mount_size m = c.det(c.measure);
        EXPECT_EQ(m.mount_class, c.cls) << c.measure;
        EXPECT_FLOAT_EQ(m.size, c.size) << c.measure;
    }
}

TEST(ShipMountTest, GunRowsByGradeAndClass)
{
    struct Case {
        uint32_t cls, grade;
        uint16_t row;
    } cases[] = {{0, 3, 11}, {1, 0, 3}, {8, 2, 19}, {0, 4, 11}, {7, 4, 18},
                 {8, 5, 10}, {0, 5, 2}, {3, 6, SDSH_NONE16}};
    // Rows 2 to 10 and 11 to 19 each run through the nine classes. Grade 5 uses the first block,
    // so class 8 gives 2 + 8 = 10. Grades 3 and 4 use the second, so class 7 gives 11 + 7 = 18.
    // Grade 6 gives no row.
    for (const Case &c : cases)
        EXPECT_EQ(sdshwp_det_gun_row(c.cls, c.grade), c.row)
            << "class " << c.cls << " grade " << c.grade;
}

// Grades 5 and 0 refit the slots in place and leave the component count alone. Grade 6 removes the
// weapon components, so the count falls and every slot is left empty.
TEST_F(ShipWeaponTest, RefittingKeepsTheCountAndGradesZeroAndSixEmptyTheSlots)
{
    sdwd_create_gun_types();
    sdwd_create_beam_weapon_types();
    fixture(sdsh_ship_temp);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    SDSHT_ship_design &d = sdsh_ship_temp.design;
    uint32_t fitted = d.comp_count;
    int heavy = 0;
    for (const SDSHT_weapon_pos &w : d.weapons)
        heavy += w.kind >= 20 && w.kind <= 25 && w.row != SDSH_NONE16;
    EXPECT_GT(heavy, 0);

    sdshwp_fit_ship_weapons(&d, 5);
    EXPECT_EQ(d.comp_count, fitted);
    for (const SDSHT_weapon_pos &w : d.weapons) {
        // Kinds above 18 and empty slots are not gun slots and are skipped.
        if (w.kind > 18 || w.kind == SDSH_NONE16)
            continue;
        EXPECT_GE(w.row, 2);
        EXPECT_LE(w.row, 10) << "grade 5 fits rail guns only";
        EXPECT_EQ(d.comps[w.weapon].max_damage, sdwd_guns[w.row].max_damage);
    }

    sdshwp_fit_ship_weapons(&d, 0);
    EXPECT_EQ(d.comp_count, fitted);
    for (const SDSHT_weapon_pos &w : d.weapons)
        if (w.weapon != SDSH_NONE16) {
            // Grade 0 keeps each component but clears its row, and its damage reads 65535.
            EXPECT_EQ(w.row, SDSH_NONE16);
            EXPECT_EQ(d.comps[w.weapon].damage, 65535u);
        }

    sdshwp_fit_ship_weapons(&d, 6);
    EXPECT_LT(d.comp_count, fitted);
    for (const SDSHT_weapon_pos &w : d.weapons)
        EXPECT_EQ(w.weapon, SDSH_NONE16);

    // A stored weapon index past the list is never used and the count never wraps.
    d.comp_count = 1;
    // Index 90 is past a count of 1 and is ignored. The two references to component 0 bring the
    // count only to 0.
    d.weapons[0].weapon = 90;
    d.weapons[1].weapon = 0;
    d.weapons[2].weapon = 0;
    sdshwp_fit_ship_weapons(&d, 6);
    EXPECT_EQ(d.comp_count, 0u);
}

// Finds the last heavy slot among the first 50, which starts clear. It then adds a part whose
// first model vertex lies on the centre line, one unit above and one unit ahead of the slot.
TEST_F(ShipWeaponTest, HeavySlotIsBlockedByAHigherPartAheadButNotByTheLowerTail)
{
    fixture(sdsh_ship_temp);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    SDSHT_ship_design &d = sdsh_ship_temp.design;
    uint32_t slot = SDSH_ABSENT;
    for (uint32_t s = 0; s < 50; ++s)
        if (d.weapons[s].kind >= 20 && d.weapons[s].kind <= 25)
            slot = s;
    ASSERT_NE(slot, SDSH_ABSENT);
    SDSHT_weapon_pos &w = d.weapons[slot];
    EXPECT_EQ(sdshwp_det_weapon_pos_clear(&d, slot), 1u);

    // Put a part's vertex on the centre line ahead of and above the slot.
    SDSHT_ship_comp &blocker = d.comps[d.comp_count];
    blocker = d.comps[w.mount];
    blocker.type = 6;
    SPT_d3d_poly_def *m = sp_poly_table[blocker.model].model;
    D3DVERTEX *v = sp_poly_def_vertices(m);
    D3DVERTEX kept = v[0];
    // Vertices are relative to the part's position, so subtracting pos puts the point at x = 0,
    // slot y + 1 and slot z + 1.
    v[0].x = -blocker.pos[0];
    v[0].y = w.pos[1] + 1.0f - blocker.pos[1];
    v[0].z = w.pos[2] + 1.0f - blocker.pos[2];
    d.comp_count++;
    EXPECT_EQ(sdshwp_det_weapon_pos_clear(&d, slot), 0u);
    // The same geometry as type 8 no longer blocks the slot.
    blocker.type = 8;
    EXPECT_EQ(sdshwp_det_weapon_pos_clear(&d, slot), 1u);
    // The blocker shares its model with the mount it was copied from, so the moved vertex is put
    // back.
    v[0] = kept;
}

TEST_F(ShipWeaponTest, FullSlotListOverwritesSlotZero)
{
    SDSHT_ship_design &d = sdsh_ship_temp.design;
    for (SDSHT_weapon_pos &w : d.weapons)
        w.kind = 1;
    // With every slot taken, the search returns slot 0 and logs an error.
    EXPECT_EQ(sdshwp_find_free_weapon_pos(&d), 0u);
    EXPECT_NE(errors().find("Unable to find a free Weapon position"), std::string::npos);
}

} // namespace
