// The long-range scanner: one shared list of the ships in sensor range behind five screens'
// LONG RANGE SCANNERS windows, its sorting, the search by registration and the turning view.
#include "screens/cockpit/lr_scanner.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"
#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

WNT_list_item lr_ship_list[LR_MAX_ROWS];
uint32_t lr_ship_count = 0;
uint32_t lr_selected_ship = 0;
uint32_t lr_sort_key = 0;
uint32_t lr_view_option = 0;
uint32_t lr_x_angle = 300, lr_y_angle = 0, lr_z_angle = 0;
uint32_t lr_retract_gear = 1;
int32_t lr_gear_extension = 0;
char lr_registration[LR_REGISTRATION_SIZE + 1] = "";
WNT_window *lr_instances[LR_INSTANCES] = {};
void (*lr_refresh_trace)(WNT_window *window) = nullptr;

namespace {

constexpr int LR_LIST_GADGET = 10;
constexpr int LR_VIEW_PANE = 2;
constexpr int32_t LR_FONT_HEIGHT = 11;
const uint32_t lr_no_fill = WN_NO_FILL;
constexpr uint32_t LR_RS_COLORKEYENABLE = 41, LR_RS_COLORKEYBLENDENABLE = 144; // render state numbers

// ACTIVITY sort rank of each purpose: the player, its squadron, traders, wrecks, pirates and
// privateers, police, the navy, raiders and the alien forces.
constexpr uint8_t lr_activity_rank[21] = {0, 10, 11, 12, 13, 30, 20, 40, 1, 1, 60, 50, 65, 1, 51, 66, 30, 52, 52, 67, 67};

const char *const lr_offence_formats[6] = {
    "Criminal Damage           x %d", "Common Assault            x %d", "Assaulting Police Officer x %d",
    "Piracy                    x %d", "Murder                    x %d", "Police Murder             x %d"};

const KZSHT_ship *lr_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) && kz_ships[index].poly ? &kz_ships[index] : nullptr;
}

uint32_t lr_activity(const KZSHT_ship &s)
{
    return s.purpose < sizeof lr_activity_rank ? lr_activity_rank[s.purpose] : 255u;
}

bool lr_has_scanners()
{
    return kz_ships && kz_ships[0].holds[KZ_EQUIPMENT_HOLD][LR_EQUIP_ENHANCED_LR_SCANNERS] >= 1;
}

// The view-option pane of an instance, when that instance has been built.
WNT_pane *lr_view_pane(WNT_window *w)
{
    return w && w->panes[LR_VIEW_PANE].type == WN_PANE_BUTTONS ? &w->panes[LR_VIEW_PANE] : nullptr;
}

WNT_gadget *lr_list_gadget(WNT_window *w)
{
    if (!w || w->panes[0].type != WN_PANE_BUTTONS)
        return nullptr;
    WNT_gadget *g = &w->panes[0].body.gadgets[LR_LIST_GADGET];
    return g->kind == WN_LIST && g->d == lr_ship_list ? g : nullptr;
}

// Which screen owns a window: the information screen's is the one no other screen names.
int lr_instance_slot(const WNT_window *w)
{
    if (w == slmpwn_ship_win)
        return LR_SOLAR_MAP;
    if (w == &scwn_ship_win)
        return LR_COCKPIT;
    if (w == glwn_ship_win)
        return LR_GALACTIC_MAP;
    if (w == dc_ship_win)
        return LR_DOCK;
    return LR_INFO;
}

void lr_reset_state()
{
    lr_ship_count = 0;
    lr_selected_ship = 0;
    lr_sort_key = 0;
    lr_view_option = 0;
    lr_x_angle = 300, lr_y_angle = 0, lr_z_angle = 0;
    lr_retract_gear = 1;
    lr_gear_extension = 0;
    lr_registration[0] = '\0';
}

void lr_button(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y)
{
    wnut_gadget(b, index, WN_PUSH_BUTTON, label, x, y, lr_ship_win_cb).width = 70;
}

