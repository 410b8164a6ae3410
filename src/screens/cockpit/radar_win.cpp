// The radar window: blips for the ships, missiles and loose objects in range, the Range slider and
// the list of the ships attacking the player.
#include "screens/screens.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform_bitmap.h"
#include "render/render.h"
#include "scene/scene.h"
#include "surface/surface.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"
#include "weapons/weapons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

uint32_t rd_range = RD_MIN_RANGE;
uint32_t rd_aggressor_ship = 0;
uint32_t rd_aggressor_selected = 0;
int32_t rd_half_height = 0;
float rd_scale_x = 0.0f, rd_scale_y = 0.0f, rd_scale_z = 0.0f;

constexpr int RD_IMAGE_SLOT = 1; // "textures/radar.bmp"
constexpr int RD_PROFILE_SLOT = 92;
constexpr int32_t RD_WIDE = 445, RD_NARROW = 250;
constexpr int32_t RD_PANE_W = 248, RD_PANE_H = 128;
constexpr float RD_AGGRESSOR_RANGE = 10000.0f;

bool rd_has_scanners()
{
    return kz_ships && kz_ships[0].holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] >= 1;
}

static void rd_radar_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    rd_draw_radar(nullptr, x + RD_PANE_W / 2, y + RD_PANE_H / 2 - 5);
}

/*
==================
rd_radar_win_cb

The slider and the list share this: either one makes the selected aggressor the target.
==================
*/
static void rd_radar_win_cb(uint32_t pane, uint32_t)
{
    if (pane != 1 || !scwn_radar_win || rd_aggressor_count == 0)
        return;
    rd_aggressor_selected = scwn_radar_win->panes[1].body.gadgets[11].c.u;
    if (rd_aggressor_selected >= rd_aggressor_count)
        return;
    tg_set_target_ship(rd_aggressor_rows[rd_aggressor_selected].ship);
}

void rd_create_radar_win()
{
    WNT_window &w = *scwn_radar_win;
    wnut_frame(w, "RADAR", sc_screen.width / 2 - 125, sc_screen.height - 150, RD_WIDE, 142, RD_WIDE, 142, RD_WIDE,
               142);
    w.hidden = 0;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_DRAWING, 0, &in_window_settings.pane_colour, 0, 14, RD_PANE_W,
                                 RD_PANE_H, RD_PANE_W, RD_PANE_H);
    b.drawing = {};
    b.drawing.draw = rd_radar_win_da_cb;
    WNT_pane_body &g = wnut_pane(w, 1, WN_PANE_BUTTONS, 0, &in_window_settings.pane_colour, 240, 14, 195, 142, 10, 40);
    g.g.content_height = 92;
    wnut_free_gadgets(g);
    WNT_gadget &slider = wnut_gadget(g, 10, WN_SLIDER_INT, "Range", 0, 65, rd_radar_win_cb);
    slider.width = 130;
    slider.a.i = static_cast<int32_t>(RD_MIN_RANGE);
    slider.b.i = static_cast<int32_t>(RD_MAX_RANGE);
    slider.c.i = 100;
    slider.d = &rd_range;
    // The list stands in the pane before any rebuild: without the scanners no rebuild comes, and
    // the strip of the pane the narrowed window still shows holds the list, not an empty pane.
    WNT_gadget &list = wnut_gadget(g, 11, WN_LIST, "AGGRESSOR SHIPS", 0, 10, rd_radar_win_cb);
    list.width = 20;
    list.height = 4;
    list.b.u = rd_aggressor_count;
    list.c.u = rd_aggressor_selected;
    list.d = rd_aggressor_rows;
    rd_update_aggressor_list(&w);
}

// A ship that is attacking the player, as the aggressor list shows it.
bool rd_is_aggressor(uint32_t i)
{
    const KZSHT_ship &s = kz_ships[i];
    if (!s.poly || i == 0 || !(s.range < RD_AGGRESSOR_RANGE) || !s.target_ship)
        return false;
    if (s.purpose == KZ_PURPOSE_U_POLICE || s.purpose == 9 || s.purpose == 13)
        return false;
    if (s.mode >= 32 && s.mode <= 120)
        return false;
    if (s.status & KZSH_STATUS_DISABLED)
        return false;
    return s.target_ship == &kz_ships[0];
}

