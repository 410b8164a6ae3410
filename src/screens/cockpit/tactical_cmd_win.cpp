// The squadron's COMMAND CONSOLE in the tactical view: one panel per squadron ship, the selection
// and the orders to rendezvous, repair, attack or salvage.
#include "screens/cockpit/lr_scanner.h"
#include "screens/screens.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "render/render.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t TCCM_SELECT_ALL = 20, TCCM_DESELECT_ALL = 21, TCCM_INVERT = 22;
constexpr uint32_t TCCM_ATTACK = 48, TCCM_RENDEZVOUS = 49, TCCM_REPAIR = 50, TCCM_SALVAGE = 51;
constexpr int32_t TCCM_PANEL_WIDTH = 106, TCCM_PANEL_HEIGHT = 8 * 11;
constexpr int32_t TCCM_CONTENT_WIDTH = 650;
constexpr int32_t TCCM_FONT_HEIGHT = 11;
constexpr uint8_t TCCM_MODE_SQUADRON1 = 144;

bool tccm_logged_overflow = false;

bool tccm_in(uint32_t v, uint32_t low, uint32_t high)
{
    return v >= low && v <= high;
}

KZSHT_squadron_ship *tccm_entry(uint32_t entry)
{
    return kzshsq_squadron_ships && entry < kzshsq_squadron_count && entry < static_cast<uint32_t>(KZ_MAX_SHIPS)
               ? &kzshsq_squadron_ships[entry]
               : nullptr;
}

uint32_t tccm_count()
{
    return kzshsq_squadron_ships ? std::min<uint32_t>(kzshsq_squadron_count, KZ_MAX_SHIPS) : 0;
}

bool tccm_hostile(uint32_t purpose)
{
    switch (purpose) {
    case KZ_PURPOSE_PIRACY: case KZ_PURPOSE_A_RAIDER: case KZ_PURPOSE_A_FORCES: case KZ_PURPOSE_AF_RAID:
    case KZ_PURPOSE_PRIVATEER: case KZ_PURPOSE_AF_WSHIP: case KZ_PURPOSE_AF_WS_RD:
        return true;
    default:
        return false;
    }
}

// The target ship in use, when the target is a ship.
KZSHT_ship *tccm_target_ship()
{
    if (tg_target_kind != TG_SHIP || !kz_ships || tg_target_ship >= static_cast<uint32_t>(KZ_MAX_SHIPS) ||
        !kz_ships[tg_target_ship].poly)
        return nullptr;
    return &kz_ships[tg_target_ship];
}

bool tccm_attack_offered()
{
    const KZSHT_ship *t = tccm_target_ship();
    return t && tccm_hostile(t->purpose);
}

bool tccm_salvage_offered()
{
    const KZSHT_ship *t = tccm_target_ship();
    return t && tccm_in(t->mode, 96, 99);
}