void lr_build_button_pane(WNT_window &w)
{
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 300, 305, 100, 40);
    wnut_free_gadgets(b);
    wnut_gadget(b, 5, WN_LABEL, "    SHIP         ACTIVITY  RANGE", 8, 8, nullptr);
    WNT_gadget &list = wnut_gadget(b, LR_LIST_GADGET, WN_LIST, "", 10, 20, lr_ship_win_cb);
    list.width = 37;
    list.height = 0;
    list.d = lr_ship_list;
    wnut_gadget(b, 20, WN_LABEL, "SORT BY ", 6, 254, nullptr);
    lr_button(b, 21, "RANGE", 71, 254);
    lr_button(b, 22, "ACTIVITY", 146, 254);
    lr_button(b, 23, "SHIP TYPE", 221, 254);
    wnut_gadget(b, 30, WN_LABEL, "FIND REGISTRATION", 6, 278, nullptr);
    WNT_gadget &find = wnut_gadget(b, 31, WN_EDIT_FIELD, "", 146, 278, lr_ship_win_cb);
    find.width = static_cast<int32_t>(LR_REGISTRATION_SIZE); // the field keeps the terminator's byte
    find.d = lr_registration;
    lr_button(b, 32, "FIND", 221, 278);
}

void lr_build_view_panes(WNT_window &w)
{
    WNT_pane_body &d = wnut_pane(w, 1, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 330, 20, 400, 462, 400, 462);
    d.drawing = {};
    d.drawing.draw = lr_ship_win_da_cb;
    WNT_pane *view = &w.panes[LR_VIEW_PANE];
    dc_create_view_option_pane(view, lr_view_option, &lr_x_angle, &lr_y_angle, &lr_z_angle, &lr_retract_gear, 20,
                               335, lr_ship_win_cb);
    // Only what is in use now moves up: under ROTATE the sliders are not, and keep their places.
    for (WNT_gadget &g : view->body.gadgets)
        if (g.kind != WN_GADGET_UNUSED)
            g.y -= 15;
    view->body.g.full_width = view->body.g.content_width = 300;
    view->body.g.content_height = 0;
    wnut_pane(w, 3, WN_PANE_BUTTONS, 0, &lr_no_fill, 320, 350, 400, 260, 100, 40);
    wnut_free_gadgets(w.panes[3].body);
}

// Ranges may be anything a far ship's flight left in its record: clamped before the conversion.
int32_t lr_range(const KZSHT_ship &s)
{
    return lr_whole(s.range);
}

// The selection the rebuild keeps: a ship no longer listed gives way to the player's own.
void lr_check_selection()
{
    bool listed = false;
    for (uint32_t i = 0; i < lr_ship_count && !listed; ++i)
        listed = lr_ship_list[i].id == lr_selected_ship;
    if (!listed)
        lr_selected_ship = 0;
}

/*
The target follows a changed selection; a station, planet or place target stays while the selection
does not move. A different ship restarts the lock-on, as every other way of targeting does.
*/
void lr_follow_selection()
{
    if (sc_screen_mode == SC_TARGET_INFO && lr_selected_ship != tg_target_ship)
        in_show_ship_info(lr_selected_ship);
    if (tg_target_ship != lr_selected_ship) {
        tg_target_kind = TG_SHIP;
        tg_target_lock = 0;
    }
    tg_target_ship = lr_selected_ship;
    if (tg_target_kind == TG_SHIP) {
        const KZSHT_ship *s = lr_ship(lr_selected_ship);
        tg_target_object = s ? s->poly : nullptr;
    }
}

} // namespace

/*
==================
lr_compare_range, lr_compare_activity, lr_compare_ship_type

Whether row a lists before row b. The keys alone never call two rows equal, which a sort cannot
take (it needs a strict order): ties go by ship index, ascending.
==================
*/
static bool lr_tie(const WNT_list_item &a, const WNT_list_item &b)
{
    return a.id < b.id;
}

