// The system view of "SELECTED SYSTEM": the preview of a star's system in "GL Planets", its
// bodies turning in a row, the picked body large, and the information panel's switching.
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"
#include "world/world.h"

#include <cstring>

uint32_t glwn_main_count = 0;
uint32_t glwn_planet_count = 0;
uint32_t glwn_sel_planet = 0;
uint32_t glwn_view_mode = GLWN_VIEW_BODY;
int32_t glwn_body_rotation = 0, glwn_backdrop_rotation = 0, glwn_species_rotation = 0;
int32_t glwn_species_turn = 1;
uint32_t glwn_sel_animal = 0, glwn_sel_vegetation = 0;
uint32_t gm_planet_poly_id = SP_NO_POLY_DEF, gm_atmos_poly_id = SP_NO_POLY_DEF;
uint32_t gmsel_planet_poly_id = SP_NO_POLY_DEF, gmsel_atmos_poly_id = SP_NO_POLY_DEF;
uint32_t gm_body_poly_ids[10] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF,
                                 SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF,
                                 SP_NO_POLY_DEF, SP_NO_POLY_DEF};
uint32_t gm_ring_poly_ids[6] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF,
                                SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF};
static PLT_sun glwn_sun_table[PL_MAX_SUNS];
PLT_sun *glwn_suns = glwn_sun_table;

namespace {

constexpr uint32_t GLWN_NEAR_TEXT_BUDGET = 20;  // milliseconds of the high-detail texture a step
constexpr int32_t GLWN_VIEW_WIDTH = 270;
constexpr int GLWN_TEMPLATE_SLOT = 120;
constexpr uint32_t GLWN_NO_RING = 0xFFFFFFFFu;

// The placed models of the row live as long as the records that point at them.
RNT_poly glwn_row_polys[GL_PLANETS];
RNT_poly glwn_row_atmos[GL_PLANETS];
PLT_planet glwn_sel_copy;
bool glwn_models_registered = false;

bool glwn_star_valid(int32_t star)
{
    return gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count;
}

SPT_d3d_poly_def *glwn_model(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[id].model;
}

uint32_t glwn_size_class(uint32_t id)
{
    return glwn_model(id) ? sp_poly_table[id].size_class : 0;
}

// A model that only holds its place (nothing built into it yet) is never drawn.
bool glwn_model_built(uint32_t id)
{
    const SPT_d3d_poly_def *m = glwn_model(id);
    return m && m->vertex_count > 1;
}

float glwn_model_radius(uint32_t id)
{
    const SPT_d3d_poly_def *m = glwn_model(id);
    return m ? m->radius : 0.0f;
}

// One registration: a "Poly Table" entry and a record of the capacity, named; 65535 when either
// is exhausted.
uint32_t glwn_register(const char *label, uint32_t vertices)
{
    uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        return SP_NO_POLY_DEF;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(vertices, &model, &size_class) != 0)
        return SP_NO_POLY_DEF;
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    model->vertex_count = 1;
    std::snprintf(model->name, sizeof model->name, "%s", label);
    return id;
}

void glwn_init_placed(RNT_poly *o, uint32_t id)
{
    rn_init_poly(o);
    o->scale = 1.0f;
    o->kind = 1;
    o->colour = 0xDF0000;
    o->in_use = 1;
    o->render_mode = RN_MODE_UNCHANGED;
    o->texture_address = 1;
    o->texture_override = nullptr;
    o->second_texture = nullptr;
    o->poly_def_id = id;
}

void glwn_template_body(PLT_planet *p, uint32_t star)
{
    pl_clear_planet(p);
    p->type = 6;
    p->radius = 100000.0f;
    p->ring = 0;
    p->ring_poly_id = GLWN_NO_RING;
    p->star = star;
    p->number = 1;
    p->texture = GLWN_TEMPLATE_SLOT;
}

// The texture of a body in a slot, made by its kind's planet texture maker.
void glwn_make_texture(PLT_planet *p, int slot)
{
    if (slot < 0 || slot >= BM_MAX_TEXTURES || !bm_textures[slot].surface)
        return;
    BMT_texture *texture = &bm_textures[slot];
    if (pl_is_gas_giant(p->type))
        pltx_create_gas_planet_text(p, texture);
    else if (pl_is_rock(p->type))
        pltx_create_rock_planet_text(p, texture);
    else if (pl_is_life(p->type))
        pltx_create_life_planet_text(p, texture);
    else if (pl_is_desert(p->type))
        pltx_create_desert_planet_text(p, texture);
    else if (pl_is_sun(p->type))
        pltx_create_sun_text(p, texture);
}

