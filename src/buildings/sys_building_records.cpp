// Building designs of the current system: the 45 building types every system builds from its
// star's seed, their records and the system's building texture.
#include "buildings/building_local.h"

#include "base/file.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

SDBDT_build_db *sdbd_build_db = nullptr;
SDBDT_build_design sdbd_design;
uint32_t sdbd_current_type = 100;
char sdbd_texture_names[SDBD_MAX_TEXTURE_NAMES][SDBD_TEXTURE_NAME_SIZE];
uint32_t sdbd_texture_count = 0;

namespace {

constexpr char SDBD_TEXTURE_FOLDER[] = "textures/building";

// A part's own model, freed; shared pieces (128 and up) are left alone.
void sdbd_free_part(SDT_design_comp &part)
{
    if (part.piece_id < 128 && part.poly_def_id != SD_NO_ID)
        sdbd_free_pd_id(&part.poly_def_id);
    part.poly_def_id = SP_NO_POLY_DEF;
}

} // namespace

/*
==================
sdbd_list_build_textures

The bitmaps "textures/building/build*.bmp", sorted bytewise, into the list and the diagnostics
log. A name too long for the list is skipped rather than cut; past 200 names the rest are left
out with one warning.
==================
*/
void sdbd_list_build_textures()
{
    sdbd_texture_count = 0;
    bool full = false;
    for (const std::string &file : ut_list_folder(SDBD_TEXTURE_FOLDER, "build", ".bmp")) {
        if (sdbd_texture_count >= static_cast<uint32_t>(SDBD_MAX_TEXTURE_NAMES)) {
            full = true;
            break;
        }
        char *slot = sdbd_texture_names[sdbd_texture_count];
        int n = std::snprintf(slot, SDBD_TEXTURE_NAME_SIZE, "%s/%s", SDBD_TEXTURE_FOLDER,
                              file.c_str());
        if (n < 0 || n >= SDBD_TEXTURE_NAME_SIZE)
            continue;
        ++sdbd_texture_count;
    }
    if (full)
        LOG_WARNING("More than %d building textures : the first %d are used",
                    SDBD_MAX_TEXTURE_NAMES, SDBD_MAX_TEXTURE_NAMES);
    ut_diag("\n\nBUILDING TEXTURES");
    for (uint32_t i = 0; i < sdbd_texture_count; ++i)
        ut_diag("\n%s", sdbd_texture_names[i]);
    ut_diag("\n\n");
}

/*
==================
sdbd_assign_build_texture

One draw picks the system's building texture into slot 52. With no file to pick from, the draw
is still made (so every later draw of the system stays the same), slot 52 keeps what it holds
and an error entry says so.
==================
*/
void sdbd_assign_build_texture()
{
    sdbd_list_build_textures();
    const uint32_t draw = mt_rand();
    if (sdbd_texture_count == 0) {
        LOG_ERROR("No building textures in %s", SDBD_TEXTURE_FOLDER);
        return;
    }
    const uint32_t r = draw % sdbd_texture_count;
    BMT_texture &t = bm_textures[SDBD_BUILD_TEXTURE_SLOT];
    if (t.surface) {
        dd_release_surface(t.surface);
        t.surface = nullptr;
    }
    bm_read_bmp_file(sdbd_texture_names[r], false, true, &t);
    --sdbd_texture_count;
    if (r != sdbd_texture_count)
        std::memcpy(sdbd_texture_names[r], sdbd_texture_names[sdbd_texture_count],
                    SDBD_TEXTURE_NAME_SIZE);
}

/* ---- the record operations ---- */

void sdbd_reset_build(SDBDT_build_design *d)
{
    d->build.part_count = 0;
    d->build.ring_count = 0;
    d->style_mark = -1;
    d->style_values[0] = d->style_values[1] = d->style_values[2] = 0;
    for (SDT_cylinder_def &b : d->blocks)
        b.reserved0 = 0;
}

