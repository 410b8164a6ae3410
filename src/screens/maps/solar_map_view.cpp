// The planet window's 3-D preview: the turning sun, the planet with its cities and the chosen
// autopilot destination, its station, an animal or a tree or plant before the planet as backdrop.
#include "screens/maps/solar_map.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "host/host_gfx.h"
#include "life/life.h"
#include "platform/platform.h"
#include "platform/platform_input.h"
#include "platform/platform_states.h"
#include "ships/ships.h"
#include "screens/screens.h"

#include <cstring>

// Draws the planet window's 3-D preview into its drawing pane, in the mode the window's pages
// chose. slmpwn_planet_win_da_cb resets the camera and the shared local model record, sets lights
// and the viewport, then draws one of five views: sun, planet, station, flora or fauna. The last
// three first draw the page's planet as a backdrop, then clear the depth buffer and draw their own
// model over it. Each view borrows the planet's model pointers, points them at the local records
// placed for the preview, draws, and restores them. The create functions build the animal or
// vegetation model that the preview keeps between frames.
SDANT_animal slmpwn_animal;
SDANT_anim_state slmpwn_animal_anim;

namespace {

constexpr uint32_t VIEW_WIDTH = 270;
constexpr uint32_t MARKER_BLUE = 0x0000DF, WHITE = 0xFFFFFF;
constexpr float PLANET_PROJECTION = 0.4599f;
// Matches the 65535 that slmpwn_veg_pd_id starts at; it marks "no model".
constexpr uint16_t NO_POLY = 65535;

// slmpwn_local is reset every frame by slmpwn_init_local and then positioned by whichever view
// draws. slmpwn_local2 is only ever a copy of it, used as the atmosphere shell.
RNT_poly slmpwn_local, slmpwn_local2;
float slmpwn_view_factor = 0.46206f;
// The viewport of the last preview, for the surface pick and the marks.
int32_t slmpwn_vx, slmpwn_vy, slmpwn_vw, slmpwn_vh;

// Called after each host device call that stores its result in in_dx.d3d_result. A failure is
// logged and drawing goes on.
void slmpwn_check(const char *message)
{
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("slmpwn_prepare_view_port", "%s : %x", message, static_cast<uint32_t>(in_dx.d3d_result));
}

void slmpwn_camera_at_origin()
{
    sc_view.x = sc_view.y = sc_view.z = 0.0f;
    sc_view.ax = sc_view.ay = sc_view.az = 0;
}

// Resets the shared preview record each frame. No model is attached until a view sets poly_def_id,
// and the angles start at the current turn angle.
void slmpwn_init_local(RNT_poly *poly)
{
    rn_init_poly(poly);
    poly->scale = 1.0f;
    poly->kind = 1;
    poly->colour = 0xDF0000;
    poly->in_use = 1;
    poly->render_mode = 0;
    poly->texture_address = 1;
    poly->texture_override = nullptr;
    poly->poly_def_id = NO_POLY;
    poly->ax = 0, poly->ay = slmpwn_y_angle, poly->az = 300;
}

// Advances the turn by 10 and wraps to 0 at 3600, but only while the "ROTATE " box holds 1. When
// it is off, the slider in the window sets slmpwn_y_angle directly.
void slmpwn_turn()
{
    if (slmpwn_rotate != 1)
        return;
    slmpwn_y_angle += 10;
    if (slmpwn_y_angle >= 3600)
        slmpwn_y_angle = 0;
}

// The view is inset by 10 on each axis. Its height keeps the 248:300 ratio: 270 * 248 / 300 = 223
// in integer maths. slmpwn_place and the mouse pick use these stored values.
void slmpwn_viewport(int32_t x, int32_t y)
{
    wnut_prepare_view_port(x + 10, y + 10, VIEW_WIDTH, &slmpwn_view_factor);
    slmpwn_vx = x + 10, slmpwn_vy = y + 10;
    slmpwn_vw = static_cast<int32_t>(VIEW_WIDTH);
    slmpwn_vh = static_cast<int32_t>(VIEW_WIDTH * 248 / 300);
}

// Gives 0 when the table is absent, the id is out of range or the slot has no model. A view then
// places its model at depth 0.
float slmpwn_model_radius(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table[id].model)
        return 0.0f;
    return sp_poly_table[id].model->radius;
}