/*
==================
rd_update_aggressor_list

Without the scanners the window narrows to the radar and the list keeps its rows; with them the
list is rebuilt in table order and the remembered ship stays selected.
==================
*/
void rd_update_aggressor_list(WNT_window *window)
{
    if (!window)
        return;
    if (!rd_has_scanners()) {
        window->width = window->min_width = window->max_width = RD_NARROW;
        return;
    }
    window->width = window->min_width = window->max_width = RD_WIDE;
    WNT_gadget &list = window->panes[1].body.gadgets[11];
    if (list.kind == WN_LIST)
        rd_aggressor_selected = list.c.u;
    const uint32_t remembered =
        rd_aggressor_count > 0 && rd_aggressor_selected < rd_aggressor_count ? rd_aggressor_rows[rd_aggressor_selected].ship : 0;
    rd_aggressor_count = 0;
    rd_aggressor_selected = 0;
    for (uint32_t i = 0; i < static_cast<uint32_t>(KZ_MAX_SHIPS) && rd_aggressor_count < RD_MAX_AGGRESSORS; ++i) {
        if (!rd_is_aggressor(i))
            continue;
        RDT_aggressor &row = rd_aggressor_rows[rd_aggressor_count];
        std::snprintf(row.text, sizeof row.text, "%-12s  %7.7s", kz_ships[i].design.name, kz_ships[i].registration);
        row.ship = i;
        if (i == remembered)
            rd_aggressor_selected = rd_aggressor_count;
        ++rd_aggressor_count;
    }
    list.kind = WN_LIST;
    list.alignment = 0;
    list.x = 0, list.y = 0;
    list.width = 21;
    list.height = static_cast<int32_t>(rd_aggressor_count < 4 ? rd_aggressor_count : 4);
    list.callback = rd_radar_win_cb;
    list.b.u = rd_aggressor_count;
    list.c.u = rd_aggressor_selected;
    list.d = rd_aggressor_rows;
    wn_set_label(list.label, "AGGRESSOR SHIPS");
    wn_clamp_list_scroll(&list);
    if (rd_aggressor_count > 0)
        rd_aggressor_ship = rd_aggressor_rows[rd_aggressor_selected].ship;
}

static void rd_plot(uint8_t *pixels, const RDT_clip &c, int32_t x, int32_t y, uint32_t colour)
{
    if (x < c.left || x > c.right || y < c.top || y > c.bottom)
        return;
    uint8_t *row = pixels + static_cast<ptrdiff_t>(y) * rndd_draw_context.row_pitch;
    if (sc_screen.bits_per_pixel == 16)
        reinterpret_cast<uint16_t *>(row)[x] = rndd_pack16(colour);
    else if (sc_screen.bits_per_pixel == 32)
        reinterpret_cast<uint32_t *>(row)[x] = colour & 0xFFFFFFu;
}

/*
==================
rd_draw_blip

A stalk of |py| pixels from the radar plane, then the end pixel and its right neighbour; every pixel
is clipped, so a larger image or a moved window never writes outside.
==================
*/
void rd_draw_blip(uint8_t *pixels, const RDT_clip &c, int32_t cx, int32_t cy, const RNT_poly *me, float x,
                  float y, float z, float dist, uint32_t colour)
{
    MTT_vector rel = {x - me->x, y - me->y, z - me->z};
    mt_inv_rotate_vector(&rel, me->ax, me->ay, me->az);
    if (dist < 0.0f)
        dist = mt_det_vector_length(&rel);
    if (!std::isfinite(dist) || dist > static_cast<float>(rd_range))
        return;
    const int32_t px = tg_trunc(rel.x * rd_scale_x), py = tg_trunc(rel.y * rd_scale_y),
                  pz = -tg_trunc(rel.z * rd_scale_z);
    const int64_t v = static_cast<int64_t>(py) + pz;
    if (!(-rd_half_height < v && v < rd_half_height))
        return;
    const int32_t step = py >= 1 ? 1 : -1, n = py < 0 ? -py : py;
    for (int32_t k = 0; k < n; ++k)
        rd_plot(pixels, c, cx + px, cy + pz + k * step, colour);
    rd_plot(pixels, c, cx + px, cy + pz + py, colour);
    rd_plot(pixels, c, cx + px + 1, cy + pz + py, colour);
}

