// The police and navy contract boards of the dock: each lists its employer's offers made at this
// dock, shows the selected one and takes it; the police board also shows the player's criminal
// record and takes the fines.
#include "screens/dock/dock_boards.h"

#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/settings.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

DCMIT_board dcmi_police_board, dcmi_navy_board;
int64_t dcmi_fines_total = 0;

const DCMIT_offence dcmi_offences[DCMI_OFFENCES] = {
    {"Criminal Damage       x %-3d \xA3%d", 200},     {"Common Assault        x %-3d \xA3%d", 500},
    {"Police Assault        x %-3d \xA3%d", 1000},    {"Piracy                x %-3d \xA3%d", 1000000},
    {"Murder                x %-3d \xA3%d", 2000000}, {"Police Murder         x %-3d \xA3%d", 5000000},
};

namespace {

// Counts come from saved games and the sums pass the i32 range: shown and charged at most that.
int dcmi_shown(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < 0 ? 0 : static_cast<int>(value);
}

void dcmi_offence_counts(const KZSHT_crime_record &c, uint32_t (&counts)[DCMI_OFFENCES])
{
    counts[0] = c.criminal_damage, counts[1] = c.common_assault, counts[2] = c.police_assault;
    counts[3] = c.piracy, counts[4] = c.murder, counts[5] = c.police_murder;
}

const MIT_mission *dcmi_find_offer(uint32_t id)
{
    if (!mi_system_missions)
        return nullptr;
    const uint32_t count = mi_system_mission_count > static_cast<uint32_t>(MI_MAX_SYSTEM_MISSIONS)
                               ? static_cast<uint32_t>(MI_MAX_SYSTEM_MISSIONS)
                               : mi_system_mission_count;
    for (uint32_t i = 0; i < count; ++i)
        if (mi_system_missions[i].id == id)
            return &mi_system_missions[i];
    return nullptr;
}

void dcmi_empty(DCMIT_board &board)
{
    board.count = board.selected = 0;
    board.text[0] = '\0';
}

WNT_gadget *dcmi_list_gadget(WNT_window *window)
{
    if (!window || window->panes[0].type != WN_PANE_BUTTONS)
        return nullptr;
    WNT_gadget *list = &window->panes[0].body.gadgets[DCMI_LIST_GADGET];
    return list->kind == WN_LIST ? list : nullptr;
}

// Fills one board and its text: the employer's offers at the dock's planet.
void dcmi_refill(WNT_window *window, DCMIT_board &board, uint32_t employer)
{
    dcmi_create_mission_list(window, board, static_cast<int32_t>(dc_dock_planet), employer, DCMI_HIGHEST_RANK);
    if (board.count > 0)
        dcmi_create_mission_text(board.rows[board.selected].id, board.text, sizeof board.text);
    else
        board.text[0] = '\0';
}

// The list's selection, when it moved, becomes the board's and its offer is shown.
void dcmi_follow_selection(WNT_window *window, DCMIT_board &board)
{
    WNT_gadget *list = dcmi_list_gadget(window);
    if (!list || board.count == 0 || list->c.u == board.selected || list->c.u >= board.count)
        return;
    board.selected = list->c.u;
    dcmi_create_mission_text(board.rows[board.selected].id, board.text, sizeof board.text);
}

// The selected row's offer, when a row is listed.
void dcmi_accept_selected(const DCMIT_board &board)
{
    if (board.count > 0 && board.selected < board.count)
        dcmi_accept_mission(board.rows[board.selected].id);
}

void dcmi_pay_fines()
{
    if (!kz_ships)
        return;
    KZSHT_ship &player = kz_ships[0];
    if (int64_t{player.cash} < dcmi_fines_total) {
        dc_error_statement("Cannot afford to pay fines");
        return;
    }
    kzsh_add_cash(&player, -dcmi_fines_total);
    dcmi_fines_total = 0;
    KZSHT_crime_record &c = player.crime;
    c.criminal_damage = c.common_assault = c.police_assault = c.piracy = c.murder = c.police_murder = 0;
    // The police gate reads the status: a paid record is clean at once, not at the next update.
    kzshcr_det_crime_status(&player);
    if (dc_pol_miss_win && dc_pol_miss_win->panes[0].type == WN_PANE_BUTTONS) {
        WNT_gadget *gadgets = dc_pol_miss_win->panes[0].body.gadgets;
        for (uint32_t g = DCMI_RECORD_TITLE_GADGET; g <= DCMI_PAY_GADGET; ++g)
            gadgets[g].kind = WN_GADGET_UNUSED;
    }
    dc_update_shop_status();
}

// Builds one board into its record; the window's place in the dock's depth order survives a
// rebuild on entry, so the boards keep their turn among the dock's windows.
void dcmi_build(WNT_window *window, WNT_window *next, WNT_window *previous, DCMIT_board &board,
                const char *title, WNT_callback callback)
{
    if (!window)
        return;
    const uint32_t z = window->z_order;
    dcmi_create_mission_win(window, next, previous, board, title, callback);
    window->z_order = z;
}

} // namespace

