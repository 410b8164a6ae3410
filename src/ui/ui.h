// Window system and 2-D drawing into the locked back buffer.
// The lowest game folder: it may include host, base and platform only.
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
// A line by its distance: screen end points, the three segment colours, a level and the two
// distances beyond which it thins to 1 and to 2 pixels.
struct RNDDT_line_record {
    float x0, y0, x1, y1;
    uint32_t colours[3];
    uint8_t level;
    float far_distance;
    float mid_distance;
};
void rndd_draw_line_record(const RNDDT_line_record *line, float distance);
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

/* ---- window skin (win_util.cpp) ---- */
// One piece of the skin image: where it lies, where it lands from an anchor, and its hit rectangle.
struct WNUTT_skin_piece {
    int32_t src_x, src_y, width, height;
    int32_t offset_x, offset_y;
    int32_t hit_x0, hit_y0, hit_x1, hit_y1; // inclusive, relative to the anchor
};
constexpr int WNUT_SKIN_PIECES = 48;
constexpr int WNUT_SKIN_IMAGE_SLOT = 63;  // tinted, in the screen's pixel format; every drawing reads it
constexpr int WNUT_SKIN_MASTER_SLOT = 64; // always 32 bits per pixel; never drawn
constexpr int WNUT_SKIN_MIN_WIDTH = 246;  // every piece lies inside this many columns
constexpr int WNUT_SKIN_MIN_HEIGHT = 249; // and this many rows
extern const WNUTT_skin_piece wnut_skin_pieces[WNUT_SKIN_PIECES];
extern BMT_texture *wnut_skin_image;
extern BMT_texture *wnut_skin_master;

void wnut_load_skin();
void wnut_build_skin();
void wnut_tint_skin_piece(int piece, uint32_t red, uint32_t green, uint32_t blue);
void wnut_draw_skin_piece16b(int32_t x, int32_t y, int piece);
void wnut_draw_skin_piece32b(int32_t x, int32_t y, int piece);
void wnut_draw_skin_hstrip16b(int32_t x0, int32_t x1, int32_t y, int piece);
void wnut_draw_skin_hstrip32b(int32_t x0, int32_t x1, int32_t y, int piece);
void wnut_draw_skin_vstrip16b(int32_t x, int32_t y0, int32_t y1, int piece);
void wnut_draw_skin_vstrip32b(int32_t x, int32_t y0, int32_t y1, int piece);
// The depth's variant of each, as every window drawer calls them.
void wnut_draw_skin_piece(int32_t x, int32_t y, int piece);
void wnut_draw_skin_hstrip(int32_t x0, int32_t x1, int32_t y, int piece);
void wnut_draw_skin_vstrip(int32_t x, int32_t y0, int32_t y1, int piece);
void wnut_draw_bevel_box(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t light,
                         uint32_t dark);

/* ---- windows: records (win.cpp) ---- */
constexpr int WN_MAX_PANES = 5;
constexpr int WN_MAX_GADGETS = 200;
constexpr int WN_MAX_MENUS = 100;
constexpr int WN_MAX_MENU_ITEMS = 100;
constexpr int WN_LABEL_SIZE = 80; // titles, labels and list entries: 79 characters and the terminator

constexpr uint32_t WN_NORMAL_WINDOW = 0;
constexpr uint32_t WN_MENUBAR_WINDOW = 1;

constexpr uint32_t WN_PANE_UNUSED = 0xFFFFFFFF;
constexpr uint32_t WN_PANE_BUTTONS = 1;
constexpr uint32_t WN_PANE_TEXT = 2;
constexpr uint32_t WN_PANE_DRAWING = 3;
constexpr uint32_t WN_PANE_MENUBAR = 4;
constexpr uint32_t WN_PANE_EDIT = 5;