// The planet of the page with its models swapped for the two local ones; false when it has none.
bool slmpwn_swap_in(PLT_planet &p, RNT_poly **saved_body, RNT_poly **saved_atmos)
{
    *saved_body = p.poly;
    *saved_atmos = p.atmos_poly;
    if (!p.poly)
        return false;
    slmpwn_local.poly_def_id = p.poly->poly_def_id;
    p.poly = &slmpwn_local;
    if (pl_is_solid(p.type) && *saved_atmos) {
        slmpwn_local2 = slmpwn_local;
        slmpwn_local2.poly_def_id = (*saved_atmos)->poly_def_id;
        slmpwn_local2.kind = RN_KIND_ATMOSPHERE;
        p.atmos_poly = &slmpwn_local2;
    } else {
        p.atmos_poly = nullptr;
    }
    return true;
}

PLT_planet *slmpwn_page_planet()
{
    if (!slmp_planets || slmpwn_planet_id >= slmp_planet_count)
        return nullptr;
    return &slmp_planets[slmpwn_planet_id];
}

// A surface point on the preview's screen; false when it faces away or lies behind the camera.
bool slmpwn_place(const float *local, float d, float s, int32_t *sx, int32_t *sy)
{
    MTT_vector p = {local[0], local[1], local[2]};
    mt_rotate_vector(&p, 0, slmpwn_y_angle, 300);
    const float z = p.z + d;
    if (!(z > SLMP_MIN_DEPTH))
        return false;
    *sx = static_cast<int32_t>(static_cast<float>(slmpwn_vx + slmpwn_vw / 2) + p.x / z * s);
    *sy = static_cast<int32_t>(static_cast<float>(slmpwn_vy + slmpwn_vh / 2) + p.y / z * s);
    return p.z < 0.0f;
}

void slmpwn_marker(int32_t x, int32_t y)
{
    // Draws two glyphs of the font at the same spot, offset by 4 so the 9×9 cell is centred on the
    // point: a blue one, with one in the text colour over it.
    const char dot[2] = {static_cast<char>(155), 0}, ring[2] = {static_cast<char>(154), 0};
    rndd_draw_str(nullptr, dot, MARKER_BLUE, x - 4, y - 4, rndd_font.sheet, 9, 9, rndd_font.cell_size);
    rndd_draw_str(nullptr, ring, in_window_settings.text_colour, x - 4, y - 4, rndd_font.sheet, 9, 9,
                  rndd_font.cell_size);
}

void slmpwn_text(const char *text, int32_t x, int32_t y)
{
    rndd_draw_str(nullptr, text, in_window_settings.text_colour, x, y, rndd_font.sheet, 7, 11, rndd_font.cell_size);
}

// The sun turns by 10 on every call, whatever the "ROTATE " box holds. It is set back from the
// camera by 1.2 times the distance at which its radius fills the view factor: r = 100 gives 100 /
// 0.46206 * 1.2 ≈ 260. The first sun's colour is used, or white when there is none.
void slmpwn_draw_sun()
{
    PLT_planet *sun = slmp_planets;
    if (!sun || !sun->poly)
        return;
    slmpwn_y_angle = (slmpwn_y_angle + 10) % 3600;
    slmpwn_local.poly_def_id = sun->poly->poly_def_id;
    const float r = slmpwn_model_radius(slmpwn_local.poly_def_id);
    slmpwn_local.x = slmpwn_local.y = 0.0f;
    slmpwn_local.z = r / slmpwn_view_factor * 1.2f;
    slmpwn_local.ay = slmpwn_y_angle;
    RNT_poly *saved = sun->poly;
    sun->poly = &slmpwn_local;
    rnsl_render_sun(sun, sl_suns ? sl_suns[0].colour : WHITE);
    sun->poly = saved;
}

