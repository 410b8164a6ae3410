// The docked and landed screen: its sixteen windows, the entry into a dock and the market refresh,
// the error statement, the key toggles and the 3-D view port of the item views.
#include "trade/trade.h"
#include "platform/platform_states.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/platform_input.h"
#include "render/render.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

namespace {

// The empty market the dock names until an entry finds one: every price and stock 0.
ECT_market dc_empty_market;
int32_t dc_dock_city = -1;
bool dc_windows_built = false;

void dc_msg_win_cb(uint32_t pane, uint32_t gadget)
{
    if (tr_app.msg_win_cb)
        tr_app.msg_win_cb(dc_msg_win, pane, gadget);
}

void dc_mission_win_cb(uint32_t pane, uint32_t gadget)
{
    miwn_mission_win_cb(dc_mission_win, pane, gadget);
}

void dc_build_main_win(WNT_window &w)
{
    const WNUTT_menu_def menus[3] = {
        {"STOCK",
         20,
         {{"STOCK EXCHANGE   <S>", dc_stock_win},
          {"EQUIPMENT        <E>", dc_eqp_win},
          {"ORDNANCE         <O>", dc_ord_win},
          {"LIGHT CANNONS    <G>", dc_gun_win},
          {"HEAVY CANNONS    <B>", dc_beam_win},
          {"SHIPYARD         <Y>", dc_yard_win}},
         6},
        {"FACILITIES",
         120,
         {{"WORKSHOP         <W>", dc_work_win},
          {"WEAPON FITTERS   <F>", dc_fit_win},
          {"MISSILE LOADERS  <V>", dc_load_win}},
         3},
        {"CONTACTS",
         240,
         {{"LONG RANGE SCANNERS    <L>", dc_ship_win},
          {"MESSAGES               <M>", dc_msg_win},
          {"CONTRACTS              <C>", dc_mission_win},
          {"POLICE                 <P>", dc_pol_miss_win},
          {"ROYAL NAVY             <N>", dc_navy_miss_win}},
         5},
    };
    w.x = w.y = 0;
    wnut_build_menubar(w, menus, 3);
}

void dc_build_error_win(WNT_window &w)
{
    wnut_error_window(w, dc_error_text);
}

// The letter keys, in the order they are tested, and the windows they toggle.
struct DCT_key_window {
    uint8_t key;
    WNT_window **window;
};
const DCT_key_window dc_key_windows[14] = {
    {DIK_L, &dc_ship_win},  {DIK_M, &dc_msg_win},   {DIK_P, &dc_pol_miss_win}, {DIK_N, &dc_navy_miss_win},
    {DIK_C, &dc_mission_win}, {DIK_S, &dc_stock_win}, {DIK_O, &dc_ord_win},     {DIK_G, &dc_gun_win},
    {DIK_B, &dc_beam_win},  {DIK_E, &dc_eqp_win},   {DIK_Y, &dc_yard_win},     {DIK_W, &dc_work_win},
    {DIK_F, &dc_fit_win},   {DIK_V, &dc_load_win},
};

// Every key that went down this frame toggles its window; a key held on does nothing more.
void dc_toggle_windows()
{
    for (const DCT_key_window &k : dc_key_windows) {
        WNT_window *w = *k.window;
        if (!w || di_keys[k.key] == 0 || di_old_keys[k.key] != 0)
            continue;
        w->hidden = w->hidden ? 0 : 1;
        w->iconised = 0;
        wn_raise_window(w);
    }
}

KZSTT_station *dc_station_in_use(int32_t station)
{
    if (!kzst_stations || station < 0 || station >= KZST_MAX_STATIONS || !kzst_stations[station].in_use)
        return nullptr;
    return &kzst_stations[station];
}

} // namespace

ECT_market *dc_dock_market = &dc_empty_market;
int32_t dc_dock_station = -1;
uint32_t dc_dock_planet = 0;
int32_t dc_hold_stock[DC_STOCK_ROWS];
int32_t dc_hold_gun[DC_GUN_ROWS];
int32_t dc_hold_beam[DC_BEAM_ROWS];
int32_t dc_hold_missile[DC_MISSILE_ROWS];
int32_t dc_hold_eqp[DC_EQP_ROWS];
WNT_window *dc_main_win, *dc_stock_win, *dc_ord_win, *dc_gun_win, *dc_beam_win, *dc_yard_win, *dc_work_win,
    *dc_fit_win, *dc_load_win, *dc_eqp_win, *dc_error_win, *dc_msg_win, *dc_pol_miss_win, *dc_navy_miss_win,
    *dc_ship_win, *dc_mission_win;
