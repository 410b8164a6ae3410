// The help overlay's own records: the HELP window, its text buffer, the CONTROLS topics and the
// reader of their text files.
#pragma once
#include "ui/ui.h"

#include <cstdint>

constexpr uint32_t HL_HELP_TEXT_SIZE = 30000;
constexpr int HLGN_MAX_TOPICS = 200;
constexpr int HLWP_MAX_ROWS = 24; // 18 guns and 6 plasma cannons, or 18 missiles

struct HLGNT_help_page {
    char title[100];
    char text_file[100];
    char bitmap_file[100];
    uint32_t bitmap_mode; // 3 darkened backing with black see-through, 2 every pixel copied
};
static_assert(sizeof(HLGNT_help_page) == 304);

extern WNT_window *hl_help_win;
extern char hl_help_text[HL_HELP_TEXT_SIZE];
extern const HLGNT_help_page hlgn_help_pages[];
extern uint32_t hlgn_page;
extern WNT_list_item hlgn_topic_items[HLGN_MAX_TOPICS];

// The topic picture: its pixels in the 1 MB "Help Bitmap" store at the display's depth, its size
// and file name; no surface. The mode is the topic's: 3 over a darkened backing with black left
// out, 2 every pixel copied.
constexpr uint32_t HL_HELP_BITMAP_SIZE = 1048576;
struct BMT_texture;
extern BMT_texture hl_help_bitmap;
extern uint32_t hl_help_bitmap_mode;
// 1 with the picture in hl_help_bitmap; 0, logged, with none.
int hl_load_help_bitmap(const char *path, uint32_t mode);

// Reads a text file whole into the buffer, at most size - 1 bytes and always terminated, with every
// CR that stands before an LF taken out; the length kept. A file that cannot be opened leaves the
// buffer empty and logs "Unable to open File %s".
uint32_t hl_read_help_text(const char *path, char *buffer, uint32_t size);

void hl_create_help_win();
void hl_help_win_cb(uint32_t pane, uint32_t gadget);
void hl_clear_page();
void hl_build_page(const char *title, WNT_list_item *items, uint32_t rows, WNT_callback callback);
void hl_text_only();
void hlgn_create_help_win();
void hlgn_load_help();
void hlgn_help_win_cb(uint32_t pane, uint32_t gadget);

// CANNONS and ORDNANCE. hlwp_selection is the CANNONS row shown, or the ORDNANCE missile row.
extern uint32_t hlwp_selection;
extern WNT_list_item hlwp_weapon_list[HLWP_MAX_ROWS];
extern uint32_t hlwp_row_count;
void hlwp_create_gun_win();
void hlwp_create_missile_win();
void hlwp_create_gun_text();
void hlwp_create_missile_text();
void hlwp_gun_win_cb(uint32_t pane, uint32_t gadget);
void hlwp_missile_win_cb(uint32_t pane, uint32_t gadget);

// STAR TYPES: the ten spectral types; hlst_star_type is the row shown, hlst_star_colour its colour.
constexpr uint32_t HLST_STAR_TYPES = 10;
struct HLSTT_star_type {
    char name[31];
    char spectra[31];
    uint8_t sun_type; // the planet type code of a sun, 20-26
    uint8_t colour_letter;
    uint32_t lowest, highest; // kelvin; lowest 0 has no lower bound
};
extern const HLSTT_star_type hlst_star_types[HLST_STAR_TYPES];
extern uint32_t hlst_star_type;
extern uint32_t hlst_star_colour;
void hlst_create_star_win();
void hlst_create_star_text();
void hlst_star_win_cb(uint32_t pane, uint32_t gadget);
void hlst_create_star_model();
constexpr uint32_t HL_NO_POLY = 65535;
extern uint32_t hl_help_poly; // the "HELP POLYGON" model id, HL_NO_POLY when none could be reserved
// Reserves the help model slot (start-up); true when it stands.
bool hlst_reserve_help_poly();

// The help views (help_views.cpp): the view state the reference pages reset, the Direct3D set-up
// of every help view and the SHIPS page.
struct WNT_pane;
struct SDSHT_ship_design;
constexpr int HLSH_MAX_ROWS = 200; // the template list's own limit
extern uint32_t hl_view_option;
extern uint32_t hl_x_angle, hl_y_angle, hl_z_angle;
extern uint32_t hl_retract_gear;
extern uint32_t hl_gear_extension;
extern SDSHT_ship_design hl_help_ship; // ship_type 255 while no design is loaded
extern uint32_t hlsh_ship_shown;
extern WNT_list_item hlsh_ship_list[HLSH_MAX_ROWS];
extern uint32_t hlsh_row_count;
void hl_prepare_view_port(int32_t x, int32_t y, uint32_t width, float *factor);
void hl_add_view_options(void (*draw)(WNT_pane *, int32_t, int32_t), WNT_callback callback, int32_t view_x,
                         int32_t options_x, bool gear);
void hl_view_option_cb(uint32_t pane, uint32_t gadget);
float hl_draw_view_background(int32_t x, int32_t y, uint32_t turn);
void hl_finish_view();
void hlsh_create_ship_win();
void hlsh_create_ship_text();
void hlsh_ship_win_cb(uint32_t pane, uint32_t gadget);
void hlsh_ship_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void hlwp_gun_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void hlwp_missile_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void hlst_star_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void hlgn_help_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
// STAR TYPES lays its list and text out a little wider: list at 140 with 24 rows of 20 characters.
void hl_star_page_layout();
