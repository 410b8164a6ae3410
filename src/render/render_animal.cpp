// Animals: each part posed from its family record's lengths and joint angles, then placed in
// the world and drawn at a level of detail.
#include "render/render.h"
#include "render/render_local.h"

#include "base/maths.h"
#include "base/models.h"
#include "life/life.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr std::array<uint32_t, RNAN_DETAIL_ENTRIES> rnan_make_detail_table()
{
    std::array<uint32_t, RNAN_DETAIL_ENTRIES> t{};
    for (uint32_t &e : t)
        e = 3;
    t[14] = 2;
    t[15] = 1;
    for (int k = 25; k <= 30; ++k)
        t[k] = 1;
    t[34] = t[35] = 1;
    t[51] = 1;
    for (int k = 70; k <= 79; ++k)
        t[k] = 1;
    return t;
}

constexpr uint32_t RNAN_PART_COLOUR = 0xDF0000;
constexpr uint32_t RNAN_SKULL_SLOT = 8; // head slots 8-11: skull, jaw, mandibles

constexpr D3DMATERIAL7 rnan_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};

uint32_t rnan_part_count(const SDANT_design *animal)
{
    return std::min(animal->part_count, static_cast<uint32_t>(SDAN_MAX_PARTS));
}

bool rnan_passes(const SDT_design_comp &part, uint32_t lod)
{
    return lod <= rnan_detail(part.piece_id);
}

// "Down L along A": the segment's length straight down its own axis, turned by its joint.
void rnan_step(MTT_vector *v, float length, const uint32_t angles[3])
{
    MTT_vector d = {0.0f, 0.0f, -length};
    mt_rotate_vector(&d, angles[0], angles[1], angles[2]);
    v->x += d.x;
    v->y += d.y;
    v->z += d.z;
}

// The parent a record names, or null: the index comes from a design anyone may have filled, and
// a parent that is not an earlier part of this animal leaves the part unposed.
const SDT_design_comp *rnan_parent(const SDANT_design *animal, uint32_t slot)
{
    return slot < rnan_part_count(animal) ? &animal->parts[slot] : nullptr;
}

// The attachment turned by the parent's posed angles, as every family but the head chains
// starts.
MTT_vector rnan_attachment(const float attach[3], const SDT_design_comp *parent)
{
    MTT_vector v = {attach[0], attach[1], attach[2]};
    mt_rotate_vector(&v, parent->angles[0], parent->angles[1], parent->angles[2]);
    return v;
}

void rnan_set_pose(SDT_design_comp *part, const MTT_vector &v, const uint32_t angles[3])
{
    part->world[0] = v.x;
    part->world[1] = v.y;
    part->world[2] = v.z;
    part->angles[0] = angles[0];
    part->angles[1] = angles[1];
    part->angles[2] = angles[2];
}

bool rnan_zero(const uint32_t a[3])
{
    return a[0] == 0 && a[1] == 0 && a[2] == 0;
}

} // namespace

const std::array<uint32_t, RNAN_DETAIL_ENTRIES> rnan_detail_table = rnan_make_detail_table();

namespace {
// The life designer measures a built animal posed the way it is drawn.
const bool rnan_poser_lent = (sdan_pose_part = rnan_pose_animal, true);
} // namespace

/*
==================
rnan_detail

The coarsest level of detail of a part kind; a kind past the table counts as an unlisted one.
==================
*/
uint32_t rnan_detail(uint32_t part_kind)
{
    return part_kind < RNAN_DETAIL_ENTRIES ? rnan_detail_table[part_kind] : 3;
}

/*
==================
rnan_pose_body

The body stays at its design position with the body record's angles.
==================
*/
void rnan_pose_body(SDANT_design *animal, uint32_t part)
{
    SDT_design_comp &p = animal->parts[part];
    for (int i = 0; i < 3; ++i)
        p.angles[i] = static_cast<uint32_t>(animal->body.angles[i]);
}