WNT_window *dc_win_list[DC_WINDOWS];
char *dc_error_text;
uint8_t dc_market_dump_due;

/*
==================
dc_hold_copy

The settled copies in the order of the ship's hold sections.
==================
*/
int32_t *dc_hold_copy(uint32_t section, uint32_t *rows)
{
    static int32_t *const copies[EC_SECTIONS] = {dc_hold_stock, dc_hold_gun, dc_hold_beam, dc_hold_missile,
                                                 dc_hold_eqp};
    static const uint32_t counts[EC_SECTIONS] = {DC_STOCK_ROWS, DC_GUN_ROWS, DC_BEAM_ROWS, DC_MISSILE_ROWS,
                                                 DC_EQP_ROWS};
    if (section >= static_cast<uint32_t>(EC_SECTIONS))
        return nullptr;
    if (rows)
        *rows = counts[section];
    return copies[section];
}

bool dc_built()
{
    return dc_windows_built;
}

/*
==================
dc_init

Start-up: the sixteen records under their names, filled in their fixed order, linked in list
order and numbered. The contract boards, scanner and contracts windows are other screens' builders
filling records of this set.
==================
*/
void dc_init()
{
    dc_error_text = wnut_alloc_text("dc_error_text", DC_ERROR_TEXT_SIZE);
    WNT_window **const records[DC_WINDOWS] = {
        &dc_main_win, &dc_stock_win, &dc_ord_win,   &dc_gun_win,      &dc_beam_win,      &dc_yard_win,
        &dc_work_win, &dc_fit_win,   &dc_load_win,  &dc_eqp_win,      &dc_error_win,     &dc_msg_win,
        &dc_pol_miss_win, &dc_navy_miss_win, &dc_ship_win, &dc_mission_win};
    static const char *const names[DC_WINDOWS] = {
        "dc_main_win", "dc_stock_win", "dc_ord_win",   "dc_gun_win",      "dc_beam_win",      "dc_yard_win",
        "dc_work_win", "dc_fit_win",   "dc_load_win",  "dc_eqp_win",      "dc_error_win",     "dc_msg_win",
        "dc_pol_miss_win", "dc_navy_miss_win", "dc_ship_win", "dc_mission_win"};
    for (int i = 0; i < DC_WINDOWS; ++i)
        *records[i] = wnut_alloc_window(names[i]);

    dc_build_main_win(*dc_main_win);
    dc_create_stock_win();
    dc_create_ord_win();
    dc_create_gun_win();
    dc_create_beam_win();
    dcyd_create_yard_win();
    dc_create_work_win();
    dc_create_fit_win();
    dc_create_load_win();
    dc_create_eqp_win();
    dc_build_error_win(*dc_error_win);
    if (tr_app.msg_init_win)
        tr_app.msg_init_win(dc_msg_win, dc_pol_miss_win, dc_error_win, dc_msg_win_cb);
    else
        wn_set_label(dc_msg_win->title, "MESSAGES");
    dc_msg_win->close_icon = 1;
    dc_msg_win->hidden = 1;
    dcmi_init();
    lr_create_ship_win(dc_ship_win, dc_mission_win, dc_navy_miss_win);
    miwn_create_mission_win(dc_mission_win, nullptr, dc_ship_win, dc_mission_win_cb);
    dc_mission_win->close_icon = 1;
    dc_mission_win->hidden = 1;

    WNT_window *list[DC_WINDOWS];
    for (int i = 0; i < DC_WINDOWS; ++i)
        list[i] = *records[i];
    for (int i = 0; i < DC_WINDOWS; ++i)
        wnut_link(list[i], i + 1 < DC_WINDOWS ? list[i + 1] : nullptr, i > 0 ? list[i - 1] : nullptr);
    wnut_set_window_list(dc_win_list, list, DC_WINDOWS);
    dc_windows_built = true;
}

