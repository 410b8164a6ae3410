// The help overlay's STAR TYPES page: the ten spectral types with their colours and temperatures.
#include "screens/cockpit/help.h"

#include "base/log.h"
#include "base/models.h"
#include "base/screen.h"
#include "galaxy/galaxy.h"
#include "geometry/geometry_texture.h"
#include "platform/platform.h"
#include "render/render.h"
#include "scene/scene.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>

const HLSTT_star_type hlst_star_types[HLST_STAR_TYPES] = {
    {"Type O", "Blue", 26, 'O', 25000, 50000},
    {"Type B", "Blue-White", 25, 'B', 11000, 25000},
    {"Type A", "White", 20, 'A', 7500, 11000},
    {"Type F", "Green-White", 24, 'A', 6000, 7500},
    {"Type G", "Yellow", 21, 'G', 5000, 6000},
    {"Type K", "Yellow-Orange", 23, 'K', 3500, 5000},
    {"Type M", "Red", 22, 'M', 0, 3500},
    {"Type C", "Carbon Star-Type K/M", 22, 'C', 0, 3500},
    {"Type R", "Carbon Star-Type K", 23, 'K', 3500, 5000},
    {"Type N", "Carbon Star-Type M", 22, 'N', 0, 3500},
};
uint32_t hlst_star_type = 0;
uint32_t hlst_star_colour = 0;
WNT_list_item hlst_star_list[HLST_STAR_TYPES] = {};
uint32_t hl_help_poly = HL_NO_POLY;

namespace {

PLT_planet hlst_sun;
RNT_poly hlst_sun_poly;

// The help's sun wears a texture slot of its own, one of the gaps of the fixed slot layout: made
// in the system's sun slot it would change the current system's sun wherever that is drawn.
constexpr int HLST_SUN_SLOT = 93;

// The help's slot at the size of the system's sun texture, blank; made again when that size
// has changed since.
BMT_texture *hlst_sun_texture()
{
    BMT_texture &sun = bm_textures[TX_SLOT_SUN];
    BMT_texture &t = bm_textures[HLST_SUN_SLOT];
    if (!t.surface || t.width != sun.width || t.height != sun.height) {
        dd_release_surface(t.surface);
        txut_create_texture_map(sun.width, sun.height, 0, 1, &t);
    }
    return &t;
}

} // namespace

/*
==================
hlst_reserve_help_poly

The help model slot: one "Poly Table" id and a record of up to 3500 vertices, claimed once at
start-up while the pools are still free, so the STAR TYPES page has its sun however full the
tables grow later. When either is missing nothing is claimed and the page shows no sun.
==================
*/
bool hlst_reserve_help_poly()
{
    if (hl_help_poly != HL_NO_POLY)
        return true;
    if (!sp_poly_table)
        return false;
    const uint32_t id = sp_find_free_poly_def_table();
    if (id == HL_NO_POLY || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return false;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(3500, &model, &size_class) != 0 || !model)
        return false;
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    model->vertex_count = 1;
    std::snprintf(model->name, sizeof model->name, "HELP POLYGON");
    hl_help_poly = id;
    return true;
}

/*
==================
hlst_create_star_model

The sun of the chosen type, seeded by the current system's star, built into the help model slot.
Without a slot, or with a slot whose model record is gone, there is no sun to show: the drawing
makes the same check.
==================
*/
void hlst_create_star_model()
{
    if (hlst_star_type >= HLST_STAR_TYPES)
        return;
    hlst_star_colour = gldb_det_star_colour(static_cast<uint8_t>(hlst_star_types[hlst_star_type].colour_letter));
    if (hl_help_poly == HL_NO_POLY || !sp_poly_table || !sp_poly_table[hl_help_poly].model)
        return;
    std::memset(static_cast<void *>(&hlst_sun), 0, sizeof hlst_sun);
    hlst_sun.star = static_cast<uint32_t>(sl_system_state.star);
    hlst_sun.hip_id = static_cast<uint32_t>(sl_system_state.hip_id);
    hlst_sun.number = 0;
    hlst_sun.type = hlst_star_types[hlst_star_type].sun_type;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    pl_generate_planet(&hlst_sun, origin, 1);
    BMT_texture *texture = hlst_sun_texture();
    hlst_sun.texture = HLST_SUN_SLOT;
    SPT_poly_entry &slot = sp_poly_table[hl_help_poly];
    rn_init_poly(&hlst_sun_poly);
    hlst_sun_poly.poly_def_id = hl_help_poly;
    hlst_sun.poly = &hlst_sun_poly;
    hlst_sun.atmos_poly = nullptr;
    pl_generate_planet_structure(&hlst_sun, origin, slot.size_class, slot.model);
    slot.model->texture = texture;
    ut_diag("\n%x %d %d %d", hl_help_poly, static_cast<int>(hlst_star_type), static_cast<int>(slot.model->vertex_count),
            static_cast<int>(sp_poly_table[hl_help_poly].model ? sp_poly_table[hl_help_poly].model->vertex_count : 0));
}

