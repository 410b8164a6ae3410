// The solar map's windows: "SELECTED PLANETARY BODY" with its pages, "OPTIONS" with "Snap to
// Planet", "ERROR STATEMENT", the scanner, message and contract windows and the menubar.
#include "screens/maps/solar_map.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_map.h"
#include "life/life.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/window_util.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Builds and runs the solar map's seven windows. slmpwn_window_init allocates the text buffers and
// windows, builds and links each one, and stores the set that drawing and input walk.
// slmpwn_show_body, slmpwn_show_sun and slmpwn_show_planet fill the planet window's texts and page
// buttons for a chosen body. slmpwn_planet_win_cb then routes page, list and autopilot buttons.
// Pages set the shared view mode, city id, species ids and turn angle that the preview drawing
// reads. Autopilot requests are written through slmp_app's target pointers before the player ship
// is asked to fly there.
WNT_window *slmpwn_planet_win, *slmpwn_ship_win, *slmpwn_option_win, *slmpwn_error_win, *slmpwn_msg_win,
    *slmpwn_mission_win, *slmpwn_menubar_win;
WNT_window *slmpwn_win_ptrs[SLMPWN_WINDOWS];
// 65535 here is the same "no model" value the preview code names NO_POLY.
uint32_t slmpwn_planet_id, slmpwn_city_id = SLMP_NONE, slmpwn_view_mode = SLMPWN_VIEW_SUN, slmpwn_rotate = 1,
                           slmpwn_y_angle, slmpwn_backdrop_angle, slmpwn_snap_to_planet = 1, slmpwn_animal_id,
                           slmpwn_veg_id, slmpwn_veg_pd_id = 65535;
char *slmpwn_star_text, *slmpwn_planet_text, *slmpwn_station_text, *slmpwn_city_text, *slmpwn_error_text;