void slmpwn_draw_planet()
{
    PLT_planet *pp = slmpwn_page_planet();
    if (!pp)
        return;
    PLT_planet &p = *pp;
    slmpwn_turn();
    // s maps half the view height to the projection constant: (223 / 2 = 111) / 0.4599 ≈ 241.
    // Ringed planets sit nearer (0.9) than others (1.15), so the rings take more of the frame.
    const float s = static_cast<float>(slmpwn_vh / 2) / PLANET_PROJECTION;
    const float d = p.visible_radius / slmpwn_view_factor * (p.ring ? 0.9f : 1.15f);
    slmpwn_local.x = slmpwn_local.y = 0.0f, slmpwn_local.z = d;
    slmpwn_local.ay = slmpwn_y_angle;
    RNT_poly *saved_body = nullptr, *saved_atmos = nullptr;
    if (!slmpwn_swap_in(p, &saved_body, &saved_atmos))
        return;
    // Cities and their markers are shown only on planets the game marks as explored. The city
    // index is bounded both by the planet's count and by the array size.
    const bool explored = gldb_det_planet_explored(sl_system_state.star, static_cast<int>(slmpwn_planet_id)) != 0;
    const bool city = explored && slmpwn_city_id < p.city_count && slmpwn_city_id < static_cast<uint32_t>(PL_MAX_CITIES);
    int32_t cx = 0, cy = 0;
    bool city_front = false;
    if (city) {
        // The leader lines are drawn in white before the planet so the planet covers the parts
        // that run behind it. They are redrawn in the text colour afterwards, only when the point
        // faces the camera.
        city_front = slmpwn_place(p.cities[slmpwn_city_id].centre, d, s, &cx, &cy);
        rndd_draw_hline(slmpwn_vx + 10, cx, cy, WHITE);
    }
    const bool dest = slmp_snap_planet == static_cast<int32_t>(slmpwn_planet_id) && slmp_dest_vertex != -1;
    SPT_d3d_poly_def *model = pl_det_poly_def(saved_body);
    int32_t dx = 0, dy = 0;
    bool dest_front = false;
    // The destination vertex is checked against the real body model saved before the swap, so a
    // stale index from another planet is not read.
    const bool dest_ok = dest && model && static_cast<uint32_t>(slmp_dest_vertex) < model->vertex_count;
    if (dest_ok) {
        const D3DVERTEX &v = sp_poly_def_vertices(model)[slmp_dest_vertex];
        const float local[3] = {v.x, v.y, v.z};
        dest_front = slmpwn_place(local, d, s, &dx, &dy);
        rndd_draw_hline(slmpwn_vx + 5, dx, dy, WHITE);
    }
    rnsl_render_planet(&p);
    if (explored) {
        const uint32_t cities = std::min<uint32_t>(p.city_count, PL_MAX_CITIES);
        for (uint32_t c = 0; c < cities; ++c) {
            int32_t x = 0, y = 0;
            if (slmpwn_place(p.cities[c].centre, d, s, &x, &y))
                slmpwn_marker(x, y);
        }
    }
    const uint32_t text = in_window_settings.text_colour;
    if (city) {
        if (city_front)
            rndd_draw_hline(slmpwn_vx + 10, cx, cy, text);
        // The city name goes in a framed box at the top-left, with a vertical leader from it down
        // to the city's line. Each character is 7 wide, plus 8 of padding. The name is copied into
        // a terminated buffer because it may fill PL_NAME_SIZE.
        rndd_draw_vline(slmpwn_vx + 10, slmpwn_vy + 10, cy, WHITE);
        const char *name = p.cities[slmpwn_city_id].name;
        const int32_t len = static_cast<int32_t>(strnlen(name, PL_NAME_SIZE));
        wn_simple_window(slmpwn_vx - 4, slmpwn_vy - 4, len * 7 + 8, 11 + 4, &in_window_settings.frame_colour,
                         &in_window_settings.fill_colour);
        char copy[PL_NAME_SIZE + 1] = {};
        std::memcpy(copy, name, static_cast<size_t>(len));
        slmpwn_text(copy, slmpwn_vx, slmpwn_vy);
    }
    if (dest_ok) {
        if (dest_front) {
            rndd_draw_hline(slmpwn_vx + 5, dx, dy, text);
            slmpwn_marker(dx, dy);
        }
        // The destination label box sits on the bottom edge of the view, two text rows high, with
        // its vertical leader running up to the destination's line.
        const int32_t bottom = slmpwn_vy + slmpwn_vh;
        rndd_draw_vline(slmpwn_vx + 5, bottom - 5, dy, WHITE);
        wn_simple_window(slmpwn_vx - 6, bottom - 4, 32 * 7 + 4, 2 * 11 + 5, &in_window_settings.frame_colour,
                         &in_window_settings.fill_colour);
        slmpwn_text("Selected Autopilot Destination  ", slmpwn_vx - 4, bottom);
        slmpwn_text(slmp_autopilot_state_text(), slmpwn_vx - 4, bottom + 11);
    }
    // A new destination is picked only on a fresh left press: down now but not in the previous
    // state. The press must be strictly inside the view, and the body must not be the sun (id 0)
    // or a gas giant. The pick runs while the local records are still swapped in. A miss (-1)
    // keeps the old destination.
    const bool fresh = di_mouse_state.buttons[0] != 0 && di_old_mouse_state.buttons[0] == 0;
    if (slmpwn_planet_id != 0 && !pl_is_gas_giant(p.type) && fresh && game_mouse_x > slmpwn_vx &&
        game_mouse_x < slmpwn_vx + slmpwn_vw && game_mouse_y > slmpwn_vy && game_mouse_y < slmpwn_vy + slmpwn_vh) {
        const int v = pl_det_mouse_vertex(&p, game_mouse_x, game_mouse_y, slmpwn_vx, slmpwn_vx + slmpwn_vw,
                                          slmpwn_vy, slmpwn_vy + slmpwn_vh);
        if (v != -1)
            slmp_dest_vertex = v;
    }
    // Restores the planet's own models. slmp_planets is shared with the map, so it must not be
    // left pointing at the preview records.
    p.poly = saved_body;
    p.atmos_poly = saved_atmos;
}

