// The ship information screen's reports: the statistics text and component list of COMPONENTS,
// the status bars, the magazine list and drawing, the cargo manifest and the owner statistics.
#include "screens/cockpit/info.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char in_stats_text[IN_STATS_TEXT_SIZE] = {};
char in_cargo_text[IN_CARGO_TEXT_SIZE] = {};
char in_owner_text[IN_OWNER_TEXT_SIZE] = {};
uint32_t in_comp_rows = 0;
uint32_t in_sel_comp_row = IN_NONE;
uint32_t in_sel_magazine = IN_NONE;

namespace {

constexpr int IN_COMP_PANE = 1, IN_MAG_PANE = 0;
constexpr uint32_t IN_BAR_COLOUR = 0x00A48E;
constexpr uint32_t IN_FIRST_THRUST = 140, IN_LAST_THRUST = 142;
constexpr uint32_t IN_REMOVED_WEAPON = 65535;
constexpr uint32_t IN_MOUNT_KINDS = 30;
const uint32_t in_bar_colour = IN_BAR_COLOUR;

// Appends to a report; a report that would overflow stops at its buffer's end.
void in_add(char *text, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
void in_add(char *text, size_t size, const char *format, ...)
{
    const size_t used = strnlen(text, size - 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, size - used, format, args);
    va_end(args);
}

void in_add_rule(char *text, size_t size)
{
    char rule[38] = "\n";
    std::memset(rule + 1, 0x07, 36);
    rule[37] = '\0';
    in_add(text, size, "%s", rule);
}

// The mount kind names, by weapon slot kind: three families of nine classes, each closed by NONE.
void in_mount_name(uint32_t kind, char (&name)[31])
{
    name[0] = '\0';
    if (kind >= IN_MOUNT_KINDS)
        return;
    static const char *const families[3] = {"Gun Mount", "Turret", "Plasma Mount"};
    if (kind % 10 == 9)
        std::snprintf(name, sizeof name, "NONE");
    else
        std::snprintf(name, sizeof name, "Class %u %s", kind % 10 + 1, families[kind / 10]);
}

KZSHT_ship *in_ship()
{
    return in_live_info_ship(in_info_ship) ? &kz_ships[in_info_ship] : nullptr;
}

void in_text(const char *text, uint32_t colour, int32_t x, int32_t y)
{
    const RNDDT_font &f = rndd_font;
    rndd_draw_str(nullptr, text, colour, x, y, f.sheet, f.glyph_width, f.glyph_height, f.cell_size);
}

} // namespace

/*
==================
in_live_info_ship

A ship record the reports may read: below the table's end and in use.
==================
*/
bool in_live_info_ship(uint32_t ship)
{
    return kz_ships && ship < KZ_MAX_SHIPS && kz_ships[ship].poly != nullptr;
}

/*
==================
in_data_available

The own ship is always known; another's data needs a Signal Interpreter in the player's hold.
==================
*/
bool in_data_available(uint32_t ship)
{
    return ship == 0 || (kz_ships && kz_ships[0].holds[KZ_EQUIPMENT_HOLD][IN_SIGNAL_INTERPRETER] > 0);
}

/*
==================
in_comp_type_name

Types come from designs on disk and in saved games: one past the table names nothing known.
==================
*/
const char *in_comp_type_name(uint32_t type)
{
    if (type >= 256)
        return "UNKNOWN";
    if (type >= static_cast<uint32_t>(SDSH_COMP_TYPE_NAMES))
        return "";
    return sdsh_comp_type_names[type];
}

const char *in_mount_kind_name(uint32_t kind)
{
    static char name[31];
    in_mount_name(kind, name);
    return name;
}

/*
==================
in_update_stats_text

The lines that follow the ship every frame. A freed record keeps the last text.
==================
*/
void in_update_stats_text()
{
    const KZSHT_ship *s = in_ship();
    if (!s)
        return;
    char *t = in_stats_text;
    const size_t n = IN_STATS_TEXT_SIZE;
    t[0] = '\0';
    in_add(t, n, "\nTYPE               : %.30s", s->design.name);
    if (s->status & KZSH_STATUS_DISABLED)
        in_add(t, n, "\nSTATUS             : DISABLED");
    in_add(t, n, "\nENGINE EFFICIENCY  : %d%%", static_cast<int>(s->engine_percent[0]));
    in_add(t, n, "\nBOOST EFFICIENCY   : %d%%", static_cast<int>(s->engine_percent[1]));
    in_add(t, n, "\nRETRO EFFICIENCY   : %d%%", static_cast<int>(s->engine_percent[2]));
    if ((s->status & KZSH_STATUS_GEAR) && !(s->status & KZSH_STATUS_GEAR_USABLE))
        in_add(t, n, "\nLANDING GEAR       : DESTROYED");
    if ((s->status & KZSH_STATUS_LIFT) && !(s->status & KZSH_STATUS_LIFT_INTACT))
        in_add(t, n, "\nWINGS              : UNABLE TO SUSTAIN FLIGHT");
    in_add(t, n, "\n");
    in_add(t, n, "\nSHIELD UNITS       : %d", static_cast<int>(s->holds[KZ_EQUIPMENT_HOLD][0]));
}

/*
==================
in_update_comp_win

The ship becomes the one shown and its component list is rebuilt: one row per listed component,
the flames and the weapons taken off left out. Another ship's list needs the interpreter.
==================
*/
void in_update_comp_win(uint32_t ship)
{
    in_sel_comp_row = IN_NONE;
    in_sel_comp = IN_NONE;
    in_comp_rows = 0;
    in_info_ship = ship;
    if (!in_comp_win)
        return;
    WNT_pane_body &b = wnut_pane(*in_comp_win, IN_COMP_PANE, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour,
                                 20, 120, 390, 580, 80, 40);
    wnut_free_gadgets(b);
    wnut_gadget(b, 5, WN_LABEL, "COMPONENT", 10, 20, nullptr);
    wnut_gadget(b, 6, WN_LABEL, "DAMAGE", 150, 20, nullptr);
    wnut_gadget(b, 7, WN_LABEL, "MAX DAMAGE", 300, 20, nullptr);
    if (in_live_info_ship(ship) && in_data_available(ship)) {
        SDSHT_ship_design &d = kz_ships[ship].design;
        const uint32_t count = d.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS) ? d.comp_count : SDSH_MAX_COMPS;
        for (uint32_t i = 0; i < count && in_comp_rows < IN_MAX_COMP_ROWS; ++i) {
            SDSHT_ship_comp &c = d.comps[i];
            if (c.type >= IN_FIRST_THRUST && c.type <= IN_LAST_THRUST)
                continue;
            if (c.type >= KZSH_FIRST_WEAPON_TYPE && c.type <= KZSH_LAST_WEAPON_TYPE && c.damage == IN_REMOVED_WEAPON)
                continue;
            const int r = static_cast<int>(in_comp_rows);
            const int32_t y = 40 + 20 * r;
            WNT_gadget &name = wnut_gadget(b, 10 + 3 * r, WN_PRESS_BUTTON, in_comp_type_name(c.type), 10, y,
                                           in_comp_win_cb);
            name.width = 120;
            name.a.u = i;
            WNT_gadget &gauge = wnut_gadget(b, 11 + 3 * r, WN_GAUGE_SHORT, "", 150, y, nullptr);
            gauge.width = 150;
            gauge.hide_value = 1;
            gauge.bar_colour = &in_bar_colour;
            gauge.a.i = 0;
            gauge.b.i = static_cast<int32_t>(c.max_damage > 65535 ? 65535 : c.max_damage);
            // A part that can take no damage has no scale to show: its bar stays empty.
            gauge.d = c.max_damage != 0 ? &c.damage : nullptr;
            WNT_gadget &max = wnut_gadget(b, 12 + 3 * r, WN_LABEL, "", 300, y, nullptr);
            wn_set_label(max.label, "%d", static_cast<int>(c.max_damage));
            ++in_comp_rows;
        }
    }
    b.g.content_width = 370;
    b.g.content_height = static_cast<int32_t>(20 * (in_comp_rows + 1) + 40);
}

