// The CONTRACTS windows of the five screens: the accepted contracts newest first, the selected one's
// text, and taking contracts into and out of "User Missions".
#include "trade/trade.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "ui/ui.h"
#include "screens/screens.h"
#include "screens/dock/dock.h"
#include "screens/maps/galaxy_map.h"
#include "screens/cockpit/info.h"
#include "screens/maps/solar_map.h"

#include <cstdio>
#include <cstring>
#include <ctime>

// The windows are built before the contracts start up (the galactic map's and the dock's), so
// the rows and the text are static.
WNT_list_item miwn_mission_list[MI_MAX_USER_MISSIONS];
char miwn_mission_text[MIWN_TEXT_SIZE];
uint32_t miwn_selected_row = 0;

/*
==================
miwn_init

"User Missions", empty, with no row selected and no text.
==================
*/
void miwn_init()
{
    mi_user_missions = static_cast<MIT_mission *>(
        in_malloc(static_cast<uint32_t>(MI_MAX_USER_MISSIONS * sizeof(MIT_mission)), "User Missions"));
    mi_user_mission_count = mi_user_mission_next = miwn_selected_row = 0;
    miwn_mission_text[0] = '\0';
}

/*
==================
miwn_create_mission_win

Builds a contracts window into a record of a screen's set: the list on the left, the selected
contract's text on the right. The screen then gives it its close icon and hides it.
==================
*/
void miwn_create_mission_win(WNT_window *window, WNT_window *next, WNT_window *previous,
                             void (*callback)(uint32_t pane, uint32_t gadget))
{
    if (!window)
        return;
    WNT_window &w = *window;
    wn_init_window(&w);
    wn_set_label(w.title, "CONTRACTS");
    w.x = 120, w.y = 170, w.width = 765, w.height = 500;
    w.min_width = 50, w.min_height = 50, w.max_width = 765, w.max_height = 500;
    w.icon_x = 0, w.icon_y = 20;
    w.iconised = 0, w.close_icon = 0, w.hidden = 0;
    w.next = next;
    w.previous = previous;

    WNT_pane &list_pane = w.panes[0];
    list_pane.type = WN_PANE_BUTTONS;
    WNT_pane_body &lp = list_pane.body;
    lp.frame_style = 1;
    // The window colour, as the contract boards' panes: the list reads over the darkened view
    // rather than a flat block of the frame-corner colour.
    lp.fill_colour = &in_window_settings.fill_colour;
    lp.g = {};
    lp.g.x = 20, lp.g.y = 20;
    lp.g.min_width = 100, lp.g.min_height = 40;
    lp.g.full_width = 290, lp.g.full_height = 460;
    lp.g.content_width = 290, lp.g.content_height = 440;
    for (WNT_gadget &g : lp.gadgets)
        g.kind = WN_GADGET_UNUSED;

    uint32_t count = mi_user_mission_count;
    WNT_gadget &list = lp.gadgets[MIWN_LIST_GADGET];
    wn_init_gadget(&list);
    list.kind = WN_LIST;
    list.alignment = 0;
    list.x = 10, list.y = 20;
    list.width = 35;
    list.height = static_cast<int32_t>(count < MIWN_LIST_ROWS ? count : MIWN_LIST_ROWS);
    list.callback = callback;
    list.a.i = 0;
    list.b.u = 0;
    list.c.u = 0;
    list.d = miwn_mission_list;

    WNT_gadget &label = lp.gadgets[11];
    wn_init_gadget(&label);
    label.kind = WN_LABEL;
    label.alignment = 0;
    label.x = 8, label.y = 8;
    label.callback = nullptr;
    wn_set_label(label.label, "CONTRACTS");

    WNT_pane &text_pane = w.panes[1];
    text_pane.type = WN_PANE_TEXT;
    WNT_pane_body &tp = text_pane.body;
    tp.frame_style = 1;
    tp.fill_colour = &in_window_settings.fill_colour;
    tp.g = {};
    tp.g.x = 330, tp.g.y = 20;
    tp.g.full_width = 400, tp.g.full_height = 460;
    tp.g.min_width = 400, tp.g.min_height = 40;
    tp.text = {};
    tp.text.text = miwn_mission_text;
    tp.text.text_colour = &in_window_settings.text_colour;

    miwn_selected_row = 0;
}