/*
==================
rnan_pose_leg

Legs and arms, kinds 12-15: segment k hangs below segments 1 to k - 1.
==================
*/
void rnan_pose_leg(SDANT_design *animal, uint32_t part)
{
    SDT_design_comp &p = animal->parts[part];
    uint32_t r = p.part_record;
    if (r >= 6)
        return;
    const SDANT_limb &limb = animal->limb_pairs[r / 2].limbs[r % 2];
    const SDT_design_comp *parent = rnan_parent(animal, limb.body_slot);
    if (!limb.in_use || !parent)
        return;
    const uint32_t n = p.piece_id - 12;
    MTT_vector v = rnan_attachment(limb.attach, parent);
    for (uint32_t k = 0; k < n; ++k)
        rnan_step(&v, limb.length[k], limb.angles[k]);
    rnan_set_pose(&p, v, limb.angles[n]);
}

/*
==================
rnan_pose_arm

The wing segments, kinds 60-62.
==================
*/
void rnan_pose_arm(SDANT_design *animal, uint32_t part)
{
    SDT_design_comp &p = animal->parts[part];
    uint32_t r = p.part_record;
    if (r >= 4)
        return;
    const SDANT_wing &wing = animal->wing_pairs[r / 2].wings[r % 2];
    const SDT_design_comp *parent = rnan_parent(animal, wing.body_slot);
    if (!wing.in_use || !parent)
        return;
    const uint32_t n = p.piece_id - 60;
    MTT_vector v = rnan_attachment(wing.position, parent);
    for (uint32_t k = 0; k < n; ++k)
        rnan_step(&v, wing.length[k], wing.angles[k]);
    rnan_set_pose(&p, v, wing.angles[n]);
}

/*
==================
rnan_pose_tail

Kinds 20-28 hang below the segments before them; 29-35 (the fan's pieces) one step from the
root, 31-35 sharing the angle slots of 26-30.
==================
*/
void rnan_pose_tail(SDANT_design *animal, uint32_t part)
{
    SDT_design_comp &p = animal->parts[part];
    const SDANT_tail &tail = animal->tail;
    const SDT_design_comp *parent = rnan_parent(animal, tail.body_slot);
    if (!tail.in_use || !parent)
        return;
    const uint32_t k = p.piece_id - 20;
    uint32_t steps = k, slot = k;
    if (k >= 9) {
        steps = 1;
        slot = k <= 10 ? k : k - 5;
    }
    MTT_vector v = rnan_attachment(tail.attach, parent);
    for (uint32_t j = 0; j < steps; ++j)
        rnan_step(&v, tail.length[j], tail.angles[j]);
    rnan_set_pose(&p, v, tail.angles[slot]);
}

/*
==================
rnan_pose_neck

Neck segments 40-45 below the ones before them; skull and jaw (50, 51) at the neck's end; the
mandibles (52, 53) a head length further along the skull's joint.
==================
*/
void rnan_pose_neck(SDANT_design *animal, uint32_t part)
{
    SDT_design_comp &p = animal->parts[part];
    const SDANT_head &head = animal->head;
    const SDT_design_comp *parent = rnan_parent(animal, head.body_slot);
    if (!head.in_use || !parent)
        return;
    const uint32_t kind = p.piece_id;
    uint32_t steps = 6, slot;
    if (kind < 50) {
        steps = kind - 40;
        slot = steps;
    } else {
        slot = RNAN_SKULL_SLOT + (kind - 50);
    }
    MTT_vector v = rnan_attachment(head.attach, parent);
    for (uint32_t j = 0; j < steps; ++j)
        rnan_step(&v, head.neck_length[j], head.angles[j]);
    if (kind >= 52)
        rnan_step(&v, head.skull_length, head.angles[RNAN_SKULL_SLOT]);
    rnan_set_pose(&p, v, head.angles[slot]);
}

