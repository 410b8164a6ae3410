// The surface build machine: one bounded step per frame, species, cities and the surface texture
// once per planet, then cycles that select the faces around the player, split, colour and commit
// them.
#include "surface/surface.h"

#include "base/log.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"

#include <cmath>
#include <cstring>

// Subdivision level of the current cycle: phase 5 sets it to 2, each tessellation that reports
// completion adds one, and phase 15 copies it into fr_drawn_level.
uint16_t fr_level = 0;
// Counts calls of frsd_cull_sd_fractal_poly_faces; phases 0 and 5 zero it, and phase 14 waits
// until it passes 49, so a cycle commits no earlier than the 50th step after its selection.
uint32_t fr_step_count = 0;
uint16_t fr_drawn_level = 0;
// Set by frsd_select_near_faces: the possibly stepped-back viewer, the angles of its line to the
// planet centre, and the centre minus the viewer; the query code maps points into this frame with
// them.
float fr_view_pos[3] = {};
uint32_t fr_view_angles[3] = {};
float fr_view_offset[3] = {};
// Radius about the view axis within which base face centroids are selected; never below
// fr_min_cut_radius.
float fr_cut_radius = 0.0f;
// Largest centroid-to-first-corner distance among the selected base faces; fr_det_view_face uses
// it as the reach of its box test.
float fr_max_face_radius = 0.0f;
// Model-space first corner of the selected face whose centroid lies nearest the view axis.
float fr_near_vert[3] = {};
// Face count before the latest tessellation step; when splitting ends, fr_corner_cursor starts
// from it.
uint32_t fr_split_face_count = 0;
// Painting cursor passed to txgn_create_sphere_text_part, so the texture is painted over several
// steps; phase 0 zeroes it.
uint32_t fr_text_column = 0;
uint32_t fr_text_row = 0;
uint32_t fr_selected_faces = 0;
// Optional hooks; when null, the camera stands for the player and the measured altitude is
// dropped.
void (*fr_player_position)(float position[3]) = nullptr;
void (*fr_set_player_altitude)(float altitude, uint32_t type) = nullptr;

