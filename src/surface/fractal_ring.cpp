// The asteroid field of a ring planet: its tables, its loading, and the state machine that
// rebuilds the field around the player cycle after cycle, carrying shot asteroids over.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

FRT_asteroid *frrg_asteroids = nullptr;
// Scratch tables allocated with FRRG_MAX_RING_ASTEROIDS entries in frrg_init; their counts are
// reset in phase 0.
FRT_ring_near *frrg_near_asteroids = nullptr;
uint32_t frrg_near_count = 0;
FRT_ring_visible *frrg_visible_asteroids = nullptr;
uint32_t frrg_visible_count = 0;
// Filled by frrg_position_asteroid during phase 9, one record per asteroid; frrg_new_count is
// reset at the start of each cycle in phase 5.
FRT_ring_asteroid *frrg_new_asteroids = nullptr;
uint32_t frrg_new_count = 0;
// Two buffers for the active field: frrg_act_asteroids points at one of them, or is null before
// the first merge, and frrg_create_act_asteroids writes the other and then swaps.
FRT_ring_asteroid *frrg_act_tables[2] = {};
FRT_ring_asteroid *frrg_act_asteroids = nullptr;
uint32_t frrg_act_count = 0;
FRT_asteroid_shape *frrg_shapes = nullptr;
// Phase 1 builds one shape per step, and this counter says which shape is next.
uint32_t frrg_shape_counter = 0;
float frrg_nearest_dist = 1e9f;
// Overwritten in frrg_init_fractal by the ring's rotated face normal; the default only stands
// until then.
float frrg_ring_normal[3] = {0.0f, -1.0f, 0.0f};
// Points at the current ring's row in plrg_image; while null, frrg_create_face_asteroids skips the
// gap test and every face gets asteroids.
const uint32_t *frrg_ring_band = nullptr;
// Cursor into the split poly's faces that phase 9 advances batch by batch across steps.
uint32_t frrg_faces_done = 0;
// Index into the active table, reset in phase 5; within a cycle it only moves forward as new
// asteroids are matched to old ones.
uint32_t frrg_merge_cursor = 0;
// Remains SP_NO_POLY_DEF until frrg_init finds a table slot; frrg_ring_model yields null for an id
// outside the table.
uint32_t frrg_ring_model_id = SP_NO_POLY_DEF;
uint32_t frrg_retained_count = 0;
// Cleared in phase 5, so an overflow is reported at most once per cycle.
uint8_t frrg_overflow_logged = 0;