void glwn_fatal_type(uint32_t type)
{
    LOG_FATAL("Unrecognised Planet Type %d", static_cast<int>(type));
}

void glwn_set_viewport(int32_t x, int32_t y, uint32_t w, uint32_t h)
{
    HostViewport vp = {static_cast<uint32_t>(x < 0 ? 0 : x), static_cast<uint32_t>(y < 0 ? 0 : y), w,
                       h, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    d3d_set_proj_transform();
}

void glwn_camera_at_origin()
{
    sc_view.x = sc_view.y = sc_view.z = 0.0f;
    sc_view.ax = sc_view.ay = sc_view.az = 0;
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
}

// The viewport height of a width in the screen's aspect, worked in 16 bits.
uint32_t glwn_view_height(uint32_t w)
{
    const uint16_t product = static_cast<uint16_t>(w * sc_screen.vfov);
    return static_cast<uint16_t>(product / 300u);
}

// A window standing over the system window takes the click, not the body beneath it.
bool glwn_covered(int32_t x, int32_t y)
{
    if (sc_screen_mode == SC_GALAXY_EDIT)
        return gledwn_covers_system_win(x, y) != 0;
    if (!glwn_system_win)
        return false;
    for (const WNT_window *w : glwn_win_list)
        if (w && w != glwn_system_win && w->z_order > glwn_system_win->z_order &&
            wnut_in_window(w, x, y))
            return true;
    return false;
}

bool glwn_clicked_near(int32_t cx, int32_t cy, int32_t half)
{
    return gl_mouse_pressed(0) && game_mouse_x >= cx - half && game_mouse_x <= cx + half &&
           game_mouse_y >= cy - half && game_mouse_y <= cy + half &&
           !glwn_covered(game_mouse_x, game_mouse_y);
}

void glwn_select_body(uint32_t c)
{
    glwn_sel_planet = c;
    glwn_build_selected_copy(c);
    nptx_near_planet_slot[1] = c | NPTX_REQUESTED;
    nptx_create_near_planet_text(1, &glwn_sel_copy, GLWN_NEAR_TEXT_BUDGET);
    const uint32_t type = glwn_sel_copy.type;
    if (!(pl_is_gas_giant(type) || pl_is_sun(type) || pl_is_solid(type)))
        glwn_fatal_type(type);
    if (SPT_d3d_poly_def *model = glwn_model(gmsel_planet_poly_id))
        model->texture = &bm_textures[GLWN_SELECTED_SLOT];
    glwn_make_texture(&glwn_sel_copy, GLWN_SELECTED_SLOT);
    const int32_t market = glwn_det_market_flag(gl_sel_star_id);
    if (sc_screen_mode == SC_GALAXY_EDIT) {
        if (c == 0)
            gledwn_system_menu();
        else
            gledwn_planet_menu();
        return;
    }
    if (c == 0)
        glwn_show_sun_info(market);
    else
        glwn_show_planet_info(market);
}

WNT_pane_body *glwn_panel_pane(int index)
{
    return glwn_system_win ? &glwn_system_win->panes[index].body : nullptr;
}

void glwn_free_panel_gadgets()
{
    if (WNT_pane_body *b = glwn_panel_pane(4))
        for (WNT_gadget &g : b->gadgets)
            g.kind = WN_GADGET_UNUSED;
}

void glwn_panel_button(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y)
{
    WNT_gadget &g = b.gadgets[index];
    wn_init_gadget(&g);
    g.kind = WN_PUSH_BUTTON;
    g.alignment = 0;
    g.x = x, g.y = y;
    g.width = 60;
    g.callback = glwn_system_win_cb;
    wn_set_label(g.label, "%s", label);
}

// Pane 3 as a list of species buttons.
WNT_pane_body *glwn_species_pane()
{
    if (!glwn_system_win)
        return nullptr;
    WNT_pane &p = glwn_system_win->panes[3];
    p.type = WN_PANE_BUTTONS;
    WNT_pane_body &b = p.body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    b.g = {};
    b.g.x = 20, b.g.y = 230;
    b.g.full_width = 420, b.g.full_height = 250;
    b.g.min_width = 100, b.g.min_height = 40;
    b.g.content_height = 340;
    for (WNT_gadget &g : b.gadgets)
        g.kind = WN_GADGET_UNUSED;
    return &b;
}

void glwn_species_buttons(WNT_pane_body &b, int first, int count, const char *format, int32_t x)
{
    for (int i = 0; i < count; ++i) {
        WNT_gadget &g = b.gadgets[first + i];
        wn_init_gadget(&g);
        g.kind = WN_PUSH_BUTTON;
        g.alignment = 0;
        g.x = x, g.y = 10 + 20 * i;
        g.width = 100;
        g.callback = glwn_system_win_cb;
        wn_set_label(g.label, format, i + 1);
    }
}

// The backdrop of the species views: the selected body low and near, turning slowly.
void glwn_draw_planet_backdrop(float t)
{
    glwn_backdrop_rotation += 1;
    if (glwn_backdrop_rotation > 3599)
        glwn_backdrop_rotation = 0;
    static RNT_poly body, shell;
    PLT_planet &copy = glwn_sel_copy;
    const float r = glwn_model_radius(gmsel_planet_poly_id);
    glwn_init_placed(&body, gmsel_planet_poly_id);
    body.x = 0.0f, body.y = -r * 0.5f, body.z = t > 0.0f ? r / t * 0.7f : r;
    body.ay = static_cast<uint32_t>(glwn_backdrop_rotation);
    body.az = 300;
    shell = body;
    shell.poly_def_id = gmsel_atmos_poly_id;
    copy.poly = &body;
    copy.atmos_poly = pl_is_solid(copy.type) && glwn_model_built(gmsel_atmos_poly_id) ? &shell : nullptr;
    if (glwn_model_built(gmsel_planet_poly_id))
        rnsl_render_planet(&copy);
}

void glwn_species_view(int32_t x, int32_t y, bool fauna)
{
    glwn_camera_at_origin();
    float t = 0.0f;
    wnut_prepare_view_port(x + 10, y + 10, GLWN_VIEW_WIDTH, &t);
    if (glwn_species_turn == 1) {
        glwn_species_rotation += 10;
        if (glwn_species_rotation > 3599)
            glwn_species_rotation = 0;
    }
    glwn_draw_planet_backdrop(t);
    glwn_prepare_view_port();
    wnut_prepare_view_port(x + 10, y + 10, GLWN_VIEW_WIDTH, &t);
    d3d_set_render_state(RS_COLORKEYENABLE, fauna ? 0 : 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    if (!fauna)
        d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    if (!fauna && slmpwn_veg_pd_id != SP_NO_POLY_DEF) {
        static RNT_poly species;
        glwn_init_placed(&species, slmpwn_veg_pd_id);
        const float r = glwn_model_radius(slmpwn_veg_pd_id);
        species.x = 0.0f, species.y = r * 0.5f, species.z = t > 0.0f ? r / t * 0.6f : r;
        species.ax = 900;
        species.ay = static_cast<uint32_t>(glwn_species_rotation);
        species.az = 0;
        species.texture_address = 2;
        if (glwn_model_built(slmpwn_veg_pd_id))
            rn_render_poly(&species, 0.0f);
    }
    d3d_set_proj_transform();
    if (!fauna || slmpwn_animal.design.part_count == 0)
        return;
    slmpwn_animal_anim.design = &slmpwn_animal.design;
    slmpwn_animal_anim.mode = slmpwn_animal_mode(slmpwn_animal.body_type);
    sdan_animate_animal(&slmpwn_animal_anim);
    const float s = slmpwn_animal.design.radius;
    const float at[3] = {0.0f, s * 0.2f, t > 0.0f ? s / t : s};
    rnan_render_animal(&slmpwn_animal.design, at, 0, 0,
                       static_cast<uint32_t>(glwn_species_rotation), 0);
}

// The Hipparcos number of the shown star: the selected one, else the current system's. The
// Sun's number is 0, so a selection is told by the star index, never by the number.
uint32_t glwn_species_hip()
{
    return gl_sel_star_id != -1 ? sl_det_hip(gl_sel_star_id)
                                : static_cast<uint32_t>(sl_system_state.hip_id);
}

// The fauna preview's species of the selected planet, seeded like the trees beside it.
void glwn_create_animal(uint32_t species)
{
    slmpwn_create_animal(glwn_species_hip(), glwn_sel_planet, species);
}

} // namespace

/*
==================
glwn_build_selected_copy

The selected body's copy for the close-up, built into the "GMSEL" models.
==================
*/
void glwn_build_selected_copy(uint32_t c)
{
    if (!gl_planets || c >= static_cast<uint32_t>(GL_PLANETS))
        return;
    std::memcpy(static_cast<void *>(&glwn_sel_copy), &gl_planets[c], sizeof glwn_sel_copy);
    static RNT_poly sel_poly, sel_atmos;
    glwn_init_placed(&sel_poly, gmsel_planet_poly_id);
    glwn_init_placed(&sel_atmos, gmsel_atmos_poly_id);
    glwn_sel_copy.poly = &sel_poly;
    glwn_sel_copy.atmos_poly = glwn_model_built(gmsel_atmos_poly_id) ? &sel_atmos : nullptr;
    if (SPT_d3d_poly_def *model = glwn_model(gmsel_planet_poly_id)) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        pl_generate_planet_structure(&glwn_sel_copy, origin, glwn_size_class(gmsel_planet_poly_id), model);
    }
}

