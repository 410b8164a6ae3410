// The target display: the target state, its marker and the lock-on brackets over the flight view.
#include "screens/screens.h"
#include "base/maths.h"
#include "base/screen.h"
#include "platform/platform_bitmap.h"
#include "ships/ships.h"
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

// The world position and margin of the target; false when the kind has none or its record is gone.
static bool tg_target_position(MTT_vector *p, float *margin)
{
    switch (tg_target_kind) {
    case TG_SHIP:
        if (!tg_live_ship(tg_target_ship))
            return false;
        *p = {kz_ships[tg_target_ship].poly->x, kz_ships[tg_target_ship].poly->y, kz_ships[tg_target_ship].poly->z};
        *margin = kz_ships[tg_target_ship].radius;
        return true;
    case TG_PLANET:
        if (!sl_planets || tg_target_planet >= PL_MAX_PLANETS || !sl_planets[tg_target_planet].poly)
            return false;
        *p = {sl_planets[tg_target_planet].poly->x, sl_planets[tg_target_planet].poly->y,
              sl_planets[tg_target_planet].poly->z};
        *margin = 1000.0f;
        return true;
    default:
        return false;
    }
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
    for (int i = 0; i < 16; ++i) {
        MTT_vector q = {points[i][0] * scale, points[i][1] * scale, 0.0f};
        mt_rotate_z_cs(&q, mt_cos(a), mt_sin(a));
        sx[i] = cx + tg_trunc(q.x);
        sy[i] = cy + tg_trunc(q.y);
    }
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s < 3; ++s) {
            int i = corner * 4 + s;
            rndd_draw_line(sx[i], sy[i], sx[i + 1], sy[i + 1], c1, c2, c3, 1);
        }
}

/*
==================
tg_draw_target

The marker, in or out of gun range, and the lock-on brackets on the target; the lock grows only in
frames that draw them.
==================
*/
void tg_draw_target()
{
    tg_marker = {TG_OFF_VIEW, TG_OFF_VIEW, '-', 0, 0};
    if (tg_target_kind == TG_SHIP && !tg_live_ship(tg_target_ship)) {
        tg_clear_target();
        return;
    }
    if (!tg_target_object || !kz_ships || !kz_ships[0].poly)
        return;
    MTT_vector p;
    float margin = 0.0f;
    if (!tg_target_position(&p, &margin))
        return;
    const RNT_poly *me = kz_ships[0].poly;
    MTT_vector d = {p.x - me->x, p.y - me->y, p.z - me->z};
    float range = mt_det_vector_length(&d);
    tg_marker.range = tg_trunc(range);
    tg_marker.weapon_range = tg_weapon_range(&kz_ships[0]);
    MTT_vector c = {p.x - sc_view.x, p.y - sc_view.y, p.z - sc_view.z};
    mt_inv_rotate_vector(&c, sc_view.ax, sc_view.ay, sc_view.az);
    if (!(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) || c.z <= 5.0f)
        return;
    const float proj = static_cast<float>(rn_view_window.proj_scale);
    const int32_t sx = tg_trunc(c.x / c.z * proj), sy = tg_trunc(c.y / c.z * proj);
    const int32_t H = (rn_view_window.right - rn_view_window.left) / 2,
                  V = (rn_view_window.bottom - rn_view_window.top) / 2;
    const int32_t m = tg_trunc(margin);
    if (static_cast<int64_t>(sx) + m <= -H || static_cast<int64_t>(sx) - m >= H ||
        static_cast<int64_t>(sy) + m <= -V || static_cast<int64_t>(sy) - m >= V)
        return;
    tg_marker.sx = sx;
    tg_marker.sy = sy;
    const bool out = tg_marker.weapon_range <= tg_marker.range;
    tg_marker.drawn = out ? 'O' : 'I';
    const BMT_texture *sprite = &bm_textures[out ? TG_OUT_OF_RANGE_SLOT : TG_IN_RANGE_SLOT];
    const int32_t cx = sc_screen.width / 2 + sx, cy = sc_screen.height / 2 + sy;
    if (sprite->pixels)
        rndd_draw_sprite_vd(nullptr, cx - sprite->width / 2, cy - sprite->height / 2, sprite, 0);
    if (tg_target_lock < TG_LOCK_FRAMES)
        ++tg_target_lock;
    tg_draw_brackets(cx, cy);
}