/*
==================
in_comp_win_cb

A component row picks its part out in the view; the picked row again shows the whole ship.
==================
*/
void in_comp_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != IN_COMP_PANE || gadget < 10 || !in_comp_win)
        return;
    const uint32_t row = (gadget - 10) / 3;
    if (row >= in_comp_rows)
        return;
    if (row == in_sel_comp_row) {
        in_sel_comp_row = IN_NONE;
        in_sel_comp = IN_NONE;
        return;
    }
    in_sel_comp_row = row;
    in_sel_comp = in_comp_win->panes[IN_COMP_PANE].body.gadgets[10 + 3 * row].a.u;
}

void in_comp_win_buf_cb(uint8_t *pixels, WNT_pane *, int32_t x, int32_t y)
{
    const KZSHT_ship *s = in_ship();
    if (!s || !pixels)
        return;
    rnsh_draw_damage_buf(pixels, s, in_window_settings.text_colour, x + 220, y + 11, 80);
}

/*
==================
in_update_cargo_win

Five sections, each heading over a rule line, listing only what the hold carries. A freed record
leaves the text as it was.
==================
*/
void in_update_cargo_win()
{
    const uint32_t ship = in_info_ship;
    if (!in_live_info_ship(ship))
        return;
    char *t = in_cargo_text;
    const size_t n = IN_CARGO_TEXT_SIZE;
    t[0] = '\0';
    if (!in_data_available(ship)) {
        in_add(t, n, "\nDATA UNAVAILABLE");
        return;
    }
    const uint32_t(&holds)[KZSH_HOLD_GROUPS][KZSH_MAX_HOLD_ROWS] = kz_ships[ship].holds;
    struct Section {
        const char *heading;
        const char *unit;
        int rows;
    };
    const Section sections[KZSH_HOLD_GROUPS] = {
        {"\nGENERAL STOCK", "Tons", EC_GOODS},       {"\n\n\nCANNONS", "Units", SDWD_GUNS},
        {"\n\n\nPLASMA CANNONS", "Units", SDWD_BEAM_WEAPONS}, {"\n\n\nORDNANCE", "Units", SDWD_MISSILES},
        {"\n\n\nEQUIPMENT", "Units", EC_EQUIPMENT},
    };
    for (int s = 0; s < KZSH_HOLD_GROUPS; ++s) {
        in_add(t, n, "%s", sections[s].heading);
        in_add_rule(t, n);
        for (int r = 0; r < sections[s].rows && r < KZSH_MAX_HOLD_ROWS; ++r) {
            if (holds[s][r] == 0)
                continue;
            const char *name = s == 0   ? ec_goods[r].name
                               : s == 1 ? sdwd_guns[r].name
                               : s == 2 ? sdwd_beam_weapons[r].name
                               : s == 3 ? sdwd_missiles[r].name
                                        : ec_equipment[r].name;
            in_add(t, n, "\n%-20.20s    %6d %s", name, static_cast<int>(holds[s][r]), sections[s].unit);
        }
    }
}

