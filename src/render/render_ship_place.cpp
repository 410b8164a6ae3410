// Where each component of a ship is this frame: rigid parts follow the hull, landing legs fold,
// retro engines swivel, and rotors and flapping wings carry what is mounted on them.
#include "render/render_ship.h"

#include "base/maths.h"
#include "ships/ships.h"

namespace {

constexpr uint32_t RNSH_MARK = 0x80000000u; // placed by the rotor or wing that carries it

uint32_t rnsh_wrap(int32_t angle)
{
    while (angle >= 3600)
        angle -= 3600;
    while (angle < 0)
        angle += 3600;
    return static_cast<uint32_t>(angle);
}

void rnsh_turn(float *v, uint32_t ax, uint32_t ay, uint32_t az)
{
    MTT_vector t = {v[0], v[1], v[2]};
    mt_rotate_vector(&t, ax, ay, az);
    v[0] = t.x;
    v[1] = t.y;
    v[2] = t.z;
}

bool rnsh_carried_before(uint32_t type)
{
    return type == 2 || type == 100 || type == 101 || type == 140 || type == 141;
}

void rnsh_carry(SDSHT_ship_comp *c, const SDSHT_ship_comp *rotor, const float *hinge, uint32_t a)
{
    for (int k = 0; k < 3; ++k)
        c->world[k] = c->pos[k] - rotor->pos[k];
    rnsh_turn(c->world, 0, 0, a);
    for (int k = 0; k < 3; ++k)
        c->world[k] += hinge[k];
    c->angle[0] = c->angle[1] = 0;
    c->angle[2] = a;
    c->type |= RNSH_MARK;
}

} // namespace

/*
==================
rnsh_comp_count

The components a walk may visit: the record's count comes from files, the table holds 100.
==================
*/
uint32_t rnsh_comp_count(const SDSHT_ship_design *design)
{
    return design->comp_count < SDSH_MAX_COMPS ? design->comp_count : SDSH_MAX_COMPS;
}

/*
==================
rnsh_swivel_ship_engine

Retro engines swing down through 90 degrees while landing and taking off. Without a ship
(the information views) the design's angles stay.
==================
*/
void rnsh_swivel_ship_engine(const KZSHT_ship *ship, SDSHT_ship_comp *comp)
{
    if (!ship)
        return;
    comp->angle[0] = 0;
    switch (ship->mode) {
    case KZ_MODE_LANDING_P1:
    case KZ_MODE_LANDING_P2:
    case KZ_MODE_TAKEOFF_P1:
    case KZ_MODE_TAKEOFF_P4:
    case KZ_MODE_SQUADRON_LANDING:
        comp->angle[0] = ship->mode_counter;
        comp->angle[1] = comp->angle[2] = 0;
        break;
    default:
        if ((ship->mode >= KZ_MODE_LANDING_P3 && ship->mode <= KZ_MODE_LANDING_P5) ||
            (ship->mode >= KZ_MODE_CITY_LANDING_P1 && ship->mode <= KZ_MODE_CITY_LANDING_P4) ||
            ship->mode == KZ_MODE_TAKEOFF_P2 || ship->mode == KZ_MODE_TAKEOFF_P3) {
            comp->angle[0] = 900;
            comp->angle[1] = comp->angle[2] = 0;
        }
        break;
    }
}

/*
==================
rnsh_pose_ship_legs

A leg of the front (types 12-14) or rear (15-17) gear folded by the gear's extension D: the
lower leg hangs from the end of the upper, the foot from the end of the lower.
==================
*/
void rnsh_pose_ship_legs(const SDSHT_ship_design *design, SDSHT_ship_comp *comp)
{
    uint32_t type = comp->type & ~RNSH_MARK;
    const SDSHT_gear_state &g = design->gear[type >= 15 ? 1 : 0];
    uint32_t part = (type - 12) % 3; // 0 upper leg, 1 lower leg, 2 foot
    uint32_t d = mt_angle_index(g.extension);
    if (part >= 1) {
        float v[3] = {0.0f, 0.0f, -g.upper_length};
        rnsh_turn(v, 3600 - d, 0, 0);
        for (int k = 0; k < 3; ++k)
            comp->world[k] += v[k];
    }
    if (part == 2) {
        float v[3] = {0.0f, 0.0f, g.lower_length};
        rnsh_turn(v, d, 0, 0);
        for (int k = 0; k < 3; ++k)
            comp->world[k] += v[k];
    }
    int32_t a = 0;
    if (part == 0)
        a = static_cast<int32_t>(mt_angle_index(g.upper_rest)) - static_cast<int32_t>(d);
    else if (part == 1)
        a = static_cast<int32_t>(mt_angle_index(g.lower_rest)) + static_cast<int32_t>(d);
    comp->angle[0] = rnsh_wrap(a);
    comp->angle[1] = comp->angle[2] = 0;
}

/*
==================
rnsh_rotor_turn

The turn a and flap b of a rotor or flapping wing at rotor angle R: wings follow a triangle
wave of +-45 degrees, outer wings two and a half times as far, the other side mirrored.
==================
*/
void rnsh_rotor_turn(uint32_t type, uint32_t rotor_angle, uint32_t *a, uint32_t *b)
{
    int32_t r = static_cast<int32_t>(mt_angle_index(rotor_angle));
    *b = 0;
    if (type == 20) {
        *a = static_cast<uint32_t>(r);
        return;
    }
    if (type == 21) {
        *a = static_cast<uint32_t>(3600 - r);
        return;
    }
    if (type == 22) {
        *a = static_cast<uint32_t>((r + 900) % 3600);
        return;
    }
    int32_t s = r % 1800;
    if (s >= 450)
        s = 900 - s;
    if (s < 0)
        s += 3600;
    if (s >= 2700 && s < 3150)
        s = 2700 - s;
    if (s < 0)
        s += 3600;
    int32_t turn = s, flap = s;
    if (type == 25 || type == 26)
        turn = (s >= 0 && s <= 900) ? s * 5 / 2 : 3600 - (3600 - s) * 5 / 2;
    if (type == 24 || type == 26) {
        turn = 3600 - turn;
        flap = 3600 - flap;
    }
    *a = static_cast<uint32_t>(turn);
    *b = static_cast<uint32_t>(flap);
}

