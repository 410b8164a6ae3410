// Culling and drawing the cities of the live surface: the instances, their placed parts, their
// buildings in five passes, their trains and their domes.
#include "surface/surface.h"

#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "host/host_system.h"
#include "platform/platform_display.h"
#include "platform/platform_states.h"
#include "ui/ui.h"

#include <algorithm>

namespace {

// Direct3D 7 material order is diffuse, ambient, specular, emissive, power; plain white is used
// for placed parts, water and dome frames.
constexpr D3DMATERIAL7 frbd_white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
// Only the emissive term is set, so pieces drawn with this material glow at the same colour
// whatever the lighting, which is how the night pass shows lit windows.
constexpr D3DMATERIAL7 frbd_night_lights = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0.7f, 0}, 50.0f};
constexpr D3DMATERIAL7 frbd_day = {
    {1, 1, 1, 0.5f}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 frbd_dome_glass = {
    {0, 1, 0.8f, 0.5f}, {0, 1, 0.8f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};

// Near distance in camera-space z: a sphere or piece must reach past it to be considered at all.
constexpr float FRBD_NEAR = 5.0f;
// Entries whose detail is this or higher are skipped by every building pass; frbd_cull_cities only
// produces 0 to 3, with 0 the finest.
constexpr uint32_t FRBD_NO_LOD = 4;
// Visible lists at least this long are cut down by detail level in frbd_render_build.
constexpr uint32_t FRBD_CAP_FROM = 60;
// Calls a train stands still at the end of its run before it turns round.
constexpr uint32_t FRBD_TRAIN_REST = 200;

RNT_poly frbd_poly; // the placed-model record of every part and dome this module draws
uint32_t frbd_listed_instance = 0; // whose buildings the visible list holds

// Every drawing path that uses frbd_poly calls this first, because frbd_draw_part overwrites only
// position, angles and model, and every other field keeps whatever the last user left in it.
void frbd_reset_poly()
{
    frbd_poly = RNT_poly{};
    frbd_poly.scale = 1.0f;
    frbd_poly.kind = RN_KIND_SHIP;
    frbd_poly.colour = 0xDF0000; // red 223
    frbd_poly.in_use = 1;
    frbd_poly.render_mode = RN_MODE_UNCHANGED;
    frbd_poly.untextured = 0;
    frbd_poly.texture_address = 2;
    frbd_poly.poly_def_id = SP_NO_POLY_DEF;
}

bool frbd_night()
{
    // False when no night flag is wired up, so the night passes are skipped entirely.
    return frbd_draw.night && *frbd_draw.night;
}

uint32_t frbd_ambient()
{
    // Packs three channel values as 0xRRGGBB, e.g. {0x20, 0x40, 0x60} gives 0x204060; with no
    // ambient table the ambient is black.
    if (!frbd_draw.ambient)
        return 0;
    return static_cast<uint32_t>(frbd_draw.ambient[0]) << 16 |
           static_cast<uint32_t>(frbd_draw.ambient[1]) << 8 | frbd_draw.ambient[2];
}

// Translates by the view position and then undoes the view rotation, so the result's z is depth
// along the view direction, as every screen test here expects.
MTT_vector frbd_camera_space(const float world[3])
{
    MTT_vector v = {world[0] - sc_view.x, world[1] - sc_view.y, world[2] - sc_view.z};
    mt_inv_rotate_vector(&v, sc_view.ax, sc_view.ay, sc_view.az);
    return v;
}

// Projects a camera-space sphere (z already above 0) and applies the four screen tests.
bool frbd_on_screen(const MTT_vector &v, float z, float radius, float *projected)
{
    // Perspective divide by z scaled to pixels, e.g. S 320, x 100 at z 50 gives 640 pixels from
    // centre. The sphere's projected square must overlap the window rectangle of half extents W by
    // H on both axes, and the projected radius is written out even when the test fails.
    const float S = static_cast<float>(rn_view_window.proj_scale);
    const float W = static_cast<float>(rn_view_window.half_width);
    const float H = static_cast<float>(rn_view_window.half_height);
    const float x = v.x / z * S, y = v.y / z * S, r = radius / z * S;
    *projected = r;
    return x + r > -W && x - r < W && y + r > -H && y - r < H;
}

// The sphere test of an instance or a placed part: behind the camera, off screen or too small
// is false. A centre behind the camera projects as though 1 unit ahead.
bool frbd_sphere_visible(const float world[3], float radius, float min_pixels, float *projected)
{
    const MTT_vector v = frbd_camera_space(world);
    // At least part of the sphere must reach past the near distance; the negated form also rejects
    // NaN.
    if (!(v.z + radius > FRBD_NEAR))
        return false;
    const float z = v.z < 0.0f ? 1.0f : v.z;
    return frbd_on_screen(v, z, radius, projected) && *projected > min_pixels;
}

SDBDT_build *frbd_design(uint32_t design)
{
    // Null for an id past the table, a missing table or a design with no parts, and every caller
    // skips a null.
    if (!sdbd_build_db || design >= static_cast<uint32_t>(SDBD_MAX_BUILDS))
        return nullptr;
    SDBDT_build *b = &sdbd_build_db->builds[design];
    return b->part_count ? b : nullptr;
}

void frbd_draw_part(const SDT_design_comp &part)
{
    // Parts without a model, or with no poly drawer installed, are skipped silently.
    if (part.poly_def_id == SP_NO_POLY_DEF || !frbd_draw.poly)
        return;
    frbd_poly.x = part.world[0];
    frbd_poly.y = part.world[1];
    frbd_poly.z = part.world[2];
    frbd_poly.ax = part.angles[0];
    frbd_poly.ay = part.angles[1];
    frbd_poly.az = part.angles[2];
    frbd_poly.poly_def_id = part.poly_def_id;
    frbd_draw.poly(&frbd_poly, 0.0f);
}

uint32_t frbd_pad_count(const SDBDT_build_inst &inst)
{
    // Clamps the stored count so a bad value cannot walk past the pads array.
    return inst.pad_count < static_cast<uint32_t>(SDBD_MAX_PADS) ? inst.pad_count
                                                                 : static_cast<uint32_t>(SDBD_MAX_PADS);
}

// The instance's trains, checked against the table.
void frbd_train_range(uint32_t instance, uint32_t *first, uint32_t *end)
{
    *first = *end = 0;
    if (!frbd_cities || !frbd_trains || instance >= static_cast<uint32_t>(FR_MAX_CITIES))
        return;
    const FRT_city &c = frbd_cities[instance];
    // The end is clamped to the live train count and the table size, and the first index to the
    // end, so the range is empty rather than out of bounds when a city's stored range is bad.
    const uint32_t limit = std::min(frbd_train_count, static_cast<uint32_t>(FR_MAX_TRAINS));
    *end = std::min(c.end_train, limit);
    *first = std::min(c.first_train, *end);
}

} // namespace

/*
==================
frbd_cull_cities

The distance is stored before any test, so the city-visited check sees instances behind the
camera too; the detail level changes only for an instance that passes the screen tests.
==================
*/
void frbd_cull_cities()
{
    if (!frbd_city_db)
        return;
    const uint32_t total = frbd_city_total();
    // Every slot is visited so unused ones are reset too; slots past the live total get a huge
    // distance so they read as far away.
    for (uint32_t i = 0; i < static_cast<uint32_t>(FRBD_MAX_INSTANCES); ++i) {
        SDBDT_build_inst &inst = frbd_city_db->instances[i];
        inst.visible = 0;
        if (i >= total) {
            inst.camera_distance = 1e10f;
            continue;
        }
        MTT_vector u = {inst.base.world[0] - sc_view.x, inst.base.world[1] - sc_view.y,
                        inst.base.world[2] - sc_view.z};
        const float distance = mt_det_vector_length(&u);
        inst.camera_distance = distance;
        const MTT_vector v = frbd_camera_space(inst.base.world);
        // The instance's radius is enlarged by half for the culling sphere.
        const float r = inst.base.radius * 1.5f;
        if (!(v.z + r > FRBD_NEAR))
            continue;
        const float z = v.z < 0.0f ? 1.0f : v.z;
        float projected = 0.0f;
        // Cities whose enlarged sphere projects to 20 pixels or less are not drawn and keep their
        // previous detail level.
        if (!frbd_on_screen(v, z, r, &projected) || !(projected > 20.0f))
            continue;
        // Turns u into the unit direction from the camera to the city; a zero distance leaves it
        // unnormalised rather than dividing by zero.
        if (distance > 0.0f) {
            u.x /= distance;
            u.y /= distance;
            u.z /= distance;
        }
        const float *up = frbd_cities ? frbd_cities[i].up : nullptr;
        // Compares the view direction with the city's up vector; a city is flagged visible unless
        // that dot is 0.2 or more, and even then when its projection exceeds 80 pixels. Without a
        // city table the dot is 0, so it counts as visible.
        const float dot = up ? u.x * up[0] + u.y * up[1] + u.z * up[2] : 0.0f;
        if (dot < 0.2f || projected > 80.0f)
            inst.visible = 1;
        // Detail from the projected radius times the instance's scale, e.g. 100 pixels at scale 1
        // gives 2, 300 gives 0, and 30 gives 3.
        const float scaled = projected * inst.detail_scale;
        inst.lod = scaled < 40.0f ? 3 : scaled < 130.0f ? 2 : scaled < 250.0f ? 1 : 0;
    }
}

void frbd_cull_city_parts()
{
    if (!frbd_city_db)
        return;
    const uint32_t cities = frbd_city_cities();
    // All flags are cleared before the early return, so with race 1 no base or pad is drawn this
    // frame.
    for (uint32_t i = 0; i < cities; ++i) {
        SDBDT_build_inst &inst = frbd_city_db->instances[i];
        frbd_base_visible[i] = 0;
        for (uint32_t p = 0; p < frbd_pad_count(inst); ++p)
            inst.pads[p].visible = 0;
    }
    if (sl_system_state.race == 1)
        return;
    for (uint32_t i = 0; i < cities; ++i) {
        SDBDT_build_inst &inst = frbd_city_db->instances[i];
        float projected = 0.0f;
        // The base needs a model to count, pads are tested regardless, and frbd_draw_part skips
        // any without one. Both must project above 9 pixels.
        if (inst.base.poly_def_id != SP_NO_POLY_DEF &&
            frbd_sphere_visible(inst.base.world, inst.base.radius, 9.0f, &projected))
            frbd_base_visible[i] = 1;
        for (uint32_t p = 0; p < frbd_pad_count(inst); ++p) {
            SDT_design_comp &part = inst.pads[p].part;
            if (frbd_sphere_visible(part.world, part.radius, 9.0f, &projected))
                inst.pads[p].visible = 1;
        }
    }
}

void frbd_render_city_parts()
{
    if (!frbd_city_db)
        return;
    // Draws only what frbd_cull_city_parts flagged this frame, so it must run after that call.
    d3d_set_material(&frbd_white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    frbd_reset_poly();
    const uint32_t cities = frbd_city_cities();
    for (uint32_t i = 0; i < cities; ++i) {
        SDBDT_build_inst &inst = frbd_city_db->instances[i];
        if (frbd_base_visible[i])
            frbd_draw_part(inst.base);
        for (uint32_t p = 0; p < frbd_pad_count(inst); ++p)
            if (inst.pads[p].visible)
                frbd_draw_part(inst.pads[p].part);
    }
}

/*
==================
frbd_cull_city_build

The list holds one instance's pieces of this frame only, so it is emptied first: kept from
frame to frame it filled with stale copies up to its capacity, every one drawn again. The
instance's entries are checked against the active table; a design past the table or without
parts is not listed.
==================
*/
void frbd_cull_city_build(uint32_t instance)
{
    // Cleared before any early return, so a failed call leaves an empty list rather than another
    // instance's pieces.
    frbd_visible_count = 0;
    frbd_listed_instance = instance;
    if (!frbd_city_db || !frbd_active_buildings || !frbd_visible_buildings ||
        instance >= frbd_city_total())
        return;
    ut_start_profile(41);
    const SDBDT_build_inst &inst = frbd_city_db->instances[instance];
    // Only instances below the city count are cities; later ones are bases, whose pieces ignore
    // facing.
    const bool city = instance < frbd_city_cities();
    const uint32_t table = std::min(frbd_active_building_count, static_cast<uint32_t>(FRBD_MAX_BUILDINGS));
    const uint32_t first = std::min(frbd_first_building[instance], table);
    // The sum is taken in 64 bits so a huge building_count cannot wrap round past the table and
    // make the range look small.
    const uint32_t end = static_cast<uint32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(first) + inst.building_count, table));
    for (uint32_t b = first; b < end; ++b) {
        FRT_building &piece = frbd_active_buildings[b];
        const SDBDT_build *design = frbd_design(piece.design);
        if (!design)
            continue;
        const MTT_vector v = frbd_camera_space(piece.position);
        // Unlike the sphere tests, a piece's centre itself must lie beyond the near distance.
        if (!(v.z > FRBD_NEAR))
            continue;
        float projected = 0.0f;
        if (!frbd_on_screen(v, v.z, design->collision.radius, &projected) || !(projected > 2.0f))
            continue;
        float facing = -1.0f;
        // A facing of 255 means none. Facing 0 uses a diagonal direction and any other value uses
        // straight ahead; the direction is turned by the piece's angles into the world and then
        // into camera space, so its z tells how far it points away from the viewer.
        if (piece.facing != 255 && city) {
            MTT_vector f = piece.facing == 0 ? MTT_vector{1.0f, 1.0f, 0.0f} : MTT_vector{0.0f, 1.0f, 0.0f};
            mt_rotate_vector(&f, piece.angles[0], piece.angles[1], piece.angles[2]);
            mt_inv_rotate_vector(&f, sc_view.ax, sc_view.ay, sc_view.az);
            facing = f.z;
        }
        // Pieces facing away by more than 0.2 are dropped unless they are large on screen, e.g.
        // f.z 0.5 at 50 pixels is dropped but at 100 pixels kept.
        if (facing > 0.2f && projected <= 80.0f)
            continue;
        // A full list stops the scan, so pieces later in the instance's range are lost rather than
        // overwriting entries.
        if (frbd_visible_count >= static_cast<uint32_t>(FRBD_MAX_BUILDINGS))
            break;
        // The camera-space position is kept for sorting, and the projected radius and the
        // instance's detail for drawing.
        FRT_visible_building &e = frbd_visible_buildings[frbd_visible_count++];
        e.building = &piece;
        e.camera[0] = v.x;
        e.camera[1] = v.y;
        e.camera[2] = v.z;
        e.radius = projected;
        e.detail = inst.lod;
    }
    ut_end_profile(41);
}

