// The help overlay: the HELP window with its page menu, the page skeleton every page shares and the
// CONTROLS page with its text topics.
#include "screens/cockpit/help.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

uint8_t hl_help_active = 0;
WNT_window *hl_help_win = nullptr;
char hl_help_text[HL_HELP_TEXT_SIZE] = {};
uint32_t hlgn_page = 0;
WNT_list_item hlgn_topic_items[HLGN_MAX_TOPICS] = {};
BMT_texture hl_help_bitmap = {};
uint32_t hl_help_bitmap_mode = 3;

// No topic has a picture, so each fills the right-hand side with its text; a row naming a bitmap
// would show it in the view above the text.
const HLGNT_help_page hlgn_help_pages[] = {
    {"Global Ctrl", "help/general/screen_controls.txt", "", 3},
    {"Main Screen Ctrl", "help/general/main_controls.txt", "", 3},
    {"Tactical Ctrl", "help/general/tactical_controls.txt", "", 3},
    {"System Map Ctrl", "help/general/system_controls.txt", "", 3},
    {"Galactic Map Ctrl", "help/general/galactic_controls.txt", "", 3},
    {"", "", "", 2},
};

namespace {

constexpr int HL_WINDOWS = 1;
const uint32_t hl_no_fill = WN_NO_FILL;
WNT_window *hl_win_list[HL_WINDOWS] = {};

constexpr int HL_MENU_PANE = 0, HL_LIST_PANE = 1, HL_VIEW_PANE = 2, HL_TEXT_PANE = 3, HL_OPTION_PANE = 4;

struct HLT_menu_button {
    int32_t y;
    const char *label;
};

// The reference pages' builders answer to gadgets 1-4; STAR TYPES has a button of its own so the
// page its callback knows can be reached.
const HLT_menu_button hl_menu_buttons[] = {
    {10, "CONTROLS"}, {30, "SHIPS"}, {50, "CANNONS"}, {70, "ORDNANCE"}, {90, "STAR TYPES"},
};

void hl_mark_pane_empty(int index)
{
    WNT_pane &p = hl_help_win->panes[index];
    p.type = WN_PANE_UNUSED;
    p.body.frame_style = 0;
    p.body.g = {};
}

uint32_t hlgn_topic_count()
{
    uint32_t n = 0;
    while (n < HLGN_MAX_TOPICS && hlgn_help_pages[n].title[0] != '\0')
        ++n;
    return n;
}

} // namespace

/*
==================
hl_read_help_text

The topic files are plain text from outside: nothing is trusted but the buffer's size. CRLF line
ends become LF (CRs before an LF go), so a file saved elsewhere shows no stray glyphs at the line ends.
==================
*/
uint32_t hl_read_help_text(const char *path, char *buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    FILE *fp = std::fopen(path, "rb");
    if (!fp) {
        LOG_ERROR("Unable to open File %s", path);
        return 0;
    }
    size_t n = std::fread(buffer, 1, size - 1, fp);
    std::fclose(fp);
    buffer[n] = '\0';
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        if (buffer[i] == '\r') {
            size_t j = i;
            while (j < n && buffer[j] == '\r')
                ++j;
            if (j < n && buffer[j] == '\n') {
                i = j - 1; // every CR of a run before LF
                continue;
            }
        }
        buffer[out++] = buffer[i];
    }
    buffer[out] = '\0';
    return static_cast<uint32_t>(out);
}

/*
==================
hl_create_help_win

The window with its menu only; the page area stays empty until a page is chosen.
==================
*/
void hl_create_help_win()
{
    WNT_window &w = *hl_help_win;
    wnut_frame(w, "HELP", 100, 150, 770, 500, 50, 50, 770, 500);
    w.icon_x = 0, w.icon_y = 40;
    w.close_icon = 0;
    w.hidden = 0;
    for (int i = 0; i < WN_MAX_PANES; ++i)
        hl_mark_pane_empty(i);
    WNT_pane_body &b = wnut_pane(w, HL_MENU_PANE, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20,
                                 110, 260, 110, 40);
    b.g.content_width = 110, b.g.content_height = 260;
    wnut_free_gadgets(b);
    int index = 0;
    for (const HLT_menu_button &m : hl_menu_buttons) {
        WNT_gadget &g = wnut_gadget(b, index++, WN_PRESS_BUTTON, m.label, 10, m.y, hl_help_win_cb);
        g.width = 90;
    }
}