namespace {

// Phases 5 to 13 map onto consecutive slots: phase 8, for example, is timed in slot 20 + 3 = 23.
constexpr int FR_PROF_FIRST = 20;       // "fr_fractal_p1", phase 5; phases 6-13 follow
constexpr int FR_PROF_END = 29;         // "fr_fractal_end", phase 15
// Marks a face with no city, volcano or crater record; filling a uint32_t array with 0xFF bytes
// gives the same value.
constexpr uint32_t FR_NO_LINK = 0xFFFFFFFFu;
constexpr uint32_t FR_SPLIT_FACE_LIMIT = 16000;
constexpr uint32_t FR_SPLIT_VERT_LIMIT = 8000;
constexpr uint16_t FR_TOP_LEVEL = 6;

void fr_player_at(float p[3])
{
    if (fr_player_position) {
        fr_player_position(p);
        return;
    }
    // Without a ship table (tools, tests) the camera stands for the player.
    p[0] = sc_view.x;
    p[1] = sc_view.y;
    p[2] = sc_view.z;
}

// The only measure of the player's height: the flight code skips the player.
void fr_measure_player()
{
    float p[3];
    fr_player_at(p);
    // Passed in as defaults: fr_det_altitude writes the type only when it finds a face, so
    // otherwise the type stays 1.
    float altitude = 1000000.0f;
    uint32_t type = 1;
    fr_det_altitude(p, &altitude, &type);
    if (fr_set_player_altitude)
        fr_set_player_altitude(altitude, type);
}

// Phase 0's resets, every call: whatever the later phases count starts again from nothing.
void frsd_reset_counters()
{
    // A texture painted for another planet is marked as belonging to none; phase 4 records the
    // planet once its texture is copied.
    if (fr_planet && fr_text_planet != static_cast<int32_t>(fr_planet->number))
        fr_text_planet = -1;
    fr_text_column = fr_text_row = 0;
    frvc_volcano_count = frvc_active_volcano_count = 0;
    frbd_building_count = frbd_active_building_count = 0;
    ++frbd_layout_serial;
    frbd_reset_counters();
    frgr_reset_grass();
    frsd_reset_life_counters();
    fr_step_count = 0;
}

void frsd_phase_species()
{
    // Animals are tried only after trees succeed; until both succeed, phase 0 runs again on the
    // next step. The counters are reset on every call, including the one that advances.
    const int trees = frve_create_species();
    const int animals = trees ? fran_create_species() : 0;
    if (trees && animals) {
        if (fr_planet && frbd_city_db) {
            // Instances are created, the city water is reset, and only then are the instances set.
            sdbd_create_build_instances(fr_planet, fr_face_area, frbd_city_db);
            frbd_reset_city_water();
            sdbd_set_build_instances(fr_planet, fr_face_area, frbd_city_db);
        }
        fr_phase = 1;
    }
    frsd_reset_counters();
}

void frsd_phase_city()
{
    // Until frbd_create_city reports done, phase 1 repeats; the finished buildings are then copied
    // whole into the active table, which holds the same count.
    if (frbd_create_city()) {
        frbd_active_building_count = frbd_building_count;
        ++frbd_layout_serial;
        if (frbd_buildings && frbd_active_buildings && frbd_building_count)
            std::memcpy(frbd_active_buildings, frbd_buildings,
                        sizeof(FRT_building) * frbd_building_count);
        fr_phase = 2;
    }
}

void frsd_phase_texture()
{
    uint32_t budget = in_user_settings.fractal_text_create;
    // The setting is floored at 5000, so even a low value keeps the painting moving each step.
    if (budget < 5000)
        budget = 5000;
    if (txgn_create_sphere_text_part(&fr_noise_layer, fr_noise_lattice, &fr_text_column,
                                     &fr_text_row, budget))
        fr_phase = 3;
}

void frsd_phase_select()
{
    float p[3];
    fr_player_at(p);
    if (fr_planet)
        frsd_select_near_faces(fr_planet, p);
    // Selection jumps straight to phase 6, and each later cycle restarts here at level 2.
    fr_level = 2;
    fr_step_count = 0;
    frsd_reset_cycle_life();
    fr_phase = 6;
}

void frsd_normalise_normals()
{
    // Capped at FR_MAX_VERTS, so a larger vertex count cannot index past the normal table.
    const uint32_t n = fr_split_poly->vertex_count < static_cast<uint32_t>(FR_MAX_VERTS)
                           ? fr_split_poly->vertex_count
                           : static_cast<uint32_t>(FR_MAX_VERTS);
    for (uint32_t i = 0; i < n; ++i) {
        MTT_vector &v = fr_db->vertex_normal[i];
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // A zero-length normal stays zero instead of dividing by zero.
        if (length > 0.0f)
            v = {v.x / length, v.y / length, v.z / length};
    }
}

void frsd_phase_commit()
{
    frwv_commit_waves();
    frvc_active_volcano_count = frvc_volcano_count;
    if (frvc_volcanoes && frvc_active_volcanoes && frvc_volcano_count)
        std::memcpy(frvc_active_volcanoes, frvc_volcanoes, sizeof(FRT_volcano) * frvc_volcano_count);
    fr_drawn_level = fr_level;
    frsd_create_d3d_vertex_list();
    frsd_create_d3d_water_vertex_list();
    // Only the first commit sets fr_active. Until then the step gate lets steps through on
    // fr_first_cycle alone, and the queries answer from the sphere or not at all.
    if (fr_first_cycle) {
        fr_first_cycle = 0;
        fr_active = fr_planet ? fr_planet->poly : nullptr;
        frwv_reset_waves();
    }
    // Back to selection: phases 0 to 4 run once after a load, and the cycle from 5 to 15 repeats.
    fr_phase = 5;
}

// One phase's work; the profiled phases are timed around it.
void frsd_run_phase()
{
    // The phase that runs is kept, so the profile slot closed and the dump test below match it
    // even after the switch moves fr_phase on.
    const uint8_t phase = fr_phase;
    int slot = -1;
    if (phase >= 5 && phase <= 13)
        slot = FR_PROF_FIRST + (phase - 5);
    else if (phase == 15)
        slot = FR_PROF_END;
    if (slot >= 0)
        ut_start_profile(slot);
    switch (phase) {
    case 0:
        frsd_phase_species();
        break;
    case 1:
        frsd_phase_city();
        break;
    case 2:
        // While paint is held, phases 2 to 4 pass through without painting, stamping or copying
        // the texture.
        if (fr_hold_paint)
            fr_phase = 3;
        else
            frsd_phase_texture();
        break;
    case 3:
        if (!fr_hold_paint)
            frsd_stamp_sites();
        fr_phase = 4;
        break;
    case 4:
        if (!fr_hold_paint)
            fr_copy_surface_texture();
        if (fr_planet)
            fr_text_planet = static_cast<int32_t>(fr_planet->number);
        fr_phase = 5;
        break;
    case 5:
        frsd_phase_select();
        break;
    case 6:
        // Cleared before grouping and splitting, so phase 10 normalises only what this cycle
        // wrote.
        std::memset(fr_db->vertex_normal, 0, sizeof fr_db->vertex_normal);
        fr_phase = 7;
        break;
    case 7:
        frsd_group_faces();
        // Cleared before subdivision; while it is set, frsd_subdivide_step keeps splitting even
        // past its limits.
        fr_split_pending = 0;
        fr_phase = 8;
        break;
    case 8:
        frsd_subdivide_step();
        break;
    case 9:
        // Colouring spans as many steps as frtstx_colour_faces needs and moves on once it returns
        // nonzero.
        if (frtstx_colour_faces())
            fr_phase = 10;
        break;
    case 10:
        frsd_normalise_normals();
        fr_phase = 11;
        break;
    case 11:
        fr_measure_player();
        frve_create_vegetation();
        // The cursor is zeroed when splitting ends; the phase repeats until it has covered every
        // split face.
        if (frve_face_cursor >= fr_split_poly->face_count)
            fr_phase = 12;
        break;
    case 12:
        fr_measure_player();
        fran_create_animals();
        if (fran_face_cursor >= fr_split_poly->face_count)
            fr_phase = 13;
        break;
    case 13:
        fran_create_act_animals();
        fr_phase = 14;
        break;
    case 14:
        fr_measure_player();
        if (fr_step_count > 49) {
            frve_swap_vegetation();
            fr_phase = 15;
        }
        break;
    case 15:
        frsd_phase_commit();
        break;
    default:
        // An unknown phase restarts the cycle at selection.
        fr_phase = 5;
        break;
    }
    if (slot >= 0)
        ut_end_profile(slot);
    // The test dump's hashing stays out of the commit's timing.
    if (phase == 15) {
        frsd_dump_cycle();
        frsd_dump_groups();
    }
}

} // namespace

