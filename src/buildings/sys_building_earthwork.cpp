// Ground pieces: a template mesh roughened by the planet surface's own subdivision, so that
// earthworks and gardens look like the terrain they stand on.
#include "buildings/building_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "geometry/geometry.h"
#include "life/life.h"
#include "geometry/geometry.h"
#include "systems/systems.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t SDBD_GRASS_SLOT = 17;
// Before a step the mesh must stay within the edge-midpoint table's reach and a quarter of the
// face capacity; the subdivision itself checks nothing.
constexpr uint32_t SDBD_STEP_MAX_FACES = 17000;
constexpr uint32_t SDBD_STEP_MAX_VERTS = 8000;

// The base mesh copied into the subdivided mesh with fresh side tables for it.
void sdbd_prepare_split_mesh()
{
    const FRT_fractal_poly *base = fr_base_poly;
    FRT_fractal_poly *mesh = fr_split_poly;
    mesh->vertex_count = base->vertex_count;
    mesh->face_count = base->face_count;
    std::memcpy(mesh->position, base->position, sizeof mesh->position);
    std::memcpy(mesh->angles, base->angles, sizeof mesh->angles);
    std::memcpy(mesh->vertices, base->vertices, base->vertex_count * sizeof(MTT_vector));
    std::memcpy(mesh->directions, base->directions, base->vertex_count * sizeof(MTT_vector));
    std::memcpy(mesh->faces, base->faces, base->face_count * sizeof(FRT_fractal_face));
    for (uint32_t f = 0; f < mesh->face_count; ++f) {
        fr_db->history[f] = {1, f};
        mesh->faces[f].path = 1;
    }
    std::memset(fr_db->seed, 0, mesh->vertex_count * sizeof(uint32_t));
    frts_clear_midpoints();
    fr_planet = nullptr;
    fr_planet_seed = 0;
}

// Each step makes at most one vertex per edge (three per face) and four faces of one.
bool sdbd_split_fits(uint32_t passes)
{
    uint64_t vertices = fr_split_poly->vertex_count, faces = fr_split_poly->face_count;
    for (uint32_t p = 0; p < passes; ++p) {
        if (faces > SDBD_STEP_MAX_FACES || vertices >= SDBD_STEP_MAX_VERTS)
            return false;
        vertices += 3 * faces;
        faces *= 4;
    }
    return faces <= static_cast<uint64_t>(SD_COMP_MAX) &&
           vertices <= static_cast<uint64_t>(SD_COMP_MAX);
}

void sdbd_copy_to_composite(float k, float h)
{
    const FRT_fractal_poly *mesh = fr_split_poly;
    SDT_comp_poly_def *comp = &sd_comp_poly;
    const uint32_t grass = SDBD_GRASS_SLOT + 1;
    comp->vertex_count = mesh->vertex_count;
    comp->face_count = mesh->face_count;
    comp->radius = sdbd_build_size * k;
    comp->texture = grass;
    for (uint32_t v = 0; v < mesh->vertex_count; ++v) {
        MTT_vector p = mesh->vertices[v];
        mt_rotate_vector(&p, 1800, 0, 0);
        p.z += (h - 1.0f) * sdbd_level_height;
        comp->vertices[v] = p;
    }
    for (uint32_t f = 0; f < mesh->face_count; ++f) {
        const FRT_fractal_face &from = mesh->faces[f];
        SDT_poly_face &face = comp->faces[f];
        face = SDT_poly_face{};
        face.terrain = from.type;
        face.vertex_count = 3;
        face.texture = grass;
        face.texture2 = grass;
        for (int c = 0; c < 3; ++c) {
            face.vertex[c] = from.vertex[c];
            face.uv[c][0] = from.uv[c][0];
            face.uv[c][1] = from.uv[c][1];
        }
        mt_det_face_normal(&comp->vertices[face.vertex[0]], &comp->vertices[face.vertex[1]],
                           &comp->vertices[face.vertex[2]], &face.normal);
    }
    comp->d3d_vertex_bound = 3 * comp->face_count;
    sd_det_vertex_normals(comp);
}

} // namespace

float sdbd_build_size = 140.0f;
float sdbd_level_height = 140.0f;