/*
==================
hl_init

The window is built once; the pages are built only when the menu asks for them.
==================
*/
void hl_init()
{
    hl_help_win = wnut_alloc_window("hl_help_win");
    hl_create_help_win();
    hl_win_list[0] = hl_help_win;
    wn_number_windows(hl_help_win);
    hl_help_text[0] = '\0';
    hlgn_page = 0;
    hl_help_bitmap = {};
    hl_help_bitmap.pixels = in_malloc(HL_HELP_BITMAP_SIZE, "Help Bitmap");
    if (!hl_help_bitmap.pixels)
        LOG_ERROR("Unable to allocate memory for Texture Map : %s", "HELP Bitmap");
    hl_help_ship.ship_type = 255;
    hlst_reserve_help_poly();
}

/*
==================
hl_load_help_bitmap

A topic's picture into the help bitmap at the display's depth. The file is from outside: one that
cannot be read, is not of 8 or 24 bits or would not fit the 1 MB store is logged and refused (0),
and the bitmap keeps no picture.
==================
*/
int hl_load_help_bitmap(const char *path, uint32_t mode)
{
    hl_help_bitmap.width = hl_help_bitmap.height = 0;
    hl_help_bitmap.path[0] = '\0';
    BMT_bitmap bitmap;
    if (!hl_help_bitmap.pixels || bm_load_bmp_file(path, &bitmap)) {
        LOG_ERROR("Unable to Load BMP File : %s", path);
        return 0;
    }
    const BMT_info_header &info = bitmap.info_header;
    const uint64_t bytes = uint64_t(uint32_t(info.width)) * uint32_t(info.height) * (bm_is_16bit() ? 2 : 4);
    if ((info.bit_count != 8 && info.bit_count != 24) || bytes > HL_HELP_BITMAP_SIZE) {
        LOG_ERROR("Help Bitmap cannot hold %s : %d x %d x %d", path, int(info.width), int(info.height),
                  int(info.bit_count));
        LOG_ERROR("Unable to Load BMP File : %s", path);
        bm_free_bitmap(&bitmap);
        return 0;
    }
    hl_help_bitmap.width = uint16_t(info.width);
    hl_help_bitmap.height = uint16_t(info.height);
    std::snprintf(hl_help_bitmap.path, sizeof hl_help_bitmap.path, "%.100s", path);
    bm_copy_bmp_to_text_map(&bitmap, &hl_help_bitmap, 0, nullptr);
    bm_free_bitmap(&bitmap);
    hl_help_bitmap_mode = mode;
    return 1;
}

/*
==================
hlgn_help_win_da_cb

The topic's picture centred on the help view's starry backdrop; with mode 3 over a darkened
rectangle and with its black pixels left out.
==================
*/
void hlgn_help_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    hl_draw_view_background(x, y, 0);
    if (hl_help_bitmap.pixels && hl_help_bitmap.width > 0 && hl_help_bitmap.height > 0) {
        const int32_t h = 396 * int32_t(sc_screen.vfov) / 300;
        const int32_t left = x + 1 + 198 - hl_help_bitmap.width / 2;
        const int32_t top = y + 1 + h / 2 - hl_help_bitmap.height / 2;
        if (hl_help_bitmap_mode == 3)
            wnut_darken_area(0xFE000000u, left, top, hl_help_bitmap.width, hl_help_bitmap.height);
        rndd_clip_sprite_vd(nullptr, left, top, &hl_help_bitmap, hl_help_bitmap_mode);
    }
    hl_finish_view();
}

/*
==================
hl_clear_page

Panes 1 to 4 empty and the text gone: a page builder starts from here.
==================
*/
void hl_clear_page()
{
    if (!hl_help_win)
        return;
    for (int i = HL_LIST_PANE; i <= HL_OPTION_PANE; ++i)
        hl_mark_pane_empty(i);
    hl_help_text[0] = '\0';
}

/*
==================
hl_help_win_cb

The menu: each button builds its page over the page area.
==================
*/
void hl_help_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != HL_MENU_PANE)
        return;
    switch (gadget) {
    case 0: hlgn_create_help_win(); break;
    case 2: hlwp_create_gun_win(); break;
    case 3: hlwp_create_missile_win(); break;
    case 4: hlst_create_star_win(); break;
    case 1: hlsh_create_ship_win(); break;
    default: break;
    }
}

/*
==================
hl_build_page

The skeleton every page starts from: the page area emptied, the list of its rows under its title
with the first highlighted, and the text pane below the view.
==================
*/
void hl_build_page(const char *title, WNT_list_item *items, uint32_t rows, WNT_callback callback)
{
    if (!hl_help_win)
        return;
    hl_clear_page();
    WNT_window &w = *hl_help_win;
    WNT_pane_body &b = wnut_pane(w, HL_LIST_PANE, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 150, 20,
                                 160, 260, 100, 40);
    wnut_free_gadgets(b);
    WNT_gadget &list = wnut_gadget(b, 0, WN_LIST, "", 10, 20, callback);
    list.width = 18;
    list.height = static_cast<int32_t>(std::min<uint32_t>(rows, 20));
    list.a.i = 0;
    list.b.u = rows;
    list.c.u = 0;
    list.d = items;
    wnut_gadget(b, 1, WN_LABEL, title, 8, 8, nullptr);
    wnut_text_pane(wnut_pane(w, HL_TEXT_PANE, WN_PANE_TEXT, 1, &hl_no_fill, 330, 350, 400, 260, 100, 40),
                   hl_help_text);
}

