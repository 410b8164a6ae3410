// The fighting purposes' roles: pirates, police, navies and alien forces arrive, patrol, fight,
// resume the fight or the patrol after every interruption, and leave by wormhole when something
// unexpected happens. Also the police-light model and the bounty for a captured alien ship.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "galaxy/galaxy.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"

#include <cstdio>
#include <cstring>

namespace {

// The parts in which one fighting role differs from another, read by kzrl_update and kzrl_resume:
// name is the source given to the error log, lights makes a resume set or clear the police light
// angle, and repair lets a ship that has just gone back to patrol mode 1 at far range be repaired.
struct KZRLT_role {
    const char *name;
    bool lights;
    bool repair;
    bool raid; // resumes a fight only above 14000
};

// These modes interrupt a fight or a patrol; when one of them ends, kzrl_resume decides between
// going back to the attack and starting a new patrol leg. The salvage modes count as one inclusive
// range.
bool kzrl_resumes_fight(uint8_t m)
{
    return m == KZ_MODE_AUTO_PILOT || m == KZ_MODE_GAINING_ALTITUDE ||
           m == KZ_MODE_AVOID_STATION || m == KZ_MODE_AVOID_SHIP ||
           m == KZ_MODE_STATION_UNDOCK_P2 || m == KZ_MODE_STATION_DOCK_OOR ||
           (m >= KZ_MODE_SALVAGE_MODE1 && m <= KZ_MODE_SALVAGE_MODE9);
}

// The first choice pair holds a flag in [0] and a ship index in [1]. The fight resumes only if
// target_ship was still set, the flag is 1, the index lies inside kz_ships and, for a raid role,
// the ship is above 14000. For example, a raid role at altitude 12000 with a valid pair goes back
// to patrol.
void kzrl_resume(KZSHT_ship *s, const KZRLT_role &role)
{
    int32_t index = s->choice[0][1];
    bool can = s->target_ship && s->choice[0][0] == 1 && index >= 0 && index < KZ_MAX_SHIPS &&
               (!role.raid || s->altitude > 14000.0f);
    if (can) {
        s->mode = KZ_MODE_ATTACKING;
        s->attack_manoeuvre = 1;
        // The target is taken again from the stored index, not from the old pointer.
        s->target_ship = &kz_ships[index];
        // An angle of 0 restarts the turning light that kzshpl_police advances.
        if (role.lights)
            s->police_light_angle = 0;
        return;
    }
    // Every failed resume falls back to a new patrol leg with the target and the pair cleared, so
    // a later resume cannot pick up a stale index.
    s->mode = KZ_MODE_PATROL_MODE1;
    s->attack_manoeuvre = 0;
    s->target_ship = nullptr;
    s->choice[0][0] = s->choice[0][1] = -1;
    // -1 is the value kzshpl_police leaves alone, so the light stops turning.
    if (role.lights)
        s->police_light_angle = -1;
}

/*
==================
kzrl_update

One update of a fighting role: the executor runs the mode, and an ended mode is followed by the
next one from the table every fighting role shares.
==================
*/
void kzrl_update(uint32_t index, const KZRLT_role &role)
{
    KZSHT_ship *s = kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index]
                                                                             : nullptr;
    if (!s || !s->poly)
        return;
    // Both values are read before the executor runs because it can change them; the next mode is
    // chosen from the mode that was running, not the one it left behind.
    uint8_t remembered = s->mode, purpose = s->purpose;
    kzshmv_execute_mode(index);
    // If the poly has gone, the purpose has changed during the update, or the mode has not ended,
    // this role has nothing to choose for the ship.
    if (!s->poly || s->purpose != purpose || s->mode != KZ_MODE_ENDED)
        return;
    uint8_t m = remembered;
    if (kzrl_resumes_fight(m)) {
        kzrl_resume(s, role);
    } else if (m == KZ_MODE_ATTACKING || m == KZ_MODE_DEFENDING || m == KZ_MODE_PATROL_MODE_OOR) {
        s->mode = KZ_MODE_PATROL_MODE3;
    } else if (m == KZ_MODE_WORMHOLE_EXIT) {
        s->mode = KZ_MODE_PATROL_MODE1;
    } else if (m == KZ_MODE_WORMHOLE_ENTER) {
        // The ship is deleted after entering a wormhole, and the return keeps the repair step
        // below from touching it.
        kz_delete_ship(s);
        return;
    } else if (m == KZ_MODE_STATION_DOCKED) {
        s->mode = KZ_MODE_STATION_UNDOCK_P1;
    } else if (m == KZ_MODE_STATION_UNDOCK_P1) {
        s->mode = KZ_MODE_STATION_UNDOCK_P2;
    } else {
        // An ended mode with no entry here is logged under the role's name, and the ship is sent
        // out through a wormhole with a fresh counter.
        LOG_ERROR_AS(role.name, "UNKNOWN MODE %x -> %x ( Ship ID %x)", m, s->mode, index);
        s->mode = KZ_MODE_WORMHOLE_ENTER;
        s->mode_counter = 0;
        return;
    }
    // Only roles with repair set take part, and only when the new mode is patrol mode 1 and the
    // ship is at KZ_FAR_RANGE or beyond; both warship roles skip this step.
    if (role.repair && s->mode == KZ_MODE_PATROL_MODE1 && s->range >= KZ_FAR_RANGE)
        kzshdm_repair_ship(s);
}