/*
==================
dcmi_create_mission_win

A board: the offers' list, its label and ACCEPT MISSION on the left, the offer's text on the
right; hidden, with its close icon.
==================
*/
void dcmi_create_mission_win(WNT_window *window, WNT_window *next, WNT_window *previous, DCMIT_board &board,
                             const char *title, WNT_callback callback)
{
    if (!window)
        return;
    WNT_window &w = *window;
    wn_init_window(&w);
    wnut_frame(w, title, 120, 170, 765, 500, 50, 50, 765, 500);
    w.icon_x = 0, w.icon_y = 20;
    w.close_icon = 1;
    w.hidden = 1;
    wnut_link(&w, next, previous);

    WNT_pane_body &lp = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 290, 460, 100, 40);
    lp.g.content_width = 290, lp.g.content_height = 460;
    wnut_free_gadgets(lp);

    const uint32_t count = board.count > static_cast<uint32_t>(DCMI_MAX_ROWS) ? DCMI_MAX_ROWS : board.count;
    WNT_gadget &list = wnut_gadget(lp, DCMI_LIST_GADGET, WN_LIST, "", 10, 20, callback);
    list.width = 35;
    list.height = static_cast<int32_t>(count < DCMI_VISIBLE_ROWS ? count : DCMI_VISIBLE_ROWS);
    list.a.i = 0;
    list.b.u = count;
    list.c.u = board.selected;
    list.d = board.rows;

    wnut_gadget(lp, DCMI_LABEL_GADGET, WN_LABEL, "CONTRACTS", 8, 8, nullptr);

    WNT_gadget &accept =
        wnut_gadget(lp, DCMI_ACCEPT_GADGET, WN_PRESS_BUTTON, "ACCEPT MISSION", 10, 20 * DCMI_FONT_HEIGHT + 30, callback);
    accept.width = 120;

    WNT_pane_body &tp = wnut_pane(w, 1, WN_PANE_TEXT, 1, &in_window_settings.fill_colour, 330, 20, 400, 460, 400, 40);
    wnut_text_pane(tp, board.text);
}

