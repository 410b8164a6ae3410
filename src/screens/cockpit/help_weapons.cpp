// The help overlay's CANNONS and ORDNANCE pages: the weapon catalogues as lists, each row's figures
// in the text pane.
#include "screens/cockpit/help.h"

#include "base/settings.h"
#include "shipdesign/shipdesign.h"
#include "ui/window_util.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// On CANNONS this is a list row; on ORDNANCE it is a missile catalogue row, the list row's id. The
// drawing and text functions read it each way.
uint32_t hlwp_selection = 0;
WNT_list_item hlwp_weapon_list[HLWP_MAX_ROWS] = {};
uint32_t hlwp_row_count = 0;

namespace {

// 2 through 19 inclusive gives 18 rows on each page.
constexpr uint32_t HLWP_FIRST_ROW = 2, HLWP_LAST_ROW = 19; // rows 0 and 1 are explosion sparks and sub-munitions
// Set in a CANNONS row id to mark a plasma cannon, with the beam weapon row in the low byte. Gun
// ids 2-19 never carry it.
constexpr uint32_t HLWP_PLASMA = 0x8000;
// Gun rows 2-10 count as rail guns and rows 11-19 as lasers.
constexpr uint8_t HLWP_FIRST_LASER = 11;

// Appends to the help text; a text that would overflow stops at the buffer's end.
void hlwp_add(const char *format, ...)
{
    // The length is capped at 29999, so vsnprintf always gets at least one byte to truncate and
    // terminate in.
    const size_t used = strnlen(hl_help_text, HL_HELP_TEXT_SIZE - 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(hl_help_text + used, HL_HELP_TEXT_SIZE - used, format, args);
    va_end(args);
}

// A child row past the catalogue prints as an empty name.
const char *hlwp_missile_name(uint32_t row)
{
    return row < SDWD_MISSILES ? sdwd_missiles[row].name : "";
}

// Both weapon pages share this layout: the view at x 330 and the options at x 20, with the
// landing-gear box removed.
void hlwp_page(const char *title, WNT_callback callback, void (*draw)(WNT_pane *, int32_t, int32_t))
{
    hl_build_page(title, hlwp_weapon_list, hlwp_row_count, callback);
    hl_add_view_options(draw, callback, 330, 20, false);
}

} // namespace

/*
==================
hlwp_create_gun_text

The figures of CANNONS row hlwp_selection: a rail gun's range is how far its shot flies in its
life, a laser's is its life field itself.
==================
*/
void hlwp_create_gun_text()
{
    // Cleared first, so a selection past the list leaves the text pane empty.
    hl_help_text[0] = '\0';
    if (hlwp_selection >= hlwp_row_count)
        return;
    const uint32_t id = hlwp_weapon_list[hlwp_selection].id;
    if (id & HLWP_PLASMA) {
        // For example, id 0x8003 reads beam weapon row 3.
        const uint32_t row = id & 0xFF;
        if (row >= SDWD_BEAM_WEAPONS)
            return;
        const SDWDT_beam_weapon &b = sdwd_beam_weapons[row];
        hlwp_add("\n %.30s", b.name);
        hlwp_add("\n");
        hlwp_add("\n Hull Damage           : %d", static_cast<int>(b.hull_damage));
        hlwp_add("\n Shield Damage         : %d", static_cast<int>(b.shield_damage));
        // Shot speed times life, truncated to int; speed 50 with life 20 shows 1000.
        hlwp_add("\n Range                 : %d", static_cast<int>(b.shot_speed * b.life));
        hlwp_add("\n Velocity              : %d", static_cast<int>(b.shot_speed));
        hlwp_add("\n Weight                : %d Tons", static_cast<int>(b.weight));
        return;
    }
    if (id >= SDWD_GUNS)
        return;
    const SDWDT_gun &g = sdwd_guns[id];
    // For example, id 12 is a laser: its range is life alone and no Velocity line is written.
    const bool rail = (id & 0xFF) < HLWP_FIRST_LASER;
    hlwp_add("\n %.30s", g.name);
    hlwp_add("\n");
    hlwp_add("\n Hull Damage           : %d", static_cast<int>(g.hull_damage));
    hlwp_add("\n Shield Damage         : %d", static_cast<int>(g.shield_damage));
    hlwp_add("\n Range                 : %d",
             rail ? static_cast<int>(static_cast<float>(g.life) * g.shot_speed) : static_cast<int>(g.life));
    if (rail)
        hlwp_add("\n Velocity              : %d", static_cast<int>(g.shot_speed));
    hlwp_add("\n Weight                : %d Tons", static_cast<int>(g.weight));
}

/*
==================
hlwp_create_missile_text

The figures of missile row hlwp_selection. Sub-munition rows come from the catalogue itself; a row
outside it names nothing.
==================
*/
void hlwp_create_missile_text()
{
    hl_help_text[0] = '\0';
    if (hlwp_selection >= SDWD_MISSILES)
        return;
    const SDWDT_missile &m = sdwd_missiles[hlwp_selection];
    hlwp_add("\n %.30s", m.name);
    hlwp_add("\n");
    // The class is stored from 0 and shown from 1.
    hlwp_add("\n Class                 : %d", static_cast<int>(m.missile_class + 1));
    switch (m.kind) {
    case 0:
        hlwp_add("\n Type                  : Destructive");
        hlwp_add("\n Hull Damage           : %d", static_cast<int>(m.hull_damage));
        break;
    case 1:
        hlwp_add("\n Type                  : EM Shockwave");
        // Integer division, so 25000 shows as 2 Units.
        hlwp_add("\n Shield Damage         : %d Units", static_cast<int>(m.shield_damage / 10000));
        break;
    case 2:
        hlwp_add("\n Type                  : Anti Missile");
        hlwp_add("\n Number of Bomblets    : %d ", static_cast<int>(m.children));
        break;
    case 3:
        hlwp_add("\n Type                  : Defensive Cluster");
        // Odd sub-missiles use child_rows[0] and even ones child_rows[1]; three children list rows
        // 0, 1, 0.
        for (int i = 1; i <= m.children; ++i)
            hlwp_add("\n Sub Missile %d         : %.30s ", i,
                     hlwp_missile_name(m.child_rows[(i & 1) ? 0 : 1]));
        break;
    default:
        break;
    }
    hlwp_add("\n Velocity              : %d", static_cast<int>(m.speed));
    hlwp_add("\n Weight                : %d Tons", static_cast<int>(m.weight));
    // The stored length is halved, so 30 shows as 15 Feet.
    hlwp_add("\n Length                : %d Feet", static_cast<int>(m.length * 0.5f));
}

void hlwp_gun_win_cb(uint32_t pane, uint32_t gadget)
{
    // Pane 4 holds the view buttons, which the shared view handler serves.
    if (pane == 4) {
        hl_view_option_cb(pane, gadget);
        return;
    }
    if (pane != 1 || gadget != 0 || !hl_help_win)
        return;
    // The list gadget's value is the clicked row. Clicking the row already shown rebuilds nothing.
    const uint32_t row = hl_help_win->panes[1].body.gadgets[0].c.u;
    if (row == hlwp_selection || row >= hlwp_row_count)
        return;
    hlwp_selection = row;
    hlwp_create_gun_text();
}

void hlwp_missile_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 4) {
        hl_view_option_cb(pane, gadget);
        return;
    }
    if (pane != 1 || gadget != 0 || !hl_help_win)
        return;
    const uint32_t row = hl_help_win->panes[1].body.gadgets[0].c.u;
    // The selection holds a catalogue row, so the list row's id is compared. Clicking list row 0
    // selects missile row 2.
    if (row >= hlwp_row_count || hlwp_weapon_list[row].id == hlwp_selection)
        return;
    hlwp_selection = hlwp_weapon_list[row].id;
    hlwp_create_missile_text();
}