/*
==================
frbd_render_trains

Trains move only while their city is drawn at detail 0; elsewhere they stand where they stopped.
==================
*/
void frbd_render_trains(uint32_t instance)
{
    // Nothing is moved or drawn unless the instance is at the finest detail.
    if (!frbd_city_db || instance >= frbd_city_total() || frbd_city_db->instances[instance].lod != 0)
        return;
    ut_start_profile(42);
    uint32_t first = 0, end = 0;
    frbd_train_range(instance, &first, &end);
    for (uint32_t t = first; t < end; ++t) {
        FRT_train &train = frbd_trains[t];
        // A train steps by its velocity each call for run_length calls, then stands for
        // FRBD_TRAIN_REST calls, then its velocity is reversed and the count restarts.
        if (train.frame < train.run_length) {
            for (int k = 0; k < 3; ++k)
                train.position[k] += train.velocity[k];
        } else if (train.frame >= train.run_length + FRBD_TRAIN_REST) {
            train.frame = 0;
            for (int k = 0; k < 3; ++k)
                train.velocity[k] = -train.velocity[k];
        }
        ++train.frame;
    }
    d3d_set_render_state(RS_AMBIENT, frbd_ambient());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    const bool night = frbd_night();
    // At night the trains are drawn twice, first with the emissive material and the lit flag 1,
    // then in the ordinary day pass below.
    if (night) {
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
        d3d_set_render_state(RS_COLORKEYENABLE, 1);
        d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
        d3d_set_material(&frbd_night_lights);
        if (frbd_draw.train)
            for (uint32_t t = first; t < end; ++t)
                frbd_draw.train(&sdbd_train_design, frbd_trains[t].position, 1, frbd_trains[t].angles[0],
                                frbd_trains[t].angles[1], frbd_trains[t].angles[2]);
    }
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    // Colour keying stays enabled in the day pass at night.
    d3d_set_render_state(RS_COLORKEYENABLE, night ? 1 : 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_material(&frbd_day);
    if (frbd_draw.train)
        for (uint32_t t = first; t < end; ++t)
            frbd_draw.train(&sdbd_train_design, frbd_trains[t].position, 0, frbd_trains[t].angles[0],
                            frbd_trains[t].angles[1], frbd_trains[t].angles[2]);
    ut_end_profile(42);
}

/*
==================
frbd_render_build

Nearest first; a long list seen from far keeps only its nearest pieces. The translucent pass
runs back to front, and its blend states stay set for whoever draws next.
==================
*/
void frbd_render_build()
{
    if (!frbd_visible_buildings)
        return;
    ut_start_profile(40);
    d3d_set_material(&frbd_white);
    d3d_set_render_state(RS_AMBIENT, frbd_ambient());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    // Entries sort by camera z, nearest first, so capping below keeps the nearest and the blended
    // pass can walk the list backwards.
    uint32_t count = std::min(frbd_visible_count, static_cast<uint32_t>(FRBD_MAX_BUILDINGS));
    std::sort(frbd_visible_buildings, frbd_visible_buildings + count,
              [](const FRT_visible_building &a, const FRT_visible_building &b) {
                  return a.camera[2] < b.camera[2];
              });
    // All entries come from one instance and so share its detail, e.g. 900 pieces at detail 2 keep
    // the nearest 800 and at detail 3 the nearest 500; detail 0 and 1 are never cut.
    if (count >= FRBD_CAP_FROM) {
        const uint32_t detail = frbd_visible_buildings[0].detail;
        if (detail == 2)
            count = std::min(count, 800u);
        else if (detail == 3)
            count = std::min(count, 500u);
    }
    // Stage 0 multiplies texture by diffuse colour with linear filtering and mirrored addressing,
    // and stage 1 is unbound so no earlier texture bleeds in.
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLOROP, TOP_MODULATE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLORARG1, TA_TEXTURE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLORARG2, TA_DIFFUSE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ALPHAOP, TOP_DISABLE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_MAGFILTER, TFG_LINEAR);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_MINFILTER, TFG_LINEAR);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ADDRESS, TADDRESS_MIRROR);
    host_dev_set_texture(in_dx.device, 1, nullptr);

    // One pass over the list: the design, the position and the angles of each entry.
    auto each = [count](bool back_to_front, auto &&draw) {
        for (uint32_t n = 0; n < count; ++n) {
            // Back to front reverses the index, e.g. with 5 entries n 0 reads entry 4.
            FRT_visible_building &e = frbd_visible_buildings[back_to_front ? count - 1 - n : n];
            if (!e.building || e.detail >= FRBD_NO_LOD)
                continue;
            SDBDT_build *design = frbd_design(e.building->design);
            if (design)
                draw(design, *e.building, e.detail);
        }
    };
    // A pass from the instance's shared buffers where the renderer has them (and the harness has
    // not turned them off for a comparison), else part by part.
    const bool shared = frbd_draw.building_pass && host_batching();
    // True only when the shared buffers drew the whole pass; false falls back to drawing piece by
    // piece.
    auto batched = [count, shared](uint32_t pass) {
        return shared &&
               frbd_draw.building_pass(frbd_listed_instance, frbd_visible_buildings, count, pass);
    };
    const bool night = frbd_night();
    if (night && frbd_draw.building_mtrl) {
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
        d3d_set_render_state(RS_COLORKEYENABLE, 1);
        d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
        d3d_set_material(&frbd_night_lights);
        if (!batched(FRBD_PASS_NIGHT))
            each(false, [](SDBDT_build *d, const FRT_building &b, uint32_t lod) {
                frbd_draw.building_mtrl(d, b.position, lod, b.angles[0], b.angles[1], b.angles[2]);
            });
    }
    // The day material is set after the night pass so the opaque passes never draw with the
    // emissive-only material.
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, night ? 1 : 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_material(&frbd_day);
    if (frbd_draw.building_opaque) {
        if (!batched(FRBD_PASS_SOLID))
            each(false, [](SDBDT_build *d, const FRT_building &b, uint32_t lod) {
                frbd_draw.building_opaque(d, b.position, lod, 0, 0, b.angles[0], b.angles[1],
                                          b.angles[2]);
            });
        // The second opaque pass passes flag 1 and each piece's own z bias.
        if (!batched(FRBD_PASS_MOUNDS))
            each(false, [](SDBDT_build *d, const FRT_building &b, uint32_t lod) {
                frbd_draw.building_opaque(d, b.position, lod, 1, b.z_bias, b.angles[0],
                                          b.angles[1], b.angles[2]);
            });
    }
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    // Mesh pieces are drawn with culling off, so both faces show.
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ZBIAS, 0);
    if (frbd_draw.building_mesh && !batched(FRBD_PASS_MESH))
        each(false, [](SDBDT_build *d, const FRT_building &b, uint32_t lod) {
            frbd_draw.building_mesh(d, b.position, lod, b.angles[0], b.angles[1], b.angles[2]);
        });
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    // Z writes are off so translucent pieces do not hide each other; they still test against
    // depth.
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    if (frbd_draw.building_alpha && !batched(FRBD_PASS_BLENDED))
        each(true, [](SDBDT_build *d, const FRT_building &b, uint32_t lod) {
            frbd_draw.building_alpha(d, b.position, lod, b.angles[0], b.angles[1], b.angles[2]);
        });
    // Restores day material, z writes, zero bias and clockwise culling for the following drawers.
    d3d_set_material(&frbd_day);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    ut_end_profile(40);
}

