// How the surface animals move: legs from corner to corner of their face, sometimes out towards a
// corner of the parent triangle; walkers stand, walk or run along the ground, fliers steer.
#include "surface/surface.h"

#include "base/profile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t FRAN_LIFE_PLANET = 6;
constexpr int FRAN_PROF_MOVE = 37;
constexpr int32_t FRAN_FLY_TURN = 20;     // tenths of a degree a frame
constexpr int32_t FRAN_SETTLE = 30;       // heading differences below this let a flier settle
constexpr int32_t FRAN_FACE_TURN = 100;   // the gradual facing turn a frame
constexpr uint16_t FRAN_LONGEST_LEG = 65534; // the u16 step counter can still pass it
constexpr uint8_t FRAN_STAND = 0, FRAN_RUN = 1, FRAN_WALK = 2, FRAN_FLY = 3;

// Successors of each waypoint: the next is drawn among them.
struct FRAN_successors {
    uint32_t count;
    uint8_t next[3];
};
constexpr FRAN_successors fran_successors[7] = {
    {2, {3, 1, 0}}, {2, {4, 2, 0}}, {2, {5, 0, 0}}, {1, {1, 0, 0}},
    {1, {2, 0, 0}}, {1, {0, 0, 0}}, {3, {0, 1, 2}},
};

const SDANT_animal *fran_species_of(const FRT_animal &a)
{
    return a.anim.species < SDAN_SPECIES ? &fran_animal_db.animals[a.anim.species] : nullptr;
}

bool fran_flies(const FRT_animal &a)
{
    const SDANT_animal *s = fran_species_of(a);
    return s && (s->body_type == 4 || s->body_type == 5);
}

float fran_length(const MTT_vector &v)
{
    return mt_det_vector_length(&v);
}

bool fran_normalise(MTT_vector *v)
{
    const float length = fran_length(*v);
    if (!(length > 0.0f))
        return false;
    mt_div_vector(v, length);
    return true;
}

int32_t fran_tenths(float radians)
{
    const int32_t a = static_cast<int32_t>(radians * 3600.0f / 6.283185308f) + 3600;
    return ((a % 3600) + 3600) % 3600;
}

// Sets the angles towards the targets, at once or by one gradual turn; 1 once they are there.
int fran_turn_to(FRT_animal *a, const uint32_t target[3], int at_once)
{
    if (at_once) {
        for (int k = 0; k < 3; ++k)
            a->angles[k] = target[k];
        return 1;
    }
    int arrived = 1;
    for (int k = 0; k < 3; ++k) {
        a->angles[k] = static_cast<uint32_t>(mt_turn_angle(static_cast<int32_t>(a->angles[k]),
                                                           static_cast<int32_t>(target[k]), 1,
                                                           FRAN_FACE_TURN));
        if (a->angles[k] != target[k])
            arrived = 0;
    }
    return arrived;
}

} // namespace

/*
==================
fran_move_animals

Animals outside the cull cube and dead ones stand still, their legs paused.
==================
*/
void fran_move_animals(uint32_t count, FRT_animal *table)
{
    if (fr_planet_type != FRAN_LIFE_PLANET || !table)
        return;
    ut_start_profile(FRAN_PROF_MOVE);
    const uint32_t n = std::min(count, static_cast<uint32_t>(FR_MAX_ANIMALS));
    for (uint32_t e = 0; e < n; ++e)
        if (table[e].active)
            fran_move_animal(&table[e]);
    ut_end_profile(FRAN_PROF_MOVE);
}

/*
==================
fran_move_animal

A leg of n steps lasts n + 1 frames: the next one starts once the counter has passed it.
==================
*/
void fran_move_animal(FRT_animal *animal)
{
    if (animal->step > animal->leg_steps)
        fran_det_animal_leg(animal);
    if (fran_flies(*animal)) {
        fran_fly_animal(animal);
    } else {
        for (int k = 0; k < 3; ++k)
            animal->position[k] += animal->velocity[k];
    }
    if (animal->step < 65535)
        ++animal->step;
}

