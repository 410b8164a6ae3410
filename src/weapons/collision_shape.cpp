// Collision shapes: a sphere pushed out of the boxes, cylinders, tubes, domes and bowls that the
// placed parts of stations and buildings carry.
#include "weapons/weapons.h"

#include <cmath>

#include "base/maths.h"
#include "buildings/buildings.h"

namespace {

constexpr float CO_BOX_PUSH_SCALE = 1.1f;

// Keeps the one axis with the smallest push. On a tie the later axis survives: z before y
// before x.
void co_keep_smallest_axis(MTT_vector *p)
{
    float ax = std::fabs(p->x), ay = std::fabs(p->y), az = std::fabs(p->z);
    if (ay <= ax) {
        p->x = 0.0f;
        if (az <= ay)
            p->y = 0.0f;
        else
            p->z = 0.0f;
    } else {
        p->y = 0.0f;
        if (az <= ax)
            p->x = 0.0f;
        else
            p->z = 0.0f;
    }
}

// The sphere's centre in the part's frame: the object's turn undone, then the part's, and only
// then the part's offset taken away.
MTT_vector co_local_position(const COT_object *shaped, const SDT_design_comp *part,
                             const COT_object *sphere)
{
    MTT_vector v = {sphere->position[0] - shaped->position[0],
                    sphere->position[1] - shaped->position[1],
                    sphere->position[2] - shaped->position[2]};
    mt_inv_rotate_vector(&v, shaped->angles[0], shaped->angles[1], shaped->angles[2]);
    mt_inv_rotate_vector(&v, part->angles[0], part->angles[1], part->angles[2]);
    v.x -= part->position[0];
    v.y -= part->position[1];
    v.z -= part->position[2];
    return v;
}

// The slab test and the push out of the part's box along each axis, towards the face on the
// side of the part's origin where the centre lies. False when any axis misses.
bool co_box_push(const float *lo, const float *hi, const MTT_vector &local, float r,
                 MTT_vector *push)
{
    const float l[3] = {local.x, local.y, local.z};
    float p[3];
    for (int k = 0; k < 3; ++k) {
        if (!(l[k] + r > lo[k] && l[k] - r < hi[k]))
            return false;
        p[k] = (l[k] >= 0.0f ? hi[k] - (l[k] - r) : lo[k] - (l[k] + r)) * CO_BOX_PUSH_SCALE;
    }
    *push = {p[0], p[1], p[2]};
    return true;
}

// The push back into the world, the sphere moved by it, its length as the depth.
int co_apply_push(const COT_object *shaped, const SDT_design_comp *part, COT_object *sphere,
                  MTT_vector p, float *push, float *depth)
{
    mt_rotate_vector(&p, part->angles[0], part->angles[1], part->angles[2]);
    mt_rotate_vector(&p, shaped->angles[0], shaped->angles[1], shaped->angles[2]);
    push[0] = p.x;
    push[1] = p.y;
    push[2] = p.z;
    *depth = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    sphere->position[0] += p.x;
    sphere->position[1] += p.y;
    sphere->position[2] += p.z;
    return 1;
}

int co_det_box_kind(const COT_object *shaped, const SDT_design_comp *part, COT_object *sphere,
                    const float *lo, const float *hi, float *push, float *depth)
{
    MTT_vector local = co_local_position(shaped, part, sphere);
    MTT_vector p;
    if (!co_box_push(lo, hi, local, sphere->radius, &p))
        return 0;
    co_keep_smallest_axis(&p);
    return co_apply_push(shaped, part, sphere, p, push, depth);
}

// Kinds 4 to 7: the box first, then the radial test about the shape's own z axis.
int co_det_round_kind(const COT_object *shaped, const SDT_design_comp *part, COT_object *sphere,
                      float *push, float *depth)
{
    const SDT_comp_shape &shape = part->shape;
    const float r = sphere->radius;
    MTT_vector local = co_local_position(shaped, part, sphere);
    MTT_vector p;
    if (!co_box_push(shape.min, shape.max, local, r, &p))
        return 0;
    mt_inv_rotate_vector(&local, shape.angles[0], shape.angles[1], shape.angles[2]);
    mt_inv_rotate_vector(&p, shape.angles[0], shape.angles[1], shape.angles[2]);
    const float rho = std::sqrt(local.x * local.x + local.y * local.y);
    const float v1 = shape.value1, v2 = shape.value2;
    float m;
    if (shape.kind == CO_SHAPE_CYLINDER) {
        float d = rho - r;
        if (d > v1)
            return 0;
        m = v1 - d;
    } else if (shape.kind == CO_SHAPE_TUBE) {
        if (!(rho - r <= v2 && v1 <= rho + r))
            return 0;
        m = rho >= (v1 + v2) / 2.0f ? v2 - (rho - r) : v1 - (rho + r);
    } else {
        float h = std::fabs(local.z);
        if (!(h < v2))
            return 0;
        if (shape.kind == CO_SHAPE_DOME)
            h = v2 - h;
        float f = h / v2;
        float s = f <= 0.6f ? std::sqrt(f / 0.6f) : 1.0f;
        float rz = s * v1;
        float d = rho - r;
        if (d > rz)
            return 0;
        m = rz - d;
    }
    // The box push's x-y part gives the radial direction; where it has none, the centre's own
    // offset from the axis does, and a centre on the axis goes along +x.
    float len = std::sqrt(p.x * p.x + p.y * p.y);
    float dx, dy;
    if (len > 0.0f) {
        dx = p.x / len;
        dy = p.y / len;
    } else if (rho > 0.0f) {
        dx = local.x / rho;
        dy = local.y / rho;
    } else {
        dx = 1.0f;
        dy = 0.0f;
    }
    p.x = dx * m;
    p.y = dy * m;
    co_keep_smallest_axis(&p);
    mt_rotate_vector(&p, shape.angles[0], shape.angles[1], shape.angles[2]);
    return co_apply_push(shaped, part, sphere, p, push, depth);
}

} // namespace

