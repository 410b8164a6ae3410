// The surface's tables, taken once at start-up, and the small mesh functions several steps share.
#include "surface/surface.h"

#include "base/log.h"
#include "base/pool.h"

#include <cstring>

FRT_near_face *frnr_near_faces = nullptr;
uint32_t frnr_near_count = 0;
uint32_t frnr_near_phase = 0;
// One of the two tree tables is built while the other is drawn; the lowest bit of frve_build_table
// picks their roles, and a swap flips them.
FRT_tree *frve_trees[2] = {};
FRT_tree *frve_small_trees = nullptr;
FRT_tree *frve_active_small_trees = nullptr;
FRT_grass *frgr_grass[2] = {};
FRT_visible_tree *frve_visible_trees = nullptr;
FRT_nearby_tree *frve_nearby_trees = nullptr;
FRT_animal *fran_animals = nullptr;
FRT_animal *fran_active_animals[2] = {};
FRT_visible_animal *fran_visible_animals = nullptr;
FRT_near_animal *fran_near_animals = nullptr;
FRT_volcano *frvc_volcanoes = nullptr;
FRT_volcano *frvc_active_volcanoes = nullptr;
uint32_t frvc_volcano_count = 0;
uint32_t frvc_active_volcano_count = 0;
FRT_crater *frtscr_craters = nullptr;
uint32_t frtscr_crater_count = 0;
FRT_building *frbd_buildings = nullptr;
uint32_t frbd_building_count = 0;
FRT_visible_building *frbd_visible_buildings = nullptr;
FRT_city *frbd_cities = nullptr;
FRT_train *frbd_trains = nullptr;
FRT_wave *frwv_waves = nullptr;
FRT_wave *frwv_active_waves = nullptr;
uint8_t frcl_create_state = 0;
SDANT_species_db fran_animal_db = {};
// fr_corner_window_start and fr_corner_cursor bound and resume the face search in
// fr_find_adj_hist_face_vert; the cursor keeps its place between calls.
uint32_t fr_corner_window_start = 0;
uint32_t fr_corner_cursor = 0;

namespace {

// Reserves room for `count` records of T from the pool under `label`, which is the name the
// diagnostics log shows for the table.
template <typename T> T *fr_table(uint32_t count, const char *label)
{
    return static_cast<T *>(in_malloc(static_cast<uint32_t>(sizeof(T) * count), label));
}

} // namespace

