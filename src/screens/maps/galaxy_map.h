// The galactic map, its windows, the system view, the information texts and the system editor
// (included from screens.h).
#pragma once
#include <cstddef>
#include <cstdint>

struct PLT_planet;
struct PLT_sun;
struct ECT_market;
struct KZSHT_ship;
struct WNT_window;
struct WNT_pane;
struct GLT_galaxy_db;
struct GLT_lit_vertex;

/* ---- the map's input and jump rule (galaxy_map.cpp) ---- */
constexpr float GL_JUMP_RANGE = 8.0f; // parsecs, unless the free-jump switch is exactly 1

void gl_init_galactic_map();
int gl_get_user_input();      // 100 when one of its windows took the mouse, else 0
int gl_get_edit_user_input(); // the same with the system editor's windows
void gl_orbit_view_input();
void gl_free_view_input();
void gl_find_star();

// The flight key and the map ask the same rule: null when the jump may start (the fuel it costs
// in *fuel), else the refusal text for the error window.
const char *gl_check_jump(int32_t from, int32_t to, const KZSHT_ship *player, int32_t *fuel);
// Pays the fuel and sets the destination and the wormhole mode.
void gl_start_jump(KZSHT_ship *player, int32_t to, int32_t fuel);
// W on the map: the check, then the refusal in the map's error window or the jump.
void gl_request_jump();

/* ---- the map's drawing (galaxy_map_draw.cpp) ---- */
constexpr float GL_PICK_NONE = 999999.0f;
void gl_draw_galactic_map();
void gl_cull_stars();
void gl_draw_stars();
int gl_compare_star_class(const void *a, const void *b);
void gl_draw_scan(int32_t star, float radius, int32_t full);
void gl_draw_sel_star_direction(int32_t from, int32_t to, int32_t steps);
void gl_draw_galactic_grid();
// The candidate slices s - 60 .. s + 59 clamped to the index, as the first star and the end.
void gl_det_candidate_range(float view_x, uint32_t *first, uint32_t *end);
// Vertices of a direction line from A (at the origin) to B = d, with n steps; returns the count.
uint32_t gl_make_direction_line(const float d[3], int32_t steps, GLT_lit_vertex *out,
                                uint32_t capacity);
// Discs a scan of that radius stacks.
int32_t gl_scan_disc_count(float radius);

/* ---- information texts (galaxy_info.cpp) ---- */
constexpr int GL_TEXT_SIZE = 50000;
void glin_create_market_text(const ECT_market *market, char *text, size_t size);
void glin_create_sun_text(int32_t star, const PLT_planet *planets, int32_t with_market, char *text,
                          size_t size);
void glin_create_planet_text(int32_t star, const PLT_planet *planet, int32_t with_market,
                             char *text, size_t size);
void glin_create_star_text(int32_t star, char *text, size_t size);

/* ---- the map's windows (galaxy_win.cpp) ---- */
constexpr int GLWN_WINDOWS = 7;
constexpr int GLWN_ERROR_TEXT_SIZE = 10000;
extern WNT_window *glwn_system_win, *glwn_option_win, *glwn_error_win, *glwn_ship_win,
    *glwn_msg_win, *glwn_mission_win, *glwn_menubar_win;
extern WNT_window *glwn_win_list[GLWN_WINDOWS];
extern char *glwn_star_text, *glwn_info_text, *glwn_error_text;
void glwn_window_init();
void glwn_init_option_win(WNT_window *window, WNT_window *next, WNT_window *previous);
void glwn_build_menubar(WNT_window &w, WNT_window *option, WNT_window *ship, WNT_window *msg, WNT_window *mission);
void glwn_draw_win();
int glwn_win_get_user_input();
void glwn_display_error(const char *text);
void glwn_option_win_cb(uint32_t pane, uint32_t gadget);
void glwn_msg_win_cb(uint32_t pane, uint32_t gadget);
void glwn_mission_win_cb(uint32_t pane, uint32_t gadget);
int glwn_mouse_in_window();
void glwn_hide_system_win();