namespace {

constexpr uint32_t SLMPWN_EQUIP_TRADING = 5, SLMPWN_EQUIP_ENHANCED_TRADING = 6;
constexpr int SLMPWN_LIST_CITIES = 6;
constexpr int32_t SLMPWN_SLOT_X[5] = {10, 80, 150, 220, 290};

// The window's pane colour, used as the fill of panes that have no background of their own.
const uint32_t *slmpwn_no_fill()
{
    return &in_window_settings.pane_colour;
}

// The planet window's panes: 0 star text, 1 page buttons, 2 preview drawing, 3 page text, 4 the
// page's list.
WNT_pane_body &slmpwn_buttons()
{
    return slmpwn_planet_win->panes[1].body;
}

WNT_pane_body &slmpwn_page_text()
{
    return slmpwn_planet_win->panes[3].body;
}

// Scroll is reset so a newly shown text starts at its top.
void slmpwn_set_page_text(char *text, int32_t height)
{
    WNT_pane_body &b = slmpwn_page_text();
    b.text.text = text;
    b.g.full_height = height;
    b.g.scroll_x = b.g.scroll_y = 0;
}

void slmpwn_list_off()
{
    slmpwn_planet_win->panes[4].type = WN_PANE_UNUSED;
}

// Pane 4 is rebuilt for each page and its gadgets are freed, so buttons of the previous page do
// not linger.
WNT_pane_body &slmpwn_list(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cw, int32_t ch)
{
    WNT_pane_body &b = wnut_pane(*slmpwn_planet_win, 4, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, x,
                                   y, w, h, 100, 40);
    b.g.content_width = cw, b.g.content_height = ch;
    wnut_free_gadgets(b);
    return b;
}

PLT_planet *slmpwn_planet()
{
    if (!slmp_planets || slmpwn_planet_id >= slmp_planet_count)
        return nullptr;
    return &slmp_planets[slmpwn_planet_id];
}

bool slmpwn_explored(uint32_t planet)
{
    return gldb_det_planet_explored(sl_system_state.star, static_cast<int>(planet)) != 0;
}

void slmpwn_set_target(uint8_t kind, const void *object)
{
    if (slmp_app.target_kind)
        *slmp_app.target_kind = kind;
    if (slmp_app.target_object)
        *slmp_app.target_object = object;
}

// The autopilot towards the player's target as the map has just set it.
void slmpwn_auto_pilot()
{
    if (!kz_ships)
        return;
    // A missing target field becomes 0xFFFFFFFF, and a missing kind becomes 0.
    const auto word = [](const uint32_t *v) { return v ? *v : 0xFFFFFFFFu; };
    const KZNVT_player_target target = {slmp_app.target_kind ? *slmp_app.target_kind : 0u,
                                        word(slmp_app.target_ship),   word(slmp_app.target_station),
                                        word(slmp_app.target_planet), word(slmp_app.target_city),
                                        0xFFFFFFFFu};
    kzshnv_auto_pilot_request(&kz_ships[0], &target);
}

void slmpwn_clear_lock()
{
    if (slmp_app.target_lock)
        *slmp_app.target_lock = 0;
}

// Gadget 61 in the button pane binds slmpwn_y_angle over 0 to 3600 in steps of 10. It is hidden
// while "ROTATE " is on, because the preview then turns the angle itself.
void slmpwn_rotate_slider()
{
    WNT_gadget &g = wnut_gadget(slmpwn_buttons(), 61, WN_SLIDER_INT, "Y Rotation Angle", 480, 30,
                                  slmpwn_planet_win_cb);
    g.width = 155;
    g.a.i = 0, g.b.i = 3600, g.c.i = 10;
    g.d = &slmpwn_y_angle;
    if (slmpwn_rotate == 1)
        g.kind = WN_GADGET_UNUSED;
}

void slmpwn_details_page()
{
    slmpwn_view_mode = SLMPWN_VIEW_PLANET;
    slmpwn_set_page_text(slmpwn_planet_text, 250);
    slmpwn_list_off();
}

// Up to 6 cities are listed, as gadgets 10 to 15. The "AUTO PILOT TO CITY" button (19) is created
// unused and becomes a press button only once a city is chosen. The page text is shortened to 140
// to leave room for the list.
void slmpwn_cities_page()
{
    slmpwn_view_mode = SLMPWN_VIEW_PLANET;
    slmpwn_city_id = SLMP_NONE;
    slmpwn_set_page_text(slmpwn_planet_text, 140);
    WNT_pane_body &b = slmpwn_list(20, 310, 350, 90, 350, 130);
    const PLT_planet *p = slmpwn_planet();
    const uint32_t cities = p ? std::min<uint32_t>(p->city_count, SLMPWN_LIST_CITIES) : 0;
    for (uint32_t k = 0; k < cities; ++k) {
        char name[PL_NAME_SIZE + 1];
        std::snprintf(name, sizeof name, "%s", p->cities[k].name);
        wnut_gadget(b, static_cast<int>(10 + k), WN_PUSH_BUTTON, name, 10, static_cast<int32_t>(10 + 20 * k),
                      slmpwn_planet_win_cb)
            .width = 150;
    }
    wnut_gadget(b, 19, WN_PRESS_BUTTON, "AUTO PILOT TO CITY", 170, 10, slmpwn_planet_win_cb).kind =
        WN_GADGET_UNUSED;
}

void slmpwn_stations_page()
{
    slmpwn_view_mode = SLMPWN_VIEW_STATION;
    slmpwn_set_page_text(slmpwn_station_text, 160);
    WNT_pane_body &b = slmpwn_list(20, 340, 350, 40, 350, 40);
    wnut_gadget(b, 20, WN_PRESS_BUTTON, "AUTO PILOT TO SPACE STATION", 10, 10, slmpwn_planet_win_cb);
}

// Fauna lists 15 animals (gadgets 30 to 44). Flora lists 15 trees (50 to 64) and 5 plants (70 to
// 74) in a second column. Species 0 is built at once, so the preview has a model when the page
// opens. The page text is given height 0, so the list takes the pane.
void slmpwn_species_page(bool fauna)
{
    slmpwn_view_mode = fauna ? SLMPWN_VIEW_FAUNA : SLMPWN_VIEW_FLORA;
    slmpwn_set_page_text(slmpwn_planet_text, 0);
    WNT_pane_body &b = slmpwn_list(20, 150, 350, 240, 350, 340);
    char label[WN_LABEL_SIZE];
    if (fauna) {
        for (int k = 0; k < 15; ++k) {
            std::snprintf(label, sizeof label, "Animal %d", k + 1);
            wnut_gadget(b, 30 + k, WN_PUSH_BUTTON, label, 10, 10 + 20 * k, slmpwn_planet_win_cb).width = 100;
        }
        slmpwn_animal_id = 0;
        slmpwn_create_animal(static_cast<uint32_t>(sl_system_state.hip_id), slmpwn_planet_id, 0);
        return;
    }
    for (int k = 0; k < 15; ++k) {
        std::snprintf(label, sizeof label, "Tree %d", k + 1);
        wnut_gadget(b, 50 + k, WN_PUSH_BUTTON, label, 10, 10 + 20 * k, slmpwn_planet_win_cb).width = 100;
    }
    for (int k = 0; k < 5; ++k) {
        std::snprintf(label, sizeof label, "Plant %d", k + 1);
        wnut_gadget(b, 70 + k, WN_PUSH_BUTTON, label, 170, 10 + 20 * k, slmpwn_planet_win_cb).width = 100;
    }
    slmpwn_veg_id = 0;
    slmpwn_create_tree(static_cast<uint32_t>(sl_system_state.hip_id), slmpwn_planet_id, 0);
}

// The bound matches the cities page's 6 buttons. The name is written first, then market text when
// the ship carries trading equipment, into what remains of the buffer. The page height is kept as
// it is.
void slmpwn_choose_city(uint32_t k)
{
    const PLT_planet *p = slmpwn_planet();
    if (!p || k >= std::min<uint32_t>(p->city_count, SLMPWN_LIST_CITIES))
        return;
    slmpwn_city_id = k;
    slmpwn_planet_win->panes[4].body.gadgets[19].kind = WN_PRESS_BUTTON;
    slmpwn_city_text[0] = 0;
    slmpwn_append(slmpwn_city_text, SLMPWN_TEXT_SIZE, "\n%s ", p->cities[k].name);
    if (slmpwn_det_market_flag()) {
        char *end = slmpwn_city_text + std::strlen(slmpwn_city_text);
        glin_create_market_text(&p->cities[k].market, end,
                                SLMPWN_TEXT_SIZE - static_cast<uint32_t>(end - slmpwn_city_text));
    }
    slmpwn_append(slmpwn_city_text, SLMPWN_TEXT_SIZE, "\n\n");
    slmpwn_set_page_text(slmpwn_city_text, slmpwn_page_text().g.full_height);
}

void slmpwn_create_planet_win(WNT_window &w)
{
    wnut_frame(w, "SELECTED PLANETARY BODY", 30, 30, 700, 420, 50, 50, 700, 420);
    w.close_icon = 1;
    w.hidden = 0;
    // Pane 3 (the page text) and pane 4 (the list) share the same area. Pane 4 is created unused
    // until a page needs a list.
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, slmpwn_no_fill(), 20, 20, 650, 65, 100, 20),
                     slmpwn_star_text);
    wnut_free_gadgets(wnut_pane(w, 1, WN_PANE_BUTTONS, 0, slmpwn_no_fill(), 10, 90, 640, 60, 80, 60));
    WNT_pane_body &view = wnut_pane(w, 2, WN_PANE_DRAWING, 0, slmpwn_no_fill(), 390, 150, 270, 270, 270, 270);
    view.drawing = {};
    view.drawing.draw = slmpwn_planet_win_da_cb;
    wnut_text_pane(wnut_pane(w, 3, WN_PANE_TEXT, 1, &in_window_settings.fill_colour, 20, 150, 350, 250, 100,
                                 40),
                     slmpwn_planet_text);
    wnut_free_gadgets(wnut_pane(w, 4, WN_PANE_BUTTONS, 0, slmpwn_no_fill(), 20, 150, 350, 250, 100, 40));
    w.panes[4].type = WN_PANE_UNUSED;
}

