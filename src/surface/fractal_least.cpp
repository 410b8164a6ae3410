// Stand-ins for later surface work this folder already calls: each does the least that keeps the
// callers sound, and is replaced whole by the step that owns it (clouds, waves, water buffers and
// the ring field).
#include "surface/surface.h"

// Clouds: nothing to set up until the cloud state machine exists.
void frcl_init() {}

// Waves: both tables stay empty.
void frwv_reset_waves() {}

// Water vertex buffers: none exist yet, so no water-level position is computed.
uint32_t fr_water_buffer_ready = 0;

// Ring fields: a ringed planet loads no asteroid field yet.
void frrg_load_fractal(PLT_planet *) {}

/* ---- least forms of the build machine's later steps ----
   Each stands in for the step that owns it and does the least that lets the machine run its
   phases: the species tables count as full, no building, plant, animal or grass is placed, and
   the cursors that the machine waits on move straight to their ends. */

uint32_t frve_face_cursor = 0;
uint32_t frve_tree_count = 0;
uint32_t frve_sm_cursor = 0;
uint32_t frve_sm_count = 0;
uint32_t frgr_cursor = 0;

// Vegetation species: none are designed yet, so the tables count as full.
int frve_create_species()
{
    return 1;
}

// Cities: the city phase ends at once with no buildings.
int frbd_create_city()
{
    frbd_building_count = 0;
    return 1;
}

void frbd_reset_city_water() {}

// Trees and plants over the cycle's faces: nothing placed, the cursor at the end.
void frve_create_vegetation()
{
    frve_face_cursor = fr_split_poly ? fr_split_poly->face_count : 0;
}

void frve_swap_vegetation() {}

// Small plants and grass over the near faces: nothing placed, the cursor at the end.
void frve_create_sm_vegetation()
{
    frve_sm_cursor = frnr_near_count;
}

void frgr_create_grass()
{
    frgr_cursor = frnr_near_count;
}

void frgr_lock_vb() {}
void frgr_unlock_vb() {}
void frnr_publish_near_life() {}

// The life tables' counters that phase 0 and the selection start again.
void frsd_reset_life_counters()
{
    frve_face_cursor = frve_tree_count = 0;
    fran_reset_animals();
    frve_sm_cursor = frve_sm_count = frgr_cursor = 0;
}

void frsd_reset_cycle_life()
{
    frve_face_cursor = frve_tree_count = 0;
    fran_reset_cycle();
}

// Vertex groups and the land and water vertex lists: nothing is grouped or written.
void frsd_group_faces() {}
void frsd_create_d3d_vertex_list() {}
void frsd_create_d3d_water_vertex_list() {}

// Clouds and the waves' commit: nothing to make or commit.
void frcl_create_clouds() {}
void frwv_commit_waves() {}

// The ring field's machine: nothing to build.
void frrg_cull_sd_fractal_poly_faces() {}

// The render pass's layers until their modules draw them: nothing is culled or drawn.
void frve_cull_vegetation(uint32_t, float, FRT_tree *) {}
void frve_render_vegetation() {}
void frgr_render_grass() {}
void frbd_cull_cities()
{
    if (!frbd_city_db)
        return;
    for (auto &instance : frbd_city_db->instances) {
        instance.visible = 0;
        instance.camera_distance = 1e10f;
    }
}
void frbd_cull_city_parts() {}
void frbd_render_city_parts() {}
void frbd_spin_build_parts() {}
void frbd_cull_city_build(uint32_t) {}
void frbd_render_trains(uint32_t) {}
void frbd_render_build() {}
void frbd_render_city_water() {}
void frbd_render_city_domes() {}
void frrg_render_fractal_planet() {}
void rnwv_render_waves() {}
