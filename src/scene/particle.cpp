// The particle pool: the fire and smoke balls of explosions, the sparks of hits and the plume
// balls of volcanoes, claimed by their emitters and aged once a frame.
#include "scene/scene.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "platform/platform.h"

PTT_particle *pt_particles = nullptr;

namespace {

constexpr int PROF_MOVE_PARTICLES = 94;
constexpr uint32_t FIREBALL_TEXTURE = 92;
constexpr uint32_t LAVABALL_TEXTURE = 12;
constexpr uint32_t NO_LIMIT = 0xFFFFFFFFu;

// The nine cells of a 3 by 3 sheet in reading order, shown two ages each up to the lifetime.
void pt_set_sheet_frames(PTT_particle *p)
{
    for (uint32_t k = 0; k < 9; ++k) {
        PTT_sprite_frame &f = p->frames[k];
        f.last_age = 134 + 2 * k;
        f.tu0 = 0.3125f * static_cast<float>(k % 3);
        f.tv0 = 0.3125f * static_cast<float>(k / 3);
        f.tu1 = f.tu0 + 0.30859375f;
        f.tv1 = f.tv0 + 0.30859375f;
    }
}

// The vector (spread, 0, 0) turned by three random angles, drawn z first, then y, then x.
MTT_vector pt_random_spread(float spread)
{
    uint32_t az = mt_rand() % 3600;
    uint32_t ay = mt_rand() % 3600;
    uint32_t ax = mt_rand() % 3600;
    MTT_vector v = {spread, 0.0f, 0.0f};
    mt_rotate_vector(&v, ax, ay, az);
    return v;
}

void pt_add_to_direction(PTT_particle *p, const MTT_vector &v)
{
    p->direction[0] += v.x;
    p->direction[1] += v.y;
    p->direction[2] += v.z;
}

// The first frame whose last age reaches the age within the cycle; 15 when none of 0-14 does.
void pt_choose_frame(PTT_particle *p)
{
    uint32_t a = p->age % (p->frame_cycle ? p->frame_cycle : 1);
    uint32_t k = 0;
    while (k < 15 && p->frames[k].last_age < a)
        ++k;
    p->current_frame = k;
}

float pt_clamp(float v, float lo, float hi)
{
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    return v;
}

void pt_move_drift_particle(PTT_particle *p)
{
    p->x += p->direction[0];
    p->y += p->direction[1];
    p->z += p->direction[2];
    p->size += p->growth;
    pt_choose_frame(p);
}

void pt_move_volcano_particle(PTT_particle *p)
{
    p->speed = pt_clamp(p->speed + p->speed_change, p->min_speed, p->max_speed);
    p->x += p->direction[0] * p->speed;
    p->y += p->direction[1] * p->speed;
    p->z += p->direction[2] * p->speed;
    p->speed2 = pt_clamp(p->speed2 + p->speed2_change, p->min_speed2, p->max_speed2);
    p->x += p->direction2[0] * p->speed2;
    p->y += p->direction2[1] * p->speed2;
    p->z += p->direction2[2] * p->speed2;
    p->size += p->growth;
    pt_choose_frame(p);
}

PTT_particle *pt_claim(float x, float y, float z, float size, const float *direction, float speed,
                       uint32_t texture)
{
    int i = pt_create_particle(x, y, z, size, direction, speed, &bm_textures[texture]);
    return i < 0 ? nullptr : &pt_particles[i];
}

} // namespace

/*
==================
pt_create_particle

The first free slot from 0 up, every field at its default: one frame of the whole texture, a
lifetime of one frame and no behaviour, which the emitter then sets.
==================
*/
int pt_create_particle(float x, float y, float z, float size, const float *direction, float speed,
                       BMT_texture *texture)
{
    LOG_TRACE("Create a Particle");
    if (!pt_particles)
        return -1;
    for (int i = 0; i < PT_MAX_PARTICLES; ++i) {
        PTT_particle &p = pt_particles[i];
        if (p.in_use)
            continue;
        p = PTT_particle{};
        p.in_use = 1;
        p.texture = texture;
        p.x = x;
        p.y = y;
        p.z = z;
        for (int k = 0; k < 3 && direction; ++k)
            p.direction[k] = direction[k];
        p.speed = p.speed2 = speed;
        p.lifetime = 1;
        p.frame_cycle = 1;
        p.size = p.start_size = p.creation_size = size;
        for (PTT_sprite_frame &f : p.frames)
            f = {NO_LIMIT, NO_LIMIT, 0.0f, 0.0f, 1.0f, 1.0f};
        return i;
    }
    return -1;
}