/*
==================
fr_init

Every table of the planet surface, in one fixed order, so the diagnostics log lists them the same
way on every run.
==================
*/
void fr_init()
{
    fr_base_poly = fr_table<FRT_fractal_poly>(1, "Fractal Poly");
    fr_split_poly = fr_table<FRT_fractal_poly>(1, "Fractal Poly");
    fr_db = fr_table<FRT_fractal_db>(1, "Fractal DB");
    frnr_near_faces = fr_table<FRT_near_face>(FR_MAX_NEAR_FACES, "Near Faces");
    frve_trees[0] = fr_table<FRT_tree>(FR_MAX_TREES, "Fractal Vegetation1");
    frve_trees[1] = fr_table<FRT_tree>(FR_MAX_TREES, "Fractal Vegetation2");
    frve_small_trees = fr_table<FRT_tree>(FR_MAX_SMALL_TREES, "Fractal Small Vegetation");
    frve_active_small_trees = fr_table<FRT_tree>(FR_MAX_SMALL_TREES, "Active Fractal Small Vegetation");
    frgr_grass[0] = fr_table<FRT_grass>(1, "Fractal Grass1");
    frgr_grass[1] = fr_table<FRT_grass>(1, "Fractal Grass2");
    frve_visible_trees = fr_table<FRT_visible_tree>(FR_MAX_TREES, "Visible Vegetation");
    frve_nearby_trees = fr_table<FRT_nearby_tree>(FR_MAX_TREES, "Nearby Vegetation");
    fran_animals = fr_table<FRT_animal>(FR_MAX_ANIMALS, "Fractal animal");
    fran_active_animals[0] = fr_table<FRT_animal>(FR_MAX_ANIMALS, "Active Fractal Animal1");
    fran_active_animals[1] = fr_table<FRT_animal>(FR_MAX_ANIMALS, "Active Fractal Animal2");
    fran_visible_animals = fr_table<FRT_visible_animal>(FR_MAX_VISIBLE_ANIMALS, "Visible Animal");
    fran_near_animals = fr_table<FRT_near_animal>(FR_MAX_ANIMALS, "Near Animal");
    frvc_volcanoes = fr_table<FRT_volcano>(FR_MAX_VOLCANOES, "Fractal volcanoes");
    frvc_active_volcanoes = fr_table<FRT_volcano>(FR_MAX_VOLCANOES, "Fractal volcanoes");
    frtscr_craters = fr_table<FRT_crater>(FR_MAX_CRATERS, "Fractal craters");
    frbd_buildings = fr_table<FRT_building>(FRBD_MAX_BUILDINGS, "Fractal Building");
    frbd_active_buildings = fr_table<FRT_building>(FRBD_MAX_BUILDINGS, "Active Fractal Building");
    frbd_visible_buildings = fr_table<FRT_visible_building>(FRBD_MAX_BUILDINGS, "Visible Building");
    frbd_cities = fr_table<FRT_city>(FR_MAX_CITIES, "Cities");
    frbd_trains = fr_table<FRT_train>(FR_MAX_TRAINS, "Trains");
    frwv_waves = fr_table<FRT_wave>(FR_MAX_WAVES, "Fractal Waves");
    frwv_active_waves = fr_table<FRT_wave>(FR_MAX_WAVES, "Active Fractal Waves");
    fr_text_planet = -1;
    frcl_init();
    // 65535 is the id frve_model refuses, so every level of every species counts as having no
    // model until the species builder stores a real one; frve_species_usable rejects such a
    // species.
    for (VET_vegetation &tree : ve_planet_vegetation_db.trees)
        for (VET_lod &lod : tree.lods)
            lod.poly_def_id = 65535;
    for (VET_vegetation &plant : ve_planet_vegetation_db.plants)
        for (VET_lod &lod : plant.lods)
            lod.poly_def_id = 65535;
    // The two grass buffers start unlocked, and each carries its own index, 0 or 1.
    for (uint32_t k = 0; k < 2; ++k) {
        frgr_grass[k]->locked = 0;
        frgr_grass[k]->buffer = k;
    }
}

/*
==================
fr_transform_to_view

The viewer frame has the viewer at the origin and z running towards the planet centre.
==================
*/
void fr_transform_to_view(FRT_fractal_poly *mesh, const float translation[3], uint32_t ax,
                          uint32_t ay, uint32_t az)
{
    if (!mesh)
        return;
    // The count is clamped so that a vertex count past the tables never reads past vertices or
    // writes past view_vertices.
    const uint32_t count = mesh->vertex_count < static_cast<uint32_t>(FR_MAX_VERTS)
                               ? mesh->vertex_count
                               : static_cast<uint32_t>(FR_MAX_VERTS);
    for (uint32_t i = 0; i < count; ++i) {
        MTT_vector v = mesh->vertices[i];
        // The order of the steps matters: the mesh's own turn comes first, then the translation,
        // then the inverse of the viewer's angles. Turning after the translation would swing the
        // mesh about the wrong centre.
        mt_rotate_vector(&v, mesh->angles[0], mesh->angles[1], mesh->angles[2]);
        v.x += translation[0];
        v.y += translation[1];
        v.z += translation[2];
        mt_inv_rotate_vector(&v, ax, ay, az);
        mesh->view_vertices[i] = v;
    }
}