/*
==================
hlwp_create_gun_win

Rail guns and lasers (gun rows 2-19), then the plasma cannons, marked in their ids.
==================
*/
void hlwp_create_gun_win()
{
    // Guns go first, so list row k below 18 holds gun id k + 2; plasma cannons follow in the order
    // of their beam rows.
    hlwp_row_count = 0;
    for (uint32_t r = HLWP_FIRST_ROW; r <= HLWP_LAST_ROW; ++r, ++hlwp_row_count) {
        std::snprintf(hlwp_weapon_list[hlwp_row_count].text, WN_LABEL_SIZE, "%.30s", sdwd_guns[r].name);
        hlwp_weapon_list[hlwp_row_count].id = r;
    }
    for (uint32_t r = 0; r < SDWD_BEAM_WEAPONS; ++r, ++hlwp_row_count) {
        std::snprintf(hlwp_weapon_list[hlwp_row_count].text, WN_LABEL_SIZE, "%.30s", sdwd_beam_weapons[r].name);
        hlwp_weapon_list[hlwp_row_count].id = HLWP_PLASMA | r;
    }
    hlwp_page("CANNONS", hlwp_gun_win_cb, hlwp_gun_win_da_cb);
    // List row 0, which is gun row 2.
    hlwp_selection = 0;
    hlwp_create_gun_text();
}

void hlwp_create_missile_win()
{
    hlwp_row_count = 0;
    for (uint32_t r = HLWP_FIRST_ROW; r <= HLWP_LAST_ROW; ++r, ++hlwp_row_count) {
        std::snprintf(hlwp_weapon_list[hlwp_row_count].text, WN_LABEL_SIZE, "%.30s", sdwd_missiles[r].name);
        hlwp_weapon_list[hlwp_row_count].id = r;
    }
    hlwp_page("ORDNANCE", hlwp_missile_win_cb, hlwp_missile_win_da_cb);
    // The first list row's id, missile row 2, because ORDNANCE keeps catalogue rows.
    hlwp_selection = hlwp_weapon_list[0].id;
    hlwp_create_missile_text();
}