namespace {

// Phases 5 to 10 map to slots 20 to 25 by offset, so phase 8 is timed in slot 23; phase 15 uses
// FRRG_PROF_END and every other phase goes untimed.
constexpr int FRRG_PROF_FIRST = 20; // "fr_fractal_p1", phase 5; phases 6-10 follow
constexpr int FRRG_PROF_END = 29;   // "fr_fractal_end", phase 15
// A split is attempted only while the split poly stays below both this face limit and the vertex
// limit that follows.
constexpr uint32_t FRRG_SPLIT_FACE_LIMIT = 16000;
constexpr uint32_t FRRG_SPLIT_VERT_LIMIT = 8000;
// Phase 5 starts at level 2, so a cycle allows at most five splits (levels 2 to 6) and ends at
// level 7; frrg_create_asteroids needs that level 7.
constexpr uint16_t FRRG_TOP_LEVEL = 6; // splits run while the level is at most this
// Vertex 0 is kept empty and each face adds three vertices, so the model can hold at most 233
// faces (1 + 3 × 233 = 700).
constexpr uint32_t FRRG_RING_MODEL_VERTS = 700;
constexpr uint32_t FRRG_LOG_LIMIT = 10; // lines of one kind a merge writes at most

// Used only when checking for duplicate histories; face is kept as a tie-break and to name both
// faces in the message.
struct FRRG_hist_entry {
    uint32_t bits, id, face;
};
FRRG_hist_entry frrg_hist_sort[FR_MAX_FACES];

// Orders pairs by bits first, then by id, so (1, 900) sorts before (2, 0); both the merge and the
// cursor in frrg_position_asteroid depend on this order.
bool frrg_less(uint32_t bits_a, uint32_t id_a, uint32_t bits_b, uint32_t id_b)
{
    return bits_a != bits_b ? bits_a < bits_b : id_a < id_b;
}

bool frrg_less(const FRT_ring_asteroid &a, const FRT_ring_asteroid &b)
{
    return frrg_less(a.history_bits, a.history_id, b.history_bits, b.history_id);
}

// Returns null when no model was registered or the table is absent; every caller skips its work on
// null.
SPT_d3d_poly_def *frrg_ring_model()
{
    if (frrg_ring_model_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table)
        return nullptr;
    return sp_poly_table[frrg_ring_model_id].model;
}

// Uses the player-position callback when one is installed, and the current view position
// otherwise.
void frrg_player_at(float p[3])
{
    if (fr_player_position) {
        fr_player_position(p);
        return;
    }
    p[0] = sc_view.x;
    p[1] = sc_view.y;
    p[2] = sc_view.z;
}

// Phase 0: the band of the loaded planet's ring. A ring without rows of its own (a gas index past
// the image's six bands) takes band 0, so the colours never come from outside the image.
void frrg_set_band()
{
    // Cleared first, so a return on a missing image or planet leaves no band and the gap test is
    // turned off.
    frrg_ring_band = nullptr;
    if (!plrg_image || !fr_planet)
        return;
    uint32_t row = fr_planet->ring_text_row;
    if (fr_planet->gas_index > PL_MAX_GAS_INDEX || row + PLRG_ROWS > PLRG_SIZE) {
        LOG_ERROR("Ring of planet %u has no band of its own ( gas index %u row %u): band 0 used",
                  fr_planet->number, fr_planet->gas_index, row);
        row = 0;
    }
    // Each band row is PLRG_SIZE entries long; frrg_create_face_asteroids indexes it by columns 0
    // to 255.
    frrg_ring_band = plrg_image + PLRG_SIZE * row;
}

void frrg_phase_split()
{
    FRT_fractal_poly &m = *fr_split_poly;
    // One split per call: the level rises afterwards, so the next step works one level finer until
    // a limit or level 7 stops it.
    if (m.face_count >= 1 && m.face_count < FRRG_SPLIT_FACE_LIMIT &&
        m.vertex_count < FRRG_SPLIT_VERT_LIMIT && fr_level <= FRRG_TOP_LEVEL) {
        // Records the face count as it stands before this split.
        fr_split_face_count = m.face_count;
        fr_corner_window_start = m.face_count;
        frtssm_cull_fractal_poly_faces(&m, fr_level, 0.0f, 256);
        ++fr_level;
        return;
    }
    // Once splitting has stopped, the split poly is moved into view space, and this function
    // itself moves the machine on to phase 9.
    fr_corner_cursor = fr_split_face_count;
    fr_transform_to_view(&m, fr_view_offset, fr_view_angles[0], fr_view_angles[1],
                         fr_view_angles[2]);
    fr_phase = 9;
}

void frrg_run_phase()
{
    // The phase is captured before the switch changes fr_phase, so the profile end and the dump
    // refer to the phase that actually ran.
    const uint8_t phase = fr_phase;
    int slot = -1;
    if (phase >= 5 && phase <= 10)
        slot = FRRG_PROF_FIRST + (phase - 5);
    else if (phase == 15)
        slot = FRRG_PROF_END;
    if (slot >= 0)
        ut_start_profile(slot);
    switch (phase) {
    // The active pointer is cleared here, so the first merge after a load has no old field to
    // carry over.
    case 0:
        frrg_act_count = frrg_near_count = frrg_visible_count = 0;
        frrg_act_asteroids = nullptr;
        frrg_shape_counter = 0;
        frrg_set_band();
        fr_phase = 1;
        break;
    case 1:
        // One shaded shape per step; after FRRG_SHAPES steps the machine jumps straight to phase
        // 5, since there are no phases 2 to 4.
        if (frrg_shape_counter < static_cast<uint32_t>(FRRG_SHAPES)) {
            const uint32_t k = frrg_shape_counter;
            frrg_shapes[k].shape = k;
            frrg_create_shaded_asteroid(&frrg_shapes[k], fr_land_vb[k], &fr_vb_groups_build[k]);
            ++frrg_shape_counter;
        }
        if (frrg_shape_counter >= static_cast<uint32_t>(FRRG_SHAPES))
            fr_phase = 5;
        break;
    // Start of every rebuild cycle: faces are chosen around the player's current position and
    // every per-cycle cursor and flag is reset.
    case 5: {
        float p[3];
        frrg_player_at(p);
        frrg_select_ring_faces(fr_planet, p);
        fr_level = 2;
        frrg_new_count = frrg_faces_done = frrg_merge_cursor = 0;
        frrg_overflow_logged = 0;
        fr_phase = 6;
        break;
    }
    // Does no work and only spends one step before grouping.
    case 6:
        fr_phase = 7;
        break;
    case 7:
        frsd_group_faces();
        fr_phase = 8;
        break;
    case 8:
        frrg_phase_split();
        break;
    case 9:
        // Repeats until every split face is done; frrg_create_asteroids marks all faces done when
        // the level is too low or the table overflows, so this phase always ends.
        frrg_create_asteroids();
        if (frrg_faces_done >= fr_split_poly->face_count)
            fr_phase = 10;
        break;
    case 10:
        frrg_create_act_asteroids();
        fr_phase = 15;
        break;
    case 15:
        // The field belongs to the planet it was built for.
        if (fr_first_cycle) {
            fr_first_cycle = 0;
            // Until this point the machine runs only because fr_first_cycle is set; afterwards
            // frrg_cull_sd_fractal_poly_faces keeps it running through frrg_active.
            frrg_active = fr_planet ? fr_planet->poly : nullptr;
        }
        fr_phase = 5;
        break;
    // Any phase not listed here, including 2 to 4 and 11 to 14, restarts the cycle at phase 5.
    default:
        fr_phase = 5;
        break;
    }
    if (slot >= 0)
        ut_end_profile(slot);
    // The dump follows the profile end, so its output is not counted in the merge's timing.
    if (phase == 10)
        frrg_dump_merge();
}

} // namespace

