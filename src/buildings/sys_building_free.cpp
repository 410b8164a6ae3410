// Free-form buildings: a whole building lathed from its own parts, the fallback of the type
// dispatch, and its four variants 101-104. No system type reaches them; the design screen and the
// dispatch can.
#include "buildings/building_local.h"

#include "base/maths.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr uint8_t SOLID = 3;
constexpr float FREE_BASE_Z = -2.75f;
constexpr float PI = 3.14159265f;
constexpr float CORE_R = 5.0f, CORE_H = 10.0f;

// Piece ids of the free-form parts; every one has a model of its own.
enum : uint32_t { PIECE_LEG = 0, PIECE_CORE = 1, PIECE_STOREY = 2, PIECE_TOP = 3, PIECE_RING = 4 };

struct SDBDT_radii {
    float x, low, up;
};

float sdbd_draw_fraction(uint32_t modulus, uint32_t base, float divisor)
{
    return static_cast<float>(mt_rand() % modulus + base) / divisor;
}

// The composite made a model of its own; none when it holds no face.
uint32_t sdbd_own_model()
{
    uint32_t id = SP_NO_POLY_DEF;
    sdbd_make_model(&id, 50);
    return id;
}

// A part of the model at (x, y, z), turned az about z; its value is the lathe's radius.
uint32_t sdbd_put(SDBDT_build_design *d, uint32_t id, float x, float y, float z, uint32_t piece,
                  float radius, uint32_t az = 0)
{
    const uint32_t index = sdbd_place(d, id, x, y, z, piece, SOLID);
    SDT_design_comp &part = d->build.parts[index];
    part.radius = radius;
    part.angles[2] = az;
    return index;
}

// The composite's model as a part of its own.
uint32_t sdbd_place_own(SDBDT_build_design *d, float z, uint32_t piece, float radius)
{
    return sdbd_put(d, sdbd_own_model(), 0.0f, 0.0f, z, piece, radius);
}

// A lathe of one radius per row into the block and alone into the composite; its radius.
float sdbd_free_lathe(SDT_cylinder_def *block, uint32_t sides, uint32_t type, SDBDT_radii r,
                      float length, float z_offset, uint32_t texture)
{
    sd_init_cylinder_def(block);
    block->segments = sides;
    block->type = type;
    block->end_mode = 0;
    block->start_switch = block->end_switch = 0;
    block->start_x = block->mid_x = block->end_x = r.x;
    block->start_y_low = block->mid_y_low = block->end_y_low = r.low;
    block->start_y_up = block->mid_y_up = block->end_y_up = r.up;
    block->length = block->length_ends = block->length_mid = length;
    block->translate[2] = z_offset;
    block->texture = texture;
    block->text_mode = 0;
    block->radius = 0.0f;
    sd_create_distorted_cylinder(&sd_scratch_poly, block);
    sd_scratch_poly.texture = texture;
    sdbd_clear_comp();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    return block->radius;
}

float sdbd_free_lathe(SDT_cylinder_def *block, uint32_t sides, uint32_t type, float r, float length,
                      float z_offset, uint32_t texture)
{
    return sdbd_free_lathe(block, sides, type, {r, r, r}, length, z_offset, texture);
}

// The radius of the scratch piece about the origin.
float sdbd_scratch_radius()
{
    float r2 = 0.0f;
    for (uint32_t i = 0; i < sd_scratch_poly.vertex_count && i < static_cast<uint32_t>(SD_PIECE_MAX); ++i) {
        const SDT_vertex &v = sd_scratch_poly.vertices[i];
        r2 = std::fmax(r2, v.x * v.x + v.y * v.y + v.z * v.z);
    }
    return std::sqrt(r2);
}

// (x, y) turned by angle tenths of a degree about z.
void sdbd_turn(float x, float y, uint32_t angle, float *out_x, float *out_y)
{
    const float c = mt_cos(angle), s = mt_sin(angle);
    *out_x = x * c - y * s;
    *out_y = x * s + y * c;
}

uint32_t sdbd_leg_angle(uint32_t n, uint32_t i)
{
    return n == 0 ? 0 : 3600 / n * i;
}