PLT_planet *glwn_selected_copy()
{
    return &glwn_sel_copy;
}

/*
==================
gl_create_gm_poly_defs

The map's models, registered once; registration stops quietly when the tables are full.
==================
*/
void gl_create_gm_poly_defs()
{
    if (glwn_models_registered || !gl_planets || !sp_poly_table)
        return;
    glwn_models_registered = true;
    gm_planet_poly_id = glwn_register("GM PLANET", 3500);
    if (gm_planet_poly_id == SP_NO_POLY_DEF)
        return;
    glwn_template_body(&gl_planets[0], 1);
    SDT_comp_poly_def *mesh = nullptr;
    pl_generate_planet_poly_def(&gl_planets[0], 1, nullptr, &mesh);
    if (mesh)
        in_convert_d3d_poly_def(mesh, glwn_model(gm_planet_poly_id));

    gm_atmos_poly_id = glwn_register("GM ATMOSPHERE", 600);
    if (gm_atmos_poly_id == SP_NO_POLY_DEF)
        return;
    // A small catalogue may not reach the template's star.
    glwn_template_body(&gl_planets[0], gl_star_count > 3343 ? 3343 : 0);
    RNT_poly body, shell;
    glwn_init_placed(&body, gm_atmos_poly_id);
    glwn_init_placed(&shell, gm_atmos_poly_id);
    gl_planets[0].poly = &body;
    gl_planets[0].atmos_poly = &shell;
    plat_create_planet_atmos(&gl_planets[0], 565);
    gl_planets[0].atmos_poly = nullptr;
    gl_planets[0].poly = nullptr;

    for (int k = 0; k < 10; ++k) {
        gl_planets[k].poly = nullptr;
        gl_planets[k].atmos_poly = nullptr;
        gm_body_poly_ids[k] = glwn_register("GM PLANET", 600);
        if (gm_body_poly_ids[k] == SP_NO_POLY_DEF)
            return;
    }
    for (uint32_t &id : gm_ring_poly_ids) {
        id = glwn_register("GM RING", 200);
        if (id == SP_NO_POLY_DEF)
            return;
    }
    gmsel_planet_poly_id = glwn_register("GMSEL PLANET", 2500);
    if (gmsel_planet_poly_id == SP_NO_POLY_DEF)
        return;
    gmsel_atmos_poly_id = glwn_register("GMSEL ATMOS", 600);
}