bool lr_compare_range(const WNT_list_item &a, const WNT_list_item &b)
{
    const KZSHT_ship *sa = lr_ship(a.id), *sb = lr_ship(b.id);
    const int32_t ra = sa ? lr_range(*sa) : INT32_MAX, rb = sb ? lr_range(*sb) : INT32_MAX;
    // By the ranges as listed: a float that is not a number has no order of its own.
    return ra != rb ? ra < rb : lr_tie(a, b);
}

bool lr_compare_activity(const WNT_list_item &a, const WNT_list_item &b)
{
    const KZSHT_ship *sa = lr_ship(a.id), *sb = lr_ship(b.id);
    const uint32_t ka = sa ? lr_activity(*sa) : 255u, kb = sb ? lr_activity(*sb) : 255u;
    return ka != kb ? ka < kb : lr_tie(a, b);
}

bool lr_compare_ship_type(const WNT_list_item &a, const WNT_list_item &b)
{
    const KZSHT_ship *sa = lr_ship(a.id), *sb = lr_ship(b.id);
    if (sa && sb && sa->type != sb->type)
        return sa->type < sb->type;
    if (sa && sb && sa->design_number != sb->design_number)
        return sa->design_number < sb->design_number;
    return lr_tie(a, b);
}

bool lr_row_before(uint32_t key, const WNT_list_item &a, const WNT_list_item &b)
{
    switch (key) {
    case 0: return lr_compare_range(a, b);
    case 1: return lr_compare_activity(a, b);
    case 2: return lr_compare_ship_type(a, b);
    default: return lr_tie(a, b);
    }
}

/*
==================
lr_update_ship_list

Every ship in range (every live ship with the enhanced scanners) as a row; the player's own row
stays first and the rest are sorted; then the five windows and the target follow.
==================
*/
void lr_update_ship_list()
{
    lr_ship_count = 0;
    const bool scanners = lr_has_scanners();
    for (uint32_t i = 0; kz_ships && i < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        const KZSHT_ship *s = lr_ship(i);
        if (!s)
            continue;
        const int32_t range = lr_range(*s);
        if (!scanners && range >= LR_SCANNER_RANGE)
            continue;
        WNT_list_item &row = lr_ship_list[lr_ship_count++];
        std::snprintf(row.text, sizeof row.text, "%-3d %-12s %-9s %d", static_cast<int>(i), s->design.name,
                      kzsh_purpose_name(s->purpose), range);
        row.id = i;
    }
    if (lr_ship_count >= 2) {
        const uint32_t key = lr_sort_key;
        std::sort(lr_ship_list + 1, lr_ship_list + lr_ship_count,
                  [key](const WNT_list_item &a, const WNT_list_item &b) { return lr_row_before(key, a, b); });
    }
    lr_check_selection();
    for (WNT_window *w : lr_instances)
        if (w)
            lr_update_list_gadget(w);
    lr_follow_selection();
}

/*
==================
lr_update_list_gadget

One window's list set up again over the shared rows, the selection highlighted; the player's scroll
position stays, kept within the rows.
==================
*/
void lr_update_list_gadget(WNT_window *window)
{
    if (!window || window->panes[0].type != WN_PANE_BUTTONS)
        return;
    if (lr_refresh_trace)
        lr_refresh_trace(window);
    WNT_gadget &g = window->panes[0].body.gadgets[LR_LIST_GADGET];
    const int32_t scroll = g.kind == WN_LIST ? g.a.i : 0;
    WNT_gadget &list = wnut_gadget(window->panes[0].body, LR_LIST_GADGET, WN_LIST, "", 10, 20, lr_ship_win_cb);
    list.width = 37;
    list.height = static_cast<int32_t>(std::min(lr_ship_count, LR_VISIBLE_ROWS));
    list.d = lr_ship_list;
    list.b.u = lr_ship_count;
    list.c.u = 0;
    list.a.i = scroll;
    wn_select_list_item(&list, lr_selected_ship);
    wn_clamp_list_scroll(&list);
}

/*
==================
lr_select_target

The scanner follows a ship the player targeted some other way. Callers set the target first.
==================
*/
void lr_select_target()
{
    lr_selected_ship = tg_target_ship;
    lr_update_ship_list();
}