void slmpwn_create_option_win(WNT_window &w)
{
    wnut_frame(w, "OPTIONS", 20, 40, 360, 220, 50, 50, 360, 300);
    w.icon_x = 20, w.icon_y = 40;
    w.close_icon = 1;
    w.hidden = 1;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 320, 280,
                                   80, 40);
    b.g.content_width = 300, b.g.content_height = 270;
    wnut_free_gadgets(b);
    wnut_gadget(b, 10, WN_LABEL, "Snap to Planet", 20, 10, slmpwn_option_win_cb);
    wnut_gadget(b, 11, WN_CHECK_BOX, "", 200, 10, slmpwn_option_win_cb).d = &slmpwn_snap_to_planet;
}

void slmpwn_create_error_win(WNT_window &w)
{
    wnut_frame(w, "ERROR STATEMENT", 10, 10, 380, 110, 350, 110, 380, 110);
    w.fill_colour = &in_window_settings.error_back_colour;
    w.close_icon = 1;
    w.hidden = 1;
    w.stay_on_top = 1;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, slmpwn_no_fill(), 20, 20, 320, 140, 80, 30),
                     slmpwn_error_text);
}

// The same two menus as the galactic map's, on this screen's windows.
void slmpwn_create_menubar(WNT_window &w)
{
    // Options, ship, message and mission windows.
    glwn_build_menubar(w, slmpwn_option_win, slmpwn_ship_win, slmpwn_msg_win, slmpwn_mission_win);
}

