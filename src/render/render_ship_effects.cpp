// Effects drawn around ships: tractor beams, police lights, wormholes, and the vapour trails.
#include "render/render_ship.h"
#include "platform/platform_states.h"
#include "render/render.h"
#include "render/render_fx.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "galaxy/galaxy.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "weapons/weapons.h"

#include <cmath>

namespace {

// Profile slots for the whole effects pass, the vapour trails and the police lights; the police
// slot is opened and closed inside the effects one.
constexpr int PROF_SHIP_EFFECTS = 56;
constexpr int PROF_SHIP_VAPOUR = 57;
constexpr int PROF_SHIP_POLICE = 58;
// Index into bm_textures of the texture that both the tractor rings and the police cones wear.
constexpr uint32_t WEAPON_TEXTURE = 20;

// Colour comes only from the emissive term. The diffuse term is black and carries just the alpha
// that the source-alpha blending reads, so the light-0 state set by the callers does not change
// the tint.
void rnsh_set_emissive_material(float alpha, float r, float g, float b, float power)
{
    const D3DMATERIAL7 m = {{0, 0, 0, alpha}, {0, 0, 0, 0}, {0, 0, 0, 0}, {r, g, b, 0}, power};
    d3d_set_material(&m);
}

// Places a poly at the ship's centre with the kind, render mode and texture address the effects
// share; callers then set the model, angles and scale.
void rnsh_effect_poly(RNT_poly *p, const KZSHT_ship *ship, uint32_t address)
{
    rn_init_poly(p);
    p->kind = RN_KIND_NEBULA;
    p->render_mode = RN_MODE_UNCHANGED;
    p->x = ship->poly->x;
    p->y = ship->poly->y;
    p->z = ship->poly->z;
    p->texture_address = address;
}

// Every ship with a model is listed, and each entry starts hidden; only entries that
// cl_cull_objects leaves unhidden get effects drawn. Ships beyond CL_MAX_OBJECTS are not listed
// this frame.
void rnsh_cull_effect_ships()
{
    cl_cull_count = 0;
    for (uint32_t i = 0; kz_ships && i < KZ_MAX_SHIPS && cl_cull_count < CL_MAX_OBJECTS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        if (!s.poly)
            continue; // the model's in-use flag is not asked: hidden ships keep their effects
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
}

// Lights show only on police or u-police ships with an angle other than -1, and never while the
// ship is in one of the patrol modes.
bool rnsh_shows_police_lights(const KZSHT_ship *s)
{
    if (s->police_light_angle == -1)
        return false;
    if (s->purpose != KZ_PURPOSE_POLICE && s->purpose != KZ_PURPOSE_U_POLICE)
        return false;
    return !((s->mode >= KZ_MODE_PATROL_MODE1 && s->mode <= KZ_MODE_PATROL_MODE3) ||
             s->mode == KZ_MODE_PATROL_MODE_OOR);
}

// One police cone: the model turned by (0, turn, 0) on top of the ship's angles.
void rnsh_police_cone(const KZSHT_ship *ship, uint32_t model_id, float scale, uint32_t turn)
{
    // A null table, an id past the table or an empty slot draws nothing.
    if (!sp_poly_table || model_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
        !sp_poly_table[model_id].model)
        return;
    uint32_t ax = ship->poly->ax, ay = ship->poly->ay, az = ship->poly->az;
    // The turn is composed with the ship's own rotation, so the cones sweep about the ship's axis
    // rather than the world's.
    mt_add_rotation(0, turn, 0, &ax, &ay, &az);
    rnfx_set_world("rnsh_render_police_lights", ship->poly->x, ship->poly->y, ship->poly->z, scale,
                   ax, ay, az);
    SPT_d3d_poly_def *model = sp_poly_table[model_id].model;
    // The model's static buffer is passed when the model uses one, and null otherwise.
    rn_render_poly_primitive(model, model->use_static_vb
                                        ? static_cast<HostObject *>(model->static_vb)
                                        : nullptr);
}

} // namespace

/*
==================
rnsh_tractor_rings

How many rings a beam shows at an extension counter, and where ring i is (t, 0 at the ship,
1 at twice its radius).
==================
*/
uint32_t rnsh_tractor_rings(uint32_t counter)
{
    // At most 10 rings: a counter of 37 shows 3, and any counter of 100 or more shows all 10.
    return counter < 100 ? counter / 10 : 10;
}

float rnsh_tractor_ring_t(uint32_t counter, uint32_t i)
{
    // Rings sit 0.1 apart and creep 0.01 per counter step, wrapping every 10 steps. For counter 37
    // and ring 2, t = (20 + 7) / 100 = 0.27. The farthest ring reaches 0.99, never 1.
    return static_cast<float>(10 * i + counter % 10) / 100.0f;
}

/*
==================
rnsh_render_tractor_beam

Rings slide out along the ship's up axis, growing and fading, to twice its radius.
==================
*/
void rnsh_render_tractor_beam(const KZSHT_ship *ship)
{
    // The beam runs twice the radius along the ship's rotated up vector.
    float l = 2.0f * ship->radius;
    MTT_vector u = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&u, ship->poly->ax, ship->poly->ay, ship->poly->az);
    RNT_poly p;
    rnsh_effect_poly(&p, ship, TADDRESS_MIRROR);
    p.poly_def_id = kzshsv_tractor_beam_id;
    p.ax = ship->poly->ax;
    p.ay = ship->poly->ay;
    p.az = ship->poly->az;
    p.texture_override = &bm_textures[WEAPON_TEXTURE];
    uint32_t n = rnsh_tractor_rings(ship->tractor_counter);
    for (uint32_t i = 0; i < n; ++i) {
        float t = rnsh_tractor_ring_t(ship->tractor_counter, i);
        // Each ring fades and widens as it travels: at t = 0.27 its alpha is 0.73 and its scale is
        // about 0.52 of the beam length.
        rnsh_set_emissive_material(1.0f - t, 1, 1, 1, 0.0f);
        p.scale = std::sqrt(t) * l;
        p.x = ship->poly->x + t * l * u.x;
        p.y = ship->poly->y + t * l * u.y;
        p.z = ship->poly->z + t * l * u.z;
        rn_render_poly(&p, 0.0f);
    }
}