/*
==================
fr_copy_base_vert

A base index at or past the base mesh's vertex count is refused: the remap and the stored heights
are only as long as the model.
==================
*/
int fr_copy_base_vert(FRT_fractal_poly *base, FRT_fractal_poly *split, uint32_t *vertex,
                      uint32_t *vertex_count)
{
    const uint32_t b = *vertex;
    // A return of 1 means refused, with *vertex left as it was; 0 means *vertex now holds the
    // split mesh's index.
    if (!fr_db || b >= base->vertex_count || b >= static_cast<uint32_t>(FR_MAX_VERTS))
        return 1;
    // 0xFFFFFFFF marks a base vertex not yet copied. For example, base vertex 7 met first while
    // the count is 12 becomes split vertex 12, remap[7] becomes 12 and the count becomes 13. Any
    // later corner naming 7 gets 12 back with no second copy, so neighbouring faces share the
    // vertex.
    if (fr_db->base_remap[b] == 0xFFFFFFFFu) {
        const uint32_t n = *vertex_count;
        if (n >= static_cast<uint32_t>(FR_MAX_VERTS))
            return 1;
        split->vertices[n] = base->vertices[b];
        split->directions[n] = base->directions[b];
        // The seed is the base index itself. Midpoints later take the sum of their ends' seeds in
        // frts_new_vert, so every seed follows from base indices alone.
        fr_db->seed[n] = b;
        fr_db->height[n] = fr_planet && b < static_cast<uint32_t>(PL_MAX_VERTEX_HEIGHTS)
                               ? fr_planet->vertex_heights[b]
                               : 0.0f;
        fr_db->base_remap[b] = n;
        *vertex_count = n + 1;
    }
    *vertex = fr_db->base_remap[b];
    return 0;
}

/*
==================
fr_find_adj_hist_face_vert

Searches the faces of the last split from the cursor on, since callers ask for the faces of one
split in turn.
==================
*/
void fr_find_adj_hist_face_vert(FRT_fractal_poly *mesh, const FRT_face_history *pair, uint32_t a,
                                uint32_t b, uint32_t c, uint32_t *first, uint32_t *second,
                                uint32_t *third)
{
    *first = *second = *third = 0xFFFFFFFFu;
    const uint32_t start = fr_corner_window_start;
    const uint32_t end = mesh->face_count < static_cast<uint32_t>(FR_MAX_FACES)
                             ? mesh->face_count
                             : static_cast<uint32_t>(FR_MAX_FACES);
    // A cursor left outside the window by an earlier split is pulled back to its start.
    if (fr_corner_cursor < start || fr_corner_cursor >= end)
        fr_corner_cursor = start;
    // Each face in the window is visited at most once, wrapping from end back to start, so a
    // failed search costs one pass.
    const uint32_t window = end > start ? end - start : 0;
    for (uint32_t n = 0; n < window; ++n) {
        const uint32_t f = fr_corner_cursor;
        // A face matches when its history id with the two low bits dropped equals the pair's id.
        // Which of its sides meets a, b or c then decides which output receives its first corner.
        if (fr_db && (fr_db->history[f].id >> 2) == pair->id) {
            const uint32_t *v = mesh->faces[f].vertex;
            if (v[2] == a || v[1] == b)
                *first = v[0];
            if (v[2] == b || v[1] == c)
                *second = v[0];
            if (v[1] == a || v[2] == c)
                *third = v[0];
            // The cursor stays on the face that completed the set, so the next query of the same
            // split starts there.
            if (*first != 0xFFFFFFFFu && *second != 0xFFFFFFFFu && *third != 0xFFFFFFFFu)
                return;
        }
        if (++fr_corner_cursor >= end)
            fr_corner_cursor = start;
    }
    // On failure, the outputs still holding 0xFFFFFFFF show which corners were not found.
    LOG_ERROR("Unable to find all Vertices %x %x %x", *first, *second, *third);
    LOG_ERROR("Unable to find all Vertices for %x-%x", pair->bits, pair->id);
}

/*
==================
fr_add_building

The z-bias staggers neighbouring decals; a full table takes nothing and the layouts report it.
==================
*/
void fr_add_building(const float position[3], uint32_t ax, uint32_t ay, uint32_t az,
                     uint32_t design, uint32_t facing, uint32_t *count, const float offset[3])
{
    // When the table is full, nothing is written and *count does not move, so the caller's count
    // tells how many buildings actually went in.
    if (!frbd_buildings || *count >= static_cast<uint32_t>(FRBD_MAX_BUILDINGS))
        return;
    FRT_building &b = frbd_buildings[*count];
    for (int k = 0; k < 3; ++k)
        b.position[k] = position[k] + offset[k];
    b.angles[0] = ax;
    b.angles[1] = ay;
    b.angles[2] = az;
    b.design = design;
    // The bias cycles from 1 to 15. Building 0 gets 1, building 14 gets 15 and building 15 gets 1
    // again, so it is never 0.
    b.z_bias = *count % 15 + 1;
    b.facing = facing;
    ++*count;
}
