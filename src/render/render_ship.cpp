// The ship pass: every visible ship drawn component by component, faded ships in and out of
// wormholes, then the engine flames sized by each ship's thrust.
#include "render/render_ship.h"
#include "render/render.h"
#include "render/render_fx.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "geometry/geometry_lathe.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"

namespace {

constexpr int PROF_SHIPS = 51;
constexpr int PROF_SHIPS_CULL = 52;
constexpr int PROF_SHIPS_POS = 53;
constexpr int PROF_SHIPS_DRAW = 54;
constexpr int PROF_SHIP_THRUST = 55;
constexpr uint32_t DAMAGE_TEXTURE_LIGHT = 84;
constexpr uint32_t DAMAGE_TEXTURE_HEAVY = 85;
constexpr float DAMAGE_SHOWN_RADIUS = 300.0f; // pixels of projected radius

// Coarsest level of detail drawn, by component type, as runs of (first type, level).
struct RNSH_detail_run {
    uint32_t first, level;
};
constexpr RNSH_detail_run rnsh_detail_runs[] = {
    {0, 3},   {3, 2},   {4, 3},   {9, 2},   {10, 3}, {14, 0}, {15, 3}, {17, 0}, {18, 3},
    {50, 1},  {52, 3},  {100, 0}, {101, 3}, {102, 1}, {103, 3}, {120, 1}, {139, 3}, {140, 0},
    {142, 3}, {143, 3}, {160, 0},
};

const D3DMATERIAL7 rnsh_flame_material = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                          {1, 1, 1, 1}, 50.0f};

bool rnsh_destroyed(const SDSHT_ship_comp &c)
{
    return c.damage >= c.max_damage;
}

bool rnsh_is_flame(uint32_t type)
{
    return type >= 140 && type <= 142;
}

void rnsh_set_ship_material(float alpha)
{
    const D3DMATERIAL7 m = {{1, 1, 1, alpha}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0},
                            50.0f};
    d3d_set_material(&m);
}

uint32_t rnsh_ambient()
{
    return static_cast<uint32_t>(rn_ambient_level[0]) << 16 |
           static_cast<uint32_t>(rn_ambient_level[1]) << 8 | rn_ambient_level[2];
}

void rnsh_fill_comp_poly(RNT_poly *p, const SDSHT_ship_comp &c, uint32_t ax, uint32_t ay,
                         uint32_t az)
{
    rn_init_poly(p);
    p->x = c.world[0];
    p->y = c.world[1];
    p->z = c.world[2];
    p->scale = c.scale;
    p->ax = ax;
    p->ay = ay;
    p->az = az;
    if (c.angle[0] || c.angle[1] || c.angle[2])
        mt_add_rotation(c.angle[0], c.angle[1], c.angle[2], &p->ax, &p->ay, &p->az);
    p->poly_def_id = c.model;
    p->texture_address = 2;
}

// The damage texture of a component, or none: only from 3 tenths, and only on a ship large
// enough on screen for the second stage to show.
BMT_texture *rnsh_damage_texture(const SDSHT_ship_comp &c, float proj_radius)
{
    uint64_t tenths = static_cast<uint64_t>(c.damage) * 10u / c.max_damage;
    if (tenths < 3 || proj_radius < DAMAGE_SHOWN_RADIUS)
        return nullptr;
    return &bm_textures[tenths < 6 ? DAMAGE_TEXTURE_LIGHT : DAMAGE_TEXTURE_HEAVY];
}

SPT_d3d_poly_def *rnsh_model(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[id].model;
}

// Draws the flames of one kind from a rebuilt working copy, held in its own buffer meanwhile.
void rnsh_draw_flames(SDSHT_ship_design *design, uint32_t level, uint32_t ax, uint32_t ay,
                      uint32_t az, uint32_t model_id, bool retro)
{
    SPT_d3d_poly_def *model = rnsh_model(model_id);
    bool marked = false;
    if (model && model->static_vb &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                            sp_poly_def_vertices(model)) == 0) {
        model->use_static_vb = 1;
        marked = true;
    }
    uint32_t count = rnsh_comp_count(design);
    // A flame first in the list has no engine before it and is not drawn.
    for (uint32_t i = 1; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        bool kind = retro ? c.type == 142 : (c.type == 140 || c.type == 141);
        if (!kind || rnsh_destroyed(design->comps[i - 1]) || rnsh_detail(c.type) < level)
            continue;
        RNT_poly p;
        rnsh_fill_comp_poly(&p, c, ax, ay, az);
        p.render_mode = RN_MODE_UNCHANGED;
        rn_render_poly(&p, 0.0f);
    }
    if (marked)
        model->use_static_vb = 0;
}