void sdbd_add_build_comp(SDT_design_comp *part, uint32_t piece_id, uint8_t render_mode,
                         uint32_t poly_def_id, uint32_t index, uint32_t *index_out,
                         const float position[3], float radius)
{
    part->position[0] = position[0];
    part->position[1] = position[1];
    part->position[2] = position[2];
    part->piece_id = piece_id;
    part->render_mode = render_mode;
    part->poly_def_id = poly_def_id;
    part->radius = radius;
    part->angles[0] = part->angles[1] = part->angles[2] = 0;
    if (index_out)
        *index_out = index;
}

uint32_t sdbd_place(SDBDT_build_design *d, uint32_t poly_def_id, float x, float y, float z,
                    uint32_t piece_id, uint8_t render_mode)
{
    SDBDT_build &b = d->build;
    if (b.part_count >= static_cast<uint32_t>(SDBD_MAX_PARTS)) {
        LOG_ERROR("Building part list full : type %u", d->type);
        return b.part_count - 1;
    }
    const float position[3] = {x, y, z};
    uint32_t index = 0;
    sdbd_add_build_comp(&b.parts[b.part_count], piece_id, render_mode, poly_def_id, b.part_count,
                        &index, position, 0.0f);
    ++b.part_count;
    return index;
}

void sdbd_set_collision(SDBDT_build_design *d, float size)
{
    d->build.collision.shape.kind = 4;
    d->build.collision.shape.value1 = size;
}

/*
==================
sdbd_det_build_extents

The box and radius of all parts' models, from the origin out: an empty design measures 0. A
part naming no model adds nothing.
==================
*/
void sdbd_det_build_extents(SDBDT_build *build)
{
    SDT_comp_shape &s = build->collision.shape;
    s.kind = 1;
    s.angles[0] = s.angles[1] = s.angles[2] = 0;
    for (int k = 0; k < 3; ++k)
        s.min[k] = s.max[k] = 0.0f;
    s.radius = 0.0f;
    const uint32_t count = std::min<uint32_t>(build->part_count, SDBD_MAX_PARTS);
    for (uint32_t i = 0; i < count; ++i) {
        const SDT_design_comp &part = build->parts[i];
        SPT_d3d_poly_def *model = sdbd_model(part.poly_def_id);
        if (!model || model->vertex_count == 0)
            continue;
        float lo[3], hi[3], radius;
        sd_det_poly_def_extents(model, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], &radius);
        const float *p = part.position;
        radius += std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int k = 0; k < 3; ++k) {
            s.min[k] = std::min(s.min[k], lo[k] + p[k]);
            s.max[k] = std::max(s.max[k], hi[k] + p[k]);
        }
        s.radius = std::max(s.radius, radius);
    }
    build->collision.radius = s.radius;
}

void sdbd_finish_build(SDBDT_build_design *d)
{
    SDT_design_comp &c = d->build.collision;
    c.position[0] = c.position[1] = c.position[2] = 0.0f;
    c.angles[0] = c.angles[1] = c.angles[2] = 0;
    sdbd_det_build_extents(&d->build);
    d->radius = c.radius;
    d->build_size = sdbd_build_size;
    d->finish_value = 10.0f;
}

void sdbd_free_build_comps(SDBDT_build_design *d)
{
    for (SDT_design_comp &part : d->build.parts)
        sdbd_free_part(part);
}

uint32_t sdbd_find_build_comp_pd_id(uint32_t poly_def_id, const SDT_design_comp *parts,
                                    uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (parts[i].poly_def_id == poly_def_id)
            return i;
    return SD_NO_ID;
}

/*
==================
sdbd_load_build_vertex_buffers

Each distinct model of the design into its own static buffer once, however many parts use it.
==================
*/
void sdbd_load_build_vertex_buffers(SDBDT_build_design *d)
{
    const SDBDT_build &b = d->build;
    const uint32_t count = std::min<uint32_t>(b.part_count, SDBD_MAX_PARTS);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = b.parts[i].poly_def_id;
        if (sdbd_find_build_comp_pd_id(id, b.parts, count) != i)
            continue;
        SPT_d3d_poly_def *model = sdbd_model(id);
        if (!model || model->vertex_count == 0)
            continue;
        model->use_static_vb = 0;
        if (in_use_static_vbs && model->static_vb &&
            d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                                sp_poly_def_vertices(model)) == 0)
            model->use_static_vb = 1;
    }
}