/*
==================
in_update_owner_win

Money, ranks, the crime record and the owner's tallies; a reward and the offences only when there
are any. A freed record leaves the text as it was.
==================
*/
void in_update_owner_win()
{
    const uint32_t ship = in_info_ship;
    if (!in_live_info_ship(ship))
        return;
    char *t = in_owner_text;
    const size_t n = IN_OWNER_TEXT_SIZE;
    t[0] = '\0';
    if (!in_data_available(ship)) {
        in_add(t, n, "\nDATA UNAVAILABLE");
        return;
    }
    const KZSHT_ship &s = kz_ships[ship];
    char police[31] = "", navy[31] = "";
    mi_det_rank(ship, 0, police);
    mi_det_rank(ship, 1, navy);
    police[30] = navy[30] = '\0';
    in_add(t, n, "\nCash               \xA3%d", static_cast<int>(s.cash));
    in_add(t, n, "\nPolice Rank        %s", police);
    in_add(t, n, "\nRoyal Navy Rank    %s", navy);
    in_add(t, n, "\n\n");
    in_add(t, n, "\nCRIME STATUS       %.30s", kzshcr_status_name(s.crime.status));
    const uint32_t reward = kzshcr_det_bounty(ship);
    if (reward != 0)
        in_add(t, n, "\nREWARD             \xA3%d", static_cast<int>(reward));
    const struct {
        const char *format;
        uint32_t count;
    } offences[6] = {
        {"\nCriminal Damage    x %d", s.crime.criminal_damage}, {"\nCommon Assault     x %d", s.crime.common_assault},
        {"\nPolice Assault     x %d", s.crime.police_assault},   {"\nPiracy             x %d", s.crime.piracy},
        {"\nMurder             x %d", s.crime.murder},           {"\nPolice Murder      x %d", s.crime.police_murder},
    };
    for (const auto &o : offences)
        if (o.count != 0)
            in_add(t, n, o.format, static_cast<int>(o.count));
    in_add(t, n, "\n\n");
    in_add(t, n, "\nPlanets Explored   %d", static_cast<int>(s.planets_explored));
    in_add(t, n, "\nSystems Explored   %d", static_cast<int>(s.systems_explored));
    in_add(t, n, "\n\n");
    const uint32_t *v = s.tally.values; // (destroyed, salvaged) pairs: ships, then tons
    in_add(t, n, "\nShip Destroyed     %d", static_cast<int>(v[0]));
    in_add(t, n, "\nTonnage Destroyed  %d tons", static_cast<int>(v[2]));
    in_add(t, n, "\nShip Salvaged      %d", static_cast<int>(v[1]));
    in_add(t, n, "\nTonnage Salvaged   %d tons", static_cast<int>(v[3]));
}