enum : uint8_t {
    WN_PUSH_BUTTON = 1, WN_LABEL, WN_INACTIVE_BUTTON, WN_PRESS_BUTTON, WN_TICKED_BOX, WN_EMPTY_BOX,
    WN_SPIN_FLOAT, WN_SPIN_INT, WN_CHECK_BOX, WN_SLIDER_FLOAT, WN_SLIDER_INT, WN_EDIT_FIELD,
    WN_GAUGE_FLOAT, WN_GAUGE_INT, WN_GAUGE_SHORT, WN_LIST, WN_OWNER_BUTTON, WN_GROUP_FRAME,
    WN_CHOICE, WN_TEXT_BOX,
    WN_GADGET_UNUSED = 255,
};

enum : uint32_t {
    WN_MS_NONE = 0, WN_MS_SIZE_TOP_LEFT, WN_MS_SIZE_TOP_RIGHT, WN_MS_SIZE_BOTTOM_LEFT,
    WN_MS_SIZE_BOTTOM_RIGHT, WN_MS_SIZE_TOP, WN_MS_SIZE_BOTTOM, WN_MS_SIZE_LEFT, WN_MS_SIZE_RIGHT,
    WN_MS_MOVE = 9, WN_CLOSED = 10, WN_ICONISED = 11, WN_MS_CHOICE_OPEN = 19,
    WN_MS_VSCROLL_UP = 20, WN_MS_VSCROLL_DOWN, WN_MS_VSCROLL_THUMB,
    WN_MS_HSCROLL_LEFT = 25, WN_MS_HSCROLL_RIGHT, WN_MS_HSCROLL_THUMB,
    WN_MS_GADGET_PRESSED = 30, WN_MS_EDIT_FOCUS = 31,
    WN_MS_LIST_UP = 32, WN_MS_LIST_DOWN, WN_MS_LIST_THUMB, WN_MS_MENU_OPEN = 35,
    WN_MS_TAB_PRESSED = 100,
};

constexpr uint32_t WN_NEVER = 0xFFFFFFFF; // auto-close seconds of a window that stays open

struct WNT_window;
struct WNT_pane;

// One list entry.
struct WNT_list_item {
    char text[WN_LABEL_SIZE];
    uint32_t id;
};
static_assert(sizeof(WNT_list_item) == 84);

using WNT_callback = void (*)(uint32_t pane, uint32_t index);
using WNT_owner_draw = void (*)(uint8_t *surface, int32_t x, int32_t y, int32_t w, int32_t h,
                                uint32_t user);

// A kind field: a number of the gadget's kind, or one of the two pointers some kinds keep here,
// so every field has a pointer's room.
union WNT_kind_field {
    int32_t i;
    uint32_t u;
    float f;
    WNT_owner_draw owner_draw;
    uint32_t *id;
};

struct WNT_gadget {
    uint8_t kind;
    uint8_t alignment; // 0 box starts at x, 1 centred on x, 2 ends at x
    uint8_t hide_value;
    const uint32_t *button_colour;
    const uint32_t *title_colour;
    const uint32_t *text_colour;
    const uint32_t *bar_colour;
    int32_t x, y;
    int32_t width;  // -1 automatic; characters for edit fields, text boxes and lists
    int32_t height; // -1 automatic; text rows for lists and text boxes
    char label[WN_LABEL_SIZE];
    WNT_callback callback;
    WNT_kind_field a, b, c;
    void *d; // value, text or entries, by kind
};

struct WNT_menu {
    uint8_t in_use;
    uint8_t alignment;
    const uint32_t *corner_colour;
    const uint32_t *title_colour;
    const uint32_t *text_colour;
    int32_t x;
    int32_t width;
    int32_t height;
    char label[WN_LABEL_SIZE];
    WNT_callback callback;
    WNT_window *window;
    int32_t first_item;
    uint32_t item_count;
    int32_t drop_width, drop_height; // stored by each drawing of the open menu
};

struct WNT_menu_item {
    uint8_t in_use;
    uint8_t alignment;
    const uint32_t *corner_colour;
    const uint32_t *title_colour;
    const uint32_t *text_colour;
    int32_t width;
    int32_t height;
    char label[WN_LABEL_SIZE];
    WNT_callback callback;
    WNT_window *window;
    uint32_t menu;
};

