// The target display: the target state, its marker and the lock-on brackets over the flight view.
#include "screens/screens.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "platform/platform_bitmap.h"
#include "render/render.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "weapons/weapons.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdint>

uint8_t tg_target_kind = TG_NONE;
uint32_t tg_target_ship = 0;
uint32_t tg_target_station = 0;
uint32_t tg_target_planet = 1;
uint32_t tg_target_city = 0, tg_target_base = 0;
const void *tg_target_object = nullptr;
uint32_t tg_target_asteroid = 0;
int16_t tg_target_lock = 0;
TGT_marker_state tg_marker = {TG_OFF_VIEW, TG_OFF_VIEW, '-', 0, 0};

constexpr int TG_OUT_OF_RANGE_SLOT = 4; // "textures/t_o_rng.bmp"
constexpr int TG_IN_RANGE_SLOT = 5;     // "textures/t_i_rng.bmp"
constexpr int16_t TG_LOCK_FRAMES = 50;
constexpr int TG_FIXED_GUN_KINDS = 9;   // weapon slot kinds 0-8 fire straight ahead

/*
==================
tg_clear_target

The one way to "no target": ship 0 is the player's own record, so the kind alone says none.
==================
*/
void tg_clear_target()
{
    tg_target_kind = TG_NONE;
    tg_target_ship = 0;
    tg_target_station = 0;
    tg_target_planet = 1;
    tg_target_city = tg_target_base = 0;
    tg_target_object = nullptr;
    tg_target_lock = 0;
}

static bool tg_live_ship(uint32_t index)
{
    return kz_ships && index < KZ_MAX_SHIPS && kz_ships[index].poly != nullptr;
}

bool tg_target_ship_live()
{
    return tg_target_kind != TG_NONE && tg_live_ship(tg_target_ship);
}

/*
==================
tg_set_target_ship

The target display takes a ship as V would make it its choice; a free record is refused. Only
another ship restarts the lock-on.
==================
*/
bool tg_set_target_ship(uint32_t ship)
{
    if (!tg_live_ship(ship))
        return false;
    if (tg_target_kind != TG_SHIP || ship != tg_target_ship)
        tg_target_lock = 0;
    tg_target_kind = TG_SHIP;
    tg_target_object = kz_ships[ship].poly;
    tg_target_ship = ship;
    lr_select_target();
    return true;
}