/*
==================
rnsh_pose_ship_rotor

Turns a rotor or wing and places what it carries: the engines, cowlings and flames listed
directly before it and the weapons mounted on it. Those are marked so the walk does not place
them again.
==================
*/
void rnsh_pose_ship_rotor(SDSHT_ship_design *design, uint32_t index, SDSHT_ship_comp *comp)
{
    uint32_t type = comp->type & ~RNSH_MARK;
    uint32_t a, b;
    rnsh_rotor_turn(type, design->anim_angle, &a, &b);
    comp->angle[0] = comp->angle[1] = 0;
    comp->angle[2] = a;
    bool outer = type == 25 || type == 26;
    if (outer && b != 0)
        rnsh_turn(comp->world, 0, 0, b);
    float hinge[3] = {comp->pos[0], comp->pos[1], comp->pos[2]};
    if (outer)
        rnsh_turn(hinge, 0, 0, b);
    uint32_t count = rnsh_comp_count(design);
    for (uint32_t i = index; i-- > 0;) {
        SDSHT_ship_comp *c = &design->comps[i];
        if (!rnsh_carried_before(c->type & ~RNSH_MARK))
            break;
        rnsh_carry(c, comp, hinge, a);
    }
    for (const SDSHT_weapon_pos &w : design->weapons)
        if (w.mount == index && w.weapon < count)
            rnsh_carry(&design->comps[w.weapon], comp, hinge, a);
}

/*
==================
rnsh_animate_ship_comp
==================
*/
void rnsh_animate_ship_comp(const KZSHT_ship *ship, SDSHT_ship_design *design, uint32_t index,
                            SDSHT_ship_comp *comp)
{
    uint32_t type = comp->type & ~RNSH_MARK;
    if (type >= 12 && type <= 17)
        rnsh_pose_ship_legs(design, comp);
    else if (type == 102 || type == 142)
        rnsh_swivel_ship_engine(ship, comp);
    else if (type >= 20 && type <= 26)
        rnsh_pose_ship_rotor(design, index, comp);
}

/*
==================
rnsh_position_ship_comps

World positions and own angles of every component for this frame. What a rotor carries is
posed by the rotor in the first walk and only turned with the hull in the second.
==================
*/
void rnsh_position_ship_comps(SDSHT_ship_design *design, const float *pos, uint32_t ax,
                              uint32_t ay, uint32_t az, const KZSHT_ship *ship)
{
    uint32_t count = rnsh_comp_count(design);
    for (uint32_t i = 0; i < count; ++i) {
        SDSHT_ship_comp *c = &design->comps[i];
        if (c->type & RNSH_MARK)
            continue;
        for (int k = 0; k < 3; ++k)
            c->world[k] = c->pos[k];
        rnsh_animate_ship_comp(ship, design, i, c);
        rnsh_turn(c->world, ax, ay, az);
        for (int k = 0; k < 3; ++k)
            c->world[k] += pos[k];
    }
    for (uint32_t i = 0; i < count; ++i) {
        SDSHT_ship_comp *c = &design->comps[i];
        if (!(c->type & RNSH_MARK))
            continue;
        c->type &= ~RNSH_MARK;
        rnsh_turn(c->world, ax, ay, az);
        for (int k = 0; k < 3; ++k)
            c->world[k] += pos[k];
    }
}

/*
==================
rnsh_moving_comps

Marks the components whose place in the ship's frame changes with the rotor angle: rotors and
wings, and what each carries (the walk of rnsh_pose_ship_rotor). The rest keep their place from
frame to frame unless the gear or the retro engines move.
==================
*/
void rnsh_moving_comps(const SDSHT_ship_design *design, bool *moving)
{
    const uint32_t count = rnsh_comp_count(design);
    for (uint32_t i = 0; i < count; ++i)
        moving[i] = false;
    for (uint32_t r = 0; r < count; ++r) {
        const uint32_t type = design->comps[r].type & ~RNSH_MARK;
        if (type < 20 || type > 26)
            continue;
        moving[r] = true;
        for (uint32_t i = r; i-- > 0;) {
            if (!rnsh_carried_before(design->comps[i].type & ~RNSH_MARK))
                break;
            moving[i] = true;
        }
        for (const SDSHT_weapon_pos &w : design->weapons)
            if (w.mount == r && w.weapon < count)
                moving[w.weapon] = true;
    }
}

/*
==================
rnsh_ship_frame_pose

A component's place and angles in the ship's own frame this frame, posed as
rnsh_position_ship_comps poses it but neither turned nor moved with the ship. Not for what
rnsh_moving_comps marks: a rotor's pose moves the parts it carries.
==================
*/
void rnsh_ship_frame_pose(const KZSHT_ship *ship, SDSHT_ship_design *design, uint32_t index,
                          float pos[3], uint32_t angle[3])
{
    SDSHT_ship_comp c = design->comps[index];
    for (int k = 0; k < 3; ++k)
        c.world[k] = c.pos[k];
    rnsh_animate_ship_comp(ship, design, index, &c);
    for (int k = 0; k < 3; ++k) {
        pos[k] = c.world[k];
        angle[k] = c.angle[k];
    }
}