/*
==================
frrg_init

The ring keeps tables of its own: the animal and vegetation tables it could borrow are smaller
than a full field.
==================
*/
void frrg_init()
{
    frrg_shapes = static_cast<FRT_asteroid_shape *>(
        in_malloc(static_cast<uint32_t>(sizeof(FRT_asteroid_shape) * FRRG_SHAPES),
                  "Fractal Asteroid DB"));
    // Size in bytes of one ring-asteroid table; the new table and both active tables share it.
    const uint32_t table = static_cast<uint32_t>(sizeof(FRT_ring_asteroid)) * FRRG_MAX_RING_ASTEROIDS;
    frrg_new_asteroids = static_cast<FRT_ring_asteroid *>(in_malloc(table, "Ring Asteroids New"));
    frrg_act_tables[0] = static_cast<FRT_ring_asteroid *>(in_malloc(table, "Ring Asteroids Active1"));
    frrg_act_tables[1] = static_cast<FRT_ring_asteroid *>(in_malloc(table, "Ring Asteroids Active2"));
    frrg_visible_asteroids = static_cast<FRT_ring_visible *>(
        in_malloc(static_cast<uint32_t>(sizeof(FRT_ring_visible)) * FRRG_MAX_RING_ASTEROIDS,
                  "Ring Visible Asteroids"));
    frrg_near_asteroids = static_cast<FRT_ring_near *>(
        in_malloc(static_cast<uint32_t>(sizeof(FRT_ring_near)) * FRRG_MAX_RING_ASTEROIDS,
                  "Ring Near Asteroids"));
    frrg_act_asteroids = nullptr;
    frrg_new_count = frrg_act_count = frrg_near_count = frrg_visible_count = 0;
    ut_diag("\nAsteroids %d %x", static_cast<int>(table), table);

    // Both a free table id and a poly def with room for 700 vertices are required; failing to get
    // either is fatal.
    const uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        LOG_FATAL("Unable to Find free Poly Def ID");
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(FRRG_RING_MODEL_VERTS, &model, &size_class) || !model)
        LOG_FATAL("Unable to Find free Poly Def");
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    // The model starts out holding only the empty vertex 0, the same state frrg_create_ring_model
    // resets it to.
    model->texture = &bm_textures[PLRG_RING_SLOT];
    model->vertex_count = 1;
    model->index_count = 0;
    std::snprintf(model->name, sizeof model->name, "%s", "FRACTAL RING");
    frrg_ring_model_id = id;
}

/*
==================
frrg_load_fractal

A ring without a placed model has nothing to build around: it is refused and nothing changes.
==================
*/
void frrg_load_fractal(PLT_planet *planet)
{
    // A refused load leaves fr_planet, the phase and the active pointers as they were.
    if (!planet || !planet->poly || !fr_base_poly || !fr_split_poly || !fr_db) {
        LOG_ERROR("Unable to load the ring of planet %u",
                  planet ? planet->number : 0xFFFFFFFFu);
        return;
    }
    LOG_TRACE("Loading Fractal");
    fr_planet = planet;
    fr_planet_type = planet->type;
    fr_active = nullptr;
    frrg_active = nullptr;
    // With first_cycle set and frrg_active null, the machine runs the load phases, and frrg_active
    // is set only in phase 15.
    fr_first_cycle = 1;
    frrg_init_fractal(planet);
    fr_phase = 0;
    LOG_TRACE("Fractal Loaded");
}

