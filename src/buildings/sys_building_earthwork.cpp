// Ground pieces: a template mesh roughened by the planet surface's own subdivision, so that
// earthworks and gardens look like the terrain they stand on.
#include "buildings/buildings.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "geometry/geometry.h"
#include "surface/surface.h"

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
