// The windows of every screen: the bevelled box, the progress box and the mouse pointer.
#include "ui/ui_local.h"

#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform_input.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

uint32_t wn_cursor_kind = WN_POINTER_ARROW;
uint32_t wn_hover_z = 0;

static const uint32_t wn_black = 0;

/*
==================
wn_init

Window-module start-up, after the textures are loaded: the font's sizes (the sheet is texture
slot 65), the skin's master copy and its tint.
==================
*/
void wn_init()
{
    rndd_font = {&bm_textures[RNDD_FONT_SLOT], WN_GW, WN_GH, 16};
    wnut_skin_image = &bm_textures[WNUT_SKIN_IMAGE_SLOT];
    wnut_skin_master = &bm_textures[WNUT_SKIN_MASTER_SLOT];
    wnut_load_skin();
    wnut_build_skin();
}

/*
==================
wn_init_window

A window with the settings' colours, no panes (every pane byte 0xFF, so every gadget, menu and item
reads unused) and no auto-close. Opened-at and the interaction fields from the active pane on are
left as they are.
==================
*/
void wn_init_window(WNT_window *w)
{
    w->title[0] = '\0';
    w->kind = WN_NORMAL_WINDOW;
    w->title_colour = &in_window_settings.title_colour;
    w->frame_colour = &in_window_settings.frame_colour;
    w->corner_colour = &in_window_settings.corner_colour;
    w->fill_colour = &in_window_settings.fill_colour;
    w->x = w->y = w->icon_x = w->icon_y = w->width = w->height = 0;
    w->min_width = w->min_height = w->max_width = w->max_height = 0;
    w->z_order = 0;
    w->next = w->previous = nullptr;
    w->iconised = w->close_icon = w->hidden = w->stay_on_top = 0;
    w->auto_close = WN_NEVER;
    w->mouse_state = WN_MS_NONE;
    std::memset(static_cast<void *>(w->panes), 0xFF, sizeof w->panes);
}

/*
==================
wn_init_gadget

A centred push button in the settings' colours with automatic size; the callback, the bar colour
and kind fields A to C are the builder's.
==================
*/
void wn_init_gadget(WNT_gadget *g)
{
    g->label[0] = '\0';
    g->kind = WN_PUSH_BUTTON;
    g->alignment = 1;
    g->hide_value = 0;
    g->button_colour = &in_window_settings.button_colour;
    g->title_colour = &in_window_settings.title_colour;
    g->text_colour = &in_window_settings.text_colour;
    g->x = g->y = 0;
    g->width = g->height = -1;
    g->d = nullptr;
}

/*
==================
wn_init_choice

A drop-down choice: left-aligned, its kind fields all cleared.
==================
*/
void wn_init_choice(WNT_gadget *g)
{
    wn_init_gadget(g);
    g->kind = WN_CHOICE;
    g->alignment = 0;
    g->a.u = g->b.u = 0;
    g->c.id = nullptr;
}

/*
==================
wn_init_menu

A menu in use with no items; the item count is the builder's.
==================
*/
void wn_init_menu(WNT_menu *m)
{
    m->label[0] = '\0';
    m->in_use = 1;
    m->alignment = 0;
    m->corner_colour = &in_window_settings.corner_colour;
    m->title_colour = &in_window_settings.title_colour;
    m->text_colour = &in_window_settings.text_colour;
    m->x = 0;
    m->width = m->height = -1;
    m->callback = nullptr;
    m->window = nullptr;
    m->first_item = -1;
}

/*
==================
wn_init_menu_item

A menu item in use; the menu it belongs to is the builder's.
==================
*/
void wn_init_menu_item(WNT_menu_item *item)
{
    item->label[0] = '\0';
    item->in_use = 1;
    item->alignment = 0;
    item->corner_colour = &in_window_settings.corner_colour;
    item->title_colour = &in_window_settings.title_colour;
    item->text_colour = &in_window_settings.text_colour;
    item->width = item->height = -1;
    item->callback = nullptr;
    item->window = nullptr;
}

/*
==================
wn_number_windows

From any window of a list, z-orders 1, 2, 3 ... from its head.
==================
*/
void wn_number_windows(WNT_window *window)
{
    while (window && window->previous)
        window = window->previous;
    uint32_t z = 1;
    for (; window; window = window->next)
        window->z_order = z++;
}