// The backdrop angle turns by 1 per call, apart from the "ROTATE " box, and wraps at 3600. The
// planet is offset by half its visible radius on y, and set nearer than in the planet view (0.7)
// so it fills the frame behind the foreground model.
void slmpwn_draw_backdrop()
{
    slmpwn_backdrop_angle += 1;
    if (slmpwn_backdrop_angle >= 3600)
        slmpwn_backdrop_angle = 0;
    PLT_planet *pp = slmpwn_page_planet();
    if (!pp)
        return;
    PLT_planet &p = *pp;
    const float vis = p.visible_radius;
    slmpwn_local.x = 0.0f;
    slmpwn_local.y = -vis * 0.5f;
    slmpwn_local.z = vis / slmpwn_view_factor * 0.7f;
    slmpwn_local.ax = 0, slmpwn_local.ay = slmpwn_backdrop_angle, slmpwn_local.az = 300;
    RNT_poly *saved_body = nullptr, *saved_atmos = nullptr;
    if (slmpwn_swap_in(p, &saved_body, &saved_atmos))
        rnsl_render_planet(&p);
    p.poly = saved_body;
    p.atmos_poly = saved_atmos;
}

void slmpwn_draw_station(int32_t x, int32_t y)
{
    slmpwn_turn();
    slmpwn_draw_backdrop();
    // Run again after the backdrop: the depth buffer is cleared so the station is never hidden by
    // the planet drawn just before it. The same order holds in the flora and fauna views.
    slmpwn_prepare_view_port();
    slmpwn_viewport(x, y);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    PLT_planet *p = slmpwn_page_planet();
    // Without a valid, in-use station for the planet, only the backdrop remains.
    if (!p || !kzst_stations || p->station_index < 0 || p->station_index >= KZST_MAX_STATIONS)
        return;
    KZSTT_station &st = kzst_stations[p->station_index];
    if (!st.in_use)
        return;
    const float position[3] = {0.0f, 0.0f, st.radius / slmpwn_view_factor};
    // At the preview model's angles, so the station turns with "ROTATE " like the planet, animal
    // and plant previews; drawn at angle 0 it would stand still whatever the check box says.
    rnst_render_station(&st, position, 0, 0, slmpwn_y_angle, 300);
}