void slmpwn_msg_win_cb(uint32_t pane, uint32_t gadget)
{
    if (slmp_app.msg_win_cb)
        slmp_app.msg_win_cb(slmpwn_msg_win, pane, gadget);
}

void slmpwn_mission_win_cb(uint32_t pane, uint32_t gadget)
{
    miwn_mission_win_cb(slmpwn_mission_win, pane, gadget);
}

} // namespace

// Appends formatted text to a terminated buffer of size bytes. It does nothing when the buffer is
// already full: with size 10 and 9 used, 9 + 1 >= 10 returns. Otherwise vsnprintf cuts the text to
// fit.
void slmpwn_append(char *text, uint32_t size, const char *format, ...)
{
    const size_t used = std::strlen(text);
    if (used + 1 >= size)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, size - used, format, args);
    va_end(args);
}

int32_t slmpwn_det_market_flag()
{
    // Gives 1 when the player's ship holds any trading or enhanced trading equipment, and 0
    // otherwise or when there are no ships.
    if (!kz_ships)
        return 0;
    return kz_ships[0].holds[KZ_EQUIPMENT_HOLD][SLMPWN_EQUIP_TRADING] > 0 ||
                   kz_ships[0].holds[KZ_EQUIPMENT_HOLD][SLMPWN_EQUIP_ENHANCED_TRADING] > 0
               ? 1
               : 0;
}

