// The missile magazine loaders: missiles moved between the hold and the magazines of the heavy
// mounts, the next to fire in place 0.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/dock/dock_facilities.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cstdio>

// Loader state shared by the window builder, the callback and the drawer; a rebuild clears
// list_count but keeps the selected magazine, the highlight and the view.
DCT_load_state dc_load = {-1, -1, {}, 0, 0, {0, 300, 0, 0, 1, 0}, 0};

namespace {

// The player is ship 0; with no ship table every entry point below returns early.
KZSHT_ship *dc_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

// The kind of the magazine's mount, 65535 when its slot is out of range or empty.
uint32_t dc_magazine_kind(const KZSHT_ship *ship, uint32_t magazine)
{
    const uint32_t slot = ship->magazines[magazine].mount;
    return slot < static_cast<uint32_t>(SDSH_WEAPON_SLOTS) ? ship->design.weapons[slot].kind : 65535;
}

// Gives the part index the ship view highlights: the weapon position's host, or -1 when the slot
// is unknown or the design has no part there.
int32_t dc_magazine_host(KZSHT_ship *ship, uint32_t magazine)
{
    const SDSHT_weapon_pos *w = dc_slot(&ship->design, ship->magazines[magazine].mount);
    return w && dc_comp(&ship->design, w->mount) ? static_cast<int32_t>(w->mount) : -1;
}

uint32_t dc_magazine_capacity(const KZSHT_ship *ship, uint32_t magazine)
{
    // Capping capacity at 10 also caps every place index built from it at 9.
    return std::min<uint32_t>(ship->magazines[magazine].capacity, 10);
}

void dc_text(const char *text, int32_t x, int32_t y)
{
    rndd_draw_str(nullptr, text, in_window_settings.text_colour, x, y, rndd_font.sheet, 7, 11, rndd_font.cell_size);
}

} // namespace

uint32_t dc_magazine_count(const KZSHT_ship *ship)
{
    // A null ship counts as zero magazines, and the count is capped at KZSH_MAGAZINES, so any loop
    // or check bounded by it stays inside the magazines array.
    return ship ? std::min<uint32_t>(ship->magazine_count, KZSH_MAGAZINES) : 0;
}

uint32_t dc_magazine_loaded(const KZSHT_ship *ship, uint32_t magazine)
{
    if (magazine >= dc_magazine_count(ship))
        return 0;
    // A saved count above capacity reads as full, e.g. loaded 12 with capacity 8 gives 8.
    return std::min(ship->magazines[magazine].loaded, dc_magazine_capacity(ship, magazine));
}

/*
==================
dc_det_load_list

Held missiles the magazine's mount takes, in catalogue order; nothing for a full magazine.
==================
*/
uint32_t dc_det_load_list(const KZSHT_ship *ship, uint32_t magazine, WNT_list_item *list)
{
    if (!list || magazine >= dc_magazine_count(ship) ||
        dc_magazine_loaded(ship, magazine) >= dc_magazine_capacity(ship, magazine))
        return 0;
    const uint32_t kind = dc_magazine_kind(ship, magazine);
    uint32_t n = 0;
    // Stops once DC_LIST_ENTRIES are filled, so later qualifying missiles are not offered.
    for (uint32_t r = 0; r < static_cast<uint32_t>(SDWD_MISSILES) && n < static_cast<uint32_t>(DC_LIST_ENTRIES); ++r) {
        // Section 3 of the hold holds missiles; rows with none held or of a kind the mount refuses
        // are skipped.
        if (ship->holds[3][r] == 0 || !dc_magazine_takes(kind, r))
            continue;
        wn_set_label(list[n].text, "%s", sdwd_missiles[r].name);
        // The id keeps the catalogue row, so a list index maps back to its missile despite the
        // skipped rows.
        list[n].id = r;
        ++n;
    }
    return n;
}

/*
==================
dc_load_missile

Into the next free place, so place 0 (the first loaded) fires first.
==================
*/
bool dc_load_missile(KZSHT_ship *ship, uint32_t magazine, uint32_t row)
{
    // Refuses a bad magazine or row, a missile the mount does not take, or one not in the hold.
    if (magazine >= dc_magazine_count(ship) || row >= static_cast<uint32_t>(DC_MISSILE_ROWS) ||
        !dc_magazine_takes(dc_magazine_kind(ship, magazine), row) || ship->holds[3][row] == 0)
        return false;
    // The loaded count is the next free place: with 2 loaded the missile goes to place 2 and the
    // count becomes 3.
    const uint32_t loaded = dc_magazine_loaded(ship, magazine);
    if (loaded >= dc_magazine_capacity(ship, magazine))
        return false;
    KZSHT_magazine &m = ship->magazines[magazine];
    // The hold and dc_hold_missile are always changed together; unloading adds back to both.
    ship->holds[3][row] -= 1;
    dc_hold_missile[row] -= 1;
    m.rows[loaded] = row;
    // Writing loaded + 1 also replaces a saved count above capacity with the clamped one.
    m.loaded = loaded + 1;
    return true;
}

