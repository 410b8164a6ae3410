// The solar map: the current system as a small turnable model, its set-up, the ships' places on
// it and its keys and picks.
#include "screens/maps/solar_map.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "platform/platform_input.h"
#include "ships/ships.h"
#include "screens/screens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Map copies of the bodies, in the same slots as the planet table; the two slots right after the
// last body hold the player and target markers.
RNT_poly slmp_map_polys[SLMP_MAX_MODELS];
// The kind of each map slot, copied into the cull entry's lod field; slmp_pick only takes slots
// whose kind is at most SLMP_KIND_RINGED.
uint8_t slmp_map_kinds[SLMP_MAX_MODELS];
RNT_poly slmp_map_atmos_polys[SLMP_MAX_MODELS];
// The ring model id of each body, copied from the planet table; slots with no body keep SLMP_NONE.
uint32_t slmp_map_ring_ids[SLMP_MAX_MODELS];
// Orbit segments as vertex pairs: each step of an orbit circle adds its start and end vertex, so
// slmp_orbit_count grows by two at a time.
SLMPT_lit_vertex slmp_orbit_lines[SLMP_MAX_ORBIT_VERTICES];
uint32_t slmp_orbit_count;
// Rebuilt from nothing by each slmp_cull_map_objects call, then put in back-to-front order by
// slmp_sort_map_objects.
CLT_cull_object slmp_map_objects[SLMP_MAX_MODELS];
uint16_t slmp_map_object_count;

float slmp_look_at[3];
// The pitch is held between 0 and SLMP_MAX_PITCH and the yaw wraps within 0 to 3599 (see
// slmp_key_input).
int32_t slmp_pitch = SLMP_START_PITCH, slmp_yaw;
// slmp_max_view_dist is set once per system in slmp_init_solar_system_map, and no zoom goes past
// it.
float slmp_view_dist, slmp_max_view_dist;
float slmp_focal_length;
float slmp_camera[3];
uint32_t slmp_camera_angles[3];
// While a body is snapped, slmp_snap_model points at its map slot and slmp_snap_planet holds that
// slot; with no snap they are null and -1.
RNT_poly *slmp_snap_model;
int32_t slmp_snap_planet = -1;
int32_t slmp_mouse_vertex = -1;
// -1 means no destination; slmp_pick copies slmp_mouse_vertex here, and the autopilot key needs it
// set.
int32_t slmp_dest_vertex = -1;
// Slot numbers of the markers, equal to the body count and one more.
uint32_t slmp_player_marker, slmp_target_marker;
// The caller's table is kept by pointer, not copied, so it must stay valid while the map is in
// use.
PLT_planet *slmp_planets;
uint32_t slmp_planet_count;
// Hooks into the game's state; each one is tested for null before it is used.
SLMPT_app_calls slmp_app = {};