// A float that may be huge or not a number, truncated into i32.
int32_t tg_trunc(float v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    if (v <= -2147483520.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A target whose ship record was freed is dropped, and its window goes with it in the same frame.
static void tg_drop_target()
{
    tg_clear_target();
    if (scwn_target_win)
        scwn_target_win->hidden = 1;
}

// The planet a planet, city or base target names, when its model exists.
static const PLT_planet *tg_target_planet_record()
{
    if (!sl_planets || tg_target_planet >= PL_MAX_PLANETS || !sl_planets[tg_target_planet].poly)
        return nullptr;
    return &sl_planets[tg_target_planet];
}

// The city or base record of a place target: bases follow the cities in the planet's list.
const PLT_city *tg_target_place()
{
    const PLT_planet *planet = tg_target_planet_record();
    if (!planet)
        return nullptr;
    uint32_t index = 0, end = 0;
    if (tg_target_kind == TG_CITY) {
        index = tg_target_city;
        end = planet->city_count;
    } else if (tg_target_kind == TG_BASE) {
        index = planet->city_count + tg_target_base;
        end = planet->city_count + planet->base_count;
    } else {
        return nullptr;
    }
    if (index >= end || index >= static_cast<uint32_t>(PL_MAX_CITIES))
        return nullptr;
    return &planet->cities[index];
}

// The station a station target names, when its record is in use.
const KZSTT_station *tg_target_station_record()
{
    if (!kzst_stations || tg_target_station >= static_cast<uint32_t>(KZST_MAX_STATIONS) ||
        !kzst_stations[tg_target_station].in_use)
        return nullptr;
    return &kzst_stations[tg_target_station];
}

// The fragment an asteroid target names, while it still has its placed model.
const FRT_asteroid *tg_target_fragment()
{
    if (!frrg_asteroids || tg_target_asteroid >= static_cast<uint32_t>(FRRG_MAX_ASTEROIDS) ||
        !frrg_asteroids[tg_target_asteroid].poly)
        return nullptr;
    return &frrg_asteroids[tg_target_asteroid];
}

// The world position and margin of the target; false when the kind has none or its record is gone.
static bool tg_target_position(MTT_vector *p, float *margin)
{
    switch (tg_target_kind) {
    case TG_SHIP: {
        if (!tg_live_ship(tg_target_ship)) {
            tg_drop_target();
            return false;
        }
        const RNT_poly *m = kz_ships[tg_target_ship].poly;
        *p = {m->x, m->y, m->z};
        *margin = kz_ships[tg_target_ship].radius;
        return true;
    }
    case TG_STATION: {
        const KZSTT_station *st = tg_target_station_record();
        if (!st)
            return false;
        *p = {st->position[0], st->position[1], st->position[2]};
        *margin = st->radius;
        return true;
    }
    case TG_PLANET: {
        const PLT_planet *planet = tg_target_planet_record();
        if (!planet)
            return false;
        const RNT_poly *m = planet->poly;
        *p = {m->x, m->y, m->z};
        const SPT_d3d_poly_def *model = pl_det_poly_def(m);
        *margin = model ? model->radius : 0.0f;
        return true;
    }
    case TG_ASTEROID: {
        const FRT_asteroid *fragment = tg_target_fragment();
        if (!fragment) {
            tg_drop_target();
            return false;
        }
        *p = {fragment->poly->x, fragment->poly->y, fragment->poly->z};
        *margin = fragment->radius;
        return true;
    }
    case TG_CITY:
    case TG_BASE: {
        const PLT_city *place = tg_target_place();
        if (!place)
            return false;
        // A city is marked at its landing edge, a base at its centre.
        const float *local = tg_target_kind == TG_CITY ? place->anchor : place->centre;
        const RNT_poly *m = sl_planets[tg_target_planet].poly;
        MTT_vector v = {local[0], local[1], local[2]};
        mt_rotate_vector(&v, m->ax, m->ay, m->az);
        *p = {v.x + m->x, v.y + m->y, v.z + m->z};
        *margin = 1000.0f;
        return true;
    }
    default:
        return false;
    }
}

/*
==================
tg_det_target_screen_pos

The target's world and camera-space positions and its screen offsets from the centre, 65535 when
it lies behind, too close or beyond the view by more than its margin (a world length taken as
pixels). False when there is nothing to place; a vanished ship is dropped on the way.
==================
*/
bool tg_det_target_screen_pos(TGT_position *out)
{
    *out = {};
    out->sx = out->sy = TG_OFF_VIEW;
    float margin = 0.0f;
    if (!tg_target_position(&out->p, &margin))
        return false;
    MTT_vector c = {out->p.x - sc_view.x, out->p.y - sc_view.y, out->p.z - sc_view.z};
    mt_inv_rotate_vector(&c, sc_view.ax, sc_view.ay, sc_view.az);
    out->c = c;
    if (!(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) || c.z <= 5.0f)
        return true;
    const float proj = static_cast<float>(rn_view_window.proj_scale);
    const int32_t sx = tg_trunc(c.x / c.z * proj), sy = tg_trunc(c.y / c.z * proj);
    const int32_t H = (rn_view_window.right - rn_view_window.left) / 2,
                  V = (rn_view_window.bottom - rn_view_window.top) / 2;
    const int64_t m = tg_trunc(margin);
    if (sx + m <= -H || sx - m >= H || sy + m <= -V || sy - m >= V)
        return true;
    out->sx = sx;
    out->sy = sy;
    return true;
}

// The distance from the player's ship to a point; 0 without the player's model.
float tg_det_range(const MTT_vector &p)
{
    if (!kz_ships || !kz_ships[0].poly)
        return 0.0f;
    const RNT_poly *me = kz_ships[0].poly;
    MTT_vector d = {p.x - me->x, p.y - me->y, p.z - me->z};
    return mt_det_vector_length(&d);
}

/*
==================
tg_weapon_range

The longest range of the player's fixed guns, truncated; 0 without any.
==================
*/
int32_t tg_weapon_range(const KZSHT_ship *ship)
{
    float best = 0.0f;
    for (const SDSHT_weapon_pos &slot : ship->design.weapons) {
        if (slot.kind >= TG_FIXED_GUN_KINDS || slot.row == 65535 || slot.weapon == 65535 || slot.row >= SDWD_GUNS)
            continue;
        float r = kzgn_det_weapon_range(&sdwd_guns[slot.row], ship);
        if (std::isfinite(r) && r > best)
            best = r;
    }
    return tg_trunc(best);
}

// Turns the shape's points by a (tenths of a degree) and moves them to (cx, cy).
static void tg_place_points(const float (*points)[2], int n, float scale, uint32_t a, int32_t cx, int32_t cy,
                            int32_t *sx, int32_t *sy)
{
    for (int i = 0; i < n; ++i) {
        MTT_vector q = {points[i][0] * scale, points[i][1] * scale, 0.0f};
        mt_rotate_z_cs(&q, mt_cos(a), mt_sin(a));
        sx[i] = cx + tg_trunc(q.x);
        sy[i] = cy + tg_trunc(q.y);
    }
}

// The bracket corners, scaled by 60 - lock and turned by lock x 180 tenths of a degree.
static void tg_draw_brackets(int32_t cx, int32_t cy)
{
    static const float points[16][2] = {
        {-3, -0.5f}, {-3, -2}, {-2, -3}, {-0.5f, -3}, {3, -0.5f}, {3, -2}, {2, -3}, {0.5f, -3},
        {3, 0.5f},   {3, 2},   {2, 3},   {0.5f, 3},   {-3, 0.5f}, {-3, 2}, {-2, 3}, {-0.5f, 3}};
    const bool locked = tg_target_lock >= TG_LOCK_FRAMES;
    const uint32_t c1 = locked ? 0xFFFF00u : 0xFF0000u, c2 = locked ? 0xFFFF00u : 0xDF0000u,
                   c3 = locked ? 0xFFFF00u : 0xB00000u;
    const float scale = static_cast<float>(60 - tg_target_lock);
    const uint32_t a = (static_cast<uint32_t>(tg_target_lock) * 180u) % MT_FULL_TURN;
    int32_t sx[16], sy[16];
    tg_place_points(points, 16, scale, a, cx, cy, sx, sy);
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s < 3; ++s) {
            int i = corner * 4 + s;
            rndd_draw_line(sx[i], sy[i], sx[i + 1], sy[i + 1], c1, c2, c3, 1);
        }
}

// A tangent of a look-around angle in tenths of a degree, as pixels at the focal length.
static int32_t tg_look_offset(const uint32_t *angle)
{
    if (!angle)
        return 0;
    const double a = static_cast<double>(*angle % MT_FULL_TURN) * 6.283185308 / 3600.0;
    return tg_trunc(static_cast<float>(static_cast<double>(sc_screen.focal_length) * -std::tan(a)));
}

/*
==================
tg_draw_direction_arrow

A chevron on a square of half-side r around the ship's forward direction on the screen, its tip
pointing the way the camera-space point c lies; only the sideways and vertical parts count, so a
target behind still gets its dart.
==================
*/
void tg_draw_direction_arrow(const MTT_vector &c, uint32_t colour, float r)
{
    static const float dart[4][2] = {{-5, -5}, {0, 10}, {5, -5}, {0, 0}};
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || (c.x == 0.0f && c.y == 0.0f))
        return;
    const float ax = std::fabs(c.x), ay = std::fabs(c.y);
    const float k = ax < ay ? r / ay : r / ax;
    const int32_t ox = tg_trunc(k * c.x), oy = tg_trunc(k * c.y);
    int32_t b = tg_trunc(static_cast<float>(std::atan2(static_cast<double>(ox), static_cast<double>(oy)) * 3600.0 /
                                            6.283185308));
    if (b < 0)
        b += 3600;
    else if (b >= 3600)
        b -= 3600;
    const int32_t cx = sc_screen.half_width + ox + tg_look_offset(scr_app.look_angle_y),
                  cy = sc_screen.half_height + oy + tg_look_offset(scr_app.look_angle_x);
    int32_t sx[4], sy[4];
    tg_place_points(dart, 4, 1.0f, static_cast<uint32_t>(b), cx, cy, sx, sy);
    for (int i = 0; i < 4; ++i)
        rndd_draw_line(sx[i], sy[i], sx[(i + 1) % 4], sy[(i + 1) % 4], colour, colour, colour, 1);
}