// The part of a pane header that sizes and scrolls it; a list gadget builds one for its bar.
struct WNT_pane_geometry {
    int32_t x, y; // inside the window
    int32_t scroll_x, scroll_y;
    int32_t visible_width, visible_height;
    int32_t min_width, min_height;
    int32_t full_width, full_height;
    int32_t content_width, content_height;
};

// A text pane's block; an edit pane's goes on from capacity.
struct WNT_text_block {
    char *text;
    uint32_t columns, rows; // measured each frame
    const uint32_t *text_colour;
    uint32_t capacity;
    const uint32_t *caret_colour;
    uint32_t caret_column, caret_row;
};

struct WNT_drawing_block {
    void (*draw)(WNT_pane *pane, int32_t x, int32_t y);                          // unlocked
    void (*draw_locked)(uint8_t *surface, WNT_pane *pane, int32_t x, int32_t y); // locked
    uint32_t user[4]; // the screen's own words
};

struct WNT_pane_body {
    uint8_t frame_style; // 0 no frame and no scroll bars, else the frame's bevel style
    const uint32_t *fill_colour;
    WNT_pane_geometry g;
    union {
        WNT_gadget gadgets[WN_MAX_GADGETS];
        WNT_text_block text;
        WNT_drawing_block drawing;
    };
};

struct WNT_menubar_body {
    WNT_menu menus[WN_MAX_MENUS];
    WNT_menu_item items[WN_MAX_MENU_ITEMS];
};

// A menubar pane holds only its type and its two tables; every other pane the common header.
struct WNT_pane {
    uint32_t type;
    union {
        WNT_pane_body body;
        WNT_menubar_body bar;
    };
};

struct WNT_window {
    char title[WN_LABEL_SIZE];
    uint32_t kind;
    const uint32_t *title_colour;
    const uint32_t *frame_colour;
    const uint32_t *corner_colour;
    const uint32_t *fill_colour;
    int32_t x, y;
    int32_t icon_x, icon_y;
    int32_t width, height;
    int32_t min_width, min_height;
    int32_t max_width, max_height;
    uint32_t z_order;
    WNT_window *next;
    WNT_window *previous;
    uint32_t iconised;
    uint32_t close_icon;
    uint32_t hidden;
    uint32_t stay_on_top;
    uint32_t auto_close; // seconds; WN_NEVER
    uint32_t opened_at;  // the seconds counter when last opened
    uint32_t mouse_state;
    int32_t active_pane;
    int32_t active_gadget; // spin fields and sliders: the part pressed in the high 16 bits
    int32_t press_x, press_y;
    uint32_t frames_held;
    WNT_pane panes[WN_MAX_PANES];
};

void wn_init();
void wn_init_window(WNT_window *window);
void wn_init_gadget(WNT_gadget *gadget);
void wn_init_choice(WNT_gadget *gadget);
void wn_init_menu(WNT_menu *menu);
void wn_init_menu_item(WNT_menu_item *item);
void wn_number_windows(WNT_window *window);
uint32_t wn_select_list_item(WNT_gadget *gadget, uint32_t id);
void wn_clamp_list_scroll(WNT_gadget *gadget);
// A bounded title or label, formatted; overlong names are cut, never overrun.
void wn_set_label(char (&label)[WN_LABEL_SIZE], const char *format, ...)
    __attribute__((format(printf, 2, 3)));

/* ---- stacking and drawing (win_draw.cpp) ---- */
int wn_compare_z_order(const void *a, const void *b);
void wn_sort_windows(WNT_window **windows, size_t count);
void wn_raise_window(WNT_window *window);
void wn_clamp_window(WNT_window *window);
void wn_normal_window(WNT_window *window);
void wn_icon_window(WNT_window *window);
void wn_menubar(WNT_window *window);
void wn_draw_menubar_pane(WNT_window *window, WNT_pane *pane);
void wn_draw_menu(WNT_window *window, WNT_pane *pane, int menu);
void wn_draw_menu_items(WNT_window *window, WNT_pane *pane, int menu);
// Draws a set lowest first (sorting it), then passes it the mouse from the top: the screen pattern.
void wn_draw_window_set(WNT_window **windows, size_t count);
uint32_t wn_window_set_input(WNT_window **windows, size_t count);