/*
==================
glwn_det_market_flag

Whether the player may see the shown star's markets: a trading computer for the current star
(or with no selection), an enhanced one anywhere; never in a system that is not human.
==================
*/
int32_t glwn_det_market_flag(int32_t star)
{
    int32_t flag = 0;
    if (kz_ships) {
        const KZSHT_ship &p = kz_ships[0];
        if (p.holds[KZ_EQUIPMENT_HOLD][6] > 0 ||
            (p.holds[KZ_EQUIPMENT_HOLD][5] > 0 && (star == sl_system_state.star || gl_sel_star_id == -1)))
            flag = 1;
    }
    const int32_t shown = glwn_star_valid(star) ? star : sl_system_state.star;
    if (glwn_star_valid(shown) && sl_det_star_race(shown, nullptr, nullptr) != 0)
        flag = 0;
    return flag;
}

/*
==================
glwn_load_planet_system

Builds the star's system as a preview into "GL Planets" and shows it from the sun: its text, the
row's bodies and the catalogue grid.
==================
*/
void glwn_load_planet_system(int32_t star)
{
    if (!glwn_star_valid(star) || !gl_planets)
        return;
    LOG_TRACE("Generating Planetary System");
    for (int k = 0; k < GL_PLANETS; ++k)
        gl_planets[k].poly = gl_planets[k].atmos_poly = nullptr;
    sl_create_solar_system(star, gl_planets, glwn_suns, &glwn_main_count, &glwn_planet_count, game_seconds,
                           1);
    if (glwn_planet_count > static_cast<uint32_t>(GL_PLANETS))
        glwn_planet_count = GL_PLANETS;
    if (glwn_main_count > glwn_planet_count)
        glwn_main_count = glwn_planet_count;
    glwn_sel_planet = 0;
    const int32_t market = glwn_det_market_flag(star);
    if (glwn_info_text)
        glin_create_sun_text(gl_sel_star_id, gl_planets, market, glwn_info_text, GL_TEXT_SIZE);
    if (glwn_system_win)
        glwn_system_win->hidden = 0;
    if (gledwn_system_win)
        gledwn_system_win->hidden = 0;
    LOG_TRACE("Generating Planet Polygons");
    nptx_near_planet_slot[1] = PL_NONE;
    glwn_gen_planet_polygons();
    if (glwn_planet_count > 0)
        glwn_make_texture(&gl_planets[0], GLWN_SELECTED_SLOT);
    plrg_copy_ring_text();
    if (glwn_star_text)
        glin_create_star_text(star, glwn_star_text, GL_TEXT_SIZE);
    glwn_view_mode = GLWN_VIEW_BODY;
    if (sc_screen_mode != SC_GALAXY_EDIT)
        glwn_show_sun_info(market);
    else
        gledwn_system_menu();
    LOG_TRACE("Leaving Planetary System");
}

