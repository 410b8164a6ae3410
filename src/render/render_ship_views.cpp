// Single ships in the 3-D panes of windows: the information view with its picked component and
// the component view of the design screen and the target display.
#include "render/render_ship.h"
#include "render/render.h"
#include "render/render_fx.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "geometry/geometry_lathe.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"

// Set to 1 by rnsh_check_skin when a hull part is found without a ship skin; nothing in these
// views clears it again.
uint8_t rnsh_texture_lost = 0;

namespace {

// Texture slots 31 to 48, both included, count as ship skins in rnsh_check_skin; a hull part whose
// texture lies outside them and whose model name does not excuse it is logged.
constexpr uint32_t FIRST_SKIN_SLOT = 31;
constexpr uint32_t LAST_SKIN_SLOT = 48;

// The material for the wireframe that rnsh_render_info_ship draws over each see-through part.
const D3DMATERIAL7 rnsh_wire_material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f},
                                         {1, 1, 1, 1}, 50.0f};
// Only the emissive term is white, so flames show at full colour whatever the lights.
const D3DMATERIAL7 rnsh_flame_view_material = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                               {1, 1, 1, 1}, 50.0f};

// Returns null when the table is not loaded or the id is past its end, so each caller must check
// before touching the model.
SPT_d3d_poly_def *rnsh_view_model(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[id].model;
}

// The model is looked up by id in a shared table, so every part with that id shows the texture set
// last; each draw therefore sets the design's skin just before it. A skin index past
// BM_MAX_TEXTURES leaves the model's texture unchanged.
void rnsh_set_skin(const SDSHT_ship_design *design, const SDSHT_ship_comp &c)
{
    SPT_d3d_poly_def *model = rnsh_view_model(c.model);
    if (model && design->skin < BM_MAX_TEXTURES)
        model->texture = &bm_textures[design->skin];
}

// The part's own angles are added to the hull's only when one of them is non-zero, so rigid parts
// keep the hull's angles exactly.
void rnsh_view_poly(RNT_poly *p, const SDSHT_ship_comp &c, uint32_t ax, uint32_t ay, uint32_t az,
                    uint8_t mode)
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
    p->render_mode = mode;
}

// Only the diffuse alpha varies: 0.6 for see-through parts in the info view, the wormhole fade or
// 1.0 in the component view.
void rnsh_view_material(float alpha)
{
    const D3DMATERIAL7 m = {{1, 1, 1, alpha}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0},
                            50.0f};
    d3d_set_material(&m);
}

// Blending back to opaque; callers restore the fill mode, culling and depth writes themselves.
void rnsh_view_restore()
{
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}

// A part with max_damage 0 and damage 0 counts as destroyed here, so the damage division in
// rnsh_render_info_ship never runs with a zero divisor.
bool rnsh_view_destroyed(const SDSHT_ship_comp &c)
{
    return c.damage >= c.max_damage;
}

// The slot a texture pointer names, or -1 for none or one outside the table.
int32_t rnsh_texture_slot(const BMT_texture *t)
{
    // A pointer to bm_textures[40], for example, gives 40; null or a texture outside the table
    // gives -1.
    if (t < &bm_textures[0] || t >= &bm_textures[BM_MAX_TEXTURES])
        return -1;
    return static_cast<int32_t>(t - &bm_textures[0]);
}

// A hull part must carry a ship skin; models named "S..." or "?P..." carry their own.
void rnsh_check_skin(const SDSHT_ship_design *design, const SDSHT_ship_comp &c, uint32_t index,
                     uint32_t ship_id)
{
    const SPT_d3d_poly_def *model = rnsh_view_model(c.model);
    if (!model)
        return;
    int32_t slot = rnsh_texture_slot(model->texture);
    bool skin = slot >= static_cast<int32_t>(FIRST_SKIN_SLOT) &&
                slot <= static_cast<int32_t>(LAST_SKIN_SLOT);
    // The second character is read only when the name is not empty.
    bool own = model->name[0] == 'S' || (model->name[0] && model->name[1] == 'P');
    // The fault is only logged and flagged; drawing goes on and the caller then gives the part the
    // design's skin.
    if (!skin && !own) {
        rnsh_texture_lost = 1;
        LOG_ERROR_AS("rnsh_render_comp_ship",
                     "Texture Map Lost : Texture %d  Poly_Type %d ( ID %d)  Ship %x", slot,
                     static_cast<int>(c.type), static_cast<int>(index), ship_id);
    }
    (void)design;
}

} // namespace