// Piracy and raiders show no lights; only the two warship raid roles wait for altitude before a
// resume, and only the two warship roles never repair.
constexpr KZRLT_role KZRL_PIRACY = {"kzshpr_piracy", false, true, false};
constexpr KZRLT_role KZRL_POLICE = {"kzshpl_police", true, true, false};
constexpr KZRLT_role KZRL_RAIDER = {"kzshal_raider", false, true, false};
constexpr KZRLT_role KZRL_RN = {"kzshrn_navy", true, true, false};
constexpr KZRLT_role KZRL_RN_RAID = {"kzshrn_navy_raid", true, true, false};
constexpr KZRLT_role KZRL_RN_WSHIP = {"kzshrn_navy_warship", true, false, false};
constexpr KZRLT_role KZRL_RN_WS_RD = {"kzshrn_navy_warship_raid", true, false, true};
constexpr KZRLT_role KZRL_AN = {"kzshan_navy", true, true, false};
constexpr KZRLT_role KZRL_AN_RAID = {"kzshan_navy_raid", true, true, false};
constexpr KZRLT_role KZRL_AN_WSHIP = {"kzshan_navy_warship", true, false, false};
constexpr KZRLT_role KZRL_AN_WS_RD = {"kzshan_navy_warship_raid", true, false, true};

} // namespace

void kzshpr_piracy(uint32_t ship) { kzrl_update(ship, KZRL_PIRACY); }

// The angle grows by 100 each update and wraps at 3600, so a full turn of the light takes 36
// updates; -1 means the lights are off. It is advanced before kzrl_update, so a resume in the same
// update leaves 0 or -1 as the final value.
void kzshpl_police(uint32_t ship)
{
    if (kz_ships && ship < static_cast<uint32_t>(KZ_MAX_SHIPS)) {
        int32_t &angle = kz_ships[ship].police_light_angle;
        if (angle != -1)
            angle = (angle + 100) % 3600;
    }
    kzrl_update(ship, KZRL_POLICE);
}

void kzshal_raider(uint32_t ship) { kzrl_update(ship, KZRL_RAIDER); }
void kzshrn_navy(uint32_t ship) { kzrl_update(ship, KZRL_RN); }
void kzshrn_navy_raid(uint32_t ship) { kzrl_update(ship, KZRL_RN_RAID); }
void kzshrn_navy_warship(uint32_t ship) { kzrl_update(ship, KZRL_RN_WSHIP); }
void kzshrn_navy_warship_raid(uint32_t ship) { kzrl_update(ship, KZRL_RN_WS_RD); }
void kzshan_navy(uint32_t ship) { kzrl_update(ship, KZRL_AN); }
void kzshan_navy_raid(uint32_t ship) { kzrl_update(ship, KZRL_AN_RAID); }
void kzshan_navy_warship(uint32_t ship) { kzrl_update(ship, KZRL_AN_WSHIP); }
void kzshan_navy_warship_raid(uint32_t ship) { kzrl_update(ship, KZRL_AN_WS_RD); }

// Maps a purpose number to the update function of its fighting role. Purposes 5 and 16 share
// piracy, and any purpose not listed gets nullptr.
KZSHT_role kzsh_combat_role(uint32_t purpose)
{
    switch (purpose) {
    case 5: case 16: return kzshpr_piracy;
    case 7: return kzshpl_police;
    case 10: return kzshal_raider;
    case 11: return kzshrn_navy;
    case 14: return kzshrn_navy_raid;
    case 17: return kzshrn_navy_warship;
    case 18: return kzshrn_navy_warship_raid;
    case 12: return kzshan_navy;
    case 15: return kzshan_navy_raid;
    case 19: return kzshan_navy_warship;
    case 20: return kzshan_navy_warship_raid;
    default: return nullptr;
    }
}