static WNT_gadget *miwn_window_list(WNT_window *window)
{
    if (!window || window->panes[0].type != WN_PANE_BUTTONS)
        return nullptr;
    WNT_gadget *list = &window->panes[0].body.gadgets[MIWN_LIST_GADGET];
    return list->kind == WN_LIST && list->d == miwn_mission_list ? list : nullptr;
}

/*
==================
miwn_create_mission_list

One row per held contract, newest first: its title and acceptance time; a row's id is its slot.
==================
*/
void miwn_create_mission_list()
{
    uint32_t count = mi_user_mission_count;
    if (!mi_user_missions || count == 0 || count > MI_MAX_USER_MISSIONS)
        return;
    int32_t slot = static_cast<int32_t>(mi_user_mission_next) - 1;
    if (slot < 0 || slot >= static_cast<int32_t>(count))
        slot = static_cast<int32_t>(count) - 1;
    for (uint32_t row = 0; row < count; ++row) {
        const MIT_mission &m = mi_user_missions[slot];
        std::snprintf(miwn_mission_list[row].text, sizeof miwn_mission_list[row].text, "%-27.27s  %2.2d:%2.2d",
                      m.title, static_cast<int>(m.date[2]), static_cast<int>(m.date[1]));
        miwn_mission_list[row].id = static_cast<uint32_t>(slot);
        if (--slot < 0)
            slot = static_cast<int32_t>(count) - 1;
    }
}

/*
==================
miwn_create_mission_text

The selected contract: title and acceptance date, duration, elapsed time, sender and its text;
empty with none held.
==================
*/
void miwn_create_mission_text()
{
    miwn_mission_text[0] = '\0';
    uint32_t count = mi_user_mission_count;
    if (!mi_user_missions || count == 0 || count > MI_MAX_USER_MISSIONS || miwn_selected_row >= count)
        return;
    uint32_t slot = miwn_mission_list[miwn_selected_row].id;
    if (slot >= count)
        return;
    const MIT_mission &m = mi_user_missions[slot];
    const int e = static_cast<int>(m.elapsed > 0x7FFFFFFFu ? 0x7FFFFFFFu : m.elapsed);
    std::snprintf(miwn_mission_text, sizeof miwn_mission_text,
                  "\n\n%-30.30s     %2.2d/%2.2d/%4.4d %2.2d:%2.2d:%2.2d"
                  "\n%-30.30s     Duration   %d Hours"
                  "\n%-30.30s     Elapsed    %2.2d:%2.2d:%2.2d"
                  "\nFrom : %.30s"
                  "\n\n%.*s",
                  m.title, static_cast<int>(m.date[3]), static_cast<int>(m.date[4]), static_cast<int>(m.date[5]),
                  static_cast<int>(m.date[2]), static_cast<int>(m.date[1]), static_cast<int>(m.date[0]), "",
                  static_cast<int>(m.duration / 3600), "", e / 3600, e % 3600 / 60, e % 60, m.sender,
                  MI_TEXT_SIZE - 1, m.text);
}

/*
==================
miwn_update_mission_win

One window's list from the rows; a window without a contracts list is passed over.
==================
*/
void miwn_update_mission_win(WNT_window *window)
{
    WNT_gadget *list = miwn_window_list(window);
    if (!list)
        return;
    uint32_t count = mi_user_mission_count > MI_MAX_USER_MISSIONS ? MI_MAX_USER_MISSIONS : mi_user_mission_count;
    list->height = static_cast<int32_t>(count < MIWN_LIST_ROWS ? count : MIWN_LIST_ROWS);
    list->b.u = count;
    list->c.u = miwn_selected_row;
    wn_clamp_list_scroll(list);
}

/*
==================
miwn_update_mission_wins

Every screen's window: the solar map's, the information screen's, the cockpit's, the galactic
map's and the dock's. A screen whose window does not exist yet is skipped.
==================
*/
void miwn_update_mission_wins()
{
    miwn_update_mission_win(slmpwn_mission_win);
    miwn_update_mission_win(in_mission_win);
    miwn_update_mission_win(&scwn_mission_win);
    miwn_update_mission_win(glwn_mission_win);
    miwn_update_mission_win(dc_mission_win);
}

