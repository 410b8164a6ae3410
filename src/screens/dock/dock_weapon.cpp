// The light cannon, heavy cannon and ordnance shops, and the turning item view the dock's shops,
// the information screen and the help pages share.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/models.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>

namespace {

constexpr uint32_t RS_COLORKEYENABLE = 41, RS_COLORKEYBLENDENABLE = 144;
constexpr int DC_HEADER_GADGET = 100;
constexpr int32_t DC_VIEW_WIDTH = 246;
constexpr float DC_VIEW_FACTOR = 0.46206f;

// Six names of warhead kinds; four are used.
const char dc_warhead_names[6][30] = {"Destructive", "EM Shockwave", "Anti-Missile", "Defensive Cluster", "", ""};

enum : uint32_t { DC_SHOP_GUN = 0, DC_SHOP_BEAM = 1, DC_SHOP_ORD = 2 };

struct DCT_weapon_shop {
    WNT_window **window;
    const char *title;
    int32_t icon_y;
    uint32_t first_row, last_row; // catalogue rows listed
    uint32_t section;             // market and hold section
    const char *header;
    WNT_callback callback;
    void (*draw)(WNT_pane *pane, int32_t x, int32_t y);
};

void dc_gun_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void dc_beam_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void dc_ord_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);

const DCT_weapon_shop dc_weapon_shops[3] = {
    {&dc_gun_win, "LIGHT CANNONS", 130, 2, 19, 1, "Gun Type              SELL  HOLD  BUY", dc_gun_win_cb,
     dc_gun_win_da_cb},
    {&dc_beam_win, "HEAVY CANNONS", 110, 0, 5, 2, "Plasma Cannon Type    SELL  HOLD  BUY", dc_beam_win_cb,
     dc_beam_win_da_cb},
    {&dc_ord_win, "ORDNANCE", 170, 2, 19, 3, "Missile Type          SELL  HOLD  BUY", dc_ord_win_cb,
     dc_ord_win_da_cb},
};

const char *dc_row_name(uint32_t shop, uint32_t row)
{
    switch (shop) {
    case DC_SHOP_GUN: return sdwd_guns[row].name;
    case DC_SHOP_BEAM: return sdwd_beam_weapons[row].name;
    default: return sdwd_missiles[row].name;
    }
}

uint32_t dc_row_model(uint32_t shop, uint32_t row)
{
    switch (shop) {
    case DC_SHOP_GUN: return sdwd_guns[row].model;
    case DC_SHOP_BEAM: return sdwd_beam_weapons[row].model;
    default: return sdwd_missiles[row].model;
    }
}

void dc_create_weapon_win(uint32_t shop)
{
    const DCT_weapon_shop &s = dc_weapon_shops[shop];
    if (!*s.window)
        return;
    WNT_window &w = **s.window;
    wnut_frame(w, s.title, 100, 150, 600, 337, 600, 337, 600, 600);
    w.icon_x = 20, w.icon_y = s.icon_y;
    w.close_icon = 1;
    w.hidden = 1;
    wnut_free_gadgets(wnut_pane(w, 0, WN_PANE_BUTTONS, 0, &in_window_settings.fill_colour, 10, 20, 460, 40, 10, 40));
    wnut_free_gadgets(wnut_pane(w, 1, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 10, 60, 290, 460, 100, 40));
    WNT_pane_body &da = wnut_pane(w, 2, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 320, 20, 250, 282, 250, 282);
    da.drawing = {};
    da.drawing.draw = s.draw;
    // The selected catalogue row and the turning angle (tenths of a degree) live here for the run.
    da.drawing.user[0] = shop == DC_SHOP_BEAM ? 0 : 2;
    da.drawing.user[1] = 0;
}