/*
==================
lr_create_ship_win

Fills a screen's LONG RANGE SCANNERS window and resets the shared state: each of the five
screens calls it once at start-up.
==================
*/
void lr_create_ship_win(WNT_window *window, WNT_window *next, WNT_window *previous)
{
    if (!window)
        return;
    lr_reset_state();
    WNT_window &w = *window;
    wn_init_window(&w);
    wnut_frame(w, "LONG RANGE SCANNERS", 100, 150, 750, 517, 50, 50, 750, 517);
    w.icon_x = 0, w.icon_y = 40;
    w.fill_colour = &in_window_settings.fill_colour;
    w.close_icon = 1;
    w.hidden = 1;
    w.next = next;
    w.previous = previous;
    lr_build_button_pane(w);
    lr_build_view_panes(w);
    lr_instances[lr_instance_slot(&w)] = &w;
}

/*
==================
lr_update_ship_win

A screen's per-frame call after drawing: while its window is open the highlighted row becomes the
selection and the list is rebuilt.
==================
*/
void lr_update_ship_win(WNT_window *window)
{
    if (!window || window->hidden)
        return;
    const WNT_gadget *list = lr_list_gadget(window);
    if (list && list->c.u < lr_ship_count && list->c.u < list->b.u)
        lr_selected_ship = lr_ship_list[list->c.u].id;
    lr_update_ship_list();
}

/*
==================
lr_registration_key

"ABC-123" or "ABC123", any case: three letters and three digits. A field shorter than that gives
no key, so nothing past what the player typed is read.
==================
*/
bool lr_registration_key(const char *field, char key[6])
{
    const size_t len = strnlen(field, LR_REGISTRATION_SIZE);
    const size_t second = len > 3 && field[3] == '-' ? 4 : 3;
    if (len < second + 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        key[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(field[k])));
        key[3 + k] = static_cast<char>(std::toupper(static_cast<unsigned char>(field[second + k])));
    }
    return true;
}

/*
==================
lr_find_registration

Only listed ships are found. A failure shows on all five screens' error windows.
==================
*/
void lr_find_registration()
{
    char key[6];
    if (lr_registration_key(lr_registration, key))
        for (uint32_t i = 0; i < lr_ship_count; ++i) {
            const KZSHT_ship *s = lr_ship(lr_ship_list[i].id);
            if (!s || std::memcmp(s->registration, key, 3) != 0 || std::memcmp(s->registration + 4, key + 3, 3) != 0)
                continue;
            const uint32_t ship = lr_ship_list[i].id;
            if (tg_target_kind != TG_SHIP || tg_target_ship != ship)
                tg_target_lock = 0;
            tg_target_ship = ship;
            tg_target_kind = TG_SHIP;
            tg_target_object = s->poly;
            lr_select_target();
            return;
        }
    const char *text = "Unable to Find Spacecraft";
    scwn_error_statement(text);
    dc_error_statement(text);
    glwn_display_error(text);
    slmpwn_display_error(text);
    in_error_statement(text);
}

/*
==================
lr_ship_win_cb

The sort buttons and FIND; the view buttons set their angles and show the choice in all five
windows.
==================
*/
void lr_ship_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 0) {
        if (gadget >= 21 && gadget <= 23)
            lr_sort_key = gadget - 21;
        else if (gadget == 32)
            lr_find_registration();
        return;
    }
    if (pane != LR_VIEW_PANE || gadget < 11 || gadget > 17)
        return;
    lr_view_option = gadget - 11;
    dc_preset_view_angles(lr_view_option, &lr_x_angle, &lr_y_angle, &lr_z_angle);
    for (WNT_window *w : lr_instances)
        if (WNT_pane *view = lr_view_pane(w))
            dc_set_view_option(view, lr_view_option);
}