/*
==================
rnsh_render_police_lights

Four cones sweeping in opposite pairs a quarter turn apart.
==================
*/
void rnsh_render_police_lights(const KZSHT_ship *ship)
{
    // Angles run 0-3599 per turn, so l2 is a quarter turn ahead of l. For l = 100 the first pair
    // sits at 100 and 3500 and the second pair at 1000 and 2600. The second model is drawn at 0.8
    // of the size.
    uint32_t l = mt_angle_index(static_cast<uint32_t>(ship->police_light_angle));
    float s = 2.0f * ship->radius;
    uint32_t l2 = (l + 900) % 3600;
    rnsh_police_cone(ship, kzshpl_police_light_ids[0], s, l);
    rnsh_police_cone(ship, kzshpl_police_light_ids[0], s, 3600 - l);
    rnsh_police_cone(ship, kzshpl_police_light_ids[1], 0.8f * s, l2);
    rnsh_police_cone(ship, kzshpl_police_light_ids[1], 0.8f * s, 3600 - l2);
}

/*
==================
rnsh_wormhole_glow

The wormhole's growth f and glow g at progress p (0-100): it darkens over the last 30 steps.
==================
*/
void rnsh_wormhole_glow(uint32_t p, float *f, float *g)
{
    *f = static_cast<float>(p) / 100.0f;
    *g = p > 70 ? static_cast<float>(100 - (p > 100 ? 100 : p)) / 30.0f : 1.0f;
}

/*
==================
rnsh_render_wormhole

Two nebula clouds spinning opposite ways and two copies of the bright star field, grown by the
ship's progress through the wormhole.
==================
*/
void rnsh_render_wormhole(const KZSHT_ship *ship)
{
    uint32_t c = ship->mode_counter;
    // Entering, progress climbs with the counter. Otherwise it falls as 100 minus the counter and
    // holds at 0 past 100: a counter of 30 gives 70.
    uint32_t p = ship->mode == KZ_MODE_WORMHOLE_ENTER ? c : (c > 100 ? 0 : 100 - c);
    float f, g;
    rnsh_wormhole_glow(p, &f, &g);
    // e works out to the radius itself. The four scales size the two clouds and the two star
    // fields relative to it.
    float e = ship->radius * 5.0f * 0.2f;
    float s1 = e * 0.5f / 200000.0f, s2 = e * 0.6f / 250000.0f, s3 = e * 0.2f / 100.0f,
          s4 = e * 1.5f / 100.0f;
    // Z writes and culling are put back at the end; the blending and lighting set here are left as
    // they are.
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    rnfx_enable_light("rnsh_render_wormhole", 0);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    RNT_poly q;
    rnsh_effect_poly(&q, ship, TADDRESS_WRAP);
    // The material's ambient is the glow g, so the layers dim together as g falls: at progress 85,
    // g = 15/30 = 0.5.
    D3DMATERIAL7 m = {{1, 1, 1, 1}, {g, g, g, g}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
    d3d_set_render_state(RS_AMBIENT, 0x108888);
    q.poly_def_id = nb_bnebula_poly_id;
    q.scale = s1 * f;
    // The clouds spin opposite ways at different rates, and they are driven by the raw counter,
    // not by the progress.
    q.ay = (c * 50) % 3600;
    rn_render_poly(&q, 0.0f);
    d3d_set_render_state(RS_AMBIENT, 0x083C46);
    q.poly_def_id = nb_dnebula_poly_id;
    q.scale = s2 * f;
    q.ay = 3600 - (c * 70) % 3600;
    rn_render_poly(&q, 0.0f);
    // The star fields take twice the glow as ambient, under a full white ambient light.
    m.ambient = {2 * g, 2 * g, 2 * g, 2 * g};
    d3d_set_material(&m);
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFF);
    q.poly_def_id = gl_bstar_field_poly_id;
    // Both copies are unspun and share one material; only their scale differs, with s4 at 7.5
    // times s3.
    q.ay = 0;
    q.scale = s3 * f;
    rn_render_poly(&q, 0.0f);
    q.scale = s4 * f;
    rn_render_poly(&q, 0.0f);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
}