/*
==================
fran_det_animal_leg

A walker chooses to stand only near a parent corner or where it was placed; at a corner of its own
face it goes straight on. The draws are made in one fixed order.
==================
*/
void fran_det_animal_leg(FRT_animal *animal)
{
    FRT_animal &a = *animal;
    const bool flier = fran_flies(a);
    if (flier) {
        a.action = FRAN_FLY;
    } else {
        for (int k = 0; k < 3; ++k)
            a.position[k] = a.target[k];
        if (mt_rand() % 2 == 0 && a.waypoint > 2)
            a.action = static_cast<uint8_t>(mt_rand() % 3);
    }
    if (a.action == FRAN_STAND) {
        a.anim.mode = 0;
        a.step = 0;
        a.leg_steps = static_cast<uint16_t>(mt_rand() % 60 + 60);
        a.speed = 0.0f;
        a.velocity[0] = a.velocity[1] = a.velocity[2] = 0.0f;
        return;
    }
    const FRAN_successors &s = fran_successors[a.waypoint < 7 ? a.waypoint : 6];
    const uint32_t next = s.next[mt_rand() % s.count];
    fran_det_animal_target(animal, next);
    a.waypoint = static_cast<uint8_t>(next);
    const SDANT_animal *species = fran_species_of(a);
    float speed = 0.0f;
    uint8_t mode = 0;
    if (species) {
        const SDANT_anim_set *sets = species->design.sets;
        if (a.action == FRAN_RUN)
            speed = sets[SDAN_SET_RUN].speed, mode = 2;
        else if (a.action == FRAN_WALK)
            speed = sets[SDAN_SET_WALK].speed, mode = 1;
        else
            speed = sets[SDAN_SET_FLY].speed, mode = 3;
    }
    a.speed = speed;
    a.anim.mode = mode;
    if (flier) {
        const float lift = static_cast<float>(mt_rand() % 100 + 1000);
        for (int k = 0; k < 3; ++k)
            a.target[k] -= a.down[k] * lift;
    }
    MTT_vector v = {a.target[0] - a.position[0], a.target[1] - a.position[1],
                    a.target[2] - a.position[2]};
    const float d = fran_length(v);
    if (d > 0.0f)
        mt_div_vector(&v, d);
    a.velocity[0] = v.x, a.velocity[1] = v.y, a.velocity[2] = v.z;
    if (flier) {
        a.settled = 0;
    } else {
        fran_face_animal_ground(animal, a.down, 1);
        a.settled = 1;
    }
    for (float &c : a.velocity)
        c *= speed;
    a.step = 0;
    float steps = speed > 0.0f ? std::trunc(d / speed) : 0.0f;
    if (!(steps >= 0.0f))
        steps = 0.0f;
    a.leg_steps = steps > FRAN_LONGEST_LEG ? FRAN_LONGEST_LEG : static_cast<uint16_t>(steps);
}

/*
==================
fran_det_animal_target

Beyond an edge the target lies in the parent's corner triangle, near the face.
==================
*/
void fran_det_animal_target(FRT_animal *animal, uint32_t waypoint)
{
    FRT_animal &a = *animal;
    if (waypoint < 3) {
        for (int k = 0; k < 3; ++k)
            a.target[k] = a.waypoints[waypoint][k];
        return;
    }
    if (waypoint > 5)
        return;
    static constexpr int ends[3][2] = {{0, 1}, {2, 1}, {0, 2}};
    const float *p = a.waypoints[waypoint];
    const float *e0 = a.waypoints[ends[waypoint - 3][0]], *e1 = a.waypoints[ends[waypoint - 3][1]];
    for (int k = 0; k < 3; ++k) {
        const float e = (e0[k] + e1[k]) / 2.0f;
        a.target[k] = ((p[k] + e) / 2.0f + e) / 2.0f;
    }
    if (mt_rand() % 2 == 1)
        for (int k = 0; k < 3; ++k)
            a.target[k] = (a.target[k] + p[k]) / 2.0f;
}