/*
==================
rnsh_render_info_ship

No level of detail applies: every intact part and its damage shows at any size.
==================
*/
void rnsh_render_info_ship(SDSHT_ship_design *design, const float *pos, uint32_t ax, uint32_t ay,
                           uint32_t az, int32_t picked, const KZSHT_ship *ship)
{
    // Positioning first also clears the marks that rotors set on what they carry.
    rnsh_position_ship_comps(design, pos, ax, ay, az, ship);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    uint32_t count = rnsh_comp_count(design);
    LOG_TRACE("Rendering Ship - No Poly %d", static_cast<int>(design->comp_count));
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        // With picked below zero every part is solid; otherwise only the picked part is, and the
        // rest are drawn additively at 0.6 alpha without depth writes, then outlined in wireframe.
        bool solid = picked < 0 || static_cast<uint32_t>(picked) == i;
        rnsh_view_material(0.6f);
        d3d_set_render_state(RS_FILLMODE, FILL_SOLID);
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
        d3d_set_render_state(RS_SRCBLEND, solid ? BLEND_ONE : BLEND_SRCALPHA);
        d3d_set_render_state(RS_DESTBLEND, solid ? BLEND_ZERO : BLEND_ONE);
        d3d_set_render_state(RS_ALPHABLENDENABLE, solid ? 0 : 1);
        d3d_set_render_state(RS_ZWRITEENABLE, solid ? 1 : 0);
        // The skin is set before the skips below, so types 140 to 142 and destroyed parts still
        // reset their model's texture.
        if (c.type < 100)
            rnsh_set_skin(design, c);
        if (c.type >= 140 && c.type <= 142)
            continue;
        if (rnsh_view_destroyed(c))
            continue;
        RNT_poly p;
        rnsh_view_poly(&p, c, ax, ay, az, RN_MODE_ENV_MAPPED);
        // Damage in tenths of the maximum: 4 of 10 gives 4 and slot 84, 7 of 10 gives 7 and slot
        // 85, under 3 tenths no overlay. The 64-bit product keeps damage times ten from
        // overflowing.
        uint64_t tenths = static_cast<uint64_t>(c.damage) * 10u / c.max_damage;
        p.second_texture = tenths < 3 ? nullptr : &bm_textures[tenths < 6 ? 84 : 85];
        rn_render_poly(&p, 0.0f);
        if (!solid) {
            d3d_set_render_state(RS_FILLMODE, FILL_WIREFRAME);
            d3d_set_material(&rnsh_wire_material);
            rnsh_view_poly(&p, c, ax, ay, az, RN_MODE_ENV_MAPPED);
            p.second_texture = nullptr;
            rn_render_poly(&p, 0.0f);
        }
    }
    rnsh_view_restore();
    d3d_set_render_state(RS_FILLMODE, FILL_SOLID);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
}

/*
==================
rnsh_render_comp_ship

Flames are drawn at any thrust and level of detail, as long as the engine before them is
intact. A hull part found without a ship skin is logged, raises the fault and gets the skin.
==================
*/
void rnsh_render_comp_ship(SDSHT_ship_design *design, const float *pos, uint32_t level,
                           uint32_t ax, uint32_t ay, uint32_t az, float speed, float acceleration,
                           const KZSHT_ship *ship)
{
    // All bits set when there is no ship or the pointer lies outside kz_ships; it only appears in
    // the log line.
    uint32_t ship_id = 0xFFFFFFFFu;
    if (ship && kz_ships && ship >= kz_ships && ship < kz_ships + KZ_MAX_SHIPS)
        ship_id = static_cast<uint32_t>(ship - kz_ships);
    rnsh_position_ship_comps(design, pos, ax, ay, az, ship);
    // Both flames are scaled only when the design names both; the second is scaled by the negated
    // thrust.
    if (design->thrust_ids[0] != 0 && design->thrust_ids[1] != 0) {
        float t = kz_det_engine_thrust(acceleration, speed, 140);
        sdshen_scale_thrust_poly(design->thrust_ids[0], sd_thrust_pd_ids[0], 1.0f, 1.0f, t);
        float r = kz_det_engine_thrust(acceleration, speed, 142);
        sdshen_scale_thrust_poly(design->thrust_ids[1], sd_thrust_pd_ids[2], 1.0f, 1.0f, -r);
    }
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCCOLOR);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    bool in_wormhole = ship && (ship->mode == KZ_MODE_WORMHOLE_ENTER ||
                                ship->mode == KZ_MODE_WORMHOLE_EXIT);
    if (!in_wormhole) {
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
        d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
        rnsh_view_material(1.0f);
    } else {
        rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
        // rnsh_wormhole_opacity gives a percentage: 40 becomes a diffuse alpha of 0.4.
        rnsh_view_material(static_cast<float>(rnsh_wormhole_opacity(ship)) / 100.0f);
    }
    uint32_t count = rnsh_comp_count(design);
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        if (c.type < 100) {
            rnsh_check_skin(design, c, i, ship_id);
            rnsh_set_skin(design, c);
        }
        // A part is left out when its detail value is below the requested level, so a higher level
        // draws fewer parts.
        if ((c.type >= 140 && c.type <= 142) || rnsh_view_destroyed(c) ||
            rnsh_detail(c.type) < level)
            continue;
        RNT_poly p;
        rnsh_view_poly(&p, c, ax, ay, az, RN_MODE_UNCHANGED);
        rn_render_poly(&p, 0.0f);
    }
    // The flames blend as the parts did: in a wormhole they add by source alpha like the fading
    // hull, elsewhere over the inverse source colour.
    if (in_wormhole)
        rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    else
        rnfx_set_blending(BLEND_ONE, BLEND_INVSRCCOLOR);
    // Culling is off so flames show from both sides.
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_material(&rnsh_flame_view_material);
    // Starting at 1 because each flame checks the component before it; a flame at index 0 is never
    // drawn.
    for (uint32_t i = 1; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        if (c.type < 140 || c.type > 142 || rnsh_view_destroyed(design->comps[i - 1]))
            continue;
        RNT_poly p;
        rnsh_view_poly(&p, c, ax, ay, az, RN_MODE_UNCHANGED);
        rn_render_poly(&p, 0.0f);
    }
    // Back to opaque blending, clockwise culling and depth writes for whatever is drawn next.
    rnsh_view_restore();
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
}