namespace {

constexpr uint32_t SLMP_ORBIT_COLOUR = 0x000000DF;
constexpr uint8_t SLMP_DIK_HOME = 0xC7, SLMP_DIK_UP = 0xC8, SLMP_DIK_PRIOR = 0xC9, SLMP_DIK_LEFT = 0xCB,
                  SLMP_DIK_RIGHT = 0xCD, SLMP_DIK_DOWN = 0xD0, SLMP_DIK_NEXT = 0xD1;

// True on every frame the key is down; used for the turns and the zoom, which repeat.
bool slmp_held(uint8_t key)
{
    return di_keys[key] != 0;
}

// True only on the frame the key goes down, when the previous frame's state was up; used for the
// toggles and the autopilot key.
bool slmp_pressed(uint8_t key)
{
    return di_keys[key] != 0 && di_old_keys[key] == 0;
}

MTT_vector slmp_vec(float x, float y, float z)
{
    return MTT_vector{x, y, z};
}

// The live model's place is preferred over the table's stored place whenever the body has a model.
MTT_vector slmp_body_pos(const PLT_planet &p)
{
    if (p.poly)
        return slmp_vec(p.poly->x, p.poly->y, p.poly->z);
    return slmp_vec(p.x, p.y, p.z);
}

MTT_vector slmp_model_pos(uint32_t i)
{
    const RNT_poly &m = slmp_map_polys[i];
    return slmp_vec(m.x, m.y, m.z);
}

MTT_vector slmp_sub(const MTT_vector &a, const MTT_vector &b)
{
    return slmp_vec(a.x - b.x, a.y - b.y, a.z - b.z);
}

float slmp_len(const MTT_vector &v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void slmp_unit(MTT_vector *v)
{
    const float l = slmp_len(*v);
    if (l > 0.0f)
        v->x /= l, v->y /= l, v->z /= l;
}

// A parent index outside the table falls back to slot 0, the sun; for example, parent 40 in a
// table of 12 bodies gives 0.
uint32_t slmp_parent(const PLT_planet &p)
{
    return p.parent < slmp_planet_count ? p.parent : 0;
}

// A body counts as a moon only if it has a moon index and a parent other than the sun.
bool slmp_is_moon(const PLT_planet &p)
{
    return p.moon_index != 0 && p.parent != 0;
}

float slmp_body_scale(const PLT_planet &p)
{
    if (pl_is_sun(p.type))
        return SLMP_SUN_SCALE;
    if (pl_is_gas_giant(p.type))
        return SLMP_GAS_SCALE;
    return SLMP_SOLID_SCALE;
}

// A body's map radius with its ring, as the placement keeps ships out of it.
float slmp_body_map_radius(uint32_t i)
{
    const PLT_planet &p = slmp_planets[i];
    // A ring doubles the radius before the map scale and a 20% margin are applied; for example,
    // radius 10 with a ring at scale 2 gives 10 × 2 × 2 × 1.2 = 48.
    const float r = p.ring ? p.radius * 2.0f : p.radius;
    return r * slmp_map_polys[i].scale * 1.2f;
}

void slmp_toggle(WNT_window *w)
{
    if (!w)
        return;
    // Showing a window also restores it from its icon and raises it, so it comes up on top.
    w->hidden = !w->hidden;
    w->iconised = 0;
    wn_raise_window(w);
}

// The view distance is left as it is; each caller sets it as needed.
void slmp_reset_view()
{
    slmp_look_at[0] = slmp_look_at[1] = slmp_look_at[2] = 0.0f;
    slmp_pitch = SLMP_START_PITCH;
    slmp_yaw = 0;
    slmp_snap_model = nullptr;
    slmp_snap_planet = -1;
    slmp_mouse_vertex = -1;
    slmp_dest_vertex = -1;
}

void slmp_zoom(bool out)
{
    // The zoom is worked out on the on-screen size of the snapped body, or of the sun in slot 0
    // when nothing is snapped.
    const RNT_poly *m = slmp_snap_model ? slmp_snap_model : &slmp_map_polys[0];
    const float size = slmp_model_radius(m) * m->scale;
    const float f = slmp_focal_length;
    if (!(size > 0.0f) || !(slmp_view_dist > 0.0f) || !(f > 0.0f))
        return;
    // s is the body's radius in pixels; for example, size 100 at distance 1000 with focal length
    // 500 gives 50. Zooming out gives 47, so the distance becomes 100 / 47 × 500 ≈ 1064, unless
    // that is past the maximum.
    float s = size / slmp_view_dist * f;
    if (out) {
        s -= 3.0f;
        // A snapped body never shrinks below 10 pixels, so it stays big enough to click.
        if (slmp_snap_model && s < 10.0f)
            s = 10.0f;
        // Without a snapped body only the maximum distance bounds the zoom; a size that reached 0
        // would divide by it.
        if (s < 1.0f)
            s = 1.0f;
    } else {
        // Zooming in stops when the radius reaches a third of the screen height.
        s = std::min(s + 3.0f, static_cast<float>(sc_screen.height) / 3.0f);
    }
    slmp_view_dist = std::min(size / s * f, slmp_max_view_dist);
}

int slmp_compare_far(const CLT_cull_object &a, const CLT_cull_object &b)
{
    // Greater camera-space depth sorts first, so the farthest is drawn first; the stable sort
    // keeps slot order among equal depths.
    return a.camera[2] > b.camera[2];
}

} // namespace

bool slmp_options_open()
{
    // The options hook may be unset, and then the options count as closed.
    return slmp_app.options_active && *slmp_app.options_active != 0;
}

float slmp_model_radius(const RNT_poly *poly)
{
    // Gives 0 for a null model, a missing table, an id beyond the table or a slot with no model;
    // slmp_zoom reads 0 as no size and leaves the view unchanged.
    if (!poly || !sp_poly_table || poly->poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return 0.0f;
    const SPT_d3d_poly_def *m = sp_poly_table[poly->poly_def_id].model;
    return m ? m->radius : 0.0f;
}

float slmp_det_focal_length()
{
    // For example, half height 300 and tangent 0.5 give 600; with no tangent set, the screen's own
    // focal length is used.
    if (sc_screen.vfov_tangent > 0.0f)
        return static_cast<float>(sc_screen.half_height) / sc_screen.vfov_tangent;
    return static_cast<float>(sc_screen.focal_length);
}

/*
==================
slmp_init_solar_system_map

The map of a system: orbit circles, scaled copies of every body, the two markers and the whole
system in view. A table longer than the map's room is cut to it.
==================
*/
void slmp_init_solar_system_map(PLT_planet *planets, uint32_t count)
{
    slmp_planets = planets;
    // A null table gives an empty map whatever count is passed.
    slmp_planet_count = planets ? std::min<uint32_t>(count, PL_MAX_PLANETS) : 0;
    slmp_orbit_count = 0;
    // Clearing every slot leaves in_use at 0, so slots past the bodies and markers are skipped by
    // the cull.
    std::memset(static_cast<void *>(slmp_map_polys), 0, sizeof slmp_map_polys);
    std::memset(static_cast<void *>(slmp_map_atmos_polys), 0, sizeof slmp_map_atmos_polys);
    std::memset(slmp_map_kinds, 0, sizeof slmp_map_kinds);
    for (uint32_t &id : slmp_map_ring_ids)
        id = SLMP_NONE;
    const uint32_t n = slmp_planet_count;

    for (uint32_t i = 0; i < n; ++i) {
        const PLT_planet &p = planets[i];
        // Body 0 is its own parent, so its orbit vector is zero and all of its orbit vertices fall
        // on the origin.
        const uint32_t parent = i == 0 ? 0 : slmp_parent(p);
        const MTT_vector P = slmp_body_pos(p), Q = slmp_body_pos(planets[parent]);
        LOG_TRACE("Initialising Solar System Map %x %x %x", i, parent, n);
        const bool moon = slmp_is_moon(p);
        // The orbit is drawn as segments from a to a+100 angle units; once the buffer has no room
        // for two more vertices, no further segments are added, for this body or any later one.
        for (uint32_t a = 0; a < MT_FULL_TURN && slmp_orbit_count + 2 <= SLMP_MAX_ORBIT_VERTICES; a += 100) {
            for (uint32_t turn : {a, a + 100}) {
                MTT_vector v = slmp_sub(P, Q);
                // Only the yaw turns the offset, so the circle sweeps the body's distance from its
                // parent around that parent.
                mt_rotate_vector(&v, 0, turn, 0);
                // The offset of a moon from its planet is spread by the moon scale, then added to
                // the planet's world place at the orbit scale.
                if (moon)
                    v = slmp_vec(v.x * SLMP_MOON_ORBIT_SCALE + Q.x * SLMP_ORBIT_SCALE,
                                 v.y * SLMP_MOON_ORBIT_SCALE + Q.y * SLMP_ORBIT_SCALE,
                                 v.z * SLMP_MOON_ORBIT_SCALE + Q.z * SLMP_ORBIT_SCALE);
                else
                    v = slmp_vec(v.x * SLMP_ORBIT_SCALE, v.y * SLMP_ORBIT_SCALE, v.z * SLMP_ORBIT_SCALE);
                slmp_orbit_lines[slmp_orbit_count++] = {v.x, v.y, v.z, 0, SLMP_ORBIT_COLOUR, 0, 0.0f, 0.0f};
            }
        }

        RNT_poly &m = slmp_map_polys[i];
        // The live model is copied so the map copy keeps its model id; a body with no model gets a
        // fresh poly.
        if (p.poly)
            m = *p.poly;
        else
            rn_init_poly(&m);
        m.in_use = 1;
        const MTT_vector d = slmp_sub(P, Q);
        if (moon) {
            m.x = d.x * SLMP_MOON_ORBIT_SCALE + Q.x * SLMP_ORBIT_SCALE;
            m.y = d.y * SLMP_MOON_ORBIT_SCALE + Q.y * SLMP_ORBIT_SCALE;
            m.z = d.z * SLMP_MOON_ORBIT_SCALE + Q.z * SLMP_ORBIT_SCALE;
        } else {
            m.x = d.x * SLMP_ORBIT_SCALE, m.y = d.y * SLMP_ORBIT_SCALE, m.z = d.z * SLMP_ORBIT_SCALE;
        }
        m.scale = slmp_body_scale(p);
        slmp_map_kinds[i] = pl_is_sun(p.type)                      ? SLMP_KIND_SUN
                            : (pl_is_gas_giant(p.type) && p.ring)  ? SLMP_KIND_RINGED
                                                                   : SLMP_KIND_BODY;
        // The atmosphere copy sits on the body's map place at the body's scale.
        if (p.atmos_poly) {
            RNT_poly &a = slmp_map_atmos_polys[i];
            a = *p.atmos_poly;
            a.in_use = 1;
            a.x = m.x, a.y = m.y, a.z = m.z;
            a.scale = m.scale;
        }
        slmp_map_ring_ids[i] = p.ring_poly_id;
    }

    slmp_player_marker = n;
    slmp_target_marker = n + 1;
    for (uint32_t k : {slmp_player_marker, slmp_target_marker}) {
        RNT_poly &m = slmp_map_polys[k];
        rn_init_poly(&m);
        // The target marker starts out of use, so neither the cull nor the pick sees it.
        m.in_use = k == slmp_player_marker ? 1 : 0;
        // SLMP_NO_MODEL makes the cull give the marker a fixed pixel radius instead of a model
        // size.
        m.poly_def_id = SLMP_NO_MODEL;
        m.scale = 1.0f;
        m.x = m.y = m.z = 0.0f;
        slmp_map_kinds[k] = k == slmp_player_marker ? SLMP_KIND_PLAYER : SLMP_KIND_TARGET;
    }

    slmp_reset_view();
    slmp_focal_length = slmp_det_focal_length();
    float dist = 0.0f;
    if (n > 0) {
        uint32_t last = sl_system_state.main_count;
        // For example, main_count 5 with 9 bodies frames body 4; a main_count of 0, or one above
        // 9, frames body 8.
        last = last >= 1 && last <= n ? last - 1 : n - 1;
        if (last > 0)
            dist = planets[last].orbit_radius * SLMP_ORBIT_SCALE / mt_tan(300) * 1.2f;
        // A system of the sun alone, or an outermost orbit of no radius, would open with the
        // camera inside the sun: it opens at ten times the sun's map size instead. A small
        // system keeps its own distance, nearer than that.
        if (!(dist > 0.0f))
            dist = slmp_model_radius(&slmp_map_polys[0]) * SLMP_SUN_SCALE * 10.0f;
    }
    // The opening view is also the farthest the zoom may go.
    slmp_view_dist = slmp_max_view_dist = dist;
    slmpwn_show_body(0);
}

/*
==================
slmp_det_camera

Where the map camera stands for the view: behind the look-at point by the view distance, turned
by the pitch and yaw, and looking at it.
==================
*/
void slmp_det_camera()
{
    MTT_vector v = {0.0f, 0.0f, -1.0f};
    // The camera starts on the negative z axis from the look-at point and is turned by the pitch
    // and yaw.
    mt_rotate_vector(&v, static_cast<uint32_t>(slmp_pitch), static_cast<uint32_t>(slmp_yaw), 0);
    for (int k = 0; k < 3; ++k)
        slmp_camera[k] = slmp_look_at[k] + (&v.x)[k] * slmp_view_dist;
    MTT_vector dir = {slmp_look_at[0] - slmp_camera[0], slmp_look_at[1] - slmp_camera[1],
                      slmp_look_at[2] - slmp_camera[2]};
    uint32_t ax = 0, ay = 0, az = 0;
    // The camera angles come from the direction toward the look-at point; the roll is always 0.
    mt_det_vector_angles(&dir, nullptr, &ax, &ay, &az);
    slmp_camera_angles[0] = ax, slmp_camera_angles[1] = ay, slmp_camera_angles[2] = 0;
}

/*
==================
slmp_cull_map_objects

The map models in use, in camera space and on the screen. A model at or behind the camera plane
has no screen position and is left out.
==================
*/
void slmp_cull_map_objects(RNT_poly *polys)
{
    slmp_map_object_count = 0;
    const float f = slmp_focal_length;
    const float cx = static_cast<float>(sc_screen.width / 2), cy = static_cast<float>(sc_screen.height / 2);
    for (uint32_t i = 0; i < SLMP_MAX_MODELS; ++i) {
        RNT_poly &m = polys[i];
        if (!m.in_use)
            continue;
        MTT_vector v = {m.x - slmp_camera[0], m.y - slmp_camera[1], m.z - slmp_camera[2]};
        // The offset from the camera is turned into camera space, where z is the depth.
        mt_inv_rotate_vector(&v, slmp_camera_angles[0], slmp_camera_angles[1], slmp_camera_angles[2]);
        // The test is written negated so that a NaN depth is also skipped, and it keeps the
        // divides below away from zero depth.
        if (!(v.z > SLMP_MIN_DEPTH))
            continue;
        // The projected radius is the model radius divided by the depth, times the focal length
        // and the scale; for example, radius 2 at depth 100 with f 600 and scale 3 gives 36
        // pixels.
        float r = m.poly_def_id == SLMP_NO_MODEL ? SLMP_MARKER_RADIUS : slmp_model_radius(&m) / v.z * f;
        r *= m.scale;
        CLT_cull_object &e = slmp_map_objects[slmp_map_object_count++];
        e = {};
        e.object = &m;
        e.index = i;
        e.lod = slmp_map_kinds[i];
        e.proj_radius = r;
        e.world[0] = m.x, e.world[1] = m.y, e.world[2] = m.z;
        e.camera[0] = v.x, e.camera[1] = v.y, e.camera[2] = v.z;
        e.screen_x = static_cast<int32_t>(cx + v.x / v.z * f);
        e.screen_y = static_cast<int32_t>(cy + v.y / v.z * f);
    }
}

void slmp_sort_map_objects()
{
    std::stable_sort(slmp_map_objects, slmp_map_objects + slmp_map_object_count, slmp_compare_far);
}

/*
==================
slmp_det_ship_map_position

A ship near a body sits outside the body's map sphere at that body's own scale; far from every
body it sits on its direction from the sun at the scale of the orbit it has passed, pushed out of
any body it would fall into. With the sun alone it is placed from the sun.
==================
*/
void slmp_det_ship_map_position(uint32_t ship, float *out)
{
    out[0] = out[1] = out[2] = 0.0f;
    // With any of these missing, the ship is placed at the origin.
    if (!kz_ships || ship >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[ship].poly ||
        slmp_planet_count == 0)
        return;
    const RNT_poly &sp = *kz_ships[ship].poly;
    const MTT_vector S = slmp_vec(sp.x, sp.y, sp.z);
    const MTT_vector P0 = slmp_body_pos(slmp_planets[0]), M0 = slmp_model_pos(0);
    MTT_vector e0 = slmp_sub(S, P0);
    const float d0 = slmp_len(e0);
    slmp_unit(&e0);
    MTT_vector pos;
    // With only the sun, the ship sits along its direction from the sun, at its scaled distance
    // but never inside the sun's map sphere.
    if (slmp_planet_count < 2) {
        const float m = std::max(d0 * SLMP_ORBIT_SCALE, slmp_body_map_radius(0));
        pos = slmp_vec(M0.x + e0.x * m, M0.y + e0.y * m, M0.z + e0.z * m);
        out[0] = pos.x, out[1] = pos.y, out[2] = pos.z;
        return;
    }
    // near tracks the body closest to the ship. orbit tracks the widest orbit of a body circling
    // the sun that lies inside the ship's distance from the sun; both start from body 1.
    uint32_t near = 1, orbit = 1;
    float dn = slmp_len(slmp_sub(S, slmp_body_pos(slmp_planets[1])));
    float ro = slmp_len(slmp_sub(slmp_body_pos(slmp_planets[1]), P0));
    for (uint32_t i = 2; i < slmp_planet_count; ++i) {
        const MTT_vector Pi = slmp_body_pos(slmp_planets[i]);
        const float d = slmp_len(slmp_sub(S, Pi));
        if (d < dn)
            dn = d, near = i;
        const float ri = slmp_len(slmp_sub(Pi, P0));
        if (slmp_planets[i].parent == 0 && ri < d0 && ri > ro)
            ro = ri, orbit = i;
    }
    // The ratio of a body's map distance from the sun to its world distance from the sun; a body
    // at the sun's own place falls back to SLMP_ORBIT_SCALE.
    const auto map_scale = [&](uint32_t i) {
        const float world = slmp_len(slmp_sub(slmp_body_pos(slmp_planets[i]), P0));
        return world > 0.0f ? slmp_len(slmp_sub(slmp_model_pos(i), M0)) / world : SLMP_ORBIT_SCALE;
    };
    // k is taken from the nearest non-sun body, before the sun may replace it as the nearest.
    const float k = map_scale(near);
    MTT_vector en = slmp_sub(S, slmp_body_pos(slmp_planets[near]));
    if (d0 < dn) {
        near = 0, dn = d0, en = slmp_sub(S, P0);
    }
    slmp_unit(&en);
    const float R = slmp_body_map_radius(near);
    const float m = std::max(dn * k, R);
    // Within four body radii the ship is placed around that body. For example, with R = 10 a
    // scaled distance of 25 stays at 25, a distance of 5 is pushed out to 10, and 50 goes to the
    // branch below.
    if (m <= 4.0f * R) {
        const MTT_vector Mn = slmp_model_pos(near);
        pos = slmp_vec(Mn.x + en.x * m, Mn.y + en.y * m, Mn.z + en.z * m);
    } else {
        const float ko = map_scale(orbit);
        pos = slmp_vec(M0.x + e0.x * d0 * ko, M0.y + e0.y * d0 * ko, M0.z + e0.z * d0 * ko);
        // Bodies are checked in slot order. A position inside one is moved Rj farther along the
        // line from that body's centre; exactly at a centre, the direction is zero and the
        // position does not move.
        for (uint32_t j = 0; j < slmp_planet_count; ++j) {
            MTT_vector w = slmp_sub(pos, slmp_model_pos(j));
            const float Rj = slmp_body_map_radius(j);
            if (slmp_len(w) < Rj) {
                slmp_unit(&w);
                pos = slmp_vec(pos.x + w.x * Rj, pos.y + w.y * Rj, pos.z + w.z * Rj);
            }
        }
    }
    out[0] = pos.x, out[1] = pos.y, out[2] = pos.z;
}

// The first argument is not used; the planet is written only when the hook is set.
void slmp_set_target_planet(uint32_t, uint32_t planet)
{
    if (slmp_app.target_planet)
        *slmp_app.target_planet = planet;
}

/*
==================
slmp_pick

The nearest body under the pointer becomes the target planet and, with "Snap to Planet", the
centre of the view. A click on the snapped body's surface chooses the autopilot destination.
==================
*/
void slmp_pick()
{
    // The pick projects with the current camera, so slmp_det_camera must have run for this frame.
    slmp_cull_map_objects(slmp_map_polys);
    slmp_sort_map_objects();
    int32_t hit = -1;
    const float mx = static_cast<float>(game_mouse_x), my = static_cast<float>(game_mouse_y);
    // The list runs back to front and each hit replaces the last one, so the nearest body under
    // the pointer wins.
    for (uint16_t i = 0; i < slmp_map_object_count; ++i) {
        const CLT_cull_object &e = slmp_map_objects[i];
        if (e.lod > SLMP_KIND_RINGED)
            continue;
        // Each body gets a square at least 5 pixels wide on each side of its centre, so small
        // bodies can still be clicked.
        const float r = std::max(e.proj_radius, 5.0f);
        const float x = static_cast<float>(e.screen_x), y = static_cast<float>(e.screen_y);
        if (mx > x - r && mx < x + r && my > y - r && my < y + r)
            hit = static_cast<int32_t>(i);
    }
    // Clicking the body that is already snapped does not snap again; only the destination step
    // below runs.
    if (hit >= 0 && static_cast<int32_t>(slmp_map_objects[hit].index) != slmp_snap_planet) {
        const uint32_t index = slmp_map_objects[hit].index;
        RNT_poly *m = &slmp_map_polys[index];
        slmp_look_at[0] = m->x, slmp_look_at[1] = m->y, slmp_look_at[2] = m->z;
        slmp_snap_model = m;
        slmp_snap_planet = static_cast<int32_t>(index);
        const float size = slmp_model_radius(m) * m->scale;
        const float half = static_cast<float>(sc_screen.height) / 2.0f;
        // If the body's radius would be over half the screen height, the view pulls back until it
        // is exactly half.
        if (slmp_view_dist > 0.0f && size / slmp_view_dist * slmp_focal_length > half && half > 0.0f)
            slmp_view_dist = size / half * slmp_focal_length;
        slmp_set_target_planet(0, index);
        // Without Snap to Planet, the target and its information remain, but the view goes back to
        // the system centre.
        if (slmpwn_snap_to_planet == 0) {
            slmp_look_at[0] = slmp_look_at[1] = slmp_look_at[2] = 0.0f;
            slmp_snap_model = nullptr;
            slmp_snap_planet = -1;
        }
        slmp_mouse_vertex = -1;
        slmp_dest_vertex = -1;
        slmpwn_show_body(static_cast<int32_t>(index));
    }
    // After a new body is chosen, the vertex was cleared just above, so this only takes effect on
    // a click on the body that was already snapped.
    if (slmp_mouse_vertex != -1)
        slmp_dest_vertex = slmp_mouse_vertex;
}

/*
==================
slmp_key_input

The window keys, the view's turns and zoom, the reset, the pick and the autopilot key.
==================
*/
void slmp_key_input()
{
    if (slmp_pressed(DIK_L))
        slmp_toggle(slmpwn_ship_win);
    if (slmp_pressed(DIK_C))
        slmp_toggle(slmpwn_mission_win);
    if (slmp_pressed(DIK_M))
        slmp_toggle(slmpwn_msg_win);
    if (slmp_pressed(DIK_O))
        slmp_toggle(slmpwn_option_win);
    if (slmp_held(SLMP_DIK_UP))
        slmp_pitch = std::max(slmp_pitch - SLMP_ANGLE_STEP, 0);
    if (slmp_held(SLMP_DIK_DOWN))
        slmp_pitch = std::min(slmp_pitch + SLMP_ANGLE_STEP, SLMP_MAX_PITCH);
    // Adding 3600 before the modulo keeps the yaw from going negative.
    if (slmp_held(SLMP_DIK_RIGHT))
        slmp_yaw = (slmp_yaw - SLMP_ANGLE_STEP + 3600) % 3600;
    if (slmp_held(SLMP_DIK_LEFT))
        slmp_yaw = (slmp_yaw + SLMP_ANGLE_STEP) % 3600;
    // Holding the right mouse button or the home key resets the view on every frame it is held,
    // and opens the view at the maximum distance.
    if (slmp_held(SLMP_DIK_HOME) || di_mouse_state.buttons[1] != 0) {
        slmp_reset_view();
        slmp_view_dist = slmp_max_view_dist;
        slmpwn_show_body(-1);
    }
    if (di_mouse_state.buttons[0] != 0 && di_old_mouse_state.buttons[0] == 0)
        slmp_pick();
    if (slmp_held(SLMP_DIK_NEXT))
        slmp_zoom(true);
    if (slmp_held(SLMP_DIK_PRIOR))
        slmp_zoom(false);
    // The autopilot needs a snapped body and a chosen surface vertex; it always steers ship 0.
    if (slmp_pressed(DIK_A) && slmp_snap_planet != -1 && slmp_dest_vertex != -1 && kz_ships)
        kzshnv_auto_pilot_to_planet(&kz_ships[0], static_cast<uint32_t>(slmp_snap_planet),
                                    static_cast<uint32_t>(slmp_dest_vertex));
}

/*
==================
slmp_get_user_input

The windows take the mouse first; what they leave goes to the map.
==================
*/
int slmp_get_user_input()
{
    LOG_TRACE("Start Get Solar Map User Input");
    // While the options are open, the map takes no input at all.
    if (slmp_options_open())
        return 0;
    // A result other than 0 means the windows used the input, so the map's keys and clicks are
    // skipped for this frame.
    const int result = slmp_win_get_user_input();
    if (result != 0)
        return result;
    slmp_key_input();
    LOG_TRACE("End Get Solar Map User Input");
    return 0;
}