/*
==================
rd_draw_ring_blips

The ring asteroids the ring's last cull found near the camera, at the distance it stored; only
while a ring field is live, and never one already destroyed.
==================
*/
void rd_draw_ring_blips(uint8_t *pixels, const RDT_clip &c, int32_t cx, int32_t cy, const RNT_poly *me)
{
    if (!frrg_active || !frrg_near_asteroids)
        return;
    for (uint32_t e = 0; e < frrg_near_count; ++e) {
        const FRT_ring_near &n = frrg_near_asteroids[e];
        if (n.asteroid && !n.asteroid->destroyed)
            rd_draw_blip(pixels, c, cx, cy, me, n.asteroid->position[0], n.asteroid->position[1],
                         n.asteroid->position[2], n.distance, 0x00DF00u);
    }
}

/*
==================
rd_draw_radar

The radar image and the blips: loose objects, missiles, ring asteroids, then ships over them.
==================
*/
void rd_draw_radar(void *, int32_t cx, int32_t cy)
{
    LOG_TRACE("Drawing Radar");
    ut_start_profile(RD_PROFILE_SLOT);
    const BMT_texture *image = &bm_textures[RD_IMAGE_SLOT];
    rd_half_height = image->height / 2 - 6;
    const float range = static_cast<float>(rd_range < 1 ? 1 : rd_range);
    rd_scale_x = 100.0f / range;
    rd_scale_y = rd_scale_z = 50.0f / range;
    const int32_t ix = cx - image->width / 2, iy = cy - image->height / 2;
    if (image->pixels)
        rndd_draw_sprite_vd(nullptr, ix, iy, image, 0);
    static bool reported = false;
    if (!reported && (image->width > RD_PANE_W || image->height > RD_PANE_H)) {
        reported = true;
        LOG_ERROR("The radar image (%d x %d) is larger than its pane; it is drawn clipped", image->width,
                  image->height);
    }
    RDT_clip clip = {ix, iy, ix + image->width - 1, iy + image->height - 1};
    clip.left = std::max({clip.left, rn_view_window.left, 0});
    clip.top = std::max({clip.top, rn_view_window.top, 0});
    clip.right = std::min({clip.right, rn_view_window.right, static_cast<int32_t>(sc_screen.width) - 1});
    clip.bottom = std::min({clip.bottom, rn_view_window.bottom, static_cast<int32_t>(sc_screen.height) - 1});
    if (!image->pixels || !kz_ships || !kz_ships[0].poly) {
        ut_end_profile(RD_PROFILE_SLOT);
        return;
    }
    uint8_t *pixels = rndd_lock_back_buffer("rd_draw_radar", true);
    if (pixels) {
        const RNT_poly *me = kz_ships[0].poly;
        if (rn_polys)
            for (int i = 0; i < RN_MAX_POLYS; ++i) {
                const RNT_poly &p = rn_polys[i];
                if (p.in_use && (p.kind & (16 | 256)))
                    rd_draw_blip(pixels, clip, cx, cy, me, p.x, p.y, p.z, -1.0f, p.colour);
            }
        if (kzms_missiles) {
            const bool scanners = rd_has_scanners();
            for (int i = 0; i < KZMS_MAX_MISSILES; ++i) {
                const KZMST_missile &m = kzms_missiles[i];
                if (!m.poly.in_use)
                    continue;
                const bool at_me = m.target_kind == KZMS_TARGET_SHIP && m.target_index == 0;
                rd_draw_blip(pixels, clip, cx, cy, me, m.poly.x, m.poly.y, m.poly.z, -1.0f,
                             scanners && at_me ? 0xDFDFu : m.poly.colour);
            }
        }
        rd_draw_ring_blips(pixels, clip, cx, cy, me);
        for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
            const RNT_poly *p = kz_ships[i].poly;
            if (p)
                rd_draw_blip(pixels, clip, cx, cy, me, p->x, p->y, p->z, -1.0f, 0xDF0000u);
        }
        rndd_unlock_back_buffer("rd_draw_radar");
    }
    ut_end_profile(RD_PROFILE_SLOT);
    LOG_TRACE("End of Drawing Radar");
}