void slmpwn_draw_vegetation(int32_t x, int32_t y)
{
    slmpwn_turn();
    slmpwn_draw_backdrop();
    slmpwn_prepare_view_port();
    slmpwn_viewport(x, y);
    // Colour keying is on and back-face culling is off for the plant, so both sides of its faces
    // are drawn.
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    if (slmpwn_veg_pd_id == NO_POLY)
        return; // no preview model: the backdrop alone
    const float r = slmpwn_model_radius(slmpwn_veg_pd_id);
    slmpwn_local.poly_def_id = slmpwn_veg_pd_id;
    slmpwn_local.x = 0.0f, slmpwn_local.y = r * 0.5f, slmpwn_local.z = r / slmpwn_view_factor * 0.6f;
    // Tilted by 900 about x, with the turn applied about y, and raised by half its radius.
    slmpwn_local.ax = 900, slmpwn_local.ay = slmpwn_y_angle, slmpwn_local.az = 0;
    rn_render_poly(&slmpwn_local, 0.0f);
}

void slmpwn_draw_animal(int32_t x, int32_t y)
{
    // The animation takes one step per frame before drawing, in the mode that matches the body
    // type.
    slmpwn_animal_anim.design = &slmpwn_animal.design;
    slmpwn_animal_anim.mode = slmpwn_animal_mode(slmpwn_animal.body_type);
    sdan_animate_animal(&slmpwn_animal_anim);
    slmpwn_camera_at_origin();
    slmpwn_turn();
    slmpwn_draw_backdrop();
    slmpwn_prepare_view_port();
    slmpwn_viewport(x, y);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    const float b = slmpwn_animal.design.radius;
    const float at[3] = {0.0f, b * 0.2f, b / slmpwn_view_factor};
    rnan_render_animal(&slmpwn_animal.design, at, 0, 0, slmpwn_y_angle, 0);
}

} // namespace

// Body types 1 and 2 give mode 1, types 4 and 5 give mode 3, and every other type, 0 and 3
// included, gives mode 2.
uint8_t slmpwn_animal_mode(uint32_t body)
{
    return body == 1 || body == 2 ? 1 : body == 4 || body == 5 ? 3 : 2;
}

void slmpwn_preview_init()
{
    // Zeroed, then every design part is marked SDAN_FREE_SLOT, so no part holds a model id before
    // the first species is made.
    std::memset(static_cast<void *>(&slmpwn_animal), 0, sizeof slmpwn_animal);
    for (SDT_design_comp &p : slmpwn_animal.design.parts)
        p.poly_def_id = SDAN_FREE_SLOT;
    slmpwn_animal_anim = {&slmpwn_animal.design, 0, 2, 0};
    slmpwn_veg_pd_id = NO_POLY;
}

void slmpwn_create_animal(uint32_t hip_id, uint32_t planet, uint32_t species)
{
    // The previous species' model ids are freed before the next is built into the same record.
    sdan_free_pd_ids(&slmpwn_animal);
    sdan_create_species(hip_id, planet, species, &slmpwn_animal);
}