/*
==================
sdbd_create_surface_piece

The base mesh, split `passes` times at levels 2, 3, ... with roughness r, becomes the composite:
turned over (buildings rise toward negative z) and raised by (h - 1) levels. A mesh that would
outgrow the midpoint table or the composite gives an error entry and an empty composite.
==================
*/
void sdbd_create_surface_piece(uint32_t passes, float k, float r, float h)
{
    sd_comp_poly.vertex_count = 0;
    sd_comp_poly.face_count = 0;
    sd_comp_poly.d3d_vertex_bound = 0;
    if (!fr_base_poly || !fr_split_poly || !fr_db)
        return;
    sdbd_prepare_split_mesh();
    if (!sdbd_split_fits(passes)) {
        LOG_ERROR("Surface piece too large : V:%u F:%u after %u passes", fr_split_poly->vertex_count,
                  fr_split_poly->face_count, passes);
        return;
    }
    // The roughness goes to each pass as an argument and is not kept in the mesh: nothing reads a
    // stored copy of it, neither the split nor the surface, which rebuilds the mesh before using it.
    for (uint32_t p = 0; p < passes; ++p)
        frtssm_cull_fractal_poly_faces(fr_split_poly, static_cast<uint16_t>(2 + p), r, 256);
    sdbd_copy_to_composite(k, h);
}

/*
==================
sdbd_set_pd_texture

The texture the renderer binds for a model, given as a slot reference (slot + 1, 0 none). An id
naming no model does nothing.
==================
*/
void sdbd_set_pd_texture(uint32_t id, uint32_t texture)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    if (SPT_d3d_poly_def *model = sp_poly_table[id].model)
        model->texture = sd_texture_slot(texture);
}

uint32_t sdbd_ground_ids[SDBD_GROUND_COUNT] = {
    SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF,
    SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF,
    SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF,
};

const char *const sdbd_ground_names[SDBD_GROUND_COUNT] = {
    "sdbd_earthwork1a_pd_id", "sdbd_earthwork2a_pd_id", "sdbd_earthwork3a_pd_id",
    "sdbd_earthwork4a_pd_id", "sdbd_earthwork1b_pd_id", "sdbd_earthwork2b_pd_id",
    "sdbd_earthwork3b_pd_id", "sdbd_earthwork4b_pd_id", "sdbd_garden1_pd_id",
    "sdbd_garden2_pd_id", "sdbd_disk_garden1_pd_id", "sdbd_disk_garden2_pd_id",
    "sdbd_tree1_pd_id", "sdbd_tree2_pd_id", "sdbd_tree3_pd_id",
};

