// Shared by the weapon tests: one tree standing in "Nearby Vegetation" near a live surface, as the
// surface's last cull would leave it, and a count of the blasts of burning trees.
#pragma once
#include "base/models.h"
#include "surface/surface.h"

#include <vector>

// A tree of model radius 100 (a hit sphere of 60) at (0, 0, z), its trunk along +z.
struct NearTree {
    static inline int blasts = 0;
    std::vector<SPT_poly_entry> table = std::vector<SPT_poly_entry>(SP_POLY_TABLE_SIZE);
    SPT_d3d_poly_def model{};
    FRT_tree tree{};
    FRT_nearby_tree entry{};
    RNT_poly planet{};
    SPT_poly_entry *old_table = nullptr;

    explicit NearTree(float z)
    {
        old_table = sp_poly_table;
        model.radius = 100.0f;
        table[100].model = &model;
        sp_poly_table = table.data();
        tree.position[2] = z;
        tree.up[2] = 1.0f;
        for (uint32_t &lod : tree.lods)
            lod = 100;
        entry = {&tree, z};
        frve_nearby_trees = &entry;
        frve_near_count = 1;
        fr_active = &planet;
        frrg_active = nullptr;
        blasts = 0;
        frve_create_explosion = [](const float *, const float *, float, float, BMT_texture *,
                                   uint32_t, uint32_t) { ++blasts; };
    }
    ~NearTree()
    {
        sp_poly_table = old_table;
        frve_nearby_trees = nullptr;
        frve_near_count = 0;
        fr_active = nullptr;
        frve_create_explosion = nullptr;
    }
    NearTree(const NearTree &) = delete;
    NearTree &operator=(const NearTree &) = delete;
};