/*
==================
glwn_gen_planet_polygons

Each loaded body's slot and ring; the gas giants' and the sun's meshes by record (at most ten),
the solid bodies' textures and atmosphere details.
==================
*/
void glwn_gen_planet_polygons()
{
    for (uint32_t k = 0; k < glwn_planet_count; ++k) {
        PLT_planet *p = &gl_planets[k];
        p->texture = GLWN_FIRST_TEXTURE_SLOT + k;
        // The ring builds into the map's own ring model of its gas-giant index, registered with the
        // ring's vertex count, so loading systems again and again claims no new model records.
        const uint32_t ring_id = gm_ring_poly_ids[p->gas_index % 6u];
        p->ring_poly_id = p->ring && glwn_model(ring_id) ? ring_id : GLWN_NO_RING;
        const uint32_t type = p->type;
        if (pl_is_gas_giant(type) || pl_is_sun(type)) {
            if (k >= 10)
                LOG_FATAL("Out of Range Large Planet %d", static_cast<int>(k));
            glwn_init_placed(&glwn_row_polys[k], gm_body_poly_ids[k]);
            p->poly = &glwn_row_polys[k];
            p->atmos_poly = nullptr;
            if (SPT_d3d_poly_def *model = glwn_model(gm_body_poly_ids[k])) {
                const float position[3] = {p->x, p->y, p->z};
                pl_generate_planet_structure(p, position, glwn_size_class(gm_body_poly_ids[k]), model);
            }
            glwn_make_texture(p, static_cast<int>(p->texture));
        } else if (pl_is_solid(type)) {
            glwn_make_texture(p, static_cast<int>(p->texture));
            plat_det_atmos_detail(p);
        } else {
            glwn_fatal_type(type);
        }
    }
}

/*
==================
glwn_recreate_selected_text

A display-mode change leaves every generated slot blank, the close-up's among them: the sun's or a
gas giant's texture is made again from the records it was made from. A solid body's close-up wears
the near-planet texture, which the mode change makes again itself.
==================
*/
void glwn_recreate_selected_text()
{
    if (!gl_planets || glwn_sel_planet >= glwn_planet_count)
        return;
    if (glwn_sel_planet == 0)
        glwn_make_texture(&gl_planets[0], GLWN_SELECTED_SLOT);
    else if (pl_is_gas_giant(glwn_sel_copy.type))
        glwn_make_texture(&glwn_sel_copy, GLWN_SELECTED_SLOT);
}

/*
==================
glwn_prepare_view_port

Lights and material of the system view's panes: a white point light far to the right and the
user's ambient level.
==================
*/
void glwn_prepare_view_port()
{
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {0.2f, 0.2f, 0.2f, 0.2f};
    l.position[0] = 100000.0f;
    l.range = 1.8446742e19f; // the square root of the largest float
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", static_cast<uint32_t>(in_dx.d3d_result));
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Source : %x", static_cast<uint32_t>(in_dx.d3d_result));
    d3d_set_render_state(RS_LIGHTING, 1);
    const uint32_t level = static_cast<uint32_t>(in_user_settings.ambient_level) & 0xFF;
    d3d_set_render_state(RS_AMBIENT, level * 0x010101u);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    const D3DMATERIAL7 m = {{1, 1, 1, 0.7f}, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 0.4f}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
}

