// Shot ring asteroids: the burst into fragments, and each fragment's drift, explosion and release.
#include "surface/surface.h"

#include "base/screen.h"
#include "host/host_system.h"

#include <cmath>

FRRGT_player_target frrg_player_target = {};

namespace {

constexpr float FRRG_RELEASE_DISTANCE = 9000.0f;
// The sizes of a shape's four small meshes; fixed, so a fragment's detail and radius do not
// depend on whether the shapes have been built yet.
constexpr float FRRG_SMALL_SIZES[4] = {50.0f, 75.0f, 100.0f, 125.0f};

float frrg_player_distance(const RNT_poly *poly)
{
    float p[3] = {sc_view.x, sc_view.y, sc_view.z};
    if (fr_player_position)
        fr_player_position(p);
    MTT_vector d = {poly->x - p[0], poly->y - p[1], poly->z - p[2]};
    return mt_det_vector_length(&d);
}

uint32_t frrg_wrap_angle(uint32_t angle, int16_t spin)
{
    int64_t a = static_cast<int64_t>(angle) + spin;
    if (a >= 3600)
        a -= 3600;
    if (a < 0)
        a += 3600;
    return static_cast<uint32_t>(a);
}

} // namespace

/*
==================
frrg_split_asteroid

An explosion, then two to four fragments from the centre; one that cannot be made is skipped.
==================
*/
void frrg_split_asteroid(FRT_ring_asteroid *asteroid)
{
    if (!asteroid)
        return;
    asteroid->destroyed = 1;
    if (frrg_explode)
        frrg_explode(asteroid->position, frrg_ring_normal, asteroid->radius, 0.0f);
    const uint32_t n = mt_rand() % 3u + 2u;
    uint32_t made = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const float s = asteroid->radius / static_cast<float>(2u * n);
        const float size = (static_cast<float>(mt_rand() % 10u) / 20.0f + 0.75f) * s;
        const float speed = (static_cast<float>(mt_rand() % 30u) / 20.0f + 1.0f) * 4.0f;
        if (frrg_create_asteroid_fragment(asteroid->position, asteroid->shape, size, speed) == 0)
            ++made;
    }
    if (host_dump_active())
        host_dump_line("asteroid", "split %.9g %.9g %.9g %.9g %u", asteroid->position[0],
                       asteroid->position[1], asteroid->position[2], asteroid->radius, made);
}

/*
==================
frrg_create_asteroid_fragment

0 when made; 1 when no placed model or no slot is free (nothing is taken then). A size past the
largest small mesh takes the largest.
==================
*/
int frrg_create_asteroid_fragment(const float position[3], uint32_t shape, float size, float speed)
{
    if (!rn_polys || !frrg_asteroids)
        return 1;
    RNT_poly *poly = nullptr;
    for (int i = 0; i < RN_MAX_POLYS && !poly; ++i)
        if (!rn_polys[i].in_use)
            poly = &rn_polys[i];
    if (!poly)
        return 1;
    FRT_asteroid *slot = nullptr;
    for (int i = 0; i < FRRG_MAX_ASTEROIDS && !slot; ++i)
        if (!frrg_asteroids[i].poly)
            slot = &frrg_asteroids[i];
    if (!slot)
        return 1;
    uint32_t lod = 3;
    for (uint32_t i = 0; i < 4; ++i)
        if (FRRG_SMALL_SIZES[i] >= size) {
            lod = i;
            break;
        }
    *poly = RNT_poly{};
    poly->x = position[0];
    poly->y = position[1];
    poly->z = position[2];
    poly->scale = 1.0f;
    poly->ax = mt_rand() % 3600u;
    poly->ay = mt_rand() % 3600u;
    poly->az = mt_rand() % 3600u;
    poly->kind = 256;
    poly->colour = 0xdf00;
    poly->in_use = 1;
    poly->render_mode = 3;
    poly->untextured = 0;
    poly->texture_address = 2;
    poly->poly_def_id = SP_NO_POLY_DEF;
    MTT_vector drift = {0.0f, 0.0f, 1.0f};
    const uint32_t dx = mt_rand() % 3600u, dy = mt_rand() % 3600u, dz = mt_rand() % 3600u;
    mt_rotate_vector(&drift, dx, dy, dz);
    poly->forward[0] = drift.x;
    poly->forward[1] = drift.y;
    poly->forward[2] = drift.z;

    *slot = FRT_asteroid{};
    slot->poly = poly;
    slot->shape = shape % static_cast<uint32_t>(FRRG_SHAPES);
    slot->lod = lod;
    slot->speed = speed;
    slot->explosion_counter = 0;
    slot->state = 0;
    slot->spin[0] = static_cast<int16_t>(mt_rand() % 100u);
    slot->radius = FRRG_SMALL_SIZES[lod];
    slot->hit_points = static_cast<int32_t>(slot->radius);
    return 0;
}

