// Running the build machine to the end of a cycle at once, silently or behind a progress box, and
// the cycle's dump line.
#include "surface/surface.h"

#include "base/log.h"
#include "host/host_system.h"
#include "ui/ui.h"

#include <cstdio>

uint8_t fr_hold_paint = 0;

namespace {

// A machine that never comes back to phase 5 would hold the frame loop for ever.
constexpr uint32_t FR_RUN_CAP = 20000;

bool fr_surface_running()
{
    return fr_active || frrg_active || fr_first_cycle;
}

struct FR_hash {
    uint32_t value = 2166136261u;
    void add(const void *data, size_t size)
    {
        const uint8_t *bytes = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 16777619u;
        }
    }
};

} // namespace

/*
==================
fr_complete_fractal

Stops after 20000 steps with one error entry.
==================
*/
void fr_complete_fractal()
{
    if (!fr_surface_running())
        return;
    for (uint32_t n = 0;; ++n) {
        if (n >= FR_RUN_CAP) {
            LOG_ERROR("Surface build did not finish its cycle in %u steps (phase %u)", FR_RUN_CAP,
                      static_cast<unsigned>(fr_phase));
            return;
        }
        frsd_cull_sd_fractal_poly_faces();
        if (fr_phase == 5 || !fr_surface_running())
            return;
    }
}

/*
==================
fr_complete_fractal_unpainted

For a caller that blanks the surface texture and paints it whole again afterwards (the display-mode
change): a load still making its map leaves the painting, the site stamps and the copy into the
texture surface undone, since all three would be thrown away.
==================
*/
void fr_complete_fractal_unpainted()
{
    fr_hold_paint = 1;
    fr_complete_fractal();
    fr_hold_paint = 0;
}

/*
==================
fr_progress_text

The progress box's words and percentage for the machine's phase.
==================
*/
int32_t fr_progress_text(uint8_t phase, char *text, size_t size)
{
    const uint32_t faces = fr_split_poly ? fr_split_poly->face_count : 0;
    const auto share = [faces](uint32_t cursor) {
        return faces ? static_cast<int32_t>(static_cast<uint64_t>(cursor) * 100u / faces) : 0;
    };
    switch (phase) {
    case 11:
        std::snprintf(text, size, "CREATING : Fractal Vegetation %d", static_cast<int>(frve_face_cursor));
        return share(frve_face_cursor);
    case 12:
        std::snprintf(text, size, "CREATING : Fractal Fauna %d", static_cast<int>(fran_face_cursor));
        return share(fran_face_cursor);
    case 15:
        std::snprintf(text, size, "LOADING : Fractal Vertex Buffers");
        return 90;
    default:
        std::snprintf(text, size, "EXECUTING : Fractal State");
        return static_cast<int32_t>(phase) * 100 / 15;
    }
}

/*
==================
fr_complete_fractal_status

Each box flips the screen and pumps the window's messages, so the window keeps answering while
the frame loop waits. Both runs stop after 20000 steps with one error entry.
==================
*/
void fr_complete_fractal_status(uint8_t start_phase)
{
    if (!fr_surface_running())
        return;
    if (!(fr_planet && fr_planet->ring)) {
        fr_text_column = fr_text_row = 0;
        if (fr_noise_layer.texture)
            txgn_create_sphere_text_part(&fr_noise_layer, fr_noise_lattice, &fr_text_column,
                                         &fr_text_row, 100000000u);
        fr_copy_surface_texture();
    }
    fr_height_guard = bm_textures[86].pixels;
    fr_phase = start_phase;
    uint32_t steps = 0;
    const auto capped = [&steps]() {
        if (++steps <= FR_RUN_CAP)
            return false;
        LOG_ERROR("Surface build did not finish its cycle in %u steps (phase %u)", FR_RUN_CAP,
                  static_cast<unsigned>(fr_phase));
        return true;
    };
    if (start_phase == 0)
        while (fr_phase != 5 && fr_surface_running()) {
            if (capped())
                return;
            frsd_cull_sd_fractal_poly_faces();
        }
    char text[64];
    do {
        if (capped())
            return;
        wn_show_progress(text, fr_progress_text(fr_phase, text, sizeof text), 2);
        HostMsg msg;
        while (host_peek_message(&msg))
            host_dispatch_message(&msg);
        frsd_cull_sd_fractal_poly_faces();
    } while (fr_phase != 5 && fr_surface_running());
}

/*
==================
frsd_dump_cycle

The "surface cycle" line as phase 15 ends: the cycle's mesh, what the player's point answers, and
hashes of the heights and colours, so two runs can be compared.
==================
*/
void frsd_dump_cycle()
{
    if (!host_dump_active() || !fr_split_poly || !fr_db)
        return;
    const FRT_fractal_poly &m = *fr_split_poly;
    const uint32_t verts = m.vertex_count < static_cast<uint32_t>(FR_MAX_VERTS)
                               ? m.vertex_count
                               : static_cast<uint32_t>(FR_MAX_VERTS);
    const uint32_t faces = m.face_count < static_cast<uint32_t>(FR_MAX_FACES)
                               ? m.face_count
                               : static_cast<uint32_t>(FR_MAX_FACES);
    FR_hash heights;
    heights.add(fr_db->height, sizeof(float) * verts);
    FR_hash colours;
    for (uint32_t f = 0; f < faces; ++f) {
        const FRT_fractal_face &face = m.faces[f];
        colours.add(face.uv, sizeof face.uv);
        colours.add(face.land, sizeof face.land);
        colours.add(face.water, sizeof face.water);
        colours.add(face.water_weight, sizeof face.water_weight);
    }
    float p[3];
    if (fr_player_position) {
        fr_player_position(p);
    } else {
        p[0] = fr_view_pos[0], p[1] = fr_view_pos[1], p[2] = fr_view_pos[2];
    }
    float altitude = 1000000.0f;
    uint32_t type = 1;
    const int result = fr_det_altitude(p, &altitude, &type);
    host_dump_line("surface", "cycle %u %u %u %u %.9g %.9g %u %u %u %.9g %d %.9g %08x %08x",
                   static_cast<unsigned>(fr_level), fr_selected_faces, faces, verts,
                   static_cast<double>(fr_cut_radius), static_cast<double>(fr_max_face_radius),
                   frvc_volcano_count, frtscr_crater_count, frnr_near_count,
                   static_cast<double>(altitude), result, static_cast<double>(fr_det_daylight(p)),
                   heights.value, colours.value);
}