/*
==================
dc_win_get_user_input

The mouse from the top window down; a window that holds the mouse (a pressed gadget, a drag, a
resize) ends the pass at once and no key is read. Otherwise the letter keys toggle their windows.
==================
*/
int dc_win_get_user_input()
{
    if (op_options_active || !dc_windows_built)
        return 0;
    wn_sort_windows(dc_win_list, DC_WINDOWS);
    uint32_t result = 0;
    for (int i = DC_WINDOWS; i-- > 0;) {
        WNT_window *w = dc_win_list[i];
        const uint32_t r = wn_get_user_input(w);
        // A window in the middle of a drag or a held press can report 0 for its turn; it still
        // counts as having taken the mouse, so the cockpit windows beneath and the undock key do
        // not act on the same press.
        if (w->mouse_state != 0)
            return static_cast<int>(r != 0 ? r : w->mouse_state);
        if (r != 0) {
            result = r;
            break;
        }
    }
    dc_toggle_windows();
    return static_cast<int>(result);
}

/*
==================
dc_error_statement

A refusal in the centred error window for the settings' time-out; a time-out of 0 shows nothing.
The text is cut to the window's buffer.
==================
*/
void dc_error_statement(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !dc_error_win || !dc_error_text)
        return;
    std::snprintf(dc_error_text, DC_ERROR_TEXT_SIZE, "%s", text ? text : "");
    wnut_centre_window(dc_error_win);
    dc_error_win->opened_at = game_seconds;
    dc_error_win->auto_close = in_window_settings.error_timeout;
    dc_error_win->hidden = 0;
}

/*
==================
dc_det_dock_market

A station's market only for a station record in use, a city's only for a current planet in use
and a city or base it has; anything else keeps the previous target and is logged, so a saved
game or a stray mode can never leave the shops trading on nothing.
==================
*/
void dc_det_dock_market()
{
    if (!kz_ships)
        return;
    const KZSHT_ship &p = kz_ships[0];
    if (p.mode == KZ_MODE_STATION_DOCKED) {
        KZSTT_station *st = dc_station_in_use(p.station);
        if (!st) {
            LOG_ERROR("Docked at station %d, which is not in use", static_cast<int>(p.station));
            return;
        }
        dc_dock_market = &st->market;
        dc_dock_station = p.station;
        dc_dock_city = -1;
        dc_dock_planet = st->planet;
    } else if (p.mode == KZ_MODE_CITY_LANDED) {
        const uint32_t planet = sl_system_state.current_planet;
        const int32_t city = p.landing_city;
        PLT_planet *pl = sl_planets && planet < sl_system_state.planet_count &&
                                 planet < static_cast<uint32_t>(PL_MAX_PLANETS)
                             ? &sl_planets[planet]
                             : nullptr;
        const uint64_t places = pl ? uint64_t{pl->city_count} + pl->base_count : 0;
        if (!pl || city < 0 || static_cast<uint64_t>(city) >= places || city >= PL_MAX_CITIES) {
            LOG_ERROR("Landed at city %d of planet %u, which has no such city", static_cast<int>(city), planet);
            return;
        }
        dc_dock_market = &pl->cities[city].market;
        dc_dock_station = -1;
        dc_dock_city = city;
        dc_dock_planet = planet;
    }
}

/*
==================
dc_create_shop_lists

The five trading windows, in the order the entry and the refresh rebuild them.
==================
*/
void dc_create_shop_lists()
{
    dc_create_stock_list();
    dc_create_ord_list();
    dc_create_gun_list();
    dc_create_beam_list();
    dc_create_eqp_list();
}

namespace {

void dc_hide_cockpit_contacts()
{
    scwn_ship_win.hidden = scwn_msg_win.hidden = scwn_mission_win.hidden = 1;
}

void dc_tell_contracts()
{
    mi_ship_docked(dc_dock_planet, dc_dock_station);
}

void dc_copy_holds()
{
    if (!kz_ships)
        return;
    for (uint32_t s = 0; s < static_cast<uint32_t>(EC_SECTIONS); ++s) {
        uint32_t rows = 0;
        int32_t *copy = dc_hold_copy(s, &rows);
        for (uint32_t r = 0; r < rows; ++r)
            copy[r] = static_cast<int32_t>(kz_ships[0].holds[s][r]);
    }
}

void dc_clear_turret_targets()
{
    if (kz_ships)
        for (auto &target : kz_ships[0].turret_targets)
            target[0] = target[1] = 65535;
}

} // namespace

