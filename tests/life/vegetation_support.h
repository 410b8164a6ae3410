// Shared by the vegetation tests: the kit's fresh folder and pools, the shipped "objects/" folder
// and the tree texture's slot, and the pieces read by ve_init.
#pragma once
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "life/life.h"

constexpr uint32_t VE_TREE_TEXTURE_REF = 66 + 1;

class VegetationTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        std::snprintf(bm_textures[66].path, sizeof bm_textures[66].path, "textures/tree.bmp");
        ASSERT_TRUE(link_shipped_objects());
        ve_init();
    }
    void TearDown() override
    {
        for (uint32_t &id : ve_lod_poly_id)
            id = SP_NO_POLY_DEF; // the pools go with the test
        ve_planet_vegetation_db = VET_vegetation_db{};
        for (VET_vegetation &v : ve_planet_vegetation_db.trees)
            for (VET_lod &lod : v.lods)
                lod.poly_def_id = SP_NO_POLY_DEF;
        for (VET_vegetation &v : ve_planet_vegetation_db.plants)
            for (VET_lod &lod : v.lods)
                lod.poly_def_id = SP_NO_POLY_DEF;
        KitTest::TearDown();
    }
};
