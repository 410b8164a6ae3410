// Gas giants and suns: smooth spheres whose whole look is one generated texture.
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "scene/scene.h"
#include "systems/systems.h"

namespace {

constexpr int PLGS_PROF_GAS = 130;

void plgs_set_face_texture(SDT_comp_poly_def *mesh, uint32_t ref)
{
    for (uint32_t f = 0; f < mesh->face_count && f < static_cast<uint32_t>(SD_COMP_MAX); ++f)
        mesh->faces[f].texture = mesh->faces[f].texture2 = ref;
}

} // namespace

/*
==================
plgs_create_gas_planet

The faces name slot 113 + the gas-giant index even for the galactic map's records, whose own
texture slot differs. A gas giant past the sixth has no slot and keeps untextured faces.
==================
*/
void plgs_create_gas_planet(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed)
{
    ut_start_profile(PLGS_PROF_GAS);
    mt_srand(seed);
    pltx_create_gas_planet_text(planet, pltx_det_texture(planet));
    uint32_t ref = 0;
    if (planet->gas_index <= PL_MAX_GAS_INDEX)
        ref = sd_texture_ref(&bm_textures[TX_SLOT_RING + planet->gas_index]);
    plgs_set_face_texture(mesh, ref);
    ut_end_profile(PLGS_PROF_GAS);
}

void plgs_create_sun(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed)
{
    mt_srand(seed);
    pltx_create_sun_text(planet, pltx_det_texture(planet));
    plgs_set_face_texture(mesh, sd_texture_ref(&bm_textures[TX_SLOT_SUN]));
}

/*
==================
plgs_det_nearest_vertex

A chosen distance below 10 counts as none yet, so a vertex that close is replaced by the next one
examined whatever its distance; the autopilot aims at a band, not at the nearest point exactly.
==================
*/
int plgs_det_nearest_vertex(const float *position, const PLT_planet *planet, float *out)
{
    uint32_t id = planet->ring_poly_id;
    const RNT_poly *poly = planet->poly;
    if (!poly || !sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
        !sp_poly_table[id].model)
        return 1;
    SPT_d3d_poly_def *model = sp_poly_table[id].model;
    const D3DVERTEX *vertices = sp_poly_def_vertices(model);
    float chosen = 0.0f;
    for (uint32_t i = planet->ring_first_vertex; i < model->vertex_count; ++i) {
        MTT_vector v = {vertices[i].x, vertices[i].y, vertices[i].z};
        mt_rotate_vector(&v, poly->ax, poly->ay, poly->az);
        v.x += poly->x;
        v.y += poly->y;
        v.z += poly->z;
        MTT_vector d = {v.x - position[0], v.y - position[1], v.z - position[2]};
        float distance = mt_det_vector_length(&d);
        if (distance < chosen || chosen < 10.0f) {
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            chosen = distance;
        }
    }
    return 0;
}