/*
==================
tg_draw_target

The marker, in or out of gun range, and the lock-on brackets on the target, then the dart towards
it and, with the scanners, the attackers' darts. The lock grows only in frames that draw the
marker.
==================
*/
void tg_draw_target()
{
    tg_marker = {TG_OFF_VIEW, TG_OFF_VIEW, '-', 0, 0};
    if (tg_target_kind == TG_SHIP && !tg_live_ship(tg_target_ship)) {
        tg_drop_target();
        return;
    }
    // A model that went out of use (a planet's shell swapped, a wreck removed) is no target.
    if (tg_target_kind != TG_STATION && tg_target_object &&
        !static_cast<const RNT_poly *>(tg_target_object)->in_use)
        tg_target_object = nullptr;
    if (!tg_target_object || !kz_ships || !kz_ships[0].poly)
        return;
    LOG_TRACE("Start drawing target");
    TGT_position t;
    if (!tg_det_target_screen_pos(&t))
        return;
    tg_marker.range = tg_trunc(tg_det_range(t.p));
    tg_marker.weapon_range = tg_weapon_range(&kz_ships[0]);
    if (t.sx != TG_OFF_VIEW && t.c.z > 5.0f) {
        tg_marker.sx = t.sx;
        tg_marker.sy = t.sy;
        const bool out = tg_marker.weapon_range <= tg_marker.range;
        tg_marker.drawn = out ? 'O' : 'I';
        const BMT_texture *sprite = &bm_textures[out ? TG_OUT_OF_RANGE_SLOT : TG_IN_RANGE_SLOT];
        const int32_t cx = sc_screen.half_width + t.sx, cy = sc_screen.half_height + t.sy;
        if (sprite->pixels)
            rndd_draw_sprite_vd(nullptr, cx - sprite->width / 2, cy - sprite->height / 2, sprite, 0);
        if (tg_target_lock < TG_LOCK_FRAMES)
            ++tg_target_lock;
        tg_draw_brackets(cx, cy);
    }
    tg_draw_direction_arrow(t.c, 0x008080, 60.0f);
    if (rd_has_scanners())
        for (uint32_t i = 0; i < rd_aggressor_count && i < static_cast<uint32_t>(RD_MAX_AGGRESSORS); ++i) {
            const float *c = rd_aggressor_markers[i].camera;
            tg_draw_direction_arrow({c[0], c[1], c[2]}, 0xDF0000, 80.0f);
        }
    LOG_TRACE("End drawing target");
}