/*
==================
kzshpl_create_police_lights

Two cones of 18 triangles from the origin, the inner one longer, leaning by the given angles; the
texture column picks the light's colour.
==================
*/
void kzshpl_create_police_lights(uint32_t *poly_def_id, uint32_t column, uint32_t ax, uint32_t ay,
                                 uint32_t az)
{
    uint32_t id = sp_find_free_poly_def_table();
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    // On either failure the function returns without writing *poly_def_id, so the caller keeps
    // whatever value it held before.
    if (id == SP_NO_POLY_DEF || sp_find_free_poly_def(108, &model, &size_class) != 0 || !model) {
        LOG_ERROR("Unable to find Free Poly Def");
        return;
    }
    // The table slot records the size class together with the model because the index area of the
    // model is found by size class.
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    D3DVERTEX *v = sp_poly_def_vertices(model);
    uint16_t *idx = sp_poly_def_indexes(model, size_class);
    float u = static_cast<float>(column) / 256.0f;
    v[0] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, u, 0.97265625f};
    const MTT_vector rings[2] = {{0.25f, 0.0f, 1.2f}, {0.5f, 0.0f, 1.0f}};
    // Vertex 0 is the shared apex, so ring vertices start at 1: the first ring takes 1 to 19 and
    // the second 20 to 38, which gives 39 vertices and 36 triangles.
    uint32_t n = 1, faces = 0;
    for (const MTT_vector &start : rings) {
        uint32_t first = n;
        // k runs to 18 inclusive, so 19 vertices are made; at k = 18 the angle is 3600 % 3600 = 0,
        // which puts the last vertex on the first and closes the fan.
        for (uint32_t k = 0; k <= 18; ++k) {
            MTT_vector p = start;
            mt_rotate_vector(&p, 0, 0, k * 200 % 3600);
            // Each vertex is first turned about z to its place on the ring, then the whole cone is
            // leaned by the caller's angles.
            mt_rotate_vector(&p, ax, ay, az);
            v[n++] = {p.x, p.y, p.z, 1.0f, 0.0f, 0.0f, u, 0.625f};
        }
        for (uint32_t k = 0; k < 18; ++k) {
            idx[faces * 3] = 0;
            // Each triangle joins the apex to two neighbouring vertices of the same ring, using
            // the ring's first index kept in first.
            idx[faces * 3 + 1] = static_cast<uint16_t>(first + k);
            idx[faces * 3 + 2] = static_cast<uint16_t>(first + k + 1);
            ++faces;
        }
    }
    kzsh_finish_weapon_model(model, size_class, "POLICE LIGHTS", n, idx, faces);
    *poly_def_id = id;
}

/*
==================
kzsh_finish_weapon_model

The record of a model built in place from its vertices and triangles: named, drawn with the
weapon texture, reaching 1000 in every direction, and copied to its static vertex buffer where
the display keeps them.
==================
*/
void kzsh_finish_weapon_model(SPT_d3d_poly_def *model, uint32_t size_class, const char *name,
                              uint32_t vertices, uint16_t *indexes, uint32_t faces)
{
    // The name is cut to the size of the model's name field.
    std::snprintf(model->name, sizeof model->name, "%s", name);
    model->type = static_cast<uint8_t>(size_class);
    model->vertex_count = vertices;
    model->face_count = faces;
    // Three indexes for each triangle; the caller's index array must hold at least this many
    // entries.
    model->index_count = faces * 3;
    model->sphere_count = 0;
    model->radius = 1000.0f;
    model->indexes = indexes;
    model->texture = &bm_textures[20];
    // The flag is cleared first and set only when static buffers are in use, the model has one,
    // and the copy returns 0; on any failure it stays 0.
    model->use_static_vb = 0;
    if (in_use_static_vbs && model->static_vb &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                            sp_poly_def_vertices(model)) == 0)
        model->use_static_vb = 1;
}

/*
==================
kzshal_reward_capture

A wreck without a station of its own is priced against an empty market, which pays nothing.
==================
*/
void kzshal_reward_capture(uint32_t wreck, uint32_t salvager)
{
    // Both indices are checked against the table, but the ships themselves are not checked for a
    // poly.
    if (!kz_ships || wreck >= static_cast<uint32_t>(KZ_MAX_SHIPS) ||
        salvager >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        return;
    KZSHT_ship *w = &kz_ships[wreck], *s = &kz_ships[salvager];
    // The empty market is static and is zeroed again on every call, so no values from an earlier
    // use remain.
    static ECT_market empty;
    std::memset(&empty, 0, sizeof empty);
    const ECT_market *market = nullptr;
    int32_t st = w->station;
    if (st >= 0 && st < KZST_MAX_STATIONS && kzst_stations && kzst_stations[st].in_use)
        market = &kzst_stations[st].market;
    if (!market) {
        LOG_WARNING("Captured ship %d has no station; priced at an empty market",
                    static_cast<int>(wreck));
        market = &empty;
    }
    kzsh_det_ship_cost(w, market);
    // The bounty is a tenth of the ship's cost total, using integer division: a total of 12345
    // pays 1234.
    uint32_t bounty = w->cost_totals[2] / 10;
    char text[200];
    std::snprintf(text, sizeof text, "%s\n\nBounty \xA3%d%s", "ALIEN RAIDER captured",
                  static_cast<int>(bounty), "\n\nYour account has been credited.");
    // The cash is credited before the message is posted and does not depend on gldb_post_message
    // being set.
    kzsh_add_cash(s, bounty);
    if (gldb_post_message)
        gldb_post_message("ALIEN RAIDER CAPTURED", "Royal Navy", text);
}