uint32_t sdbd_leg_total(uint32_t n)
{
    return n < static_cast<uint32_t>(SDBD_FREE_MAX_LEGS) ? n : SDBD_FREE_MAX_LEGS;
}

// The core of the default and of type 101: profile, sides, radius 5 and height 10.
uint32_t sdbd_default_core(SDBDT_build_design *d)
{
    const uint32_t type = 310 + (mt_rand() & 1);
    const uint32_t sides = (mt_rand() % 3) * 2 + 4;
    const float radius = sdbd_free_lathe(&d->core_block, sides, type, CORE_R, CORE_H, 0.0f, SDBD_BUILD_TEXTURE);
    sdbd_place_own(d, FREE_BASE_Z, PIECE_CORE, radius);
    return sides;
}

// The wide core of types 102-104: the x radius from `modulus` first, then profile and sides;
// the outline points are the second-last vertex of each of its segments.
uint32_t sdbd_wide_core(SDBDT_build_design *d, uint32_t modulus, uint32_t base, float outline[][2])
{
    const float rx = sdbd_draw_fraction(modulus, base, 100.0f) * 20.0f;
    const uint32_t type = 310 + (mt_rand() & 1);
    const uint32_t sides = (mt_rand() % 3) * 2 + 10;
    const float radius =
        sdbd_free_lathe(&d->core_block, sides, type, {rx, 20.0f, 20.0f}, CORE_H, 0.0f, SDBD_BUILD_TEXTURE);
    const uint32_t ring = sides ? sd_scratch_poly.vertex_count / sides : 0;
    for (uint32_t i = 0; i < sdbd_leg_total(sides); ++i) {
        outline[i][0] = outline[i][1] = 0.0f;
        if (ring >= 2) {
            const SDT_vertex &v = sd_scratch_poly.vertices[ring * i + ring - 2];
            outline[i][0] = v.x;
            outline[i][1] = v.y;
        }
    }
    sdbd_place_own(d, FREE_BASE_Z, PIECE_CORE, radius);
    return sides;
}

SDBDT_radii sdbd_core_radii(const SDBDT_build_design *d, float scale)
{
    const SDT_cylinder_def &c = d->core_block;
    return {c.start_x * scale, c.start_y_low * scale, c.start_y_up * scale};
}

// The base plate under everything, sized by the legs: q = (b + w) x 1.2.
void sdbd_base_plate(SDBDT_build_design *d)
{
    const float q = (d->leg_b + d->leg_w) * 1.2f;
    const float radius = sdbd_free_lathe(&d->base_block, 4, 400, 1.2f * q, 10.75f, 0.0f, SDBD_GEN_TEXTURE);
    sdbd_place_own(d, 8.0f, PIECE_CORE, radius);
    d->footprint_x = d->footprint_y = q;
}

float sdbd_storey_z(float h, uint32_t i)
{
    return -h - static_cast<float>(i) * h + FREE_BASE_Z;
}

void sdbd_storey_body(SDBDT_build_design *d, uint32_t i, uint32_t sides, uint32_t type, SDBDT_radii r, float h)
{
    const float radius = sdbd_free_lathe(&d->storey_areas[i].body_block, sides, type, r, h, 0.0f, SDBD_BUILD_TEXTURE);
    sdbd_place_own(d, sdbd_storey_z(h, i), PIECE_STOREY, radius);
}

// A storey's ring, with two spokes for ring kind 0, entered in the ring list.
void sdbd_storey_ring(SDBDT_build_design *d, uint32_t i, float ring_radius, float ring_length, float h)
{
    const uint32_t type = d->ring_kind == 0 ? 360 : 350;
    float radius = sdbd_free_lathe(&d->storey_areas[i].ring_block, 14, type, ring_radius, ring_length,
                                   ring_length / 2, SDBD_BUILD_TEXTURE);
    if (d->ring_kind == 0) {
        for (uint32_t ax : {900u, 2700u}) {
            SDBDT_lathe spoke{6, 369, 0.4f * ring_length, 0.4f * ring_length, 0.4f * ring_length,
                              0.7f * ring_radius, 0.0f, ax, 0, 0};
            spoke.mode = 0;
            spoke.empty = false;
            sdbd_create_cylinder_piece(nullptr, spoke);
        }
    }
    const uint32_t ring = sdbd_place_own(d, sdbd_storey_z(h, i) - h / 2, PIECE_RING, radius);
    if (d->build.ring_count < static_cast<uint32_t>(SDBD_RING_LIST_SIZE))
        d->build.ring_list[d->build.ring_count++] = ring;
}