/*
==================
frrg_init_fractal

Each quad of the ring mesh becomes two triangles; the ring's face normal, turned by the planet's
angles, is the direction the asteroids are stacked against.
==================
*/
void frrg_init_fractal(PLT_planet *planet)
{
    SDT_comp_poly_def &ring = sd_comp_poly;
    plrg_create_ring_mesh(planet, &ring);
    FRT_fractal_poly &base = *fr_base_poly;
    // Each quad yields two triangles, so quads are capped at half of FR_MAX_FACES.
    const uint32_t quads = std::min<uint32_t>(ring.face_count, FR_MAX_FACES / 2);
    base.vertex_count = std::min<uint32_t>(ring.vertex_count, SD_COMP_MAX);
    for (uint32_t i = 0; i < base.vertex_count; ++i) {
        base.vertices[i] = ring.vertices[i];
        base.directions[i] = ring.normals[i];
    }
    // The quad 0-1-2-3 is cut along the diagonal from 1 to 3, giving triangles (0,1,3) and
    // (1,2,3).
    static constexpr uint32_t corners[2][3] = {{0, 1, 3}, {1, 2, 3}};
    for (uint32_t q = 0; q < quads; ++q) {
        const SDT_poly_face &quad = ring.faces[q];
        for (int t = 0; t < 2; ++t) {
            FRT_fractal_face &f = base.faces[2 * q + t];
            f = FRT_fractal_face{};
            f.group = 65535;
            f.type = quad.terrain;
            f.path = 0;
            for (int k = 0; k < 3; ++k) {
                const uint32_t c = corners[t][k];
                // A corner index beyond the copied vertices is replaced by vertex 0.
                f.vertex[k] = quad.vertex[c] < base.vertex_count ? quad.vertex[c] : 0;
                f.uv[k][0] = quad.uv[c][0];
                f.uv[k][1] = quad.uv[c][1];
            }
        }
    }
    base.face_count = 2 * quads;
    base.position[0] = planet->poly->x;
    base.position[1] = planet->poly->y;
    base.position[2] = planet->poly->z;
    base.angles[0] = planet->poly->ax;
    base.angles[1] = planet->poly->ay;
    base.angles[2] = planet->poly->az;
    // The split poly starts each load as a full copy of the base poly.
    std::memcpy(fr_split_poly, fr_base_poly, sizeof *fr_split_poly);
    frts_clear_midpoints();

    // For example, hip_id 10 and planet 3 give the seed 10 + 3 × 8192 = 24586.
    fr_planet_seed = static_cast<uint32_t>(sl_system_state.hip_id) + planet->number * 8192u;
    fr_planet = planet;
    frnr_near_count = 0;
    frnr_near_phase = 0;

    // Taken from the first face only, with {0, -1, 0} when the mesh has no faces; it is rotated by
    // the same angles frrg_position_asteroid applies to positions.
    MTT_vector n = quads ? ring.faces[0].normal : MTT_vector{0.0f, -1.0f, 0.0f};
    mt_rotate_vector(&n, base.angles[0], base.angles[1], base.angles[2]);
    frrg_ring_normal[0] = n.x;
    frrg_ring_normal[1] = n.y;
    frrg_ring_normal[2] = n.z;

    if (SPT_d3d_poly_def *model = frrg_ring_model())
        model->texture = &bm_textures[PLRG_RING_SLOT];
    frrg_create_ring_model(&base);
    LOG_TRACE("End of Init Fractal");
}

/*
==================
frrg_create_ring_model

Vertex 0 stays empty; faces past the record's 700 vertices are left out.
==================
*/
void frrg_create_ring_model(FRT_fractal_poly *mesh)
{
    SPT_d3d_poly_def *model = frrg_ring_model();
    if (!model || !mesh)
        return;
    // Resetting the count to 1 and zeroing vertex 0 means a rebuild starts from an empty model.
    model->vertex_count = 1;
    model->index_count = 0;
    std::snprintf(model->name, sizeof model->name, "%s", "FRACTAL RING");
    std::memset(sp_poly_def_vertices(model), 0, sizeof(D3DVERTEX));
    for (uint32_t f = 0; f < mesh->face_count && f < static_cast<uint32_t>(FR_MAX_FACES); ++f)
        frrg_add_ring_face(mesh, f);
    model->use_static_vb = 0;
    // The static buffer is used only when the copy reports 0; otherwise use_static_vb stays 0.
    if (model->static_vb &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                            sp_poly_def_vertices(model)) == 0)
        model->use_static_vb = 1;
}