/*
==================
rnan_pose_head_chain

The antennae, kinds 70-78, hang from the skull: their whole offset (half the head's length
down, then the segments) turns with the skull and starts at the skull's posed position, and a
turned skull turns their angles too.
==================
*/
void rnan_pose_head_chain(SDANT_design *animal, uint32_t part)
{
    SDT_design_comp &p = animal->parts[part];
    uint32_t r = p.part_record;
    if (r >= 2)
        return;
    const SDANT_antenna &antenna = animal->antennae.antennae[r];
    const SDT_design_comp *parent = rnan_parent(animal, antenna.skull_slot);
    if (!antenna.in_use || !parent)
        return;
    const uint32_t k = p.piece_id - 70;
    MTT_vector v = {antenna.root[0], antenna.root[1],
                    antenna.root[2] - 0.5f * animal->head.skull_length};
    for (uint32_t j = 0; j < k; ++j)
        rnan_step(&v, antenna.length[j], antenna.angles[j]);
    mt_rotate_vector(&v, parent->angles[0], parent->angles[1], parent->angles[2]);
    v.x += parent->world[0];
    v.y += parent->world[1];
    v.z += parent->world[2];
    uint32_t a[3] = {antenna.angles[k][0], antenna.angles[k][1], antenna.angles[k][2]};
    if (!rnan_zero(parent->angles)) {
        a[0] = parent->angles[0];
        a[1] = parent->angles[1];
        a[2] = parent->angles[2];
        mt_add_rotation(antenna.angles[k][0], antenna.angles[k][1], antenna.angles[k][2], &a[0],
                        &a[1], &a[2]);
    }
    rnan_set_pose(&p, v, a);
}

/*
==================
rnan_pose_animal

One part by its family; a part of any other kind keeps the position and angles it has.
==================
*/
void rnan_pose_animal(SDANT_design *animal, uint32_t part)
{
    if (part >= rnan_part_count(animal))
        return;
    const uint32_t kind = animal->parts[part].piece_id;
    if (kind == SDAN_KIND_BODY)
        rnan_pose_body(animal, part);
    else if (kind >= 12 && kind <= 15)
        rnan_pose_leg(animal, part);
    else if (kind >= 60 && kind <= 62)
        rnan_pose_arm(animal, part);
    else if (kind >= 20 && kind <= 35)
        rnan_pose_tail(animal, part);
    else if ((kind >= 40 && kind <= 45) || (kind >= 50 && kind <= 53))
        rnan_pose_neck(animal, part);
    else if (kind >= 70 && kind <= 78)
        rnan_pose_head_chain(animal, part);
}

/*
==================
rnan_render_animal

Poses the parts this level of detail keeps, places them at the position turned by the
animal's angles and draws them. The posed state stays in the parts. A level of 4 or more draws
nothing but still sets the states and the material.
==================
*/
void rnan_render_animal(SDANT_design *animal, const float position[3], uint32_t lod,
                        uint32_t ax, uint32_t ay, uint32_t az)
{
    const uint32_t count = rnan_part_count(animal);
    for (uint32_t i = 0; i < count; ++i) {
        SDT_design_comp &p = animal->parts[i];
        for (int k = 0; k < 3; ++k) {
            p.world[k] = p.position[k];
            p.angles[k] = 0;
        }
        if (rnan_passes(p, lod))
            rnan_pose_animal(animal, i);
    }
    for (uint32_t i = 0; i < count; ++i) {
        SDT_design_comp &p = animal->parts[i];
        if (!rnan_passes(p, lod))
            continue;
        MTT_vector v = {p.world[0], p.world[1], p.world[2]};
        mt_rotate_vector(&v, ax, ay, az);
        p.world[0] = v.x + position[0];
        p.world[1] = v.y + position[1];
        p.world[2] = v.z + position[2];
    }

    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCCOLOR);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_material(&rnan_material);

    RNT_poly poly;
    rn_init_poly(&poly);
    poly.kind = RN_KIND_SHIP;
    poly.colour = RNAN_PART_COLOUR;
    poly.render_mode = RN_MODE_UNCHANGED;
    for (uint32_t i = 0; i < count; ++i) {
        const SDT_design_comp &p = animal->parts[i];
        if (!rnan_passes(p, lod))
            continue;
        poly.x = p.world[0];
        poly.y = p.world[1];
        poly.z = p.world[2];
        poly.ax = ax;
        poly.ay = ay;
        poly.az = az;
        if (!rnan_zero(p.angles))
            mt_add_rotation(p.angles[0], p.angles[1], p.angles[2], &poly.ax, &poly.ay, &poly.az);
        poly.poly_def_id = p.poly_def_id;
        rn_render_poly(&poly, 0.0f);
    }

    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}