/*
==================
hlst_star_win_da_cb

The sun turning slowly at the origin's camera, far enough to fit the view with room for its glare.
The flight camera is put back afterwards.
==================
*/
void hlst_star_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    const float factor = hl_draw_view_background(x, y, 10);
    if (hl_help_poly != HL_NO_POLY && hlst_sun.poly == &hlst_sun_poly && factor > 0.0f && sp_poly_table &&
        sp_poly_table[hl_help_poly].model) {
        const SCT_view saved = sc_view;
        sc_view.x = sc_view.y = sc_view.z = 0.0f;
        sc_view.ax = sc_view.ay = sc_view.az = 0;
        RNT_poly &p = hlst_sun_poly;
        rn_init_poly(&p);
        p.poly_def_id = hl_help_poly;
        p.x = p.y = 0.0f;
        p.z = sp_poly_table[hl_help_poly].model->radius / factor * 1.2f;
        p.scale = 1.0f;
        p.ax = hl_x_angle, p.ay = hl_y_angle, p.az = hl_z_angle;
        p.in_use = 1;
        rnsl_render_sun(&hlst_sun, hlst_star_colour);
        sc_view = saved;
    }
    hl_finish_view();
}

/*
==================
hlst_create_star_text

The hottest type has no upper bound: its range reads as open, " >  " taking the place of the " - "
before the missing highest temperature.
==================
*/
void hlst_create_star_text()
{
    hl_help_text[0] = '\0';
    if (hlst_star_type >= HLST_STAR_TYPES)
        return;
    const HLSTT_star_type &t = hlst_star_types[hlst_star_type];
    char range[64];
    if (t.lowest == 0)
        std::snprintf(range, sizeof range, "< ");
    else
        std::snprintf(range, sizeof range, "%u K - ", t.lowest);
    const size_t n = std::strlen(range);
    if (t.highest < 40000)
        std::snprintf(range + n, sizeof range - n, "%u K", t.highest);
    else if (n >= 3)
        std::snprintf(range + n - 3, sizeof range - (n - 3), " >  ");
    std::snprintf(hl_help_text, HL_HELP_TEXT_SIZE, "\n %.30s\n\n Spectra            : %.30s\n Temperature        : %s",
                  t.name, t.spectra, range);
}

void hlst_star_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 4) {
        hl_view_option_cb(pane, gadget);
        return;
    }
    if (pane != 1 || gadget != 0 || !hl_help_win)
        return;
    const uint32_t row = hl_help_win->panes[1].body.gadgets[0].c.u;
    if (row == hlst_star_type || row >= HLST_STAR_TYPES)
        return;
    hlst_star_type = row;
    hlst_create_star_model();
    hlst_create_star_text();
}

/*
==================
hlst_create_star_win

The ten types, the first shown beside its turning sun.
==================
*/
void hlst_create_star_win()
{
    for (uint32_t i = 0; i < HLST_STAR_TYPES; ++i) {
        std::snprintf(hlst_star_list[i].text, WN_LABEL_SIZE, "%.30s", hlst_star_types[i].name);
        hlst_star_list[i].id = i;
    }
    hl_build_page("STAR TYPES", hlst_star_list, HLST_STAR_TYPES, hlst_star_win_cb);
    hl_star_page_layout();
    hl_add_view_options(hlst_star_win_da_cb, hlst_star_win_cb, 320, 10, false);
    hlst_star_type = 0;
    hlst_create_star_model();
    hlst_create_star_text();
}