/*
==================
slmpwn_window_init

Start-up: the seven records under their labels, built in the scanner-first order, linked and
numbered from the planet window.
==================
*/
void slmpwn_window_init()
{
    // Text buffers are allocated before the windows are built, because the text panes hold these
    // pointers.
    slmpwn_star_text = wnut_alloc_text("slmpwn_star_text", SLMPWN_TEXT_SIZE);
    slmpwn_planet_text = wnut_alloc_text("slmpwn_planet_text", SLMPWN_TEXT_SIZE);
    slmpwn_station_text = wnut_alloc_text("slmpwn_station_text", SLMPWN_TEXT_SIZE);
    slmpwn_city_text = wnut_alloc_text("slmpwn_city_text", SLMPWN_TEXT_SIZE);
    slmpwn_error_text = wnut_alloc_text("slmpwn_error_text", SLMPWN_ERROR_TEXT_SIZE);
    slmpwn_ship_win = wnut_alloc_window("slmpwn_ship_win");
    slmpwn_planet_win = wnut_alloc_window("slmpwn_planet_win");
    slmpwn_option_win = wnut_alloc_window("slmpwn_option_win");
    slmpwn_error_win = wnut_alloc_window("slmpwn_error_win");
    slmpwn_msg_win = wnut_alloc_window("slmpwn_msg_win");
    slmpwn_mission_win = wnut_alloc_window("slmpwn_mission_win");
    slmpwn_menubar_win = wnut_alloc_window("slmpwn_menubar_win");
    // The preview state is reset here as well, before slmpwn_preview_init clears the animal and
    // resets the vegetation id.
    slmpwn_veg_pd_id = 65535;
    slmpwn_rotate = 1;
    slmpwn_snap_to_planet = 1;
    slmpwn_preview_init();

    lr_create_ship_win(slmpwn_ship_win, slmpwn_option_win, slmpwn_planet_win);
    slmpwn_create_planet_win(*slmpwn_planet_win);
    wnut_link(slmpwn_planet_win, slmpwn_ship_win, nullptr);
    slmpwn_create_option_win(*slmpwn_option_win);
    wnut_link(slmpwn_option_win, slmpwn_error_win, slmpwn_ship_win);
    slmpwn_create_error_win(*slmpwn_error_win);
    wnut_link(slmpwn_error_win, slmpwn_msg_win, slmpwn_option_win);
    // The message window is built only when the application supplies a builder.
    if (slmp_app.msg_init_win)
        slmp_app.msg_init_win(slmpwn_msg_win, slmpwn_mission_win, slmpwn_option_win, slmpwn_msg_win_cb);
    wnut_link(slmpwn_msg_win, slmpwn_mission_win, slmpwn_option_win);
    miwn_create_mission_win(slmpwn_mission_win, slmpwn_menubar_win, slmpwn_msg_win, slmpwn_mission_win_cb);
    // Both start hidden but closable, whatever their builders set.
    for (WNT_window *w : {slmpwn_msg_win, slmpwn_mission_win}) {
        w->close_icon = 1;
        w->hidden = 1;
    }
    slmpwn_create_menubar(*slmpwn_menubar_win);
    wnut_link(slmpwn_menubar_win, nullptr, slmpwn_mission_win);

    // The planet window comes first in the set that drawing and input walk.
    WNT_window *const list[SLMPWN_WINDOWS] = {slmpwn_planet_win, slmpwn_ship_win,    slmpwn_option_win, slmpwn_error_win,
                                              slmpwn_msg_win,    slmpwn_mission_win, slmpwn_menubar_win};
    wnut_set_window_list(slmpwn_win_ptrs, list, SLMPWN_WINDOWS);
}

void slmpwn_draw_win()
{
    // Nothing is drawn while the options screen is open or before slmpwn_window_init has run.
    if (slmp_options_open() || !slmpwn_planet_win)
        return;
    wn_draw_window_set(slmpwn_win_ptrs, SLMPWN_WINDOWS);
    lr_update_ship_win(slmpwn_ship_win);
}

int slmp_win_get_user_input()
{
    if (slmp_options_open() || !slmpwn_planet_win)
        return 0;
    LOG_TRACE("Start Get Solar Map User Input");
    return static_cast<int>(wn_window_set_input(slmpwn_win_ptrs, SLMPWN_WINDOWS));
}

/*
==================
slmpwn_show_body

The planet window for a body: -1 hides it behind the sun's page, 0 the sun's page, 1-30 a planet
or moon of the map's system.
==================
*/
void slmpwn_show_body(int32_t body)
{
    // The city choice is always reset and the star text rebuilt. A body at or past
    // slmp_planet_count, or below -1, changes nothing else.
    if (!slmpwn_planet_win)
        return;
    slmpwn_planet_win->hidden = 0;
    slmpwn_city_id = SLMP_NONE;
    slmpwn_star_text[0] = 0;
    glin_create_star_text(sl_system_state.star, slmpwn_star_text, SLMPWN_TEXT_SIZE);
    const int32_t market = slmpwn_det_market_flag();
    if (body == -1) {
        slmpwn_planet_win->hidden = 1;
        slmpwn_show_sun(market);
    } else if (body == 0) {
        slmpwn_show_sun(market);
    } else if (body > 0 && static_cast<uint32_t>(body) < slmp_planet_count) {
        slmpwn_show_planet(static_cast<uint32_t>(body));
    }
}