void dc_create_weapon_list(uint32_t shop)
{
    const DCT_weapon_shop &s = dc_weapon_shops[shop];
    if (!*s.window)
        return;
    WNT_window &w = **s.window;
    WNT_pane_body &status = w.panes[0].body;
    WNT_pane_body &list = w.panes[1].body;
    wnut_free_gadgets(status);
    wnut_free_gadgets(list);
    char text[DC_LABEL_SIZE];
    dc_det_shop_status(text, sizeof text);
    wnut_gadget(status, 0, WN_LABEL, text, 10, 10, s.callback);
    for (uint32_t r = s.first_row; r <= s.last_row; ++r) {
        const int32_t y = 40 + 20 * static_cast<int32_t>(r - s.first_row);
        std::snprintf(text, sizeof text, "%.30s", dc_row_name(shop, r));
        wnut_gadget(list, static_cast<int>(r), WN_PUSH_BUTTON, text, 10, y, s.callback).width = 150;
        WNT_gadget &spin = wnut_gadget(list, static_cast<int>(50 + r), WN_SPIN_INT, "", 170, y, s.callback);
        spin.width = 110;
        spin.a.i = -100000, spin.b.i = 100000, spin.c.i = 1;
        spin.d = kz_ships ? &kz_ships[0].holds[s.section][r] : nullptr;
    }
    wnut_gadget(list, DC_HEADER_GADGET, WN_LABEL, s.header, 10, 14, s.callback);
    list.g.content_width = 280;
    list.g.content_height = 20 * static_cast<int32_t>(s.last_row + 1) + 80;
}

void dc_weapon_win_cb(uint32_t shop, uint32_t pane, uint32_t gadget)
{
    const DCT_weapon_shop &s = dc_weapon_shops[shop];
    if (pane != 1 || !*s.window)
        return;
    uint32_t &selected = (*s.window)->panes[2].body.drawing.user[0];
    if (gadget >= s.first_row && gadget <= s.last_row) {
        selected = gadget;
        return;
    }
    if (gadget < 50 + s.first_row || gadget > 50 + s.last_row)
        return;
    const uint32_t r = gadget - 50;
    selected = r;
    if (!dc_trade_hold_row(s.section, r))
        return;
    dc_update_shop_status();
    if (shop == DC_SHOP_ORD)
        dc_update_load_win();
    else
        dc_update_fit_win();
}

// A shop's view: the backdrop, the selected row's model turning 3 degrees a frame, its six lines.
void dc_draw_item_view(uint32_t shop, WNT_pane *pane, int32_t x, int32_t y)
{
    const DCT_weapon_shop &s = dc_weapon_shops[shop];
    uint32_t *user = pane->body.drawing.user;
    dc_draw_view_background(x, y, DC_VIEW_WIDTH);
    user[1] += 30;
    if (user[1] >= 3600)
        user[1] = 0;
    const uint32_t row = user[0];
    if (row < s.first_row || row > s.last_row)
        return;
    dc_draw_object_view(pane, x, y, DC_VIEW_WIDTH, 300, user[1], 0, dc_row_model(shop, row));
    char lines[6][DC_LABEL_SIZE];
    if (!dc_det_item_lines(shop, row, lines))
        return;
    // One lock for the six lines: each lock ends in a sync of the whole 2-D image with GL.
    uint8_t *pixels = rndd_lock_back_buffer("dc_draw_item_view", true);
    if (!pixels)
        return;
    for (int i = 0; i < 6; ++i)
        rndd_draw_str_buf(pixels, lines[i], in_window_settings.text_colour, x + 10, y + 204 + 11 * i,
                          rndd_font.sheet, 7, 11, rndd_font.cell_size);
    rndd_unlock_back_buffer("dc_draw_item_view");
}

void dc_gun_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dc_draw_item_view(DC_SHOP_GUN, pane, x, y);
}

void dc_beam_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dc_draw_item_view(DC_SHOP_BEAM, pane, x, y);
}

void dc_ord_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dc_draw_item_view(DC_SHOP_ORD, pane, x, y);
}

} // namespace

void dc_create_gun_win()
{
    dc_create_weapon_win(DC_SHOP_GUN);
}

void dc_create_beam_win()
{
    dc_create_weapon_win(DC_SHOP_BEAM);
}

void dc_create_ord_win()
{
    dc_create_weapon_win(DC_SHOP_ORD);
}

/*
==================
dc_create_gun_list

A shop's list: a name button (gadget r) and a count (gadget 50 + r) per catalogue row r listed.
Prices and quantities are shown by the item view. The selection and angle are not touched.
==================
*/
void dc_create_gun_list()
{
    dc_create_weapon_list(DC_SHOP_GUN);
}

void dc_create_beam_list()
{
    dc_create_weapon_list(DC_SHOP_BEAM);
}

void dc_create_ord_list()
{
    dc_create_weapon_list(DC_SHOP_ORD);
}

/*
==================
dc_gun_win_cb

A name selects its row for the view; a count selects and trades its row, then the fitters (the
cannons) or the loaders (the missiles) show the hold anew.
==================
*/
void dc_gun_win_cb(uint32_t pane, uint32_t gadget)
{
    dc_weapon_win_cb(DC_SHOP_GUN, pane, gadget);
}