/*
==================
hl_star_page_layout

STAR TYPES sets its list 10 to the left, wider and taller, and its text under the view at x 320.
==================
*/
void hl_star_page_layout()
{
    if (!hl_help_win)
        return;
    WNT_pane_body &list = hl_help_win->panes[HL_LIST_PANE].body;
    list.g.x = 140;
    WNT_gadget &g = list.gadgets[0];
    g.width = 20;
    g.height = static_cast<int32_t>(std::min<uint32_t>(g.b.u, 24));
    hl_help_win->panes[HL_TEXT_PANE].body.g.x = 320;
}

/*
==================
hl_text_only

A page without a view: its text takes the whole right-hand side.
==================
*/
void hl_text_only()
{
    if (!hl_help_win)
        return;
    hl_mark_pane_empty(HL_VIEW_PANE);
    WNT_pane_body &text = hl_help_win->panes[HL_TEXT_PANE].body;
    text.g.y = 20;
    text.g.full_height = 590;
}

/*
==================
hlgn_create_help_win

The topic list, the view and the text pane; the first topic shown.
==================
*/
void hlgn_create_help_win()
{
    if (!hl_help_win)
        return;
    const uint32_t rows = hlgn_topic_count();
    for (uint32_t i = 0; i < rows; ++i) {
        std::snprintf(hlgn_topic_items[i].text, sizeof hlgn_topic_items[i].text, "%.79s",
                      hlgn_help_pages[i].title);
        hlgn_topic_items[i].id = i;
    }
    hl_build_page("CONTROLS", hlgn_topic_items, rows, hlgn_help_win_cb);
    hlgn_page = 0;
    WNT_pane_body &view = wnut_pane(*hl_help_win, HL_VIEW_PANE, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour,
                                    330, 20, 400, 329, 400, 329);
    view.drawing = {};
    hlgn_load_help();
}

/*
==================
hlgn_load_help

Topic hlgn_page: its text under the view, and its picture in the view; a topic without a picture
gives its text the whole right-hand side, one whose picture cannot be loaded shows no view.
==================
*/
void hlgn_load_help()
{
    if (!hl_help_win || hlgn_page >= hlgn_topic_count())
        return;
    const HLGNT_help_page &topic = hlgn_help_pages[hlgn_page];
    WNT_window &w = *hl_help_win;
    WNT_pane_body &text = w.panes[HL_TEXT_PANE].body;
    text.g.x = 320, text.g.y = 350;
    text.g.min_width = 100, text.g.min_height = 40;
    text.g.full_width = 400, text.g.full_height = 260;
    text.g.content_width = text.g.content_height = 0;
    text.g.scroll_x = text.g.scroll_y = 0;
    hl_help_text[0] = '\0';
    if (topic.text_file[0] != '\0')
        hl_read_help_text(topic.text_file, hl_help_text, HL_HELP_TEXT_SIZE);
    WNT_pane_body &view = wnut_pane(w, HL_VIEW_PANE, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 320, 20,
                                    400, 329, 400, 329);
    view.drawing = {};
    view.drawing.draw = hlgn_help_win_da_cb;
    if (topic.bitmap_file[0] == '\0')
        hl_text_only();
    else if (!hl_load_help_bitmap(topic.bitmap_file, topic.bitmap_mode))
        hl_mark_pane_empty(HL_VIEW_PANE);
}

/*
==================
hlgn_help_win_cb

A click on another topic shows it; the highlighted one again reads nothing.
==================
*/
void hlgn_help_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != HL_LIST_PANE || gadget != 0 || !hl_help_win)
        return;
    const uint32_t row = hl_help_win->panes[HL_LIST_PANE].body.gadgets[0].c.u;
    if (row == hlgn_page || row >= hlgn_topic_count())
        return;
    hlgn_page = row;
    hlgn_load_help();
}

/*
==================
hl_win_get_user_input

The mouse for the help window; its mouse state, so the screen below does not take the same click.
==================
*/
int hl_win_get_user_input()
{
    if (!hl_help_win)
        return 0;
    return static_cast<int>(wn_window_set_input(hl_win_list, HL_WINDOWS));
}

void hl_draw_help_win()
{
    if (!hl_help_win)
        return;
    wn_draw_window_set(hl_win_list, HL_WINDOWS);
}