// The sun page has no page buttons, so they are freed. The planet id becomes 0, which the preview
// and the callbacks treat as the sun.
void slmpwn_show_sun(int32_t market)
{
    slmpwn_planet_text[0] = 0;
    if (slmp_planets)
        glin_create_sun_text(sl_system_state.star, slmp_planets, market, slmpwn_planet_text, SLMPWN_TEXT_SIZE);
    slmpwn_view_mode = SLMPWN_VIEW_SUN;
    slmpwn_planet_id = 0;
    wnut_free_gadgets(slmpwn_buttons());
    slmpwn_set_page_text(slmpwn_planet_text, 250);
    slmpwn_list_off();
}

/*
==================
slmpwn_show_planet

A planet's page: its text, its station's, the near-planet texture started in slot 1 and the page
buttons it has, packed from the left; it opens on "Details".
==================
*/
void slmpwn_show_planet(uint32_t n)
{
    if (!slmp_planets || n >= slmp_planet_count)
        return;
    PLT_planet &p = slmp_planets[n];
    const bool explored = slmpwn_explored(n);
    const int32_t market = slmpwn_det_market_flag();
    slmpwn_planet_text[0] = 0;
    glin_create_planet_text(sl_system_state.star, &p, market, slmpwn_planet_text, SLMPWN_TEXT_SIZE);
    slmpwn_station_text[0] = 0;
    // The station is shown only when its index is in range and its record is in use. Market text
    // is added only when the ship has trading equipment.
    const bool station = p.station_index >= 0 && p.station_index < KZST_MAX_STATIONS && kzst_stations &&
                         kzst_stations[p.station_index].in_use;
    if (station) {
        char name[WN_LABEL_SIZE] = ""; // the designation is appended to what the buffer holds
        gldb_det_planet_name(sl_system_state.star, &p, name, sizeof name);
        slmpwn_append(slmpwn_station_text, SLMPWN_TEXT_SIZE, "\nSpace Station Orbiting %s", name);
        if (market) {
            const size_t used = std::strlen(slmpwn_station_text);
            glin_create_market_text(&kzst_stations[p.station_index].market, slmpwn_station_text + used,
                                    SLMPWN_TEXT_SIZE - used);
        }
        slmpwn_append(slmpwn_station_text, SLMPWN_TEXT_SIZE, "\n\n");
    }
    slmpwn_view_mode = SLMPWN_VIEW_PLANET;
    slmpwn_planet_id = n;
    // Requests near-planet texture slot 1 for this body, with a texel budget taken from the user
    // setting.
    nptx_near_planet_slot[1] = n | NPTX_REQUESTED;
    nptx_create_near_planet_text(1, &p, nptx_det_texel_budget(in_user_settings.near_text_create));

    WNT_pane_body &b = slmpwn_buttons();
    wnut_free_gadgets(b);
    wnut_gadget(b, 5, WN_PRESS_BUTTON, "AUTO PILOT TO PLANET", 10, 10, slmpwn_planet_win_cb).width = 200;
    wnut_gadget(b, 10, WN_PUSH_BUTTON, "Details", 10, 30, slmpwn_planet_win_cb).width = 60;
    // Cities need an explored planet with cities, Stations an explored planet with a station, and
    // Flora and Fauna an explored planet with life. Present pages take the next x slot: a planet
    // with only a station and life gets Stations at 80, Flora at 150 and Fauna at 220.
    const bool life = pl_is_life(p.type) && explored;
    const struct {
        int gadget;
        const char *label;
        bool present;
    } pages[4] = {{20, "Cities", p.city_count > 0 && explored},
                  {30, "Stations", station && explored},
                  {40, "Flora", life},
                  {50, "Fauna", life}};
    int slot = 1;
    for (const auto &page : pages)
        if (page.present)
            wnut_gadget(b, page.gadget, WN_PUSH_BUTTON, page.label, SLMPWN_SLOT_X[slot++], 30, slmpwn_planet_win_cb)
                .width = 60;
    wnut_gadget(b, 60, WN_CHECK_BOX, "ROTATE ", 400, 30, slmpwn_planet_win_cb).d = &slmpwn_rotate;
    slmpwn_rotate_slider();
    // Opens the Details page as if its button had been pressed.
    slmpwn_planet_win_cb(1, 10);
}