void rnsh_cull_ships()
{
    ut_start_profile(PROF_SHIPS_CULL);
    cl_cull_count = 0;
    for (uint32_t i = 0; kz_ships && i < KZ_MAX_SHIPS && cl_cull_count < CL_MAX_OBJECTS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        if (!s.poly || s.poly->in_use != 1)
            continue;
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &s;
        o.index = i;
        o.type = 1;
        o.hidden = 1;
        o.world[0] = s.poly->x;
        o.world[1] = s.poly->y;
        o.world[2] = s.poly->z;
        o.radius = s.radius;
    }
    cl_cull_objects(0);
    // The cockpit camera stands at its ship's centre, inside the hull: drawn, the hull's inner
    // faces would cover the view. Only the hull is left out; its beam and lights are drawn by
    // the effects pass, whose culling keeps such a ship on screen.
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        CLT_cull_object &o = cl_cull_list[i];
        if (o.world[0] == sc_view.x && o.world[1] == sc_view.y && o.world[2] == sc_view.z)
            o.hidden = 1;
    }
    LOG_TRACE_AS("rnsh_render_ships", "Number of Ships %d", static_cast<int>(cl_cull_count));
    ut_end_profile(PROF_SHIPS_CULL);
}

KZSHT_ship *rnsh_entry_ship(uint32_t i)
{
    return static_cast<KZSHT_ship *>(cl_cull_list[i].object);
}

bool rnsh_in_wormhole(const KZSHT_ship *s)
{
    return s->mode == KZ_MODE_WORMHOLE_ENTER || s->mode == KZ_MODE_WORMHOLE_EXIT;
}

// A ship from the pass's cull list; a ship fading in a wormhole goes part by part, since its
// blended parts show the order they are drawn in.
void rnsh_draw_ship(uint32_t i, bool batched)
{
    KZSHT_ship *s = rnsh_entry_ship(i);
    const CLT_cull_object &o = cl_cull_list[i];
    rnsh_render_ship_comps(&s->design, o.lod, o.proj_radius, s->poly->ax, s->poly->ay,
                           s->poly->az, batched ? s : nullptr);
}

void rnsh_draw_ships()
{
    ut_start_profile(PROF_SHIPS_DRAW);
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        KZSHT_ship *s = rnsh_entry_ship(i);
        if (cl_cull_list[i].hidden || !rnsh_in_wormhole(s))
            continue;
        rnsh_set_ship_material(static_cast<float>(rnsh_wormhole_opacity(s)) / 100.0f);
        rnsh_draw_ship(i, false);
    }
    for (uint32_t i = 0; i < cl_cull_count; ++i)
        if (!cl_cull_list[i].hidden && rnsh_in_wormhole(rnsh_entry_ship(i)))
            rnsh_render_wormhole(rnsh_entry_ship(i));
    rnfx_enable_light("rnsh_render_ships", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_AMBIENT, rnsh_ambient());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    rnsh_set_ship_material(1.0f);
    for (uint32_t i = 0; i < cl_cull_count; ++i)
        if (!cl_cull_list[i].hidden && !rnsh_in_wormhole(rnsh_entry_ship(i)))
            rnsh_draw_ship(i, true);
    ut_end_profile(PROF_SHIPS_DRAW);
}

void rnsh_draw_thrust()
{
    ut_start_profile(PROF_SHIP_THRUST);
    rnfx_set_blending(BLEND_ONE, BLEND_INVSRCCOLOR);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_material(&rnsh_flame_material);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        if (cl_cull_list[i].hidden)
            continue;
        KZSHT_ship *s = rnsh_entry_ship(i);
        rnsh_render_thrust_comps(&s->design, cl_cull_list[i].lod, s->poly->ax, s->poly->ay,
                                 s->poly->az, s->speed, s->acceleration);
    }
    ut_end_profile(PROF_SHIP_THRUST);
}

} // namespace

/*
==================
rnsh_wormhole_opacity

Percent: a ship fades out over the first 50 frames of entering and in over those of leaving.
==================
*/
uint32_t rnsh_wormhole_opacity(const KZSHT_ship *ship)
{
    uint32_t a = ship->mode_counter > 50 ? 100 : 2 * ship->mode_counter;
    return ship->mode == KZ_MODE_WORMHOLE_ENTER ? 100 - a : a;
}

/*
==================
rnsh_detail
==================
*/
uint32_t rnsh_detail(uint32_t type)
{
    if (type > 255)
        type = 0; // types come from files: never past the table
    uint32_t level = 3;
    for (const RNSH_detail_run &r : rnsh_detail_runs)
        if (type >= r.first)
            level = r.level;
    return level;
}