// Ring radius and length of the ring kind, sized for the taper.
void sdbd_ring_size(const SDBDT_build_design *d, float r, float h, float *radius, float *length)
{
    *radius = d->ring_kind == 0 ? 2 * r : 1.5f * r;
    *length = d->ring_kind == 0 ? 0.4f * h : 0.3f * h;
    *radius *= d->taper <= 1.0f ? 1.2f : 0.8f;
}

// The default top: a spire or a dome on the core's radii.
void sdbd_default_top(SDBDT_build_design *d, uint32_t sides, float r, float h)
{
    const bool spire = mt_rand() & 1;
    const float length = spire ? 10.0f * sdbd_draw_fraction(50, 100, 100.0f) : r * sdbd_draw_fraction(50, 70, 100.0f);
    const float radius = sdbd_free_lathe(&d->top_block, sides, spire ? 330 : 340, sdbd_core_radii(d, 1.0f), length,
                                         0.0f, SDBD_BUILD_TEXTURE);
    sdbd_place_own(d, sdbd_storey_z(h, d->storeys), PIECE_TOP, radius);
}

// The dome of types 102-104 on the core's radii times `scale`; with `coin`, scaled once more
// unless the coin toss comes up odd.
void sdbd_dome_top(SDBDT_build_design *d, uint32_t sides, float scale, bool coin, float h)
{
    const float length = sdbd_draw_fraction(50, 70, 100.0f) * 10.0f;
    if (coin && (mt_rand() & 1) == 0)
        scale *= sdbd_draw_fraction(10, 85, 100.0f);
    const float radius = sdbd_free_lathe(&d->top_block, sides, 340, sdbd_core_radii(d, scale), length, 0.0f,
                                         SDBD_BUILD_TEXTURE);
    sdbd_place_own(d, sdbd_storey_z(h, d->storeys), PIECE_TOP, radius);
}

// The buttress mesh sized (w, b, a) as one model for all legs.
uint32_t sdbd_buttress_legs(SDBDT_build_design *d, float *radius)
{
    sdbd_pick_leg_mesh(&sd_scratch_poly);
    sd_scale_to_size(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, d->leg_w, d->leg_b, d->leg_a);
    *radius = sdbd_scratch_radius();
    sdbd_clear_comp();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    return sdbd_own_model();
}

// A round pillar of profile 390 as one model for many parts.
uint32_t sdbd_pillar_model(SDT_cylinder_def *block, float w, float length, uint32_t type, float *radius)
{
    *radius = sdbd_free_lathe(block, 6, type, w, length, 0.0f, SDBD_BUILD_TEXTURE);
    return sdbd_own_model();
}

// The legs' sizes of types 102-104 after a: the kind, b, and w = t from `w_scale` draws.
void sdbd_wide_leg_sizes(SDBDT_build_design *d, uint32_t n, uint32_t modulus, uint32_t base, float divisor)
{
    d->leg_count = n;
    d->leg_kind = mt_rand() & 1;
    d->leg_b = 5.0f * sdbd_draw_fraction(30, 130, 100.0f);
    d->leg_w = d->leg_t = 50.0f * PI / static_cast<float>(2 * n) * sdbd_draw_fraction(modulus, base, divisor);
}

// One part of the model at `scale` x each outline point, turned to it when `turned`.
void sdbd_ring_of_parts(SDBDT_build_design *d, uint32_t id, const float outline[][2], uint32_t n, float scale,
                        float z, uint32_t piece, float radius, bool turned)
{
    for (uint32_t i = 0; i < sdbd_leg_total(n); ++i)
        sdbd_put(d, id, scale * outline[i][0], scale * outline[i][1], z, piece, radius,
                 turned ? sdbd_leg_angle(n, i) : 0);
}