// The order of the next window drawn this frame in the `windows` dump; the frame loop resets it.
extern uint32_t wn_dump_order;

/* ---- darkened areas and the pane viewport (win_util.cpp) ---- */
void wnut_darken_area(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h);
void wnut_prepare_view_port(int32_t x, int32_t y, uint32_t width, float *tangent);

/* ---- hit tests, text lines, scroll clamps (win_util.cpp) ---- */
constexpr int WNUT_MAX_LINES = 20000;
extern int32_t wnut_line_count;
extern int32_t wnut_line_start[WNUT_MAX_LINES];
extern int32_t wnut_line_length[WNUT_MAX_LINES];
uint32_t wnut_in_window(const WNT_window *window, int32_t x, int32_t y);
uint32_t wnut_in_any_window(const WNT_window *window, int32_t x, int32_t y);
void wnut_split_text_lines(const char *text);
void wnut_clamp_edit_scroll(WNT_window *window, int pane);
void wnut_centre_window(WNT_window *window);

/* ---- panes and scroll bars (win_pane.cpp) ---- */
struct WNT_scroll_bar {
    uint32_t vertical;
    int32_t x, y;
    int32_t thickness;
    int32_t length;
    int32_t usable;
    int32_t thumb_pos; // from the end of the first arrow
    int32_t thumb_length;
};
void wn_set_view_rect(int32_t x, int32_t y, int32_t w, int32_t h);
void wn_clip_view_rect(int32_t x, int32_t y, int32_t w, int32_t h);
void wn_fit_pane(const WNT_window *window, WNT_pane_geometry *g, uint8_t frame_style);
void wn_fit_drawing_pane(const WNT_window *window, WNT_pane_geometry *g);
bool wn_pane_shown(const WNT_pane_geometry &g);
void wn_hscroll_geometry(const WNT_window *window, const WNT_pane_geometry *g, WNT_scroll_bar *bar);
void wn_vscroll_geometry(const WNT_window *window, const WNT_pane_geometry *g, WNT_scroll_bar *bar);
void wn_list_scroll_geometry(const WNT_window *window, const WNT_pane_geometry *g, WNT_scroll_bar *bar);
void wn_draw_hscroll(const WNT_window *window, const WNT_scroll_bar &bar);
void wn_draw_vscroll(const WNT_window *window, const WNT_scroll_bar &bar);
void wn_draw_list_scroll(const WNT_window *window, const WNT_scroll_bar &bar);
void wn_draw_pb_bb(WNT_window *window, WNT_pane *pane);
void wn_draw_text(WNT_window *window, WNT_pane *pane);
void wn_draw_edit(WNT_window *window, WNT_pane *pane);
void wn_draw_da(WNT_window *window, WNT_pane *pane);

/* ---- gadget drawing (win_gadget.cpp) ---- */
// A gadget's box on the screen as drawn; hit tests use the same.
struct WNT_box {
    int32_t x, y, w, h;
};
WNT_box wn_gadget_box(const WNT_window *window, const WNT_pane_geometry &g, const WNT_gadget &gadget);
int32_t wn_choice_entry_width(const WNT_gadget &gadget);
int32_t wn_choice_selected(const WNT_gadget &gadget);
void wn_draw_gadget(WNT_window *window, WNT_pane *pane, const WNT_pane_geometry &g,
                    WNT_gadget *gadget);
// One spin-field arrow at (x, y): codes 1-3 the decreasing arrows, 17-19 the increasing ones.
void wn_draw_spin_arrow(const WNT_window *window, const WNT_gadget &gadget, int32_t x, int32_t y,
                        uint32_t code);
void wn_gadget_extent(WNT_gadget *frame, const WNT_gadget &member);

/* ---- mouse input (win_input.cpp) ---- */
uint32_t wn_get_user_input(WNT_window *window);

/* ---- the simple box, the progress box and the pointer (win.cpp) ---- */
// The pointer shape that window input chose this frame, and the depth of the window that chose it.
extern uint32_t wn_cursor_kind;
extern uint32_t wn_hover_z;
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