/*
==================
fr_copy_surface_texture

The painted map into its texture surface, whole, once per planet.
==================
*/
void fr_copy_surface_texture()
{
    const BMT_texture *t = fr_noise_layer.texture;
    if (t && t->pixels && t->surface)
        bm_copy_text_image_to_surface(t->pixels, t->width, t->height, t->surface);
}

/*
==================
frsd_cull_sd_fractal_poly_faces

One bounded step; the near faces and the clouds follow every step, whatever the phase.
==================
*/
void frsd_cull_sd_fractal_poly_faces()
{
    // A ringed planet hands every step to the ring code.
    if (fr_planet && fr_planet->ring) {
        frrg_cull_sd_fractal_poly_faces();
        return;
    }
    // Steps run during the first cycle, before fr_active is set, and afterwards only while it is
    // set.
    if ((!fr_active && !fr_first_cycle) || !fr_split_poly || !fr_base_poly || !fr_db)
        return;
    LOG_TRACE("TICK BEFORE SUB %d PHASE %d Subdiv %d Faces %d",
              static_cast<int>(host_tick_count()), static_cast<int>(fr_phase),
              static_cast<int>(fr_level), static_cast<int>(fr_split_poly->face_count));
    ++fr_step_count;
    frsd_run_phase();
    // The near cycle follows the camera, not the player, and runs together with the clouds after
    // every build step.
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    frnr_near_faces_sd(fr_planet, camera);
    frcl_create_clouds();
}

