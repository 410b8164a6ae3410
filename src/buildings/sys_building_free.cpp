// Free-form buildings: a whole building lathed from its own parts, the fallback of the type
// dispatch. No system type reaches it; the four free-form variants are not built.
#include "buildings/building_local.h"

#include "base/maths.h"

#include <initializer_list>

namespace {

constexpr uint8_t SOLID = 3;
constexpr float FREE_BASE_Z = -2.75f;

// A part with a model of its own (piece id below 128), made from the composite.
uint32_t sdbd_place_own(SDBDT_build_design *d, float z, uint32_t piece_id, float radius)
{
    const uint32_t index = sdbd_place(d, SP_NO_POLY_DEF, 0.0f, 0.0f, z, piece_id, SOLID);
    SDT_design_comp &part = d->build.parts[index];
    sdbd_make_model(&part.poly_def_id, 50);
    part.radius = radius;
    return index;
}

void sdbd_lathe_own(SDT_cylinder_def *block, uint32_t sides, uint32_t type, float r, float length,
                    float z_offset, uint32_t texture, float *radius)
{
    SDBDT_lathe l{sides, type, r, r, r, length, z_offset};
    l.mode = 0;
    l.texture = texture;
    l.radius = radius;
    sdbd_create_cylinder_piece(block, l);
}

} // namespace

/*
==================
sdbd_create_free_build

A core on a base plate with legs about it, one to four storeys with rings, and a spire or dome
on top. The sizes are absolute: a core 5 units in radius and 10 high.
==================
*/
void sdbd_create_free_build(SDBDT_build_design *d)
{
    const float tau = 6.2831853f;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    float radius = 0.0f;

    const uint32_t core_type = 310 + (mt_rand() & 1);
    const uint32_t sides = (mt_rand() % 3) * 2 + 4;
    const float r = 5.0f, h = 10.0f;
    sdbd_lathe_own(&d->core_block, sides, core_type, r, h, 0.0f, SDBD_BUILD_TEXTURE, &radius);
    sdbd_place_own(d, FREE_BASE_Z, 1, radius);

    const uint32_t n = sides / 2;
    d->leg_count = n;
    d->leg_kind = mt_rand() & 1;
    float a = h * static_cast<float>(mt_rand() % 20 + 80) / 100.0f;
    float b = h * static_cast<float>(mt_rand() % 60 + 70) / 100.0f;
    float w = tau * r / static_cast<float>(2 * n) * static_cast<float>(mt_rand() % 20 + 80) / 100.0f;
    float t = w * static_cast<float>(mt_rand() % 50 + 60) / 100.0f;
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
    for (uint32_t i = 0; i < n && i < 14; ++i) {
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
        cyl.rotate[2] = 3600 / n * i;
        cyl.texture = SDBD_BUILD_TEXTURE;
        sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
        sdbd_clear_comp();
        sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
        sdbd_place_own(d, FREE_BASE_Z, 0, cyl.radius);
    }

    const float q = (b + w) * 1.2f;
    sdbd_lathe_own(&d->base_block, 4, 400, 1.2f * q, 10.75f, 0.0f, SDBD_GEN_TEXTURE, &radius);
    sdbd_place_own(d, 8.0f, 1, radius);

    const uint32_t m = (mt_rand() & 3) + 1;
    d->storeys = m;
    d->ring_kind = mt_rand() & 1;
    d->taper = (mt_rand() & 3) == 0 ? static_cast<float>(mt_rand() % 40 + 80) / 100.0f : 1.0f;
    float ring_radius = d->ring_kind == 0 ? 2 * r : 1.5f * r;
    const float ring_length = d->ring_kind == 0 ? 0.4f * h : 0.3f * h;
    const uint32_t ring_type = d->ring_kind == 0 ? 360 : 350;
    ring_radius *= d->taper <= 1.0f ? 1.2f : 0.8f;

    for (uint32_t i = 0; i < m; ++i) {
        const float fi = static_cast<float>(i);
        sdbd_lathe_own(&d->body_blocks[i], sides, 320, r, h, 0.0f, SDBD_BUILD_TEXTURE, &radius);
        sdbd_place_own(d, -h - fi * h + FREE_BASE_Z, 2, radius);
        sdbd_lathe_own(&d->ring_blocks[i], 14, ring_type, ring_radius, ring_length, ring_length / 2,
                       SDBD_BUILD_TEXTURE, &radius);
        if (d->ring_kind == 0) {
            for (uint32_t ax : {900u, 2700u}) {
                SDBDT_lathe spoke{6, 369, 0.4f * ring_length, 0.4f * ring_length,
                                  0.4f * ring_length, 0.7f * ring_radius, 0.0f};
                spoke.ax = ax;
                spoke.mode = 0;
                spoke.empty = false;
                sdbd_create_cylinder_piece(nullptr, spoke);
            }
        }
        const uint32_t ring = sdbd_place_own(d, -h - fi * h - h / 2 + FREE_BASE_Z, 4, radius);
        if (d->build.ring_count < static_cast<uint32_t>(SDBD_RING_LIST_SIZE))
            d->build.ring_list[d->build.ring_count++] = ring;
        ring_radius *= d->taper;
    }

    const bool spire = mt_rand() & 1;
    const float top_length = spire ? 10.0f * static_cast<float>(mt_rand() % 50 + 100) / 100.0f
                                   : r * static_cast<float>(mt_rand() % 50 + 70) / 100.0f;
    sdbd_lathe_own(&d->top_block, sides, spire ? 330 : 340, r, top_length, 0.0f,
                   SDBD_BUILD_TEXTURE, &radius);
    sdbd_place_own(d, -h - static_cast<float>(m) * h + FREE_BASE_Z, 3, radius);

    sdbd_det_build_extents(&d->build);
    d->radius = d->build.collision.radius;
    d->footprint_x = d->footprint_y = q;
}