/*
==================
miwn_mission_win_cb

A click in one window's list selects that contract in all five.
==================
*/
void miwn_mission_win_cb(WNT_window *window, uint32_t, uint32_t)
{
    WNT_gadget *list = miwn_window_list(window);
    if (!list || mi_user_mission_count == 0 || list->c.u == miwn_selected_row)
        return;
    if (list->c.u >= mi_user_mission_count)
        return;
    miwn_selected_row = list->c.u;
    miwn_create_mission_text();
    miwn_update_mission_wins();
}

/*
==================
miwn_add_mission

Accepts an offer: it moves into the next slot, dated by the wall clock with the year 300 years
on; the last offer takes its place on the board. The same contract stays selected.
==================
*/
void miwn_add_mission(uint32_t id)
{
    uint32_t offer = 0;
    while (mi_system_missions && offer < mi_system_mission_count && mi_system_missions[offer].id != id)
        ++offer;
    if (!mi_system_missions || !mi_user_missions || offer >= mi_system_mission_count) {
        LOG_ERROR("Unable to find Mission %d ( from %d)", static_cast<int>(id),
                  static_cast<int>(mi_system_mission_count));
        return;
    }
    if (mi_user_mission_count >= MI_MAX_USER_MISSIONS) {
        dc_error_statement("You have accepted too many Contracts");
        return;
    }
    const uint32_t slot = mi_user_mission_next % MI_MAX_USER_MISSIONS;
    MIT_mission &m = mi_user_missions[slot];
    m = mi_system_missions[offer];
    --mi_system_mission_count;
    mi_system_missions[offer] = mi_system_missions[mi_system_mission_count];
    std::tm t = {};
    host_wall_time(&t);
    m.date[0] = static_cast<uint32_t>(t.tm_sec);
    m.date[1] = static_cast<uint32_t>(t.tm_min);
    m.date[2] = static_cast<uint32_t>(t.tm_hour);
    m.date[3] = static_cast<uint32_t>(t.tm_mday);
    m.date[4] = static_cast<uint32_t>(t.tm_mon + 1);
    m.date[5] = static_cast<uint32_t>(t.tm_year + 1900 + 300);
    m.elapsed = 0;
    m.active = 0;
    if (mi_user_mission_count > 0 && miwn_selected_row < MI_MAX_USER_MISSIONS - 1)
        ++miwn_selected_row;
    ++mi_user_mission_count;
    mi_user_mission_next = (slot + 1) % MI_MAX_USER_MISSIONS;
    miwn_create_mission_list();
    miwn_update_mission_wins();
    if (miwn_mission_text[0] == '\0' || miwn_selected_row > MI_MAX_USER_MISSIONS - 2)
        miwn_create_mission_text();
    mi_dump_offers();
}

/*
==================
miwn_delete_mission

Removes a held contract; the later ones move down a slot, so the held contracts keep filling the
first slots in the order of acceptance.
==================
*/
void miwn_delete_mission(uint32_t id)
{
    uint32_t slot = 0;
    while (mi_user_missions && slot < mi_user_mission_count && slot < MI_MAX_USER_MISSIONS &&
           mi_user_missions[slot].id != id)
        ++slot;
    LOG_TRACE("Mission ID %x %x", id, slot);
    if (!mi_user_missions || slot >= mi_user_mission_count || slot >= MI_MAX_USER_MISSIONS)
        return;
    uint32_t next = mi_user_mission_next % MI_MAX_USER_MISSIONS;
    for (uint32_t s = slot, moves = 0; moves < MI_MAX_USER_MISSIONS; ++moves) {
        uint32_t from = (s + 1) % MI_MAX_USER_MISSIONS;
        mi_user_missions[s] = mi_user_missions[from];
        if (from == next)
            break;
        s = from;
    }
    mi_user_mission_next = next == 0 ? MI_MAX_USER_MISSIONS - 1 : next - 1;
    --mi_user_mission_count;
    if (mi_user_mission_count == 0)
        mi_user_mission_next = miwn_selected_row = 0;
    miwn_create_mission_list();
    if (mi_user_mission_count > 0 && miwn_selected_row >= mi_user_mission_count)
        --miwn_selected_row;
    miwn_create_mission_text();
    miwn_update_mission_wins();
}