/*
==================
slmpwn_planet_win_cb

The page buttons, the autopilot buttons and the lists of the planet window.
==================
*/
void slmpwn_planet_win_cb(uint32_t pane, uint32_t gadget)
{
    PLT_planet *p = slmpwn_planet();
    if (pane == 1) {
        switch (gadget) {
        // Targets the planet, clears the lock, then asks for the autopilot. Without a planet the
        // press is ignored.
        case 5:
            if (!p)
                return;
            slmpwn_set_target(2, p->poly);
            if (slmp_app.target_planet)
                *slmp_app.target_planet = slmpwn_planet_id;
            slmpwn_clear_lock();
            slmpwn_auto_pilot();
            return;
        case 10: slmpwn_details_page(); return;
        case 20: slmpwn_cities_page(); return;
        case 30: slmpwn_stations_page(); return;
        case 40: slmpwn_species_page(false); return;
        case 50: slmpwn_species_page(true); return;
        // The "ROTATE " box has already changed its value, so the slider is rebuilt to show or
        // hide it.
        case 60: slmpwn_rotate_slider(); return;
        default: return;
        }
    }
    if (pane != 4 || !p)
        return;
    // List gadgets only mean something with a valid page planet. Ids map back to their index: city
    // 10 to 15 gives 0 to 5, animal 30 to 44 gives 0 to 14, tree 50 to 64 gives 0 to 14, plant 70
    // to 74 gives 0 to 4.
    if (gadget >= 10 && gadget <= 15) {
        slmpwn_choose_city(gadget - 10);
    } else if (gadget == 19) {
        // Ignored until a city has been chosen on the cities page.
        if (slmpwn_city_id == SLMP_NONE)
            return;
        slmpwn_set_target(4, p->poly);
        if (slmp_app.target_planet)
            *slmp_app.target_planet = slmpwn_planet_id;
        if (slmp_app.target_city)
            *slmp_app.target_city = slmpwn_city_id;
        slmpwn_auto_pilot();
    } else if (gadget == 20) {
        // The station index is range-checked before it is written as the target or used to address
        // the station.
        if (!kzst_stations || p->station_index < 0 || p->station_index >= KZST_MAX_STATIONS)
            return;
        if (slmp_app.target_station)
            *slmp_app.target_station = static_cast<uint32_t>(p->station_index);
        slmpwn_set_target(1, &kzst_stations[p->station_index]);
        slmpwn_clear_lock();
        slmpwn_auto_pilot();
    } else if (gadget >= 30 && gadget <= 44) {
        slmpwn_animal_id = gadget - 30;
        slmpwn_create_animal(static_cast<uint32_t>(sl_system_state.hip_id), slmpwn_planet_id, slmpwn_animal_id);
    } else if (gadget >= 50 && gadget <= 64) {
        slmpwn_veg_id = gadget - 50;
        slmpwn_create_tree(static_cast<uint32_t>(sl_system_state.hip_id), slmpwn_planet_id, slmpwn_veg_id);
    } else if (gadget >= 70 && gadget <= 74) {
        slmpwn_veg_id = gadget - 70;
        slmpwn_create_plant(static_cast<uint32_t>(sl_system_state.hip_id), slmpwn_planet_id, slmpwn_veg_id);
    }
}

// The check box changes its value by itself.
void slmpwn_option_win_cb(uint32_t, uint32_t) {}

/*
==================
slmpwn_display_error

A message in the centred error window for the settings' time-out; nothing when the time-out is 0.
The text is cut to the window's buffer.
==================
*/
void slmpwn_display_error(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !slmpwn_error_win || !text)
        return;
    // The text is cut to SLMPWN_ERROR_TEXT_SIZE. The window opens centred and records when it
    // opened and how long to stay, for the window code's automatic close.
    std::snprintf(slmpwn_error_text, SLMPWN_ERROR_TEXT_SIZE, "%s", text);
    wnut_centre_window(slmpwn_error_win);
    slmpwn_error_win->opened_at = game_seconds;
    slmpwn_error_win->auto_close = in_window_settings.error_timeout;
    slmpwn_error_win->hidden = 0;
}