float tccm_distance(const KZSHT_ship &a, const KZSHT_ship &b)
{
    const float dx = a.poly->x - b.poly->x, dy = a.poly->y - b.poly->y, dz = a.poly->z - b.poly->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Each selected ship that may take orders, with its record.
template <typename F> void tccm_each_selected(F order)
{
    for (uint32_t i = 0; i < tccm_count(); ++i) {
        KZSHT_squadron_ship &e = kzshsq_squadron_ships[i];
        if (!e.selected || !tccmwn_available(tccmwn_det_ship_state(i)))
            continue;
        order(kz_ships[e.ship]);
    }
}

// A ship with a wreck in its beam lets go of it before taking another order. Only a wreck this
// ship holds: the one it is flying to, or one its beam is already letting go of, may sit in another
// ship's beam (the player's among them), and freeing a wreck frees it from whoever holds it.
void tccm_drop_wreck(KZSHT_ship &s)
{
    if (s.tractor_state != KZ_TRACTOR_REACHING && s.tractor_state != KZ_TRACTOR_TOWING)
        return;
    const uint32_t wreck = s.towed_ship;
    if (wreck >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        return;
    const KZSHT_ship &w = kz_ships[wreck];
    if (w.choice[0][0] != 1 || w.choice[0][1] != static_cast<int32_t>(&s - kz_ships))
        return;
    kzshsv_dislodge_salvage(wreck);
}

void tccm_clear_combat_target(KZSHT_ship &s)
{
    s.target_ship = nullptr;
    s.choice[0][1] = -1;
}

void tccm_button(WNT_pane_body &b, uint32_t index, const char *label, int32_t x, int32_t y)
{
    wnut_gadget(b, static_cast<int>(index), WN_PRESS_BUTTON, label, x, y, tccmwn_cmd_win_cb).width = 90;
}

void tccm_text(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y)
{
    rndd_draw_str_buf(pixels, text, colour, x, y, rndd_font.sheet, 7, TCCM_FONT_HEIGHT, rndd_font.cell_size);
}

} // namespace

/*
==================
tccmwn_det_ship_state

An entry's state code. An entry whose ship is gone (index past the table, or a free record) is
marked gone here.
==================
*/
uint32_t tccmwn_det_ship_state(uint32_t entry)
{
    KZSHT_squadron_ship *e = tccm_entry(entry);
    if (!e)
        return TCCM_DEAD;
    if (tccm_in(e->state, 1, 4))
        return TCCM_DEAD;
    if (!kz_ships || e->ship >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[e->ship].poly) {
        e->state = 3;
        return TCCM_DEAD;
    }
    const uint32_t m = kz_ships[e->ship].mode;
    if (m == KZ_MODE_EXPLODING)
        return TCCM_DEAD;
    if (m == KZ_MODE_ATTACKING || m == KZ_MODE_DEFENDING)
        return 1;
    if (tccm_in(m, 32, 35))
        return 2;
    if (m == 36 || m == 40)
        return 3;
    if (tccm_in(m, 48, 53) || tccm_in(m, 58, 62))
        return 4;
    if (m == 54 || m == 55)
        return 5;
    if (tccm_in(m, 96, 100) || m == 104)
        return TCCM_DISABLE;
    if (tccm_in(m, 112, 120))
        return 6;
    return 0;
}

const char *tccmwn_state_text(uint32_t code)
{
    static const char *const texts[7] = {"OK", "ATTACK", "DOCKING", "DOCKED", "LANDING", "LANDED", "SALVAGE"};
    if (code < 7)
        return texts[code];
    if (code == TCCM_DEAD)
        return "DEAD";
    if (code == TCCM_DISABLE)
        return "DISABLE";
    return "UNKNOWN";
}

bool tccmwn_available(uint32_t code)
{
    return code < TCCM_DEAD && !tccm_in(code, 2, 5);
}

/*
==================
tccmwn_panel_place

Two rows of panels left of the button column; it holds eight, so the rest continue the grid right
of the buttons.
==================
*/
void tccmwn_panel_place(uint32_t i, int32_t *x, int32_t *y)
{
    *x = static_cast<int32_t>(i >> 1) * 110 + 10 + (i >= TCCM_PANELS_LEFT ? 220 : 0);
    *y = static_cast<int32_t>(i & 1) * 92 + 5;
}

/*
==================
tccmwn_create_cmd_win

The console window; its gadgets are built each frame of the tactical view.
==================
*/
void tccmwn_create_cmd_win()
{
    if (!scwn_cmd_win)
        return;
    WNT_window &w = *scwn_cmd_win;
    wnut_frame(w, "COMMAND CONSOLE", 200, 10, 710, 250, 50, 50, 710, 250);
    w.fill_colour = &in_window_settings.fill_colour;
    w.close_icon = 0;
    w.hidden = 0;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 660, 200, 100, 40);
    b.g.content_width = TCCM_CONTENT_WIDTH;
    b.g.content_height = 190;
    wnut_free_gadgets(b);
}