/*
==================
frsd_select_near_faces

The cut is the horizon circle widened by 30 percent, never below the minimum; a viewer too close
for that (or inside the sphere, where the horizon is undefined) steps back 0.2 radii first. A
viewer at the very centre looks along +z.
==================
*/
void frsd_select_near_faces(PLT_planet *planet, const float viewer[3])
{
    FRT_fractal_poly &base = *fr_base_poly;
    FRT_fractal_poly &split = *fr_split_poly;
    const float R = planet->radius;
    float v[3] = {viewer[0], viewer[1], viewer[2]};
    // d points from the viewer to the planet centre, and D is their distance.
    MTT_vector d = {base.position[0] - v[0], base.position[1] - v[1], base.position[2] - v[2]};
    float D = mt_det_vector_length(&d);
    MTT_vector unit = D > 0.0f ? MTT_vector{d.x / D, d.y / D, d.z / D} : MTT_vector{0.0f, 0.0f, 1.0f};
    // (R / D) * sqrt(D*D - R*R) is the horizon circle's radius. With R 1000 and D 2000 that is 0.5
    // * 1732 = 866, widened to 1126. Inside the sphere the root is NaN.
    float c = D > 0.0f ? 1.3f * (R / D) * std::sqrt(D * D - R * R) : NAN;
    // The negated test also catches NaN, so a viewer at the centre or inside the sphere takes the
    // minimum.
    if (!(c >= fr_min_cut_radius)) {
        c = fr_min_cut_radius;
        // unit points toward the centre, so subtracting it moves the viewer 0.2 R away from the
        // centre; c stays at the minimum.
        v[0] -= unit.x * 0.2f * R;
        v[1] -= unit.y * 0.2f * R;
        v[2] -= unit.z * 0.2f * R;
        d = {base.position[0] - v[0], base.position[1] - v[1], base.position[2] - v[2]};
        D = mt_det_vector_length(&d);
    }
    for (int k = 0; k < 3; ++k) {
        fr_view_pos[k] = v[k];
        fr_view_offset[k] = base.position[k] - v[k];
    }
    fr_cut_radius = c;
    mt_det_vector_angles(&d, &d, &fr_view_angles[0], &fr_view_angles[1], &fr_view_angles[2]);
    // The split mesh is emptied and takes the base placement before faces are copied in.
    split.face_count = split.vertex_count = 0;
    for (int k = 0; k < 3; ++k) {
        split.position[k] = base.position[k];
        split.angles[k] = base.angles[k];
    }
    fr_transform_to_view(&base, fr_view_offset, fr_view_angles[0], fr_view_angles[1],
                         fr_view_angles[2]);

    float nearest = 100000000.0f;
    fr_max_face_radius = 0.0f;
    const uint32_t faces = base.face_count < static_cast<uint32_t>(SD_COMP_MAX)
                               ? base.face_count
                               : static_cast<uint32_t>(SD_COMP_MAX);
    uint32_t n = 0;
    for (uint32_t i = 0; i < faces; ++i) {
        const uint32_t *fv = base.faces[i].vertex;
        const MTT_vector &a = base.view_vertices[fv[0]], &b = base.view_vertices[fv[1]],
                         &cc = base.view_vertices[fv[2]];
        // A face is kept only when its first corner's view z is below D and, next, its centroid
        // lies within c of the view axis.
        if (!(a.z < D))
            continue;
        const MTT_vector centre = {(a.x + b.x + cc.x) / 3.0f, (a.y + b.y + cc.y) / 3.0f,
                                   (a.z + b.z + cc.z) / 3.0f};
        const float r = std::sqrt(centre.x * centre.x + centre.y * centre.y);
        if (!(r < c))
            continue;
        split.faces[n] = base.faces[i];
        // Each selected face starts at history step 1 from base face i, with no site links.
        fr_db->history[n] = {1, i};
        fr_db->base_face[n] = i;
        fr_db->city[n] = fr_db->volcano[n] = fr_db->crater[n] = FR_NO_LINK;
        if (r < nearest) {
            nearest = r;
            // Taken from the model vertices, not the view vertices.
            const MTT_vector &m = base.vertices[fv[0]];
            fr_near_vert[0] = m.x, fr_near_vert[1] = m.y, fr_near_vert[2] = m.z;
        }
        const MTT_vector e = {a.x - centre.x, a.y - centre.y, a.z - centre.z};
        const float radius = mt_det_vector_length(&e);
        if (radius > fr_max_face_radius)
            fr_max_face_radius = radius;
        ++n;
    }
    split.face_count = n;
    fr_selected_faces = n;

    // base_remap is reset to all bits set before fr_copy_base_vert is called for each corner with
    // the running vertex count.
    std::memset(fr_db->base_remap, 0xFF, sizeof fr_db->base_remap);
    uint32_t vertex_count = 0;
    for (uint32_t f = 0; f < n; ++f) {
        FRT_fractal_face &face = split.faces[f];
        for (int k = 0; k < 3; ++k) {
            fr_copy_base_vert(&base, &split, &face.vertex[k], &vertex_count);
            // Texture coordinates of 0 to 511 become 0 to 1: 511 maps to 1.0, and 256 to about
            // 0.501.
            fr_db->face_map[f][k][0] = static_cast<float>(face.uv[k][0]) / 511.0f;
            fr_db->face_map[f][k][1] = static_cast<float>(face.uv[k][1]) / 511.0f;
        }
    }
    split.vertex_count = vertex_count;
    for (uint32_t f = 0; f < n; ++f)
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = split.faces[f].vertex[k];
            frts_set_water_vert(&split, f, i, mt_det_vector_length(&split.vertices[i]));
        }

    // The last City DB record on a base face wins; a record naming a face past the base mesh
    // links nothing.
    static uint32_t links[SD_COMP_MAX];
    std::memset(links, 0xFF, sizeof links);
    if (frbd_city_db) {
        // Summed in 64 bits so the two counts cannot wrap, then capped at the instance table's
        // size.
        uint64_t sites = static_cast<uint64_t>(frbd_city_db->cities) + frbd_city_db->bases;
        if (sites > static_cast<uint64_t>(SDBD_MAX_INSTANCES))
            sites = SDBD_MAX_INSTANCES;
        for (uint32_t s = 0; s < sites; ++s) {
            const uint32_t face = frbd_city_db->instances[s].city.face;
            if (face < faces)
                links[face] = s;
        }
    }
    // Each selected face takes the link of the base face it came from.
    for (uint32_t f = 0; f < n; ++f)
        fr_db->city[f] = links[fr_db->base_face[f]];

    // Past the tables' capacities a site face keeps no record and splits as plain ground.
    frvc_volcano_count = 0;
    frtscr_crater_count = 0;
    for (uint32_t f = 0; f < n; ++f) {
        // Types 33 and 34 get a volcano and type 32 a crater; both counts restart every selection.
        const uint8_t type = split.faces[f].type;
        if ((type == 33 || type == 34) && frvc_volcanoes &&
            frvc_volcano_count < static_cast<uint32_t>(FR_MAX_VOLCANOES)) {
            frvc_create_volcano(&split, f, &frvc_volcanoes[frvc_volcano_count], 0);
            fr_db->volcano[f] = frvc_volcano_count++;
        } else if (type == 32 && frtscr_craters &&
                   frtscr_crater_count < static_cast<uint32_t>(FR_MAX_CRATERS)) {
            frtscr_create_crater(&split, f, &frtscr_craters[frtscr_crater_count]);
            fr_db->crater[f] = frtscr_crater_count++;
        }
    }
}