/*
==================
pt_create_explosion_particle

A fire ball thrown out of an explosion of size S: a third of them grow fast and spread little.
Every call draws five random numbers.
==================
*/
int pt_create_explosion_particle(float x, float y, float z, float size, const float *direction,
                                 float speed)
{
    PTT_particle *p = pt_claim(x, y, z, size / 20.0f, direction, speed, FIREBALL_TEXTURE);
    if (!p)
        return 1;
    p->age = 10;
    p->lifetime = 150;
    p->frame_cycle = 151;
    float spread;
    if (mt_rand() % 3 > 0) {
        p->growth = size / 150.0f * 0.02f;
        float m = static_cast<float>(2 + mt_rand() % 3);
        spread = m * size / 150.0f;
    } else {
        p->growth = size / 150.0f * 0.4f;
        mt_rand(); // keeps the count of draws the same in both branches
        spread = size / 300.0f;
    }
    for (float &d : p->direction)
        d *= speed;
    p->speed = 1.0f;
    pt_add_to_direction(p, pt_random_spread(spread));
    pt_set_sheet_frames(p);
    p->behaviour = PT_DRIFT;
    return 0;
}

/*
==================
pt_create_hit_particle

A spark of size 4 (the size argument is not used) drifting with the target's velocity, shown
for four frames.
==================
*/
int pt_create_hit_particle(float x, float y, float z, float, const float *direction, float speed)
{
    PTT_particle *p = pt_claim(x, y, z, 4.0f, direction, speed, FIREBALL_TEXTURE);
    if (!p)
        return 1;
    for (float &d : p->direction)
        d *= speed;
    p->speed = 1.0f;
    p->age = 0;
    p->lifetime = 3;
    p->frame_cycle = 4;
    for (uint32_t k = 0; k < 3; ++k) {
        PTT_sprite_frame &f = p->frames[k];
        f.last_age = k + 1;
        f.tu0 = 0.0f;
        f.tv0 = 0.3125f * static_cast<float>(k);
        f.tu1 = 0.30859375f;
        f.tv1 = f.tv0 + 0.30859375f;
    }
    p->behaviour = PT_DRIFT;
    return 0;
}

/*
==================
pt_create_volcano_particle

A plume ball that rises along D, slows, and is pulled back along -D by a growing pull capped at
half its launch speed.
==================
*/
int pt_create_volcano_particle(float x, float y, float z, float size, const float *direction,
                               float speed)
{
    PTT_particle *p = pt_claim(x, y, z, size / 10.0f, direction, speed, LAVABALL_TEXTURE);
    if (!p)
        return 1;
    p->age = 10;
    p->lifetime = 150;
    p->frame_cycle = 151;
    float v, spread;
    if (mt_rand() % 4 != 0) {
        p->size *= 0.5f;
        p->start_size *= 0.5f;
        p->growth = size / 150.0f * 0.01f;
        v = 1.7f * speed;
        spread = v / 10.0f;
    } else {
        p->growth = size / 150.0f * 0.2f;
        v = speed;
        spread = speed / 10.0f;
    }
    float n = static_cast<float>(mt_rand() % 10);
    spread = spread + n * spread / 50.0f;
    p->speed = v;
    p->speed_change = -v / 150.0f;
    p->min_speed = 0.0f;
    p->max_speed = v;
    p->speed2 = 0.0f;
    p->speed2_change = v / 100.0f;
    p->min_speed2 = 0.0f;
    p->max_speed2 = v / 2.0f;
    for (int k = 0; k < 3; ++k)
        p->direction2[k] = -p->direction[k];
    // A launch speed of 0 has no spread to scale: the ball only grows where it was made.
    pt_add_to_direction(p, pt_random_spread(v != 0.0f ? spread / v : 0.0f));
    pt_set_sheet_frames(p);
    p->behaviour = PT_VOLCANO;
    return 0;
}

/*
==================
pt_move_particles

Ages every live particle by one frame; one past its lifetime is freed without a last move.
==================
*/
void pt_move_particles()
{
    LOG_TRACE("Start Moving Particles");
    ut_start_profile(PROF_MOVE_PARTICLES);
    for (int i = 0; pt_particles && i < PT_MAX_PARTICLES; ++i) {
        PTT_particle &p = pt_particles[i];
        if (!p.in_use)
            continue;
        if (++p.age > p.lifetime) {
            p.in_use = 0;
            continue;
        }
        if (p.behaviour == PT_VOLCANO)
            pt_move_volcano_particle(&p);
        else if (p.behaviour == PT_DRIFT)
            pt_move_drift_particle(&p);
    }
    ut_end_profile(PROF_MOVE_PARTICLES);
    LOG_TRACE("End Moving Particles");
}
