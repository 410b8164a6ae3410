// The player's shots, lasers and missiles against the trees near the camera: each test walks
// "Nearby Vegetation" as the frame's last cull left it, and burns a tree at 100 damage.
#include "weapons/weapons.h"

#include "base/models.h"
#include "ships/ships.h"
#include "surface/surface.h"

namespace {

constexpr uint32_t KZHV_BURN_DAMAGE = 100;

// Trees are hit only near a live surface without a ring field, and only by the player's ship.
bool kzhv_trees_testable(const KZSHT_ship *owner)
{
    return fr_active && !frrg_active && frve_nearby_trees && kz_ships && owner == &kz_ships[0];
}

// A tree's hit sphere: 0.6 of its level-0 model's radius, about the point that far up its trunk.
// An entry whose tree is burnt (or whose model has gone) is no target.
FRT_tree *kzhv_target(uint32_t i, float point[3], float *r)
{
    FRT_tree *t = frve_nearby_trees[i].tree;
    if (!t || t->destroyed)
        return nullptr;
    const SPT_d3d_poly_def *model = frve_model(t->lods[0]);
    if (!model)
        return nullptr;
    *r = 0.6f * model->radius;
    for (int k = 0; k < 3; ++k)
        point[k] = t->position[k] + t->up[k] * *r;
    return t;
}

// The damage is a 16-bit counter and wraps as one.
void kzhv_damage_tree(FRT_tree *tree, uint32_t damage)
{
    tree->damage = static_cast<uint16_t>(tree->damage + damage);
    if (tree->damage >= KZHV_BURN_DAMAGE)
        frve_burn_tree(tree);
}

uint32_t kzhv_count()
{
    return frve_near_count < static_cast<uint32_t>(FR_MAX_TREES) ? frve_near_count
                                                                 : static_cast<uint32_t>(FR_MAX_TREES);
}

} // namespace

/*
==================
kzhv_shot_hit_veg

A rail or plasma shot against the nearby trees: true at the first tree it hits, after the
damage; the caller then deletes the shot, which ends its tests.
==================
*/
bool kzhv_shot_hit_veg(const KZSHT_ship *owner, const float *nose, const uint32_t *angles,
                       uint32_t hull_damage, KZHVT_shot_test in_shot_frame)
{
    if (!kzhv_trees_testable(owner))
        return false;
    for (uint32_t i = 0; i < kzhv_count(); ++i) {
        float centre[3], r = 0.0f;
        FRT_tree *t = kzhv_target(i, centre, &r);
        if (!t || !in_shot_frame(centre, nose, angles, r))
            continue;
        kzhv_damage_tree(t, hull_damage);
        return true;
    }
    return false;
}

/*
==================
kzhv_laser_hit_veg

A laser against the nearby trees: every tree met takes the damage and a spark at rest, and the
beam ends at the last one tested.
==================
*/
void kzhv_laser_hit_veg(KZGNT_laser_gun_fire *laser, KZHVT_beam_test meets, KZHVT_beam_point at)
{
    if (!laser->weapon_row || !kzhv_trees_testable(laser->owner))
        return;
    static const float rest[3] = {0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < kzhv_count(); ++i) {
        float centre[3], r = 0.0f, along = 0.0f;
        FRT_tree *t = kzhv_target(i, centre, &r);
        if (!t || !meets(laser, centre, r, &along))
            continue;
        laser->length = along - r;
        float hit[3];
        at(laser, laser->length, hit);
        pt_create_hit_particle(hit[0], hit[1], hit[2], 1.0f, rest, 0.0f);
        kzhv_damage_tree(t, laser->weapon_row->hull_damage);
    }
}

/*
==================
kzhv_missile_hit_veg

A missile against the nearby trees, by its window test with the hit sphere's size: every tree in
the window takes the damage; true when any did, and the caller ends the flight.
==================
*/
bool kzhv_missile_hit_veg(const KZMST_missile &missile, uint32_t damage, KZHVT_window_test window)
{
    if (!fr_active || frrg_active || !frve_nearby_trees || !missile.poly.in_use)
        return false;
    bool hit = false;
    for (uint32_t i = 0; i < kzhv_count(); ++i) {
        float centre[3], w = 0.0f;
        FRT_tree *t = kzhv_target(i, centre, &w);
        if (!t || !window(missile, centre, w, w))
            continue;
        kzhv_damage_tree(t, damage);
        hit = true;
    }
    return hit;
}