/*
==================
wn_select_list_item

Selects the first entry with the id and returns 0; 1 and the selection kept when none has it.
==================
*/
uint32_t wn_select_list_item(WNT_gadget *g, uint32_t id)
{
    const WNT_list_item *items = static_cast<const WNT_list_item *>(g->d);
    for (uint32_t i = 0; items && i < g->b.u; ++i)
        if (items[i].id == id) {
            g->c.u = i;
            return 0;
        }
    return 1;
}

/*
==================
wn_clamp_list_scroll

Keeps a list's scroll offset within its entries: 0 when they all fit, else at most the hidden
height. A negative offset is left alone.
==================
*/
void wn_clamp_list_scroll(WNT_gadget *g)
{
    const int32_t content = static_cast<int32_t>(g->b.u) * WN_GH;
    const int32_t visible = g->height * WN_GH;
    if (visible > content)
        g->a.i = 0;
    else if (g->a.i > content - visible)
        g->a.i = content - visible;
}

/*
==================
wn_set_label

Builders put star, species and file names into titles and labels: formatted within the field.
==================
*/
void wn_set_label(char (&label)[WN_LABEL_SIZE], const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(label, WN_LABEL_SIZE, format, args);
    va_end(args);
}

void wn_text(const char *text, uint32_t colour, int32_t x, int32_t y)
{
    const RNDDT_font &f = rndd_font;
    rndd_draw_str_buf(rndd_draw_context.window_pixels, text, colour, x, y, f.sheet, f.glyph_width,
                      f.glyph_height, f.cell_size);
}

void wn_text_n(const char *text, size_t length, uint32_t colour, int32_t x, int32_t y)
{
    char line[256];
    // A line longer than the buffer cannot show anyway: the widest screen holds 230 glyphs.
    const size_t n = std::min(length, sizeof line - 1);
    std::memcpy(line, text, n);
    line[n] = '\0';
    wn_text(line, colour, x, y);
}

WNT_mouse wn_mouse()
{
    return {game_mouse_x,
            game_mouse_y,
            game_old_mouse_x,
            game_old_mouse_y,
            di_mouse_state.buttons[0] != 0,
            di_old_mouse_state.buttons[0] != 0};
}

uint8_t *wn_lock(const char *function)
{
    uint8_t *pixels = rndd_lock_back_buffer(function, true);
    if (pixels)
        rndd_draw_context.window_pixels = pixels;
    return pixels;
}

bool wn_unlock(const char *function)
{
    rndd_unlock_back_buffer(function);
    return in_dx.dd_result == HOST_OK;
}

/*
==================
wn_simple_window

A bevelled box, locking the back buffer itself: the fill, sixteen one-pixel lines in the frame
colour's two shades and twelve black notches. The caller draws any text afterwards.
==================
*/
void wn_simple_window(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t *frame_colour,
                      const uint32_t *fill_colour)
{
    const uint32_t fill = *fill_colour;
    const bool darken = (fill >> 24) == WN_DARKEN_MARK;
    if (darken)
        wnut_darken_area(fill, x, y, w, h);

    uint8_t *pixels = rndd_lock_back_buffer("wn_simple_window", true);
    if (!pixels)
        return;
    rndd_draw_context.window_pixels = pixels;
    if (fill != WN_NO_FILL && !darken)
        wnut_fill_area(x, y, w, h, fill);

    uint32_t L, D;
    wnut_det_bevel_colours(*frame_colour, &L, &D);
    wnut_draw_hline(x, x + w - 3, y, D);
    wnut_draw_hline(x + 3, x + w, y + h, L);
    wnut_draw_hline(x, x + w, y - 1, L);
    wnut_draw_hline(x, x + w, y + h + 1, D);
    wnut_draw_hline(x - 1, x + 10, y - 2, L);
    wnut_draw_hline(x + w - 3, x + w + 1, y - 2, L);
    wnut_draw_hline(x - 1, x + 3, y + h + 2, D);
    wnut_draw_hline(x + w - 9, x + w + 1, y + h + 2, D);
    wnut_draw_vline(x, y, y + h - 3, D);
    wnut_draw_vline(x + w, y + 3, y + h, L);
    wnut_draw_vline(x - 1, y, y + h, L);
    wnut_draw_vline(x + w + 1, y, y + h, D);
    wnut_draw_vline(x - 2, y - 1, y + 5, L);
    wnut_draw_vline(x - 2, y + h - 3, y + h + 1, L);
    wnut_draw_vline(x + w + 2, y - 1, y + 2, D);
    wnut_draw_vline(x + w + 2, y + h - 5, y + h + 1, D);

    // The notches, each kept where the bevel's own lines may draw.
    const int32_t notches[12][2] = {
        {x + 8, y},         {x + 9, y - 1},         {x + w - 3, y - 1},     {x + w - 8, y + h},
        {x + w - 9, y + h + 1}, {x + 3, y + h + 1}, {x, y + 4},             {x - 1, y + 5},
        {x - 1, y + h - 3}, {x + w, y + h - 4},     {x + w + 1, y + h - 5}, {x + w + 1, y + 3},
    };
    const RNT_view_window &v = rn_view_window;
    const RNDD_target t = rndd_target(pixels);
    for (const auto &p : notches)
        if (p[0] >= v.left + 1 && p[0] < v.right && p[1] >= v.top + 1 && p[1] < v.bottom)
            rndd_put(t, p[0], p[1], rndd_pack(0));
    rndd_unlock_back_buffer("wn_simple_window");
}