/*
==================
dc_unload_missile

The last loaded goes back; a place holding no catalogue row (a damaged saved game) is emptied
without returning anything.
==================
*/
bool dc_unload_missile(KZSHT_ship *ship, uint32_t magazine)
{
    // An out-of-range magazine reads as 0 loaded, so it is refused here too.
    const uint32_t loaded = dc_magazine_loaded(ship, magazine);
    if (loaded == 0)
        return false;
    KZSHT_magazine &m = ship->magazines[magazine];
    // The count drops first so it indexes the last filled place.
    m.loaded = loaded - 1;
    const uint32_t row = m.rows[m.loaded];
    if (row < static_cast<uint32_t>(DC_MISSILE_ROWS)) {
        ship->holds[3][row] += 1;
        dc_hold_missile[row] += 1;
    }
    // The emptied place gets a row past every catalogue, which the drawer's row check rejects.
    m.rows[m.loaded] = 0xFFFFFFFF;
    return true;
}

/*
==================
dc_update_load_win

Panes 0, 2 and 3 anew: a row per magazine and the selected magazine's actions.
==================
*/
void dc_update_load_win()
{
    // Cleared before any early return, so the drawer never previews a stale list.
    dc_load.list_count = 0;
    KZSHT_ship *ship = dc_player();
    if (!dc_load_win || !ship)
        return;
    WNT_window &win = *dc_load_win;
    // The view pane is rebuilt every time, bound to the angle and gear fields of dc_load.view.
    dc_create_view_option_pane(&win.panes[2], dc_load.view.option, &dc_load.view.ax, &dc_load.view.ay,
                               &dc_load.view.az, &dc_load.view.gear, 10, 300, dc_load_win_cb);
    WNT_pane_body &rows = win.panes[0].body;
    wnut_free_gadgets(rows);
    const uint32_t count = dc_magazine_count(ship);
    for (uint32_t m = 0; m < count; ++m) {
        const uint32_t slot = ship->magazines[m].mount;
        const SDSHT_weapon_pos *w = dc_slot(&ship->design, slot);
        char label[WN_LABEL_SIZE];
        std::snprintf(label, sizeof label, "%-11.11s -> %-7.7s", w ? dc_comp_name(&ship->design, w->mount) : "UNKNOWN",
                      dc_mount_name(w ? w->kind : 65535));
        // Magazine m gets gadget 10 + 3m at y 70 + 20m; the callback inverts this, e.g. magazine 2
        // is gadget 16 and (16 - 10) / 3 = 2.
        WNT_gadget &g = wnut_gadget(rows, static_cast<int>(10 + 3 * m), WN_PRESS_BUTTON, label, 10,
                                    static_cast<int32_t>(70 + 20 * m), dc_load_win_cb);
        g.width = 240;
        // The button carries its host part in a and its magazine index in b.
        g.a.u = w ? w->mount : 65535;
        g.b.u = m;
    }
    rows.g.content_width = 290;
    // One row per magazine plus one, below a 70 header: 3 magazines give 150.
    rows.g.content_height = static_cast<int32_t>(20 * (count + 1) + 70);

    WNT_pane_body &actions = win.panes[3].body;
    wnut_free_gadgets(actions);
    // Without a valid selected magazine the action pane stays empty.
    if (dc_load.magazine < 0 || static_cast<uint32_t>(dc_load.magazine) >= count)
        return;
    const uint32_t m = static_cast<uint32_t>(dc_load.magazine);
    const uint32_t loaded = dc_magazine_loaded(ship, m);
    if (loaded > 0)
        wnut_gadget(actions, 1, WN_PRESS_BUTTON, "Remove Missile", 130, 93, dc_load_win_cb);
    // A full magazine gets neither a list nor a load button.
    if (loaded >= dc_magazine_capacity(ship, m))
        return;
    dc_load.list_count = dc_det_load_list(ship, m, dc_load.list);
    if (dc_load.list_count == 0) {
        wnut_gadget(actions, 8, WN_LABEL, "No Missile Available", 20, 10, dc_load_win_cb);
        return;
    }
    // Each rebuild resets the choice to the first entry; the callback then re-selects the loaded
    // kind.
    dc_load.list_selection = 0;
    wnut_gadget(actions, 8, WN_LABEL, "Select Missile", 18, 2, dc_load_win_cb);
    WNT_gadget &list = wnut_gadget(actions, 9, WN_LIST, "         ", 20, 20, dc_load_win_cb);
    list.width = 20;
    // At most 7 rows show at once.
    list.height = static_cast<int32_t>(std::min<uint32_t>(dc_load.list_count, 7));
    list.a.i = 0;
    list.b.u = dc_load.list_count;
    // c is the selected index that the callback and the drawer read back from gadget 9.
    list.c.u = 0;
    list.d = dc_load.list;
    wnut_gadget(actions, 10, WN_PRESS_BUTTON, "LOAD MISSILE", 20, 93, dc_load_win_cb);
}