namespace {

// Drops the preview's vegetation model: its vertex count is zeroed, its table slot is cleared and
// the id returns to NO_POLY. It does nothing when there is none or the id is out of range.
void slmpwn_release_veg()
{
    if (slmpwn_veg_pd_id == NO_POLY || !sp_poly_table || slmpwn_veg_pd_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    if (SPT_d3d_poly_def *m = sp_poly_table[slmpwn_veg_pd_id].model)
        m->vertex_count = 0;
    sp_poly_table[slmpwn_veg_pd_id].model = nullptr;
    slmpwn_veg_pd_id = NO_POLY;
}

} // namespace

void slmpwn_create_tree(uint32_t hip_id, uint32_t planet, uint32_t species)
{
    slmpwn_release_veg();
    ve_create_planet_tree(hip_id, planet, species, nullptr);
    // The preview takes the first level-of-detail model and resets the generator's slot to
    // NO_POLY, so only the preview refers to it until slmpwn_release_veg.
    slmpwn_veg_pd_id = ve_lod_poly_id[0];
    ve_lod_poly_id[0] = NO_POLY;
}

void slmpwn_create_plant(uint32_t hip_id, uint32_t planet, uint32_t species)
{
    slmpwn_release_veg();
    ve_create_planet_plant(hip_id, planet, species, nullptr);
    slmpwn_veg_pd_id = ve_lod_poly_id[0];
    ve_lod_poly_id[0] = NO_POLY;
}

/*
==================
slmpwn_prepare_view_port

The preview's lights and material: a white point light far to the right, the user's ambient
level and a slightly translucent white material. Failures are logged and drawing goes on.
==================
*/
void slmpwn_prepare_view_port()
{
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    // Only the depth buffer is cleared, not the colour, so the pane drawn under the preview stays
    // visible.
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    slmpwn_check("Failed to Clear Back and Z Buffers");
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    slmpwn_check("Failed to set Light Enable");
    d3d_set_render_state(RS_LIGHTING, 1);
    // The ambient byte is copied into all three channels: 0x50 gives 0x505050, a grey.
    const uint32_t a = static_cast<uint32_t>(in_user_settings.ambient_level) & 0xFF;
    d3d_set_render_state(RS_AMBIENT, a * 0x010101u);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {0.2f, 0.2f, 0.2f, 0.2f};
    l.position[0] = 100000.0f;
    l.range = 1.8446742e19f;
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    slmpwn_check("Failed to set Light Source");
    // The diffuse alpha of 0.7 is what makes the material slightly translucent; the specular power
    // is 50.
    const D3DMATERIAL7 m = {{1, 1, 1, 0.7f}, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 0.4f}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
}

/*
==================
slmpwn_planet_win_da_cb

The preview by the page's view mode; any other mode draws nothing.
==================
*/
void slmpwn_planet_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    // With no planets, nothing is changed, not even the viewport.
    if (!slmp_planets || slmp_planet_count == 0)
        return;
    slmpwn_camera_at_origin();
    slmpwn_init_local(&slmpwn_local);
    slmpwn_prepare_view_port();
    slmpwn_viewport(x, y);
    switch (slmpwn_view_mode) {
    case SLMPWN_VIEW_STATION: slmpwn_draw_station(x, y); break;
    case SLMPWN_VIEW_PLANET: slmpwn_draw_planet(); break;
    case SLMPWN_VIEW_SUN: slmpwn_draw_sun(); break;
    case SLMPWN_VIEW_FLORA: slmpwn_draw_vegetation(x, y); break;
    case SLMPWN_VIEW_FAUNA: slmpwn_draw_animal(x, y); break;
    default: break;
    }
    // Restores the full-screen viewport and projection, so drawing after the preview is not
    // clipped to the pane.
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    d3d_set_proj_transform();
}