namespace {

constexpr uint32_t SDBD_EARTH_CLASS = 3;

// A template into the surface's base mesh: x and y by xyscale, z in storeys of H by zscale
// (less the foundation depth), the radial direction the unit template vertex. A template face
// naming a vertex it does not have is refused with an error entry: the mesh stays empty.
bool sdbd_load_surface_template(const SDT_poly_def *t, uint32_t cls, float zscale, float xyscale)
{
    FRT_fractal_poly *mesh = fr_base_poly;
    mesh->vertex_count = 0;
    mesh->face_count = 0;
    for (uint32_t f = 0; f < t->face_count; ++f)
        for (int c = 0; c < 3; ++c)
            if (t->faces[f].vertex[c] >= t->vertex_count) {
                LOG_ERROR("Earthwork template face past its vertices : face %u", f);
                return false;
            }
    mesh->vertex_count = t->vertex_count;
    mesh->face_count = t->face_count;
    const float H = sdbd_level_height;
    for (uint32_t v = 0; v < t->vertex_count; ++v) {
        const SDT_vertex &p = t->vertices[v];
        mesh->vertices[v] = {p.x * xyscale, p.y * xyscale,
                             p.z * H * zscale - sdbd_design.finish_value};
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        mesh->directions[v] = length > 0.0f ? MTT_vector{p.x / length, p.y / length, p.z / length} : p;
    }
    for (uint32_t f = 0; f < t->face_count; ++f) {
        FRT_fractal_face &face = mesh->faces[f];
        face = FRT_fractal_face{};
        face.type = static_cast<uint8_t>(cls);
        for (int c = 0; c < 3; ++c)
            face.vertex[c] = t->faces[f].vertex[c];
        fr_db->base_face[f] = f;
    }
    return true;
}

void sdbd_make_ground_model(int piece)
{
    if (sd_comp_poly.face_count == 0) {
        sdbd_free_pd_id(&sdbd_ground_ids[piece]);
        return;
    }
    sdvs_split_vertices(&sd_comp_poly);
    sd_create_d3d_structure(&sdbd_ground_ids[piece], &sd_comp_poly);
}

// Earth meshes: the four inner vertices keep their place; the ring from vertex 4 on spreads by
// k and lies on the ground, except the special vertices 5-7 of mesh a (5 and 7 of mesh b).
void sdbd_shape_earth(int piece, const SDT_poly_def *t, bool mesh_b, float k, float r, float h)
{
    if (!sdbd_load_surface_template(t, SDBD_EARTH_CLASS, h, sdbd_build_size)) {
        sdbd_create_surface_piece(0, k, r, h);
        sdbd_make_ground_model(piece);
        return;
    }
    FRT_fractal_poly *mesh = fr_base_poly;
    for (uint32_t v = 4; v < mesh->vertex_count; ++v) {
        MTT_vector &p = mesh->vertices[v];
        float f = k;
        bool raised = false;
        if (v == 5 || v == 7) {
            f = (mesh_b ? 0.7f : 0.9f) * k;
            raised = true;
        } else if (v == 6 && !mesh_b) {
            f = 0.8f * k;
            raised = true;
        }
        p.x *= f;
        p.y *= f;
        if (!raised)
            p.z = 0.0f;
    }
    sdbd_create_surface_piece(2, k, r, h);
    sdbd_make_ground_model(piece);
}

void sdbd_create_earth_a_piece(int piece, const SDT_poly_def *t, float k, float r, float h)
{
    sdbd_shape_earth(piece, t, false, k, r, h);
}

void sdbd_create_earth_b_piece(int piece, const SDT_poly_def *t, float k, float r, float h)
{
    sdbd_shape_earth(piece, t, true, k, r, h);
}

// Gardens: flat on top at H/10, roughened once; a disk garden's rim pushed out to a circle.
void sdbd_shape_garden(int piece, const SDT_poly_def *t, float r, float xyscale, bool disk)
{
    const float S = sdbd_build_size, H = sdbd_level_height;
    if (sdbd_load_surface_template(t, SDBD_EARTH_CLASS, 2.0f, xyscale)) {
        FRT_fractal_poly *mesh = fr_base_poly;
        for (uint32_t v = 0; v < mesh->vertex_count; ++v) {
            if (mesh->vertices[v].z > 0.0f)
                mesh->vertices[v].z = H / 10;
            mesh->directions[v] = {0.0f, 0.0f, 1.0f};
        }
        sdbd_create_surface_piece(1, 1.0f, r, 1.0f);
    } else {
        sdbd_create_surface_piece(0, 1.0f, r, 1.0f);
    }
    if (disk) {
        for (uint32_t v = 0; v < sd_comp_poly.vertex_count; ++v) {
            SDT_vertex &p = sd_comp_poly.vertices[v];
            const float d = std::sqrt(p.x * p.x + p.y * p.y);
            if (d > 3.3f * S) {
                p.x *= 3.8f * S / d;
                p.y *= 3.8f * S / d;
            }
        }
    }
    sdbd_make_ground_model(piece);
    sdbd_set_pd_texture(sdbd_ground_ids[piece], SDBD_GRASS_TEXTURE);
}

void sdbd_create_garden_piece(int piece, const SDT_poly_def *t, float r)
{
    sdbd_shape_garden(piece, t, r, sdbd_build_size, false);
}

void sdbd_create_disk_garden_piece(int piece, const SDT_poly_def *t, float r)
{
    sdbd_shape_garden(piece, t, r, 3.8f * sdbd_build_size, true);
}

} // namespace