void frrg_add_ring_face(FRT_fractal_poly *mesh, uint32_t face)
{
    SPT_d3d_poly_def *model = frrg_ring_model();
    // A face is refused when its three vertices would not fit in 700.
    if (!model || !model->indexes || model->vertex_count + 3 > FRRG_RING_MODEL_VERTS)
        return;
    D3DVERTEX *out = sp_poly_def_vertices(model);
    const FRT_fractal_face &f = mesh->faces[face];
    // A flat normal: all three vertices share the direction stored at the first corner.
    const MTT_vector &normal = mesh->directions[f.vertex[0] < static_cast<uint32_t>(FR_MAX_VERTS) ? f.vertex[0] : 0];
    for (int k = 0; k < 3; ++k) {
        const uint32_t v = f.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? f.vertex[k] : 0;
        D3DVERTEX &d = out[model->vertex_count];
        d.x = mesh->vertices[v].x;
        d.y = mesh->vertices[v].y;
        d.z = mesh->vertices[v].z;
        d.nx = normal.x;
        d.ny = normal.y;
        d.nz = normal.z;
        // Byte texture coordinates are mapped onto 0 to 1, so 128 becomes about 0.502.
        d.tu = static_cast<float>(f.uv[k][0]) / 255.0f;
        d.tv = static_cast<float>(f.uv[k][1]) / 255.0f;
        // Vertices are not shared, so the first face uses indexes 1, 2 and 3.
        model->indexes[model->index_count++] = static_cast<uint16_t>(model->vertex_count++);
    }
    model->face_count = model->index_count / 3;
}

/*
==================
frrg_cull_sd_fractal_poly_faces

One step of the ring's machine, while a field is live or loading.
==================
*/
void frrg_cull_sd_fractal_poly_faces()
{
    // Runs while a field is active, or during the first cycle after a load, and only when every
    // table it touches exists.
    if ((!frrg_active && !fr_first_cycle) || !fr_split_poly || !fr_base_poly || !fr_db ||
        !fr_planet || !frrg_shapes || !frrg_new_asteroids)
        return;
    LOG_TRACE("State Machine %x", static_cast<unsigned>(fr_phase));
    frrg_run_phase();
    LOG_TRACE("State Machine %x Done", static_cast<unsigned>(fr_phase));
}

/*
==================
frrg_select_ring_faces

The field is cut around the viewer only when the viewer is among the ring; from farther away every
face is taken, which is too many to split down to asteroids.
==================
*/
void frrg_select_ring_faces(PLT_planet *planet, const float viewer[3])
{
    FRT_fractal_poly &base = *fr_base_poly;
    FRT_fractal_poly &split = *fr_split_poly;
    for (int k = 0; k < 3; ++k) {
        fr_view_pos[k] = viewer[k];
        // The offset points from the viewer to the ring's centre and is used by both view
        // transforms.
        fr_view_offset[k] = base.position[k] - viewer[k];
    }
    split.vertex_count = split.face_count = 0;
    for (int k = 0; k < 3; ++k) {
        split.position[k] = base.position[k];
        split.angles[k] = base.angles[k];
    }
    MTT_vector d = {fr_view_offset[0], fr_view_offset[1], fr_view_offset[2]};
    const float length = mt_det_vector_length(&d);
    // A viewer standing exactly at the centre looks along +z instead of dividing by zero.
    d = length > 0.0f ? MTT_vector{d.x / length, d.y / length, d.z / length}
                      : MTT_vector{0.0f, 0.0f, 1.0f};
    mt_det_vector_angles(&d, &d, &fr_view_angles[0], &fr_view_angles[1], &fr_view_angles[2]);
    fr_transform_to_view(&base, fr_view_offset, fr_view_angles[0], fr_view_angles[1],
                         fr_view_angles[2]);

    // The viewer is moved into the ring's unrotated frame so it can be compared with the mesh
    // vertices directly.
    MTT_vector v = {viewer[0] - base.position[0], viewer[1] - base.position[1],
                    viewer[2] - base.position[2]};
    mt_inv_rotate_vector(&v, base.angles[0], base.angles[1], base.angles[2]);
    const uint32_t faces = std::min<uint32_t>(base.face_count, FR_MAX_FACES);
    const auto distance = [&](const MTT_vector &p) {
        MTT_vector e = {p.x - v.x, p.y - v.y, p.z - v.z};
        return mt_det_vector_length(&e);
    };
    // Only the first corner of each face is measured in this pass.
    float nearest_corner = 1e8f;
    for (uint32_t i = 0; i < faces; ++i) {
        const float c = distance(base.vertices[base.faces[i].vertex[0]]);
        if (c < nearest_corner)
            nearest_corner = c;
    }
    const float outer = planet ? planet->ring_outer_radius : 0.0f;
    // If outer is 10000 and the nearest corner is 1500 (below 2000), the limit becomes 6000; if
    // the nearest corner is 2500, the limit of 1e8 takes every face.
    const float limit = outer / 5.0f > nearest_corner ? outer * 3.0f / 5.0f : 1e8f;

    // Reset to all 0xFF bytes before fr_copy_base_vert fills it for this selection.
    std::memset(fr_db->base_remap, 0xFF, sizeof fr_db->base_remap);
    float nearest = 1e8f;
    uint32_t n = 0;
    for (uint32_t i = 0; i < faces; ++i) {
        const FRT_fractal_face &f = base.faces[i];
        const MTT_vector &a = base.vertices[f.vertex[0]], &b = base.vertices[f.vertex[1]],
                         &c = base.vertices[f.vertex[2]];
        const MTT_vector m = {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f,
                              (a.z + b.z + c.z) / 3.0f};
        const float r = distance(m);
        // The negated test also skips a face whose distance is NaN.
        if (!(r < limit))
            continue;
        split.faces[n] = f;
        // Each selected face starts with bits 1 and its base index as id, so the histories ascend
        // in selection order.
        fr_db->history[n] = {1, i};
        fr_db->base_face[n] = i;
        fr_db->city[n] = fr_db->volcano[n] = fr_db->crater[n] = FRRG_NO_LINK;
        // fr_near_vert keeps the first corner of the face whose centroid lies nearest the viewer.
        if (r < nearest) {
            nearest = r;
            fr_near_vert[0] = a.x;
            fr_near_vert[1] = a.y;
            fr_near_vert[2] = a.z;
        }
        ++n;
    }
    split.face_count = n;
    fr_selected_faces = n;
    uint32_t vertex_count = 0;
    for (uint32_t f = 0; f < n; ++f)
        for (int k = 0; k < 3; ++k)
            fr_copy_base_vert(&base, &split, &split.faces[f].vertex[k], &vertex_count);
    split.vertex_count = vertex_count;
}

