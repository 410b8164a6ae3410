// Weapon hits on the surface's animals: shots, lasers and missiles against the animals near the
// camera that the frame's cull listed. The list is read only in the frame that filled it.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "scene/scene.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"

namespace {

constexpr uint16_t KZHA_KILL_DAMAGE = 10;

// Animals take hits only near a live surface, and never while a ring field reuses their tables.
bool kzha_surface_live()
{
    return fr_active && !frrg_active && fran_near_animals;
}

bool kzha_player(const KZSHT_ship *ship)
{
    return ship && kz_ships && ship == &kz_ships[0];
}

float kzha_radius(const FRT_animal &a)
{
    return a.anim.species < SDAN_SPECIES ? fran_animal_db.animals[a.anim.species].design.radius
                                         : 0.0f;
}

// Damage grows by the hit and saturates rather than wrapping past 16 bits; 10 or more kills.
void kzha_damage(FRT_animal *a, uint32_t damage)
{
    const uint32_t total = a->damage + damage;
    a->damage = static_cast<uint16_t>(total > 65535u ? 65535u : total);
    if (a->damage >= KZHA_KILL_DAMAGE)
        fran_destroy_animal(a);
}

uint32_t kzha_near_count()
{
    return fran_near_count < static_cast<uint32_t>(FR_MAX_ANIMALS) ? fran_near_count
                                                                   : static_cast<uint32_t>(FR_MAX_ANIMALS);
}

} // namespace

/*
==================
kzha_shot_hit_animal

The ships' box and shot-frame tests with the species' radius; the first animal hit takes the shot.
==================
*/
int kzha_shot_hit_animal(const KZSHT_ship *owner, const float *nose, const uint32_t *angles,
                         uint32_t hull_damage)
{
    if (!kzha_surface_live() || !kzha_player(owner))
        return 0;
    for (uint32_t e = 0; e < kzha_near_count(); ++e) {
        FRT_animal *a = fran_near_animals[e].animal;
        if (!a || a->dead)
            continue;
        const float r = kzha_radius(*a);
        const float d[3] = {a->position[0] - nose[0], a->position[1] - nose[1],
                            a->position[2] - nose[2]};
        if (d[0] < -r || d[0] > r || d[1] < -r || d[1] > r || d[2] < -r || d[2] > r)
            continue;
        MTT_vector v = {d[0], d[1], d[2]};
        mt_inv_rotate_vector(&v, angles[0], angles[1], angles[2]);
        if (!(v.z >= -r && v.z <= r && v.x > -r && v.x < r && v.y > -r && v.y < r))
            continue;
        kzha_damage(a, hull_damage);
        return 1;
    }
    return 0;
}

/*
==================
kzha_laser_hit_animals

Every animal the beam meets takes the hit, and the beam ends at the last one tested.
==================
*/
void kzha_laser_hit_animals(KZGNT_laser_gun_fire *laser)
{
    if (!laser || !laser->weapon_row || !kzha_surface_live() || !kzha_player(laser->owner))
        return;
    const float life = static_cast<float>(laser->weapon_row->life);
    for (uint32_t e = 0; e < kzha_near_count(); ++e) {
        FRT_animal *a = fran_near_animals[e].animal;
        if (!a || a->dead)
            continue;
        const float r = kzha_radius(*a);
        MTT_vector d = {a->position[0] - laser->origin[0], a->position[1] - laser->origin[1],
                        a->position[2] - laser->origin[2]};
        mt_inv_rotate_vector(&d, laser->angles[0], laser->angles[1], laser->angles[2]);
        if (!(d.x > -r && d.x < r && d.y > -r && d.y < r && d.z >= 0.0f && d.z <= life))
            continue;
        laser->length = d.z - r;
        MTT_vector h = {0.0f, 0.0f, laser->length};
        mt_rotate_vector(&h, laser->angles[0], laser->angles[1], laser->angles[2]);
        const float rest[3] = {0.0f, 0.0f, 0.0f};
        pt_create_hit_particle(laser->origin[0] + h.x, laser->origin[1] + h.y,
                               laser->origin[2] + h.z, 1.0f, rest, 0.0f);
        kzha_damage(a, laser->weapon_row->hull_damage);
    }
}

/*
==================
kzha_missile_hit_animals

A hit ends the flight but the missile stays in use this frame, so further animals in its window
are hit too.
==================
*/
void kzha_missile_hit_animals(KZMST_missile *missile)
{
    if (!missile || !kzha_surface_live() || missile->row >= static_cast<uint32_t>(SDWD_MISSILES))
        return;
    const uint32_t damage = sdwd_missiles[missile->row].hull_damage;
    for (uint32_t e = 0; e < kzha_near_count() && missile->poly.in_use; ++e) {
        FRT_animal *a = fran_near_animals[e].animal;
        if (!a || a->dead)
            continue;
        const float w = kzha_radius(*a);
        MTT_vector v = {a->position[0] - missile->poly.x, a->position[1] - missile->poly.y,
                        a->position[2] - missile->poly.z};
        mt_inv_rotate_vector(&v, missile->poly.ax, missile->poly.ay, missile->poly.az);
        if (!(-w <= v.z + missile->speed && v.z <= w && -w < v.x && v.x < w && -w < v.y &&
              v.y < w))
            continue;
        kzha_damage(a, damage);
        missile->state = KZMS_EXPLODING;
        missile->steer_words[2] = missile->steer_words[3] = 0;
        missile->poly.effect = 2;
    }
}