/*
==================
frsd_subdivide_step

A limit is tested only before a midpoint half-step, so a split whose midpoints exist is always
finished.
==================
*/
void frsd_subdivide_step()
{
    FRT_fractal_poly &m = *fr_split_poly;
    // Example: 15999 faces at level 5 split once more, while 16000 faces stop, unless a split is
    // pending.
    if ((m.face_count > 0 && m.face_count < FR_SPLIT_FACE_LIMIT &&
         m.vertex_count < FR_SPLIT_VERT_LIMIT && fr_level < FR_TOP_LEVEL) ||
        fr_split_pending) {
        fr_split_face_count = m.face_count;
        fr_corner_window_start = m.face_count;
        // Without a completion the level stays, and the same split continues on the next step.
        if (frts_tessellate(&m, fr_level))
            ++fr_level;
        return;
    }
    // Splitting ends: the cursors for colouring, vegetation and corners restart, and the split
    // mesh is moved into the view frame that the queries read from phase 9 on.
    fr_phase = 9;
    frtstx_colour_cursor = 0;
    frve_face_cursor = 0;
    frve_tree_count = 0;
    fr_corner_cursor = fr_split_face_count;
    fr_transform_to_view(&m, fr_view_offset, fr_view_angles[0], fr_view_angles[1],
                         fr_view_angles[2]);
}