void sdbd_finish_free(SDBDT_build_design *d, float footprint)
{
    sdbd_det_build_extents(&d->build);
    d->radius = d->build.collision.radius;
    d->footprint_x = d->footprint_y = footprint;
}

void sdbd_start_free(SDBDT_build_design *d)
{
    d->build.part_count = 0;
    sdbd_reset_build(d);
    d->crown_count = 0;
}

} // namespace

/*
==================
sdbd_pick_leg_mesh

The free-form legs have one mesh to choose from; the choice still takes its draw, so the draws
after it are those of a pick among several.
==================
*/
void sdbd_pick_leg_mesh(SDT_poly_def *piece)
{
    mt_rand();
    *piece = sdbd_meshes[SDBD_MESH_BUTTRESS8];
    piece->texture = SDBD_BUILD_TEXTURE;
}

/*
==================
sdbd_create_free_build

A core on a base plate with legs about it, one to four storeys with rings, and a spire or dome
on top. The sizes are absolute: a core 5 units in radius and 10 high.
==================
*/
void sdbd_create_free_build(SDBDT_build_design *d)
{
    sdbd_start_free(d);
    const float r = CORE_R, h = CORE_H;
    const uint32_t sides = sdbd_default_core(d);

    const uint32_t n = sides / 2;
    d->leg_count = n;
    d->leg_kind = mt_rand() & 1;
    float a = h * sdbd_draw_fraction(20, 80, 100.0f);
    float b = h * sdbd_draw_fraction(60, 70, 100.0f);
    float w = 2 * PI * r / static_cast<float>(2 * n) * sdbd_draw_fraction(20, 80, 100.0f);
    float t = w * sdbd_draw_fraction(50, 60, 100.0f);
    if (d->leg_kind == 0) {
        a *= 0.7f;
        b *= 0.7f;
        w *= 0.65f;
        t *= 0.65f;
    }
    d->leg_a = a;
    d->leg_b = b;
    d->leg_w = w;
    d->leg_t = t;
    for (uint32_t i = 0; i < sdbd_leg_total(n); ++i) {
        SDT_cylinder_def &cyl = d->leg_blocks[i];
        sd_init_cylinder_def(&cyl);
        cyl.segments = 5;
        cyl.type = 300;
        cyl.end_mode = 2;
        cyl.start_switch = cyl.end_switch = 0;
        cyl.start_x = t;
        cyl.start_y_low = cyl.start_y_up = w;
        cyl.mid_x = t / 2;
        cyl.mid_y_low = cyl.mid_y_up = w / 2;
        cyl.end_x = t;
        cyl.end_y_low = cyl.end_y_up = w;
        cyl.length = cyl.length_ends = cyl.length_mid = a;
        if (d->leg_kind == 1) {
            cyl.shift_y = b;
        } else {
            cyl.bend_x = 900;
            cyl.bend_x_offset = b;
        }
        cyl.rotate[2] = sdbd_leg_angle(n, i);
        cyl.texture = SDBD_BUILD_TEXTURE;
        sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
        sdbd_clear_comp();
        sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
        sdbd_place_own(d, FREE_BASE_Z, PIECE_LEG, cyl.radius);
    }
    sdbd_base_plate(d);
    const float q = d->footprint_x;

    const uint32_t m = (mt_rand() & 3) + 1;
    d->storeys = m;
    d->ring_kind = mt_rand() & 1;
    d->taper = (mt_rand() & 3) == 0 ? sdbd_draw_fraction(40, 80, 100.0f) : 1.0f;
    float ring_radius = 0.0f, ring_length = 0.0f;
    sdbd_ring_size(d, r, h, &ring_radius, &ring_length);
    for (uint32_t i = 0; i < m; ++i) {
        sdbd_storey_body(d, i, sides, 320, {r, r, r}, h);
        sdbd_storey_ring(d, i, ring_radius, ring_length, h);
        ring_radius *= d->taper;
    }
    sdbd_default_top(d, sides, r, h);
    sdbd_finish_free(d, q);
}