/*
==================
dc_load_win_cb

Pane 0 selects a magazine (again: clears it), pane 2 the view, pane 3 loads or unloads; a load
keeps the same missile chosen, so repeated clicks load the same kind.
==================
*/
void dc_load_win_cb(uint32_t pane, uint32_t gadget)
{
    KZSHT_ship *ship = dc_player();
    if (!dc_load_win || !ship || gadget >= static_cast<uint32_t>(WN_MAX_GADGETS))
        return;
    // Set for every event that passes the checks above, including ones that change nothing.
    dc_fitting_dump_due = 1;
    if (pane == 0) {
        // Gadgets below 10 wrap to a huge unsigned value and fail the count check below.
        const uint32_t m = (gadget - 10) / 3;
        if (m >= dc_magazine_count(ship))
            return;
        // Clicking the selected magazine again deselects it and clears the highlight.
        if (dc_load.magazine >= 0 && static_cast<uint32_t>(dc_load.magazine) == m) {
            dc_load.magazine = dc_load.highlight = -1;
        } else {
            dc_load.magazine = static_cast<int32_t>(m);
            dc_load.highlight = dc_magazine_host(ship, m);
        }
        dc_update_load_win();
        return;
    }
    if (pane == 2) {
        // A view preset changes only the view; the window is not rebuilt.
        dc_apply_view_preset(&dc_load.view, &dc_load_win->panes[2], gadget);
        return;
    }
    if (pane != 3 || dc_load.magazine < 0)
        return;
    const uint32_t m = static_cast<uint32_t>(dc_load.magazine);
    if (gadget == 1 && dc_unload_missile(ship, m)) {
        dc_update_load_win();
    } else if (gadget == 10) {
        // The chosen entry is read from list gadget 9 at the moment of the click.
        dc_load.list_selection = dc_load_win->panes[3].body.gadgets[9].c.u;
        if (dc_load.list_selection < dc_load.list_count) {
            const uint32_t row = dc_load.list[dc_load.list_selection].id;
            if (dc_load_missile(ship, m, row)) {
                dc_update_load_win();
                // The rebuild may have removed the list (magazine now full or none left), so its
                // kind is checked before selecting.
                WNT_gadget &list = dc_load_win->panes[3].body.gadgets[9];
                if (list.kind == WN_LIST)
                    wn_select_list_item(&list, row);
            }
        }
    }
    // Reached by every pane 3 event, so the status line follows each change to the hold.
    dc_update_shop_status();
}

/*
==================
dc_draw_load_view

The ship with the magazine's host part opaque, the missile chosen for loading turning, and the
magazine's places as a column of boxes above the firing position.
==================
*/
void dc_draw_load_view(WNT_pane *pane, int32_t x, int32_t y)
{
    KZSHT_ship *ship = dc_player();
    if (!ship)
        return;
    dc_draw_ship_view(&dc_load.view, &ship->design, dc_load.highlight, x, y, "dc_load_win_da_cb");
    if (dc_load.list_count > 0 && dc_load_win) {
        // Re-read each frame so the preview follows the list without needing a callback.
        dc_load.list_selection = dc_load_win->panes[3].body.gadgets[9].c.u;
        // Advances 30 a frame and wraps after 3599, a full turn every 120 frames.
        dc_load.preview_angle += 30;
        if (dc_load.preview_angle > 3599)
            dc_load.preview_angle = 0;
        if (dc_load.list_selection < dc_load.list_count) {
            const uint32_t row = dc_load.list[dc_load.list_selection].id;
            if (row < static_cast<uint32_t>(SDWD_MISSILES))
                dc_draw_object_view(pane, x + 198, y + 320, 198, 300, static_cast<uint32_t>(dc_load.preview_angle), 0,
                                    sdwd_missiles[row].model);
        }
    }
    if (dc_load.magazine >= 0 && static_cast<uint32_t>(dc_load.magazine) < dc_magazine_count(ship)) {
        const uint32_t m = static_cast<uint32_t>(dc_load.magazine);
        const uint32_t loaded = dc_magazine_loaded(ship, m), capacity = dc_magazine_capacity(ship, m);
        for (uint32_t i = 0; i < capacity; ++i) {
            // Each place sits 25 pixels above the one before, so place 0 is lowest at y + 280,
            // next to the firing label at y + 305; with capacity 10 place 9 is at y + 55.
            const int32_t yi = y + 280 - 25 * static_cast<int32_t>(i);
            const uint32_t row = ship->magazines[m].rows[i];
            // Empty places and places holding an unknown row show only their box.
            if (i < loaded && row < static_cast<uint32_t>(SDWD_MISSILES)) {
                dc_draw_object_view(pane, x + 10, yi + 1, 60, 0, 900, 0, sdwd_missiles[row].model);
                dc_text(sdwd_missiles[row].name, x + 80, yi + 25);
            }
            rndd_draw_screen_box(x + 10, yi + 15, 200, 25, 0xFFFFFF);
        }
        dc_text("Firing Position", x + 220, y + 305);
    }
    // Restores the projection after the viewports the model views set.
    d3d_set_proj_transform();
}