/*
==================
fran_fly_animal

The heading differences are plain, not wrapped: near the 0/3600 seam a flier keeps steering.
==================
*/
void fran_fly_animal(FRT_animal *animal)
{
    FRT_animal &a = *animal;
    if (a.settled) {
        for (int k = 0; k < 3; ++k)
            a.position[k] += a.velocity[k];
        return;
    }
    MTT_vector d = {a.target[0] - a.position[0], a.target[1] - a.position[1],
                    a.target[2] - a.position[2]};
    int32_t yaw = fran_tenths(std::atan2(d.x, d.z));
    const uint32_t back = static_cast<uint32_t>(3600 - yaw);
    mt_rotate_y_cs(&d, mt_cos(back), mt_sin(back));
    int32_t pitch = fran_tenths(std::atan2(d.y, d.z));
    // The ships' steering turn: each angle by at most the step, the remaining differences left.
    a.angles[0] = static_cast<uint32_t>(
        mt_turn_angle(static_cast<int32_t>(a.angles[0]), pitch, 1, FRAN_FLY_TURN));
    a.angles[1] = static_cast<uint32_t>(
        mt_turn_angle(static_cast<int32_t>(a.angles[1]), yaw, 1, FRAN_FLY_TURN));
    pitch = static_cast<int32_t>(a.angles[0]) - pitch;
    yaw = static_cast<int32_t>(a.angles[1]) - yaw;
    MTT_vector v = {0.0f, 0.0f, a.speed};
    mt_rotate_vector(&v, a.angles[0], a.angles[1], a.angles[2]);
    a.velocity[0] = v.x, a.velocity[1] = v.y, a.velocity[2] = v.z;
    for (int k = 0; k < 3; ++k)
        a.position[k] += a.velocity[k];
    a.settled = static_cast<uint8_t>(fran_face_animal_flight(animal, a.down, 0));
    if (std::abs(pitch) >= FRAN_SETTLE || std::abs(yaw) >= FRAN_SETTLE)
        a.settled = 0;
}

/*
==================
fran_face_animal_ground

Forward is the velocity along the ground. A velocity straight down is nudged 10 degrees first; a
leg with no velocity at all has no heading and keeps the one it had.
==================
*/
int fran_face_animal_ground(FRT_animal *animal, const float down[3], int at_once)
{
    const MTT_vector dn = {down[0], down[1], down[2]};
    MTT_vector back = {-animal->velocity[0], -animal->velocity[1], -animal->velocity[2]};
    MTT_vector side;
    mt_cross_product(&back, &dn, &side);
    if (!(fran_length(side) > 0.0f)) {
        mt_rotate_vector(&back, 100, 100, 0);
        mt_cross_product(&back, &dn, &side);
    }
    if (!fran_normalise(&side))
        return 1;
    side = {-side.x, -side.y, -side.z};
    MTT_vector forward;
    mt_cross_product(&side, &dn, &forward);
    if (!fran_normalise(&forward))
        return 1;
    forward = {-forward.x, -forward.y, -forward.z};
    uint32_t target[3];
    mt_det_vector_angles(&forward, &dn, &target[0], &target[1], &target[2]);
    return fran_turn_to(animal, target, at_once);
}

/*
==================
fran_face_animal_flight

The roll keeps the reference (the down vector) below the flier, across its path.
==================
*/
int fran_face_animal_flight(FRT_animal *animal, const float reference[3], int at_once)
{
    const MTT_vector v = {animal->velocity[0], animal->velocity[1], animal->velocity[2]};
    const MTT_vector ref = {reference[0], reference[1], reference[2]};
    MTT_vector side;
    mt_cross_product(&v, &ref, &side);
    if (!fran_normalise(&side))
        return 1;
    side = {-side.x, -side.y, -side.z};
    MTT_vector roll;
    mt_cross_product(&side, &v, &roll);
    if (!fran_normalise(&roll))
        return 1;
    roll = {-roll.x, -roll.y, -roll.z};
    uint32_t target[3];
    mt_det_vector_angles(&v, &roll, &target[0], &target[1], &target[2]);
    return fran_turn_to(animal, target, at_once);
}