// The entry's steps in their order: the cockpit's contact windows hidden, the market targeted, the
// contracts told, the holds taken as settled, the five lists and the boards rebuilt, the turrets'
// targets cleared, then the yard, workshop, fitters and loaders reset and refreshed.
DCT_entry_step dc_entry_steps[DC_ENTRY_STEPS] = {
    {"dc_hide_cockpit_contacts", dc_hide_cockpit_contacts},
    {"dc_det_dock_market", dc_det_dock_market},
    {"mi_ship_docked", dc_tell_contracts},
    {"dc_copy_holds", dc_copy_holds},
    {"dc_create_stock_list", dc_create_stock_list},
    {"dc_create_ord_list", dc_create_ord_list},
    {"dc_create_gun_list", dc_create_gun_list},
    {"dc_create_beam_list", dc_create_beam_list},
    {"dc_create_eqp_list", dc_create_eqp_list},
    {"dcmi_reset_mission_wins", dcmi_reset_mission_wins},
    {"dc_clear_turret_targets", dc_clear_turret_targets},
    {"dcyd_reset_yard_win", dcyd_reset_yard_win},
    {"dcyd_update_yard_win", dcyd_update_yard_win},
    {"dc_reset_work_win", dc_reset_work_win},
    {"dc_update_work_win", [] { dc_update_work_win(1); }},
    {"dc_reset_fit_win", dc_reset_fit_win},
    {"dc_update_fit_win", dc_update_fit_win},
    {"dc_reset_load_win", dc_reset_load_win},
    {"dc_update_load_win", dc_update_load_win},
};

/*
==================
dc_enter_dock

The player's ship has docked or landed (or a game was loaded there): the shops are tied to the
market where it is and the holds are taken afresh as settled, so nothing that changed them
outside the dock is charged or paid for.
==================
*/
void dc_enter_dock()
{
    for (const DCT_entry_step &step : dc_entry_steps)
        if (step.run)
            step.run();
    dc_market_dump_due = 1;
}

/*
==================
dc_update_market

The market where the player is has drifted, or a trader unloaded there: the lists show it anew.
The settled copies stay, so no trade is made by the refresh.
==================
*/
void dc_update_market()
{
    dc_det_dock_market();
    dc_create_shop_lists();
    dc_market_dump_due = 1;
}

/*
==================
dc_draw_dock_win

The screen's 2-D layer, lowest window first, then the scanner's list; nothing while the options
overlay is open.
==================
*/
void dc_draw_dock_win()
{
    if (op_options_active || !dc_windows_built)
        return;
    wn_draw_window_set(dc_win_list, DC_WINDOWS);
    lr_update_ship_win(dc_ship_win);
}

/*
==================
dc_prepare_view_port

An item view's Direct3D set-up: the viewport, the camera at the origin, a white lamp there, a
white material. Failures are logged and the drawing goes on.
==================
*/
void dc_prepare_view_port(int32_t x, int32_t y, uint32_t width, float *factor)
{
    float f = 0.46206f;
    wnut_prepare_view_port(x, y, width, &f);
    if (factor)
        *factor = f;
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("dc_prepare_view_port", "Failed to Clear Back and Z Buffers : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    rn_enable_light("dc_prepare_view_port", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rn_set_design_light("dc_prepare_view_port", origin);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
}

/*
==================
dc_dump_market

The `market dock` lines of the market traded on, in a frame in which the dock was entered,
traded on or refreshed.
==================
*/
void dc_dump_market()
{
    if (!dc_market_dump_due)
        return;
    dc_market_dump_due = 0;
    if (!host_dump_active())
        return;
    for (uint32_t s = 0; s < static_cast<uint32_t>(EC_SECTIONS); ++s)
        for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
            const ECT_market_item *m = ec_market_item(dc_dock_market, s, row);
            host_dump_line("market", "dock %u %d %d %u %u %u %u %d %d %d %d", dc_dock_planet,
                           static_cast<int>(dc_dock_city), static_cast<int>(dc_dock_station), s, row, m->production,
                           m->consumption, m->net, m->price, m->normal_stock, m->current_stock);
        }
}