/*
==================
lr_view_text

The view's lines for a ship: registration, mode, crime status, the reward only when there is one,
then the offences counted, without gaps from line 6.
==================
*/
int lr_view_text(uint32_t ship, char lines[LR_VIEW_LINES][LR_VIEW_LINE_SIZE])
{
    for (int n = 0; n < LR_VIEW_LINES; ++n)
        lines[n][0] = '\0';
    const KZSHT_ship *s = lr_ship(ship);
    if (!s)
        return 0;
    std::snprintf(lines[0], LR_VIEW_LINE_SIZE, "REGISTRATION  : %7.7s", s->registration);
    std::snprintf(lines[1], LR_VIEW_LINE_SIZE, "MODE          : %s", kzsh_mode_name(s->mode));
    std::snprintf(lines[2], LR_VIEW_LINE_SIZE, "CRIME STATUS  : %s", kzshcr_status_name(s->crime.status));
    const uint32_t bounty = kzshcr_det_bounty(ship);
    if (bounty != 0)
        std::snprintf(lines[3], LR_VIEW_LINE_SIZE, "REWARD        : \xA3%d", static_cast<int32_t>(bounty));
    const uint32_t counts[6] = {s->crime.criminal_damage, s->crime.common_assault, s->crime.police_assault,
                                s->crime.piracy,          s->crime.murder,         s->crime.police_murder};
    int line = 5;
    for (int k = 0; k < 6; ++k)
        if (counts[k] != 0)
            std::snprintf(lines[line++], LR_VIEW_LINE_SIZE, lr_offence_formats[k], static_cast<int32_t>(counts[k]));
    return line;
}

/*
==================
lr_ship_win_da_cb

The selected ship turning in the view, its gear moving towards the switch, and its details under it.
A selection whose record went free draws the backdrop alone.
==================
*/
void lr_ship_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    LOG_TRACE("Start drawing Ship %d", static_cast<int>(lr_selected_ship));
    float factor = 0.46206f;
    dc_prepare_view_port(x + 2, y + 2, 396, &factor);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 0);
    dc_prepare_view_port(x + 2, y + 2, 396, &factor);
    d3d_set_render_state(LR_RS_COLORKEYENABLE, 0);
    d3d_set_render_state(LR_RS_COLORKEYBLENDENABLE, 0);
    if (lr_view_option == 0)
        lr_y_angle = (lr_y_angle + 30) % 3600;
    KZSHT_ship *s = kz_ships && lr_selected_ship < static_cast<uint32_t>(KZ_MAX_SHIPS) &&
                            kz_ships[lr_selected_ship].poly
                        ? &kz_ships[lr_selected_ship]
                        : nullptr;
    if (s) {
        SDSHT_ship_design &d = s->design;
        const int32_t full = static_cast<int32_t>(std::min<uint32_t>(d.gear[0].full_extension, INT32_MAX));
        if (lr_retract_gear == 0)
            lr_gear_extension = std::min(lr_gear_extension + 10, full);
        else
            lr_gear_extension = std::max(lr_gear_extension - 10, 0);
        const uint32_t kept[2] = {d.gear[0].extension, d.gear[1].extension};
        d.gear[0].extension = d.gear[1].extension = static_cast<uint32_t>(lr_gear_extension);
        if (factor > 0.0f) {
            const float pos[3] = {0.0f, 0.0f, d.radius / factor};
            rnsh_render_info_ship(&d, pos, lr_x_angle % 3600, lr_y_angle % 3600, lr_z_angle % 3600, -1, s);
        }
        d.gear[0].extension = kept[0], d.gear[1].extension = kept[1];
    }
    d3d_set_render_state(LR_RS_COLORKEYENABLE, 0);
    if (s) {
        char lines[LR_VIEW_LINES][LR_VIEW_LINE_SIZE];
        const int used = lr_view_text(lr_selected_ship, lines);
        for (int n = 0; n < used; ++n)
            if (lines[n][0])
                rndd_draw_str(nullptr, lines[n], in_window_settings.text_colour, x + 10, y + 330 + (n + 1) * LR_FONT_HEIGHT,
                              rndd_font.sheet, 7, LR_FONT_HEIGHT, rndd_font.cell_size);
        rnsh_draw_damage(s, in_window_settings.text_colour, x + 250, y + 330 + LR_FONT_HEIGHT, 60);
    }
    d3d_set_proj_transform();
}