/*
==================
frrg_create_asteroids

One batch of faces; a cycle that did not reach level 7 makes none. An overflow is logged once a
cycle and ends the phase.
==================
*/
void frrg_create_asteroids()
{
    const uint32_t faces = fr_split_poly->face_count;
    // Below level 7 no asteroids are made, and marking all faces done lets phase 9 end on this
    // step.
    if (fr_level <= FRRG_TOP_LEVEL) {
        frrg_new_count = 0;
        frrg_faces_done = faces;
        return;
    }
    LOG_TRACE("TICK %d NUMBER %d  %d", static_cast<int>(host_tick_count()),
              static_cast<int>(frrg_faces_done), static_cast<int>(frrg_new_count));
    // At most asteroid_create faces per step: with 50 and 1200 faces, phase 9 takes 24 steps.
    const uint32_t budget = in_user_settings.asteroid_create;
    for (uint32_t n = 0; n < budget && frrg_faces_done < faces &&
                         frrg_new_count < FRRG_MAX_RING_ASTEROIDS;
         ++n)
        frrg_create_face_asteroids(frrg_faces_done++, &frrg_new_count);
    if (frrg_new_count >= FRRG_MAX_RING_ASTEROIDS) {
        if (!frrg_overflow_logged)
            LOG_ERROR_AS("frrg_create_asteroid", "Asteroid overflow %d out of %d ( %d out of %d)",
                         static_cast<int>(frrg_new_count),
                         static_cast<int>(FRRG_MAX_RING_ASTEROIDS),
                         static_cast<int>(frrg_faces_done), static_cast<int>(faces));
        frrg_overflow_logged = 1;
        // Marking every face done ends phase 9, and the merge then runs on the full table.
        frrg_faces_done = faces;
    }
}