/*
==================
rnsh_render_ship_comps

The solid components of one placed ship in render mode 11. Hull parts get the ship's skin on
their model at every draw: the models are shared by every ship of the design. With a ship of the
table, what its batch holds and this frame draws as it was built goes from the batch; the rest
(damage-textured, moving, a skin out of range) part by part.
==================
*/
void rnsh_render_ship_comps(SDSHT_ship_design *design, uint32_t level, float proj_radius,
                            uint32_t ax, uint32_t ay, uint32_t az, KZSHT_ship *ship)
{
    uint32_t count = rnsh_comp_count(design);
    static bool wanted[SDSH_MAX_COMPS], drawn[SDSH_MAX_COMPS];
    bool batched = false;
    if (ship && &ship->design == design) {
        for (uint32_t i = 0; i < count; ++i) {
            const SDSHT_ship_comp &c = design->comps[i];
            wanted[i] = !rnsh_is_flame(c.type) && !rnsh_destroyed(c) &&
                        rnsh_detail(c.type) >= level && !rnsh_damage_texture(c, proj_radius) &&
                        (c.type >= 100 || design->skin < BM_MAX_TEXTURES);
        }
        batched = rnshb_draw_ship(ship, level, wanted, drawn);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        if (rnsh_is_flame(c.type) || rnsh_destroyed(c) || rnsh_detail(c.type) < level)
            continue;
        if (batched && drawn[i]) {
            // The model keeps the skin the part-by-part draw would have left on it.
            SPT_d3d_poly_def *model = c.type < 100 ? rnsh_model(c.model) : nullptr;
            if (model)
                model->texture = &bm_textures[design->skin];
            continue;
        }
        RNT_poly p;
        rnsh_fill_comp_poly(&p, c, ax, ay, az);
        p.second_texture = rnsh_damage_texture(c, proj_radius);
        p.render_mode = RN_MODE_ENV_MAPPED;
        if (c.type < 100) {
            SPT_d3d_poly_def *model = rnsh_model(c.model);
            if (model && design->skin < BM_MAX_TEXTURES)
                model->texture = &bm_textures[design->skin];
        }
        rn_render_poly(&p, 0.0f);
    }
}

/*
==================
rnsh_render_thrust_comps

Rebuilds the design's forward and retro flame copies from the shared masters, sized by the
ship's thrust, and draws the flames whose engine is intact.
==================
*/
void rnsh_render_thrust_comps(SDSHT_ship_design *design, uint32_t level, uint32_t ax,
                              uint32_t ay, uint32_t az, float speed, float acceleration)
{
    float t = kz_det_engine_thrust(acceleration, speed, 140);
    sdshen_scale_thrust_poly(design->thrust_ids[0], sd_thrust_pd_ids[0], 1.0f, 1.0f, t);
    float r = kz_det_engine_thrust(acceleration, speed, 142);
    sdshen_scale_thrust_poly(design->thrust_ids[1], sd_thrust_pd_ids[2], 1.0f, 1.0f, -r);
    if (t > 0.0f)
        rnsh_draw_flames(design, level, ax, ay, az, design->thrust_ids[0], false);
    if (-r > 0.0f)
        rnsh_draw_flames(design, level, ax, ay, az, design->thrust_ids[1], true);
}

/*
==================
rnsh_render_ships

The second pass's ships. Its cull list serves the mouse selection, the squadron and the
aggressor markers before the next pass refills it.
==================
*/
void rnsh_render_ships()
{
    LOG_TRACE_AS("rn_draw_ships", "Render Ships");
    ut_start_profile(PROF_SHIPS);
    rnfx_enable_light("rnsh_render_ships", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, rnsh_ambient());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    if (cl_cull_list) {
        rnsh_cull_ships();
        ut_start_profile(PROF_SHIPS_POS);
        for (uint32_t i = 0; i < cl_cull_count; ++i) {
            if (cl_cull_list[i].hidden)
                continue;
            KZSHT_ship *s = rnsh_entry_ship(i);
            const float pos[3] = {s->poly->x, s->poly->y, s->poly->z};
            rnsh_position_ship_comps(&s->design, pos, s->poly->ax, s->poly->ay, s->poly->az, s);
        }
        ut_end_profile(PROF_SHIPS_POS);
        rnsh_draw_ships();
        rnsh_draw_thrust();
    }
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    host_dev_set_texture(in_dx.device, 1, nullptr);
    cl_add_mouse_sel_objects();
    cl_det_squadron_screen_pos();
    cl_det_aggressor_screen_pos();
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    ut_end_profile(PROF_SHIPS);
}