/*
==================
frrg_move_asteroid

A fragment killed by a beam waits where it is, but is released once the player is 9000 away, so
beam kills cannot use up the slots.
==================
*/
void frrg_move_asteroid(FRT_asteroid *asteroid)
{
    if (!asteroid || !asteroid->poly)
        return;
    switch (asteroid->state) {
    case 0:
        frrg_drift_asteroid(asteroid);
        break;
    case 1:
        frrg_explode_asteroid(asteroid);
        break;
    default:
        if (frrg_player_distance(asteroid->poly) >= FRRG_RELEASE_DISTANCE)
            frrg_delete_asteroid(asteroid);
        break;
    }
    if (asteroid->poly && host_dump_active() && frrg_asteroids) {
        const RNT_poly &p = *asteroid->poly;
        host_dump_line("asteroid", "fragment %d %u %.9g %.9g %.9g %.9g",
                       static_cast<int>(asteroid - frrg_asteroids),
                       static_cast<unsigned>(asteroid->state), p.x, p.y, p.z,
                       frrg_player_distance(&p));
    }
}

void frrg_drift_asteroid(FRT_asteroid *asteroid)
{
    RNT_poly &p = *asteroid->poly;
    p.x += asteroid->speed * p.forward[0];
    p.y += asteroid->speed * p.forward[1];
    p.z += asteroid->speed * p.forward[2];
    p.ax = frrg_wrap_angle(p.ax, asteroid->spin[0]);
    p.ay = frrg_wrap_angle(p.ay, asteroid->spin[1]);
    p.az = frrg_wrap_angle(p.az, asteroid->spin[2]);
    if (frrg_player_distance(&p) >= FRRG_RELEASE_DISTANCE)
        frrg_delete_asteroid(asteroid);
}

void frrg_explode_asteroid(FRT_asteroid *asteroid)
{
    ++asteroid->explosion_counter;
    if (asteroid->explosion_counter == 1 && frrg_explode) {
        const float p[3] = {asteroid->poly->x, asteroid->poly->y, asteroid->poly->z};
        frrg_explode(p, asteroid->poly->forward, asteroid->radius, asteroid->speed);
    }
    frrg_delete_asteroid(asteroid);
}

/*
==================
frrg_delete_asteroid

Releasing the targeted fragment clears the player's target; pointers not connected are skipped.
==================
*/
int frrg_delete_asteroid(FRT_asteroid *asteroid)
{
    if (!asteroid || !asteroid->poly)
        return 1;
    asteroid->poly->in_use = 0;
    asteroid->poly = nullptr;
    const FRRGT_player_target &t = frrg_player_target;
    if (frrg_asteroids && t.asteroid &&
        *t.asteroid == static_cast<uint32_t>(asteroid - frrg_asteroids)) {
        *t.asteroid = 0;
        if (t.kind && *t.kind == 3) {
            *t.kind = 255;
            if (t.object)
                *t.object = nullptr;
        }
    }
    return 0;
}

/*
==================
frrg_det_nearest

Where the nearest ring asteroid of the near list not destroyed (fragments false), or the nearest
live fragment (true), stands from `from`; false when there is none.
==================
*/
bool frrg_det_nearest(const float from[3], bool fragments, float at[3])
{
    float best = -1.0f;
    auto consider = [&](float x, float y, float z) {
        MTT_vector d = {x - from[0], y - from[1], z - from[2]};
        const float distance = mt_det_vector_length(&d);
        if (best < 0.0f || distance < best) {
            best = distance;
            at[0] = x;
            at[1] = y;
            at[2] = z;
        }
    };
    if (fragments) {
        for (int i = 0; frrg_asteroids && i < FRRG_MAX_ASTEROIDS; ++i)
            if (const RNT_poly *p = frrg_asteroids[i].poly)
                consider(p->x, p->y, p->z);
    } else {
        for (uint32_t e = 0; frrg_near_asteroids && e < frrg_near_count; ++e)
            if (const FRT_ring_asteroid *a = frrg_near_asteroids[e].asteroid; a && !a->destroyed)
                consider(a->position[0], a->position[1], a->position[2]);
    }
    return best >= 0.0f;
}