/*
==================
sdbd_create_build

The current building type's design through its style generator, copied whole to the
destination, which now owns the design's own models.
==================
*/
void sdbd_create_build(SDBDT_build *destination, uint32_t texture)
{
    LOG_TRACE("Creating Building");
    SDBDT_build_design *d = &sdbd_design;
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strncpy(sd_comp_poly.name, "BUILDING COMP", sizeof sd_comp_poly.name - 1);
    d->build.part_count = 0;
    sdbd_free_build_comps(d);
    d->type = sdbd_current_type;
    d->first = 0;
    d->build.collision.radius = 0.0f;
    // The collision size is set only by the styles that collide; without this a type that sets
    // none would carry the previous type's size, and a star's designs would depend on the star
    // visited before.
    d->build.collision.shape.value1 = 0.0f;
    if (!destination) {
        d->type = 33;
        sdbd_create_build_pieces();
    }
    if (texture == 0) {
        sdbd_assign_build_texture();
        d->texture = SDBD_BUILD_TEXTURE;
    } else {
        d->texture = texture;
    }
    d->build.texture = sd_texture_slot(d->texture);

    switch (d->type) {
    case 0: case 1: sdbd_create_foundation_build(d); break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 32: case 33: case 34: case 35: case 36: case 37: sdbd_create_earthwork_build(d); break;
    case 10: case 11: sdbd_create_terrace_build(d); break;
    case 27: case 28: case 29: case 30: case 31: sdbd_create_rw_build(d); break;
    case 38: case 39: case 40: sdbd_create_disk_build(d); break;
    case 41: case 42: case 43: case 44: sdbd_create_elevator_build(d); break;
    case 101: sdbd_create_free_type101(d); break;
    case 102: sdbd_create_free_type102(d); break;
    case 103: sdbd_create_free_type103(d); break;
    case 104: sdbd_create_free_type104(d); break;
    default:
        if (d->type >= 12 && d->type <= 26)
            sdbd_create_tower_build(d);
        else
            sdbd_create_free_build(d);
        break;
    }
    sdbd_load_build_vertex_buffers(d);
    if (destination)
        *destination = d->build;
}

/*
==================
sdbd_create_sys_build

The 45 building types of a system from its star's seed: texture, pieces, earthworks, then the
types in order, all from the one generator seeded here.
==================
*/
void sdbd_create_sys_build(uint32_t seed, SDBDT_build_db *db)
{
    LOG_TRACE("Creating Buildings Done");
    if (db) {
        for (SDBDT_build &b : db->builds) {
            const uint32_t count = std::min<uint32_t>(b.part_count, SDBD_MAX_PARTS);
            for (uint32_t i = 0; i < count; ++i)
                sdbd_free_part(b.parts[i]);
        }
    }
    mt_srand(seed);
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strncpy(sd_comp_poly.name, "BUILDING COMP", sizeof sd_comp_poly.name - 1);
    sdbd_assign_build_texture();
    sdbd_design.texture = SDBD_BUILD_TEXTURE;
    sdbd_create_build_pieces();
    sdbd_create_earthwork_pieces(seed);
    if (!db)
        return;
    for (uint32_t t = 0; t < 45; ++t) {
        sdbd_current_type = t;
        sdbd_create_build(&db->builds[t], sdbd_design.texture);
        for (SDT_design_comp &part : sdbd_design.build.parts)
            part.poly_def_id = SP_NO_POLY_DEF;
    }
}

/*
==================
sdbd_reset_tables

Start-up state of the design record and "Building DB": no parts, no models.
==================
*/
void sdbd_reset_tables()
{
    sdbd_design.build.part_count = 0;
    for (SDT_design_comp &part : sdbd_design.build.parts)
        part.poly_def_id = SP_NO_POLY_DEF;
    sdbd_current_type = 100;
    if (sdbd_build_db) {
        sdbd_build_db->count = 0;
        for (SDBDT_build &b : sdbd_build_db->builds)
            for (SDT_design_comp &part : b.parts)
                part.poly_def_id = SP_NO_POLY_DEF;
    }
}