/*
==================
tccmwn_update_cmd_win

Panels for at most 20 entries (the gadget numbers above belong to the buttons); orders still
reach every selected entry. ATTACK and SALVAGE share a place and show only when they apply.
==================
*/
void tccmwn_update_cmd_win()
{
    if (!scwn_cmd_win || scwn_cmd_win->panes[0].type != WN_PANE_BUTTONS)
        return;
    WNT_pane_body &b = scwn_cmd_win->panes[0].body;
    wnut_free_gadgets(b);
    const uint32_t count = tccm_count();
    const uint32_t panels = std::min(count, TCCM_MAX_PANELS);
    if (count > TCCM_MAX_PANELS && !tccm_logged_overflow) {
        tccm_logged_overflow = true;
        LOG_WARNING("Squadron of %u ships: panels for the first %u", count, TCCM_MAX_PANELS);
    }
    int32_t right = TCCM_CONTENT_WIDTH;
    for (uint32_t i = 0; i < panels; ++i) {
        int32_t x = 0, y = 0;
        tccmwn_panel_place(i, &x, &y);
        WNT_gadget &g = wnut_gadget(b, static_cast<int>(i), WN_OWNER_BUTTON, "", x, y, tccmwn_cmd_win_cb);
        g.width = TCCM_PANEL_WIDTH;
        g.height = TCCM_PANEL_HEIGHT;
        g.a.owner_draw = tccmwn_draw_ship_cb;
        g.b.u = i;
        right = std::max(right, x + TCCM_PANEL_WIDTH + 10);
    }
    b.g.content_width = right;
    tccm_button(b, TCCM_SELECT_ALL, "SELECT ALL", 452, 6);
    tccm_button(b, TCCM_DESELECT_ALL, "DESELECT ALL", 452, 26);
    tccm_button(b, TCCM_INVERT, "INVERT SELECT", 452, 46);
    tccm_button(b, TCCM_RENDEZVOUS, "RENDEZVOUS", 547, 6);
    tccm_button(b, TCCM_REPAIR, "REPAIR", 547, 26);
    if (tccm_attack_offered())
        tccm_button(b, TCCM_ATTACK, "ATTACK", 547, 46);
    if (tccm_salvage_offered())
        tccm_button(b, TCCM_SALVAGE, "SALVAGE", 547, 46);
}

void tccmwn_cmd_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 0)
        return;
    const uint32_t count = tccm_count();
    // Only the first 20 entries have a panel; the gadget numbers above belong to the buttons.
    if (gadget < std::min(count, TCCM_MAX_PANELS)) {
        KZSHT_squadron_ship &e = kzshsq_squadron_ships[gadget];
        e.selected = e.selected ? 0 : 1;
        if (!tccmwn_available(tccmwn_det_ship_state(gadget)))
            e.selected = 0;
    } else if (gadget == TCCM_SELECT_ALL) {
        // Docked and landing ships too; their panels clear the mark when drawn.
        for (uint32_t i = 0; i < count; ++i)
            if (tccmwn_det_ship_state(i) < TCCM_DEAD)
                kzshsq_squadron_ships[i].selected = 1;
    } else if (gadget == TCCM_DESELECT_ALL) {
        for (uint32_t i = 0; i < count; ++i)
            kzshsq_squadron_ships[i].selected = 0;
    } else if (gadget == TCCM_INVERT) {
        for (uint32_t i = 0; i < count; ++i)
            if (tccmwn_det_ship_state(i) < TCCM_DEAD)
                kzshsq_squadron_ships[i].selected = kzshsq_squadron_ships[i].selected ? 0 : 1;
    } else if (gadget == TCCM_ATTACK) {
        tccmwn_attack_target();
    } else if (gadget == TCCM_REPAIR) {
        tccmwn_repair();
    } else if (gadget == TCCM_SALVAGE) {
        tccmwn_salvage_target();
    } else if (gadget == TCCM_RENDEZVOUS) {
        tccmwn_rendezvous();
    }
}

/*
==================
tccmwn_attack_target

Selected ships within 20000 of a hostile target turn on it with their lights on.
==================
*/
void tccmwn_attack_target()
{
    KZSHT_ship *t = tccm_target_ship();
    if (!t || !tccm_hostile(t->purpose))
        return;
    const uint32_t target = tg_target_ship;
    tccm_each_selected([&](KZSHT_ship &s) {
        if (tccm_distance(s, *t) > TCCM_ORDER_RANGE)
            return;
        tccm_drop_wreck(s);
        s.target_choice = 0;
        s.choice[0][0] = 1;
        s.choice[0][1] = static_cast<int32_t>(target);
        s.attack_manoeuvre = 1;
        s.target_ship = t;
        s.police_light_angle = 0;
        s.mode = KZ_MODE_ATTACKING;
    });
}

/*
==================
tccmwn_salvage_target

Selected ships within 20000 of the targeted wreck and large enough to tow it go for it; a ship
already towing keeps its wreck until the new one is reached.
==================
*/
void tccmwn_salvage_target()
{
    KZSHT_ship *w = tccm_target_ship();
    if (!w || !tccm_in(w->mode, 96, 99))
        return;
    const uint32_t wreck = tg_target_ship;
    tccm_each_selected([&](KZSHT_ship &s) {
        if (tccm_distance(s, *w) > TCCM_ORDER_RANGE || !(w->radius * 0.7f < s.radius))
            return;
        s.mode = KZ_MODE_SALVAGE_MODE1;
        s.choice[1][0] = 1;
        s.choice[1][1] = static_cast<int32_t>(wreck);
        tccm_clear_combat_target(s);
    });
}