/*
==================
glwn_det_row_places

Where the row's bodies stand: main planets each in a column, moons under their parent, the
columns spaced by the half-spacings of their kind.
==================
*/
void glwn_det_row_places(const PLT_planet *planets, uint32_t main_count, uint32_t count,
                         GLWNT_row_place *places)
{
    int32_t running = 120, previous_half = 0;
    for (uint32_t k = 1; k < count && k < static_cast<uint32_t>(GL_PLANETS); ++k) {
        const PLT_planet &p = planets[k];
        int32_t half;
        float divisor;
        if (pl_is_gas_giant(p.type) || pl_is_sun(p.type)) {
            half = 35;
            divisor = p.ring ? 1.1f : 2.0f;
        } else if (pl_is_rock(p.type)) {
            half = 15;
            divisor = 8.0f;
        } else if (pl_is_life(p.type) || pl_is_desert(p.type)) {
            half = 15;
            divisor = 6.0f;
        } else {
            glwn_fatal_type(p.type);
            return;
        }
        running += previous_half + half;
        places[k].x = running;
        const bool moon = k >= main_count && p.parent > 0 && p.parent < k;
        int32_t column = running;
        if (moon) {
            column = places[p.parent].x;
            places[k].row = static_cast<int32_t>(p.moon_index - 1) * 20 + 95;
        } else {
            places[k].row = 65;
        }
        running = column;
        places[k].x = column;
        previous_half = half;
        if (p.radius < 25000.0f)
            divisor *= 2.0f;
        places[k].width = static_cast<int32_t>(150.0f / divisor);
        places[k].pick_half = places[k].width / 2;
        if (p.ring)
            places[k].pick_half /= 2;
    }
}

/*
==================
glwn_sys_win_da_cb

The row pane: the sun at the left, then the planets with their moons below them, each in its
own small viewport; a click on one selects it for the body view and the text.
==================
*/
void glwn_sys_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    if (!gl_planets || glwn_planet_count == 0)
        return;
    const int32_t vw = pane->body.g.visible_width, vh = pane->body.g.visible_height;
    const float t = sc_screen.vfov_tangent > 0.0f ? sc_screen.vfov_tangent : 1.0f;
    uint32_t c = glwn_sel_planet;
    glwn_camera_at_origin();

    RNT_poly &sun = glwn_row_polys[0];
    glwn_init_placed(&sun, gm_body_poly_ids[0]);
    sun.texture_override = &bm_textures[GLWN_FIRST_TEXTURE_SLOT];
    sun.z = glwn_model_radius(gm_body_poly_ids[0]) / t * 1.2f;
    gl_planets[0].poly = &sun;
    const uint32_t sw = 130, sh = glwn_view_height(sw);
    if (x + 10 + static_cast<int32_t>(sw) < x + vw && y + 10 + static_cast<int32_t>(sh) < y + vh &&
        glwn_model_built(gm_body_poly_ids[0])) {
        glwn_set_viewport(x + 10, y + 10, sw, sh);
        rnsl_render_sun(gl_planets, glwn_suns[0].colour);
    }
    if (glwn_clicked_near(x + 10 + static_cast<int32_t>(sw / 2), y + 10 + static_cast<int32_t>(sh / 2),
                          static_cast<int32_t>(sw / 2)))
        c = 0;
    glwn_prepare_view_port();

    GLWNT_row_place places[GL_PLANETS] = {};
    glwn_det_row_places(gl_planets, glwn_main_count, glwn_planet_count, places);
    for (uint32_t k = 1; k < glwn_planet_count; ++k) {
        PLT_planet &p = gl_planets[k];
        const bool large = pl_is_gas_giant(p.type) || pl_is_sun(p.type);
        const uint32_t id = large ? (k < 10 ? gm_body_poly_ids[k] : SP_NO_POLY_DEF) : gm_planet_poly_id;
        if (SPT_d3d_poly_def *model = glwn_model(id))
            model->texture = &bm_textures[GLWN_FIRST_TEXTURE_SLOT + k];
        RNT_poly &o = glwn_row_polys[k];
        RNT_poly &a = glwn_row_atmos[k];
        glwn_init_placed(&o, id);
        const float d = p.ring ? p.visible_radius : glwn_model_radius(id);
        o.z = d / t * 1.2f;
        o.ay = 400;
        o.az = pl_is_sun(p.type) ? 0 : 300;
        a = o;
        a.poly_def_id = gm_atmos_poly_id;
        p.poly = &o;
        p.atmos_poly = !large && glwn_model_built(gm_atmos_poly_id) ? &a : nullptr;
        const uint32_t w = static_cast<uint32_t>(places[k].width), h = glwn_view_height(w);
        const int32_t cx = x + places[k].x, cy = y + places[k].row;
        const int32_t vx = cx - static_cast<int32_t>(w / 2), vy = cy - static_cast<int32_t>(h / 2);
        if (vx + static_cast<int32_t>(w) < x + vw && vy + static_cast<int32_t>(h) < y + vh &&
            glwn_model_built(id)) {
            glwn_set_viewport(vx, vy, w, h);
            rnsl_render_planet(&p);
        }
        if (glwn_clicked_near(cx, cy, places[k].pick_half))
            c = k;
    }
    d3d_set_proj_transform();
    if (c != glwn_sel_planet && c < glwn_planet_count)
        glwn_select_body(c);
}