/*
==================
dcmi_create_criminal_record

The player's offences on the police board, one line per offence committed with its fines, the
total and PAY FINES; nothing on a clean record.
==================
*/
void dcmi_create_criminal_record(WNT_window *window, WNT_callback callback)
{
    dcmi_fines_total = 0;
    if (!window || !kz_ships || window->panes[0].type != WN_PANE_BUTTONS)
        return;
    uint32_t counts[DCMI_OFFENCES];
    dcmi_offence_counts(kz_ships[0].crime, counts);
    // Six counts below 2^32 times fines below 2^23 cannot pass 64 bits.
    int64_t total = 0;
    for (int i = 0; i < DCMI_OFFENCES; ++i)
        total += int64_t{counts[i]} * dcmi_offences[i].fine;
    dcmi_fines_total = total > INT32_MAX ? INT32_MAX : total;

    WNT_pane_body &p = window->panes[0].body;
    int32_t k = 0;
    char text[WN_LABEL_SIZE];
    for (int i = 0; i < DCMI_OFFENCES; ++i) {
        if (counts[i] == 0)
            continue;
        std::snprintf(text, sizeof text, dcmi_offences[i].format, dcmi_shown(counts[i]),
                      dcmi_shown(int64_t{counts[i]} * dcmi_offences[i].fine));
        wnut_gadget(p, static_cast<int>(DCMI_RECORD_FIRST_GADGET) + k, WN_LABEL, text, 8,
                    300 + k * DCMI_FONT_HEIGHT, callback);
        ++k;
    }
    if (k == 0)
        return;
    wnut_gadget(p, static_cast<int>(DCMI_RECORD_FIRST_GADGET) + k, WN_LABEL, "                            ---------", 8,
                300 + k * DCMI_FONT_HEIGHT, callback);
    std::snprintf(text, sizeof text, "                            \xA3%d", dcmi_shown(dcmi_fines_total));
    wnut_gadget(p, static_cast<int>(DCMI_RECORD_FIRST_GADGET) + k + 1, WN_LABEL, text, 8,
                300 + (k + 1) * DCMI_FONT_HEIGHT, callback);
    wnut_gadget(p, DCMI_RECORD_TITLE_GADGET, WN_LABEL, "CRIMINAL RECORD", 8, 300 - DCMI_FONT_HEIGHT, callback);
    WNT_gadget &pay =
        wnut_gadget(p, DCMI_PAY_GADGET, WN_PRESS_BUTTON, "PAY FINES", 10, 310 + (k + 2) * DCMI_FONT_HEIGHT, callback);
    pay.width = 100;
}

/*
==================
dcmi_init

Both boards into their records of the dock's set, hidden at their first place: the police board
between the messages and the navy board with the criminal record as it stands, the navy board
before the scanner. Run at start-up and on every entry.
==================
*/
void dcmi_init()
{
    dcmi_empty(dcmi_police_board);
    dcmi_build(dc_pol_miss_win, dc_navy_miss_win, dc_msg_win, dcmi_police_board, "POLICE CONTRACT",
               dcmi_police_win_cb);
    dcmi_create_criminal_record(dc_pol_miss_win, dcmi_police_win_cb);
    dcmi_build(dc_navy_miss_win, dc_ship_win, dc_pol_miss_win, dcmi_navy_board, "ROYAL NAVY CONTRACT",
               dcmi_navy_win_cb);
}

/*
==================
dcmi_reset_mission_wins

The entry's step: the boards rebuilt (the criminal record current), emptied and refilled.
==================
*/
void dcmi_reset_mission_wins()
{
    dcmi_init();
    dcmi_empty(dcmi_police_board);
    dcmi_update_mission_wins();
    dcmi_empty(dcmi_navy_board);
    dcmi_update_mission_wins();
}

/*
==================
dcmi_update_mission_wins

Both boards refilled from the offers: the police board, then the navy board.
==================
*/
void dcmi_update_mission_wins()
{
    dcmi_refill(dc_pol_miss_win, dcmi_police_board, 0);
    dcmi_refill(dc_navy_miss_win, dcmi_navy_board, 1);
}