/*
==================
frsd_stamp_sites

Volcanoes, then cities, then bases. A site whose face is past the base mesh is skipped.
==================
*/
void frsd_stamp_sites()
{
    if (!fr_planet || !fr_base_poly || !fr_noise_layer.texture)
        return;
    const FRT_fractal_poly &base = *fr_base_poly;
    // Face coordinates are in 512ths of the texture width: with a 1024-wide texture, u 100 lands
    // on pixel 200.
    const float scale = static_cast<float>(fr_noise_layer.texture->width) / 512.0f;
    const auto stamp = [&](uint32_t face, float centre, const float corners[3]) {
        // A face past the base mesh, or past the mesh tables, is skipped.
        if (face >= base.face_count || face >= static_cast<uint32_t>(SD_COMP_MAX))
            return;
        const FRT_fractal_face &f = base.faces[face];
        float x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = static_cast<float>(f.uv[k][0]) * scale;
            y[k] = static_cast<float>(f.uv[k][1]) * scale;
        }
        const float cx = (x[0] + x[1] + x[2]) / 3.0f, cy = (y[0] + y[1] + y[2]) / 3.0f;
        // Shades the triangle from a centre height at its centroid toward the three corner
        // heights.
        txgn_draw_shaded_quad(&fr_noise_layer, cx, cy, x[0], y[0], x[1], y[1], x[2], y[2], centre,
                              corners[0], corners[1], corners[2]);
    };
    const PLT_planet &p = *fr_planet;
    const uint32_t volcanoes = p.volcano_count < static_cast<uint32_t>(PL_MAX_VOLCANOES)
                                   ? p.volcano_count
                                   : static_cast<uint32_t>(PL_MAX_VOLCANOES);
    for (uint32_t i = 0; i < volcanoes; ++i)
        stamp(p.volcanoes[i].face, 1.0f, p.volcanoes[i].corner_heights);
    // Bases follow the cities in the same array; the sum is taken in 64 bits and capped at
    // PL_MAX_CITIES.
    uint64_t sites = static_cast<uint64_t>(p.city_count) + p.base_count;
    if (sites > static_cast<uint64_t>(PL_MAX_CITIES))
        sites = PL_MAX_CITIES;
    for (uint32_t i = 0; i < sites; ++i)
        stamp(p.cities[i].face, p.cities[i].top_height, p.cities[i].corner_heights);
}
