// A planet's 15 tree and 5 plant species, and the single trees of station gardens and building
// earthworks.
#include "life/life.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"

namespace {

constexpr VET_vegetation_db ve_empty_db()
{
    VET_vegetation_db db{};
    for (VET_vegetation &v : db.trees) {
        v.tree.type = VE_EMPTY_SLOT;
        for (VET_lod &lod : v.lods)
            lod.poly_def_id = SP_NO_POLY_DEF;
    }
    for (VET_vegetation &v : db.plants) {
        v.tree.type = VE_EMPTY_SLOT;
        for (VET_lod &lod : v.lods)
            lod.poly_def_id = SP_NO_POLY_DEF;
    }
    return db;
}

void ve_empty_species(VET_vegetation *species)
{
    species->tree.type = VE_EMPTY_SLOT;
    for (VET_lod &lod : species->lods) {
        ve_free_model(&lod.poly_def_id);
        lod.model = nullptr;
        lod.index_count = 0;
    }
}

// The slot takes the builder's four models; the builder's ids are left empty so the next build
// does not free them.
void ve_keep_species(VET_vegetation *slot)
{
    slot->tree = ve_tree;
    for (int k = 0; k < VE_LODS; ++k) {
        const uint32_t id = ve_lod_poly_id[k];
        slot->lods[k].poly_def_id = id;
        slot->lods[k].model = id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table
                                  ? sp_poly_table[id].model
                                  : nullptr;
        slot->lods[k].index_count = ve_lod_index_count[k];
        ve_lod_poly_id[k] = SP_NO_POLY_DEF;
    }
}

// The level-0 model of the tree just built, handed to the caller in place of its old one.
void ve_hand_out_level0(uint32_t *poly_def_id)
{
    ve_free_model(poly_def_id);
    *poly_def_id = ve_lod_poly_id[0];
    ve_lod_poly_id[0] = SP_NO_POLY_DEF;
}

} // namespace

// Every level id starts empty, so a reset before the first build frees nothing.
VET_vegetation_db ve_planet_vegetation_db = ve_empty_db();

void ve_init_planet_vegetation_db(VET_vegetation_db *db)
{
    LOG_TRACE("Initiating Vegetation");
    db->tree_count = 0;
    db->plant_count = 0;
    for (VET_vegetation &species : db->trees)
        ve_empty_species(&species);
    for (VET_vegetation &species : db->plants)
        ve_empty_species(&species);
}

/*
==================
ve_create_planet_tree

Species n of a planet after n discarded draws, so it never depends on which species were built
before. With a database a species takes two calls: the first builds it into its slot, the second
counts it.
==================
*/
void ve_create_planet_tree(uint32_t hip_id, uint32_t planet, uint32_t species, VET_vegetation_db *db)
{
    mt_srand(hip_id + (planet << 13));
    for (uint32_t i = 0; i < species; ++i)
        ve_tree.type = mt_rand() % 10;
    ve_tree.type = mt_rand() % 10;
    if (!db) {
        ve_create_tree(0, 2700, 0, 0, 1.0f);
        return;
    }
    if (db->tree_count >= static_cast<uint32_t>(VE_TREE_SPECIES))
        return;
    VET_vegetation &slot = db->trees[db->tree_count];
    if (slot.tree.type != VE_EMPTY_SLOT) {
        ++db->tree_count;
        return;
    }
    ve_create_tree(0, 2700, 0, 0, 1.0f);
    ve_keep_species(&slot);
}

void ve_create_planet_plant(uint32_t hip_id, uint32_t planet, uint32_t species, VET_vegetation_db *db)
{
    mt_srand(hip_id + (planet << 13));
    for (int i = 0; i < 10; ++i)
        ve_tree.type = mt_rand() % 10;
    for (uint32_t i = 0; i < species; ++i)
        ve_tree.type = mt_rand() % 3;
    ve_tree.type = mt_rand() % 3;
    if (!db) {
        ve_create_plant(0, 2700, 0, 0);
        return;
    }
    if (db->plant_count >= static_cast<uint32_t>(VE_PLANT_SPECIES))
        return;
    VET_vegetation &slot = db->plants[db->plant_count];
    // A slot still holding models (a caller that skipped the reset) gives them back first.
    ve_empty_species(&slot);
    ve_create_plant(0, 2700, 0, 0);
    ve_keep_species(&slot);
    ++db->plant_count;
}

/*
==================
ve_create_station_tree

Garden tree k of a station's seed, standing up as the gardens place it, at scale 1.5. The caller
gets the level-0 model in place of its old one; the smaller levels stay with the builder.
==================
*/
void ve_create_station_tree(uint32_t seed, uint32_t k, uint32_t *poly_def_id)
{
    mt_srand(seed + k * 8192u);
    ve_tree.type = mt_rand() % 10;
    ve_create_tree(0, 900, 0, 0, 1.5f);
    ve_hand_out_level0(poly_def_id);
}

void ve_create_building_tree(uint32_t seed, uint32_t number, uint32_t *poly_def_id, float scale)
{
    mt_srand(seed + number * 8192u);
    ve_tree.type = mt_rand() % 10;
    ve_create_tree(0, 2700, 0, 0, scale);
    ve_hand_out_level0(poly_def_id);
}