/*
==================
glwn_view_win_da_cb

The body-view pane by view mode: the body, the chosen vegetation or the chosen animal.
==================
*/
void glwn_view_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    if (!gl_planets || glwn_planet_count == 0)
        return;
    if (glwn_view_mode == GLWN_VIEW_BODY)
        glwn_draw_body_detail(x, y);
    else if (glwn_view_mode == GLWN_VIEW_FLORA)
        glwn_draw_flora(x, y);
    else if (glwn_view_mode == GLWN_VIEW_FAUNA)
        glwn_draw_fauna(x, y);
}

/*
==================
glwn_draw_body_detail

The selected body large and turning: the sun with its texture in slot 99, or the planet's copy
with its atmosphere shell when it is solid and large enough.
==================
*/
void glwn_draw_body_detail(int32_t x, int32_t y)
{
    // With the editor's turning switched off the planet stands at the editor's angle, and turns
    // on from there when the switch goes back on.
    if (sc_screen_mode == SC_GALAXY_EDIT && gledwn_rotate == 0 && glwn_sel_planet != 0) {
        glwn_body_rotation = static_cast<int32_t>(gledwn_y_angle % 3600u);
    } else {
        glwn_body_rotation += 10;
        if (glwn_body_rotation > 3599)
            glwn_body_rotation = 0;
    }
    glwn_camera_at_origin();
    glwn_prepare_view_port();
    float t = 0.0f;
    wnut_prepare_view_port(x + 10, y + 10, GLWN_VIEW_WIDTH, &t);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (!(t > 0.0f))
        t = 1.0f;
    static RNT_poly body, shell;
    static PLT_planet sun_copy;
    if (glwn_sel_planet == 0) {
        std::memcpy(static_cast<void *>(&sun_copy), &gl_planets[0], sizeof sun_copy);
        glwn_init_placed(&body, gm_body_poly_ids[0]);
        body.z = glwn_model_radius(gm_body_poly_ids[0]) / t * 1.2f;
        body.ay = static_cast<uint32_t>(glwn_body_rotation);
        body.texture_override = &bm_textures[GLWN_SELECTED_SLOT];
        sun_copy.poly = &body;
        sun_copy.atmos_poly = nullptr;
        if (glwn_model_built(gm_body_poly_ids[0]))
            rnsl_render_sun(&sun_copy, glwn_suns[0].colour);
    } else {
        PLT_planet &copy = glwn_sel_copy;
        glwn_init_placed(&body, gmsel_planet_poly_id);
        body.z = copy.ring ? copy.visible_radius / t * 0.9f
                           : glwn_model_radius(gmsel_planet_poly_id) / t * 1.15f;
        body.ay = static_cast<uint32_t>(glwn_body_rotation);
        body.az = 300;
        if (pl_is_gas_giant(copy.type))
            body.texture_override = &bm_textures[GLWN_SELECTED_SLOT];
        shell = body;
        shell.texture_override = nullptr;
        shell.poly_def_id = gmsel_atmos_poly_id;
        copy.poly = &body;
        copy.atmos_poly = pl_is_solid(copy.type) && copy.radius >= 25000.0f &&
                                  glwn_model_built(gmsel_atmos_poly_id)
                              ? &shell
                              : nullptr;
        if (glwn_model_built(gmsel_planet_poly_id))
            rnsl_render_planet(&copy);
    }
    d3d_set_proj_transform();
}