int co_det_cube_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                COT_object *sphere, float *push, float *depth)
{
    const float r = part->shape.radius;
    const float lo[3] = {-r, -r, -r}, hi[3] = {r, r, r};
    return co_det_box_kind(shaped, part, sphere, lo, hi, push, depth);
}

int co_det_box_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                               COT_object *sphere, float *push, float *depth)
{
    return co_det_box_kind(shaped, part, sphere, part->shape.min, part->shape.max, push, depth);
}

int co_det_cylinder_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                    COT_object *sphere, float *push, float *depth)
{
    return co_det_round_kind(shaped, part, sphere, push, depth);
}

int co_det_tube_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                COT_object *sphere, float *push, float *depth)
{
    return co_det_round_kind(shaped, part, sphere, push, depth);
}

int co_det_dome_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                COT_object *sphere, float *push, float *depth)
{
    return co_det_round_kind(shaped, part, sphere, push, depth);
}

/*
==================
co_det_shape_collision

Moves the sphere object out of every part it touches, in part order, so later parts see the
moved sphere. The out values are the deepest single push (the earlier part on a tie); when the
whole-object cube test fails nothing but the result is written.
==================
*/
int co_det_shape_collision(const COT_object *shaped, COT_object *sphere, float *direction,
                           float *depth)
{
    if (!co_cubes_overlap(shaped->position, shaped->radius, sphere->position, sphere->radius))
        return 0;
    int result = 0;
    *depth = 0.0f;
    if (shaped->part_kind != CO_PARTS_PLACED || !shaped->parts)
        return 0;
    const SDT_design_comp *parts = static_cast<const SDT_design_comp *>(shaped->parts);
    for (uint32_t i = 0; i < shaped->part_count; ++i) {
        const SDT_design_comp *part = &parts[i];
        float push[3] = {0.0f, 0.0f, 0.0f};
        float part_depth = 0.0f;
        int hit = 0;
        switch (part->shape.kind) {
        case CO_SHAPE_CUBE:
            hit = co_det_cube_shape_collision(shaped, part, sphere, push, &part_depth);
            break;
        case CO_SHAPE_BOX:
            hit = co_det_box_shape_collision(shaped, part, sphere, push, &part_depth);
            break;
        case CO_SHAPE_CYLINDER:
            hit = co_det_cylinder_shape_collision(shaped, part, sphere, push, &part_depth);
            break;
        case CO_SHAPE_TUBE:
            hit = co_det_tube_shape_collision(shaped, part, sphere, push, &part_depth);
            break;
        case CO_SHAPE_DOME:
        case CO_SHAPE_BOWL:
            hit = co_det_dome_shape_collision(shaped, part, sphere, push, &part_depth);
            break;
        default:
            break;
        }
        result |= hit;
        if (*depth < part_depth) {
            *depth = part_depth;
            direction[0] = push[0];
            direction[1] = push[1];
            direction[2] = push[2];
        }
    }
    return result;
}