/*
==================
sdbd_create_earthwork_pieces

The eight earthworks, two gardens, two disk gardens and three trees of a system, then their
report. Every tree reseeds the one generator from the star's seed.
==================
*/
void sdbd_create_earthwork_pieces(uint32_t seed)
{
    for (uint32_t &id : sdbd_ground_ids)
        sdbd_free_pd_id(&id);
    struct Earth {
        int piece;
        bool mesh_b;
        float k, h, r;
    };
    static constexpr Earth earths[8] = {
        {SDBD_EARTHWORK1A, false, 4.75f, 3.0f, 50.0f}, {SDBD_EARTHWORK2A, false, 4.75f, 3.0f, 30.0f},
        {SDBD_EARTHWORK3A, false, 3.75f, 4.0f, 22.0f}, {SDBD_EARTHWORK4A, false, 2.75f, 8.0f, 28.0f},
        {SDBD_EARTHWORK1B, true, 4.75f, 3.0f, 50.0f},  {SDBD_EARTHWORK2B, true, 4.75f, 3.0f, 30.0f},
        {SDBD_EARTHWORK3B, true, 3.75f, 5.0f, 22.0f},  {SDBD_EARTHWORK4B, true, 2.75f, 8.0f, 28.0f},
    };
    if (fr_base_poly && fr_split_poly && fr_db) {
        for (const Earth &e : earths) {
            if (e.mesh_b)
                sdbd_create_earth_b_piece(e.piece, &sdbd_meshes[SDBD_MESH_EARTH_B], e.k, e.r, e.h);
            else
                sdbd_create_earth_a_piece(e.piece, &sdbd_meshes[SDBD_MESH_EARTH_A], e.k, e.r, e.h);
        }
        sdbd_create_garden_piece(SDBD_GARDEN1, &sdbd_meshes[SDBD_MESH_GARDEN], 10.0f);
        sdbd_create_garden_piece(SDBD_GARDEN2, &sdbd_meshes[SDBD_MESH_GARDEN], 20.0f);
        if (sdst_earth_template) {
            sdbd_create_disk_garden_piece(SDBD_DISK_GARDEN1, sdst_earth_template, 10.0f);
            sdbd_create_disk_garden_piece(SDBD_DISK_GARDEN2, sdst_earth_template, 10.0f);
        }
    }
    const float scale = sl_system_state.race == 1 ? 0.6f : 1.0f;
    for (uint32_t i = 0; i < 3; ++i)
        ve_create_building_tree(seed, 22 + i, &sdbd_ground_ids[SDBD_TREE1 + static_cast<int>(i)],
                                scale);

    for (int i = 0; i < SDBD_GROUND_COUNT; ++i) {
        if (const SPT_d3d_poly_def *model = sdbd_model(sdbd_ground_ids[i]))
            ut_diag("\n%-20.20s : No Vert %5d  Indexed %5d", sdbd_ground_names[i],
                    static_cast<int>(model->vertex_count), static_cast<int>(model->index_count));
        else
            ut_diag("\n%-20.20s : NOT USED", sdbd_ground_names[i]);
    }
}

/*
==================
sdbd_set_earthwork_texture

The ground texture of the planet being loaded onto the eight earthworks.
==================
*/
void sdbd_set_earthwork_texture(uint32_t texture)
{
    for (int i = SDBD_EARTHWORK1A; i <= SDBD_EARTHWORK4B; ++i)
        sdbd_set_pd_texture(sdbd_ground_ids[i], texture);
}

/*
==================
sdbd_create_earthwork_build

Types 2 to 9 one earthwork each; 32 to 37 a garden with three trees. Any other type handed here
is the first earthwork.
==================
*/
void sdbd_create_earthwork_build(SDBDT_build_design *d)
{
    const float S = sdbd_build_size;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    struct Tree {
        int tree;
        float x, y;
    };
    struct Garden {
        int garden;
        Tree trees[3];
    };
    static constexpr Garden gardens[6] = {
        {SDBD_GARDEN1, {{0, 0.0f, 0.0f}, {0, 0.75f, 0.66f}, {1, -0.15f, 0.36f}}},
        {SDBD_GARDEN2, {{1, 0.15f, -0.36f}, {2, -0.25f, 0.16f}, {2, -0.25f, 0.76f}}},
        {SDBD_GARDEN2, {{2, -0.21f, -0.86f}, {2, 0.25f, 0.76f}, {0, -0.76f, -0.16f}}},
        {SDBD_GARDEN1, {{1, 0.61f, 0.56f}, {1, -0.25f, -0.76f}, {2, -0.76f, 0.16f}}},
        {SDBD_GARDEN1, {{1, 0.11f, -0.56f}, {2, 0.25f, 0.16f}, {0, 0.76f, -0.36f}}},
        {SDBD_GARDEN2, {{0, 0.41f, 0.56f}, {1, -0.15f, -0.66f}, {1, 0.76f, 0.36f}}},
    };
    if (d->type >= 32 && d->type <= 37) {
        const Garden &g = gardens[d->type - 32];
        sdbd_place(d, sdbd_ground_ids[g.garden], 0.0f, 0.0f, -5.0f, 135, 3);
        for (const Tree &t : g.trees)
            sdbd_place(d, sdbd_ground_ids[SDBD_TREE1 + t.tree], t.x * S, t.y * S, 0.0f, 140, 6);
    } else {
        const uint32_t k = d->type >= 3 && d->type <= 9 ? d->type - 2 : 0;
        sdbd_place(d, sdbd_ground_ids[SDBD_EARTHWORK1A + static_cast<int>(k)], 0.0f, 0.0f, 0.0f,
                   135, 3);
    }
    sdbd_finish_build(d);
}