/*
==================
sdbd_create_free_type101

The default core with buttresses all round it as tall as the storeys, storeys without rings and,
on a coin toss, one more storey with a ring.
==================
*/
void sdbd_create_free_type101(SDBDT_build_design *d)
{
    sdbd_start_free(d);
    const float r = CORE_R, h = CORE_H;
    uint32_t m = mt_rand() % 3 + 1;
    const uint32_t n = sdbd_default_core(d);

    d->leg_count = n;
    d->leg_a = static_cast<float>(mt_rand() & 1 ? m + 1 : m) * h;
    d->leg_kind = mt_rand() & 1;
    d->leg_b = r * sdbd_draw_fraction(30, 130, 100.0f);
    d->leg_w = d->leg_t = 2 * PI * r / static_cast<float>(2 * n) * sdbd_draw_fraction(40, 30, 200.0f);
    float leg_radius = 0.0f;
    const uint32_t leg = sdbd_buttress_legs(d, &leg_radius);
    for (uint32_t i = 0; i < sdbd_leg_total(n); ++i) {
        const uint32_t angle = sdbd_leg_angle(n, i);
        float x = 0.0f, y = 0.0f;
        sdbd_turn(0.0f, -(r - 1.0f), angle, &x, &y);
        sdbd_put(d, leg, x, y, FREE_BASE_Z, PIECE_LEG, leg_radius, angle);
    }
    sdbd_base_plate(d);

    for (uint32_t i = 0; i < m; ++i)
        sdbd_storey_body(d, i, n, 321, {r, r, r}, h);
    if (mt_rand() & 1) {
        d->ring_kind = mt_rand() & 1;
        d->taper = 1.0f;
        float ring_radius = 0.0f, ring_length = 0.0f;
        sdbd_ring_size(d, r, h, &ring_radius, &ring_length);
        sdbd_storey_body(d, m, n, 320, {r, r, r}, h);
        sdbd_storey_ring(d, m, ring_radius, ring_length, h);
        ++m;
    }
    d->storeys = m;
    sdbd_default_top(d, n, r, h);
    sdbd_finish_free(d, (d->leg_b + r) * 1.2f);
}

/*
==================
sdbd_create_free_type102

A wide core with buttresses at its corners reaching past the one or two storeys, and a dome.
==================
*/
void sdbd_create_free_type102(SDBDT_build_design *d)
{
    sdbd_start_free(d);
    const float h = CORE_H;
    const uint32_t m = (mt_rand() & 1) + 1;
    d->storeys = m;
    float outline[SDBD_FREE_MAX_LEGS][2];
    const uint32_t n = sdbd_wide_core(d, 80, 150, outline);
    const float r = d->core_block.start_x;

    d->leg_a = static_cast<float>(m + 1) * h + 0.5f * h;
    sdbd_wide_leg_sizes(d, n, 20, 20, 200.0f);
    float leg_radius = 0.0f;
    const uint32_t leg = sdbd_buttress_legs(d, &leg_radius);
    sdbd_ring_of_parts(d, leg, outline, n, 0.96f, FREE_BASE_Z, PIECE_LEG, leg_radius, true);
    sdbd_base_plate(d);

    d->ring_kind = mt_rand() & 1; // drawn, but these storeys have no ring
    for (uint32_t i = 0; i < m; ++i)
        sdbd_storey_body(d, i, n, 320 + (mt_rand() & 1), sdbd_core_radii(d, 1.0f), h);
    sdbd_dome_top(d, n, 1.0f, false, h);
    sdbd_finish_free(d, d->leg_b + r);
}