void glwn_draw_flora(int32_t x, int32_t y)
{
    glwn_species_view(x, y, false);
}

void glwn_draw_fauna(int32_t x, int32_t y)
{
    glwn_species_view(x, y, true);
}

/*
==================
glwn_system_win_cb

Pane 4: details, flora or fauna; pane 3: a species of the lists.
==================
*/
void glwn_system_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 4) {
        if (gadget == 10) {
            glwn_show_details();
        } else if (gadget == 40) {
            glwn_view_mode = GLWN_VIEW_FLORA;
            glwn_show_flora_list();
        } else if (gadget == 50) {
            glwn_view_mode = GLWN_VIEW_FAUNA;
            glwn_show_fauna_list();
        }
        return;
    }
    if (pane != 3)
        return;
    if (gadget >= 30 && gadget <= 44) {
        glwn_sel_animal = gadget - 30;
        glwn_create_animal(glwn_sel_animal);
    } else if (gadget >= 50 && gadget <= 64) {
        glwn_sel_vegetation = gadget - 50;
        slmpwn_create_tree(glwn_species_hip(), glwn_sel_planet, glwn_sel_vegetation);
    } else if (gadget >= 70 && gadget <= 74) {
        glwn_sel_vegetation = gadget - 70;
        slmpwn_create_plant(glwn_species_hip(), glwn_sel_planet, glwn_sel_vegetation);
    }
}

void glwn_show_sun_info(int32_t market)
{
    if (glwn_info_text && gl_planets)
        glin_create_sun_text(gl_sel_star_id, gl_planets, market, glwn_info_text, GL_TEXT_SIZE);
    glwn_view_mode = GLWN_VIEW_BODY;
    glwn_free_panel_gadgets();
    glwn_show_details();
}

/*
==================
glwn_show_planet_info

The planet's text and its buttons: "Details", and for an explored life planet "Flora" and
"Fauna".
==================
*/
void glwn_show_planet_info(int32_t market)
{
    if (glwn_info_text && gl_planets && glwn_sel_planet < glwn_planet_count)
        glin_create_planet_text(gl_sel_star_id, &gl_planets[glwn_sel_planet], market, glwn_info_text,
                                GL_TEXT_SIZE);
    glwn_view_mode = GLWN_VIEW_BODY;
    glwn_free_panel_gadgets();
    if (WNT_pane_body *b = glwn_panel_pane(4)) {
        glwn_panel_button(*b, 10, "Details", 10, 10);
        const int32_t star = gl_sel_star_id != -1 ? gl_sel_star_id : sl_system_state.star;
        if (glwn_sel_planet < glwn_planet_count && pl_is_life(gl_planets[glwn_sel_planet].type) &&
            gldb_det_planet_explored(star, static_cast<int>(glwn_sel_planet))) {
            glwn_panel_button(*b, 40, "Flora", 80, 10);
            glwn_panel_button(*b, 50, "Fauna", 150, 10);
        }
    }
    glwn_show_details();
}

void glwn_show_details()
{
    glwn_view_mode = GLWN_VIEW_BODY;
    if (!glwn_system_win)
        return;
    WNT_pane &p = glwn_system_win->panes[3];
    p.type = WN_PANE_TEXT;
    WNT_pane_body &b = p.body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    b.g = {};
    b.g.x = 20, b.g.y = 230;
    b.g.full_width = 420, b.g.full_height = 250;
    b.g.min_width = 100, b.g.min_height = 40;
    b.text = {};
    b.text.text = glwn_info_text;
    b.text.text_colour = &in_window_settings.text_colour;
}

void glwn_show_fauna_list()
{
    glwn_sel_animal = 0;
    glwn_create_animal(0);
    if (WNT_pane_body *b = glwn_species_pane())
        glwn_species_buttons(*b, 30, 15, "Animal %d", 10);
}

void glwn_show_flora_list()
{
    glwn_sel_vegetation = 0;
    slmpwn_create_tree(glwn_species_hip(), glwn_sel_planet, 0);
    if (WNT_pane_body *b = glwn_species_pane()) {
        glwn_species_buttons(*b, 70, 5, "Plant %d", 170);
        glwn_species_buttons(*b, 50, 15, "Tree %d", 10);
    }
}
