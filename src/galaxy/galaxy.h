// The galaxy: the star table and its queries.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- start-up (galaxy.cpp) ---- */
void gl_init();

/* ---- star queries (galaxy_db.cpp) ---- */
int gldb_find_hip_id(int hip_id);   // star index or -1
int gldb_find_star_name(char *text); // star index or -1; "sol" finds the Sun

/* ---- system description files (galaxy_edit_load.cpp) ---- */
void gledld_load_system_files();

// The planet's exploration; nonzero when explored.
int gldb_det_planet_explored(int star, int planet);
double gldb_det_star_distance(int star_a, int star_b); // parsecs

/* ---- the galactic map (galaxy_map.cpp, galaxy_win.cpp) ---- */
extern int32_t gl_selected_star; // the jump destination chosen on the map, -1 none
void gl_init_galactic_map();
void gl_draw_galactic_map();
int gl_get_user_input();      // nonzero when its windows took the mouse
int gl_get_edit_user_input(); // the same with the system editor
void glwn_display_error(const char *text);
void glwn_draw_win();   // the galactic map's windows by depth
void gledwn_draw_win(); // the system editor's windows by depth