/* ---- the system view (galaxy_win_system.cpp) ---- */
constexpr uint32_t GLWN_VIEW_BODY = 4;
constexpr uint32_t GLWN_VIEW_FLORA = 0x400;
constexpr uint32_t GLWN_VIEW_FAUNA = 0x8000;
constexpr int GLWN_FIRST_TEXTURE_SLOT = 151;
constexpr int GLWN_SELECTED_SLOT = 99;
extern uint32_t glwn_main_count;
extern uint32_t glwn_planet_count; // records of "GL Planets" in use
extern uint32_t glwn_sel_planet;
extern uint32_t glwn_view_mode;
extern int32_t glwn_body_rotation, glwn_backdrop_rotation, glwn_species_rotation;
extern int32_t glwn_species_turn;
extern uint32_t glwn_sel_animal, glwn_sel_vegetation;
extern PLT_sun *glwn_suns;
extern uint32_t gm_planet_poly_id, gm_atmos_poly_id, gmsel_planet_poly_id, gmsel_atmos_poly_id;
extern uint32_t gm_body_poly_ids[10];
extern uint32_t gm_ring_poly_ids[6];
void gl_create_gm_poly_defs();
void glwn_load_planet_system(int32_t star);
void glwn_gen_planet_polygons();
// After a display-mode change: the close-up's texture of the picked body again.
void glwn_recreate_selected_text();
void glwn_prepare_view_port();
void glwn_sys_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void glwn_view_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void glwn_draw_body_detail(int32_t x, int32_t y);
void glwn_draw_flora(int32_t x, int32_t y);
void glwn_draw_fauna(int32_t x, int32_t y);
void glwn_system_win_cb(uint32_t pane, uint32_t gadget);
void glwn_show_sun_info(int32_t market);
void glwn_show_planet_info(int32_t market);
void glwn_show_details();
void glwn_show_fauna_list();
void glwn_show_flora_list();
int32_t glwn_det_market_flag(int32_t star);
// Where a row body stands: x offset of its column, its row offset and its viewport width.
struct GLWNT_row_place {
    int32_t x;
    int32_t row;
    int32_t width;
    int32_t pick_half;
};
// The places of records 1 .. count - 1 of a planet table in the row pane; fatal on a type
// outside the table.
void glwn_det_row_places(const PLT_planet *planets, uint32_t main_count, uint32_t count,
                         GLWNT_row_place *places);

// The selected body's copy the close-up draws, and its rebuild into the "GMSEL" models.
void glwn_build_selected_copy(uint32_t c);
PLT_planet *glwn_selected_copy();

/* ---- the system editor's operations on "GL Planets" (system_editor.cpp) ---- */
// 0 done, 1 refused with the refusal shown in the error statement.
int gled_delete_planet(uint32_t n);
int gled_add_planet(uint32_t n, uint32_t type);
int gled_add_moon(uint32_t p, uint32_t k, uint32_t type);
int gled_update_planet(uint32_t n);
void gled_copy_atmos_to_system(uint32_t n);
void gled_rebuild_rings();
void gled_move_moons(uint32_t old_number, uint32_t new_number);
void gled_recount_moons();

/* ---- the system editor's windows (system_editor_win.cpp) ---- */
constexpr int GLEDWN_WINDOWS = 4;
extern WNT_window *gledwn_system_win, *gledwn_option_win, *gledwn_error_win, *gledwn_menubar_win;
extern WNT_window *gledwn_win_list[GLEDWN_WINDOWS];
extern char *gledwn_error_text;
extern uint32_t gledwn_rotate;  // 1: the close-up turns by itself
extern uint32_t gledwn_y_angle; // tenths of a degree while it does not
void gledwn_window_init();
void gledwn_draw_win();
int gledwn_win_get_user_input();
void gledwn_load_planet_system(int32_t star);
void gledwn_hide_system_win();
void gledwn_toggle_option_win();
int gledwn_mouse_in_window();
// 1 when a window above "SELECTED SYSTEM" covers the point, so a body under it is not picked.
int gledwn_covers_system_win(int32_t x, int32_t y);
void gledwn_system_menu();
void gledwn_planet_menu();
void gledwn_system_menu_cb(uint32_t pane, uint32_t gadget);
void gledwn_planet_menu_cb(uint32_t pane, uint32_t gadget);
void gledwn_edit_description();
void gledwn_edit_planet_description();
void gledwn_show_info_text();
void gledwn_body_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);

/* ---- the system editor's pages (system_editor_page.cpp) ---- */
void gledwn_details_page();
void gledwn_ring_page();
void gledwn_atmosphere_page();
void gledwn_texture_page();
void gledwn_add_moon_page();
void gledwn_nebula_page();
void gledwn_add_planet_page();
void gledwn_details_page_cb(uint32_t pane, uint32_t gadget);
void gledwn_ring_page_cb(uint32_t pane, uint32_t gadget);
void gledwn_atmosphere_page_cb(uint32_t pane, uint32_t gadget);
void gledwn_texture_page_cb(uint32_t pane, uint32_t gadget);
void gledwn_add_moon_page_cb(uint32_t pane, uint32_t gadget);
void gledwn_nebula_page_cb(uint32_t pane, uint32_t gadget);
void gledwn_add_planet_page_cb(uint32_t pane, uint32_t gadget);

/* ---- writing a system description file (system_editor_save.cpp) ---- */
// Writes "GL Planets" as the file of the selected star (or the current one) and lists the files again.
void gledsv_save_system();

/* ---- the system editor's windows (system_editor_win.cpp) ---- */
void gledwn_show_error(const char *text);
