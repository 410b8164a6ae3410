// Weapon hits on the asteroids of a live ring field: shots, lasers, missiles and the beam walk the
// near list the last cull left. Damage is held at the top of its 16 bits, so a worn asteroid
// always reaches its strength.
#include "weapons/weapons.h"

#include "base/maths.h"
#include "scene/scene.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"

namespace {

// Adds a hit's damage; 1 when the asteroid has reached its strength.
bool kzhr_wear(FRT_ring_asteroid &a, uint32_t damage)
{
    const uint32_t d = static_cast<uint32_t>(a.damage) + damage;
    a.damage = static_cast<uint16_t>(d > 65535u ? 65535u : d);
    return a.damage >= a.strength;
}

bool kzhr_live()
{
    return frrg_active && frrg_near_asteroids;
}

} // namespace

/*
==================
kzhr_shot_hits_ring

The first near asteroid whose box holds the nose takes the hit; the shot ends there.
==================
*/
int kzhr_shot_hits_ring(const float nose[3], const KZSHT_ship *owner, uint32_t hull_damage)
{
    if (!kzhr_live() || !kz_ships || owner != &kz_ships[0])
        return 0;
    for (uint32_t e = 0; e < frrg_near_count; ++e) {
        FRT_ring_asteroid *a = frrg_near_asteroids[e].asteroid;
        if (!a || a->destroyed)
            continue;
        const float r = a->radius;
        const float d[3] = {nose[0] - a->position[0], nose[1] - a->position[1],
                            nose[2] - a->position[2]};
        if (!(d[0] > -r && d[0] < r && d[1] > -r && d[1] < r && d[2] > -r && d[2] < r))
            continue;
        pt_create_hit_particle(nose[0], nose[1], nose[2], 1.0f, nullptr, 0.0f);
        if (kzhr_wear(*a, hull_damage))
            frrg_split_asteroid(a);
        return 1;
    }
    return 0;
}

/*
==================
kzhr_laser_hits_ring

Every asteroid the beam meets takes the damage; the beam ends at the last one tested.
==================
*/
void kzhr_laser_hits_ring(KZGNT_laser_gun_fire *l)
{
    if (!kzhr_live() || !kz_ships || !l || l->owner != &kz_ships[0] || !l->weapon_row)
        return;
    for (uint32_t e = 0; e < frrg_near_count; ++e) {
        FRT_ring_asteroid *a = frrg_near_asteroids[e].asteroid;
        if (!a || a->destroyed)
            continue;
        const float r = a->radius;
        MTT_vector d = {a->position[0] - l->origin[0], a->position[1] - l->origin[1],
                        a->position[2] - l->origin[2]};
        mt_inv_rotate_vector(&d, l->angles[0], l->angles[1], l->angles[2]);
        if (!(d.x > -r && d.x < r && d.y > -r && d.y < r && d.z >= 0.0f &&
              d.z <= static_cast<float>(l->weapon_row->life)))
            continue;
        l->length = d.z - r;
        MTT_vector h = {0.0f, 0.0f, l->length};
        mt_rotate_vector(&h, l->angles[0], l->angles[1], l->angles[2]);
        pt_create_hit_particle(l->origin[0] + h.x, l->origin[1] + h.y, l->origin[2] + h.z, 1.0f,
                               nullptr, 0.0f);
        if (kzhr_wear(*a, l->weapon_row->hull_damage))
            frrg_split_asteroid(a);
    }
}

uint32_t kzhr_missile_hits_ring(const float position[3], uint32_t damage)
{
    if (!kzhr_live())
        return 0;
    uint32_t hits = 0;
    for (uint32_t e = 0; e < frrg_near_count; ++e) {
        FRT_ring_asteroid *a = frrg_near_asteroids[e].asteroid;
        if (!a || a->destroyed || !kz_det_spheres_overlap(position, 0.0f, a->position, a->radius))
            continue;
        ++hits;
        if (kzhr_wear(*a, damage))
            frrg_split_asteroid(a);
    }
    return hits;
}

int32_t kzhr_beam_ring_target(const float point[3])
{
    if (!kzhr_live())
        return -1;
    for (uint32_t e = 0; e < frrg_near_count; ++e) {
        const FRT_ring_asteroid *a = frrg_near_asteroids[e].asteroid;
        if (a && !a->destroyed && co_cubes_overlap(point, 0.0f, a->position, a->radius))
            return static_cast<int32_t>(e);
    }
    return -1;
}