// "CITY WATER" stays empty, so it is never drawn and no state changes.
void frbd_render_city_water()
{
    if (!sp_poly_table || frbd_city_water_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    const SPT_d3d_poly_def *model = sp_poly_table[frbd_city_water_id].model;
    if (!model || model->index_count == 0 || !fr_base_poly || !frbd_draw.poly)
        return;
    d3d_set_material(&frbd_white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    // Additive blend that adds the destination scaled by the source colour.
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, 3); // SRCCOLOR
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    frbd_reset_poly();
    frbd_poly.x = fr_base_poly->position[0];
    frbd_poly.y = fr_base_poly->position[1];
    frbd_poly.z = fr_base_poly->position[2];
    frbd_poly.ax = fr_base_poly->angles[0];
    frbd_poly.ay = fr_base_poly->angles[1];
    frbd_poly.az = fr_base_poly->angles[2];
    frbd_poly.poly_def_id = frbd_city_water_id;
    frbd_draw.poly(&frbd_poly, 0.0f);
    // Blend factors go back to a plain overwrite, though alpha blending stays enabled.
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
}

void frbd_render_city_domes()
{
    if (!frbd_city_db || !frbd_city_db->domed)
        return;
    // Domes follow frbd_cull_cities' visible flag, so that must run first this frame.
    const uint32_t cities = frbd_city_cities();
    d3d_set_material(&frbd_white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ZBIAS, 0);
    frbd_reset_poly();
    frbd_poly.render_mode = RN_MODE_UNCHANGED;
    for (uint32_t i = 0; i < cities; ++i)
        if (frbd_city_db->instances[i].visible)
            frbd_draw_part(frbd_city_db->instances[i].dome_frame);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    frbd_poly.render_mode = RN_MODE_TRANSLUCENT;
    frbd_poly.untextured = 0;
    d3d_set_material(&frbd_dome_glass);
    // Glass gets a depth bias so it is not lost in the depth of the frames just drawn beneath it,
    // and it writes no depth.
    d3d_set_render_state(RS_ZBIAS, 1);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    for (uint32_t i = 0; i < cities; ++i)
        if (frbd_city_db->instances[i].visible) {
            frbd_poly.render_mode = RN_MODE_TRANSLUCENT; // the renderer may rewrite it
            frbd_draw_part(frbd_city_db->instances[i].dome);
        }
    // Every state the dome passes changed is returned to opaque, depth-writing, clockwise-culled
    // drawing.
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
}