/*
==================
rnsh_ship_effects

Tractor beams and police lights, additive, with Z writes off so their order does not matter.
==================
*/
void rnsh_ship_effects()
{
    LOG_TRACE("Render Ship Effects");
    ut_start_profile(PROF_SHIP_EFFECTS);
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    rnfx_enable_light("rnsh_ship_effects", 0);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    // Without a cull list the count is zeroed, so both loops draw nothing.
    if (cl_cull_list)
        rnsh_cull_effect_ships();
    else
        cl_cull_count = 0;
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const KZSHT_ship *s = static_cast<const KZSHT_ship *>(cl_cull_list[i].object);
        if (!cl_cull_list[i].hidden && s->tractor_state != 0)
            rnsh_render_tractor_beam(s);
    }
    ut_start_profile(PROF_SHIP_POLICE);
    // The police material, texture and address are set once for every cone. Stage 1 is emptied so
    // that no second texture mixes in.
    rnsh_set_emissive_material(0.15f, 1, 1, 1, 0.0f);
    rnfx_set_stage_texture("rnsh_ship_effects", &bm_textures[WEAPON_TEXTURE]);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ADDRESS, TADDRESS_MIRROR);
    host_dev_set_texture(in_dx.device, 1, nullptr);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const KZSHT_ship *s = static_cast<const KZSHT_ship *>(cl_cull_list[i].object);
        if (!cl_cull_list[i].hidden && rnsh_shows_police_lights(s))
            rnsh_render_police_lights(s);
    }
    ut_end_profile(PROF_SHIP_POLICE);
    // Colour keying is turned off, and Z writes and clockwise culling are restored; the additive
    // blending stays set.
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    ut_end_profile(PROF_SHIP_EFFECTS);
}

/*
==================
rnsh_render_vapour_trails

The 12 trail models newest first, each fainter, in a pale blue. The model still being filled
is drawn from its own vertices, the others from their buffers.
==================
*/
void rnsh_render_vapour_trails()
{
    LOG_TRACE("Render Vapour Trails");
    ut_start_profile(PROF_SHIP_VAPOUR);
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    rnfx_enable_light("rnsh_render_vapour_trails", 0);
    d3d_set_render_state(RS_LIGHTING, 1);
    rnfx_set_identity_world("rnsh_render_vapour_trails");
    rnfx_set_stage_texture("rnsh_render_vapour_trails",
                           kzvp_trails[0] ? kzvp_trails[0]->texture : nullptr);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ADDRESS, TADDRESS_CLAMP);
    // The walk starts at the newest trail and steps back one slot at a time. Adding KZVP_TRAILS -
    // 1 instead of subtracting 1 keeps the unsigned index from wrapping below zero.
    uint32_t index = kzvp_current % KZVP_TRAILS;
    for (uint32_t k = 0; k < KZVP_TRAILS; ++k, index = (index + KZVP_TRAILS - 1) % KZVP_TRAILS) {
        SPT_d3d_poly_def *m = kzvp_trails[index];
        if (!m || m->index_count == 0)
            continue;
        // The newest trail (k = 0) is opaque and each older one loses a twelfth: k = 11 gives
        // alpha 1/12.
        rnsh_set_emissive_material(static_cast<float>(12 - k) / 12.0f, 0.3f, 0.7f, 1.0f, 0.0f);
        // The static buffer is used only when the model is flagged for it and a buffer exists for
        // that slot; otherwise the model's own vertices are sent.
        if (m->use_static_vb && kzvp_vbs[index])
            in_dx.d3d_result = host_dev_draw_indexed_vb(in_dx.device, HOST_PT_TRIANGLELIST,
                                                        kzvp_vbs[index], 0, m->vertex_count,
                                                        m->indexes, m->index_count, 0);
        else
            in_dx.d3d_result = host_dev_draw_indexed(in_dx.device, HOST_PT_TRIANGLELIST,
                                                     HOST_FVF_VERTEX, sp_poly_def_vertices(m),
                                                     m->vertex_count, m->indexes,
                                                     m->index_count, 0);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Draw Index Primitive : %x",
                      static_cast<uint32_t>(in_dx.d3d_result));
    }
    // Restores opaque blending (one/zero) with alpha blending and colour-key blending off, and
    // turns Z writes back on.
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    ut_end_profile(PROF_SHIP_VAPOUR);
}