/*
==================
frrg_create_face_asteroids

The ring texture's column at the face's distance from the centre decides whether the face lies in
a gap and which shape its two asteroids take.
==================
*/
void frrg_create_face_asteroids(uint32_t face, uint32_t *count)
{
    const FRT_fractal_poly &mesh = *fr_split_poly;
    const FRT_fractal_face &f = mesh.faces[face];
    MTT_vector c3[3];
    for (int k = 0; k < 3; ++k)
        c3[k] = mesh.vertices[f.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? f.vertex[k] : 0];
    // M is the centroid, and P, Q and R lie halfway from M towards corners A, B and C.
    const MTT_vector &A = c3[0], &B = c3[1], &C = c3[2];
    const MTT_vector M = {(A.x + B.x + C.x) / 3.0f, (A.y + B.y + C.y) / 3.0f,
                          (A.z + B.z + C.z) / 3.0f};
    const auto mid = [](const MTT_vector &a, const MTT_vector &b) {
        return MTT_vector{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
    };
    MTT_vector P = mid(M, A), Q = mid(M, B);
    const MTT_vector R = mid(M, C);
    const FRT_face_history pair = fr_db->history[face];
    // id % 4 picks the layout: 0 puts P at the centroid; 1 moves P to the midpoint of P and Q, and
    // Q to the midpoint of Q and R; 2 puts Q at R; 3 keeps P and Q.
    switch (pair.id % 4) {
    case 0:
        P = M;
        break;
    case 1:
        P = mid(P, Q);
        Q = mid(Q, R);
        break;
    case 2:
        Q = R;
        break;
    default:
        break;
    }
    if (!fr_planet)
        return;
    const float inner = fr_planet->ring_inner_radius, outer = fr_planet->ring_outer_radius;
    const float width = outer - inner;
    MTT_vector m = M;
    // With inner 1000, outer 3000 and a centroid length of 2000, t = 1000 × 256 / 2000 = 128.
    float t = width != 0.0f ? (mt_det_vector_length(&m) - inner) * 256.0f / width : 0.0f;
    // Truncation of a value past the integers would be undefined: such a face takes column 0.
    if (!(t > -2147483648.0f && t < 2147483648.0f))
        t = 0.0f;
    // A negative t wraps through the unsigned cast: -5 becomes 251.
    const uint32_t column = static_cast<uint32_t>(static_cast<int32_t>(t)) % 256u;
    // A zero entry in the band marks a gap, and the face gets no asteroids.
    if (frrg_ring_band && frrg_ring_band[column] == 0)
        return;
    // Column 128 gives 1024 / 12 = 85, then 85 / 8 = 10, so shape 10; column 255 gives 170, then
    // 21, which wraps to shape 1.
    const uint32_t shape = ((8u * column / 12u) / 8u) % 20u;
    const float p[3] = {P.x, P.y, P.z}, q[3] = {Q.x, Q.y, Q.z};
    // The two asteroids take ids id × 4 and id × 4 + 1, which keeps them in history order behind
    // the face's own pair.
    frrg_position_asteroid(p, shape, 0, count, {pair.bits, pair.id * 4u}, face, fr_split_poly);
    frrg_position_asteroid(q, shape, 1, count, {pair.bits, pair.id * 4u + 1u}, face, fr_split_poly);
}

/*
==================
frrg_position_asteroid

Both tables ascend by history pair, so the match is one cursor moving forward.
==================
*/
void frrg_position_asteroid(const float point[3], uint32_t shape, uint32_t variant, uint32_t *count,
                            const FRT_face_history &pair, uint32_t face, FRT_fractal_poly *mesh)
{
    if (*count >= FRRG_MAX_RING_ASTEROIDS) {
        if (!frrg_overflow_logged)
            LOG_ERROR_AS("frrg_create_asteroid", "Asteroid overflow %d out of %d ( %d out of %d)",
                         static_cast<int>(*count), static_cast<int>(FRRG_MAX_RING_ASTEROIDS),
                         static_cast<int>(frrg_faces_done), static_cast<int>(mesh->face_count));
        frrg_overflow_logged = 1;
        return;
    }
    FRT_ring_asteroid &a = frrg_new_asteroids[*count];
    a = FRT_ring_asteroid{};
    a.shape = static_cast<uint8_t>(shape);
    a.size_variant = static_cast<uint8_t>(variant & 1u);
    // Variant 0 has radius 150 and variant 1 has radius 225; strength starts at the same whole
    // number.
    a.radius = a.size_variant ? 225.0f : 150.0f;
    a.history_bits = pair.bits;
    a.history_id = pair.id;
    a.strength = static_cast<uint16_t>(a.radius);
    MTT_vector v = {point[0], point[1], point[2]};
    mt_rotate_vector(&v, mesh->angles[0], mesh->angles[1], mesh->angles[2]);
    // For example, id 17 gives 17 % 15 = 2, so the asteroid is moved 120 units against the ring
    // normal; offsets run from 0 to 840.
    const float h = static_cast<float>(pair.id % 15u) * 60.0f;
    a.position[0] = v.x + mesh->position[0] - frrg_ring_normal[0] * h;
    a.position[1] = v.y + mesh->position[1] - frrg_ring_normal[1] * h;
    a.position[2] = v.z + mesh->position[2] - frrg_ring_normal[2] * h;

    a.link = FRRG_NO_LINK;
    FRT_ring_asteroid *act = frrg_act_asteroids;
    const uint32_t act_count = act ? frrg_act_count : 0;
    // Skips old records that sort before this pair; because the cursor is never reset within a
    // cycle, a pair that arrives out of order finds no match.
    while (frrg_merge_cursor < act_count &&
           frrg_less(act[frrg_merge_cursor].history_bits, act[frrg_merge_cursor].history_id,
                     pair.bits, pair.id))
        ++frrg_merge_cursor;
    // A match links both records to each other: the new record keeps the old index, and the old
    // record keeps the new one.
    if (frrg_merge_cursor < act_count && act[frrg_merge_cursor].history_bits == pair.bits &&
        act[frrg_merge_cursor].history_id == pair.id) {
        FRT_ring_asteroid &old = act[frrg_merge_cursor];
        if (old.link != FRRG_NO_LINK)
            LOG_ERROR("Non Unique asteroid ID %x-%x %x", pair.bits, pair.id, face);
        a.link = frrg_merge_cursor;
        old.link = *count;
    }
    ++*count;
}

/*
==================
frrg_create_act_asteroids

The merge writes the table not in use, so the drawing and the weapons keep a whole field until the
swap. After a mismatch the count is what was written, so no stale record is ever read; duplicate
histories are found by sorting a copy, and each kind of message is written at most ten times.
==================
*/
void frrg_create_act_asteroids()
{
    FRT_ring_asteroid *old = frrg_act_asteroids;
    const uint32_t old_count = old ? frrg_act_count : 0;
    // When there is no old field, the merge writes table 0.
    FRT_ring_asteroid *out = old == frrg_act_tables[0] ? frrg_act_tables[1] : frrg_act_tables[0];
    const FRT_ring_asteroid *fresh = frrg_new_asteroids;
    const uint32_t new_count = frrg_new_count;
    uint32_t i = 0, j = 0, k = 0, retained = 0, added = 0;
    while ((i < old_count || j < new_count) && k < FRRG_MAX_RING_ASTEROIDS) {
        // An old record that matched nothing this cycle is dropped from the field.
        if (i < old_count && old[i].link == FRRG_NO_LINK) {
            ++i;
        } else if (i < old_count && (j >= new_count || !frrg_less(fresh[j], old[i]))) {
            out[k] = old[i];
            out[k++].link = FRRG_NO_LINK;
            ++retained;
            ++i;
        } else if (fresh[j].link == FRRG_NO_LINK) {
            out[k++] = fresh[j++];
            ++added;
        } else {
            ++j;
        }
    }

    uint32_t logged = 0;
    for (uint32_t n = 1; n < old_count && logged < FRRG_LOG_LIMIT; ++n)
        if (frrg_less(old[n], old[n - 1])) {
            LOG_ERROR("Out of order faces %x-%x %x-%x", old[n - 1].history_bits,
                      old[n - 1].history_id, old[n].history_bits, old[n].history_id);
            ++logged;
        }
    // The counts differ when the capacity cuts the merge short or when links do not pair one to
    // one.
    if (retained + added != new_count) {
        LOG_ERROR("Retained + New Asteroid Mismatch %d + %d = %d ( Prev %d)",
                  static_cast<int>(retained), static_cast<int>(added),
                  static_cast<int>(new_count), static_cast<int>(old_count));
        const uint32_t faces = std::min<uint32_t>(fr_split_poly->face_count, FR_MAX_FACES);
        for (uint32_t f = 0; f < faces; ++f)
            frrg_hist_sort[f] = {fr_db->history[f].bits, fr_db->history[f].id, f};
        // Face index is the final tie-break, so equal histories sit next to each other in a fixed
        // order.
        std::sort(frrg_hist_sort, frrg_hist_sort + faces,
                  [](const FRRG_hist_entry &a, const FRRG_hist_entry &b) {
                      if (a.bits != b.bits)
                          return a.bits < b.bits;
                      return a.id != b.id ? a.id < b.id : a.face < b.face;
                  });
        logged = 0;
        for (uint32_t f = 1; f < faces && logged < FRRG_LOG_LIMIT; ++f)
            if (frrg_hist_sort[f].bits == frrg_hist_sort[f - 1].bits &&
                frrg_hist_sort[f].id == frrg_hist_sort[f - 1].id) {
                LOG_ERROR("NON UNIQUE HIST %x-%x %x %x ---------------------",
                          frrg_hist_sort[f].bits, frrg_hist_sort[f].id, frrg_hist_sort[f - 1].face,
                          frrg_hist_sort[f].face);
                ++logged;
            }
    }
    // The count is written before the pointer, and the new table becomes active only at the end.
    frrg_retained_count = retained;
    frrg_act_count = k;
    frrg_act_asteroids = out;
}

/*
==================
frrg_dump_merge

The "surface ring" line after each merge.
==================
*/
void frrg_dump_merge()
{
    // Writes only while a host dump is active.
    if (!host_dump_active() || !fr_planet || !fr_split_poly)
        return;
    host_dump_line("surface", "ring %u %u %u %u %u %u", fr_planet->number,
                   static_cast<unsigned>(fr_level), fr_split_poly->face_count, frrg_new_count,
                   frrg_retained_count, frrg_act_count);
}
