// Window system and 2-D drawing into the locked back buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"

/* ---- draw context, view window and pixel formats (render_dd.cpp) ---- */

// The locked back buffer every 2-D writer shares.
struct RNDDT_draw_context {
    HostSurfaceDesc surface_desc; // filled by each Lock; its pitch is read only by the frame trace
    int32_t row_pitch;            // bytes per row for every writer: the primary surface's pitch
    uint8_t *window_pixels;       // the window drawing's copy of its locked address
};
extern RNDDT_draw_context rndd_draw_context;

// The one current 2-D clip rectangle; each primitive decides itself whether an edge is inside.
struct RNT_view_window {
    int32_t left;
    int32_t right;
    int32_t half_width;
    int32_t top;
    int32_t bottom;
    int32_t half_height;
    int32_t proj_scale;
};
extern RNT_view_window rn_view_window;

// The 7 x 11 bitmap font on a 16 x 16 sheet of square cells (texture slot 65).
struct RNDDT_font {
    BMT_texture *sheet;
    int32_t glyph_width;
    int32_t glyph_height;
    int32_t cell_size;
};
extern RNDDT_font rndd_font;

constexpr int RNDD_FONT_SLOT = 65;
constexpr int RNDD_FONT_CELLS = 16; // cells across and down the sheet

// 0x00RRGGBB to the 16-bit pixel: 5 bits each at 11, 6 and 0, bit 5 clear (not 5-6-5).
constexpr uint16_t rndd_pack16(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 19) & 31) << 11 | ((c >> 11) & 31) << 6 | ((c >> 3) & 31));
}

void rndd_start_dd();
// Attaches (unless the caller keeps the surface already there) and locks the back buffer into
// surface_desc; nullptr after logging the failure under the caller's name. No call is retried.
uint8_t *rndd_lock_back_buffer(const char *function, bool attach);
void rndd_unlock_back_buffer(const char *function, const char *message = "Failed to Unlock Backbuffer");

/* ---- boxes and lines (render_dd.cpp) ---- */
void rndd_draw_box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void rndd_draw_box_buf(uint8_t *pixels, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void rndd_draw_screen_box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void rndd_draw_filled_box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void rndd_draw_hline(int32_t x0, int32_t x1, int32_t y, uint32_t colour);
void rndd_draw_hline_buf(uint8_t *pixels, int32_t x0, int32_t x1, int32_t y, uint32_t colour);
void rndd_draw_vline(int32_t x, int32_t y0, int32_t y1, uint32_t colour);
void rndd_draw_vline_buf(uint8_t *pixels, int32_t x, int32_t y0, int32_t y1, uint32_t colour);
void rndd_draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour1,
                    uint32_t colour2, uint32_t colour3, uint32_t width);
void rndd_draw_line16b(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour1,
                       uint32_t colour2, uint32_t colour3, uint32_t width);
void rndd_draw_line32b(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour1,
                       uint32_t colour2, uint32_t colour3, uint32_t width);
void rndd_clip_line_x(int32_t *x, int32_t *y, float slope);
void rndd_clip_line_y(int32_t *x, int32_t *y, float slope);

/* ---- sprites (render_dd.cpp) ---- */
constexpr uint32_t RNDD_SPRITE_OPAQUE = 2; // low byte of the mode; every other value keys out 0

void rndd_draw_sprite_vd(void *reserved, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode);
void rndd_clip_sprite_vd(void *reserved, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode);
void rndd_draw_sprite_vd16b(void *reserved, int32_t x, int32_t y, const BMT_texture *image,
                            uint32_t mode);
void rndd_draw_sprite_vd32b(void *reserved, int32_t x, int32_t y, const BMT_texture *image,
                            uint32_t mode);
void rndd_draw_sub_sprite_vd(void *reserved, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                             int32_t cell_w, int32_t cell_h, const BMT_texture *sheet, uint32_t mode);
void rndd_clip_sub_sprite_vd(void *reserved, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                             int32_t cell_w, int32_t cell_h, const BMT_texture *sheet, uint32_t mode);
void rndd_draw_sub_sprite_vd16b(void *reserved, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                                int32_t cell_w, int32_t cell_h, const BMT_texture *sheet,
                                uint32_t mode);