void tccmwn_rendezvous()
{
    tccm_each_selected([](KZSHT_ship &s) {
        tccm_drop_wreck(s);
        s.police_light_angle = -1;
        tccm_clear_combat_target(s);
        s.mode = TCCM_MODE_SQUADRON1;
    });
}

/*
==================
tccmwn_repair

Selected ships that know a nearest station in use, and are not already at it, fly there.
==================
*/
void tccmwn_repair()
{
    tccm_each_selected([](KZSHT_ship &s) {
        const int32_t n = s.nearest_station;
        if (n < 0 || n >= KZST_MAX_STATIONS || !kzst_stations || !kzst_stations[n].in_use ||
            !(s.nearest_station_radii >= 1.3f))
            return;
        tccm_drop_wreck(s);
        const KZSTT_station &st = kzst_stations[n];
        kzshnv_set_nav_target(&s, KZNV_KIND_STATION, static_cast<uint32_t>(n), st.position, st.radius);
        s.mode = KZ_MODE_AUTO_PILOT;
        s.police_light_angle = -1;
        tccm_clear_combat_target(s);
    });
}

/*
==================
tccmwn_panel_text

Range and velocity as whole numbers, clamped: a far ship's floats may lie beyond any integer.
==================
*/
bool tccmwn_panel_text(uint32_t entry, char *title, uint32_t size, int32_t *range, int32_t *velocity)
{
    *range = *velocity = 0;
    if (!tccm_entry(entry) || !title || size == 0)
        return false;
    const uint32_t code = tccmwn_det_ship_state(entry);
    if (code == TCCM_DEAD) {
        std::snprintf(title, size, "DESTROYED");
        return true;
    }
    const KZSHT_ship &s = kz_ships[kzshsq_squadron_ships[entry].ship];
    std::snprintf(title, size, "%-9.9s:%s", s.design.name, tccmwn_state_text(code));
    if (kz_ships[0].poly)
        *range = lr_whole(tccm_distance(s, kz_ships[0]));
    *velocity = lr_whole(s.speed * 10.0f);
    return true;
}

/*
==================
tccmwn_draw_ship_cb

One panel: a ship that cannot take orders loses its mark here.
==================
*/
void tccmwn_draw_ship_cb(uint8_t *pixels, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t entry)
{
    KZSHT_squadron_ship *e = tccm_entry(entry);
    if (!e || !pixels)
        return;
    const uint32_t code = tccmwn_det_ship_state(entry);
    if (!tccmwn_available(code))
        e->selected = 0;
    LOG_TRACE("Drawing Squadron Ship %x State %x", entry, code);
    char title[WN_LABEL_SIZE];
    int32_t range = 0, velocity = 0;
    tccmwn_panel_text(entry, title, sizeof title, &range, &velocity);
    if (code == TCCM_DEAD) {
        tccm_text(pixels, title, 0xDF, x + 3, y + 3);
        rndd_draw_box_buf(pixels, x, y, width, height, 0xDF);
        return;
    }
    const uint32_t c = e->selected ? 0xDFDF : 0xDF;
    char value[16];
    tccm_text(pixels, title, c, x + 3, y + 3);
    tccm_text(pixels, "RANGE    ", c, x + 3, y + 3 + TCCM_FONT_HEIGHT);
    std::snprintf(value, sizeof value, "%d", range);
    tccm_text(pixels, value, c, x + 63, y + 3 + TCCM_FONT_HEIGHT);
    tccm_text(pixels, "VELOCITY ", c, x + 3, y + 3 + 2 * TCCM_FONT_HEIGHT);
    std::snprintf(value, sizeof value, "%d", velocity);
    tccm_text(pixels, value, c, x + 63, y + 3 + 2 * TCCM_FONT_HEIGHT);
    rnsh_draw_damage_buf(pixels, &kz_ships[e->ship], c, x + 3, y + 3 + 3 * TCCM_FONT_HEIGHT, 40);
    rndd_draw_box_buf(pixels, x, y, width, height, c);
}