void dc_beam_win_cb(uint32_t pane, uint32_t gadget)
{
    dc_weapon_win_cb(DC_SHOP_BEAM, pane, gadget);
}

void dc_ord_win_cb(uint32_t pane, uint32_t gadget)
{
    dc_weapon_win_cb(DC_SHOP_ORD, pane, gadget);
}

/*
==================
dc_det_item_lines

Every line is formatted bounded; a warhead kind past the table shows no name.
==================
*/
bool dc_det_item_lines(uint32_t shop, uint32_t row, char (*lines)[DC_LABEL_SIZE])
{
    if (shop > DC_SHOP_ORD || !lines)
        return false;
    const DCT_weapon_shop &s = dc_weapon_shops[shop];
    if (row < s.first_row || row > s.last_row)
        return false;
    const ECT_market_item *item = ec_market_item(dc_dock_market, s.section, row);
    const int price = item ? item->price : 0, stock = item ? item->current_stock : 0;
    std::snprintf(lines[0], DC_LABEL_SIZE, "%.30s", dc_row_name(shop, row));
    if (shop == DC_SHOP_ORD) {
        const SDWDT_missile &m = sdwd_missiles[row];
        std::snprintf(lines[1], DC_LABEL_SIZE, "MISSILE CLASS : %d", static_cast<int>(m.missile_class) + 1);
        std::snprintf(lines[2], DC_LABEL_SIZE, "MISSILE TYPE  : %.29s", m.kind < 6 ? dc_warhead_names[m.kind] : "");
        std::snprintf(lines[3], DC_LABEL_SIZE, "WEIGHT        : %u Tons", m.weight);
    } else {
        const uint32_t shield = shop == DC_SHOP_GUN ? sdwd_guns[row].shield_damage : sdwd_beam_weapons[row].shield_damage;
        const uint32_t hull = shop == DC_SHOP_GUN ? sdwd_guns[row].hull_damage : sdwd_beam_weapons[row].hull_damage;
        const uint32_t weight = shop == DC_SHOP_GUN ? sdwd_guns[row].weight : sdwd_beam_weapons[row].weight;
        std::snprintf(lines[1], DC_LABEL_SIZE, "SHIELD DAMAGE : %u", shield);
        std::snprintf(lines[2], DC_LABEL_SIZE, "HULL DAMAGE   : %u", hull);
        std::snprintf(lines[3], DC_LABEL_SIZE, "WEIGHT        : %u Tons", weight);
    }
    std::snprintf(lines[4], DC_LABEL_SIZE, "PRICE         : \xA3%d", price);
    std::snprintf(lines[5], DC_LABEL_SIZE, "QUANTITY AVL  : %d", stock);
    return true;
}

/*
==================
dc_draw_view_background

An item view's backdrop: the view cleared, then the current system's nebula and stars seen
from the origin under a white light.
==================
*/
void dc_draw_view_background(int32_t x, int32_t y, uint32_t width)
{
    float factor = DC_VIEW_FACTOR;
    dc_prepare_view_port(x + 2, y + 2, width, &factor);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 0);
}

/*
==================
dc_draw_object_view

One model centred in a view at (x, y), placed at the distance at which it fills the view. An id
that names no built model draws nothing: ids come from catalogues anyone may have filled.
==================
*/
void dc_draw_object_view(WNT_pane *, int32_t x, int32_t y, uint32_t width, uint32_t x_angle, uint32_t y_angle,
                         uint32_t z_angle, uint32_t poly_def_id)
{
    float factor = DC_VIEW_FACTOR;
    dc_prepare_view_port(x + 2, y + 2, width, &factor);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    cl_view_primitive_count = 0;
    const bool built = sp_poly_table && poly_def_id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) &&
                       sp_poly_table[poly_def_id].model;
    if (built && factor > 0.0f) {
        RNT_poly poly;
        rn_init_poly(&poly);
        poly.x = poly.y = 0.0f;
        poly.z = sp_poly_table[poly_def_id].model->radius / factor;
        poly.scale = 1.0f;
        poly.ax = x_angle, poly.ay = y_angle, poly.az = z_angle;
        poly.kind = 1;
        poly.colour = 0xDF0000;
        poly.in_use = 1;
        poly.render_mode = 0;
        poly.texture_address = 2;
        poly.texture_override = nullptr;
        poly.second_texture = nullptr;
        poly.poly_def_id = poly_def_id;
        rn_render_poly(&poly, 0.0f);
    }
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_proj_transform();
}