/*
==================
in_update_mag_win

One button per magazine, named by its mount's component and the mount's class; the first chosen.
A mount slot or component outside the design names nothing.
==================
*/
void in_update_mag_win(uint32_t ship)
{
    in_sel_magazine = IN_NONE;
    if (!in_mag_win)
        return;
    WNT_pane_body &b = in_mag_win->panes[IN_MAG_PANE].body;
    wnut_free_gadgets(b);
    if (!in_live_info_ship(ship))
        return;
    const KZSHT_ship &s = kz_ships[ship];
    const uint32_t count = s.magazine_count < static_cast<uint32_t>(KZSH_MAGAZINES) ? s.magazine_count
                                                                                     : KZSH_MAGAZINES;
    for (uint32_t i = 0; i < count; ++i) {
        const KZSHT_magazine &m = s.magazines[i];
        const char *comp = "";
        const char *mount = "";
        if (m.mount < static_cast<uint32_t>(SDSH_WEAPON_SLOTS)) {
            const SDSHT_weapon_pos &slot = s.design.weapons[m.mount];
            if (slot.mount < static_cast<uint32_t>(SDSH_MAX_COMPS) && slot.mount < s.design.comp_count)
                comp = in_comp_type_name(s.design.comps[slot.mount].type);
            mount = in_mount_kind_name(slot.kind);
        }
        WNT_gadget &g = wnut_gadget(b, 10 + static_cast<int>(i), WN_PRESS_BUTTON, "", 10,
                                    20 + 20 * static_cast<int32_t>(i), in_mag_win_cb);
        g.width = 180;
        wn_set_label(g.label, "%-11.11s -> %-7.7s", comp, mount);
    }
    if (count > 0)
        in_sel_magazine = 0;
    b.g.content_width = 270;
    b.g.content_height = static_cast<int32_t>(20 * (count + 1) + 40);
}

/*
==================
in_show_ship_info

The reports of one ship for the information screens: its components first, which makes it the
ship the cargo, owner and magazine reports read.
==================
*/
void in_show_ship_info(uint32_t ship)
{
    in_update_comp_win(ship);
    in_update_cargo_win();
    in_update_owner_win();
    in_update_mag_win(ship);
}

void in_mag_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != IN_MAG_PANE || gadget < 10)
        return;
    const uint32_t m = gadget - 10;
    const uint32_t count = in_live_info_ship(in_info_ship) ? kz_ships[in_info_ship].magazine_count : 0;
    in_sel_magazine = m < count && m < static_cast<uint32_t>(KZSH_MAGAZINES) ? m : IN_NONE;
}

int32_t in_mag_slot_top(int32_t y, uint32_t capacity, uint32_t k)
{
    const int32_t b = y + 25 * static_cast<int32_t>(capacity);
    return b - 25 - 25 * static_cast<int32_t>(k);
}

bool in_mag_slot_fits(int32_t y, int32_t height, uint32_t capacity, uint32_t k)
{
    return in_mag_slot_top(y, capacity, k) + 40 < y + height;
}

bool in_mag_marks_fit(int32_t y, int32_t height, uint32_t capacity)
{
    return y + 25 * static_cast<int32_t>(capacity) + 15 < y + height;
}

/*
==================
in_mag_win_da_cb

The chosen magazine's slots stacked from the bottom, the firing position marked beside slot 0.
Only slots whose band fits the pane are drawn; a missile row past the catalogue is an empty slot.
==================
*/
void in_mag_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    if (in_sel_magazine == IN_NONE || !pane)
        return;
    const uint32_t colour = in_window_settings.text_colour;
    if (!in_data_available(in_info_ship)) {
        in_text("DATA UNAVAILABLE", colour, x + 10, y + 20);
        return;
    }
    const KZSHT_ship *s = in_ship();
    if (!s || in_sel_magazine >= static_cast<uint32_t>(KZSH_MAGAZINES) || in_sel_magazine >= s->magazine_count)
        return;
    const KZSHT_magazine &m = s->magazines[in_sel_magazine];
    const uint32_t n = m.capacity < 10 ? m.capacity : 10;
    const int32_t height = pane->body.g.visible_height > 0 ? pane->body.g.visible_height : pane->body.g.full_height;
    for (uint32_t k = 0; k < n; ++k) {
        if (!in_mag_slot_fits(y, height, n, k))
            continue;
        const int32_t t = in_mag_slot_top(y, n, k);
        const uint32_t row = m.rows[k];
        if (row < static_cast<uint32_t>(SDWD_MISSILES)) {
            dc_draw_object_view(pane, x + 10, t + 1, 60, 0, 900, 0, sdwd_missiles[row].model);
            char name[32];
            std::snprintf(name, sizeof name, "%.30s", sdwd_missiles[row].name);
            in_text(name, colour, x + 80, t + 25);
        }
        rndd_draw_box(x + 10, t + 15, 200, 25, 0xFFFFFF);
    }
    if (in_mag_marks_fit(y, height, n)) {
        const int32_t b = y + 25 * static_cast<int32_t>(n);
        in_text("Firing", colour, x + 220, b - 5);
        in_text("Position", colour, x + 220, b + 5);
    }
}