/*
==================
sdbd_create_free_type103

Type 102 with round pillars for legs, a dome that may be narrower, and on a coin toss a crown of
short pillars standing on the legs.
==================
*/
void sdbd_create_free_type103(SDBDT_build_design *d)
{
    sdbd_start_free(d);
    const float h = CORE_H;
    const uint32_t m = (mt_rand() & 1) + 1;
    d->storeys = m;
    float outline[SDBD_FREE_MAX_LEGS][2];
    const uint32_t n = sdbd_wide_core(d, 80, 150, outline);
    const float r = d->core_block.start_x;

    d->leg_a = static_cast<float>(m + 1) * h * 0.98f;
    sdbd_wide_leg_sizes(d, n, 20, 20, 50.0f);
    float leg_radius = 0.0f;
    SDT_cylinder_def leg_block;
    const uint32_t leg = sdbd_pillar_model(&leg_block, d->leg_w, d->leg_a, 390, &leg_radius);
    sdbd_ring_of_parts(d, leg, outline, n, 0.96f, FREE_BASE_Z, PIECE_LEG, leg_radius, true);
    sdbd_base_plate(d);

    d->ring_kind = mt_rand() & 1; // drawn, but these storeys have no ring
    for (uint32_t i = 0; i < m; ++i)
        sdbd_storey_body(d, i, n, 320 + (mt_rand() & 1), sdbd_core_radii(d, 1.0f), h);
    sdbd_dome_top(d, n, 1.0f, true, h);

    const bool spire = mt_rand() & 1;
    d->crown_profile = spire ? 330 : 340;
    d->crown_length = static_cast<int32_t>(spire ? 2 * d->leg_w : d->leg_w);
    if ((mt_rand() & 1) == 0) {
        d->crown_count = n;
        float crown_radius = 0.0f;
        const uint32_t crown = sdbd_pillar_model(&d->crown_block, d->leg_w, static_cast<float>(d->crown_length),
                                                 d->crown_profile, &crown_radius);
        sdbd_ring_of_parts(d, crown, outline, n, 0.96f, FREE_BASE_Z - d->leg_a, PIECE_STOREY, crown_radius, true);
    }
    sdbd_finish_free(d, d->leg_w + r);
}

/*
==================
sdbd_create_free_type104

A wide core on short pillars with storeys that narrow by the taper, each ringed by pillars that
narrow with it, and a dome on the last.
==================
*/
void sdbd_create_free_type104(SDBDT_build_design *d)
{
    sdbd_start_free(d);
    const float h = CORE_H;
    const uint32_t m = (mt_rand() & 1) + 1;
    d->storeys = m;
    float outline[SDBD_FREE_MAX_LEGS][2];
    const uint32_t n = sdbd_wide_core(d, 130, 100, outline);
    const float r = d->core_block.start_x;

    d->leg_a = h;
    sdbd_wide_leg_sizes(d, n, 30, 10, 50.0f);
    sdbd_pick_leg_mesh(&sd_scratch_poly); // picked, but these legs are pillars
    float leg_radius = 0.0f;
    SDT_cylinder_def leg_block;
    const uint32_t leg = sdbd_pillar_model(&leg_block, d->leg_w, 0.85f * d->leg_a, 390, &leg_radius);
    sdbd_ring_of_parts(d, leg, outline, n, 0.9f, FREE_BASE_Z, PIECE_LEG, leg_radius, false);
    sdbd_base_plate(d);

    d->taper = sdbd_draw_fraction(10, 80, 100.0f);
    float scale = 1.0f;
    for (uint32_t i = 0; i < m; ++i) {
        scale *= d->taper;
        sdbd_storey_body(d, i, n, 311, sdbd_core_radii(d, scale), h);
        SDBDT_storey_area &area = d->storey_areas[i];
        area.pillar_count = sdbd_leg_total(n);
        area.pillar_profile = 390;
        area.pillar_thickness = d->leg_t;
        area.pillar_width = d->leg_w;
        const float z = -h * static_cast<float>(i + 1) + FREE_BASE_Z;
        for (uint32_t j = 0; j < area.pillar_count; ++j) {
            area.pillar_blocks[j] = leg_block;
            area.pillar_blocks[j].translate[0] = 0.85f * scale * outline[j][0];
            area.pillar_blocks[j].translate[1] = 0.85f * scale * outline[j][1];
            area.pillar_blocks[j].translate[2] = z;
            area.pillar_blocks[j].rotate[2] = sdbd_leg_angle(n, j);
        }
        sdbd_ring_of_parts(d, leg, outline, n, 0.85f * scale, z, PIECE_LEG, leg_radius, true);
    }
    sdbd_dome_top(d, n, scale, true, h);
    sdbd_finish_free(d, d->leg_w + r);
}