void rndd_draw_sub_sprite_vd32b(void *reserved, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                                int32_t cell_w, int32_t cell_h, const BMT_texture *sheet,
                                uint32_t mode);

// Blits of an image's texture surface; nothing calls them.
void rndd_draw_sprite(void *reserved, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode);
void rndd_draw_scaled_sprite(void *reserved, int32_t cx, int32_t cy, int32_t half_w, int32_t half_h,
                             const BMT_texture *image, uint32_t mode);

/* ---- discs (render_dd.cpp) ---- */
constexpr uint32_t RNDD_NO_COLOUR = 0xFFFF; // a disc part in this colour is left out

void rndd_draw_sphere(uint32_t x, uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill);
void rndd_draw_sphere16b(uint32_t x, uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill);
void rndd_draw_sphere32b(uint32_t x, uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill);

/* ---- bitmap font text (render_dd.cpp) ---- */
void rndd_draw_str(void *reserved, const char *text, uint32_t colour, int32_t x, int32_t y,
                   const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell);
void rndd_draw_str_buf(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y,
                       const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell);
void rndd_draw_num(void *reserved, int32_t value, uint32_t colour, int32_t x, int32_t y,
                   const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell);
void rndd_draw_num_buf(uint8_t *pixels, int32_t value, uint32_t colour, int32_t x, int32_t y,
                       const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell);
void rndd_draw_str16b(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y,
                      const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell);
void rndd_draw_str32b(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y,
                      const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell);

/* ---- view window save, bevels, lines and fills through window_pixels (win_util.cpp) ---- */
extern RNT_view_window wnut_saved_view_window;

void wnut_save_view_window();
void wnut_restore_view_window();
void wnut_det_bevel_colours(uint32_t colour, uint32_t *light, uint32_t *dark);
void wnut_draw_hline(int32_t x0, int32_t x1, int32_t y, uint32_t colour);
void wnut_draw_vline(int32_t x, int32_t y0, int32_t y1, uint32_t colour);
void wnut_fill_area(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

/* ---- windows: records, the simple box, the progress box and the pointer (win.cpp) ---- */
// One list entry.
struct WNT_list_item {
    char text[80];
    uint32_t id;
};
static_assert(sizeof(WNT_list_item) == 84);

// A gadget; the fields of the list kind that other modules write. The full record comes with
// the window system.
struct WNT_gadget {
    uint32_t entry_count;
    uint32_t selected;
    uint32_t scroll; // pixel scroll offset
    WNT_list_item *items;
};

// A window record; its fields come with the window system.
struct WNT_window {
    uint32_t hidden;
    uint32_t iconised;
};

void wn_init();
void wn_init_window(WNT_window *window);
void wn_init_gadget(WNT_gadget *gadget);
void wn_raise_window(WNT_window *window);
void wn_clamp_list_scroll(WNT_gadget *gadget);

// The pointer shape that window input chose this frame, and the depth of the window that chose it.
extern uint32_t wn_mouse_pointer;
extern uint32_t wn_mouse_pointer_depth;
constexpr uint32_t WN_POINTER_ARROW = 0;

constexpr int WN_POINTER_SLOT = 8;       // texture slot of the pointer sheet
constexpr int WN_POINTER_CELL = 23;      // pixels of a pointer cell
constexpr int WN_POINTER_CELL_LARGE = 30;
constexpr uint32_t WN_NO_FILL = 0xFFFFFFFF;
constexpr uint32_t WN_DARKEN_MARK = 0xFE; // top byte of a fill that darkens instead
constexpr uint32_t WN_PROGRESS_BAR_COLOUR = 0xDF0000;
constexpr int WN_FLIP_TRIES = 100;        // a progress flip gives up after this many refusals

void wn_simple_window(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t *frame_colour,
                      const uint32_t *fill_colour);
void wn_prepare_status();
void wn_show_progress(const char *message, int32_t percent, int32_t position);
void wn_draw_cursor();
