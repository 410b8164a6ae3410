// Window system and 2-D drawing into the locked back buffer.
#pragma once
#include <cstdint>

struct RNDDT_draw_context {
    uint8_t *pixels; // the locked back buffer
    uint32_t pitch;  // bytes per row
};
extern RNDDT_draw_context rndd_draw_context;

// The pointer shape that window input chose this frame, and the depth of the window that chose it.
extern uint32_t wn_mouse_pointer;
extern uint32_t wn_mouse_pointer_depth;
constexpr uint32_t WN_POINTER_ARROW = 0;

struct BMT_texture;

/* ---- 2-D drawing (render_dd.cpp) ---- */
// The current 2-D view rectangle and its projection scale.
struct RNT_view_window {
    int32_t left, right, centre_x;
    int32_t top, bottom, centre_y;
    float scale; // the projection scale: the focal length
};
extern RNT_view_window rn_view_window;

// The bitmap font of texture slot 65: glyphs 7 x 11 pixels in 16 x 16 cells.
struct RNDDT_font {
    BMT_texture *texture;
    uint32_t glyph_width, glyph_height;
    uint32_t cell_size;
};

void rndd_start_dd();
void rndd_draw_str(void *surface, const char *text, uint32_t colour, int32_t x, int32_t y,
                   BMT_texture *font, uint32_t glyph_width, uint32_t glyph_height,
                   uint32_t cell_size);
void rndd_draw_num(int dummy, int32_t number, uint32_t colour, int32_t x, int32_t y,
                   BMT_texture *font, uint32_t glyph_width, uint32_t glyph_height,
                   uint32_t cell_size);
void rndd_draw_sprite_vd(int dummy, int32_t x, int32_t y, BMT_texture *texture, int flags);

/* ---- windows (win.cpp) ---- */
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
void wn_draw_cursor();
void wn_prepare_status();
// The loading box: position 0 top, 1 middle, 2 bottom; a percentage above 100 draws no bar.
void wn_show_progress(const char *text, uint32_t percentage, uint32_t position);
void wn_simple_window(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour_ref,
                      const char *text);