/*
==================
dcmi_create_mission_list

The board's rows: the employer's offers of a rank the board passes, made at this planet or to
the whole system, in table order. The selection stays on a row.
==================
*/
void dcmi_create_mission_list(WNT_window *window, DCMIT_board &board, int32_t planet, uint32_t employer,
                              uint32_t highest_rank)
{
    board.count = 0;
    const uint32_t offers = mi_system_mission_count > static_cast<uint32_t>(MI_MAX_SYSTEM_MISSIONS)
                                ? static_cast<uint32_t>(MI_MAX_SYSTEM_MISSIONS)
                                : mi_system_mission_count;
    for (uint32_t i = 0; mi_system_missions && i < offers && board.count < static_cast<uint32_t>(DCMI_MAX_ROWS);
         ++i) {
        const MIT_mission &m = mi_system_missions[i];
        if (m.employer != employer || m.rank > highest_rank || (m.origin_planet != planet && m.origin_planet != -1))
            continue;
        WNT_list_item &row = board.rows[board.count++];
        std::snprintf(row.text, sizeof row.text, "%.*s", MI_NAME_SIZE - 1, m.title);
        row.id = m.id;
    }
    if (board.count <= board.selected)
        board.selected = board.count > 0 ? board.count - 1 : 0;
    WNT_gadget *list = dcmi_list_gadget(window);
    if (!list)
        return;
    list->b.u = board.count;
    list->height = static_cast<int32_t>(board.count < static_cast<uint32_t>(DCMI_VISIBLE_ROWS) ? board.count
                                                                                             : DCMI_VISIBLE_ROWS);
    list->c.u = board.selected;
    wn_clamp_list_scroll(list);
}

/*
==================
dcmi_create_mission_text

An offer's title, date words, sender and text; a vanished offer is logged and said so.
==================
*/
void dcmi_create_mission_text(uint32_t id, char *text, size_t size)
{
    if (!text || size == 0)
        return;
    const MIT_mission *m = dcmi_find_offer(id);
    if (!m) {
        LOG_ERROR("Unable to find Mission %d ( from %d)", static_cast<int>(id),
                  static_cast<int>(mi_system_mission_count));
        std::snprintf(text, size, "\nUNABLE TO FIND THE REQUIRED CONTRACT");
        return;
    }
    std::snprintf(text, size,
                  "\n\n%-30.30s     %2.2d/%2.2d/%4.4d %2.2d:%2.2d:%2.2d"
                  "\nFrom : %.*s"
                  "\n\n%.*s",
                  m->title, static_cast<int>(m->date[3]), static_cast<int>(m->date[4]), static_cast<int>(m->date[5]),
                  static_cast<int>(m->date[2]), static_cast<int>(m->date[1]), static_cast<int>(m->date[0]),
                  MI_NAME_SIZE - 1, m->sender, MI_TEXT_SIZE - 1, m->text);
}

/*
==================
dcmi_accept_mission

Takes an offer into the held contracts when the player's rank allows it (unless the settings
waive ranks); the boards then show what is left.
==================
*/
void dcmi_accept_mission(uint32_t id)
{
    const MIT_mission *m = dcmi_find_offer(id);
    if (!m) {
        LOG_ERROR("Unable to find Mission %d ( from %d)", static_cast<int>(id),
                  static_cast<int>(mi_system_mission_count));
        return;
    }
    if (in_user_settings.no_rank_check == 0 && mi_det_rank(0, m->employer, nullptr) < m->rank) {
        dc_error_statement("You have not attained sufficient rank");
        return;
    }
    miwn_add_mission(id);
    dcmi_update_mission_wins();
}

/*
==================
dcmi_police_win_cb

ACCEPT MISSION for a player whose record is at most petty; PAY FINES; a new selection in the list.
==================
*/
void dcmi_police_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 0 && gadget == DCMI_ACCEPT_GADGET) {
        if (kz_ships && kz_ships[0].crime.status < 2)
            dcmi_accept_selected(dcmi_police_board);
        else
            dc_error_statement("You must clear your criminal record");
        return;
    }
    if (pane == 0 && gadget == DCMI_PAY_GADGET)
        dcmi_pay_fines();
    dcmi_follow_selection(dc_pol_miss_win, dcmi_police_board);
}

/*
==================
dcmi_navy_win_cb

ACCEPT MISSION whatever the record; a new selection in the list.
==================
*/
void dcmi_navy_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 0 && gadget == DCMI_ACCEPT_GADGET) {
        dcmi_accept_selected(dcmi_navy_board);
        return;
    }
    dcmi_follow_selection(dc_navy_miss_win, dcmi_navy_board);
}