/*
==================
wn_prepare_status

Copies the shown frame into the back buffer so that progress boxes appear over the last frame.
==================
*/
void wn_prepare_status()
{
    const HostRect screen = {0, 0, sc_screen.width, sc_screen.height};
    in_dx.dd_result = host_surface_blt(in_dx.back_buffer, &screen, in_dx.primary, &screen);
    if (in_dx.dd_result != HOST_OK)
        LOG_ERROR("Failed to Blit : %x", static_cast<unsigned>(in_dx.dd_result));
}

/*
==================
wn_show_progress

The loading box with a message and, for a percent up to 100, a bar; flipped to the screen at once,
since the frame loop is held up by the long operation. Position 0 is the top, 1 the middle and
2 (what every caller uses, and any other value) the bottom.
==================
*/
void wn_show_progress(const char *message, int32_t percent, int32_t position)
{
    const int32_t W = sc_screen.width, H = sc_screen.height;
    const int32_t bx = W / 2 - 200;
    const int32_t by = position == 0 ? 50 : (position == 1 ? H / 2 - 25 : H - 100);
    const RNDDT_font &f = rndd_font;

    wn_simple_window(bx, by, 400, 50, &in_window_settings.frame_colour, &wn_black);
    rndd_draw_str(0, message, in_window_settings.text_colour, bx + 10, by + 10, f.sheet,
                  f.glyph_width, f.glyph_height, f.cell_size);
    const uint32_t p = static_cast<uint32_t>(percent);
    if (p < 101) {
        rndd_draw_box(bx + 10, by + 28, 380, 14, in_window_settings.frame_colour);
        rndd_draw_filled_box(bx + 12, by + 30, static_cast<int32_t>(p * 376 / 100), 11,
                             WN_PROGRESS_BAR_COLOUR);
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", percent);
        rndd_draw_str(0, text, in_window_settings.text_colour, bx + 20, by + 31, f.sheet,
                      f.glyph_width, f.glyph_height, f.cell_size);
    }

    // A flip that keeps failing must not hang the loading screen.
    for (int tries = 0; tries < WN_FLIP_TRIES; ++tries)
        if (dd_flip_primary() == 0)
            return;
    LOG_ERROR("Failed to Flip : %x", static_cast<unsigned>(in_dx.dd_result));
}

/*
==================
wn_draw_cursor

The mouse pointer, drawn keyed from its sheet in the shape window input chose this frame; the
caller has set the view window to the whole screen.
==================
*/
void wn_draw_cursor()
{
    const bool large = in_window_settings.large_pointer != 0;
    const int32_t s = large ? WN_POINTER_CELL_LARGE : WN_POINTER_CELL;
    const int32_t row = large ? 64 : 0;
    int32_t cx = 0, cy = row, ox = 0, oy = 0;
    switch (wn_cursor_kind) {
    case 1: // top-left and bottom-right corners
    case 4:
        cx = 32, ox = -8, oy = -8;
        break;
    case 2: // bottom-left and top-right corners
    case 3:
        cx = 64, ox = -8, oy = -8;
        break;
    case 5: // top and bottom edges
    case 6:
        cx = 96, oy = -8;
        break;
    case 7: // left and right edges
    case 8:
        cy = row + 32, ox = -8;
        break;
    default: // the arrow, also for the close and iconise kinds
        break;
    }
    rndd_draw_sub_sprite_vd(0, game_mouse_x + ox, game_mouse_y + oy, cx, cy, s, s,
                            &bm_textures[WN_POINTER_SLOT], 0);
}
